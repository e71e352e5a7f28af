/*
 * Turns colours, brush settings and a selection snapshot into the EditOptions that the pixel
 * primitives take. The canvas overload gathers the settings, hands them to the settings overload
 * and then adds the palette snap. The selection callbacks own what they read through shared
 * pointers, whereas the progress tick keeps a bare pointer to the canvas, so the canvas must
 * outlive every use of the returned options.
 */
#include "ui/main_window/commands/command_edit_options.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/helpers/region_lookup.h"

#include <memory>

namespace velmor::ui {

EditOptions command_edit_options(CommandPaintSettings const& settings, CommandSelection const& selection,
    std::function<void()> progress_tick)
{
    EditOptions options;
    options.color = edit_color(settings.primary);
    options.secondary_color = edit_color(settings.secondary);
    options.size = settings.brush_size;
    options.softness = settings.brush_softness;
    options.progress_tick = std::move(progress_tick);
    // Without a selection the bounds, rectangles, test and coverage all keep their EditOptions
    // defaults.
    if (std::optional<Rect> const bounds = selection.bounds()) {
        options.selection_bounds = *bounds;
        if (!selection.has_partial_alpha()) {
            options.selection_rects.reserve(static_cast<std::size_t>(selection.region.rectCount()));
            for (QRect const& rect : selection.region) {
                options.selection_rects.push_back(to_core_rect(rect));
            }
        }
        // The primitives ask for every pixel: the tests must not walk the region.
        auto const lookup = std::make_shared<RegionLookup const>(selection.region);
        // Copies of the options share this one lookup, since copying the lambda copies only the
        // shared pointer.
        options.selection_contains = [lookup](int x, int y) { return lookup->contains(x, y); };
        if (selection.has_partial_alpha()) {
            // The selection is copied because the argument may be a temporary, as it is in the
            // canvas overload. A mask value of 51 gives a coverage of 51 / 255 = 0.2.
            auto const shared = std::make_shared<CommandSelection const>(selection);
            options.selection_coverage
                = [shared](int x, int y) { return static_cast<float>(shared->alpha_at(x, y)) / 255.0f; };
        } else {
            options.selection_coverage = [lookup](int x, int y) { return lookup->contains(x, y) ? 1.0f : 0.0f; };
        }
    }
    return options;
}

EditOptions command_edit_options(CanvasWidget& canvas)
{
    CommandPaintSettings settings;
    settings.primary = canvas.primary_color();
    settings.secondary = canvas.secondary_color();
    settings.brush_size = canvas.brush_size();
    settings.brush_softness = canvas.brush_softness();
    CanvasWidget* target = &canvas;
    EditOptions options = command_edit_options(
        settings, command_selection_of(canvas), [target] { target->tick_processing_operation(); });
    // An indexed document paints only its palette's colours.
    options.palette_snap = canvas.palette_snap_for_edits();
    return options;
}

} // namespace velmor::ui
