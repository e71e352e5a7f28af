#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_bounds.h"
#include "core/pixels/blend_mode.h"
#include "core/pixels/layer_alpha.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace velmor::ui {

namespace {

// The active layer alone as the wand sees it: straight RGBA with its alpha
// scaled by mask and opacity; blend mode and style play no part.
QImage layer_source_image(Layer const& layer, int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull()) {
        return image;
    }
    image.fill(0);
    PixelBuffer const& pixels = layer.pixels();
    PixelFormat const format = pixels.format();
    if (!layer.visible() || layer.opacity() <= 0.0f || pixels.empty() || format.bit_depth != BitDepth::bits_8
        || format.channels < 3) {
        return image;
    }
    Rect const b = layer.bounds();
    Rect const pb = layer_pixel_bounds(layer);
    QRect const area = QRect(pb.x, pb.y, pb.width, pb.height).intersected(QRect(0, 0, width, height));
    std::size_t const step = bytes_per_pixel(format);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        int const ly = y - b.y;
        if (ly < 0 || ly >= pixels.height()) {
            continue;
        }
        std::uint8_t const* row = pixels.row(ly).data();
        uchar* out = image.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            int const lx = x - b.x;
            if (lx < 0 || lx >= pixels.width()) {
                continue;
            }
            std::uint8_t const* pixel = row + static_cast<std::size_t>(lx) * step;
            float const alpha = (format.channels >= 4 ? pixel[3] / 255.0f : 1.0f) * layer_mask_alpha_at(layer, x, y)
                * layer.opacity();
            if (alpha > 0.0f) {
                out[4 * x + 0] = pixel[0];
                out[4 * x + 1] = pixel[1];
                out[4 * x + 2] = pixel[2];
                out[4 * x + 3] = clamp_byte(alpha * 255.0f);
            }
        }
    }
    return image;
}

} // namespace

void CanvasWidget::magic_wand_select(QPoint p)
{
    if (!document_contains(p)) {
        return;
    }
    QImage source;
    if (selection_tools_.wand_sample_all) {
        ensure_render_cache();
        source = cache_.image();
    } else {
        Layer const* layer = active_layer();
        if (layer == nullptr || layer->kind() != LayerKind::pixel) {
            show_status(tr("Select a pixel layer before using Magic Wand"));
            return;
        }
        source = layer_source_image(*layer, document_->width(), document_->height());
    }
    if (source.isNull() || source.format() != QImage::Format_RGBA8888) {
        return;
    }
    int const width = source.width();
    int const height = source.height();
    if (p.x() >= width || p.y() >= height) {
        return;
    }
    uchar const* reference = source.constScanLine(p.y()) + 4 * p.x();
    int const r0 = reference[0];
    int const g0 = reference[1];
    int const b0 = reference[2];
    int const a0 = reference[3];
    long long const t = selection_tools_.wand_tolerance;
    long long const limit = 4 * t * t;
    auto passes = [&](uchar const* pixel) {
        long long const dr = pixel[0] - r0;
        long long const dg = pixel[1] - g0;
        long long const db = pixel[2] - b0;
        long long const da = pixel[3] - a0;
        return dr * dr + dg * dg + db * db + da * da <= limit;
    };
    std::size_t const total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // One map: 0 unseen, 1 queued or rejected, 2 selected. A pixel is marked
    // when it is pushed, so the stack never holds it twice and stays within
    // the pixel count.
    std::vector<std::uint8_t> state(total, 0);
    long long count = 0;
    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    auto select = [&](int x, int y) {
        state[static_cast<std::size_t>(y) * width + x] = 2;
        ++count;
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    };
    if (selection_tools_.wand_contiguous) {
        std::vector<int> stack;
        stack.reserve(std::min<std::size_t>(total, 1000000));
        stack.push_back(p.y() * width + p.x());
        state[static_cast<std::size_t>(stack.back())] = 1;
        std::size_t pops = 0;
        while (!stack.empty()) {
            if ((++pops & 4095) == 0) {
                tick_processing_operation();
            }
            int const index = stack.back();
            stack.pop_back();
            int const x = index % width;
            int const y = index / width;
            if (!passes(source.constScanLine(y) + 4 * x)) {
                continue;
            }
            select(x, y);
            auto push = [&](int nx, int ny) {
                std::uint8_t& s = state[static_cast<std::size_t>(ny) * width + nx];
                if (s == 0) {
                    s = 1;
                    stack.push_back(ny * width + nx);
                }
            };
            if (x + 1 < width) {
                push(x + 1, y);
            }
            if (x > 0) {
                push(x - 1, y);
            }
            if (y + 1 < height) {
                push(x, y + 1);
            }
            if (y > 0) {
                push(x, y - 1);
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            uchar const* row = source.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (passes(row + 4 * x)) {
                    select(x, y);
                }
            }
            tick_processing_operation();
        }
    }
    if (count == 0) {
        if (selection_tools_.combine_mode != SelectionMode::New) {
            restore_selection_before_edit();
        } else {
            set_selection_from_region(QRegion());
        }
    } else {
        for (std::uint8_t& s : state) {
            s = s == 2 ? 1 : 0;
        }
        QRegion const shape = banded_region(region_from_mask(state, width, height, min_x, min_y, max_x, max_y));
        int const feather = selection_tools_.feather_radius;
        QRect const bounds = shape.boundingRect();
        int const padding = feather_mask_padding(feather);
        QRect const padded = bounds.adjusted(-padding, -padding, padding, padding).intersected(QRect(0, 0, width, height));
        if (feather < 1 || padded.isEmpty()) {
            combine_selection_from_region(shape);
        } else {
            QImage image(padded.size(), QImage::Format_Grayscale8);
            image.fill(0);
            QImage const hard = hard_mask_from_region(shape, bounds);
            for (int y = 0; y < hard.height(); ++y) {
                std::copy_n(hard.constScanLine(y), hard.width(),
                    image.scanLine(y + bounds.top() - padded.top()) + (bounds.left() - padded.left()));
            }
            combine_selection_from_mask(padded, feather_blur_mask(image, feather));
        }
    }
    show_status(tr("Magic Wand selected %1 px").arg(count));
    update();
}

} // namespace velmor::ui
