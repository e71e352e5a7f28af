/*
 * Filters a layer's pixels for a preview or a final render and keeps the result inside the
 * selection. Both public forms, one for a single invocation and one for a recipe, wrap their
 * registry calls in lambdas and pass them to one shared template. That template chooses between a
 * render that may grow, a filtered window around the selection, and filtering the whole layer in
 * place. The two checks at the end compare buffers and decide whether a layer may be filtered.
 */
#include "ui/dialogs/filters/filter_preview_pixels.h"

#include "core/model/layer_metadata_flags.h"
#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include <algorithm>

namespace velmor::ui {

namespace {

// The shared road of both forms: `render` filters the whole layer with room
// to grow, `apply` filters a buffer in place, `support` is the filter's reach.
template <class Render, class Apply>
PixelBuffer confined_filter_pixels(PixelBuffer const& source, QRegion const& selection, Rect bounds,
    std::optional<int> support, Render const& render, Apply const& apply, Rect* result_bounds)
{
    // Set first because only the growing render below changes it; every other path returns pixels
    // that cover exactly the layer.
    if (result_bounds != nullptr) {
        *result_bounds = bounds;
    }
    if (selection.isEmpty()) {
        FilterRenderResult rendered = render();
        if (result_bounds != nullptr) {
            *result_bounds = rendered.bounds;
        }
        // A member of a local is not moved implicitly on return, so without the move the buffer
        // would be copied.
        return std::move(rendered.pixels);
    }
    QRegion const clip = region_in_rect(selection, bounds);
    if (clip.isEmpty()) {
        return source;
    }
    PixelBuffer result = source;
    Rect const layer = bounds;
    if (support) {
        QRect const box = clip.boundingRect();
        // For a layer at 10,10 of 200 × 200, a selection box at 50,50 of 20 × 20 and a reach of 5,
        // the window is 30 × 30 at 45,45. The buffer starts at the layer's corner, so the copy is
        // taken from 35,35.
        Rect const window = intersect_rect(
            outset_rect(Rect{box.x(), box.y(), box.width(), box.height()}, *support), layer);
        // A window as large as the layer saves nothing, so that case takes the whole-layer path
        // below.
        if (!window.empty() && !(window == layer)) {
            PixelBuffer part = copy_pixel_rect(source, window.x - bounds.x, window.y - bounds.y, window.width,
                window.height);
            apply(part);
            paste_pixels_at(result, part, window.x - bounds.x, window.y - bounds.y);
            // The margin was there only to feed the filter, and its own pixels were computed
            // without all their neighbours. Restoring the source outside the selection removes
            // them, along with the corners of a selection that is not a rectangle.
            restore_pixels_outside_region(result, source, selection, bounds);
            return result;
        }
    }
    apply(result);
    restore_pixels_outside_region(result, source, selection, bounds);
    return result;
}

} // namespace

PixelBuffer build_filter_preview_pixels(PixelBuffer const& source, QRegion const& selection, Rect bounds,
    FilterRegistry const& registry, FilterPreviewSettings const& settings, FilterProgress const* progress,
    Rect* result_bounds)
{
    if (!settings.preview) {
        if (result_bounds != nullptr) {
            *result_bounds = bounds;
        }
        return source;
    }
    FilterInvocation const& invocation = settings.invocation;
    // Only the selection path uses the reach, so it isn't asked for otherwise. No value means that
    // no window can be cut and the whole layer is filtered.
    std::optional<int> const support =
        selection.isEmpty() ? std::nullopt : registry.translation_invariant_support(invocation);
    return confined_filter_pixels(
        source, selection, bounds, support,
        [&] { return registry.render(invocation, source, bounds, true, progress); },
        [&](PixelBuffer& pixels) { registry.apply(invocation, pixels, progress); }, result_bounds);
}

PixelBuffer build_filter_preview_pixels(PixelBuffer const& source, QRegion const& selection, Rect bounds,
    FilterRegistry const& registry, FilterRecipe const& recipe, FilterProgress const* progress, Rect* result_bounds)
{
    std::optional<int> const support =
        selection.isEmpty() ? std::nullopt : registry.translation_invariant_support(recipe);
    return confined_filter_pixels(
        source, selection, bounds, support,
        [&] { return registry.render(recipe, source, bounds, true, progress, nullptr); },
        [&](PixelBuffer& pixels) { registry.apply(recipe, pixels, progress); }, result_bounds);
}

bool pixel_buffers_equal(PixelBuffer const& a, PixelBuffer const& b)
{
    if (!(a.format() == b.format()) || a.width() != b.width() || a.height() != b.height()
        || a.byte_size() != b.byte_size()) {
        return false;
    }
    // Buffers sharing their bytes are equal without a scan, which makes comparing an unfiltered
    // preview with its source cheap.
    if (a.shares_bytes_with(b) || a.byte_size() == 0) {
        return true;
    }
    auto const left = a.data();
    auto const right = b.data();
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

bool editable_rgb8_layer(Layer const* layer)
{
    // The order matters: the null check guards every later call, and the pixel format is read only
    // once the layer is known to be a pixel layer.
    return layer != nullptr && layer->kind() == LayerKind::pixel && !layer_is_text(*layer)
        && layer->pixels().format().bit_depth == BitDepth::bits_8 && layer->pixels().format().channels >= 3;
}

} // namespace velmor::ui
