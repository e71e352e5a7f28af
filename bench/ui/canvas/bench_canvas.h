#pragma once

// The 20-layer 4000 x 3000 document in a 1600 x 1000 offscreen canvas, made
// once per process and shared by the canvas benchmarks.
#include "bench/render/twenty_layer_document.h"
#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QImage>

namespace velmor::bench {

struct BenchCanvas {
    BenchCanvas()
    {
        canvas.resize(1600, 1000);
        canvas.set_document(&document);
        canvas.show(); // change notifications patch only a visible canvas
        canvas.ensure_render_cache();
    }
    QApplication& app = application();
    Document document = twenty_layers();
    ui::CanvasWidget canvas;
    QImage frame{1600, 1000, QImage::Format_ARGB32_Premultiplied};
};

inline BenchCanvas& shared_canvas()
{
    static BenchCanvas* canvas = new BenchCanvas();
    return *canvas;
}

// Zoom in thousandths, 0 for fit.
inline void set_bench_zoom(BenchCanvas& bench, long long zoom)
{
    if (zoom == 0) {
        bench.canvas.fit_to_view();
    } else {
        bench.canvas.set_zoom_centered(static_cast<double>(zoom) / 1000.0);
    }
}

} // namespace velmor::bench
