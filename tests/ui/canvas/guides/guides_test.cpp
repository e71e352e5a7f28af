/*
 * Checks guides, the grid, snapping and ruler units at two levels. Snapping and overlay drawing
 * are called directly with a hand-built context or view, while creating, moving and deleting
 * guides goes through real mouse and key events on a shown canvas. Guide positions and grid cycles
 * are in 1/32 pixel, hence the factor 32 throughout. The canvas works on the test's own document,
 * so results are read from that document, and the recorded edit labels show which gestures counted
 * as a step.
 */
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/guides/snapping.h"
#include "ui/canvas/guides/view_aid_drawing.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

// Member order matters. The application is initialised first because a widget cannot be built
// without it, and the document comes before the canvas so that it outlives the canvas that is
// given its address.
struct GuideFixture {
    GuideFixture()
    {
        canvas.resize(400, 300);
        canvas.set_document(&document);
        // Records a label for each edit the canvas announces, so a gesture that must not become a
        // step can be checked by an unchanged list.
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
        canvas.show();
    }
    QApplication& application = test::test_application();
    Document document{200, 150, PixelFormat::rgba8()};
    CanvasWidget canvas;
    QStringList labels;
};

TEST(Snapping, WithinEightWidgetPixelsTheLaterCandidateWins)
{
    // The widget-free tests create the application as well.
    test::test_application();
    Document document(200, 100, PixelFormat::rgba8());
    document.guides() = {Guide{GuideOrientation::vertical, 32 * 40}, Guide{GuideOrientation::vertical, 32 * 50}};
    ViewAidSettings settings;
    // Turned off so that only guides and the document's own edges and centre can attract a point.
    settings.snap_to_layers = settings.snap_to_selection = false;
    // The context holds the addresses of the document and the settings. Later changes to either,
    // including assigning fresh settings, therefore take effect without building it again; only
    // the zoom is a copy to be set.
    SnapContext context{&document, &settings, 1.0, QRegion()};
    struct Case {
        double zoom;
        QPoint in;
        QPoint out;
    };
    // Distances are measured on screen, document distance times zoom, and up to 8 pixels snaps.
    // The two axes are independent: in the last case x goes from 97 to the centre at 100 while y
    // goes from 3 to the edge at 0.
    for (Case const c : {Case{1.0, QPoint(45, 20), QPoint(50, 20)}, // halfway: the later guide
             Case{1.0, QPoint(33, 20), QPoint(40, 20)},             // 7 px: snaps
             Case{1.0, QPoint(31, 20), QPoint(31, 20)},             // 9 px: does not
             Case{4.0, QPoint(43, 20), QPoint(43, 20)},             // 3 document px at 400 % is 12 widget px
             Case{1.0, QPoint(97, 3), QPoint(100, 0)}}) {           // the document's centre and edge
        context.zoom = c.zoom;
        EXPECT_EQ(snapped_document_point(context, c.in), c.out) << c.in.x() << "," << c.in.y() << " at " << c.zoom;
    }
    // The main switch overrides the separate ones: 45 snapped to 50 above and now stays.
    settings.snap_enabled = false;
    EXPECT_EQ(snapped_document_point(context, QPoint(45, 20)), QPoint(45, 20));

    // The grid takes part only while shown, its cycle divided by the subdivisions.
    settings = ViewAidSettings{};
    // With guides, document and layers out of the way, a change in x can come only from the grid.
    // The checks read x alone, since only the horizontal cycle is set.
    settings.snap_to_guides = settings.snap_to_document = settings.snap_to_layers = false;
    document.grid_settings().horizontal_cycle = 32 * 10;
    settings.grid_subdivisions = 1;
    context.zoom = 1.0;
    EXPECT_EQ(snapped_document_point(context, QPoint(57, 0)).x(), 57);
    settings.grid_visible = true;
    // With whole cells of 10 pixels the lines near 57 are at 50 and 60, and 60 is 3 pixels away.
    EXPECT_EQ(snapped_document_point(context, QPoint(57, 0)).x(), 60);
    settings.grid_subdivisions = 4;
    EXPECT_EQ(snapped_document_point(context, QPoint(57, 0)).x(), 58); // 2.5-pixel cells: 57.5 rounds up

    // A moved rectangle snaps its nearest edge or centre.
    settings = ViewAidSettings{};
    settings.snap_to_layers = settings.snap_to_selection = false;
    document.guides() = {Guide{GuideOrientation::vertical, 32 * 120}};
    // The proposed move puts the right edge at 10 + 20 + 85 = 115, 5 short of the guide, so the
    // move grows to 90. Vertically nothing is within 8 pixels, the top edge being 10 from the
    // document's edge, so y stays 0.
    EXPECT_EQ(snapped_rect_delta(context, QRect(10, 10, 20, 20), QPoint(85, 0)), QPoint(90, 0)); // right edge to 120
}

