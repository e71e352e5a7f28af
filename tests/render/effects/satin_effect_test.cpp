/*
 * Checks the satin effect from its mask arithmetic up to the drawn amounts. A satin mask is the
 * difference between two copies of the layer's alpha moved in opposite directions, softened by a
 * tent blur and optionally inverted. collect_satin_mask appends such a mask for a band of the
 * document, taken from a cache when a provider is given, and the pixel pass or the compositor then
 * applies the collected masks in order. Expected values come from hand-worked rows, direct
 * weighted sums, and comparison of banded with whole renders.
 */
#include "render/effects/satin_effect.h"

#include "render/cache/style_mask_cache.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

// Runs the mask on a layer one pixel high placed at the origin, so that index i of the result
// belongs to alpha[i]. Layer and requested area are the same rectangle, which leaves no margin
// around the row.
std::vector<float> satin_row(std::vector<std::uint8_t> const& alpha, int dx, int dy, float size, bool invert)
{
    Layer const layer =
        test::alpha_layer(5, int(alpha.size()), 1, [&](int x, int) { return alpha[std::size_t(x)]; });
    Rect const rect{0, 0, int(alpha.size()), 1};
    return compute_satin_mask(layer.pixels(), layer, rect, rect, dx, dy, size, invert, std::nullopt);
}

TEST(SatinMask, SizeZeroIsTheUnblurredDisagreementOfTheTwoCopies)
{
    // P(x) = alpha(x + 1), N(x) = alpha(x - 1).
    std::vector<std::uint8_t> const alpha{0, 255, 255, 128, 0, 0};
    float const part = 127.0f / 255.0f;
    float const half = 128.0f / 255.0f;
    // Alpha beyond the row counts as 0. Pixel 0 is |255 - 0|, pixel 2 is |128 - 255| = 127, pixel
    // 4 is |0 - 128|, and at pixel 5 both copies are 0.
    std::vector<float> const expected{1.0f, 1.0f, part, 1.0f, half, 0.0f};
    std::vector<float> const plain = satin_row(alpha, 1, 0, 0.0f, false);
    std::vector<float> const inverted = satin_row(alpha, 1, 0, 0.0f, true);
    ASSERT_EQ(plain.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i], expected[i]) << i;
        EXPECT_FLOAT_EQ(inverted[i], 1.0f - expected[i]) << i;
    }
}

TEST(TentBlur, SmallSizesUseRadiusTwoAndFadeAtThePlaneBorder)
{
    // Radius 2 along the row gives 1/4, 2/4, 1/4; the one-row column pass
    // keeps 2/4 of each value.
    for (float size : {1.0f, 0.4f, 2.4f}) {
        // The sizes round to 1, 0 and 2, and the radius is held at 2 or more, so the three give
        // one result. The centre keeps 2/4 * 2/4 = 0.25 and its neighbours 1/4 * 2/4 = 0.125.
        std::vector<float> plane{0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        tent_blur_mask(plane, 5, 1, size);
        std::vector<float> const expected{0.0f, 0.125f, 0.25f, 0.125f, 0.0f};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(plane[i], expected[i]) << size << " at " << i;
        }
    }
    // Zero and negative sizes skip the blur instead of being raised to radius 2, and the negative
    // value shows that nothing is clamped.
    std::vector<float> untouched{0.0f, 1.0f, -0.5f};
    tent_blur_mask(untouched, 3, 1, 0.0f);
    EXPECT_EQ(untouched, (std::vector<float>{0.0f, 1.0f, -0.5f}));
    tent_blur_mask(untouched, 3, 1, -2.0f);
    EXPECT_EQ(untouched, (std::vector<float>{0.0f, 1.0f, -0.5f}));
}

std::vector<float> scrambled_plane(int width, int height)
{
    std::vector<float> plane;
    std::uint32_t state = 777;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder 0 to 2000 becomes -1 to 1 in steps of 0.001. It is made int before 1000 is
        // taken off, since an unsigned subtraction would wrap for values below 1000.
        plane.push_back(float(int((state >> 8) % 2001) - 1000) / 1000.0f);
    }
    return plane;
}

