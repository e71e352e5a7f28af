/*
 * Renders a sample stroke into an image whenever an input or the widget's size changes, and paints
 * only that stored image. Each setter stores its value and calls render_stroke(), which drops the
 * old image first, so a tip that cannot be drawn leaves a blank framed box. A paint event
 * therefore never runs the brush engine.
 */
#include "ui/libraries/brushes/brush_stroke_preview.h"

#include "core/model/document.h"
#include "core/paint/brush_paint.h"
#include "core/paint/edit_options.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmor::ui {

BrushStrokePreview::BrushStrokePreview(QWidget* parent)
    : QWidget(parent)
{
}

void BrushStrokePreview::set_spacing(double spacing)
{
    // NaN is tested apart because std::clamp would hand it back unchanged.
    spacing_ = std::isnan(spacing) ? 0.25 : std::clamp(spacing, 0.01, 10.0);
    render_stroke();
}

void BrushStrokePreview::set_dynamics(BrushDynamics const& dynamics, double base_angle_degrees, double base_roundness)
{
    dynamics_ = dynamics;
    base_angle_ = base_angle_degrees;
    base_roundness_ = std::isnan(base_roundness) ? 100.0 : std::clamp(base_roundness, 1.0, 100.0);
    render_stroke();
}

void BrushStrokePreview::set_tip(std::shared_ptr<BrushTip const> tip)
{
    tip_ = std::move(tip);
    render_stroke();
}

void BrushStrokePreview::render_stroke()
{
    // Cleared before the checks, so an early return cannot leave the previous tip's stroke or size
    // showing.
    stroke_ = QImage();
    stroke_size_ = 0;
    if (!tip_ || tip_->width < 1 || tip_->height < 1 || tip_->coverage.empty() || width() < 5 || height() < 5) {
        update();
        return;
    }
    // The canvas is at least 64 x 48 even in a smaller widget; paintEvent then squeezes the image
    // into the widget's rectangle.
    int const w = std::max(width(), 64);
    int const h = std::max(height(), 48);
    Document document(w, h, PixelFormat::rgba8());
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    pixels.clear(0);
    Layer& layer = document.add_pixel_layer("Preview", std::move(pixels));
    unsigned long long const layer_id = layer.id();

    BrushTipMipChain const chain = build_brush_tip_mips(*tip_);
    int size = std::max(tip_->width, tip_->height);
    // The longer side of the tip, held between 8 and half the canvas height. At h = 60, a 100
    // pixel tip is drawn at 30 and a 4 pixel tip at 8.
    size = size < 8 ? 8 : std::min(size, h / 2);
    ScaledBrushTip const scaled = make_scaled_brush_tip(chain, size);
    if (scaled.width < 1 || scaled.height < 1 || scaled.coverage.empty()) {
        update();
        return;
    }

    EditOptions options;
    options.color = EditColor{0, 0, 0, 255};
    options.secondary_color = EditColor{255, 255, 255, 255};
    options.size = size;
    options.softness = 0;
    options.roundness = int(std::lround(base_roundness_));
    options.angle = base_angle_;
    // Only the address is stored, so scaled has to outlive the painting loop.
    options.tip = &scaled;
    options.spacing = spacing_;
    options.dynamics = dynamics_;
    options.dynamics.seed = 1234;

    // Half a brush plus 4 pixels stays free at the ends. With w = 200, h = 60 and size 30, the
    // margin is 19, the run 162 and the amplitude 11.
    double const margin = size / 2 + 4;
    double const y0 = h / 2;
    double const run = w - 2 * margin;
    double const amplitude = std::max(h / 2 - margin, 4.0);
    constexpr int steps = 48;
    constexpr double two_pi = 6.283185307179586;
    BrushTipStrokeState state;
    auto point = [&](int k) {
        // Widget y grows downwards, so subtracting the sine puts the first crest above the middle,
        // at k = 12.
        return std::pair{margin + run * k / steps, y0 - amplitude * std::sin(two_pi * k / steps)};
    };
    // The curve is painted as 48 straight segments, each starting where the last ended. They share
    // one state, which carries the stroke on from segment to segment.
    for (int k = 1; k <= steps; ++k) {
        auto const [xa, ya] = point(k - 1);
        auto const [xb, yb] = point(k);
        paint_brush_segment(document, layer_id, xa, ya, xb, yb, options, false, state);
    }

    Layer const* painted = document.find_layer(layer_id);
    PixelBuffer const& result = painted->pixels();
    QImage image(result.width(), result.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < result.height(); ++y) {
        std::memcpy(image.scanLine(y), result.row(y).data(), std::size_t(result.width()) * 4);
    }
    stroke_ = image;
    stroke_size_ = size;
    update();
}

void BrushStrokePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!stroke_.isNull()) {
        painter.drawImage(QRect(0, 0, width(), height()), stroke_, stroke_.rect());
    }
    painter.setPen(QColor(0, 0, 0, 40));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void BrushStrokePreview::resizeEvent(QResizeEvent*)
{
    render_stroke();
}

} // namespace velmor::ui
