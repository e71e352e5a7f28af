#pragma once

#include "core/model/layer.h"
#include "filters/engine/filter_recipe.h"
#include "filters/engine/filter_registry.h"
#include "ui/dialogs/filters/filter_dialog_rows.h"

#include <QRegion>

namespace velmor::ui {

// The pixels a filter (or a recipe) gives a layer whose pixels `source`
// cover `bounds`, confined to the selection (document coordinates; empty
// means none): outside it the source stays. With a selection and a filter of
// bounded reach only the selection's box grown by that reach is filtered.
// Without a selection the result may grow past the layer by the filter's
// margin; `result_bounds` (may be null) receives where the result lies.
// Nothing filtered (preview off, a selection beside the layer) hands back a
// copy sharing the source's bytes. Engine errors and FilterCancelled pass
// through.
PixelBuffer build_filter_preview_pixels(PixelBuffer const& source, QRegion const& selection, Rect bounds,
    FilterRegistry const& registry, FilterPreviewSettings const& settings, FilterProgress const* progress,
    Rect* result_bounds);
PixelBuffer build_filter_preview_pixels(PixelBuffer const& source, QRegion const& selection, Rect bounds,
    FilterRegistry const& registry, FilterRecipe const& recipe, FilterProgress const* progress, Rect* result_bounds);

// Same format, size and bytes.
bool pixel_buffers_equal(PixelBuffer const& a, PixelBuffer const& b);

// A layer a destructive filter may change: an 8-bit RGB or RGBA pixel layer
// that is not a text layer (whose pixels are re-rendered from its text, so a
// filter on them would be lost).
bool editable_rgb8_layer(Layer const* layer);

} // namespace velmor::ui
