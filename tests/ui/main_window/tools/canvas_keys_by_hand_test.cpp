// Keys, the wheel and the pointer over the canvas as a person gives them: every
// event goes to the shown window, so the menu shortcuts, the canvas's claim on
// a shortcut and the menu bar's Alt handling all take their part.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/cursors/tool_cursors.h"
#include "ui/shell/status/zoom_status_bar.h"

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Shown and active, so that the shortcuts and the menu bar take their keys.
class CanvasKeysByHand : public test::WindowSuite<CanvasKeysByHand> {
protected:
    // The base's set-up has to run first, because the lines after it use the window. That one
    // window then serves all the cases in turn, so what a case changes on it lasts until something
    // puts it back.
    static void SetUpTestSuite()
    {
        test::WindowSuite<CanvasKeysByHand>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        // Gives each case a new 600 by 400 document, the Brush, zoom 1 and the keyboard on the
        // canvas. Colour and brush size are not set here, so a case that paints sets both first.
        window->reset_document(600, 400, Qt::white, "Keys by hand", 72);
        window->activate_tool(CanvasTool::Brush);
        window->activateWindow();
        canvas()->set_zoom_centered(1.0);
        canvas()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Whatever a case left armed or open, the next starts from the canvas.
        if (window->menuBar()->activeAction() != nullptr) {
            QTest::keyClick(handle(), Qt::Key_Escape);
        }
        if (canvas()->free_transform_active()) {
            canvas()->cancel_free_transform();
        }
        // Called whether or not a lasso is open, unlike the two steps above it, which ask first.
        canvas()->cancel_magnetic_lasso();
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    // Where a document point lies in the window.
    static QPoint in_window(QPoint document_point)
    {
        // The place depends on the canvas's zoom at the time of the call, so the helpers work it
        // out anew for each event instead of keeping window positions.
        return canvas()->mapTo(window, canvas()->widget_position(document_point));
    }
    static void click(QPoint document_point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(handle(), Qt::LeftButton, modifiers, in_window(document_point));
        QCoreApplication::processEvents();
    }
    static void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        // The stop half way makes the gesture see two moves before the release. From (150, 150) to
        // (450, 250) the pointer passes (300, 200).
        QTest::mousePress(handle(), Qt::LeftButton, modifiers, in_window(from));
        QTest::mouseMove(handle(), in_window((from + to) / 2));
        QTest::mouseMove(handle(), in_window(to));
        QTest::mouseRelease(handle(), Qt::LeftButton, modifiers, in_window(to));
        QCoreApplication::processEvents();
    }
    // One key event as the window system gives it, auto-repeated or not.
    static void key_event(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat = false)
    {
        // QTest's key functions have no argument for auto-repeat, so the event is handed in one
        // level lower, where the repeat flag can be set.
        qt_handleKeyEvent(handle(), type, key, modifiers, QString(), repeat);
        QCoreApplication::processEvents();
    }
    // Alt as the window system reports it: the state before the key, which
    // the toolkit turns into the state after it.
    static void press_alt() { key_event(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier); }
    static void release_alt() { key_event(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier); }
    // A key held down: its press, then per repeat the release and press the
    // keyboard repeats, then the release.
    static void hold_key(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
    {
        // Only the first press and the last release are unflagged. With four repeats the window
        // gets five presses and five releases, so a handler that acts on each press runs five
        // times and one that ignores repeats runs once.
        key_event(QEvent::KeyPress, key, modifiers);
        for (int i = 0; i < repeats; ++i) {
            key_event(QEvent::KeyRelease, key, modifiers, true);
            key_event(QEvent::KeyPress, key, modifiers, true);
        }
        key_event(QEvent::KeyRelease, key, modifiers);
    }
    // A wheel step over a document point, handed to the window, which gives it
    // to the widget under the point.
    static void wheel(QPoint document_point, int delta, Qt::KeyboardModifiers modifiers)
    {
        QPointF const at = in_window(document_point);
        // The step goes in as the angle delta, with the pixel delta left empty, as a wheel with
        // notches reports it. Sending is synchronous and takes no ownership, so the event can live
        // on the stack.
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(handle(), &event);
        QCoreApplication::processEvents();
    }
    // The labels come newest first, as the list shows them: row 0 is the latest step. Cases rely
    // on this when they read first(), steps[0] or the front part of the list.
    static QStringList history()
    {
        QStringList labels;
        for (int i = 0; i < window->history_list()->count(); ++i) {
            labels << window->history_list()->item(i)->text();
        }
        return labels;
    }
    static std::vector<std::uint8_t> active_pixels()
    {
        Document const& document = window->document();
        // The bytes are copied out, so a snapshot taken before a key stays as it was while the
        // layer goes on changing. The document must have an active layer, since its id is
        // dereferenced unchecked.
        std::span<std::uint8_t const> const bytes = document.find_layer(*document.active_layer_id())->pixels().data();
        return {bytes.begin(), bytes.end()};
    }
    static QRect selection_bounds() { return canvas()->selection_region().boundingRect(); }
    // A fresh document with a black band painted on its layer and the
    // selection 100,100 to 200,160 over part of it.
    static void paint_layer_with_selection()
    {
        // The band is painted before the selection exists, so the selection cannot limit it. The
        // stroke starts at (150, 150), inside the later selection, so Clear and Fill have black
        // pixels to work on there, and the rest of the band lies outside.
        window->reset_document(600, 400, Qt::white, "Keys by hand", 72);
        window->activate_tool(CanvasTool::Brush);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(30);
        drag(QPoint(150, 150), QPoint(450, 250));
        window->activate_tool(CanvasTool::Marquee);
        drag(QPoint(100, 100), QPoint(200, 160));
    }

};

TEST_F(CanvasKeysByHand, AnOpenMagneticLassoTakesBackspaceAndDeleteBeforeTheGuidesAndLayerClear)
{
    canvas()->set_primary_color(Qt::black);
    canvas()->set_brush_size(20);
    drag(QPoint(50, 200), QPoint(550, 200));
    // Guide positions count in 32nds of a pixel, so this guide stands at x = 300, where the Ctrl
    // click at (300, 50) meets it.
    canvas()->add_guide(GuideOrientation::vertical, 32 * 300);
    window->activate_tool(CanvasTool::MagneticLasso);
    click(QPoint(100, 100));
    QTest::mouseMove(handle(), in_window(QPoint(400, 100)));
    click(QPoint(400, 100));
    QTest::mouseMove(handle(), in_window(QPoint(400, 300)));
    click(QPoint(400, 300));
    // Ctrl and a click on the guide select it with the lasso still open.
    click(QPoint(300, 50), Qt::ControlModifier);
    ASSERT_TRUE(canvas()->has_selected_guides());
    ASSERT_TRUE(canvas()->magnetic_lasso_active());
    int const anchors = canvas()->magnetic_lasso_anchor_count();
    // Three clicks give at least three anchors. Both keys below take one away, so with three the
    // count goes to 2 and then 1, and the lasso still has an anchor to stay open with.
    ASSERT_GE(anchors, 3);
    std::vector<std::uint8_t> const painted = active_pixels();
    QStringList const steps = history();

    // Each removes the last anchor; the guide and the layer stay as they are.
    int expected = anchors;
    for (Qt::Key const key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        QTest::keyClick(handle(), key);
        EXPECT_EQ(canvas()->magnetic_lasso_anchor_count(), --expected) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(canvas()->magnetic_lasso_active());
    }
    EXPECT_EQ(window->document().guides().size(), 1u);
    EXPECT_TRUE(active_pixels() == painted);
    EXPECT_EQ(history(), steps);

    // With the lasso closed the guide comes next, and after it the menu's Clear.
    QTest::keyClick(handle(), Qt::Key_Escape);
    ASSERT_FALSE(canvas()->magnetic_lasso_active());
    // The guide is still selected after the lasso has gone, so this first Backspace is spent on it
    // and the pixels stay. Only the second one reaches the layer.
    QTest::keyClick(handle(), Qt::Key_Backspace);
    EXPECT_TRUE(window->document().guides().empty());
    EXPECT_TRUE(active_pixels() == painted);
    QTest::keyClick(handle(), Qt::Key_Backspace);
    EXPECT_EQ(history().first(), QStringLiteral("Clear"));
    EXPECT_FALSE(active_pixels() == painted);
}

// The table's distances come from one press and four repeats, five steps in all. A plain arrow
// moves by 1 and so gives 5, and Shift moves by 10 and so gives 50. The layer moves by 1 in total,
// because it answers the first press and not the repeats.
TEST_F(CanvasKeysByHand, AHeldArrowMovesTheSelectionAndTheTransformBoxPerRepeatAndTheLayerOnce)
{
    enum class Moves { selection, transform_box, layer };
    struct Case {
        Moves moves;
        CanvasTool tool;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint moved;
    };
    // Held for the first press and four repeats.
    Case const cases[] = {
        {Moves::selection, CanvasTool::Marquee, Qt::Key_Right, Qt::NoModifier, QPoint(5, 0)},
        {Moves::selection, CanvasTool::Lasso, Qt::Key_Up, Qt::NoModifier, QPoint(0, -5)},
        {Moves::selection, CanvasTool::Marquee, Qt::Key_Down, Qt::ShiftModifier, QPoint(0, 50)},
        {Moves::transform_box, CanvasTool::Brush, Qt::Key_Left, Qt::NoModifier, QPoint(-5, 0)},
        {Moves::layer, CanvasTool::Brush, Qt::Key_Right, Qt::NoModifier, QPoint(1, 0)},
    };
    canvas()->set_primary_color(Qt::black);
    canvas()->set_brush_size(30);
    drag(QPoint(150, 150), QPoint(450, 250));
    // Reads the rectangle of whatever the case moves, so the same call serves before and after the
    // key. Each branch must yield a QRect, since the lambda's return type is deduced from all of
    // them; hence toRect() and to_qrect().
    auto measured = [](Moves moves) {
        switch (moves) {
        case Moves::selection: return selection_bounds();
        case Moves::transform_box: return canvas()->free_transform_state().box.toRect();
        default: return to_qrect(window->document().find_layer(*window->document().active_layer_id())->bounds());
        }
    };
    for (Case const& c : cases) {
        // The selection is drawn anew with the Marquee in every round, because the round before
        // may have moved or dropped it. The case's own tool comes after that, since it decides
        // what the arrows act on.
        window->activate_tool(CanvasTool::Marquee);
        drag(QPoint(100, 100), QPoint(200, 160));
        window->activate_tool(c.tool);
        if (c.moves != Moves::selection) {
            // With the selection gone, the transform box and the arrow take the layer as a whole.
            canvas()->set_selection_from_region(QRegion());
        }
        if (c.moves == Moves::transform_box) {
            ASSERT_TRUE(canvas()->begin_free_transform());
        }
        QRect const before = measured(c.moves);
        ASSERT_FALSE(before.isEmpty());
        hold_key(c.key, c.modifiers, 4);
        EXPECT_EQ(measured(c.moves), before.translated(c.moved)) << static_cast<int>(c.moves) << " "
                                                                 << QKeySequence(c.key).toString().toStdString();
        if (c.moves == Moves::transform_box) {
            // The box is closed before the next round, which starts with a Marquee drag on the
            // same canvas.
            canvas()->cancel_free_transform();
        }
    }
}

// Each gesture is first run with no key, and that outcome is the yardstick for the runs with a
// key, so no expected pixels have to be written down. A new gesture needs only a table row. The 15
// gestures and 5 keys make 88 runs: 15 without a key and 75 with one, less the two skipped arrows.
TEST_F(CanvasKeysByHand, KeysDuringAnOpenGestureLeaveItsLayerAsTheGestureLeavesIt)
{
    enum class Opens { drag, free_transform, warp };
    struct Gesture {
        char const* name;
        CanvasTool tool;
        Opens opens;
        // The start point decides what a Marquee drag means: (150, 130) lies inside the selection
        // and moves it, while (320, 190) lies outside and begins a new one.
        QPoint from; // where a drag starts; the selection is 100,100 to 200,160
        // Set for the marquee and lasso drags, where the arrow is skipped because it has a meaning
        // of its own. The selection move also uses the Marquee but leaves this false, so a held
        // arrow is tried there too.
        bool arrows_nudge_selection = false; // a selection tool's own arrow keys
    };
    Gesture const gestures[] = {
        {"free transform", CanvasTool::Brush, Opens::free_transform, {}},
        {"warp", CanvasTool::Brush, Opens::warp, {}},
        {"marquee", CanvasTool::Marquee, Opens::drag, {320, 190}, true},
        {"selection move", CanvasTool::Marquee, Opens::drag, {150, 130}},
        {"lasso", CanvasTool::Lasso, Opens::drag, {320, 190}, true},
        {"quick select", CanvasTool::QuickSelect, Opens::drag, {320, 190}},
        {"move", CanvasTool::Move, Opens::drag, {300, 200}},
        {"brush", CanvasTool::Brush, Opens::drag, {320, 190}},
        {"eraser", CanvasTool::Eraser, Opens::drag, {320, 190}},
        {"smudge", CanvasTool::Smudge, Opens::drag, {320, 190}},
        {"gradient", CanvasTool::Gradient, Opens::drag, {320, 190}},
        {"line", CanvasTool::Line, Opens::drag, {320, 190}},
        {"rectangle", CanvasTool::Rectangle, Opens::drag, {320, 190}},
        {"type box", CanvasTool::Type, Opens::drag, {320, 190}},
        {"zoom box", CanvasTool::Zoom, Opens::drag, {320, 190}},
    };
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int repeats; // held: the press and this many auto-repeats
    };
    // Clear, Fill, Fill With Background Color, and a held arrow (the layer
    // nudge), none of which belongs inside an open gesture.
    Key const keys[] = {
        {Qt::Key_Backspace, Qt::NoModifier, 0},
        {Qt::Key_Delete, Qt::NoModifier, 0},
        {Qt::Key_Backspace, Qt::AltModifier, 0},
        {Qt::Key_Backspace, Qt::ControlModifier, 0},
        {Qt::Key_Right, Qt::NoModifier, 3},
    };
    QPoint const to(420, 300);
    struct Outcome {
        QStringList steps;
        std::vector<std::uint8_t> pixels;
    };
    // The gesture opened on a painted layer with a selection, the key (when
    // given) pressed while it is open, then the gesture ended as usual.
    auto run = [&](Gesture const& g, Key const* key) {
        paint_layer_with_selection();
        window->activate_tool(g.tool);
        int const before = window->history_list()->count();
        if (g.opens == Opens::free_transform) {
            // EXPECT instead of ASSERT, here and further down: a fatal assertion returns without a
            // value, which a lambda that returns an Outcome cannot do.
            EXPECT_TRUE(canvas()->begin_free_transform());
            // The nudge gives the transform a change to commit, so that Return at the end records
            // a step. The warp is opened without any change.
            key_event(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
            key_event(QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
        } else if (g.opens == Opens::warp) {
            EXPECT_TRUE(canvas()->begin_warp_transform());
        } else {
            // The button goes down and the pointer moves half way, then the run stops there. The
            // key therefore arrives with the drag under way, and the release comes only after it.
            QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(g.from));
            QTest::mouseMove(handle(), in_window((g.from + to) / 2));
            QCoreApplication::processEvents();
        }
        if (key != nullptr) {
            // Taken after the gesture has opened, since a painting tool may have changed the layer
            // by now. The check right after the key catches a change made at once; the comparison
            // of outcomes at the end catches one that shows only when the gesture finishes.
            std::vector<std::uint8_t> const open_pixels = active_pixels();
            QStringList const open_steps = history();
            hold_key(key->key, key->modifiers, key->repeats);
            EXPECT_TRUE(active_pixels() == open_pixels) << g.name;
            EXPECT_EQ(history(), open_steps) << g.name;
        }
        if (g.opens == Opens::drag) {
            QTest::mouseMove(handle(), in_window(to));
            QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(to));
        } else {
            // A key that closed the session would leave Return with nothing to commit, so this is
            // checked first and the failure names the cause.
            bool const open = g.opens == Opens::free_transform ? canvas()->free_transform_active()
                                                               : canvas()->warp_transform_active();
            EXPECT_TRUE(open) << g.name << ": still open";
            QTest::keyClick(handle(), Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        QStringList steps = history();
        // The newest steps are at the front, so the new ones are the first size minus before. With
        // 3 rows before the gesture and 4 after it, mid(0, 1) gives the one step it added.
        return Outcome{steps.mid(0, steps.size() - before), active_pixels()};
    };
    for (Gesture const& g : gestures) {
        Outcome const untouched = run(g, nullptr);
        if (g.opens == Opens::free_transform) {
            // Makes sure that the yardstick is a real commit. Otherwise a transform that recorded
            // nothing would match a keyed run that recorded nothing, and the comparison would
            // prove little.
            ASSERT_EQ(untouched.steps, QStringList{QStringLiteral("Free Transform")});
        }
        for (Key const& key : keys) {
            if (g.arrows_nudge_selection && key.key == Qt::Key_Right) {
                continue;
            }
            Outcome const keyed = run(g, &key);
            std::string const what
                = std::string(g.name) + " with " + QKeySequence(key.key | key.modifiers).toString().toStdString();
            EXPECT_EQ(keyed.steps, untouched.steps) << what;
            EXPECT_TRUE(keyed.pixels == untouched.pixels) << what;
        }
    }
}

// The counterpart of the keys case: a key pressed inside an open transform does nothing to the
// layer, while the same command from the menu first closes the transform and then runs. The order
// shows in the history, where the command is steps[0] and the transform it followed is steps[1].
TEST_F(CanvasKeysByHand, ClearFillAndCutFromTheMenuCommitAnOpenTransformFirst)
{
    struct Case {
        char const* action;
        char const* step;
        bool warp;
    };
    Case const cases[] = {
        {"layerClearAction", "Clear", false},
        {"layerFillForegroundAction", "Fill", false},
        {"layerFillBackgroundAction", "Fill background", false},
        {"layerClearAction", "Clear", true},
        {"editCutAction", "Cut", true},
    };
    for (Case const& c : cases) {
        paint_layer_with_selection();
        if (c.warp) {
            ASSERT_TRUE(canvas()->begin_warp_transform());
        } else {
            ASSERT_TRUE(canvas()->begin_free_transform());
            // Without a change the commit might have no step to show, and steps[1] is checked for
            // the free transform. The warp is opened unchanged, so for it only the command's own
            // step is named.
            QTest::keyClick(handle(), Qt::Key_Right, Qt::ShiftModifier);
        }
        // What a click on the menu item runs.
        auto* action = window->findChild<QAction*>(QLatin1String(c.action));
        // The action is looked up by its object name, so renaming it in the window makes this
        // lookup return null and stops the case here.
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(canvas()->free_transform_active() || canvas()->warp_transform_active()) << c.action;
        QStringList const steps = history();
        ASSERT_GE(steps.size(), 2);
        EXPECT_EQ(steps[0], QLatin1String(c.step));
        if (!c.warp) {
            EXPECT_EQ(steps[1], QStringLiteral("Free Transform")) << c.action << ": the transform is kept";
        }
    }
}

TEST_F(CanvasKeysByHand, SelectAllTakesExactlyCtrlA)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool selects;
    };
    Case const cases[] = {
        {Qt::ControlModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier | Qt::AltModifier, false},
    };
    for (Case const& c : cases) {
        // Cleared in every round, so the selection made by the first case cannot pass for a result
        // of the next.
        canvas()->set_selection_from_region(QRegion());
        QTest::keyClick(handle(), Qt::Key_A, c.modifiers);
        EXPECT_EQ(canvas()->has_selection(), c.selects) << c.modifiers.toInt();
        // The third case holds Alt, which could also arm the menu bar, so a chord that selects
        // nothing must leave the bar alone as well.
        EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    }
}