TEST(TentBlur, MatchesTheWeightedSumOverEachLine)
{
    int const width = 13;
    int const height = 9;
    std::vector<float> const source = scrambled_plane(width, height);
    for (float size : {2.0f, 3.6f, 7.0f, 20.0f}) {
        // The radii are 2, 4, 7 and 20. The last exceeds both sides of the plane, so each sample
        // there contributes to each result and the tent runs past both ends of a line.
        int const r = std::max(int(std::lround(size)), 2);
        std::vector<float> blurred = source;
        tent_blur_mask(blurred, width, height, size);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0.0;
                for (int l = 0; l < height; ++l) {
                    for (int k = 0; k < width; ++k) {
                        int const wx = r - std::abs(x - k);
                        int const wy = r - std::abs(y - l);
                        if (wx > 0 && wy > 0) {
                            sum += double(wx) * double(wy) * source[std::size_t(l * width + k)];
                        }
                    }
                }
                // The weights of one direction add up to r * r, for r = 4: 1 + 2 + 3 + 4 + 3 + 2 +
                // 1 = 16, and two directions give the fourth power. The divisor stays the same at
                // the border, where samples outside the plane count as zero.
                EXPECT_NEAR(blurred[std::size_t(y * width + x)], sum / (double(r) * r * r * r), 1e-6)
                    << size << " at " << x << "," << y;
            }
        }
    }
    // One direction alone, along columns of a strided plane.
    std::vector<float> columns(source.size(), 0.0f);
    // Blurs 13 lines of 9 samples: neighbouring lines start 1 apart and the samples of a line lie
    // a whole row apart.
    tent_blur_lines(3, source, columns, width, height, 1, width);
    for (int y = 0; y < height; ++y) {
        double sum = 0.0;
        for (int l = std::max(y - 2, 0); l <= std::min(y + 2, height - 1); ++l) {
            // The weights 1, 2, 3, 2, 1 add up to 9; one direction divides by r * r once.
            sum += double(3 - std::abs(y - l)) * source[std::size_t(l * width + 4)];
        }
        EXPECT_NEAR(columns[std::size_t(y * width + 4)], sum / 9.0, 1e-6) << y;
    }
}

// A plain red satin at full strength; tests change single fields of the returned copy when they
// need another opacity, colour or mode.
SatinEffect satin_of(float angle, float distance, float size)
{
    SatinEffect satin;
    satin.angle = angle;
    satin.distance = distance;
    satin.size = size;
    satin.invert = false;
    satin.opacity = 1.0f;
    satin.blend_mode = BlendMode::normal;
    satin.color = RgbColor{200, 0, 0};
    return satin;
}

TEST(SatinGeometry, DistanceZeroDisplacesByOnePixelAlongTheAngle)
{
    // A column with alpha 1, 1, 1, 0 at angle 90: dx = 0, dy = 1, so the mask
    // is |alpha(y + 1) - alpha(y - 1)|: 1, 0, 1, 1.
    Layer const layer = test::alpha_layer(5, 1, 4, [](int, int y) { return std::uint8_t(y < 3 ? 255 : 0); });
    // The layer sits at (3, 2) in the document, and the mask is read by document coordinates, not
    // by layer ones.
    Rect const rect{3, 2, 1, 4};
    std::vector<SatinMask> satins;
    SatinEffect const satin = satin_of(90.0f, 0.0f, 0.0f);
    collect_satin_mask(satins, layer.pixels(), layer, rect, rect, satin, 0, std::nullopt, nullptr);
    ASSERT_EQ(satins.size(), 1u);
    // The mask refers to the caller's effect rather than to a copy, so the effect must outlive the
    // collected masks.
    EXPECT_EQ(satins[0].effect, &satin);
    EXPECT_EQ(satins[0].rect, rect); // size 0 needs no margin
    std::vector<float> const expected{1.0f, 0.0f, 1.0f, 1.0f};
    for (int y = 0; y < 4; ++y) {
        EXPECT_FLOAT_EQ(satins[0].at(3, 2 + y), expected[std::size_t(y)]) << y;
    }
    EXPECT_EQ(satins[0].at(4, 2), 0.0f); // outside its rect
}

