/*
 * Builds a 16-bit tone table from the shadows, highlights and contrast settings, and scales the
 * colour of interleaved RGB samples around their luma. Both work on values from 0 to 1 and return
 * to 16 bits through to_u16.
 */
#include "formats/raw/raw_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmor::raw {

namespace {

double smoothstep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

std::uint16_t to_u16(double unit)
{
    return static_cast<std::uint16_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 65535.0));
}

} // namespace

std::array<std::uint16_t, 65536> build_tone_lut(const ToneParams& tone)
{
    double const s = std::clamp(tone.shadows, -100.0, 100.0) / 100.0;
    double const h = std::clamp(tone.highlights, -100.0, 100.0) / 100.0;
    double const k = std::clamp(tone.contrast, -100.0, 100.0) / 100.0;
    std::array<std::uint16_t, 65536> lut{};
    for (int i = 0; i < 65536; ++i) {
        double v = i / 65535.0;
        // Full strength at 0.15, fading out by 0.65, with black fixed. At s = 1, 0.15 becomes 0.45
        // and 0.4 becomes 0.55.
        if (s != 0) {
            double const a = std::min(v / 0.15, 1.0);
            double const b = std::clamp((v - 0.15) * 2.0, 0.0, 1.0);
            v = std::clamp(v + 0.3 * s * smoothstep(a) * (1.0 - smoothstep(b)), 0.0, 1.0);
        }
        // Works on the shadows result, from 0.35 up to full strength at 0.85; at h = -1 white
        // drops to 0.75.
        if (h != 0) {
            double const b = std::clamp((v - 0.35) * 2.0, 0.0, 1.0);
            v = std::clamp(v + 0.25 * h * smoothstep(b), 0.0, 1.0);
        }
        if (k > 0) {
            v = v + k * (smoothstep(std::clamp(v, 0.0, 1.0)) - v);
        } else if (k < 0) {
            // The inverse of smoothstep: 0.15625 gives w = 0.25, while smoothstep(0.25) is
            // 0.15625. As k is negative, subtracting k * (w - v) moves v towards w.
            double const angle = v < 0 ? std::asin(1.0) : std::asin(1.0 - 2.0 * std::min(v, 1.0));
            double const w = 0.5 - std::sin(angle / 3.0);
            v = v - k * (w - v);
        }
        lut[static_cast<std::size_t>(i)] = to_u16(v);
    }
    return lut;
}

void apply_color(std::span<std::uint16_t> rgb, double saturation, double vibrance)
{
    double const s = std::clamp(saturation, -100.0, 100.0) / 100.0;
    double const b = std::clamp(vibrance, -100.0, 100.0) / 100.0;
    if ((s == 0 && b == 0) || rgb.size() < 3) {
        return;
    }
    for (std::size_t i = 0; i + 3 <= rgb.size(); i += 3) {
        double const r = rgb[i] / 65535.0;
        double const g = rgb[i + 1] / 65535.0;
        double const bl = rgb[i + 2] / 65535.0;
        double const mx = std::max({r, g, bl});
        double const sat = mx > 0 ? (mx - std::min({r, g, bl})) / mx : 0.0;
        // Vibrance counts less the more saturated a pixel is: at b = 1 and s = 0, sat 0.5 gives k
        // = 1.5 and sat 1 gives 1. Zero makes the pixel grey.
        double k = std::max(b * (1.0 - sat) + s + 1.0, 0.0);
        if (std::isnan(k)) {
            k = 0;
        }
        double const y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        rgb[i] = to_u16(y + (r - y) * k);
        rgb[i + 1] = to_u16(y + (g - y) * k);
        rgb[i + 2] = to_u16(y + (bl - y) * k);
    }
}

} // namespace velmor::raw
