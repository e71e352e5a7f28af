#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/frame_difference.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <memory>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::mean_difference;

struct View {
    char const* name;
    double zoom;
    QPointF about; // the widget point zoomed about; a part-pixel one gives a part-pixel pan
    // Between 50 % and 100 % the painter smooths the document itself, and
    // rounds a blend by one now and then where it draws a part of it.
    double rounding = 0.0;
};

QSize const document_size(640, 440);

// Translucent noise under the active layer, whose translucent block the
// drags paint on, erase, smudge or move; the rest of it is transparent.
Document drag_document()
{
    Document document(document_size.width(), document_size.height(), PixelFormat::rgba8());
    std::mt19937 random(5);
    PixelBuffer noise(document_size.width(), document_size.height(), PixelFormat::rgba8());
    for (std::uint8_t& byte : noise.data()) {
        byte = static_cast<std::uint8_t>(random() & 255);
    }
    document.add_pixel_layer("Noise", std::move(noise));
    Layer& top = document.add_pixel_layer(
        "Layer 1", test::filled_rgba8(document_size.width(), document_size.height(), 0, 0, 0, 0));
    top.pixels() = test::filled_rgba8(300, 200, 30, 160, 90, 150);
    top.set_bounds(Rect{100, 80, 300, 200});
    document.set_active_layer(top.id());
    return document;
}

std::unique_ptr<CanvasWidget> shown_canvas(Document& document, View const& view, CanvasTool tool)
{
    auto canvas = std::make_unique<CanvasWidget>();
    canvas->resize(420, 300);
    canvas->set_document(&document);
    canvas->set_zoom_centered(1.0);
    canvas->zoom_at_widget_point(view.about, view.zoom);
    canvas->set_tool(tool);
    canvas->set_show_transform_controls(false);
    canvas->set_snap_enabled(false);
    canvas->set_clone_source(QPoint(40, 300));
    canvas->show();
    return canvas;
}

// The frame with a region taken from another frame: an outline or handles
// drawn there are left out of a comparison.
QImage with_region_from(QImage frame, QImage const& other, QRegion const& region)
{
    QPainter painter(&frame);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, other);
    painter.end();
    return frame;
}

// The band around a widget rectangle's edges.
QRegion edges_of(QRect rect)
{
    return QRegion(rect.adjusted(-3, -3, 3, 3)) - QRegion(rect.adjusted(3, 3, -3, -3));
}

enum class Shows {
    Result,       // the drag shows what the release leaves
    ResultBehind, // so too behind the brush, whose smoothing ends the stroke on release
    Overlay,      // the drag shows a preview or an outline the release replaces
};

} // namespace

