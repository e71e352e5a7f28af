/*
 * Traces a selection outline that follows image edges between clicks. The first press opens the
 * trace and gives the engine a held image of the composite; later presses add an anchor or, near
 * the start, finish. Settled points live in fixed_points, and the stretch from the last anchor to
 * the pointer lives in live_path, whose first point is treated as a repeat of that anchor and
 * skipped when appending. Adding, cooling and popping keep anchors, anchor_indices and
 * fixed_points in step and re-anchor the engine. Finishing copies the outline, closes the trace
 * and then combines the outline with the selection under one history label.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/marching_ants.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace velmor::ui {

namespace {

constexpr int search_budget = 600000;
constexpr int close_click_distance = 10;

PointI32 to_point(QPoint p)
{
    return PointI32{p.x(), p.y()};
}

QPoint to_qpoint(PointI32 p)
{
    return QPoint(p.x, p.y);
}

// Rounds towards minus infinity, where plain division would put -3..3 all in cell 0. Here -1 and
// -4 both give -1, and -5 gives -2, so cells are four wide on both sides of zero.
int floor_div4(int v)
{
    return v >= 0 ? v / 4 : -((-v + 3) / 4);
}

// Two passes of (p[i-1] + 2 p[i] + p[i+1]) / 4 around the closed outline.
QPolygonF smoothed_outline(QPolygon const& outline)
{
    QPolygonF points;
    points.reserve(outline.size());
    for (QPoint const& p : outline) {
        points.append(QPointF(p));
    }
    // Outlines of up to seven points are returned as they are; averaging neighbours would visibly
    // shrink so small a shape.
    if (points.size() <= 7) {
        return points;
    }
    qsizetype const n = points.size();
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads from a copy. Writing in place would feed an already smoothed previous
        // point into the next one and skew the outline along its direction.
        QPolygonF const before = points;
        for (qsizetype i = 0; i < n; ++i) {
            // Adding n keeps the index from going negative at i = 0, where the previous point is
            // the last one.
            QPointF const& prev = before[(i + n - 1) % n];
            QPointF const& next = before[(i + 1) % n];
            points[i] = (prev + 2.0 * before[i] + next) / 4.0;
        }
    }
    return points;
}

} // namespace

void CanvasWidget::set_magnetic_lasso_width(int width)
{
    // The value is stored even with no trace open, and start_magnetic_lasso hands it over then; an
    // open trace gets it at once.
    magnetic_.width = std::clamp(width, 1, 256);
    if (magnetic_.open) {
        magnetic_.engine.set_params(MagneticLassoParams{magnetic_.width, magnetic_.edge_contrast, search_budget});
    }
}

void CanvasWidget::set_magnetic_lasso_edge_contrast(int contrast)
{
    magnetic_.edge_contrast = std::clamp(contrast, 1, 100);
    if (magnetic_.open) {
        magnetic_.engine.set_params(MagneticLassoParams{magnetic_.width, magnetic_.edge_contrast, search_budget});
    }
}

QPoint CanvasWidget::magnetic_snap(QPoint point) const
{
    return to_qpoint(magnetic_.engine.snap(to_point(point)));
}

int CanvasWidget::magnetic_anchor_spacing() const
{
    // A higher frequency gives closer anchors: 0 gives 48, 50 gives 28 and 100 gives 8. The result
    // is in screen pixels, and cool_magnetic_live_path divides it by the zoom.
    return 48 - static_cast<int>(40.0 * magnetic_.frequency / 100.0);
}

void CanvasWidget::start_magnetic_lasso(QPoint p, Qt::KeyboardModifiers modifiers)
{
    ensure_render_cache();
    QImage const& composite = cache_.image();
    if (composite.isNull() || composite.format() != QImage::Format_RGBA8888) {
        return;
    }
    MagneticLassoState& m = magnetic_;
    // The engine is handed a bare pointer into this image, so the member keeps those pixels alive
    // while the trace is open. Being implicitly shared, it also keeps them unchanged if the render
    // cache is painted again.
    m.search_image = composite;
    m.engine.set_image(m.search_image.constBits(), m.search_image.width(), m.search_image.height(),
        m.search_image.bytesPerLine());
    m.engine.set_params(MagneticLassoParams{m.width, m.edge_contrast, search_budget});
    m.open = true;
    aids_.selection_edges_visible = true;
    selection_tools_.combine_mode = selection_operation(modifiers);
    QPoint const s = magnetic_snap(p);
    // The snapped start seeds the three lists together. From here on anchor_indices[k] is the
    // position of anchors[k] within fixed_points, which popping relies on.
    m.anchors = QPolygon{s};
    m.anchor_indices = QList<int>{0};
    m.fixed_points = QPolygon{s};
    m.live_path.clear();
    m.engine.set_anchor(to_point(s));
}

// Replaces the live path with a new one from the engine's current anchor to p. A press passes snap
// as false so that the anchor is requested at the clicked point itself; popping passes true.
void CanvasWidget::extract_magnetic_live_path(QPoint p, bool snap)
{
    if (!magnetic_.open) {
        return;
    }
    if (snap) {
        p = magnetic_snap(p);
    }
    magnetic_.live_path.clear();
    for (PointI32 const& point : magnetic_.engine.path_to(to_point(p))) {
        magnetic_.live_path.append(to_qpoint(point));
    }
}

// Settles the older part of a long live path as automatic anchors, leaving the end near the
// pointer free to change.
void CanvasWidget::cool_magnetic_live_path()
{
    MagneticLassoState& m = magnetic_;
    if (!m.open) {
        return;
    }
    // Turns the screen spacing into a number of path points: a spacing of 28 gives 14 at zoom 2
    // and 56 at zoom 0.5. The minimum of 2 also keeps the loop below moving, since d = 0 would
    // remove nothing.
    int const d = std::max(static_cast<int>(std::round(magnetic_anchor_spacing() / std::max(view_.zoom(), 0.01))), 2);
    // With d = 14 and 40 live points, one round settles 14 and leaves 26, which is below the bound
    // of 29. After the removal the new anchor is live_path[0], so the skipped first point still
    // holds.
    while (m.live_path.size() > 2 * d + 1) {
        for (int i = 1; i <= d; ++i) {
            m.fixed_points.append(m.live_path[i]);
        }
        QPoint const anchor = m.live_path[d];
        m.anchors.append(anchor);
        m.anchor_indices.append(static_cast<int>(m.fixed_points.size()) - 1);
        m.live_path.remove(0, d);
        m.engine.set_anchor(to_point(anchor));
    }
}

void CanvasWidget::add_magnetic_anchor()
{
    MagneticLassoState& m = magnetic_;
    if (m.live_path.size() < 2) {
        return;
    }
    for (qsizetype i = 1; i < m.live_path.size(); ++i) {
        m.fixed_points.append(m.live_path[i]);
    }
    QPoint const anchor = m.live_path.last();
    m.anchors.append(anchor);
    m.anchor_indices.append(static_cast<int>(m.fixed_points.size()) - 1);
    m.live_path.clear();
    m.engine.set_anchor(to_point(anchor));
}

void CanvasWidget::pop_magnetic_anchor()
{
    MagneticLassoState& m = magnetic_;
    if (!m.open) {
        return;
    }
    // The starting anchor cannot be popped on its own, so removing it ends the trace.
    if (m.anchors.size() <= 1) {
        cancel_magnetic_lasso();
        return;
    }
    m.anchors.removeLast();
    m.anchor_indices.removeLast();
    // Drops the points that came after the previous anchor. If the indices were 0, 12 and 30, the
    // last is now 12 and 13 points remain, ending on that anchor.
    m.fixed_points.resize(m.anchor_indices.last() + 1);
    m.engine.set_anchor(to_point(m.fixed_points.last()));
    m.live_path.clear();
    extract_magnetic_live_path(clamped_document_point(*document_, document_position(pointer_.last_pointer)), true);
    update();
}

void CanvasWidget::cancel_magnetic_lasso()
{
    MagneticLassoState& m = magnetic_;
    if (!m.open) {
        return;
    }
    m.open = false;
    m.anchors.clear();
    m.anchor_indices.clear();
    m.fixed_points.clear();
    m.live_path.clear();
    // The engine lets go of the pixel pointer before the image that owns the pixels is released.
    m.engine.set_image(nullptr, 0, 0, 0);
    m.search_image = QImage();
    update();
}

void CanvasWidget::finish_magnetic_lasso(bool close_along_edges)
{
    MagneticLassoState& m = magnetic_;
    if (!m.open) {
        return;
    }
    QPolygon outline = m.fixed_points;
    for (qsizetype i = 1; i < m.live_path.size(); ++i) {
        outline.append(m.live_path[i]);
    }
    if (close_along_edges && outline.size() >= 2) {
        QPoint const gap = outline.last() - outline.first();
        // A polygon closes itself with a straight segment, so a gap of one or two pixels needs no
        // path.
        if (std::abs(gap.x()) + std::abs(gap.y()) >= 3) {
            m.engine.set_anchor(to_point(outline.last()));
            std::vector<PointI32> const back = m.engine.path_to(to_point(outline.first()));
            int const n = static_cast<int>(back.size());
            // Reducing the outline to cells of 4 by 4 pixels turns the nearness test into nine set
            // lookups per point instead of a distance to every outline point.
            std::set<std::pair<int, int>> cells;
            for (QPoint const& p : outline) {
                cells.emplace(floor_div4(p.x()), floor_div4(p.y()));
            }
            // Both ends of the way back touch the outline by nature, so they are left out of the
            // test. For n = 40, g is 8 and 24 points are examined; the path is rejected when more
            // than 12 of them are near.
            int const g = std::min(n / 4, 8);
            int const middle = n - 2 * g;
            int retracing = 0;
            for (int i = g; i < n - g; ++i) {
                int const cx = floor_div4(back[static_cast<std::size_t>(i)].x);
                int const cy = floor_div4(back[static_cast<std::size_t>(i)].y);
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        near = cells.count({cx + dx, cy + dy}) != 0;
                    }
                }
                retracing += near ? 1 : 0;
            }
            // A way back that mostly runs along the drawn outline would fold
            // the polygon onto itself; a straight segment closes it instead.
            bool const retraces = middle > 0 && middle < 2 * retracing;
            if (!retraces) {
                // The first and last points of the way back are already the ends of the outline.
                for (int i = 1; i <= n - 2; ++i) {
                    outline.append(to_qpoint(back[static_cast<std::size_t>(i)]));
                }
            }
        }
    }
    // Clears the trace's lists, which is why the outline was copied first. Doing it before the
    // size check means that a trace too short to select anything is closed too.
    cancel_magnetic_lasso();
    if (document_ == nullptr || outline.size() <= 2) {
        return;
    }
    SelectionToolState& s = selection_tools_;
    s.edit_base = capture_selection_snapshot();
    s.edit_base.quick_mask.reset();
    // Soft edges use the smoothed outline and a mask. The hard case keeps the raw points and the
    // winding rule, so loops overlapping in the same direction stay filled instead of leaving
    // holes.
    if (s.feather_radius > 0 || s.antialias) {
        QRect rect;
        QImage mask = lasso_selection_mask(smoothed_outline(outline), rect);
        combine_selection_from_mask(rect, std::move(mask));
    } else {
        combine_selection_from_region(
            QRegion(outline, Qt::WindingFill).intersected(QRect(0, 0, document_->width(), document_->height())));
    }
    record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Magnetic Lasso"), selection_snapshot_before_edit(), false);
    s.edit_base = SelectionSnapshot{};
    update();
}

bool CanvasWidget::magnetic_lasso_press(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers)
{
    QPoint const p = clamped_document_point(*document_, document_point);
    MagneticLassoState& m = magnetic_;
    if (!m.open) {
        start_magnetic_lasso(p, modifiers);
    } else {
        QPoint const first = widget_position(m.anchors.first());
        // Measured in widget pixels, so the closing target is equally large at any zoom. An offset
        // of (6, 3) sums to 9 and closes; (5, 5) sums to 10 and adds an anchor.
        int const distance = std::abs(widget.x() - first.x()) + std::abs(widget.y() - first.y());
        if (distance < close_click_distance && m.fixed_points.size() + m.live_path.size() >= 3) {
            finish_magnetic_lasso(true);
        } else {
            extract_magnetic_live_path(p, false);
            add_magnetic_anchor();
        }
    }
    emit_info_for_widget_position(widget);
    update();
    return true;
}

void CanvasWidget::draw_magnetic_lasso_overlay(QPainter& painter) const
{
    MagneticLassoState const& m = magnetic_;
    if (!m.open || m.fixed_points.size() + m.live_path.size() < 2) {
        return;
    }
    QPolygon polygon;
    for (QPoint const& p : m.fixed_points) {
        polygon.append(widget_position(p));
    }
    for (qsizetype i = 1; i < m.live_path.size(); ++i) {
        polygon.append(widget_position(m.live_path[i]));
    }
    draw_marching_ants_polygon(painter, polygon, pointer_.ants_phase);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (QPoint const& anchor : m.anchors) {
        QPoint const c = widget_position(anchor);
        // Handles have a fixed size on screen; the dark square leaves a one pixel rim around the
        // light one, so they show on bright and dark images.
        painter.fillRect(QRect(c.x() - 3, c.y() - 3, 7, 7), QColor(20, 24, 28));
        painter.fillRect(QRect(c.x() - 2, c.y() - 2, 5, 5), QColor(245, 247, 250));
    }
    painter.restore();
}

} // namespace velmor::ui