TEST(SatinGeometry, PadGrowsWithSizeAndSkippedSatinsLeaveNothing)
{
    Layer const layer = test::alpha_layer(5, 4, 4, [](int, int) { return std::uint8_t(255); });
    Rect const rect{10, 10, 4, 4};
    struct Case {
        float size;
        int pad;
    };
    // The margin is the blur radius less one, as the tent's weight is zero at the radius itself.
    // Size 2.4 rounds to 2 and gives 1, 2.5 rounds to 3 and gives 2, and 0.3 is raised to radius 2
    // and gives 1.
    for (Case c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.3f, 1}, Case{2.4f, 1}, Case{2.5f, 2}, Case{6.0f, 5}}) {
        std::vector<SatinMask> satins;
        // The satin is a temporary that ends with this statement, so afterwards the mask's rect
        // may be read but not its effect pointer. The 40 x 40 area is wide enough not to cut the
        // largest margin.
        collect_satin_mask(satins, layer.pixels(), layer, rect, Rect{0, 0, 40, 40}, satin_of(19.0f, 3.0f, c.size),
            0, std::nullopt, nullptr);
        ASSERT_EQ(satins.size(), 1u);
        EXPECT_EQ(satins[0].rect, outset_rect(rect, c.pad)) << c.size;
    }
    std::vector<SatinMask> satins;
    SatinEffect disabled = satin_of(19.0f, 3.0f, 2.0f);
    disabled.enabled = false;
    SatinEffect transparent = satin_of(19.0f, 3.0f, 2.0f);
    transparent.opacity = 0.0f;
    for (SatinEffect const* skipped : {&disabled, &transparent}) {
        collect_satin_mask(satins, layer.pixels(), layer, rect, rect, *skipped, 0, std::nullopt, nullptr);
    }
    EXPECT_TRUE(satins.empty());
}

// A ring with a soft side, so that the satin varies everywhere.
Layer ring_layer()
{
    // The hole and the empty border give the moved copies inner and outer edges to disagree on,
    // and the alpha of 120 in columns 3 to 5 adds partial differences.
    return test::alpha_layer(9, 24, 20, [](int x, int y) {
        bool const outer = x >= 3 && x < 21 && y >= 2 && y < 18;
        bool const inner = x >= 9 && x < 15 && y >= 7 && y < 13;
        if (!outer || inner) {
            return std::uint8_t(0);
        }
        return std::uint8_t(x < 6 ? 120 : 255);
    });
}

// The mask values a satin prepared for each band shows inside that band.
std::map<std::pair<int, int>, float> banded_mask(Layer const& layer, Rect layer_rect, SatinEffect const& satin,
    int band_height, StyleMaskProvider const* provider)
{
    std::map<std::pair<int, int>, float> values;
    for (int top = layer_rect.y; top < layer_rect.y + layer_rect.height; top += band_height) {
        // The last band may be shorter: 20 rows in bands of 7 give 7, 7 and 6.
        int const height = std::min(band_height, layer_rect.y + layer_rect.height - top);
        Rect const band{layer_rect.x, top, layer_rect.width, height};
        std::vector<SatinMask> satins;
        collect_satin_mask(satins, layer.pixels(), layer, layer_rect, band, satin, 1, std::nullopt, provider);
        for (int y = band.y; y < band.y + band.height; ++y) {
            for (int x = band.x; x < band.x + band.width; ++x) {
                // Reads the band's own pixels only, as a mask may reach beyond its band. The
                // checked at(0) throws if no mask was collected.
                values[{x, y}] = satins.at(0).at(x, y);
            }
        }
    }
    return values;
}

TEST(SatinGeometry, CachedAndPrivateMasksAgreeInEveryBand)
{
    Layer const layer = ring_layer();
    // Size 5 needs a margin of 4, which gives (2, 0, 32, 28) and stays inside the 64 x 64 document
    // of the provider used below.
    Rect const layer_rect{6, 4, 24, 20};
    for (SatinEffect const& satin : {satin_of(19.0f, 4.0f, 5.0f), satin_of(135.0f, 2.0f, 1.0f)}) {
        auto const whole = banded_mask(layer, layer_rect, satin, layer_rect.height, nullptr);
        float peak = 0.0f;
        for (auto const& [pixel, value] : whole) {
            peak = std::max(peak, value);
        }
        // Without this, two masks of zeros would agree and the comparisons below would prove
        // nothing.
        ASSERT_GT(peak, 0.2f);
        for (int band : {1, 3, 7}) {
            // The floats are compared exactly, so a pixel's value must not depend on where its
            // band starts, not even in the last bit of rounding.
            EXPECT_EQ(banded_mask(layer, layer_rect, satin, band, nullptr), whole) << "private bands of " << band;
        }
        // A new cache for each satin keeps one satin's mask from answering for the other. The
        // provider holds a pointer to it, so the cache is declared first.
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(Rect{0, 0, 64, 64}, {}, &cache);
        EXPECT_EQ(banded_mask(layer, layer_rect, satin, 5, &provider), whole) << "cached";
        // Four bands of 5 rows leave a single entry: they share one mask instead of storing one
        // each.
        EXPECT_EQ(cache.element_count(), 1u);
        EXPECT_EQ(banded_mask(layer, layer_rect, satin, 2, &provider), whole) << "cache warm";
    }
}

