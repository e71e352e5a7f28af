/*
 * Translates between filter recipes and smart-filter entries, in both directions. Towards entries,
 * each step is normalized by the registry, matched to a kind by its filter id, and its parameters
 * are checked and packed into that kind's settings. Towards a recipe, the settings are unpacked
 * into parameters and must come through normalization unchanged. Either way the steps keep their
 * order, and one step that does not fit refuses the whole conversion with a sentence for the user,
 * so no partial result is returned.
 */
#include "filters/smart/smart_filter_recipe.h"

#include <cmath>
#include <map>

namespace velmor {
namespace {

// A missing key and a value of the wrong type both give nothing. With integers_too a stored
// integer 3 is read as 3.0; without it only a stored double counts.
std::optional<double> real_value(FilterInvocation const& invocation, char const* key, bool integers_too)
{
    auto const it = invocation.parameters.find(key);
    if (it == invocation.parameters.end()) {
        return std::nullopt;
    }
    if (auto const* d = std::get_if<double>(&it->second)) {
        return *d;
    }
    if (auto const* i = std::get_if<std::int64_t>(&it->second); i && integers_too) {
        return double(*i);
    }
    return std::nullopt;
}

// Doubles are not converted, even whole ones: a stored 3.0 gives nothing.
std::optional<std::int64_t> int_value(FilterInvocation const& invocation, char const* key)
{
    auto const it = invocation.parameters.find(key);
    if (it == invocation.parameters.end()) {
        return std::nullopt;
    }
    if (auto const* i = std::get_if<std::int64_t>(&it->second)) {
        return *i;
    }
    return std::nullopt;
}

// False for a missing value, so callers may dereference v once this has passed. NaN and infinities
// fail too; both ends of the range are included.
bool finite_in(std::optional<double> v, double lo, double hi)
{
    return v && std::isfinite(*v) && *v >= lo && *v <= hi;
}

// Compares in 64 bits, before settings_of narrows the value to 32, so a huge value is turned down
// rather than wrapped into range.
bool int_in(std::optional<std::int64_t> v, std::int64_t lo, std::int64_t hi)
{
    return v && *v >= lo && *v <= hi;
}

SmartFilterConversion refuse(std::string why)
{
    return {{}, std::move(why)};
}

// The settings of a normalized invocation, or nothing when they do not fit.
std::optional<SmartFilterSettings> settings_of(SmartFilterKind kind, FilterInvocation const& in)
{
    // A case that finds its values missing or out of range breaks out to the nullopt at the end.
    // The ranges match those entry_is_valid demands before rendering, so a change here must be
    // made there as well.
    switch (kind) {
    case SmartFilterKind::gaussian_blur: {
        auto const radius = real_value(in, "radius", true);
        if (finite_in(radius, 0.1, 1000.0)) {
            return SmartFilterGaussianBlur{*radius};
        }
        break;
    }
    case SmartFilterKind::high_pass: {
        auto const radius = real_value(in, "radius", true);
        if (finite_in(radius, 0.1, 1000.0)) {
            return SmartFilterHighPass{*radius};
        }
        break;
    }
    case SmartFilterKind::median: {
        auto const radius = real_value(in, "radius", true);
        if (finite_in(radius, 1.0, 500.0)) {
            return SmartFilterMedian{*radius};
        }
        break;
    }
    case SmartFilterKind::dust_and_scratches: {
        auto const radius = int_value(in, "radius");
        auto const threshold = int_value(in, "threshold");
        if (int_in(radius, 1, 100) && int_in(threshold, 0, 255)) {
            return SmartFilterDustAndScratches{std::int32_t(*radius), std::int32_t(*threshold)};
        }
        break;
    }
    case SmartFilterKind::surface_blur: {
        // Unlike the three real radii above, this one must be stored as a double; an integer is
        // refused.
        auto const radius = real_value(in, "radius", false);
        auto const threshold = int_value(in, "threshold");
        if (finite_in(radius, 1.0, 100.0) && int_in(threshold, 2, 255)) {
            return SmartFilterSurfaceBlur{*radius, std::int32_t(*threshold)};
        }
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

SmartFilterEntry smart_filter_entry_of_kind(SmartFilterKind kind)
{
    // What Photoshop stores for each kind: the display name, the class id of
    // the settings record and the numeric filter id (the class id's four
    // characters read big-endian, except for Surface Blur).
    struct Identity {
        char const* name;
        char const* filter_class;
        std::int32_t filter_id;
        SmartFilterSettings settings;
    };
    // Rows must follow the numeric order of SmartFilterKind from 1 to 5, because the lookup below
    // takes row int(kind) - 1.
    static Identity const identities[] = {
        {"Gaussian Blur...", "GsnB", 1198747202, SmartFilterGaussianBlur{}},
        {"High Pass...", "HghP", 1214736464, SmartFilterHighPass{}},
        {"Median...", "Mdn ", 1298427424, SmartFilterMedian{}},
        {"Dust && Scratches...", "DstS", 1148417107, SmartFilterDustAndScratches{}},
        {"Surface Blur...", "surfaceBlur", 854, SmartFilterSurfaceBlur{}},
    };
    SmartFilterEntry entry;
    entry.kind = kind;
    int const index = int(kind);
    // Any other kind is still recorded in the entry, but name, ids and settings stay at their
    // defaults.
    if (index >= 1 && index <= 5) {
        Identity const& identity = identities[index - 1];
        entry.name = identity.name;
        entry.filter_class = identity.filter_class;
        entry.filter_id = identity.filter_id;
        entry.settings = identity.settings;
    }
    return entry;
}

SmartFilterConversion convert_recipe_to_smart_filters(FilterRecipe const& recipe, FilterRegistry const& registry)
{
    if (recipe.entries.empty()) {
        return refuse("The recipe has no filters to turn into smart filters.");
    }
    if (!registry.supports(recipe)) {
        return refuse("The recipe holds a filter or a setting that cannot be run.");
    }
    struct Mapping {
        char const* id;
        SmartFilterKind kind;
    };
    Mapping const mappings[] = {
        {"velmor.filters.gaussian_blur", SmartFilterKind::gaussian_blur},
        {"velmor.filters.high_pass", SmartFilterKind::high_pass},
        {"velmor.filters.median", SmartFilterKind::median},
        {"velmor.filters.dust_and_scratches", SmartFilterKind::dust_and_scratches},
        {"velmor.filters.surface_blur", SmartFilterKind::surface_blur},
    };
    SmartFilterConversion result;
    // Returning from inside this loop drops the entries gathered so far, so a refusal never
    // carries some of them along.
    for (FilterRecipeEntry const& step : recipe.entries) {
        // The id, parameters and colours are taken from the normalized invocation, while the
        // enabled flag, opacity and blend mode come from the step itself.
        std::optional<FilterInvocation> const normalized = registry.normalize(step.invocation);
        if (!normalized) {
            return refuse("The recipe holds a filter or a setting that cannot be run.");
        }
        SmartFilterKind kind = SmartFilterKind::unsupported;
        for (Mapping const& m : mappings) {
            if (normalized->filter_id == m.id) {
                kind = m.kind;
            }
        }
        if (kind == SmartFilterKind::unsupported) {
            FilterDefinition const* definition = registry.find(normalized->filter_id);
            // Without a definition to give a display name, the message shows the filter id.
            std::string const name = definition ? definition->display_name : normalized->filter_id;
            return refuse(name + " cannot become a smart filter: only Gaussian Blur, High Pass, Median, Dust & "
                                 "Scratches and Surface Blur can.");
        }
        std::optional<SmartFilterSettings> settings = settings_of(kind, *normalized);
        if (!settings) {
            return refuse("The recipe holds a setting that a smart filter cannot store.");
        }
        // Supplies the name and ids for the kind; its default settings are replaced below by those
        // of the step.
        SmartFilterEntry entry = smart_filter_entry_of_kind(kind);
        entry.enabled = step.enabled;
        entry.has_options = true;
        entry.opacity = step.opacity;
        entry.blend_mode = step.blend_mode;
        entry.foreground = normalized->foreground;
        entry.background = normalized->background;
        entry.settings = std::move(*settings);
        result.entries.push_back(std::move(entry));
    }
    return result;
}

SmartFilterRecipeConversion convert_smart_filters_to_recipe(
    std::vector<SmartFilterEntry> const& entries, FilterRegistry const& registry)
{
    auto refuse_recipe = [](std::string why) { return SmartFilterRecipeConversion{std::nullopt, std::move(why)}; };
    FilterRecipe recipe;
    for (SmartFilterEntry const& entry : entries) {
        // Stays null when the kind is not handled or when the settings variant holds another
        // kind's type, so the single null check after the switch covers both.
        char const* id = nullptr;
        std::map<std::string, FilterValue> parameters;
        switch (entry.kind) {
        case SmartFilterKind::gaussian_blur:
            // Returns at once and does not look at the enabled flag, so even a switched-off
            // Gaussian Blur refuses the whole stack.
            return refuse_recipe("The smart filter Gaussian Blur cannot become a recipe step: the built-in Gaussian "
                                 "Blur spreads less and would change the look.");
        case SmartFilterKind::high_pass:
            if (auto const* s = std::get_if<SmartFilterHighPass>(&entry.settings)) {
                id = "velmor.filters.high_pass";
                parameters["radius"] = s->radius;
            }
            break;
        case SmartFilterKind::median:
            if (auto const* s = std::get_if<SmartFilterMedian>(&entry.settings)) {
                id = "velmor.filters.median";
                parameters["radius"] = s->radius;
            }
            break;
        case SmartFilterKind::dust_and_scratches:
            if (auto const* s = std::get_if<SmartFilterDustAndScratches>(&entry.settings)) {
                id = "velmor.filters.dust_and_scratches";
                // Stored as a 64-bit integer, the type int_value looks for when a recipe is
                // converted the other way.
                parameters["radius"] = std::int64_t{s->radius};
                parameters["threshold"] = std::int64_t{s->threshold};
            }
            break;
        case SmartFilterKind::surface_blur:
            if (auto const* s = std::get_if<SmartFilterSurfaceBlur>(&entry.settings)) {
                id = "velmor.filters.surface_blur";
                parameters["radius"] = s->radius;
                parameters["threshold"] = std::int64_t{s->threshold};
            }
            break;
        default:
            break;
        }
        if (id == nullptr) {
            return refuse_recipe("A smart filter of this layer is not one this editor can run.");
        }
        FilterInvocation invocation;
        invocation.filter_id = id;
        invocation.parameters = std::move(parameters);
        invocation.foreground = entry.foreground;
        invocation.background = entry.background;
        // Settings outside the catalogue's ranges would be clamped silently;
        // refuse them instead, since the recipe would then look different.
        std::optional<FilterInvocation> normalized = registry.normalize(invocation);
        // Compares the whole parameter map, so a value that normalization changes, adds or drops
        // leads to a refusal.
        if (!normalized || normalized->parameters != invocation.parameters) {
            return refuse_recipe("A smart filter of this layer has settings a recipe cannot hold.");
        }
        recipe.entries.push_back({std::move(*normalized), entry.enabled, entry.opacity, entry.blend_mode});
    }
    // The loop copies opacity and blend mode unchecked; they are tested here, once the whole
    // recipe is put together.
    if (!registry.supports(recipe)) {
        return refuse_recipe("A smart filter of this layer has an opacity or blend mode a recipe cannot hold.");
    }
    return {std::move(recipe), {}};
}

std::optional<std::vector<SmartFilterEntry>> smart_filter_entries_from_recipe(
    FilterRecipe const& recipe, FilterRegistry const& registry)
{
    SmartFilterConversion conversion = convert_recipe_to_smart_filters(recipe, registry);
    // An empty refusal is the mark of success. The reason itself is dropped here, so a caller that
    // wants to show it needs convert_recipe_to_smart_filters.
    if (!conversion.refusal.empty()) {
        return std::nullopt;
    }
    // The explicit move matters because entries is a member of a local object, which a plain
    // return would copy.
    return std::move(conversion.entries);
}

} // namespace velmor
