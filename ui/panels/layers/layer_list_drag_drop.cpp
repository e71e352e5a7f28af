// The drag-and-drop half of the layer list: dragging the selected rows,
// the drop target under the pointer and its preview, scrolling near the
// edges, and turning a drop into a request the window applies.
#include "ui/panels/layers/layer_id_payload.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace velmor::ui {
namespace {

// Both edges use this depth in viewport pixels: in a viewport 300 high, y below 24 scrolls up and
// y above 276 scrolls down.
constexpr int auto_scroll_edge = 24;
constexpr int auto_scroll_interval_ms = 90;

QColor const drop_blue(0x31, 0xa8, 0xff);

// Insets the row so the outline stays inside it: 2 pixels at left and top, 3 at right and bottom.
// A row with corners (0,0) and (99,29) gives corners (2,2) and (96,26). The highlight widget and
// paintEvent both use it, so the two drawings cover the same area.
QRect folder_highlight_rect(QRect const& row)
{
    return QRect(QPoint(row.left() + 2, row.top() + 2), QPoint(row.right() - 3, row.bottom() - 3));
}

QPoint rounded(QPointF point)
{
    return point.toPoint();
}

// OnViewport falls into the default and becomes above. dropEvent passes the target id separately,
// so a drop on no row is told from a drop above a row by the missing id, not by the position.
LayerDropPosition model_position(LayerDropIndicator position)
{
    switch (position) {
    case LayerDropIndicator::OnItem:
        return LayerDropPosition::into;
    case LayerDropIndicator::BelowItem:
        return LayerDropPosition::below;
    default:
        return LayerDropPosition::above;
    }
}

QList<QUrl> local_file_urls(QMimeData const* data)
{
    QList<QUrl> urls;
    if (data != nullptr && data->hasUrls()) {
        for (QUrl const& url : data->urls()) {
            if (url.isLocalFile()) {
                urls.push_back(url);
            }
        }
    }
    return urls;
}

} // namespace

// Decides for the drag handlers what a drag may do. Ids held in dragged_layer_ids mean startDrag
// of this very list is still running, so the data needs no look; otherwise the token must match.
// Files come second and count only when a callback is set and at least one URL is local, so a drag
// of web links alone is refused.
LayerListWidget::DragKind LayerListWidget::classify_drag(QMimeData const* data) const
{
    if (!dragged_layer_ids.empty() || mime_data_from_layer_drag_source(data, source_token)) {
        return DragKind::own_layers;
    }
    if (file_drop_callback && !local_file_urls(data).isEmpty()) {
        return DragKind::files;
    }
    return DragKind::refused;
}

// Starts from the base class data and adds the id list and this list's token, which classify_drag
// and dropEvent read back. The caller owns the result; startDrag hands it to the QDrag.
QMimeData* LayerListWidget::mimeData(QList<QListWidgetItem*> const& items) const
{
    QMimeData* data = QListWidget::mimeData(items);
    if (data == nullptr) {
        data = new QMimeData;
    }
    std::vector<std::uint64_t> ids = selected_layer_ids_top_to_bottom();
    // With nothing selected, the passed items are used instead. They are sorted by row because
    // their order is not tied to the screen, while the payload must run top to bottom.
    if (ids.empty()) {
        QList<QListWidgetItem*> ordered = items;
        std::sort(ordered.begin(), ordered.end(),
            [this](QListWidgetItem* a, QListWidgetItem* b) { return row(a) < row(b); });
        for (QListWidgetItem* row_item : ordered) {
            ids.push_back(row_item->data(layer_id_role).toULongLong());
        }
    }
    data->setData(layer_ids_mime_type, layer_ids_to_mime_data(ids));
    data->setData(layer_drag_source_mime_type, source_token);
    return data;
}

