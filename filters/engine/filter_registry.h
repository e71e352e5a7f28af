#pragma once

#include "filters/engine/filter_catalog.h"
#include "filters/engine/filter_recipe.h"
#include "filters/engine/filter_types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// One registered filter: a plain body with fixed settings, and the catalogue
// entry that describes its parameters and holds the parameterized form.
struct FilterDefinition {
    std::string id;
    std::string display_name;
    std::function<void(PixelBuffer&)> apply;
    FilterCatalogEntry catalog;
};

// Every filter the program can run, in registration order (the order of the
// Filter menu and the gallery). Filled once on the GUI thread, then only read:
// every const operation may run on any number of threads at once.
//
// Identifiers compare byte for byte: no case folding, no trimming.
//
// Operations that filter a caller's buffer in place filter a copy and hand it
// back only when the whole run succeeded, so a cancellation or an error leaves
// the caller's pixels exactly as they were.
class FilterRegistry {
public:
    // Throws std::invalid_argument for an empty identifier, an empty plain
    // body (checked in that order) or an identifier already registered.
    void register_filter(FilterDefinition definition);

    FilterDefinition const* find(std::string_view id) const;
    std::vector<FilterDefinition> const& filters() const { return definitions_; }

    // Runs the plain body; std::invalid_argument "Unknown filter identifier".
    void apply(std::string_view id, PixelBuffer& pixels) const;

    // Every catalogued parameter at its default, with the given colours.
    // std::invalid_argument "Unknown or uncatalogued filter identifier".
    FilterInvocation default_invocation(std::string_view id, RgbColor foreground, RgbColor background) const;

    // Every catalogued parameter present, of its type and clamped to its
    // limits, unknown keys dropped; empty when the invocation cannot run
    // (unknown or uncatalogued filter, other schema version, a value of the
    // wrong type, a non-finite real, a choice not listed). Never throws.
    std::optional<FilterInvocation> normalize(FilterInvocation const& invocation) const;
    bool supports(FilterInvocation const& invocation) const;

    // Runs the normalized invocation's catalogue apply function on the pixels.
    // std::invalid_argument "Unsupported filter invocation"; errors and
    // FilterCancelled pass through with the pixels untouched.
    void apply(FilterInvocation const& invocation, PixelBuffer& pixels, FilterProgress const* progress) const;

    // Runs the active entries in order, each blended over its input. Every
    // entry is checked first: std::invalid_argument "Unsupported filter recipe".
    void apply(FilterRecipe const& recipe, PixelBuffer& pixels, FilterProgress const* progress) const;
    bool supports(FilterRecipe const& recipe) const;

    // The invocation with its image-sized parameters multiplied by the factor;
    // empty for a factor that is not finite and positive, or on overflow.
    std::optional<FilterInvocation> scale(FilterInvocation const& invocation, double factor) const;
    std::optional<FilterRecipe> scale(FilterRecipe const& recipe, double factor) const;

    // How far the output may reach beyond the input, at least 0.
    int output_margin(FilterInvocation const& invocation, int width, int height) const;
    // The neighbourhood radius that makes filtering a crop exact; empty when
    // the filter has none. For a recipe, the sum over its active entries.
    std::optional<int> translation_invariant_support(FilterInvocation const& invocation) const;
    std::optional<int> translation_invariant_support(FilterRecipe const& recipe) const;

    // Filters a placed source. With expand_bounds, a source with alpha grows
    // by the filter's output margin and the result is trimmed to its visible
    // pixels. The source is only read.
    FilterRenderResult render(FilterInvocation const& invocation, PixelBuffer const& source, Rect bounds,
        bool expand_bounds, FilterProgress const* progress) const;
    FilterRenderResult render(FilterRecipe const& recipe, PixelBuffer const& source, Rect bounds, bool expand_bounds,
        FilterProgress const* progress, FilterRecipeRenderTrace* trace) const;

    // The pixels of `region` (in the coordinates of `bounds`) as a run over
    // the whole source would give them, clipped to the source. A filter with a
    // translation-invariant support filters only the region grown by it; any
    // other filter runs on the whole source. For previews of a part of a
    // large image. std::invalid_argument "Unsupported filter invocation".
    FilterRenderResult render_region(FilterInvocation const& invocation, PixelBuffer const& source, Rect bounds,
        Rect region, FilterProgress const* progress) const;

private:
    FilterDefinition const* catalogued(std::string_view id) const;
    void apply_in_place(FilterRecipe const& recipe, PixelBuffer& pixels, FilterProgress const* progress) const;

    std::vector<FilterDefinition> definitions_;
};

// Blends a step's result (the layer) over the step's input (the base) on the
// union of their bounds: a cross-fade weighted by both alphas and the opacity,
// the layer's colour first blended with the base's by the mode.
FilterRenderResult blend_filter_result(
    FilterRenderResult const& base, FilterRenderResult const& layer, BlendMode mode, double opacity);

} // namespace velmor
