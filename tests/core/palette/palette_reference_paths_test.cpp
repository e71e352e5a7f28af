// The quantizer and the mapping take shortcuts for speed: the median cut
// partitions boxes in place, large images are counted in one slot per
// colour, the key set is open-addressed and the mapping loop works on
// locals. These tests hold each shortcut to a plain form of the same rule on
// random images, byte for byte.
#include "core/model/layer.h"
#include "core/palette/palette_layers.h"
#include "core/palette/palette_lut.h"
#include "core/palette/palette_mapping.h"
#include "core/pixels/changed_pixel_bounds.h"
#include "core/palette/palette_quantize.h"
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace {

using namespace velmor;

// Channel 0 is red, 1 green and 2 blue, the numbering shared by the axis, the limits and the sort
// passes; a value other than 0 or 1 reads blue.
std::uint8_t reference_channel_of(RgbColor c, int channel)
{
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

// A group of colours to be averaged into one palette entry. Total and limits are worked out in the
// constructor alone, so a split replaces the whole box instead of editing its counts; changing
// counts directly would leave the split choice and the mean working from stale numbers.
struct ReferenceColorBox {
    std::vector<PaletteColorCount> counts;
    std::uint64_t total = 0;
    std::array<int, 3> least{};
    std::array<int, 3> greatest{};

    explicit ReferenceColorBox(std::vector<PaletteColorCount> box_counts)
        : counts(std::move(box_counts))
    {
        // An empty box would leave mean() dividing by zero and front() without an element, so it
        // is refused here.
        if (counts.empty())
            throw std::runtime_error("Cannot quantize an empty color box");
        least = {255, 255, 255};
        greatest = {0, 0, 0};
        for (PaletteColorCount const& entry : counts) {
            total += entry.count;
            for (int c = 0; c < 3; ++c) {
                least[c] = std::min<int>(least[c], reference_channel_of(entry.color, c));
                greatest[c] = std::max<int>(greatest[c], reference_channel_of(entry.color, c));
            }
        }
    }

    int range(int channel) const { return greatest[channel] - least[channel]; }
    int largest_range() const { return std::max({range(0), range(1), range(2)}); }

    int split_axis() const
    {
        // Red wins ties, and green wins a tie with blue: ranges 0, 100, 100 choose green, while 0,
        // 90, 100 choose blue. The axis decides which colours end up together, so this order of
        // preference shapes the palette.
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
        // Not zero in either case, since the constructor refuses a box without colours.
        std::uint64_t const m = unweighted ? counts.size() : total;
        std::array<std::uint64_t, 3> sums{};
        for (PaletteColorCount const& entry : counts) {
            std::uint64_t const weight = unweighted ? 1 : entry.count;
            for (int c = 0; c < 3; ++c)
                sums[c] += reference_channel_of(entry.color, c) * weight;
        }
        // Adding m / 2 rounds halves up: ten of 0 and ten of 255 give (2550 + 10) / 20 = 128.
        auto average = [m](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + m / 2) / m); };
        return RgbColor{average(sums[0]), average(sums[1]), average(sums[2])};
    }
};

