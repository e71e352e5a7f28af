#include "ui/canvas/paint_tools/brush_footprint.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

float brush_footprint_coverage(int radius, int softness, int roundness, double dx, double dy, double angle_degrees)
{
    double const r = radius;
    double const band = std::max(r * std::min(softness, 100) / 100.0, 1.0);
    double const core = std::max(r - band, 0.0);
    double o = 0.0;
    if (radius <= 0 || roundness > 98) {
        double const d2 = dx * dx + dy * dy;
        if (radius <= 0) {
            return d2 <= 0.0 ? 1.0f : 0.0f;
        }
        if (d2 > r * r) {
            return 0.0f;
        }
        if (softness <= 0) {
            return 1.0f;
        }
        o = std::sqrt(d2);
    } else {
        double const a = angle_degrees * M_PI / 180.0;
        double const u = std::cos(a) * dx + std::sin(a) * dy;
        double const v = -std::sin(a) * dx + std::cos(a) * dy;
        double const minor = std::max(r * std::max(roundness, 1) / 100.0, 0.5);
        double const t = (u * u / (r * r) + v * v / (minor * minor)) * r * r;
        if (t > r * r) {
            return 0.0f;
        }
        if (softness <= 0) {
            return 1.0f;
        }
        o = std::sqrt(t);
    }
    if (o <= core) {
        return 1.0f;
    }
    double const x = std::clamp((o - core) / band, 0.0, 1.0);
    return static_cast<float>(1.0 - x * x * x * (x * (6.0 * x - 15.0) + 10.0));
}

void blend_clone_pixel(std::uint8_t* destination, std::uint8_t const* source, float amount)
{
    float const a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0.0f) {
        return;
    }
    if (a >= 0.999f) {
        std::copy(source, source + 4, destination);
        return;
    }
    float const sa = source[3] / 255.0f;
    float const da = destination[3] / 255.0f;
    float const d = sa * a + (1.0f - a) * da;
    if (d <= 0.0f) {
        std::copy(source, source + 3, destination);
        destination[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        destination[c] = clamp_byte((sa * source[c] * a + (1.0f - a) * da * destination[c]) / d);
    }
    destination[3] = clamp_byte(255.0f * d);
}

} // namespace velmor::ui