// A marquee snaps differently from a point: the edge being dragged is measured against the guides,
// and the correction is then applied to the pointer position.
TEST(Snapping, AMarqueeSnapsTheEdgeItMovesAndTheGridWinsATie)
{
    test::test_application();
    Document document(200, 100, PixelFormat::rgba8());
    document.guides() = {Guide{GuideOrientation::vertical, 32 * 60}, Guide{GuideOrientation::vertical, 32 * 15}};
    // This puts a grid line at 64. It plays no part in the cases below until the grid is made
    // visible.
    document.grid_settings().horizontal_cycle = 32 * 64;
    ViewAidSettings settings;
    settings.snap_to_layers = settings.snap_to_selection = settings.snap_to_document = false;
    SnapContext const context{&document, &settings, 1.0, QRegion()};
    struct Case {
        QRect rect;
        QPoint anchor;
        QPoint current;
        QPoint out;
    };
    for (Case const c : {
             // Inclusive corners: the far edge is one past the pointer, so the
             // pointer stops a pixel before the guide.
             Case{QRect(QPoint(20, 20), QPoint(58, 40)), {20, 20}, {58, 40}, {59, 40}},
             // A square held by the other axis: its edge at 50 is 10 from the
             // guide, though the pointer at 55 is only 5.
             Case{QRect(20, 20, 30, 30), {20, 20}, {55, 50}, {55, 50}},
             // Dragging left moves the left edge.
             Case{QRect(QPoint(17, 20), QPoint(40, 40)), {40, 20}, {17, 40}, {15, 40}},
         }) {
        EXPECT_EQ(snapped_marquee_point(context, c.rect, c.anchor, c.current), c.out)
            << c.current.x() << "," << c.current.y();
    }
    // A grid line as near as the guide wins.
    settings.grid_visible = true;
    settings.grid_subdivisions = 1;
    document.guides() = {Guide{GuideOrientation::vertical, 32 * 62}};
    // The pointer at 62 makes the far edge 63, one pixel from both the guide at 62 and the grid
    // line at 64. The grid wins, so the edge goes to 64 and the pointer to 63.
    EXPECT_EQ(snapped_marquee_point(context, QRect(QPoint(20, 20), QPoint(62, 40)), {20, 20}, {62, 40}).x(), 63);
    settings.snap_enabled = false;
    EXPECT_EQ(snapped_marquee_point(context, QRect(QPoint(20, 20), QPoint(58, 40)), {20, 20}, {58, 40}), QPoint(58, 40));
}

TEST(Guides, RulerDragsCreateMoveAndClearGuidesWithTheirLabels)
{
    GuideFixture f;
    f.canvas.set_rulers_visible(true);
    // Without snapping the guide lands exactly where the pointer is released, so the expected
    // positions are plain numbers.
    f.canvas.set_snap_enabled(false);
    // From the top ruler into the document: a horizontal guide.
    QPoint const in_document = f.canvas.widget_position(QPoint(50, 60));
    test::drag_with(f.canvas, Qt::LeftButton, QPoint(200, 10), in_document);
    ASSERT_EQ(f.document.guides().size(), 1u);
    EXPECT_EQ(f.document.guides()[0], (Guide{GuideOrientation::horizontal, 32 * 60}));
    EXPECT_EQ(f.labels, QStringList{"New Guide"});
    // A guide just created is also the selected one.
    EXPECT_EQ(f.canvas.selected_guide_index(), 0);

    // Released above the document: no guide, no step.
    test::drag_with(f.canvas, Qt::LeftButton, QPoint(200, 10), QPoint(200, 20));
    EXPECT_EQ(f.document.guides().size(), 1u);
    // In the corner square no guide starts.
    test::drag_with(f.canvas, Qt::LeftButton, QPoint(10, 10), in_document);
    EXPECT_EQ(f.document.guides().size(), 1u);
    EXPECT_EQ(f.labels.size(), 1);

    // From here on the existing guide is picked up with the Move tool, not pulled from a ruler.
    f.canvas.set_tool(CanvasTool::Move);
    QPoint const on_guide = f.canvas.widget_position(QPoint(80, 60));
    // Released where it started: no step.
    test::drag_with(f.canvas, Qt::LeftButton, on_guide, on_guide);
    EXPECT_EQ(f.labels.size(), 1);
    test::drag_with(f.canvas, Qt::LeftButton, on_guide, f.canvas.widget_position(QPoint(80, 90)));
    EXPECT_EQ(f.document.guides()[0].position, 32 * 90);
    EXPECT_EQ(f.labels.last(), "Move Guide");
    // Alt turns it into a vertical guide.
    QPoint const moved = f.canvas.widget_position(QPoint(80, 90));
    // The guide takes the pointer's other coordinate when it turns: it was horizontal at y 90 and
    // becomes vertical at x 70. The step is still labelled as a move.
    test::drag_with(f.canvas, Qt::LeftButton, moved, f.canvas.widget_position(QPoint(70, 90)), Qt::AltModifier);
    EXPECT_EQ(f.document.guides()[0], (Guide{GuideOrientation::vertical, 32 * 70}));
    // Dragged off the document: removed.
    test::drag_with(f.canvas, Qt::LeftButton, f.canvas.widget_position(QPoint(70, 40)), f.canvas.widget_position(QPoint(-20, 40)));
    EXPECT_TRUE(f.document.guides().empty());
    // Four steps for the whole test: the drags that changed nothing left no label.
    EXPECT_EQ(f.labels, (QStringList{"New Guide", "Move Guide", "Move Guide", "Clear Selected Guide"}));
}

