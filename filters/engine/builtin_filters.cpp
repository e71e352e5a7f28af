/*
 * Connects the built-in implementations to the registry and runs them. Registration pairs each
 * catalogue name that has an implementation with its parameter description and stores two ways to
 * run it: a plain body without settings and the catalogued apply function, which finds the
 * implementation again from the invocation's identifier. Applying by identifier starts from the
 * registry's defaults, lays the caller's settings over them and hands the result back to the
 * registry.
 */
#include "filters/engine/builtin_filter.h"

#include "filters/engine/filter_catalog.h"
#include "filters/engine/filter_registry.h"

#include <stdexcept>

namespace velmor {

namespace {

bool eight_bit(PixelBuffer const& pixels)
{
    return pixels.format().bit_depth == BitDepth::bits_8;
}

bool rgb_and_not_empty(PixelBuffer const& pixels)
{
    return pixels.format().channels >= 3 && !pixels.empty();
}

} // namespace

void apply_catalogued_filter(
    FilterRegistry const& registry, FilterInvocation const& invocation, PixelBuffer& pixels, FilterProgress const* progress)
{
    if (!eight_bit(pixels)) {
        throw std::invalid_argument("Filter previews support UInt8 buffers only");
    }
    // This return comes before the lookup, so an unknown identifier throws only for a non-empty
    // buffer with three or more channels.
    if (!rgb_and_not_empty(pixels)) {
        return;
    }
    // The copy must be made before the run, because the implementation writes into `pixels` while
    // `unfiltered` keeps the input readable.
    PixelBuffer const unfiltered = pixels;
    std::string_view id = invocation.filter_id;
    BuiltinFilterImplementation const* implementation = nullptr;
    // The identifier must be longer than the prefix; a bare prefix leaves the pointer null and
    // throws below.
    if (id.size() > builtin_filter_prefix.size() && id.substr(0, builtin_filter_prefix.size()) == builtin_filter_prefix) {
        implementation = find_builtin_filter(id.substr(builtin_filter_prefix.size()));
    }
    if (implementation == nullptr || implementation->run == nullptr) {
        throw std::invalid_argument("Unknown catalogued filter identifier");
    }
    implementation->run(BuiltinFilterRun{registry, invocation, pixels, unfiltered, progress});
}

void register_builtin_filters(FilterRegistry& registry)
{
    for (std::string_view name : builtin_filter_names()) {
        BuiltinFilterImplementation const* implementation = find_builtin_filter(name);
        if (implementation == nullptr) {
            continue; // not built yet
        }
        std::string id = std::string(builtin_filter_prefix) + std::string(name);
        FilterDefinition definition;
        definition.id = id;
        definition.display_name = std::string(implementation->display_name);
        // Copied out so that the lambda captures two small values and no pointer to the table
        // entry.
        auto plain = implementation->plain;
        auto buffers = implementation->plain_buffers;
        definition.apply = [plain, buffers](PixelBuffer& pixels) {
            if (!eight_bit(pixels)) {
                throw std::invalid_argument("Starter built-in filters support UInt8 buffers only");
            }
            if (buffers == PlainBodyBuffers::rgb && !rgb_and_not_empty(pixels)) {
                return;
            }
            if (buffers == PlainBodyBuffers::any_channels && (pixels.format().channels < 1 || pixels.empty())) {
                return;
            }
            plain(pixels);
        };
        definition.catalog = builtin_filter_catalog(id);
        // Has to follow the line above, which replaces the whole entry with one whose apply
        // function is empty.
        definition.catalog.apply = apply_catalogued_filter;
        registry.register_filter(std::move(definition));
    }
}

void apply_registered_filter(FilterRegistry const& registry, std::string_view filter_id, RgbColor foreground,
    RgbColor background, std::vector<std::pair<std::string, std::int64_t>> const& settings, PixelBuffer& pixels,
    FilterProgress const* progress)
{
    FilterInvocation invocation = registry.default_invocation(filter_id, foreground, background);
    for (auto const& [key, value] : settings) {
        // Overrides are always stored as integers; double_parameter converts them when a real
        // value is read.
        invocation.parameters[key] = FilterValue{value};
    }
    registry.apply(invocation, pixels, progress);
}

} // namespace velmor
