/*
 * Checks that the catalogued filters, reached through the registry, give the same bytes as the
 * renders behind them. Each test filters copies of one source by two routes and compares the
 * buffers: registry against direct render, plain body against an invocation without values, and
 * out-of-range against in-range settings. The filters edit the buffer they are given, so every
 * route needs a fresh copy of the source.
 */
#include "filters/engine/builtin_filter.h"
#include "filters/photoshop/photoshop_renders.h"

#include "tests/filters/filter_test_support.h"
#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::invocation;

// The buffer as the renders see it: alpha 255 where it has none.
PixelBuffer as_rgba(PixelBuffer const& pixels)
{
    // Reads three colour channels from every pixel, so the input needs at least three.
    PixelBuffer rgba(pixels.width(), pixels.height(), PixelFormat::rgba8());
    int const n = pixels.format().channels;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* p = pixels.pixel(x, y);
            std::uint8_t* q = rgba.pixel(x, y);
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // The channel count is tested before p[3] is read, since in a three-channel buffer
            // that byte lies outside the pixel.
            q[3] = n >= 4 ? p[3] : 255;
        }
    }
    return rgba;
}

TEST(PhotoshopFilters, RunTheRendersOnTheBuffersOwnChannels)
{
    struct Case {
        char const* name;
        // The array behind this list lives as long as the cases array it is initialised in. A Case
        // copied to outlive that array would be left with a dangling list.
        std::initializer_list<std::pair<char const*, FilterValue>> values;
        std::function<FilterRenderResult(PixelBuffer const&, Rect)> render;
    };
    Case const cases[] = {
        {"high_pass", {{"radius", 2.5}},
            [](PixelBuffer const& s, Rect r) { return render_photoshop_high_pass(s, r, 2.5, nullptr); }},
        {"median", {{"radius", 2.7}},
            [](PixelBuffer const& s, Rect r) { return render_photoshop_median(s, r, 2.7, nullptr); }},
        {"dust_and_scratches", {{"radius", std::int64_t{2}}, {"threshold", std::int64_t{12}}},
            [](PixelBuffer const& s, Rect r) { return render_photoshop_dust_and_scratches(s, r, 2, 12, nullptr); }},
        {"surface_blur", {{"radius", 3.0}, {"threshold", std::int64_t{40}}},
            [](PixelBuffer const& s, Rect r) { return render_photoshop_surface_blur(s, r, 3.0, 40, nullptr); }},
    };
    for (Case const& c : cases) {
        // The second pass covers buffers without alpha, where the filter has to match a render
        // made from an opaque RGBA copy.
        for (bool alpha : {true, false}) {
            PixelBuffer const source = test::pattern(14, 11, alpha);
            PixelBuffer pixels = source;
            builtin_registry().apply(invocation(c.name, c.values), pixels, nullptr);
            PixelBuffer const expected = c.render(as_rgba(source), Rect::from_size(14, 11)).pixels;
            for (int y = 0; y < 11; ++y) {
                for (int x = 0; x < 14; ++x) {
                    // Stops at the source's own channel count, so the alpha added by as_rgba is
                    // not compared for a three-channel buffer.
                    for (int ch = 0; ch < source.format().channels; ++ch) {
                        ASSERT_EQ(pixels.pixel(x, y)[ch], expected.pixel(x, y)[ch])
                            << c.name << (alpha ? " rgba" : " rgb") << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(PhotoshopFilters, PlainBodiesAreTheCatalogueDefaults)
{
    for (char const* name : {"high_pass", "median", "dust_and_scratches", "surface_blur", "tilt_shift_blur"}) {
        PixelBuffer const source = test::pattern(20, 16);
        PixelBuffer plain = source;
        builtin_registry().apply(std::string("velmor.filters.") + name, plain);
        PixelBuffer parameterized = source;
        // No values are given, so the settings come from the catalogue's defaults, which the plain
        // body has to reproduce.
        builtin_registry().apply(invocation(name), parameterized, nullptr);
        EXPECT_EQ(bytes(plain), bytes(parameterized)) << name;
        // Without this check, two routes that both left the buffer untouched would pass the
        // comparison above.
        EXPECT_NE(bytes(plain), bytes(source)) << name;
    }
}

TEST(PhotoshopFilters, ClampTheirSettingsEvenWithoutNormalising)
{
    // Called directly, out-of-range values clamp instead of reaching the
    // renders' checks: radius 0.01 is 0.1, 9000 is 500, threshold 1 is 2.
    PixelBuffer const source = test::pattern(9, 8);
    struct Case {
        char const* name;
        std::initializer_list<std::pair<char const*, FilterValue>> given;
        std::initializer_list<std::pair<char const*, FilterValue>> clamped;
    };
    // The angle is clamped, not wrapped: 400 has to act as 180, where wrapping by a full turn
    // would give 40. Dust and Scratches goes past both ends at once, with radius 0 becoming 1 and
    // threshold 999 becoming 255.
    Case const cases[] = {
        {"high_pass", {{"radius", 0.01}}, {{"radius", 0.1}}},
        {"median", {{"radius", 9000.0}}, {{"radius", 500.0}}},
        {"dust_and_scratches", {{"radius", std::int64_t{0}}, {"threshold", std::int64_t{999}}},
            {{"radius", std::int64_t{1}}, {"threshold", std::int64_t{255}}}},
        {"surface_blur", {{"radius", 0.2}, {"threshold", std::int64_t{1}}},
            {{"radius", 1.0}, {"threshold", std::int64_t{2}}}},
        {"tilt_shift_blur", {{"blur", 800.0}, {"angle", std::int64_t{400}}},
            {{"blur", 500.0}, {"angle", std::int64_t{180}}}},
    };
    for (Case const& c : cases) {
        PixelBuffer raw = source;
        // Calls the filter body directly with the raw values, so the clamping tested is the body's
        // own. The expected buffer below takes the usual registry route with values already in
        // range.
        apply_catalogued_filter(builtin_registry(), invocation(c.name, c.given), raw, nullptr);
        PixelBuffer normal = source;
        builtin_registry().apply(invocation(c.name, c.clamped), normal, nullptr);
        EXPECT_EQ(bytes(raw), bytes(normal)) << c.name;
    }
}

} // namespace
} // namespace velmor