// Runs a whole drag from start to end. dragged_layer_ids is filled before exec and emptied after
// it, because classify_drag, dropEvent and the wheel handler take a nonempty list to mean that
// this list's own drag is under way.
void LayerListWidget::startDrag(Qt::DropActions supported_actions)
{
    // The anchor must be back in the selection before the ids are read, since the selection
    // decides what is dragged.
    if (drag_anchor_id) {
        keep_drag_anchor_selected();
    }
    pending_single_select = false;
    dragged_layer_ids = selected_layer_ids_top_to_bottom();
    if (dragged_layer_ids.empty()) {
        drag_anchor_id.reset();
        return;
    }
    set_layer_row_buttons_drag_active(true);
    // exec runs a nested event loop in which this widget can be destroyed. After it returns, no
    // member may be touched until the guard has been checked.
    QPointer<LayerListWidget> const alive(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(selectedItems()));
    qApp->installEventFilter(this);
    // The result is ignored on purpose of the flow here: rows are not removed after a move, unlike
    // in the base class startDrag. The order changes only through the request that dropEvent
    // leaves behind.
    drag->exec(supported_actions, Qt::MoveAction);
    if (!alive) {
        return;
    }
    // Undoes what was set up before exec, also when the drag was cancelled and no drop or leave
    // event did the cleanup.
    qApp->removeEventFilter(this);
    stop_auto_scroll();
    if (drop_preview) {
        clear_drop_preview();
    }
    set_layer_row_buttons_drag_active(false);
    dragged_layer_ids.clear();
    drag_anchor_id.reset();
}

// Only an expanded group takes a drop onto itself. A collapsed group behaves like a plain row and
// offers just above and below.
bool LayerListWidget::item_accepts_on_drop(QListWidgetItem* row_item) const
{
    return row_item != nullptr && row_item->data(layer_is_group_role).toBool()
        && row_item->data(layer_expanded_role).toBool();
}

// Rows are a flattened tree, so the parent is the nearest row above that is one level shallower.
// With depths 0, 1, 2, 1, the search from the last row passes depths 2 and 1 and stops at the
// first row. Top-level rows have no parent and give null.
QListWidgetItem* LayerListWidget::parent_item_for(QListWidgetItem* row_item) const
{
    if (row_item == nullptr) {
        return nullptr;
    }
    int const depth = row_item->data(layer_depth_role).toInt();
    if (depth <= 0) {
        return nullptr;
    }
    for (int index = row(row_item) - 1; index >= 0; --index) {
        if (item(index)->data(layer_depth_role).toInt() == depth - 1) {
            return item(index);
        }
    }
    return nullptr;
}

// Gives the x, in viewport coordinates, where the row's content begins, so drop_target_at can
// compare it with the pointer directly. The thumbnail position is relative to its own parent and
// is mapped through the row widget first. Without a thumbnail or a row widget, the row's left edge
// stands in.
int LayerListWidget::row_content_left(QListWidgetItem* row_item) const
{
    QWidget* row_widget = itemWidget(row_item);
    if (row_widget == nullptr) {
        return visualItemRect(row_item).left();
    }
    if (auto* thumbnail = row_widget->findChild<QWidget*>(QStringLiteral("layerContentThumbnail"))) {
        QPoint const in_row = thumbnail->parentWidget()->mapTo(row_widget, thumbnail->pos());
        return row_widget->mapTo(viewport(), in_row).x();
    }
    return row_widget->mapTo(viewport(), QPoint(0, 0)).x();
}

// Splits the row by height. For an expanded group 30 pixels high at top 0, the band is 10 and
// bottom is 29: y 0 to 9 is above, 10 to 18 is on the item, 19 and more is below. Another row of
// that size splits at 14, with 14 itself counting as below.
LayerDropIndicator LayerListWidget::inferred_drop_position(QListWidgetItem* row_item,
    QPoint p) const
{
    if (row_item == nullptr) {
        return LayerDropIndicator::OnViewport;
    }
    QRect const rect = visualItemRect(row_item);
    int const top = rect.top();
    int const bottom = rect.top() + rect.height() - 1;
    if (item_accepts_on_drop(row_item)) {
        // The minimum of 8 keeps the above and below zones of low rows large enough to hit, at the
        // cost of the middle zone.
        int const band = std::max(rect.height() / 3, 8);
        if (p.y() < top + band) {
            return LayerDropIndicator::AboveItem;
        }
        return p.y() < bottom - band ? LayerDropIndicator::OnItem : LayerDropIndicator::BelowItem;
    }
    return p.y() < (top + bottom) / 2 ? LayerDropIndicator::AboveItem : LayerDropIndicator::BelowItem;
}

