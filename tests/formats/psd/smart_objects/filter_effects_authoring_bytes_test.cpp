// The bytes of authored filter-effects records, held against digests taken
// from the plain pixel-by-pixel authoring they replaced: renderings that
// cover the record's rectangle, lie partly or wholly outside it, RGB and
// RGBA, with noise, runs and flat planes, under masks of pixels reaching
// past the rectangle and masks of one fill, so that a faster authoring can
// never change what a saved document holds.
#include "formats/psd/smart_objects/filter_effects_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::psd;

std::uint64_t authored_record_digest(SmartFilterEffectsRecord const& record)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t byte : *record.raw) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    for (std::uint8_t byte : *record.mask->pixels) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Noise on the left, runs of a few bytes in the middle, one flat value on
// the right, so packing meets literals, runs and their borders.
PixelBuffer authored_record_pixels(int width, int height, PixelFormat format, unsigned seed)
{
    std::mt19937 random(seed);
    PixelBuffer pixels(width, height, format);
    int const channels = format.channels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            for (int c = 0; c < channels; ++c) {
                p[c] = x < width / 3 ? std::uint8_t(random() & 255)
                    : x < 2 * width / 3 ? std::uint8_t((x / (2 + c)) * 37 + y)
                                        : std::uint8_t(200 + c);
            }
        }
    }
    return pixels;
}

SmartFilterMask authored_record_mask(Rect bounds, bool extend_with_white, std::uint8_t fill)
{
    SmartFilterMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    for (int y = 0; y < bounds.height; ++y) {
        for (int x = 0; x < bounds.width; ++x) {
            mask.pixels.pixel(x, y)[0] = std::uint8_t((x * 13 + y * 7) % 256);
        }
    }
    mask.extend_with_white = extend_with_white;
    mask.fill_value = fill;
    return mask;
}

constexpr std::uint64_t authored_record_expected[] = {
    0x8aa747921290245dull,
    0x104b6219892eb47full,
    0xdeac78aaa7c8da67ull,
    0xb0f6ac95c52a221full,
    0xb23348829bd7c4beull,
    0xf9ef6fdf36995c0eull,
    0x843a6daaeece8394ull,
    0x9f191256d8ecbaceull,
    0x0d8cbda807a3da43ull,
    0x1ef8c43e19a4af7full,
    0x0d8cbda807a3da43ull,
    0x1135ef7a3098c697ull,
    0x18e40b3885bdfac1ull,
    0x46f635ef0220a3f5ull,
    0xe05119ce4ff4ec72ull,
    0x63b2f9f9e1998068ull,
    0xa87a3e40aa993460ull,
    0xa9b09940aba1d16eull,
    0xa87a3e40aa993460ull,
    0xaaaf1040ac79a8a0ull,
};

TEST(FilterEffectsAuthoringBytes, RecordsKeepThePlainAuthoringsBytes)
{
    PixelBuffer const rgba = authored_record_pixels(301, 97, PixelFormat::rgba8(), 3);
    PixelBuffer const rgb = authored_record_pixels(45, 260, PixelFormat::rgb8(), 4);
    SmartFilterMask plain_mask;
    SmartFilterMask grey_fill;
    grey_fill.extend_with_white = false;
    grey_fill.fill_value = 90;
    SmartFilterMask const masks[] = {plain_mask, grey_fill,
        authored_record_mask(Rect{-20, 10, 150, 300}, true, 0), authored_record_mask(Rect{30, -5, 40, 40}, false, 17)};
    struct Placement {
        PixelBuffer const* pixels;
        Rect bounds;
        Rect pixels_rect;
    };
    Placement const placements[] = {
        {&rgba, Rect{0, 0, 301, 97}, Rect{0, 0, 301, 97}},
        {&rgba, Rect{-10, -4, 280, 120}, Rect{5, 3, 301, 97}},
        {&rgba, Rect{400, 0, 30, 30}, Rect{0, 0, 301, 97}},
        {&rgb, Rect{7, -30, 60, 250}, Rect{-3, -40, 45, 260}},
        {&rgb, Rect{0, 0, 1, 1}, Rect{0, 0, 45, 260}},
    };
    std::vector<std::uint64_t> digests;
    for (Placement const& placement : placements) {
        for (SmartFilterMask const& mask : masks) {
            std::optional<SmartFilterEffectsRecord> const record = author_filter_effects_record(
                "authored-bytes", placement.bounds, *placement.pixels, placement.pixels_rect, mask);
            ASSERT_TRUE(record) << "case " << digests.size();
            digests.push_back(authored_record_digest(*record));
        }
    }
    ASSERT_EQ(digests.size(), std::size(authored_record_expected));
    for (std::size_t index = 0; index < digests.size(); ++index) {
        EXPECT_EQ(digests[index], authored_record_expected[index]) << "case " << index;
    }
}

} // namespace
