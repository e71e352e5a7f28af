/*
 * Gives dialogs, toolbars and popups their shared control looks and sizes. Two of the helpers work
 * through event filters: one puts an empty spacer as wide as the title into a dialog's layout, the
 * other fixes a small dialog's size as it shows. Each filter belongs to the object it watches and
 * is deleted with it. Dynamic properties on a dialog and on the application mark the title filters
 * already installed, so repeated calls add no second one. The remaining functions act once, on the
 * widget they are given, and keep no state.
 */
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace velmor::ui {

namespace {

// What a title bar holds beside its text: the frame's icon and its three
// buttons, with their spacing.
constexpr int title_bar_controls_width = 140;

// Set on a dialog once its title filter is installed, so the calls that follow for the same dialog
// return early.
constexpr char title_room_property[] = "velmor.dialogTitleRoom";

// Puts an empty item of no height across the whole width of `layout`: a row
// of its own in a vertical box, a grid or a form. Null for a layout that has
// no such row (a horizontal box would add the item's width to its others').
QSpacerItem* add_full_width_room(QLayout& layout)
{
    // The item starts with no width; `DialogTitleRoom::fit` gives it the real one. Once added, the
    // layout owns it, so the caller may only keep the pointer while that layout lives.
    auto* room = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* box = qobject_cast<QBoxLayout*>(&layout);
        box != nullptr && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addItem(room);
    } else if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        // The row after the last one is free, and a column span of -1 reaches to the grid's right
        // edge, so no single column is widened for the title.
        grid->addItem(room, grid->rowCount(), 0, 1, -1);
    } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        // Setting an item at the row past the end makes the form grow by that row.
        form->setItem(form->rowCount(), QFormLayout::SpanningRole, room);
    } else {
        // No layout has taken the item here, so it is deleted by hand.
        delete room;
        return nullptr;
    }
    return room;
}

// Measures the dialog's title again whenever it changes. The room is an item
// of the dialog's own layout, not a fixed minimum: the layout still grows the
// dialog when its contents need more (longer texts after a language switch).
// A message box builds a new layout when its parts change; the room moves to
// the new one.
class DialogTitleRoom final : public QObject {
public:
    explicit DialogTitleRoom(QDialog& dialog)
        : QObject(&dialog)
        , dialog_(dialog)
    {
        // Fits at once, so the dialog's first size already counts the title; installing the object
        // as the dialog's filter is left to the caller.
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QEvent::Type const type = event->type();
        // A layout request matters only when the dialog has a different layout from the one last
        // fitted. The request that `fit` causes itself by invalidating the layout comes back with
        // the same one and is ignored, so the two don't chase each other.
        if (watched == &dialog_
            && (type == QEvent::WindowTitleChange || type == QEvent::FontChange || type == QEvent::Show
                || (type == QEvent::LayoutRequest && layout_ != dialog_.layout()))) {
            fit();
        }
        return false;
    }

private:
    // Window managers draw titles in a bold face of about the window's size.
    void fit()
    {
        QLayout* layout = dialog_.layout();
        if (layout == nullptr) {
            return;
        }
        // `layout_` turns null when its layout is deleted, and `room_` dies with that layout. The
        // comparison therefore also holds when a new layout happens to get the old one's address,
        // and `room_` is replaced before it is used again.
        if (layout != layout_) {
            layout_ = layout;
            room_ = add_full_width_room(*layout);
        }
        // A layout of a kind that can't take the row is remembered too, so it isn't tried again at
        // each event.
        if (room_ == nullptr) {
            return;
        }
        QFont title_font = dialog_.font();
        title_font.setBold(true);
        int const width = QFontMetrics(title_font).horizontalAdvance(dialog_.windowTitle()) + title_bar_controls_width;
        QMargins const margins = layout->contentsMargins();
        // The spacer lies inside the layout's margins, so they count toward the title's width. A
        // title 200 pixels wide needs 200 + 140 = 340; with margins of 11 on each side the spacer
        // gets 318.
        int const room = std::max(0, width - margins.left() - margins.right());
        if (room_->sizeHint().width() != room) {
            room_->changeSize(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            // A spacer resized after it was added takes effect only once its layout is
            // invalidated.
            layout->invalidate();
        }
    }

    QDialog& dialog_;
    QPointer<QLayout> layout_;
    QSpacerItem* room_ = nullptr; // owned by `layout_`
};

// Gives every dialog of the application its title's room as it is first
// polished, before its first layout sets its size.
class EveryDialogTitleRoom final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // As a filter on the application this sees the events of every object, so the cheap type
        // test comes before the cast. Show is watched as well because a dialog that has no layout
        // yet when it is polished is passed over unmarked, and gets a second chance here.
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                keep_dialog_title_in_view(*dialog);
            }
        }
        return false;
    }
};

