/*
 * Drives the main window's tools as a user would, from palette and shortcuts through the options
 * bar to strokes and drags on the canvas. One window serves the whole suite and SetUp only goes
 * back to the Brush, so an option or colour changed by one test is still there in the next unless
 * it is put back. Many tests open a document of their own, turn document points into window
 * points, send mouse events to the native window, and read the result from the canvas, the
 * document or the status bar. They then level the session's revisions and close it, which leaves
 * the window's earlier document for the next test.
 */
#include "ui/main_window/main_window.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/tool_workbench.h"
#include "ui/canvas/cursors/tool_cursors.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite, shown and active so that shortcuts reach it.
class MainWindowTools : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::test_application();
        // Cleared before the window is made, so that it starts without options stored by an
        // earlier run.
        test::clear_test_settings();
        window = new MainWindow;
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    void SetUp() override
    {
        // Only the tool and the activation are reset here. Options, colours and documents stay as
        // the last test left them, which is why tests that change them undo it at their end.
        window->activate_tool(CanvasTool::Brush);
        window->activateWindow();
    }
    template <typename T>
    static T* find(char const* name)
    {
        T* found = window->findChild<T*>(name);
        // EXPECT and not ASSERT, which needs a function returning void. The missing name is logged
        // here, before a caller uses the null pointer.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString status() { return window->statusBar()->currentMessage(); }
    static void press(QKeySequence const& keys)
    {
        // Sent to the window itself, so that its shortcuts act on the keys whichever child has the
        // focus.
        QTest::keySequence(window, keys);
        QApplication::processEvents();
    }

    static inline MainWindow* window = nullptr;
};

TEST_F(MainWindowTools, ThePaletteStartsOnBrushWithItsObjectNames)
{
    EXPECT_TRUE(find<QAction>("toolBrushAction")->isChecked());
    EXPECT_EQ(window->current_tool(), CanvasTool::Brush);
    EXPECT_EQ(find<QAction>("toolPickAction")->data().toInt(), 16);
    EXPECT_TRUE(find<QAction>("toolLineAction")->shortcut().isEmpty());
    auto* palette = find<QToolBar>("toolPalette");
    EXPECT_EQ(palette->width(), 43);
    EXPECT_EQ(window->toolBarArea(palette), Qt::LeftToolBarArea);
    EXPECT_EQ(window->toolBarArea(find<QToolBar>("Options")), Qt::TopToolBarArea);
    // Window and canvas each hold a current tool, and the two have to agree.
    EXPECT_EQ(window->active_canvas()->tool(), CanvasTool::Brush);
}

TEST_F(MainWindowTools, ShortcutsChooseToolsAndFlyoutsFollow)
{
    // Shift+M takes the elliptical marquee directly; the flyout button has to follow and make that
    // tool its default action.
    press(QKeySequence(Qt::SHIFT | Qt::Key_M));
    EXPECT_EQ(window->current_tool(), CanvasTool::EllipticalMarquee);
    EXPECT_TRUE(find<QAction>("toolEllipticalMarqueeAction")->isChecked());
    auto* marquee = find<QToolButton>("marqueeToolButton");
    EXPECT_EQ(marquee->defaultAction()->objectName(), "toolEllipticalMarqueeAction");
    press(QKeySequence(Qt::Key_B));
    EXPECT_EQ(window->current_tool(), CanvasTool::Brush);
    // Brush was chosen in between, so this click shows that the button remembers the last marquee
    // used from its group.
    QTest::mouseClick(marquee, Qt::LeftButton);
    EXPECT_EQ(window->current_tool(), CanvasTool::EllipticalMarquee);
    EXPECT_EQ(status(), "Elliptical Marquee");
}

