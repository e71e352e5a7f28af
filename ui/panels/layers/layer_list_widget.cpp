/*
 * Turns mouse, wheel, key and drop events on the layer list into selection changes, callbacks,
 * drags and scrolling. Events arrive by three routes, event(), viewportEvent() and eventFilter(),
 * which offer mouse events first to the scroll bar handling and then to handle_mouse_event();
 * whatever both decline goes on to Qt. A press records an anchor layer id and pending flags, which
 * later moves and the release consume, so a multi-selection survives until it is clear whether a
 * drag follows. Row widgets are also clipped by masks to the viewport minus the scroll bars,
 * refreshed at once or through a coalesced zero-delay timer.
 */
#include "ui/panels/layers/layer_list_widget.h"

#include "ui/panels/layers/layer_id_payload.h"
#include "ui/shell/icons/app_icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmor::ui {
namespace {

// Presses on these reach the buttons themselves instead of selecting or
// dragging the row. The folder arrow is among them: without it, a collapsed
// folder could never be opened from the panel.
QStringList const& control_button_names()
{
    // These are object names, matched by on_control_button(). A row button given a new name, or a
    // new button left out here, has its plain presses treated as row presses.
    static QStringList const names{QStringLiteral("layerFolderDisclosureButton"),
        QStringLiteral("layerFxBadgeButton"), QStringLiteral("layerMaskLinkButton"),
        QStringLiteral("layerVisibilityCheck"), QStringLiteral("layerClippingBadgeButton"),
        QStringLiteral("layerSmartFilterEditButton"), QStringLiteral("layerSmartFilterMoreButton"),
        QStringLiteral("layerSmartObjectBadgeButton"), QStringLiteral("layerSmartFilterVisibilityButton"),
        QStringLiteral("layerSmartFiltersVisibilityButton")};
    return names;
}

// The cursor is held by pointer because a static QCursor object would be destroyed after the
// application object is gone, when Qt no longer supports pixmap-backed resources. The first call
// needs a running application.
QCursor const& clip_cursor()
{
    // Made once, on first use, and kept to the end of the process.
    static QCursor const* cursor = [] {
        QPixmap const pixmap = simple_icon(QStringLiteral("clip"), QColor(0xeb, 0xf0, 0xf8)).pixmap(20, 20);
        // The hot spot (10, 10) is the middle of the 20 by 20 pixmap, so the icon is centred on
        // the point that is tested for a boundary.
        return new QCursor(pixmap, 10, 10);
    }();
    return *cursor;
}

// Returns the distance and reports its unit in pixel: true for screen pixels from devices that
// give them, false for eighths of a degree, where one usual wheel notch is 120. Callers must pass
// the flag on, as the two units scale differently.
int wheel_delta(QWheelEvent const& event, bool& pixel)
{
    QPoint const pixel_delta = event.pixelDelta();
    pixel = !pixel_delta.isNull();
    QPoint const delta = pixel ? pixel_delta : event.angleDelta();
    // Vertical movement wins. A purely horizontal delta is used in its place, so a sideways wheel,
    // or one that the platform turns sideways, still scrolls the list vertically.
    return delta.y() != 0 ? delta.y() : delta.x();
}

bool is_mouse_event(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

QPoint rounded_position(QPointF point)
{
    return point.toPoint(); // qRound: halves away from zero
}

} // namespace

LayerListWidget::LayerListWidget(QWidget* parent)
    : QListWidget(parent)
    , source_token(make_layer_drag_source_token())
{
    // Row masks depend on where the rows lie and on which bars have a range, so a change of either
    // must refresh them. The work is deferred because both signals can fire several times during
    // one layout pass.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this] { schedule_row_viewport_mask_update(); });
        connect(bar, &QScrollBar::valueChanged, this, [this] { schedule_row_viewport_mask_update(); });
    }
    focus_connection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means that no widget of the application has the focus any more. Focus
        // moves into other windows are ignored.
        if (now == nullptr || now->window() == window()) {
            schedule_row_viewport_mask_update();
        }
    });
    install_scroll_bar_container_event_filters();
}

LayerListWidget::~LayerListWidget()
{
    // Qt ignores the removal of a filter that is not installed, so this holds whether or not the
    // list is filtering the application at this moment.
    qApp->removeEventFilter(this);
    // The base destructor takes the focus from a focused child, which
    // announces a focus change; the connection would only go in the object
    // destructor, after this list's members are gone.
    disconnect(focus_connection);
}

void LayerListWidget::set_drop_finished_callback(std::function<void()> callback)
{
    drop_finished_callback = std::move(callback);
}

void LayerListWidget::set_clip_boundary_callbacks(std::function<bool(std::uint64_t, std::uint64_t)> test,
    std::function<void(std::uint64_t)> toggle)
{
    clip_boundary_test = std::move(test);
    clip_boundary_toggle = std::move(toggle);
    // Without tracking, the viewport receives moves only while a button is down, and the clip
    // cursor, which update_clip_boundary_cursor() sets on button-less moves, would not appear over
    // it.
    viewport()->setAttribute(Qt::WA_MouseTracking, true);
}

