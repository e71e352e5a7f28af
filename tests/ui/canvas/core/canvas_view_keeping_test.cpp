// The picture stays where the person had it when the canvas changes size (a
// window maximized or restored) or the picture does (Image Size, an undo of
// it): a fitted view is fitted again, any other keeps its zoom and the
// picture point in its middle.
#include "ui/canvas/canvas_widget.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Inverts the view mapping, in which a widget point is pan_offset plus the document point times
// zoom. With a pan of (0, 0) and zoom 2, the middle of a 600 by 400 widget is document point (150,
// 100).
QPointF document_point_at_centre(CanvasWidget const& canvas)
{
    return (QPointF(canvas.width() / 2.0, canvas.height() / 2.0) - canvas.pan_offset()) / canvas.zoom();
}

QPointF picture_centre_on_screen(CanvasWidget const& canvas, QSize picture)
{
    return canvas.pan_offset() + QPointF(picture.width(), picture.height()) * (canvas.zoom() / 2.0);
}

struct ShownCanvas {
    // Members are built in declaration order, so the application exists before the widget, which
    // Qt requires. The document is declared before the canvas and so outlives it.
    bool application_made = (test::test_application(), true);
    Document document{300, 200, PixelFormat::rgba8()};
    CanvasWidget canvas;

    ShownCanvas()
    {
        canvas.set_document(&document);
        canvas.resize(600, 400);
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }
};

TEST(CanvasViewKeeping, AFittedViewFitsTheNewSizeAndAnyOtherKeepsItsMiddle)
{
    // The shown canvas is 600 by 400, so the first size grows it both ways and the second shrinks
    // it both ways.
    for (QSize const grown : {QSize(1000, 700), QSize(420, 380)}) {
        ShownCanvas shown;
        CanvasWidget& canvas = shown.canvas;
        canvas.fit_to_view();
        ASSERT_TRUE(canvas.view_is_fitted());
        canvas.resize(grown);
        QCoreApplication::processEvents();
        // The expected fit leaves 80 widget pixels free in both directions and takes the smaller
        // ratio. For 1000 by 700 that is min(920/300, 620/200), about 3.07, so the width decides.
        double const fit = std::min((grown.width() - 80) / 300.0, (grown.height() - 80) / 200.0);
        EXPECT_DOUBLE_EQ(canvas.zoom(), fit) << grown.width();
        EXPECT_EQ(picture_centre_on_screen(canvas, {300, 200}), QPointF(grown.width() / 2.0, grown.height() / 2.0));

        canvas.set_zoom_centered(2.0);
        QPointF const middle = document_point_at_centre(canvas);
        EXPECT_FALSE(canvas.view_is_fitted());
        canvas.resize(640, 480);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(canvas.zoom(), 2.0);
        EXPECT_EQ(document_point_at_centre(canvas), middle) << grown.width();
    }
}

TEST(CanvasViewKeeping, APictureOfANewSizeIsFittedAgainOrKeepsItsCentre)
{
    ShownCanvas shown;
    CanvasWidget& canvas = shown.canvas;
    canvas.fit_to_view();
    // Assigning in place keeps the document's address, so the canvas sees the same pointer with a
    // picture of another size behind it.
    shown.document = Document(900, 300, PixelFormat::rgba8());
    canvas.set_document_for_history_restore(&shown.document, false);
    EXPECT_TRUE(canvas.view_is_fitted());
    EXPECT_DOUBLE_EQ(canvas.zoom(), std::min(520 / 900.0, 320 / 300.0));
    EXPECT_EQ(picture_centre_on_screen(canvas, {900, 300}), QPointF(300, 200));

    canvas.set_zoom_centered(0.5);
    // The centre is measured with the old size before the swap. At zoom 0.5 the half extent drops
    // from (225, 75) to (112.5, 37.5), so the pan has to move by the difference for the centre to
    // stay put.
    QPointF const centre = picture_centre_on_screen(canvas, {900, 300});
    shown.document = Document(450, 150, PixelFormat::rgba8());
    canvas.set_document_for_history_restore(&shown.document, false);
    EXPECT_DOUBLE_EQ(canvas.zoom(), 0.5) << "the zoom the person chose stays";
    EXPECT_EQ(picture_centre_on_screen(canvas, {450, 150}), centre);
}

} // namespace
