#include "ui/main_window/text/transformed_text_overlay.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/main_window.h"
#include "ui/text/text_editor_placement.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

constexpr char const* overlay_rotated_30 = "0.8660254037844387 0.5 -0.5 0.8660254037844387 300 200";

// A window of its own, shown: the overlay and the editor's viewport take
// their sizes only on a widget that is on screen. Each case starts on a
// 1000 x 600 document at zoom 1 holding one point text layer at (100, 100).
class TransformedTextOverlay : public test::WindowSuite<TransformedTextOverlay> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<TransformedTextOverlay>::SetUpTestSuite();
        window->resize(1400, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void SetUp() override
    {
        window->reset_document(1000, 600, Qt::white, "Overlay document", 72);
        // The new document's fit to the view runs from the event loop: the
        // zoom is set after it, or the fit replaces it.
        QCoreApplication::processEvents();
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        window->add_text_at(QPoint(100, 100), QRect());
        editor()->setPlainText(QStringLiteral("Hello world"));
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        text_layer_id = *window->document().active_layer_id();
    }
    void TearDown() override
    {
        window->cancel_active_text_editor();
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QTextEdit* editor() { return canvas()->findChild<QTextEdit*>("inlineTextEditor"); }
    static TransformedTextEditOverlay* overlay()
    {
        TransformedTextEditOverlay* found = transformed_text_overlay_of(canvas());
        return found != nullptr && !found->isHidden() ? found : nullptr;
    }
    Layer& text_layer() const { return *window->document().find_layer(text_layer_id); }

    // Opens the text layer for editing under the given text transform.
    void edit_with_transform(char const* transform)
    {
        text_layer().metadata()["velmor.text.transform"] = transform;
        Rect const b = text_layer().bounds();
        window->add_text_at(QPoint(b.x + b.width / 2, b.y + b.height / 2), QRect());
        ASSERT_NE(editor(), nullptr);
        QCoreApplication::processEvents();
    }

    // Where a point of the editor's upright text (its viewport pixels, at
    // the canvas zoom) lands on the canvas: the text transform carries it
    // into the document.
    static QPointF canvas_point_of_text(QTransform const& t, QPointF text)
    {
        return canvas()->widget_position_f(t.map(text / std::max(canvas()->zoom(), 0.05)));
    }
    static QTransform rotated_30() { return QTransform(0.8660254037844387, 0.5, -0.5, 0.8660254037844387, 300, 200); }

    // A mouse event at a canvas point, handed to the window's routing.
    static bool route_mouse(QEvent::Type type, QPointF canvas_point, Qt::KeyboardModifiers modifiers = {})
    {
        QPointF const global = canvas()->mapToGlobal(canvas_point);
        Qt::MouseButton const button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons const held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, canvas_point, global, button, held, modifiers);
        return window->handle_text_editor_transform_overlay_event(editor(), &event);
    }
    static bool click_text(QPointF canvas_point, Qt::KeyboardModifiers modifiers = {})
    {
        bool const taken = route_mouse(QEvent::MouseButtonPress, canvas_point, modifiers);
        route_mouse(QEvent::MouseButtonRelease, canvas_point, modifiers);
        return taken;
    }

    std::uint64_t text_layer_id = 0;
};

TEST_F(TransformedTextOverlay, OnlyAShapeChangingTransformRaisesTheOverlay)
{
    struct Case {
        char const* transform;
        bool overlay;
    };
    for (Case const c : {Case{"1 0 0 1 300 200", false},
             Case{"0.99999998476912904 1.7453292519057202e-04 -1.7453292519057202e-04 0.99999998476912904 300 200", true},
             Case{overlay_rotated_30, true}, Case{"2 0 0 1 300 200", true}}) {
        edit_with_transform(c.transform);
        EXPECT_EQ(overlay() != nullptr, c.overlay) << c.transform;
        EXPECT_EQ(editor()->property("velmor.transformedPreviewOverlayActive").toBool(), c.overlay) << c.transform;
        auto* upright_handle = canvas()->findChild<QWidget*>("textBoxResizeHandleTopLeft");
        EXPECT_EQ(upright_handle != nullptr && !upright_handle->isHidden(), !c.overlay)
            << "the overlay brings its own handles: " << c.transform;
        window->cancel_active_text_editor();
        QCoreApplication::processEvents();
        EXPECT_EQ(overlay(), nullptr) << "every ending removes it";
    }
}

