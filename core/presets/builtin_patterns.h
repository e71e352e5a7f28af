#pragma once

#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmor {

// A procedural factory pattern; its tile is computed on demand.
struct BuiltinPatternPreset {
    char const* id; // 36 characters, fixed: layer-style presets refer to it
    char const* name;
};

// A photographic factory texture shipped as an image resource.
struct PhotoPatternPreset {
    char const* id;
    char const* name;
    char const* file_name; // under ":/velmor/textures/"
    std::int32_t version;  // the default-set version that introduced the row
};

std::span<BuiltinPatternPreset const> builtin_pattern_presets();
BuiltinPatternPreset const* find_builtin_pattern_preset(std::string_view id);
// The RGBA8 tile of a procedural pattern; 0 x 0 for any other id.
PixelBuffer generate_builtin_pattern_tile(std::string_view id);
// The procedural pattern as a resource; a default resource for any other id.
PatternResource builtin_pattern_resource(std::string_view id);

std::span<PhotoPatternPreset const> photo_pattern_presets();
PhotoPatternPreset const* find_photo_pattern_preset(std::string_view id);
// The photo texture converted to RGBA8, from the application's image
// resources; a default resource (empty id) when the id is unknown or the
// image resource is not part of this build.
PatternResource load_photo_pattern_resource(std::string_view id);

} // namespace velmor
