/*
 * Draws the geometric brush tips from formulas with fixed pixel coordinates, so a smaller canvas
 * clips a shape instead of scaling it. The helpers differ in how they touch a pixel: storing
 * replaces it, adding sums coverage up to 1, and cutting multiplies it down. A recipe that mixes
 * them has to store first, since a store wipes what is there, and cut last, since a cut only
 * darkens ink already laid. The usual edge is a signed distance in pixels, negative inside, turned
 * into coverage by clamping 0.5 minus that distance. No random engine is used; bricks and stones
 * vary through lattice hashes.
 */
#include "ui/libraries/brushes/default_tip_recipes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui::tip_recipes {
namespace {

using namespace tip_raster;

constexpr float pi = 3.1415927f;

// Stores value(x, y) into every pixel of the canvas.
template <typename Value>
void store_everywhere(TipCanvas& canvas, Value value)
{
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            canvas.at(x, y) = value(float(x), float(y));
        }
    }
}

// Adds coverage(x, y) over the inclusive rows and columns given, inside the canvas.
template <typename Coverage>
void add_over(TipCanvas& canvas, int top, int bottom, int left, int right, Coverage coverage)
{
    // Clipping here lets a recipe name a box that runs past the canvas. The box must also hold the
    // shape's soft edge, or that edge ends in a straight cut.
    for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, canvas.width - 1); ++x) {
            add_coverage(canvas, x, y, coverage(float(x), float(y)));
        }
    }
}

// Darkens: pixel x (1 - strength x c) wherever c > 0, over the inclusive box.
template <typename Coverage>
void cut_over(TipCanvas& canvas, int top, int bottom, int left, int right, float strength, Coverage coverage)
{
    for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, canvas.width - 1); ++x) {
            float const c = coverage(float(x), float(y));
            if (c > 0.0f) {
                // Cuts compound and stay at 0 or above while strength and c are within 0 to 1: a
                // full cut of 0.8 leaves 0.2 of the ink, and a further one of 0.55 leaves 0.09.
                canvas.at(x, y) *= 1.0f - strength * c;
            }
        }
    }
}

// Draws one pad with four toes on its +x side, so the paw points right. Both parts are added, so
// touching edges sum and saturate instead of replacing each other.
void paw(TipCanvas& canvas, float px, float py)
{
    int const ix = int(px);
    int const iy = int(py);
    // Coverage ends half a pixel outside the ellipse, at 12.5 and 14, so for whole px and py the
    // box of 13 and 15 holds it. The -12 is used at the very centre, where no distance can be
    // computed; -0.5 or lower gives full coverage there.
    add_over(canvas, iy - 15, iy + 15, ix - 13, ix + 13, [&](float x, float y) {
        return clamp01(0.5f - ellipse_distance(x - px, y - py, 12.0f, 13.5f, -12.0f));
    });
    // Offsets from the pad centre: the outer toes lie 19 pixels away at 54 degrees either side of
    // +x, the inner ones 21 pixels away at 18 degrees.
    std::array<std::array<float, 2>, 4> const toes = {{
        {11.16792f, -15.37132f},
        {19.972187f, -6.48936f},
        {19.972187f, 6.48936f},
        {11.16792f, 15.37132f},
    }};
    for (auto const& toe : toes) {
        add_soft_disc(canvas, px + toe[0], py + toe[1], 5.0f, 1.0f, 0.2f);
    }
}

} // namespace

void square(TipCanvas& canvas)
{
    // The half sizes include the corner radius, so the square runs from 6 to 90 on both axes.
    add_rounded_box(canvas, 48.0f, 48.0f, 42.0f, 42.0f, 0.5f);
}

