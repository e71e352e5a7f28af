/*
 * Drives the pattern picker's popup through the signals of its tree, and checks which rows it
 * shows, how large it opens and what a click reports. A picker is filled first, since the object
 * name given there is what the tree is later found by; then showPopup() opens the popup and the
 * tree is fetched from it. A tree pointer belongs to one opening of the popup, so it is fetched
 * again after a pick or hidePopup(). Two further tests turn pattern tiles into 24 x 24 images and
 * read single pixels from them.
 */
#include "ui/dialogs/layer_style/layer_style_controls.h"

#include "core/model/layer_effects.h"
#include "tests/support/qt_test_application.h"

#include <QImage>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Folder "Rock" first, then "Wood" holding the current pattern, then a
// pattern without folder.
void fill_picker_for_popup(PatternPickerCombo& picker, int extra_rock = 0)
{
    // The popup and its tree derive their object names from this one, so it has to be set before
    // showPopup().
    picker.setObjectName(QStringLiteral("pickerUnderTest"));
    // Makes a second call replace the patterns instead of adding them twice; the refill test
    // relies on it.
    picker.clear_patterns();
    picker.add_pattern_item({}, "Rock / Granite", "Granite", "granite", "Granite", "Rock");
    for (int i = 0; i < extra_rock; ++i) {
        QString const name = QStringLiteral("Stone %1").arg(i);
        picker.add_pattern_item({}, name, name, name, name, "Rock");
    }
    picker.add_pattern_item({}, "Wood / Oak", "Oak", "oak", "Oak", "Wood");
    picker.add_pattern_item({}, "Wood / Pine", "Pine", "pine", "Pine", "Wood");
    picker.add_pattern_item({}, "Loose", "Loose", "loose", "Loose", {});
    // Looked up by value rather than by position, because extra_rock moves Oak further down.
    picker.setCurrentIndex(picker.findData(QStringLiteral("oak")));
}

// Gives null while no popup is open, and also when the open popup holds no tree of the expected
// name.
QTreeWidget* picker_popup_tree(PatternPickerCombo& picker)
{
    return picker.open_popup() == nullptr
        ? nullptr
        : picker.open_popup()->findChild<QTreeWidget*>(QStringLiteral("pickerUnderTestTree"));
}

// Searches the top level only, so "Wood" or "Loose" is found but "Oak", a child of Wood, is not. A
// text that is not found is recorded as a failure before null is returned. The tree itself must
// not be null.
QTreeWidgetItem* picker_top_row(QTreeWidget* tree, QString const& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == text) {
            return tree->topLevelItem(i);
        }
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

