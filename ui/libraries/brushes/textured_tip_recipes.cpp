/*
 * Draws the textured brush tips in two ways. Some visit each pixel, bend the edge of a simple
 * shape with noise and multiply the result by a grain or hole pattern; others scatter discs or
 * strokes whose places and sizes come from a Mersenne Twister with a fixed seed, and the ink splat
 * does both. Each scattering function makes its own engine, so tips do not affect one another, but
 * within a function the number and order of draws decide the picture. Adding, removing or swapping
 * a draw changes everything drawn after it.
 */
#include "ui/libraries/brushes/default_tip_recipes.h"

#include <cmath>
#include <random>

namespace velmor::ui::tip_recipes {
namespace {

using namespace tip_raster;


// Frequency is in lattice cells per pixel: 0.1 makes the coarsest blotches about 10 pixels across,
// and each further octave halves that.
float fbm(float frequency, float x, float y, std::uint32_t seed, int octaves)
{
    return fbm_noise(frequency * x, frequency * y, seed, octaves);
}

// Falls from 1 at s = 0 through 0.5 at s = 0.5 to 0 at s = 1. Callers must keep s within 0 to 1,
// because the cubic turns back outside it: s = 1.5 gives 1 again.
float smooth_fall(float s)
{
    return 1.0f - s * s * (3.0f - 2.0f * s);
}

// Calls value(x, y) for every pixel and stores what it gives where it is
// above 0; other pixels stay 0.
template <typename Value>
void store_each_pixel(TipCanvas& canvas, Value value)
{
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            float const v = value(float(x), float(y));
            if (v > 0.0f) {
                canvas.at(x, y) = v;
            }
        }
    }
}

} // namespace

void chalk(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const sd = rounded_rect_distance(x, y, 64.0f, 64.0f, 32.0f, 32.0f, 14.0f);
        // Three octaves lie between 0 and 0.875, so the noise moves the edge out by up to 11
        // pixels and in by up to 8.25.
        float const d = sd + 22.0f * (fbm(0.1f, x, y, 101, 3) - 0.5f);
        float const shape = clamp01(0.5f - d / 2.5f);
        // Leaves before the second noise lookup, which a shape of 0 would cancel anyway.
        if (!(shape > 0.0f)) {
            return 0.0f;
        }
        // Noise below 0.18 leaves the chalk at its base of 0.35, and noise above about 0.71 gives
        // full strength.
        float const t = 1.9f * (fbm(0.22f, x, y, 108, 3) - 0.18f);
        return clamp01(shape * (0.35f + 0.65f * clamp01(t)));
    });
}

void charcoal(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const sd = rounded_rect_distance(x, y, 78.0f, 48.0f, 54.0f, 22.0f, 12.0f);
        float const d = sd + 16.0f * (fbm(0.09f, x, y, 202, 3) - 0.5f);
        float const shape = clamp01(0.5f - 0.5f * d);
        if (!(shape > 0.0f)) {
            return 0.0f;
        }
        // Low frequency along x, high along y: horizontal streaks.
        float const streak = clamp01(2.4f * (value_noise(0.035f * x, 0.3f * y, 205) - 0.22f));
        float const grain = 0.45f + 0.55f * fbm(0.3f, x, y, 211, 2);
        // Grain stays below about 0.86, so the factor 1.35 can lift the product past 1 and the
        // clamp is needed.
        return clamp01(1.35f * grain * streak * shape);
    });
}

void pastel(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        // The noise term runs from -12 to 9, so the edge wanders between radius 43 and 64.
        float const d = distance(x, y, 64.0f, 64.0f) - 52.0f + 24.0f * (fbm(0.075f, x, y, 303, 3) - 0.5f);
        float const shape = clamp01(0.5f - d / 3.0f);
        if (!(shape > 0.0f)) {
            return 0.0f;
        }
        float const t = 2.2f * (fbm(0.2f, x, y, 308, 3) - 0.3f);
        return clamp01(shape * (0.12f + 0.88f * clamp01(t)));
    });
}