void calligraphy(TipCanvas& canvas)
{
    // A bar 108 long and 14 wide along the down-right diagonal, corners of radius 6.
    float const k = 0.70710677f;
    store_everywhere(canvas, [k](float x, float y) {
        float const dx = x - 64.0f;
        float const dy = y - 64.0f;
        // u measures across the bar and v along it, both from an inner box of half sizes 1 and 48
        // that the radius 6 then inflates. Seven pixels across from the centre, u is 6 and v is
        // -48, so sd is 0 and coverage is 0.5.
        float const u = std::fabs(k * dy - k * dx) - 1.0f;
        float const v = std::fabs(k * dx + k * dy) - 48.0f;
        float const ou = std::max(u, 0.0f);
        float const ov = std::max(v, 0.0f);
        float const sd = std::min(std::max(u, v), 0.0f) + std::sqrt(ou * ou + ov * ov) - 6.0f;
        return clamp01(0.5f - sd);
    });
}

void star(TipCanvas& canvas)
{
    float const sector = 1.2566371f;
    float const half_sector = 0.6283185f;
    store_everywhere(canvas, [&](float x, float y) {
        float const dx = x - 64.0f;
        float const dy = y - 64.0f;
        float const r = std::sqrt(dx * dx + dy * dy);
        // Rows grow downwards, so straight up is -pi/2 and the added pi/2 makes that angle 0,
        // where one point of the star lies.
        float m = std::fmod(std::atan2(dy, dx) + pi / 2.0f, sector);
        // fmod keeps the sign of its first argument, so angles left of straight up come out
        // negative. The second pass folds them into the sector: -0.314 becomes 0.942.
        m = std::fmod(m + sector, sector);
        float const t = std::fabs(m - half_sector) / half_sector;
        // t is 1 on the sector's borders and 0 halfway, so the outline swings from 58 at the
        // points to 24 in the notches. The fabs above keeps t from going negative, which pow could
        // not take with this exponent.
        float const outline = 24.0f + 34.0f * std::pow(t, 1.6f);
        return clamp01(0.5f - (r - outline) / 1.5f);
    });
}

void dotted_line(TipCanvas& canvas)
{
    // With softness 0 the disc is full out to radius 40 and fades over the next pixel.
    add_soft_disc(canvas, 48.0f, 48.0f, 40.0f, 1.0f, 0.0f);
}

void dashed_line(TipCanvas& canvas)
{
    add_rounded_box(canvas, 72.0f, 24.0f, 62.0f, 14.0f, 12.0f);
}

void stitches(TipCanvas& canvas)
{
    // Equal radii make a plain round-ended bar, which reaches 9 pixels beyond both end points,
    // from row 5 to row 123.
    add_tapered_capsule(canvas, 24.0f, 14.0f, 24.0f, 114.0f, 9.0f, 9.0f, 1.0f);
}

void chain(TipCanvas& canvas)
{
    // An elliptical ring 18 thick.
    store_everywhere(canvas, [](float x, float y) {
        float const u = x - 64.0f;
        float const v = y - 44.0f;
        float const ua2 = u / (52.0f * 52.0f);
        float const vb2 = v / (30.0f * 30.0f);
        // This is the same centre test as in ellipse_distance. Without it the centre value 0 would
        // pass for a point on the ring's middle line and put a dot in the hole.
        if (std::sqrt(ua2 * ua2 + vb2 * vb2) < 0.000001f) {
            return 0.0f;
        }
        float const sd = ellipse_distance(u, v, 52.0f, 30.0f, 0.0f);
        // Taking fabs of the distance turns the filled ellipse into a band 9 pixels to either side
        // of it. On the long axis, the ring therefore runs from 43 to 61 pixels from the centre.
        return clamp01(0.5f - (std::fabs(sd) - 9.0f));
    });
}

void rope(TipCanvas& canvas)
{
    // One step of 32 pixels along x adds 0.87157 x 32 = 27.89024 to s, exactly one period, so a
    // row repeats every 32 pixels. Changing the slant means changing the period with it.
    float const period = 27.89024f;
    store_everywhere(canvas, [period](float x, float y) {
        float const s = 0.87157f * x + 0.49026f * y;
        // floor, unlike truncation, would keep m within one period for a negative s as well.
        float const m = s - period * std::floor(s / period);
        float const e = std::min(m, period - m);
        // The strands are about 20.9 wide with gaps of 7 between them. The second factor bounds
        // the rope vertically: row 0 gives 31.5 - 31 = 0.5 and so no coverage, row 1 gives -0.5
        // and full coverage, and rows 62 and 63 mirror them.
        return clamp01(0.5f - (e - 10.44512f)) * clamp01(0.5f - (std::fabs(y - 31.5f) - 31.0f));
    });
}

