#include "ui/canvas/render/scaled_view_repaint.h"

namespace velmor::ui {

QRegion scaled_view_repaint_region(ViewTransform const& view, QRegion const& document_region, QSize widget_size)
{
    QRect const widget(QPoint(0, 0), widget_size);
    int const reach = 2 << display_mip_level_for_zoom(view.zoom());
    QRegion rows;
    for (QRect const& rect : document_region) {
        QRect const changed = view.widget_rect_for_document_rect(rect.adjusted(-reach, -reach, reach, reach)) & widget;
        if (!changed.isEmpty()) {
            rows += QRect(QPoint(0, changed.top()), QPoint(changed.right(), changed.bottom()));
        }
    }
    return rows;
}

} // namespace velmor::ui