// No pointer move comes between the Alt events and the checks, so the cursor has to change on the
// key itself. The images are compared because QPixmap has no comparison of its own.
TEST_F(CanvasKeysByHand, TheZoomCursorFollowsAltAtOnce)
{
    window->activate_tool(CanvasTool::Zoom);
    QTest::mouseMove(handle(), in_window(QPoint(300, 200)));
    EXPECT_EQ(canvas()->cursor().pixmap().toImage(), zoom_cursor(false).pixmap().toImage());
    press_alt();
    EXPECT_EQ(canvas()->cursor().pixmap().toImage(), zoom_cursor(true).pixmap().toImage()) << "zoom out while Alt is down";
    release_alt();
    EXPECT_EQ(canvas()->cursor().pixmap().toImage(), zoom_cursor(false).pixmap().toImage());
}

TEST_F(CanvasKeysByHand, FocusComingToTheCanvasLeavesTheFreeTransformCursorAlone)
{
    canvas()->set_primary_color(Qt::black);
    canvas()->set_brush_size(30);
    drag(QPoint(150, 150), QPoint(450, 250));
    ASSERT_TRUE(canvas()->begin_free_transform());
    QCoreApplication::processEvents();
    // The keyboard is in the options bar's X field while the pointer rests on
    // a corner handle.
    auto* x_field = window->findChild<QWidget*>(QStringLiteral("freeTransformXSpin"));
    ASSERT_TRUE(x_field != nullptr && x_field->isVisible());
    // The focus must be away from the canvas before the press, or the press would bring no change
    // of focus and the case would test nothing.
    x_field->setFocus(Qt::TabFocusReason);
    QPoint const corner = canvas()->free_transform_state().box.topLeft().toPoint();
    QTest::mouseMove(handle(), in_window(corner));
    Qt::CursorShape const over_corner = canvas()->cursor().shape();
    // BitmapCursor is the shape Qt reports for a cursor made from a picture. Any other value means
    // one of the standard shapes, which is what the handle is expected to show.
    ASSERT_NE(over_corner, Qt::BitmapCursor) << "the corner handle shows a resize arrow";

    // The press on the handle brings the keyboard to the canvas and starts
    // the handle drag under the same arrow.
    QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(corner));
    QCoreApplication::processEvents();
    EXPECT_TRUE(canvas()->hasFocus());
    EXPECT_TRUE(canvas()->free_transform_state().handle_drag);
    EXPECT_EQ(canvas()->cursor().shape(), over_corner);
    // Ends the handle drag only. The transform session itself is left for TearDown to cancel.
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(corner));
}

