#include "ui/canvas/transform/linked_mask_resampling.h"

#include "core/model/document.h"
#include "core/model/layer_metadata_flags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace velmor::ui {

bool layer_mask_follows_pixels(Layer const& layer)
{
    return layer.mask().has_value() && layer_mask_linked(layer);
}

QImage mask_resampling_source(LayerMask const& mask, Rect area)
{
    QImage image(std::max(area.width, 1), std::max(area.height, 1), QImage::Format_RGBA8888);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    bool const has_pixels = !mask.pixels.empty() && mask.pixels.format() == PixelFormat::gray8();
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = image.scanLine(y);
        std::int64_t const my = std::int64_t(area.y) + y - mask.bounds.y;
        bool const row_inside = has_pixels && my >= 0 && my < mask.pixels.height();
        std::uint8_t const* in = row_inside ? mask.pixels.row(int(my)).data() : nullptr;
        for (int x = 0; x < image.width(); ++x) {
            std::int64_t const mx = std::int64_t(area.x) + x - mask.bounds.x;
            std::uint8_t const value
                = in != nullptr && mx >= 0 && mx < mask.pixels.width() ? in[mx] : mask.default_color;
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = value;
            out[4 * x + 3] = 255;
        }
    }
    return image;
}

namespace {

// The mask's value at a canvas point, bilinear between pixel centres.
double mask_value_at(LayerMask const& mask, double x, double y)
{
    double const fx = x - mask.bounds.x - 0.5;
    double const fy = y - mask.bounds.y - 0.5;
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < -2.0 || fy < -2.0 || fx > mask.bounds.width + 1.0
        || fy > mask.bounds.height + 1.0) {
        return mask.default_color;
    }
    int const x0 = int(std::floor(fx));
    int const y0 = int(std::floor(fy));
    double const tx = fx - x0;
    double const ty = fy - y0;
    bool const has_pixels = !mask.pixels.empty() && mask.pixels.format() == PixelFormat::gray8();
    auto value = [&](int px, int py) -> double {
        if (!has_pixels || px < 0 || py < 0 || px >= mask.pixels.width() || py >= mask.pixels.height()) {
            return mask.default_color;
        }
        return *mask.pixels.pixel(px, py);
    };
    double const top = value(x0, y0) * (1.0 - tx) + value(x0 + 1, y0) * tx;
    double const bottom = value(x0, y0 + 1) * (1.0 - tx) + value(x0 + 1, y0 + 1) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

} // namespace

QImage mask_source_through_grid(LayerMask const& mask, WarpSurfaceGrid const& grid, int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGBA8888);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    int const across = grid.columns - 1;
    int const down = grid.rows - 1;
    bool const usable = across >= 1 && down >= 1
        && grid.xs.size() >= std::size_t(grid.columns) * std::size_t(grid.rows)
        && grid.ys.size() >= std::size_t(grid.columns) * std::size_t(grid.rows);
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            double value = mask.default_color;
            if (usable) {
                // The lattice is regular over the source: the centre's cell
                // and place in it, then the canvas point between its corners.
                double const u = (x + 0.5) / image.width() * across;
                double const v = (y + 0.5) / image.height() * down;
                int const j = std::clamp(int(u), 0, across - 1);
                int const i = std::clamp(int(v), 0, down - 1);
                double const s = u - j;
                double const t = v - i;
                auto at = [&](std::vector<double> const& values, int row, int column) {
                    return values[std::size_t(row) * std::size_t(grid.columns) + std::size_t(column)];
                };
                auto blend = [&](std::vector<double> const& values) {
                    double const top = at(values, i, j) * (1.0 - s) + at(values, i, j + 1) * s;
                    double const bottom = at(values, i + 1, j) * (1.0 - s) + at(values, i + 1, j + 1) * s;
                    return top * (1.0 - t) + bottom * t;
                };
                value = mask_value_at(mask, blend(grid.xs), blend(grid.ys));
            }
            std::uint8_t const byte = std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = byte;
            out[4 * x + 3] = 255;
        }
    }
    return image;
}

LayerMask mask_from_resampled(ResampledImage const& resampled, LayerMask const& original)
{
    LayerMask mask;
    mask.default_color = original.default_color;
    mask.disabled = original.disabled;
    mask.bounds = resampled.placement;
    mask.pixels = PixelBuffer(resampled.placement.width, resampled.placement.height, PixelFormat::gray8());
    QImage const image = resampled.image.format() == QImage::Format_RGBA8888
        ? resampled.image
        : resampled.image.convertToFormat(QImage::Format_RGBA8888);
    int const width = std::min(image.width(), mask.pixels.width());
    int const height = std::min(image.height(), mask.pixels.height());
    int const background = original.default_color;
    for (int y = 0; y < mask.pixels.height(); ++y) {
        std::uint8_t* out = mask.pixels.row(y).data();
        std::uint8_t const* in = y < height ? image.constScanLine(y) : nullptr;
        for (int x = 0; x < mask.pixels.width(); ++x) {
            if (in == nullptr || x >= width) {
                out[x] = std::uint8_t(background);
                continue;
            }
            // Straight gray over the default colour.
            int const alpha = in[4 * x + 3];
            int const value = in[4 * x] * alpha + background * (255 - alpha);
            out[x] = std::uint8_t((value + 127) / 255);
        }
    }
    return mask;
}

Document document_with_layer_mask(Document const& document, unsigned long long layer_id, LayerMask mask)
{
    Document copy = document;
    if (Layer* layer = copy.find_layer(layer_id)) {
        layer->set_mask(std::move(mask));
    }
    return copy;
}

} // namespace velmor::ui
