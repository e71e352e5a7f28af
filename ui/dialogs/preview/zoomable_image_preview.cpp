#include "ui/dialogs/preview/zoomable_image_preview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmor::ui {

namespace {

constexpr double preview_min_zoom = 0.0625;
constexpr double preview_max_zoom = 16.0;
constexpr double handle_reach = 11.0;
QColor const preview_background(31, 33, 37);
QColor const overlay_accent(76, 154, 255);

QColor overlay_shadow(int alpha)
{
    return QColor(18, 20, 23, alpha);
}

double clamp_unit(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

double reduced_angle(double degrees)
{
    if (!std::isfinite(degrees)) {
        return 0.0;
    }
    double angle = std::remainder(degrees, 360.0);
    if (angle < -180.0) {
        angle += 360.0;
    }
    return angle;
}

double squared_distance(QPointF a, QPointF b)
{
    QPointF const d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

char const* handle_name(ZoomableImagePreview::OverlayHandle handle)
{
    using Handle = ZoomableImagePreview::OverlayHandle;
    switch (handle) {
    case Handle::center: return "center";
    case Handle::radius: return "radius";
    case Handle::tilt_center: return "tiltCenter";
    case Handle::tilt_angle: return "tiltAngle";
    case Handle::tilt_focus: return "tiltFocus";
    case Handle::tilt_transition: return "tiltTransition";
    case Handle::none: break;
    }
    return "none";
}

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct ImagePreviewText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// Each overlay stroke is drawn twice: a wide dark pen, then the accent.
void stroke_twice(QPainter& painter, QPainterPath const& path, int shadow_alpha, double shadow_width,
    Qt::PenCapStyle cap, Qt::PenStyle style = Qt::SolidLine)
{
    QPen shadow(overlay_shadow(shadow_alpha), shadow_width, style, cap);
    painter.strokePath(path, shadow);
    QPen accent(overlay_accent, 2.0, style, cap);
    painter.strokePath(path, accent);
}

void draw_center_cross(QPainter& painter, QPointF center)
{
    QPainterPath cross;
    cross.moveTo(center.x() - 9, center.y());
    cross.lineTo(center.x() + 9, center.y());
    cross.moveTo(center.x(), center.y() - 9);
    cross.lineTo(center.x(), center.y() + 9);
    stroke_twice(painter, cross, 230, 5, Qt::RoundCap);
}

void draw_handle(QPainter& painter, QPointF at, QColor fill, QPen outline)
{
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawEllipse(at, handle_reach / 2, handle_reach / 2);
    painter.setBrush(Qt::NoBrush);
}

QPointF tilt_direction(NormalizedTiltShiftOverlay const& overlay)
{
    double const a = overlay.angle_degrees * std::numbers::pi / 180.0;
    return {std::cos(a), -std::sin(a)};
}

QPointF tilt_normal(NormalizedTiltShiftOverlay const& overlay)
{
    double const a = overlay.angle_degrees * std::numbers::pi / 180.0;
    return {std::sin(a), std::cos(a)};
}

} // namespace

bool operator==(NormalizedCenterRadiusOverlay const& a, NormalizedCenterRadiusOverlay const& b)
{
    return a.center == b.center && a.radius == b.radius;
}

bool operator==(NormalizedTiltShiftOverlay const& a, NormalizedTiltShiftOverlay const& b)
{
    return a.center == b.center && a.angle_degrees == b.angle_degrees && a.focus_half_width == b.focus_half_width
        && a.transition_width == b.transition_width;
}

NormalizedCenterRadiusOverlay clamped_overlay(NormalizedCenterRadiusOverlay overlay)
{
    overlay.center = {clamp_unit(overlay.center.x()), clamp_unit(overlay.center.y())};
    if (overlay.radius) {
        overlay.radius = clamp_unit(*overlay.radius);
    }
    return overlay;
}

NormalizedTiltShiftOverlay clamped_overlay(NormalizedTiltShiftOverlay overlay)
{
    overlay.center = {clamp_unit(overlay.center.x()), clamp_unit(overlay.center.y())};
    overlay.angle_degrees = reduced_angle(overlay.angle_degrees);
    overlay.focus_half_width = clamp_unit(overlay.focus_half_width);
    overlay.transition_width = clamp_unit(overlay.transition_width);
    return overlay;
}

ZoomableImagePreview::ZoomableImagePreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(420, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    QString const hint = ImagePreviewText::tr("Drag to pan. The mouse wheel zooms.");
    setToolTip(hint);
    setAccessibleDescription(hint);
    publish_state();
}

ZoomableImagePreview::~ZoomableImagePreview() = default;

void ZoomableImagePreview::set_image(QImage image)
{
    if (image.size() != image_.size()) {
        fit_mode_ = true;
        pan_offset_ = {0, 0};
    }
    image_ = std::move(image);
    clamp_pan();
    publish_state();
    update();
}

double ZoomableImagePreview::fit_zoom() const
{
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0 || width() <= 0 || height() <= 0) {
        return 1.0;
    }
    double const fit = std::min(static_cast<double>(width()) / image_.width(),
        static_cast<double>(height()) / image_.height());
    return std::clamp(fit, preview_min_zoom, preview_max_zoom);
}

double ZoomableImagePreview::zoom() const
{
    return fit_mode_ ? fit_zoom() : zoom_;
}

void ZoomableImagePreview::zoom_to_fit()
{
    fit_mode_ = true;
    pan_offset_ = {0, 0};
    publish_state();
    update();
}

void ZoomableImagePreview::zoom_to(double zoom, std::optional<QPointF> anchor)
{
    double const next = std::clamp(std::isnan(zoom) ? 1.0 : zoom, preview_min_zoom, preview_max_zoom);
    QPointF const at = anchor.value_or(QPointF(width() / 2.0, height() / 2.0));
    double const current = this->zoom();
    if (!image_.isNull() && current > 0) {
        QRectF const shown = displayed_rect();
        pan_offset_.setX(at.x() - (width() - image_.width() * next) / 2 - next * (at.x() - shown.x()) / current);
        pan_offset_.setY(at.y() - (height() - image_.height() * next) / 2 - next * (at.y() - shown.y()) / current);
    }
    fit_mode_ = false;
    zoom_ = next;
    clamp_pan();
    publish_state();
    update();
}

void ZoomableImagePreview::zoom_step(int direction, std::optional<QPointF> anchor)
{
    static constexpr std::array<double, 15> presets{1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0,
        1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0};
    double target = 0;
    if (direction > 0) {
        double const from = zoom() * 1.001;
        auto const above = std::upper_bound(presets.begin(), presets.end(), from);
        target = above == presets.end() ? presets.back() : *above;
    } else {
        double const from = zoom() * 0.999;
        auto const below = std::lower_bound(presets.begin(), presets.end(), from);
        target = below == presets.begin() ? presets.front() : *(below - 1);
    }
    zoom_to(target, anchor);
}

void ZoomableImagePreview::set_zoom_changed_callback(std::function<void()> callback)
{
    zoom_changed_ = std::move(callback);
    publish_state();
}

void ZoomableImagePreview::set_center_radius_overlay(std::optional<NormalizedCenterRadiusOverlay> overlay)
{
    if (overlay) {
        overlay = clamped_overlay(*overlay);
    }
    if (overlay == center_radius_) {
        return;
    }
    if (!overlay && dragging_center_radius()) {
        // The owner took the overlay away mid-drag: the drag just stops.
        dragged_handle_ = OverlayHandle::none;
        center_radius_drag_start_.reset();
    }
    center_radius_ = overlay;
    if (dragged_handle_ == OverlayHandle::none && overlay) {
        center_radius_drag_ = *overlay;
    }
    QString const hint = overlay
        ? ImagePreviewText::tr(
            "Drag the center or radius handle to position the filter. Drag elsewhere to pan; the mouse wheel zooms.")
        : ImagePreviewText::tr("Drag to pan. The mouse wheel zooms.");
    setToolTip(hint);
    setAccessibleDescription(hint);
    publish_overlay_state();
    update();
}

void ZoomableImagePreview::set_center_radius_changed_callback(
    std::function<void(NormalizedCenterRadiusOverlay, bool)> callback)
{
    center_radius_changed_ = std::move(callback);
}

void ZoomableImagePreview::set_tilt_shift_overlay(std::optional<NormalizedTiltShiftOverlay> overlay)
{
    if (overlay) {
        overlay = clamped_overlay(*overlay);
    }
    if (overlay == tilt_shift_) {
        return;
    }
    if (!overlay && dragging_tilt_shift()) {
        dragged_handle_ = OverlayHandle::none;
        tilt_shift_drag_start_.reset();
    }
    tilt_shift_ = overlay;
    if (dragged_handle_ == OverlayHandle::none && overlay) {
        tilt_shift_drag_ = *overlay;
    }
    publish_overlay_state();
    update();
}

void ZoomableImagePreview::set_tilt_shift_changed_callback(std::function<void(NormalizedTiltShiftOverlay, bool)> callback)
{
    tilt_shift_changed_ = std::move(callback);
}

QRectF ZoomableImagePreview::displayed_rect() const
{
    if (image_.isNull()) {
        return {};
    }
    double const z = zoom();
    return {pan_offset_.x() + (width() - z * image_.width()) / 2, pan_offset_.y() + (height() - z * image_.height()) / 2,
        z * image_.width(), z * image_.height()};
}

QRectF ZoomableImagePreview::visible_rect() const
{
    return displayed_rect().intersected(QRectF(rect()));
}

void ZoomableImagePreview::clamp_pan()
{
    if (fit_mode_ || image_.isNull()) {
        pan_offset_ = {0, 0};
        return;
    }
    double const z = zoom();
    double const room_x = std::max(z * image_.width() - width(), 0.0) / 2;
    double const room_y = std::max(z * image_.height() - height(), 0.0) / 2;
    pan_offset_ = {std::clamp(pan_offset_.x(), -room_x, room_x), std::clamp(pan_offset_.y(), -room_y, room_y)};
}

void ZoomableImagePreview::publish_state()
{
    setProperty("previewZoomPercent", static_cast<int>(std::lround(zoom() * 100)));
    setProperty("previewFitMode", fit_mode_);
    setProperty("previewPanOffset", pan_offset_.toPoint());
    publish_overlay_state();
    if (zoom_changed_) {
        zoom_changed_();
    }
}

void ZoomableImagePreview::publish_overlay_state()
{
    bool const has_radius = center_radius_ && center_radius_->radius.has_value();
    setProperty("filterSpatialOverlayVisible", center_radius_.has_value() || tilt_shift_.has_value());
    setProperty("filterSpatialRadiusVisible", has_radius);
    double const cx = center_radius_ ? center_radius_->center.x() : -1.0;
    double const cy = center_radius_ ? center_radius_->center.y() : -1.0;
    double const radius = has_radius ? *center_radius_->radius : -1.0;
    setProperty("filterCenterXNormalized", cx);
    setProperty("filterCenterYNormalized", cy);
    setProperty("filterRadiusNormalized", radius);
    setProperty("filterCenterXPercent", center_radius_ ? static_cast<int>(std::lround(cx * 100)) : -1);
    setProperty("filterCenterYPercent", center_radius_ ? static_cast<int>(std::lround(cy * 100)) : -1);
    setProperty("filterRadiusPercent", has_radius ? static_cast<int>(std::lround(radius * 100)) : -1);
    setProperty("filterSpatialDragging", dragged_handle_ != OverlayHandle::none);
    setProperty("filterSpatialDragHandle", QString::fromLatin1(handle_name(dragged_handle_)));

    setProperty("filterTiltShiftOverlayVisible", tilt_shift_.has_value());
    setProperty("filterTiltShiftCenterXNormalized", tilt_shift_ ? tilt_shift_->center.x() : -1.0);
    setProperty("filterTiltShiftCenterYNormalized", tilt_shift_ ? tilt_shift_->center.y() : -1.0);
    setProperty("filterTiltShiftAngleDegrees", tilt_shift_ ? tilt_shift_->angle_degrees : 0.0);
    setProperty("filterTiltShiftFocusHalfWidthNormalized", tilt_shift_ ? tilt_shift_->focus_half_width : -1.0);
    setProperty("filterTiltShiftTransitionWidthNormalized", tilt_shift_ ? tilt_shift_->transition_width : -1.0);
    setProperty("filterTiltShiftFocusHalfWidthPercent", tilt_shift_ ? tilt_shift_->focus_half_width * 100 : -1.0);
    setProperty("filterTiltShiftTransitionWidthPercent", tilt_shift_ ? tilt_shift_->transition_width * 100 : -1.0);
    setProperty("filterTiltShiftDragging", dragging_tilt_shift());
    setProperty("filterTiltShiftDragHandle",
        QString::fromLatin1(handle_name(dragging_tilt_shift() ? dragged_handle_ : OverlayHandle::none)));
    QPointF const absent(-1, -1);
    setProperty("filterTiltShiftCenterPoint", tilt_shift_ ? tilt_center_point(*tilt_shift_) : absent);
    setProperty("filterTiltShiftAngleHandlePoint", tilt_shift_ ? tilt_angle_handle_point(*tilt_shift_) : absent);
    setProperty("filterTiltShiftFocusHandlePoint", tilt_shift_ ? tilt_focus_handle_point(*tilt_shift_, 1) : absent);
    setProperty("filterTiltShiftTransitionHandlePoint",
        tilt_shift_ ? tilt_transition_handle_point(*tilt_shift_, 1) : absent);
}

bool ZoomableImagePreview::dragging_center_radius() const
{
    return dragged_handle_ == OverlayHandle::center || dragged_handle_ == OverlayHandle::radius;
}

bool ZoomableImagePreview::dragging_tilt_shift() const
{
    return dragged_handle_ == OverlayHandle::tilt_center || dragged_handle_ == OverlayHandle::tilt_angle
        || dragged_handle_ == OverlayHandle::tilt_focus || dragged_handle_ == OverlayHandle::tilt_transition;
}

QPointF ZoomableImagePreview::overlay_center_point(NormalizedCenterRadiusOverlay const& overlay) const
{
    QRectF const r = displayed_rect();
    return {r.x() + overlay.center.x() * r.width(), r.y() + overlay.center.y() * r.height()};
}

double ZoomableImagePreview::overlay_radius_pixels(NormalizedCenterRadiusOverlay const& overlay) const
{
    QRectF const r = displayed_rect();
    return overlay.radius.value_or(0.0) * std::min(r.width(), r.height()) / 2;
}

QPointF ZoomableImagePreview::overlay_radius_handle_point(NormalizedCenterRadiusOverlay const& overlay) const
{
    QRectF const r = displayed_rect();
    QPointF const c = overlay_center_point(overlay);
    double const radius = overlay_radius_pixels(overlay);
    // The handle goes to whichever side has more room, so it stays reachable
    // with the centre at an edge.
    bool const right = r.right() - c.x() >= c.x() - r.left();
    return {right ? c.x() + radius : c.x() - radius, c.y()};
}

QPointF ZoomableImagePreview::tilt_center_point(NormalizedTiltShiftOverlay const& overlay) const
{
    QRectF const r = displayed_rect();
    return {r.x() + overlay.center.x() * r.width(), r.y() + overlay.center.y() * r.height()};
}

QPointF ZoomableImagePreview::tilt_angle_handle_point(NormalizedTiltShiftOverlay const& overlay) const
{
    QRectF const r = displayed_rect();
    double const length = std::clamp(0.18 * std::min(r.width(), r.height()), 36.0, 72.0);
    return tilt_center_point(overlay) + length * tilt_direction(overlay);
}

QPointF ZoomableImagePreview::tilt_focus_handle_point(NormalizedTiltShiftOverlay const& overlay, int side) const
{
    QRectF const r = displayed_rect();
    double const m = std::min(r.width(), r.height());
    return tilt_center_point(overlay) + side * (overlay.focus_half_width * m * tilt_normal(overlay)
        + 7.0 * tilt_direction(overlay));
}

QPointF ZoomableImagePreview::tilt_transition_handle_point(NormalizedTiltShiftOverlay const& overlay, int side) const
{
    QRectF const r = displayed_rect();
    double const m = std::min(r.width(), r.height());
    return tilt_center_point(overlay) + side * ((overlay.focus_half_width + overlay.transition_width) * m
        * tilt_normal(overlay) + 14.0 * tilt_direction(overlay));
}

ZoomableImagePreview::OverlayHandle ZoomableImagePreview::overlay_handle_at(QPointF point) const
{
    QRectF const visible = visible_rect();
    if (image_.isNull() || visible.isEmpty()
        || !visible.adjusted(-handle_reach, -handle_reach, handle_reach, handle_reach).contains(point)) {
        return OverlayHandle::none;
    }
    if (!center_radius_) {
        return tilt_overlay_handle_at(point);
    }
    double const reach = handle_reach * handle_reach;
    double const to_center = squared_distance(point, overlay_center_point(*center_radius_));
    if (center_radius_->radius) {
        double const to_radius = squared_distance(point, overlay_radius_handle_point(*center_radius_));
        if (to_radius <= reach && to_radius < to_center) {
            return OverlayHandle::radius;
        }
    }
    return to_center <= reach ? OverlayHandle::center : OverlayHandle::none;
}

ZoomableImagePreview::OverlayHandle ZoomableImagePreview::tilt_overlay_handle_at(QPointF point) const
{
    if (!tilt_shift_) {
        return OverlayHandle::none;
    }
    NormalizedTiltShiftOverlay const& o = *tilt_shift_;
    std::array<std::pair<OverlayHandle, QPointF>, 6> const candidates{{
        {OverlayHandle::tilt_center, tilt_center_point(o)},
        {OverlayHandle::tilt_angle, tilt_angle_handle_point(o)},
        {OverlayHandle::tilt_focus, tilt_focus_handle_point(o, 1)},
        {OverlayHandle::tilt_focus, tilt_focus_handle_point(o, -1)},
        {OverlayHandle::tilt_transition, tilt_transition_handle_point(o, 1)},
        {OverlayHandle::tilt_transition, tilt_transition_handle_point(o, -1)},
    }};
    OverlayHandle best = OverlayHandle::none;
    double best_distance = handle_reach * handle_reach;
    for (auto const& [handle, at] : candidates) {
        double const distance = squared_distance(point, at);
        if (distance <= best_distance && (best == OverlayHandle::none || distance < best_distance)) {
            best = handle;
            best_distance = distance;
        }
    }
    return best;
}

void ZoomableImagePreview::update_interaction_cursor(QPointF point)
{
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    OverlayHandle const handle = dragged_handle_ != OverlayHandle::none ? dragged_handle_ : overlay_handle_at(point);
    switch (handle) {
    case OverlayHandle::center:
    case OverlayHandle::tilt_center: setCursor(Qt::SizeAllCursor); break;
    case OverlayHandle::radius: setCursor(Qt::SizeHorCursor); break;
    case OverlayHandle::tilt_angle: setCursor(Qt::CrossCursor); break;
    case OverlayHandle::tilt_focus:
    case OverlayHandle::tilt_transition: setCursor(Qt::SizeVerCursor); break;
    case OverlayHandle::none: setCursor(Qt::OpenHandCursor); break;
    }
}

NormalizedCenterRadiusOverlay ZoomableImagePreview::requested_overlay_at(QPointF point) const
{
    NormalizedCenterRadiusOverlay requested = center_radius_drag_;
    QRectF const r = displayed_rect();
    if (r.isEmpty()) {
        return requested;
    }
    if (dragged_handle_ == OverlayHandle::center) {
        requested.center = {clamp_unit((point.x() - r.x()) / r.width()), clamp_unit((point.y() - r.y()) / r.height())};
    } else if (dragged_handle_ == OverlayHandle::radius && requested.radius) {
        double const half = std::min(r.width(), r.height()) / 2;
        if (half > 0) {
            requested.radius = clamp_unit(std::sqrt(squared_distance(point, overlay_center_point(requested))) / half);
        }
    }
    return requested;
}

NormalizedTiltShiftOverlay ZoomableImagePreview::requested_tilt_overlay_at(QPointF point) const
{
    NormalizedTiltShiftOverlay requested = tilt_shift_drag_;
    QRectF const r = displayed_rect();
    if (r.isEmpty()) {
        return requested;
    }
    double const m = std::min(r.width(), r.height());
    QPointF const c = tilt_center_point(requested);
    double const a = requested.angle_degrees * std::numbers::pi / 180.0;
    double const distance = std::abs((point.x() - c.x()) * std::sin(a) + (point.y() - c.y()) * std::cos(a)) / m;
    switch (dragged_handle_) {
    case OverlayHandle::tilt_center:
        requested.center = {clamp_unit((point.x() - r.x()) / r.width()), clamp_unit((point.y() - r.y()) / r.height())};
        break;
    case OverlayHandle::tilt_angle:
        requested.angle_degrees = reduced_angle(std::atan2(-(point.y() - c.y()), point.x() - c.x()) * 180.0 / std::numbers::pi);
        break;
    case OverlayHandle::tilt_focus: requested.focus_half_width = std::min(distance, 1.0); break;
    case OverlayHandle::tilt_transition: requested.transition_width = clamp_unit(distance - requested.focus_half_width); break;
    default: break;
    }
    return requested;
}

void ZoomableImagePreview::request_center_radius_overlay(NormalizedCenterRadiusOverlay overlay, bool final)
{
    if (center_radius_changed_) {
        center_radius_changed_(clamped_overlay(overlay), final);
    }
}

void ZoomableImagePreview::request_tilt_shift_overlay(NormalizedTiltShiftOverlay overlay, bool final)
{
    if (tilt_shift_changed_) {
        tilt_shift_changed_(clamped_overlay(overlay), final);
    }
}

void ZoomableImagePreview::drag_handle_to(QPointF point)
{
    if (dragging_center_radius()) {
        NormalizedCenterRadiusOverlay const requested = requested_overlay_at(point);
        if (requested == center_radius_drag_) {
            return;
        }
        center_radius_drag_ = requested;
        request_center_radius_overlay(requested, false);
    } else if (dragging_tilt_shift()) {
        NormalizedTiltShiftOverlay const requested = requested_tilt_overlay_at(point);
        if (requested == tilt_shift_drag_) {
            return;
        }
        tilt_shift_drag_ = requested;
        request_tilt_shift_overlay(requested, false);
    }
}

void ZoomableImagePreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPointF const at = event->position();
    OverlayHandle const handle = overlay_handle_at(at);
    if (handle != OverlayHandle::none) {
        dragged_handle_ = handle;
        setFocus(Qt::MouseFocusReason);
        update_interaction_cursor(at);
        publish_overlay_state();
        if (dragging_center_radius() && center_radius_) {
            center_radius_drag_ = *center_radius_;
            center_radius_drag_start_ = *center_radius_;
            request_center_radius_overlay(center_radius_drag_, false);
        } else if (dragging_tilt_shift() && tilt_shift_) {
            tilt_shift_drag_ = *tilt_shift_;
            tilt_shift_drag_start_ = *tilt_shift_;
            request_tilt_shift_overlay(tilt_shift_drag_, false);
        }
        update();
    } else {
        panning_ = true;
        pan_start_pointer_ = at;
        pan_start_offset_ = pan_offset_;
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void ZoomableImagePreview::mouseMoveEvent(QMouseEvent* event)
{
    QPointF const at = event->position();
    if ((event->buttons() & Qt::LeftButton) && dragged_handle_ != OverlayHandle::none) {
        drag_handle_to(at);
        event->accept();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && panning_) {
        pan_offset_ = pan_start_offset_ + (at - pan_start_pointer_);
        clamp_pan();
        publish_state();
        update();
        event->accept();
        return;
    }
    update_interaction_cursor(at);
    QWidget::mouseMoveEvent(event);
}

void ZoomableImagePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QPointF const at = event->position();
    if (dragged_handle_ != OverlayHandle::none) {
        drag_handle_to(at);
        bool const center_radius = dragging_center_radius();
        dragged_handle_ = OverlayHandle::none;
        publish_overlay_state();
        if (center_radius) {
            request_center_radius_overlay(center_radius_drag_, true);
            center_radius_drag_start_.reset();
        } else {
            request_tilt_shift_overlay(tilt_shift_drag_, true);
            tilt_shift_drag_start_.reset();
        }
        update_interaction_cursor(at);
        update();
    } else if (panning_) {
        panning_ = false;
        update_interaction_cursor(at);
    }
    event->accept();
}

void ZoomableImagePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (overlay_handle_at(event->position()) == OverlayHandle::none) {
        if (fit_mode_) {
            zoom_to(1.0, event->position());
        } else {
            zoom_to_fit();
        }
    }
    event->accept();
}

