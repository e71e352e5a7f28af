/*
 * Drives the main window through its geometry, docks, guides, pen and keyboard handling, document
 * tabs and teardown. Most tests share one shown window, so they put back the tools, units,
 * settings and widgets that could disturb a later one. Tests about restarts, screen size or
 * destruction build windows of their own. Input arrives in three ways: simulated keys and clicks,
 * events sent to a widget, and direct calls to the window's event filter, whose result tells
 * whether the event was consumed. Modal dialogs are answered by a zero timer queued before the
 * dialog opens.
 */
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/shown_window_suite.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QMenuBar>
#include <QMouseEvent>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One shown window for the suite's view, event and geometry cases.
class WindowFrame : public test::ShownWindowSuite<WindowFrame> {
protected:
    // Looked up on each call, because opening a document or focusing another canvas changes which
    // one is active.
    static CanvasWidget* canvas() { return window->active_canvas(); }
};

TEST_F(WindowFrame, TheDockColumnKeepsItsBounds)
{
    // In these rows the upper bound is the window width less 260, and the lower bound of 280 wins
    // where the two conflict. At 541 the bound is 281, so a request for 400 gives 281; at 500 it
    // would be 240, so 280 is used.
    struct Case {
        int window_width, requested, used;
    };
    for (Case const c : {Case{1000, 2000, 740}, Case{1000, 500, 500}, Case{1000, 100, 280}, Case{500, 900, 280},
             Case{540, 400, 280}, Case{541, 400, 281}}) {
        EXPECT_EQ(right_dock_stack_width_for(c.window_width, c.requested), c.used)
            << c.window_width << " " << c.requested;
    }
    // The docks share one column, so a single call has to set the width of all those named here.
    window->set_right_dock_stack_width(300);
    for (char const* name : {"layersDock", "channelsDock", "historyDock", "propertiesDock", "infoDock"}) {
        EXPECT_EQ(window->findChild<QDockWidget*>(name)->width(), 300) << name;
    }
}

TEST(WindowGeometryArithmetic, ThePointerKeepsItsPlaceAndScreenSizesAreDevicePixels)
{
    // The pointer at 1500 is three quarters across a window of 2000. In a width of 1000 that is
    // 750 from the left edge, so the edge goes to 1500 - 750 = 750.
    EXPECT_EQ(left_keeping_pointer_place(0, 2000, 1500, 1000), 750) << "three quarters across either way";
    // With no old width there is no fraction to keep, so half is used: 600 - 400 / 2 = 400.
    EXPECT_EQ(left_keeping_pointer_place(100, 0, 600, 400), 400) << "no width: the middle";
    EXPECT_EQ(logical_size_for_device_pixels(QSize(2560, 1600), 2.0), QSize(1280, 800));
    // Halves round up: 1001 / 2 = 500.5 becomes 501, and 3 / 2 = 1.5 becomes 2.
    EXPECT_EQ(logical_size_for_device_pixels(QSize(1001, 3), 2.0), QSize(501, 2));
    // A ratio of zero cannot be divided by and leaves the size as it is.
    EXPECT_EQ(logical_size_for_device_pixels(QSize(800, 600), 0.0), QSize(800, 600));
}

TEST_F(WindowFrame, GeometrySurvivesARestartAndIsClampedToTheScreen)
{
    QRect const area = window->screen()->availableGeometry();
    window->setGeometry(QRect(area.left() + 40, area.top() + 50, 700, 650));
    window->save_window_geometry();
    {
        // The constructor alone has to restore the place, as this window is never shown.
        MainWindow next;
        EXPECT_EQ(next.geometry(), QRect(area.left() + 40, area.top() + 50, 700, 650));
        EXPECT_FALSE(next.windowState().testFlag(Qt::WindowMaximized));
    }
    QSettings settings = app_settings();
    // Far larger than the test's screen is expected to be, so both the size and the corner have to
    // be brought back to the available area.
    settings.setValue("window/normalGeometry", QRect(area.left() + 100, area.top() + 100, 5000, 4000));
    settings.setValue("window/maximized", true);
    {
        MainWindow next;
        EXPECT_EQ(next.size(), area.size()) << "shrunk to the available area";
        EXPECT_EQ(next.geometry().topLeft(), area.topLeft());
        // The maximized state is restored on top of the corrected normal rectangle, not instead of
        // it.
        EXPECT_TRUE(next.windowState().testFlag(Qt::WindowMaximized));
    }
    settings.setValue("window/normalGeometry", QRect(0, 0, 0, 0));
    {
        MainWindow next;
        // The default size is bounded by the area too, so the check also holds on a screen smaller
        // than 1280 x 860.
        EXPECT_EQ(next.size(), QSize(1280, 860).boundedTo(area.size())) << "an empty rectangle is ignored";
    }
    // Removes the whole "window" group, so windows built by later tests do not start from these
    // values.
    settings.remove("window");
}

