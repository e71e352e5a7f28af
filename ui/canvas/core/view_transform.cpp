/*
 * Maps between document and widget coordinates through one zoom and one pan, and recomputes that
 * pair when the user zooms, fits, centres or resizes. Zoom changes pass through set_zoom, so code
 * that derives a pan reads zoom_ after the clamp and not the value it asked for. The methods
 * therefore set the zoom first and the pan second, as fit does by calling center last. The free
 * functions hold the zoom thresholds, and the hit test in document_position uses the deep-zoom one
 * to agree with the drawing.
 */
#include "ui/canvas/core/view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmor::ui {

namespace {

int round_half_away(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

bool uses_pixel_aligned_view(double zoom)
{
    return zoom >= 1.0;
}

bool uses_deep_zoom_pixel_renderer(double zoom)
{
    return zoom >= 8.0;
}

bool uses_smooth_display_scaling(double zoom, bool deep_zoom)
{
    return zoom < 1.0 && !deep_zoom;
}

int display_mip_level_for_zoom(double zoom)
{
    // Between 50 % and 100 % the level stays 0, because an image halved once would be smaller than
    // its size on screen and would have to be enlarged again.
    if (!std::isfinite(zoom) || zoom <= 0.0 || zoom >= 1.0 || zoom > 0.5) {
        return 0;
    }
    int level = 1;
    // Takes the deepest level whose halved image is still at least as large as the drawn one. At
    // zoom 0.3, 0.3 * 4 = 1.2 stops the loop at level 1; at 0.25 the product is exactly 1, so the
    // level becomes 2; the minimum zoom of 0.05 gives 4.
    while (level < 24 && zoom * std::ldexp(1.0, level + 1) <= 1.0) {
        ++level;
    }
    return level;
}

double grid_cycle_pixels(int cycle)
{
    return std::max(cycle, 1) / 32.0;
}

bool zoom_trace_enabled()
{
    static bool const enabled = std::getenv("VELMOR_ZOOM_TRACE") != nullptr;
    return enabled;
}

// Keeps the label's pointer and not its text, so the string must outlive the scope; a literal
// does.
ZoomTraceScope::ZoomTraceScope(char const* label, double zoom)
    : label_(label)
    , zoom_(zoom)
    , enabled_(zoom_trace_enabled())
{
    if (enabled_) {
        timer_.start();
    }
}

ZoomTraceScope::~ZoomTraceScope()
{
    // The timer was started only when tracing was on, and an unstarted QElapsedTimer has no
    // meaningful elapsed time, so this test comes before the reading.
    if (!enabled_) {
        return;
    }
    double const ms = static_cast<double>(timer_.nsecsElapsed()) / 1e6;
    if (ms >= 2.0) {
        std::fprintf(stderr, "[ZOOMTRACE] %s ms=%.2f zoom=%.4f\n", label_, ms, zoom_);
        std::fflush(stderr);
    }
}

bool view_values_equal(double a, double b)
{
    double const difference = std::abs(a - b);
    if (a == 0.0 || b == 0.0) {
        return difference <= 1e-12;
    }
    // Measures against the smaller magnitude and multiplies instead of dividing. For 1000 and a
    // value 5e-10 above it, 500 <= 1000 makes them equal. Values of opposite sign differ by more
    // than either magnitude and so come out unequal.
    return difference * 1e12 <= std::min(std::abs(a), std::abs(b));
}

void ViewTransform::set_zoom(double zoom)
{
    zoom_ = std::clamp(zoom, minimum_zoom, maximum_zoom);
}

QPoint ViewTransform::widget_position(QPoint document) const
{
    return QPoint(round_half_away(document.x() * zoom_ + pan_.x()), round_half_away(document.y() * zoom_ + pan_.y()));
}

QPointF ViewTransform::widget_position_f(QPointF document) const
{
    return document * zoom_ + pan_;
}

QPointF ViewTransform::document_position_f(QPointF widget) const
{
    // The division needs a zoom other than 0, which holds because zoom_ starts at 1 and changes
    // only through the clamp in set_zoom.
    return (widget - pan_) / zoom_;
}

QPoint ViewTransform::document_position(QPoint widget, QSize document_size) const
{
    auto axis = [this](int w, double pan, int size, bool bound) {
        // Floors instead of truncating, so a point just left of or above the document gives -1 and
        // not pixel 0. Results outside the document are returned as they are, not clamped to its
        // size.
        int n = static_cast<int>(std::floor((w - pan) / zoom_));
        if (bound && uses_deep_zoom_pixel_renderer(zoom_)) {
            while (n > 0 && round_half_away(n * zoom_ + pan) > w) {
                --n;
            }
            // Moves on when the next pixel's rounded edge already lies at or before the point. At
            // zoom 8.3 and pan 0, widget x 8 gives floor(0.96) = 0, but pixel 1 is drawn from
            // round(8.3) = 8, so the answer is 1.
            while (n < std::max(n, size) && round_half_away((n + 1) * zoom_ + pan) <= w) {
                ++n;
            }
        }
        return n;
    };
    // A default QSize is invalid and switches the edge correction off; the plain floor then stands
    // at every zoom.
    bool const bound = document_size.isValid();
    return QPoint(axis(widget.x(), pan_.x(), document_size.width(), bound),
        axis(widget.y(), pan_.y(), document_size.height(), bound));
}

QRect ViewTransform::widget_rect_for_document_rect(QRect document) const
{
    QPoint const first = widget_position(document.topLeft());
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the far edge
    // before scaling. A 10-pixel rectangle at zoom 2 and pan 0 runs from 0 to 20, and from -2 to
    // 22 once grown.
    QPoint const past = widget_position(QPoint(document.right() + 1, document.bottom() + 1));
    return QRect(first, past).normalized().adjusted(-2, -2, 2, 2);
}

QRectF ViewTransform::widget_rect_for_document_rect(QRectF document) const
{
    return QRectF(widget_position_f(document.topLeft()), widget_position_f(document.bottomRight())).normalized();
}

bool ViewTransform::zoom_at(QPointF anchor, double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0) {
        return false;
    }
    return zoom_to_at(anchor, zoom_ * factor);
}

bool ViewTransform::zoom_to_at(QPointF anchor, double zoom)
{
    // Must come before set_zoom, since clamping does not turn a NaN into one of the limits.
    if (!std::isfinite(zoom) || zoom <= 0.0) {
        return false;
    }
    double const old_zoom = zoom_;
    set_zoom(zoom);
    // Also covers a zoom already at its limit: asking for 200 at 128 clamps back to 128, and the
    // pan stays put.
    if (std::abs(old_zoom - zoom_) < 1e-4) {
        return false;
    }
    // Scales the distance from anchor to pan by the ratio really applied. With pan 40, anchor 100
    // and zoom 1 to 2, the pan becomes 100 - 60 * 2 = -20, and document point 60 is still drawn at
    // 100.
    pan_ = anchor - (anchor - pan_) * (zoom_ / old_zoom);
    return true;
}

bool ViewTransform::fit(QSize document_size, QSize view_size)
{
    if (document_size.isEmpty() || view_size.isEmpty()) {
        return false;
    }
    // The tighter axis decides. A 2000 x 1000 document in a 1080 x 880 view gives min(0.5, 0.8) =
    // 0.5. Views of 80 pixels or less count as 1 pixel of room, which keeps the zoom positive.
    set_zoom(std::min(std::max(view_size.width() - 80, 1) / static_cast<double>(document_size.width()),
        std::max(view_size.height() - 80, 1) / static_cast<double>(document_size.height())));
    return center(document_size, view_size);
}

bool ViewTransform::center(QSize document_size, QSize view_size)
{
    if (document_size.isEmpty() || view_size.isEmpty()) {
        return false;
    }
    pan_ = QPointF((view_size.width() - document_size.width() * zoom_) / 2.0,
        (view_size.height() - document_size.height() * zoom_) / 2.0);
    return true;
}

bool ViewTransform::zoom_to_rect(QRect document_rect, QSize document_size, QSize view_size)
{
    if (document_size.isEmpty() || view_size.isEmpty()) {
        return false;
    }
    // Cuts the rectangle to the document first, so a drag that lies wholly outside changes
    // nothing. A single pixel is refused too, while a strip 1 pixel wide and 5 high is accepted.
    QRect const r = document_rect.normalized().intersected(QRect(QPoint(0, 0), document_size));
    if (r.isEmpty() || (r.width() <= 1 && r.height() <= 1)) {
        return false;
    }
    set_zoom(std::min(std::max(view_size.height() - 80, 1) / static_cast<double>(std::max(r.height(), 1)),
        std::max(view_size.width() - 80, 1) / static_cast<double>(std::max(r.width(), 1))));
    // Centres the scaled rectangle, then takes off its own offset from the document's origin. With
    // x 100, width 200, zoom 2 and a view 800 wide, the pan is 200 - 200 = 0, and the rectangle
    // covers 200 to 600.
    pan_ = QPointF((view_size.width() - r.width() * zoom_) / 2.0 - r.x() * zoom_,
        (view_size.height() - r.height() * zoom_) / 2.0 - r.y() * zoom_);
    return true;
}

void ViewTransform::keep_centre_for_view_size(QSize old_view, QSize new_view)
{
    // The view's centre moves by half the size change, so the pan follows by the same amount: from
    // 800 to 1000 wide it gains 100.
    pan_ += QPointF(new_view.width() - old_view.width(), new_view.height() - old_view.height()) / 2.0;
}

void ViewTransform::keep_centre_for_document_size(QSize old_document, QSize new_document)
{
    // Growth shifts the document's centre by half the added size times the zoom, and the pan takes
    // that back. From 100 to 200 wide at zoom 2 the pan drops by 100.
    pan_ -= QPointF(new_document.width() - old_document.width(), new_document.height() - old_document.height())
        * (zoom_ / 2.0);
}

bool ViewTransform::constrain_pan(QSize document_size, QSize view_size)
{
    if (document_size.isEmpty() || view_size.isEmpty()) {
        return false;
    }
    auto axis = [this](double pan, int document, int view) {
        double const scaled = zoom_ * document;
        if (!std::isfinite(pan) || scaled <= 0.0) {
            return pan;
        }
        // For a scaled width of 1000 in a view of 500, keep is 50, so the pan may run from -950 to
        // 450: 50 pixels of the document stay in view at either end.
        double const keep = std::max(std::min(scaled, static_cast<double>(view)) * 0.1, 1.0);
        return std::min(std::max(pan, keep - scaled), view - keep);
    };
    QPointF const constrained(
        axis(pan_.x(), document_size.width(), view_size.width()), axis(pan_.y(), document_size.height(), view_size.height()));
    if (view_values_equal(constrained.x(), pan_.x()) && view_values_equal(constrained.y(), pan_.y())) {
        return false;
    }
    pan_ = constrained;
    return true;
}

} // namespace velmor::ui
