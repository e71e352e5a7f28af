#pragma once

#include "filters/engine/filter_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmor {

class FilterRegistry;

// Menu and gallery group; the window layer translates the texts.
enum class FilterCategory : std::int32_t {
    other = 0,
    adjustments = 1,
    photo_looks = 2,
    blur = 3,
    sharpen = 4,
    distort = 5,
    noise = 6,
    pixelate = 7,
    stylize = 8,
    render = 9,
};

// The index of the FilterValue alternative a parameter of this type holds.
enum class FilterParameterType : std::int32_t {
    integer = 0,
    real = 1,
    boolean = 2,
    choice = 3,
};

enum class FilterParameterUnit : std::int32_t {
    none = 0,
    percent = 1,
    pixels = 2,
    degrees = 3,
};

// `with_image` marks a length in image pixels, which scaling an invocation to
// another resolution (previews on proxies, thumbnails) multiplies.
enum class FilterParameterScaling : std::int32_t {
    fixed = 0,
    with_image = 1,
};

// What a parameter measures in the image's geometry. Rendering on an enlarged
// canvas moves centres and band widths; the window layer picks controls by it.
enum class FilterParameterRole : std::int32_t {
    none = 0,
    angle = 1,
    center_x = 2,
    center_y = 3,
    radius = 4,
    wave_amplitude = 5,
    wave_wavelength = 6,
    wave_phase = 7,
    focus_half_width = 8,
    transition_width = 9,
};

struct FilterParameterSpec {
    std::string key;
    std::string label;
    std::string object_name;
    FilterParameterType type = FilterParameterType::integer;
    FilterValue default_value = std::int64_t{0};
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> step;
    FilterParameterUnit unit = FilterParameterUnit::none;
    FilterParameterScaling scaling = FilterParameterScaling::fixed;
    std::vector<std::pair<std::string, std::string>> choices;
    FilterParameterRole role = FilterParameterRole::none;
    std::optional<double> slider_minimum;
    std::optional<double> slider_maximum;
};

using FilterApplyFunction =
    std::function<void(FilterRegistry const&, FilterInvocation const&, PixelBuffer&, FilterProgress const*)>;
// Pixels the output may reach beyond the input on every side.
using FilterOutputMarginFunction = std::function<int(FilterInvocation const&, int width, int height)>;
// r such that every output pixel depends only on inputs at most r columns and
// rows away, the same way everywhere: filtering a crop grown by r is exact.
using FilterSupportFunction = std::function<std::optional<int>(FilterInvocation const&)>;

// The catalogue part of one filter. An empty `apply` marks it uncatalogued.
struct FilterCatalogEntry {
    FilterCategory category = FilterCategory::other;
    bool adjustment_only = false;
    std::int32_t version = 1;
    std::vector<FilterParameterSpec> parameters;
    FilterApplyFunction apply;
    FilterOutputMarginFunction output_margin;
    FilterSupportFunction translation_invariant_support;
};

// A fresh entry for one of the built-in identifiers ("velmor.filters." + name),
// with its apply function left empty for registration to fill; the default
// entry for any other string. Stateless, safe from any thread.
FilterCatalogEntry builtin_filter_catalog(std::string_view filter_id);

// The names (without the "velmor.filters." prefix) of the built-in filters, in
// their fixed registration order: the order of the Filter menu and gallery.
std::span<std::string_view const> builtin_filter_names();

inline constexpr std::string_view builtin_filter_prefix = "velmor.filters.";

} // namespace velmor
