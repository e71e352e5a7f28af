/*
 * Builds the tool side of the main window around one canvas, without the full window, and checks
 * that palette, options bar, canvas and stored settings stay in step. Tests act through controls
 * found by object name or through the workbench's own calls, then read the result from the canvas,
 * the last status text or the settings. Those settings outlive a single test and are loaded when a
 * Workbench is built, so each test clears them first and writes any value it needs before
 * construction. Where a modal dialog will open, its answer is queued beforehand, because the call
 * that opens it does not return until the dialog closes.
 */
#include "ui/main_window/tools/tool_workbench.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/modal_answers.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_dynamics_button.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/settings/app_settings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A white 300 ppi picture with one paint layer.
Document small_document()
{
    Document document(1024, 768, PixelFormat::rgb8());
    document.print_settings().horizontal_resolution = 300.0;
    document.print_settings().vertical_resolution = 300.0;
    // The tip tests rely on the white: a brush tip is made from dark pixels, so the untouched
    // picture has none to offer.
    document.add_pixel_layer("Background", make_solid_pixels(1024, 768, QColor(Qt::white), PixelFormat::rgb8()));
    return document;
}

// A window with one canvas on a small document and the tool side built in
// the window's order.
struct Workbench {
    QMainWindow window;
    Document document = small_document();
    // Owned by the window as its child, so it is not deleted here.
    CanvasWidget* canvas = new CanvasWidget(&window);
    // Holds only the latest message, so a test that expects silence has to clear it first.
    QString status;
    int infos = 0;
    int lock = 0;
    ToolWorkbench* tools = nullptr;