TEST_F(MainWindowTools, DoubleClickingZoomShowsActualPixels)
{
    // Starts at a quarter, so that a zoom of 1.0 afterwards can only come from the double-click.
    window->active_canvas()->set_zoom_centered(0.25);
    QTest::mouseDClick(find<QToolButton>("zoomToolButton"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->active_canvas()->zoom(), 1.0);
    EXPECT_EQ(status(), "Actual Pixels");
}

TEST_F(MainWindowTools, PresetAndBrushSizeKeys)
{
    auto* presets = find<QComboBox>("brushPresetCombo");
    // Found by its data, "ink", which does not depend on the text shown. One choice sets size,
    // opacity and softness together.
    presets->setCurrentIndex(presets->findData("ink"));
    CanvasWidget* canvas = window->active_canvas();
    EXPECT_EQ(canvas->brush_size(), 12);
    EXPECT_EQ(canvas->brush_opacity(), 92);
    EXPECT_EQ(canvas->brush_softness(), 20);
    EXPECT_EQ(status(), "Brush preset: Ink");

    auto* size = find<QSpinBox>("brushSizeSpin");
    struct Case {
        int start;
        QKeySequence keys;
        int expected;
    };
    // The plain brackets move by 2 at sizes 20 and 22. With Shift the steps from 10 differ by
    // direction, 3 up to 13 and 2 down to 8, so the two keys do not simply cancel each other.
    Case const cases[] = {
        {20, QKeySequence(Qt::Key_BracketRight), 22},
        {22, QKeySequence(Qt::Key_BracketLeft), 20},
        {10, QKeySequence(QStringLiteral("Shift+]")), 13},
        {10, QKeySequence(QStringLiteral("Shift+[")), 8},
    };
    for (Case const& c : cases) {
        // Each case sets its own start value, so no case depends on the result of the one before.
        size->setValue(c.start);
        press(c.keys);
        EXPECT_EQ(size->value(), c.expected) << c.keys.toString().toStdString();
        EXPECT_EQ(canvas->brush_size(), c.expected);
    }
    // The same key works on the size of the chosen tool: with Quick Select it leaves the brush
    // alone and takes 500 to 512.
    window->activate_tool(CanvasTool::QuickSelect);
    find<QSpinBox>("quickSelectSizeSpin")->setValue(500);
    press(QKeySequence(Qt::Key_BracketRight));
    EXPECT_EQ(canvas->quick_select_size(), 512);
}

TEST_F(MainWindowTools, TheEraserKeepsItsOwnSlot)
{
    auto* size = find<QSpinBox>("brushSizeSpin");
    // One spin box serves both tools. The 30 belongs to the Brush and the 64 to the Eraser, and
    // switching tools has to bring back the right one.
    size->setValue(30);
    window->activate_tool(CanvasTool::Eraser);
    size->setValue(64);
    window->activate_tool(CanvasTool::Brush);
    EXPECT_EQ(size->value(), 30);
    window->activate_tool(CanvasTool::Eraser);
    EXPECT_EQ(window->active_canvas()->brush_size(), 64);
    // Already stored under the Eraser's own key, with no call to save_tool_settings in this test.
    EXPECT_EQ(app_settings().value("tools/eraserSize").toInt(), 64);
}

TEST_F(MainWindowTools, ALaterDocumentKeepsTheStoredToolOptions)
{
    CanvasWidget* first = window->active_canvas();
    // Set on the canvas itself, not through the options bar, so the values must find their way
    // from this canvas to the one made next.
    first->set_quick_select_size(222);
    first->set_fill_opacity(35);
    first->set_transform_interpolation(TransformInterpolation::Bilinear);
    first->set_wand_tolerance(90);
    window->reset_document(64, 48, QColor(Qt::white), "New document", 72.0);
    CanvasWidget* later = window->active_canvas();
    // reset_document opens another session with its own canvas; without this check the comparisons
    // below could read the first canvas again.
    ASSERT_NE(later, first);
    EXPECT_EQ(later->quick_select_size(), 222);
    EXPECT_EQ(later->fill_opacity(), 35);
    EXPECT_EQ(later->transform_interpolation(), TransformInterpolation::Bilinear);
    EXPECT_EQ(later->wand_tolerance(), 90);
    // Saved by an explicit call before the settings are read. The interpolation is stored as a
    // number, 1 for Bilinear.
    window->save_tool_settings();
    EXPECT_EQ(app_settings().value("tools/quickSelectSize").toInt(), 222);
    EXPECT_EQ(app_settings().value("tools/fillOpacity").toInt(), 35);
    EXPECT_EQ(app_settings().value("tools/transformInterpolation").toInt(), 1);
    // The new session is the last in the list; closing it returns the suite to the document it had
    // before.
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, WithoutADocumentToolShortcutsDoNothing)
{
    // Closing the active document must leave none open, so this test relies on earlier ones having
    // closed those they opened.
    ASSERT_TRUE(window->close_active_document());
    ASSERT_FALSE(window->has_active_document());
    EXPECT_FALSE(find<QAction>("toolMoveAction")->isEnabled());
    EXPECT_FALSE(find<QAction>("colorSwapAction")->isEnabled());
    // V would choose Move. Its action is disabled without a document, so the key does nothing and
    // the Brush stays.
    press(QKeySequence(Qt::Key_V));
    EXPECT_EQ(window->current_tool(), CanvasTool::Brush);
    // Opens a document again, both to see the actions come back and because later tests need one.
    window->reset_document(1024, 768, QColor(Qt::white), "New document", 300.0);
    EXPECT_TRUE(find<QAction>("toolMoveAction")->isEnabled());
}

} // namespace

namespace {

TEST_F(MainWindowTools, TheOptionsBarReflowsAfterASwitch)
{
    window->activate_tool(CanvasTool::MagicWand);
    // The bar is laid out while events are processed; positions read before that could still be
    // those of the previous tool.
    QApplication::processEvents();
    auto* tolerance = find<QWidget>("wandToleranceSpin");
    auto* contiguous = find<QWidget>("wandContiguousCheck");
    EXPECT_TRUE(tolerance->isVisible());
    EXPECT_EQ(contiguous->geometry().center().y(), tolerance->geometry().center().y()); // on the field's line
    // In Qt right() is left() + width() - 1, so the 1 reaches the field's true edge and the 5 is
    // the gap. A field at 100 that is 60 wide has right() 159, and the box starts at 165.
    EXPECT_EQ(contiguous->geometry().left(), tolerance->geometry().right() + 1 + 5);
    EXPECT_FALSE(find<QWidget>("brushSizeSpin")->isVisible());
    window->activate_tool(CanvasTool::Brush);
    QApplication::processEvents();
    EXPECT_TRUE(find<QWidget>("brushSizeSpin")->isVisible());
    EXPECT_EQ(find<QWidget>("brushSizeSpin")->geometry().top(), 3);
    EXPECT_FALSE(tolerance->isVisible());
}

} // namespace