TEST_F(TransformedTextOverlay, ItsOutlineAndHandlesFollowTheTransformedBox)
{
    edit_with_transform(overlay_rotated_30);
    ASSERT_NE(overlay(), nullptr);
    // The box is the editor's viewport, or the ink of its rendering when
    // the opening measured one; either way its corners go through T.
    window->update_text_editor_transform_overlay(editor());
    QRectF const box = overlay()->text_box_rect();
    ASSERT_GT(box.width(), 0);
    QVariantList const centres = overlay()->property("velmor.transformedTextResizeHandleCenters").toList();
    ASSERT_EQ(centres.size(), 4);
    QPointF const corners[4] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        QPointF const expected = canvas_point_of_text(rotated_30(), corners[i]);
        EXPECT_NEAR(centres[i].toPointF().x(), expected.x(), 0.51) << "handle " << i + 1;
        EXPECT_NEAR(centres[i].toPointF().y(), expected.y(), 0.51) << "handle " << i + 1;
        EXPECT_EQ(overlay()->handle_at(expected - QPointF(overlay()->pos())), i + 1);
    }
    QRect const viewport(QPoint(0, 0), editor()->viewport()->size());
    EXPECT_EQ(overlay()->property("velmor.transformedTextEditorPolygon").toList().size(), 4);
    // The mask lets the canvas have the mouse away from the text.
    EXPECT_FALSE(overlay()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(overlay()->mask().contains(
        (canvas_point_of_text(rotated_30(), viewport.center()) - QPointF(overlay()->pos())).toPoint()));
}

TEST_F(TransformedTextOverlay, ClicksPlaceTheCaretShiftExtendsAndDoubleClicksSelectAWord)
{
    edit_with_transform(overlay_rotated_30);
    ASSERT_NE(overlay(), nullptr);
    // Low in the first line of the editor's own layout, clear of the
    // top-left handle's reach.
    int const middle = editor()->cursorRect(QTextCursor(editor()->document())).bottom() - 1;
    ASSERT_GT(middle, 8);
    int const end = int(editor()->toPlainText().size());

    EXPECT_TRUE(click_text(canvas_point_of_text(rotated_30(), QPointF(1, middle))));
    EXPECT_EQ(editor()->textCursor().position(), 0);
    EXPECT_FALSE(editor()->textCursor().hasSelection());

    QTextCursor at_end(editor()->document());
    at_end.movePosition(QTextCursor::End);
    QPointF const end_point = editor()->cursorRect(at_end).center() + QPointF(2, 0);
    EXPECT_TRUE(click_text(canvas_point_of_text(rotated_30(), end_point), Qt::ShiftModifier));
    EXPECT_EQ(editor()->textCursor().anchor(), 0) << "extended from the caret";
    EXPECT_EQ(editor()->textCursor().position(), end);

    // Up to 4 pixels outside the box a click still places the caret; a
    // double click there does nothing.
    QPointF const outside = canvas_point_of_text(rotated_30(), QPointF(-3, middle));
    EXPECT_TRUE(click_text(outside));
    EXPECT_EQ(editor()->textCursor().position(), 0);
    EXPECT_FALSE(route_mouse(QEvent::MouseButtonDblClick, outside));
    EXPECT_FALSE(click_text(canvas_point_of_text(rotated_30(), QPointF(-12, middle)))) << "beyond the margin";

    QTextCursor in_world(editor()->document());
    in_world.setPosition(8);
    QPointF const world = editor()->cursorRect(in_world).center();
    EXPECT_TRUE(route_mouse(QEvent::MouseButtonDblClick, canvas_point_of_text(rotated_30(), world)));
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("world"));

    // Through the window's own event routing, as a press on the canvas.
    QPointF const first = canvas_point_of_text(rotated_30(), QPointF(1, middle));
    QMouseEvent press(QEvent::MouseButtonPress, first, canvas()->mapToGlobal(first), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, first, canvas()->mapToGlobal(first), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(canvas(), &release);
    ASSERT_NE(editor(), nullptr) << "the press went to the overlay and did not commit";
    EXPECT_EQ(editor()->textCursor().position(), 0);
}

