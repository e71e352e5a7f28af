#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace velmor {
class Document;
}

namespace velmor::ui {

// The document flattened to RGBA8 whose alpha is the merged coverage: where
// no layer draws the pixel is transparent instead of the flatten's black, so
// palettes counted with an alpha threshold of 1 see only the image's colours.
PixelBuffer flatten_covered_rgba8(Document const& document);

// The same, or nothing when a visible layer is not 8-bit RGB(A) (16 or 32
// bits per channel, or grey), which the 8-bit flatten cannot draw; the
// palette commands refuse with `palette_needs_8bit_layers_message` then.
std::optional<PixelBuffer> try_flatten_covered_rgba8(Document const& document);

inline constexpr char const* palette_needs_8bit_layers_message
    = "Palettes work on 8-bit RGB layers only: convert every visible layer to 8 bits per channel first.";

// The distinct colours of the covered pixels in key order, counting stops
// once more than `limit` were found (the result then holds limit + 1);
// nothing when the document cannot be flattened (see above).
std::optional<std::vector<RgbColor>> distinct_covered_colors(Document const& document, std::size_t limit);

} // namespace velmor::ui