void arrow(TipCanvas& canvas)
{
    // The shaft ends at x = 74, inside the head that starts at 68, so no seam shows between them.
    add_tapered_capsule(canvas, 14.0f, 48.0f, 74.0f, 48.0f, 8.0f, 8.0f, 1.0f);
    // The head: the triangle (68, 14), (68, 82), (120, 48).
    add_over(canvas, 10, 87, 62, 127, [](float x, float y) {
        float const X = x - 68.0f;
        // e1, e2 and e3 are the distances to the upper, left and lower edges, positive inside; the
        // factors form unit normals, which keeps them in pixels. At (88, 48) they are about 17.5,
        // 20 and 17.5, so the smallest one decides.
        float const e1 = 0.8369696f * (y - 48.0f) - 0.5472494f * (X - 52.0f);
        float const e2 = X;
        float const e3 = -0.8369696f * (y - 82.0f) - 0.5472494f * X;
        return clamp01(std::min({e1, e2, e3}) + 0.5f);
    });
}

void brick_road(TipCanvas& canvas)
{
    for (int y = 0; y < canvas.height; ++y) {
        bool const upper = y < 64;
        // The offsets differ by 32, half a brick, which staggers the two courses.
        float const offset = upper ? 16.0f : 48.0f;
        int const course = upper ? 0 : 1;
        for (int x = 0; x < canvas.width; ++x) {
            float const u = float(x) + offset;
            float const m = u - 64.0f * std::trunc(u / 64.0f);
            // The distance to the nearest mortar line: a brick's left end, its right end, or the
            // line at row 64 between the courses.
            float const joint = std::min({m, 64.0f - m, std::fabs(float(y) - 64.0f)});
            // Mortar is empty up to 3 pixels from its line, and the brick reaches full value about
            // 1.1 pixels further on.
            float const value = clamp01(0.9f * (joint - 3.0f));
            if (value > 0.0f) {
                // Wrapping the index at 2 gives the part bricks at both ends of a 128-pixel row
                // the same tone: in the upper course x = 0 is brick 0, and x = 127 is brick 2,
                // which wraps to 0.
                int const brick = int(std::floor(u / 64.0f)) % 2;
                float const tone = 0.8f + 0.2f * lattice_hash01(brick, course, 2107);
                canvas.at(x, y) = value * tone;
            }
        }
    }
}

