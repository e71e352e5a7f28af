// Invocations come from saved looks and recipes the user did not write: any
// filter, any keys, any value types and magnitudes, on small buffers of any
// channel count. None may crash, read out of bounds or allocate without
// bound; bad ones are refused with an exception.

#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_registry.h"
#include "filters/engine/row_bands.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

struct Reader {
    std::uint8_t const* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint64_t word()
    {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = (value << 8) | byte();
        }
        return value;
    }
    bool done() const { return at >= size; }
};

velmor::FilterRegistry const& registry()
{
    static velmor::FilterRegistry const r = [] {
        velmor::FilterRegistry result;
        velmor::register_builtin_filters(result);
        velmor::set_filter_thread_count(1);
        return result;
    }();
    return r;
}

velmor::FilterValue value_from(Reader& in)
{
    std::uint64_t bits = in.word();
    switch (in.byte() % 4) {
    case 0:
        return std::int64_t(bits);
    case 1: {
        double real;
        std::memcpy(&real, &bits, sizeof real);
        return real;
    }
    case 2:
        return (bits & 1) != 0;
    default:
        return std::string(1, char(bits));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    velmor::FilterRegistry const& filters = registry();
    Reader in{data, size};
    auto const& definitions = filters.filters();
    velmor::FilterDefinition const& definition = definitions[in.byte() % definitions.size()];
    velmor::FilterInvocation invocation = filters.default_invocation(definition.id, {in.byte(), in.byte(), in.byte()},
        {in.byte(), in.byte(), in.byte()});
    int const width = in.byte() % 17;
    int const height = in.byte() % 17;
    int const channels = 1 + in.byte() % 4;
    while (!in.done() && invocation.parameters.size() < 12) {
        std::uint8_t const pick = in.byte();
        auto const& specs = definition.catalog.parameters;
        std::string key = pick < specs.size() * 40 && !specs.empty() ? specs[pick % specs.size()].key : "unknown";
        invocation.parameters[key] = value_from(in);
    }

    velmor::PixelBuffer pixels(width, height, {velmor::ColorModel::rgb, velmor::BitDepth::bits_8, std::uint16_t(channels)});
    for (auto& byte : pixels.mutable_bytes()) {
        byte = in.byte();
    }
    try {
        velmor::PixelBuffer copy = pixels;
        filters.apply(invocation, copy, nullptr);
        filters.apply(definition.id, copy);
        filters.render(invocation, pixels, velmor::Rect{-3, 5, width, height}, true, nullptr);
        filters.output_margin(invocation, width, height);
    } catch (std::invalid_argument const&) {
    } catch (std::overflow_error const&) {
    }
    filters.translation_invariant_support(invocation);
    filters.scale(invocation, double(in.byte()) / 16.0);
    return 0;
}