// The box to split next: the largest channel range, then the larger total,
// then the earlier box; null when no box has two colours.
ReferenceColorBox* reference_box_to_split(std::vector<ReferenceColorBox>& boxes)
{
    ReferenceColorBox* chosen = nullptr;
    for (ReferenceColorBox& box : boxes) {
        if (box.counts.size() < 2)
            continue;
        // The strict comparisons keep the earlier box when range and total are equal.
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
std::vector<PaletteColorCount> reference_sorted_along(std::vector<PaletteColorCount> const& counts, int axis)
{
    std::vector<PaletteColorCount> from = counts;
    std::vector<PaletteColorCount> to(from.size());
    // Least significant first: a later pass outranks the earlier ones, so the axis decides and
    // red, green, blue break ties in the order of the colour key. This relies on equal entries
    // keeping their order within a pass.
    for (int channel : {2, 1, 0, axis}) {
        // Counts are stored one place up, so the running sum turns starts[v] into the first
        // position for value v. For values 3, 3, 7: starts[4] = 2 and starts[8] = 1, which sum to
        // starts[3] = 0 and starts[7] = 2.
        std::array<std::size_t, 257> starts{};
        for (PaletteColorCount const& entry : from)
            ++starts[std::size_t(reference_channel_of(entry.color, channel)) + 1];
        if (starts[std::size_t(reference_channel_of(from.front().color, channel)) + 1] == from.size())
            continue; // one value throughout: the pass would keep the order
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        // Front to back, with the position advanced after each write, which is what keeps the pass
        // stable.
        for (PaletteColorCount const& entry : from)
            to[starts[reference_channel_of(entry.color, channel)]++] = entry;
        from.swap(to);
    }
    return from;
}

// Splits at the count median along the widest axis; the lower part stays in
// `box`, the upper part is returned.
std::vector<PaletteColorCount> reference_split_box(ReferenceColorBox& box)
{
    int const axis = box.split_axis();
    std::vector<PaletteColorCount> sorted = reference_sorted_along(box.counts, axis);

    // At least 1, which matters for a box of weightless colours. There the sum stays 0 and the
    // loop stops at its size limit, so five such colours split 4 and 1; a half of 0 would be met
    // by the first colour and split them 1 and 4.
    std::uint64_t const half = std::max<std::uint64_t>(box.total / 2, 1);
    std::size_t lower_size = 0;
    std::uint64_t sum = 0;
    // The last colour is held back so that the upper part is not empty: counts 1, 1, 8 have half
    // 5, the sum reaches just 2, and the 8 goes up alone. The colour that reaches the half stays
    // below. The box must have two colours or more, which reference_box_to_split ensures.
    while (lower_size < sorted.size() - 1) {
        sum += sorted[lower_size].count;
        ++lower_size;
        if (sum >= half)
            break;
    }
    std::vector<PaletteColorCount> upper(sorted.begin() + static_cast<std::ptrdiff_t>(lower_size), sorted.end());
    sorted.resize(lower_size);
    box = ReferenceColorBox(std::move(sorted));
    return upper;
}

// Begins with one box of all the counts and splits until there are n boxes or no box has two
// colours, so fewer colours than n give a shorter palette. Yields nothing for n = 0 or no counts.
std::vector<RgbColor> reference_median_cut(std::vector<PaletteColorCount> const& counts, unsigned long n)
{
    n = std::min<unsigned long>(n, max_palette_colors);
    if (n == 0 || counts.empty())
        return {};
    std::vector<ReferenceColorBox> boxes;
    boxes.reserve(n);
    boxes.emplace_back(counts);
    while (boxes.size() < n) {
        ReferenceColorBox* chosen = reference_box_to_split(boxes);
        if (chosen == nullptr)
            break;
        std::vector<PaletteColorCount> upper = reference_split_box(*chosen);
        // Appended last while the lower part keeps its place; the tie rule for earlier boxes
        // depends on these positions.
        boxes.emplace_back(std::move(upper));
    }
    // Boxes are ordered by their first stored colour, which after a split is the first along that
    // split's axis and need not have the smallest key in the box. The palette order depends on
    // this choice.
    std::stable_sort(boxes.begin(), boxes.end(), [](ReferenceColorBox const& a, ReferenceColorBox const& b) {
        return palette_color_key(a.counts.front().color) < palette_color_key(b.counts.front().color);
    });
    std::vector<RgbColor> palette;
    for (ReferenceColorBox const& box : boxes)
        palette.push_back(box.mean());
    return palette;
}

// Images of several kinds: uniform noise, a few clustered colours (many
// equal channel values, where the median falls inside a run), and a
// gradient with noise like a photograph.
PixelBuffer random_quantize_image(int kind, std::mt19937& random)
{
    int const width = 97;
    int const height = 61;
    PixelBuffer image(width, height, PixelFormat::rgba8());
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> small(0, 3);
    std::array<RgbColor, 5> centres{};
    // Braced initialisers are evaluated left to right, so the draws go to red, green and blue in
    // that order and a seed repeats its image within one standard library.
    for (RgbColor& c : centres)
        c = RgbColor{static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
            static_cast<std::uint8_t>(byte(random))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            if (kind == 0) {
                p[0] = static_cast<std::uint8_t>(byte(random));
                p[1] = static_cast<std::uint8_t>(byte(random));
                p[2] = static_cast<std::uint8_t>(byte(random));
            } else if (kind == 1) {
                RgbColor const c = centres[static_cast<std::size_t>(byte(random) % 5)];
                // Capped because 254 + 3 would wrap to 1. Four reds and four blues around five
                // centres make at most 80 colours, so large palette sizes run out of boxes to
                // split.
                p[0] = static_cast<std::uint8_t>(std::min(255, c.r + small(random)));
                p[1] = c.g;
                p[2] = static_cast<std::uint8_t>(std::min(255, c.b + small(random) * 40));
            } else {
                p[0] = static_cast<std::uint8_t>(x * 255 / width + small(random));
                p[1] = static_cast<std::uint8_t>(y * 255 / height + small(random) * 2);
                p[2] = static_cast<std::uint8_t>((x + y) * 127 / (width + height));
            }
            p[3] = static_cast<std::uint8_t>(byte(random) < 30 ? 0 : 255);
        }
    }
    return image;
}

TEST(MedianCutAgainstSortingEveryBox, GivesTheSamePaletteOnRandomImages)
{
    std::mt19937 random(20261216);
    // Twelve rounds give each image kind both thresholds; the weightless case falls on rounds 3, 7
    // and 11, one per kind.
    for (int round = 0; round < 12; ++round) {
        int const kind = round % 3;
        PixelBuffer const image = random_quantize_image(kind, random);
        std::vector<PaletteColorCount> counts = collect_color_counts(image, round % 2 == 0 ? 0 : 128);
        if (round % 4 == 3) {
            // Weightless colours take the unweighted means and medians.
            for (std::size_t i = 0; i < counts.size(); i += 3)
                counts[i].count = 0;
        }
        for (unsigned long n : {1ul, 2ul, 7ul, 16ul, 100ul, 255ul, 256ul}) {
            EXPECT_EQ(median_cut_palette(counts, n), reference_median_cut(counts, n))
                << "kind " << kind << ", round " << round << ", n " << n;
        }
    }
}

TEST(ColorCountsOfLargeImages, MatchAPlainCountInKeyOrder)
{
    // Large buffers are counted in one slot per colour, small ones by
    // sorting; both must give every colour once, in key order.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    PixelBuffer image(1024, 1100, PixelFormat::rgba8());
    // An ordered map iterates by ascending key, so it checks order as well as counts.
    std::map<std::uint32_t, std::uint64_t> expected;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // The colour bytes allow at most 16 * 256 * 8 = 32,768 colours over 1,126,400 pixels,
            // so many pixels share a colour and the counts exceed 1.
            p[0] = static_cast<std::uint8_t>(byte(random) & 0xF0);
            p[1] = static_cast<std::uint8_t>(byte(random));
            p[2] = static_cast<std::uint8_t>(y % 3 == 0 ? 255 : x % 7);
            p[3] = static_cast<std::uint8_t>(byte(random));
            if (p[3] >= 128)
                ++expected[palette_color_key(RgbColor{p[0], p[1], p[2]})];
        }
    }
    std::vector<PaletteColorCount> const counts = collect_color_counts(image, 128);
    // Must stop on a mismatch, or the iterator below could run past the end.
    ASSERT_EQ(counts.size(), expected.size());
    auto it = expected.begin();
    for (PaletteColorCount const& entry : counts) {
        EXPECT_EQ(palette_color_key(entry.color), it->first);
        EXPECT_EQ(entry.count, it->second);
        ++it;
    }
}

