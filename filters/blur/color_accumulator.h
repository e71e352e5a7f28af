#pragma once

#include "filters/engine/pixel_access.h"

#include <array>
#include <cmath>

namespace velmor {

// a / 255.0 for every alpha a, looked up instead of divided for each sample.
inline std::array<double, 256> const& alpha_fractions()
{
    static std::array<double, 256> const fractions = [] {
        std::array<double, 256> values{};
        for (int a = 0; a < 256; ++a) {
            values[std::size_t(a)] = a / 255.0;
        }
        return values;
    }();
    return fractions;
}

// Averages samples premultiplied by their alpha, so transparent samples add
// no colour: a blur of a half-transparent image does not darken its edges.
struct ColorAccumulator {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha_weight = 0;
    double weight = 0;

    void add_sample(ConstPixelRows const& source, std::uint8_t const* pixel, double w)
    {
        if (!(w > 0)) {
            return;
        }
        double const a = source.channels >= 4 ? alpha_fractions()[pixel[3]] : 1.0;
        red += w * a * pixel[0];
        green += w * a * pixel[1];
        blue += w * a * pixel[2];
        alpha_weight += w * a;
        weight += w;
    }

    // Colour is the alpha-weighted mean (0 where nothing visible was
    // sampled); alpha, when the destination has one, the mean alpha.
    void store_average(std::uint8_t* destination, int channels) const
    {
        double const sums[3] = {red, green, blue};
        for (int c = 0; c < std::min(channels, 3); ++c) {
            destination[c] = alpha_weight > 0.000001 ? round_to_byte(sums[c] / alpha_weight) : 0;
        }
        if (channels >= 4) {
            destination[3] = weight > 0 ? round_to_byte(alpha_weight / weight * 255.0) : 255;
        }
    }
};

// Adds the four neighbours of (x, y) with bilinear weights; positions outside
// the image repeat its edge pixels.
inline void accumulate_bilinear(ColorAccumulator& accumulator, ConstPixelRows const& source, double x, double y)
{
    x = std::clamp(x, 0.0, double(std::max(source.width - 1, 0)));
    y = std::clamp(y, 0.0, double(std::max(source.height - 1, 0)));
    int const x0 = int(std::floor(x));
    int const y0 = int(std::floor(y));
    int const x1 = std::min(x0 + 1, source.width - 1);
    int const y1 = std::min(y0 + 1, source.height - 1);
    double const fx = x - x0;
    double const fy = y - y0;
    accumulator.add_sample(source, source.at(x0, y0), (1 - fx) * (1 - fy));
    accumulator.add_sample(source, source.at(x1, y0), fx * (1 - fy));
    accumulator.add_sample(source, source.at(x0, y1), (1 - fx) * fy);
    accumulator.add_sample(source, source.at(x1, y1), fx * fy);
}

// Adds the (2r + 1)^2 window around (x, y), edge pixels repeated, with box
// weights or the tent weights (r + 1 - |dy|) (r + 1 - |dx|).
inline void accumulate_window(ColorAccumulator& accumulator, ConstPixelRows const& source, int x, int y, int r, bool tent)
{
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            double const w = tent ? double(r + 1 - std::abs(dy)) * double(r + 1 - std::abs(dx)) : 1.0;
            accumulator.add_sample(source, source.clamped(x + dx, y + dy), w);
        }
    }
}

} // namespace velmor
