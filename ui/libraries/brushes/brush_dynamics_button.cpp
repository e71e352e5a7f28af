/*
 * Keeps a working copy of one brush tip's dynamics, base angle and base roundness, lets a popup
 * panel edit it, and reports the result through dynamics_edited. Binding a tip replaces the copy,
 * while a null entry clears it and disables the button. Each panel edit goes into the members at
 * once and restarts a single-shot timer, whose timeout emits the members as they then stand. The
 * tip id decides whether the button is bound: while it is empty, no popup opens and no report goes
 * out.
 */
#include "ui/libraries/brushes/brush_dynamics_button.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/brushes/brush_dynamics_panel.h"
#include "ui/libraries/brushes/brush_tip_entry.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

Q_DECLARE_METATYPE(QTimer*)

namespace velmor::ui {
namespace {

char const* const timer_property = "velmorEmitTimer";

} // namespace

BrushDynamicsButton::BrushDynamicsButton(QWidget* parent)
    : QToolButton(parent)
{
    qRegisterMetaType<velmor::BrushDynamics>("velmor::BrushDynamics");
    setObjectName(QStringLiteral("brushDynamicsButton"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, &BrushDynamicsButton::show_popup);
    retranslate();
    set_active_entry(nullptr);
}

void BrushDynamicsButton::retranslate()
{
    setText(tr("Dynamics"));
    setToolTip(round_ ? tr("Shape dynamics, scattering, and opacity jitter for the Round brush (this session only; "
                           "resets on the next launch)")
                      : tr("Shape dynamics, scattering, and opacity jitter for the active brush tip"));
}

// Null until the first schedule_emit, since an unset property converts to a null pointer; callers
// must test for it.
QTimer* BrushDynamicsButton::emit_timer() const
{
    return property(timer_property).value<QTimer*>();
}

void BrushDynamicsButton::emit_now()
{
    if (!tip_id_.isEmpty()) {
        emit dynamics_edited(tip_id_, dynamics_, base_angle_degrees_, base_roundness_);
    }
}

// Reports a waiting edit now instead of at the timeout. Stopping the timer first keeps the same
// edit from being reported twice.
void BrushDynamicsButton::flush_pending_edit()
{
    QTimer* timer = emit_timer();
    if (timer != nullptr && timer->isActive()) {
        timer->stop();
        emit_now();
    }
}

void BrushDynamicsButton::bind(QString const& id, bool round, BrushDynamics const& dynamics, double angle,
    double roundness)
{
    if (popup_ && id == tip_id_) {
        // A library change rebinds the same tip: the open popup's edits stand.
        return;
    }
    if (id != tip_id_) {
        // Must run before the members change, because emit_now reads the id and values from them.
        // An edit of tip A followed 50 ms later by binding tip B is thus reported under A with A's
        // values.
        flush_pending_edit();
    }
    tip_id_ = id;
    round_ = round;
    dynamics_ = dynamics;
    base_angle_degrees_ = angle;
    base_roundness_ = roundness;
    setEnabled(true);
    retranslate();
    refresh_active_indicator();
}

void BrushDynamicsButton::set_active_entry(BrushTipEntry const* entry)
{
    if (entry != nullptr) {
        bind(entry->id, false, entry->dynamics, entry->base_angle_degrees, entry->base_roundness);
        return;
    }
    if (popup_) {
        popup_->close();
    }
    // Unbinding drops a pending report: there is no tip left to store it on.
    if (QTimer* timer = emit_timer()) {
        timer->stop();
    }
    tip_id_.clear();
    round_ = false;
    dynamics_ = BrushDynamics{};
    base_angle_degrees_ = 0.0;
    base_roundness_ = 100.0;
    setEnabled(false);
    retranslate();
    refresh_active_indicator();
}

void BrushDynamicsButton::set_round_session(QString const& tip_id, BrushDynamics const& dynamics,
    double base_angle_degrees, double base_roundness)
{
    bind(tip_id, true, dynamics, base_angle_degrees, base_roundness);
}

void BrushDynamicsButton::refresh_active_indicator()
{
    // Default dynamics with a base roundness of 80 already count as active; an unbound button does
    // not.
    bool const active = !tip_id_.isEmpty()
        && (!brush_dynamics_is_default(dynamics_) || base_angle_degrees_ != 0.0 || base_roundness_ != 100.0);
    QVariant const current = property("dynamicsActive");
    // The property is invalid before the first call, so even a false state is stored once; after
    // that an unchanged state skips the repolish.
    if (current.isValid() && current.toBool() == active) {
        return;
    }
    setProperty("dynamicsActive", active);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; unpolishing and
    // polishing again makes it do so.
    style()->unpolish(this);
    style()->polish(this);
}

void BrushDynamicsButton::schedule_emit()
{
    refresh_active_indicator();
    QTimer* timer = emit_timer();
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(200);
        connect(timer, &QTimer::timeout, this, &BrushDynamicsButton::emit_now);
        setProperty(timer_property, QVariant::fromValue(timer));
    }
    // Starting a running timer restarts its interval, so edits at 0, 150 and 300 ms lead to one
    // report at about 500 ms.
    timer->start();
}

namespace {

// Calls back once the watched widget's layout asked to be done again, after
// the layout has run.
class PanelLayoutWatch final : public QObject {
public:
    PanelLayoutWatch(QObject* parent, std::function<void()> changed)
        : QObject(parent), changed_(std::move(changed))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && !queued_) {
            // Layout requests that arrive before the callback runs collapse into one. The timer
            // has this object as its context, so the call is dropped if the panel is destroyed
            // first.
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                queued_ = false;
                changed_();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
    bool queued_ = false;
};

// Sizes the popup to show the whole panel, within the screen; where the
// screen is too small it scrolls. `place` puts it below the button (above
// when there is no room); otherwise it stays where it is, moved only to keep
// it on the screen.
void fit_dynamics_popup(QWidget const& button, QFrame& popup, QScrollArea& scroll, QWidget& panel, bool place)
{
    // Measured as it will show: the window's style sheet gives the combos
    // their padding only once they are polished.
    popup.ensurePolished();
    int const frame = popup.frameWidth();
    QSize const hint = panel.sizeHint();
    int w = hint.width() + 2 * frame;
    int h = hint.height() + 2 * frame;
    QPoint const below = button.mapToGlobal(QPoint(0, button.height()));
    QScreen* screen = button.screen();
    if (screen == nullptr) {
        popup.resize(w, h);
        if (place) {
            popup.move(below);
        }
        return;
    }
    QRect const available = screen->availableGeometry();
    // Leaves a 40 pixel margin: 1040 available pixels allow 1000. The floor of 240 keeps the limit
    // at 200 or more.
    int const height_limit = std::max(available.height(), 240) - 40;
    int const width_limit = std::max(available.width(), 240) - 40;
    if (h > height_limit) {
        h = height_limit;
        // The vertical bar takes its width from the viewport, so the popup widens by as much.
        w += scroll.verticalScrollBar()->sizeHint().width();
    }
    if (w > width_limit) {
        w = width_limit;
        h = std::min(h + scroll.horizontalScrollBar()->sizeHint().height(), height_limit);
    }
    popup.resize(w, h);
    int x = place ? below.x() : popup.x();
    int y = place ? below.y() : popup.y();
    if (place && below.y() + h > available.bottom()) {
        y = std::max(available.top(), button.mapToGlobal(QPoint(0, 0)).y() - h);
    }
    // The outer max wins when the limits conflict, so an oversized popup keeps its left and top
    // edges on the screen. right() and bottom() name the last pixel inside, hence the + 1.
    x = std::max(available.left(), std::min(x, available.right() + 1 - w));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - h));
    popup.move(x, y);
}

} // namespace

