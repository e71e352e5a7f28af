#pragma once

#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/pixels/colors.h"
#include "core/pixels/rect.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace velmor::ui {

// The fill colour at the Fill tool's opacity (percent): alpha becomes
// round(alpha * opacity / 100), halves away from zero, within 0..255.
EditColor fill_color_with_opacity(QColor const& color, int fill_opacity);
// The soft edge of a fill: softness clamped to 0..100 percent of 50 pixels.
double fill_feather_radius(int fill_softness);

enum class LayerFillRefusal {
    none,
    no_layers,         // nothing selected and no active layer: the command does nothing
    all_locked,        // "Layer pixels are locked."
    all_hidden,        // every unlocked one is hidden: "The layer is hidden. Show it to edit it."
    no_pixel_layer,    // only text, smart objects or non-pixel layers named
};

struct LayerFillPlan {
    LayerFillRefusal refusal = LayerFillRefusal::none;
    std::vector<std::uint64_t> targets; // unlocked, shown plain pixel layers, in the ids' order
};

// Which of the named layers a fill paints: locked and hidden layers among
// others are skipped, text layers and smart objects never painted.
LayerFillPlan plan_layer_fill(Document const& document, std::vector<std::uint64_t> const& ids);

// Fills each target over the selection's bounding rectangle, or over its own
// bounds without a selection, keeping each layer's transparency lock (its own
// or a folder's); returns
// the union of the changed rectangles.
Rect fill_layers(Document& document, std::vector<std::uint64_t> const& targets, EditOptions options);

} // namespace velmor::ui
