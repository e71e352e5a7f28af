/*
 * These tests cover both directions of sprite sheets: composing a document's layers into one
 * image, and slicing an image back into a document with one layer per cell. Frames and dots get a
 * different red value each, so a single pixel read tells which frame landed where. Counting cells
 * is tested apart from slicing because the two treat the far margin differently. Unusable input
 * has several outcomes: a null image, an empty optional, a zero grid or an exception.
 */
#include "formats/export/sprite_sheet.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A layer filled with one straight-alpha colour.
PixelBuffer sprite_solid_pixels(int width, int height, QColor color)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = std::uint8_t(color.red());
            p[1] = std::uint8_t(color.green());
            p[2] = std::uint8_t(color.blue());
            p[3] = std::uint8_t(color.alpha());
        }
    }
    return pixels;
}

// Frame i is filled with red 40 * (i + 1), so L0 is 40 and L1 is 80. The value passes 255 at the
// seventh frame and is no longer a valid QColor, so keep to six frames or change the step.
Document sprite_frames_document(int width, int height, int frames)
{
    Document document(width, height, PixelFormat::rgba8());
    for (int i = 0; i < frames; ++i) {
        document.add_pixel_layer("L" + std::to_string(i), sprite_solid_pixels(width, height, QColor(40 * (i + 1), 0, 0)));
    }
    return document;
}

// Padding also surrounds the outer cells, so n columns need n + 1 strips. Two columns give 2 * 64
// + 3 * 2 = 134 and two rows give 2 * 48 + 3 * 2 = 102. The second column starts at 2 + 64 + 2 =
// 68 and the second row at 2 + 48 + 2 = 52.
TEST(SpriteSheetCompose, LaysFramesOutWithPaddingAroundAndBetweenCells)
{
    Document const document = sprite_frames_document(64, 48, 4);
    QImage const sheet = compose_sprite_sheet(document, {2, 2, true});
    ASSERT_EQ(sheet.size(), QSize(134, 102));
    EXPECT_EQ(sheet.format(), QImage::Format_RGBA8888);
    QPoint const corners[] = {{2, 2}, {68, 2}, {2, 52}, {68, 52}};
    for (int i = 0; i < 4; ++i) {
        QPoint const c = corners[i];
        EXPECT_EQ(sheet.pixelColor(c), QColor(40 * (i + 1), 0, 0)) << i;
        // Offset (63, 47) is the last pixel of a 64 x 48 cell. Together with the first pixel and
        // the clear one diagonally before it, this catches a frame shifted by a single pixel.
        EXPECT_EQ(sheet.pixelColor(c + QPoint(63, 47)), QColor(40 * (i + 1), 0, 0)) << i;
        EXPECT_EQ(sheet.pixelColor(c - QPoint(1, 1)).alpha(), 0) << i;
    }
    EXPECT_EQ(sheet.pixelColor(133, 101).alpha(), 0);
}

TEST(SpriteSheetCompose, TakesVisibleTopLevelLayersAndClampsTheColumns)
{
    Document document = sprite_frames_document(4, 2, 3);
    document.layers()[1].set_visible(false);
    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    Layer shown(document.allocate_layer_id(), "shown", sprite_solid_pixels(4, 2, QColor(0, 200, 0)));
    Layer hidden(document.allocate_layer_id(), "hidden", sprite_solid_pixels(4, 2, QColor(0, 0, 200)));
    hidden.set_visible(false);
    group.add_child(shown);
    group.add_child(hidden);
    document.add_layer(group);
    // L0, L2 and the group count. L1 is hidden, and the group is one frame however many children
    // it has.
    EXPECT_EQ(sprite_sheet_frame_count(document), 3);

    struct Case {
        int columns;
        QSize size;
    };
    // Ten columns are cut to the three frames, giving 12 x 2, and zero is raised to one, giving 4
    // x 6. Two columns need a second, half-filled row, giving 8 x 4. The padding of -5 acts as 0,
    // otherwise none of these sizes would hold.
    for (Case const c : {Case{10, QSize(12, 2)}, Case{0, QSize(4, 6)}, Case{2, QSize(8, 4)}}) {
        QImage const sheet = compose_sprite_sheet(document, {c.columns, -5, true});
        EXPECT_EQ(sheet.size(), c.size) << c.columns;
    }
    QImage const row = compose_sprite_sheet(document, {3, 0, true});
    EXPECT_EQ(row.pixelColor(0, 0), QColor(40, 0, 0));
    // The second cell shows 120, the red of L2, so a hidden layer leaves no gap. The third shows
    // the group's green child, not the hidden blue one added after it.
    EXPECT_EQ(row.pixelColor(4, 0), QColor(120, 0, 0));
    EXPECT_EQ(row.pixelColor(8, 0), QColor(0, 200, 0));

    for (Layer& layer : document.layers()) {
        layer.set_visible(false);
    }
    EXPECT_TRUE(compose_sprite_sheet(document, {2, 1, true}).isNull());
}

