/*
 * Turns a smart object's warp into one line of blank-separated text and back, and scales its
 * geometry. The text holds two words, seven numbers, the two orders, a point count, that many x y
 * pairs and an optional closing word. Writer and parser depend on the same field order and have to
 * change together. The parser walks the text with one shared offset and gives up at the first
 * field it cannot read.
 */
#include "core/warp/smart_object_warp.h"

#include "core/model/metadata_numbers.h"
#include "core/model/smart_object_metadata.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmor {
namespace {

std::optional<double> read_number(std::string_view text, std::size_t& at)
{
    return read_finite_metadata_number(text.substr(at), at);
}

std::int32_t integer_part(double value)
{
    return std::int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

void append_number(std::string& text, double value)
{
    text += ' ';
    text += format_metadata_number(value);
}

} // namespace

std::string serialize_smart_object_warp(SmartObjectWarp const& warp)
{
    std::string text = warp.style + ' ' + warp.orientation;
    for (double value : {warp.bend, warp.horizontal_distortion, warp.vertical_distortion, warp.top, warp.left,
             warp.bottom, warp.right}) {
        append_number(text, value);
    }
    text += ' ' + std::to_string(warp.u_order) + ' ' + std::to_string(warp.v_order) + ' '
        + std::to_string(warp.xs.size());
    // The count written is that of xs, so a missing y is written as 0 and a surplus y is dropped;
    // the pairs then always match the count the parser relies on.
    std::size_t const points = std::min(warp.xs.size(), warp.ys.size());
    for (std::size_t i = 0; i < warp.xs.size(); ++i) {
        append_number(text, warp.xs[i]);
        append_number(text, i < points ? warp.ys[i] : 0.0);
    }
    if (warp.generated) {
        text += " generated";
    }
    return text;
}

std::optional<SmartObjectWarp> parse_smart_object_warp(std::string_view text)
{
    std::size_t at = 0;
    std::string_view const style = take_metadata_word(text, at);
    std::string_view const orientation = take_metadata_word(text, at);
    if (style.empty() || orientation.empty()) {
        return std::nullopt;
    }
    SmartObjectWarp warp;
    warp.style = std::string(style);
    warp.orientation = std::string(orientation);
    // Seven values, the two orders and the point count. Top comes before left here, whereas the
    // text warp stores left first.
    double numbers[10];
    for (double& number : numbers) {
        std::optional<double> const value = read_number(text, at);
        if (!value) {
            return std::nullopt;
        }
        number = *value;
    }
    warp.bend = numbers[0];
    warp.horizontal_distortion = numbers[1];
    warp.vertical_distortion = numbers[2];
    warp.top = numbers[3];
    warp.left = numbers[4];
    warp.bottom = numbers[5];
    warp.right = numbers[6];
    warp.u_order = integer_part(numbers[7]);
    warp.v_order = integer_part(numbers[8]);

    // The count comes from the file: refuse one that is not a whole number or
    // that the rest of the text cannot hold (every point needs at least four
    // characters) before reserving anything for it.
    double const count = numbers[9];
    // Integer division rounds down: with 11 characters left at most 2 points pass, as " 0 0" twice
    // takes 8.
    std::size_t const remaining = text.size() - at;
    if (count < 0.0 || count != std::floor(count) || count > double(remaining / 4)) {
        return std::nullopt;
    }
    std::size_t const points = std::size_t(count);
    warp.xs.reserve(points);
    warp.ys.reserve(points);
    for (std::size_t i = 0; i < points; ++i) {
        std::optional<double> const x = read_number(text, at);
        // An x without its y fails the whole parse, so xs and ys end up equally long.
        std::optional<double> const y = x ? read_number(text, at) : std::nullopt;
        if (!y) {
            return std::nullopt;
        }
        warp.xs.push_back(*x);
        warp.ys.push_back(*y);
    }
    // The closing word is optional: when it is absent or different the flag is false and the parse
    // still succeeds.
    warp.generated = take_metadata_word(text, at) == "generated";
    return warp;
}

// A layer without the entry and one whose entry does not parse both give no value; the caller
// cannot tell them apart.
std::optional<SmartObjectWarp> smart_object_warp_from_layer(Layer const& layer)
{
    auto const found = layer.metadata().find(smart_object_warp_key);
    if (found == layer.metadata().end()) {
        return std::nullopt;
    }
    return parse_smart_object_warp(found->second);
}

// Bend, distortions and orders are copied as they are; only the fields in content coordinates
// scale.
SmartObjectWarp scaled_smart_object_warp(SmartObjectWarp const& warp, double sx, double sy)
{
    SmartObjectWarp scaled = warp;
    scaled.left *= sx;
    scaled.right *= sx;
    scaled.top *= sy;
    scaled.bottom *= sy;
    for (double& x : scaled.xs) {
        x *= sx;
    }
    for (double& y : scaled.ys) {
        y *= sy;
    }
    return scaled;
}

} // namespace velmor