void strip_spin_buttons(QAbstractSpinBox* spin)
{
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

template <typename Spin>
void toolbar_spin(Spin* spin, int width)
{
    if (spin == nullptr) {
        return;
    }
    strip_spin_buttons(spin);
    spin->setFixedWidth(width);
}

template <typename Spin>
void dialog_spin(Spin* spin, int min_width)
{
    if (spin == nullptr) {
        return;
    }
    strip_spin_buttons(spin);
    spin->setMinimumWidth(min_width);
    spin->setMinimumHeight(24);
}

QIcon symbol_icon(bool plus)
{
    // Drawn at 32 pixels and shown at 16, so the pen of 4 comes out 2 wide. The square caps add 2
    // at each end: the stroke from 8 to 24 covers 6 to 26, which is 10 pixels on the button.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xeef2f6), 4);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(8, 16), QPointF(24, 16));
    if (plus) {
        painter.drawLine(QPointF(16, 8), QPointF(16, 24));
    }
    // Painting has to be finished before the pixmap goes into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

void configure_toolbar_spinbox(QSpinBox* spin, int width) { toolbar_spin(spin, width); }
void configure_toolbar_spinbox(QDoubleSpinBox* spin, int width) { toolbar_spin(spin, width); }
void configure_dialog_spinbox(QSpinBox* spin, int min_width) { dialog_spin(spin, min_width); }
void configure_dialog_spinbox(QDoubleSpinBox* spin, int min_width) { dialog_spin(spin, min_width); }

QString dialog_spinbox_button_style()
{
    QString style;
    // Neither class derives from the other, so a selector for one doesn't match the other and each
    // needs its own set of rules.
    for (char const* box : {"QSpinBox", "QDoubleSpinBox"}) {
        // The buttons stand side by side: 24 pixels and a 1 pixel border on each side make 26, so
        // the up button at 1 from the right edge ends where the down button at 27 begins. The down
        // button ends at 53, and the right padding of 54 keeps the number clear of both. Changing
        // one of these widths means changing the others.
        style += QStringLiteral(
            "%1 { background: #292929; border: 1px solid #171717; border-top-color: #5d5d5d; border-radius: 2px;"
            " color: #f0f0f0; min-height: 26px; padding-left: 6px; padding-right: 54px; }"
            "%1:disabled { background: #2c2c2c; color: #767676; }"
            "%1::down-button, %1::up-button { subcontrol-origin: border; width: 24px; height: 24px;"
            " background: #3a3a3a; border: 1px solid #171717; border-top-color: #5d5d5d; border-radius: 2px; }"
            "%1::down-button { subcontrol-position: center right; right: 27px; }"
            "%1::up-button { subcontrol-position: center right; right: 1px; }"
            "%1::down-button:hover, %1::up-button:hover { background: #4a4a4a; border-color: #696969; }"
            "%1::down-button:pressed, %1::up-button:pressed { background: #2f75bd; border-color: #6bb3ff; }"
            "%1::down-button:disabled, %1::up-button:disabled { background: #2e2e2e; border-top-color: #444444; }")
                     .arg(QLatin1String(box))
            + spinbox_symbol_rules(QLatin1String(box), 12);
    }
    return style;
}

QString spinbox_symbol_rules(QString const& selector, int size)
{
    // The `:off` state is that of an arrow whose step isn't available, such as plus at the
    // maximum. These rules only swap the image; the size comes from the plain arrow rule.
    return QStringLiteral(
        "%1::up-arrow { image: url(:/velmor/icons/spin-plus.svg); width: %2px; height: %2px; }"
        "%1::up-arrow:disabled, %1::up-arrow:off { image: url(:/velmor/icons/spin-plus-disabled.svg); }"
        "%1::down-arrow { image: url(:/velmor/icons/spin-minus.svg); width: %2px; height: %2px; }"
        "%1::down-arrow:disabled, %1::down-arrow:off { image: url(:/velmor/icons/spin-minus-disabled.svg); }")
        .arg(selector)
        .arg(size);
}

QSpinBox* add_dialog_slider_spin_row(QFormLayout* form, QWidget* parent, QString const& label,
    QString const& slider_name, QString const& spin_name, int minimum, int maximum, int value,
    QString const& suffix, int spin_min_width, int spacing)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0) {
        layout->setSpacing(spacing);
    }
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(slider_name);
    // The range goes in before the value, since the default range ends at 99 and would cut a value
    // of 200 to that.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    auto* spin = new QSpinBox(row);
    spin->setObjectName(spin_name);
    // Both controls need the same range: if one clamped a value the other accepts, it would push
    // its own limit back.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    if (!suffix.isEmpty()) {
        spin->setSuffix(suffix);
    }
    dialog_spin(spin, spin_min_width);
    layout->addWidget(slider, 1);
    layout->addWidget(spin, 0);
    // The two connections form a loop that ends by itself, as setting a value already held emits
    // nothing: a slider dragged to 40 sets the spin box to 40, which sets the slider to 40 again,
    // and there it stops.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    form->addRow(label, row);
    return spin;
}