TEST(PatternPickerCombo, ThePopupGroupsByFolderAndRemembersOpenedFolders)
{
    test::test_application();
    PatternPickerCombo picker;
    // Narrower than the popup's least width, so the width check below sees 320 and not the
    // picker's own 200.
    picker.resize(200, 24);
    fill_picker_for_popup(picker);
    picker.showPopup();
    ASSERT_NE(picker.open_popup(), nullptr);
    EXPECT_EQ(picker.open_popup()->objectName(), "pickerUnderTestPopup");
    QTreeWidget* tree = picker_popup_tree(picker);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 3) << "Rock, Wood and the loose pattern";
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Rock") << "a folder stands where its first pattern stands";
    EXPECT_FALSE(picker_top_row(tree, "Rock")->isExpanded());
    EXPECT_TRUE(picker_top_row(tree, "Wood")->isExpanded()) << "the current pattern's folder opens";
    EXPECT_EQ(tree->currentItem()->text(0), "Oak");
    EXPECT_EQ(picker.open_popup()->width(), 320) << "never narrower than 320";
    EXPECT_EQ(picker.open_popup()->height(), 280);

    // A click on a folder toggles it and keeps the popup open.
    QTreeWidgetItem* rock = picker_top_row(tree, "Rock");
    // Emitting the tree's signal stands in for a mouse click without depending on where the row
    // lies on the screen.
    emit tree->itemClicked(rock, 0);
    EXPECT_TRUE(rock->isExpanded());
    EXPECT_NE(picker.open_popup(), nullptr);
    // The click has just opened Rock, so if activation toggled the folder as well, it would be
    // closed again here.
    emit tree->itemActivated(rock, 0);
    EXPECT_TRUE(rock->isExpanded()) << "Enter on a folder does nothing of ours";

    // Picking the current pattern still reports the pick and closes.
    QSignalSpy activated(&picker, &QComboBox::activated);
    // Both spies start after the filling, whose own index change must not count. They live on to
    // the end of the test: the pick of Oak leaves this one at 0, and the later pick of Loose
    // brings it to 1.
    QSignalSpy changed(&picker, &QComboBox::currentIndexChanged);
    emit tree->itemClicked(tree->currentItem(), 0);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker.open_popup(), nullptr);

    picker.showPopup();
    // The pick closed the first popup, so the tree and its rows are fetched anew rather than
    // reused.
    tree = picker_popup_tree(picker);
    EXPECT_TRUE(picker_top_row(tree, "Rock")->isExpanded()) << "the opened folder is remembered";
    EXPECT_TRUE(picker_top_row(tree, "Wood")->isExpanded());
    // A pattern without a folder is a top-level row like the folders, yet a click on it must pick
    // it and close the popup, not toggle it.
    QTreeWidgetItem* loose = picker_top_row(tree, "Loose");
    emit tree->itemClicked(loose, 0);
    EXPECT_EQ(picker.current_pattern_id(), "loose");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker.open_popup(), nullptr);
}

// The pickers are refilled whenever a page loads; the user's closed folder
// must stay closed, even the one holding the current pattern.
TEST(PatternPickerCombo, AClosedFolderStaysClosedAcrossARefill)
{
    test::test_application();
    PatternPickerCombo picker;
    picker.resize(200, 24);
    fill_picker_for_popup(picker);
    picker.showPopup();
    QTreeWidgetItem* wood = picker_top_row(picker_popup_tree(picker), "Wood");
    ASSERT_TRUE(wood->isExpanded());
    // Wood was opened only because it holds the current pattern. This click closes it by hand, and
    // that choice has to win from here on.
    emit picker_popup_tree(picker)->itemClicked(wood, 0);
    EXPECT_FALSE(wood->isExpanded());
    picker.hidePopup();

    // The refill makes Oak current again, which would open Wood if the remembered state did not
    // come first.
    fill_picker_for_popup(picker);
    picker.showPopup();
    QTreeWidget* tree = picker_popup_tree(picker);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(picker_top_row(tree, "Wood")->isExpanded()) << "the closed folder is remembered across the refill";
    EXPECT_FALSE(picker_top_row(tree, "Rock")->isExpanded());
    EXPECT_EQ(tree->currentItem(), picker_top_row(tree, "Wood")) << "the closed folder stands for its current pattern";
    picker.hidePopup();
    // Opening and hiding the popup without a pick leaves the current pattern alone, although the
    // tree's current row was the folder.
    EXPECT_EQ(picker.current_pattern_id(), "oak");
}

TEST(PatternPickerCombo, ThePopupGrowsWithItsVisibleRows)
{
    test::test_application();
    // Three rows get the least height of 280; the other two samples show the height growing with
    // the number of rows, 364 at 12 and 420 at 20.
    EXPECT_EQ(pattern_popup_height(3), 280);
    EXPECT_EQ(pattern_popup_height(12), 364);
    EXPECT_EQ(pattern_popup_height(20), 420);
    PatternPickerCombo picker;
    picker.resize(400, 24);
    // Nine extra stones and Granite put ten patterns into Rock. While the folder is closed they
    // add nothing to the height.
    fill_picker_for_popup(picker, 9);
    picker.showPopup();
    // Rock (collapsed), Wood with two patterns, Loose: four rows.
    EXPECT_EQ(picker.open_popup()->height(), 280);
    // This picker is wider than 320, so the popup takes the picker's width.
    EXPECT_EQ(picker.open_popup()->width(), 400);
    emit picker_popup_tree(picker)->itemClicked(picker_top_row(picker_popup_tree(picker), "Rock"), 0);
    // The folder click leaves the popup open; showing it again sizes it for the rows that are now
    // visible.
    picker.showPopup();
    // Rock and its ten patterns make 11 rows, Wood and its two make 3, and Loose makes 1: 15 in
    // all.
    EXPECT_EQ(picker.open_popup()->height(), pattern_popup_height(15));
    picker.hidePopup();
}

