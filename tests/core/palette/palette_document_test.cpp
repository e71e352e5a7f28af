#include "core/model/document.h"
#include "core/palette/indexed_palette_sync.h"
#include "core/model/layer.h"
#include "core/palette/palette_remap.h"
#include "core/pixels/pixel_buffer.h"
#include "core/model/smart_object_metadata.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmor {
namespace {

RgbColor const from{10, 20, 30};
RgbColor const to{200, 100, 50};

// 3 x 2 buffer: `from` at (1, 0) and (2, 1), other colours elsewhere.
PixelBuffer sample(PixelFormat format)
{
    PixelBuffer buffer(3, 2, format);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = 30;
            for (int c = 3; c < format.channels; ++c)
                p[c] = std::uint8_t(40 + x + c);
        }
    for (auto [x, y] : {std::array{1, 0}, std::array{2, 1}}) {
        std::uint8_t* p = buffer.pixel(x, y);
        p[0] = from.r;
        p[1] = from.g;
        p[2] = from.b;
    }
    return buffer;
}

std::array<std::uint8_t, 4> rgba_at(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(RemapExactColor, ReplacesColourBytesOnlyAndReportsTheirRect)
{
    PixelBuffer buffer = sample(PixelFormat::rgba8());
    EXPECT_EQ(remap_exact_color(buffer, from, to), (Rect{1, 0, 2, 2}));
    EXPECT_EQ(rgba_at(buffer, 1, 0), (std::array<std::uint8_t, 4>{200, 100, 50, 44}));
    EXPECT_EQ(rgba_at(buffer, 2, 1), (std::array<std::uint8_t, 4>{200, 100, 50, 45}));
    EXPECT_EQ(rgba_at(buffer, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 30, 43}));
    EXPECT_EQ(rgba_at(buffer, 1, 1), (std::array<std::uint8_t, 4>{1, 1, 30, 44}));

    PixelBuffer same = sample(PixelFormat::rgb8());
    PixelBuffer const untouched = same;
    EXPECT_EQ(remap_exact_color(same, from, from), Rect{});
    EXPECT_EQ(remap_exact_color(same, {9, 9, 9}, to), Rect{});
    EXPECT_TRUE(same.shares_bytes_with(untouched)); // nothing to write, nothing copied

    PixelBuffer gray(2, 2, PixelFormat::gray8());
    EXPECT_EQ(remap_exact_color(gray, RgbColor{0, 0, 0}, to), Rect{});
}

TEST(RemapDocumentExactColor, ReachesNestedPixelLayersButNotAdjustmentsOrSmartObjects)
{
    Document document(3, 2, PixelFormat::rgba8());
    document.layers().emplace_back(1, "Bottom", sample(PixelFormat::rgb8()));

    Layer group(2, "Group", LayerKind::group);
    group.add_child(Layer(3, "Inner", sample(PixelFormat::rgba8())));
    Layer smart(4, "Smart", sample(PixelFormat::rgba8()));
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    group.add_child(smart);
    document.layers().push_back(group);

    Layer adjustment(5, "Levels", LayerKind::adjustment);
    adjustment.pixels() = sample(PixelFormat::rgba8());
    document.layers().push_back(adjustment);

    remap_document_exact_color(document, from, to);

    auto color_at = [](Layer const& layer, int x, int y) {
        std::uint8_t const* p = layer.pixels().pixel(x, y);
        return RgbColor{p[0], p[1], p[2]};
    };
    std::vector<Layer> const& layers = document.layers();
    EXPECT_EQ(color_at(layers[0], 1, 0), to);
    EXPECT_EQ(color_at(layers[1].children()[0], 2, 1), to);
    EXPECT_EQ(color_at(layers[1].children()[1], 1, 0), from);
    EXPECT_EQ(color_at(layers[2], 1, 0), from);
}

TEST(SyncDocumentIndexedPalette, CopiesColoursWithTheIndexWidthTheyNeed)
{
    struct Case {
        std::size_t colors;
        std::size_t kept;
        std::uint16_t bits;
    };
    Case const cases[] = {
        {1, 1, 2}, {4, 4, 2}, {5, 5, 4}, {16, 16, 4}, {17, 17, 8}, {256, 256, 8},
        {257, 256, 8}, // an 8-bit index cannot address a 257th colour
        {300, 256, 8},
    };
    for (Case const& c : cases) {
        Document document;
        PaletteEditing editing;
        for (std::size_t i = 0; i < c.colors; ++i)
            editing.colors.push_back(RgbColor{std::uint8_t(i), std::uint8_t(i / 256), 7});
        document.palette_editing() = editing;
        sync_document_indexed_palette(document);
        ASSERT_TRUE(document.indexed_palette().has_value()) << c.colors;
        EXPECT_EQ(document.indexed_palette()->bits_per_index, c.bits) << c.colors;
        EXPECT_EQ(document.indexed_palette()->colors,
                  std::vector<RgbColor>(editing.colors.begin(), editing.colors.begin() + std::ptrdiff_t(c.kept)))
            << c.colors;
    }
}

TEST(SyncDocumentIndexedPalette, LeavesThePaletteAloneWithoutEditingColours)
{
    IndexedPalette const previous{{{1, 2, 3}, {4, 5, 6}}, 2};
    Document document;
    document.indexed_palette() = previous;
    sync_document_indexed_palette(document); // no palette editing at all
    ASSERT_TRUE(document.indexed_palette().has_value());
    EXPECT_EQ(document.indexed_palette()->colors, previous.colors);

    document.palette_editing() = PaletteEditing{};
    sync_document_indexed_palette(document); // palette editing without colours
    EXPECT_EQ(document.indexed_palette()->colors, previous.colors);

    Document plain;
    sync_document_indexed_palette(plain);
    EXPECT_FALSE(plain.indexed_palette().has_value());
}

} // namespace
} // namespace velmor
