/*
 * Reads filter parameters without ever failing: a missing key, a wrong type or an unusable number
 * gives the caller's fallback. Range limits are left to the caller, which clamps the result
 * itself.
 */
#include "filters/engine/filter_parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace velmor {

namespace {

FilterValue const* find_value(FilterInvocation const& invocation, std::string_view key)
{
    auto it = invocation.parameters.find(std::string(key));
    return it == invocation.parameters.end() ? nullptr : &it->second;
}

} // namespace

int int_parameter(FilterInvocation const& invocation, std::string_view key, int fallback)
{
    FilterValue const* value = find_value(invocation, key);
    if (value == nullptr) {
        return fallback;
    }
    auto const* integer = std::get_if<std::int64_t>(value);
    // A real value is not rounded, so 2.5 gives the fallback, as does an integer too large for
    // int.
    if (integer == nullptr || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return int(*integer);
}

double double_parameter(FilterInvocation const& invocation, std::string_view key, double fallback)
{
    FilterValue const* value = find_value(invocation, key);
    if (value == nullptr) {
        return fallback;
    }
    if (auto const* integer = std::get_if<std::int64_t>(value)) {
        return double(*integer);
    }
    // NaN and infinity are turned away here, so callers can compare and round the result.
    if (auto const* real = std::get_if<double>(value); real != nullptr && std::isfinite(*real)) {
        return *real;
    }
    return fallback;
}

double percent_to_pixels(double percent, int extent)
{
    // 100 percent is the last pixel: 50 percent of 101 pixels gives 50.
    double span = extent < 2 ? 0.0 : double(extent - 1);
    return std::clamp(percent, 0.0, 100.0) * span / 100.0;
}

} // namespace velmor
