#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace velmor::ui {

inline constexpr double minimum_zoom = 0.05;
inline constexpr double maximum_zoom = 128.0;

// Zoom rules the painting follows: whole widget pixels from 100 %, every
// document pixel a filled rectangle from 800 %, smooth scaling below 100 %.
bool uses_pixel_aligned_view(double zoom);
bool uses_deep_zoom_pixel_renderer(double zoom);
bool uses_smooth_display_scaling(double zoom, bool deep_zoom);
// How many times the display image is halved for this zoom (0 at 100 % and
// above, and for zooms that are not finite positive numbers; at most 24).
int display_mip_level_for_zoom(double zoom);
// Grid spacing stored in 1/32 pixel, in pixels (a stored value below 1 counts as 1).
double grid_cycle_pixels(int cycle);

// Whether VELMOR_ZOOM_TRACE is set; read once per process.
bool zoom_trace_enabled();

// Times one view operation; when tracing is on, a step of 2 ms or more writes
// one "[ZOOMTRACE]" line to standard error as the scope closes.
class ZoomTraceScope {
public:
    ZoomTraceScope(char const* label, double zoom);
    ~ZoomTraceScope();
    ZoomTraceScope(ZoomTraceScope const&) = delete;
    ZoomTraceScope& operator=(ZoomTraceScope const&) = delete;

private:
    char const* label_;
    double zoom_;
    bool enabled_;
    QElapsedTimer timer_;
};

// True when the two values differ by no more than a relative 1e-12 (or an
// absolute 1e-12 when one of them is 0): pan steps below that are no change.
bool view_values_equal(double a, double b);

// The document's placement on screen: widget = document * zoom + pan.
class ViewTransform {
public:
    double zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }
    // Stores the zoom clamped to the zoom limits.
    void set_zoom(double zoom);
    void set_pan(QPointF pan) { pan_ = pan; }

    // Rounded to whole widget pixels, halves away from zero.
    QPoint widget_position(QPoint document) const;
    QPointF widget_position_f(QPointF document) const;
    QPointF document_position_f(QPointF widget) const;
    // The document pixel whose drawn rectangle holds the widget point; from
    // 800 % it follows the rounded pixel edges the deep-zoom drawing uses.
    QPoint document_position(QPoint widget, QSize document_size) const;
    // The rounded widget rectangle, grown by 2 pixels so antialiased edges
    // repaint too.
    QRect widget_rect_for_document_rect(QRect document) const;
    QRectF widget_rect_for_document_rect(QRectF document) const;

    // Multiplies the zoom keeping the document point under `anchor` still.
    // Returns false when the factor is unusable or the zoom barely moved.
    bool zoom_at(QPointF anchor, double factor);
    // The same towards an exact zoom, so that "100 %" is exactly 1 and keeps
    // the pixel-aligned drawing (a factor of 1 / zoom can miss it by an ulp).
    bool zoom_to_at(QPointF anchor, double zoom);
    // Fits the document into the view with a 40-pixel margin and centres it.
    bool fit(QSize document_size, QSize view_size);
    bool center(QSize document_size, QSize view_size);
    // Zooms and centres so that the document rectangle fills the view.
    bool zoom_to_rect(QRect document_rect, QSize document_size, QSize view_size);
    // Keeps the document point at the view's centre there when the view
    // changes size from `old_view` to `new_view`.
    void keep_centre_for_view_size(QSize old_view, QSize new_view);
    // Keeps the document's centre where it was on screen when the document
    // changes size from `old_document` to `new_document`, at the same zoom.
    void keep_centre_for_document_size(QSize old_document, QSize new_document);
    // Keeps at least 10 % of the smaller of the scaled document and the view
    // (and never less than a pixel) inside the view on each axis. Returns
    // whether the pan moved.
    bool constrain_pan(QSize document_size, QSize view_size);

private:
    double zoom_ = 1.0;
    QPointF pan_{40.0, 40.0};
};

} // namespace velmor::ui