void LayerListWidget::set_ctrl_click_callback(std::function<void(QListWidgetItem*, LayerCtrlClickTarget)> callback)
{
    ctrl_click_callback = std::move(callback);
}

void LayerListWidget::set_thumbnail_click_callback(
    std::function<void(QListWidgetItem*, LayerCtrlClickTarget, Qt::KeyboardModifiers)> callback)
{
    thumbnail_click_callback = std::move(callback);
}

void LayerListWidget::set_item_double_click_callback(std::function<void(QListWidgetItem*)> callback)
{
    item_double_click_callback = std::move(callback);
}

void LayerListWidget::set_file_drop_callback(std::function<void(QList<QUrl> const&)> callback)
{
    file_drop_callback = std::move(callback);
}

// Walks the rows instead of asking for the selected items, whose order Qt does not promise to be
// the row order.
std::vector<std::uint64_t> LayerListWidget::selected_layer_ids_top_to_bottom() const
{
    std::vector<std::uint64_t> ids;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* row_item = item(row);
        if (row_item->isSelected()) {
            ids.push_back(row_item->data(layer_id_role).toULongLong());
        }
    }
    return ids;
}

// Linear search that returns null when no row has the id. Press and drag state stores ids and
// looks the item up again here, since an item pointer could dangle after the rows change. An item
// without the role reads as 0, so it would match id 0.
QListWidgetItem* LayerListWidget::item_for_layer_id(std::uint64_t id) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(layer_id_role).toULongLong() == id) {
            return item(row);
        }
    }
    return nullptr;
}

// Finds which thumbnail of the row lies under p, given in viewport coordinates. Thumbnails may sit
// at any depth inside the row widget, so the point goes through global coordinates into each one's
// own. Hidden thumbnails are skipped, and a row without a widget gives no target.
std::optional<LayerCtrlClickTarget> LayerListWidget::ctrl_click_target(QListWidgetItem* row_item, QPoint p) const
{
    QWidget* row = row_item != nullptr ? itemWidget(row_item) : nullptr;
    if (row == nullptr) {
        return std::nullopt;
    }
    QPoint const global = viewport()->mapToGlobal(p);
    static std::pair<char const*, LayerCtrlClickTarget> const names[] = {
        {"layerContentThumbnail", LayerCtrlClickTarget::Content},
        {"layerMaskThumbnail", LayerCtrlClickTarget::Mask},
        {"layerSmartFilterMaskThumbnail", LayerCtrlClickTarget::SmartFilterMask},
    };
    for (auto const& [name, target] : names) {
        for (QWidget* child : row->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (child->isVisible() && child->rect().contains(child->mapFromGlobal(global))) {
                return target;
            }
        }
    }
    return std::nullopt;
}

// True from a row press until the release, through both the wait for the drag distance and the
// drag itself. The anchor is required, so clear_press_state() unlocks the selection even while
// dragged ids remain.
bool LayerListWidget::drag_selection_locked() const
{
    return drag_anchor_id.has_value() && (drag_pending || !dragged_layer_ids.empty());
}

QWidget* LayerListWidget::scroll_bar_at_global_position(QPoint global) const
{
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // A bar whose minimum equals its maximum has nothing to scroll and is passed over, so a
        // press there is left to the other handlers.
        if (bar != nullptr && bar->isVisibleTo(this) && bar->minimum() < bar->maximum()
            && QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(global)) {
            return bar;
        }
    }
    return nullptr;
}

bool LayerListWidget::global_position_targets_list(QPoint global) const
{
    if (!isVisible()) {
        return false;
    }
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global)
        || QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size()).contains(global);
}

// The pointer position is tested first; the parent chain then catches events sent to a descendant
// of the list although the pointer lies outside its rectangle.
bool LayerListWidget::wheel_event_targets_list(QObject* watched, QWheelEvent const& event) const
{
    if (global_position_targets_list(event.globalPosition().toPoint())) {
        return true;
    }
    for (QObject* object = watched; object != nullptr; object = object->parent()) {
        if (object == this || object == viewport()) {
            return true;
        }
    }
    return false;
}

// Qt may scroll to bring a new current item into view, which would shift the rows under the
// pointer in the middle of a press. The old values are put back, clamped because the ranges may
// have changed meanwhile.
void LayerListWidget::set_current_item_preserving_scroll(QListWidgetItem* row_item,
    QItemSelectionModel::SelectionFlags flags)
{
    if (row_item == nullptr) {
        return;
    }
    int const vertical = verticalScrollBar()->value();
    int const horizontal = horizontalScrollBar()->value();
    QListWidget::setCurrentItem(row_item, flags);
    verticalScrollBar()->setValue(std::clamp(vertical, verticalScrollBar()->minimum(), verticalScrollBar()->maximum()));
    horizontalScrollBar()->setValue(
        std::clamp(horizontal, horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum()));
}