void bristle(TipCanvas& canvas)
{
    std::mt19937 engine(404);
    for (int i = 0; i < 14; ++i) {
        // Each bristle gets its own band about 7.7 pixels high plus a shift of up to 3, which
        // spreads them evenly yet not regularly. The four draws stand in separate statements
        // because C++ does not fix the order in which function arguments are evaluated.
        float const cy = 10.0f + 108.0f * (float(i) + 0.5f) / 14.0f + uniform_draw(engine, -3.0f, 3.0f);
        float const cx = 64.0f + 2.2f * uniform_draw(engine, -3.0f, 3.0f);
        float const radius = 1.2f + 2.2f * unit_draw(engine);
        float const weight = 0.35f + 0.65f * unit_draw(engine);
        add_soft_disc(canvas, cx, cy, radius, weight, 0.45f);
    }
}

void sponge(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const shape = clamp01(0.5f - 0.5f * (distance(x, y, 64.0f, 64.0f) - 54.0f));
        if (!(shape > 0.0f)) {
            return 0.0f;
        }
        // Noise below 0.34 makes a hole, and noise above about 0.63 is solid.
        float const holes = clamp01(3.4f * (fbm(0.13f, x, y, 505, 3) - 0.34f));
        return clamp01(shape * holes);
    });
}

void canvas_weave(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const dist = distance(x, y, 64.0f, 64.0f);
        // Also keeps the argument of smooth_fall below 1; past that the fade would turn back into
        // ink.
        if (dist >= 56.0f) {
            return 0.0f;
        }
        float const row_wave = 0.5f + 0.5f * std::sin(0.65f * y);
        float const column_wave = 0.5f + 0.5f * std::sin(0.65f * x);
        // The larger of the two squared waves draws threads in both directions, about 9.7 pixels
        // for a full sine period. Where both squares are 0.35 or less, a gap stays empty.
        float const weave = clamp01(1.9f * (std::max(row_wave * row_wave, column_wave * column_wave) - 0.35f));
        float const shape = dist <= 44.0f ? 1.0f : smooth_fall((dist - 44.0f) / 12.0f);
        return clamp01((0.75f + 0.5f * value_noise(0.11f * x, 0.11f * y, 606)) * weave * shape);
    });
}

void smoke(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const dist = distance(x, y, 72.0f, 72.0f);
        if (!(dist < 68.0f)) {
            return 0.0f;
        }
        float const s = dist / 68.0f;
        // Four octaves stay below 0.9375, so the smoke never gets denser than about 0.58 and
        // builds up only through overlapping dabs.
        return clamp01(0.62f * fbm(0.055f, x, y, 707, 4) * smooth_fall(s));
    });
}

void spray(TipCanvas& canvas)
{
    std::mt19937 engine(808);
    // Has to outlive the loop: normal values are made in pairs, and every second call returns the
    // saved one without touching the engine. A fresh sampler for each dot would shift all later
    // draws.
    NormalSampler normal;
    for (int i = 0; i < 900; ++i) {
        float const a = two_pi * unit_draw(engine);
        // The absolute value of a normal draw crowds the dots towards the centre, and the cap puts
        // outliers on the circle of radius 58.
        float const r = std::min(std::fabs(sample_normal(normal, engine, 0.0f, 24.0f)), 58.0f);
        float const radius = 0.6f + unit_draw(engine);
        float const weight = 0.25f + 0.65f * unit_draw(engine);
        add_soft_disc(canvas, 64.0f + r * std::cos(a), 64.0f + r * std::sin(a), radius, weight, 0.5f);
    }
}

void spatter(TipCanvas& canvas)
{
    std::mt19937 engine(909);
    NormalSampler normal;
    for (int i = 0; i < 42; ++i) {
        float const a = two_pi * unit_draw(engine);
        float const r = std::min(std::fabs(sample_normal(normal, engine, 0.0f, 23.0f)), 56.0f);
        // Drops shrink with distance: at the centre the radius is 1 to 6.5, at the limit of 56
        // about 0.5 to 3.2 before the floor of 0.8 applies.
        float const radius = std::max((1.0f - r / 110.0f) * (1.0f + 5.5f * unit_draw(engine)), 0.8f);
        float const weight = 0.7f + 0.3f * unit_draw(engine);
        add_soft_disc(canvas, 64.0f + r * std::cos(a), 64.0f + r * std::sin(a), radius, weight, 0.25f);
    }
}

