#include "ui/dialogs/dialog_image_conversion.h"

#include <algorithm>

namespace velmor::ui {

EditColor edit_color(QColor const& color)
{
    QColor const rgb = color.toRgb();
    return EditColor{static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
        static_cast<std::uint8_t>(rgb.blue()), static_cast<std::uint8_t>(std::max(rgb.alpha(), 1))};
}

QImage qimage_from_pixel_buffer(PixelBuffer const& pixels)
{
    PixelFormat const format = pixels.format();
    bool const usable = !pixels.empty() && format.bit_depth == BitDepth::bits_8
        && (format.channels == 3 || format.channels == 4) && format.color_model == ColorModel::rgb;
    if (!usable) {
        return {};
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    int const channels = format.channels;
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t const* source = pixels.row(y).data();
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* pixel = source + static_cast<std::ptrdiff_t>(x) * channels;
            target[x] = qRgba(pixel[0], pixel[1], pixel[2], channels == 4 ? pixel[3] : 255);
        }
    }
    return image;
}

} // namespace velmor::ui
