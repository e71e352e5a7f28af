#pragma once

#include "core/model/layer.h"

namespace velmor::ui {

// Removes everything that makes a layer a text layer: the text metadata keys,
// the kept source block and the preserved type-tool PSD blocks, so merged or
// rasterized pixels are no longer taken for editable text.
void strip_text_layer_data(Layer& layer);

} // namespace velmor::ui