    // The services keep this object's address and read its members when called, so a Workbench
    // must stay where it was built. A test can therefore change the lock depth later and see it on
    // the next refresh.
    explicit Workbench(QString tip_folder = {})
    {
        canvas->set_document(&document);
        window.setCentralWidget(canvas);
        ToolWindowServices services;
        services.canvas = [this] { return canvas; };
        services.has_active_document = [] { return true; };
        services.edit_lock_depth = [this] { return lock; };
        services.brush_tip_folder = tip_folder;
        services.show_status = [this](QString const& text) { status = text; };
        services.refresh_document_info = [this] { ++infos; };
        tools = new ToolWorkbench(window, services);
        tools->load_tool_settings();
        tools->create_tool_palette();
        tools->create_options_bar();
    }
    template <typename T>
    T* find(char const* name) const
    {
        T* found = window.findChild<T*>(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. The caller still gets the null, after the missing name
        // has been logged.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// The eraser has a brush size of its own, and the spin box edits the size of whichever tool is
// active. Brush is set to 30 and eraser to 50, and each must come back with its tool.
TEST(ToolWorkbench, SwitchingToolsMovesTheCanvasAndTheBrushSlots)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    EXPECT_TRUE(bench.tools->palette().action(CanvasTool::Brush)->isChecked());
    EXPECT_EQ(bench.tools->palette().group->actions().size(), 20);
    bench.find<QSpinBox>("brushSizeSpin")->setValue(30);
    bench.tools->activate_tool(CanvasTool::Eraser);
    EXPECT_EQ(bench.canvas->tool(), CanvasTool::Eraser);
    EXPECT_EQ(bench.status, "Eraser");
    EXPECT_EQ(bench.canvas->brush_size(), 25); // the start-up preset's size, the eraser's own slot
    bench.find<QSpinBox>("brushSizeSpin")->setValue(50);
    EXPECT_EQ(app_settings().value("tools/eraserSize").toInt(), 25); // each switch saved; 50 not yet
    bench.tools->save_tool_settings();
    EXPECT_EQ(app_settings().value("tools/eraserSize").toInt(), 50);
    // Type has no size slot of its own here: leaving the eraser brings back the brush's 30, on the
    // canvas and in the spin box alike.
    bench.tools->activate_tool(CanvasTool::Type);
    EXPECT_EQ(bench.canvas->brush_size(), 30);
    EXPECT_EQ(bench.find<QSpinBox>("brushSizeSpin")->value(), 30);
    bench.tools->activate_tool(CanvasTool::Eraser);
    EXPECT_EQ(bench.canvas->brush_size(), 50);
    bench.tools->activate_tool(CanvasTool::Brush);
    // Leaving the eraser saves again, and what is stored must be the eraser's 50, not the 30 that
    // the brush has just put on the canvas.
    EXPECT_EQ(app_settings().value("tools/eraserSize").toInt(), 50);
}

TEST(ToolWorkbench, FlyoutsShowTheirLastToolAndZoomsDoubleClickIsActualPixels)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    auto* marquee = bench.find<QToolButton>("marqueeToolButton");
    EXPECT_EQ(marquee->defaultAction()->objectName(), "toolMarqueeAction");
    EXPECT_EQ(bench.find<QToolButton>("shapeToolButton")->defaultAction()->objectName(), "toolRectAction");
    // Triggering the action stands for choosing the tool from the flyout. The button must then
    // take over that action, so that its next click gives the ellipse, and its tooltip must
    // follow.
    bench.tools->palette().action(CanvasTool::EllipticalMarquee)->trigger();
    EXPECT_EQ(marquee->defaultAction()->objectName(), "toolEllipticalMarqueeAction");
    EXPECT_EQ(marquee->toolTip(), bench.tools->palette().action(CanvasTool::EllipticalMarquee)->toolTip());
    EXPECT_NE(marquee->menu(), nullptr);
    EXPECT_EQ(bench.canvas->tool(), CanvasTool::EllipticalMarquee);
    EXPECT_NE(bench.window.findChild<QAction*>("toolPickAction"), nullptr);

    // Moved away from 1.0 first, so that the zoom checked below can only come from the double
    // click.
    bench.canvas->set_zoom_centered(0.5);
    QTest::mouseDClick(bench.find<QToolButton>("zoomToolButton"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bench.canvas->zoom(), 1.0);
    EXPECT_EQ(bench.status, "Actual Pixels");
}

TEST(ToolWorkbench, StoredOptionsComeBackAndChangesAreWrittenOnce)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    {
        // Stored before the bench exists, because its constructor loads the settings. The
        // smoothing of -5 lies below the range and shows up in the combo as 0.
        QSettings settings = app_settings();
        settings.setValue("tools/quickSelectSize", 200);
        settings.setValue("tools/fillOpacity", 40);
        settings.setValue("tools/textSmoothing", -5);
        settings.setValue("tools/eraserSize", 77);
    }
    Workbench bench;
    EXPECT_EQ(bench.canvas->quick_select_size(), 200);
    EXPECT_EQ(bench.find<QSpinBox>("fillOpacitySpin")->value(), 40);
    EXPECT_EQ(bench.find<QComboBox>("textSmoothingCombo")->currentData().toInt(), 0);
    EXPECT_EQ(bench.tools->eraser_settings().size, 77);

    // Two changes 100 ms apart: one write, 250 ms after the second.
    bench.tools->save_tool_settings();
    bench.find<QSpinBox>("wandToleranceSpin")->setValue(70);
    QTest::qWait(100);
    bench.find<QSpinBox>("wandToleranceSpin")->setValue(80);
    QTimer* timer = bench.tools->tool_settings_save_timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    // The save before the first change put 24 in the store, so finding 24 here means that neither
    // change has been written yet.
    EXPECT_EQ(app_settings().value("tools/wandTolerance").toInt(), 24);
    // About 250 ms have now passed since the first change but only 150 since the second. A timer
    // that the second change did not restart would be due now; the restarted one has about 100 ms
    // left.
    QTest::qWait(150);
    EXPECT_EQ(app_settings().value("tools/wandTolerance").toInt(), 24);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 1000));
    EXPECT_EQ(app_settings().value("tools/wandTolerance").toInt(), 80);

    // A later canvas carries the stored options of the active one.
    CanvasWidget later;
    bench.tools->inherit_tool_state(bench.canvas, &later);
    EXPECT_EQ(later.quick_select_size(), 200);
    EXPECT_EQ(later.fill_opacity(), 40);
    EXPECT_EQ(later.wand_tolerance(), 80);
}

