#include "ui/shell/imaging/image_conversion.h"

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
    QImage image(std::max(pixels.width(), 0), std::max(pixels.height(), 0), QImage::Format_RGBA8888);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::transparent);
    PixelFormat const format = pixels.format();
    if (pixels.empty() || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return image;
    }
    int const channels = format.channels;
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t const* source = pixels.row(y).data();
        std::uint8_t* target = image.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* pixel = source + static_cast<std::ptrdiff_t>(x) * channels;
            target[4 * x + 0] = pixel[0];
            target[4 * x + 1] = pixel[1];
            target[4 * x + 2] = pixel[2];
            target[4 * x + 3] = channels >= 4 ? pixel[3] : 255;
        }
    }
    return image;
}

} // namespace velmor::ui
