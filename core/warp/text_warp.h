#pragma once

#include "core/model/layer.h"
#include "core/warp/warp_mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// A "Warp Text" setting of a text layer, kept in its metadata under
// "velmor.text.warp". Values are stored as given; meshes clamp them.
struct TextWarp {
    std::string style = "warpNone";  // one of the 15 style names; "warpNone" or empty: no warp
    std::string orientation = "Hrzn"; // "Vrtc" is vertical, anything else horizontal
    double bend = 0.0;                 // percent
    double horizontal_distortion = 0.0;
    double vertical_distortion = 0.0;
    double left = 0.0; // the warp box, in the text rendering's coordinates
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double baseline = 0.0; // box top to the first baseline; 0 when unknown

    friend bool operator==(TextWarp const&, TextWarp const&) = default;
};

inline constexpr char const* text_warp_metadata_key = "velmor.text.warp";

bool text_warp_is_identity(TextWarp const& warp);

// style, orientation and the eight numbers, separated by single blanks.
std::string serialize_text_warp(TextWarp const& warp);

// No value when the style or orientation word is missing; unreadable or
// missing numbers read as 0 (and after the first unreadable one, all are 0).
std::optional<TextWarp> parse_text_warp(std::string_view text);

std::optional<TextWarp> text_warp_from_layer(Layer const& layer);

// The control mesh over the warp box; none for an identity warp, an unknown
// style or an empty box.
std::optional<WarpMeshGrid> generate_text_warp_mesh(TextWarp const& warp);

// The point of the flat text that the warp carries to `warped`, both in the
// text rendering's coordinates: where a click on the bent text lands in its
// lines. None without a mesh, or when no point of the surface within half
// the box's size around it comes within half a pixel of `warped`.
std::optional<WarpPoint> text_warp_source_point(TextWarp const& warp, WarpPoint warped);

} // namespace velmor
