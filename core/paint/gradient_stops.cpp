/*
 * Prepares the gradient tool's stops and looks up colours in them. The list is normalized once per
 * gradient, and the lookup then runs for each new position, relying on the order and range that
 * normalizing set up. Opacity is applied last, to the interpolated alpha, and leaves the colour
 * channels alone.
 */
#include "core/paint/gradient_stops.h"

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

std::uint8_t rounded_byte(double value)
{
    return std::uint8_t(std::clamp(std::round(value), 0.0, 255.0));
}

EditColor with_opacity(EditColor color, double opacity)
{
    color.a = rounded_byte(opacity * double(color.a));
    return color;
}

} // namespace

std::vector<GradientStop> normalized_gradient_stops(std::vector<GradientStop> const& stops)
{
    std::vector<GradientStop> result;
    result.reserve(std::max<std::size_t>(stops.size(), 2));
    for (GradientStop stop : stops) {
        // NaN compares false both ways; such a stop goes to the start.
        stop.location = stop.location >= 0.0f ? std::min(stop.location, 1.0f) : 0.0f;
        result.push_back(stop);
    }
    if (result.empty()) {
        result.push_back({0.0f, EditColor{0, 0, 0, 255}});
        result.push_back({1.0f, EditColor{255, 255, 255, 255}});
    } else if (result.size() == 1) {
        result.push_back({1.0f, result.front().color});
    }
    // The stable sort keeps stops at the same location in their given order, which decides the
    // colour on each side of a hard edge.
    std::stable_sort(result.begin(), result.end(),
                     [](GradientStop const& a, GradientStop const& b) { return a.location < b.location; });
    return result;
}

EditColor gradient_color_at(std::vector<GradientStop> const& stops, float opacity, bool reverse, double position)
{
    if (stops.empty())
        return EditColor{0, 0, 0, 255};
    double t = reverse ? 1.0 - position : position;
    // Written so that a NaN position ends up at 0; the opacity below is treated the same way.
    t = t >= 0.0 ? std::min(t, 1.0) : 0.0;
    double const scale = opacity >= 0.0f ? std::min(double(opacity), 1.0) : 0.0;

    if (t <= double(stops.front().location))
        return with_opacity(stops.front().color, scale);
    if (stops.size() == 1 || t >= double(stops.back().location))
        return with_opacity(stops.back().color, scale);

    // Finds the first stop at or after t, so t lies between stops i - 1 and i. Where two stops
    // share 0.5, t = 0.5 takes the first one's colour and anything above it blends from the
    // second.
    std::size_t i = 1;
    while (i + 1 < stops.size() && double(stops[i].location) < t)
        ++i;
    GradientStop const& from = stops[i - 1];
    GradientStop const& to = stops[i];
    double const span = std::max(double(to.location) - double(from.location), 0.0001);
    double const u = std::clamp((t - double(from.location)) / span, 0.0, 1.0);
    // From 0 to 255 at u = 0.25, the mix is 63.75, rounded to 64.
    auto mix = [u](std::uint8_t a, std::uint8_t b) { return rounded_byte(double(a) + (double(b) - double(a)) * u); };
    EditColor const color{mix(from.color.r, to.color.r), mix(from.color.g, to.color.g), mix(from.color.b, to.color.b),
                          mix(from.color.a, to.color.a)};
    return with_opacity(color, scale);
}

} // namespace velmor
