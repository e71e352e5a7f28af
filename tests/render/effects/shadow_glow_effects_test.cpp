#include "render/effects/shadow_glow_effects.h"

#include "render/effects/shadow_glow_kernels.h"
#include "render/cache/style_mask_cache.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

// An RGBA layer whose alpha is given row by row; colour is white.

float at(EffectCoverage const& coverage, int x, int y)
{
    Rect const r = coverage.rect;
    if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height) {
        return 0.0f;
    }
    return coverage.amount[std::size_t(y - r.y) * std::size_t(r.width) + std::size_t(x - r.x)];
}

using CoverageOf = std::function<EffectCoverage(EffectMaskSource const&, Rect, StyleMaskProvider const*)>;

// Coverage over the whole document as a map of pixels, gathered from bands of
// `band_height` rows (0: one render of the whole document), or from tiles
// when `tile_width` is given.
std::map<std::pair<int, int>, float> gather(CoverageOf const& coverage_of, EffectMaskSource const& source,
    Rect document, int band_height, StyleMaskProvider const* provider, int tile_width = 0)
{
    std::map<std::pair<int, int>, float> pixels;
    int const step = band_height > 0 ? band_height : document.height;
    int const across = tile_width > 0 ? tile_width : document.width;
    for (int top = document.y; top < document.y + document.height; top += step) {
        for (int left = document.x; left < document.x + document.width; left += across) {
            Rect const part{left, top, std::min(across, document.x + document.width - left),
                std::min(step, document.y + document.height - top)};
            EffectCoverage const coverage = coverage_of(source, part, provider);
            for (int y = coverage.rect.y; y < coverage.rect.y + coverage.rect.height; ++y) {
                for (int x = coverage.rect.x; x < coverage.rect.x + coverage.rect.width; ++x) {
                    EXPECT_TRUE(part.contains(x, y));
                    float const amount = at(coverage, x, y);
                    if (amount > 0.0f) {
                        pixels[{x, y}] = amount;
                    }
                }
            }
        }
    }
    return pixels;
}

// The default shadow (120 degrees, 5 pixels) falls 2.5 pixels across: the
// half goes away from zero, so a square at (30, 30) casts to (33, 34).
TEST(DropShadow, DefaultAngleOffsetRoundsTheExactHalfAway)
{
    Layer layer = test::alpha_layer(7, 40, 40, [](int, int) { return std::uint8_t(255); });
    EffectMaskSource const source{layer, layer.pixels(), Rect{30, 30, 40, 40}, std::nullopt};
    DropShadowEffect shadow;
    shadow.angle = 120.0f;
    shadow.distance = 5.0f;
    shadow.size = 0.0f;
    shadow.spread = 0.0f;
    shadow.opacity = 1.0f;
    EffectCoverage const coverage = drop_shadow_coverage(source, Rect{0, 0, 100, 100}, shadow, nullptr, 0);
    EXPECT_FLOAT_EQ(at(coverage, 72, 50), 1.0f);
    EXPECT_FLOAT_EQ(at(coverage, 33, 34), 1.0f);
    EXPECT_FLOAT_EQ(at(coverage, 72, 73), 1.0f);
    EXPECT_FLOAT_EQ(at(coverage, 32, 71), 0.0f);
    EXPECT_FLOAT_EQ(at(coverage, 73, 50), 0.0f);
    EXPECT_FLOAT_EQ(at(coverage, 50, 74), 0.0f);
    EXPECT_FLOAT_EQ(at(coverage, 50, 33), 0.0f);
}

