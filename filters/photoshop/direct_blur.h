#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmor::photoshop_detail {

// What the rows of a direct blur read from each RGBA8 pixel, and what its
// columns write back.
enum class DirectBlurChannels {
    // Alpha, and each colour times alpha / 255 (premultiplied); the colours
    // written are divided by the blurred alpha, which is written too.
    premultiplied,
    // The three colours as they are; alpha is copied from the source.
    colours_only,
};

// The smart-filter blur with a direct kernel (`weights`, odd length) over
// all four channels at once: rows of doubles quantised to whole values, then
// columns in strips a few cache lines wide, each sum run tap by tap in the
// order of a one-line convolution, so the bytes are those of blurring one
// channel, one line at a time. `in` and `out` are width x height RGBA8, `in`'s
// rows in_stride bytes apart (it may be part of a larger picture), `out`'s
// without padding. report_lines(done) is called as run_line_bands calls it, with the
// rows done and then height + the columns done.
void direct_blur_rgba8(std::uint8_t const* in, std::size_t in_stride, std::uint8_t* out, int width, int height,
    std::vector<double> const& weights, DirectBlurChannels channels, std::function<void(int)> const& report_lines);

// The same with the third-order recursive Gaussian of large radii
// (coefficients: gain, then the three feedbacks), run on all four channels at
// once in double precision as the one-channel path runs each line, rows and
// then columns in strips.
void recursive_blur_rgba8(std::uint8_t const* in, std::size_t in_stride, std::uint8_t* out, int width, int height,
    std::array<double, 4> const& coefficients, DirectBlurChannels channels,
    std::function<void(int)> const& report_lines);

} // namespace velmor::photoshop_detail
