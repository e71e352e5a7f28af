#include "core/pixels/blend_mode.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmor {
namespace {

// Separable modes in integer arithmetic; every division rounds down.
int blend_channel(int s, int d, BlendMode mode)
{
    switch (mode) {
    case BlendMode::multiply:
        return s * d / 255;
    case BlendMode::screen:
        return 255 - (255 - s) * (255 - d) / 255;
    case BlendMode::overlay:
        return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case BlendMode::darken:
        return std::min(s, d);
    case BlendMode::lighten:
        return std::max(s, d);
    // Black stays black under Color Dodge and white stays white under Color
    // Burn, whatever the source: the saved pictures of color-dodge.psd and
    // color-burn.psd keep them where a full source channel meets them.
    case BlendMode::color_dodge:
        return d == 0 ? 0 : s == 255 ? 255 : std::min(255, d * 255 / (255 - s));
    case BlendMode::color_burn:
        return d == 255 ? 255 : s == 0 ? 0 : 255 - std::min(255, (255 - d) * 255 / s);
    case BlendMode::hard_light:
        return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case BlendMode::soft_light: {
        float const a = float(s) / 255.0f;
        float const b = float(d) / 255.0f;
        float result;
        if (a <= 0.5f) {
            result = b - (1.0f - 2.0f * a) * b * (1.0f - b);
        } else {
            float const db = b <= 0.25f ? ((16.0f * b - 12.0f) * b + 4.0f) * b : std::sqrt(b);
            result = b + (2.0f * a - 1.0f) * (db - b);
        }
        return clamp_byte(result * 255.0f);
    }
    case BlendMode::difference:
        return std::abs(s - d);
    case BlendMode::linear_burn:
        return std::max(0, s + d - 255);
    case BlendMode::pin_light:
        return s < 128 ? std::min(d, 2 * s) : std::max(d, 2 * (s - 128));
    case BlendMode::exclusion:
        return s + d - 2 * ((s * d + 127) / 255);
    case BlendMode::linear_dodge:
        return std::min(255, s + d);
    case BlendMode::subtract:
        return std::max(0, d - s);
    case BlendMode::divide:
        // Black divided by black is black (divide.psd).
        return s == 0 ? (d == 0 ? 0 : 255) : std::min(255, (d * 255 + s / 2) / s);
    default:
        return s;
    }
}

struct Rgbd {
    double c[3];
};

Rgbd to_unit(Rgb8 v)
{
    return Rgbd{{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0}};
}

double lum(Rgbd const& x)
{
    return 0.3 * x.c[0] + 0.59 * x.c[1] + 0.11 * x.c[2];
}

double sat(Rgbd const& x)
{
    return std::max({x.c[0], x.c[1], x.c[2]}) - std::min({x.c[0], x.c[1], x.c[2]});
}

Rgbd set_sat(Rgbd x, double s)
{
    int lo = 0;
    int hi = 0;
    for (int i = 1; i < 3; ++i) {
        if (x.c[i] < x.c[lo]) {
            lo = i;
        }
        if (x.c[i] > x.c[hi]) {
            hi = i;
        }
    }
    if (x.c[hi] > x.c[lo]) {
        int const mid = 3 - lo - hi;
        x.c[mid] = (x.c[mid] - x.c[lo]) * s / (x.c[hi] - x.c[lo]);
        x.c[hi] = s;
        x.c[lo] = 0.0;
    } else {
        x.c[0] = x.c[1] = x.c[2] = 0.0;
    }
    return x;
}

Rgbd set_lum(Rgbd x, double l)
{
    double const shift = l - lum(x);
    for (double& c : x.c) {
        c += shift;
    }
    double const L = lum(x);
    double const n = std::min({x.c[0], x.c[1], x.c[2]});
    double const m = std::max({x.c[0], x.c[1], x.c[2]});
    if (n < 0.0 && L - n > 0.0) {
        for (double& c : x.c) {
            c = L + (c - L) * L / (L - n);
        }
    }
    if (m > 1.0 && m - L > 0.0) {
        for (double& c : x.c) {
            c = L + (c - L) * (1.0 - L) / (m - L);
        }
    }
    return x;
}

Rgb8 blend_non_separable(Rgb8 source, Rgb8 backdrop, BlendMode mode)
{
    Rgbd const cs = to_unit(source);
    Rgbd const cb = to_unit(backdrop);
    Rgbd r;
    switch (mode) {
    case BlendMode::hue:
        r = set_lum(set_sat(cs, sat(cb)), lum(cb));
        break;
    case BlendMode::saturation:
        r = set_lum(set_sat(cb, sat(cs)), lum(cb));
        break;
    case BlendMode::color:
        r = set_lum(cs, lum(cb));
        break;
    default: // luminosity
        r = set_lum(cb, lum(cs));
        break;
    }
    return Rgb8{clamp_byte(float(r.c[0] * 255.0)), clamp_byte(float(r.c[1] * 255.0)),
        clamp_byte(float(r.c[2] * 255.0))};
}

bool is_non_separable(BlendMode mode)
{
    return mode == BlendMode::hue || mode == BlendMode::saturation || mode == BlendMode::color
        || mode == BlendMode::luminosity;
}

constexpr BlendMode chooser_modes[] = {
    BlendMode::normal,
    BlendMode::darken,
    BlendMode::multiply,
    BlendMode::color_burn,
    BlendMode::linear_burn,
    BlendMode::lighten,
    BlendMode::screen,
    BlendMode::color_dodge,
    BlendMode::linear_dodge,
    BlendMode::overlay,
    BlendMode::soft_light,
    BlendMode::hard_light,
    BlendMode::pin_light,
    BlendMode::difference,
    BlendMode::exclusion,
    BlendMode::subtract,
    BlendMode::divide,
    BlendMode::hue,
    BlendMode::saturation,
    BlendMode::color,
    BlendMode::luminosity,
};

// Marked for lupdate: the window translates these in the "QObject" context.
constexpr char const* display_names[blend_mode_count] = {
    QT_TRANSLATE_NOOP("QObject", "Pass Through"),
    QT_TRANSLATE_NOOP("QObject", "Normal"),
    QT_TRANSLATE_NOOP("QObject", "Multiply"),
    QT_TRANSLATE_NOOP("QObject", "Screen"),
    QT_TRANSLATE_NOOP("QObject", "Overlay"),
    QT_TRANSLATE_NOOP("QObject", "Darken"),
    QT_TRANSLATE_NOOP("QObject", "Lighten"),
    QT_TRANSLATE_NOOP("QObject", "Color Dodge"),
    QT_TRANSLATE_NOOP("QObject", "Color Burn"),
    QT_TRANSLATE_NOOP("QObject", "Hard Light"),
    QT_TRANSLATE_NOOP("QObject", "Soft Light"),
    QT_TRANSLATE_NOOP("QObject", "Difference"),
    QT_TRANSLATE_NOOP("QObject", "Linear Burn"),
    QT_TRANSLATE_NOOP("QObject", "Pin Light"),
    QT_TRANSLATE_NOOP("QObject", "Saturation"),
    QT_TRANSLATE_NOOP("QObject", "Luminosity"),
    QT_TRANSLATE_NOOP("QObject", "Exclusion"),
    QT_TRANSLATE_NOOP("QObject", "Hue"),
    QT_TRANSLATE_NOOP("QObject", "Color"),
    QT_TRANSLATE_NOOP("QObject", "Linear Dodge (Add)"),
    QT_TRANSLATE_NOOP("QObject", "Subtract"),
    QT_TRANSLATE_NOOP("QObject", "Divide"),
};

} // namespace