void cobblestone(TipCanvas& canvas)
{
    // A third of 128, so three columns of stones fill a width of 128.
    float const cell = 42.666668f;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            float best = 0.0f;
            for (int cy = 0; cy <= 2; ++cy) {
                // Columns -1 and 3 repeat columns 2 and 0 one tip width away,
                // so the tip tiles horizontally.
                for (int cx = -1; cx <= 3; ++cx) {
                    // The remainder of a negative number is negative in C++, hence the added 3:
                    // column -1 becomes 2 and takes the hashes of column 2, so both copies of a
                    // stone match.
                    int const w = ((cx % 3) + 3) % 3;
                    // The six hashes read different lattice points, through the row spacing of 3
                    // and the shifts by 17, 9 and 31, so position, radii, outline and tone vary
                    // independently.
                    float const h1 = lattice_hash01(w, 3 * cy, 2108);
                    float const h2 = lattice_hash01(w, 3 * cy + 1, 2108);
                    float const h3 = lattice_hash01(w, 3 * cy + 2, 2108);
                    float const h4 = lattice_hash01(w + 17, 3 * cy + 2, 2108);
                    float const h5 = lattice_hash01(w, cy + 9, 2108);
                    float const h6 = lattice_hash01(w + 31, cy, 2108);
                    float const centre_x = (float(cx) + 0.5f) * cell + 7.0f * (h1 - 0.5f);
                    float const centre_y = (float(cy) + 0.5f) * cell + 7.0f * (h2 - 0.5f);
                    float const dx = float(x) - centre_x;
                    float const dy = float(y) - centre_y;
                    // The largest stone has a radius of 17.5 x 1.14, just under 20, so leaving out
                    // pixels more than 24 away clips nothing.
                    if (std::fabs(dx) > 24.0f || std::fabs(dy) > 24.0f) {
                        continue;
                    }
                    float const rx = 14.5f + 3.0f * h3;
                    float const ry = 14.5f + 3.0f * h4;
                    float const q = std::atan2(dy, dx);
                    float const f = two_pi * h5;
                    // The angle is multiplied by whole numbers only, so the outline closes without
                    // a step where atan2 jumps from pi to -pi.
                    float const wobble = 1.0f + 0.09f * std::sin(3.0f * q + f) + 0.05f * std::sin(5.0f * q + 2.0f * f);
                    float const a = rx * wobble;
                    float const b = ry * wobble;
                    float const sd = ellipse_distance(dx, dy, a, b, -std::min(a, b));
                    float const stone = (0.84f + 0.15f * h6) * clamp01(0.5f - sd);
                    // The maximum lets the stronger stone win where two meet; a sum would brighten
                    // the overlap.
                    best = std::max(best, stone);
                }
            }
            canvas.at(x, y) = best;
        }
    }
}

void leaf(TipCanvas& canvas)
{
    // A lens 102 wide and 44 tall, then the stem.
    store_everywhere(canvas, [](float x, float y) {
        // The lens is where two discs of radius 70 overlap, and the larger distance decides. Their
        // centres lie 48 above and below row 64, which leaves 70 - 48 = 22 on either side.
        float const d = std::max(distance(x, y, 64.0f, 112.0f), distance(x, y, 64.0f, 16.0f));
        return clamp01(0.5f - (d - 70.0f));
    });
    // This has to follow the store above, which would erase it. The stem ends inside the lens,
    // whose tip lies near x = 13.
    add_tapered_capsule(canvas, 6.0f, 64.0f, 17.0f, 64.0f, 2.0f, 3.2f, 1.0f);
    // The veins darken what lies under them.
    cut_over(canvas, 60, 68, 16, 108, 0.8f, [](float x, float y) {
        return tapered_capsule_coverage(x, y, 20.0f, 64.0f, 104.0f, 64.0f, 2.2f, 1.2f);
    });
    struct Vein {
        float sx;
        // Despite its name this is an absolute row, passed as the end point's y: 51 and 77 lie 13
        // above and below the midrib at row 64.
        float end_dy;
        int top;
        int bottom;
    };
    std::array<Vein, 6> const veins = {{
        {40.0f, 51.0f, 48, 67},
        {49.0f, 77.0f, 61, 80},
        {62.0f, 51.0f, 48, 67},
        {71.0f, 77.0f, 61, 80},
        {84.0f, 51.0f, 48, 67},
        {93.0f, 77.0f, 61, 80},
    }};
    for (Vein const& vein : veins) {
        // The columns run from sx - 3 to sx + 19, enough for a vein that ends at sx + 16 with its
        // radius and soft edge. Moving or thickening a vein means checking these limits and its
        // top and bottom rows.
        int const left = int(vein.sx) - 3;
        cut_over(canvas, vein.top, vein.bottom, left, left + 22, 0.55f, [&](float x, float y) {
            return tapered_capsule_coverage(x, y, vein.sx, 64.0f, vein.sx + 16.0f, vein.end_dy, 1.2f, 0.7f);
        });
    }
}