// A person closes the window and starts the editor again, twice: it comes
// back where they left it each time, and one as tall as the screen comes
// back with its frame inside the screen, then stays put. One closed
// maximized is left maximized again after each look at its normal place.
TEST(WindowGeometryRestart, TheWindowReturnsWhereItWasLeftAcrossRestarts)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    // One run of the editor: build, show, note the place, save and destroy. It returns the client
    // rectangle together with the outer frame, since a window can fit the screen while its title
    // bar does not.
    auto restart = [](bool maximized) {
        MainWindow next;
        next.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&next));
        QCoreApplication::processEvents();
        if (maximized) {
            EXPECT_TRUE(next.isMaximized());
            // The normal place can be read only once the window is no longer maximized.
            next.restore_window_from_maximize();
            QCoreApplication::processEvents();
        }
        auto const placed = std::pair{next.geometry(), next.frameGeometry()};
        if (maximized) {
            // Maximized again before saving, so that the next run finds the same state this one
            // started from.
            next.showMaximized();
            QCoreApplication::processEvents();
        }
        next.save_window_geometry();
        return placed;
    };
    struct Case {
        char const* what;
        QRect left_at;
        bool maximized;
    };
    // The rows cover a window that fits, one that fills the screen, one a pixel too far right, and
    // two closed maximized, one of which needs shrinking underneath while the other does not.
    for (Case const c : {Case{"inside the screen", QRect(area.left() + 40, area.top() + 50, 1000, 700), false},
             Case{"as large as the screen", area, false},
             Case{"a pixel past the screen's right edge", QRect(area.left() + 1, area.top() + 25, area.width(), 720),
                 false},
             Case{"closed maximized", QRect(area.left() + 1, area.top() + 25, area.width(), 720), true},
             Case{"closed maximized inside the screen", QRect(area.left() + 40, area.top() + 50, 1000, 700), true}}) {
        // Stored directly, so the first run starts from exactly this rectangle. Later runs in the
        // same row use what the run before saved.
        app_settings().setValue("window/normalGeometry", c.left_at);
        app_settings().setValue("window/maximized", c.maximized);
        auto const [first, first_frame] = restart(c.maximized);
        EXPECT_TRUE(area.contains(first_frame)) << c.what;
        // The frame's thickness differs between platforms, so it is measured from the two
        // rectangles and not assumed.
        QMargins const frame(first.left() - first_frame.left(), first.top() - first_frame.top(),
            first_frame.right() - first.right(), first_frame.bottom() - first.bottom());
        // A rectangle that fits with its frame must come back unchanged; otherwise at least one
        // side must shrink. Where the platform draws no frame the margins are zero, and even the
        // row as large as the screen takes the first branch.
        if (area.contains(c.left_at.marginsAdded(frame))) {
            EXPECT_EQ(first, c.left_at) << c.what << ": not moved by its frame";
        } else {
            EXPECT_TRUE(first.width() < c.left_at.width() || first.height() < c.left_at.height())
                << c.what << ": shrunk so its frame fits";
        }
        // The first run may correct the rectangle, but its result must then be stable. Adding the
        // frame again at each start would make the window creep from run to run.
        for (int again = 0; again < 2; ++again) {
            auto const [next, next_frame] = restart(c.maximized);
            EXPECT_EQ(next, first) << c.what << ": restart " << again + 2 << " moves nothing";
            EXPECT_EQ(next_frame, first_frame) << c.what;
        }
    }
    app_settings().remove("window");
}

TEST_F(WindowFrame, ViewAidsReachEveryCanvasAndTheRulerUnitIsSaved)
{
    // Changing the shared record does not count as showing it: the call below is what hands the
    // values to the canvases.
    window->canvas_aids().view.grid_visible = true;
    window->canvas_aids().view.guide_color = QColor(1, 2, 3, 4);
    window->apply_canvas_aids_to_every_canvas();
    EXPECT_TRUE(canvas()->view_aids().grid_visible);
    EXPECT_EQ(canvas()->view_aids().guide_color, QColor(1, 2, 3, 4));

    window->set_ruler_unit_preference(MeasurementUnit::Millimeters);
    EXPECT_EQ(canvas()->view_aids().ruler_unit, MeasurementUnit::Millimeters);
    EXPECT_EQ(app_settings().value("view/rulerUnits").toString(), "mm");
    // Back to pixels, because the unit is saved and the window is shared with the tests that
    // follow.
    window->set_ruler_unit_preference(MeasurementUnit::Pixels);

    window->pen_input().wheel_zooms = true;
    // Pen settings are applied to the canvas passed in, unlike the view aids above, which go to
    // all of them in one call.
    window->apply_pen_input_settings(canvas());
    EXPECT_TRUE(canvas()->wheel_zooms());
}

