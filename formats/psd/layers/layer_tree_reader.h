#pragma once

// Turns the layer information (records, then every channel's image data)
// into the document's layer tree.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/layer_styles/layer_style_blocks.h"

namespace velmor::psd {

// Metadata keys under which a layer keeps record details the model has no
// field for, so that they survive a round trip.
inline constexpr const char* kept_blend_key = "velmor.psd.blend_key";           // a key outside the 22 modes
inline constexpr const char* kept_blend_key_mode = "velmor.psd.blend_key_mode"; // the mode it was shown as
inline constexpr const char* kept_record_flags = "velmor.psd.record_flags";     // the flags byte
inline constexpr const char* kept_protection_flags = "velmor.psd.protection_flags";
inline constexpr const char* kept_record_origin = "velmor.psd.record_origin";   // "left top x y": the file's and the clamped position
inline constexpr const char* kept_mask_flags = "velmor.psd.mask_flags";
inline constexpr const char* kept_mask_parameters = "velmor.psd.mask_parameters"; // hex
// The name a record that the file left unnamed was shown under: while the
// layer still has it, the record is saved unnamed again.
inline constexpr const char* kept_unnamed = "velmor.psd.unnamed";
// The name of the divider record that closes a group, when it is not the
// usual "</Layer group>".
inline constexpr const char* kept_group_end_name = "velmor.psd.group_end_name";
// On the one layer made from the merged picture of a file without layer
// records: the name it was given. While it still adds nothing to that
// picture, the file is saved without layer records again.
inline constexpr const char* kept_composite_layer = "velmor.psd.composite_layer";

// The flags byte a record gets when the layer kept none: bit 3 says bit 4
// is meaningful.
inline constexpr std::uint8_t default_record_flags = 0x08;

struct LayerInfoContext {
    int width = 0;
    int height = 0;
    std::uint16_t color_mode = 3;
    bool psb = false;
    const CmykToRgbTransform* transform = nullptr;
    std::vector<std::string>* warnings = nullptr;
    unsigned threads = 0; // channel decoding threads; 0 means one per hardware thread
    GlobalLight global_light; // what effects that use global light follow
};

struct LayerInfo {
    std::vector<Layer> layers; // top level, bottom to top, ids 0
    bool merged_transparency = false;
};

// The reader stands at the layer information length.
LayerInfo read_layer_info(BigEndianReader& reader, const LayerInfoContext& context);

// Adds the layers with fresh ids in pre-order, in file order; the last one
// added is the active layer.
void add_layers_to_document(Document& document, const std::vector<Layer>& layers);

// Whether the layer still has the name that `key` kept when it was read
// (kept_unnamed, kept_composite_layer): renamed since, it is saved as named.
bool still_has_kept_name(const Layer& layer, const char* key);

std::string hex_string(ByteSpan bytes);
Bytes bytes_from_hex(const std::string& text);

} // namespace velmor::psd
