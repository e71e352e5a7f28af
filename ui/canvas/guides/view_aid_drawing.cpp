/*
 * Paints the grid, the guides and the rulers in widget coordinates, mapping document positions
 * through the ViewTransform. The grid runs one GridPass per axis, subdivisions first and major
 * lines over them; guides end at the document's edges, and rulers step through whole tick indices.
 * Grid lines and guides are both rounded to whole widget pixels when the view is pixel aligned, so
 * equal positions coincide on screen. The early returns come before painter.save(), which keeps
 * save and restore paired.
 */
#include "ui/canvas/guides/view_aid_drawing.h"

#include "ui/canvas/core/measurement_units.h"

#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

QColor with_alpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// One direction of grid lines. With `vertical` set the lines stand upright and positions run along
// x. `visible` is in widget pixels, `document` in document pixels; painter and view are references
// and must outlive the pass.
struct GridPass {
    QPainter& painter;
    ViewTransform const& view;
    QRect visible;
    QSizeF document;
    bool vertical;

    double axis_pan() const { return vertical ? view.pan().x() : view.pan().y(); }
    double document_extent() const { return vertical ? document.width() : document.height(); }
    // Undoes zoom and pan: a visible left of 100 with pan 40 and zoom 2 is document position 30.
    // last_edge adds 1 because QRect::right() is the last pixel inside.
    double first_edge() const { return ((vertical ? visible.left() : visible.top()) - axis_pan()) / view.zoom(); }
    double last_edge() const { return ((vertical ? visible.right() : visible.bottom()) + 1 - axis_pan()) / view.zoom(); }

    void line_at(double p) const
    {
        QPointF const w = view.widget_position_f(vertical ? QPointF(p, 0) : QPointF(0, p));
        double v = vertical ? w.x() : w.y();
        if (uses_pixel_aligned_view(view.zoom())) {
            v = std::round(v);
        }
        if (vertical) {
            painter.drawLine(QPointF(v, visible.top()), QPointF(v, visible.bottom()));
        } else {
            painter.drawLine(QPointF(visible.left(), v), QPointF(visible.right(), v));
        }
    }

    void regular(double step, Qt::PenStyle style, QColor colour) const
    {
        // Besides dropping crowded lines, this keeps a zero step out of the divisions and the loop
        // below, which would never advance.
        if (step <= 0.0 || step * view.zoom() < 3.0) {
            return;
        }
        painter.setPen(QPen(colour, 1, style));
        // The small addend keeps the line at the document's end when repeated adding of step has
        // drifted slightly past it. The start is a multiple of step: first edge 30 with step 8
        // begins at 24.
        double const last = std::min(step * std::ceil(last_edge() / step), document_extent()) + 0.0001;
        for (double p = std::max(step * std::floor(first_edge() / step), 0.0); p <= last; p += step) {
            line_at(p);
        }
    }

    void pixel_level(int cycle, int subdivisions, Qt::PenStyle style, QColor colour) const
    {
        if (cycle <= 0 || subdivisions <= 1 || cycle * view.zoom() < 3.0 || cycle <= 1) {
            return;
        }
        std::vector<int> const offsets = pixel_subdivision_offsets(cycle, subdivisions);
        painter.setPen(QPen(colour, 1, style));
        double const last = cycle * std::ceil(last_edge() / cycle) + 0.0001;
        for (double l = cycle * std::floor(first_edge() / cycle); l <= last; l += cycle) {
            for (int d : offsets) {
                // Tested per line because the first cell may start before the document and the
                // last may reach beyond it. The cell borders themselves are left to regular().
                if (l + d >= 0.0 && l + d <= document_extent()) {
                    line_at(l + d);
                }
            }
        }
    }
};

void draw_guide_line(QPainter& painter, ViewTransform const& view, QRectF const& extent, Guide const& guide,
    QColor colour, Qt::PenStyle style, int width)
{
    QPen pen(colour, width, style);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter carries.
    pen.setCosmetic(true);
    painter.setPen(pen);
    double const q = guide.position / 32.0;
    bool const aligned = uses_pixel_aligned_view(view.zoom());
    if (guide.orientation == GuideOrientation::horizontal) {
        double y = view.widget_position_f(QPointF(0, q)).y();
        y = aligned ? std::round(y) : y;
        painter.drawLine(QPointF(extent.left(), y), QPointF(extent.right(), y));
    } else {
        double x = view.widget_position_f(QPointF(q, 0)).x();
        x = aligned ? std::round(x) : x;
        painter.drawLine(QPointF(x, extent.top()), QPointF(x, extent.bottom()));
    }
}

} // namespace