TEST_F(WindowFrame, AGuideLayoutIsOneUndoStep)
{
    window->reset_document(300, 200, Qt::white, "New document", 72);
    // Pushed straight into the document, so it adds no undo step of its own and the count below
    // belongs to the layout alone.
    window->document().guides().push_back(Guide{GuideOrientation::horizontal, 320});
    // Three columns, no rows, and the existing guides cleared. Removing one guide and adding two
    // must still be a single step, so that one undo brings the old guide back.
    window->add_guide_layout(3, 0, true);
    std::vector<Guide> const expected{{GuideOrientation::vertical, 3200}, {GuideOrientation::vertical, 6400}};
    EXPECT_EQ(window->document().guides(), expected);
    EXPECT_EQ(window->session().undo_stack.size(), 1u);
    window->undo();
    EXPECT_EQ(window->document().guides(), (std::vector<Guide>{{GuideOrientation::horizontal, 320}}));
}

TEST_F(WindowFrame, TheGuideDialogsAddWhatTheyAreGiven)
{
    window->reset_document(300, 200, Qt::white, "New document", 72);
    // Queued before the dialog opens, because new_guide_dialog does not return until the dialog
    // closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "newGuideDialog");
        auto* orientation = dialog->findChild<QComboBox*>("newGuideOrientationCombo");
        // Chosen by the item's data and not its row or label, so the order and wording of the
        // entries do not matter. Here 1 gives a horizontal guide.
        orientation->setCurrentIndex(orientation->findData(1));
        dialog->findChild<QDoubleSpinBox*>("newGuidePositionSpin")->setValue(12.5);
        dialog->accept();
    });
    window->new_guide_dialog();
    // 12.5 px times 32 is 400.
    EXPECT_EQ(window->document().guides(), (std::vector<Guide>{{GuideOrientation::horizontal, 400}}));

    // With the rulers in centimetres the position is asked in centimetres:
    // 1 cm at 72 ppi is 72 / 2.54 pixels.
    window->set_ruler_unit_preference(MeasurementUnit::Centimeters);
    // Kept outside the callback, since the spin box can no longer be asked once the dialog has
    // closed.
    QString suffix;
    QTimer::singleShot(0, [&suffix] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* position = dialog->findChild<QDoubleSpinBox*>("newGuidePositionSpin");
        suffix = position->suffix();
        position->setValue(1.0);
        dialog->accept();
    });
    window->new_guide_dialog();
    window->set_ruler_unit_preference(MeasurementUnit::Pixels);
    EXPECT_EQ(suffix, " cm");
    // 72 / 2.54 is about 28.35 px, and times 32 that rounds to 907. The orientation was left alone
    // this time, so the guide takes the dialog's initial choice, vertical.
    std::vector<Guide> const in_centimetres{
        {GuideOrientation::horizontal, 400}, {GuideOrientation::vertical, static_cast<int>(std::lround(72.0 / 2.54 * 32))}};
    EXPECT_EQ(window->document().guides(), in_centimetres);

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "newGuideLayoutDialog");
        dialog->findChild<QSpinBox*>("newGuideLayoutColumnsSpin")->setValue(3);
        dialog->findChild<QSpinBox*>("newGuideLayoutRowsSpin")->setValue(2);
        // Drops the two guides added above, so the result holds the layout alone: columns at 100
        // and 200 px, then one row line at half of 200 px.
        dialog->findChild<QCheckBox*>("newGuideLayoutClearExistingCheck")->setChecked(true);
        dialog->accept();
    });
    window->new_guide_layout_dialog();
    std::vector<Guide> const expected{{GuideOrientation::vertical, 3200}, {GuideOrientation::vertical, 6400},
        {GuideOrientation::horizontal, 3200}};
    EXPECT_EQ(window->document().guides(), expected);
}

