#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;
class PixelBuffer;

// Gives every pixel whose red, green and blue equal `from` the colour `to`;
// alpha and further channels stay. Nothing happens with fewer than three
// channels or when `from` equals `to`. Returns the Rect of the changed pixels.
Rect remap_exact_color(PixelBuffer& buffer, RgbColor from, RgbColor to);

// Carries a palette entry's edit into the image: remaps the pixels of every
// layer, groups descended into, except adjustment layers and smart objects.
void remap_document_exact_color(Document& document, RgbColor from, RgbColor to);

} // namespace velmor