// Ends the press without selecting anything: no drag can start from later moves, and the release
// will not reduce the selection to one row. Presses that turn out to be complete actions call it.
void LayerListWidget::clear_press_state()
{
    drag_pending = false;
    pending_single_select = false;
    drag_anchor_id.reset();
}

// Both earlier flags are saved and restored, so a call made while a caller has already suspended
// painting does not switch it back on too early. The final update() covers what changed in
// between.
void LayerListWidget::run_with_updates_suspended(std::function<void()> const& change)
{
    bool const list_updates = updatesEnabled();
    bool const viewport_updates = viewport()->updatesEnabled();
    setUpdatesEnabled(false);
    viewport()->setUpdatesEnabled(false);
    change();
    viewport()->setUpdatesEnabled(viewport_updates);
    setUpdatesEnabled(list_updates);
    viewport()->update();
}

void LayerListWidget::toggle_ctrl_selection(QListWidgetItem* row_item)
{
    if (row_item == nullptr) {
        return;
    }
    clear_press_state();
    row_item->setSelected(!row_item->isSelected());
    // The current row moves only when the row was switched on. After a row is switched off, the
    // next Shift range still starts from the previous current row.
    if (row_item->isSelected()) {
        set_current_item_preserving_scroll(row_item, QItemSelectionModel::NoUpdate);
    }
}

void LayerListWidget::select_range_to_item(QListWidgetItem* row_item)
{
    if (row_item == nullptr || model() == nullptr || selectionModel() == nullptr) {
        return;
    }
    clear_press_state();
    int const to = row(row_item);
    // Must be read before the current index moves below, otherwise the range would shrink to the
    // clicked row. With no current row, the range is the clicked row alone.
    int const from = currentRow() >= 0 ? currentRow() : to;
    int const vertical = verticalScrollBar()->value();
    int const horizontal = horizontalScrollBar()->value();
    selectionModel()->setCurrentIndex(model()->index(to, 0), QItemSelectionModel::NoUpdate);
    // The ends are ordered so that a range can be drawn upwards: from row 5 to row 2 gives min 2
    // and max 5, which selects rows 2 to 5. ClearAndSelect drops earlier selected rows outside it.
    QItemSelection const range(model()->index(std::min(from, to), 0), model()->index(std::max(from, to), 0));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    verticalScrollBar()->setValue(std::clamp(vertical, verticalScrollBar()->minimum(), verticalScrollBar()->maximum()));
    horizontalScrollBar()->setValue(
        std::clamp(horizontal, horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum()));
    viewport()->update();
}

// Starts a possible drag from a plain press. An unselected row becomes the whole selection at
// once; a selected one leaves the selection alone and only becomes current, with the narrowing
// postponed to finish_pending_single_select().
void LayerListWidget::begin_single_drag_item(QListWidgetItem* row_item)
{
    if (row_item == nullptr) {
        return;
    }
    drag_anchor_id = row_item->data(layer_id_role).toULongLong();
    if (row_item->isSelected()) {
        // Keep the multi-selection so that it can be dragged; a release
        // without a drag selects this row alone.
        pending_single_select = true;
        run_with_updates_suspended(
            [&] { set_current_item_preserving_scroll(row_item, QItemSelectionModel::NoUpdate); });
        viewport()->repaint();
    } else {
        set_single_drag_item(row_item);
    }
}

void LayerListWidget::set_single_drag_item(QListWidgetItem* row_item)
{
    if (row_item == nullptr) {
        return;
    }
    pending_single_select = false;
    // The anchor is set before the selection changes, because selection changes can run connected
    // slots, and setSelection() consults the anchor.
    drag_anchor_id = row_item->data(layer_id_role).toULongLong();
    run_with_updates_suspended(
        [&] { set_current_item_preserving_scroll(row_item, QItemSelectionModel::ClearAndSelect); });
    viewport()->repaint();
}

// Runs on release and does nothing unless the press was on an already selected row. With rows A, B
// and C selected, a click on B without a drag leaves B alone selected. If the anchor's layer has
// lost its row in the meantime, the selection stays as it is.
void LayerListWidget::finish_pending_single_select()
{
    if (!pending_single_select) {
        return;
    }
    pending_single_select = false;
    if (drag_anchor_id) {
        if (QListWidgetItem* anchor = item_for_layer_id(*drag_anchor_id)) {
            set_single_drag_item(anchor);
        }
    }
}

// Puts the pressed row back as current and selected without clearing the others, so a
// multi-selection being dragged stays whole. It returns early when nothing differs, which avoids a
// forced repaint on each mouse move.
void LayerListWidget::keep_drag_anchor_selected()
{
    if (!drag_anchor_id) {
        return;
    }
    QListWidgetItem* anchor = item_for_layer_id(*drag_anchor_id);
    if (anchor == nullptr || (anchor->isSelected() && currentItem() == anchor)) {
        return;
    }
    if (currentItem() != anchor) {
        QListWidget::setCurrentItem(anchor, QItemSelectionModel::NoUpdate);
    }
    if (!anchor->isSelected()) {
        anchor->setSelected(true);
    }
    viewport()->repaint();
}