TEST(DropShadow, SizeZeroIsTheAlphaMoved)
{
    Layer layer = test::alpha_layer(7, 3, 2, [](int, int) { return std::uint8_t(255); });
    layer.set_opacity(0.5f);
    EffectMaskSource const source{layer, layer.pixels(), Rect{5, 5, 3, 2}, std::nullopt};
    DropShadowEffect shadow;
    shadow.angle = 90.0f;
    shadow.distance = 10.0f;
    shadow.size = 0.0f;
    shadow.opacity = 0.8f;
    EffectCoverage const coverage = drop_shadow_coverage(source, Rect{0, 0, 40, 40}, shadow, nullptr, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool const inside = x >= 5 && x < 8 && y >= 15 && y < 17;
            EXPECT_FLOAT_EQ(at(coverage, x, y), inside ? 0.8f * 0.5f : 0.0f) << x << "," << y;
        }
    }
    shadow.enabled = false;
    EXPECT_TRUE(drop_shadow_coverage(source, Rect{0, 0, 40, 40}, shadow, nullptr, 0).amount.empty());
}

TEST(DropShadow, FullSpreadIsADilationWithAHalfPixelEdge)
{
    // A tall opaque block; rows far from its ends see a straight edge. At twice
    // the resolution the spread fades over its last pixel and ends at
    // distance 2, as the saving program's spread shadows do, so document
    // pixel 1 off the edge is full, pixel 2 averages a full and a half
    // sub-pixel, pixels 3 and 4 are empty.
    Layer const layer = test::alpha_layer(7, 10, 30, [](int, int) { return std::uint8_t(255); });
    EffectMaskSource const source{layer, layer.pixels(), Rect{20, 0, 10, 30}, std::nullopt};
    DropShadowEffect shadow;
    shadow.distance = 0.0f;
    shadow.size = 2.0f;
    shadow.spread = 100.0f;
    shadow.opacity = 1.0f;
    EffectCoverage const coverage = drop_shadow_coverage(source, Rect{0, 0, 60, 30}, shadow, nullptr, 0);
    std::vector<float> const expected_by_distance = {1.0f, 0.75f, 0.0f, 0.0f};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_FLOAT_EQ(at(coverage, 20 - d, 15), expected_by_distance[std::size_t(d - 1)]) << d;
        EXPECT_FLOAT_EQ(at(coverage, 29 + d, 15), expected_by_distance[std::size_t(d - 1)]) << d;
    }
}

TEST(OuterGlow, IsKnockedOutByTheLayerAndCarriesTheComponentPeak)
{
    // A 3x3 block at half alpha: the glow around it is at 128/255, not 1.
    Layer const layer = test::alpha_layer(7, 3, 3, [](int, int) { return std::uint8_t(128); });
    EffectMaskSource const source{layer, layer.pixels(), Rect{10, 10, 3, 3}, std::nullopt};
    OuterGlowEffect glow;
    glow.size = 3.0f;
    glow.spread = 100.0f;
    glow.opacity = 1.0f;
    EffectCoverage const coverage = outer_glow_coverage(source, Rect{0, 0, 30, 30}, glow, nullptr, 0);
    float const half = 128.0f / 255.0f;
    struct Case {
        int x;
        int y;
        float amount;
    };
    Case const cases[] = {
        {11, 11, (1.0f - half) * half}, // inside: only what the layer's alpha leaves
        {9, 11, half}, {15, 11, half},  // 1 and 3 pixels off the edge
        {16, 11, 0.0f},                 // beyond the size
        {13, 13, half},                 // one diagonal step
        {15, 15, 0.0f},                 // three diagonal steps: 4.24 > 3
    };
    for (Case const& c : cases) {
        EXPECT_NEAR(at(coverage, c.x, c.y), c.amount, 1e-6f) << c.x << "," << c.y;
    }
}

TEST(OuterGlow, AnOpaqueLayerHidesItsGlow)
{
    Layer const layer = test::alpha_layer(7, 4, 4, [](int, int) { return std::uint8_t(255); });
    EffectMaskSource const source{layer, layer.pixels(), Rect{0, 0, 4, 4}, std::nullopt};
    OuterGlowEffect glow;
    glow.size = 2.0f;
    EffectCoverage const coverage = outer_glow_coverage(source, Rect{-5, -5, 14, 14}, glow, nullptr, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(coverage, x, y), 0.0f);
        }
    }
    EXPECT_GT(at(coverage, -1, 1), 0.0f);
}

