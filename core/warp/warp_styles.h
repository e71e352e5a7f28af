#pragma once

#include "core/warp/warp_mesh.h"

#include <optional>
#include <string_view>

namespace velmor {

// True for exactly the 15 named styles, "warpArc" ... "warpTwist".
bool can_generate_style_warp_mesh(std::string_view style);

// The style's mesh over (0, 0)-(width, height) for a bend of -100..100 (larger
// values are clamped); vertical orientation mirrors the style across the
// diagonal (except "warpTwist"). No mesh for an unknown style or a box that
// is not positive in both directions.
std::optional<WarpMeshGrid> generate_style_warp_mesh(
    std::string_view style, double bend, bool vertical, double width, double height);

} // namespace velmor
