#include "filters/photoshop/color_extension.h"
#include "filters/photoshop/photoshop_renders.h"
#include "filters/photoshop/render_support.h"
#include "filters/photoshop/window_histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace velmor {
namespace photoshop_detail {
namespace {

constexpr int phase_count = 5;

// Range weights by signed difference, centred at index 255: a tent of height
// 5T that reaches 0 just beyond (5T - 1) / 2.
std::array<std::int32_t, 511> range_weights(int threshold)
{
    std::array<std::int32_t, 511> weights{};
    int const reach = (5 * threshold - 1) / 2;
    for (int d = -255; d <= 255; ++d) {
        int const a = std::abs(d);
        weights[std::size_t(d + 255)] = a <= reach ? 5 * threshold - 2 * a : 0;
    }
    return weights;
}

// V / W to the nearest integer, halves to even, at most 255.
std::uint8_t round_half_even(std::int64_t v, std::int64_t w)
{
    std::int64_t q = v / w;
    std::int64_t const twice_rem = 2 * (v - q * w);
    if (twice_rem > w || (twice_rem == w && (q & 1) != 0)) {
        ++q;
    }
    return std::uint8_t(std::min<std::int64_t>(q, 255));
}

// The window sums come from the window's histogram: every sample of value v
// weighs w(|v - c|), so only the values within the tent's reach of the
// centre are visited. Sum is wide enough for the weighted values' total.
template <typename Sum>
void surface_channel(PaddedPlane const& plane, std::array<std::int32_t, 511> const& weights, int reach,
    PixelBuffer& out, int channel, FilterProgress const* phase)
{
    int const width = plane.width;
    int const height = plane.height;
    int const r = plane.radius;
    std::uint8_t* dst = out.data().data();
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            slide_window<false>(plane, begin, end, ticker, [&](int x, int y, WindowHistogram<false> const& h) {
                int const c = plane.row(y + r)[x + r];
                int const lo = std::max(0, c - reach);
                int const hi = std::min(255, c + reach);
                std::int32_t const* w = weights.data() + 255 - c;
                std::int32_t total_weight = 0;
                Sum total_value = 0;
                for (int v = lo; v <= hi; ++v) {
                    std::int32_t const p = std::int32_t(h.fine[std::size_t(v)]) * w[v];
                    total_weight += p;
                    total_value += Sum(p) * Sum(v);
                }
                if (total_weight < 1 || total_value < 0) {
                    throw std::runtime_error("Surface Blur produced an empty range kernel");
                }
                dst[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(channel)] =
                    round_half_even(total_value, total_weight);
            });
        },
        [&](int done) {
            report(phase, scaled_progress(done, height), progress_units, FilterProgressStage::filtering);
        });
    // Each plane ends its phase, so the whole render's progress reaches its
    // total like the other renders'.
    report(phase, progress_units, progress_units, FilterProgressStage::filtering);
}

} // namespace

FilterRenderResult surface_blur_body(FilterRenderResult const& source, double radius, int threshold,
    FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    if (src.width() <= 0 || src.height() <= 0) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return {src, source.bounds};
    }
    int const r = std::max(1, int(std::floor(radius + 0.5)));
    auto const weights = range_weights(threshold);
    int const reach = std::min(255, (5 * threshold - 1) / 2);
    // Narrow sums vectorise better; they are used whenever the largest
    // possible weighted total fits them.
    std::int64_t const samples = std::int64_t(2 * r + 1) * (2 * r + 1);
    bool const narrow = samples * 5 * threshold * 255 < (std::int64_t(1) << 31);

    FilterProgress const extension_phase = phase_progress(progress, 0, phase_count);
    ColorExtension const extension = extend_visible_colors(source, &extension_phase);
    std::uint8_t const* rgba = src.data().data();
    PixelBuffer result = copy_of(src);
    for (int channel : {3, 0, 1, 2}) {
        if (channel != 3 && extension.no_visible_source) {
            // The colour planes are skipped, as Median skips them: the one
            // report ends the render's progress at its total.
            report(progress, 1, 1, FilterProgressStage::filtering);
            break;
        }
        FilterProgress const phase = phase_progress(progress, channel == 3 ? 1 : 2 + channel, phase_count);
        PaddedPlane const plane = make_padded_plane(src.width(), src.height(), r, [&](std::size_t i) {
            return rgba[(channel == 3 ? i : color_source_index(extension, rgba, i)) * 4 + std::size_t(channel)];
        });
        if (narrow) {
            surface_channel<std::int32_t>(plane, weights, reach, result, channel, &phase);
        } else {
            surface_channel<std::int64_t>(plane, weights, reach, result, channel, &phase);
        }
    }
    return {std::move(result), source.bounds};
}

} // namespace photoshop_detail

FilterRenderResult render_photoshop_surface_blur(PixelBuffer const& source, Rect target, double radius,
    int threshold, FilterProgress const* progress)
{
    bool const valid = std::isfinite(radius) && radius >= 1.0 && radius <= 100.0 && threshold >= 2 && threshold <= 255;
    photoshop_detail::check_render_input(source, target, valid, "Invalid Photoshop Surface Blur input");
    return photoshop_detail::surface_blur_body({source, target}, radius, threshold, progress);
}

} // namespace velmor