// A 20x20 opaque square blurred by three box passes of radius 1: along each
// axis the kernel is [1 3 6 7 6 3 1] / 27, so the first pixel inside an edge
// keeps 17/27 and the pixel one outside gets 10/27.
TEST(InnerEffects, BlurTheEdgeInsideTheLayerOnly)
{
    Layer const layer = test::alpha_layer(7, 20, 20, [](int, int) { return std::uint8_t(255); });
    EffectMaskSource const source{layer, layer.pixels(), Rect{0, 0, 20, 20}, std::nullopt};
    Rect const view{-10, -10, 40, 40};
    float const edge = 17.0f / 27.0f;
    float const outside = 10.0f / 27.0f;

    InnerGlowEffect edge_glow;
    edge_glow.size = 2.0f;
    edge_glow.opacity = 1.0f;
    edge_glow.source_edge = true;
    InnerGlowEffect centre_glow = edge_glow;
    centre_glow.source_edge = false;
    InnerShadowEffect still_shadow;
    still_shadow.size = 2.0f;
    still_shadow.opacity = 1.0f;
    still_shadow.distance = 0.0f;
    InnerShadowEffect down_shadow = still_shadow;
    down_shadow.angle = 90.0f;
    down_shadow.distance = 1.0f;

    EffectCoverage const edge_coverage = inner_glow_coverage(source, view, edge_glow, nullptr, 0);
    EffectCoverage const centre_coverage = inner_glow_coverage(source, view, centre_glow, nullptr, 0);
    EffectCoverage const still = inner_shadow_coverage(source, view, still_shadow, nullptr, 0);
    EffectCoverage const down = inner_shadow_coverage(source, view, down_shadow, nullptr, 0);
    struct Case {
        char const* name;
        EffectCoverage const& coverage;
        int x;
        int y;
        float amount;
    };
    Case const cases[] = {
        // The edge glow maps the inverted blur through its range (twice, clamped).
        {"edge glow corner", edge_coverage, 0, 0, 1.0f},
        {"edge glow side", edge_coverage, 10, 0, 2.0f * (1.0f - edge)},
        {"edge glow centre", edge_coverage, 10, 10, 0.0f},
        {"centre glow corner", centre_coverage, 0, 0, edge * edge},
        {"centre glow centre", centre_coverage, 10, 10, 1.0f},
        {"inner shadow corner", still, 19, 19, 1.0f - edge * edge},
        {"moved shadow top", down, 10, 0, 1.0f - outside},
        {"moved shadow top corner", down, 0, 0, 1.0f - edge * outside},
        // Moved down, the alpha reaches one row past the bottom: rows 16 to 20 of
        // the kernel's seven are covered, 23/27.
        {"moved shadow bottom", down, 10, 19, 1.0f - 23.0f / 27.0f},
        {"outside the layer", edge_coverage, -1, 5, 0.0f},
        {"outside the layer", down, 5, 20, 0.0f},
    };
    for (Case const& c : cases) {
        EXPECT_NEAR(at(c.coverage, c.x, c.y), c.amount, 1e-5f) << c.name;
    }
    EXPECT_TRUE(intersect_rect(edge_coverage.rect, Rect{0, 0, 20, 20}) == edge_coverage.rect);
}

