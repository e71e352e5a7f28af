/*
 * Builds a one-layer document, shows it in a real canvas widget and turns document points into Qt
 * mouse events, so tests exercise the same event path as a user. Status texts, undo labels and
 * change reasons collect in lists that tests read after a stroke. The canvas works on the
 * fixture's own document through a pointer, and pixel() reads that same document back.
 */
#pragma once

// A shown canvas at zoom 1 over a small document, with sub-pixel mouse
// input in document coordinates and the callbacks recorded.
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

namespace velmor::test {

struct PaintCanvas {
    explicit PaintCanvas(PixelBuffer layer_pixels, char const* layer_name = "Layer 1", int width = 100, int height = 80)
        : document(width, height, PixelFormat::rgba8())
    {
        document.add_pixel_layer(layer_name, std::move(layer_pixels));
        canvas.resize(400, 300);
        canvas.set_document(&document);
        canvas.set_zoom_centered(1.0);
        // The callbacks capture this, so the fixture must stay where it was constructed. They are
        // set after the document and zoom, which keeps anything those calls report out of the
        // lists.
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
        canvas.set_document_changed_callback(
            [this](ui::CanvasWidget::DocumentChangeReason reason) { reasons.push_back(reason); });
        canvas.set_pen_input_settings(ui::PenInputSettings{});
        canvas.show();
    }
    PaintCanvas() : PaintCanvas(filled_rgba8(100, 80, 0, 0, 0, 0)) {}

    Layer& layer() { return document.layers().back(); }
    // Takes document coordinates and subtracts the layer's origin: with bounds at (10, 5),
    // document (12, 7) reads buffer pixel (2, 2).
    std::uint8_t const* pixel(int x, int y) { return layer().pixels().pixel(x - layer().bounds().x, y - layer().bounds().y); }

    void mouse(QEvent::Type type, QPointF document_point, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPointF const widget = canvas.widget_position_f(document_point);
        QMouseEvent event(type, widget, QPointF(canvas.mapToGlobal(widget)), button, buttons, modifiers);
        // sendEvent delivers synchronously, so the event may live on the stack and its effects can
        // be checked on return.
        QApplication::sendEvent(&canvas, &event);
    }
    // Press at the first point, move through the rest, release at the last.
    void stroke(std::vector<QPointF> const& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // points must hold at least one entry, since front() and back() are undefined on an empty
        // vector. Two equal points make a click with a move on the spot.
        mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton, modifiers);
        for (std::size_t i = 1; i < points.size(); ++i) {
            mouse(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, modifiers);
        }
        mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton, modifiers);
    }

    // Declaration order matters: a QApplication must exist before any widget, and the document
    // must outlive the canvas that points to it.
    QApplication& application = test_application();
    Document document;
    ui::CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    std::vector<ui::CanvasWidget::DocumentChangeReason> reasons;
};

} // namespace velmor::test
