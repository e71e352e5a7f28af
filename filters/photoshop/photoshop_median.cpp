/*
 * Renders Median and Dust & Scratches with a sliding window histogram. Both first extend the
 * visible colours, then copy one channel at a time into a padded plane and write the median of
 * each window to an RGBA8 buffer. Median returns that buffer, with alpha filtered as well. Dust &
 * Scratches uses it only for comparison, choosing for each pixel between source and median colour
 * and keeping the source alpha.
 */
#include "filters/photoshop/color_extension.h"
#include "filters/photoshop/photoshop_renders.h"
#include "filters/photoshop/render_support.h"
#include "filters/photoshop/window_histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmor {
namespace photoshop_detail {
namespace {

// Both filters fill five phases: Median uses extension, alpha and three colours, Dust & Scratches
// uses extension, three colours and the final choice. The phase indices below depend on this
// count.
constexpr int phase_count = 5;

// The plane a window filter reads for one channel: alpha as stored, colours
// through the colour extension.
PaddedPlane channel_plane(PixelBuffer const& source, ColorExtension const& extension, int channel, int radius)
{
    std::uint8_t const* rgba = source.data().data();
    // Without a nearest-pixel table there is nothing to look up, so colours are read in place as
    // alpha is.
    if (channel == 3 || extension.nearest.empty()) {
        return make_padded_plane(source.width(), source.height(), radius,
            [&](std::size_t i) { return rgba[i * 4 + std::size_t(channel)]; });
    }
    return make_padded_plane(source.width(), source.height(), radius,
        [&](std::size_t i) { return rgba[color_source_index(extension, rgba, i) * 4 + std::size_t(channel)]; });
}

// The exact median of every (2r + 1)^2 window of the plane, into `channel` of
// the RGBA8 `out`. Reports each row of the phase.
void median_channel(PaddedPlane const& plane, PixelBuffer& out, int channel, FilterProgress const* phase)
{
    int const width = plane.width;
    int const height = plane.height;
    std::uint32_t const span = std::uint32_t(2 * plane.radius + 1);
    // The rank counts from 1. Radius 1 gives a span of 3 and 9 samples, so the fifth is the
    // median; the span is odd, so there is one middle sample. Radius 500 gives 1002001 samples,
    // well within 32 bits.
    std::uint32_t const rank = span * span / 2 + 1;
    std::uint8_t* dst = out.data().data();
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            slide_window<true>(plane, begin, end, ticker, [&](int x, int y, WindowHistogram<true> const& h) {
                // Each band writes only its own rows and only this channel's bytes, so bands do
                // not collide and the other channels stay as they are.
                dst[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(channel)] =
                    std::uint8_t(histogram_rank(h, rank));
            });
        },
        [&](int done) {
            report(phase, scaled_progress(done, height), progress_units, FilterProgressStage::filtering);
        });
    report(phase, progress_units, progress_units, FilterProgressStage::filtering);
}

} // namespace

FilterRenderResult median_body(FilterRenderResult const& source, double radius, FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    if (src.width() <= 0 || src.height() <= 0) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return {src, source.bounds};
    }
    // A fractional radius is cut down to whole pixels: 2.9 filters a 5 x 5 window, as 2 does.
    int const r = std::max(1, int(std::floor(radius)));
    FilterProgress const extension_phase = phase_progress(progress, 0, phase_count);
    ColorExtension const extension = extend_visible_colors(source, &extension_phase);

    // The copy supplies the colours when the function returns early below. Planes are built from
    // `src` and not from this buffer, so no channel sees another's filtered values.
    PixelBuffer result = copy_of(src);
    {
        FilterProgress const phase = phase_progress(progress, 1, phase_count);
        median_channel(channel_plane(src, extension, 3, r), result, 3, &phase);
    }
    // With no visible colour to extend, only alpha is filtered and the colours stay as stored. The
    // report closes the phases that are skipped.
    if (extension.no_visible_source) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return {std::move(result), source.bounds};
    }
    for (int channel = 0; channel < 3; ++channel) {
        FilterProgress const phase = phase_progress(progress, 2 + channel, phase_count);
        median_channel(channel_plane(src, extension, channel, r), result, channel, &phase);
    }
    return {std::move(result), source.bounds};
}

FilterRenderResult dust_and_scratches_body(FilterRenderResult const& source, int radius, int threshold,
    FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    if (src.width() <= 0 || src.height() <= 0) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return {src, source.bounds};
    }
    int const r = std::max(1, radius);
    FilterProgress const extension_phase = phase_progress(progress, 0, phase_count);
    ColorExtension const extension = extend_visible_colors(source, &extension_phase);
    // Unlike Median, this returns the source whole, because alpha is not filtered here.
    if (extension.no_visible_source) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return {src, source.bounds};
    }

    PixelBuffer median = copy_of(src);
    for (int channel = 0; channel < 3; ++channel) {
        FilterProgress const phase = phase_progress(progress, 1 + channel, phase_count);
        median_channel(channel_plane(src, extension, channel, r), median, channel, &phase);
    }

    // Keep the source colour unless some channel strays from the median by
    // more than the threshold: only specks are replaced.
    FilterProgress const phase = phase_progress(progress, 4, phase_count);
    int const width = src.width();
    int const height = src.height();
    PixelBuffer result(width, height, PixelFormat::rgba8());
    std::uint8_t const* s = src.data().data();
    std::uint8_t const* m = median.data().data();
    std::uint8_t* o = result.data().data();
    for (int y = 0; y < height; ++y) {
        report(&phase, y, height, FilterProgressStage::filtering);
        for (int x = 0; x < width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // The source colour goes through the same lookup as the plane did, so it is compared
            // with a median made from the same values.
            std::uint8_t const* sc = s + color_source_index(extension, s, i) * 4;
            std::uint8_t const* mc = m + i * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                // The largest difference of the three channels decides for the whole pixel, so a
                // colour never mixes source and median. With threshold 10, differences of 3, 11
                // and 0 take the median, while a largest difference of exactly 10 keeps the
                // source.
                d = std::max(d, std::abs(int(sc[c]) - int(mc[c])));
            }
            std::uint8_t const* chosen = d > threshold ? mc : sc;
            o[i * 4] = chosen[0];
            o[i * 4 + 1] = chosen[1];
            o[i * 4 + 2] = chosen[2];
            // Alpha comes from the pixel itself and not from the one that lent its colour, so a
            // transparent pixel stays transparent.
            o[i * 4 + 3] = s[i * 4 + 3];
        }
    }
    report(&phase, height, std::max(height, 1), FilterProgressStage::filtering);
    return {std::move(result), source.bounds};
}

} // namespace photoshop_detail

FilterRenderResult render_photoshop_median(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress)
{
    // The limits are inclusive, and NaN or infinity is refused before the radius is converted to
    // an int.
    bool const valid = std::isfinite(radius) && radius >= 1.0 && radius <= 500.0;
    photoshop_detail::check_render_input(source, target, valid, "Invalid Photoshop Median input");
    return photoshop_detail::median_body({source, target}, radius, progress);
}

FilterRenderResult render_photoshop_dust_and_scratches(PixelBuffer const& source, Rect target, int radius,
    int threshold, FilterProgress const* progress)
{
    bool const valid = radius >= 1 && radius <= 100 && threshold >= 0 && threshold <= 255;
    photoshop_detail::check_render_input(source, target, valid, "Invalid Photoshop Dust & Scratches input");
    return photoshop_detail::dust_and_scratches_body({source, target}, radius, threshold, progress);
}

} // namespace velmor