void give_slider_working_length(QSlider* slider)
{
    // Only ever raises the minimum: a slider already given 300 keeps it.
    if (slider != nullptr && slider->minimumWidth() < dialog_slider_working_length) {
        slider->setMinimumWidth(dialog_slider_working_length);
    }
}

void keep_dialog_title_in_view(QDialog& dialog)
{
    // A dialog without a layout is not marked, so a later call, once it has one, still works.
    if (dialog.layout() == nullptr || dialog.property(title_room_property).toBool()) {
        return;
    }
    dialog.setProperty(title_room_property, true);
    dialog.installEventFilter(new DialogTitleRoom(dialog));
}

namespace {

class SmallDialogHold : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show && dialog->layout() != nullptr) {
            // Room left for the window frame around it.
            constexpr int frame_room = 80;
            // Without a screen the area is an invalid size of -1 by -1, no dialog passes the test
            // below, and the dialog stays resizable.
            QScreen const* screen = dialog->screen();
            QSize const area = screen != nullptr ? screen->availableGeometry().size() : QSize();
            QSize const needed = dialog->layout()->totalSizeHint();
            // In an available area 1080 high, a dialog whose layout needs up to 1000 is held; one
            // that needs 1001 is left free.
            if (needed.width() + frame_room <= area.width() && needed.height() + frame_room <= area.height()) {
                dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
                // Applies the fixed size now, during the show, and not at the next layout request.
                dialog->layout()->activate();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void hold_small_dialog_at_its_size(QDialog& dialog)
{
    dialog.installEventFilter(new SmallDialogHold(&dialog));
}

void keep_every_dialog_title_in_view()
{
    constexpr char installed_property[] = "velmor.everyDialogTitleRoom";
    // Needs the application object: a call made before it exists does nothing and leaves no mark,
    // so it can be repeated later.
    if (qApp == nullptr || qApp->property(installed_property).toBool()) {
        return;
    }
    qApp->setProperty(installed_property, true);
    qApp->installEventFilter(new EveryDialogTitleRoom(qApp));
}

void configure_compact_symbol_button(QPushButton* button)
{
    if (button == nullptr) {
        return;
    }
    button->setProperty("compactSymbolButton", true);
    // Style sheet rules that select on a property are matched when a widget is polished, so a
    // property set afterwards needs this round to show.
    button->style()->unpolish(button);
    button->style()->polish(button);
    QString const text = button->text().trimmed();
    if (text == QLatin1String("+") || text == QLatin1String("-")) {
        // The text is cleared so that it isn't drawn beside the icon. A second call then finds no
        // text and leaves the icon as it is.
        button->setText(QString());
        button->setIcon(symbol_icon(text == QLatin1String("+")));
        button->setIconSize(QSize(16, 16));
    }
    button->setFixedSize(22, 22);
    button->update();
}

QRect popup_geometry_at(QRect const& anchor, QSize wanted, QSize least, QRect const& area)
{
    // The width gives way to the area, but not below `least`.
    int const width = std::min(wanted.width(), std::max(least.width(), area.width()));
    // `bottom()` is the last row inside a rectangle, so this counts the free rows under the
    // anchor. In an area of rows 0 to 1079, an anchor on rows 1000 to 1023 has 56 below and 1000
    // above; a popup 300 high goes above it, at 700.
    int const below = area.bottom() - anchor.bottom();
    int const above = anchor.top() - area.top();
    int height = wanted.height();
    int y = anchor.bottom() + 1;
    if (height > below) {
        if (height <= above) {
            y = anchor.top() - height;
        } else {
            // Neither side holds it: it takes the roomier one, shortened to
            // it but never below what its controls need, and stays on the
            // screen even where that means covering the anchor.
            bool const up = above > below;
            height = std::min(height, std::max(least.height(), up ? above : below));
            y = up ? anchor.top() - height : anchor.bottom() + 1;
            // With the same anchor and a least height of 1050, the popup would start at -50; it is
            // moved to 0 and covers the anchor. The inner maximum keeps the upper bound from
            // falling under the lower one, which `std::clamp` doesn't allow, so a popup taller
            // than the area starts at its top.
            y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - height + 1));
        }
    }
    // An anchor at 1800 on an area 1920 wide puts a popup of 300 at 1620.
    int const x = std::clamp(anchor.left(), area.left(), std::max(area.left(), area.right() - width + 1));
    return QRect(x, y, width, height);
}

