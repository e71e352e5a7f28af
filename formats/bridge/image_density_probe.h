#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace velmor::formats {

enum class ImageContainer : std::int32_t {
    none = 0,
    png = 1,
    jpeg = 2,
};

struct ImageDensityProbe {
    ImageContainer container = ImageContainer::none;
    // Horizontal and vertical pixels per inch; absent when the file stores
    // none or an unusable one.
    std::optional<std::pair<double, double>> density;
};

// The resolution a PNG (pHYs before the image data) or JPEG (JFIF APP0, or
// Exif IFD0, which wins wherever it stands) stores, read straight from the
// bytes. One forward pass up to the image data; never throws, never reads
// outside the span, allocates nothing.
ImageDensityProbe probe_image_density(std::span<std::uint8_t const> bytes);

} // namespace velmor::formats