bool LayerListWidget::handle_item_double_click(QListWidgetItem* row_item)
{
    // Without a callback the double click is reported as unhandled and falls through to Qt's own
    // handling.
    if (row_item == nullptr || !item_double_click_callback) {
        return false;
    }
    // The press that preceded the double click has set an anchor and a pending drag. They are
    // dropped before the callback, which may open a dialog or rebuild the rows.
    clear_press_state();
    if (currentItem() != row_item || !row_item->isSelected()) {
        set_current_item_preserving_scroll(row_item, QItemSelectionModel::ClearAndSelect);
    }
    item_double_click_callback(row_item);
    return true;
}

// Returns the layer ids above and below the row edge near p, or nothing when p is too far from an
// edge. For a row with top 40 and height 30, bottom is 69: y 40 to 45 pairs it with the row above,
// y 64 to 69 with the row below, and 46 to 63 gives no hit.
std::optional<std::pair<std::uint64_t, std::uint64_t>> LayerListWidget::clip_boundary_hit(QPoint p) const
{
    QListWidgetItem* hit = itemAt(p);
    if (hit == nullptr) {
        return std::nullopt;
    }
    QRect const rect = visualItemRect(hit);
    int const top = rect.top();
    int const bottom = rect.top() + rect.height() - 1;
    int const index = row(hit);
    int upper = -1;
    int lower = -1;
    // The upper band is tested first, so in a row so low that both bands overlap, the edge with
    // the row above wins.
    if (p.y() <= top + 5) {
        upper = index - 1;
        lower = index;
    } else if (p.y() >= bottom - 5) {
        upper = index;
        lower = index + 1;
    } else {
        return std::nullopt;
    }
    // The top edge of the first row and the bottom edge of the last one have no neighbour, so they
    // are not boundaries.
    if (upper < 0 || lower >= count()) {
        return std::nullopt;
    }
    return std::pair{item(upper)->data(layer_id_role).toULongLong(), item(lower)->data(layer_id_role).toULongLong()};
}

// Shows the clip cursor while Alt is held over a boundary that the test callback accepts. Every
// other case ends in the clearing call, so letting go of Alt takes effect at the next button-less
// move. A null widget stands for the viewport.
void LayerListWidget::update_clip_boundary_cursor(QWidget* widget, QPoint p, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier) && clip_boundary_test && !drop_active) {
        if (auto const hit = clip_boundary_hit(p); hit && clip_boundary_test(hit->first, hit->second)) {
            QWidget* target = widget != nullptr ? widget : viewport();
            if (target == clip_cursor_widget) {
                return;
            }
            // One widget at a time carries the cursor. The previous one is reset first, or it
            // would keep the clip cursor after the pointer has moved to another part of the row.
            clear_clip_boundary_cursor();
            target->setCursor(clip_cursor());
            clip_cursor_widget = target;
            return;
        }
    }
    clear_clip_boundary_cursor();
}

void LayerListWidget::clear_clip_boundary_cursor()
{
    if (clip_cursor_widget) {
        clip_cursor_widget->unsetCursor();
    }
    clip_cursor_widget = nullptr;
}

bool LayerListWidget::handle_clip_boundary_press(QPoint p, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::AltModifier) || !clip_boundary_test || !clip_boundary_toggle || drop_active) {
        return false;
    }
    auto const hit = clip_boundary_hit(p);
    if (!hit || !clip_boundary_test(hit->first, hit->second)) {
        return false;
    }
    clear_clip_boundary_cursor();
    std::uint64_t const upper = hit->first;
    auto toggle = clip_boundary_toggle;
    // The toggle waits until the press has been fully delivered, since it may rebuild the rows and
    // delete the very widget that is receiving the event. The lambda holds copies of the callback
    // and the id, and the timer is dropped if the list is destroyed first.
    QTimer::singleShot(0, this, [toggle, upper] { toggle(upper); });
    return true;
}

// Scrolls vertically and returns false when there is no range or the delta is too small. At either
// end of the range it still returns true, although the clamped value does not move.
bool LayerListWidget::scroll_by_wheel_delta(int delta, bool pixel_delta)
{
    QScrollBar* bar = verticalScrollBar();
    if (bar == nullptr || bar->minimum() >= bar->maximum()) {
        return false;
    }
    if (!pixel_delta) {
        // Angle deltas are scaled by the single step, with integer division cutting off the
        // fraction. With a single step of 20, a notch of 120 moves 20 and a delta of 15 moves 2,
        // while a delta of 5 gives 0 and is reported as unhandled.
        delta = delta * bar->singleStep() / 120;
    }
    if (delta == 0) {
        return false;
    }
    // A positive delta means the wheel was turned away from the user, which moves towards the top,
    // hence the subtraction.
    bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
    // The rows have moved under a pointer that stands still, so the drop target is worked out
    // again from the last known drag position.
    if (drop_preview) {
        update_drop_preview(last_drag_position);
    }
    return true;
}

