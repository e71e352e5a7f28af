/*
 * Resamples pixel buffers by nearest neighbour, bilinear or one of two cubic kernels.
 * resample_pixel_rows() picks the routine from the method and the source's bit depth; each routine
 * first works out which source columns and rows feed each target column and row, then writes just
 * the rows asked for. Those tables depend on the full target size and not on the band, so bands
 * filled on different threads join without a seam. The routines keep their working data local and
 * share only the source, which they read. Source and target must have the same pixel format.
 */
#include "core/transform/pixel_resample.h"

#include "core/pixels/blend_mode.h"
#include "core/transform/document_transform_support.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmor {
namespace {

// Where one target row or column samples the source: the two neighbouring
// source indices and the weight of the second.
struct BilinearTap {
    int first = 0;
    // Equals `first` at the far edge, where there is no further pixel to blend with.
    int second = 0;
    double weight = 0.0;
    double complement = 1.0;
};

// Needs a source_extent of at least 1, or the clamps below would have an upper limit under their
// lower one.
std::vector<BilinearTap> bilinear_taps(int source_extent, int target_extent)
{
    std::vector<BilinearTap> taps(static_cast<std::size_t>(target_extent));
    int const last = source_extent - 1;
    for (int i = 0; i < target_extent; ++i) {
        // Pixel centres are matched, not left edges. From 4 to 2 pixels, target 0 gives s = 0.5
        // and so averages sources 0 and 1. From 2 to 4, target 0 gives s = -0.25: the index is
        // clamped to 0 and the weight to 0, so the edge pixel is taken as it is.
        double const s = (i + 0.5) * source_extent / target_extent - 0.5;
        int const first = std::clamp(static_cast<int>(std::floor(s)), 0, last);
        BilinearTap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = first;
        tap.second = std::clamp(first + 1, 0, last);
        tap.weight = std::clamp(s - first, 0.0, 1.0);
        tap.complement = 1.0 - tap.weight;
    }
    return taps;
}

// clamp_byte for what a convex blend of bytes gives (0 to 255, never NaN),
// kept inline: it runs once per channel of every target pixel.
inline std::uint8_t interpolated_byte(float value)
{
    if (value >= 254.5f) {
        return 255;
    }
    // Truncation equals rounding down as the value is never negative: 127.4 gives 127, and 127.5
    // gives 128.
    int const whole = static_cast<int>(value);
    return static_cast<std::uint8_t>(value - float(whole) >= 0.5f ? whole + 1 : whole);
}

// `Channels` fixes the common pixel sizes at compile time; 0 reads it from the buffer.
template <std::size_t Channels>
void resample_bilinear_8bit(PixelBuffer const& source, ResampleTarget const& target)
{
    std::size_t const channels = Channels == 0 ? source.format().channels : Channels;
    std::size_t const stride = std::size_t(target.width) * channels;
    std::vector<BilinearTap> const columns = bilinear_taps(source.width(), target.width);
    std::vector<BilinearTap> const rows = bilinear_taps(source.height(), target.height);
    // Byte offsets of each column's two source pixels, so the inner loop only adds.
    std::vector<std::size_t> first_offsets(columns.size());
    std::vector<std::size_t> second_offsets(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        first_offsets[i] = std::size_t(columns[i].first) * channels;
        second_offsets[i] = std::size_t(columns[i].second) * channels;
    }
    for (int y = target.first_row; y < target.end_row; ++y) {
        BilinearTap const& row_tap = rows[static_cast<std::size_t>(y)];
        std::uint8_t const* upper = source.row(row_tap.first).data();
        std::uint8_t const* lower = source.row(row_tap.second).data();
        double const fy = row_tap.weight;
        double const gy = row_tap.complement;
        // target.bytes is the start of the whole buffer, not of the band, so y counts from the top
        // of the target.
        std::uint8_t* out = target.bytes + std::size_t(y) * stride;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            double const fx = columns[x].weight;
            double const gx = columns[x].complement;
            std::uint8_t const* p00 = upper + first_offsets[x];
            std::uint8_t const* p10 = upper + second_offsets[x];
            std::uint8_t const* p01 = lower + first_offsets[x];
            std::uint8_t const* p11 = lower + second_offsets[x];
            for (std::size_t c = 0; c < channels; ++c) {
                // Blends along both rows first, then between them: with 0 and 100 above, 100 and
                // 200 below, fx = 0.25 and fy = 0.5, the rows give 25 and 125 and the result is
                // 75.
                double const value = (p00[c] * gx + p10[c] * fx) * gy + (p01[c] * gx + p11[c] * fx) * fy;
                *out++ = interpolated_byte(static_cast<float>(value));
            }
        }
    }
}

