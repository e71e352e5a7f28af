#include "core/palette/palette_quantize.h"

#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>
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

// A box of the median cut: a range of the shared entry array, in no
// particular order. A split needs only how the box's pixel weight spreads
// along one channel, plus the key order among the colours that share the
// median's channel value, so a box is partitioned in place instead of being
// sorted whole. `front` is the box's first colour in the order of its last
// split (channel value, then key), which orders the final palette.
struct ColorBox {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint64_t total = 0;
    std::array<int, 3> least{};
    std::array<int, 3> greatest{};
    RgbColor front{};

    std::size_t size() const { return end - begin; }
    int range(int channel) const { return greatest[channel] - least[channel]; }
    int largest_range() const { return std::max({range(0), range(1), range(2)}); }

    int split_axis() const
    {
        if (range(0) >= range(1) && range(0) >= range(2))
            return 0;
        return range(1) < range(2) ? 2 : 1;
    }
};

// Totals and channel bounds of entries[begin, end), and its first colour by
// (axis channel, key); axis -1 keeps `front` as it is.
ColorBox make_box(std::vector<PaletteColorCount> const& entries, std::size_t begin, std::size_t end, int axis, RgbColor front)
{
    if (begin >= end)
        throw std::runtime_error("Cannot quantize an empty color box");
    ColorBox box;
    box.begin = begin;
    box.end = end;
    box.least = {255, 255, 255};
    box.greatest = {0, 0, 0};
    box.front = front;
    std::uint64_t best = ~std::uint64_t{0};
    for (std::size_t i = begin; i < end; ++i) {
        PaletteColorCount const& entry = entries[i];
        box.total += entry.count;
        for (int c = 0; c < 3; ++c) {
            box.least[c] = std::min<int>(box.least[c], channel_of(entry.color, c));
            box.greatest[c] = std::max<int>(box.greatest[c], channel_of(entry.color, c));
        }
        if (axis >= 0) {
            std::uint64_t const order = std::uint64_t{channel_of(entry.color, axis)} << 24 | palette_color_key(entry.color);
            if (order < best) {
                best = order;
                box.front = entry.color;
            }
        }
    }
    return box;
}

// The count-weighted mean, rounded to nearest with halves up. A box whose
// counts are all zero says nothing about weights, so its colours count alike
// rather than collapsing to black.
RgbColor box_mean(std::vector<PaletteColorCount> const& entries, ColorBox const& box)
{
    bool const unweighted = box.total == 0;
    std::uint64_t const m = unweighted ? box.size() : box.total;
    std::array<std::uint64_t, 3> sums{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        std::uint64_t const weight = unweighted ? 1 : entries[i].count;
        for (int c = 0; c < 3; ++c)
            sums[c] += channel_of(entries[i].color, c) * weight;
    }
    auto average = [m](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + m / 2) / m); };
    return RgbColor{average(sums[0]), average(sums[1]), average(sums[2])};
}

// The box to split next: the largest channel range, then the larger total,
// then the earlier box; -1 when no box has two colours.
std::ptrdiff_t box_to_split(std::vector<ColorBox> const& boxes)
{
    std::ptrdiff_t chosen = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ColorBox const& box = boxes[i];
        if (box.size() < 2)
            continue;
        ColorBox const* best = chosen < 0 ? nullptr : &boxes[static_cast<std::size_t>(chosen)];
        if (best == nullptr || box.largest_range() > best->largest_range()
            || (box.largest_range() == best->largest_range() && box.total > best->total))
            chosen = static_cast<std::ptrdiff_t>(i);
    }
    return chosen;
}

