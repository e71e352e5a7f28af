/*
 * Stores profile bytes in the document's colour state, leaving its colour model and bit depth
 * alone, and answers previews with the given pixels, whatever the spec asks.
 */
#include "core/color/color_manager.h"

#include <stdexcept>
#include <utility>

namespace velmor {

void ColorManager::assign_icc_profile(Document& document, std::vector<std::uint8_t> profile) const
{
    document.color_state().icc_profile = std::move(profile);
}

PixelBuffer ColorManager::preview_rgb8(Document const&, PixelBuffer const& pixels, ColorTransformSpec const&) const
{
    if (pixels.format() != PixelFormat::rgb8()) {
        throw std::invalid_argument("Color preview placeholder currently accepts RGB8 buffers only");
    }
    return pixels;
}

} // namespace velmor