// Every tool dragged through the window over translucent pixels, zoomed out
// and at a part-pixel pan. Where the drag shows its result, the frame during
// the drag is the frame after the release; after every drag the canvas shows
// what a canvas opened afresh on the document shows: no preview, outline or
// patch is left behind.
TEST(ToolDragFrames, ADragShowsWhatTheReleaseLeaves)
{
    test::test_application();
    struct Tool {
        char const* name;
        CanvasTool tool;
        Qt::KeyboardModifiers modifiers;
        Shows shows;
    };
    std::vector<Tool> const tools{{"move", CanvasTool::Move, {}, Shows::Result},
        {"move with Shift", CanvasTool::Move, Qt::ShiftModifier, Shows::Result},
        {"move with Alt", CanvasTool::Move, Qt::AltModifier, Shows::Result},
        {"brush", CanvasTool::Brush, {}, Shows::ResultBehind}, {"eraser", CanvasTool::Eraser, {}, Shows::ResultBehind},
        {"smudge", CanvasTool::Smudge, {}, Shows::ResultBehind},
        {"clone", CanvasTool::CloneStamp, {}, Shows::ResultBehind}, {"fill", CanvasTool::Fill, {}, Shows::Result},
        {"eyedropper", CanvasTool::Eyedropper, {}, Shows::Result}, {"line", CanvasTool::Line, {}, Shows::Overlay},
        {"rectangle", CanvasTool::Rectangle, {}, Shows::Overlay}, {"ellipse", CanvasTool::Ellipse, {}, Shows::Overlay},
        {"gradient", CanvasTool::Gradient, {}, Shows::Overlay}, {"marquee", CanvasTool::Marquee, {}, Shows::Overlay},
        {"elliptical marquee", CanvasTool::EllipticalMarquee, {}, Shows::Overlay},
        {"lasso", CanvasTool::Lasso, {}, Shows::Overlay}, {"quick select", CanvasTool::QuickSelect, {}, Shows::Overlay},
        {"magic wand", CanvasTool::MagicWand, {}, Shows::Overlay}};
    for (View const& view : {View{"25 %", 0.25, {210, 150}}, View{"33 %", 1.0 / 3.0, {210, 150}},
             View{"50 %", 0.5, {210, 150}}, View{"70 %", 0.7, {210, 150}, 0.03},
             View{"33 % at a part-pixel pan", 1.0 / 3.0, {211.3, 149.7}}}) {
        for (Tool const& tool : tools) {
            SCOPED_TRACE(std::string(tool.name) + " at " + view.name);
            Document document = drag_document();
            std::unique_ptr<CanvasWidget> shown = shown_canvas(document, view, tool.tool);
            CanvasWidget& canvas = *shown;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
            canvas.set_selected_layer_ids({*document.active_layer_id()});
            canvas.set_primary_color(QColor(200, 30, 60));
            canvas.set_brush_size(9);
            canvas.ensure_render_cache();
            QWindow* window = canvas.windowHandle();
            QPoint const from = canvas.widget_position(QPoint(120, 100));
            QPoint const to = canvas.widget_position(QPoint(420, 300));
            QImage const before = canvas.grab().toImage();
            QTest::mouseMove(window, from);
            QTest::mousePress(window, Qt::LeftButton, tool.modifiers, from);
            for (int step = 1; step <= 6; ++step) {
                QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, tool.modifiers, from + (to - from) * step / 6);
            }
            QImage during = canvas.grab().toImage();
            QRect outline;
            if (tool.tool == CanvasTool::Move) {
                // The moved layer's outline shows while the drag runs.
                Rect const moved = document.find_layer(*document.active_layer_id())->bounds();
                QPoint const delta = canvas.move_state().delta;
                outline = canvas.widget_rect_for_document_rect(
                    QRectF(moved.x + delta.x(), moved.y + delta.y(), moved.width, moved.height)).toRect();
            }
            QTest::mouseRelease(window, Qt::LeftButton, tool.modifiers, to);
            // The pointer leaves, and with it any hover outline.
            QTest::mouseMove(window, QPoint(-20, -20));
            canvas.clear_selection();
            QImage const after = canvas.grab().toImage();
            if (outline.isValid()) {
                during = with_region_from(during, after, edges_of(outline));
            }
            QRectF const whole(QPointF(0, 0), QSizeF(document_size));
            QRect const inside = canvas.widget_rect_for_document_rect(whole).toAlignedRect().adjusted(1, 1, -1, -1);
            // The drag did its work: every tool but the pickers changed the pixels.
            bool const edits = !is_selection_tool(tool.tool) && tool.tool != CanvasTool::Eyedropper;
            EXPECT_EQ(mean_difference(before, after, inside) > 0.0, edits);
            if (tool.shows == Shows::Result) {
                EXPECT_LE(mean_difference(during, after, inside), view.rounding);
            } else if (tool.shows == Shows::ResultBehind) {
                // Left of the last step, which the smoothing draws on release.
                QRect const behind
                    = canvas.widget_rect_for_document_rect(QRectF(0, 0, 360, document_size.height())).toAlignedRect();
                EXPECT_LE(mean_difference(during, after, behind.adjusted(1, 1, 0, -1)), view.rounding);
            }
            std::unique_ptr<CanvasWidget> fresh = shown_canvas(document, view, tool.tool);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
            ASSERT_EQ(fresh->pan_offset(), canvas.pan_offset());
            EXPECT_LE(mean_difference(fresh->grab().toImage(), after, inside), 0.0);
        }
    }
}