TEST(LayerMaskHidesEffects, ClipsTheDropShadowOnlyWhenSet)
{
    Layer layer = test::alpha_layer(7, 4, 4, [](int, int) { return std::uint8_t(255); });
    // The mask hides the right half of the canvas, shadow included.
    PixelBuffer mask_pixels(20, 20, PixelFormat::gray8());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            mask_pixels.pixel(x, y)[0] = x < 10 ? 255 : 0;
        }
    }
    LayerMask mask;
    mask.pixels = mask_pixels;
    mask.bounds = Rect{0, 0, 20, 20};
    layer.set_mask(mask);
    EffectMaskSource const source{layer, layer.pixels(), Rect{6, 6, 4, 4}, std::nullopt};
    DropShadowEffect shadow;
    shadow.angle = 180.0f; // straight right
    shadow.distance = 2.0f;
    shadow.size = 0.0f;
    shadow.opacity = 1.0f;

    // The shadow is cast from the visible part x 6..9 and lands on x 8..11.
    // The glow reaches 2 pixels from the visible part, to x 11 on the right.
    OuterGlowEffect glow;
    glow.size = 2.0f;
    glow.spread = 100.0f;
    glow.opacity = 1.0f;

    Rect const view{0, 0, 20, 20};
    EffectCoverage const drawn = drop_shadow_coverage(source, view, shadow, nullptr, 0);
    EffectCoverage const drawn_glow = outer_glow_coverage(source, view, glow, nullptr, 0);
    EXPECT_FLOAT_EQ(at(drawn, 11, 7), 1.0f);
    EXPECT_FLOAT_EQ(at(drawn_glow, 11, 7), 1.0f);
    layer.layer_style().mask_hides_effects = true;
    EffectCoverage const hidden = drop_shadow_coverage(source, view, shadow, nullptr, 0);
    EffectCoverage const hidden_glow = outer_glow_coverage(source, view, glow, nullptr, 0);
    EXPECT_FLOAT_EQ(at(hidden, 9, 7), 1.0f);
    EXPECT_FLOAT_EQ(at(hidden, 11, 7), 0.0f);
    EXPECT_FLOAT_EQ(at(hidden_glow, 11, 7), 0.0f);
    EXPECT_FLOAT_EQ(at(hidden_glow, 4, 7), 1.0f);
    // A disabled mask lets everything through, whatever the flag says.
    layer.mask()->disabled = true;
    EXPECT_FLOAT_EQ(at(drop_shadow_coverage(source, view, shadow, nullptr, 0), 11, 7), 1.0f);
}

// A layer with a solid blob, a long soft bar whose one opaque pixel sits far
// from most of it, and a faint speck: every band must see the bar at the
// opacity of its brightest pixel.
Layer mixed_layer()
{
    return test::alpha_layer(7, 30, 44, [](int x, int y) -> std::uint8_t {
        if (x >= 3 && x < 11 && y >= 4 && y < 12) {
            return 255;
        }
        if (x == 20) {
            return y == 1 ? 255 : (y < 42 ? 90 : 0);
        }
        if (x >= 24 && x < 27 && y >= 30 && y < 33) {
            return 40 + std::uint8_t(10 * (x - 24 + y - 30));
        }
        return 0;
    });
}

struct EffectCase {
    std::string name;
    CoverageOf coverage_of;
};

std::vector<EffectCase> effect_cases()
{
    DropShadowEffect spread_shadow;
    spread_shadow.size = 6.0f;
    spread_shadow.spread = 40.0f;
    spread_shadow.distance = 4.0f;
    DropShadowEffect soft_shadow;
    soft_shadow.size = 3.0f;
    OuterGlowEffect glow;
    glow.size = 5.0f;
    glow.spread = 20.0f;
    InnerShadowEffect choked_shadow;
    choked_shadow.size = 5.0f;
    choked_shadow.choke = 40.0f;
    InnerGlowEffect centre_glow;
    centre_glow.size = 4.0f;
    centre_glow.choke = 30.0f;
    centre_glow.source_edge = false;
    return {
        {"spread drop shadow",
            [=](EffectMaskSource const& s, Rect r, StyleMaskProvider const* p) {
                return drop_shadow_coverage(s, r, spread_shadow, p, 0);
            }},
        {"soft drop shadow",
            [=](EffectMaskSource const& s, Rect r, StyleMaskProvider const* p) {
                return drop_shadow_coverage(s, r, soft_shadow, p, 1);
            }},
        {"outer glow",
            [=](EffectMaskSource const& s, Rect r, StyleMaskProvider const* p) {
                return outer_glow_coverage(s, r, glow, p, 0);
            }},
        {"choked inner shadow",
            [=](EffectMaskSource const& s, Rect r, StyleMaskProvider const* p) {
                return inner_shadow_coverage(s, r, choked_shadow, p, 0);
            }},
        {"choked centre glow",
            [=](EffectMaskSource const& s, Rect r, StyleMaskProvider const* p) {
                return inner_glow_coverage(s, r, centre_glow, p, 0);
            }},
    };
}

