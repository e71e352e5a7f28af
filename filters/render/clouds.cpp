/*
 * Replaces the whole image with seeded value noise: each pixel depends on its coordinates, the
 * settings and the colours, never on what was there before, so the order of the rows does not
 * matter. Both entry points pass through one template that computes the noise and hands it to a
 * callback for colouring. One gives grey from the default settings, the other blends background
 * into foreground from clamped parameters.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/render/render_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// The field order matters, since run fills this by position. Its fallback values repeat these
// defaults and must change with them.
struct CloudSettings {
    int scale = 96;
    int detail = 6;
    int contrast = 40;
    int seed = 1;
};

double lattice_value(std::uint32_t hash, std::int64_t lx, std::int64_t ly)
{
    std::uint32_t const q = hash_mix(hash ^ (std::uint32_t(lx + 16384) * 374761393u)
        ^ (std::uint32_t(ly + 8192) * 668265263u));
    // Xoring the two 16-bit halves gives 0..65535, so the quotient can reach both 0 and 1.
    return double((q >> 16) ^ (q & 65535u)) / 65535.0;
}

// Seeded value noise in octaves, contrast-stretched about the middle: 0..1.
double cloud_value(CloudSettings const& settings, int x, int y)
{
    double const k = settings.contrast / 65.0 + 1.0;
    double sum = 0;
    double weight = 0;
    double frequency = 1;
    double amplitude = 1;
    std::uint32_t hash = std::uint32_t(settings.seed) * 2246822519u;
    for (int octave = 0; octave < settings.detail; ++octave) {
        // With scale 96, x = 120 gives u = 1.25: cell 1, fx 0.25, and sx 0.15625 after smoothing.
        // The next octave doubles u to 2.5.
        double const u = frequency * x / settings.scale;
        double const v = frequency * y / settings.scale;
        double const ix = std::floor(u);
        double const iy = std::floor(v);
        double const fx = std::clamp(u - ix, 0.0, 1.0);
        double const fy = std::clamp(v - iy, 0.0, 1.0);
        // The curve is flat at 0 and 1, so neighbouring cells join without a crease.
        double const sx = fx * fx * (3 - 2 * fx);
        double const sy = fy * fy * (3 - 2 * fy);
        auto const lx = std::int64_t(ix);
        auto const ly = std::int64_t(iy);
        double const c00 = lattice_value(hash, lx, ly);
        double const c10 = lattice_value(hash, lx + 1, ly);
        double const c01 = lattice_value(hash, lx, ly + 1);
        double const c11 = lattice_value(hash, lx + 1, ly + 1);
        double const top = c00 + (c10 - c00) * sx;
        double const bottom = c01 + (c11 - c01) * sx;
        sum += (top + (bottom - top) * sy) * amplitude;
        weight += amplitude;
        amplitude /= 2;
        frequency *= 2;
        // Each octave gets another hash, so that it does not repeat the same lattice at half the
        // size; the unsigned subtraction may wrap.
        hash -= 704192269u;
    }
    // Dividing by the summed amplitudes (1.96875 for six octaves) keeps the mean in 0..1 for any
    // detail. At contrast 40, k is about 1.615 and a mean of 0.7 becomes about 0.82.
    return std::clamp((sum / std::max(weight, 0.0001) - 0.5) * k + 0.5, 0.0, 1.0);
}

template <class Colour>
void clouds(PixelBuffer& pixels, CloudSettings const& settings, Colour colour, FilterProgress const* progress)
{
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::generating_clouds}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* o = out.at(x, y);
            colour(o, cloud_value(settings, x, y));
            if (out.channels >= 4) {
                o[3] = 255;
            }
        }
    });
}

// White where the noise is high, black where it is low.
void plain(PixelBuffer& pixels)
{
    clouds(pixels, CloudSettings{}, [](std::uint8_t* o, double e) { o[0] = o[1] = o[2] = round_to_byte(255.0 * e); },
        nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    // The lower bound on scale also keeps the divisor in cloud_value above zero.
    CloudSettings const settings{std::clamp(int_parameter(invocation, "scale", 96), 12, 512),
        std::clamp(int_parameter(invocation, "detail", 6), 1, 8),
        std::clamp(int_parameter(invocation, "contrast", 40), 0, 100),
        std::clamp(int_parameter(invocation, "seed", 1), 1, 9999)};
    RgbColor const fg = invocation.foreground;
    RgbColor const bg = invocation.background;
    clouds(run.pixels, settings,
        [fg, bg](std::uint8_t* o, double e) {
            o[0] = round_to_byte(bg.r * (1 - e) + fg.r * e);
            o[1] = round_to_byte(bg.g * (1 - e) + fg.g * e);
            o[2] = round_to_byte(bg.b * (1 - e) + fg.b * e);
        },
        run.progress);
}

} // namespace

BuiltinFilterImplementation clouds_filter()
{
    return {"clouds", QT_TRANSLATE_NOOP("QObject", "Clouds"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
