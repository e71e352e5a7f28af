#pragma once

// Colours inside effects descriptors. Photoshop stores each colour in the
// model it was picked in, whatever the document's mode: RGB, CMYK, HSB,
// grayscale or Lab objects all become the RGB the program draws with.

#include "core/pixels/colors.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/descriptors/descriptor.h"

#include <string_view>

namespace velmor::psd {

// The colour object under `key`, or `fallback` when there is none. Objects
// of an unknown class read their "Rd  ", "Grn ", "Bl  " items (0 each when
// absent), as RGB objects do.
RgbColor descriptor_color(DescriptorObject const& object, std::string_view key, CmykColorConverter const& converter,
    RgbColor fallback);

// The colour of one colour object.
RgbColor color_from_descriptor(DescriptorObject const& color, CmykColorConverter const& converter);

// Lab as Photoshop stores it (D50, L 0..100, a and b about -128..127) to sRGB.
RgbColor rgb_from_lab(double l, double a, double b);
// Hue in degrees, saturation and brightness 0..100.
RgbColor rgb_from_hsb(double hue, double saturation, double brightness);

} // namespace velmor::psd
