#include "ui/dialogs/export/sprite_sheet.h"

#include "tests/support/qt_test_application.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(SpriteSheet, CutsNonEmptyCellsIntoNumberedLayers)
{
    test::test_application();
    QImage sheet(64, 32, QImage::Format_RGBA8888);
    sheet.fill(Qt::transparent);
    // Cells 0..7 row by row; cells 2 and 5 stay empty.
    for (int cell : {0, 1, 3, 4, 6, 7}) {
        sheet.setPixelColor((cell % 4) * 16 + 3, (cell / 4) * 16 + 5, QColor(cell * 30, 0, 0, 255));
    }
    std::optional<Document> const frames = slice_sprite_sheet(sheet, {16, 16, 0, 0}, "Frame %1");
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(frames->width(), 16);
    ASSERT_EQ(frames->layers().size(), 6u);
    int const expected_cells[] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        Layer const& layer = frames->layers()[static_cast<std::size_t>(i)];
        EXPECT_EQ(layer.name(), "Frame " + std::to_string(i + 1));
        EXPECT_EQ(layer.visible(), i == 0);
        EXPECT_EQ(layer.pixels().pixel(3, 5)[0], expected_cells[i] * 30);
        EXPECT_EQ(layer.pixels().pixel(3, 5)[3], 255);
    }
    QImage empty(32, 32, QImage::Format_RGBA8888);
    empty.fill(Qt::transparent);
    EXPECT_FALSE(slice_sprite_sheet(empty, {16, 16, 0, 0}, "Frame %1").has_value());
    EXPECT_FALSE(slice_sprite_sheet(sheet, {0, 16, 0, 0}, "Frame %1").has_value());
    EXPECT_FALSE(slice_sprite_sheet(sheet, {16, 16, -1, 0}, "Frame %1").has_value());
    EXPECT_FALSE(slice_sprite_sheet(sheet, {65, 16, 0, 0}, "Frame %1").has_value());
    // A margin and spacing move the walk: one 8 x 8 cell at (3, 1) and the next at (13, 1).
    std::optional<Document> const spaced = slice_sprite_sheet(sheet, {8, 8, 1, 2}, "F%1");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced->layers().front().pixels().pixel(2, 4)[3], 255);
}

TEST(SpriteSheet, LaysVisibleTopLevelLayersOutInTheGrid)
{
    test::test_application();
    Document document(4, 2, PixelFormat::rgba8());
    for (int i = 0; i < 4; ++i) {
        PixelBuffer pixels(4, 2, PixelFormat::rgba8());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(50 * (i + 1));
                p[3] = 255;
            }
        }
        Layer& layer = document.add_pixel_layer("L" + std::to_string(i), pixels);
        layer.set_visible(i != 1);
    }
    QImage const sheet = compose_sprite_sheet(document, {2, 1, true});
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.size(), QSize(9, 5));
    EXPECT_EQ(sheet.pixelColor(0, 0).red(), 50);
    EXPECT_EQ(sheet.pixelColor(5, 0).red(), 150);
    EXPECT_EQ(sheet.pixelColor(0, 3).red(), 200);
    EXPECT_EQ(sheet.pixelColor(4, 0).alpha(), 0);
    EXPECT_EQ(sheet.pixelColor(5, 3).alpha(), 0);
    for (Layer& layer : document.layers()) {
        layer.set_visible(false);
    }
    EXPECT_TRUE(compose_sprite_sheet(document, {2, 1, true}).isNull());
}

} // namespace
