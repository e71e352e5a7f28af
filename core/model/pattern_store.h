#pragma once

#include "core/pixels/pixel_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

class Layer;
struct LayerStyle;

// One pattern of a document. Every pattern the program creates is RGBA8 with
// straight alpha. Copies share the pixel bytes.
struct PatternResource {
    std::string id; // empty means no pattern
    std::string name;
    PixelBuffer pixels;
    // 0 for a pattern decoded from a Photoshop pattern record; carried along,
    // never interpreted here.
    std::uint32_t origin = 1;
};

// The document's patterns in insertion order, ids unique and non-empty.
struct PatternStore {
    std::vector<PatternResource> patterns;

    bool empty() const { return patterns.empty(); }
    // Valid until the store next changes.
    PatternResource const* find(std::string_view id) const;
    // Appends a copy unless the id is empty or already stored: the stored
    // pixels win even when they differ.
    void adopt(PatternResource const& resource);
};

// Appends the ids the style's pattern overlays and bevel textures name, each
// once, whether or not those effects are enabled.
void collect_referenced_pattern_ids(LayerStyle const& style, std::vector<std::string>& ids);
// Appends copies of the stored patterns that the layer tree's styles name,
// each once, in order of first reference (a group before its children).
void collect_referenced_pattern_resources(Layer const& layer, PatternStore const& store,
                                          std::vector<PatternResource>& out);

// A new random id of UUID look: 36 lower-case hex digits in 8-4-4-4-12 groups.
std::string generate_pattern_uuid();

} // namespace velmor