TEST(SatinPixelPass, TintsTheLayerColourInOrder)
{
    Layer const layer = test::alpha_layer(5, 1, 1, [](int, int) { return std::uint8_t(255); });
    SatinEffect first = satin_of(0.0f, 1.0f, 0.0f);
    first.opacity = 0.5f;
    first.color = RgbColor{200, 100, 0};
    SatinEffect second = satin_of(0.0f, 1.0f, 0.0f);
    second.color = RgbColor{0, 0, 0};
    second.blend_mode = BlendMode::multiply;
    auto const mask_of = [](float value) {
        auto entry = std::make_shared<StyleMaskEntry>();
        entry->values = {value};
        return entry;
    };
    std::vector<SatinMask> satins{{&first, mask_of(1.0f), Rect{0, 0, 1, 1}}};
    // Half of (200, 100, 0) over (100, 100, 100).
    EXPECT_EQ(mix_satins_into_color(Rgb8{100, 100, 100}, 0, 0, satins), (Rgb8{150, 100, 50}));
    EXPECT_EQ(mix_satins_into_color(Rgb8{100, 100, 100}, 1, 0, satins), (Rgb8{100, 100, 100})); // no mask there
    // The order shows in the result: multiplying first would turn red 100 into 75 and then mix it
    // to 137.5, not 112.5.
    satins.push_back({&second, mask_of(0.25f), Rect{0, 0, 1, 1}});
    // Multiply by black at a quarter: three quarters of (150, 100, 50).
    EXPECT_EQ(mix_satins_into_color(Rgb8{100, 100, 100}, 0, 0, satins), (Rgb8{113, 75, 38}));
}

TEST(SatinComposite, IsNeverDrawnWhereTheLayersAlphaOrMaskIsZero)
{
    // Alpha 0 at x = 1; the mask hides x = 3 and is 0.4 elsewhere.
    Layer layer = test::alpha_layer(5, 5, 1, [](int x, int) { return std::uint8_t(x == 1 ? 0 : 255); });
    Rect const layer_rect{10, 0, 5, 1};
    LayerMask mask;
    mask.bounds = layer_rect;
    mask.pixels = PixelBuffer(5, 1, PixelFormat::gray8());
    // The value 102 is 0.4 of 255, and x = 3 of the mask is document pixel 13.
    for (int x = 0; x < 5; ++x) {
        *mask.pixels.pixel(x, 0) = x == 3 ? 0 : 102;
    }
    layer.set_mask(mask);
    layer.set_opacity(0.5f);
    SatinEffect satin = satin_of(0.0f, 1.0f, 0.0f);
    satin.opacity = 0.8f;
    satin.blend_mode = BlendMode::screen;
    auto entry = std::make_shared<StyleMaskEntry>();
    // Seven values cover document pixels 9 to 15, one more than the layer on each side. They are
    // full there, so a draw at 9 or 15 would show in the record.
    entry->values.assign(7, 1.0f);
    entry->values[5] = 0.5f; // x = 14
    std::vector<SatinMask> const satins{{&satin, entry, Rect{9, 0, 7, 1}}};

    std::map<int, float> amounts;
    // Stands in for the blend target and notes the amount per pixel; a call for a pixel that
    // should stay untouched adds a key and fails the map comparison.
    auto const record = [&](int x, int y, RgbColor color, BlendMode mode, float amount) {
        EXPECT_EQ(y, 0);
        EXPECT_EQ(color, satin.color);
        EXPECT_EQ(mode, BlendMode::screen);
        amounts[x] = amount;
    };
    composite_satin_masks(record, layer, layer.pixels(), Rect{0, 0, 30, 1}, layer_rect, std::nullopt, satins);
    // Layer alpha times layer mask times layer opacity, 0.2 in all; the satin's own mask and
    // opacity follow as further factors.
    float const base = 1.0f * 0.4f * 0.5f;
    // The map compares floats exactly, so the order of the factors matters. Pixels 11 and 13 must
    // be absent, not present with amount 0.
    EXPECT_EQ(amounts, (std::map<int, float>{{10, base * 0.8f}, {12, base * 0.8f}, {14, base * 0.5f * 0.8f}}));

    amounts.clear();
    std::vector<SatinMask> const none;
    // Neither an empty list of satins nor an empty clip may reach the callback.
    composite_satin_masks(record, layer, layer.pixels(), Rect{0, 0, 30, 1}, layer_rect, std::nullopt, none);
    composite_satin_masks(record, layer, layer.pixels(), Rect{}, layer_rect, std::nullopt, satins);
    EXPECT_TRUE(amounts.empty());
}

} // namespace
} // namespace velmor