TEST_F(CanvasKeysByHand, AltUsedByTheCanvasLeavesTheMenuBarAlone)
{
    window->activate_tool(CanvasTool::Marquee);
    QPoint const centre(300, 200);
    QTest::mouseMove(handle(), in_window(centre));

    // A tap of Alt alone leaves the keys with the canvas: digits set the
    // Brush's opacity, and Alt with a menu's letter still opens the menu.
    window->activate_tool(CanvasTool::Brush);
    press_alt();
    release_alt();
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr) << "a tap of Alt arms no menu bar";
    EXPECT_TRUE(canvas()->hasFocus());
    QTest::keyClick(handle(), Qt::Key_5);
    // A single digit stands for tens of percent: 5 gives 50. If the menu bar held the keyboard,
    // the digit would not arrive and the opacity would keep its old value.
    EXPECT_EQ(canvas()->brush_opacity(), 50);
    QTest::keyClick(handle(), Qt::Key_F, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), window->menuBar()->actions().at(0)->menu());
    QTest::keyClick(handle(), Qt::Key_Escape);
    canvas()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Fatal, because a popup still open would take the mouse and key events of the steps below.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    window->activate_tool(CanvasTool::Marquee);

    // Alt with the wheel zooms and leaves it, so the next arrow nudges.
    drag(QPoint(100, 100), QPoint(200, 160));
    QRect const selected = selection_bounds();
    double const zoom = canvas()->zoom();
    // Alt goes down before the wheel turns and comes up after it, as a hand does it. The release
    // is when a menu bar may take the keyboard, so the bar is looked at only after that.
    press_alt();
    wheel(centre, 120, Qt::AltModifier);
    release_alt();
    EXPECT_GT(canvas()->zoom(), zoom);
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    QTest::keyClick(handle(), Qt::Key_Right);
    // The selection is measured in document pixels, so the nudge is 1 even though the wheel has
    // just changed the zoom. With the menu bar armed, the same arrow would walk through the menus
    // instead.
    EXPECT_EQ(selection_bounds(), selected.translated(1, 0));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";

    // Alt with a click (the Brush's colour pick) leaves it too.
    window->activate_tool(CanvasTool::Brush);
    press_alt();
    click(centre, Qt::AltModifier);
    release_alt();
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
}

