/*
 * Folds the pixels of an image into one 64-bit number, so that two composites can be compared
 * without keeping either picture.
 */
#include "ui/main_window/stress/stress_composite_checksum.h"

namespace velmor::ui {

std::uint64_t stress_composite_checksum(QImage const& image)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    if (image.isNull() || image.width() == 0) {
        return hash;
    }
    // One fixed format makes equal pixels hash alike whatever the source's channel order.
    QImage const rgba = image.convertToFormat(QImage::Format_RGBA8888);
    int const row_bytes = rgba.width() * 4;
    for (int y = 0; y < rgba.height(); ++y) {
        std::uint8_t const* row = rgba.constScanLine(y);
        for (int i = 0; i < row_bytes; ++i) {
            hash = (hash ^ row[i]) * 0x100000001b3ull;
        }
    }
    return hash;
}

} // namespace velmor::ui
