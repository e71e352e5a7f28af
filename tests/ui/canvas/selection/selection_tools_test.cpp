/*
 * These tests drive a real canvas widget with synthetic mouse and key events, as well as direct
 * calls, and check the selection it ends up with. A shared fixture binds a 200 by 100 document to
 * the canvas and collects the status messages and selection history steps that the canvas reports
 * through callbacks. Most expectations therefore come in three kinds: the selected region or its
 * coverage, the last status text, and the labels of the recorded steps. Later groups cover the
 * wand, the outline painting, brush strokes under a soft selection, quick mask mode, quick select
 * and the magnetic lasso.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

// One selection step as the canvas reported it. The snapshot is the state before the step, so
// applying it to the canvas undoes that step.
struct HistoryEntry {
    QString label;
    CanvasWidget::SelectionSnapshot before;
    bool coalescable = false;
};

// Member order matters here: the application comes first because a widget needs one to exist, and
// the document precedes the canvas so that it outlives the canvas pointing at it.
struct SelectionFixture {
    explicit SelectionFixture(CanvasTool tool = CanvasTool::Marquee)
    {
        // The layer is opaque with the value 250 in its colour channels. Tests that paint or
        // select by colour start from this and count on it.
        layer_id = document.add_pixel_layer("Background", test::filled_rgba8(200, 100, 250, 250, 250, 255)).id();
        document.set_active_layer(layer_id);
        canvas.resize(400, 300);
        canvas.set_document(&document);
        canvas.set_tool(tool);
        // With snapping off, a drag ends on the pixel the test names, which the exact region
        // comparisons need.
        canvas.set_snap_enabled(false);
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_selection_history_callback([this](QString label, CanvasWidget::SelectionSnapshot before, bool c) {
            history.push_back(HistoryEntry{label, before, c});
        });
        canvas.show();
        canvas.ensure_render_cache();
    }
    // Tests speak in document pixels; events need widget positions. The conversion runs at the
    // time of the call, so it follows the view as it is then.
    QPoint at(int x, int y) const { return canvas.widget_position(QPoint(x, y)); }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        test::drag_with(canvas, Qt::LeftButton, at(from.x(), from.y()), at(to.x(), to.y()), modifiers);
    }
    void click(QPoint where, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send_mouse(canvas, QEvent::MouseButtonPress, at(where.x(), where.y()), Qt::LeftButton, Qt::LeftButton, modifiers);
        // On release the button is named as the cause but is no longer among the held buttons, as
        // Qt reports it for a real mouse.
        send_mouse(canvas, QEvent::MouseButtonRelease, at(where.x(), where.y()), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    QStringList labels() const
    {
        QStringList list;
        for (HistoryEntry const& entry : history) {
            list << entry.label;
        }
        return list;
    }
    QApplication& application = test::test_application();
    Document document{200, 100, PixelFormat::rgba8()};
    std::uint64_t layer_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    std::vector<HistoryEntry> history;
};

QImage gray(int width, int height, int value)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

TEST(SelectionModel, MasksAreKeptOnlyWithPartialCoverageAndSettingsClamp)
{
    SelectionFixture f;
    QImage hard = gray(10, 10, 255);
    // The zero falls on the very pixel cut out of the region below. The mask then holds nothing
    // but 0 and 255, which the region alone can express, so no partial coverage is reported.
    hard.scanLine(0)[0] = 0;
    f.canvas.set_selection_from_mask(QRegion(5, 5, 10, 10) - QRegion(5, 5, 1, 1), QRect(5, 5, 10, 10), hard);
    EXPECT_FALSE(f.canvas.selection_has_partial_alpha());
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(6, 5)), 255);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(5, 5)), 0);

    QImage soft = gray(10, 10, 100);
    soft.scanLine(0)[0] = 200;
    // Five columns and rows lie left of and above the document and are cropped. The 200 at
    // document position (-5, -5) goes with them, and document pixel (0, 0) reads mask pixel (5,
    // 5), which is 100.
    f.canvas.set_selection_from_mask(QRegion(-5, -5, 10, 10), QRect(-5, -5, 10, 10), soft);
    ASSERT_TRUE(f.canvas.selection_has_partial_alpha());
    EXPECT_EQ(f.canvas.selection_mask_rect(), QRect(0, 0, 5, 5)); // cropped with the image
    EXPECT_EQ(f.canvas.selection_mask().size(), QSize(5, 5));
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(0, 0)), 100);
    EXPECT_TRUE(f.canvas.selection_contains(QPoint(4, 4)));
    EXPECT_FALSE(f.canvas.selection_contains(QPoint(6, 6)));
    // No coverage reaches 128, so the ants follow the whole region.
    EXPECT_EQ(f.canvas.selection_outline_region(), QRegion(0, 0, 5, 5));

    // Each side is clamped on its own: 0 rises to 1 and 40000 drops to 30000.
    f.canvas.set_marquee_fixed_size(0, 40000);
    EXPECT_EQ(f.canvas.marquee_fixed_size(), QSize(1, 30000));
    f.canvas.set_marquee_corner_radius(600);
    EXPECT_EQ(f.canvas.marquee_corner_radius(), 512);
    f.canvas.set_marquee_corner_radius(-3);
    EXPECT_EQ(f.canvas.marquee_corner_radius(), 0);
    f.canvas.set_selection_feather_radius(300);
    EXPECT_EQ(f.canvas.selection_feather_radius(), 250);
}

TEST(SelectionModel, InverseKeepsSoftEdgesAndTwoInversesRestoreTheMask)
{
    SelectionFixture f;
    QImage soft = gray(4, 4, 255);
    // Mask pixel (1, 1) lies at document (11, 11), because the mask starts at (10, 10). Its
    // inverse is 255 - 60 = 195, and a second inverse gives 60 again.
    soft.scanLine(1)[1] = 60;
    f.canvas.set_selection_from_mask(QRegion(10, 10, 4, 4), QRect(10, 10, 4, 4), soft);
    f.canvas.invert_selection();
    EXPECT_EQ(f.statuses.last(), "Inverted selection");
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(11, 11)), 195);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(10, 10)), 0);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(0, 0)), 255);
    f.canvas.invert_selection();
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(11, 11)), 60);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(0, 0)), 0);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(10, 10, 4, 4));

    f.canvas.set_selection_from_region(QRegion(0, 0, 50, 100));
    f.canvas.invert_selection();
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(50, 0, 150, 100));
    EXPECT_FALSE(f.canvas.selection_has_partial_alpha());
}

TEST(SelectionModel, DeselectAndReselectKeepTheMask)
{
    SelectionFixture f;
    QImage soft = gray(4, 4, 90);
    f.canvas.set_selection_from_mask(QRegion(10, 10, 4, 4), QRect(10, 10, 4, 4), soft);
    f.canvas.clear_selection();
    EXPECT_FALSE(f.canvas.has_selection());
    EXPECT_TRUE(f.canvas.selection_contains(QPoint(0, 0))); // no selection: everything editable
    f.canvas.reselect();
    EXPECT_EQ(f.statuses.last(), "Reselected previous selection");
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(11, 11)), 90);
    // Reselecting while a selection is already present must leave that selection as it is,
    // coverage included.
    f.canvas.reselect();
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(11, 11)), 90);
}

TEST(SelectionTools, MarqueeDragsCombineByModifierAndRecordTheirSteps)
{
    SelectionFixture f;
    // A drag covers the pixels at both ends, so 10 to 29 selects 20 columns.
    f.drag({10, 10}, {29, 19});
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(10, 10), QPoint(29, 19))));
    // This press lies inside the selection, but with a modifier held it combines instead of
    // moving. Shift adds, Alt subtracts and both together intersect, so the columns go from 10..29
    // to 10..39, then 20..39, then 30..39.
    f.drag({20, 10}, {39, 19}, Qt::ShiftModifier);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(10, 10), QPoint(39, 19))));
    f.drag({10, 10}, {19, 19}, Qt::AltModifier);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(20, 10), QPoint(39, 19))));
    f.drag({30, 0}, {60, 60}, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(30, 10), QPoint(39, 19))));
    EXPECT_EQ(f.labels(), QStringList(4, "Rectangular Marquee"));
    EXPECT_TRUE(f.history[0].before.region.isEmpty());
    // The fourth entry holds the result of the third drag, which shows that the snapshot is taken
    // before the drag changes anything.
    EXPECT_EQ(f.history[3].before.region, QRegion(QRect(QPoint(20, 10), QPoint(39, 19))));

    f.canvas.set_tool(CanvasTool::EllipticalMarquee);
    f.canvas.set_selection_antialias(false);
    f.drag({100, 20}, {139, 59});
    // With anti-aliasing off the result must equal Qt's own hard-edged ellipse region, pixel for
    // pixel. Dragging from 100 to 139 gives a box 40 wide.
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(100, 20, 40, 40), QRegion::Ellipse));
    EXPECT_EQ(f.labels().last(), "Elliptical Marquee");
    f.canvas.set_selection_antialias(true);
    f.canvas.clear_selection();
    f.drag({100, 20}, {139, 59});
    EXPECT_TRUE(f.canvas.selection_has_partial_alpha()); // an anti-aliased ellipse is soft
}

TEST(SelectionTools, AClickDeselectsInNewModeOnlyAndReselectBringsItBack)
{
    SelectionFixture f;
    // Selecting directly on the canvas records no step; the history stays empty until a click or a
    // drag, or a call through run_selection_command, changes something.
    f.canvas.select_all();
    f.click({150, 50}, Qt::ShiftModifier); // Add: a click changes nothing
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 200, 100));
    EXPECT_TRUE(f.history.empty());
    f.canvas.set_selection_from_region(QRegion(0, 0, 20, 20));
    // A plain click outside the selection drops it and records the step, and the dropped region
    // stays available to reselect().
    f.click({150, 50});
    EXPECT_FALSE(f.canvas.has_selection());
    EXPECT_EQ(f.labels(), QStringList{"Deselect"});
    f.canvas.reselect();
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 20, 20));
}

TEST(SelectionTools, FeatheredMarqueesAreSoftAndSubtractLeavesTheComplement)
{
    SelectionFixture f;
    f.canvas.select_all();
    f.canvas.set_selection_feather_radius(4);
    // Alt subtracts the feathered square from a full selection. The centre (70, 50) is about 20
    // pixels from the edges, well beyond the radius of 4, so its coverage falls to 0, while the
    // pixel at (50, 50) lies on the left edge and ends in between.
    f.drag({50, 30}, {89, 69}, Qt::AltModifier);
    ASSERT_TRUE(f.canvas.selection_has_partial_alpha());
    QRect const mask_rect = f.canvas.selection_mask_rect();
    // Fully inside the shape nothing is left; far outside everything is.
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(70, 50)), 0);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(5, 5)), 255);
    // On the feathered edge the coverage is the shape's complement.
    int const edge = f.canvas.selection_alpha_at(QPoint(50, 50));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_TRUE(mask_rect.contains(QPoint(50, 50)));
}

TEST(SelectionTools, LassoSelectsItsPolygonAndIgnoresFewerThanThreePoints)
{
    SelectionFixture f(CanvasTool::Lasso);
    f.canvas.set_selection_antialias(false);
    send_mouse(f.canvas, QEvent::MouseButtonPress, f.at(10, 10), Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseMove, f.at(50, 10), Qt::NoButton, Qt::LeftButton);
    // The same position is sent twice on purpose. The press and two distinct moves make three
    // points, and the release supplies the fourth corner.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(50, 10), Qt::NoButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseMove, f.at(50, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.canvas.selection_tool_state().lasso_points.size(), 3); // repeated points dropped
    send_mouse(f.canvas, QEvent::MouseButtonRelease, f.at(10, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.selected_document_region(),
        QRegion(QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(50, 50), QPoint(10, 50)}), Qt::WindingFill));
    EXPECT_EQ(f.labels(), QStringList{"Lasso"});

    // A straight line adds nothing: the selection stays.
    f.drag({100, 10}, {150, 10}, Qt::ShiftModifier);
    // A polygon region leaves out its right and bottom boundary, so corners at 50 give a last
    // selected pixel of 49.
    EXPECT_EQ(f.canvas.selected_document_region().boundingRect(), QRect(QPoint(10, 10), QPoint(49, 49)));
    EXPECT_EQ(f.history.size(), 1u);
}

TEST(SelectionTools, NudgesAndADragAreCoalescableMoveSelectionSteps)
{
    SelectionFixture f;
    f.canvas.set_selection_from_region(QRegion(10, 10, 20, 20));
    f.canvas.setFocus();
    // A plain arrow key moves by 1 pixel and Shift makes it 10. Five steps right and one shifted
    // step down take the origin from (10, 10) to (15, 20).
    for (int i = 0; i < 5; ++i) {
        send_key(f.canvas, Qt::Key_Right);
    }
    send_key(f.canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(15, 20, 20, 20));
    // Without a modifier, a press inside the selection moves it. The drag covers (20, 10), so the
    // origin goes from (15, 20) to (35, 30).
    f.drag({20, 25}, {40, 35});
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(35, 30, 20, 20));
    // Five nudges, one shifted nudge and one drag arrive as seven separate entries. The canvas
    // marks them as coalescable but does not merge them itself.
    ASSERT_EQ(f.history.size(), 7u);
    for (HistoryEntry const& entry : f.history) {
        EXPECT_EQ(entry.label, "Move Selection");
        EXPECT_TRUE(entry.coalescable);
    }
    EXPECT_EQ(f.history.front().before.region, QRegion(10, 10, 20, 20));
    // A click inside the selection deselects, not coalescable.
    f.click({40, 35});
    EXPECT_FALSE(f.canvas.has_selection());
    EXPECT_EQ(f.history.back().label, "Deselect");
    EXPECT_FALSE(f.history.back().coalescable);
}

TEST(SelectionHistory, UnchangedSelectionsReportNothingAndSnapshotsRestore)
{
    SelectionFixture f;
    f.canvas.run_selection_command("Select All", [&] { f.canvas.select_all(); });
    // The second run leaves the selection as it was, so run_selection_command reports no step for
    // it.
    f.canvas.run_selection_command("Select All", [&] { f.canvas.select_all(); });
    EXPECT_EQ(f.labels(), QStringList{"Select All"});
    f.canvas.run_selection_command("Deselect", [&] { f.canvas.clear_selection(); });
    // The last entry is the deselect, whose snapshot still holds the full selection. Applying it
    // must bring back the outline region along with the selection.
    f.canvas.apply_selection_snapshot(f.history.back().before);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 200, 100));
    EXPECT_EQ(f.canvas.selection_outline_region(), QRegion(0, 0, 200, 100));
}

TEST(SelectionCommands, BandsClampContractAtTheDocumentEdgeAndBorderDoesNot)
{
    SelectionFixture f;
    f.canvas.set_selection_from_region(QRegion(0, 0, 50, 50));
    // Contracting treats the document edge like any other edge: 5 pixels go on all four sides, and
    // 50 by 50 becomes 40 by 40 at (5, 5).
    f.canvas.contract_selection(5);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(5, 5, 40, 40));
    EXPECT_EQ(f.statuses.last(), "Contracted selection by 5 px");
    f.canvas.set_selection_from_region(QRegion(0, 0, 50, 50));
    // The band reaches 5 pixels to either side of the selection's edge. At the right and bottom it
    // spans 45 to 55; along the top and left, where the selection meets the document edge, no band
    // appears.
    f.canvas.border_selection(5);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 55, 55) - QRegion(0, 0, 45, 45));
    EXPECT_EQ(f.statuses.last(), "Selected 5 px border");
    f.canvas.set_selection_from_region(QRegion(20, 20, 10, 10));
    f.canvas.expand_selection(3);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(17, 17, 16, 16));
    EXPECT_EQ(f.statuses.last(), "Expanded selection by 3 px");
    int const messages = static_cast<int>(f.statuses.size());
    // Zero and negative amounts do nothing and leave no message, hence the unchanged count.
    f.canvas.expand_selection(0);
    f.canvas.expand_selection(-2);
    EXPECT_EQ(f.statuses.size(), messages);
    f.canvas.select_all();
    // The amount is clamped to 250, and the message gives the clamped value. That is still more
    // than the 200 by 100 document can lose, so the selection ends empty.
    f.canvas.contract_selection(300);
    EXPECT_EQ(f.statuses.last(), "Contracted selection by 250 px");
    EXPECT_FALSE(f.canvas.has_selection());
}

TEST(SelectionCommands, GrowSimilarAndLayerSelectionsAndTheirRefusals)
{
    SelectionFixture f;
    Layer& layer = *f.document.find_layer(f.layer_id);
    // The right half gets a second colour while its alpha stays at 255. Both halves are 100 by
    // 100, which is where the 10000 in the messages comes from.
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x) {
            std::uint8_t* p = layer.pixels().row(y).data() + 4 * x;
            p[0] = 10;
            p[1] = 20;
            p[2] = 30;
        }
    }
    // The pixels were written straight into the layer, so the canvas has to be told before a
    // command relies on what it shows.
    f.canvas.document_changed();
    f.canvas.grow_selection();
    EXPECT_EQ(f.statuses.last(), "Make a selection before growing");
    f.canvas.select_similar_to_selection();
    EXPECT_EQ(f.statuses.last(), "Make a selection before selecting similar pixels");

    // Four pixels grow to the whole right half and stop at the colour change at x = 100.
    f.canvas.set_selection_from_region(QRegion(150, 40, 2, 2));
    f.canvas.grow_selection();
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(100, 0, 100, 100));
    EXPECT_EQ(f.statuses.last(), "Grew selection to 10000 px");
    f.canvas.set_selection_from_region(QRegion(10, 10, 1, 1));
    f.canvas.select_similar_to_selection();
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 100, 100));
    EXPECT_EQ(f.statuses.last(), "Selected 10000 similar px");

    f.canvas.select_layer_mask_pixels(f.layer_id);
    EXPECT_EQ(f.statuses.last(), "Layer has no mask");
    LayerMask mask;
    mask.bounds = Rect{20, 20, 30, 10};
    mask.pixels = PixelBuffer(30, 10, PixelFormat::gray8()); // black
    // Outside the mask's bounds the default of 255 applies, so the mask selects the whole document
    // except its own black rectangle.
    mask.default_color = 255;
    layer.mask() = mask;
    f.canvas.select_layer_mask_pixels(f.layer_id);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(0, 0, 200, 100) - QRegion(20, 20, 30, 10));
    EXPECT_EQ(f.statuses.last(), "Selected layer mask");

    f.canvas.select_layer_opaque_pixels(9999);
    EXPECT_EQ(f.statuses.last(), "Select a pixel layer first");
    // Byte 4 * 7 + 3 = 31 of the row is the alpha of pixel (7, 5). Layer alpha becomes coverage
    // directly, so the value 64 shows up unchanged in the selection.
    layer.pixels().row(5).data()[4 * 7 + 3] = 64;
    f.canvas.select_active_layer_opaque_pixels();
    EXPECT_EQ(f.statuses.last(), "Selected layer opacity");
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(7, 5)), 64);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(8, 5)), 255);
}

TEST(SelectionCommands, GrayscaleBuffersRoundTripWithAnOutlineAtHalfCoverage)
{
    SelectionFixture f;
    PixelBuffer buffer(200, 100, PixelFormat::gray8());
    for (int y = 10; y < 20; ++y) {
        // Both blocks are selected because their coverage is above zero. The outline takes
        // coverage from 128 up, so the block at 60 belongs to the selection but gets no outline.
        std::fill_n(buffer.row(y).data() + 10, 10, std::uint8_t{128});
        std::fill_n(buffer.row(y).data() + 40, 10, std::uint8_t{60});
    }
    f.canvas.replace_selection_from_grayscale(buffer, "Load Selection");
    EXPECT_EQ(f.labels(), QStringList{"Load Selection"});
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(10, 10, 10, 10) + QRegion(40, 10, 10, 10));
    EXPECT_EQ(f.canvas.selection_outline_region(), QRegion(10, 10, 10, 10));
    PixelBuffer const back = f.canvas.selection_as_grayscale();
    // The comparison runs over the whole buffer, so partial values such as 60 have to survive the
    // round trip exactly.
    EXPECT_TRUE(std::equal(back.data().begin(), back.data().end(), buffer.data().begin()));
    f.canvas.replace_selection_from_grayscale(PixelBuffer(3, 3, PixelFormat::gray8()), "Load Selection");
    EXPECT_EQ(f.history.size(), 1u); // a wrong size changes nothing and reports nothing
}

TEST(MagicWand, SelectsFourConnectedPixelsWithinTheTolerance)
{
    SelectionFixture f(CanvasTool::MagicWand);
    Layer& layer = *f.document.find_layer(f.layer_id);
    auto paint = [&](int x, int y, std::uint8_t v) {
        std::uint8_t* p = layer.pixels().row(y).data() + 4 * x;
        p[0] = p[1] = p[2] = v;
    };
    // Two 3 x 3 blocks joined only at a corner, and one pixel just within
    // the tolerance (distance 3 * 27^2 = 2187 <= 4 * 24^2 = 2304).
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            paint(10 + x, 10 + y, 0);
            paint(13 + x, 13 + y, 0);
        }
    }
    paint(9, 10, 27);
    paint(9, 11, 28); // 3 * 28^2 = 2352: outside
    // The clicked block has 9 pixels, and the one at (9, 10) with value 27 joins them, which makes
    // 10. The block that touches at a corner stays out.
    f.click({11, 11});
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(10, 10, 3, 3) + QRegion(9, 10, 1, 1));
    EXPECT_EQ(f.statuses.last(), "Magic Wand selected 10 px");
    EXPECT_EQ(f.labels(), QStringList{"Magic Wand"});
    // Shift adds the second block. The bounds now run from x = 9 to 15 and y = 10 to 15, so 7 by
    // 6.
    f.click({14, 14}, Qt::ShiftModifier);
    EXPECT_EQ(f.canvas.selected_document_region().boundingRect(), QRect(9, 10, 7, 6));
    f.click({300, 300}); // outside the document: nothing
    EXPECT_EQ(f.history.size(), 2u);

    f.canvas.set_wand_contiguous(false);
    f.canvas.set_wand_tolerance(0);
    // With contiguity off, both blocks match wherever they lie. Tolerance 0 drops the pixel of
    // value 27, and without a modifier the result replaces the old selection, although the click
    // falls inside it.
    f.click({14, 14});
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(10, 10, 3, 3) + QRegion(13, 13, 3, 3));
}

TEST(MarchingAnts, DashPhaseStopsForTestsAndPaintingReadsTheOutline)
{
    SelectionFixture f;
    f.canvas.set_selection_from_region(QRegion(QRect(QPoint(2, 3), QPoint(5, 7))) + QRegion(100, 50, 1, 1));
    // The offset of 13 comes back as a phase of 5, which is 13 modulo 8.
    f.canvas.set_selection_dash_offset_for_testing(13);
    EXPECT_EQ(f.canvas.selection_dash_phase(), 5);
    // Grabbing paints the widget at once, without waiting for the event loop. The checks on the
    // tool state below need this, since they look at the paths and loops that painting uses.
    QImage const shot = f.canvas.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    ASSERT_TRUE(f.canvas.selection_tool_state().paths_valid);
    EXPECT_FALSE(f.canvas.selection_tool_state().long_path.isEmpty());
    // The single pixel at zoom 1 has a perimeter under 8 screen pixels only
    // below zoom 2; at the fixture's zoom it belongs to one of the paths.
    EXPECT_EQ(f.canvas.selection_tool_state().loops.size(), 2u);
    // A widget pixel on the rectangle's top edge is drawn dark or light.
    QPoint const corner = f.canvas.widget_position(QPoint(2, 3));
    // One pixel along from the corner the edge may fall on a dash or on a gap, so either of the
    // two colours is accepted.
    QColor const edge = shot.pixelColor(corner.x() + 1, corner.y());
    EXPECT_TRUE(edge == QColor(18, 20, 24) || edge == QColor(248, 250, 253)) << edge.name().toStdString();
}

TEST(SelectionTools, PaintingClipsFollowTheSoftSelection)
{
    SelectionFixture f;
    QImage soft = gray(4, 4, 255);
    // 51 / 255 = 0.2, the coverage expected at (10, 10). Any coverage above zero still counts as
    // allowed, while a position outside the mask gives 0.
    soft.scanLine(0)[0] = 51;
    f.canvas.set_selection_from_mask(QRegion(10, 10, 4, 4), QRect(10, 10, 4, 4), soft);
    EditOptions const options = edit_options(Qt::black, Qt::white, 10, 100, 0, false, false, f.canvas, 100, 0.0);
    ASSERT_TRUE(options.selection_coverage);
    EXPECT_FLOAT_EQ(options.selection_coverage(10, 10), 0.2f);
    EXPECT_FLOAT_EQ(options.selection_coverage(11, 10), 1.0f);
    EXPECT_FLOAT_EQ(options.selection_coverage(9, 10), 0.0f);
    EXPECT_FALSE(options.selection_contains(9, 10));
    EXPECT_TRUE(f.canvas.selection_allows(QPoint(10, 10)));
    EXPECT_FALSE(f.canvas.selection_allows(QPoint(20, 20)));
}

TEST(SelectionTools, OverlappingDabsNeverPaintPastASoftSelection)
{
    // A stroke over and over a half-selected area: each dab is weighted by the
    // selection, and the stroke as a whole stops at the selection's strength
    // too, so black over white (250) settles near half way, not at black.
    struct Case {
        int softness;
        int opacity;
        int low;
        int high;
    };
    for (Case c : {Case{0, 100, 118, 132}, Case{75, 100, 118, 132}, Case{0, 50, 180, 194}}) {
        // A new fixture per case gives each stroke an untouched layer; paint left from the case
        // before would darken the result.
        SelectionFixture f(CanvasTool::Brush);
        f.canvas.set_selection_from_mask(QRegion(20, 20, 40, 40), QRect(20, 20, 40, 40), gray(40, 40, 128));
        f.canvas.set_primary_color(Qt::black);
        f.canvas.set_brush_size(20);
        f.canvas.set_brush_softness(c.softness);
        f.canvas.set_brush_opacity(c.opacity);
        send_mouse(f.canvas, QEvent::MouseButtonPress, f.at(25, 40), Qt::LeftButton, Qt::LeftButton);
        for (int pass = 0; pass < 6; ++pass) {
            for (int x = 25; x <= 55; x += 2) {
                // Odd passes run backwards, since 80 - x maps 25..55 onto 55..25. The button stays
                // down throughout, so all six passes belong to one stroke and cross (40, 40) again
                // and again.
                send_mouse(f.canvas, QEvent::MouseMove, f.at(pass % 2 == 0 ? x : 80 - x, 40), Qt::NoButton,
                    Qt::LeftButton);
            }
        }
        send_mouse(f.canvas, QEvent::MouseButtonRelease, f.at(25, 40), Qt::LeftButton, Qt::NoButton);
        std::uint8_t const* centre = f.document.find_layer(f.layer_id)->pixels().pixel(40, 40);
        EXPECT_GE(centre[0], c.low) << "softness " << c.softness << " opacity " << c.opacity;
        EXPECT_LE(centre[0], c.high) << "softness " << c.softness << " opacity " << c.opacity;
        EXPECT_EQ(f.document.find_layer(f.layer_id)->pixels().pixel(70, 40)[0], 250) << "outside the selection";
    }
}

} // namespace

namespace {

TEST(QuickMask, EnteringLeavingAndEditsRecordSelectionSteps)
{
    SelectionFixture f;
    int changes = 0;
    f.canvas.set_quick_mask_changed_callback([&] { ++changes; });
    f.canvas.set_quick_mask_active(true);
    EXPECT_TRUE(f.canvas.quick_mask_active());
    EXPECT_EQ(changes, 1);
    PixelBuffer const& pixels = f.canvas.quick_mask_pixels();
    ASSERT_EQ(pixels.width(), 200);
    // With no selection the quick mask starts at zero everywhere. Those zeros do not block
    // painting: selection_allows still returns true at (5, 5) below.
    EXPECT_TRUE(std::all_of(pixels.data().begin(), pixels.data().end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(f.canvas.primary_color(), QColor(0, 0, 0));
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_TRUE(f.canvas.selection_allows(QPoint(5, 5)));

    // One opened edit with two changes inside a stroke is one step, named
    // by the edit that opened it.
    ASSERT_TRUE(f.canvas.begin_edit("Brush stroke"));
    std::optional<GrayscaleEditTarget> target = f.canvas.active_grayscale_edit_target(QRect(0, 0, 10, 10));
    ASSERT_TRUE(target);
    // The buffer has one byte per pixel, so this writes pixel (4, 3).
    target->pixels->row(3).data()[4] = 128;
    f.canvas.active_edit_target_changed_impl(QRegion(4, 3, 1, 1), CanvasWidget::DocumentChangeReason::StrokeInProgress);
    // The edit is still open, so a second begin_edit joins it and does not start another step.
    // Nothing reaches the history until finish_quick_mask_edit closes the edit.
    ASSERT_TRUE(f.canvas.begin_edit("Brush stroke"));
    target->pixels->row(3).data()[5] = 255;
    f.canvas.active_edit_target_changed_impl(QRegion(5, 3, 1, 1), CanvasWidget::DocumentChangeReason::StrokeInProgress);
    EXPECT_TRUE(f.history.empty());
    f.canvas.finish_quick_mask_edit();
    ASSERT_EQ(f.labels(), QStringList{"Brush stroke"});
    ASSERT_TRUE(f.history[0].before.quick_mask);
    // The snapshot predates the first of the two writes, so it holds 0 where 128 was written.
    EXPECT_EQ(f.history[0].before.quick_mask->row(3)[4], 0);

    // Undo puts the earlier buffer back with the quick mask still on.
    f.canvas.apply_selection_snapshot(f.history[0].before);
    EXPECT_EQ(f.canvas.quick_mask_pixels().row(3)[4], 0);
    f.canvas.apply_selection_snapshot(CanvasWidget::SelectionSnapshot{QRegion(), QRegion(), QRect(), QImage(), pixels});
    // The target is asked for again because applying snapshots has put other contents in place
    // since it was first obtained.
    target = f.canvas.active_grayscale_edit_target(QRect(0, 0, 10, 10));
    target->pixels->row(3).data()[4] = 128;
    target->pixels->row(3).data()[5] = 255;

    // Leaving the mode turns the buffer into the selection: 128 and 255 become coverage, zeros
    // stay unselected, and the buffer is given up, so its width reads 0.
    f.canvas.set_quick_mask_active(false);
    EXPECT_FALSE(f.canvas.quick_mask_active());
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(4, 3)), 128);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(5, 3)), 255);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(4, 3, 2, 1));
    EXPECT_EQ(f.canvas.primary_color(), QColor(0, 0, 0)); // the fixture's own, restored
    EXPECT_EQ(f.canvas.quick_mask_pixels().width(), 0);
}

TEST(QuickMask, BindingAnotherDocumentTurnsItOffOnceAndAnUndoOfTheSameSizeKeepsIt)
{
    SelectionFixture f;
    int changes = 0;
    f.canvas.set_quick_mask_changed_callback([&] { ++changes; });
    QColor const primary = f.canvas.primary_color();
    f.canvas.set_quick_mask_active(true);
    ASSERT_EQ(changes, 1);

    Document same_size = f.document;
    // A history restore with a document of the same size keeps the mode on and does not call the
    // changed callback.
    f.canvas.set_document_for_history_restore(&same_size, false);
    EXPECT_TRUE(f.canvas.quick_mask_active());
    EXPECT_EQ(changes, 1);

    Document other_size(120, 80, PixelFormat::rgba8());
    other_size.add_pixel_layer("Background", test::filled_rgba8(120, 80, 0, 0, 0, 255));
    // The mask is 200 by 100 and cannot fit a 120 by 80 document, so the mode ends. The callback
    // runs once, and the primary colour from before the mode returns.
    f.canvas.set_document_for_history_restore(&other_size, false);
    EXPECT_FALSE(f.canvas.quick_mask_active());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f.canvas.primary_color(), primary);
    EXPECT_EQ(f.canvas.quick_mask_pixels().width(), 0);

    f.canvas.set_document(&f.document);
    f.canvas.set_quick_mask_active(true);
    Document another = f.document;
    // This document has the same size, yet set_document ends the mode where the history restore
    // above kept it. The count reaches 4 through on, off, on and off.
    f.canvas.set_document(&another);
    EXPECT_FALSE(f.canvas.quick_mask_active());
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(f.canvas.primary_color(), primary);
    EXPECT_TRUE(f.history.empty()); // nothing of the old document's selection is recorded
}

TEST(QuickMask, InverseFillRefusalsAndFeatheredRoundTrip)
{
    SelectionFixture f;
    QImage soft(4, 4, QImage::Format_Grayscale8);
    soft.fill(200);
    soft.scanLine(2)[2] = 37;
    f.canvas.set_selection_from_mask(QRegion(10, 10, 4, 4), QRect(10, 10, 4, 4), soft);
    f.canvas.set_quick_mask_active(true);
    (void)f.canvas.grab();
    EXPECT_FALSE(f.canvas.selection_tool_state().paths_valid); // no ants while the quick mask is on
    // Held by value, so that the buffer before the inversions can be compared with the one after
    // them.
    PixelBuffer const before = f.canvas.quick_mask_pixels();
    f.canvas.run_selection_command("Inverse Selection", [&] { f.canvas.invert_selection(); });
    EXPECT_EQ(f.statuses.last(), "Inverted Quick Mask");
    EXPECT_EQ(f.canvas.quick_mask_pixels().row(12)[12], 255 - 37);
    EXPECT_EQ(f.labels(), QStringList{"Inverse Selection"});
    // Called directly, the second inverse records no step. It must undo the first exactly, byte by
    // byte.
    f.canvas.invert_selection();
    EXPECT_TRUE(std::equal(before.data().begin(), before.data().end(), f.canvas.quick_mask_pixels().data().begin()));

    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.statuses.last(), "Select All is unavailable in Quick Mask mode");
    // The fixture's default tool is the rectangular marquee, which is refused with a message while
    // the quick mask is on.
    f.click({50, 50});
    EXPECT_EQ(f.statuses.last(), "This tool is unavailable in Quick Mask mode");

    // The returned rectangle covers the pixels whose value changed. The rest of the mask was
    // already zero, so just the 4 by 4 block counts.
    QRect const cleared = f.canvas.fill_quick_mask(QColor(0, 0, 0), "Clear Quick Mask");
    EXPECT_EQ(cleared, QRect(10, 10, 4, 4));
    EXPECT_EQ(f.labels().last(), "Clear Quick Mask");
    PixelBuffer const& now = f.canvas.quick_mask_pixels();
    EXPECT_TRUE(std::all_of(now.data().begin(), now.data().end(), [](std::uint8_t v) { return v == 0; }));
    f.canvas.set_quick_mask_active(false);
    // A mask of zeros leaves no selection at all, not an empty one that would block editing.
    EXPECT_FALSE(f.canvas.has_selection());

    // A feathered selection comes back with the same coverage.
    f.canvas.set_selection_from_mask(QRegion(10, 10, 4, 4), QRect(10, 10, 4, 4), soft);
    f.canvas.set_quick_mask_active(true);
    f.canvas.set_quick_mask_active(false);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(12, 12)), 37);
    EXPECT_EQ(f.canvas.selection_alpha_at(QPoint(10, 10)), 200);
    // Pixel (12, 12) has coverage 37, below 128, so the outline leaves a hole there although the
    // pixel is still selected.
    EXPECT_EQ(f.canvas.selection_outline_region(), QRegion(10, 10, 4, 4) - QRegion(12, 12, 1, 1));
}

} // namespace

namespace {

TEST(QuickSelect, AStrokeFindsItsRegionAndTheFirstNewStrokeSwitchesToAdd)
{
    SelectionFixture f(CanvasTool::QuickSelect);
    Layer& layer = *f.document.find_layer(f.layer_id);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            std::uint8_t* p = layer.pixels().row(y).data() + 4 * x;
            // Red and blue trade places at x = 80, which gives the tool one strong vertical edge
            // to stop at.
            bool const left = x < 80;
            p[0] = left ? 220 : 20;
            p[1] = 30;
            p[2] = left ? 20 : 220;
        }
    }
    f.canvas.document_changed();
    f.canvas.set_quick_select_size(32);
    f.canvas.set_tool(CanvasTool::QuickSelect);
    // The tool's own cursor: the brush circle at zoom 1 (overlay outlines
    // start only above 155 screen pixels).
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(f.canvas.cursor().pixmap().size(), QSize(37, 37));
    f.canvas.set_quick_select_size(10);
    // The stroke runs from x = 30 to 50 and never touches the edge at 80, so stopping there is up
    // to the colours and not to the reach of the brush.
    f.drag({30, 50}, {50, 50});
    ASSERT_TRUE(f.canvas.has_selection());
    QRegion const selected = f.canvas.selected_document_region();
    EXPECT_TRUE(selected.contains(QPoint(40, 50)));
    EXPECT_TRUE((selected - QRegion(0, 0, 80, 100)).isEmpty()) << "the cut stays on the stroke's side of the edge";
    EXPECT_EQ(f.labels(), QStringList{"Quick Select"});
    // Just the start of the message is compared, because the pixel count depends on where the cut
    // falls.
    EXPECT_TRUE(f.statuses.last().startsWith("Quick Select selected "));
    EXPECT_EQ(f.canvas.selection_mode(), SelectionMode::Add);
    EXPECT_EQ(f.canvas.selection_mode_for_tool(CanvasTool::QuickSelect), SelectionMode::Add);
    EXPECT_FALSE(f.canvas.selection_tool_state().quick_select_active);

    // Alt removes what a stroke over the selection finds.
    f.drag({30, 50}, {50, 50}, Qt::AltModifier);
    EXPECT_TRUE(f.statuses.last().startsWith("Quick Select removed "));
    EXPECT_FALSE(f.canvas.selected_document_region().contains(QPoint(40, 50)));
}

} // namespace

namespace {

TEST(MagneticLasso, AnchorsCoolAtTheScreenSpacingAndKeysEndTheLasso)
{
    SelectionFixture f(CanvasTool::MagneticLasso);
    Layer& layer = *f.document.find_layer(f.layer_id);
    // The dark block covers x from 40 to 159 and y from 20 to 79. Its outline is the edge the
    // lasso points below are placed along.
    for (int y = 20; y < 80; ++y) {
        for (int x = 40; x < 160; ++x) {
            std::uint8_t* p = layer.pixels().row(y).data() + 4 * x;
            p[0] = p[1] = p[2] = 20;
        }
    }
    f.canvas.document_changed();
    struct Spacing {
        int frequency;
        int pixels;
    };
    // A higher frequency means anchors closer together: the spacing falls from 48 at frequency 0
    // to 8 at 100.
    for (Spacing const s : {Spacing{0, 48}, Spacing{57, 26}, Spacing{100, 8}}) {
        f.canvas.set_magnetic_lasso_frequency(s.frequency);
        EXPECT_EQ(f.canvas.magnetic_anchor_spacing(), s.pixels);
    }
    f.canvas.set_magnetic_lasso_frequency(100);
    f.canvas.setFocus();

    // Backspace on the only anchor cancels.
    f.click({40, 20});
    ASSERT_TRUE(f.canvas.magnetic_lasso_active());
    send_key(f.canvas, Qt::Key_Backspace);
    EXPECT_FALSE(f.canvas.magnetic_lasso_active());

    f.click({40, 20});
    // No button is held: after the first click the lasso follows the hovering mouse and sets
    // anchors by itself along the way.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(150, 20), Qt::NoButton, Qt::NoButton);
    // The spacing of 8 screen pixels is turned into document pixels, with a minimum of 2. At zoom
    // 1, d is 8 and the path not yet anchored may hold at most 17 points.
    int const d = std::max(static_cast<int>(std::round(8 / f.canvas.zoom())), 2);
    EXPECT_GT(f.canvas.magnetic_lasso_anchor_count(), 1);
    EXPECT_LE(f.canvas.magnetic_lasso_live_path().size(), 2 * d + 1);
    send_mouse(f.canvas, QEvent::MouseMove, f.at(150, 75), Qt::NoButton, Qt::NoButton);
    f.click({150, 79});
    int const anchors = f.canvas.magnetic_lasso_anchor_count();
    // Delete takes back a single anchor and the lasso goes on, unlike Backspace above, where no
    // other anchor was left.
    send_key(f.canvas, Qt::Key_Delete);
    EXPECT_EQ(f.canvas.magnetic_lasso_anchor_count(), anchors - 1);

    // Escape leaves the selection alone and records nothing.
    send_key(f.canvas, Qt::Key_Escape);
    EXPECT_FALSE(f.canvas.magnetic_lasso_active());
    EXPECT_FALSE(f.canvas.has_selection());
    EXPECT_TRUE(f.history.empty());

    // Return with Alt closes straight back to the start.
    f.canvas.set_selection_antialias(false);
    f.click({40, 20});
    send_mouse(f.canvas, QEvent::MouseMove, f.at(159, 20), Qt::NoButton, Qt::NoButton);
    f.click({159, 20});
    send_mouse(f.canvas, QEvent::MouseMove, f.at(159, 79), Qt::NoButton, Qt::NoButton);
    f.click({159, 79});
    // The closing line runs straight from (159, 79) to (40, 20). At x = 140 it passes near y = 70,
    // so (140, 30) is inside; at x = 50 it passes near y = 25, so (50, 70) is outside. Closing
    // along the block's edges would have selected both.
    send_key(f.canvas, Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(f.canvas.magnetic_lasso_active());
    EXPECT_EQ(f.labels(), QStringList{"Magnetic Lasso"});
    QRegion const selected = f.canvas.selected_document_region();
    EXPECT_TRUE(selected.contains(QPoint(140, 30))); // inside the triangle of the three anchors
    EXPECT_FALSE(selected.contains(QPoint(50, 70)));
}

} // namespace

namespace {

TEST(SelectionTools, ShiftDuringADragSquaresAndSpaceMovesTheMarquee)
{
    SelectionFixture f;
    f.canvas.setFocus();
    send_mouse(f.canvas, QEvent::MouseButtonPress, f.at(10, 10), Qt::LeftButton, Qt::LeftButton);
    // Shift comes after the press here, so it constrains the shape instead of choosing the Add
    // mode. The mouse has moved 30 by 10, and the square takes the 10.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(40, 20), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(10, 10, 10, 10)); // squared to the shorter side
    // The same position without Shift gives the full rectangle again, so the constraint follows
    // the modifiers of each move.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(40, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(10, 10), QPoint(40, 20))));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &space);
    // While Space is down, the move of (10, 10) shifts the start corner too: it goes from (10, 10)
    // to (20, 20) and the size stays the same.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(50, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(20, 20), QPoint(50, 30))));
    QKeyEvent space_up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &space_up);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, f.at(50, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.selected_document_region(), QRegion(QRect(QPoint(20, 20), QPoint(50, 30))));
    // Resizing, squaring and moving all happened within one press and release, so they make one
    // step.
    EXPECT_EQ(f.labels(), QStringList{"Rectangular Marquee"});

    // Hovering over the selection with a marquee shows the move cursor.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(30, 25), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::SizeAllCursor);
}

} // namespace
