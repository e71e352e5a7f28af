#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmor::ui {

// A centre point, optionally with a circle: fractions 0..1 of the image's
// width and height, the radius a fraction of half the shorter displayed side.
struct NormalizedCenterRadiusOverlay {
    QPointF center{0.5, 0.5};
    std::optional<double> radius;
};
bool operator==(NormalizedCenterRadiusOverlay const& a, NormalizedCenterRadiusOverlay const& b);

// A sharp band through a centre at an angle (degrees, counter-clockwise on
// screen, −180..180), with its half width and the width of each blur ramp
// as fractions of the shorter displayed side.
struct NormalizedTiltShiftOverlay {
    QPointF center{0.5, 0.5};
    double angle_degrees = 0.0;
    double focus_half_width = 0.1;
    double transition_width = 0.2;
};
bool operator==(NormalizedTiltShiftOverlay const& a, NormalizedTiltShiftOverlay const& b);

// Every overlay that comes in or goes out is clamped: fractions to 0..1, the
// angle reduced into −180..180 (a non-finite angle becomes 0).
NormalizedCenterRadiusOverlay clamped_overlay(NormalizedCenterRadiusOverlay overlay);
NormalizedTiltShiftOverlay clamped_overlay(NormalizedTiltShiftOverlay overlay);

// One image with fit and free zoom, panning by drag, zoom by wheel and double
// click, and two optional on-image editors. It never changes an overlay by
// itself: a drag reports the requested value through the callback (final
// false while it runs, true when it ends) and the owner sets what to show.
// Zoom, pan and overlay geometry are published as dynamic properties
// ("previewZoomPercent", "previewFitMode", "previewPanOffset", "filter...").
class ZoomableImagePreview : public QWidget {
public:
    enum class OverlayHandle { none = 0, center, radius, tilt_center, tilt_angle, tilt_focus, tilt_transition };

    explicit ZoomableImagePreview(QWidget* parent = nullptr);
    ~ZoomableImagePreview() override;

    // A new size returns to fit mode; the same size keeps zoom and pan.
    void set_image(QImage image);
    QImage const& image() const { return image_; }

    double zoom() const;
    double fit_zoom() const;
    bool fit_mode() const { return fit_mode_; }
    void zoom_to_fit();
    // Clamped to 1/16..16; the image point under the anchor (the widget's
    // centre by default) stays under it.
    void zoom_to(double zoom, std::optional<QPointF> anchor = std::nullopt);
    // One preset step in (direction > 0) or out.
    void zoom_step(int direction, std::optional<QPointF> anchor = std::nullopt);
    // Called after every change of zoom or pan, and once at once.
    void set_zoom_changed_callback(std::function<void()> callback);

    void set_center_radius_overlay(std::optional<NormalizedCenterRadiusOverlay> overlay);
    std::optional<NormalizedCenterRadiusOverlay> const& center_radius_overlay() const { return center_radius_; }
    void set_center_radius_changed_callback(std::function<void(NormalizedCenterRadiusOverlay, bool final)> callback);

    void set_tilt_shift_overlay(std::optional<NormalizedTiltShiftOverlay> overlay);
    std::optional<NormalizedTiltShiftOverlay> const& tilt_shift_overlay() const { return tilt_shift_; }
    void set_tilt_shift_changed_callback(std::function<void(NormalizedTiltShiftOverlay, bool final)> callback);

    // Where the image is drawn, in widget coordinates (empty without an image).
    QRectF displayed_rect() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void publish_state();
    void publish_overlay_state();
    void clamp_pan();
    QRectF visible_rect() const;
    void draw_center_radius_overlay(QPainter& painter) const;
    void draw_tilt_shift_overlay(QPainter& painter) const;
    OverlayHandle overlay_handle_at(QPointF point) const;
    OverlayHandle tilt_overlay_handle_at(QPointF point) const;
    void update_interaction_cursor(QPointF point);
    NormalizedCenterRadiusOverlay requested_overlay_at(QPointF point) const;
    NormalizedTiltShiftOverlay requested_tilt_overlay_at(QPointF point) const;
    void request_center_radius_overlay(NormalizedCenterRadiusOverlay overlay, bool final);
    void request_tilt_shift_overlay(NormalizedTiltShiftOverlay overlay, bool final);
    void drag_handle_to(QPointF point);
    bool dragging_center_radius() const;
    bool dragging_tilt_shift() const;

    QPointF overlay_center_point(NormalizedCenterRadiusOverlay const& overlay) const;
    double overlay_radius_pixels(NormalizedCenterRadiusOverlay const& overlay) const;
    QPointF overlay_radius_handle_point(NormalizedCenterRadiusOverlay const& overlay) const;
    QPointF tilt_center_point(NormalizedTiltShiftOverlay const& overlay) const;
    QPointF tilt_angle_handle_point(NormalizedTiltShiftOverlay const& overlay) const;
    QPointF tilt_focus_handle_point(NormalizedTiltShiftOverlay const& overlay, int side) const;
    QPointF tilt_transition_handle_point(NormalizedTiltShiftOverlay const& overlay, int side) const;

    QImage image_;
    QPointF pan_offset_{0, 0};
    QPointF pan_start_pointer_;
    QPointF pan_start_offset_;
    std::function<void()> zoom_changed_;
    std::optional<NormalizedCenterRadiusOverlay> center_radius_;
    NormalizedCenterRadiusOverlay center_radius_drag_;
    std::function<void(NormalizedCenterRadiusOverlay, bool)> center_radius_changed_;
    std::optional<NormalizedCenterRadiusOverlay> center_radius_drag_start_;
    std::optional<NormalizedTiltShiftOverlay> tilt_shift_;
    NormalizedTiltShiftOverlay tilt_shift_drag_;
    std::function<void(NormalizedTiltShiftOverlay, bool)> tilt_shift_changed_;
    std::optional<NormalizedTiltShiftOverlay> tilt_shift_drag_start_;
    double zoom_ = 1.0;
    bool fit_mode_ = true;
    bool panning_ = false;
    OverlayHandle dragged_handle_ = OverlayHandle::none;
};

} // namespace velmor::ui
