#pragma once

// The custom-drawn parts of the colour picker. Each holds a non-owning
// pointer to its picker's private state and turns pointer input into calls
// on it.

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <vector>

class QPainter;

namespace velmor::ui {

class VelmorColorPickerPrivate;

// Starts a copy drag of the colour with an 18 x 18 swatch as its picture.
void start_color_drag(QWidget* source, QColor const& color);
// The saturation/value field of a hue: white top left, the pure hue top
// right, black along the bottom. Null when a side is below 1.
QImage saturation_value_image(int hue, QSize size);
void draw_crosshair_marker(QPainter& painter, double x, double y);

// The last field built, kept while the hue and the size stay: a drag over
// the plane or the wheel's square changes neither.
class SaturationValueCache {
public:
    QImage const& image(int hue, QSize size);

private:
    QImage image_;
    int hue_ = -1;
    QSize size_;
};

class PickerPaletteGrid : public QWidget {
public:
    PickerPaletteGrid(VelmorColorPickerPrivate* picker, QWidget* parent);

    std::vector<QColor> const& colors() const { return colors_; }
    void set_colors(std::vector<QColor> colors);
    int selected_swatch() const { return selected_; }
    void set_selected_swatch(int index); // also the property and a repaint
    int hovered_swatch() const { return hovered_; }
    void set_hovered_swatch(int index);

    int cell_size() const;
    int cell_gap() const;
    int columns() const;
    int swatch_at(QPoint point) const; // -1 in gaps and beyond the swatches
    QRect swatch_rect(int index) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VelmorColorPickerPrivate* picker_;
    std::vector<QColor> colors_;
    QPoint press_position_;
    int hovered_ = -1;
    int drag_swatch_ = -1;
    int selected_ = -1;
};

// Minimum height and the "palette..." layout properties, after every change
// of the colours and every resize.
void update_palette_grid_layout(PickerPaletteGrid& grid);

class ColorWellButton : public QPushButton {
public:
    ColorWellButton(VelmorColorPickerPrivate* picker, int index, QWidget* parent);
    int index() const { return index_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VelmorColorPickerPrivate* picker_;
    int index_;
    QPoint press_position_;
};

class ColorPlaneWidget : public QWidget {
public:
    ColorPlaneWidget(VelmorColorPickerPrivate* picker, QWidget* parent);
    QSize sizeHint() const override { return {188, 188}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VelmorColorPickerPrivate* picker_;
    SaturationValueCache field_;
};

class HueSliderWidget : public QWidget {
public:
    HueSliderWidget(VelmorColorPickerPrivate* picker, QWidget* parent);
    QSize sizeHint() const override { return {16, 188}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VelmorColorPickerPrivate* picker_;
};

// The hue ring around a saturation/value square.
struct ColorWheelGeometry {
    double cx = 0;
    double cy = 0;
    double outer_radius = 0;
    double inner_radius = 0;
    QRect square; // in pixels
};
ColorWheelGeometry color_wheel_geometry(QSize size);

class ColorWheelWidget : public QWidget {
public:
    ColorWheelWidget(VelmorColorPickerPrivate* picker, QWidget* parent);
    QSize sizeHint() const override { return {188, 188}; }

    enum DragMode { none = 0, ring = 1, square = 2 };

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply_position(QPoint point);

    VelmorColorPickerPrivate* picker_;
    int drag_mode_ = none;
    SaturationValueCache field_;
    QImage ring_; // the hue ring and its two circles, for the current size
};

class ColorChannelSlider : public QWidget {
public:
    enum Channel { red = 0, green = 1, blue = 2, hue = 3, saturation = 4, value = 5 };
    ColorChannelSlider(VelmorColorPickerPrivate* picker, Channel channel, QWidget* parent);
    QSize sizeHint() const override { return {184, 20}; }
    int maximum() const { return channel_ == hue ? 359 : 255; }
    int current_number() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply_x(int x);

    VelmorColorPickerPrivate* picker_;
    Channel channel_;
};

class ColorPreviewFrame : public QFrame {
public:
    ColorPreviewFrame(VelmorColorPickerPrivate* picker, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VelmorColorPickerPrivate* picker_;
    QPoint press_position_;
};

} // namespace velmor::ui
