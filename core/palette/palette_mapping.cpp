#include "core/palette/palette_mapping.h"

#include "core/pixels/changed_pixel_bounds.h"
#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <array>
#include <vector>

namespace velmor {

namespace {

constexpr std::array<std::array<int, 4>, 4> bayer_4x4{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

constexpr std::array<std::array<int, 8>, 8> bayer_8x8{{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// The threshold centred on zero: -22..22 for 4x4, -23..23 for 8x8 (C++
// division truncates toward zero).
int ordered_offset(PaletteDither dither, int x, int y)
{
    if (dither == PaletteDither::ordered_4x4)
        return (96 * bayer_4x4[y % 4][x % 4] - 720) / 32;
    return (96 * bayer_8x8[y % 8][x % 8] - 3024) / 128;
}

std::uint8_t clamp_channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Writes the colour and the thresholded alpha, noting the pixel when any byte
// changed.
void store(std::uint8_t* p, int channels, RgbColor color, int alpha, int x, int y, ChangedPixelBounds& changed)
{
    bool differs = p[0] != color.r || p[1] != color.g || p[2] != color.b;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    if (channels >= 4) {
        differs = differs || p[3] != alpha;
        p[3] = static_cast<std::uint8_t>(alpha);
    }
    if (differs)
        changed.add(x, y);
}

// Maps rows [first_row, end_row) without error diffusion. `Channels` is the
// buffer's channel count when known at compile time (3 or 4, nearly every
// buffer), 0 otherwise. Everything the loop reads is held in locals: the
// pixel writes go through byte pointers, which may alias anything, and would
// otherwise make the compiler reload the lookup for every pixel.
template <int Channels>
void map_rows_pointwise(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither,
    unsigned char alpha_threshold, int first_row, int end_row, ChangedPixelBounds& changed)
{
    int const channels = Channels > 0 ? Channels : buffer.format().channels;
    int const width = buffer.width();
    bool const ordered = dither == PaletteDither::ordered_4x4 || dither == PaletteDither::ordered_8x8;
    std::uint8_t const* const cube = lut.cube.size() < PaletteLut::cube_cells ? nullptr : lut.cube.data();
    std::uint64_t const* const member_cells = lut.member_cells.data();
    PaletteKeySet const& members = lut.exact_keys;
    unsigned char const threshold = alpha_threshold;
    bool const translucent_entries = !lut.translucent_entries.empty();
    // Every index a cube cell can hold, resolved once: an index past the
    // palette's end takes its first colour.
    std::array<RgbColor, 256> by_index{};
    for (std::size_t i = 0; i < by_index.size(); ++i)
        by_index[i] = lut.colors[i < lut.colors.size() ? i : 0];
    for (int y = first_row; y < end_row; ++y) {
        std::uint8_t* p = buffer.row(y).data();
        int first_changed = INT_MAX;
        int last_changed = -1;
        for (int x = 0; x < width; ++x, p += channels) {
            if (channels >= 4 && translucent_entries && lut.holds_translucent(p[0], p[1], p[2], p[3]))
                continue;
            if (channels >= 4 && p[3] < threshold) {
                // Below the threshold: transparent, keeping its colour.
                if (p[3] != 0) {
                    p[3] = 0;
                    first_changed = std::min(first_changed, x);
                    last_changed = x;
                }
                continue;
            }
            std::uint8_t r = p[0];
            std::uint8_t g = p[1];
            std::uint8_t b = p[2];
            if (ordered) {
                int const offset = ordered_offset(dither, x, y);
                r = clamp_channel(r + offset);
                g = clamp_channel(g + offset);
                b = clamp_channel(b + offset);
            }
            // PaletteLut::snap, on the locals.
            std::size_t const cell = PaletteLut::cube_cell(r, g, b);
            RgbColor snapped{r, g, b};
            if ((member_cells[cell / 64] >> (cell % 64) & 1) == 0 || !members.contains(palette_color_key(snapped)))
                snapped = by_index[cube == nullptr ? 0 : cube[cell]];
            bool differs = false;
            if constexpr (Channels == 4) {
                // The whole pixel at once: opaque in the snapped colour.
                std::array<std::uint8_t, 4> const mapped{snapped.r, snapped.g, snapped.b, 255};
                differs = std::memcmp(p, mapped.data(), mapped.size()) != 0;
                std::memcpy(p, mapped.data(), mapped.size());
            } else {
                differs = p[0] != snapped.r || p[1] != snapped.g || p[2] != snapped.b;
                p[0] = snapped.r;
                p[1] = snapped.g;
                p[2] = snapped.b;
                if (channels >= 4) {
                    differs = differs || p[3] != 255;
                    p[3] = 255;
                }
            }
            if (differs) {
                first_changed = std::min(first_changed, x);
                last_changed = x;
            }
        }
        if (last_changed >= 0)
            changed.add_run(first_changed, last_changed, y);
    }
}

class PixelMapper {
public:
    PixelMapper(PixelBuffer& buffer, PaletteLut const& lut, unsigned char alpha_threshold)
        : buffer_(buffer)
        , lut_(lut)
        , channels_(buffer.format().channels)
        , threshold_(alpha_threshold)
    {
    }

    Rect map(PaletteDither dither)
    {
        if (dither == PaletteDither::floyd_steinberg)
            map_error_diffused();
        else
            map_pointwise(dither);
        return changed_.rect();
    }

private:
    // A pixel under the alpha threshold becomes transparent and keeps its colour.
    bool settle_if_transparent(std::uint8_t* p, int x, int y)
    {
        if (channels_ < 4)
            return false;
        // A translucent entry's own pixel is already where it belongs.
        if (lut_.holds_translucent(p[0], p[1], p[2], p[3]))
            return true;
        if (p[3] >= threshold_)
            return false;
        if (p[3] != 0) {
            p[3] = 0;
            changed_.add(x, y);
        }
        return true;
    }

    void map_pointwise(PaletteDither dither)
    {
        map_palette_rows_pointwise(buffer_, lut_, dither, threshold_, 0, buffer_.height(), changed_);
    }

    // Serpentine Floyd-Steinberg in integers: errors are kept scaled by 16.
    void map_error_diffused()
    {
        int const width = buffer_.width();
        using Error = std::array<int, 3>;
        std::vector<Error> current(static_cast<std::size_t>(width), Error{});
        std::vector<Error> next(static_cast<std::size_t>(width), Error{});
        auto spread = [width](std::vector<Error>& row, int x, Error const& error, int weight) {
            if (x < 0 || x >= width)
                return;
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x)][c] += error[c] * weight;
        };

        for (int y = 0; y < buffer_.height(); ++y) {
            std::fill(next.begin(), next.end(), Error{});
            int const d = y % 2 == 0 ? 1 : -1;
            std::uint8_t* row = buffer_.row(y).data();
            for (int i = 0; i < width; ++i) {
                int const x = d > 0 ? i : width - 1 - i;
                std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels_);
                if (settle_if_transparent(p, x, y))
                    continue;
                Error const& received = current[static_cast<std::size_t>(x)];
                std::array<int, 3> value{};
                for (int c = 0; c < 3; ++c)
                    value[c] = clamp_channel(p[c] + received[c] / 16);
                RgbColor const snapped = lut_.snap(static_cast<std::uint8_t>(value[0]),
                                                   static_cast<std::uint8_t>(value[1]),
                                                   static_cast<std::uint8_t>(value[2]));
                Error const error{value[0] - snapped.r, value[1] - snapped.g, value[2] - snapped.b};
                store(p, channels_, snapped, 255, x, y, changed_);
                spread(current, x + d, error, 7);
                spread(next, x + d, error, 1);
                spread(next, x - d, error, 3);
                spread(next, x, error, 5);
            }
            std::swap(current, next);
        }
    }

    PixelBuffer& buffer_;
    PaletteLut const& lut_;
    int channels_;
    unsigned char threshold_;
    ChangedPixelBounds changed_;
};

} // namespace

void map_palette_rows_pointwise(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither,
    unsigned char alpha_threshold, int first_row, int end_row, ChangedPixelBounds& changed)
{
    if (lut.colors.empty() || buffer.empty() || buffer.format().channels < 3)
        return;
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, buffer.height());
    switch (buffer.format().channels) {
    case 3:
        map_rows_pointwise<3>(buffer, lut, dither, alpha_threshold, first_row, end_row, changed);
        break;
    case 4:
        map_rows_pointwise<4>(buffer, lut, dither, alpha_threshold, first_row, end_row, changed);
        break;
    default:
        map_rows_pointwise<0>(buffer, lut, dither, alpha_threshold, first_row, end_row, changed);
        break;
    }
}

Rect apply_palette_to_pixels(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither,
                             unsigned char alpha_threshold)
{
    if (lut.colors.empty() || buffer.empty() || buffer.format().channels < 3)
        return Rect{};
    return PixelMapper(buffer, lut, alpha_threshold).map(dither);
}

bool pixels_are_palette_clean(PixelBuffer const& buffer, PaletteLut const& lut)
{
    if (lut.colors.empty())
        return false;
    int const channels = buffer.format().channels;
    if (channels < 3)
        return true;
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t const* p = buffer.row(y).data();
        for (int x = 0; x < buffer.width(); ++x, p += channels) {
            if (channels >= 4) {
                if (p[3] == 0 || lut.holds_translucent(p[0], p[1], p[2], p[3]))
                    continue;
                if (p[3] != 255)
                    return false;
            }
            if (!lut.contains(RgbColor{p[0], p[1], p[2]}))
                return false;
        }
    }
    return true;
}

} // namespace velmor