int nearest_source_index(int target_index, int source_extent, int target_extent)
{
    // Rounds down from the pixel's left or top edge: 4 to 2 pixels picks sources 0 and 2, and 2 to
    // 4 picks 0, 0, 1, 1. The product is formed in 64 bits because two large extents can overflow
    // an int.
    std::int64_t const index = std::int64_t{target_index} * source_extent / target_extent;
    return static_cast<int>(std::min<std::int64_t>(index, source_extent - 1));
}

// Copies whole pixels without looking at their samples, so it works for any bit depth.
void resample_nearest(PixelBuffer const& source, ResampleTarget const& target)
{
    std::size_t const pixel_bytes = bytes_per_pixel(source.format());
    std::size_t const stride = std::size_t(target.width) * pixel_bytes;
    std::vector<std::size_t> column_offsets(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        column_offsets[static_cast<std::size_t>(x)]
            = std::size_t(nearest_source_index(x, source.width(), target.width)) * pixel_bytes;
    }
    for (int y = target.first_row; y < target.end_row; ++y) {
        std::uint8_t const* in = source.row(nearest_source_index(y, source.height(), target.height)).data();
        std::uint8_t* out = target.bytes + std::size_t(y) * stride;
        for (std::size_t offset : column_offsets) {
            std::memcpy(out, in + offset, pixel_bytes);
            out += pixel_bytes;
        }
    }
}

// One target row or column of a cubic resample: the source indices it
// reads (clamped at the edges) and their weights, summing to 1.
struct CubicTaps {
    // The lists of all targets lie end to end in `indices` and `weights`; target i owns the
    // `count[i]` entries that start at `first[i]`.
    std::vector<int> first;      // per target index, into `indices`
    std::vector<int> count;      // per target index
    std::vector<int> indices;    // source indices
    std::vector<double> weights; // one per source index
};

// Keys' cubic convolution with a = -0.75: sharper than Catmull-Rom.
double sharper_kernel(double x)
{
    constexpr double a = -0.75;
    x = std::abs(x);
    if (x < 1.0) {
        // Gives 1 at distance 0 and 0 at distance 1, so at an unchanged size each pixel depends on
        // itself alone. Halfway between two pixels the four weights are -0.09375, 0.59375, 0.59375
        // and -0.09375.
        return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    }
    if (x < 2.0) {
        return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
    }
    return 0.0;
}

// Mitchell and Netravali's cubic with B = C = 1/3: little ringing or blur.
double smoother_kernel(double x)
{
    constexpr double b = 1.0 / 3.0;
    constexpr double c = 1.0 / 3.0;
    x = std::abs(x);
    // Unlike the sharper kernel this one is not 0 at distance 1: it gives 8/9 at 0 and 1/18 at 1,
    // so even an unchanged size is softened slightly.
    if (x < 1.0) {
        return ((12.0 - 9.0 * b - 6.0 * c) * x * x * x + (-18.0 + 12.0 * b + 6.0 * c) * x * x + (6.0 - 2.0 * b))
            / 6.0;
    }
    if (x < 2.0) {
        return ((-b - 6.0 * c) * x * x * x + (6.0 * b + 30.0 * c) * x * x + (-12.0 * b - 48.0 * c) * x
                   + (8.0 * b + 24.0 * c))
            / 6.0;
    }
    return 0.0;
}

