#pragma once

#include "core/model/layer_tree.h"

#include <QAbstractNativeEventFilter>
#include <QBasicTimer>
#include <QByteArray>
#include <QListWidget>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;
class QScrollBar;

namespace velmor::ui {

// Item data of a Layers panel row.
inline constexpr int layer_id_role = Qt::UserRole;           // unsigned 64-bit
inline constexpr int layer_depth_role = Qt::UserRole + 1;    // int, 0 at the top level
inline constexpr int layer_is_group_role = Qt::UserRole + 2; // bool
inline constexpr int layer_expanded_role = Qt::UserRole + 3; // bool, true for every non-group row

// The thumbnail of a row under the pointer.
enum class LayerCtrlClickTarget { Content = 0, Mask = 1, SmartFilterMask = 2 };

// The toolkit's drop indicator positions, with its values, public.
enum class LayerDropIndicator { OnItem = 0, AboveItem = 1, BelowItem = 2, OnViewport = 3 };

// Where a drop would land, as the list shows it.
struct LayerDropTarget {
    std::optional<std::uint64_t> layer_id;
    LayerDropIndicator position = LayerDropIndicator::OnViewport;
    friend bool operator==(LayerDropTarget const&, LayerDropTarget const&) = default;
};

// The list of the Layers panel: one row per shown layer, topmost first, each
// a QListWidgetItem with a row widget over it. It owns no document data: it
// carries the panel's selection rules, thumbnail clicks, Alt-clicks between
// rows that toggle clipping, wheel scrolling, scroll bars that stay usable
// above the row widgets, and drag and drop of rows, and reports to its host
// through callbacks. Only drags that started in this list move layers; a
// drop of files goes to the file-drop callback and anything else is refused.
class LayerListWidget : public QListWidget, public QAbstractNativeEventFilter {
public:
    explicit LayerListWidget(QWidget* parent = nullptr);
    ~LayerListWidget() override;

    void set_drop_finished_callback(std::function<void()> callback);
    void set_clip_boundary_callbacks(std::function<bool(std::uint64_t upper_id, std::uint64_t lower_id)> test,
        std::function<void(std::uint64_t upper_id)> toggle);
    void set_ctrl_click_callback(std::function<void(QListWidgetItem*, LayerCtrlClickTarget)> callback);
    void set_thumbnail_click_callback(
        std::function<void(QListWidgetItem*, LayerCtrlClickTarget, Qt::KeyboardModifiers)> callback);
    void set_item_double_click_callback(std::function<void(QListWidgetItem*)> callback);
    // Receives the local files of a drop that carries URLs instead of layers
    // (the window opens them like any other file drop).
    void set_file_drop_callback(std::function<void(QList<QUrl> const&)> callback);

    std::vector<std::uint64_t> selected_layer_ids_top_to_bottom() const;
    QListWidgetItem* item_for_layer_id(std::uint64_t id) const;
    bool drop_in_progress() const { return drop_active; }
    std::optional<LayerCtrlClickTarget> ctrl_click_target(QListWidgetItem* item, QPoint viewport_pos) const;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> clip_boundary_hit(QPoint viewport_pos) const;
    bool drag_selection_locked() const;
    QWidget* scroll_bar_at_global_position(QPoint global) const;
    bool global_position_targets_list(QPoint global) const;
    bool wheel_event_targets_list(QObject* watched, QWheelEvent const& event) const;
    // The token this list's drags carry; a drop without it is not a move.
    QByteArray const& drag_source_token() const { return source_token; }

    void set_current_item_preserving_scroll(QListWidgetItem* item, QItemSelectionModel::SelectionFlags flags);
    void toggle_ctrl_selection(QListWidgetItem* item);
    void select_range_to_item(QListWidgetItem* item);
    void begin_single_drag_item(QListWidgetItem* item);
    void set_single_drag_item(QListWidgetItem* item);
    void finish_pending_single_select();
    void keep_drag_anchor_selected();
    bool handle_item_double_click(QListWidgetItem* item);

    void update_clip_boundary_cursor(QWidget* widget, QPoint viewport_pos, Qt::KeyboardModifiers modifiers);
    void clear_clip_boundary_cursor();
    bool handle_clip_boundary_press(QPoint viewport_pos, Qt::KeyboardModifiers modifiers);