Rgb8 blend_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode)
{
    if (is_non_separable(mode)) {
        return blend_non_separable(source, backdrop, mode);
    }
    Rgb8 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = std::uint8_t(blend_channel(source[i], backdrop[i], mode));
    }
    return out;
}

Rgb8 composite_blended_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode, float source_alpha, float backdrop_alpha)
{
    float const as = clamp_unit(source_alpha);
    float const ab = clamp_unit(backdrop_alpha);
    float const ao = as + ab * (1.0f - as);
    if (ao <= 0.0f) {
        return Rgb8{0, 0, 0};
    }
    Rgb8 const blended = blend_rgb(source, backdrop, mode);
    Rgb8 out;
    for (int i = 0; i < 3; ++i) {
        float const s = source[i];
        float const d = backdrop[i];
        float const b = blended[i];
        out[i] = clamp_byte((ab * d * (1.0f - as) + as * s * (1.0f - ab) + ab * as * b) / ao);
    }
    return out;
}

bool blend_mode_has_special_fill(BlendMode mode)
{
    switch (mode) {
    case BlendMode::color_dodge:
    case BlendMode::color_burn:
    case BlendMode::difference:
    case BlendMode::linear_burn:
    case BlendMode::linear_dodge:
        return true;
    default:
        return false;
    }
}

SpecialFillResult composite_special_fill_rgb(Rgb8 source, Rgb8 backdrop, BlendMode mode, float coverage,
    float fill_opacity, float opacity, float backdrop_alpha)
{
    float const f = clamp_unit(fill_opacity);
    float const neutral = (mode == BlendMode::color_burn || mode == BlendMode::linear_burn) ? 255.0f : 0.0f;

    float faded[3];
    Rgb8 faded_bytes;
    for (int i = 0; i < 3; ++i) {
        faded[i] = neutral + (float(source[i]) - neutral) * f;
        faded_bytes[i] = clamp_byte(faded[i]);
    }

    Rgb8 blended;
    if (mode == BlendMode::color_dodge) {
        for (int i = 0; i < 3; ++i) {
            float const denom = 256.0f - faded[i];
            blended[i] = denom <= 0.0f ? 255 : clamp_byte(float(backdrop[i]) * 256.0f / denom);
        }
    } else if (mode == BlendMode::color_burn) {
        for (int i = 0; i < 3; ++i) {
            if (faded[i] <= 0.0f) {
                blended[i] = 0;
                continue;
            }
            float const q = std::floor(float(255 - backdrop[i]) * 256.0f / faded[i]);
            blended[i] = q <= 255.0f ? std::uint8_t(255.0f - q) : 0;
        }
    } else {
        blended = blend_rgb(faded_bytes, backdrop, mode);
    }

    float const c = clamp_unit(coverage);
    float const o = clamp_unit(opacity);
    float const ab = clamp_unit(backdrop_alpha);
    float const a = c * f * o;
    float const ao = a + ab * (1.0f - a);
    if (ao <= 0.0f) {
        return SpecialFillResult{Rgb8{0, 0, 0}, ao};
    }
    float const k = c * o;
    SpecialFillResult result;
    result.alpha = ao;
    for (int i = 0; i < 3; ++i) {
        float const s = source[i];
        float const d = backdrop[i];
        float const b = blended[i];
        result.color[i] = clamp_byte(((1.0f - ab) * a * s + ab * k * b + (1.0f - k) * ab * d) / ao);
    }
    return result;
}

char const* blend_mode_display_name(BlendMode mode)
{
    int const index = static_cast<int>(mode);
    if (index < 0 || index >= blend_mode_count) {
        return "Normal";
    }
    return display_names[index];
}

std::span<BlendMode const> blend_mode_chooser_order()
{
    return chooser_modes;
}

} // namespace velmor