TEST_F(CanvasKeysByHand, AltTappedDuringADragLeavesTheDragGoing)
{
    // Alt is the painting tools' colour pick: a tap of it while the button
    // is down must neither arm the menu bar nor take the keys, whose loss
    // would end the stroke under the pointer.
    for (CanvasTool const tool : {CanvasTool::Brush, CanvasTool::Marquee, CanvasTool::Rectangle}) {
        SCOPED_TRACE(static_cast<int>(tool));
        window->reset_document(600, 400, Qt::white, "Keys by hand", 72);
        window->activate_tool(tool);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(30);
        // Counted after the reset, so that the check at the end sees this gesture's steps alone. A
        // stroke broken in two by Alt would add more than one.
        qsizetype const rows = history().size();
        QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(QPoint(100, 200)));
        QTest::mouseMove(handle(), in_window(QPoint(200, 200)));
        press_alt();
        release_alt();
        EXPECT_EQ(window->menuBar()->activeAction(), nullptr) << "the menu bar stays unarmed";
        EXPECT_TRUE(canvas()->hasFocus());
        if (tool == CanvasTool::Brush) {
            // Asked straight after the tap and before the pointer moves again, so a stroke that
            // ended and was started anew cannot hide the break.
            EXPECT_TRUE(canvas()->stroke_in_progress());
        }
        QTest::mouseMove(handle(), in_window(QPoint(350, 200)));
        QTest::mouseMove(handle(), in_window(QPoint(500, 200)));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(QPoint(500, 200)));
        QCoreApplication::processEvents();
        EXPECT_EQ(history().size(), rows + 1) << "one gesture, one step";
        if (tool == CanvasTool::Brush) {
            Document const& document = window->document();
            Layer const* layer = document.find_layer(*document.active_layer_id());
            // The point is ten pixels short of the release at x = 500. Alt was tapped at x = 200,
            // so a stroke that ended there would leave this pixel white, 255; the limit of 40
            // leaves some room above pure black.
            EXPECT_LT(layer->pixels().pixel(490, 200)[0], 40) << "the stroke's far end is painted";
        }
        if (tool == CanvasTool::Marquee) {
            // QRect's right() is left plus width minus one, so a selection from 100 to 500 has its
            // right edge at 499.
            EXPECT_GE(selection_bounds().right(), 499);
        }
    }
}