    bool scroll_by_wheel_delta(int delta, bool pixel_delta);
    bool handle_wheel_event(QWheelEvent* event);
    void install_scroll_bar_container_event_filters();
    bool redirect_mouse_event_to_scroll_bar(QObject* watched, QMouseEvent* event);

    void refresh_row_widths();
    void update_row_viewport_masks();
    void schedule_row_viewport_mask_update();

    // Drag and drop.
    LayerDropTarget drop_target_at(QPoint viewport_pos) const;
    bool item_accepts_on_drop(QListWidgetItem* item) const;
    QListWidgetItem* parent_item_for(QListWidgetItem* item) const;
    int row_content_left(QListWidgetItem* item) const;
    LayerDropIndicator inferred_drop_position(QListWidgetItem* item, QPoint viewport_pos) const;
    void update_drop_preview(QPoint viewport_pos);
    void clear_drop_preview();
    void update_drop_preview_widgets();
    QWidget* ensure_insertion_indicator();
    QWidget* ensure_folder_highlight_indicator();
    void update_auto_scroll(QPoint viewport_pos);
    void apply_auto_scroll_step();
    void stop_auto_scroll();
    bool auto_scroll_running() const { return auto_scroll_timer.isActive(); }
    bool handle_drag_wheel_at_global_position(QPoint global, int delta);
    void set_layer_row_buttons_drag_active(bool active);
    std::optional<LayerDropRequest> take_drop_request();
    std::optional<LayerDropTarget> shown_drop_preview() const { return drop_preview; }

    bool nativeEventFilter(QByteArray const& event_type, void* message, qintptr* result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void setSelection(QRect const& rect, QItemSelectionModel::SelectionFlags flags) override;
    void startDrag(Qt::DropActions supported_actions) override;
    QMimeData* mimeData(QList<QListWidgetItem*> const& items) const override;

private:
    enum class DragKind { own_layers, files, refused };
    DragKind classify_drag(QMimeData const* data) const;
    // Drag enter and drag move: the same steps.
    void handle_drag_over(QDragMoveEvent* event);
    bool handle_mouse_event(QWidget* source, QMouseEvent* event);
    bool on_control_button(QWidget* widget) const;
    // The row of one smart filter under a point of the viewport, or null.
    QWidget* smart_filter_entry_row_at(QPoint viewport_point) const;
    bool press_focused_row_button(QWidget* widget, QKeyEvent* event);
    QPoint to_viewport(QWidget* source, QPointF local) const;
    void clear_press_state();
    void run_with_updates_suspended(std::function<void()> const& change);

    bool drop_active = false;
    bool drop_position_in_viewport = true;
    bool refreshing_row_widths = false;
    bool mask_update_scheduled = false;
    QPointer<QScrollBar> scroll_bar_drag;
    QPoint scroll_bar_press_global;
    int scroll_bar_press_value = 0;
    int scroll_bar_span = 0;
    bool drag_pending = false;
    bool pending_single_select = false;
    QBasicTimer auto_scroll_timer;
    int auto_scroll_direction = 0;
    QPoint press_position;
    QPoint last_drag_position;
    std::optional<std::uint64_t> drag_anchor_id;
    std::vector<std::uint64_t> dragged_layer_ids;
    std::optional<LayerDropTarget> drop_preview;
    QPointer<QWidget> insertion_indicator;
    QPointer<QWidget> folder_highlight_indicator;
    std::optional<LayerDropRequest> pending_drop_request;
    std::function<void()> drop_finished_callback;
    std::function<bool(std::uint64_t, std::uint64_t)> clip_boundary_test;
    std::function<void(std::uint64_t)> clip_boundary_toggle;
    QPointer<QWidget> clip_cursor_widget;
    std::function<void(QListWidgetItem*, LayerCtrlClickTarget)> ctrl_click_callback;
    std::function<void(QListWidgetItem*, LayerCtrlClickTarget, Qt::KeyboardModifiers)> thumbnail_click_callback;
    std::function<void(QListWidgetItem*)> item_double_click_callback;
    std::function<void(QList<QUrl> const&)> file_drop_callback;
    QByteArray source_token;
    QMetaObject::Connection focus_connection;
};

// The settings the Layers panel gives its list: object name "layerList",
// extended selection, internal moves with drops accepted, per-pixel
// horizontal scrolling, no text elision and a custom context menu.
void configure_layer_list(LayerListWidget* list);

} // namespace velmor::ui
