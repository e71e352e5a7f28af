/*
 * Turns a selection's edge into a region and fills it on a layer, with that region replacing the
 * selection in a by-value copy of the options, so the caller's own stay unchanged.
 */
#include "ui/main_window/commands/stroke_selection_band.h"

#include "core/model/layer_locks.h"
#include "core/paint/fill_rect.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/shell/helpers/region_lookup.h"

#include <memory>

namespace velmor::ui {

QRegion stroke_band(QRegion const& selection, int width, int document_width, int document_height)
{
    return selection_outline_region(selection, width, QRect(0, 0, document_width, document_height));
}

Rect stroke_band_on_layer(Document& document, std::uint64_t layer_id, QRegion const& band, EditOptions options)
{
    if (band.isEmpty()) {
        return {};
    }
    Rect const bounds = to_core_rect(band.boundingRect());
    auto const lookup = std::make_shared<RegionLookup const>(band);
    options.selection_bounds = bounds;
    options.selection_rects.clear();
    // The bounds also cover the band's hollow middle, so this test keeps it unpainted: a 10 by 10
    // selection at width 1 has 100 pixels in bounds, 36 in the band. Copies of the callback share
    // one lookup.
    options.selection_contains = [lookup](int x, int y) { return lookup->contains(x, y); };
    options.selection_coverage = nullptr;
    options.feather = 0.0;
    options.lock_transparent = layer_effectively_locks_transparent_pixels(document.layers(), layer_id);
    return fill_rect(document, layer_id, bounds, options);
}

} // namespace velmor::ui
