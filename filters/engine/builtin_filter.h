#pragma once

#include "filters/engine/filter_types.h"

#include <string_view>
#include <vector>

namespace velmor {

class FilterRegistry;

// One parameterized run of a built-in filter: the normalized invocation, the
// buffer to filter in place and a copy-on-write copy of it taken before any
// pixel changed, which filters read neighbours from and the amount mix fades
// back to.
struct BuiltinFilterRun {
    FilterRegistry const& registry;
    FilterInvocation const& invocation;
    PixelBuffer& pixels;
    PixelBuffer const& unfiltered;
    FilterProgress const* progress;
};

// Which buffers a plain body takes; every plain body refuses depths other
// than 8 bits first.
enum class PlainBodyBuffers {
    rgb,          // three or more channels, not empty; others are left unchanged
    any_channels, // at least one channel: the first min(channels, 3) change
    own_checks,   // the body judges channel count and size itself
};

// How a built-in filter is run: its plain body with fixed settings and its
// parameterized form. Each family of filters lists its own, and the table
// below joins the families, so families are added without touching each other.
struct BuiltinFilterImplementation {
    std::string_view name; // the identifier without "velmor.filters."
    std::string_view display_name;
    PlainBodyBuffers plain_buffers = PlainBodyBuffers::rgb;
    void (*plain)(PixelBuffer&) = nullptr;
    void (*run)(BuiltinFilterRun const&) = nullptr;
};

// Every implemented built-in filter, from all families.
std::vector<BuiltinFilterImplementation> const& builtin_filter_implementations();

// The implementation of a name, or null.
BuiltinFilterImplementation const* find_builtin_filter(std::string_view name);

// The catalogue apply function of every built-in filter: checks the buffer
// (8 bits; fewer than three channels or an empty buffer pass unchanged and
// unreported), keeps the unfiltered copy and runs the filter by identifier.
// std::invalid_argument "Unknown catalogued filter identifier".
void apply_catalogued_filter(
    FilterRegistry const& registry, FilterInvocation const& invocation, PixelBuffer& pixels, FilterProgress const* progress);

// Registers the built-in filters in their fixed order, each with its catalogue
// entry and apply_catalogued_filter as the parameterized form.
void register_builtin_filters(FilterRegistry& registry);

// Runs another built-in filter as a step of a composite: its default
// invocation with the given colours and integer settings, through the registry.
void apply_registered_filter(FilterRegistry const& registry, std::string_view filter_id, RgbColor foreground,
    RgbColor background, std::vector<std::pair<std::string, std::int64_t>> const& settings, PixelBuffer& pixels,
    FilterProgress const* progress);

} // namespace velmor
