/*
 * Computes a layer-style gradient in two steps: a point in or around a reference rectangle becomes
 * a position in 0..1, and that position is looked up as a colour and, separately, as an opacity.
 * Lookups go either through sorted stops or through seeded noise, depending on the gradient's
 * form. Dithering wraps the colour lookup and needs the pixel's coordinates as well. No state is
 * kept between calls, so pixels can be worked out in any order with the same result.
 */
#include "core/adjust/style_gradient_sampling.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmor {
namespace {

constexpr float pi_f = 3.1415927f;
constexpr float far_length = 1e30f;

// Where a position falls among stops sorted by location: before the first,
// after the last, or inside the segment that ends at stop `index`, at the
// midpoint-warped parameter `f`.
struct SegmentHit {
    // The index and f carry meaning only for inside; for the other two the caller takes the end
    // stop directly.
    enum class Where { first, last, inside } where;
    std::size_t index = 0;
    float f = 0.0f;
};

// The stops must not be empty. Two stops at one location make a hard edge: a position exactly
// there gets the earlier stop, and anything just past it starts from the later one.
template <typename Stop>
SegmentHit find_segment(std::vector<Stop> const& stops, float x)
{
    if (x <= stops.front().location) {
        return {SegmentHit::Where::first};
    }
    if (x >= stops.back().location) {
        return {SegmentHit::Where::last};
    }
    std::size_t i = 1;
    while (i < stops.size() && stops[i].location < x) {
        ++i;
    }
    if (i >= stops.size()) {
        // Unsorted stops can leave no stop at or after x.
        return {SegmentHit::Where::last};
    }
    float const start = stops[i - 1].location;
    float f = (x - start) / std::max(stops[i].location - start, 0.0001f);
    // The midpoint that shapes a segment is the one stored on the stop that ends it; the first
    // stop's midpoint is not used.
    float m = stops[i].midpoint;
    if (m != 0.5f) {
        f = std::clamp(f, 0.0f, 1.0f);
        m = std::clamp(m, 0.0001f, 0.9999f);
        // Bends f in two straight parts so that it reads 0.5 at the midpoint. With m = 0.25, an f
        // of 0.25 becomes 0.5 and 0.625 becomes 0.75. Keeping m off 0 and 1 above avoids a
        // division by zero in either branch.
        f = f <= m ? f * 0.5f / m : (f - m) * 0.5f / (1.0f - m) + 0.5f;
    }
    return {SegmentHit::Where::inside, i, f};
}

std::uint8_t unit_to_byte(double value)
{
    return clamp_byte(float(value * 255.0));
}

// The sRGB transfer curve, with its straight foot near black. It expects a value in 0..1, not a
// byte; linear_to_srgb is its inverse.
double srgb_to_linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

struct Lab {
    double l, a, b;
};

// Takes linear light, so bytes must pass through srgb_to_linear first. The rows that give the cone
// responses and l each sum to about 1 while those for a and b sum to about 0, so a grey gets a and
// b close to 0 and white gets l close to 1.
Lab linear_srgb_to_oklab(double r, double g, double b)
{
    double const l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    double const m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    double const s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return Lab{0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
        1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
        0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Undoes linear_srgb_to_oklab: inverse matrix, cubes in place of cube roots, then the second
// inverse matrix. A blend of two displayable colours, or a noise colour, can fall outside what
// sRGB shows, so each channel is clamped before encoding.
RgbColor oklab_to_srgb8(Lab const& lab)
{
    double const l_ = lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    double const m_ = lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    double const s_ = lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    double const l = l_ * l_ * l_;
    double const m = m_ * m_ * m_;
    double const s = s_ * s_ * s_;
    double const linear[3] = {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
        -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
        -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
    std::uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        out[i] = unit_to_byte(linear_to_srgb(std::clamp(linear[i], 0.0, 1.0)));
    }
    return RgbColor{out[0], out[1], out[2]};
}

std::uint8_t channel(RgbColor c, int i)
{
    return i == 0 ? c.r : i == 1 ? c.g : c.b;
}

// Mixes amounts of light instead of encoded bytes, which makes the middle lighter: halfway between
// black and white is 0.5 in linear light, about 0.735 encoded, so 188.
RgbColor interpolate_linear_light(RgbColor a, RgbColor b, float f)
{
    std::uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        double const la = srgb_to_linear(channel(a, i) / 255.0);
        double const lb = srgb_to_linear(channel(b, i) / 255.0);
        double const mixed = std::clamp(la + (lb - la) * double(f), 0.0, 1.0);
        out[i] = unit_to_byte(linear_to_srgb(mixed));
    }
    return RgbColor{out[0], out[1], out[2]};
}

Lab to_oklab(RgbColor c)
{
    return linear_srgb_to_oklab(srgb_to_linear(c.r / 255.0), srgb_to_linear(c.g / 255.0), srgb_to_linear(c.b / 255.0));
}

// Mixes in Oklab, where equal steps look roughly equal. Halfway between black and white has l =
// 0.5, which cubes to 0.125 of the light and encodes to 99.
RgbColor interpolate_perceptual(RgbColor a, RgbColor b, float f)
{
    Lab const la = to_oklab(a);
    Lab const lb = to_oklab(b);
    double const t = f;
    return oklab_to_srgb8(Lab{la.l + (lb.l - la.l) * t, la.a + (lb.a - la.a) * t, la.b + (lb.b - la.b) * t});
}

// Linear interpolation bent towards the Catmull-Rom spline through the
// neighbouring stops by the smoothness. An end stop stands in for its missing
// neighbour, so a gradient of only two stops eases in and out as well, which
// is how saved pictures show them.
RgbColor interpolate_classic(std::vector<StyleGradientColorStop> const& stops, std::size_t i, float f, double smooth)
{
    // Here i is the stop that ends the segment and must be at least 1. The spline treats the four
    // stops as evenly spaced; their locations play no part in its shape.
    RgbColor const p0 = stops[i >= 2 ? i - 2 : i - 1].color;
    RgbColor const p1 = stops[i - 1].color;
    RgbColor const p2 = stops[i].color;
    RgbColor const p3 = stops[i + 1 < stops.size() ? i + 1 : i].color;
    double const t = f;
    std::uint8_t out[3];
    for (int c = 0; c < 3; ++c) {
        double const P0 = channel(p0, c);
        double const P1 = channel(p1, c);
        double const P2 = channel(p2, c);
        double const P3 = channel(p3, c);
        double const q = P1 + (P2 - P1) * t;
        double const cr = 0.5
            * ((-P0 + 3 * P1 - 3 * P2 + P3) * t * t * t + (2 * P0 - 5 * P1 + 4 * P2 - P3) * t * t + (P2 - P0) * t
                + 2 * P1);
        // A smooth of 0 gives the straight blend and 1 the full spline. For black to white alone
        // at t = 0.25, the blend is 63.75 and the spline about 51.8, the slow start of the ease.
        out[c] = clamp_byte(float(q + (cr - q) * smooth));
    }
    return RgbColor{out[0], out[1], out[2]};
}

// SplitMix64's output function, as a double in [0, 1).
double hash_unit(std::uint64_t value)
{
    std::uint64_t z = value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result stays below 1.
    return double(z >> 11) / 9007199254740992.0;
}

// Four octaves of smoothly interpolated lattice noise for channel k (0..2
// colour, 3 transparency), mapped into the channel's minimum..maximum.
double noise_channel(LayerStyleGradient const& g, int k, double x)
{
    // Roughness drives both detail and contrast. At 4096 the first octave has 64 lattice cells
    // across the gradient and full contrast; at 0 the contrast is 0, and the channel is flat,
    // halfway between its minimum and maximum.
    double const roughness = g.noise_roughness / 4096.0;
    double const base_frequency = 4.0 + 60.0 * roughness;
    double const contrast = std::min(roughness, 1.0);
    // Each channel gets a key of its own, so the channels do not rise and fall together although
    // they share one seed.
    std::uint64_t const key = std::uint64_t(k + 1) * 0xD6E8FEB86659FD93ull;
    std::uint32_t const seed = std::uint32_t(g.noise_seed);
    double sum = 0.0;
    double frequency = base_frequency;
    double weight = 1.0;
    for (std::uint32_t j = 0; j < 4; ++j) {
        // The seed arithmetic is unsigned 32-bit, so a large or negative seed wraps in a defined
        // way. The step by j gives each octave its own lattice values. Changing any of this alters
        // how gradients with an existing seed look.
        std::uint64_t const octave_key = key ^ (std::uint64_t(std::uint32_t(seed + 977u * j)) * 2u);
        double const scaled = x * frequency;
        double const floor_value = std::floor(scaled);
        auto const lattice = std::int64_t(floor_value);
        double const u = scaled - floor_value;
        double const h0 = hash_unit(octave_key ^ std::uint64_t(lattice));
        double const h1 = hash_unit(octave_key ^ std::uint64_t(lattice + 1));
        // The factor u * u * (3 - 2u) has zero slope at both ends, so neighbouring cells, which
        // share a lattice value, join without a kink. Contrast then scales the distance from 0.5.
        double const value = 0.5 + (h0 + (h1 - h0) * u * u * (3.0 - 2.0 * u) - 0.5) * contrast;
        sum += weight * value;
        frequency *= 2.0;
        weight *= 0.5;
    }
    // The four weights 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by that brings the sum
    // back to 0..1.
    sum /= 1.875;
    double const lo = g.noise_minimum[k] / 100.0;
    double const hi = g.noise_maximum[k] / 100.0;
    return std::clamp(lo + (hi - lo) * sum, 0.0, 1.0);
}

RgbColor hsb_to_rgb8(double hue, double saturation, double brightness)
{
    double const scaled = 6.0 * hue;
    double const whole = std::floor(scaled);
    // The second remainder keeps the sector in 0..5 for negative hues as well. A hue of 1 wraps to
    // sector 0 and gives the same red as 0; a hue of 0.5 is sector 3 with t = 0, which gives cyan.
    int const sector = ((int(whole) % 6) + 6) % 6;
    double const t = scaled - whole;
    double const v = brightness;
    double const p = v * (1.0 - saturation);
    double const q = v * (1.0 - saturation * t);
    double const r = v * (1.0 - saturation * (1.0 - t));
    double rgb[3];
    switch (sector) {
    case 0: rgb[0] = v; rgb[1] = r; rgb[2] = p; break;
    case 1: rgb[0] = q; rgb[1] = v; rgb[2] = p; break;
    case 2: rgb[0] = p; rgb[1] = v; rgb[2] = r; break;
    case 3: rgb[0] = p; rgb[1] = q; rgb[2] = v; break;
    case 4: rgb[0] = r; rgb[1] = p; rgb[2] = v; break;
    default: rgb[0] = v; rgb[1] = p; rgb[2] = q; break;
    }
    return RgbColor{unit_to_byte(rgb[0]), unit_to_byte(rgb[1]), unit_to_byte(rgb[2])};
}

RgbColor noise_color(LayerStyleGradient const& g, float position)
{
    double const x = position;
    double const q0 = noise_channel(g, 0, x);
    double const q1 = noise_channel(g, 1, x);
    double const q2 = noise_channel(g, 2, x);
    switch (g.noise_color_model) {
    case NoiseColorModel::hsb:
        return hsb_to_rgb8(q0, q1, q2);
    case NoiseColorModel::lab:
        // The noise runs over 0..1, while a and b are signed, so both are shifted to place their
        // middle on neutral grey.
        return oklab_to_srgb8(Lab{q0, q1 - 0.5, q2 - 0.5});
    default:
        return RgbColor{unit_to_byte(q0), unit_to_byte(q1), unit_to_byte(q2)};
    }
}

std::uint8_t add_clamped(std::uint8_t value, int offset)
{
    return std::uint8_t(std::clamp(int(value) + offset, 0, 255));
}

// How long the line through the rectangle's centre at the gradient's angle
// runs inside it: a linear gradient spans that line, from where it enters
// the rectangle to where it leaves (layer_comps.psd's pupils and tongue,
// shaped 10 x 10 at 135 degrees and 32 x 44 at 20, and layer_effects.psd's
// 600 x 60 text at 87 were drawn that long, not as long as the rectangle's
// corners reach along the angle).
float gradient_line_length(float w, float h, float cos_t, float sin_t)
{
    // A line almost parallel to one pair of sides never meets them in practice, so that length
    // becomes huge and the minimum picks the other. For 600 x 60 at 87 degrees, across is about
    // 11,464 and down about 60.1, so the result is 60.1.
    float const across = std::fabs(cos_t) > 1e-6f ? w / std::fabs(cos_t) : far_length;
    float const down = std::fabs(sin_t) > 1e-6f ? h / std::fabs(sin_t) : far_length;
    return std::min(across, down);
}

} // namespace

float gradient_position(LayerStyleGradient const& g, Rect reference, int x, int y)
{
    // Samples at the pixel's centre, half a pixel in from its corner.
    return gradient_position_at(g, reference, float(x) + 0.5f, float(y) + 0.5f);
}

float gradient_position_at(LayerStyleGradient const& g, Rect reference, float point_x, float point_y)
{
    float const w = float(reference.width);
    float const h = float(reference.height);
    // Offsets are percentages of the rectangle's size, counted from its centre: an offset_x of 50
    // moves the gradient's centre to the right edge.
    float const cx = float(reference.x) + w * (g.offset_x / 100.0f + 0.5f);
    float const cy = float(reference.y) + h * (g.offset_y / 100.0f + 0.5f);
    float const px = point_x - cx;
    float const py = point_y - cy;
    float const theta = g.angle * pi_f / 180.0f;
    float const cos_t = std::cos(theta);
    float const sin_t = std::sin(theta);
    // Rotates the point into the gradient's own axes, u along it and v across. The signs suit a y
    // that grows downwards: at 90 degrees u is -py, so positions increase towards the top.
    float const u = px * cos_t - py * sin_t;
    float const v = px * sin_t + py * cos_t;
    // The lower bounds here and on the half sizes keep the divisions below defined for an empty
    // rectangle.
    float const extent = std::max(gradient_line_length(w, h, cos_t, sin_t), 1.0f);
    float const hw = std::max(w / 2.0f, 1.0f);
    float const hh = std::max(h / 2.0f, 1.0f);

    float t = 0.0f;
    switch (g.gradient_style) {
    case LayerStyleGradientStyle::linear:
        t = u / extent + 0.5f;
        break;
    case LayerStyleGradientStyle::radial:
        // Both axes are scaled by half the rectangle's size, so at angle 0 the value 1 lies on an
        // ellipse touching the middle of each side, and the corners lie beyond it.
        t = std::sqrt((u / hw) * (u / hw) + (v / hh) * (v / hh));
        break;
    case LayerStyleGradientStyle::angle:
        // Brings atan2's range of -pi to pi to 0..1. The seam between the two ends lies on the
        // side opposite the gradient's direction, where u is negative and v is 0.
        t = (std::atan2(v, u) + pi_f) / 6.2831855f;
        break;
    case LayerStyleGradientStyle::reflected:
        t = std::fabs(2.0f * u / extent);
        break;
    case LayerStyleGradientStyle::diamond:
        t = std::max(std::fabs(u) / hw, std::fabs(v) / hh);
        break;
    }
    // Scales about position 0.5: at a scale of 2, a linear gradient's range of 0..1 shrinks to
    // 0.25..0.75, so the rectangle shows only its middle half. The lower bound prevents a division
    // by zero.
    t = (t - 0.5f) / std::max(g.scale, 0.01f) + 0.5f;
    if (g.reverse) {
        t = 1.0f - t;
    }
    return clamp_unit(t);
}

RgbColor gradient_color(LayerStyleGradient const& g, float position)
{
    if (g.form == LayerStyleGradientForm::noise) {
        return noise_color(g, position);
    }
    auto const& stops = g.color_stops;
    if (stops.empty()) {
        // Without colour stops the gradient is a plain ramp from black to white.
        std::uint8_t const v = clamp_byte(position * 255.0f);
        return RgbColor{v, v, v};
    }
    SegmentHit const hit = find_segment(stops, position);
    if (hit.where == SegmentHit::Where::first) {
        return stops.front().color;
    }
    if (hit.where == SegmentHit::Where::last) {
        return stops.back().color;
    }
    RgbColor const a = stops[hit.index - 1].color;
    RgbColor const b = stops[hit.index].color;
    switch (g.interpolation) {
    case GradientInterpolation::linear:
        return interpolate_linear_light(a, b, hit.f);
    case GradientInterpolation::perceptual:
        return interpolate_perceptual(a, b, hit.f);
    default: {
        // Two stops are bent as well, along the curve through their colours
        // repeated at both ends: the saved pictures of layer_comps.psd,
        // layer_effects.psd and shape-fx2.psd ease in and out between two
        // stops at full smoothness.
        double const smooth = g.smoothness / 4096.0;
        return interpolate_classic(stops, hit.index, hit.f, smooth);
    }
    }
}

RgbColor gradient_color_dithered(LayerStyleGradient const& g, float position, int x, int y)
{
    RgbColor const color = gradient_color(g, position);
    if (!g.dither) {
        return color;
    }
    // Packs y and x into one number, distinct for each pixel. Converting x to 32 unsigned bits
    // first stops the sign bits of a negative x from spilling over y. As only the coordinates are
    // hashed, a pixel keeps its offset on every redraw.
    std::uint64_t z = ((std::uint64_t(std::int64_t(y)) << 32) | std::uint64_t(std::uint32_t(x))) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Two bits of the hash give an offset from -1 to 2. All three channels share it, so apart from
    // clamping at 0 or 255 the dither changes brightness and not the balance between channels.
    int const offset = int((z >> 61) & 3u) - 1;
    return RgbColor{add_clamped(color.r, offset), add_clamped(color.g, offset), add_clamped(color.b, offset)};
}

float gradient_stop_opacity(LayerStyleGradient const& g, float position)
{
    if (g.form == LayerStyleGradientForm::noise) {
        // Channel 3 has its own key and limits, so turning transparency on leaves the noise
        // colours as they are.
        return g.noise_add_transparency ? float(noise_channel(g, 3, position)) : 1.0f;
    }
    auto const& stops = g.opacity_stops;
    if (stops.empty()) {
        return 1.0f;
    }
    SegmentHit const hit = find_segment(stops, position);
    if (hit.where == SegmentHit::Where::first) {
        return stops.front().opacity;
    }
    if (hit.where == SegmentHit::Where::last) {
        return stops.back().opacity;
    }
    float const a = stops[hit.index - 1].opacity;
    float const b = stops[hit.index].opacity;
    // Opacity blends in a straight line along the midpoint-warped parameter; the gradient's
    // interpolation and smoothness settings affect only colour.
    return a + (b - a) * hit.f;
}

} // namespace velmor
