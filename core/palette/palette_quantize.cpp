#include "core/palette/palette_quantize.h"

#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmor {

namespace {

unsigned long capped(unsigned long n)
{
    return std::min<unsigned long>(n, max_palette_colors);
}

std::uint8_t channel_of(RgbColor c, int channel)
{
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

struct ColorBox {
    std::vector<PaletteColorCount> counts;
    std::uint64_t total = 0;
    std::array<int, 3> least{};
    std::array<int, 3> greatest{};

    explicit ColorBox(std::vector<PaletteColorCount> box_counts)
        : counts(std::move(box_counts))
    {
        if (counts.empty())
            throw std::runtime_error("Cannot quantize an empty color box");
        least = {255, 255, 255};
        greatest = {0, 0, 0};
        for (PaletteColorCount const& entry : counts) {
            total += entry.count;
            for (int c = 0; c < 3; ++c) {
                least[c] = std::min<int>(least[c], channel_of(entry.color, c));
                greatest[c] = std::max<int>(greatest[c], channel_of(entry.color, c));
            }
        }
    }

    int range(int channel) const { return greatest[channel] - least[channel]; }
    int largest_range() const { return std::max({range(0), range(1), range(2)}); }

    int split_axis() const
    {
        if (range(0) >= range(1) && range(0) >= range(2))
            return 0;
        return range(1) < range(2) ? 2 : 1;
    }

    // The count-weighted mean, rounded to nearest with halves up. A box whose
    // counts are all zero says nothing about weights, so its colours count
    // alike rather than collapsing to black.
    RgbColor mean() const
    {
        bool const unweighted = total == 0;
        std::uint64_t const m = unweighted ? counts.size() : total;
        std::array<std::uint64_t, 3> sums{};
        for (PaletteColorCount const& entry : counts) {
            std::uint64_t const weight = unweighted ? 1 : entry.count;
            for (int c = 0; c < 3; ++c)
                sums[c] += channel_of(entry.color, c) * weight;
        }
        auto average = [m](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + m / 2) / m); };
        return RgbColor{average(sums[0]), average(sums[1]), average(sums[2])};
    }
};

// The box to split next: the largest channel range, then the larger total,
// then the earlier box; null when no box has two colours.
ColorBox* box_to_split(std::vector<ColorBox>& boxes)
{
    ColorBox* chosen = nullptr;
    for (ColorBox& box : boxes) {
        if (box.counts.size() < 2)
            continue;
        if (chosen == nullptr || box.largest_range() > chosen->largest_range()
            || (box.largest_range() == chosen->largest_range() && box.total > chosen->total))
            chosen = &box;
    }
    return chosen;
}

// The counts ordered by the axis channel, then by colour key: stable LSD
// radix passes over blue, green, red and last the axis channel, the same
// order as a comparison sort on (channel, key) and far cheaper on the
// million colours of a photograph.
std::vector<PaletteColorCount> sorted_along(std::vector<PaletteColorCount> const& counts, int axis)
{
    std::vector<PaletteColorCount> from = counts;
    std::vector<PaletteColorCount> to(from.size());
    for (int channel : {2, 1, 0, axis}) {
        std::array<std::size_t, 257> starts{};
        for (PaletteColorCount const& entry : from)
            ++starts[std::size_t(channel_of(entry.color, channel)) + 1];
        if (starts[std::size_t(channel_of(from.front().color, channel)) + 1] == from.size())
            continue; // one value throughout: the pass would keep the order
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        for (PaletteColorCount const& entry : from)
            to[starts[channel_of(entry.color, channel)]++] = entry;
        from.swap(to);
    }
    return from;
}