bool LayerListWidget::handle_wheel_event(QWheelEvent* event)
{
    bool pixel = false;
    int const delta = wheel_delta(*event, pixel);
    if (delta == 0 || !scroll_by_wheel_delta(delta, pixel)) {
        return false;
    }
    event->accept();
    return true;
}

void LayerListWidget::install_scroll_bar_container_event_filters()
{
    char const* const key = "velmor.layerScrollBarContainerFilter";
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        if (bar == nullptr) {
            continue;
        }
        // The property marks objects that already have the filter, which makes repeated calls
        // harmless; refresh_row_widths() calls this each time it runs.
        if (!bar->property(key).toBool()) {
            bar->setProperty(key, true);
            bar->installEventFilter(this);
        }
        QWidget* container = bar->parentWidget();
        // The list and its viewport are left out because their events already arrive through
        // event() and viewportEvent(); a filter would handle them twice.
        if (container != nullptr && container != this && container != viewport() && !container->property(key).toBool()) {
            container->setProperty(key, true);
            container->installEventFilter(this);
        }
    }
}

// Drives the scroll bars by hand. A left press on a bar steps it or starts a slider drag; from
// then on mouse events are consumed here, wherever the pointer is, until the left button is
// released. A false result means that the event does not concern a scroll bar.
bool LayerListWidget::redirect_mouse_event_to_scroll_bar(QObject*, QMouseEvent* event)
{
    QPoint const global = rounded_position(event->globalPosition());
    if (event->type() == QEvent::MouseButtonPress) {
        auto* bar = scroll_bar_drag ? scroll_bar_drag.data()
                                    : static_cast<QScrollBar*>(scroll_bar_at_global_position(global));
        if (bar == nullptr || event->button() != Qt::LeftButton) {
            return false;
        }
        // A press on a bar must not leave an older row press pending, or the following moves could
        // start a layer drag.
        clear_press_state();
        // The style needs a filled option to tell which part of the bar lies under the point. It
        // is built here from the bar's public state.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.upsideDown = bar->invertedAppearance();
        QPoint const local = bar->mapFromGlobal(global);
        QStyle::SubControl const part
            = bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, local, bar);
        auto step = [bar](int by) { bar->setValue(std::clamp(bar->value() + by, bar->minimum(), bar->maximum())); };
        switch (part) {
        case QStyle::SC_ScrollBarAddLine:
            step(bar->singleStep());
            break;
        case QStyle::SC_ScrollBarSubLine:
            step(-bar->singleStep());
            break;
        case QStyle::SC_ScrollBarAddPage:
            step(bar->pageStep());
            break;
        case QStyle::SC_ScrollBarSubPage:
            step(-bar->pageStep());
            break;
        case QStyle::SC_ScrollBarSlider: {
            // The slider drag keeps its starting point and value, and each move is computed from
            // these, so rounding errors do not add up along the drag.
            scroll_bar_drag = bar;
            scroll_bar_press_global = global;
            scroll_bar_press_value = bar->value();
            QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
            if (!groove.isValid()) {
                groove = bar->rect();
            }
            QRect const handle
                = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
            int const span = bar->orientation() == Qt::Vertical ? groove.height() - handle.height()
                                                                : groove.width() - handle.width();
            // The span is the distance in pixels that the handle can travel. At least 1 is kept
            // because the move handling divides by it.
            scroll_bar_span = std::max(span, 1);
            break;
        }
        default:
            break;
        }
        // The press is consumed even when it hit no movable part, so that it does not also select
        // a row lying under the bar.
        return true;
    }
    if (!scroll_bar_drag) {
        return false;
    }
    QScrollBar* bar = scroll_bar_drag;
    if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
        scroll_bar_drag = nullptr;
        scroll_bar_span = 0;
    } else if (event->type() == QEvent::MouseMove && event->buttons().testFlag(Qt::LeftButton)) {
        bool const vertical = bar->orientation() == Qt::Vertical;
        int const moved = vertical ? global.y() - scroll_bar_press_global.y() : global.x() - scroll_bar_press_global.x();
        // Scales the pointer's travel to the value range. With a range of 0 to 600 and a span of
        // 150, a move of 10 pixels gives 10 * 600 / 150 = 40, added to the value at the press. The
        // product is taken in double, so it cannot overflow an int.
        int term = static_cast<int>(
            std::lround(static_cast<double>(moved) * (bar->maximum() - bar->minimum()) / scroll_bar_span));
        if (bar->invertedAppearance()) {
            term = -term;
        }
        bar->setValue(std::clamp(scroll_bar_press_value + term, bar->minimum(), bar->maximum()));
    }
    return true;
}

