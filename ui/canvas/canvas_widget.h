#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/canvas_info.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/view_transform.h"
#include "ui/canvas/render/background_render.h"
#include "ui/canvas/render/render_cache.h"

#include <QColor>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace velmor::ui {

// The view and tool host of one open document. The host binds the document
// (never owned), installs callbacks and drives the canvas through setters;
// the canvas reports back only through those callbacks. Its state lives in
// parts of one concern each (the view transform, the render cache, the
// background renderer); this class ties them to the widget's events.
class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    enum class DocumentChangeReason { Edit = 0, StrokeInProgress = 1, StrokeFinished = 2 };

    explicit CanvasWidget(QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // Document binding. A new binding drops the render cache and shows the
    // document's stored composite, when it has one of the right kind, at once.
    void set_document(Document* document);
    // After undo or redo: keeps the cache when the restored document has the
    // same size, and its picture too when `keep_display_cache` says the
    // pixels are the same.
    void set_document_for_history_restore(Document* document, bool keep_display_cache);
    Document* document() const { return document_; }

    void set_tool(CanvasTool tool);
    CanvasTool tool() const { return tool_; }
    void set_edit_locked(bool locked);
    bool edit_locked() const { return edit_locked_; }
    void set_selected_layer_ids(std::vector<std::uint64_t> ids);
    std::vector<std::uint64_t> const& selected_layer_ids() const { return selected_layer_ids_; }
    QColor primary_color() const { return primary_color_; }
    QColor secondary_color() const { return secondary_color_; }

    // Host callbacks; each replaces the previous one, an empty one is skipped.
    void set_before_edit_callback(std::function<void(QString)> callback) { before_edit_callback_ = std::move(callback); }
    void set_status_callback(std::function<void(QString)> callback) { status_callback_ = std::move(callback); }
    void set_info_callback(std::function<void(CanvasInfoState)> callback) { info_callback_ = std::move(callback); }
    // Installing either form removes the other.
    void set_document_changed_callback(std::function<void(DocumentChangeReason)> callback);
    void set_document_changed_callback(std::function<void()> callback);
    void set_view_changed_callback(std::function<void()> callback) { view_changed_callback_ = std::move(callback); }

    void emit_info_for_widget_position(QPoint widget) const;
    void refresh_info_display() const;

    // View transform.
    double zoom() const { return view_.zoom(); }
    QPointF pan_offset() const { return view_.pan(); }
    void set_zoom_centered(double zoom);
    void zoom_at_widget_point(QPointF widget_point, double factor);
    void fit_to_view();
    void center_document_in_view();
    void zoom_to_document_rect(QRect document_rect);
    bool constrain_pan();
    void notify_view_changed();
    void set_wheel_zooms(bool zooms) { wheel_zooms_ = zooms; }
    bool wheel_zooms() const { return wheel_zooms_; }
    void set_spacebar_panning(bool held);
    bool begin_pan_at_global_position(QPoint global);
    bool pan_to_global_position(QPoint global);
    bool end_pan();
    bool panning() const { return panning_; }
    void begin_zoom_drag(QPointF widget_point);
    void update_zoom_drag(QPointF widget_point);
    void end_zoom_drag();
    QPoint document_position(QPoint const& widget) const;
    QPointF document_position_f(QPointF widget) const { return view_.document_position_f(widget); }
    QPoint widget_position(QPoint const& document) const { return view_.widget_position(document); }
    QPoint widget_position_for_document_point(QPoint document) const { return view_.widget_position(document); }
    QPointF widget_position_f(QPointF document) const { return view_.widget_position_f(document); }
    QRect widget_rect_for_document_rect(QRect rect) const { return view_.widget_rect_for_document_rect(rect); }
    QRectF widget_rect_for_document_rect(QRectF rect) const { return view_.widget_rect_for_document_rect(rect); }
    QPoint layer_position(Layer const& layer, QPoint document) const;

    // Change notification: whoever changed the bound document says where.
    void document_changed();
    void document_changed(QRect rect);
    void document_changed(QRegion const& region);
    void document_changed_effect_bounds(QRect rect);
    void document_changed_effect_bounds(QRegion const& region);
    void document_changed_impl(QRegion const& region, bool already_padded, DocumentChangeReason reason);
    // Live previews: the old picture stays until the background render lands.
    void document_changed_async_preview();
    void force_refresh();
    void cancel_async_render_cache_refresh();
    void invalidate_display_mip_cache() { cache_.invalidate_display_mips(); }

    void ensure_render_cache();
    bool should_defer_full_refresh_to_async() const;
    void start_async_render_cache_refresh();
    void refresh_render_cache_region(QRegion const& region);
    void refresh_render_cache_rect(QRect rect) { refresh_render_cache_region(QRegion(rect)); }
    bool patch_render_cache_patches(std::vector<RenderedDocumentPatch> const& patches);
    bool render_settled() const { return !cache_.stale() && !async_render_running_; }
    bool async_render_running() const { return async_render_running_; }
    bool render_cache_stale() const { return cache_.stale(); }
    QImage const& render_cache_image() const { return cache_.image(); }
    RenderCacheDiagnostics render_cache_diagnostics() const { return cache_.diagnostics(); }
    // The colour on screen at a document pixel: the current cache, or a
    // one-pixel render while the cache is stale.
    QColor compose_document_pixel(int x, int y) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_document_internal(Document* document, bool history_restore, bool keep_display_cache);
    void notify_document_changed(DocumentChangeReason reason);
    void after_zoom_step();
    void accept_background_render(BackgroundRenderResult result);
    void repaint_region(QRegion const& document_region);
    void draw_document_image(QPainter& painter, QRectF const& target, QRect aligned, QRect exposed);
    QSize document_size() const;
    void update_tool_cursor();
    void show_status(QString const& text) const;

    Document* document_ = nullptr;

    ViewTransform view_;
    bool wheel_zooms_ = true;
    bool panning_ = false;
    QPoint last_pan_point_;
    bool spacebar_held_ = false;
    bool zoom_drag_active_ = false;
    QPointF zoom_drag_anchor_;
    QPointF zoom_drag_last_point_;
    bool zoom_box_active_ = false;
    QPoint zoom_box_start_;
    QPoint zoom_box_end_;

    RenderCache cache_;
    BackgroundRenderer background_;
    bool async_render_running_ = false;
    bool async_render_rerun_ = false;
    std::uint64_t async_render_generation_ = 0;

    CanvasTool tool_ = CanvasTool::Brush;
    bool edit_locked_ = false;
    std::vector<std::uint64_t> selected_layer_ids_;
    QColor primary_color_{0, 0, 0};
    QColor secondary_color_{255, 255, 255};

    std::function<void(QString)> before_edit_callback_;
    std::function<void(QString)> status_callback_;
    std::function<void(CanvasInfoState)> info_callback_;
    std::function<void(DocumentChangeReason)> document_changed_reason_callback_;
    std::function<void()> document_changed_plain_callback_;
    std::function<void()> view_changed_callback_;
};

} // namespace velmor::ui