// Splits at the count median along the widest axis; the lower part stays in
// `box`, the upper part is returned.
std::vector<PaletteColorCount> split_box(ColorBox& box)
{
    int const axis = box.split_axis();
    std::vector<PaletteColorCount> sorted = sorted_along(box.counts, axis);

    std::uint64_t const half = std::max<std::uint64_t>(box.total / 2, 1);
    std::size_t lower_size = 0;
    std::uint64_t sum = 0;
    while (lower_size < sorted.size() - 1) {
        sum += sorted[lower_size].count;
        ++lower_size;
        if (sum >= half)
            break;
    }
    std::vector<PaletteColorCount> upper(sorted.begin() + static_cast<std::ptrdiff_t>(lower_size), sorted.end());
    sorted.resize(lower_size);
    box = ColorBox(std::move(sorted));
    return upper;
}

std::vector<RgbColor> colors_of(std::vector<PaletteColorCount> const& counts)
{
    std::vector<RgbColor> palette;
    palette.reserve(counts.size());
    for (PaletteColorCount const& entry : counts)
        palette.push_back(entry.color);
    return palette;
}

} // namespace

std::vector<PaletteColorCount> collect_color_counts(PixelBuffer const& buffer, unsigned char alpha_threshold)
{
    int const channels = buffer.format().channels;
    if (channels < 3)
        return {};
    bool const skip_transparent = alpha_threshold != 0 && channels >= 4;
    // Keys sorted by an LSD radix sort and counted in runs: the same result
    // as a hash map of counts, several times faster on photo-sized buffers.
    std::vector<std::uint32_t> keys;
    keys.reserve(std::size_t(buffer.width()) * std::size_t(std::max(buffer.height(), 0)));
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t const* p = buffer.row(y).data();
        for (int x = 0; x < buffer.width(); ++x, p += channels) {
            if (skip_transparent && p[3] < alpha_threshold)
                continue;
            keys.push_back(palette_color_key(RgbColor{p[0], p[1], p[2]}));
        }
    }
    std::vector<std::uint32_t> scratch(keys.size());
    for (int shift = 0; shift < 24; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (std::uint32_t key : keys)
            ++starts[((key >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        for (std::uint32_t key : keys)
            scratch[starts[(key >> shift) & 0xFF]++] = key;
        keys.swap(scratch);
    }
    std::vector<PaletteColorCount> counts;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end] == keys[i])
            ++end;
        counts.push_back(PaletteColorCount{palette_color_from_key(keys[i]), end - i});
        i = end;
    }
    return counts;
}

std::vector<RgbColor> median_cut_palette(std::vector<PaletteColorCount> const& counts, unsigned long n)
{
    n = capped(n);
    if (n == 0 || counts.empty())
        return {};
    std::vector<ColorBox> boxes;
    boxes.reserve(n);
    boxes.emplace_back(counts);
    while (boxes.size() < n) {
        ColorBox* chosen = box_to_split(boxes);
        if (chosen == nullptr)
            break;
        std::vector<PaletteColorCount> upper = split_box(*chosen);
        boxes.emplace_back(std::move(upper)); // `chosen` may dangle from here on
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](ColorBox const& a, ColorBox const& b) {
        return palette_color_key(a.counts.front().color) < palette_color_key(b.counts.front().color);
    });
    std::vector<RgbColor> palette;
    palette.reserve(boxes.size());
    for (ColorBox const& box : boxes)
        palette.push_back(box.mean());
    return palette;
}

std::optional<std::vector<RgbColor>> exact_palette_from_pixels(PixelBuffer const& buffer, unsigned long max_colors,
                                                               unsigned char alpha_threshold)
{
    std::vector<PaletteColorCount> const counts = collect_color_counts(buffer, alpha_threshold);
    if (counts.empty() || counts.size() > capped(max_colors))
        return std::nullopt;
    return colors_of(counts);
}

std::vector<RgbColor> quantize_to_palette(PixelBuffer const& buffer, unsigned long n, unsigned char alpha_threshold)
{
    n = std::clamp<unsigned long>(n, 1, max_palette_colors);
    std::vector<PaletteColorCount> const counts = collect_color_counts(buffer, alpha_threshold);
    if (!counts.empty() && counts.size() <= n)
        return colors_of(counts);
    return median_cut_palette(counts, n);
}

} // namespace velmor