// A free transform's corner, or a warp's inner handle, dragged through the
// window zoomed out, over translucent pixels: around the box or the mesh the
// canvas shows during the drag what it shows after the commit (the layers
// under it over the checkerboard, halved as the document is), and after the
// commit what a fresh canvas shows. A layer with a style is shown by a
// render of the whole document each step, which keeps its alpha too.
TEST(ToolDragFrames, ATransformDragShowsTheLayersAroundItAsTheCommitDoes)
{
    test::test_application();
    struct Session {
        char const* name;
        bool warp;
        bool styled;
    };
    for (View const& view : {View{"25 %", 0.25, {210, 150}}, View{"33 %", 1.0 / 3.0, {210, 150}},
             View{"50 %", 0.5, {210, 150}}, View{"33 % at a part-pixel pan", 1.0 / 3.0, {211.3, 149.7}}}) {
        for (Session const& session : {Session{"free transform", false, false},
                 Session{"free transform of a styled layer", false, true}, Session{"warp", true, false}}) {
            SCOPED_TRACE(std::string(session.name) + " at " + view.name);
            Document document = drag_document();
            if (session.styled) {
                document.find_layer(*document.active_layer_id())->layer_style().strokes.emplace_back();
            }
            std::unique_ptr<CanvasWidget> shown = shown_canvas(document, view, CanvasTool::Move);
            CanvasWidget& canvas = *shown;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
            canvas.ensure_render_cache();
            int const inner_handle = 5; // second row, second column
            QPoint from;
            if (session.warp) {
                ASSERT_TRUE(canvas.begin_warp_transform());
                from = canvas.widget_position_f(canvas.warp_handle_document_position(inner_handle)).toPoint();
            } else {
                ASSERT_TRUE(canvas.begin_free_transform());
                ASSERT_EQ(canvas.free_transform_state().needs_composited_preview, session.styled);
                from = canvas.transform_handle_position(TransformHandle::BottomRight).toPoint();
            }
            QWindow* window = canvas.windowHandle();
            QPoint const to = from + QPoint(30, 20);
            QTest::mouseMove(window, from);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 4; ++step) {
                QTest::mouseMove(window, from + (to - from) * step / 4);
            }
            QImage const during = canvas.grab().toImage();
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            // The box, its handles and the rotation handle above it, or the
            // mesh and its handles; and the halved blocks their edges share
            // with the layers under them.
            QRect controls;
            if (session.warp) {
                QRectF const mesh = QRectF(100, 80, 300, 200) | QRectF(canvas.warp_handle_document_position(inner_handle), QSizeF(1, 1));
                controls = canvas.widget_rect_for_document_rect(mesh).toAlignedRect().adjusted(-6, -6, 6, 6);
                canvas.commit_warp_transform();
            } else {
                QRectF const box = canvas.free_transform_state().box;
                ASSERT_GT(box.width(), 300.0);
                controls = canvas.widget_rect_for_document_rect(box).toAlignedRect().adjusted(-6, -40, 6, 6);
                canvas.commit_free_transform();
            }
            QTest::mouseMove(window, QPoint(-20, -20));
            QImage const after = canvas.grab().toImage();
            QRectF const whole(QPointF(0, 0), QSizeF(document_size));
            QRect const inside = canvas.widget_rect_for_document_rect(whole).toAlignedRect().adjusted(1, 1, -1, -1);
            EXPECT_LE(mean_difference(with_region_from(during, after, controls), after, inside), 0.0);
            std::unique_ptr<CanvasWidget> fresh = shown_canvas(document, view, CanvasTool::Move);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
            EXPECT_LE(mean_difference(fresh->grab().toImage(), after, inside), 0.0);
        }
    }
}