void expect_bands_match_whole(Layer const& layer)
{
    // The effects stay inside the document, so the cache accepts them.
    EffectMaskSource const source{layer, layer.pixels(), Rect{12, 10, 30, 44}, std::nullopt};
    Rect const document{0, 0, 64, 72};
    for (EffectCase const& c : effect_cases()) {
        auto const whole = gather(c.coverage_of, source, document, 0, nullptr);
        ASSERT_FALSE(whole.empty()) << c.name;
        for (int band : {1, 5, 7, 16}) {
            EXPECT_EQ(gather(c.coverage_of, source, document, band, nullptr), whole) << c.name << ", bands of " << band;
        }
        EXPECT_EQ(gather(c.coverage_of, source, document, 9, nullptr, 11), whole) << c.name << ", tiles";
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(document, {}, &cache);
        EXPECT_EQ(gather(c.coverage_of, source, document, 7, &provider), whole) << c.name << ", cached";
        EXPECT_EQ(gather(c.coverage_of, source, document, 3, &provider), whole) << c.name << ", cache warm";
        EXPECT_GE(cache.element_count(), 1u) << c.name;
    }
}

TEST(EffectBands, AnyBandSplitAndTheCacheGiveTheWholeRendersPixels)
{
    expect_bands_match_whole(mixed_layer());
    // An opaque ring: every band sees only full coverage.
    expect_bands_match_whole(test::alpha_layer(7, 30, 44, [](int x, int y) {
        bool const inner = x >= 8 && x < 22 && y >= 10 && y < 34;
        return std::uint8_t(x >= 4 && x < 26 && y >= 4 && y < 40 && !inner ? 255 : 0);
    }));
}

// Records what the acquisition asks of a cache.
class RecordingProvider final : public StyleMaskProvider {
public:
    bool can_cache(Rect) const override { return true; }
    std::shared_ptr<StyleMaskEntry> lookup(Layer const&, int, int, Rect, Rect, std::optional<Rect> const&) const override
    {
        ++lookups;
        return held;
    }
    void store(Layer const&, int, int, Rect mask_rect, Rect, std::optional<Rect> const&,
        std::shared_ptr<StyleMaskEntry> entry) const override
    {
        stored_rects.push_back(mask_rect);
        held = entry;
        stored_null = entry == nullptr;
    }

    mutable int lookups = 0;
    mutable std::vector<Rect> stored_rects;
    mutable std::shared_ptr<StyleMaskEntry> held;
    mutable bool stored_null = false;
};

