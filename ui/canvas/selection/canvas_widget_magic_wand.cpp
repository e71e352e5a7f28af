#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"
#include "ui/canvas/selection/selection_source.h"

#include <algorithm>
#include <vector>

namespace velmor::ui {

void CanvasWidget::magic_wand_select(QPoint p)
{
    if (!document_contains(p)) {
        return;
    }
    std::optional<QImage> const sampled
        = selection_source_image(selection_tools_.wand_sample_all, tr("Select a pixel layer before using Magic Wand"));
    if (!sampled) {
        return;
    }
    QImage const& source = *sampled;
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
        combine_found_region(banded_region(region_from_mask(state, width, height, min_x, min_y, max_x, max_y)));
    }
    show_status(tr("Magic Wand selected %1 px").arg(count));
    update();
}

std::optional<QImage> CanvasWidget::selection_source_image(bool sample_all, QString const& refusal)
{
    if (sample_all) {
        ensure_render_cache();
        return cache_.image();
    }
    Layer const* layer = active_layer();
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        show_status(refusal);
        return std::nullopt;
    }
    return layer_source_image(*layer, document_->width(), document_->height());
}

void CanvasWidget::combine_found_region(QRegion const& shape)
{
    int const feather = selection_tools_.feather_radius;
    QRect const bounds = shape.boundingRect();
    int const padding = feather_mask_padding(feather);
    QRect const padded
        = bounds.adjusted(-padding, -padding, padding, padding).intersected(QRect(QPoint(0, 0), document_size()));
    if (feather < 1 || padded.isEmpty()) {
        combine_selection_from_region(shape);
        return;
    }
    QImage image(padded.size(), QImage::Format_Grayscale8);
    image.fill(0);
    QImage const hard = hard_mask_from_region(shape, bounds);
    for (int y = 0; y < hard.height(); ++y) {
        std::copy_n(hard.constScanLine(y), hard.width(),
            image.scanLine(y + bounds.top() - padded.top()) + (bounds.left() - padded.left()));
    }
    combine_selection_from_mask(padded, feather_blur_mask(image, feather));
}

} // namespace velmor::ui