namespace {

TEST_F(MainWindowTools, EveryDocumentGetsTheWindowsRememberedOptions)
{
    window->activate_tool(CanvasTool::Marquee);
    // Set through the bar's controls, so that it is the window which remembers them; index 2 is
    // the fixed size style.
    find<QComboBox>("selectionStyleCombo")->setCurrentIndex(2);
    find<QSpinBox>("selectionFixedWidthSpin")->setValue(300);
    find<QAction>("selectionSubtractModeAction")->trigger();
    find<QCheckBox>("moveAutoSelectCheck")->setChecked(false);
    CanvasWidget* first = window->active_canvas();
    window->reset_document(64, 48, QColor(Qt::white), "New document", 72.0);
    CanvasWidget* second = window->active_canvas();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->marquee_style(), MarqueeStyle::FixedSize);
    EXPECT_EQ(second->marquee_fixed_size().width(), 300);
    EXPECT_EQ(second->selection_mode(), SelectionMode::Subtract);
    EXPECT_FALSE(second->auto_select_layer());
    EXPECT_TRUE(find<QAction>("selectionSubtractModeAction")->isChecked());
    // Back on the first document, the same memory.
    first->set_marquee_style(MarqueeStyle::Normal);
    // Activating a canvas writes the window's options over its own: the Normal just set on it
    // directly gives way to the fixed size again.
    window->activate_document_canvas(first);
    EXPECT_EQ(first->marquee_style(), MarqueeStyle::FixedSize);
    EXPECT_EQ(first->selection_mode(), SelectionMode::Subtract);
    // Put back for the tests that follow. Later ones drag free marquees in New mode, and one
    // asserts that Auto-Select is on.
    find<QAction>("selectionNewModeAction")->trigger();
    find<QComboBox>("selectionStyleCombo")->setCurrentIndex(0);
    find<QCheckBox>("moveAutoSelectCheck")->setChecked(true);
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, ANarrowWindowGivesTheOptionsBarAnotherRow)
{
    window->activate_tool(CanvasTool::Brush);
    QSize const before = window->size();
    window->resize(1400, 800);
    QApplication::processEvents();
    auto* content = find<QWidget>("OptionsContent");
    int const wide = content->height();
    window->resize(560, 800);
    // A relayout posted while the first round handles the resize gets its turn in the second.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(content->height(), wide);
    // The content has to wrap within the window and not push it wider than 560.
    EXPECT_LE(content->width(), 560);
    window->resize(before);
    QApplication::processEvents();
}

} // namespace

namespace {

// The gradient controls show the canvas's gradient: the preview button is
// painted with the stops the tool will draw (foreground to background here),
// mirrored when reversed and faded by the opacity, and the method combo
// follows a method set on the canvas.
TEST_F(MainWindowTools, TheGradientPreviewShowsTheToolsGradient)
{
    window->activate_tool(CanvasTool::Gradient);
    QApplication::processEvents();
    CanvasWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    auto* preview = find<QPushButton>("gradientPreviewButton");
    auto* reverse = find<QCheckBox>("gradientReverseCheck");
    auto* opacity = find<QSpinBox>("gradientOpacitySpin");
    auto* method = find<QComboBox>("gradientMethodCombo");
    ASSERT_TRUE(preview && reverse && opacity && method);
    // The colours are set on the canvas behind the controls' back, so the refresh below has to be
    // called for the preview to show them.
    canvas->set_primary_color(QColor(200, 10, 20));
    canvas->set_secondary_color(QColor(Qt::white));
    window->refresh_gradient_controls_from_canvas();
    EXPECT_TRUE(preview->styleSheet().contains("stop:0.000 rgba(200, 10, 20, 255)")) << preview->styleSheet().toStdString();

    // Changed through the controls this time, with no refresh call. The red moves from 0.000 to
    // 1.000 and the white to 0.000, and 50 % of 255 is 127.5, written as 128.
    reverse->setChecked(true);
    opacity->setValue(50);
    EXPECT_TRUE(preview->styleSheet().contains("stop:1.000 rgba(200, 10, 20, 128)")) << preview->styleSheet().toStdString();
    EXPECT_TRUE(preview->styleSheet().contains("stop:0.000 rgba(255, 255, 255, 128)"));

    // The other direction, from canvas to controls: the combo must find the entry whose data is 1,
    // radial, and the box must lose its tick.
    canvas->set_gradient_method(GradientMethod::radial);
    canvas->set_gradient_reverse(false);
    window->refresh_gradient_controls_from_canvas();
    EXPECT_EQ(method->currentData().toInt(), 1);
    EXPECT_FALSE(reverse->isChecked());
    // The suite's window goes on with its first colours and method.
    opacity->setValue(100);
    canvas->set_gradient_method(GradientMethod::linear);
    canvas->set_primary_color(QColor(Qt::black));
    window->refresh_gradient_controls_from_canvas();
}

} // namespace