TEST(Guides, DeleteTakesTheSelectedGuideUnlessGuidesAreLocked)
{
    GuideFixture f;
    // Positions outside the document are clamped to its edges: -50 becomes 0, and 1000 pixels
    // becomes the height of 150.
    f.canvas.add_guide(GuideOrientation::vertical, -50);
    f.canvas.add_guide(GuideOrientation::horizontal, 32 * 1000);
    EXPECT_EQ(f.document.guides()[0].position, 0);
    EXPECT_EQ(f.document.guides()[1].position, 32 * 150);
    EXPECT_EQ(f.canvas.selected_guide_index(), 1);
    // The canvas claims Delete over a menu shortcut while a guide is selected.
    QKeyEvent override_event(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &override_event);
    EXPECT_TRUE(override_event.isAccepted());

    f.canvas.set_guides_locked(true);
    send_key(f.canvas, Qt::Key_Delete);
    EXPECT_EQ(f.document.guides().size(), 2u);
    f.canvas.set_guides_locked(false);
    send_key(f.canvas, Qt::Key_Delete);
    ASSERT_EQ(f.document.guides().size(), 1u);
    // The horizontal guide was added last and so was selected; Delete takes that one and leaves
    // the vertical one. The selection ends up empty and does not pass to the remaining guide.
    EXPECT_EQ(f.document.guides()[0].orientation, GuideOrientation::vertical);
    EXPECT_EQ(f.labels, (QStringList{"New Guide", "New Guide", "Clear Selected Guide"}));
    EXPECT_FALSE(f.canvas.has_selected_guides());
}

TEST(Guides, LockedGuidesAreSelectedButNeverMoved)
{
    GuideFixture f;
    f.canvas.add_guide(GuideOrientation::vertical, 32 * 50);
    // Adding a guide selects it. Clearing that first means the index 0 checked below can come only
    // from the press on the locked guide.
    f.canvas.clear_guide_selection();
    f.canvas.set_guides_locked(true);
    f.canvas.set_tool(CanvasTool::Move);
    test::drag_with(f.canvas, Qt::LeftButton, f.canvas.widget_position(QPoint(50, 40)), f.canvas.widget_position(QPoint(90, 40)));
    EXPECT_EQ(f.document.guides()[0].position, 32 * 50);
    EXPECT_EQ(f.canvas.selected_guide_index(), 0);
    // The single label belongs to adding the guide; selecting it is not an edit.
    EXPECT_EQ(f.labels.size(), 1);
}

TEST(Guides, DrawingShowsGuidesAcrossTheDocumentAndSubdivisionOffsets)
{
    GuideFixture f;
    f.canvas.add_guide(GuideOrientation::vertical, 32 * 100);
    f.canvas.clear_guide_selection();
    QImage const frame = f.canvas.grab().toImage();
    QPoint const on_guide = f.canvas.widget_position(QPoint(100, 50));
    QColor const drawn = frame.pixelColor(on_guide.x(), on_guide.y());
    EXPECT_GT(drawn.red(), 240); // the guide colour over the checkerboard
    EXPECT_LT(drawn.green(), 100);
    // Outside the document the guide is not drawn.
    EXPECT_EQ(frame.pixelColor(on_guide.x(), 10), QColor(36, 38, 41));
    // Offsets are rounded to whole pixels, and repeats and the cell's own ends are dropped. Eight
    // parts of 4 pixels step by 0.5 and leave only 1, 2 and 3; four parts of 10 give 2.5, 5 and
    // 7.5, rounded up to 3, 5 and 8.
    EXPECT_EQ(pixel_subdivision_offsets(4, 8), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pixel_subdivision_offsets(10, 4), (std::vector<int>{3, 5, 8}));
}

} // namespace