TEST_F(WindowFrame, TheToggleEraserButtonReturnsToTheToolBefore)
{
    // A tool other than the Brush, so that returning to a fixed default would not pass for
    // returning to the tool before.
    window->activate_tool(CanvasTool::Gradient);
    window->handle_pen_button_action(PenButtonAction::ToggleEraser);
    EXPECT_EQ(window->current_tool(), CanvasTool::Eraser);
    window->handle_pen_button_action(PenButtonAction::ToggleEraser);
    EXPECT_EQ(window->current_tool(), CanvasTool::Gradient);

    canvas()->set_primary_color(Qt::red);
    canvas()->set_secondary_color(Qt::blue);
    window->handle_pen_button_action(PenButtonAction::SwapColors);
    EXPECT_EQ(canvas()->primary_color(), QColor(Qt::blue));
    EXPECT_EQ(canvas()->secondary_color(), QColor(Qt::red));
    window->activate_tool(CanvasTool::Brush);
}

TEST_F(WindowFrame, SpacePansOverPanelsButTypesInTextFields)
{
    auto* panel = window->findChild<QListWidget*>("historyList");
    ASSERT_NE(panel, nullptr);
    // Pressed and not yet released, because the hand cursor lasts only as long as the key is held.
    QTest::keyPress(panel, Qt::Key_Space);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
    QTest::keyRelease(panel, Qt::Key_Space);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Placed inside a dock, where Space would pan if the focus were not in a text field.
    auto* field = new QLineEdit(window->dock_content_container("infoDock"));
    field->show();
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(field->text(), " ");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete field;
}

TEST_F(WindowFrame, TheTextEditorGetsItsKeysAndAltWheelZooms)
{
    // A plain editor and button under the object names the window looks for, so its key and wheel
    // handling can be tested without starting a text edit.
    auto* editor = new QTextEdit(canvas());
    editor->setObjectName("inlineTextEditor");
    auto* bold = new QToolButton(window);
    bold->setObjectName("textBoldButton");
    bold->setCheckable(true);
    editor->show();

    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bold->isChecked()) << "Ctrl+B reaches the bold button, not a menu";

    double const before = canvas()->zoom();
    QPoint const at = editor->rect().center();
    // An angle of 120 is one notch of an ordinary wheel, and one notch zooms by a factor of 1.1.
    QWheelEvent wheel(at, editor->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::AltModifier,
        Qt::NoScrollPhase, false);
    // Sent to the viewport, which is the part of a QTextEdit that receives wheel events.
    QApplication::sendEvent(editor->viewport(), &wheel);
    EXPECT_NEAR(canvas()->zoom(), before * 1.1, 1e-9);
    QWheelEvent plain(at, editor->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &plain);
    EXPECT_NEAR(canvas()->zoom(), before * 1.1, 1e-9) << "a plain wheel neither zooms nor scrolls";
    // Both are children of the shared window or its canvas and would otherwise still be found by
    // name in later tests.
    delete editor;
    delete bold;
}

TEST_F(WindowFrame, FocusOnABackgroundCanvasActivatesIt)
{
    // Opens a second document, whose canvas becomes the active one and leaves the first in the
    // background.
    window->reset_document(20, 20, Qt::white, "New document", 72);
    CanvasWidget* second = canvas();
    CanvasWidget* first = window->sessions()[0]->canvas;
    ASSERT_NE(first, second);
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(first, &focus);
    EXPECT_EQ(window->active_canvas(), first);
    // The addresses are compared, so this has to be the first session's own document and not
    // merely one with equal content.
    EXPECT_EQ(&window->document(), &window->sessions()[0]->document);
}

