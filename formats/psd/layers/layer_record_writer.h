#pragma once

// Flattens the layer tree into the records a layered file stores, and writes
// one record with its generated blocks followed by the kept ones.

#include <optional>
#include <string>
#include <vector>

#include "core/model/layer.h"
#include "formats/psd/layers/channel_data.h"
#include "formats/psd/layers/kept_record_parts.h"
#include "formats/psd/layer_styles/layer_style_blocks.h"

namespace velmor::psd {

enum class EncodedLayerKind : int {
    pixel = 0,
    adjustment = 1,
    group = 2,
    group_end = 3,
};

struct EncodedLayer {
    const Layer* layer = nullptr; // null for a group end
    const Layer* closed_group = nullptr; // a group end's group
    EncodedLayerKind kind = EncodedLayerKind::pixel;
    Rect rect;
    std::vector<EncodedChannel> channels;
    const Bytes* blending_ranges = nullptr;
    std::optional<KeptRenderedMask> rendered_mask; // the file's copy of the layer's vector mask
};

// One record per layer; a group gives its end record, its children and its
// own record. Channels are encoded here (RLE or raw, whichever is smaller).
void append_encoded_layers(const Layer& layer, std::vector<EncodedLayer>& out, bool psb);
// The channels of every record are encoded on up to `threads` threads.
std::vector<EncodedLayer> encode_layer_records(const std::vector<Layer>& layers, bool psb, unsigned threads);

// `light` is the document's global light, against which a layer's kept
// effects blocks are compared with its style to tell whether it was edited.
// Notes that do not stop the save (a smart object whose block could not be
// updated) go to `warnings` when given.
void write_layer_record(BigEndianWriter& writer, const EncodedLayer& record, bool omit_placed_blocks, bool psb,
                        GlobalLight light = {}, std::vector<std::string>* warnings = nullptr);

} // namespace velmor::psd