// Splits at the count median along the widest axis: in the box's colours
// ordered by (axis channel, key), the lower part is the shortest prefix whose
// counts reach half the total, but at least one colour and never all. The
// lower part stays in `box`; the upper part is returned.
ColorBox split_box(std::vector<PaletteColorCount>& entries, ColorBox& box)
{
    int const axis = box.split_axis();
    std::array<std::uint64_t, 256> weights{};
    std::array<std::size_t, 256> members{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        std::uint8_t const value = channel_of(entries[i].color, axis);
        weights[value] += entries[i].count;
        ++members[value];
    }
    std::size_t const n = box.size();
    std::uint64_t const half = std::max<std::uint64_t>(box.total / 2, 1);
    std::size_t lower_size = 0;
    std::uint64_t sum = 0;
    int cut_value = 0;
    // Whole channel values are taken while neither the half is reached nor
    // the last colour would be; the value where either happens is walked
    // colour by colour in key order.
    for (; cut_value < 255; ++cut_value) {
        std::size_t const m = members[static_cast<std::size_t>(cut_value)];
        if (m == 0)
            continue;
        if (sum + weights[static_cast<std::size_t>(cut_value)] >= half || lower_size + m >= n)
            break;
        sum += weights[static_cast<std::size_t>(cut_value)];
        lower_size += m;
    }
    auto const first = entries.begin() + static_cast<std::ptrdiff_t>(box.begin);
    auto const last = entries.begin() + static_cast<std::ptrdiff_t>(box.end);
    auto const below = [axis, cut_value](PaletteColorCount const& e) { return channel_of(e.color, axis) < cut_value; };
    auto const at = [axis, cut_value](PaletteColorCount const& e) { return channel_of(e.color, axis) == cut_value; };
    auto const at_begin = std::partition(first, last, below);
    auto const at_end = std::partition(at_begin, last, at);
    std::sort(at_begin, at_end, [](PaletteColorCount const& a, PaletteColorCount const& b) {
        return palette_color_key(a.color) < palette_color_key(b.color);
    });
    for (auto it = at_begin; it != at_end && lower_size < n - 1; ++it) {
        sum += it->count;
        ++lower_size;
        if (sum >= half)
            break;
    }
    std::size_t const cut = box.begin + lower_size;
    ColorBox upper = make_box(entries, cut, box.end, axis, RgbColor{});
    box = make_box(entries, box.begin, cut, axis, RgbColor{});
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

namespace {

// Counts in one slot per RGB colour (64 MiB): on photo-sized buffers one
// increment per pixel and one walk over the slots beat sorting the keys,
// which moves every pixel's key three times.
std::vector<PaletteColorCount> count_colors_in_slots(PixelBuffer const& buffer, bool skip_transparent,
    unsigned char alpha_threshold)
{
    int const channels = buffer.format().channels;
    std::vector<std::uint32_t> slots(std::size_t{1} << 24, 0);
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t const* p = buffer.row(y).data();
        for (int x = 0; x < buffer.width(); ++x, p += channels) {
            if (skip_transparent && p[3] < alpha_threshold)
                continue;
            ++slots[palette_color_key(RgbColor{p[0], p[1], p[2]})];
        }
    }
    std::vector<PaletteColorCount> counts;
    for (std::size_t w = 0; w < slots.size() / 2; ++w) {
        std::uint64_t pair = 0;
        std::memcpy(&pair, slots.data() + w * 2, sizeof pair);
        if (pair == 0)
            continue; // two empty slots at once: most of the cube is empty
        for (std::size_t key = w * 2; key < w * 2 + 2; ++key) {
            if (slots[key] != 0)
                counts.push_back(PaletteColorCount{palette_color_from_key(static_cast<std::uint32_t>(key)), slots[key]});
        }
    }
    return counts;
}

// The slots pay off from about a million pixels; below, the sorted keys take
// less memory and time.
constexpr std::uint64_t slot_counting_pixels = std::uint64_t{1} << 20;

} // namespace

std::vector<PaletteColorCount> collect_color_counts(PixelBuffer const& buffer, unsigned char alpha_threshold)
{
    int const channels = buffer.format().channels;
    if (channels < 3)
        return {};
    bool const skip_transparent = alpha_threshold != 0 && channels >= 4;
    std::uint64_t const pixels = std::uint64_t(std::max(buffer.width(), 0)) * std::uint64_t(std::max(buffer.height(), 0));
    if (pixels >= slot_counting_pixels && pixels < (std::uint64_t{1} << 32))
        return count_colors_in_slots(buffer, skip_transparent, alpha_threshold);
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
    std::vector<PaletteColorCount> entries = counts;
    std::vector<ColorBox> boxes;
    boxes.reserve(n);
    boxes.push_back(make_box(entries, 0, entries.size(), -1, entries.front().color));
    while (boxes.size() < n) {
        std::ptrdiff_t const chosen = box_to_split(boxes);
        if (chosen < 0)
            break;
        ColorBox upper = split_box(entries, boxes[static_cast<std::size_t>(chosen)]);
        boxes.push_back(upper);
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](ColorBox const& a, ColorBox const& b) {
        return palette_color_key(a.front) < palette_color_key(b.front);
    });
    std::vector<RgbColor> palette;
    palette.reserve(boxes.size());
    for (ColorBox const& box : boxes)
        palette.push_back(box_mean(entries, box));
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
