#pragma once

#include "core/model/layer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// A Photoshop-style warp envelope over a smart object's placement, kept in the
// layer's metadata under "velmor.smart_object.warp".
struct SmartObjectWarp {
    std::string style = "warpNone";
    std::string orientation = "Hrzn";
    double bend = 0.0;
    double horizontal_distortion = 0.0;
    double vertical_distortion = 0.0;
    double top = 0.0; // bounds of the warp in content coordinates
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    std::int32_t u_order = 4;
    std::int32_t v_order = 4;
    std::vector<double> xs; // mesh points in stored order
    std::vector<double> ys; // as long as xs
    bool generated = false; // built from the style, not edited by hand

    friend bool operator==(SmartObjectWarp const&, SmartObjectWarp const&) = default;
};

std::string serialize_smart_object_warp(SmartObjectWarp const& warp);
// No value for missing words, missing numbers or points, or a point count the
// text cannot hold.
std::optional<SmartObjectWarp> parse_smart_object_warp(std::string_view text);
std::optional<SmartObjectWarp> smart_object_warp_from_layer(Layer const& layer);

// x values (left, right, xs) times sx, y values (top, bottom, ys) times sy.
SmartObjectWarp scaled_smart_object_warp(SmartObjectWarp const& warp, double sx, double sy);

} // namespace velmor