namespace {

// A press at a widget's point, delivered to the window so that it passes the
// hit test and every event filter on the way.
void click_in_window(QWidget* window, QWidget* widget, QPoint point)
{
    // A widget in another top-level window, such as a dialog, is refused here, before the click.
    ASSERT_EQ(widget->window(), window);
    EXPECT_TRUE(test::click_as_user(widget, Qt::LeftButton, {}, point));
    QApplication::processEvents();
}

// A 200 x 150 document whose active layer holds an opaque 120 x 90 block at
// (40, 30), shown in the Layers panel; returns the block layer's id.
std::uint64_t open_block_document(MainWindow* window)
{
    window->reset_document(200, 150, QColor(Qt::white), "New document", 72.0);
    PixelBuffer pixels(200, 150, PixelFormat::rgba8());
    // x runs from 40 to 159 and y from 30 to 119, which is 120 by 90 pixels. The layer itself
    // covers the whole 200 x 150, so its bounds are (0, 0, 200, 150) whatever the block's size,
    // and tests compare with those to see whether it moved.
    for (int y = 30; y < 120; ++y) {
        for (int x = 40; x < 160; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = 200;
            p[3] = 255;
        }
    }
    std::uint64_t const block = window->document().add_pixel_layer("Block", pixels).id();
    // Made active explicitly, since the mask and transform commands used by the tests work on the
    // active layer.
    window->document().set_active_layer(block);
    window->refresh_layer_list();
    // The document was changed without the canvas knowing, so the whole area is reported for
    // repainting.
    window->active_canvas()->document_changed(QRect(0, 0, 200, 150));
    QApplication::processEvents();
    return block;
}

// Layer > Add Layer Mask, and its edits going to the mask.
void add_and_edit_layer_mask(MainWindow* window)
{
    window->findChild<QAction*>(QStringLiteral("layerAddMaskAction"))->trigger();
    QApplication::processEvents();
    auto* edit = window->findChild<QAction*>(QStringLiteral("layerEditMaskAction"));
    // The action toggles. If adding the mask has already made it the target, a second trigger
    // would turn mask editing off again, so it is triggered only when unchecked.
    if (!edit->isChecked()) {
        edit->trigger();
    }
    QApplication::processEvents();
}

// Free Transform from the Edit menu, its bottom-right corner dragged 20 by 10
// widget pixels outwards.
void open_dragged_free_transform(MainWindow* window)
{
    window->findChild<QAction*>(QStringLiteral("editFreeTransformAction"))->trigger();
    QApplication::processEvents();
    CanvasWidget* canvas = window->active_canvas();
    // The handle's position is in canvas coordinates and is mapped to the window, where the events
    // go. The 20 by 10 offset is in widget pixels, so its size in the document depends on the
    // zoom.
    QPoint const corner = canvas->mapTo(window, canvas->transform_handle_position(TransformHandle::BottomRight).toPoint());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(window->windowHandle(), corner + QPoint(20, 10));
    // The release ends the drag but not the transform; the caller has to apply or cancel it.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner + QPoint(20, 10));
    QApplication::processEvents();
}

TEST_F(MainWindowTools, TheMoveToolsTransformBoxShowsAtOnceAndFeedsTheTransformFields)
{
    std::uint64_t const block = open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();

    // Choosing Move with the option on frames the active layer without a press.
    find<QAction>("toolMoveAction")->trigger();
    QApplication::processEvents();
    auto* option = find<QCheckBox>("moveShowTransformControlsCheck");
    ASSERT_TRUE(option->isChecked());
    ASSERT_TRUE(canvas->move_transform_controls_rect());
    // The box frames the opaque pixels, 120 by 90 at (40, 30), and not the layer's bounds of 200
    // by 150.
    EXPECT_EQ(*canvas->move_transform_controls_rect(), QRectF(40, 30, 120, 90));

    // Clicked off and on again: without the option the box goes and the transform fields are
    // disabled with it.
    click_in_window(window, option, option->rect().center());
    EXPECT_FALSE(canvas->show_transform_controls());
    EXPECT_FALSE(canvas->move_transform_controls_rect());
    EXPECT_FALSE(find<QWidget>("freeTransformXSpin")->isEnabled());
    click_in_window(window, option, option->rect().center());
    ASSERT_TRUE(canvas->move_transform_controls_rect());

    // The box stands for an untransformed transform: its centre and 100 %.
    std::optional<TransformControlsState> const state = canvas->transform_controls_state();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->free_transform_active);
    // The centre of the box: 40 + 120 / 2 = 100 and 30 + 90 / 2 = 75.
    EXPECT_EQ(QPointF(state->reference_x, state->reference_y), QPointF(100, 75));
    EXPECT_EQ(state->scale_x, 100.0);
    for (char const* name : {"freeTransformXSpin", "freeTransformYSpin", "freeTransformScaleXSpin",
             "freeTransformRotationSpin"}) {
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_EQ(find<QDoubleSpinBox>("freeTransformXSpin")->value(), 100.0);
    // The fields can be used already, but with no transform open there is nothing to apply.
    EXPECT_FALSE(find<QWidget>("freeTransformApplyButton")->isEnabled());

    // A corner of the box opens a free transform with that corner held.
    QPoint const corner = canvas->transform_handle_position(TransformHandle::BottomRight,
        *canvas->move_transform_controls_rect(), 0).toPoint();
    // The press alone has to open the transform. It is released at the same point, so nothing is
    // scaled.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, canvas->mapTo(window, corner));
    QApplication::processEvents();
    EXPECT_TRUE(canvas->free_transform_active());
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, canvas->mapTo(window, corner));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->transform_controls_state());
    EXPECT_TRUE(canvas->transform_controls_state()->free_transform_active);

    auto* cancel = find<QWidget>("freeTransformCancelButton");
    click_in_window(window, cancel, cancel->rect().center());
    EXPECT_FALSE(canvas->free_transform_active());
    // Cancelling leaves the layer with the bounds it was made with.
    EXPECT_EQ(window->document().find_layer(block)->bounds(), (Rect{0, 0, 200, 150}));
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, AMarqueeDraggedTowardsAGuideEndsOnIt)
{
    window->reset_document(200, 150, QColor(Qt::white), "New document", 72.0);
    CanvasWidget* canvas = window->active_canvas();
    // Guide positions count 32 to a pixel, so this one stands at x = 60.
    canvas->add_guide(GuideOrientation::vertical, 32 * 60);
    find<QAction>("toolMarqueeAction")->trigger();
    QApplication::processEvents();
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    // The half pixels aim at the middle of pixel 20, so that rounding to a widget pixel does not
    // slip into its neighbour.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(20.5, 20.5));
    QTest::mouseMove(window->windowHandle(), at(40.5, 60.5));
    // Ends at 58.5, one and a half pixels short of the guide, which has to pull the edge the rest
    // of the way. Downwards there is no guide, and row 110 stays the last.
    QTest::mouseMove(window->windowHandle(), at(58.5, 110.5));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(58.5, 110.5));
    QApplication::processEvents();
    // The selection's right edge lies on the guide: its last column is 59.
    EXPECT_EQ(canvas->selected_document_region().boundingRect(), QRect(QPoint(20, 20), QPoint(59, 110)))
        << "at zoom " << canvas->zoom();
    // Making the saved revision equal to the current one lets the session count as saved before it
    // is closed.
    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, ADoubleClickOnATextLayerEditsItUnlessAnotherLayerIsBeingTransformed)
{
    std::uint64_t const block = open_block_document(window);
    Document& document = window->document();
    Layer& words = document.add_pixel_layer("Words", PixelBuffer(200, 150, PixelFormat::rgba8()));
    // This metadata entry is what makes the layer a text layer here; its pixels are empty and it
    // lies above the block over the whole document.
    words.metadata()[layer_text_key] = "Hello";
    // Adding the text layer must not leave it active, as the transform below is meant for the
    // block.
    document.set_active_layer(block);
    window->refresh_layer_list();
    CanvasWidget* canvas = window->active_canvas();
    find<QAction>("toolMarqueeAction")->trigger();
    QApplication::processEvents();
    auto at = [&](QPointF point) { return canvas->mapTo(window, canvas->widget_position_f(point).toPoint()); };

    // While the block is being transformed, a double-click on the text
    // layer leaves the transform and the active layer as they are.
    open_dragged_free_transform(window);
    ASSERT_TRUE(canvas->free_transform_active());
    // At (20.5, 140.5) the pointer is over the text layer's area but clear of the block, which
    // fills 40 to 159 by 30 to 119.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(20.5, 140.5)));
    QApplication::processEvents();
    EXPECT_TRUE(canvas->free_transform_active());
    EXPECT_EQ(*window->document().active_layer_id(), block);
    click_in_window(window, find<QWidget>("freeTransformCancelButton"), find<QWidget>("freeTransformCancelButton")->rect().center());
    ASSERT_FALSE(canvas->free_transform_active());

    // Looking at the red channel blocks Cut; taking up a layer goes back to
    // its pixels, and the block lifts.
    canvas->set_component_channel_preview(LayerEditTarget::RedComponent);
    // The preview was switched on the canvas directly, so the window is told to work out its
    // actions again; only then is Cut disabled.
    window->update_document_action_state();
    ASSERT_FALSE(find<QAction>("editCutAction")->isEnabled());
    // With no transform open the same gesture takes up the text layer, again at a point away from
    // the block.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at(QPointF(190.5, 10.5)));
    QApplication::processEvents();
    EXPECT_EQ(canvas->layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_TRUE(find<QAction>("editCutAction")->isEnabled());
    // Leaves the text editing that the double-click began, before the document is closed.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, ChoosingAnotherLayerInThePanelAppliesTheOpenTransform)
{
    std::uint64_t const block = open_block_document(window);
    std::uint64_t const other
        = window->document().add_pixel_layer("Other", PixelBuffer(200, 150, PixelFormat::rgba8())).id();
    // The layer just added is not the one to transform, so the block is made active again before
    // the panel is refreshed.
    window->document().set_active_layer(block);
    window->refresh_layer_list();
    CanvasWidget* canvas = window->active_canvas();
    open_dragged_free_transform(window);
    ASSERT_TRUE(canvas->free_transform_active());

    LayerListWidget* layers = window->layer_list();
    // The row's rectangle is in the coordinates of the list's viewport, so the click goes to the
    // viewport and not to the list itself.
    QRect const row = layers->visualItemRect(layers->item_for_layer_id(other));
    ASSERT_TRUE(layers->viewport()->isVisible());
    click_in_window(window, layers->viewport(), row.center());
    EXPECT_EQ(*window->document().active_layer_id(), other);
    EXPECT_FALSE(canvas->free_transform_active());
    // Changed bounds tell applying from cancelling: a cancelled transform would have left (0, 0,
    // 200, 150).
    EXPECT_NE(window->document().find_layer(block)->bounds(), (Rect{0, 0, 200, 150}));

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, AltShowsTheSubtractCursorButLeavesARunningMarqueeItsMode)
{
    window->reset_document(200, 150, QColor(Qt::white), "New document", 72.0);
    CanvasWidget* canvas = window->active_canvas();
    find<QAction>("toolMarqueeAction")->trigger();
    QApplication::processEvents();
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    // The cursors are compared by the pictures they show, rendered to images, so two separately
    // made cursors with the same drawing are equal.
    auto same_cursor = [&](SelectionMode mode) {
        return canvas->cursor().pixmap().toImage() == selection_crosshair_cursor(mode).pixmap().toImage();
    };

    // Without a selection Alt has nothing to subtract from: the mode stays.
    QTest::mouseMove(window->windowHandle(), at(50.5, 50.5));
    // The modifier passed with a key press includes that key, and the one passed with its release
    // no longer does, as with a real keyboard.
    QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(same_cursor(SelectionMode::New));
    EXPECT_TRUE(find<QAction>("selectionNewModeAction")->isChecked());
    QTest::keyRelease(window->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    QApplication::processEvents();

    // Over a selection, Alt turns the crosshair into the subtracting one.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(120.5, 60.5));
    QTest::mouseMove(window->windowHandle(), at(150.5, 80.5));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(180.5, 100.5));
    ASSERT_FALSE(canvas->selected_document_region().isEmpty());
    // The pointer rests at (50.5, 50.5), outside the selected 120 to 180: that a selection exists
    // is enough to turn the cursor.
    QTest::mouseMove(window->windowHandle(), at(50.5, 50.5));
    QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(same_cursor(SelectionMode::Subtract));
    QTest::keyRelease(window->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_TRUE(same_cursor(SelectionMode::New));

    // Shift during a drag squares the marquee; the mode stays New.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(20.5, 20.5));
    // The marquee is under way before Shift goes down. Pressed beforehand, Shift could choose the
    // mode; pressed now, it may only change the shape.
    QTest::mouseMove(window->windowHandle(), at(60.5, 40.5));
    QTest::keyPress(window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(find<QAction>("selectionNewModeAction")->isChecked());
    EXPECT_FALSE(find<QAction>("selectionAddModeAction")->isChecked());
    // The button goes up while Shift is still held, so the marquee ends as a square one; the mode
    // is checked again once the key is up too.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, at(60.5, 40.5));
    QTest::keyRelease(window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_TRUE(find<QAction>("selectionNewModeAction")->isChecked());

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, TheQuickMaskRefusesTheToolsThatCannotPaintGrey)
{
    std::uint64_t const block = open_block_document(window);
    Layer& words = window->document().add_pixel_layer("Words", PixelBuffer(200, 150, PixelFormat::rgba8()));
    words.metadata()[layer_text_key] = "Hello";
    window->document().set_active_layer(block);
    window->refresh_layer_list();
    CanvasWidget* canvas = window->active_canvas();
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    // Move is chosen before the Quick Mask starts, so the refusal must come from the press and not
    // from choosing the tool.
    find<QAction>("toolMoveAction")->trigger();
    find<QAction>("selectQuickMaskAction")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(canvas->quick_mask_active());

    // The Move tool, still chosen, moves no layer.
    window->statusBar()->clearMessage();
    // The press lands on the block, which this drag would move in the normal mode.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(100.5, 75.5));
    QTest::mouseMove(window->windowHandle(), at(110.5, 85.5));
    QTest::mouseMove(window->windowHandle(), at(120.5, 95.5));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(120.5, 95.5));
    QApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("This tool is unavailable in Quick Mask mode"));
    EXPECT_EQ(window->document().find_layer(block)->bounds(), (Rect{0, 0, 200, 150}));

    // Nor does a double-click take up the text layer.
    window->statusBar()->clearMessage();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at(20.5, 140.5));
    QApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("This tool is unavailable in Quick Mask mode"));
    EXPECT_EQ(*window->document().active_layer_id(), block);

    // The same action ends the mode, so the document is closed in its normal state.
    find<QAction>("selectQuickMaskAction")->trigger();
    QApplication::processEvents();
    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace

namespace {

TEST_F(MainWindowTools, TheMoveToolsBoxTakesUpItsLayerAndAPressAwayOnlyPutsItAway)
{
    std::uint64_t const block = open_block_document(window);
    Document& document = window->document();
    document.layers().front().set_visible(false); // nothing under the pointer but the block
    Layer& layer = *document.find_layer(block);
    // The hole covers 60 to 139 by 50 to 99 and contains (100.5, 75.5). With the background hidden
    // there is no pixel under that point, so only the box can make the press take hold of the
    // layer.
    for (int y = 50; y < 100; ++y) {
        for (int x = 60; x < 140; ++x) {
            layer.pixels().pixel(x, y)[3] = 0; // a clear hole inside the box
        }
    }
    CanvasWidget* canvas = window->active_canvas();
    // The pixels were cleared in place, so the canvas has to be told.
    canvas->document_changed(QRect(0, 0, 200, 150));
    find<QAction>("toolMoveAction")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(find<QCheckBox>("moveAutoSelectCheck")->isChecked());
    ASSERT_TRUE(canvas->move_transform_controls_rect());
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    auto drag = [&](QPointF from, QPointF to) {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(from.x(), from.y()));
        QTest::mouseMove(window->windowHandle(), at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(window->windowHandle(), at(to.x(), to.y()));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(to.x(), to.y()));
        QApplication::processEvents();
    };
    // Looks the layer up at each call, so it gives the position after the latest drag; it starts
    // at 0.
    auto left = [&] { return window->document().find_layer(block)->bounds().x; };

    // From the hole, inside the box, the framed layer moves.
    drag({100.5, 75.5}, {110.5, 85.5});
    EXPECT_EQ(left(), 10);

    // Without Auto-Select a press away from the box puts it away and moves
    // nothing; the next press moves the layer again.
    auto* auto_select = find<QCheckBox>("moveAutoSelectCheck");
    click_in_window(window, auto_select, auto_select->rect().center());
    ASSERT_FALSE(canvas->auto_select_layer());
    ASSERT_TRUE(canvas->move_transform_controls_rect());
    // (190.5, 145.5) is outside the box. The first drag only removes the box and the edge stays at
    // 10; the same drag again moves the layer 10 to the left, back to 0.
    drag({190.5, 145.5}, {180.5, 145.5});
    EXPECT_FALSE(canvas->move_transform_controls_rect());
    EXPECT_EQ(left(), 10);
    drag({190.5, 145.5}, {180.5, 145.5});
    EXPECT_EQ(left(), 0);

    // Ticked again, since the window carries the option over to other documents and tests.
    click_in_window(window, auto_select, auto_select->rect().center());
    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, APanPutsAwayTheMoveToolsHoverOutline)
{
    open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    find<QAction>("toolMoveAction")->trigger();
    QApplication::processEvents();
    // With both options off the pointer gives a hover outline and no box. Each is clicked only if
    // ticked, as a click on a clear one would tick it.
    for (char const* name : {"moveAutoSelectCheck", "moveShowTransformControlsCheck"}) {
        auto* check = find<QCheckBox>(name);
        if (check->isChecked()) {
            click_in_window(window, check, check->rect().center());
        }
        ASSERT_FALSE(check->isChecked()) << name;
    }
    QPoint const over_block = canvas->mapTo(window, canvas->widget_position_f(QPointF(100.5, 75.5)).toPoint());
    // A move without a button is enough for the outline, which has to be there before the pan can
    // take it away.
    QTest::mouseMove(window->windowHandle(), over_block);
    QApplication::processEvents();
    ASSERT_TRUE(canvas->move_hover_outline());

    // The middle button pans with any tool; the outline goes with the press.
    QTest::mousePress(window->windowHandle(), Qt::MiddleButton, {}, over_block);
    QApplication::processEvents();
    EXPECT_TRUE(canvas->panning());
    EXPECT_FALSE(canvas->move_hover_outline());
    QTest::mouseRelease(window->windowHandle(), Qt::MiddleButton, {}, over_block);
    QApplication::processEvents();

    // Both are known to be clear from the check above, so one click each ticks them for the next
    // tests.
    for (char const* name : {"moveAutoSelectCheck", "moveShowTransformControlsCheck"}) {
        auto* check = find<QCheckBox>(name);
        click_in_window(window, check, check->rect().center());
    }
    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, ClearingALayerMaskShowsInItsOverlay)
{
    std::uint64_t const block = open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    add_and_edit_layer_mask(window);
    find<QAction>("layerMaskOverlayAction")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(canvas->layer_edit_target(), LayerEditTarget::LayerMask);
    ASSERT_NE(canvas->mask_display_mode(), MaskDisplayMode::Off);
    // grab() paints the canvas at once, so the overlay image read next belongs to the mask as it
    // is now; it is called again after the change for the same reason.
    canvas->grab();
    ASSERT_EQ(canvas->mask_display_image().pixelColor(100, 75).alpha(), 0); // all revealed: no tint

    // With the mask as the target, Clear works on the mask and not on the layer: its value under
    // the block falls to 0, which hides the layer there.
    find<QAction>("editSelectAllAction")->trigger();
    find<QAction>("layerClearAction")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window->document().find_layer(block)->mask()->pixels.pixel(100, 75)[0], 0);
    canvas->grab();
    EXPECT_GT(canvas->mask_display_image().pixelColor(100, 75).alpha(), 0); // hidden now: tinted

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, AnAltClickWithTheCloneToolMarksItsSource)
{
    open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    find<QAction>("toolCloneAction")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(canvas->tool(), CanvasTool::CloneStamp);
    QPointF const centre = canvas->widget_position_f(QPointF(20.5, 20.5)); // white background
    QPoint const pixel(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
    QPoint const beside = pixel + QPoint(6, 1); // the dark edge of the cross's right arm
    // The spot has to be light before the click; otherwise a dark pixel found there later would
    // prove nothing about the marker.
    ASSERT_GT(qGray(canvas->grab().toImage().pixel(beside)), 200);

    // The Alt-click sets the source to whole document pixels: (20.5, 20.5) lies in pixel (20, 20).
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::AltModifier, canvas->mapTo(window, centre.toPoint()));
    QApplication::processEvents();
    ASSERT_EQ(canvas->clone_source(), QPoint(20, 20));
    QImage const frame = canvas->grab().toImage();
    // Where the marker's edge falls to the pixel depends on the half-pixel
    // offset the canvas's size gives the view: look one pixel around.
    // The darkest and the lightest grey one pixel around.
    auto greys_near = [&frame](QPoint at) {
        // Starts inside out, the lowest at 255 and the highest at 0, so the first of the nine
        // pixels sets both.
        std::pair<int, int> range{255, 0};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int const grey = qGray(frame.pixel(at + QPoint(dx, dy)));
                range = {std::min(range.first, grey), std::max(range.second, grey)};
            }
        }
        return range;
    };
    // Light before the click and darker than the middle grey now: the marker is drawn at its
    // source.
    EXPECT_LT(greys_near(beside).first, 128);
    EXPECT_GT(greys_near(pixel + QPoint(6, 0)).second, 200); // its light core

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, GuidesStayOverALayerWhileItIsDragged)
{
    open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    // In units of 32 to a pixel this is y = 75, across the middle of the block.
    canvas->add_guide(GuideOrientation::horizontal, 32 * 75);
    find<QAction>("toolMoveAction")->trigger();
    QApplication::processEvents();
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    // Pressed and moved but not released until the frame is taken, as the guide is to be seen
    // during the drag.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(100.5, 60.5));
    QTest::mouseMove(window->windowHandle(), at(106.5, 62.5));
    QTest::mouseMove(window->windowHandle(), at(112.5, 64.5));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->move_state().dragging);
    // The layer's own pixels must be on screen while it moves; in outline mode there would be
    // nothing to cover the guide.
    ASSERT_FALSE(canvas->move_state().outline_mode);
    QImage const frame = canvas->grab().toImage();
    // Column 150 is inside the block, which spans 40 to 159, and stays there as the drag goes 12
    // to the right. Four widget pixels below the guide the block's plain red of 200 shows; on the
    // guide the colour has to differ.
    QPoint const on_guide = canvas->widget_position(QPoint(150, 75));
    QColor const block = frame.pixelColor(on_guide + QPoint(0, 4));
    EXPECT_EQ(block.red(), 200);
    EXPECT_NE(frame.pixelColor(on_guide), block);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(112.5, 64.5));
    QApplication::processEvents();
    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, QuickSelectsOutlineFollowsItsOwnSize)
{
    open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    // At a zoom of 1 a size in document pixels is the same in widget pixels, so 200 typed must be
    // 200 shown.
    canvas->set_zoom_centered(1.0);
    find<QAction>("toolQuickSelectAction")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(canvas->tool(), CanvasTool::QuickSelect);
    // The brush is well below 200, so an outline of 200 cannot have come from the brush's size.
    ASSERT_LT(canvas->brush_size(), 100);
    auto* size = find<QSpinBox>("quickSelectSizeSpin");
    // Typed and confirmed with Return, as a person would enter it, and not set by setValue.
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "200");
    QTest::keyClick(size, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(canvas->quick_select_size(), 200);
    // 200 widget pixels are more than a cursor holds: the canvas draws the outline.
    EXPECT_EQ(canvas->brush_outline_display_size(), QSize(200, 200));
    EXPECT_TRUE(canvas->brush_outline_uses_overlay());

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

namespace {

void type_into(QSpinBox* spin, QString const& text)
{
    spin->setFocus();
    // Everything is selected first, so the typed text replaces the old value and is not added to
    // it; Return then commits it.
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
    QApplication::processEvents();
}

// A rectangle dragged with the Marquee under a feather of 8 pixels.
void drag_feathered_marquee(MainWindow* window, QPointF from, QPointF to)
{
    CanvasWidget* canvas = window->active_canvas();
    auto at = [&](QPointF p) { return canvas->mapTo(window, canvas->widget_position_f(p).toPoint()); };
    // The tool comes first, because the options bar shows a field only with the tools it belongs
    // to. The feather is typed before the drag so that it is in force when the selection is made.
    window->findChild<QAction*>(QStringLiteral("toolMarqueeAction"))->trigger();
    QApplication::processEvents();
    type_into(window->findChild<QSpinBox*>(QStringLiteral("selectionFeatherSpin")), "8");
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(from));
    QTest::mouseMove(window->windowHandle(), at((from + to) / 2));
    QTest::mouseMove(window->windowHandle(), at(to));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(to));
    QApplication::processEvents();
}