TEST(PaletteKeySetAgainstAHashSet, AnswersAlikeForMembersAndStrangers)
{
    std::mt19937 random(52);
    std::uniform_int_distribution<std::uint32_t> key(0, 0xFFFFFF);
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{256}, std::size_t{300}}) {
        std::vector<RgbColor> palette;
        // Every fifth colour repeats the first, so 17 entries hold at most 14 distinct keys and
        // the set must absorb duplicates.
        for (std::size_t i = 0; i < size; ++i)
            palette.push_back(palette_color_from_key(i % 5 == 4 ? palette_color_key(palette.front()) : key(random)));
        PaletteLut lut;
        lut.build(palette);
        std::unordered_set<std::uint32_t> expected;
        // Members come from the first 256 entries; with 300, the later ones count only if their
        // key also occurs earlier.
        for (std::size_t i = 0; i < std::min<std::size_t>(size, 256); ++i)
            expected.insert(palette_color_key(palette[i]));
        EXPECT_EQ(lut.exact_keys.size(), expected.size());
        for (RgbColor const c : palette)
            EXPECT_EQ(lut.contains(c), expected.contains(palette_color_key(c)));
        for (int i = 0; i < 20000; ++i) {
            std::uint32_t const stranger = key(random);
            ASSERT_EQ(lut.contains(palette_color_from_key(stranger)), expected.contains(stranger)) << stranger;
        }
    }
}

// The mapping rule pixel by pixel through PaletteLut::snap.
Rect reference_pointwise_mapping(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither, unsigned char threshold)
{
    static constexpr int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    int const channels = buffer.format().channels;
    ChangedPixelBounds changed;
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            std::uint8_t* p = buffer.row(y).data() + std::size_t(x) * std::size_t(channels);
            if (channels >= 4 && p[3] < threshold) {
                // A pixel already at alpha 0 is not reported as changed, and the colour bytes stay
                // as they are in both cases.
                if (p[3] != 0) {
                    p[3] = 0;
                    changed.add(x, y);
                }
                continue;
            }
            // The offsets run from -22 to 22, truncated toward zero: entry 7 gives -48 / 32 = -1
            // and entry 8 gives 48 / 32 = 1. Other dither values are treated as none, so this
            // model cannot stand in for ordered_8x8 or floyd_steinberg.
            int const offset = dither == PaletteDither::ordered_4x4 ? (96 * bayer4[y % 4][x % 4] - 720) / 32 : 0;
            auto shifted = [offset](int v) { return static_cast<std::uint8_t>(std::clamp(v + offset, 0, 255)); };
            RgbColor const s = lut.snap(shifted(p[0]), shifted(p[1]), shifted(p[2]));
            // Must come before the writes below, which overwrite the old bytes. Alpha alone is
            // enough: 200 becoming 255 counts as a change.
            bool differs = p[0] != s.r || p[1] != s.g || p[2] != s.b || (channels >= 4 && p[3] != 255);
            p[0] = s.r;
            p[1] = s.g;
            p[2] = s.b;
            if (channels >= 4)
                p[3] = 255;
            if (differs)
                changed.add(x, y);
        }
    }
    return changed.rect();
}

