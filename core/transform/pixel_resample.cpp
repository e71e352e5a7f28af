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
    int second = 0;
    double weight = 0.0;
    double complement = 1.0;
};

std::vector<BilinearTap> bilinear_taps(int source_extent, int target_extent)
{
    std::vector<BilinearTap> taps(static_cast<std::size_t>(target_extent));
    int const last = source_extent - 1;
    for (int i = 0; i < target_extent; ++i) {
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
        std::uint8_t* out = target.bytes + std::size_t(y) * stride;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            double const fx = columns[x].weight;
            double const gx = columns[x].complement;
            std::uint8_t const* p00 = upper + first_offsets[x];
            std::uint8_t const* p10 = upper + second_offsets[x];
            std::uint8_t const* p01 = lower + first_offsets[x];
            std::uint8_t const* p11 = lower + second_offsets[x];
            for (std::size_t c = 0; c < channels; ++c) {
                double const value = (p00[c] * gx + p10[c] * fx) * gy + (p01[c] * gx + p11[c] * fx) * fy;
                *out++ = interpolated_byte(static_cast<float>(value));
            }
        }
    }
}

int nearest_source_index(int target_index, int source_extent, int target_extent)
{
    std::int64_t const index = std::int64_t{target_index} * source_extent / target_extent;
    return static_cast<int>(std::min<std::int64_t>(index, source_extent - 1));
}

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

} // namespace

void resample_pixel_rows(PixelBuffer const& source, ResampleTarget const& target)
{
    if (source.empty() || target.width <= 0 || target.height <= 0 || target.first_row >= target.end_row) {
        return;
    }
    if (source.format().bit_depth == BitDepth::bits_8) {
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
    } else {
        resample_nearest(source, target);
    }
}

PixelBuffer resample_pixel_buffer(PixelBuffer const& source, int width, int height)
{
    PixelBuffer target = detail::new_pixel_buffer(std::max(width, 0), std::max(height, 0), source.format());
    if (target.empty() || source.empty()) {
        return target;
    }
    resample_pixel_rows(source, ResampleTarget{target.data().data(), target.width(), target.height(), 0, target.height()});
    return target;
}

} // namespace velmor