// The painting tool named by its action, at 300 pixels, hard and opaque.
void take_large_hard_brush(MainWindow* window, char const* tool_action)
{
    // The tool is chosen before the values are typed, since they go to the tool in hand; the
    // Eraser, for one, keeps a size of its own.
    window->findChild<QAction*>(QString::fromLatin1(tool_action))->trigger();
    QApplication::processEvents();
    // A brush 300 wide reaches 150 from its centre, so one click at the middle of a 200 x 150
    // document covers it all. Hard and opaque, it leaves any fading in the result to the
    // selection.
    type_into(window->findChild<QSpinBox*>(QStringLiteral("brushSizeSpin")), "300");
    type_into(window->findChild<QSpinBox*>(QStringLiteral("brushSoftnessSpin")), "0");
    type_into(window->findChild<QSpinBox*>(QStringLiteral("brushOpacitySpin")), "100");
}

} // namespace

TEST_F(MainWindowTools, ABrushOnALayerMaskFadesAtAFeatheredSelectionsEdge)
{
    std::uint64_t const block = open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    add_and_edit_layer_mask(window);
    ASSERT_EQ(canvas->layer_edit_target(), LayerEditTarget::LayerMask);
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };

    drag_feathered_marquee(window, {60.5, 40.5}, {140.5, 110.5});
    // Read at the left edge of the marquee, where the feather has to give a value strictly between
    // none and full.
    int const edge = canvas->selection_alpha_at(QPoint(60, 75));
    ASSERT_GT(edge, 0);
    ASSERT_LT(edge, 255); // feathered

    take_large_hard_brush(window, "toolBrushAction");
    // No colour is set here, so the test relies on the primary colour being black.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(100.5, 75.5));
    QApplication::processEvents();

    LayerMask const& mask = *window->document().find_layer(block)->mask();
    // The mask's pixels start at its bounds, so document coordinates are shifted by them before
    // reading.
    auto value = [&](int x, int y) { return int(mask.pixels.pixel(x - mask.bounds.x, y - mask.bounds.y)[0]); };
    EXPECT_EQ(value(100, 75), 0);                 // painted black inside
    // Black over a white mask at partial strength: with an edge of 128 the value falls from 255 to
    // 127. The 1 allows for rounding.
    EXPECT_NEAR(value(60, 75), 255 - edge, 1);    // as far as the selection reaches at its edge
    // Forty pixels from the marquee's edge, far beyond a feather of 8.
    EXPECT_EQ(value(20, 75), 255);                // untouched outside

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, TheCloneToolFadesAtAFeatheredSelectionsEdge)
{
    std::uint64_t const block = open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    auto at = [&](double x, double y) { return canvas->mapTo(window, canvas->widget_position_f(QPointF(x, y)).toPoint()); };
    // A selection around the block's upper left, mostly over empty pixels of the layer, so that
    // the alpha found there later was brought by the clone.
    drag_feathered_marquee(window, {10.5, 10.5}, {50.5, 50.5});
    int const edge = canvas->selection_alpha_at(QPoint(10, 30));
    ASSERT_GT(edge, 0);
    ASSERT_LT(edge, 255);

    take_large_hard_brush(window, "toolCloneAction");
    // The Alt-click sets the source and the plain click paints, an offset of (70, 45). Pixels (30,
    // 30), (10, 30) and (5, 30) then copy from (100, 75), (80, 75) and (75, 75), which are all
    // opaque block.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::AltModifier, at(100.5, 75.5));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(30.5, 30.5));
    QApplication::processEvents();

    Layer const& layer = *window->document().find_layer(block);
    // Read relative to the layer's bounds, so the coordinates stay those of the document even if
    // painting changed the bounds.
    auto alpha = [&](int x, int y) { return int(layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y)[3]); };
    EXPECT_EQ(alpha(30, 30), 255);          // the block copied in whole inside
    // An opaque source over an empty pixel ends with the selection's own strength as its alpha,
    // within 1 for rounding.
    EXPECT_NEAR(alpha(10, 30), edge, 1);    // and only as far as the selection reaches at its edge
    // Five pixels outside the marquee the feather is weaker still, and the copy has to follow it
    // there too.
    EXPECT_NEAR(alpha(5, 30), canvas->selection_alpha_at(QPoint(5, 30)), 1);

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