// Makes each row as wide as its content or the viewport, whichever is wider, so that narrow rows
// fill the list and wide ones make it scroll sideways. A row hinting 310 in a 250 wide viewport
// gets 310; in a 400 wide one it gets 400.
void LayerListWidget::refresh_row_widths()
{
    // Changing a size hint can trigger a layout and a resize of the viewport, and resizeEvent()
    // calls this method again. The flag stops that recursion.
    if (refreshing_row_widths) {
        return;
    }
    refreshing_row_widths = true;
    install_scroll_bar_container_event_filters();
    int const viewport_width = viewport()->width();
    for (int index = 0; index < count(); ++index) {
        QListWidgetItem* row_item = item(index);
        QWidget* row_widget = itemWidget(row_item);
        if (row_widget == nullptr) {
            continue;
        }
        int const width = std::max(row_widget->sizeHint().width(), viewport_width);
        QSize const stored = row_item->data(Qt::SizeHintRole).toSize();
        if (stored.height() <= 0 || stored.width() != width) {
            // A stored height is kept, so a width change does not alter row heights. The widget's
            // hint is used only when no positive height is stored, with 1 as the least value.
            int const height = stored.height() > 0 ? stored.height() : std::max(row_widget->sizeHint().height(), 1);
            row_item->setData(Qt::SizeHintRole, QSize(width, height));
        }
    }
    refreshing_row_widths = false;
    update_row_viewport_masks();
    // Row geometry may settle only after the pending layout has run, so the masks are computed
    // again from the event loop.
    schedule_row_viewport_mask_update();
}

// Restricts each row widget to the part inside the viewport and outside the scroll bars, so rows
// neither paint over a bar nor take its mouse events. A 310 wide row in an unscrolled 250 wide
// viewport keeps x 0 to 249, less any bar lying over it.
void LayerListWidget::update_row_viewport_masks()
{
    QList<QScrollBar*> bars;
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        if (bar != nullptr && bar->isVisible()) {
            bar->raise();
        }
        if (bar != nullptr && bar->parentWidget() != nullptr && bar->minimum() < bar->maximum()
            && !bar->rect().isEmpty() && bar->isVisible()) {
            bars.push_back(bar);
        }
    }
    for (int index = 0; index < count(); ++index) {
        QWidget* row_widget = itemWidget(item(index));
        if (row_widget == nullptr) {
            continue;
        }
        // The viewport's rectangle is expressed in the row's coordinates, as masks are. mapFrom()
        // requires the viewport to be an ancestor of the row, which holds for item widgets.
        QRect const viewport_in_row(row_widget->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
        QRegion region = QRegion(row_widget->rect()).intersected(viewport_in_row);
        for (QScrollBar* bar : bars) {
            region -= QRect(row_widget->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size());
        }
        // Setting a mask repaints the row against every sibling row: only
        // when it changes.
        if (row_widget->mask() != region) {
            row_widget->setMask(region);
        }
    }
}

// Merges any number of requests made before the next turn of the event loop into one update.
void LayerListWidget::schedule_row_viewport_mask_update()
{
    if (mask_update_scheduled) {
        return;
    }
    mask_update_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change that the update itself causes can schedule
        // another pass instead of being lost.
        mask_update_scheduled = false;
        update_row_viewport_masks();
    });
}

QWidget* LayerListWidget::smart_filter_entry_row_at(QPoint viewport_point) const
{
    // childAt() gives the deepest widget under the point, often a label or button inside the
    // entry, so the search climbs towards the viewport.
    for (QWidget* w = viewport()->childAt(viewport_point); w != nullptr && w != viewport(); w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("layerSmartFilterEntryRow")) {
            return w;
        }
    }
    return nullptr;
}

// Checks the parents as well as the widget itself, so a press on something nested in a listed
// button still counts as a press on that button.
bool LayerListWidget::on_control_button(QWidget* widget) const
{
    for (QWidget* w = widget; w != nullptr && w != viewport() && w != this; w = w->parentWidget()) {
        if (control_button_names().contains(w->objectName())) {
            return true;
        }
    }
    return false;
}

// The window keeps the space bar for panning the canvas wherever the focus
// is, so a row's button reached with Tab is pressed with Return or Enter.
bool LayerListWidget::press_focused_row_button(QWidget* widget, QKeyEvent* event)
{
    // A held key does not click repeatedly, since auto-repeat is refused. The keypad flag is
    // masked out because the numeric Enter key carries it; any other modifier leaves the key to
    // other handlers.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || !button->hasFocus() || !button->isEnabled() || !on_control_button(button)
        || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || event->isAutoRepeat()
        || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    button->click();
    return true;
}

// Events from a row's children carry positions local to the child, whereas itemAt() and the
// boundary test need viewport coordinates.
QPoint LayerListWidget::to_viewport(QWidget* source, QPointF local) const
{
    if (source == viewport()) {
        return rounded_position(local);
    }
    QPointF const global = source->mapToGlobal(local);
    return rounded_position(viewport()->mapFromGlobal(global));
}