// Turns a point in viewport coordinates into a layer id and a position. The preview and dropEvent
// both call it, so a drop lands where the preview for the same point showed it. An empty list, or
// a point beside the rows that is neither above the first nor below the last, gives a default
// target.
LayerDropTarget LayerListWidget::drop_target_at(QPoint p) const
{
    if (count() == 0) {
        return {};
    }
    if (QListWidgetItem* hit = itemAt(p)) {
        QRect const rect = visualItemRect(hit);
        int const top = rect.top();
        int const bottom = rect.top() + rect.height() - 1;
        int const depth = hit->data(layer_depth_role).toInt();
        LayerDropIndicator const position = inferred_drop_position(hit, p);
        std::uint64_t const id = hit->data(layer_id_role).toULongLong();
        int const index = row(hit);
        // Just below a group header with visible children is the place before its first child. If
        // the header has depth 0 and the next row depth 1, the target becomes above that next row,
        // so the layer goes into the group rather than after it.
        if (position == LayerDropIndicator::BelowItem && hit->data(layer_is_group_role).toBool() && index + 1 < count()
            && item(index + 1)->data(layer_depth_role).toInt() > depth) {
            return {item(index + 1)->data(layer_id_role).toULongLong(), LayerDropIndicator::AboveItem};
        }
        // Pointing more than 4 pixels left of a nested row's content means leaving the group: the
        // target moves one level up to the parent, and the half of the hovered row chooses above
        // or below it.
        if (depth > 0 && p.x() < row_content_left(hit) - 4) {
            if (QListWidgetItem* parent = parent_item_for(hit)) {
                return {parent->data(layer_id_role).toULongLong(), p.y() < (top + bottom) / 2 ? LayerDropIndicator::AboveItem : LayerDropIndicator::BelowItem};
            }
        }
        return {id, position};
    }
    QListWidgetItem* first = item(0);
    QListWidgetItem* last = item(count() - 1);
    if (p.y() < visualItemRect(first).top()) {
        return {first->data(layer_id_role).toULongLong(), LayerDropIndicator::AboveItem};
    }
    QRect const last_rect = visualItemRect(last);
    if (p.y() > last_rect.top() + last_rect.height() - 1) {
        return {last->data(layer_id_role).toULongLong(), LayerDropIndicator::BelowItem};
    }
    return {};
}

// Runs for each move of an own drag and each scroll step. An unchanged target returns early and
// spares the repaint, but the position is stored before that, because apply_auto_scroll_step needs
// the latest one.
void LayerListWidget::update_drop_preview(QPoint p)
{
    last_drag_position = p;
    LayerDropTarget const target = drop_target_at(p);
    if (drop_preview && *drop_preview == target) {
        return;
    }
    drop_preview = target;
    update_drop_preview_widgets();
    viewport()->update();
}

void LayerListWidget::clear_drop_preview()
{
    if (!drop_preview) {
        return;
    }
    drop_preview.reset();
    update_drop_preview_widgets();
    viewport()->update();
}

// Created on first use as a child of the viewport, which owns it and gives it the same coordinates
// as the item rectangles. It lets mouse events through and starts hidden;
// update_drop_preview_widgets places and shows it.
QWidget* LayerListWidget::ensure_insertion_indicator()
{
    if (!insertion_indicator) {
        insertion_indicator = new QWidget(viewport());
        insertion_indicator->setObjectName(QStringLiteral("layerDropInsertionIndicator"));
        insertion_indicator->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        insertion_indicator->setAttribute(Qt::WA_StyledBackground, true);
        insertion_indicator->setStyleSheet(QStringLiteral("QWidget#layerDropInsertionIndicator { background: #31a8ff; "
                                                          "border: 1px solid #07121e; border-radius: 2px; }"));
        insertion_indicator->hide();
    }
    return insertion_indicator;
}