// One press of the last key has to be enough in each case, and the transform has to be open until
// then. So the key that ends the typing may neither close the transform nor leave the canvas
// waiting for a second press.
TEST_F(CanvasKeysByHand, EnterAndEscapeReachAnOpenTransformAfterATypedValue)
{
    struct Case {
        char const* name;
        Qt::Key ends_typing;
        Qt::Key key;
        int presses; // until the transform closes
        bool committed;
    };
    // Enter in the field applies the value and hands the keys to the canvas;
    // after Tab the keys are on the link button, which passes them on.
    Case const cases[] = {
        {"Enter, Enter", Qt::Key_Return, Qt::Key_Return, 1, true},
        {"Enter, Escape", Qt::Key_Return, Qt::Key_Escape, 1, false},
        {"Tab, Enter", Qt::Key_Tab, Qt::Key_Return, 1, true},
        {"Tab, Escape", Qt::Key_Tab, Qt::Key_Escape, 1, false},
        // Escape in the field drops the typed value and hands the keys on.
        {"Escape, Escape", Qt::Key_Escape, Qt::Key_Escape, 1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        window->reset_document(600, 400, Qt::white, "Keys by hand", 72);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(30);
        drag(QPoint(150, 150), QPoint(450, 250));
        QRect const before = to_qrect(window->document().find_layer(*window->document().active_layer_id())->bounds());
        QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(canvas()->free_transform_active());
        // Read before anything is typed, since the committed width is measured against the box at
        // full scale.
        double const box_width = canvas()->free_transform_state().box.width();
        auto* width = window->findChild<QDoubleSpinBox*>(QStringLiteral("freeTransformScaleXSpin"));
        ASSERT_TRUE(width != nullptr && width->isVisible());
        QTest::mouseClick(handle(), Qt::LeftButton, {}, width->mapTo(window, width->rect().center()));
        // The field has the keyboard now, so Ctrl+A selects its text and not the canvas. The two
        // digits then replace the old value instead of being added to it.
        QTest::keyClick(handle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(handle(), '5');
        QTest::keyClick(handle(), '0');
        QTest::keyClick(handle(), c.ends_typing);
        QCoreApplication::processEvents();
        // Escape puts back the 100 percent the field began with; Return and Tab both apply the
        // typed 50.
        EXPECT_EQ(width->value(), c.ends_typing == Qt::Key_Escape ? 100.0 : 50.0);
        // After Tab the canvas is without focus, so in those cases the last key reaches the
        // transform by way of another widget.
        EXPECT_EQ(canvas()->hasFocus(), c.ends_typing != Qt::Key_Tab);
        for (int press = 1; press <= c.presses; ++press) {
            EXPECT_TRUE(canvas()->free_transform_active()) << "before press " << press;
            QTest::keyClick(handle(), c.key);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(canvas()->free_transform_active());
        QRect const after = to_qrect(window->document().find_layer(*window->document().active_layer_id())->bounds());
        if (c.committed) {
            // At 50 percent a box 330 wide should end near 165. The margin of 2 allows for the
            // rounding of scaled edges to whole pixels.
            EXPECT_NEAR(after.width(), box_width / 2, 2);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// Two Escapes are told apart here: the first belongs to the menu and must not reach the session,
// and the second, with the menu closed, must cancel it.
TEST_F(CanvasKeysByHand, AMenuClosedWithEscapeLeavesAnOpenSessionOpen)
{
    struct Session {
        char const* name;
        std::function<void()> open;
        std::function<bool()> is_open;
    };
    // A session is given as a way to open it and a way to ask whether it is open, so the loop
    // needs to know nothing else about it. The lambdas capture nothing, as the fixture helpers
    // they call are static.
    Session const sessions[] = {
        {"free transform", [] { QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier); },
            [] { return canvas()->free_transform_active(); }},
        {"magnetic lasso",
            [] {
                window->activate_tool(CanvasTool::MagneticLasso);
                click(QPoint(100, 100));
                QTest::mouseMove(handle(), in_window(QPoint(300, 100)));
                click(QPoint(300, 100));
            },
            [] { return canvas()->magnetic_lasso_active(); }},
    };
    QMenuBar* bar = window->menuBar();
    QPoint const title = bar->mapTo(window, bar->actionGeometry(bar->actions().at(1)).center());
    for (Session const& session : sessions) {
        SCOPED_TRACE(session.name);
        paint_layer_with_selection();
        // The helper leaves a selection behind. It is dropped here so that both sessions start
        // without one.
        canvas()->set_selection_from_region(QRegion());
        session.open();
        ASSERT_TRUE(session.is_open());
        QTest::mouseClick(handle(), Qt::LeftButton, {}, title);
        // Proves that the menu really opened. Without this, the first Escape would go to the
        // canvas and the failure would point at the wrong thing.
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        // Escape closes the menu the pointer opened and gives the keys back
        // to the canvas.
        QTest::keyClick(handle(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_TRUE(session.is_open());
        EXPECT_TRUE(canvas()->hasFocus());
        QTest::keyClick(handle(), Qt::Key_Escape);
        EXPECT_FALSE(session.is_open()) << "Escape on the canvas cancels it";
    }
}

TEST_F(CanvasKeysByHand, ALargeBrushFootprintFollowsThePointerDuringAStroke)
{
    // A white stroke on white: the footprint's dark ring is all that shows.
    canvas()->set_primary_color(Qt::white);
    canvas()->set_brush_softness(0);
    canvas()->set_brush_size(300);
    // The case is about the footprint the canvas draws as an overlay, so it stops if a brush of
    // this size is shown in some other way.
    ASSERT_TRUE(canvas()->brush_outline_uses_overlay());
    auto dark_near = [](QImage const& shot, QPoint at) {
        // Looks at the 5 by 5 pixels around the point, since a thin ring may land a pixel or two
        // off after rounding. The point must lie at least two pixels inside the picture, and
        // widget positions match its pixels at a device pixel ratio of 1.
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (qGray(shot.pixel(at + QPoint(dx, dy))) < 100) {
                    return true;
                }
            }
        }
        return false;
    };
    QPoint const pressed(200, 200);
    QPoint const moved(420, 200);
    QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(pressed));
    QTest::mouseMove(handle(), in_window(QPoint(300, 200)));
    QTest::mouseMove(handle(), in_window(moved));
    // Taken while the button is still down. A grab holds what the widget paints and not the mouse
    // cursor, so a dark ring in it must come from the canvas.
    QImage const shot = canvas()->grab().toImage();
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(moved));
    // Half of the brush size of 300, so taking it away gives the ring's left edge: (270, 200) for
    // the pointer's last place and (50, 200) for the press. The ring around the pointer spans 270
    // to 570 and cannot darken the second point.
    QPoint const ring(150, 0);
    EXPECT_TRUE(dark_near(shot, canvas()->widget_position(moved - ring))) << "the ring around the pointer";
    EXPECT_FALSE(dark_near(shot, canvas()->widget_position(pressed - ring))) << "no ring where the button went down";
}

} // namespace


namespace {

TEST_F(CanvasKeysByHand, ReturnOrEscapeInTheZoomFieldGivesTheKeysBackToTheCanvas)
{
    struct Case {
        Qt::Key key;
        double zoom;
    };
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("statusZoomEdit"));
    ASSERT_NE(field, nullptr);
    // Both rounds type 200. Return applies it as zoom 2.0, while Escape drops it and leaves the
    // 1.0 set at the start of the round.
    for (Case const c : {Case{Qt::Key_Return, 2.0}, Case{Qt::Key_Escape, 1.0}}) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        window->activate_tool(CanvasTool::Brush);
        canvas()->set_zoom_centered(1.0);
        // Back to full, so that the 50 checked later can only come from this round's own digit.
        canvas()->set_brush_opacity(100);
        QTest::mouseClick(handle(), Qt::LeftButton, {}, field->mapTo(window, field->rect().center()));
        QCoreApplication::processEvents();
        // If the click had not given the field the keyboard, the digits would go to the canvas and
        // change the opacity instead.
        ASSERT_TRUE(field->hasFocus());
        for (Qt::Key const digit : {Qt::Key_2, Qt::Key_0, Qt::Key_0}) {
            QTest::keyClick(handle(), digit);
        }
        QTest::keyClick(handle(), c.key);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(canvas()->zoom(), c.zoom);
        EXPECT_TRUE(canvas()->hasFocus());
        // The next digit is the Brush's opacity, not more zoom.
        QTest::keyClick(handle(), Qt::Key_5);
        EXPECT_EQ(canvas()->brush_opacity(), 50);
        // The field shows the zoom in force, so the 5 was not added to its text, and after Escape
        // the typed 200 is gone as well.
        EXPECT_EQ(field->text(), ZoomPercentEdit::format_zoom_text(c.zoom));
        // A digit after a pause starts a new opacity.
        QTest::qWait(850);
    }
}

} // namespace