TEST(ToolWorkbench, ColourSwatchesAndCommands)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    // 255, 128, 0 is FF8000 in hex, the text to look for in the tooltips. After the swap the same
    // text must appear on the background button, with the former white background in front.
    bench.canvas->set_primary_color(QColor(255, 128, 0));
    bench.tools->refresh_color_buttons();
    EXPECT_EQ(bench.find<QPushButton>("foregroundColorButton")->toolTip(), "Foreground color #FF8000");
    bench.tools->swap_colors();
    EXPECT_EQ(bench.canvas->primary_color(), QColor(Qt::white));
    EXPECT_EQ(bench.status, "Swapped foreground/background");
    EXPECT_EQ(bench.find<QPushButton>("backgroundColorButton")->toolTip(), "Background color #FF8000");
    bench.tools->default_colors();
    EXPECT_EQ(bench.canvas->secondary_color(), QColor(Qt::white));
    bench.tools->show_color_panel(true);
    // A guarded pointer, because the first panel may be deleted when another replaces it; it then
    // reads as null instead of pointing at freed memory.
    QPointer<QWidget> first = bench.tools->color_panel();
    ASSERT_FALSE(first.isNull());
    // Asking for the same colour again keeps the open panel, while asking for the other colour, as
    // below, gives a new one that is marked with its target.
    bench.tools->show_color_panel(true);
    EXPECT_EQ(bench.tools->color_panel(), first.data());
    bench.tools->show_color_panel(false);
    EXPECT_NE(bench.tools->color_panel(), first.data());
    EXPECT_EQ(bench.tools->color_panel()->property("velmor.colorTarget").toString(), "background");
    bench.tools->color_panel()->close();
}

TEST(ToolWorkbench, BrushTipChoicesFallBackToTheRoundTip)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    // An unknown id is not an error: the round tip becomes active, the status names it, and the
    // canvas holds no tip image.
    bench.tools->set_active_brush_tip("no-such-tip", true);
    EXPECT_EQ(bench.status, "Brush tip: Round");
    EXPECT_EQ(bench.tools->active_brush_tip_id(), builtin_round_brush_tip_id());
    EXPECT_FALSE(bench.canvas->has_brush_tip());

    // A document wider than 4096 pixels: the message, and no name dialog.
    Document wide(4097, 100, PixelFormat::rgb8());
    // One pixel over the limit of 4096. Nothing is queued to answer a dialog, so the refusal has
    // to come before the name is asked for, or the test would wait on it.
    bench.canvas->set_document(&wide);
    bench.tools->define_brush_tip_from_selection();
    EXPECT_EQ(bench.status, "The selection is empty or too large to use as a brush tip (max 4096px)");
    // The canvas keeps a pointer to its document, and the wide one is destroyed before the bench,
    // so the bench's own document goes back in.
    bench.canvas->set_document(&bench.document);
}

} // namespace

namespace {

TEST(ToolWorkbench, AWarpShowsOnlyItsOwnControlsAndTheLockDisablesTheRest)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    bench.tools->activate_tool(CanvasTool::Brush);
    ASSERT_TRUE(bench.canvas->begin_warp_transform());
    // The warp was started on the canvas directly, so the bar is refreshed by hand before its
    // controls are checked. The apply button serves the warp too, but the position fields of a
    // plain transform stay hidden.
    bench.tools->refresh_options_bar();
    EXPECT_TRUE(bench.find<QWidget>("brushSizeSpin")->isHidden());
    EXPECT_FALSE(bench.find<QWidget>("warpStyleCombo")->isHidden());
    EXPECT_FALSE(bench.find<QWidget>("freeTransformApplyButton")->isHidden());
    EXPECT_TRUE(bench.find<QWidget>("freeTransformXSpin")->isHidden());
    EXPECT_TRUE(bench.find<QPushButton>("transformWarpModeButton")->isChecked());
    bench.find<QPushButton>("freeTransformCancelButton")->click();
    EXPECT_FALSE(bench.canvas->warp_transform_active());
    bench.tools->refresh_options_bar();
    EXPECT_FALSE(bench.find<QWidget>("brushSizeSpin")->isHidden());
    EXPECT_TRUE(bench.find<QWidget>("warpStyleCombo")->isHidden());
    EXPECT_FALSE(bench.find<QPushButton>("transformWarpModeButton")->isChecked());