void ZoomableImagePreview::wheelEvent(QWheelEvent* event)
{
    int const delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    zoom_step(delta > 0 ? 1 : -1, event->position());
    event->accept();
}

void ZoomableImagePreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || dragged_handle_ == OverlayHandle::none) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool const center_radius = dragging_center_radius();
    dragged_handle_ = OverlayHandle::none;
    if (center_radius) {
        center_radius_drag_ = center_radius_drag_start_.value_or(center_radius_drag_);
        request_center_radius_overlay(center_radius_drag_, false);
        request_center_radius_overlay(center_radius_drag_, true);
        center_radius_drag_start_.reset();
    } else {
        tilt_shift_drag_ = tilt_shift_drag_start_.value_or(tilt_shift_drag_);
        request_tilt_shift_overlay(tilt_shift_drag_, false);
        request_tilt_shift_overlay(tilt_shift_drag_, true);
        tilt_shift_drag_start_.reset();
    }
    publish_overlay_state();
    update_interaction_cursor(mapFromGlobal(QCursor::pos()));
    update();
    event->accept();
}

void ZoomableImagePreview::leaveEvent(QEvent* event)
{
    if (!panning_ && dragged_handle_ == OverlayHandle::none) {
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::leaveEvent(event);
}

void ZoomableImagePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    clamp_pan();
    publish_state();
}

void ZoomableImagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), preview_background);
    QRectF const visible = visible_rect();
    if (image_.isNull() || visible.isEmpty()) {
        return;
    }
    QRectF const shown = displayed_rect();
    painter.save();
    painter.setClipRect(visible);
    // The checkerboard is fixed to the widget, so panning slides the image over it.
    constexpr int cell = 12;
    int const left = static_cast<int>(std::floor(visible.left() / cell)) * cell;
    int const top = static_cast<int>(std::floor(visible.top() / cell)) * cell;
    int const right = static_cast<int>(std::ceil(visible.right()));
    int const bottom = static_cast<int>(std::ceil(visible.bottom()));
    for (int y = top; y < bottom; y += cell) {
        for (int x = left; x < right; x += cell) {
            bool const even = ((x / cell) + (y / cell)) % 2 == 0;
            painter.fillRect(QRect(x, y, cell, cell), even ? QColor(104, 106, 110) : QColor(78, 80, 84));
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom() < 1.0);
    painter.drawImage(shown, image_);
    painter.restore();
    painter.setPen(QPen(QColor(18, 20, 23), 1));
    painter.drawRect(QRectF(shown.x() - 1, shown.y() - 1, shown.width() + 1, shown.height() + 1));
    draw_center_radius_overlay(painter);
    draw_tilt_shift_overlay(painter);
}

