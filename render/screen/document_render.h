#pragma once

#include "render/walk/render_context.h"

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <future>
#include <utility>
#include <vector>

namespace velmor::ui {

struct RenderedDocumentPatch {
    QRect rect;
    QImage image;
};

struct RenderTraceStats {
    std::int32_t layers = 0;
    std::int32_t visible_layers = 0;
    std::int32_t styled_layers = 0;
    std::uint64_t pixel_count = 0;
};

// Documents as images for the canvas, previews and exports. With
// `preserve_alpha` the image is RGBA8888 (straight alpha, transparent where
// nothing is drawn); otherwise RGB888 over white. The rectangle is clipped to
// the document; an empty result is a null image. Throws std::runtime_error
// when memory for a band of a large render cannot be had.
QImage qimage_from_document(Document const& document, bool preserve_alpha);
QImage qimage_from_document_rect(Document const& document, QRect rect, bool preserve_alpha);
std::vector<RenderedDocumentPatch> qimage_patches_from_document_region(
    Document const& document, QRegion const& region, bool preserve_alpha);
// The same patches, each layer-style mask worked out over the patch and its
// effect's reach alone and neither taken from nor kept in the shared mask
// cache: for a small change to a layer whose pixels change again before a
// mask of its whole extent could serve twice (a text preview while typing).
std::vector<RenderedDocumentPatch> qimage_patches_from_document_region_with_local_masks(
    Document const& document, QRegion const& region, bool preserve_alpha);
QImage qimage_from_document_rect_with_layer_bounds(Document const& document, QRect rect, bool preserve_alpha,
    std::vector<std::pair<unsigned long long, Rect>> const& layer_bounds);
QImage qimage_from_document_rect_with_layer_bounds(
    Document const& document, QRect rect, bool preserve_alpha, unsigned long long layer_id, Rect bounds);
std::vector<RenderedDocumentPatch> qimage_patches_from_document_region_with_layer_bounds(Document const& document,
    QRegion const& region, bool preserve_alpha, std::vector<std::pair<unsigned long long, Rect>> const& layer_bounds);
QImage qimage_from_document_rect_with_layer_pixels(Document const& document, QRect rect, bool preserve_alpha,
    unsigned long long layer_id, PixelBuffer const& pixels, Rect bounds);
QImage qimage_from_document_rect_with_hidden_layers(
    Document const& document, QRect rect, bool preserve_alpha, std::vector<unsigned long long> const& hidden_ids);

} // namespace velmor::ui

namespace velmor::render_detail {

// How many bands a render of a clip of this size gets on this many hardware
// threads: 1 means one thread.
int document_render_workers(int width, int height, unsigned hardware_threads);

// The rows [first, end) of each band of a clip `height` rows high.
std::vector<std::pair<int, int>> document_render_bands(int height, int workers);

// The rows [first, end) of each piece of an unstyled banded render of a clip
// this size: whole walk strips, about pieces_per_render_worker per worker.
inline constexpr int pieces_per_render_worker = 6;
std::vector<std::pair<int, int>> document_render_pieces(int width, int height, int workers);

// The render driver with the band split fixed to `workers` bands (1: one
// thread), whatever the size; the entry points choose the split themselves.
QImage render_document_rect_with_workers(Document const& document, QRect rect, bool preserve_alpha,
    LayerBoundsOverrides const* overrides, int workers);

// Copies finished band images into `result` top to bottom. A band whose
// image is missing (it could not be allocated) or whose task threw fails the
// render: the first such error is rethrown once every band has finished, so
// no task outlives what it reads.
void join_document_bands(QImage& result, Rect clip, std::vector<std::pair<Rect, std::future<QImage>>>& bands);

// Dots per metre for a print resolution in pixels per inch.
int dots_per_meter(double pixels_per_inch);

} // namespace velmor::render_detail