namespace {

TEST_F(CanvasKeysByHand, AToolKeyDuringAStrokeTakesOverAfterTheRelease)
{
    // The Eraser remembers a small, soft, faint tip of its own.
    window->activate_tool(CanvasTool::Eraser);
    // Set while the Eraser is the active tool, so the values are kept as its own. The Brush's
    // settings follow after the switch and differ in size and opacity, which makes a mix-up show
    // in the pixels.
    canvas()->set_brush_size(4);
    canvas()->set_brush_opacity(20);
    window->activate_tool(CanvasTool::Brush);
    canvas()->set_primary_color(QColor(200, 30, 30));
    canvas()->set_brush_size(30);
    canvas()->set_brush_opacity(100);
    canvas()->set_brush_softness(0);
    int const rows = window->history_list()->count();

    QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(QPoint(100, 200)));
    QTest::mouseMove(handle(), in_window(QPoint(200, 200)));
    QTest::mouseMove(handle(), in_window(QPoint(300, 200)));
    // The key falls between the moves to x = 300 and x = 400, with the button down, so the stroke
    // has a part before it and a part after it.
    QTest::keyClick(handle(), Qt::Key_E);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->current_tool(), CanvasTool::Brush) << "the stroke goes on with the Brush";
    QTest::mouseMove(handle(), in_window(QPoint(400, 200)));
    QTest::mouseMove(handle(), in_window(QPoint(500, 200)));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(QPoint(500, 200)));
    // The switch may come a little after the release, so this keeps the event loop running and
    // asks again until the tool has changed or the time is up.
    QTRY_COMPARE(window->current_tool(), CanvasTool::Eraser);

    // Every part of the stroke has the Brush's colour at full strength, as
    // wide as its tip.
    Document const& document = window->document();
    Layer const* layer = document.find_layer(*document.active_layer_id());
    // 150 and 250 lie before the key, 350 and 450 after it. Rows 190 and 210 are 10 from the
    // centre line, inside the Brush's radius of 15 but far outside the Eraser's 2, so a tip that
    // changed during the stroke would miss them.
    for (int const x : {150, 250, 350, 450}) {
        for (int const y : {200, 190, 210}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            std::uint8_t const* pixel = layer->pixels().pixel(x, y);
            EXPECT_EQ(QColor(pixel[0], pixel[1], pixel[2]), QColor(200, 30, 30));
            EXPECT_EQ(pixel[3], 255);
        }
    }
    EXPECT_EQ(window->history_list()->count(), rows + 1) << "one stroke";
    EXPECT_EQ(canvas()->brush_size(), 4) << "the Eraser has its own tip after the release";
}

} // namespace
