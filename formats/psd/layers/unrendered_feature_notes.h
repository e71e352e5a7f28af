#pragma once

// What a layer record asks for that is kept and saved back but not drawn, so
// that the user is told the picture on the canvas is incomplete.

#include <optional>
#include <string>
#include <vector>

#include "formats/psd/layers/layer_record.h"

namespace velmor::psd {

// One full sentence per feature, naming the layer; empty when everything the
// record asks for is drawn.
std::vector<std::string> unrendered_feature_notes(const LayerRecord& record);

// The sentence for a layer whose own shape stroke is on and that layers are
// clipped to: the saving program draws the stroke above them, here it is
// part of the pixels beneath them.
std::optional<std::string> shape_stroke_note(const LayerRecord& record, bool base_of_clipped_layers);

// The sentence for a layer whose adjustment or fill settings are kept and
// written back but not applied, naming the layer and the kind; nothing when
// the record holds no such block.
std::optional<std::string> unapplied_adjustment_note(const LayerRecord& record);

// The sentence for a layer of a CMYK file that blends with a mode other than
// Normal: its colours are converted to RGB as the file is read and blend
// there, where the saving program blends the ink values, so the result may
// differ. Nothing for Normal, pass-through and modes outside the 22, which
// have their own note.
std::optional<std::string> cmyk_blending_note(const LayerRecord& record);

} // namespace velmor::psd