TEST_F(TransformedTextOverlay, ACornerDragKeepsTheOppositeCornerAndEndsAsBoxText)
{
    edit_with_transform(overlay_rotated_30);
    ASSERT_NE(overlay(), nullptr);
    QTextEdit* open = editor();
    int const w0 = open->property("velmor.documentTextWidth").toInt();
    int const h0 = open->property("velmor.documentTextHeight").toInt();
    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), QStringLiteral("point"));
    QPointF const top_left = overlay()->property("velmor.transformedTextResizeHandleCenters").toList()[0].toPointF();
    // Far past the opposite corner, along the text's own axes.
    QPointF const beyond = canvas_point_of_text(rotated_30(), QPointF(w0 + 400, h0 + 300));
    EXPECT_TRUE(route_mouse(QEvent::MouseButtonPress, top_left));
    QMouseEvent move(QEvent::MouseMove, beyond, canvas()->mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_TRUE(window->handle_text_editor_transform_overlay_event(open, &move)) << "a drag takes every move";
    EXPECT_TRUE(route_mouse(QEvent::MouseButtonRelease, beyond));

    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    EXPECT_EQ(open->property("velmor.documentTextWidth").toInt(), 16);
    EXPECT_EQ(open->property("velmor.documentTextHeight").toInt(), 16);
    std::optional<LayerAffineTransform> const moved = text_editor_transform_override(open);
    ASSERT_TRUE(moved.has_value());
    QTransform const after((*moved)[0], (*moved)[1], (*moved)[2], (*moved)[3], (*moved)[4], (*moved)[5]);
    QPointF const kept_before = rotated_30().map(QPointF(w0, h0));
    QPointF const kept_after = after.map(QPointF(16, 16));
    EXPECT_NEAR(kept_after.x(), kept_before.x(), 1e-6) << "the opposite corner stays on the canvas";
    EXPECT_NEAR(kept_after.y(), kept_before.y(), 1e-6);
    EXPECT_EQ(open->property("velmor.documentTextX").toInt(), int(std::floor(after.dx())));

    // The edit hears of the new box once the event loop runs.
    EXPECT_FALSE(open->property("velmor.textEditorChanged").toBool());
    QCoreApplication::processEvents();
    EXPECT_TRUE(open->property("velmor.textEditorChanged").toBool());
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->layer_transform(), after) << "the next drag starts from the new box";
    EXPECT_EQ(open->contentsRect().width(), 16) << "the text area; its frame lies outside";
}