// Handles presses, moves, releases and double clicks for the viewport and for widgets inside the
// rows. True consumes the event; false lets the receiving widget or Qt's own handling have it. The
// order of the press checks matters: clip boundary, Ctrl, control buttons, Shift, Alt on a mask,
// then the plain press.
bool LayerListWidget::handle_mouse_event(QWidget* source, QMouseEvent* event)
{
    QPoint const p = to_viewport(source, event->position());
    bool const bare_viewport = source == viewport() || source == this;
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        if (handle_clip_boundary_press(p, modifiers)) {
            return true;
        }
        if (modifiers.testFlag(Qt::ControlModifier)) {
            QListWidgetItem* hit = itemAt(p);
            std::optional<LayerCtrlClickTarget> target;
            if (hit != nullptr) {
                target = ctrl_click_target(hit, p);
            }
            if (bare_viewport) {
                if (hit != nullptr && target && ctrl_click_callback) {
                    ctrl_click_callback(hit, *target);
                    return true;
                }
                // On the bare viewport Qt's extended selection performs the Ctrl toggle itself.
                // Presses on a row's child widgets do not get that treatment, so they are toggled
                // by hand further down.
                return false;
            }
            // This button keeps its Ctrl press. The other control buttons do not, because the
            // general button test comes after the Ctrl branch: Ctrl on them toggles the row or
            // reports a thumbnail.
            if (source->objectName() == QLatin1String("layerMaskLinkButton")) {
                return false;
            }
            if (hit == nullptr) {
                return false;
            }
            if (target && ctrl_click_callback) {
                ctrl_click_callback(hit, *target);
            } else {
                toggle_ctrl_selection(hit);
            }
            return true;
        }
        if (on_control_button(source)) {
            return false;
        }
        QListWidgetItem* hit = itemAt(p);
        if (hit == nullptr) {
            return false;
        }
        auto const target = ctrl_click_target(hit, p);
        bool const mask_thumbnail
            = target && (*target == LayerCtrlClickTarget::Mask || *target == LayerCtrlClickTarget::SmartFilterMask);
        if (modifiers.testFlag(Qt::ShiftModifier)) {
            // Shift on a mask thumbnail is passed to the callback instead of extending the
            // selection. With no callback set, it selects a range as it would elsewhere on the
            // row.
            if (mask_thumbnail && thumbnail_click_callback) {
                thumbnail_click_callback(hit, *target, modifiers);
            } else {
                select_range_to_item(hit);
            }
            return true;
        }
        // Alt on a mask shows the mask: the press is a click, never the
        // start of a row drag that would move the layer.
        if (modifiers.testFlag(Qt::AltModifier) && mask_thumbnail) {
            set_single_drag_item(hit);
            // Selecting the row has just set the drag anchor, so the press state is cleared after
            // it, not before.
            clear_press_state();
            if (thumbnail_click_callback) {
                thumbnail_click_callback(hit, *target, modifiers);
            }
            return true;
        }
        begin_single_drag_item(hit);
        // The row is already current when the callback runs, so the callback sees the selection
        // that the press produced.
        if (target && thumbnail_click_callback) {
            thumbnail_click_callback(hit, *target, modifiers);
        }
        press_position = p;
        drag_pending = true;
        return true;
    }
    case QEvent::MouseMove:
        if (event->buttons() == Qt::NoButton) {
            update_clip_boundary_cursor(bare_viewport ? nullptr : source, p, modifiers);
            return false;
        }
        if (drag_pending && event->buttons().testFlag(Qt::LeftButton)) {
            QPoint const moved = p - press_position;
            // The distance is the sum of both axes. With a start distance of 10, a move of (6, 4)
            // starts the drag and a move of (5, 4) does not.
            if (std::abs(moved.x()) + std::abs(moved.y()) >= QApplication::startDragDistance()) {
                // Cleared before startDrag(), which can run a nested event loop, so moves handled
                // meanwhile cannot start a second drag.
                drag_pending = false;
                startDrag(Qt::MoveAction);
                return true;
            }
        }
        return false;
    case QEvent::MouseButtonRelease:
        drag_pending = false;
        // Must come before the anchor is reset, since it finds the row to select through that id.
        // Returning false afterwards lets a pressed button or Qt finish its own release.
        finish_pending_single_select();
        drag_anchor_id.reset();
        return false;
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton || on_control_button(source)) {
            return false;
        }
        if (QWidget* entry_row = smart_filter_entry_row_at(p)) {
            // A filter's row stands for that filter, not for its layer: it
            // opens the filter's settings, as the row's edit button does.
            clear_press_state();
            auto* edit = entry_row->findChild<QAbstractButton*>(QStringLiteral("layerSmartFilterEditButton"));
            if (edit != nullptr && edit->isEnabled()) {
                edit->click();
            }
            // Consumed even if the edit button is missing or disabled, so the double click does
            // not fall back to opening the layer.
            return true;
        }
        return handle_item_double_click(itemAt(p));
    default:
        return false;
    }
}

