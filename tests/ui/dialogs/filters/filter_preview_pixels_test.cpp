/*
 * Runs a red-inverting test filter and a built-in blur through build_filter_preview_pixels, then
 * checks the predicates for equal buffers and editable layers. The test filter records the size of
 * the buffer it gets, which shows both that it ran and how much of the layer it was handed.
 * Selections are in document coordinates and pixel loops in layer coordinates, so the tests
 * convert by the layer's bounds. Where nothing is to be filtered, the result must share the
 * source's bytes.
 */
#include "ui/dialogs/filters/filter_preview_pixels.h"

#include "core/model/layer_metadata_flags.h"
#include "filters/engine/builtin_filter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A filter that inverts red and records every buffer size it was given; its
// reach is `support` (none when empty).
struct RecordingPreviewRegistry {
    FilterRegistry registry;
    // Shared, because the lambda stored in the registry captures its own pointer to the same
    // vector: sizes it adds are seen here even if the registry copies the definition.
    std::shared_ptr<std::vector<std::pair<int, int>>> runs = std::make_shared<std::vector<std::pair<int, int>>>();

    explicit RecordingPreviewRegistry(std::optional<int> support)
    {
        FilterDefinition definition;
        definition.id = "test.invert_red";
        definition.display_name = "Invert Red";
        definition.apply = [](PixelBuffer&) {};
        definition.catalog.apply = [runs = runs](FilterRegistry const&, FilterInvocation const&, PixelBuffer& pixels,
                                       FilterProgress const*) {
            runs->emplace_back(pixels.width(), pixels.height());
            for (int y = 0; y < pixels.height(); ++y) {
                for (int x = 0; x < pixels.width(); ++x) {
                    pixels.pixel(x, y)[0] = static_cast<std::uint8_t>(255 - pixels.pixel(x, y)[0]);
                }
            }
        };
        if (support) {
            definition.catalog.translation_invariant_support = [support](FilterInvocation const&) { return support; };
        }
        registry.register_filter(definition);
    }

    FilterPreviewSettings settings(bool preview = true) const
    {
        FilterPreviewSettings result;
        result.preview = preview;
        result.invocation.filter_id = "test.invert_red";
        return result;
    }
};

PixelBuffer preview_source(int width, int height)
{
    // Red rises by 7 per column and 1 per row, so a result shifted by one pixel does not match. It
    // wraps past 255: at (39, 29) it is 273 + 29 = 302, stored as 46.
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = 40;
            p[3] = 255;
        }
    }
    return pixels;
}

TEST(FilterPreviewPixels, NothingRunsWhenPreviewIsOffOrTheSelectionMissesTheLayer)
{
    RecordingPreviewRegistry filters(2);
    PixelBuffer const source = preview_source(20, 10);
    Rect const bounds{5, 5, 20, 10};
    FilterProgress const never = [](int, int, FilterProgressStage) -> bool {
        ADD_FAILURE() << "nothing is reported";
        return true;
    };
    Rect result_bounds{};
    PixelBuffer off = build_filter_preview_pixels(
        source, QRegion(), bounds, filters.registry, filters.settings(false), &never, &result_bounds);
    EXPECT_TRUE(off.shares_bytes_with(source));
    EXPECT_EQ(result_bounds, bounds);
    // Preview is on here; the layer covers x 5 to 24 and y 5 to 14, so a selection starting at 100
    // shares no pixel with it.
    PixelBuffer beside = build_filter_preview_pixels(
        source, QRegion(100, 100, 5, 5), bounds, filters.registry, filters.settings(), nullptr, &result_bounds);
    EXPECT_TRUE(beside.shares_bytes_with(source));
    EXPECT_EQ(result_bounds, bounds);
    EXPECT_TRUE(filters.runs->empty());
}

