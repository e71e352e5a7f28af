/*
 * Compares two rasters in order of cost: shape and format first, then shared storage or emptiness,
 * and a full byte comparison last.
 */
#include "core/pixels/pixel_buffers_identical.h"

#include <cstring>

namespace velmor {

bool pixel_buffers_identical(PixelBuffer const& a, PixelBuffer const& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()
        || a.byte_size() != b.byte_size()) {
        return false;
    }
    if (a.shares_bytes_with(b) || a.byte_size() == 0) {
        return true;
    }
    return std::memcmp(a.data().data(), b.data().data(), a.byte_size()) == 0;
}

} // namespace velmor