TEST(AcquireStyleMask, ComputesOnceStoresAndReleasesWaitersOnFailure)
{
    Layer const layer = test::alpha_layer(7, 2, 2, [](int, int) { return std::uint8_t(255); });
    Rect const full{0, 0, 4, 3};
    Rect const clipped{0, 1, 4, 1};
    int computed = 0;
    StyleMaskCompute const compute = [&](Rect r) {
        ++computed;
        StyleMaskEntry entry;
        entry.values.assign(std::size_t(r.width) * std::size_t(r.height), float(r.height));
        return entry;
    };

    RecordingProvider provider;
    AcquiredStyleMask const first =
        acquire_style_mask(&provider, layer, Rect{}, style_mask_outer_glow, 0, full, full, std::nullopt, clipped, compute);
    AcquiredStyleMask const second =
        acquire_style_mask(&provider, layer, Rect{}, style_mask_outer_glow, 0, full, full, std::nullopt, clipped, compute);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(provider.lookups, 2);
    ASSERT_EQ(provider.stored_rects.size(), 1u);
    EXPECT_EQ(provider.stored_rects[0], full);
    EXPECT_EQ(first.rect, full);
    EXPECT_EQ(second.entry, first.entry);
    EXPECT_FLOAT_EQ(first.at(3, 2), 3.0f);

    AcquiredStyleMask const alone =
        acquire_style_mask(nullptr, layer, Rect{}, style_mask_outer_glow, 0, full, full, std::nullopt, clipped, compute);
    EXPECT_EQ(alone.rect, clipped);
    EXPECT_FLOAT_EQ(alone.at(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(alone.at(2, 0), 0.0f);

    RecordingProvider failing;
    StyleMaskCompute const throwing = [](Rect) -> StyleMaskEntry { throw std::bad_alloc(); };
    EXPECT_THROW(acquire_style_mask(&failing, layer, Rect{}, style_mask_drop_shadow, 1, full, full, std::nullopt,
                     clipped, throwing),
        std::bad_alloc);
    ASSERT_EQ(failing.stored_rects.size(), 1u);
    EXPECT_TRUE(failing.stored_null);
}

TEST(EffectBands, TheSoftBarSpreadsAtItsBrightestPixelInEveryBand)
{
    // The bar at document x 28 has alpha 90 except one opaque pixel at its
    // top; a band near its bottom, far beyond any margin from that pixel,
    // still glows at full strength beside it.
    Layer const layer = mixed_layer();
    EffectMaskSource const source{layer, layer.pixels(), Rect{8, 6, 30, 44}, std::nullopt};
    OuterGlowEffect glow;
    glow.size = 3.0f;
    glow.spread = 100.0f;
    glow.opacity = 1.0f;
    EffectCoverage const band = outer_glow_coverage(source, Rect{0, 40, 48, 4}, glow, nullptr, 0);
    EXPECT_FLOAT_EQ(at(band, 30, 42), 1.0f);
    EXPECT_FLOAT_EQ(at(band, 28, 42), 1.0f - 90.0f / 255.0f);
}

TEST(EffectBands, SupersamplingIsDecidedByTheWholeShadow)
{
    // The whole shadow mask holds just over 2,000,000 pixels, so it runs at
    // the document's resolution even where a band's part would be small.
    Layer const layer = test::alpha_layer(7, 1409, 1409, [](int x, int y) {
        return std::uint8_t((x / 5 + y / 7) % 3 == 0 ? 255 : 0);
    });
    EffectMaskSource const source{layer, layer.pixels(), Rect{0, 0, 1409, 1409}, std::nullopt};
    DropShadowEffect shadow;
    shadow.size = 2.0f;
    shadow.distance = 0.0f;
    Rect const full = outset_rect(Rect{0, 0, 1409, 1409}, 4);
    ASSERT_GT(std::int64_t(full.width) * full.height, shadow_supersample_limit);
    Rect const part{full.x, 600, full.width, 20};
    std::vector<float> const whole = compute_drop_shadow_mask(source, shadow, full, full);
    std::vector<float> const cut = compute_drop_shadow_mask(source, shadow, full, part);
    // Rows far enough from the part's edges that the blur saw the same samples.
    for (int y = part.y + 4; y < part.y + part.height - 4; ++y) {
        for (int x = 0; x < full.width; x += 3) {
            ASSERT_EQ(cut[std::size_t(y - part.y) * std::size_t(full.width) + std::size_t(x)],
                whole[std::size_t(y - full.y) * std::size_t(full.width) + std::size_t(x)])
                << x << "," << y;
        }
    }
}

} // namespace
} // namespace velmor
