#pragma once

// Small helpers the preset-file readers share: numbers out of descriptors
// that never let a NaN or an infinity through, and rounding that cannot
// overflow an integer cast.

#include "formats/psd/descriptors/descriptor.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor::psd {

// A "doub" or "UntF" item, or a "long" item, as double; with `accept_comp`
// also a "comp" item. Nothing when the key is absent, holds another kind or
// holds a NaN or infinite number: such a value counts as absent.
std::optional<double> finite_descriptor_number(DescriptorObject const& object, std::string_view key,
    bool accept_comp = true);

// Rounded to the nearest integer, halves away from zero, then clamped to
// lo..hi. The value must be finite.
std::int64_t rounded_clamped(double value, std::int64_t lo, std::int64_t hi);

// The text of a "TEXT" item, or nothing.
std::optional<std::string_view> descriptor_text(DescriptorObject const& object, std::string_view key);
// The value id of an "enum" item, or nothing.
std::optional<std::string_view> descriptor_enum_value(DescriptorObject const& object, std::string_view key);

// True for well-formed UTF-8: no overlong forms, no surrogate code points,
// nothing above U+10FFFF, no cut sequence.
bool is_well_formed_utf8(std::string_view text);

} // namespace velmor::psd
