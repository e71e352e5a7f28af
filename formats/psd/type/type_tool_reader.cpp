/*
 * Pulls text, style values and geometry out of the raw bytes of a type-tool block in two
 * independent ways. Text, font size, anti-alias setting and box bounds come from scanning the
 * whole block for engine keys, so they need no readable header. Transform, rectangles and warp
 * come from a sequential read of header, text descriptor and warp descriptor, where a failed read
 * surfaces as an exception that the extract functions turn into an empty or reduced result. No
 * state is kept between calls; each parses the bytes again.
 */
#include "formats/psd/type/type_tool_reader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/type/engine_data_scan.h"

namespace velmor::psd {

namespace {

// The fixed header, the transform and the text descriptor.
struct TypeToolHeader {
    std::array<double, 6> transform{};
    DescriptorObject text;
};

// Reads 2 + 48 + 2 + 4 = 56 bytes ahead of the descriptor, which is why callers turn away blocks
// of 55 bytes or fewer. The result is set whenever the function returns; failure leaves by
// exception, so calls belong inside a try block. The reader then stands right behind the text
// descriptor, where the warp part begins.
std::optional<TypeToolHeader> read_type_tool_header(BigEndianReader& reader)
{
    TypeToolHeader header;
    reader.read_u16();
    for (double& value : header.transform) {
        value = read_f64(reader);
    }
    reader.read_u16();
    reader.read_u32();
    header.text = read_descriptor(reader);
    return header;
}

// A missing right or bottom edge takes the value of the opposite edge, giving an empty extent
// instead of a negative one. A single non-finite edge rejects the whole rectangle.
std::optional<PsdTextBoundsD> descriptor_bounds(const DescriptorObject& text, std::string_view key)
{
    const DescriptorObject* object = descriptor_object(text, key);
    if (!object) {
        return std::nullopt;
    }
    PsdTextBoundsD bounds;
    bounds.left = descriptor_number(*object, "Left", 0.0);
    bounds.top = descriptor_number(*object, "Top ", 0.0);
    bounds.right = descriptor_number(*object, "Rght", bounds.left);
    bounds.bottom = descriptor_number(*object, "Btom", bounds.top);
    if (!std::isfinite(bounds.left) || !std::isfinite(bounds.top) || !std::isfinite(bounds.right) ||
        !std::isfinite(bounds.bottom)) {
        return std::nullopt;
    }
    return bounds;
}

std::string descriptor_enum_value(const DescriptorObject& object, std::string_view key, std::string fallback)
{
    const DescriptorValue* value = descriptor_value(object, key);
    if (value && value->kind == DescriptorValueKind::Enum) {
        return value->enum_value;
    }
    return fallback;
}

// Position and size are rounded separately: edges 0.5 and 10.4 give x 1 and width 10. A NaN width
// becomes 0 in std::max and is rejected with the empty boxes. The limit of 2^30 keeps the casts to
// int in range.
std::optional<Rect> box_from_bounds(const PsdTextBoundsD& bounds)
{
    const double width = std::max(0.0, std::round(bounds.right - bounds.left));
    const double height = std::max(0.0, std::round(bounds.bottom - bounds.top));
    if (!(width > 0.0 && height > 0.0) || !std::isfinite(bounds.left) || !std::isfinite(bounds.top)) {
        return std::nullopt;
    }
    constexpr double limit = 1 << 30;
    if (width > limit || height > limit || std::abs(bounds.left) > limit || std::abs(bounds.top) > limit) {
        return std::nullopt;
    }
    return Rect{static_cast<int>(std::round(bounds.left)), static_cast<int>(std::round(bounds.top)),
                static_cast<int>(width), static_cast<int>(height)};
}

// Takes the first four numbers as left, top, right, bottom and ignores further ones. They are not
// checked for being finite here.
std::optional<PsdTextBoundsD> box_bounds_from_engine_data(ByteSpan bytes)
{
    const auto array = engine_array_span(bytes, "/BoxBounds");
    if (!array) {
        return std::nullopt;
    }
    const std::vector<double> numbers = parse_engine_numbers(*array);
    if (numbers.size() < 4) {
        return std::nullopt;
    }
    return PsdTextBoundsD{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// The clamp is done in double, which holds both int32 limits exactly; casting an out-of-range
// float straight to an integer would be undefined.
std::int32_t tail_value_from_float(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(std::round(static_cast<double>(value)), -2147483648.0, 2147483647.0));
}

} // namespace

std::optional<std::string> extract_engine_data_text(ByteSpan bytes)
{
    constexpr std::string_view key = "/Text";
    // An occurrence without a string, or whose string holds nothing but line breaks, does not end
    // the search.
    for (std::size_t pos = engine_find(bytes, key); pos != engine_npos; pos = engine_find(bytes, key, pos + 1)) {
        const auto raw = engine_literal_string_at(bytes, pos + key.size());
        if (!raw || raw->empty()) {
            continue;
        }
        const std::string decoded = decode_engine_string(*raw);
        std::string text;
        text.reserve(decoded.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const char c = decoded[i];
            // The control character 3 and a carriage return both become a line feed, and a CR LF
            // pair becomes just one: "A\r\nB\r" ends up as "A\nB" once the trailing breaks are
            // dropped.
            if (c == '\x03') {
                text.push_back('\n');
            } else if (c == '\r') {
                text.push_back('\n');
                if (i + 1 < decoded.size() && decoded[i + 1] == '\n') {
                    ++i;
                }
            } else {
                text.push_back(c);
            }
        }
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (!text.empty()) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<int> extract_engine_data_font_size(ByteSpan bytes)
{
    constexpr std::string_view key = "/FontSize";
    for (std::size_t pos = engine_find(bytes, key); pos != engine_npos; pos = engine_find(bytes, key, pos + 1)) {
        std::size_t at = pos + key.size();
        // The number may sit inside an array or a string, so opening brackets are skipped like
        // blanks. Zero and negative sizes are passed over, while 0.3 counts and is raised to 1.
        while (at < bytes.size() && (is_engine_blank(bytes[at]) || bytes[at] == '[' || bytes[at] == '(')) {
            ++at;
        }
        const auto value = engine_read_number(bytes, at);
        if (value && std::isfinite(*value) && *value > 0.0) {
            return engine_round_clamped(*value, 1, 8192);
        }
    }
    return std::nullopt;
}

std::optional<RgbColor> extract_engine_data_fill_color(ByteSpan bytes, const CmykColorConverter& converter)
{
    return engine_fill_color(bytes, converter, false);
}

std::optional<int> extract_engine_data_anti_alias(ByteSpan bytes)
{
    if (auto value = engine_number_after(bytes, "/AntiAlias")) {
        return engine_round_clamped(*value, 0, 16);
    }
    return std::nullopt;
}

std::optional<PsdTypeToolGeometry> extract_type_tool_geometry(ByteSpan bytes)
{
    if (bytes.size() <= 55) {
        return std::nullopt;
    }
    PsdTypeToolGeometry geometry;
    BigEndianReader reader(bytes);
    try {
        const auto header = read_type_tool_header(reader);
        geometry.transform = header->transform;
        if (auto bounds = descriptor_bounds(header->text, "bounds")) {
            geometry.bounds = *bounds;
        }
        // Without a bounding box of its own the text reuses its bounds, which stay all zero if
        // they were absent too.
        geometry.bounding_box = descriptor_bounds(header->text, "boundingBox").value_or(geometry.bounds);
        const DescriptorValue* index = descriptor_value(header->text, "TextIndex");
        if (index && index->kind == DescriptorValueKind::Long) {
            geometry.text_index = index->long_value;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The warp part opens with 6 bytes of fixed fields. It has its own try block so that a damaged
    // warp costs only the warp, not the transform and rectangles already read.
    if (reader.remaining() > 5) {
        try {
            reader.read_u16();
            reader.read_u32();
            const DescriptorObject warp_descriptor = read_descriptor(reader);
            TextWarp warp;
            warp.style = descriptor_enum_value(warp_descriptor, "warpStyle", "warpNone");
            warp.orientation = descriptor_enum_value(warp_descriptor, "warpRotate", "Hrzn");
            warp.bend = descriptor_number(warp_descriptor, "warpValue", 0.0);
            warp.horizontal_distortion = descriptor_number(warp_descriptor, "warpPerspective", 0.0);
            warp.vertical_distortion = descriptor_number(warp_descriptor, "warpPerspectiveOther", 0.0);
            warp.left = geometry.bounds.left;
            warp.top = geometry.bounds.top;
            warp.right = geometry.bounds.right;
            warp.bottom = geometry.bounds.bottom;
            // An identity warp is left unset, and the tail below is then read as integers.
            if (!text_warp_is_identity(warp)) {
                geometry.warp = warp;
            }
        } catch (const std::exception&) {
            geometry.warp.reset();
        }
    }
    if (auto box = box_bounds_from_engine_data(bytes)) {
        geometry.box_bounds = *box;
    } else {
        // The fallback box starts at the local origin and ends at the bottom of the bounds: bounds
        // of 0, -30, 200, 10 give 0, 0, 200, 10.
        geometry.box_bounds = PsdTextBoundsD{0.0, 0.0, std::max(1.0, geometry.bounds.right - geometry.bounds.left),
                                             std::max(1.0, geometry.bounds.bottom)};
    }
    if (bytes.size() >= 16) {
        // Counted from the end of the block, so the tail is found even when the warp descriptor
        // could not be read.
        BigEndianReader tail(bytes.subspan(bytes.size() - 16));
        for (std::int32_t& value : geometry.tail_bounds) {
            // A warped block closes with four floats (its text rectangle),
            // any other with four integers.
            value = geometry.warp ? tail_value_from_float(read_f32(tail)) : read_i32(tail);
        }
    }
    return geometry;
}

std::optional<Rect> extract_type_tool_text_box(ByteSpan bytes)
{
    // Both keys must be present, which keeps text of another shape from being given a box. After
    // that the first source with a non-empty rectangle wins: engine data, then bounds, then
    // boundingBox.
    if (engine_find(bytes, "/BoxBounds") == engine_npos || engine_find(bytes, "/ShapeType 1") == engine_npos) {
        return std::nullopt;
    }
    if (auto box = box_bounds_from_engine_data(bytes)) {
        if (auto rect = box_from_bounds(*box)) {
            return rect;
        }
    }
    if (bytes.size() <= 55) {
        return std::nullopt;
    }
    try {
        BigEndianReader reader(bytes);
        const auto header = read_type_tool_header(reader);
        if (auto bounds = descriptor_bounds(header->text, "bounds")) {
            if (auto rect = box_from_bounds(*bounds)) {
                return rect;
            }
        }
        if (auto bounds = descriptor_bounds(header->text, "boundingBox")) {
            return box_from_bounds(*bounds);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace velmor::psd
