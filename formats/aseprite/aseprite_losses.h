#pragma once

#include "core/model/document.h"

#include <vector>

namespace velmor::aseprite {

// What of a document an Aseprite file cannot keep, so that a save can ask
// first.
enum class Loss {
    adjustment_layers, // left out of the file
    layer_styles,
    clipping,          // clipped layers draw unclipped
    locks,
    group_masks,       // a group has no pixels to carry its mask
    applied_masks,     // a pixel layer's mask goes into its cel's alpha: what it hid is gone
    text_as_pixels,    // text layers are written as their pixels
    resolution,        // the format stores none; readers take 72 ppi
    other_frames,      // only the first frame of the sprite the document came from was opened
    palette_colors,    // opaque paint in a full palette's transparent colour takes the nearest other
};

// The resolution readers give an Aseprite file.
inline constexpr double aseprite_resolution = 72.0;

// The document value the reader stores the sprite's frame count in.
inline constexpr char const* opened_frames_key = "aseprite.frames";

// The frames of the sprite the document was opened from (1 when not read
// from a sprite).
int opened_frame_count(Document const& document);

// Each loss the document has, once, in the order of the enumeration.
std::vector<Loss> losses_of(Document const& document);

} // namespace velmor::aseprite
