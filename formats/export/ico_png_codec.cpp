#include "formats/export/ico_png_codec.h"

#include <QBuffer>
#include <QImage>

#include <cstring>

namespace velmor::ui {

ico::RgbaImage decode_ico_png(std::span<const std::uint8_t> png)
{
    QImage image;
    if (!image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    ico::RgbaImage out{image.width(), image.height(),
                       std::vector<unsigned char>(static_cast<std::size_t>(image.width()) * image.height() * 4)};
    std::size_t const row_bytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.rgba.data() + y * row_bytes, image.constScanLine(y), row_bytes);
    }
    return out;
}

std::vector<std::uint8_t> encode_ico_png(const ico::RgbaImage& image)
{
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return {};
    }
    QImage const wrapped(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !wrapped.save(&buffer, "PNG", -1)) {
        return {};
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void install_ico_png_codec()
{
    ico::set_png_codec(&decode_ico_png, &encode_ico_png);
}

} // namespace velmor::ui