void snowflake(TipCanvas& canvas)
{
    // 55 degrees in radians, the angle between a twig and its arm.
    float const branch = 0.9599311f;
    for (int k = 0; k < 6; ++k) {
        float const a = float(k) * pi / 3.0f;
        float const ca = std::cos(a);
        float const sa = std::sin(a);
        add_tapered_capsule(canvas, 72.0f, 72.0f, 72.0f + 62.0f * ca, 72.0f + 62.0f * sa, 5.0f, 2.0f, 1.0f);
        std::array<std::array<float, 2>, 2> const twigs = {{{0.55f, 16.0f}, {0.8f, 10.0f}}};
        for (auto const& twig : twigs) {
            // Twigs start at a fraction of the arm's length. For k = 0 the first pair starts at x
            // = 72 + 34.1 = 106.1 and ends near (115.3, 72 +- 13.1).
            float const bx = 72.0f + 62.0f * twig[0] * ca;
            float const by = 72.0f + 62.0f * twig[0] * sa;
            for (float const turn : {a - branch, a + branch}) {
                add_tapered_capsule(canvas, bx, by, bx + twig[1] * std::cos(turn), by + twig[1] * std::sin(turn),
                    2.4f, 1.1f, 1.0f);
            }
        }
    }
    add_soft_disc(canvas, 72.0f, 72.0f, 8.0f, 1.0f, 0.25f);
}

void rain(TipCanvas& canvas)
{
    add_tapered_capsule(canvas, 44.0f, 8.0f, 20.0f, 120.0f, 2.0f, 4.5f, 1.0f);
}

void bubbles(TipCanvas& canvas)
{
    store_everywhere(canvas, [](float x, float y) {
        return clamp01(0.5f - (std::fabs(distance(x, y, 56.0f, 56.0f) - 40.0f) - 7.0f));
    });
    // The highlight notch.
    cut_over(canvas, 12, 42, 70, 100, 1.0f, [](float x, float y) {
        return clamp01(0.5f - (distance(x, y, 85.0f, 27.0f) - 14.0f));
    });
}

void flower(TipCanvas& canvas)
{
    for (int k = 0; k < 5; ++k) {
        // The -90 puts the first petal straight up, and the others follow at 72 degrees.
        float const a = (72.0f * float(k) - 90.0f) * pi / 180.0f;
        float const ca = std::cos(a);
        float const sa = std::sin(a);
        float const px = 72.0f + 38.0f * ca;
        float const py = 72.0f + 38.0f * sa;
        add_over(canvas, 0, canvas.height - 1, 0, canvas.width - 1, [&](float x, float y) {
            // Turns the offset into the petal's own axes, u along the ray from the flower's centre
            // and v across it, so one ellipse serves for all five petals.
            float const u = (x - px) * ca + (y - py) * sa;
            float const v = -(x - px) * sa + (y - py) * ca;
            return clamp01(0.5f - ellipse_distance(u, v, 34.0f, 20.0f, -20.0f));
        });
    }
    // The open centre.
    cut_over(canvas, 57, 87, 57, 87, 1.0f, [](float x, float y) {
        return clamp01(0.5f - (distance(x, y, 72.0f, 72.0f) - 14.0f));
    });
}

void sparkle(TipCanvas& canvas)
{
    for (auto const& end : std::array<std::array<float, 2>, 4>{{{10, 64}, {64, 10}, {118, 64}, {64, 118}}}) {
        add_tapered_capsule(canvas, 64.0f, 64.0f, end[0], end[1], 7.0f, 0.8f, 1.0f);
    }
    for (auto const& end : std::array<std::array<float, 2>, 4>{{{45, 45}, {45, 83}, {83, 45}, {83, 83}}}) {
        add_tapered_capsule(canvas, 64.0f, 64.0f, end[0], end[1], 3.0f, 0.6f, 0.9f);
    }
    // Added over the hub of the rays, where the sum stops at 1.
    add_soft_disc(canvas, 64.0f, 64.0f, 12.0f, 0.6f, 0.8f);
}

