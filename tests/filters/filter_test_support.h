/*
 * Shared helpers for the filter tests: they build invocations on one common registry, make and
 * read small images, and control the band count. An invocation starts from the registry's defaults
 * and is then overridden by name, while the image helpers produce the same bytes on each run.
 */
#pragma once

#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_registry.h"
#include "filters/engine/row_bands.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velmor::test {

inline FilterRegistry const& builtin_registry()
{
    // Built on first use and then shared by all callers. The lambda fills a local registry so that
    // the static itself can be const.
    static FilterRegistry const registry = [] {
        FilterRegistry r;
        register_builtin_filters(r);
        return r;
    }();
    return registry;
}

inline std::string builtin_id(std::string_view name)
{
    return "velmor.filters." + std::string(name);
}

// An invocation at the catalogue defaults with some integer or real values set.
inline FilterInvocation invocation(std::string_view name, std::initializer_list<std::pair<char const*, FilterValue>> values = {})
{
    FilterInvocation result = builtin_registry().default_invocation(builtin_id(name), {0, 0, 0}, {255, 255, 255});
    for (auto const& [key, value] : values) {
        // Nothing is checked here: a new name is added and a value of the wrong type is stored,
        // which is how tests build unsupported invocations. Integers need std::int64_t, since 2.0
        // is stored as a real.
        result.parameters[key] = value;
    }
    return result;
}

inline PixelBuffer solid(int width, int height, std::array<std::uint8_t, 4> rgba, int channels = 4)
{
    PixelBuffer buffer(width, height, channels == 4 ? PixelFormat::rgba8() : PixelFormat::rgb8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            for (int c = 0; c < channels; ++c) {
                p[c] = rgba[std::size_t(c)];
            }
        }
    }
    return buffer;
}

inline void set_pixel(PixelBuffer& buffer, int x, int y, std::array<std::uint8_t, 4> rgba)
{
    std::uint8_t* p = buffer.pixel(x, y);
    for (int c = 0; c < buffer.format().channels && c < 4; ++c) {
        p[c] = rgba[std::size_t(c)];
    }
}

inline std::array<int, 4> get_pixel(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    // Alpha reads as 255 when the image has no fourth channel. Ints make a failed comparison print
    // numbers instead of characters.
    std::array<int, 4> result{0, 0, 0, 255};
    for (int c = 0; c < buffer.format().channels && c < 4; ++c) {
        result[std::size_t(c)] = p[c];
    }
    return result;
}

// A deterministic busy image: colours and alphas vary per pixel.
inline PixelBuffer pattern(int width, int height, bool with_alpha = true)
{
    PixelBuffer buffer(width, height, with_alpha ? PixelFormat::rgba8() : PixelFormat::rgb8());
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            for (int c = 0; c < buffer.format().channels; ++c) {
                // The unsigned arithmetic wraps by definition, so the sequence is the same
                // everywhere. The top byte is used because the low bits of such a generator repeat
                // quickly. Alpha takes a draw too, so the RGB and RGBA patterns differ in colour.
                state = state * 1664525u + 1013904223u;
                p[c] = std::uint8_t(state >> 24);
            }
        }
    }
    return buffer;
}

inline std::vector<std::uint8_t> bytes(PixelBuffer const& buffer)
{
    auto data = buffer.data();
    return {data.begin(), data.end()};
}

// Restores the automatic band count when a test ends.
struct ScopedThreadCount {
    explicit ScopedThreadCount(int count) { set_filter_thread_count(count); }
    // This sets the automatic count, not the previous one, so a nested scope would also end the
    // outer one's setting.
    ~ScopedThreadCount() { set_filter_thread_count(0); }
};

struct ProgressRecord {
    int done;
    int total;
    FilterProgressStage stage;
    // Lets whole vectors of reports be compared with one EXPECT_EQ.
    friend bool operator==(ProgressRecord const&, ProgressRecord const&) = default;
};

} // namespace velmor::test
