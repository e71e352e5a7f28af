/*
 * Blurs an image with a box or tent window, first along rows and then down columns, with running
 * sums in place of a full window per pixel. blur_row turns a source row into premultiplied
 * horizontal sums; blur_band keeps the latest of these in a ring, slides vertical totals over them
 * and divides last. Each band seeds its totals from the source rows around its start, so bands
 * need nothing from one another.
 */
#include "filters/blur/separable_blur.h"

#include "filters/engine/pixel_access.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmor {

namespace {

// Premultiplied sums per pixel: red, green and blue times alpha, and alpha
// (alpha as a byte, 255 without an alpha channel). Kept as exact integers so
// a pixel's value never depends on the order of the sums.
constexpr int lanes = 4;

// One horizontally blurred row. `padded` is scratch of (width + 2r + 1) lanes.
void blur_row(ConstPixelRows const& source, int y, int r, bool tent, std::int32_t* padded, std::int32_t* out)
{
    int const w = source.width;
    // padded[i] holds source pixel i - r, with the edge pixels repeated beyond both ends. The
    // tent's right half reaches index w + 2r, one past the last the box window uses, hence the
    // extra 1.
    int const n = w + 2 * r + 1;
    std::uint8_t const* row = source.row(y);
    bool const alpha = source.channels >= 4;
    for (int i = 0; i < n; ++i) {
        std::uint8_t const* p = row + std::size_t(std::clamp(i - r, 0, w - 1)) * source.channels;
        std::int32_t const a = alpha ? p[3] : 255;
        std::int32_t* q = padded + std::size_t(i) * lanes;
        q[0] = a * p[0];
        q[1] = a * p[1];
        q[2] = a * p[2];
        q[3] = a;
    }
    for (int c = 0; c < lanes; ++c) {
        auto Q = [&](int i) { return padded[std::size_t(i) * lanes + c]; };
        if (!tent) {
            std::int32_t s = 0;
            for (int i = 0; i <= 2 * r; ++i) {
                s += Q(i);
            }
            for (int x = 0; x < w; ++x) {
                out[std::size_t(x) * lanes + c] = s;
                if (x + 1 < w) {
                    s += Q(x + 2 * r + 1) - Q(x);
                }
            }
            continue;
        }
        // Tent = left half plus right half sliding past each other: moving
        // one pixel right adds the right half and drops the left one.
        std::int32_t t = 0;
        std::int32_t left = 0;
        std::int32_t right = 0;
        for (int k = -r; k <= r; ++k) {
            // The tent weights add up to (r + 1)^2, so at r = 128 a sum is at most 16641 * 65025 =
            // 1082081025, which fits 32 bits.
            t += (r + 1 - std::abs(k)) * Q(r + k);
        }
        for (int k = -r; k <= 0; ++k) {
            left += Q(r + k);
        }
        for (int k = 1; k <= r + 1; ++k) {
            right += Q(r + k);
        }
        for (int x = 0; x < w; ++x) {
            out[std::size_t(x) * lanes + c] = t;
            if (x + 1 < w) {
                // t must move before left and right, as it needs their values for x. With r = 1
                // the weights 1, 2, 1 move from Q(x)..Q(x+2) to Q(x+1)..Q(x+3): that adds Q(x+2) +
                // Q(x+3) and drops Q(x) + Q(x+1).
                t += right - left;
                left += Q(x + r + 1) - Q(x);
                right += Q(x + 2 * r + 2) - Q(x + r + 1);
            }
        }
    }
}

void blur_band(PixelRows const& destination, ConstPixelRows const& source, int r, bool tent, int first, int end,
    RowTicker& ticker)
{
    int const w = source.width;
    int const h = source.height;
    std::size_t const row_lanes = std::size_t(w) * lanes;
    // The tent step at row y uses rows y - r to y + r + 2 together, which is 2r + 3 rows; in a
    // smaller ring the entering row would overwrite the leaving one.
    int const ring_size = 2 * r + 3;
    std::vector<std::int32_t> ring(row_lanes * std::size_t(ring_size));
    std::vector<std::int32_t> padded(std::size_t(w + 2 * r + 1) * lanes);
    int next_row = std::clamp(first - r, 0, h - 1);
    auto horizontal = [&](int j) -> std::int32_t const* {
        j = std::clamp(j, 0, h - 1);
        // Rows are blurred in ascending order, once per band. Asking for a row more than 2r + 2
        // behind the newest would return another row's sums.
        while (next_row <= j) {
            blur_row(source, next_row, r, tent, padded.data(), ring.data() + row_lanes * std::size_t(next_row % ring_size));
            ++next_row;
        }
        return ring.data() + row_lanes * std::size_t(j % ring_size);
    };

    std::vector<std::int64_t> total(row_lanes, 0);
    std::vector<std::int64_t> left;
    std::vector<std::int64_t> right;
    auto add = [&](std::vector<std::int64_t>& into, int j, std::int64_t weight) {
        std::int32_t const* row = horizontal(j);
        for (std::size_t i = 0; i < row_lanes; ++i) {
            into[i] += weight * row[i];
        }
    };
    for (int k = -r; k <= r; ++k) {
        add(total, first + k, tent ? r + 1 - std::abs(k) : 1);
    }
    if (tent) {
        left.assign(row_lanes, 0);
        right.assign(row_lanes, 0);
        for (int k = -r; k <= 0; ++k) {
            add(left, first + k, 1);
        }
        for (int k = 1; k <= r + 1; ++k) {
            add(right, first + k, 1);
        }
    }

    // kernel is the sum of the weights in one direction, such as 1 + 2 + 1 = 4 for a tent with r =
    // 1, and area the sum over the whole window.
    std::int64_t const kernel = tent ? std::int64_t(r + 1) * (r + 1) : 2 * r + 1;
    std::int64_t const area = kernel * kernel;
    int const channels = destination.channels;
    for (int y = first; y < end; ++y) {
        ticker.begin_row(y);
        std::uint8_t* out = destination.row(y);
        for (int x = 0; x < w; ++x, out += channels) {
            std::int64_t const* s = total.data() + std::size_t(x) * lanes;
            std::int64_t const a = s[3];
            // Dividing by the alpha sum instead of area undoes the premultiplication, so clear
            // neighbours do not darken a colour: one opaque pixel of red 200 among clear ones
            // still gives 200. A zero sum has no colour to recover and cannot be a divisor.
            if (a > 0) {
                // Exact integers below 2^53: the quotient is correctly rounded,
                // so halves round up exactly.
                double const inverse_denominator = double(a);
                out[0] = std::uint8_t(std::min(255.0, double(s[0]) / inverse_denominator + 0.5));
                out[1] = std::uint8_t(std::min(255.0, double(s[1]) / inverse_denominator + 0.5));
                out[2] = std::uint8_t(std::min(255.0, double(s[2]) / inverse_denominator + 0.5));
            } else {
                out[0] = out[1] = out[2] = 0;
            }
            if (channels >= 4) {
                // Rounds to nearest with halves up: a sum of 40 over area 16 is 2.5 and gives (80
                // + 16) / 32 = 3.
                out[3] = std::uint8_t(std::min<std::int64_t>(255, (2 * a + area) / (2 * area)));
            }
        }
        if (y + 1 >= end) {
            break;
        }
        if (!tent) {
            std::int32_t const* old_row = horizontal(y - r);
            std::int32_t const* new_row = horizontal(y + r + 1);
            for (std::size_t i = 0; i < row_lanes; ++i) {
                total[i] += new_row[i] - old_row[i];
            }
            continue;
        }
        std::int32_t const* leaving = horizontal(y - r);
        std::int32_t const* crossing = horizontal(y + 1);
        std::int32_t const* entering = horizontal(y + r + 2);
        for (std::size_t i = 0; i < row_lanes; ++i) {
            // As within a row, total takes the old halves first; the crossing row then passes from
            // the right half to the left.
            total[i] += right[i] - left[i];
            left[i] += crossing[i] - leaving[i];
            right[i] += entering[i] - crossing[i];
        }
    }
}

} // namespace

void separable_blur_rows(
    PixelBuffer& destination, PixelBuffer const& source, int radius, bool tent, RowProgress const& progress)
{
    int const r = std::clamp(radius, 1, 128);
    // Without pixels the edge clamps would get an upper bound of -1, below their lower bound of 0.
    if (source.empty()) {
        return;
    }
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(destination);
    run_row_bands(in.height, progress,
        [&](int first, int end, RowTicker& ticker) { blur_band(out, in, r, tent, first, end, ticker); });
}

void separable_blur(PixelBuffer& destination, PixelBuffer const& source, int radius, bool tent, FilterProgress const* progress)
{
    separable_blur_rows(
        destination, source, std::clamp(radius, 1, 32), tent, RowProgress{progress, FilterProgressStage::blurring});
}

} // namespace velmor