    // A preview dialog's lock: the tool's controls stay shown but locked.
    bench.lock = 1;
    bench.tools->refresh_options_bar();
    EXPECT_FALSE(bench.find<QWidget>("brushSizeSpin")->isHidden());
    EXPECT_FALSE(bench.find<QWidget>("brushSizeSpin")->isEnabled());
    EXPECT_FALSE(bench.tools->brush_controls().dynamics_button->isEnabled());
    bench.lock = 0;
    bench.tools->refresh_options_bar();
    EXPECT_TRUE(bench.find<QWidget>("brushSizeSpin")->isEnabled());
    EXPECT_TRUE(bench.tools->brush_controls().dynamics_button->isEnabled()); // it holds the round tip
}

TEST(ToolWorkbench, ChoosingAToolCommitsAnOpenWarp)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    ASSERT_TRUE(bench.canvas->begin_warp_transform());
    bench.tools->activate_tool(CanvasTool::Move);
    EXPECT_FALSE(bench.canvas->warp_transform_active());
    EXPECT_EQ(bench.canvas->tool(), CanvasTool::Move);
    // No refresh is called here, so choosing the tool must also have brought the bar up to date
    // after the warp ended.
    EXPECT_FALSE(bench.find<QWidget>("moveAutoSelectCheck")->isHidden());
}

} // namespace

namespace {

// Answers the next name dialog with `name` (or cancels with a null name) and
// keeps the name it proposed.
struct NameAnswer {
    QString proposed;
    bool asked = false;
    // Create it just before the call that opens the dialog. The timer fires once events run, which
    // is inside the dialog's own loop, and finds the dialog as the active modal widget. The
    // callback writes to this object, so it must outlive that call; the tests give each answer a
    // block of its own.
    explicit NameAnswer(QString name)
    {
        QTimer::singleShot(0, [this, name] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // With no dialog open this fails and leaves only the callback, so the asked flag stays
            // false for the test to check.
            ASSERT_NE(dialog, nullptr);
            asked = true;
            proposed = dialog->textValue();
            // Only a null string cancels. A name made of spaces is still entered and accepted,
            // which is how the blank case is tested.
            if (name.isNull()) {
                dialog->reject();
            } else {
                dialog->setTextValue(name);
                dialog->accept();
            }
        });
    }
};

TEST(ToolWorkbenchTips, DefiningATipFromTheSelection)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QTemporaryDir tips;
    Workbench bench(tips.path());
    BrushTipLibrary* library = bench.tools->brush_tip_library();
    // An empty folder has no stored generation to start from, so both factory sets are added, 16 +
    // 20 = 36.
    ASSERT_EQ(library->entries().size(), 36u); // the factory set, brought up to date once

    // White pixels paint nothing: no dialog for a tip that could never stamp.
    bench.canvas->set_selection_from_region(QRegion(10, 10, 20, 20));
    bench.tools->define_brush_tip_from_selection();
    EXPECT_EQ(bench.status, "The selection has no dark pixels to use as a brush tip.");

    // Blackens the 8 by 8 square from 12 to 19, which lies inside the selection from 10 to 29, so
    // the same selection now has something to stamp.
    Layer& layer = bench.document.layers()[0];
    for (int y = 12; y < 20; ++y) {
        for (int x = 12; x < 20; ++x) {
            std::uint8_t* pixel = layer.pixels().pixel(x, y);
            pixel[0] = pixel[1] = pixel[2] = 0;
        }
    }
    // The message about missing dark pixels would otherwise still be here and hide whether the
    // blank name was dropped silently.
    bench.status.clear();
    {
        NameAnswer blank(QStringLiteral("   "));
        bench.tools->define_brush_tip_from_selection();
        EXPECT_TRUE(blank.asked);
        // The proposed name is numbered one past the 36 tips in the library.
        EXPECT_EQ(blank.proposed, "Brush 37");
    }
    EXPECT_EQ(bench.status, "");
    EXPECT_EQ(library->entries().size(), 36u);
    {
        NameAnswer cancel{QString()};
        bench.tools->define_brush_tip_from_selection();
        EXPECT_TRUE(cancel.asked);
    }
    EXPECT_EQ(library->entries().size(), 36u);
    {
        // The spaces around the name are trimmed, in the message as well as in the library entry.
        // The new tip is also made active at once, on the canvas too.
        NameAnswer named(QStringLiteral(" Dot "));
        bench.tools->define_brush_tip_from_selection();
    }
    EXPECT_EQ(bench.status, "Defined brush tip: Dot");
    ASSERT_EQ(library->entries().size(), 37u);
    BrushTipEntry const* made = library->find_entry(bench.tools->active_brush_tip_id());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Dot");
    EXPECT_TRUE(bench.canvas->has_brush_tip());
}

