/*
 * Selects the pixels whose colour is close to a clicked one and folds a found region into the
 * current selection. magic_wand_select gets its pixels from selection_source_image, marks matches
 * in a byte mask while tracking their bounding box, and passes the resulting region to
 * combine_found_region. That last step either combines the hard region directly or turns it into a
 * blurred mask first, depending on the feather radius. The two helpers are not tied to the wand:
 * finish_quick_select_stroke goes through both of them as well.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"
#include "ui/canvas/selection/selection_source.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace velmor::ui {

void CanvasWidget::magic_wand_select(QPoint p)
{
    if (!document_contains(p)) {
        return;
    }
    std::optional<QImage> const sampled = selection_source_image(
        selection_tools_.wand_sample_all, QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a pixel layer before using Magic Wand"));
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
    // The format check above is what makes 4 * x a byte offset and bytes 0 to 3 red, green, blue
    // and alpha.
    uchar const* reference = source.constScanLine(p.y()) + 4 * p.x();
    int const r0 = reference[0];
    int const g0 = reference[1];
    int const b0 = reference[2];
    int const a0 = reference[3];
    long long const t = selection_tools_.wand_tolerance;
    // The squared distance over four channels is held against 4 * t * t, so the root mean square
    // difference per channel may be at most t. With t = 10 the limit is 400: a pixel off by 10 in
    // all four channels passes, and so does one off by 20 in a single channel, but 21 in one
    // channel gives 441 and fails.
    long long const limit = 4 * t * t;
    auto passes = [&](uchar const* pixel) {
        long long const dr = pixel[0] - r0;
        long long const dg = pixel[1] - g0;
        long long const db = pixel[2] - b0;
        long long const da = pixel[3] - a0;
        return dr * dr + dg * dg + db * db + da * da <= limit;
    };
    std::size_t const total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // One byte a pixel: 1 selected. The fill below walks whole runs of a row
    // and keeps only run seeds on its stack, so every pixel is tested a few
    // times at most and the stack stays far below the pixel count; the
    // pixels it selects are exactly the 4-connected passing area.
    std::vector<std::uint8_t> selected(total, 0);
    long long count = 0;
    // The box starts inside out, so the first selected pixel sets all four sides.
    int min_x = width;
    int min_y = height;
    int max_x = -1;
    int max_y = -1;
    auto pixel = [&](int x, int y) { return source.constScanLine(y) + 4 * x; };
    // Pixels already selected count as closed. This is what makes the fill end, since a finished
    // run can never be entered again from its neighbours.
    auto is_open = [&](int x, int y) {
        return selected[static_cast<std::size_t>(y) * width + x] == 0 && passes(pixel(x, y));
    };
    if (selection_tools_.wand_contiguous) {
        std::vector<QPoint> seeds;
        seeds.reserve(1024);
        seeds.push_back(p);
        std::size_t runs = 0;
        while (!seeds.empty()) {
            QPoint const seed = seeds.back();
            seeds.pop_back();
            int const y = seed.y();
            // A seed can be swallowed by a run filled after it was pushed, so it is tested again
            // here; without this its pixels would be counted twice.
            if (!is_open(seed.x(), y)) {
                continue;
            }
            if ((++runs & 255) == 0) {
                tick_processing_operation();
            }
            int left = seed.x();
            int right = seed.x();
            while (left > 0 && is_open(left - 1, y)) {
                --left;
            }
            while (right + 1 < width && is_open(right + 1, y)) {
                ++right;
            }
            // The end of std::fill is exclusive, hence right + 1: left 3 and right 5 set three
            // bytes, matching the count added below.
            std::fill(selected.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width + left),
                selected.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width + right + 1),
                std::uint8_t{1});
            count += right - left + 1;
            min_x = std::min(min_x, left);
            max_x = std::max(max_x, right);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
            for (int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= height) {
                    continue;
                }
                // Pushes one seed for each open stretch next to the run. A run over 2..9 whose
                // neighbour row is open at 2..4 and 7..9 yields seeds at 2 and 7. A stretch
                // reaching past the run needs no care here, because its seed widens both ways when
                // popped.
                int x = left;
                while (x <= right) {
                    if (!is_open(x, ny)) {
                        ++x;
                        continue;
                    }
                    seeds.emplace_back(x, ny);
                    while (x <= right && is_open(x, ny)) {
                        ++x;
                    }
                }
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            uchar const* row = source.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (passes(row + 4 * x)) {
                    selected[static_cast<std::size_t>(y) * width + x] = 1;
                    ++count;
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                    min_y = std::min(min_y, y);
                    max_y = std::max(max_y, y);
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
        combine_found_region(banded_region(region_from_mask(selected, width, height, min_x, min_y, max_x, max_y)));
    }
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Magic Wand selected %1 px").arg(count));
    update();
}

// An empty optional means the refusal has already been shown, so a caller can simply return. An
// image that is returned is not checked here; the wand and Quick Select test it for null and
// format themselves.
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

// The shape has to lie inside the document, since whole rows of its bounds are copied into an
// image that is clipped to the document.
void CanvasWidget::combine_found_region(QRegion const& shape)
{
    int const feather = selection_tools_.feather_radius;
    QRect const bounds = shape.boundingRect();
    int const padding = feather_mask_padding(feather);
    // A blur spreads beyond the shape, so the mask gets a margin, cut off where the document ends.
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
        // The offsets follow from that cut. With a padding of 12, bounds starting at x = 40 are
        // copied to column 12, while bounds starting at x = 5 go to column 5 because the margin
        // stopped at 0.
        std::copy_n(hard.constScanLine(y), hard.width(),
            image.scanLine(y + bounds.top() - padded.top()) + (bounds.left() - padded.left()));
    }
    combine_selection_from_mask(padded, feather_blur_mask(image, feather));
}

} // namespace velmor::ui