TEST_F(WindowFrame, DoubleClickingTheEmptyMenuBarMaximizesAndRestores)
{
    QMenuBar* bar = window->menuBar();
    // Four pixels from the right end, past the last menu. The assertion below confirms it, as a
    // double click on a menu would test something else.
    QPoint const empty(bar->width() - 4, bar->height() / 2);
    ASSERT_EQ(bar->actionAt(empty), nullptr);
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_TRUE(window->isMaximized());
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(WindowFrame, APressSwallowedForTheTextEditorNeverReachesTheCanvas)
{
    // Arms the window for a single press. The filter returns true when it consumes the event, and
    // doing so uses up the flag, so the same press passes the second time.
    window->set_swallow_next_canvas_press(true);
    QPoint const middle = canvas()->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(middle), canvas()->mapToGlobal(QPointF(middle)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(window->eventFilter(canvas(), &press));
    EXPECT_FALSE(window->eventFilter(canvas(), &press)) << "only the next press";
}

TEST_F(WindowFrame, APenHoveringAButtonShowsItsTipAndAPressCancelsIt)
{
    auto* button = new QToolButton(window->dock_content_container("layersDock"));
    button->setToolTip("Pen tip");
    button->show();
    QPoint const local = button->rect().center();
    QPoint const global = button->mapToGlobal(local);
    // Makes sure nothing covers the button at that point, or the tip would belong to another
    // widget.
    ASSERT_EQ(QApplication::widgetAt(global), button);
    auto pen_move = [&] {
        // Qt marks mouse events that the platform made from pen or touch input with this source.
        // The move carries it so that the filter can tell it from an ordinary mouse.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(global), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
        window->eventFilter(button, &move);
    };
    pen_move();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(local), QPointF(global), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
    window->eventFilter(button, &press);
    // Waits past the style's own tip delay, so a tip still pending would have appeared by now.
    QTest::qWait(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) + 100);
    EXPECT_FALSE(QToolTip::isVisible()) << "the press cancelled the pending tip";

    // The same move with no press after it must show the tip, which proves that the silence above
    // came from the press.
    pen_move();
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), "Pen tip");
    QToolTip::hideText();
    delete button;
}

TEST_F(WindowFrame, ATabDraggedMoreThan24PixelsOffTheBarTearsOff)
{
    QTabBar* bar = window->document_tabs()->tabBar();
    ASSERT_GE(bar->count(), 1);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // In Qt a move event names no button as its cause; the one held down is passed in the set
        // of buttons instead.
        QMouseEvent event(type, QPointF(at), bar->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        return window->eventFilter(bar, &event);
    };
    int const bottom = bar->height() - 1;
    struct Case {
        int y;
        bool tears_off;
    };
    // The distance counts from the bar's last row below and from row 0 above. At 24 pixels the tab
    // stays on either side, and at 25 it comes off.
    for (Case const c : {Case{bottom + 24, false}, Case{bottom + 25, true}, Case{-24, false}, Case{-25, true}}) {
        // The visible part of the current tab: with many documents the bar
        // scrolls, and a drag may scroll it further.
        QPoint const on_tab = bar->tabRect(bar->currentIndex()).intersected(bar->rect()).center();
        send(QEvent::MouseButtonPress, on_tab, Qt::LeftButton);
        QPoint const away(on_tab.x(), c.y);
        EXPECT_EQ(send(QEvent::MouseMove, away, Qt::LeftButton), c.tears_off) << c.y;
        // Ends the drag in either case, so that the next row begins with a new press.
        send(QEvent::MouseButtonRelease, away, Qt::NoButton);
        // A torn-off tab floats: docked again, the next case has its tab.
        window->consolidate_all_to_tabs();
    }
}

TEST_F(WindowFrame, TeardownDeletesEachCanvasBeforeItsDocument)
{
    // On the heap, so the test decides when it is destroyed. With the document opened next it
    // holds two sessions.
    auto* doomed = new MainWindow;
    doomed->reset_document(10, 10, Qt::white, "New document", 72);
    std::vector<std::size_t> sessions_left;
    for (auto const& session : doomed->sessions()) {
        // The signal comes while the window is being torn down, and the callback reads its
        // sessions then. The list must therefore outlive the canvases.
        QObject::connect(session->canvas, &QObject::destroyed,
            [doomed, &sessions_left] { sessions_left.push_back(doomed->sessions().size()); });
    }
    // The first canvas goes while two sessions exist and the second while one is left, hence 2 and
    // then 1. Dropping the sessions first would record zeros.
    delete doomed;
    // Each canvas died while its session (and document) still existed.
    EXPECT_EQ(sessions_left, (std::vector<std::size_t>{2, 1}));
}

// Set Screen Size to the screen's own size, or larger: the frame, the
// status bar and the window's edges stay on the screen.
TEST(WindowScreenSize, ASizeAsLargeAsTheScreenKeepsTheFrameOnIt)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first size leaves no room for a frame, the second is meant to exceed the screen, and the
    // last fits. It comes last so that the final check also shows the earlier limits leaving no
    // trace.
    for (QSize const size : {area.size(), QSize(3840, 2160), QSize(1280, 720)}) {
        window.set_window_screen_size(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window.frameGeometry())) << size.width() << " x " << size.height();
        // The width may be cut to make room for the frame but must not grow beyond the request.
        EXPECT_LE(window.width(), size.width());
    }
    EXPECT_EQ(window.size(), QSize(1280, 720)) << "a size that fits is taken as it is";
}

} // namespace
