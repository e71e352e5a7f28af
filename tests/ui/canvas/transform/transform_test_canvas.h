#pragma once

// The canvas the transform tests drive: Move tool, no snapping, zoom 1,
// status texts and before-edit labels collected.
#include "ui/canvas/canvas_widget.h"

#include <QStringList>

namespace velmor::test {

inline void prepare_transform_canvas(ui::CanvasWidget& canvas, Document& document, QSize size, QStringList& statuses,
    QStringList& labels)
{
    canvas.resize(size);
    canvas.set_document(&document);
    canvas.set_tool(ui::CanvasTool::Move);
    canvas.set_snap_enabled(false);
    canvas.set_status_callback([&statuses](QString text) { statuses << text; });
    canvas.set_before_edit_callback([&labels](QString label) { labels << label; });
    canvas.show();
    canvas.set_zoom_centered(1.0);
    canvas.ensure_render_cache();
}

} // namespace velmor::test