// From 8 to 4 pixels, scale and stretch are 2 and radius is 4. Target 0 has its centre at 0.5 and
// reads sources -3 to 4, eight taps, of which -3 to -1 are clamped to pixel 0. When enlarging,
// stretch stays 1 and at most four sources are read.
CubicTaps cubic_taps(int source_extent, int target_extent, double (*kernel)(double))
{
    CubicTaps taps;
    double const scale = double(source_extent) / target_extent;
    double const stretch = std::max(scale, 1.0); // a reduction widens the kernel
    double const radius = 2.0 * stretch;
    taps.first.resize(static_cast<std::size_t>(target_extent));
    taps.count.resize(static_cast<std::size_t>(target_extent));
    for (int i = 0; i < target_extent; ++i) {
        double const centre = (i + 0.5) * scale - 0.5;
        // The + 1 leaves out a source exactly one radius below the centre, where the kernel is 0
        // anyway.
        int const low = static_cast<int>(std::floor(centre - radius)) + 1;
        int const high = static_cast<int>(std::floor(centre + radius));
        std::size_t const start = taps.indices.size();
        double sum = 0.0;
        for (int s = low; s <= high; ++s) {
            double const weight = kernel((s - centre) / stretch);
            if (weight == 0.0) {
                continue;
            }
            // Clamping repeats the edge pixel, so one index can occur several times in a list,
            // each time with its own weight.
            taps.indices.push_back(std::clamp(s, 0, source_extent - 1));
            taps.weights.push_back(weight);
            sum += weight;
        }
        // Sampled kernel weights need not add up to 1, above all when stretched; dividing by their
        // sum keeps a flat area at its own value.
        if (sum != 0.0) {
            for (std::size_t k = start; k < taps.weights.size(); ++k) {
                taps.weights[k] /= sum;
            }
        }
        taps.first[static_cast<std::size_t>(i)] = static_cast<int>(start);
        taps.count[static_cast<std::size_t>(i)] = static_cast<int>(taps.indices.size() - start);
    }
    return taps;
}

std::uint8_t cubic_byte(double value)
{
    // The kernels have negative weights, so next to a strong edge the sum can fall below 0 or rise
    // above 255; without the clamp the byte would wrap round.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Separable: each target row sums the source rows its taps name, each first
// resampled along the row. With an alpha channel (the fourth of four or
// more), colour is summed weighted by alpha and divided by the summed alpha
// at the end.
void resample_cubic_8bit(PixelBuffer const& source, ResampleTarget const& target, double (*kernel)(double))
{
    std::size_t const channels = source.format().channels;
    bool const weighted = channels >= 4;
    CubicTaps const columns = cubic_taps(source.width(), target.width, kernel);
    CubicTaps const rows = cubic_taps(source.height(), target.height, kernel);
    std::size_t const stride = std::size_t(target.width) * channels;
    // Each source row is resampled along the row once and kept while the
    // target rows that read it go by: their windows only move down, and none
    // is wider than the widest tap list.
    int const ring = std::max(1, *std::max_element(rows.count.begin(), rows.count.end()));
    // Source row r lives in slot r % ring: with a ring of 4, row 6 takes the slot of row 2. Two
    // rows of one window that met in a slot would only cost a repeat, as each line is added to the
    // sum before the next is asked for.
    std::vector<double> lines(std::size_t(ring) * stride);
    // No source row is -1, so the first use of a slot always fills it.
    std::vector<int> held(std::size_t(ring), -1);
    auto const line_of = [&](int source_row) -> double const* {
        std::size_t const slot = std::size_t(source_row % ring);
        double* line = lines.data() + slot * stride;
        if (held[slot] == source_row) {
            return line;
        }
        held[slot] = source_row;
        std::uint8_t const* in = source.row(source_row).data();
        for (int x = 0; x < target.width; ++x) {
            double* out = line + std::size_t(x) * channels;
            std::fill(out, out + channels, 0.0);
            int const first = columns.first[static_cast<std::size_t>(x)];
            for (int j = 0; j < columns.count[static_cast<std::size_t>(x)]; ++j) {
                std::size_t const column_tap = static_cast<std::size_t>(first + j);
                std::uint8_t const* px = in + std::size_t(columns.indices[column_tap]) * channels;
                double const w = columns.weights[column_tap];
                // Keeps hidden colour out of the result. An opaque red of 255 and a fully
                // transparent 0 at weights of 0.5 sum to 32512.5 for colour and 127.5 for alpha,
                // and the quotient is 255; plain averaging would have darkened it to 128. Alpha
                // itself and channels past the fourth take the plain weight.
                double const colour_weight = weighted ? w * px[3] : w;
                for (std::size_t c = 0; c < channels; ++c) {
                    out[c] += px[c] * (weighted && c < 3 ? colour_weight : w);
                }
            }
        }
        return line;
    };
    std::vector<double> sum(stride);
    for (int y = target.first_row; y < target.end_row; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0);
        int const first_row_tap = rows.first[static_cast<std::size_t>(y)];
        for (int k = 0; k < rows.count[static_cast<std::size_t>(y)]; ++k) {
            std::size_t const tap = static_cast<std::size_t>(first_row_tap + k);
            double const* line = line_of(rows.indices[tap]);
            double const row_weight = rows.weights[tap];
            for (std::size_t i = 0; i < stride; ++i) {
                sum[i] += line[i] * row_weight;
            }
        }
        std::uint8_t* out = target.bytes + std::size_t(y) * stride;
        for (int x = 0; x < target.width; ++x) {
            double const* px = sum.data() + std::size_t(x) * channels;
            std::uint8_t* to = out + std::size_t(x) * channels;
            // The unrounded, unclamped alpha sum, because the colour sums were built with the same
            // weights; without an alpha channel the value goes unused.
            double const alpha = weighted ? px[3] : 255.0;
            for (std::size_t c = 0; c < channels; ++c) {
                if (weighted && c < 3) {
                    // A sum below 0.5 rounds to alpha 0, so the colour becomes 0 instead of being
                    // divided by something near zero or, through negative weights, below it.
                    to[c] = alpha > 0.5 ? cubic_byte(px[c] / alpha) : 0;
                } else {
                    to[c] = cubic_byte(px[c]);
                }
            }
        }
    }
}

} // namespace

