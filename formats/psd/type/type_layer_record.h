#pragma once

// Where type layers meet the layer records: the type-tool block of a record
// is read into its text fields, and a built layer gets the text metadata and,
// only when the file stores no pixels for it, placeholder pixels.

#include <string>

#include "core/model/layer.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

inline bool is_type_tool_block_key(const std::string& key)
{
    return key == "TySh" || key == "tySh";
}

// With several type blocks the first that yields a value wins for each
// field, while `type_block_key` names the last one.
void interpret_type_tool_block(LayerRecord& record, const UnknownPsdBlock& block, const CmykColorConverter& converter);

// Six numbers with 17 significant digits, separated by single blanks.
std::string serialize_type_transform(const std::array<double, 6>& transform);

// For a record with text: the preview (kept as stored; placeholder glyphs
// only when the layer has no pixels at all) and every text metadata key.
void apply_type_layer_metadata(Layer& layer, const LayerRecord& record);

} // namespace velmor::psd
