#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <QString>

namespace velmor::ui {

// Questions the window's commands ask before they offer an action.
bool layer_tree_contains_smart_filters(Layer const& layer);
bool layer_tree_contains_smart_object(Layer const& layer);
bool document_contains_smart_objects(Document const& document);
// Pixel and text layers (or anything carrying text metadata).
bool layer_has_rasterizable_content(Layer const& layer);
// Text layers and smart objects.
bool layer_can_rasterize(Layer const& layer);
// A pixel or text layer with a layer style to bake in.
bool layer_can_rasterize_layer_style(Layer const& layer);
// Smart-filter masks are painted as one document-sized plane: both sides
// positive and at most 2^26 pixels.
bool smart_filter_mask_document_editing_supported(int width, int height);
// A smart-filter mask the mask commands can act on: one that is more than
// kept for writing back, has pixels, and fits the document-sized plane.
bool smart_filter_mask_present(Document const& document, Layer const& layer);
// "Levels", "Curves", "Hue/Saturation", "Color Balance", else "Adjustment".
QString localized_adjustment_display_name(AdjustmentKind kind);

} // namespace velmor::ui
