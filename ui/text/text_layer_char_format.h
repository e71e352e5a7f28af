#pragma once

// What a text layer's stored styling means for the controls that show it
// while no editor is open on the layer.

#include "core/model/layer.h"

#include <QTextCharFormat>

#include <optional>

namespace velmor::ui {

// The ratio of the shown point size to the layout size: the length of the
// transform's second column for Photoshop-layout text, else 1.
double text_layer_size_display_scale(Layer const& layer);

// The character format of the layer's first character in layout pixels, as
// the editor would hold it at zoom 1; nothing for a layer without text.
std::optional<QTextCharFormat> text_layer_first_char_format(Layer const& layer);

} // namespace velmor::ui