QWidget* LayerListWidget::ensure_folder_highlight_indicator()
{
    if (!folder_highlight_indicator) {
        folder_highlight_indicator = new QWidget(viewport());
        folder_highlight_indicator->setObjectName(QStringLiteral("layerDropFolderHighlightIndicator"));
        folder_highlight_indicator->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        folder_highlight_indicator->setAttribute(Qt::WA_StyledBackground, true);
        folder_highlight_indicator->setStyleSheet(
            QStringLiteral("QWidget#layerDropFolderHighlightIndicator { background: rgba(49, 168, 255, 36); "
                           "border: 2px solid #31a8ff; border-radius: 3px; }"));
        folder_highlight_indicator->hide();
    }
    return folder_highlight_indicator;
}

// Places the overlay widgets from drop_preview. Both are hidden first, so each early return leaves
// no stale mark and at most one of them is visible afterwards. They are raised because row widgets
// are children of the same viewport and would otherwise cover them.
void LayerListWidget::update_drop_preview_widgets()
{
    QWidget* line = ensure_insertion_indicator();
    QWidget* highlight = ensure_folder_highlight_indicator();
    line->hide();
    highlight->hide();
    if (!drop_preview || !drop_preview->layer_id) {
        return;
    }
    QListWidgetItem* target = item_for_layer_id(*drop_preview->layer_id);
    if (target == nullptr) {
        return;
    }
    QRect const rect = visualItemRect(target);
    if (rect.right() < rect.left() || rect.bottom() < rect.top()) {
        return;
    }
    int y = 0;
    switch (drop_preview->position) {
    case LayerDropIndicator::OnItem:
        if (item_accepts_on_drop(target)) {
            highlight->setGeometry(folder_highlight_rect(rect));
            highlight->raise();
            highlight->show();
        }
        return;
    case LayerDropIndicator::AboveItem:
        y = rect.top();
        break;
    case LayerDropIndicator::BelowItem:
        // QRect::bottom is the last pixel inside the row, so the boundary is one further: a row at
        // top 40 and 30 high has bottom 69 and its line at 70.
        y = rect.bottom() + 1;
        break;
    default:
        return;
    }
    int const width = viewport()->width();
    // The line keeps 6 pixels free on both sides: a width of 200 gives x from 6 to 193. At 13 or
    // less the right end stays at 6, so the rectangle never turns inside out.
    int const right = width <= 13 ? 6 : width - 7;
    line->setGeometry(QRect(QPoint(6, y - 2), QPoint(right, y + 2)));
    line->raise();
    line->show();
}