TEST(PatternPickerCombo, AnEmptyOrDisabledPickerOpensNothing)
{
    test::test_application();
    PatternPickerCombo empty;
    empty.showPopup();
    EXPECT_EQ(empty.open_popup(), nullptr);
    PatternPickerCombo disabled;
    // Filled like the others, so that being disabled is the only reason left for the popup not to
    // open.
    fill_picker_for_popup(disabled);
    disabled.setEnabled(false);
    disabled.showPopup();
    EXPECT_EQ(disabled.open_popup(), nullptr);
}

TEST(PatternPickerCombo, SmallTilesAreShownTwoByTwo)
{
    test::test_application();
    // Two by two in a 24-pixel icon gives each copy 12 x 12 pixels. The red quarter, 16 of 64
    // rows, then covers the top 3 rows of a copy.
    PixelBuffer tile(16, 64, PixelFormat::rgba8());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* pixel = tile.pixel(x, y);
            // Top quarter red, the rest blue: each 12-pixel copy shows red on top.
            pixel[0] = y < 16 ? 255 : 0;
            pixel[2] = y < 16 ? 0 : 255;
            pixel[3] = 255;
        }
    }
    QImage const icon = pattern_tile_icon(tile).pixmap(24, 24).toImage();
    ASSERT_EQ(icon.size(), QSize(24, 24));
    for (int row : {0, 12}) {
        // Row 1 of a copy lies inside the 3 red rows and row 10 well inside the blue. Columns 6
        // and 18 are the middles of the left and right copies, so the two checks together touch
        // all four copies.
        EXPECT_GT(icon.pixelColor(6, row + 1).red(), 200) << row;
        EXPECT_GT(icon.pixelColor(18, row + 10).blue(), 200) << row;
    }
    EXPECT_FALSE(builtin_pattern_icon(default_overlay_pattern_id).isNull());
    // An unknown id gives a null icon, not a substitute picture.
    EXPECT_TRUE(builtin_pattern_icon("not-a-built-in").isNull());
}

// A pattern's pixels are enlarged as they are, not blended: a two-pixel
// checkerboard shows as black and white squares, without grey between them.
TEST(PatternPickerCombo, IconsEnlargePatternPixelsWithoutBlending)
{
    test::test_application();
    PixelBuffer tile(2, 2, PixelFormat::rgba8());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* pixel = tile.pixel(x, y);
            // Pixels (0,0) and (1,1) are black, (1,0) and (0,1) white.
            std::uint8_t const level = (x + y) % 2 == 0 ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = level;
            pixel[3] = 255;
        }
    }
    QImage const icon = pattern_tile_icon(tile).pixmap(24, 24).toImage();
    ASSERT_EQ(icon.size(), QSize(24, 24));
    int blended = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            int const gray = qGray(icon.pixel(x, y));
            // Counts greys with a margin of 10 at either end, so one failure tells how many pixels
            // were blended.
            blended += gray > 10 && gray < 245 ? 1 : 0;
        }
    }
    EXPECT_EQ(blended, 0);
    EXPECT_EQ(qGray(icon.pixel(2, 2)), 0);
    // Shown two by two, each tile pixel covers 6 icon pixels, so column 9 falls on the white one.
    // A single copy would give 12 pixels each and show black here.
    EXPECT_EQ(qGray(icon.pixel(9, 2)), 255);
}

} // namespace