TEST(FilterPreviewPixels, ACentredSelectionFiltersOnlyItsBoxPlusTheReach)
{
    struct Case {
        std::optional<int> support;
        QRegion selection;
        std::pair<int, int> filtered;
    };
    // Layer at (10, 10), 40 x 30; the selection in document coordinates.
    Case const cases[] = {
        {3, QRegion(25, 20, 10, 8), {16, 14}},
        {100, QRegion(25, 20, 10, 8), {40, 30}},      // the widened box is the whole layer
        {std::nullopt, QRegion(25, 20, 10, 8), {40, 30}}, // no reach: the whole layer
        {2, QRegion(0, 0, 13, 12), {5, 4}},             // clipped at the layer's corner
    };
    PixelBuffer const source = preview_source(40, 30);
    Rect const bounds{10, 10, 40, 30};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.support.value_or(-1));
        RecordingPreviewRegistry filters(c.support);
        Rect result_bounds{};
        PixelBuffer const result = build_filter_preview_pixels(
            source, c.selection, bounds, filters.registry, filters.settings(), nullptr, &result_bounds);
        ASSERT_EQ(filters.runs->size(), 1u);
        EXPECT_EQ(filters.runs->front(), c.filtered);
        EXPECT_EQ(result_bounds, bounds);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The margin is filtered but must not show. With reach 3, layer pixel (14, 10) is
                // document (24, 20), just outside the selection, and keeps its red of 108; its
                // neighbour (15, 10) is inside and goes from 115 to 140.
                bool const inside = c.selection.contains(QPoint(x + 10, y + 10));
                std::uint8_t const expected =
                    inside ? static_cast<std::uint8_t>(255 - source.pixel(x, y)[0]) : source.pixel(x, y)[0];
                ASSERT_EQ(result.pixel(x, y)[0], expected) << x << "," << y;
                ASSERT_EQ(result.pixel(x, y)[1], source.pixel(x, y)[1]);
            }
        }
    }
}

TEST(FilterPreviewPixels, ABlurWithoutSelectionMayGrowPastTheLayer)
{
    FilterRegistry registry;
    register_builtin_filters(registry);
    PixelBuffer source(10, 10, PixelFormat::rgba8());
    source.clear(255);
    FilterPreviewSettings settings;
    settings.invocation = registry.default_invocation("velmor.filters.gaussian_blur", {0, 0, 0}, {255, 255, 255});
    Rect result_bounds{};
    PixelBuffer const result =
        build_filter_preview_pixels(source, QRegion(), Rect{3, 4, 10, 10}, registry, settings, nullptr, &result_bounds);
    // The result may start left of the layer and be wider, so it has to be placed by result_bounds
    // and not by the layer's own bounds.
    EXPECT_LT(result_bounds.x, 3);
    EXPECT_GT(result_bounds.width, 10);
    EXPECT_EQ(result.width(), result_bounds.width);
}

TEST(FilterPreviewPixels, BufferEqualityAndEditableLayers)
{
    PixelBuffer const rgb(3, 2, PixelFormat::rgb8());
    PixelBuffer changed = rgb;
    // Changes the buffer's last byte, which a comparison that stopped early would miss. `rgb` must
    // keep its own bytes although `changed` was copied from it, or the checks below fail.
    changed.pixel(2, 1)[2] = 9;
    PixelBuffer gray(9, 2, PixelFormat::gray8());
    EXPECT_TRUE(pixel_buffers_equal(PixelBuffer(0, 0, PixelFormat::rgb8()), PixelBuffer(0, 0, PixelFormat::rgb8())));
    EXPECT_TRUE(pixel_buffers_equal(rgb, PixelBuffer(3, 2, PixelFormat::rgb8())));
    EXPECT_FALSE(pixel_buffers_equal(rgb, changed));
    EXPECT_FALSE(pixel_buffers_equal(gray, PixelBuffer(3, 2, PixelFormat::rgb8()))) << "same bytes, other format";

    Layer pixel_layer(1, "Pixels", PixelBuffer(4, 4, PixelFormat::rgba8()));
    Layer rgb_layer(2, "RGB", PixelBuffer(4, 4, PixelFormat::rgb8()));
    Layer group(3, "Group", LayerKind::group);
    Layer gray_layer(4, "Gray", PixelBuffer(4, 4, PixelFormat::gray8()));
    Layer text = pixel_layer;
    // Set after the copy, so pixel_layer stays without it; this entry alone separates the refused
    // layer from the accepted one.
    text.metadata()[layer_text_key] = "Hello";
    EXPECT_TRUE(editable_rgb8_layer(&pixel_layer));
    EXPECT_TRUE(editable_rgb8_layer(&rgb_layer));
    EXPECT_FALSE(editable_rgb8_layer(nullptr));
    EXPECT_FALSE(editable_rgb8_layer(&group));
    EXPECT_FALSE(editable_rgb8_layer(&gray_layer));
    EXPECT_FALSE(editable_rgb8_layer(&text)) << "a text layer's pixels come from its text";
}

} // namespace