bool LayerListWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Drop: {
        // A drop delivered to the list itself has its position in the list's coordinates, not the
        // viewport's. The flag says so during dropEvent() and is set back afterwards, as viewport
        // drops are the usual case.
        drop_position_in_viewport = false;
        dropEvent(static_cast<QDropEvent*>(event));
        drop_position_in_viewport = true;
        return event->isAccepted();
    }
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::LayoutRequest:
    case QEvent::ActivationChange:
        schedule_row_viewport_mask_update();
        break;
    default:
        break;
    }
    if (is_mouse_event(event->type())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (redirect_mouse_event_to_scroll_bar(this, mouse) || handle_mouse_event(this, mouse)) {
            return true;
        }
    }
    return QListWidget::event(event);
}

// Sees events of the scroll bars, their containers and any other object this list is installed on.
// While the list is disabled, mouse and wheel events are not acted on here.
bool LayerListWidget::eventFilter(QObject* watched, QEvent* event)
{
    QEvent::Type const type = event->type();
    if (!isEnabled() && (is_mouse_event(type) || type == QEvent::Wheel)) {
        return QAbstractItemView::eventFilter(watched, event);
    }
    // Wheel events are dealt with before the widget test, so they are also handled when the
    // watched object is not a widget.
    if (type == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel_event_targets_list(watched, *wheel) && handle_wheel_event(wheel)) {
            return true;
        }
        return QAbstractItemView::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || watched == qApp) {
        return QAbstractItemView::eventFilter(watched, event);
    }
    if (is_mouse_event(type)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (redirect_mouse_event_to_scroll_bar(watched, mouse)) {
            return true;
        }
        // Positions over a bar or its container would map onto the row beneath, so events that the
        // scroll bar handling declined must not reach the row handling.
        bool const scroll_bar_part = qobject_cast<QScrollBar*>(widget) != nullptr
            || widget == verticalScrollBar()->parentWidget() || widget == horizontalScrollBar()->parentWidget();
        if (!scroll_bar_part && handle_mouse_event(widget, mouse)) {
            return true;
        }
    } else if (type == QEvent::Leave && widget == clip_cursor_widget) {
        clear_clip_boundary_cursor();
    } else if (type == QEvent::KeyPress && press_focused_row_button(widget, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QAbstractItemView::eventFilter(watched, event);
}

bool LayerListWidget::viewportEvent(QEvent* event)
{
    QEvent::Type const type = event->type();
    if (type == QEvent::Drop) {
        drop_position_in_viewport = true;
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    }
    if (type == QEvent::Wheel) {
        // Every wheel event over the rows scrolls by this list's own steps;
        // a delta too small for one step does nothing.
        handle_wheel_event(static_cast<QWheelEvent*>(event));
        // Accepted even when nothing moved, so a wheel turn in a list too short to scroll does not
        // pass on to a parent widget and scroll that.
        event->accept();
        return true;
    }
    if (is_mouse_event(type)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (redirect_mouse_event_to_scroll_bar(viewport(), mouse) || handle_mouse_event(viewport(), mouse)) {
            return true;
        }
    } else if (type == QEvent::Leave) {
        if (clip_cursor_widget == viewport()) {
            clear_clip_boundary_cursor();
        }
        // With the left button still down the press is kept, so a drag that leaves the viewport
        // quickly can still begin.
        if (!QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
            clear_press_state();
        }
    }
    return QListWidget::viewportEvent(event);
}

void LayerListWidget::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    refresh_row_widths();
    schedule_row_viewport_mask_update();
}

void LayerListWidget::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // Row widgets have just moved with the content, so their old masks are out of place. They are
    // corrected at once, before the next paint, and again later when the bars have settled.
    update_row_viewport_masks();
    schedule_row_viewport_mask_update();
}

// Qt calls this to extend the selection while the mouse moves with a button down. During a row
// press or drag that would replace the rows about to be dragged, so the request is dropped and the
// pressed row is kept selected.
void LayerListWidget::setSelection(QRect const& rect, QItemSelectionModel::SelectionFlags flags)
{
    if (drag_selection_locked()) {
        keep_drag_anchor_selected();
        return;
    }
    QListWidget::setSelection(rect, flags);
}

// Wide rows are reached by sideways scrolling, smooth because it works per pixel. The custom
// context menu policy makes the list emit a signal instead of opening a menu, so a menu appears
// only if something is connected to it.
void configure_layer_list(LayerListWidget* list)
{
    list->setObjectName(QStringLiteral("layerList"));
    list->setMinimumSize(250, 120);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setTextElideMode(Qt::ElideNone);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->setDragDropOverwriteMode(false);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
}

bool LayerListWidget::nativeEventFilter(QByteArray const&, void*, qintptr*)
{
    return false;
}

} // namespace velmor::ui
