/*
 * Wraps four Photoshop renders as built-in filters that change a buffer in place. Each filter has
 * a plain form with fixed settings and a run form that reads its settings from the invocation,
 * clamps them and passes progress on. Both forms go through one adapter, which converts the buffer
 * to RGBA8, calls the render and writes the result back. The table at the end pairs the two forms
 * under an identifier and a display name.
 */
#include "filters/photoshop/photoshop_filters.h"

#include "filters/engine/filter_parameters.h"
#include "filters/photoshop/photoshop_renders.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace velmor {
namespace {

using Render = std::function<FilterRenderResult(PixelBuffer const&, Rect)>;

// Runs a render on the buffer's red, green, blue and alpha (opaque when it
// has none) and copies the result back; a buffer of fewer than three
// channels, or an empty one, is left alone.
void apply_rgba8_render(PixelBuffer& pixels, Render const& render)
{
    int const channels = pixels.format().channels;
    if (channels < 3 || pixels.empty()) {
        return;
    }
    bool const has_alpha = channels >= 4;
    int const width = pixels.width();
    int const height = pixels.height();
    std::size_t const count = std::size_t(width) * std::size_t(height);
    PixelBuffer rgba(width, height, PixelFormat::rgba8());
    {
        // The cast selects the const overload of data(), as the source is only read at this point.
        std::uint8_t const* src = static_cast<PixelBuffer const&>(pixels).data().data();
        std::uint8_t* dst = rgba.data().data();
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t const* p = src + i * std::size_t(channels);
            dst[i * 4] = p[0];
            dst[i * 4 + 1] = p[1];
            dst[i * 4 + 2] = p[2];
            // In a three-channel buffer p[3] would be the next pixel's first byte, or lie past the
            // end at the last pixel, so opaque alpha is filled in.
            dst[i * 4 + 3] = has_alpha ? p[3] : 255;
        }
    }
    // The target starts at the origin with the buffer's own size. The loop below reads `count`
    // pixels from the result, so a render must return the size it was given.
    FilterRenderResult const result = render(rgba, Rect::from_size(width, height));
    std::uint8_t const* src = result.pixels.data().data();
    std::uint8_t* dst = pixels.data().data();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = dst + i * std::size_t(channels);
        // Writing four bytes to a three-channel pixel would spill into the next one. Channels
        // beyond the fourth keep their values.
        int const copied = has_alpha ? 4 : 3;
        std::copy_n(src + i * 4, copied, p);
    }
}

// Real settings clamp to their catalogue ranges; integer ones too.
double real_setting(FilterInvocation const& invocation, char const* key, double fallback, double lo, double hi)
{
    // Clamping turns an out-of-range setting into the nearest limit, so a High Pass radius of 5000
    // runs as 1000 instead of failing the render's check.
    return std::clamp(double_parameter(invocation, key, fallback), lo, hi);
}

int int_setting(FilterInvocation const& invocation, char const* key, int fallback, int lo, int hi)
{
    return std::clamp(int_parameter(invocation, key, fallback), lo, hi);
}

void high_pass_plain(PixelBuffer& pixels)
{
    // The fixed radius equals the fallback in high_pass_run, so both forms agree when no radius is
    // set. Change the two together.
    apply_rgba8_render(pixels, [](PixelBuffer const& s, Rect r) { return render_photoshop_high_pass(s, r, 10.0, nullptr); });
}

void high_pass_run(BuiltinFilterRun const& run)
{
    // These limits match valid_blur_radius; wider ones would let through values the render
    // refuses.
    double const radius = real_setting(run.invocation, "radius", 10.0, 0.1, 1000.0);
    // Capturing by reference works because the render is called before apply_rgba8_render returns.
    apply_rgba8_render(run.pixels,
        [&](PixelBuffer const& s, Rect r) { return render_photoshop_high_pass(s, r, radius, run.progress); });
}

void median_plain(PixelBuffer& pixels)
{
    apply_rgba8_render(pixels, [](PixelBuffer const& s, Rect r) { return render_photoshop_median(s, r, 1.0, nullptr); });
}

void median_run(BuiltinFilterRun const& run)
{
    // The render floors the radius, so 2.9 acts as 2.
    double const radius = real_setting(run.invocation, "radius", 1.0, 1.0, 500.0);
    apply_rgba8_render(run.pixels,
        [&](PixelBuffer const& s, Rect r) { return render_photoshop_median(s, r, radius, run.progress); });
}

void dust_and_scratches_plain(PixelBuffer& pixels)
{
    // Radius 1 with threshold 0 replaces any colour that differs from its median at all.
    apply_rgba8_render(pixels,
        [](PixelBuffer const& s, Rect r) { return render_photoshop_dust_and_scratches(s, r, 1, 0, nullptr); });
}

void dust_and_scratches_run(BuiltinFilterRun const& run)
{
    int const radius = int_setting(run.invocation, "radius", 1, 1, 100);
    int const threshold = int_setting(run.invocation, "threshold", 0, 0, 255);
    apply_rgba8_render(run.pixels, [&](PixelBuffer const& s, Rect r) {
        return render_photoshop_dust_and_scratches(s, r, radius, threshold, run.progress);
    });
}

void surface_blur_plain(PixelBuffer& pixels)
{
    apply_rgba8_render(pixels,
        [](PixelBuffer const& s, Rect r) { return render_photoshop_surface_blur(s, r, 5.0, 15, nullptr); });
}

void surface_blur_run(BuiltinFilterRun const& run)
{
    double const radius = real_setting(run.invocation, "radius", 5.0, 1.0, 100.0);
    // The lower limit is 2, so a stored threshold of 0 or 1 runs as 2.
    int const threshold = int_setting(run.invocation, "threshold", 15, 2, 255);
    apply_rgba8_render(run.pixels, [&](PixelBuffer const& s, Rect r) {
        return render_photoshop_surface_blur(s, r, radius, threshold, run.progress);
    });
}

} // namespace

std::vector<BuiltinFilterImplementation> photoshop_filter_implementations()
{
    // QT_TRANSLATE_NOOP only marks the names for translation and leaves the text as it is, so
    // whoever shows them has to translate them in the same context.
    return {
        {"high_pass", QT_TRANSLATE_NOOP("QObject", "High Pass"), PlainBodyBuffers::rgb, high_pass_plain, high_pass_run},
        {"median", QT_TRANSLATE_NOOP("QObject", "Median"), PlainBodyBuffers::rgb, median_plain, median_run},
        {"dust_and_scratches", QT_TRANSLATE_NOOP("QObject", "Dust & Scratches"), PlainBodyBuffers::rgb,
            dust_and_scratches_plain, dust_and_scratches_run},
        {"surface_blur", QT_TRANSLATE_NOOP("QObject", "Surface Blur"), PlainBodyBuffers::rgb, surface_blur_plain,
            surface_blur_run},
    };
}

} // namespace velmor
