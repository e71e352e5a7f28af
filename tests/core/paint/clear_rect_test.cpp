#include "core/paint/clear_rect.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using testing::document_with_layer;
using testing::layer_one;
using testing::pixel_at;
using testing::pixels_from_art;

using testing::white;
using testing::clear;

testing::Legend const legend = {{'.', clear}, {'w', white}};

EditOptions strength(std::uint8_t alpha)
{
    EditOptions options;
    options.color.a = alpha;
    return options;
}

// The alpha bytes of a layer, row by row.
std::vector<std::vector<int>> alphas(PixelBuffer const& pixels)
{
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < pixels.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < pixels.width(); ++x)
            row.push_back(pixels.format().channels >= 4 ? pixels.pixel(x, y)[3] : 255);
        rows.push_back(row);
    }
    return rows;
}

TEST(ClearRect, ErasesAlphaWithStrengthAndSelection)
{
    struct Case {
        char const* name;
        Rect rect;
        EditOptions options;
        std::vector<std::vector<int>> after;
        Rect result;
    };
    EditOptions half = strength(128);
    EditOptions soft = strength(255);
    soft.selection_coverage = [](int x, int) { return x == 0 ? 0.5f : x == 1 ? 0.0f : 1.0f; };
    // Rects clear at full strength, in order, whatever the coverage says; the
    // overlap is cleared twice.
    EditOptions rects = strength(128);
    rects.selection_coverage = [](int, int) { return 0.1f; };
    rects.selection_rects = {Rect{0, 0, 2, 1}, Rect{1, 0, 1, 2}, Rect{-4, -4, 2, 2}};
    EditOptions bounded = strength(255);
    bounded.selection_bounds = Rect{2, 1, 5, 5};
    Case const cases[] = {
        // 255 * (1 - 128 / 255) = 127
        {"opacity 128 halves alpha", {0, 0, 3, 2}, half, {{127, 127, 127}, {127, 127, 127}}, {0, 0, 3, 2}},
        {"full strength clears", {1, 0, 1, 2}, strength(255), {{255, 0, 255}, {255, 0, 255}}, {1, 0, 1, 2}},
        {"alpha 0 still clears at 1 / 255", {0, 0, 1, 1}, strength(0), {{254, 255, 255}, {255, 255, 255}}, {0, 0, 1, 1}},
        // round(0.5 * 255) = 128; an unselected column keeps its alpha
        {"coverage scales the strength", {0, 0, 3, 2}, soft, {{128, 255, 0}, {128, 255, 0}}, {0, 0, 3, 2}},
        // 255 -> 127 -> round(127 * 0.498) = 63
        {"selection rects", {0, 0, 3, 2}, rects, {{127, 63, 255}, {255, 127, 255}}, {0, 0, 2, 2}},
        {"selection bounds and a normalized Rect", {3, 2, -3, -2}, bounded, {{255, 255, 255}, {255, 255, 0}}, {2, 1, 1, 1}},
    };
    for (auto const& c : cases) {
        Document document = document_with_layer(3, 2, pixels_from_art({"www", "www"}, legend, PixelFormat::rgba8()));
        EXPECT_EQ(clear_rect_change_bounds(document, 1, c.rect, c.options), c.result) << c.name;
        EXPECT_EQ(alphas(layer_one(document).pixels()), (std::vector<std::vector<int>>{{255, 255, 255}, {255, 255, 255}}))
            << c.name << ": the change bounds change nothing";
        EXPECT_EQ(clear_rect(document, 1, c.rect, c.options), c.result) << c.name;
        EXPECT_EQ(alphas(layer_one(document).pixels()), c.after) << c.name;
        EXPECT_EQ(pixel_at(layer_one(document).pixels(), 1, 1).r, 255) << c.name << ": colour is kept";
    }
}

TEST(ClearRect, NothingToClearLeavesTheBufferUntouched)
{
    struct Case {
        char const* name;
        testing::PixelArt art;
        PixelFormat format;
        EditOptions options;
    };
    EditOptions locked = strength(255);
    locked.lock_transparent = true;
    EditOptions unselected = strength(255);
    unselected.selection_contains = [](int, int) { return false; };
    Case const cases[] = {
        {"already transparent", {"..", ".."}, PixelFormat::rgba8(), strength(255)},
        {"locked transparency", {"ww", "w."}, PixelFormat::rgba8(), locked},
        {"locked RGB layer stays RGB", {"ww", "ww"}, PixelFormat::rgb8(), locked},
        {"nothing selected", {"ww", "ww"}, PixelFormat::rgb8(), unselected},
    };
    for (auto const& c : cases) {
        Document document = document_with_layer(2, 2, pixels_from_art(c.art, legend, c.format));
        PixelBuffer const snapshot = layer_one(document).pixels();
        EXPECT_EQ(clear_rect(document, 1, Rect{0, 0, 2, 2}, c.options), Rect{}) << c.name;
        EXPECT_TRUE(layer_one(document).pixels().shares_bytes_with(snapshot)) << c.name << ": never detached";
        EXPECT_EQ(layer_one(document).pixels().format(), c.format) << c.name;
    }
}

TEST(ClearRect, AnRgbLayerGainsAlphaAndTheWorkIsInDocumentCoordinates)
{
    // Layer at document (2, 1), 3 x 2; the clear reaches past its right edge.
    Document document = document_with_layer(8, 8, pixels_from_art({"www", "www"}, legend, PixelFormat::rgb8()), {2, 1});
    EXPECT_EQ(clear_rect(document, 1, Rect{3, 0, 10, 2}, strength(255)), (Rect{3, 1, 2, 1}));
    EXPECT_EQ(layer_one(document).pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(layer_one(document).bounds(), (Rect{2, 1, 3, 2}));
    EXPECT_EQ(alphas(layer_one(document).pixels()), (std::vector<std::vector<int>>{{255, 0, 0}, {255, 255, 255}}));
}

} // namespace
} // namespace velmor
