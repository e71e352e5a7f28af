/*
 * Exercises the palette commands of the main window and checks what they leave in the document,
 * the palette panel, the undo stack and the status bar. The window is shared, but a new document
 * is set before each test, so no palette is carried over. A document can hold an indexed palette
 * alone, or also be in palette mode, where the editing colours lead, the indexed palette follows
 * them and changing an entry recolours pixels. Tests of palette mode enter it through a helper
 * that writes the model directly and so adds no undo step. File dialogs and warnings are modal, so
 * their answers are set up before the command runs.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/palette/palette_message_box_answer.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "core/model/smart_object_metadata.h"
#include "core/palette/palette_entries.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/panels/palette/palette_swatch_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSettings>
#include <QDockWidget>
#include <QScrollArea>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Red counts up and green carries over, so entry 300 is (44, 1, blue) and no colour repeats below
// 65536. A shorter list is always the start of a longer one. `blue` sets lists apart.
std::vector<RgbColor> distinct_palette_colors(int count, std::uint8_t blue = 9)
{
    std::vector<RgbColor> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back(RgbColor{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), blue});
    }
    return colors;
}

// Picks `path` in the next file dialog, or cancels it for an empty path.
void answer_next_palette_file_dialog(QString const& path)
{
    // The path is captured by value because the lambda runs after this function has returned,
    // inside the event loop of the dialog.
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept() is protected in QFileDialog; calling the slot by name gets round that and still
        // runs the file dialog's own version.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

class PaletteCommands : public test::WindowSuite<PaletteCommands> {
protected:
    void SetUp() override
    {
        // A new document per test clears the palette and gives a known size; the window and its
        // panel are reused.
        window->reset_document(24, 16, Qt::white, "Palette document", 72);
    }

    static Document& document() { return window->document(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    static PalettePanel* panel() { return window->palette_panel(); }
    // Writes the model directly, so the panel has to be refreshed by hand. The indexed palette is
    // not touched; it catches up with the next palette command.
    static void enter_palette_mode(std::vector<RgbColor> colors)
    {
        document().palette_editing() = PaletteEditing{std::move(colors), 128, MainWindow::next_palette_revision()};
        window->refresh_palette_panel();
    }
    // One layer, each pixel its own colour from `colors` (the rest
    // transparent), on a document of the layer's size.
    static void use_sprite_document(std::vector<RgbColor> const& colors, int width, int height)
    {
        // The reset also drops any palette, so palette mode has to be entered after this call and
        // not before.
        window->reset_document(width, height, Qt::white, "Sprite", 72);
        PixelBuffer pixels = test::filled_rgba8(width, height, 0, 0, 0, 0);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Fills row by row: at width 20, colour 25 lands at x 5, y 1. The caller must pass no
            // more colours than width × height.
            std::uint8_t* p = pixels.pixel(static_cast<int>(i) % width, static_cast<int>(i) / width);
            p[0] = colors[i].r;
            p[1] = colors[i].g;
            p[2] = colors[i].b;
            p[3] = 255;
        }
        // The sprite alone: nothing under it draws.
        document().layers().erase(document().layers().begin(), document().layers().end() - 1);
        document().layers().back().set_pixels(std::move(pixels));
    }
};

TEST_F(PaletteCommands, DockHoldsThePanelInTheRightArea)
{
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("paletteDock"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    // The panel scrolls inside the dock when the column gives it less room
    // than a long palette needs.
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), panel());
    EXPECT_EQ(panel()->color_count(), 0);
}

TEST_F(PaletteCommands, SetPaletteKeepsTheFirst256AndIgnoresAnEmptyList)
{
    std::size_t const before = undo_steps();
    // An empty list is dropped before anything is recorded, so there is no undo step.
    window->set_document_palette({}, "Set palette", "nothing");
    EXPECT_EQ(undo_steps(), before);

    window->set_document_palette(distinct_palette_colors(300), "Set palette", "Palette set");
    EXPECT_EQ(undo_steps(), before + 1);
    ASSERT_TRUE(document().indexed_palette());
    // 300 colours are cut to the first 256, which is exactly what the helper gives for 256.
    EXPECT_EQ(document().indexed_palette()->colors, distinct_palette_colors(256));
    EXPECT_EQ(panel()->color_count(), 256);
    EXPECT_EQ(status(), QStringLiteral("Palette set"));
    // The second argument names the history step; the third is the status message.
    EXPECT_FALSE(window->history_list()->findItems(QStringLiteral("Set palette"), Qt::MatchExactly).isEmpty());

    window->undo();
    EXPECT_FALSE(document().indexed_palette());
    // Undo must refresh the panel as well as the document.
    EXPECT_EQ(panel()->color_count(), 0);
}

// Every refresh of the document's read-outs shows the
// palette the document holds now, whichever command changed it.
TEST_F(PaletteCommands, RefreshingTheDocumentInfoShowsTheDocumentsPalette)
{
    EXPECT_EQ(panel()->color_count(), 0);
    // Written past the commands on purpose: the panel knows nothing of it until the refresh.
    document().indexed_palette() = IndexedPalette{distinct_palette_colors(5), 4};
    window->refresh_document_info();
    EXPECT_EQ(panel()->color_count(), 5);
}

TEST_F(PaletteCommands, OutsidePaletteModeTheIndexDepthFollowsTheCount)
{
    struct Case {
        int colors;
        std::uint16_t bits;
    };
    // The cases sit on both sides of each border: up to 4 colours take 2 bits, 5 to 16 take 4, and
    // 17 to 256 take 8. A single colour still gets 2 bits.
    for (Case const c : {Case{1, 2}, Case{4, 2}, Case{5, 4}, Case{16, 4}, Case{17, 8}, Case{256, 8}}) {
        window->set_document_palette(distinct_palette_colors(c.colors), "Set palette", "set");
        ASSERT_TRUE(document().indexed_palette());
        EXPECT_EQ(document().indexed_palette()->bits_per_index, c.bits) << c.colors;
        // Setting a palette does not by itself switch the document into palette mode.
        EXPECT_FALSE(document().palette_editing());
    }
}

TEST_F(PaletteCommands, InPaletteModeEveryChangeStoresAFreshRevision)
{
    std::uint64_t const first = MainWindow::next_palette_revision();
    EXPECT_GE(first, 1u);
    // Each call uses up a number, so two calls in a row differ by exactly one.
    EXPECT_EQ(MainWindow::next_palette_revision(), first + 1);

    enter_palette_mode(distinct_palette_colors(3));
    std::uint64_t const entered = document().palette_editing()->revision;
    window->set_document_palette(distinct_palette_colors(5), "Set palette", "set");
    std::uint64_t const replaced = document().palette_editing()->revision;
    window->swap_palette_entries(0, 1);
    std::uint64_t const swapped = document().palette_editing()->revision;
    // Just inequality is asked for: a command may draw more than one number, but it must not keep
    // the old one.
    EXPECT_NE(entered, replaced);
    EXPECT_NE(replaced, swapped);
    // The indexed palette follows the editing colours.
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(document().indexed_palette()->colors, document().palette_editing()->colors);
    // Five colours need 4 bits, so the depth is worked out anew in palette mode too.
    EXPECT_EQ(document().indexed_palette()->bits_per_index, 4);
}

TEST_F(PaletteCommands, AddingTheForegroundReportsPresenceBeforeFullness)
{
    // This is entry 5 of the helper's palette. With 256 colours set, both refusals would apply,
    // and presence must be the one reported.
    window->active_canvas()->set_primary_color(QColor(5, 0, 9));
    window->set_document_palette(distinct_palette_colors(256), "Set palette", "set");
    std::size_t const before = undo_steps();
    window->add_palette_entry_from_foreground();
    EXPECT_EQ(status(), QStringLiteral("The foreground color is already in the palette"));
    // Not among the 256 entries, which all have green 0, so now fullness is the reason.
    window->active_canvas()->set_primary_color(QColor(1, 2, 3));
    window->add_palette_entry_from_foreground();
    EXPECT_EQ(status(), QStringLiteral("The palette is full (256 colors)"));
    EXPECT_EQ(undo_steps(), before);

    // With two entries there is room, and the colour is appended at the end.
    window->set_document_palette(distinct_palette_colors(2), "Set palette", "set");
    window->add_palette_entry_from_foreground();
    EXPECT_EQ(status(), QStringLiteral("Added the foreground color to the palette"));
    EXPECT_EQ(document().indexed_palette()->colors.back(), (RgbColor{1, 2, 3}));
}

TEST_F(PaletteCommands, WithoutAPaletteAddingTheForegroundMakesAOneColourPalette)
{
    window->active_canvas()->set_primary_color(QColor(10, 20, 30));
    // With no palette to extend, the command creates one instead of refusing. One colour gets the
    // smallest depth, 2 bits.
    window->add_palette_entry_from_foreground();
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(document().indexed_palette()->colors, (std::vector<RgbColor>{{10, 20, 30}}));
    EXPECT_EQ(document().indexed_palette()->bits_per_index, 2);
}

TEST_F(PaletteCommands, RemovingKeepsAtLeastOneColour)
{
    window->set_document_palette(distinct_palette_colors(2), "Set palette", "set");
    window->remove_palette_entry(0);
    // Removing entry 0 moves the later entries down, so the former entry 1 is what remains.
    EXPECT_EQ(document().indexed_palette()->colors, (std::vector<RgbColor>{distinct_palette_colors(2)[1]}));
    std::size_t const before = undo_steps();
    // Index 0 is valid here; the refusal comes from it being the last colour.
    window->remove_palette_entry(0);
    EXPECT_EQ(status(), QStringLiteral("A palette needs at least one color"));
    EXPECT_EQ(undo_steps(), before);
    window->remove_palette_entry(5); // no such entry: silently nothing
    EXPECT_EQ(undo_steps(), before);
}

TEST_F(PaletteCommands, PasteTakesSixHexDigitsOnly)
{
    window->set_document_palette(distinct_palette_colors(3), "Set palette", "set");
    // Swatches lie 20 pixels apart in these tests: x 29 hits entry 1, and x 69 further down hits
    // entry 3. Pasting needs a selected entry as its target.
    QTest::mouseClick(panel()->swatch_grid(), Qt::LeftButton, {}, QPoint(29, 9));
    ASSERT_EQ(panel()->selected_index(), 1);
    std::size_t const before = undo_steps();
    // Five digits, eight digits, a colour name and an empty clipboard: each must give the same
    // message and no undo step.
    for (char const* refused : {"#abc12", "#abc12345", "red", ""}) {
        QApplication::clipboard()->setText(QString::fromLatin1(refused));
        window->paste_clipboard_color_to_palette();
        EXPECT_EQ(status(), QStringLiteral("The clipboard does not contain a color (expected #RRGGBB)")) << refused;
    }
    EXPECT_EQ(undo_steps(), before);

    // Spaces around the text and mixed case are accepted; messages and copied text use lower case.
    QApplication::clipboard()->setText(QStringLiteral(" #AbC123 "));
    window->paste_clipboard_color_to_palette();
    EXPECT_EQ(status(), QStringLiteral("Pasted #abc123 into palette index 1"));
    EXPECT_EQ(document().indexed_palette()->colors[1], (RgbColor{0xab, 0xc1, 0x23}));
    EXPECT_EQ(undo_steps(), before + 1);

    window->copy_selected_palette_color();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#abc123"));
    EXPECT_EQ(status(), QStringLiteral("Copied palette color #abc123"));
}

TEST_F(PaletteCommands, EditingAnEntryToItsOwnColourIsNoStep)
{
    window->set_document_palette(distinct_palette_colors(3), "Set palette", "set");
    std::size_t const before = undo_steps();
    // A marker text: if it is still there afterwards, the command returned without reporting
    // anything.
    window->statusBar()->showMessage(QStringLiteral("before"));
    window->apply_palette_entry_color(2, distinct_palette_colors(3)[2], true, "Edit palette entry");
    EXPECT_EQ(undo_steps(), before);
    EXPECT_EQ(status(), QStringLiteral("before"));
}

TEST_F(PaletteCommands, RemappingAroundSmartObjectsIsRefusedOnlyInPaletteMode)
{
    // Its pixels are (1, 0, 9), the colour of entry 1, so the edit below would really have to
    // recolour this layer.
    Layer smart(document().allocate_layer_id(), "Smart", test::filled_rgba8(4, 4, 1, 0, 9, 255));
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    document().layers().push_back(std::move(smart));

    window->set_document_palette(distinct_palette_colors(3), "Set palette", "set");
    // Outside palette mode the entry changes without touching pixels, so the smart object is no
    // obstacle.
    window->apply_palette_entry_color(1, RgbColor{200, 0, 0}, true, "Edit palette entry");
    EXPECT_EQ(document().indexed_palette()->colors[1], (RgbColor{200, 0, 0}));

    // Starts palette mode from the original colours, which undoes the effect of the edit above for
    // the last comparison.
    enter_palette_mode(distinct_palette_colors(3));
    std::size_t const before = undo_steps();
    window->apply_palette_entry_color(1, RgbColor{0, 200, 0}, true, "Edit palette entry");
    EXPECT_EQ(status(), QStringLiteral("Rasterize Smart Objects before changing palette pixels"));
    EXPECT_EQ(undo_steps(), before);
    EXPECT_EQ(document().palette_editing()->colors[1], distinct_palette_colors(3)[1]);
}

TEST_F(PaletteCommands, EditingInPaletteModeRemapsTheOldColoursPixels)
{
    use_sprite_document({RgbColor{1, 0, 9}, RgbColor{2, 0, 9}}, 4, 4);
    enter_palette_mode(distinct_palette_colors(3));
    // Entry 1 is (1, 0, 9), the pixel at (0, 0), which takes the new colour. Its neighbour at (1,
    // 0) has the colour of entry 2 and must stay.
    window->apply_palette_entry_color(1, RgbColor{50, 60, 70}, true, "Edit palette entry");
    std::uint8_t const* p = document().layers().back().pixels().pixel(0, 0);
    EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), (RgbColor{50, 60, 70}));
    std::uint8_t const* q = document().layers().back().pixels().pixel(1, 0);
    EXPECT_EQ((RgbColor{q[0], q[1], q[2]}), (RgbColor{2, 0, 9}));
}

TEST_F(PaletteCommands, SwapChangesTheOrderButNoPixel)
{
    use_sprite_document({RgbColor{1, 0, 9}}, 4, 4);
    window->set_document_palette(distinct_palette_colors(4), "Set palette", "set");
    std::size_t const before = undo_steps();
    // Swapping an entry with itself is not a change and adds no undo step.
    window->swap_palette_entries(2, 2);
    EXPECT_EQ(undo_steps(), before);
    window->swap_palette_entries(1, 3);
    EXPECT_EQ(status(), QStringLiteral("Swapped palette indexes 1 and 3"));
    EXPECT_EQ(document().indexed_palette()->colors[1], distinct_palette_colors(4)[3]);
    // The pixel keeps its own colour (1, 0, 9) although that colour now stands at index 3.
    std::uint8_t const* p = document().layers().back().pixels().pixel(0, 0);
    EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), (RgbColor{1, 0, 9}));

    // In palette mode an entry's alpha goes with its colour.
    std::vector<RgbColor> const colors = distinct_palette_colors(3);
    enter_palette_mode(colors);
    // Set after entering palette mode, with the same colours, to give entry 1 an alpha of 83.
    // After the swap that alpha must be found at index 0.
    document().indexed_palette() = IndexedPalette{colors, 2, -1, {255, 83, 255}};
    window->swap_palette_entries(0, 1);
    EXPECT_EQ(palette_editing_alphas(document()), (std::vector<std::uint8_t>{83, 255, 255}));
    EXPECT_EQ(document().palette_editing()->colors[0], colors[1]);
}

// The flatten is black where nothing draws; only drawn pixels are colours.
TEST_F(PaletteCommands, ExtractCountsOnlyDrawnPixels)
{
    // 400 pixels, of which 256 are drawn. Blue is 77 throughout, so none is black: counting the
    // empty pixels as black would make 257 colours and fail the extraction.
    use_sprite_document(distinct_palette_colors(256, 77), 20, 20);
    window->extract_palette_from_image();
    EXPECT_EQ(status(), QStringLiteral("Extracted 256 color(s) from the image"));
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(document().indexed_palette()->colors.size(), 256u);

    // One colour over the limit is refused whole, not cut to 256. The new sprite document has no
    // palette, and it must still have none afterwards.
    use_sprite_document(distinct_palette_colors(257, 77), 20, 20);
    window->extract_palette_from_image();
    EXPECT_EQ(status(),
        QStringLiteral("The image has more than 256 colors. Use Image > Mode > Indexed (Palette) to optimize it down."));
    EXPECT_FALSE(document().indexed_palette());
}

TEST_F(PaletteCommands, PresetsReplaceThePaletteAndAreRemembered)
{
    // An unknown preset id is ignored without creating a palette.
    emit panel()->preset_requested(QStringLiteral("no-such-preset"));
    EXPECT_FALSE(document().indexed_palette());
    auto* combo = panel()->findChild<QComboBox*>(QStringLiteral("palettePresetCombo"));
    QString const id = combo->itemData(3).toString();
    // activated is sent for a choice by the user, not when code sets the index, so the test emits
    // it itself.
    emit combo->activated(3);
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(status(), QStringLiteral("Palette set to %1").arg(combo->itemText(3)));
    // Read through a separate QSettings object for the same store. Qt shares pending values
    // between such objects within a process, so no sync is needed.
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor")
                  .value("palettes/lastPaletteChoice")
                  .toString(),
        id);
}

TEST_F(PaletteCommands, ClickingASwatchSetsTheForeground)
{
    window->set_document_palette({RgbColor{0, 0, 0}, RgbColor{1, 1, 1}, RgbColor{2, 2, 2}, RgbColor{255, 0, 0}},
        "Set palette", "set");
    // The click lands on entry 3, the red one, and changes the foreground colour of the canvas.
    QTest::mouseClick(panel()->swatch_grid(), Qt::LeftButton, {}, QPoint(69, 9));
    EXPECT_EQ(window->active_canvas()->primary_color(), QColor(255, 0, 0));
    EXPECT_EQ(status(), QStringLiteral("Foreground: palette index 3 (#ff0000)"));
}

TEST_F(PaletteCommands, AnUnreadablePaletteFileWarnsAndChangesNothing)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("broken.gpl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid header with no colour line after it, so the file is recognised but holds no palette.
    file.write("GIMP Palette\nName: none\n#\n");
    // Closed here so that the text is on disk when the window reads the file.
    file.close();
    window->set_document_palette(distinct_palette_colors(3), "Set palette", "set");
    std::size_t const before = undo_steps();

    // Both answers must be in place before the signal is emitted, because the file dialog and then
    // the warning block inside that call.
    answer_next_palette_file_dialog(path);
    test::PaletteMessageBoxAnswer warning;
    emit panel()->load_from_file_requested();
    EXPECT_TRUE(warning.text.startsWith(QStringLiteral("Could not load the palette file.\n"))) << warning.text.toStdString();
    // Longer than the fixed first line, so a reason must follow it.
    EXPECT_GT(warning.text.size(), QStringLiteral("Could not load the palette file.\n").size());
    EXPECT_TRUE(warning.text.endsWith(QLatin1Char('.'))) << "the reason is a sentence too";
    EXPECT_EQ(undo_steps(), before);
    EXPECT_EQ(document().indexed_palette()->colors, distinct_palette_colors(3));
}

TEST_F(PaletteCommands, LoadedPaletteFilesBecomeTheIndexedPalette)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("five.hex");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five colours, one per line, so the loaded palette needs 4 bits per index.
    file.write("ff0000\n00ff00\n0000ff\n000000\nffffff\n");
    file.close();
    answer_next_palette_file_dialog(path);
    window->load_palette_from_file();
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(document().indexed_palette()->colors.size(), 5u);
    EXPECT_EQ(document().indexed_palette()->bits_per_index, 4);
    // The message shows the file name without its folder.
    EXPECT_EQ(status(), QStringLiteral("Loaded palette five.hex"));
}

} // namespace