void BrushDynamicsButton::show_popup()
{
    if (tip_id_.isEmpty()) {
        return;
    }
    if (popup_) {
        popup_->close();
        return;
    }
    // A press outside a Qt::Popup window closes it, so popup_ can already be null when the click
    // of that press arrives; the guard decides whether this click opens nothing.
    if (reopen_guard_.consume_reopen()) {
        return;
    }
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("brushDynamicsPopup"));
    popup->setFrameShape(QFrame::StyledPanel);
    popup_ = popup;
    reopen_guard_.watch(popup, this);

    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(popup);
    scroll->setObjectName(QStringLiteral("brushDynamicsPopupScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* panel = new BrushDynamicsPanel;
    panel->set_values(dynamics_, base_angle_degrees_, base_roundness_);
    scroll->setWidget(panel);
    layout->addWidget(scroll);
    // The values are copied out of the panel at once, so a report still waiting when the popup
    // closes does not need the panel any more.
    connect(panel, &BrushDynamicsPanel::edited, popup, [this, panel] {
        dynamics_ = panel->dynamics();
        base_angle_degrees_ = panel->base_angle_degrees();
        base_roundness_ = panel->base_roundness();
        schedule_emit();
    });

    fit_dynamics_popup(*this, *popup, *scroll, *panel, true);
    // A control set to Fade shows its steps beside it: the popup grows with
    // its panel, or scrolls where the screen ends.
    auto* refit = new PanelLayoutWatch(panel, [this, popup, scroll, panel] {
        fit_dynamics_popup(*this, *popup, *scroll, *panel, false);
    });
    panel->installEventFilter(refit);
    popup->show();
}

} // namespace velmor::ui
