/*
 * Flattens a document to RGB8, either in one pass or as horizontal strips drawn in parallel. The
 * public flatten picks a worker count and hands it on; with more than one worker, each strip is
 * composited into its own buffer and then copied into the result at its rows. The document is the
 * only thing the strip tasks share, and they only read it, so it must not change until the flatten
 * returns. Two further entry points draw a single layer straight into a buffer the caller already
 * has.
 */
#include "render/compositor.h"

#include "render/document_render.h"
#include "render/strict_document_walk.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <exception>
#include <future>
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

// What one strip hands to the join: its rows of the document and, when
// asked for, their coverage bytes.
struct StripResult {
    PixelBuffer pixels;
    std::vector<unsigned char> coverage;
};

StripResult flatten_strip(Document const& document, Rect strip, bool want_coverage)
{
    StripResult result;
    result.pixels = PixelBuffer(strip.width, strip.height, PixelFormat::rgb8());
    // The strip's corner is the target's origin, so the walk keeps using document coordinates
    // while writing to a buffer only as tall as the strip.
    Compositor::RenderTarget target(result.pixels, strip.x, strip.y, 0.0f);
    render_detail::composite_document_strict(target, document, strip);
    if (want_coverage) {
        result.coverage = target.coverage_bytes();
    }
    return result;
}

// Joins strips top to bottom. The first strip that failed stops the copying;
// its error is rethrown only once every strip has finished, since the tasks
// read the document.
void join_strips(PixelBuffer& result, std::vector<unsigned char>* coverage,
    std::vector<std::pair<Rect, std::future<StripResult>>>& strips)
{
    std::exception_ptr failure;
    // Serves as the stride of the strip as well as the result, so a strip must span the full
    // width. At width 100 a row is 300 bytes, and the strip's row 2 starts at byte 600.
    std::size_t const row_bytes = std::size_t(result.width()) * 3;
    for (auto& [strip, future] : strips) {
        if (failure) {
            // Waiting without get() leaves a later strip's error in its future, so the first
            // failure in strip order is the one reported.
            future.wait();
            continue;
        }
        try {
            StripResult const part = future.get();
            std::uint8_t const* from = part.pixels.data().data();
            for (int i = 0; i < strip.height; ++i) {
                std::memcpy(result.row(strip.y + i).data(), from + std::size_t(i) * row_bytes, row_bytes);
            }
            if (coverage != nullptr) {
                // Coverage holds one byte per pixel: a strip starting at row 50 of a 100-wide
                // document lands at offset 5000.
                std::copy(part.coverage.begin(), part.coverage.end(),
                    coverage->begin() + std::ptrdiff_t(std::size_t(strip.y) * std::size_t(result.width())));
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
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
        // Must be full size before the join, which copies by offset and never grows the vector.
        coverage->assign(std::size_t(width) * std::size_t(height), 0);
    }
    Rect const whole = Rect::from_size(width, height);
    if (workers <= 1) {
        Compositor::RenderTarget target(result, 0, 0, 0.0f);
        composite_document_strict(target, document, whole);
        if (coverage != nullptr) {
            *coverage = target.coverage_bytes();
        }
        return result;
    }

    std::vector<std::pair<Rect, std::future<StripResult>>> strips;
    bool const want_coverage = coverage != nullptr;
    // Bands are half-open: first 40 and end 80 give a strip 40 rows high.
    for (auto const& [first, end] : document_render_bands(height, std::min(workers, 16))) {
        Rect const strip{0, first, width, end - first};
        // The strip is captured by value because the loop's copy dies with each iteration; the
        // document can go by reference because join_strips waits for every task.
        strips.emplace_back(strip, std::async(std::launch::async, [&document, strip, want_coverage] {
            return flatten_strip(document, strip, want_coverage);
        }));
    }
    join_strips(result, coverage, strips);
    return result;
}

} // namespace render_detail

PixelBuffer Compositor::flatten_rgb8(Document const& document, std::vector<unsigned char>* coverage) const
{
    int workers = render_detail::rgb8_flatten_workers(
        std::max(document.width(), 0), std::max(document.height(), 0), std::thread::hardware_concurrency());
    // Only the variable's presence counts, so even an empty value forces the single pass.
    if (workers > 1 && qEnvironmentVariableIsSet("VELMOR_RENDER_SINGLE_THREADED")) {
        workers = 1;
    }
    return render_detail::flatten_rgb8_with_workers(document, coverage, workers);
}

void Compositor::composite_layer(PixelBuffer& buffer, Layer const& layer, Rect rect) const
{
    // Coverage starts at 1 here, not at the 0 a flatten starts from, since the buffer arrives with
    // its own content.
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
