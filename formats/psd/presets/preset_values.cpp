/*
 * Pulls typed values out of descriptors and checks or limits plain values for the preset readers.
 * The descriptor getters share one pattern: look the key up, test the kind, and return nothing on
 * a mismatch, so callers need not tell an absent item from one of the wrong kind. The rounding and
 * UTF-8 helpers stand alone and keep no state.
 */
#include "formats/psd/presets/preset_values.h"

#include <algorithm>
#include <cmath>

namespace velmor::psd {

std::optional<double> finite_descriptor_number(DescriptorObject const& object, std::string_view key, bool accept_comp)
{
    DescriptorValue const* value = descriptor_value(object, key);
    if (!value) {
        return std::nullopt;
    }
    double number = 0.0;
    switch (value->kind) {
    case DescriptorValueKind::Double:
    case DescriptorValueKind::UnitFloat:
        number = value->double_value;
        break;
    case DescriptorValueKind::Long:
        number = value->long_value;
        break;
    case DescriptorValueKind::Comp:
        if (!accept_comp) {
            return std::nullopt;
        }
        number = static_cast<double>(value->comp_value);
        break;
    default:
        return std::nullopt;
    }
    // Only the floating point kinds can fail here; converted integers are finite.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// With 0..10, 2.5 gives 3 and 12.7 gives 10.
std::int64_t rounded_clamped(double value, std::int64_t lo, std::int64_t hi)
{
    // Clamping first keeps the cast defined for any finite value.
    const double rounded = std::round(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
    // A bound beyond 2^53 can grow when converted to double: 9007199254740995 becomes
    // 9007199254740996. The second clamp brings the result back to hi.
    return std::clamp(static_cast<std::int64_t>(rounded), lo, hi);
}

std::optional<std::string_view> descriptor_text(DescriptorObject const& object, std::string_view key)
{
    DescriptorValue const* value = descriptor_value(object, key);
    if (!value || value->kind != DescriptorValueKind::Text) {
        return std::nullopt;
    }
    // The view borrows the value's text, so it must not outlive the descriptor or a change to it.
    return std::string_view(value->text);
}

std::optional<std::string_view> descriptor_enum_value(DescriptorObject const& object, std::string_view key)
{
    DescriptorValue const* value = descriptor_value(object, key);
    if (!value || value->kind != DescriptorValueKind::Enum) {
        return std::nullopt;
    }
    return std::string_view(value->enum_value);
}

// Decodes each sequence to its code point, then checks the range. Empty text passes, so callers
// that need content test for that themselves.
bool is_well_formed_utf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            // Covers a continuation byte in lead position (0x80 to 0xBF) and leads from 0xF8 up.
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace velmor::psd