// Rounds each even division to a whole pixel strictly inside the cell: cycle 10 in 4 parts gives
// 3, 5 and 8. With more parts than pixels, neighbours collapse: cycle 3 in 8 parts gives 1 and 2.
// Offsets never decrease, so comparing with the last one removes all duplicates. A cycle of 1 has
// no inner edge, yet yields 1; pixel_level() returns before asking for it.
std::vector<int> pixel_subdivision_offsets(int cycle, int subdivisions)
{
    std::vector<int> offsets;
    for (int i = 1; i < subdivisions; ++i) {
        int const d = std::clamp(static_cast<int>(std::lround(static_cast<double>(cycle) * i / subdivisions)), 1,
            std::max(cycle - 1, 1));
        if (offsets.empty() || offsets.back() != d) {
            offsets.push_back(d);
        }
    }
    return offsets;
}

void draw_grid_overlay(QPainter& painter, Document const& document, ViewAidSettings const& settings,
    ViewTransform const& view, QRectF const& target, QRect exposed)
{
    if (!settings.grid_visible || target.width() <= 0 || target.height() <= 0) {
        return;
    }
    QRect const visible = (target & QRectF(exposed)).toAlignedRect();
    if (visible.isEmpty()) {
        return;
    }
    painter.save();
    // toAlignedRect() grew the area to whole pixels; intersecting with target again keeps lines
    // off the fractional border outside the document.
    painter.setClipRect(QRectF(visible) & target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    double cx = grid_cycle_pixels(document.grid_settings().horizontal_cycle);
    double cy = grid_cycle_pixels(document.grid_settings().vertical_cycle);
    int const m = std::max(settings.grid_subdivisions, 1);
    bool const deep = uses_deep_zoom_pixel_renderer(view.zoom());
    // Whole cycles put major lines on pixel edges here and make the cast to int below exact.
    if (deep) {
        cx = std::max(std::round(cx), 1.0);
        cy = std::max(std::round(cy), 1.0);
    }
    int const a = settings.grid_color.alpha();
    // Subdivisions get about half the grid's alpha, within limits that keep them visible: alpha
    // 105 gives major 105 and 52 for both finer colours.
    QColor const major = with_alpha(settings.grid_color, std::clamp(a, 45, 220));
    QColor const minor = with_alpha(settings.grid_color, a < 48 ? 24 : std::min(a / 2, 120));
    QColor const pixel_level = with_alpha(settings.grid_color, a < 64 ? 32 : std::min(a / 2, 110));
    Qt::PenStyle const minor_style = settings.grid_style == 0 ? Qt::DotLine : Qt::DashLine;
    QSizeF const extent(document.width(), document.height());
    GridPass const vertical{painter, view, visible, extent, true};
    GridPass const horizontal{painter, view, visible, extent, false};
    if (m >= 2) {
        if (!deep) {
            vertical.regular(cx / m, minor_style, minor);
            horizontal.regular(cy / m, minor_style, minor);
        } else {
            for (auto [pass, cycle] : {std::pair{&vertical, cx}, std::pair{&horizontal, cy}}) {
                int const k = static_cast<int>(cycle);
                // With no more pixels than subdivisions, every inner pixel edge gets a line: 4
                // pixels in 4 parts give 1, 2 and 3.
                if (k <= m) {
                    pass->pixel_level(k, m, Qt::SolidLine, pixel_level);
                } else {
                    pass->pixel_level(k, m, minor_style, minor);
                }
            }
        }
    }
    Qt::PenStyle const major_style = settings.grid_style == 0 ? Qt::SolidLine : Qt::DotLine;
    vertical.regular(cx, major_style, major);
    horizontal.regular(cy, major_style, major);
    painter.restore();
}

void draw_guides_overlay(QPainter& painter, Document const& document, ViewAidSettings const& settings,
    ViewTransform const& view, int selected_guide, GuideDragState const& drag)
{
    if (!settings.guides_visible && !drag.active) {
        return;
    }
    painter.save();
    QPointF top_left = view.widget_position_f(QPointF(0, 0));
    QPointF bottom_right = view.widget_position_f(QPointF(document.width(), document.height()));
    if (uses_pixel_aligned_view(view.zoom())) {
        top_left = QPointF(std::round(top_left.x()), std::round(top_left.y()));
        bottom_right = QPointF(std::round(bottom_right.x()), std::round(bottom_right.y()));
    }
    QRectF const extent(top_left, bottom_right);
    QColor const highlight(255, 235, 105, 230);
    // Hidden guides show while a new one is dragged out, so that it can be
    // placed against the others.
    std::vector<Guide> const& guides = document.guides();
    for (std::size_t i = 0; i < guides.size(); ++i) {
        // An index outside the list highlights nothing.
        bool const selected = static_cast<int>(i) == selected_guide;
        draw_guide_line(painter, view, extent, guides[i], selected ? highlight : settings.guide_color,
            Qt::SolidLine, selected ? 2 : 1);
    }
    if (drag.active) {
        if (drag.remove_on_release) {
            draw_guide_line(painter, view, extent, drag.guide, QColor(255, 96, 96, 210), Qt::DashLine, 2);
        } else {
            draw_guide_line(painter, view, extent, drag.guide, highlight, Qt::SolidLine, 2);
        }
    }
    painter.restore();
}

void draw_rulers(QPainter& painter, Document const& document, ViewAidSettings const& settings, ViewTransform const& view,
    QSize widget_size, QFont const& widget_font, QPointF pixels_per_unit)
{
    int const w = widget_size.width();
    int const h = widget_size.height();
    painter.save();
    painter.fillRect(QRect(0, 0, w, top_ruler_height), QColor(42, 45, 49));
    painter.fillRect(QRect(0, 0, left_ruler_width, h), QColor(42, 45, 49));
    // Painted after both bands, which overlap in this corner.
    painter.fillRect(QRect(0, 0, left_ruler_width, top_ruler_height), QColor(35, 38, 42));
    painter.setPen(QColor(78, 82, 90));
    painter.drawLine(0, top_ruler_height - 1, w, top_ruler_height - 1);
    painter.drawLine(left_ruler_width - 1, 0, left_ruler_width - 1, h);
    QFont font = widget_font;
    int const points = font.pointSize();
    // pointSize() is -1 for a font sized in pixels, which also ends up at 7.
    font.setPointSize(points < 10 ? 7 : points - 2);
    painter.setFont(font);
    QFontMetrics const metrics(font);
    QPen pen(QColor(185, 190, 198));
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (bool horizontal : {true, false}) {
        double const u = horizontal ? pixels_per_unit.x() : pixels_per_unit.y();
        // Steps are chosen from the widget pixels per unit. `major` is in ruler units and `count`
        // divides it: 100 and 10 give f = 10, so index 30 is the major tick labelled 300.
        auto const [major, count] = ruler_tick_steps(settings.ruler_unit, u * view.zoom(), 52);
        double const f = major / count;
        double const start = horizontal ? view.document_position_f(QPointF(0, 0)).x() : view.document_position_f(QPointF(0, 0)).y();
        double const end = horizontal ? view.document_position_f(QPointF(w, 0)).x() : view.document_position_f(QPointF(0, h)).y();
        double const limit = horizontal ? document.width() : document.height();
        // Whole indices avoid the drift of a running sum and make the major test exact. Dividing
        // by u requires nonzero pixels_per_unit.
        long long const first = static_cast<long long>(std::floor(start / u / f)) - 1;
        long long const last = static_cast<long long>(std::ceil(end / u / f)) + 1;
        for (long long i = first; i <= last; ++i) {
            double const v = f * static_cast<double>(i);
            if (u * v < 0 || u * v > limit) {
                continue;
            }
            bool const is_major = i % count == 0;
            QString const text = settings.ruler_unit == MeasurementUnit::Pixels
                ? QString::number(static_cast<long long>(std::round(v)))
                : QString::number(v, 'g', 6);
            if (horizontal) {
                double const x = view.widget_position_f(QPointF(u * v, 0)).x();
                // Ticks grow outwards from the band's inner edge; 23 here and 31 below are the
                // ruler sizes less one and must change with them.
                painter.drawLine(QPointF(x, 23), QPointF(x, is_major ? 12 : 17));
                if (is_major) {
                    painter.drawText(QPointF(x + 3, metrics.ascent() + 2), text);
                }
            } else {
                double const y = view.widget_position_f(QPointF(0, u * v)).y();
                painter.drawLine(QPointF(31, y), QPointF(is_major ? 20 : 25, y));
                if (is_major) {
                    painter.drawText(QRectF(2, y + 2, 24, metrics.height()), Qt::AlignRight, text);
                }
            }
        }
    }
    painter.restore();
}

} // namespace velmor::ui