TEST_F(TransformedTextOverlay, ASingularTransformShowsTheBoxButTakesNoClickOrDrag)
{
    edit_with_transform("1 0 2 0 300 200");
    ASSERT_NE(overlay(), nullptr) << "outline and handles still show";
    QTextEdit* open = editor();
    int const width = open->property("velmor.documentTextWidth").toInt();
    QString const flow = open->property("velmor.documentTextFlow").toString();
    QPointF const on_text = canvas_point_of_text(QTransform(1, 0, 2, 0, 300, 200), QPointF(30, 10));
    int const before = open->textCursor().position();
    EXPECT_FALSE(overlay()->text_position_at(on_text - QPointF(overlay()->pos())).has_value());
    EXPECT_FALSE(route_mouse(QEvent::MouseButtonDblClick, on_text));
    EXPECT_EQ(open->textCursor().position(), before);

    QPointF const handle = overlay()->property("velmor.transformedTextResizeHandleCenters").toList()[0].toPointF();
    route_mouse(QEvent::MouseButtonPress, handle);
    route_mouse(QEvent::MouseMove, handle + QPointF(200, 0));
    route_mouse(QEvent::MouseButtonRelease, handle + QPointF(200, 0));
    QCoreApplication::processEvents();
    EXPECT_NEAR(open->property("velmor.documentTextWidth").toInt(), width, 1) << "the relayout after the drag rounds";
    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), flow);
    EXPECT_FALSE(text_editor_transform_override(open).has_value());
}

TEST_F(TransformedTextOverlay, FocusMovingToTheCanvasUnderTheOverlayKeepsTheEdit)
{
    edit_with_transform(overlay_rotated_30);
    ASSERT_NE(overlay(), nullptr);
    QTextEdit* open = editor();
    int const middle = open->cursorRect(QTextCursor(open->document())).bottom() - 1;
    // A press on the overlay gives the focus to the canvas below it (the
    // overlay takes none); over the text or a handle the edit goes on.
    for (QPointF const text_point : {QPointF(30, middle), QPointF(0, 0)}) {
        QCursor::setPos(canvas()->mapToGlobal(canvas_point_of_text(rotated_30(), text_point)).toPoint());
        emit qApp->focusChanged(open, canvas());
        ASSERT_EQ(editor(), open) << text_point.x() << " " << text_point.y();
        EXPECT_FALSE(open->property("velmor.textEditorFinished").toBool());
    }
    QCursor::setPos(canvas()->mapToGlobal(QPoint(5, 5)));
    emit qApp->focusChanged(open, canvas());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr) << "elsewhere on the canvas the edit is committed";
}

// The same clicks, double click and corner drag as a person makes them:
// delivered to the shown window at the canvas points.
TEST_F(TransformedTextOverlay, ClicksAndDragsThroughTheWindowReachTheOverlay)
{
    edit_with_transform(overlay_rotated_30);
    ASSERT_NE(overlay(), nullptr);
    QTextEdit* open = editor();
    // The pointer is where the click is: the focus handling asks it.
    auto at = [](QPointF canvas_point) {
        QCursor::setPos(canvas()->mapToGlobal(canvas_point.toPoint()));
        return canvas()->mapTo(window, canvas_point.toPoint());
    };
    int const middle = open->cursorRect(QTextCursor(open->document())).bottom() - 1;

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(canvas_point_of_text(rotated_30(), QPointF(1, middle))));
    QCoreApplication::processEvents();
    ASSERT_EQ(editor(), open) << "a click on the transformed text keeps the edit";
    EXPECT_EQ(open->textCursor().position(), 0);

    QTextCursor in_world(open->document());
    in_world.setPosition(8);
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
        at(canvas_point_of_text(rotated_30(), open->cursorRect(in_world).center())));
    QCoreApplication::processEvents();
    ASSERT_EQ(editor(), open);
    EXPECT_EQ(open->textCursor().selectedText(), QStringLiteral("world"));

    QPointF const corner = overlay()->property("velmor.transformedTextResizeHandleCenters").toList()[3].toPointF();
    QPointF const further = canvas_point_of_text(rotated_30(),
        QPointF(open->property("velmor.documentTextWidth").toInt() + 60, open->property("velmor.documentTextHeight").toInt() + 20));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(corner));
    QTest::mouseMove(window->windowHandle(), at((corner + further) / 2));
    QTest::mouseMove(window->windowHandle(), at(further));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(further));
    QCoreApplication::processEvents();
    ASSERT_EQ(editor(), open) << "a handle drag keeps the edit";
    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    EXPECT_TRUE(open->property("velmor.textEditorChanged").toBool());
}

} // namespace