void resample_pixel_rows(PixelBuffer const& source, ResampleTarget const& target, ResampleMethod method)
{
    // The routines rely on this check: an empty source has no last index to clamp to, and a target
    // without extent would mean dividing by 0.
    if (source.empty() || target.width <= 0 || target.height <= 0 || target.first_row >= target.end_row) {
        return;
    }
    bool const eight_bit = source.format().bit_depth == BitDepth::bits_8;
    // The bilinear and cubic routines treat each byte as one sample, so deeper formats fall back
    // to nearest neighbour whatever the method.
    if (method == ResampleMethod::nearest_neighbor || !eight_bit) {
        resample_nearest(source, target);
        return;
    }
    if (method == ResampleMethod::bicubic_sharper || method == ResampleMethod::bicubic_smoother) {
        resample_cubic_8bit(
            source, target, method == ResampleMethod::bicubic_sharper ? &sharper_kernel : &smoother_kernel);
        return;
    }
    // Bilinear is what remains for any other method value; a channel count without its own case
    // runs the same code with the count read at run time.
    switch (source.format().channels) {
    case 1:
        resample_bilinear_8bit<1>(source, target);
        break;
    case 3:
        resample_bilinear_8bit<3>(source, target);
        break;
    case 4:
        resample_bilinear_8bit<4>(source, target);
        break;
    default:
        resample_bilinear_8bit<0>(source, target);
        break;
    }
}

// Fills the whole target as a single band on the calling thread. A negative size counts as 0, and
// an empty source returns the new buffer without resampling into it.
PixelBuffer resample_pixel_buffer(PixelBuffer const& source, int width, int height, ResampleMethod method)
{
    PixelBuffer target = detail::new_pixel_buffer(std::max(width, 0), std::max(height, 0), source.format());
    if (target.empty() || source.empty()) {
        return target;
    }
    resample_pixel_rows(
        source, ResampleTarget{target.data().data(), target.width(), target.height(), 0, target.height()}, method);
    return target;
}

} // namespace velmor