// Draws the same preview onto the viewport itself, after the base class has painted the items.
// Child widgets lie above this painting, so it shows where no row widget covers it.
void LayerListWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!drop_preview || !drop_preview->layer_id) {
        return;
    }
    QListWidgetItem* target = item_for_layer_id(*drop_preview->layer_id);
    if (target == nullptr) {
        return;
    }
    QRect const rect = visualItemRect(target);
    if (!rect.isValid()) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (drop_preview->position == LayerDropIndicator::OnItem) {
        if (item_accepts_on_drop(target)) {
            painter.setPen(QPen(drop_blue, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(QColor(49, 168, 255, 36));
            painter.drawRoundedRect(folder_highlight_rect(rect), 3, 3);
        }
        return;
    }
    if (drop_preview->position != LayerDropIndicator::AboveItem && drop_preview->position != LayerDropIndicator::BelowItem) {
        return;
    }
    int const y = drop_preview->position == LayerDropIndicator::AboveItem ? rect.top() : rect.bottom() + 1;
    QLineF const line(rect.left() + 5, y, rect.right() - 5, y);
    // The wide dark stroke goes first, so the narrower blue one drawn over it keeps a dark rim and
    // stands out on light and dark rows.
    painter.setPen(QPen(QColor(7, 18, 30, 180), 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(line);
    painter.setPen(QPen(drop_blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(drop_blue);
    painter.drawEllipse(QRect(QPoint(rect.left() + 2, y - 3), QPoint(rect.left() + 7, y + 2)));
    painter.drawEllipse(QRect(QPoint(rect.right() - 8, y - 3), QPoint(rect.right() - 3, y + 2)));
}

// Starts, turns or stops scrolling according to the pointer. A direction counts only while the bar
// can still move that way, so resting at an edge of a fully scrolled list stops the timer.
void LayerListWidget::update_auto_scroll(QPoint p)
{
    last_drag_position = p;
    QScrollBar* bar = verticalScrollBar();
    if (bar == nullptr || bar->minimum() >= bar->maximum()) {
        stop_auto_scroll();
        return;
    }
    int direction = 0;
    if (p.y() < auto_scroll_edge && bar->value() > bar->minimum()) {
        direction = -1;
    } else if (p.y() > viewport()->height() - auto_scroll_edge && bar->value() < bar->maximum()) {
        direction = 1;
    }
    if (direction == 0) {
        stop_auto_scroll();
        return;
    }
    auto_scroll_direction = direction;
    // A running timer is not restarted; otherwise a stream of move events closer together than the
    // interval would keep putting off the next step.
    if (!auto_scroll_timer.isActive()) {
        auto_scroll_timer.start(auto_scroll_interval_ms, this);
    }
}

void LayerListWidget::apply_auto_scroll_step()
{
    QScrollBar* bar = verticalScrollBar();
    if (bar == nullptr || auto_scroll_direction == 0) {
        stop_auto_scroll();
        return;
    }
    int const before = bar->value();
    // The step is at least 1, so an unchanged value afterwards means the end was reached. With
    // value 95, step 20 and maximum 100, this tick goes to 100 and the next one finds no change
    // and stops.
    bar->setValue(std::clamp(before + std::max(bar->singleStep(), 1) * auto_scroll_direction, bar->minimum(),
        bar->maximum()));
    if (bar->value() == before) {
        stop_auto_scroll();
        return;
    }
    // The rows moved under a resting pointer, so the target is worked out again without waiting
    // for a move event.
    update_drop_preview(last_drag_position);
    // Needed although the line above may have done it: with an unchanged target that call returns
    // early, yet the target row now has a new place on screen.
    update_drop_preview_widgets();
    viewport()->update();
}

void LayerListWidget::stop_auto_scroll()
{
    auto_scroll_direction = 0;
    if (auto_scroll_timer.isActive()) {
        auto_scroll_timer.stop();
    }
}

void LayerListWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == auto_scroll_timer.timerId()) {
        apply_auto_scroll_step();
        return;
    }
    // The base class runs timers of its own, so other ids must be passed on.
    QListWidget::timerEvent(event);
}

// Scrolls by wheel only while this list's own drag runs and the pointer targets the list; false
// tells the caller that the wheel was not used.
bool LayerListWidget::handle_drag_wheel_at_global_position(QPoint global, int delta)
{
    if (dragged_layer_ids.empty() || !global_position_targets_list(global)) {
        return false;
    }
    return scroll_by_wheel_delta(delta, false);
}

void LayerListWidget::set_layer_row_buttons_drag_active(bool active)
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        QString const name = button->objectName();
        if (name == QLatin1String("layerFolderDisclosureButton") || name == QLatin1String("layerVisibilityCheck")) {
            // A style sheet does not follow a changed dynamic property by itself. The button has
            // to be unpolished and polished again before rules that depend on it take effect.
            button->setProperty("layerDragActive", active);
            button->style()->unpolish(button);
            button->style()->polish(button);
            button->update();
        }
    }
    viewport()->update();
}

// Hands the waiting request over once; a second call returns nothing until the next drop. The
// reset is needed because a moved-from optional still counts as holding a value.
std::optional<LayerDropRequest> LayerListWidget::take_drop_request()
{
    std::optional<LayerDropRequest> request = std::move(pending_drop_request);
    pending_drop_request.reset();
    return request;
}

void LayerListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    handle_drag_over(event);
}

void LayerListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    handle_drag_over(event);
}

// Shared by enter and move events, and does not call the base class, so the view's own drop
// indicator logic stays out. Refused drags clear the marks, files are accepted without a row
// target, and own layers update preview and scrolling. The action is forced to move, whatever was
// proposed.
void LayerListWidget::handle_drag_over(QDragMoveEvent* event)
{
    DragKind const kind = classify_drag(event->mimeData());
    if (kind == DragKind::refused) {
        clear_drop_preview();
        stop_auto_scroll();
        event->ignore();
        return;
    }
    if (kind == DragKind::files) {
        event->acceptProposedAction();
        return;
    }
    keep_drag_anchor_selected();
    QPoint const p = rounded(event->position());
    update_drop_preview(p);
    update_auto_scroll(p);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void LayerListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    keep_drag_anchor_selected();
    stop_auto_scroll();
    clear_drop_preview();
    event->accept();
}

// Does not move any row itself. It records what was dropped where in pending_drop_request, and the
// callback, run later, lets the owner fetch it with take_drop_request.
void LayerListWidget::dropEvent(QDropEvent* event)
{
    stop_auto_scroll();
    clear_drop_preview();
    DragKind const kind = classify_drag(event->mimeData());
    if (kind == DragKind::files) {
        QList<QUrl> const urls = local_file_urls(event->mimeData());
        event->acceptProposedAction();
        auto callback = file_drop_callback;
        // The zero timer runs the callback after this event has returned, outside the drag's event
        // handling. The lambda holds its own copies of callback and URLs, and with this as context
        // it is not run once the list is gone.
        QTimer::singleShot(0, this, [callback, urls] { callback(urls); });
        return;
    }
    if (kind == DragKind::refused) {
        // A drag from elsewhere names no layer of this document: nothing moves.
        event->ignore();
        return;
    }
    // The ids kept by startDrag come first, then those in the payload, then the current selection.
    // If all three are empty, there is nothing to move and the drop is ignored.
    std::vector<std::uint64_t> ids = dragged_layer_ids;
    if (ids.empty()) {
        ids = layer_ids_from_mime_data(event->mimeData());
    }
    if (ids.empty()) {
        ids = selected_layer_ids_top_to_bottom();
    }
    if (ids.empty()) {
        event->ignore();
        return;
    }
    QPoint p = rounded(event->position());
    if (!drop_position_in_viewport) {
        QPoint const unmapped = p;
        p = viewport()->mapFrom(this, unmapped);
        if (!viewport()->rect().contains(p)) {
            QPoint const raw = viewport()->mapFrom(this, rounded(event->position()));
            if (viewport()->rect().contains(raw)) {
                p = raw;
            }
        }
    }
    // The target is computed afresh, as the preview was cleared above. p must be in viewport
    // coordinates here.
    LayerDropTarget const target = drop_target_at(p);
    LayerDropRequest request;
    request.layer_ids.assign(ids.begin(), ids.end());
    request.target_layer_id = target.layer_id ? std::optional<unsigned long long>(*target.layer_id) : std::nullopt;
    request.position = model_position(target.position);
    // Stored before the callback is scheduled, so the request is ready when the callback runs. A
    // later drop replaces one that was not taken.
    pending_drop_request = std::move(request);
    drop_active = true;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    drop_active = false;
    if (drop_finished_callback) {
        auto callback = drop_finished_callback;
        QTimer::singleShot(0, this, [callback] { callback(); });
    }
}

} // namespace velmor::ui
