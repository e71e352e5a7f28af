#pragma once

#include "core/model/smart_filter_stack.h"
#include "filters/engine/filter_registry.h"

#include <optional>
#include <string>
#include <vector>

namespace velmor {

// A recipe turned into smart-filter entries, or the reason it cannot be: a
// full sentence for the user, empty when the entries are good.
struct SmartFilterConversion {
    std::vector<SmartFilterEntry> entries;
    std::string refusal;
};

// Converts a recipe of Gaussian Blur, High Pass, Median, Dust & Scratches and
// Surface Blur entries, keeping each entry's enabled flag, opacity, mode and
// colours. Any other filter refuses the whole recipe. The four others give
// the same pixels in both forms; the built-in Gaussian Blur is a tent of
// integer radius and becomes the stored Gaussian of that radius, which
// spreads further (the form a file keeps, whose look it then shows). Never
// throws for content it cannot convert.
SmartFilterConversion convert_recipe_to_smart_filters(FilterRecipe const& recipe, FilterRegistry const& registry);

// The entries of convert_recipe_to_smart_filters, or nothing when it refuses.
std::optional<std::vector<SmartFilterEntry>> smart_filter_entries_from_recipe(
    FilterRecipe const& recipe, FilterRegistry const& registry);

// The way back: a recipe of the built-in filters of the same names, with each
// entry's enabled flag, opacity, mode and colours. A stored Gaussian Blur has
// no built-in filter with its pixels and refuses, as do entries this editor
// cannot render. The stack's mask has no place in a recipe and is left out.
struct SmartFilterRecipeConversion {
    std::optional<FilterRecipe> recipe;
    std::string refusal;
};
SmartFilterRecipeConversion convert_smart_filters_to_recipe(
    std::vector<SmartFilterEntry> const& entries, FilterRegistry const& registry);

// An entry of `kind` with Photoshop's name, class id and numeric id, every
// other field at its default.
SmartFilterEntry smart_filter_entry_of_kind(SmartFilterKind kind);

} // namespace velmor