void heart(TipCanvas& canvas)
{
    // 4 x 4 samples per pixel, so every value is a multiple of 1/16.
    float const offsets[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            int inside = 0;
            for (float oy : offsets) {
                for (float ox : offsets) {
                    float const X = (float(x) + ox - 64.0f) / 46.0f;
                    // Y is flipped because rows grow downwards, and one unit is 46 pixels. The
                    // lower point, Y = -1, falls at row 107.5 and the cleft, Y = 1, at row 15.5.
                    float const Y = (50.0f - (float(y) + oy)) / 46.0f + 0.25f;
                    float const base = X * X + Y * Y - 1.0f;
                    // Points where (X^2 + Y^2 - 1)^3 is at most X^2 Y^3 lie in the heart. The test
                    // yields only in or out, so the soft edge comes from counting samples.
                    if (base * base * base - X * X * Y * Y * Y <= 0.0f) {
                        ++inside;
                    }
                }
            }
            if (inside > 0) {
                add_coverage(canvas, x, y, float(inside) / 16.0f);
            }
        }
    }
}

void confetti(TipCanvas& canvas)
{
    add_rounded_box(canvas, 32.0f, 32.0f, 18.0f, 18.0f, 5.0f);
}

void paw_prints(TipCanvas& canvas)
{
    paw(canvas, 36.0f, 86.0f);
    paw(canvas, 92.0f, 42.0f);
}

void footprints(TipCanvas& canvas)
{
    add_footprint(canvas, 44.0f, 40.0f);
    add_footprint(canvas, 86.0f, 88.0f);
}

void crosshatch(TipCanvas& canvas)
{
    // All five strokes run down-right at 45 degrees, 22 pixels apart. The first starts left of
    // column 0 and is clipped by the canvas.
    std::array<std::array<float, 4>, 5> const strokes = {{
        {-0.8941159f, 61.331562f, 60.654495f, 122.88017f},
        {16.68581f, 47.79865f, 78.19016f, 109.303f},
        {32.626942f, 32.626942f, 94.19067f, 94.19067f},
        {53.35311f, 22.24027f, 109.95407f, 78.84123f},
        {69.14437f, 6.9186964f, 124.43968f, 62.214005f},
    }};
    for (auto const& s : strokes) {
        add_tapered_capsule(canvas, s[0], s[1], s[2], s[3], 3.5f, 3.5f, 0.9f);
    }
}

void maker_logo(TipCanvas& canvas)
{
    // A monogram: two uprights joined at the foot, a round head above them,
    // a wedge hanging between the uprights and a short stem under its point.
    add_rounded_box(canvas, 28.0f, 104.0f, 10.0f, 74.0f, 1.0f);
    add_rounded_box(canvas, 92.0f, 104.0f, 10.0f, 74.0f, 1.0f);
    add_rounded_box(canvas, 60.0f, 182.0f, 42.0f, 8.0f, 1.0f);
    add_soft_disc(canvas, 60.0f, 26.0f, 18.0f, 1.0f, 0.0f);
    add_over(canvas, 48, 150, 38, 82, [](float x, float y) {
        // Inside the triangle (40, 50), (80, 50), (60, 140): the distance to
        // its nearest edge, positive inside.
        float const top = y - 50.0f;
        // 92.195442 is the length of the edge vector (20, 90), so the division yields pixels. At
        // (60, 80) both slanted edges are about 13 away and the top is 30 away, so the result is
        // 13.
        float const left = (90.0f * (x - 40.0f) - 20.0f * (y - 50.0f)) / 92.195442f;
        float const right = (90.0f * (80.0f - x) - 20.0f * (y - 50.0f)) / 92.195442f;
        return clamp01(std::min({top, left, right}) + 0.5f);
    });
    // Starts on the wedge's point so that the two join, and ends at row 169, clear of the foot bar
    // that begins at 174.
    add_tapered_capsule(canvas, 60.0f, 140.0f, 60.0f, 166.0f, 3.0f, 3.0f, 1.0f);
}

} // namespace velmor::ui::tip_recipes
