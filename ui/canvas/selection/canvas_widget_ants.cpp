#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/selection/ants_overlay.h"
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
    if (zoom < 1.0) {
        QPoint const shift = trace_device_selection_outlines_reusing(source, zoom, pan, clip, s.device_trace);
        // A trace made anew has a serial no paths were built from yet.
        bool const built_from_this_trace = s.device_trace.valid && s.path_trace_serial == s.device_trace.serial
            && s.path_widget_rect == rect();
        if (built_from_this_trace && clip.contains(QRectF(s.device_trace.bounds.translated(shift)))
            && clip.contains(QRectF(s.device_trace.bounds.translated(s.path_trace_shift)))) {
            // Every loop was and stays inside the clip, so the paths keep
            // every loop and only move by the whole pixels of the pan.
            QPoint const by = shift - s.path_trace_shift;
            s.long_path.translate(by.x(), by.y());
            s.short_path.translate(by.x(), by.y());
            s.paths_shift += by;
        } else {
            std::pair<QPainterPath, QPainterPath> paths
                = build_selection_outline_screen_paths(s.device_trace.loops, 1.0, QPointF(shift), clip);
            s.long_path = std::move(paths.first);
            s.short_path = std::move(paths.second);
            ++s.paths_generation;
            s.paths_shift = QPoint();
        }
        s.path_trace_serial = s.device_trace.serial;
        s.path_trace_shift = shift;
    } else {
        if (s.loops_stale) {
            s.loops = trace_selection_outlines(source);
            s.loops_stale = false;
        }
        std::pair<QPainterPath, QPainterPath> paths = build_selection_outline_screen_paths(s.loops, zoom, pan, clip);
        s.long_path = std::move(paths.first);
        s.short_path = std::move(paths.second);
        ++s.paths_generation;
        s.paths_shift = QPoint();
        s.path_trace_serial = 0;
    }
    s.path_zoom = zoom;
    s.path_pan = pan;
    s.path_widget_rect = rect();
    s.paths_valid = true;
}

void CanvasWidget::draw_selection_overlay(QPainter& painter) const
{
    SelectionToolState& s = selection_tools_;
    int const phase = pointer_.ants_phase;
    if (!quick_mask_enabled() && !selection_region_.isEmpty() && aids_.selection_edges_visible) {
        ensure_selection_outline_screen_path();
        if (ants_overlay_enabled_) {
            draw_marching_ants_paths_cached(
                painter, s.ants_overlay, s.long_path, s.short_path, phase, s.paths_generation, s.paths_shift);
        } else {
            draw_marching_ants_paths(painter, s.long_path, s.short_path, phase);
        }
    } else if (!s.ants_overlay.image.isNull()) {
        s.ants_overlay = AntsOverlay{};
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

void CanvasWidget::set_ants_overlay_enabled_for_testing(bool enabled)
{
    ants_overlay_enabled_ = enabled;
    update();
}

void CanvasWidget::set_selection_dash_offset_for_testing(int offset)
{
    ants_timer_.stop();
    pointer_.ants_phase = offset & 7;
    update();
}

} // namespace velmor::ui
