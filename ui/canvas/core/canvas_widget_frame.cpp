#include "ui/canvas/canvas_widget.h"

#include <QCursor>

namespace velmor::ui {

CanvasWidget::CanvasWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("canvasWidget"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking);
    setFocusPolicy(Qt::StrongFocus);
}

// The background renderer member joins its worker as it is destroyed; its
// result, posted for this canvas, is then dropped.
CanvasWidget::~CanvasWidget() = default;

void CanvasWidget::set_document(Document* document)
{
    set_document_internal(document, false, false);
}

void CanvasWidget::set_document_for_history_restore(Document* document, bool keep_display_cache)
{
    set_document_internal(document, true, keep_display_cache);
}

void CanvasWidget::set_document_internal(Document* document, bool history_restore, bool keep_display_cache)
{
    bool const was_stale = cache_.stale();
    bool const cache_survives = history_restore && document != nullptr && !cache_.image().isNull()
        && cache_.image().size() == QSize(document->width(), document->height());
    end_zoom_drag();
    zoom_box_active_ = false;
    document_ = document;
    // A result still in flight shows the previous document.
    cancel_async_render_cache_refresh();
    if (cache_survives) {
        if (keep_display_cache) {
            if (was_stale) {
                cache_.mark_stale();
            }
        } else {
            cache_.mark_stale();
        }
    } else {
        cache_.reset();
        if (document_ != nullptr) {
            cache_.seed_from_stored_composite(*document_);
        }
    }
    if (isVisible()) {
        constrain_pan();
    }
    update();
}

void CanvasWidget::set_tool(CanvasTool tool)
{
    bool const changed = tool != tool_;
    tool_ = tool;
    update_tool_cursor();
    if (changed) {
        update();
    }
}

void CanvasWidget::set_edit_locked(bool locked)
{
    if (locked == edit_locked_) {
        return;
    }
    edit_locked_ = locked;
    update_tool_cursor();
    update();
}

void CanvasWidget::set_selected_layer_ids(std::vector<std::uint64_t> ids)
{
    selected_layer_ids_ = std::move(ids);
}

void CanvasWidget::set_document_changed_callback(std::function<void(DocumentChangeReason)> callback)
{
    document_changed_reason_callback_ = std::move(callback);
    document_changed_plain_callback_ = nullptr;
}

void CanvasWidget::set_document_changed_callback(std::function<void()> callback)
{
    document_changed_plain_callback_ = std::move(callback);
    document_changed_reason_callback_ = nullptr;
}

void CanvasWidget::notify_document_changed(DocumentChangeReason reason)
{
    if (document_changed_reason_callback_) {
        document_changed_reason_callback_(reason);
    } else if (document_changed_plain_callback_) {
        document_changed_plain_callback_();
    }
}

void CanvasWidget::show_status(QString const& text) const
{
    if (status_callback_) {
        status_callback_(text);
    }
}

QSize CanvasWidget::document_size() const
{
    return document_ != nullptr ? QSize(document_->width(), document_->height()) : QSize();
}

void CanvasWidget::emit_info_for_widget_position(QPoint widget) const
{
    if (!info_callback_) {
        return;
    }
    CanvasInfoState state;
    state.document_point = document_position(widget);
    if (document_ != nullptr) {
        QPoint const p = state.document_point;
        state.inside_document = p.x() >= 0 && p.y() >= 0 && p.x() < document_->width() && p.y() < document_->height();
        if (state.inside_document) {
            state.color = compose_document_pixel(p.x(), p.y());
        }
        if (zoom_box_active_) {
            state.rect = QRect(zoom_box_start_, zoom_box_end_).normalized();
            state.rect_label = tr("Zoom");
        }
    }
    info_callback_(state);
}

void CanvasWidget::refresh_info_display() const
{
    emit_info_for_widget_position(mapFromGlobal(QCursor::pos()));
}

void CanvasWidget::update_tool_cursor()
{
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
    } else if (zoom_drag_active_) {
        setCursor(Qt::SizeVerCursor);
    } else if (spacebar_held_ || tool_ == CanvasTool::Pan) {
        setCursor(Qt::OpenHandCursor);
    } else {
        setCursor(Qt::CrossCursor);
    }
}

} // namespace velmor::ui