// The popup's current size is taken as the wanted one, so it has to be sized before this call. It
// must be a window of its own, since the place is in global coordinates.
void position_popup_below(QWidget const& anchor, QWidget& popup)
{
    QRect const global(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    QScreen const* screen = anchor.screen();
    if (screen == nullptr) {
        popup.move(global.bottomLeft() + QPoint(0, 1));
        return;
    }
    // The popup can be shortened to the larger of what its layout needs and the minimum set on it.
    QRect const place = popup_geometry_at(global, popup.size(), popup.minimumSizeHint().expandedTo(popup.minimumSize()),
        screen->availableGeometry());
    if (place.size() != popup.size()) {
        popup.resize(place.size());
    }
    popup.move(place.topLeft());
}

VisibleSizeGrip::VisibleSizeGrip(QWidget* parent)
    : QSizeGrip(parent)
{
    setFixedSize(16, 16);
}

void VisibleSizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x9a9a9a), 1.6);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    painter.setPen(pen);
    int const w = width();
    int const h = height();
    for (int d : {3, 7, 11}) {
        // On the 16 pixel grip the strokes run from (14, 11) to (11, 14), then (14, 7) to (7, 14)
        // and (14, 3) to (3, 14), each longer and further from the corner.
        painter.drawLine(QPointF(w - 2, h - 2 - d), QPointF(w - 2 - d, h - 2));
    }
}

void suppress_native_tab_bar_base(QTabWidget& tabs)
{
    if (QTabBar* bar = tabs.tabBar()) {
        bar->setDrawBase(false);
    }
}

void hide_menu_action_icons(QMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        action->setIconVisibleInMenu(false);
        // An action without a submenu gives null, which ends the recursion. Actions added to the
        // menu after the call keep their icons.
        hide_menu_action_icons(action->menu());
    }
}

} // namespace velmor::ui
