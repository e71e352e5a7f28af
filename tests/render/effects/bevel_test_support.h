#pragma once

#include <cstddef>
#include <vector>

namespace velmor::test {

// One box pass along a line: each value becomes the mean of the values
// within `radius` of it that lie on the line. Written plainly, as a check on
// the sliding-window blurs.
inline std::vector<double> box_average_line(std::vector<double> const& line, int radius)
{
    std::vector<double> out(line.size());
    int const n = int(line.size());
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        int count = 0;
        for (int k = i - radius; k <= i + radius; ++k) {
            if (k >= 0 && k < n) {
                sum += line[std::size_t(k)];
                ++count;
            }
        }
        out[std::size_t(i)] = sum / count;
    }
    return out;
}

// Height of a hard chisel at a straight edge: `depth` pixels inside (1 for
// the last covered pixel) or, for a negative depth, that many pixels outside
// (-1 for the first empty one).
inline double chisel_profile(int depth, double size)
{
    auto const unit = [](double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); };
    return depth > 0 ? 0.5 + 0.5 * unit(depth / size) : 0.5 - 0.5 * unit(-depth / size);
}

} // namespace velmor::test