void ZoomableImagePreview::draw_center_radius_overlay(QPainter& painter) const
{
    QRectF const visible = visible_rect();
    if (!center_radius_ || image_.isNull() || visible.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::Antialiasing);
    QPointF const c = overlay_center_point(*center_radius_);
    if (center_radius_->radius) {
        double const radius = overlay_radius_pixels(*center_radius_);
        QPainterPath circle;
        circle.addEllipse(c, radius, radius);
        stroke_twice(painter, circle, 220, 4, Qt::SquareCap);
        QPointF const handle = overlay_radius_handle_point(*center_radius_);
        QPainterPath spoke;
        spoke.moveTo(c);
        spoke.lineTo(handle);
        stroke_twice(painter, spoke, 220, 4, Qt::RoundCap);
        draw_handle(painter, handle, overlay_accent, QPen(overlay_shadow(255), 1.5));
    }
    draw_center_cross(painter, c);
    painter.restore();
}

void ZoomableImagePreview::draw_tilt_shift_overlay(QPainter& painter) const
{
    QRectF const visible = visible_rect();
    if (!tilt_shift_ || image_.isNull() || visible.isEmpty()) {
        return;
    }
    NormalizedTiltShiftOverlay const& o = *tilt_shift_;
    painter.save();
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF const r = displayed_rect();
    double const m = std::min(r.width(), r.height());
    QPointF const c = tilt_center_point(o);
    QPointF const d = tilt_direction(o);
    QPointF const n = tilt_normal(o);
    auto mark = [&](double offset, Qt::PenStyle style) {
        for (int side : {1, -1}) {
            QPointF const middle = c + side * offset * m * n;
            QPainterPath segment;
            segment.moveTo(middle - 26 * d);
            segment.lineTo(middle + 26 * d);
            stroke_twice(painter, segment, 225, 4, Qt::RoundCap, style);
        }
    };
    mark(o.focus_half_width, Qt::SolidLine);
    mark(o.focus_half_width + o.transition_width, Qt::DashLine);
    double const length = std::clamp(0.18 * m, 36.0, 72.0);
    QPainterPath angle_line;
    angle_line.moveTo(c - length * d);
    angle_line.lineTo(c + length * d);
    stroke_twice(painter, angle_line, 225, 4, Qt::RoundCap);
    QPen const outline(overlay_shadow(230), 2);
    draw_handle(painter, tilt_angle_handle_point(o), overlay_accent, outline);
    for (int side : {1, -1}) {
        draw_handle(painter, tilt_focus_handle_point(o, side), overlay_accent, outline);
        QPointF const transition = tilt_transition_handle_point(o, side);
        draw_handle(painter, transition, QColor(31, 33, 37, 225), outline);
        painter.setPen(QPen(overlay_accent, 2));
        painter.drawEllipse(transition, 4.0, 4.0);
    }
    draw_center_cross(painter, c);
    painter.restore();
}

} // namespace velmor::ui
