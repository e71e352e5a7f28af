#pragma once

// What a layer record asks for that is kept and saved back but not drawn, so
// that the user is told the picture on the canvas is incomplete.

#include <string>
#include <vector>

#include "formats/psd/layers/layer_record.h"

namespace velmor::psd {

// One full sentence per feature, naming the layer; empty when everything the
// record asks for is drawn.
std::vector<std::string> unrendered_feature_notes(const LayerRecord& record);

} // namespace velmor::psd
