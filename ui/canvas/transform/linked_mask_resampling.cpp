#include "ui/canvas/transform/linked_mask_resampling.h"

#include "core/model/document.h"
#include "core/model/layer_metadata_flags.h"

#include <algorithm>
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
