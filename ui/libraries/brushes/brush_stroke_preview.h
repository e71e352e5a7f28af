#pragma once

#include "core/paint/brush_dynamics.h"
#include "core/paint/brush_tip.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace velmor::ui {

// A sample stroke, one sine period, painted with the real brush engine into a
// private document of the widget's size. The jitter seed is fixed, so the same
// settings always show the same stroke.
class BrushStrokePreview : public QWidget {
public:
    explicit BrushStrokePreview(QWidget* parent = nullptr);

    void set_spacing(double spacing);
    void set_dynamics(BrushDynamics const& dynamics, double base_angle_degrees, double base_roundness);
    void set_tip(std::shared_ptr<BrushTip const> tip);
    void render_stroke();

    QImage const& stroke_image() const { return stroke_; }
    // The brush size the last render used (0 when nothing was drawn).
    int stroke_size() const { return stroke_size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<BrushTip const> tip_;
    double spacing_ = 0.25;
    BrushDynamics dynamics_;
    double base_angle_ = 0.0;
    double base_roundness_ = 100.0;
    QImage stroke_;
    int stroke_size_ = 0;
};

} // namespace velmor::ui
