#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace velmor::ui {

// The seamless tile view: an image repeated in every direction, nearest
// neighbour, a block of 3 x 3 centred at pan (0, 0), with a faint outline on
// the tile under the view's centre. Drag with any button pans, the wheel
// zooms around the cursor and a left double-click recentres. Publishes its
// state as the properties "panOffset" (QPoint) and "zoomPercent" (int, 0 = fit).
class TileViewWidget : public QWidget {
public:
    explicit TileViewWidget(QWidget* parent);

    QImage const& image() const { return image_; }
    void set_image(QImage image);
    int zoom_percent() const { return zoom_percent_; }
    void set_zoom_percent(int percent);
    QPoint pan() const { return pan_; }

    // Called with the new percent after a wheel zoom.
    std::function<void(int)> zoom_changed;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set_pan(QPoint pan);

    QImage image_;
    // The image premultiplied once, the form the painter draws fastest.
    QImage drawn_image_;
    int zoom_percent_ = 0;
    QPoint pan_;
    QPoint drag_anchor_;
    bool dragging_ = false;
    Qt::MouseButton drag_button_ = Qt::NoButton;
};

} // namespace velmor::ui