namespace {

// How many columns of a row carry grid colour.
int grid_columns(double zoom)
{
    using namespace velmor;
    using namespace velmor::ui;
    Document document(400, 400, PixelFormat::rgba8());
    // A line every 8 document pixels, so the spacing on screen is 8 times the zoom.
    document.grid_settings().horizontal_cycle = document.grid_settings().vertical_cycle = 32 * 8;
    ViewAidSettings settings;
    settings.grid_visible = true;
    settings.grid_subdivisions = 1;
    settings.grid_color = QColor(0, 0, 255, 255);
    ViewTransform view;
    view.set_zoom(zoom);
    view.set_pan(QPointF(0, 0));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        draw_grid_overlay(painter, document, settings, view, QRectF(0, 0, 400 * zoom, 400 * zoom), image.rect());
    }
    int columns = 0;
    for (int x = 0; x < 100; ++x) {
        // Row 51 lies between horizontal lines at both zooms used, with lines at 50 and 52 or at
        // 48 and 52. On such a line every column would count. Blue at alpha 220 leaves red at
        // about 35, well below 100.
        columns += image.pixelColor(x, 51).red() < 100 ? 1 : 0; // major lines at alpha 220 over white
    }
    return columns;
}

TEST(Guides, GridLinesCloserThanThreeScreenPixelsAreSkipped)
{
    velmor::test::test_application();
    EXPECT_EQ(grid_columns(0.25), 0); // 2 screen pixels apart
    // Lines at columns 0, 4 and so on up to 96 make 25 in an image 100 pixels wide.
    EXPECT_EQ(grid_columns(0.5), 25); // 4 apart: every fourth column
}

} // namespace

namespace {

TEST(Guides, RulerUnitsFollowTheDocumentResolution)
{
    using namespace velmor;
    using namespace velmor::ui;
    test::test_application();
    Document document(400, 1, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = 150.0;
    document.print_settings().vertical_resolution = 0.0; // counts as 300
    CanvasWidget canvas;
    // Without a document the scale falls back to 1. The argument chooses the axis: true is
    // horizontal, false vertical.
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(true), 1.0);
    canvas.set_document(&document);
    canvas.set_ruler_unit(MeasurementUnit::Inches);
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(true), 150.0);
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(false), 300.0);
    canvas.set_ruler_unit(MeasurementUnit::Centimeters);
    // An inch is 2.54 cm, so 150 pixels per inch are about 59 per centimetre.
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(true), 150.0 / 2.54);
    canvas.set_ruler_unit(MeasurementUnit::Percent);
    // One percent of a width of 400 is 4 pixels.
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(true), 4.0);
    EXPECT_DOUBLE_EQ(canvas.ruler_pixels_per_unit(false), 0.01); // a length below 2 counts as 1
    QStringList statuses;
    canvas.set_status_callback([&](QString text) { statuses << text; });
    // The first toggle hides, which shows that selection edges start out visible.
    canvas.toggle_selection_edges_visible();
    canvas.toggle_selection_edges_visible();
    EXPECT_EQ(statuses, (QStringList{"Hiding selection edges", "Showing selection edges"}));
}

} // namespace

namespace {

// Hidden guides show while one is dragged out, so that it can be placed
// against them; without a drag they stay hidden.
TEST(Guides, HiddenGuidesShowWhileANewOneIsDragged)
{
    using namespace velmor;
    using namespace velmor::ui;
    Document document(100, 100, PixelFormat::rgba8());
    document.guides().push_back(Guide{GuideOrientation::vertical, 32 * 20});
    ViewAidSettings settings;
    settings.guides_visible = false;
    settings.guide_color = QColor(0, 0, 255);
    ViewTransform view;
    view.set_zoom(1.0);
    view.set_pan(QPointF(0, 0));
    // Draws the overlay onto a fresh white image and looks at one pixel on the stored guide's
    // column, so the two calls do not affect each other.
    auto const column_drawn = [&](GuideDragState const& drag) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            draw_guides_overlay(painter, document, settings, view, -1, drag);
        }
        return image.pixelColor(20, 50) != QColor(Qt::white);
    };
    GuideDragState drag;
    EXPECT_FALSE(column_drawn(drag));
    drag.active = true;
    // The dragged guide is horizontal at row 70 and does not touch the probed pixel at (20, 50).
    // Colour there can come only from the hidden vertical guide.
    drag.guide = Guide{GuideOrientation::horizontal, 32 * 70};
    EXPECT_TRUE(column_drawn(drag));
}

} // namespace
