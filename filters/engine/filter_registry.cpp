/*
 * Keeps the filter definitions in a vector and checks invocations against them. Lookups go through
 * a linear search by identifier, and catalogued() narrows it to filters that have a parameterized
 * form. Normalizing starts from the catalogue's defaults and lays the accepted values over them,
 * so whatever passes carries a complete parameter set. Registration must be finished before
 * pointers from find() are kept, because adding a definition can move the stored ones.
 */
#include "filters/engine/filter_registry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmor {

void FilterRegistry::register_filter(FilterDefinition definition)
{
    if (definition.id.empty()) {
        throw std::invalid_argument("Filter identifier cannot be empty");
    }
    if (!definition.apply) {
        throw std::invalid_argument("Filter implementation cannot be empty");
    }
    // find() stops at the first match, so a second definition with the same identifier could never
    // be reached.
    if (find(definition.id) != nullptr) {
        throw std::invalid_argument("Filter identifier is already registered");
    }
    // Growing the vector may reallocate it, which invalidates every pointer and reference handed
    // out earlier.
    definitions_.push_back(std::move(definition));
}

FilterDefinition const* FilterRegistry::find(std::string_view id) const
{
    for (FilterDefinition const& definition : definitions_) {
        if (definition.id == id) {
            return &definition;
        }
    }
    return nullptr;
}

FilterDefinition const* FilterRegistry::catalogued(std::string_view id) const
{
    FilterDefinition const* definition = find(id);
    // A filter with only a plain body is reported like an unknown one, so callers may call
    // catalog.apply on a non-null result without testing it.
    return definition != nullptr && definition->catalog.apply ? definition : nullptr;
}

void FilterRegistry::apply(std::string_view id, PixelBuffer& pixels) const
{
    FilterDefinition const* definition = find(id);
    if (definition == nullptr) {
        throw std::invalid_argument("Unknown filter identifier");
    }
    PixelBuffer working = pixels;
    definition->apply(working);
    pixels = std::move(working);
}

FilterInvocation FilterRegistry::default_invocation(std::string_view id, RgbColor foreground, RgbColor background) const
{
    FilterDefinition const* definition = catalogued(id);
    if (definition == nullptr) {
        throw std::invalid_argument("Unknown or uncatalogued filter identifier");
    }
    FilterInvocation invocation;
    invocation.filter_id = definition->id;
    invocation.schema_version = definition->catalog.version;
    invocation.foreground = foreground;
    invocation.background = background;
    for (FilterParameterSpec const& spec : definition->catalog.parameters) {
        invocation.parameters.emplace(spec.key, spec.default_value); // the first of a repeated key wins
    }
    return invocation;
}

namespace {

// The value checked against its specification and clamped, or nothing when
// it cannot be accepted.
std::optional<FilterValue> accepted_value(FilterParameterSpec const& spec, FilterValue const& value)
{
    // The order of the variant's alternatives must match the order of the enumerators, as the
    // std::get calls below depend on this test. Nothing is converted: an integer given for a real
    // parameter is refused.
    if (value.index() != std::size_t(spec.type)) {
        return std::nullopt;
    }
    switch (spec.type) {
    case FilterParameterType::integer: {
        std::int64_t v = std::get<std::int64_t>(value);
        // Limits outside the 64-bit range would not convert; they cannot bind anyway.
        if (spec.minimum && std::ceil(*spec.minimum) > -9.2e18) {
            // Fractional limits round inwards, so the result stays inside them: a minimum of 0.5
            // gives 1, a maximum of 7.5 gives 7.
            v = std::max(v, std::int64_t(std::ceil(*spec.minimum)));
        }
        if (spec.maximum && std::floor(*spec.maximum) < 9.2e18) {
            v = std::min(v, std::int64_t(std::floor(*spec.maximum)));
        }
        return FilterValue{v};
    }
    case FilterParameterType::real: {
        double v = std::get<double>(value);
        // NaN must be caught here, since it compares false with both limits and would pass through
        // unclamped. An infinity is refused too, not pulled to the nearest limit.
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
        if (spec.minimum && v < *spec.minimum) {
            v = *spec.minimum;
        }
        if (spec.maximum && v > *spec.maximum) {
            v = *spec.maximum;
        }
        return FilterValue{v};
    }
    case FilterParameterType::boolean:
        return value;
    case FilterParameterType::choice: {
        auto const& text = std::get<std::string>(value);
        bool listed = std::any_of(
            spec.choices.begin(), spec.choices.end(), [&](auto const& choice) { return choice.first == text; });
        return listed ? std::optional<FilterValue>(value) : std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<FilterInvocation> FilterRegistry::normalize(FilterInvocation const& invocation) const
{
    FilterDefinition const* definition = catalogued(invocation.filter_id);
    if (definition == nullptr || invocation.schema_version != definition->catalog.version) {
        return std::nullopt;
    }
    FilterInvocation result = default_invocation(definition->id, invocation.foreground, invocation.background);
    // Walking the specifications instead of the given map is what drops unknown keys. A missing
    // key keeps its default.
    for (FilterParameterSpec const& spec : definition->catalog.parameters) {
        auto given = invocation.parameters.find(spec.key);
        if (given == invocation.parameters.end()) {
            continue;
        }
        std::optional<FilterValue> value = accepted_value(spec, given->second);
        // One unacceptable value refuses the whole invocation; it is not replaced by the default.
        if (!value) {
            return std::nullopt;
        }
        result.parameters[spec.key] = std::move(*value);
    }
    return result;
}

bool FilterRegistry::supports(FilterInvocation const& invocation) const
{
    return normalize(invocation).has_value();
}

} // namespace velmor
