/*
 * Splits an RGB888 render of the whole document at one top-level layer. make() checks that the
 * split is allowed, then paints white and the layers before the cut into below_. Each later render
 * copies below_ into the result and walks the layers from index_ to the end over it, with the
 * chosen layer's pixels and bounds overridden. Both passes cut the page into row bands run as
 * parallel jobs, and both draw through walk_range, so below_ must be finished before any render
 * and is only read afterwards.
 */
#include "render/screen/layer_preview_base.h"

#include "render/cache/style_mask_cache.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/screen/screen_compositor.h"
#include "render/targets/qimage_render_target.h"

#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Rows a band of the parallel walk takes; whole strips of the unstyled walk
// fit in it, which keeps each strip of the target in cache for every layer.
std::vector<Rect> row_bands(Rect clip)
{
    std::vector<Rect> bands;
    // About 262144 pixels per band, and at least one row however wide the clip is. A clip 1000
    // wide and 600 high gives 262 rows a band, so bands of 262, 262 and 76 rows; a clip of no
    // height gives none.
    int const rows = std::max(1, 262144 / std::max(clip.width, 1));
    for (int y = clip.y; y < clip.y + clip.height; y += rows) {
        bands.push_back(Rect{clip.x, y, clip.width, std::min(rows, clip.y + clip.height - y)});
    }
    return bands;
}

// Draws layers [first, end) of the top level over the rows of `band` of
// `image`, strip by strip, as the unstyled walk does.
void walk_range(uchar* bits, qsizetype stride, Document const& document, Rect band, std::size_t first,
    std::size_t end, render_detail::LayerBoundsOverrides const* overrides,
    render_detail::StyleMaskProvider const* provider)
{
    // This image wraps the caller's memory without owning or copying it, so the buffer must
    // outlive the call. Only band.y moves the start, which fits bands that begin at column 0, as
    // those of both callers do.
    QImage rows(bits + qsizetype(band.y) * stride, band.width, band.height, stride, QImage::Format_RGB888);
    QImageRenderTarget target(&rows, band.x, band.y);
    std::vector<Layer> const& layers = document.layers();
    for (Rect const& strip : render_detail::walk_strips(band)) {
        render_detail::WalkContext const context{strip, overrides, false, provider, &document.metadata().patterns};
        render_detail::composite_screen_layer_range(
            target, layers, first, end, render_detail::ScreenWalk{context, nullptr});
    }
}

} // namespace

std::optional<LayerPreviewBase> LayerPreviewBase::make(Document const& document, unsigned long long layer_id)
{
    std::vector<Layer> const& layers = document.layers();
    if (document.width() <= 0 || document.height() <= 0 || render_detail::layers_have_layer_styles(layers)
        || render_detail::layers_use_underlying_blend_if(layers)) {
        return std::nullopt;
    }
    // The cut must fall where the walk starts a step of its own.
    std::size_t i = 0;
    // Steps from one clipping group to the next, so a layer inside a group is passed over and i
    // runs to the end of the list, which the next test refuses.
    while (i < layers.size() && layers[i].id() != layer_id) {
        i = render_detail::clipping_group_end(layers, i);
    }
    if (i >= layers.size() || render_detail::clipping_group_end(layers, i) != i + 1 || layers[i].clipped()
        || layers[i].kind() == LayerKind::group) {
        return std::nullopt;
    }
    LayerPreviewBase base;
    base.layer_id_ = layer_id;
    base.index_ = i;
    base.below_ = QImage(document.width(), document.height(), QImage::Format_RGB888);
    if (base.below_.isNull()) {
        return std::nullopt;
    }
    Rect const whole = Rect::from_size(document.width(), document.height());
    std::optional<DocumentStyleMaskProvider> const provider = document_style_mask_provider(whole.width, whole.height);
    std::vector<Rect> const bands = row_bands(whole);
    // Taken once before the jobs start, because bits() may detach the image and must not be called
    // from several threads; the jobs then write to rows no other band has.
    uchar* const bits = base.below_.bits();
    qsizetype const stride = base.below_.bytesPerLine();
    detail::run_jobs_in_parallel(bands.size(), [&](std::size_t index) {
        Rect const band = bands[index];
        // A new QImage holds uninitialised memory, so each band is made white before anything is
        // composited on it.
        for (int y = band.y; y < band.y + band.height; ++y) {
            std::memset(bits + qsizetype(y) * stride, 255, std::size_t(band.width) * 3);
        }
        walk_range(bits, stride, document, band, 0, i, nullptr, provider ? &*provider : nullptr);
    });
    return base;
}

QImage LayerPreviewBase::render_with_layer_pixels(Document const& document, PixelBuffer const& pixels, Rect bounds) const
{
    QImage result;
    render_with_layer_pixels_into(document, pixels, bounds, result);
    return result;
}

void LayerPreviewBase::render_with_layer_pixels_into(
    Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& result) const
{
    // Writing to a shared image would first make Qt copy its old pixels, all of which are about to
    // be overwritten, so a fresh one is allocated instead.
    if (result.size() != below_.size() || result.format() != QImage::Format_RGB888 || !result.isDetached()) {
        result = QImage(below_.width(), below_.height(), QImage::Format_RGB888);
    }
    if (result.isNull()) {
        throw std::runtime_error("There is not enough memory to render the document.");
    }
    render_detail::LayerBoundsOverride record;
    record.layer_id = layer_id_;
    record.bounds = bounds;
    // Held by pointer, so the caller's buffer must stay alive and unchanged until the jobs are
    // done.
    record.pixels = &pixels;
    render_detail::LayerBoundsOverrides const overrides{record};
    std::optional<DocumentStyleMaskProvider> const provider = document_style_mask_provider(
        below_.width(), below_.height(), {render_detail::style_mask_substitute(layer_id_, pixels)});
    Rect const whole = Rect::from_size(below_.width(), below_.height());
    std::vector<Rect> const bands = row_bands(whole);
    std::size_t const row_bytes = std::size_t(whole.width) * 3;
    uchar* const rows = result.bits();
    qsizetype const stride = result.bytesPerLine();
    detail::run_jobs_in_parallel(bands.size(), [&](std::size_t index) {
        Rect const band = bands[index];
        for (int y = band.y; y < band.y + band.height; ++y) {
            // Copies pixel bytes only, without the row padding: a width of 5 has 15 bytes in a
            // 16-byte row. constScanLine never detaches, so the jobs can read below_ together.
            std::memcpy(rows + qsizetype(y) * stride, below_.constScanLine(y), row_bytes);
        }
        // Starts at the replaced layer itself, since below_ stops just before it; index_ is a
        // position, so the layer must still stand there in the document passed in.
        walk_range(rows, stride, document, band, index_, document.layers().size(), &overrides,
            provider ? &*provider : nullptr);
    });
    result.setDotsPerMeterX(below_.dotsPerMeterX());
    result.setDotsPerMeterY(below_.dotsPerMeterY());
}

} // namespace velmor::ui
