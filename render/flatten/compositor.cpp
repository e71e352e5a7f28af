#include "render/flatten/compositor.h"

#include "render/targets/coverage_rgb8_target.h"
#include "render/screen/document_render.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/strict_document_walk.h"

#include "core/transform/parallel_jobs.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace velmor {

Compositor::RenderTarget::RenderTarget(PixelBuffer& buffer, std::int32_t origin_x, std::int32_t origin_y,
    float initial_coverage)
    : CoverageRgb8Target(
        buffer, origin_x, origin_y, initial_coverage, "The starter compositor currently supports RGB8 destinations only")
{
}

namespace {

// Rows [first, end) of the document drawn straight into their place in an
// RGB8 image `width` pixels wide (and their coverage bytes into `coverage`
// when it is not null). An unstyled walk gives the same bytes strip by strip,
// so it goes a strip at a time, each with its own small coverage plane that
// stays in cache; a styled one draws the rows in one piece, as its effects
// compute their masks for the clip they draw into.
void flatten_rows(Document const& document, std::uint8_t* image, std::uint8_t* coverage, int width, int first,
    int end)
{
    Rect const rows{0, first, width, end - first};
    std::vector<Rect> const pieces = render_detail::layers_have_layer_styles(document.layers())
        ? std::vector<Rect>{rows}
        : render_detail::walk_strips(rows);
    std::size_t const row_bytes = std::size_t(std::max(width, 0)) * 3;
    for (Rect const& piece : pieces) {
        std::uint8_t* const piece_bytes = image != nullptr ? image + std::size_t(piece.y) * row_bytes : nullptr;
        render_detail::CoverageRgb8Target target(piece_bytes, piece, 0.0f);
        render_detail::composite_document_strict(target, document, piece);
        if (coverage != nullptr && !target.rect().empty()) {
            target.write_coverage_bytes(coverage + std::size_t(piece.y) * std::size_t(width));
        }
    }
}

} // namespace

namespace render_detail {

int rgb8_flatten_workers(int width, int height, unsigned hardware_threads)
{
    // The same split as the window's banded renders.
    return document_render_workers(width, height, hardware_threads);
}

PixelBuffer flatten_rgb8_with_workers(Document const& document, std::vector<unsigned char>* coverage, int workers)
{
    int const width = std::max(document.width(), 0);
    int const height = std::max(document.height(), 0);
    PixelBuffer result(width, height, PixelFormat::rgb8());
    if (coverage != nullptr) {
        coverage->assign(std::size_t(width) * std::size_t(height), 0);
    }
    // Taken once here: the bands write disjoint rows of the same bytes.
    std::uint8_t* const image = result.empty() ? nullptr : result.data().data();
    std::uint8_t* const coverage_bytes = coverage != nullptr && !coverage->empty() ? coverage->data() : nullptr;
    if (workers <= 1) {
        flatten_rows(document, image, coverage_bytes, width, 0, height);
        return result;
    }

    std::vector<std::pair<int, int>> const bands = document_render_bands(height, std::min(workers, 16));
    detail::run_jobs_in_parallel(
        bands.size(),
        [&](std::size_t index) {
            flatten_rows(document, image, coverage_bytes, width, bands[index].first, bands[index].second);
        },
        int(bands.size()));
    return result;
}

} // namespace render_detail

PixelBuffer Compositor::flatten_rgb8(Document const& document, std::vector<unsigned char>* coverage) const
{
    int workers = render_detail::rgb8_flatten_workers(
        std::max(document.width(), 0), std::max(document.height(), 0), std::thread::hardware_concurrency());
    if (workers > 1 && qEnvironmentVariableIsSet("VELMOR_RENDER_SINGLE_THREADED")) {
        workers = 1;
    }
    return render_detail::flatten_rgb8_with_workers(document, coverage, workers);
}

void Compositor::composite_layer(PixelBuffer& buffer, Layer const& layer, Rect rect) const
{
    RenderTarget target(buffer, 0, 0, 1.0f);
    render_detail::composite_layer(target, layer, render_detail::WalkContext{rect, nullptr, true, nullptr, nullptr},
        nullptr);
}

void Compositor::composite_pixels(PixelBuffer& buffer, Layer const& layer, Rect rect) const
{
    RenderTarget target(buffer, 0, 0, 1.0f);
    render_detail::composite_pixel_layer(
        target, layer, render_detail::WalkContext{rect, nullptr, true, nullptr, nullptr}, nullptr);
}

} // namespace velmor
