#pragma once

#include "core/model/pattern_store.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace velmor::ui {

// A pattern tiled over the widget, panned by dragging with any button and
// zoomed by the wheel about the pointer, between 6.25 % and 1600 % and never
// beyond a 4,096-pixel zoomed tile. A left double-click resets the view.
// Publishes "previewZoomPercent" (int) and "previewPanOffset" (QPoint).
class PatternPreview : public QWidget {
public:
    explicit PatternPreview(QWidget* parent = nullptr);
    ~PatternPreview() override;

    // Nothing for null or for pixels other than RGBA8. The pan stays.
    void set_pattern(PatternResource const* pattern);
    void set_zoom(double zoom);
    double zoom() const { return zoom_; }
    QPoint pan_offset() const { return pan_; }
    bool has_tile() const { return !tile_.isNull(); }

    static constexpr double smallest_zoom = 0.0625;
    // 16 for an empty tile, else 4096 over its longer side, within 0.0625 .. 16.
    static double largest_zoom(QSize tile);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set_pan(QPoint pan);

    QPixmap tile_;
    QPixmap scaled_tile_;
    double zoom_ = 1.0;
    QPoint pan_;
    QPoint drag_anchor_;
    bool dragging_ = false;
    Qt::MouseButton drag_button_ = Qt::NoButton;
};

} // namespace velmor::ui
