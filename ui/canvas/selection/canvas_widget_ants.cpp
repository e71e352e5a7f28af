#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/selection/marching_ants.h"
#include "ui/canvas/selection/selection_outline.h"

#include <QPainter>

#include <cmath>

namespace velmor::ui {

namespace {

bool same_pan(double a, double b)
{
    if (a == 0.0 || b == 0.0) {
        return std::abs(a - b) <= 1e-12;
    }
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

void CanvasWidget::ensure_selection_outline_screen_path() const
{
    SelectionToolState& s = selection_tools_;
    double const zoom = view_.zoom();
    QPointF const pan = view_.pan();
    if (s.paths_valid && s.path_zoom == zoom && same_pan(s.path_pan.x(), pan.x()) && same_pan(s.path_pan.y(), pan.y())
        && s.path_widget_rect == rect()) {
        return;
    }
    QRectF const clip(-2, -2, width() + 4, height() + 4);
    QRegion const& source = s.outline_region.isEmpty() ? selection_region_ : s.outline_region;
    std::pair<QPainterPath, QPainterPath> paths;
    if (zoom < 1.0) {
        std::vector<OutlineLoop> const loops = trace_device_selection_outlines(source, zoom, pan, clip);
        paths = build_selection_outline_screen_paths(loops, 1.0, QPointF(0, 0), clip);
    } else {
        if (s.loops_stale) {
            s.loops = trace_selection_outlines(source);
            s.loops_stale = false;
        }
        paths = build_selection_outline_screen_paths(s.loops, zoom, pan, clip);
    }
    s.long_path = std::move(paths.first);
    s.short_path = std::move(paths.second);
    s.path_zoom = zoom;
    s.path_pan = pan;
    s.path_widget_rect = rect();
    s.paths_valid = true;
}

void CanvasWidget::draw_selection_overlay(QPainter& painter) const
{
    SelectionToolState const& s = selection_tools_;
    int const phase = pointer_.ants_phase;
    if (!quick_mask_enabled() && !selection_region_.isEmpty() && aids_.selection_edges_visible) {
        ensure_selection_outline_screen_path();
        if (!s.long_path.isEmpty()) {
            draw_marching_ants_path(painter, s.long_path, phase, 4);
        }
        if (!s.short_path.isEmpty()) {
            draw_marching_ants_path(painter, s.short_path, phase, 2);
        }
    }
    if (s.lasso_active && s.lasso_points.size() >= 2) {
        QPolygon polygon;
        polygon.reserve(s.lasso_points.size());
        for (QPoint const& point : s.lasso_points) {
            polygon.append(widget_position(point));
        }
        draw_marching_ants_polygon(painter, polygon, phase);
    }
    draw_magnetic_lasso_overlay(painter);
    if (s.marquee_active && s.combine_mode != SelectionMode::New
        && (tool_ == CanvasTool::Marquee || tool_ == CanvasTool::EllipticalMarquee)) {
        QRect const r = marquee_selection_rect(s.marquee_start, s.marquee_current);
        QRectF const box(widget_position_f(QPointF(r.left(), r.top())), widget_position_f(QPointF(r.right() + 1, r.bottom() + 1)));
        QPainterPath path;
        if (tool_ == CanvasTool::EllipticalMarquee) {
            path.addEllipse(box);
        } else {
            double const c = std::min({static_cast<double>(s.corner_radius), r.width() / 2.0, r.height() / 2.0});
            if (c > 0.0) {
                path.addRoundedRect(box, c * view_.zoom(), c * view_.zoom());
            } else {
                path.addRect(box);
            }
        }
        draw_marching_ants_path(painter, path, phase, 4);
    }
    draw_quick_select_stroke_overlay(painter);
}

void CanvasWidget::set_selection_dash_offset_for_testing(int offset)
{
    ants_timer_.stop();
    pointer_.ants_phase = offset & 7;
    update();
}

} // namespace velmor::ui
