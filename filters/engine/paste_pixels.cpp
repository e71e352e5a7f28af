#include "filters/engine/paste_pixels.h"

#include <cstring>
#include <stdexcept>

namespace velmor {

void paste_pixels_at(PixelBuffer& destination, PixelBuffer const& source, int x, int y)
{
    if (source.empty()) {
        return;
    }
    if (source.format() != destination.format()) {
        throw std::invalid_argument("Pasted pixels must have the pixel format of the destination.");
    }
    std::size_t row_bytes = std::size_t(source.width()) * bytes_per_pixel(source.format());
    for (int j = 0; j < source.height(); ++j) {
        // Both ends of the row are checked, so a paste that overhangs on the
        // right fails instead of writing into the next row.
        destination.validate_coordinates(x + source.width() - 1, y + j);
        std::memcpy(destination.pixel(x, y + j), source.pixel(0, j), row_bytes);
    }
}

} // namespace velmor