void stipple(TipCanvas& canvas)
{
    std::mt19937 engine(1013);
    for (int i = 0; i < 13; ++i) {
        float const a = two_pi * unit_draw(engine);
        // The square root spreads the dots evenly over the area: a draw of 0.25 gives radius 25,
        // so a quarter of the draws land in the inner disc that holds a quarter of the area.
        float const r = 50.0f * std::sqrt(unit_draw(engine));
        float const radius = 3.2f + 3.6f * unit_draw(engine);
        add_soft_disc(canvas, 64.0f + r * std::cos(a), 64.0f + r * std::sin(a), radius, 1.0f, 0.2f);
    }
}

void ink_splat(TipCanvas& canvas)
{
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            float const fx = float(x);
            float const fy = float(y);
            // The noise lets the body's radius vary between about 23 and 39.
            float const d = distance(fx, fy, 80.0f, 80.0f) - 30.0f + 18.0f * (fbm(0.08f, fx, fy, 1111, 3) - 0.5f);
            add_coverage(canvas, x, y, clamp01(0.5f - d / 1.5f));
        }
    }
    std::mt19937 engine(1111);
    for (int i = 0; i < 12; ++i) {
        // The rays are 30 degrees apart and shift by at most 0.25 radians, about 14 degrees, so
        // neighbours cannot swap places.
        float const a = two_pi * float(i) / 12.0f + (0.5f * unit_draw(engine) - 0.25f);
        // Measured from the splat's centre, not from the ray's start at 16, which lies inside the
        // body even where the noise shrinks it most.
        float const length = 50.0f + 32.0f * unit_draw(engine);
        float const r0 = 2.6f + 2.8f * unit_draw(engine);
        float const ca = std::cos(a);
        float const sa = std::sin(a);
        add_tapered_capsule(canvas, 80.0f + 16.0f * ca, 80.0f + 16.0f * sa, 80.0f + length * ca, 80.0f + length * sa,
            r0, 0.8f, 1.0f);
        if (i % 3 != 2) {
            // Droplets are placed by hashes, so they do not shift the rays' draws.
            float const dd = length + 5.0f + 6.0f * lattice_hash01(i, 7, 1111);
            float const radius = 1.8f + 2.2f * lattice_hash01(i, 11, 1111);
            add_soft_disc(canvas, 80.0f + dd * ca, 80.0f + dd * sa, radius, 1.0f, 0.25f);
        }
    }
}

void grunge(TipCanvas& canvas)
{
    store_each_pixel(canvas, [](float x, float y) {
        float const dist = distance(x, y, 72.0f, 72.0f);
        // Full strength up to a disturbed distance of 40, fading to nothing at 66; the noise
        // shifts that distance by -15 to 11.25.
        float const shape = clamp01(1.0f - (dist + 30.0f * (fbm(0.06f, x, y, 1223, 3) - 0.5f) - 40.0f) / 26.0f);
        if (!(shape > 0.0f)) {
            return 0.0f;
        }
        float const holes = clamp01(2.4f * (fbm(0.05f, x, y, 1212, 4) - 0.34f));
        float const grain = 0.45f + 0.55f * fbm(0.21f, x, y, 1215, 2);
        return clamp01(1.25f * grain * holes * shape);
    });
}

void grass(TipCanvas& canvas)
{
    std::mt19937 engine(1414);
    for (int blade = 0; blade < 11; ++blade) {
        float const x0 = 34.0f + 60.0f * unit_draw(engine);
        float const bend = 52.0f * unit_draw(engine) - 26.0f;
        float const h = 58.0f + 38.0f * unit_draw(engine);
        float const r0 = 1.8f + 1.4f * unit_draw(engine);
        // Gives point k of 3 on the blade, from the root at row 120 to the tip. The sideways shift
        // grows with the square of the height: a bend of 18 gives 2, 8 and 18. It makes no draws,
        // so calling it twice for a shared point is harmless.
        auto point = [&](int k, float& px, float& py, float& pr) {
            float const t = float(k) / 3.0f;
            px = x0 + bend * t * t;
            py = 120.0f - h * t;
            pr = r0 * (1.0f - 0.78f * t);
        };
        for (int k = 1; k <= 3; ++k) {
            float ax, ay, ar, bx, by, br;
            point(k - 1, ax, ay, ar);
            point(k, bx, by, br);
            // Neighbouring pieces share an end point and its radius, so the blade has no breaks.
            add_tapered_capsule(canvas, ax, ay, bx, by, ar, br, 1.0f);
        }
    }
}

} // namespace velmor::ui::tip_recipes
