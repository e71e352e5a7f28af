#pragma once

#include "filters/photoshop/render_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace velmor::photoshop_detail {

// One channel with `radius` samples of edge repeat on every side, so that a
// window at the image edge reads clamped coordinates without checking.
struct PaddedPlane {
    int width = 0;  // of the image
    int height = 0;
    int radius = 0;
    int stride = 0; // width + 2 * radius
    std::vector<std::uint8_t> values;

    std::uint8_t const* row(int padded_y) const { return values.data() + std::size_t(padded_y) * std::size_t(stride); }
};

// value(index) gives the channel value of the image pixel at row-major index.
template <typename Value>
PaddedPlane make_padded_plane(int width, int height, int radius, Value const& value)
{
    PaddedPlane plane;
    plane.width = width;
    plane.height = height;
    plane.radius = radius;
    plane.stride = width + 2 * radius;
    int const padded_height = height + 2 * radius;
    plane.values.resize(std::size_t(plane.stride) * std::size_t(padded_height));
    // Filling the plane is a pass over the whole image, so it is split over
    // the workers too (it reports nothing: it is part of its phase's first row).
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            for (int y = begin; y < end; ++y) {
                if (!ticker.next()) {
                    return;
                }
                std::uint8_t* row = plane.values.data() + std::size_t(y + radius) * std::size_t(plane.stride);
                std::size_t const base = std::size_t(y) * std::size_t(width);
                for (int x = 0; x < width; ++x) {
                    row[radius + x] = value(base + std::size_t(x));
                }
                std::fill(row, row + radius, row[radius]);
                std::fill(row + radius + width, row + plane.stride, row[radius + width - 1]);
            }
        },
        [](int) {});
    for (int y = 0; y < radius; ++y) {
        std::copy_n(plane.row(radius), plane.stride,
            plane.values.data() + std::size_t(y) * std::size_t(plane.stride));
        std::copy_n(plane.row(radius + height - 1), plane.stride,
            plane.values.data() + std::size_t(radius + height + y) * std::size_t(plane.stride));
    }
    return plane;
}

// Counts of the window's values, with coarse counts of each run of 16 values
// kept in step when `Coarse` (the median's two-level search).
template <bool Coarse>
struct WindowHistogram {
    std::array<std::uint32_t, 256> fine{};
    std::array<std::uint32_t, 16> coarse{};

    void add(std::uint8_t v)
    {
        ++fine[v];
        if constexpr (Coarse) {
            ++coarse[v >> 4];
        }
    }
    void remove(std::uint8_t v)
    {
        --fine[v];
        if constexpr (Coarse) {
            --coarse[v >> 4];
        }
    }
};

// The smallest value v with at least `rank` samples at most v.
inline int histogram_rank(WindowHistogram<true> const& h, std::uint32_t rank)
{
    std::uint32_t seen = 0;
    int block = 0;
    while (block < 15 && seen + h.coarse[std::size_t(block)] < rank) {
        seen += h.coarse[std::size_t(block)];
        ++block;
    }
    int v = block * 16;
    while (v < 255 && seen + h.fine[std::size_t(v)] < rank) {
        seen += h.fine[std::size_t(v)];
        ++v;
    }
    return v;
}

// Visits rows [begin, end) of the image in serpentine order (each band starts
// left to right), with the histogram of the (2r + 1)^2 window around each
// pixel: one column (or row) leaves and one enters per step, so the cost per
// pixel grows linearly with the radius. visit(x, y, histogram).
template <bool Coarse, typename Visit>
void slide_window(PaddedPlane const& plane, int begin, int end, LineTicker& ticker, Visit const& visit)
{
    int const width = plane.width;
    int const span = 2 * plane.radius + 1;
    int const stride = plane.stride;
    WindowHistogram<Coarse> h;
    if (begin >= end) {
        return;
    }
    for (int dy = 0; dy < span; ++dy) {
        std::uint8_t const* row = plane.row(begin + dy);
        for (int dx = 0; dx < span; ++dx) {
            h.add(row[dx]);
        }
    }
    int x = 0;
    for (int y = begin; y < end; ++y) {
        if (!ticker.next()) {
            return;
        }
        if (y > begin) {
            std::uint8_t const* leaving = plane.row(y - 1) + x;
            std::uint8_t const* entering = plane.row(y + span - 1) + x;
            for (int dx = 0; dx < span; ++dx) {
                h.remove(leaving[dx]);
                h.add(entering[dx]);
            }
        }
        std::uint8_t const* top = plane.row(y);
        if (((y - begin) & 1) == 0) {
            visit(x, y, h);
            for (; x + 1 < width; ++x) {
                std::uint8_t const* out = top + x;
                std::uint8_t const* in = top + x + span;
                for (int dy = 0; dy < span; ++dy) {
                    h.remove(out[std::size_t(dy) * std::size_t(stride)]);
                    h.add(in[std::size_t(dy) * std::size_t(stride)]);
                }
                visit(x + 1, y, h);
            }
        } else {
            visit(x, y, h);
            for (; x > 0; --x) {
                std::uint8_t const* out = top + x + span - 1;
                std::uint8_t const* in = top + x - 1;
                for (int dy = 0; dy < span; ++dy) {
                    h.remove(out[std::size_t(dy) * std::size_t(stride)]);
                    h.add(in[std::size_t(dy) * std::size_t(stride)]);
                }
                visit(x - 1, y, h);
            }
        }
    }
}

} // namespace velmor::photoshop_detail