// Without transparency the padding and the clear parts of frames become white as well. Black at
// alpha 128 leaves 255 - 128 = 127 of the white. With padding 1 the frames start at rows 1 and 3,
// and the sheet is 2 + 2 = 4 wide and 2 + 3 = 5 high.
TEST(SpriteSheetCompose, PutsFramesOverWhiteWithoutTransparency)
{
    Document document(2, 1, PixelFormat::rgba8());
    document.add_pixel_layer("half", sprite_solid_pixels(2, 1, QColor(0, 0, 0, 128)));
    document.add_pixel_layer("clear", sprite_solid_pixels(2, 1, QColor(0, 0, 0, 0)));
    QImage const sheet = compose_sprite_sheet(document, {1, 1, false});
    ASSERT_EQ(sheet.size(), QSize(4, 5));
    EXPECT_EQ(sheet.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(sheet.pixelColor(1, 1), QColor(127, 127, 127));
    EXPECT_EQ(sheet.pixelColor(1, 3), QColor(255, 255, 255));
}

TEST(SpriteSheetCompose, RefusesASheetLargerThanAnImageCanHold)
{
    // One frame 600,000,000 pixels wide: its rows alone overflow an image's
    // row length, which a 32-bit size computation would wrap into a small sheet.
    Document document(600'000'000, 1, PixelFormat::rgba8());
    // Each frame takes the size of the canvas, not of its layer, so one pixel of data is enough to
    // ask for the oversized sheet.
    Layer tiny(document.allocate_layer_id(), "tiny", sprite_solid_pixels(1, 1, QColor(9, 9, 9)));
    document.add_layer(tiny);
    // The exception is caught by hand because its text is checked too: it has to name the size
    // that was refused.
    try {
        compose_sprite_sheet(document, {1, 0, true});
        ADD_FAILURE() << "no error";
    } catch (std::overflow_error const& error) {
        EXPECT_NE(std::string(error.what()).find("600000000 x 1 pixels"), std::string::npos) << error.what();
    }
}

// Dots get red 30, 60, 90 and so on in list order, so a dot can be recognised after slicing. The
// rest stays fully transparent, which makes a cell without a dot an empty one. Eight dots reach
// 240, and a ninth would exceed 255.
QImage sprite_sheet_with_dots(QSize size, std::initializer_list<QPoint> dots)
{
    QImage sheet(size, QImage::Format_RGBA8888);
    sheet.fill(Qt::transparent);
    int shade = 0;
    for (QPoint dot : dots) {
        sheet.setPixelColor(dot, QColor(shade += 30, 0, 0, 255));
    }
    return sheet;
}

TEST(SpriteSheetSlice, CountsTheWholeCellsTheDialogOffers)
{
    struct Case {
        QSize sheet;
        SpriteSheetImportOptions options;
        int columns;
        int rows;
    };
    // The options are cell width, cell height, margin and spacing. The margin is taken off both
    // sides: 67 - 2 * 2 = 63 holds one cell of 32. Spacing counts only between cells: 32 + 4 + 32
    // = 68 fits in 70. A margin of 40 leaves 64 - 80, below zero, and must give 0 rather than a
    // negative count.
    for (Case const c : {Case{{100, 32}, {32, 32, 0, 0}, 3, 1}, Case{{67, 36}, {32, 32, 2, 0}, 1, 1},
             Case{{70, 32}, {32, 32, 0, 4}, 2, 1}, Case{{10, 10}, {32, 32, 0, 0}, 0, 0},
             Case{{64, 64}, {32, 32, 40, 0}, 0, 0}}) {
        SpriteSheetGrid const grid = count_sprite_sheet_cells(c.sheet.width(), c.sheet.height(), c.options);
        EXPECT_EQ(grid.columns, c.columns) << c.sheet.width() << " margin " << c.options.margin;
        EXPECT_EQ(grid.rows, c.rows) << c.sheet.width() << " margin " << c.options.margin;
    }
}

TEST(SpriteSheetSlice, CutsNonEmptyCellsIntoFramesUpwards)
{
    // Cells of a 3 x 2 grid; the middle one of the top row stays empty.
    QImage const sheet = sprite_sheet_with_dots({48, 32}, {{3, 5}, {40, 1}, {2, 20}, {20, 30}, {47, 31}});
    std::optional<Document> const frames = slice_sprite_sheet(sheet, {16, 16, 0, 0}, "Frame %1");
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(frames->width(), 16);
    EXPECT_EQ(frames->height(), 16);
    ASSERT_EQ(frames->layers().size(), 5u);
    // The same dots relative to their own cells: (40, 1) lies in the third column, so it becomes
    // (40 - 32, 1) = (8, 1), and (20, 30) becomes (4, 14). Cells are read row by row, and the
    // empty one uses up no number, so Frame 2 comes from the third cell.
    QPoint const in_cell[] = {{3, 5}, {8, 1}, {2, 4}, {4, 14}, {15, 15}};
    for (int i = 0; i < 5; ++i) {
        Layer const& layer = frames->layers()[std::size_t(i)];
        EXPECT_EQ(layer.name(), "Frame " + std::to_string(i + 1));
        // Only the first frame starts visible.
        EXPECT_EQ(layer.visible(), i == 0);
        EXPECT_EQ(layer.pixels().pixel(in_cell[i].x(), in_cell[i].y())[0], 30 * (i + 1)) << i;
    }
}

// The cells start at 2 and 34, and the second ends at 66, inside the width of 67 though only one
// pixel of margin remains. Slicing takes both, while count_sprite_sheet_cells gives one column for
// the same sheet and options.
TEST(SpriteSheetSlice, TakesEveryCellThatFitsIgnoringTheFarMargin)
{
    QImage const sheet = sprite_sheet_with_dots({67, 36}, {{2, 2}, {34, 2}});
    std::optional<Document> const frames = slice_sprite_sheet(sheet, {32, 32, 2, 0}, "Frame %1");
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(frames->layers().size(), 2u);
    // A fourth cell would run from 96 to 128, past the edge at 100, so the dot at 98 is dropped
    // with the partial cell.
    QImage const wide = sprite_sheet_with_dots({100, 32}, {{1, 1}, {33, 1}, {65, 1}, {98, 1}});
    EXPECT_EQ(slice_sprite_sheet(wide, {32, 32, 0, 0}, "Frame %1")->layers().size(), 3u);
}

TEST(SpriteSheetSlice, GivesNothingForEmptySheetsAndUnusableOptions)
{
    QImage const drawn = sprite_sheet_with_dots({32, 32}, {{1, 1}});
    QImage const clear = sprite_sheet_with_dots({32, 32}, {});
    struct Case {
        char const* name;
        QImage sheet;
        SpriteSheetImportOptions options;
    };
    // A spacing of -20 with cells of 16 would make the step from cell to cell -4, so a walk across
    // the sheet would never reach its end.
    for (Case const& c : {Case{"null sheet", QImage(), {16, 16, 0, 0}}, Case{"all clear", clear, {16, 16, 0, 0}},
             Case{"no width", drawn, {0, 16, 0, 0}}, Case{"no height", drawn, {16, 0, 0, 0}},
             Case{"negative margin", drawn, {16, 16, -1, 0}}, Case{"negative spacing", drawn, {16, 16, 0, -20}},
             Case{"cell wider than the sheet", drawn, {33, 16, 0, 0}}}) {
        EXPECT_FALSE(slice_sprite_sheet(c.sheet, c.options, "Frame %1").has_value()) << c.name;
    }
    // The same drawn sheet slices with valid options, so the refusals above come from the options
    // and not from the picture.
    EXPECT_TRUE(slice_sprite_sheet(drawn, {16, 16, 0, 0}, "Frame %1").has_value());
}

} // namespace
