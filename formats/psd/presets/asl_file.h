#pragma once

// Photoshop layer-style preset files (.asl): the patterns the styles use,
// then one record per style holding its name and id, its layer effects and
// its blending options as action descriptors.

#include "core/color/cmyk_transform.h"
#include "core/model/layer_style.h"
#include "core/model/pattern_store.h"
#include "core/pixels/blend_if.h"
#include "core/pixels/blend_mode.h"
#include "formats/psd/primitives/big_endian.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmor::psd {

struct AslBlendSettings {
    std::int32_t opacity = 100; // percent
    BlendMode blend_mode = BlendMode::normal;
    LayerBlendIf blend_if;
    std::int32_t fill_opacity = 100; // percent

    friend bool operator==(AslBlendSettings const&, AslBlendSettings const&) = default;
};

struct AslStyle {
    std::string id; // 1..255 bytes; the library uses UUIDs
    std::string name;
    LayerStyle style;
    std::optional<AslBlendSettings> blend;
};

struct AslReadResult {
    std::vector<AslStyle> styles;           // file order
    std::vector<PatternResource> patterns;  // the patterns section, origin 1
    std::vector<std::string> warnings;      // each about one style starts with its label
    // Names of the styles whose satin has its own contour or anti-aliasing: kept in the
    // style and written back, but drawn with the Linear contour.
    std::vector<std::string> styles_with_custom_satin_contours;
};

// Never throws for bad files: `error` is cleared first and set exactly when
// nothing comes back. A damaged style is skipped with a warning; damage after
// the last good style keeps what was read.
std::optional<AslReadResult> read_asl(ByteSpan data, std::string& error, const CmykToRgbTransform* transform);

// The whole file. Errors of the descriptor writer pass through.
Bytes write_asl(std::span<const AslStyle> styles, std::span<const PatternResource> patterns);

} // namespace velmor::psd
