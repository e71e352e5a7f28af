/*
 * Tells whether a tip has settings of its own, marks such tips with a dot on the thumbnail, and
 * orders entries through the shared library comparison.
 */
#include "ui/libraries/brushes/brush_tip_entry.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/shared/library_entry_order.h"

#include <QPainter>

#include <algorithm>

namespace velmor::ui {

bool brush_tip_entry_has_dynamics(BrushTipEntry const& entry)
{
    return !brush_dynamics_is_default(entry.dynamics) || entry.base_angle_degrees != 0.0
        || entry.base_roundness != 100.0;
}

QPixmap brush_tip_thumbnail_with_badge(BrushTipEntry const& entry)
{
    // A copy: QPixmap detaches when painted on, so the entry's own thumbnail stays without the
    // dot.
    QPixmap pixmap = entry.thumbnail;
    if (pixmap.isNull() || !brush_tip_entry_has_dynamics(entry)) {
        return pixmap;
    }
    double const w = pixmap.width();
    double const h = pixmap.height();
    // At 48 pixels the radius is 6, and the dot spans 34 to 46, leaving 2 pixels to the edge.
    double const r = std::max(w / 8.0, 4.0);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(47, 117, 189));
    painter.drawEllipse(QRectF(w - 2 * r - 2, h - 2 * r - 2, 2 * r, 2 * r));
    painter.end();
    return pixmap;
}

bool brush_tip_entry_less(BrushTipEntry const& a, BrushTipEntry const& b)
{
    return library_entry_less(a.folder, a.name, a.id, b.folder, b.name, b.id);
}

} // namespace velmor::ui
