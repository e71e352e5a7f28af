/*
 * Checks how a document is flattened to palette indices, either with the colours of its own
 * palette mode or with a palette quantized from its pixels. Both roads yield the same kind of
 * image: a palette, one index per pixel, and a transparent index that is -1 when there is no such
 * entry. Where a transparent entry exists it is the last one, and pixels whose alpha is below the
 * threshold point to it. Palette order is checked only where the results fix it.
 */
#include "render/flatten/indexed_flatten.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace velmor {
namespace {

using test::document_of;
using test::pixel_layer;
using test::pixel_row;

// Taking ints lets the expected indices be written as plain numbers; the iterator constructor
// narrows them to bytes, which braces around a byte vector would refuse for non-constant values.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

Document palette_document(std::vector<RgbColor> colors, std::initializer_list<test::Rgba> row)
{
    Document document = document_of(int(row.size()), {});
    document.add_layer(pixel_layer(1, pixel_row(row)));
    // The 128 is the alpha threshold that the tests on this palette rely on.
    document.palette_editing() = PaletteEditing{std::move(colors), 128, 1};
    return document;
}

TEST(IndexedFlatten, PaletteModeAppendsTheTransparentEntry)
{
    Document const document = palette_document({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}},
        {{0, 255, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 255}, {250, 5, 5, 255}, {0, 0, 255, 127}, {0, 0, 255, 128}});
    IndexedImage const image = indexed_flatten_for_palette_mode(document);
    ASSERT_EQ(image.palette.size(), 5u);
    EXPECT_EQ(image.transparent_index, 4);
    EXPECT_EQ(image.palette[4], (RgbColor{0, 0, 0}));
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 1);
    // Opaque black keeps its own entry; a near colour takes the nearest; alpha
    // 127 is below the threshold, 128 is not.
    EXPECT_EQ(image.indices, bytes({1, 4, 3, 0, 4, 2}));
}

TEST(IndexedFlatten, FullPaletteHasNoTransparentEntryAndDuplicatesKeepTheFirst)
{
    std::vector<RgbColor> colors;
    for (int i = 0; i < 256; ++i) {
        colors.push_back(RgbColor{std::uint8_t(i), std::uint8_t(255 - i), 7});
    }
    // Entry 0 becomes black, so the fully transparent black pixel below has an exact match at
    // index 0. The second pixel, 10, 245, 7, is entry 10 as the loop made it.
    colors[0] = RgbColor{0, 0, 0};
    Document const full = palette_document(colors, {{0, 0, 0, 0}, {10, 245, 7, 255}});
    IndexedImage const image = indexed_flatten_for_palette_mode(full);
    EXPECT_EQ(image.transparent_index, -1);
    EXPECT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.indices, bytes({0, 10})); // transparent black mapped by its colour

    // The colour 50, 60, 70 stands at entries 2 and 5 and both are at distance zero, so the
    // expected 2 shows that a later tie does not replace an earlier match.
    Document const twice = palette_document({{1, 1, 1}, {9, 9, 9}, {50, 60, 70}, {2, 2, 2}, {3, 3, 3}, {50, 60, 70}},
        {{50, 60, 70, 255}});
    EXPECT_EQ(indexed_flatten_for_palette_mode(twice).indices, bytes({2}));

    // More than 256 palette-editing colours never make an index wrap.
    colors.push_back(RgbColor{1, 2, 3});
    // The added colour is entry 256, which a byte index would store as 0.
    Document const overfull = palette_document(colors, {{1, 2, 3, 255}});
    IndexedImage const capped = indexed_flatten_for_palette_mode(overfull);
    EXPECT_EQ(capped.palette.size(), 256u);
}

TEST(IndexedFlatten, PaletteModeIsRequired)
{
    Document document = document_of(2, {});
    document.add_layer(pixel_layer(1, pixel_row({{1, 2, 3, 255}, {1, 2, 3, 255}})));
    // The first round has no palette editing set at all, the second has one with default contents;
    // both must give the same error.
    for (bool empty_list : {false, true}) {
        if (empty_list) {
            document.palette_editing() = PaletteEditing{};
        }
        try {
            indexed_flatten_for_palette_mode(document);
            ADD_FAILURE() << "a document outside palette mode must be refused";
        } catch (std::runtime_error const& error) {
            EXPECT_STREQ(error.what(), "Document is not in palette mode");
        }
    }
}

TEST(IndexedFlatten, QuantizedBudgets)
{
    Document opaque = document_of(4, {});
    opaque.add_layer(pixel_layer(1, pixel_row({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}})));
    IndexedImage const three = indexed_flatten_quantized(opaque, 256, 128);
    EXPECT_EQ(three.transparent_index, -1);
    // The colours are compared as a set because the quantizer's order is not part of the contract.
    // Each is packed as red, green, blue into one integer to make it sortable.
    EXPECT_EQ(std::set<std::uint32_t>({0xff0000u, 0x00ff00u, 0x0000ffu}),
        [&] {
            std::set<std::uint32_t> keys;
            for (RgbColor c : three.palette) {
                keys.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
            return keys;
        }());
    ASSERT_EQ(three.palette.size(), 3u);
    for (int x = 0; x < 4; ++x) {
        RgbColor const c = three.palette[three.indices[std::size_t(x)]];
        EXPECT_EQ(c, (x == 1 ? RgbColor{0, 255, 0} : x == 2 ? RgbColor{0, 0, 255} : RgbColor{255, 0, 0}));
    }

    Document holes = document_of(3, {});
    holes.add_layer(pixel_layer(1, pixel_row({{200, 10, 10, 255}, {0, 0, 0, 0}, {10, 10, 200, 255}})));
    // Budgets of 1 and 2 give the same image: one colour plus the transparent entry. With 2 the
    // transparent entry uses up one place; with 1 a colour is still kept, so the palette is larger
    // than the budget. Both opaque pixels then share index 0.
    for (unsigned max_colors : {1u, 2u}) {
        IndexedImage const image = indexed_flatten_quantized(holes, max_colors, 128);
        ASSERT_EQ(image.palette.size(), 2u) << max_colors;
        EXPECT_EQ(image.transparent_index, 1);
        EXPECT_EQ(image.palette[1], (RgbColor{0, 0, 0}));
        EXPECT_EQ(image.indices[1], 1);
        EXPECT_EQ(image.indices[0], 0);
        EXPECT_EQ(image.indices[2], 0);
    }
    // With room, the transparent entry comes after the colours.
    IndexedImage const roomy = indexed_flatten_quantized(holes, 256, 128);
    EXPECT_EQ(roomy.palette.size(), 3u);
    EXPECT_EQ(roomy.transparent_index, 2);
}

TEST(IndexedFlatten, FullyTransparentDocument)
{
    Document document = document_of(3, {});
    document.add_layer(pixel_layer(1, pixel_row({{0, 0, 0, 0}, {50, 50, 50, 10}, {0, 0, 0, 0}})));
    IndexedImage const image = indexed_flatten_quantized(document, 256, 128);
    // The middle pixel's alpha of 10 is below 128, so no colour is left to quantize. A black entry
    // still fills index 0, which puts the transparent one at 1.
    EXPECT_EQ(image.palette, (std::vector<RgbColor>{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(image.transparent_index, 1);
    EXPECT_EQ(image.indices, bytes({1, 1, 1}));
}

} // namespace
} // namespace velmor
