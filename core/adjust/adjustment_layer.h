#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/model/layer.h"

#include <optional>

namespace velmor {

// The settings kept in the layer's "velmor.adjustment." metadata; none when
// the type key is missing or unknown. The layer's kind is not consulted.
// Unreadable values fall back to their defaults; nothing here throws.
std::optional<AdjustmentSettings> adjustment_settings_from_layer(Layer const& layer);

// An adjustment layer whose metadata holds readable settings.
bool layer_is_adjustment(Layer const& layer);

// Writes every setting (clamped, curves normalized) into the layer's metadata;
// kind, bounds and pixels stay as they are.
void configure_adjustment_layer(Layer& layer, AdjustmentSettings const& settings);

} // namespace velmor
