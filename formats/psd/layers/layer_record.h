#pragma once

// One layer record of the layer information, as read: the fixed fields, the
// mask data, blending ranges, name and every tagged block kept raw in file
// order, with the blocks this program understands also interpreted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/rect.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/type/type_layer_types.h"
#include "formats/psd/smart_objects/placed_layer_block.h"

namespace velmor::psd {

struct LayerChannelInfo {
    std::int16_t id = 0;      // 0..3 colours, -1 transparency, -2 user mask, -3 real user mask
    std::uint64_t length = 0; // image data bytes including the compression word
};

// The mask data block of a record: the mask rectangle and flags, the mask
// parameters, and the real user mask that a layer with both a vector mask
// and a pixel mask carries beside the vector-rendered one.
struct LayerMaskData {
    Rect rect;
    std::uint8_t default_color = 0;
    std::uint8_t flags = 0; // bit 0 position relative to layer, 1 disabled, 3 rendered from a vector, 4 parameters
    bool has_real_mask = false;
    std::uint8_t real_flags = 0;
    std::uint8_t real_default_color = 0;
    Rect real_rect;
    Bytes parameters; // the parameter flags byte and its values, when flags bit 4 is set
};

struct LayerRecord {
    Rect rect;
    std::vector<LayerChannelInfo> channels;
    Bytes blending_ranges;
    BlendMode blend_mode = BlendMode::normal;
    BlockKey blend_key = make_key("norm"); // as stored, also when no mode here has it
    std::uint8_t opacity = 255;
    std::optional<std::uint8_t> fill_opacity;
    bool visible = true;
    bool clipping = false;
    std::uint8_t flags = 0;
    std::string name;
    bool unnamed = false; // neither a Pascal nor a Unicode name: `name` is the one it is shown under
    std::uint32_t section_divider_type = 0;
    std::optional<LayerMaskData> mask; // set when the record has mask data
    std::vector<UnknownPsdBlock> blocks;
    // Type layer ("TySh" or "tySh"): the text and what its engine data says.
    std::optional<std::string> text;
    std::optional<std::string> text_html;
    std::optional<std::string> text_runs;      // stored form of the style runs
    double text_baseline_shift = 0.0;          // upwards, shared by every style run
    std::optional<std::string> paragraph_runs; // stored form of the paragraph runs
    std::optional<Rect> text_box;              // paragraph text only
    std::optional<std::string> font_name;
    std::optional<int> font_size; // 1..8192
    std::optional<RgbColor> text_color;
    std::optional<bool> text_bold;
    std::optional<bool> text_italic;
    std::optional<int> anti_alias;
    std::optional<std::string> type_block_key; // of the last type block
    bool engine_data_generated = false;        // engine data this program wrote
    bool engine_data_states_leading = false;   // a style run there says how its lines are led
    std::optional<PsdTypeToolGeometry> type_geometry;
    std::uint32_t protection_flags = 0;
    bool mask_hides_effects = false;
    LayerStyle layer_style; // from the effects blocks; global light not yet resolved
    std::vector<std::string> style_warnings; // effects blocks that could not be read
    // The placed-layer block of a smart object, and what became of it.
    std::optional<PlacedLayerBlock> placed_block;
    std::string placed_block_key;
    bool placed_from_descriptor = false;
    bool placed_descriptor_unreadable = false;
};

// Reads one record and leaves the reader at the end of its extra data. A
// damaged tagged block ends the block list; fixed fields that run past the
// data throw std::runtime_error.
LayerRecord read_layer_record(BigEndianReader& reader, bool psb, const CmykColorConverter& converter);

// Interprets one tagged block into the typed fields of the record; keys it
// does not know are only kept. This is where layer-style, placed-layer and
// type-tool readers attach: they find their block by key here.
void interpret_layer_block(LayerRecord& record, const UnknownPsdBlock& block, const CmykColorConverter& converter);

// Every property but identity, name, kind, pixels and children.
void copy_layer_properties(Layer& target, const Layer& source);
// A copy under fresh ids from the document, children cloned in pre-order.
Layer clone_layer_into(Document& document, const Layer& source);

} // namespace velmor::psd
