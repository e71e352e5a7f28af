#pragma once

// Between a layer's kept tagged blocks and its LayerStyle. On reading, the
// effects blocks ("lmfx", "lfx2", "lfxs", "lrFX", "vmFX") become the style;
// the blocks stay kept as they are. On writing, the kept effects blocks go
// back verbatim while the style is still what they give, and are replaced
// together by one regenerated "lfx2" block once it was edited, so that no
// stale block overrides the edit when the file is reopened.

#include "core/model/layer.h"
#include "core/model/layer_style.h"
#include "formats/psd/composite_image.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::psd {

// The document-wide angle and altitude that effects using global light
// follow (image resources 1037 and 1049).
struct GlobalLight {
    float angle = 120.0f;
    float altitude = 30.0f;
};

// Resources 1037 (angle) and 1049 (altitude) of an image-resources section,
// each a signed 32-bit number; 120 and 30 where one is absent or short.
GlobalLight global_light_from_image_resources(ByteSpan section);

// True for the keys of blocks that carry a layer's effects.
bool is_layer_effects_block_key(std::string_view key);

// The style of a layer whose kept blocks are `blocks`, in file order; empty
// when none of them carries effects. An "lmfx" block gives the whole style
// and silences the others; "lfx2" and "lfxs" fill the effect lists still
// empty; "lrFX", the legacy copy, fills only what none of them gave,
// wherever it stands; a readable "vmFX" block replaces the whole style.
// Global light is resolved. A block that cannot be read changes nothing and
// adds a warning naming the layer ("vmFX" adds none).
std::optional<LayerStyle> layer_style_from_psd_blocks(std::span<UnknownPsdBlock const> blocks,
    CmykColorConverter const& converter, GlobalLight light, std::string_view layer_name,
    std::vector<std::string>* warnings);
// The same, with the effects that use global light left as the blocks say:
// what one layer record holds before the document's light is known.
std::optional<LayerStyle> read_layer_style_blocks(std::span<UnknownPsdBlock const> blocks,
    CmykColorConverter const& converter, std::string_view layer_name, std::vector<std::string>* warnings);

// The blocks to write for a layer whose kept blocks are `kept` and whose
// style is `style`: `kept` unchanged while the style is what its standard
// effects blocks give; otherwise one new "lfx2" block in the place of the
// first of them (or at the end) and the others dropped. A "vmFX" block stays
// as read while the style is what the blocks give with it, and is dropped
// otherwise. A style without effects on a layer without effects blocks adds
// nothing.
std::vector<UnknownPsdBlock> psd_blocks_with_layer_style(std::span<UnknownPsdBlock const> kept,
    LayerStyle const& style, GlobalLight light);

} // namespace velmor::psd
