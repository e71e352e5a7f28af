#include "ui/libraries/brushes/brush_dynamics_button.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/brushes/brush_dynamics_panel.h"
#include "ui/libraries/brushes/brush_tip_entry.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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
    bool const active = !tip_id_.isEmpty()
        && (!brush_dynamics_is_default(dynamics_) || base_angle_degrees_ != 0.0 || base_roundness_ != 100.0);
    QVariant const current = property("dynamicsActive");
    if (current.isValid() && current.toBool() == active) {
        return;
    }
    setProperty("dynamicsActive", active);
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
    timer->start();
}

void BrushDynamicsButton::show_popup()
{
    if (tip_id_.isEmpty()) {
        return;
    }
    if (popup_) {
        popup_->close();
        return;
    }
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
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new BrushDynamicsPanel;
    panel->set_values(dynamics_, base_angle_degrees_, base_roundness_);
    scroll->setWidget(panel);
    layout->addWidget(scroll);
    connect(panel, &BrushDynamicsPanel::edited, popup, [this, panel] {
        dynamics_ = panel->dynamics();
        base_angle_degrees_ = panel->base_angle_degrees();
        base_roundness_ = panel->base_roundness();
        schedule_emit();
    });

    // Measured as it will show: the window's style sheet gives the combos
    // their padding only once they are polished.
    popup->ensurePolished();
    int const frame = popup->frameWidth();
    QSize const hint = panel->sizeHint();
    int w = hint.width() + 2 * frame;
    int h = hint.height() + 2 * frame;
    QPoint const below = mapToGlobal(QPoint(0, height()));
    if (QScreen* screen = this->screen()) {
        QRect const available = screen->availableGeometry();
        int const limit = std::max(available.height(), 240) - 40;
        if (h > limit) {
            h = limit;
            w += scroll->verticalScrollBar()->sizeHint().width();
        }
        popup->resize(w, h);
        int y = below.y();
        if (below.y() + popup->height() > available.bottom()) {
            y = std::max(available.top(), mapToGlobal(QPoint(0, 0)).y() - popup->height());
        }
        int const x = std::min(below.x(), available.right() - popup->width());
        popup->move(x, y);
    } else {
        popup->resize(w, h);
        popup->move(below);
    }
    popup->show();
}

} // namespace velmor::ui
