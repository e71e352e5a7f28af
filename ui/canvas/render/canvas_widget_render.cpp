#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_bounds.h"
#include "render/screen/document_render.h"
#include "ui/canvas/render/parallel_patches.h"
#include "ui/canvas/render/scaled_view_repaint.h"

#include <QCoreApplication>
#include <QRegion>

#include <chrono>
#include <future>
#include <thread>

namespace velmor::ui {

namespace {

// Documents from this many pixels are re-rendered in the background while
// the previous picture of the same size stays on screen.
constexpr std::int64_t background_refresh_min_pixels = 8'000'000;

// Runs `render` on a worker over a shared copy of the document while the GUI
// thread waits inside a processing operation. Events that run during the
// wait (timers, a forwarded open, a close) may change or drop the bound
// document; the copy keeps the worker's input alive and unchanged.
template <typename Result, typename Render>
Result render_while_waiting(CanvasWidget& canvas, Document const& document, Render render)
{
    auto copy = std::make_shared<Document const>(document);
    std::future<Result> future;
    try {
        future = std::async(std::launch::async, [copy, render] {
            if (int const delay = render_test_delay_ms(); delay > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            }
            return render(*copy);
        });
    } catch (std::system_error const&) {
        // No thread to be had: render here.
        return render(*copy);
    }
    bool const opened = !canvas.processing_operation_active();
    try {
        canvas.wait_for_processing_operation(
            [&future] { return future.wait_for(std::chrono::milliseconds(16)) == std::future_status::ready; }, true);
        return future.get();
    } catch (...) {
        if (opened) {
            canvas.hide_processing_overlay();
        }
        throw;
    }
}

bool renders_on_worker(Document const& document)
{
    return static_cast<std::int64_t>(document.width()) * document.height() >= processing_overlay_min_pixels();
}

} // namespace

bool CanvasWidget::document_pixels_render_on_worker() const
{
    return document_ != nullptr && renders_on_worker(*document_);
}

bool CanvasWidget::dirty_region_should_use_processing_wait(QRegion const& region) const
{
    if (document_ == nullptr || region.isEmpty()) {
        return false;
    }
    std::int64_t area = 0;
    for (QRect const& rect : region) {
        area += static_cast<std::int64_t>(rect.width()) * rect.height();
    }
    return area >= processing_overlay_min_pixels();
}

QImage CanvasWidget::render_document_image_with_processing()
{
    if (document_ == nullptr) {
        return {};
    }
    if (!renders_on_worker(*document_)) {
        return render_document_rgba(*document_);
    }
    return render_while_waiting<QImage>(*this, *document_, [](Document const& copy) { return render_document_rgba(copy); });
}

void CanvasWidget::document_changed()
{
    ++async_render_generation_;
    async_render_rerun_ = false;
    cache_.mark_stale();
    mask_display_.drop();
    refresh_free_transform_preview_caches();
    notify_document_changed(DocumentChangeReason::Edit);
    update();
}

void CanvasWidget::document_changed(QRect rect)
{
    document_changed_impl(QRegion(rect), false, DocumentChangeReason::Edit);
}

void CanvasWidget::document_changed(QRegion const& region)
{
    document_changed_impl(region, false, DocumentChangeReason::Edit);
}

void CanvasWidget::document_changed_without_composite_change()
{
    // A render still running stays wanted: it draws the same composite.
    refresh_free_transform_preview_caches();
    mask_display_.drop();
    notify_document_changed(DocumentChangeReason::Edit);
    update();
}

void CanvasWidget::document_changed_effect_bounds(QRect rect)
{
    document_changed_impl(QRegion(rect), true, DocumentChangeReason::Edit);
}

void CanvasWidget::document_changed_effect_bounds(QRegion const& region)
{
    document_changed_impl(region, true, DocumentChangeReason::Edit);
}

void CanvasWidget::document_changed_in_passing(QRegion const& region)
{
    document_changed_impl(region, true, DocumentChangeReason::Edit, false);
}

void CanvasWidget::document_changed_impl(
    QRegion const& region, bool already_padded, DocumentChangeReason reason, bool shared_style_masks)
{
    // A change that took the smart filter's layer or its mask away ends
    // the mask's edit, so no stroke paints into a mask nothing shows.
    if (edit_target_ == LayerEditTarget::SmartFilterMask && !editing_smart_filter_mask()) {
        clear_smart_filter_mask_edit_target();
    }
    ++async_render_generation_;
    async_render_rerun_ = false;
    refresh_free_transform_preview_caches();
    if (mask_display_mode_ != MaskDisplayMode::Off) {
        // The mask view follows the change; the colour components are read
        // from the composite and wait for it.
        if (region.isEmpty() || is_component_target(edit_target_)) {
            mask_display_.drop();
        } else {
            refresh_mask_display_image(region);
        }
    }
    if (document_ == nullptr || !isVisible() || region.isEmpty() || cache_.stale() || cache_.image().isNull()) {
        cache_.mark_stale();
        notify_document_changed(reason);
        update();
        return;
    }
    int const padding = already_padded ? 0 : document_effect_padding(*document_);
    DocumentChangePlan const plan = plan_document_change(region, document_size(), padding);
    if (plan.kind == DocumentChangePlan::Kind::nothing) {
        notify_document_changed(reason);
        return;
    }
    if (plan.kind == DocumentChangePlan::Kind::full) {
        cache_.mark_stale();
        notify_document_changed(reason);
        update();
        return;
    }
    refresh_render_cache_region(plan.region, shared_style_masks);
    notify_document_changed(reason);
    repaint_region(plan.region);
}

void CanvasWidget::repaint_region(QRegion const& document_region)
{
    if (!isVisible()) {
        return;
    }
    if (view_.zoom() < 1.0) {
        if (document_region.isEmpty()) {
            update();
        } else {
            update(scaled_view_repaint_rect(view_, document_region, size()));
        }
        return;
    }
    QRegion widget_region;
    for (QRect const& rect : document_region) {
        widget_region += widget_rect_for_document_rect(rect);
    }
    update(widget_region);
}

void CanvasWidget::document_changed_async_preview()
{
    if (document_ == nullptr || cache_.image().isNull() || cache_.image().size() != document_size()) {
        document_changed();
        return;
    }
    refresh_free_transform_preview_caches();
    notify_document_changed(DocumentChangeReason::Edit);
    if (!isVisible()) {
        ++async_render_generation_;
        async_render_rerun_ = false;
        cache_.mark_stale();
        return;
    }
    if (async_render_running_) {
        async_render_rerun_ = true;
    } else {
        start_async_render_cache_refresh();
    }
}

void CanvasWidget::force_refresh()
{
    if (document_ == nullptr) {
        return;
    }
    ++async_render_generation_;
    async_render_rerun_ = false;
    refresh_free_transform_preview_caches();
    // A large document renders on a worker behind the busy overlay, as every
    // other full render does; the document may be gone when the wait ends.
    QImage image = render_document_image_with_processing();
    if (document_ == nullptr || image.size() != document_size()) {
        return;
    }
    take_full_render(std::move(image));
    // Whatever the mask view shows is looked up again too.
    mask_display_.drop();
    ++cache_.diagnostics().forced_refreshes;
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Forced refresh"));
    update();
}

void CanvasWidget::cancel_async_render_cache_refresh()
{
    ++async_render_generation_;
    async_render_rerun_ = false;
}

void CanvasWidget::ensure_render_cache()
{
    ZoomTraceScope const trace("ensure_render_cache", view_.zoom());
    if (document_ == nullptr || cache_.current(document_size())) {
        return;
    }
    QImage image = render_document_image_with_processing();
    if (document_ == nullptr || image.size() != document_size()) {
        return;
    }
    take_full_render(std::move(image));
}

void CanvasWidget::take_full_render(QImage image)
{
    // A palette document shows only its palette's colours, also where layers
    // blend into colours between them.
    quantize_image_for_palette_display(image);
    cache_.set_full_image(std::move(image));
    // The colour components and the Curves clipping display are read from
    // the composite just replaced.
    if (is_component_target(edit_target_)) {
        mask_display_.drop();
    }
    if (curves_mode_) {
        refresh_curves_clipping_preview();
    }
}

bool CanvasWidget::should_defer_full_refresh_to_async() const
{
    if (document_ == nullptr || !cache_.stale() || cache_.image().isNull() || cache_.image().size() != document_size()) {
        return false;
    }
    return static_cast<std::int64_t>(document_->width()) * document_->height() >= background_refresh_min_pixels;
}

void CanvasWidget::start_async_render_cache_refresh()
{
    if (document_ == nullptr) {
        return;
    }
    auto copy = std::make_shared<Document const>(*document_);
    async_render_running_ = true;
    async_render_rerun_ = false;
    std::uint64_t const generation = ++async_render_generation_;
    bool const started = background_.start(std::move(copy), generation, this,
        [this](BackgroundRenderResult result) { accept_background_render(std::move(result)); });
    if (!started) {
        // No thread to be had: render here rather than show nothing.
        BackgroundRenderResult result;
        result.generation = generation;
        result.document_size = document_size();
        result.image = render_document_rgba(*document_);
        accept_background_render(std::move(result));
    }
}

void CanvasWidget::accept_background_render(BackgroundRenderResult result)
{
    bool const rerun = async_render_rerun_;
    async_render_running_ = false;
    async_render_rerun_ = false;
    bool const usable = document_ != nullptr && result.generation == async_render_generation_ && !result.image.isNull()
        && result.image.size() == document_size();
    if (usable) {
        // A live preview that asked again still shows this result first, so
        // a continuous drag keeps updating instead of waiting for a pause.
        take_full_render(std::move(result.image));
        update();
    }
    if (rerun && document_ != nullptr) {
        start_async_render_cache_refresh();
    }
}

void CanvasWidget::refresh_render_cache_region(QRegion const& region, bool shared_style_masks)
{
    if (document_ == nullptr || cache_.image().isNull()) {
        return;
    }
    QRegion const clipped = region & QRect(QPoint(0, 0), document_size());
    if (clipped.isEmpty()) {
        return;
    }
    auto const render = [clipped, shared_style_masks](Document const& document) {
        return render_patches_in_parallel(document, clipped, [shared_style_masks](Document const& d, QRegion const& part) {
            return shared_style_masks ? qimage_patches_from_document_region(d, part, true)
                                      : qimage_patches_from_document_region_with_local_masks(d, part, true);
        });
    };
    // A small change renders here even on a large document: handing it to a
    // worker would copy the whole document for a few pixels.
    bool const wait = processing_operation_active() || dirty_region_should_use_processing_wait(clipped);
    std::vector<RenderedDocumentPatch> patches = wait
        ? render_while_waiting<std::vector<RenderedDocumentPatch>>(*this, *document_, render)
        : render(*document_);
    if (document_ == nullptr) {
        return;
    }
    if (!patch_render_cache_patches(patches)) {
        return;
    }
    if (curves_mode_) {
        refresh_curves_clipping_preview();
    }
    RenderCacheDiagnostics& counters = cache_.diagnostics();
    ++counters.dirty_region_batches;
    counters.dirty_region_rects += static_cast<std::int32_t>(patches.size());
    for (QRect const& rect : clipped) {
        counters.dirty_region_pixels += static_cast<std::int64_t>(rect.width()) * rect.height();
    }
}

bool CanvasWidget::patch_render_cache_patches(std::vector<RenderedDocumentPatch> const& patches)
{
    if (document_ == nullptr) {
        return false;
    }
    if (palette_snap_context() == nullptr) {
        return cache_.patch(patches, document_size());
    }
    std::vector<RenderedDocumentPatch> snapped = patches;
    for (RenderedDocumentPatch& piece : snapped) {
        quantize_image_for_palette_display(piece.image);
    }
    return cache_.patch(snapped, document_size());
}

QColor CanvasWidget::compose_document_pixel(int x, int y) const
{
    if (document_ == nullptr || x < 0 || y < 0 || x >= document_->width() || y >= document_->height()) {
        return QColor(Qt::transparent);
    }
    // The colour is read from what the compositor draws, so the read-out
    // matches the screen for groups, masks, text, smart objects and styles.
    if (cache_.current(document_size())) {
        return cache_.image().pixelColor(x, y);
    }
    QImage const pixel = qimage_from_document_rect(*document_, QRect(x, y, 1, 1), true);
    return pixel.isNull() ? QColor(Qt::transparent) : pixel.convertToFormat(QImage::Format_RGBA8888).pixelColor(0, 0);
}

} // namespace velmor::ui