TEST_F(MainWindowTools, TheMoveToolsBoxComesBackAfterTheTransformItOpened)
{
    open_block_document(window);
    CanvasWidget* canvas = window->active_canvas();
    find<QAction>("toolMoveAction")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(find<QCheckBox>("moveShowTransformControlsCheck")->isChecked());
    ASSERT_TRUE(canvas->move_transform_controls_rect());

    // A corner of the box dragged outwards and applied with Return.
    QPoint const corner = canvas->mapTo(window,
        canvas->transform_handle_position(TransformHandle::BottomRight, *canvas->move_transform_controls_rect(), 0)
            .toPoint());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(window->windowHandle(), corner + QPoint(10, 6));
    QTest::mouseMove(window->windowHandle(), corner + QPoint(20, 12));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner + QPoint(20, 12));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->free_transform_active());
    // The canvas gets the focus so that Return applies the transform and is not taken by a field
    // of the options bar.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(canvas->free_transform_active());
    // The box must return by itself, with no new choice of the tool and no press on the layer.
    EXPECT_TRUE(canvas->move_transform_controls_rect()) << "the box is gone after Return";

    // And after Escape.
    QPoint const again = canvas->mapTo(window,
        canvas->transform_handle_position(TransformHandle::BottomRight, *canvas->move_transform_controls_rect(), 0)
            .toPoint());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, again);
    QTest::mouseMove(window->windowHandle(), again + QPoint(10, 6));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, again + QPoint(10, 6));
    QApplication::processEvents();
    ASSERT_TRUE(canvas->free_transform_active());
    // Escape drops the second transform without applying it; the box has to return in this case as
    // well.
    QTest::keyClick(canvas, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(canvas->free_transform_active());
    EXPECT_TRUE(canvas->move_transform_controls_rect()) << "the box is gone after Escape";

    window->sessions().back()->saved_revision = window->sessions().back()->revision;
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace
