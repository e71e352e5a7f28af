#include "ui/canvas/render/scaled_view_repaint.h"

namespace velmor::ui {

QRect scaled_view_repaint_rect(ViewTransform const& view, QRegion const& document_region, QSize widget_size)
{
    QRect const widget(QPoint(0, 0), widget_size);
    int const reach = 2 << display_mip_level_for_zoom(view.zoom());
    QRect changed;
    for (QRect const& rect : document_region) {
        changed |= view.widget_rect_for_document_rect(rect.adjusted(-reach, -reach, reach, reach)) & widget;
    }
    if (changed.isEmpty()) {
        return {};
    }
    return QRect(QPoint(0, changed.top()), QPoint(changed.right(), changed.bottom()));
}

} // namespace velmor::ui