TEST(ToolWorkbenchTips, ATipThatCannotBeWrittenSaysSo)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QTemporaryDir folder;
    // An ordinary file takes the place of the tip folder, so nothing can be created beneath it and
    // the save has to fail.
    QString const blocked = folder.filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Workbench bench(blocked);
    Layer& layer = bench.document.layers()[0];
    // One black pixel is enough for a tip. No selection is made in this test, so the pixel is
    // found without one.
    std::uint8_t* pixel = layer.pixels().pixel(5, 5);
    pixel[0] = pixel[1] = pixel[2] = 0;
    {
        NameAnswer named(QStringLiteral("Speck"));
        bench.tools->define_brush_tip_from_selection();
        EXPECT_TRUE(named.asked);
    }
    EXPECT_EQ(bench.status, "The brush tip \"Speck\" could not be saved to the brush library.");
    // A tip that was not saved must not become active either, so the round one stays.
    EXPECT_EQ(bench.tools->active_brush_tip_id(), builtin_round_brush_tip_id());
}

} // namespace

namespace {

TEST(ToolWorkbench, TextSmoothingIsStoredFromTheCombosItemData)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    Workbench bench;
    auto* combo = bench.find<QComboBox>("textSmoothingCombo");
    combo->setCurrentIndex(combo->findData(4)); // "Sharp": the handler saves at once
    EXPECT_EQ(app_settings().value("tools/textSmoothing").toInt(), 4);
    // An item whose data is text cannot be read as a number. The stored value then becomes 3, the
    // same as for an absent key, and not the 0 that a failed conversion gives.
    combo->addItem("Not a mode", QStringLiteral("x"));
    combo->setCurrentIndex(combo->count() - 1);
    EXPECT_EQ(app_settings().value("tools/textSmoothing").toInt(), 3);
}

} // namespace

namespace {

TEST(ToolWorkbenchTips, AnUnreadableBrushFileIsReportedAndChangesNothing)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QTemporaryDir tips;
    Workbench bench(tips.path());
    QTemporaryDir folder;
    QString const path = folder.filePath("broken.abr");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a brush file");
    file.close();
    std::size_t const before = bench.tools->brush_tip_library()->entries().size();
    velmor::test::ModalAnswers answers;
    // Both answers are queued in the order the dialogs appear: first the file to open, then the
    // button of the message that reports the failure.
    answers.choose_file(path);
    answers.press(QMessageBox::Ok);
    bench.tools->import_brush_tips_from_abr();
    EXPECT_TRUE(answers.done());
    // Exactly one message, with some text in it. The wording is left open; what counts is that the
    // library and the active tip are as they were.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_FALSE(answers.texts[0].isEmpty());
    EXPECT_EQ(bench.tools->brush_tip_library()->entries().size(), before);
    EXPECT_EQ(bench.tools->active_brush_tip_id(), builtin_round_brush_tip_id());
}

} // namespace