TEST(PointwiseMappingAgainstSnappingEachPixel, GivesTheSameBytesAndBounds)
{
    std::mt19937 random(4052);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 12; ++round) {
        PixelFormat const format = round % 3 == 0 ? PixelFormat::rgb8() : PixelFormat::rgba8();
        PixelBuffer image = random_quantize_image(round % 3, random);
        if (format.channels == 3) {
            PixelBuffer rgb(image.width(), image.height(), format);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    std::copy_n(image.pixel(x, y), 3, rgb.pixel(x, y));
            image = std::move(rgb);
        }
        if (round % 4 == 1) {
            // Alpha between the extremes, and a few pixels already mapped.
            for (int i = 0; i < 500; ++i)
                image.pixel(byte(random) % image.width(), byte(random) % image.height())[3] = static_cast<std::uint8_t>(byte(random));
        }
        // A palette partly of the image's own colours, so members and
        // strangers share cube cells.
        std::vector<RgbColor> palette;
        for (int i = 0; i < 1 + round * 20; ++i) {
            std::uint8_t const* p = image.pixel(byte(random) % image.width(), byte(random) % image.height());
            palette.push_back(i % 2 == 0 ? RgbColor{p[0], p[1], p[2]}
                                         : RgbColor{static_cast<std::uint8_t>(byte(random)),
                                             static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))});
        }
        PaletteLut lut;
        lut.build(palette);
        for (PaletteDither const dither : {PaletteDither::none, PaletteDither::ordered_4x4}) {
            PixelBuffer mapped = image;
            PixelBuffer expected = image;
            // With threshold 1 just alpha 0 is transparent, so partly transparent pixels become
            // opaque; 128 sends the lower half to 0.
            unsigned char const threshold = round % 2 == 0 ? 128 : 1;
            Rect const rect = apply_palette_to_pixels(mapped, lut, dither, threshold);
            Rect const expected_rect = reference_pointwise_mapping(expected, lut, dither, threshold);
            EXPECT_EQ(rect, expected_rect) << "round " << round;
            bool same = true;
            for (int y = 0; y < image.height(); ++y)
                same = same && std::equal(mapped.row(y).begin(), mapped.row(y).end(), expected.row(y).begin());
            EXPECT_TRUE(same) << "round " << round << ", dither " << static_cast<int>(dither);
        }
    }
}

TEST(BandedLayerMappingAgainstWholeBuffers, GivesTheSameBytes)
{
    // Tall layers are mapped in several bands of rows on several threads.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Layer> layers;
    for (int i = 0; i < 3; ++i) {
        PixelBuffer pixels(100 + i, 6000, PixelFormat::rgba8());
        for (int y = 0; y < pixels.height(); ++y)
            for (std::uint8_t& value : pixels.row(y))
                value = static_cast<std::uint8_t>(byte(random));
        layers.emplace_back(static_cast<unsigned long long>(i + 1), "Tall", std::move(pixels));
    }
    PaletteLut lut;
    lut.build(std::vector<RgbColor>{{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {10, 90, 250}});
    // Position matters in two of these modes: the 8x8 pattern follows the row within the layer,
    // and diffusion carries error from one row to the next. A band treated as an image of its own
    // could differ from the whole-buffer result.
    for (PaletteDither const dither : {PaletteDither::none, PaletteDither::ordered_8x8, PaletteDither::floyd_steinberg}) {
        std::vector<Layer> mapped = layers;
        map_layers_to_palette(mapped, lut, dither, 128);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            PixelBuffer expected = layers[i].pixels();
            apply_palette_to_pixels(expected, lut, dither, 128);
            PixelBuffer const& got = mapped[i].pixels();
            bool same = true;
            for (int y = 0; y < got.height(); ++y)
                same = same && std::equal(got.row(y).begin(), got.row(y).end(), expected.row(y).begin());
            EXPECT_TRUE(same) << "layer " << i << ", dither " << static_cast<int>(dither);
        }
    }
}

} // namespace
