/*
 * Decides whether a text layer needs a newly written type block and produces the bytes of that
 * block from the layer's string metadata. If the layer came from a type block and its geometry
 * still holds, the kept payload is patched with the new text; if that fails, a full block is
 * built. The build settles the transform first, then the rectangles, then the move of the origin
 * to the baseline, and only then the engine data and descriptors, because each step uses the
 * results of those before it. Unreadable metadata falls back to defaults instead of raising an
 * error.
 */
#include "formats/psd/type/type_tool_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/warp/text_warp.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/descriptors/descriptor_items.h"
#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/engine_data_writer.h"
#include "formats/psd/type/stored_text_runs.h"
#include "formats/psd/type/text_previews.h"
#include "formats/psd/type/text_run_metadata.h"
#include "formats/psd/type/type_tool_reader.h"

namespace velmor::psd {

namespace {

// The returned view points into the layer's metadata, so it must not be used after that entry is
// changed or removed. A missing key and an empty value stay distinguishable.
std::optional<std::string_view> layer_metadata_value(const Layer& layer, std::string_view key)
{
    const auto it = layer.metadata().find(std::string(key));
    if (it == layer.metadata().end()) {
        return std::nullopt;
    }
    return std::string_view(it->second);
}

// A missing key gives false, even when compared with an empty value.
bool metadata_is(const Layer& layer, std::string_view key, std::string_view value)
{
    const auto found = layer_metadata_value(layer, key);
    return found && *found == value;
}

bool imported_from_type_block(const Layer& layer)
{
    return metadata_is(layer, text_source_block_key, "TySh") || metadata_is(layer, text_source_block_key, "tySh");
}

std::vector<std::string_view> split_whitespace(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' ||
                                     text[pos] == '\v' || text[pos] == '\f' || text[pos] == '\r')) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        fields.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// Needs at least N fields and ignores the rest; one unreadable field voids the whole result. For N
// = 6, "1 0 0 1 5" fails because it has only five fields.
template <std::size_t N>
std::optional<std::array<double, N>> parse_numbers(std::optional<std::string_view> text)
{
    if (!text) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = split_whitespace(*text);
    if (fields.size() < N) {
        return std::nullopt;
    }
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto value = parse_field_number(fields[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

std::optional<std::array<double, 6>> parse_text_transform(std::optional<std::string_view> text)
{
    return parse_numbers<6>(text);
}

std::optional<PsdTextBoundsD> parse_text_bounds(std::optional<std::string_view> text)
{
    const auto values = parse_numbers<4>(text);
    if (!values) {
        return std::nullopt;
    }
    return PsdTextBoundsD{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

// A missing or unreadable layer transform counts as unchanged, while one without an imported
// counterpart counts as changed. The tolerance absorbs rounding from the text form: 10 against
// 10.0000001 is equal, 10 against 10.5 is not.
bool text_transform_changed_since_import(const Layer& layer)
{
    const auto current = parse_text_transform(layer_metadata_value(layer, layer_text_transform_key));
    if (!current) {
        return false;
    }
    const auto imported = parse_text_transform(layer_metadata_value(layer, psd_text_transform_key));
    if (!imported) {
        return true;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (std::abs((*current)[i] - (*imported)[i]) > 1e-6) {
            return true;
        }
    }
    return false;
}

// Tells whether the stored psd_* rectangles may still be used. Imported text whose raster was
// redrawn here is out of date, and so is text with a changed transform. Redrawn text that was not
// imported passes only if it has no layer transform.
bool psd_text_geometry_is_current(const Layer& layer)
{
    const bool edited = metadata_is(layer, text_raster_status_key, text_raster_velmor);
    const bool imported = imported_from_type_block(layer);
    if (edited && imported) {
        return false;
    }
    if (text_transform_changed_since_import(layer)) {
        return false;
    }
    if (imported || !edited) {
        return true;
    }
    return !layer_metadata_value(layer, layer_text_transform_key);
}

// High byte first, two bytes per unit, so texts of equal UTF-16 length give byte strings of equal
// size.
std::string utf16be_bytes(std::string_view text)
{
    std::string bytes;
    for (std::uint16_t unit : utf8_to_utf16(text)) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

// Overwrites every non-overlapping occurrence; the replacement may differ in
// length. Returns the number of replacements.
std::size_t replace_all(std::string& bytes, std::string_view pattern, std::string_view replacement)
{
    if (pattern.empty()) {
        return 0;
    }
    std::size_t count = 0;
    std::size_t pos = bytes.find(pattern);
    while (pos != std::string::npos) {
        bytes.replace(pos, pattern.size(), replacement);
        ++count;
        // The search resumes behind the inserted text. Starting inside it would never end for a
        // replacement that contains the pattern, such as "a" by "aa".
        pos = bytes.find(pattern, pos + replacement.size());
    }
    return count;
}

// The EngineData item of the text descriptor: its key (a long id), the type
// key and the u32 length, followed by the engine text.
constexpr char engine_data_item[] = {0, 0, 0, 10, 'E', 'n', 'g', 'i', 'n', 'e', 'D', 'a', 't', 'a', 't', 'd', 't', 'a'};

// The kept payload with the old text replaced by the new one of the same
// UTF-16 length: in plain UTF-16 wherever it occurs outside the engine data,
// and in the engine's escaped form inside it (whose length may change, so the
// item's length is rewritten).
std::optional<Bytes> patched_type_tool_payload(const Bytes& payload, std::string_view text)
{
    const auto old_text = extract_engine_data_text(payload);
    if (!old_text) {
        return std::nullopt;
    }
    const std::string old_form = photoshop_text_from_plain(*old_text);
    const std::string new_form = photoshop_text_from_plain(text);
    // Run lengths in the kept engine data count UTF-16 units and are not rewritten here, so the
    // count has to stay the same. "cat" to "dog" can be patched; "cat" to "cats" gives nothing and
    // leads to a full build.
    if (utf8_to_utf16(old_form).size() != utf8_to_utf16(new_form).size()) {
        return std::nullopt;
    }
    const std::string plain_old = utf16be_bytes(old_form);
    const std::string plain_new = utf16be_bytes(new_form);
    const std::string bytes(payload.begin(), payload.end());

    std::size_t engine_begin = std::string::npos;
    std::size_t engine_length = 0;
    // The size is passed explicitly because the item starts with zero bytes and has no terminator.
    const std::string_view item(engine_data_item, sizeof engine_data_item);
    if (const std::size_t at = bytes.find(item); at != std::string::npos && at + item.size() + 4 <= bytes.size()) {
        // Read as unsigned char, since a signed byte of 0x80 or more would be sign-extended and
        // spoil the length.
        const auto* length_bytes = reinterpret_cast<const unsigned char*>(bytes.data() + at + item.size());
        const std::size_t length = (std::size_t(length_bytes[0]) << 24) | (std::size_t(length_bytes[1]) << 16) |
                                   (std::size_t(length_bytes[2]) << 8) | std::size_t(length_bytes[3]);
        const std::size_t begin = at + item.size() + 4;
        // Comparing with the bytes left avoids an overflowing sum. If the stored length does not
        // fit, the payload is treated as having no engine item and only the plain form is
        // replaced.
        if (length <= bytes.size() - begin) {
            engine_begin = begin;
            engine_length = length;
        }
    }
    std::size_t replaced = 0;
    std::string result;
    if (engine_begin == std::string::npos) {
        result = bytes;
        replaced = replace_all(result, plain_old, plain_new);
    } else {
        // Cut in three so that the escaped pattern touches engine bytes alone and the plain
        // pattern only the rest. The first part ends with the four length bytes of the item.
        std::string before = bytes.substr(0, engine_begin);
        std::string engine = bytes.substr(engine_begin, engine_length);
        std::string after = bytes.substr(engine_begin + engine_length);
        replaced += replace_all(before, plain_old, plain_new);
        replaced += replace_all(engine, escaped_utf16be(old_form), escaped_utf16be(new_form));
        replaced += replace_all(after, plain_old, plain_new);
        if (engine.size() > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(engine.size());
        // Writes the new length big-endian over the last four bytes in front of the engine text:
        // 300 becomes 00 00 01 2C. A stale length would make a reader misplace everything that
        // follows.
        const std::size_t length_at = before.size() - 4;
        before[length_at] = static_cast<char>(length >> 24);
        before[length_at + 1] = static_cast<char>(length >> 16);
        before[length_at + 2] = static_cast<char>(length >> 8);
        before[length_at + 3] = static_cast<char>(length);
        result = before + engine + after;
    }
    // With no match the payload still carries the old text, so the caller has to build a new one.
    // Identical old and new text does count as replaced once it is found.
    if (replaced == 0) {
        return std::nullopt;
    }
    return Bytes(result.begin(), result.end());
}

bool finite_bounds(const PsdTextBoundsD& bounds)
{
    return std::isfinite(bounds.left) && std::isfinite(bounds.top) && std::isfinite(bounds.right) &&
           std::isfinite(bounds.bottom);
}

// Distance from the top of the text to its baseline, taken as the bottom of the first usable box.
// Without one it is three quarters of the font size, so size 36 gives 27. The result is at least
// 1, and the caller shifts only for more than 1.
double first_baseline_offset(const Layer& layer, const PsdTypeToolGeometry& geometry)
{
    for (const PsdTextBoundsD* bounds : {&geometry.bounding_box, &geometry.bounds}) {
        if (finite_bounds(*bounds) && bounds->bottom > 1.0 && bounds->bottom - bounds->top > 1.0) {
            return bounds->bottom;
        }
    }
    if (const auto size = layer_metadata_value(layer, text_size_key)) {
        return std::max(1.0, 0.75 * parse_int_or(*size, 1));
    }
    return 1.0;
}

// Moves the origin d units along the local vertical axis and the rectangles back by the same
// amount, so they cover the same place in the document. With an unrotated, unscaled transform, ty
// 100 and d 27 give ty 127, and a box from 0 to 40 becomes -27 to 13. Changing only one of the two
// would displace the text.
void shift_baseline(PsdTypeToolGeometry& geometry, double d)
{
    geometry.transform[4] += geometry.transform[2] * d;
    geometry.transform[5] += geometry.transform[3] * d;
    for (PsdTextBoundsD* bounds : {&geometry.bounds, &geometry.bounding_box, &geometry.box_bounds}) {
        bounds->top -= d;
        bounds->bottom -= d;
    }
}

// Supplies the values for text without runs of its own; whatever is missing or unreadable keeps
// the default of PsdTextStyleRun.
PsdTextStyleRun default_style_run(const Layer& layer)
{
    PsdTextStyleRun run;
    if (const auto font = layer_metadata_value(layer, text_font_key); font && !font->empty()) {
        std::string lower(*font);
        // The name "psd text" in any letter case is not taken as a font, which leaves the default
        // family. The unsigned char parameter matters because tolower is undefined for negative
        // values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower != "psd text") {
            run.font_family = std::string(*font);
        }
    }
    if (const auto size = layer_metadata_value(layer, text_size_key)) {
        run.font_size = std::clamp(static_cast<double>(parse_int_or(*size, 36)), 1.0, 8192.0);
    }
    if (const auto color = layer_metadata_value(layer, text_color_key)) {
        run.color = rgb_color_from_hex(*color).value_or(run.color);
    }
    run.bold = metadata_is(layer, text_bold_key, "true");
    run.italic = metadata_is(layer, text_italic_key, "true");
    return run;
}

// Takes long long so that the caller can add position and size without overflowing before the
// clamp.
std::int32_t clamp_to_i32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// Leaves the kept block alone only while the layer still shows its preview or placeholder, has
// such a block and has not been transformed. Records without a layer, or of a kind other than
// pixel, are refused before the layer is looked at.
bool should_write_generated_text_block(const EncodedLayer& record)
{
    if (!record.layer || record.kind != EncodedLayerKind::pixel) {
        return false;
    }
    const Layer& layer = *record.layer;
    if (!layer_is_text(layer)) {
        return false;
    }
    const bool kept_preview = metadata_is(layer, text_raster_status_key, text_raster_placeholder) ||
                              metadata_is(layer, text_raster_status_key, text_raster_psd_preview);
    // Without a kept block to write back, keeping it would lose the text.
    const bool has_kept_block = std::any_of(layer.unknown_psd_blocks().begin(), layer.unknown_psd_blocks().end(),
        [](const UnknownPsdBlock& block) { return block.key == "TySh" || block.key == "tySh"; });
    return !kept_preview || !has_kept_block || text_transform_changed_since_import(layer);
}

// Returns nothing for a missing or empty text, or when no style run results. The record rectangle
// gives position and size only where the metadata holds nothing better.
std::optional<Bytes> photoshop_type_tool_payload_for_layer(const Layer& layer, const Rect& record_rect)
{
    const auto text_value = layer_metadata_value(layer, layer_text_key);
    if (!text_value || text_value->empty()) {
        return std::nullopt;
    }
    const std::string text(*text_value);
    const bool imported = imported_from_type_block(layer);
    const bool current = psd_text_geometry_is_current(layer);

    // Patching keeps the parts of the block that the metadata does not carry. With several type
    // blocks the first that can be patched is used.
    if (current && imported) {
        for (const UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
            if (block.key != "TySh" && block.key != "tySh") {
                continue;
            }
            if (auto patched = patched_type_tool_payload(block.data, text)) {
                return patched;
            }
        }
    }

    const PsdTextStyleRun default_run = default_style_run(layer);
    const std::vector<PsdTextStyleRun> style_runs = split_style_run_by_lines(
        parse_velmor_text_runs(layer_metadata_value(layer, text_runs_key), text, default_run), text);
    if (style_runs.empty()) {
        return std::nullopt;
    }
    std::vector<PsdTextParagraphRun> paragraph_runs =
        parse_velmor_paragraph_runs(layer_metadata_value(layer, text_paragraph_runs_key), text);
    const int units = static_cast<int>(utf8_to_utf16(text).size());
    // One paragraph run over several lines is split into a run per line. For "ab\ncd" there are 5
    // units, so a single run from 0 with length 5 or more qualifies; runs already divided are left
    // as they are.
    if (text.find('\n') != std::string::npos && paragraph_runs.size() == 1 && units >= 1 &&
        paragraph_runs[0].start == 0 && paragraph_runs[0].length >= units) {
        paragraph_runs = paragraph_runs_by_lines(text, paragraph_runs[0].justification);
    }

    const int x = record_rect.x;
    const int y = record_rect.y;
    int w = record_rect.width;
    int h = record_rect.height;
    const bool box_text = metadata_is(layer, text_flow_key, "box");
    if (box_text) {
        if (const auto width = layer_metadata_value(layer, text_box_width_key)) {
            // An unreadable width falls back to that of the record, and 0 or less is raised to 1,
            // so the box does not collapse.
            w = std::max(1, parse_int_or(*width, record_rect.width));
        }
        if (const auto height = layer_metadata_value(layer, text_box_height_key)) {
            h = std::max(1, parse_int_or(*height, record_rect.height));
        }
    }

    std::optional<TextWarp> warp = text_warp_from_layer(layer);
    // An identity warp is dropped so that the block is written as unwarped, with the integer tail
    // that the reader expects in that case.
    if (warp && text_warp_is_identity(*warp)) {
        warp.reset();
    }

    PsdTypeToolGeometry geometry;
    // By default the local origin is the top left corner of the record, which is why the first
    // rectangles start at 0, 0.
    geometry.transform = {1.0, 0.0, 0.0, 1.0, static_cast<double>(x), static_cast<double>(y)};
    const PsdTextBoundsD initial{0.0, 0.0, static_cast<double>(std::max(w, 1)), static_cast<double>(std::max(h, 1))};
    geometry.bounds = geometry.bounding_box = geometry.box_bounds = initial;
    geometry.tail_bounds = {x, y, clamp_to_i32(static_cast<long long>(x) + w),
                            clamp_to_i32(static_cast<long long>(y) + h)};
    // The layer's own transform goes before the imported one. If it is present but unreadable, the
    // default stays and the imported one is not consulted.
    if (const auto transform = layer_metadata_value(layer, layer_text_transform_key)) {
        if (auto values = parse_text_transform(transform)) {
            geometry.transform = *values;
        }
    } else if (auto values = parse_text_transform(layer_metadata_value(layer, psd_text_transform_key))) {
        geometry.transform = *values;
    }

    // Set once the bounding box comes from visible pixels or the warp, so that the fallbacks below
    // do not replace it with the plain bounds. Measuring needs the final transform and therefore
    // follows its choice.
    bool measured = false;
    if (!warp) {
        if (const auto visible = visible_pixel_local_bounds(layer.pixels())) {
            if (auto bounds = visible_text_local_bounds_from_layer_pixels(layer, *visible, geometry.transform)) {
                geometry.bounding_box = *bounds;
                measured = true;
            }
        }
    } else {
        geometry.bounds = geometry.bounding_box = PsdTextBoundsD{warp->left, warp->top, warp->right, warp->bottom};
        measured = true;
        // This shift makes the top of the box negative when the warp starts at 0, so the general
        // baseline step further down does not move the text a second time.
        if (!box_text && warp->baseline > 0.5) {
            shift_baseline(geometry, warp->baseline);
        }
    }

    // Stored rectangles replace the computed ones. For the two boxes a missing key may bring in a
    // value derived from the bounds, whereas an unreadable one leaves what was computed before.
    if (current) {
        if (auto bounds = parse_text_bounds(layer_metadata_value(layer, psd_text_bounds_key))) {
            geometry.bounds = *bounds;
        }
        const auto bounding_box = layer_metadata_value(layer, psd_text_bounding_box_key);
        if (auto bounds = parse_text_bounds(bounding_box)) {
            geometry.bounding_box = *bounds;
        } else if (!bounding_box && !measured) {
            geometry.bounding_box = geometry.bounds;
        }
        const auto box_bounds = layer_metadata_value(layer, psd_text_box_bounds_key);
        if (auto bounds = parse_text_bounds(box_bounds)) {
            geometry.box_bounds = *bounds;
        } else if (!box_bounds && box_text) {
            geometry.box_bounds = PsdTextBoundsD{0.0, 0.0, geometry.bounds.right, geometry.bounds.bottom};
        }
        if (const auto tail = layer_metadata_value(layer, psd_text_tail_bounds_key)) {
            const std::vector<std::string_view> fields = split_whitespace(*tail);
            if (fields.size() >= 4) {
                for (std::size_t i = 0; i < 4; ++i) {
                    geometry.tail_bounds[i] = parse_int_or(fields[i], 0);
                }
            }
        }
    } else if (box_text) {
        geometry.box_bounds = PsdTextBoundsD{0.0, 0.0, geometry.bounds.right, geometry.bounds.bottom};
    } else if (!measured) {
        geometry.bounding_box = geometry.bounds;
    }

    // Imported geometry that still holds already refers to its stored transform and is left alone.
    // Elsewhere a top of -0.5 or more means that the box still hangs from the origin. A new 200 by
    // 40 layer at 10, 100 without measured pixels gets d 40: ty becomes 140 and the box runs from
    // -40 to 0.
    if (!box_text && !(current && imported)) {
        const PsdTextBoundsD& box = geometry.bounding_box;
        if (finite_bounds(box) && box.top >= -0.5 && box.bottom - box.top > 1.0) {
            const double d = first_baseline_offset(layer, geometry);
            if (d > 1.0) {
                shift_baseline(geometry, d);
            }
        }
    }
    if (const auto index = layer_metadata_value(layer, psd_text_index_key)) {
        geometry.text_index = std::max(0, parse_int_or(*index, 0));
    }
    const auto anti_alias_value = layer_metadata_value(layer, text_anti_alias_key);
    const int anti_alias = anti_alias_value ? parse_int_or(*anti_alias_value, 3) : 3;

    // Built after the last shift, because the engine data carries the box bounds as well and must
    // agree with the transform written below.
    const Bytes engine_data =
        build_engine_data(text, style_runs, paragraph_runs, box_text ? 1 : 0, geometry.box_bounds, anti_alias,
                          metadata_is(layer, text_layout_key, "photoshop"));

    // The order of the fields mirrors read_type_tool_header and the warp part of
    // extract_type_tool_geometry; a change here needs the same change there.
    BigEndianWriter writer;
    writer.write_u16(1);
    for (double value : geometry.transform) {
        write_f64(writer, value);
    }
    writer.write_u16(50);
    writer.write_u32(16);
    // The 8 is the number of items that follow, up to TextIndex, and has to change with them. The
    // same holds for the 5 of the warp descriptor.
    write_descriptor_object_header(writer, "", "TxLr", 8);
    // The text goes out in the same form that patched_type_tool_payload searches for later.
    write_descriptor_text_item(writer, "Txt ", photoshop_text_from_plain(text));
    write_descriptor_enum_item(writer, "textGridding", "textGridding", "None");
    write_descriptor_enum_item(writer, "Ornt", "Ornt", "Hrzn");
    write_descriptor_enum_item(writer, "AntA", "Annt", "AnCr");
    write_descriptor_object_item(writer, "bounds", geometry.bounds);
    write_descriptor_object_item(writer, "boundingBox", geometry.bounding_box);
    write_descriptor_raw_item(writer, "EngineData", engine_data);
    write_descriptor_long_item(writer, "TextIndex", std::max(0, geometry.text_index));
    writer.write_u16(1);
    writer.write_u32(16);
    write_descriptor_object_header(writer, "", "warp", 5);
    write_descriptor_enum_item(writer, "warpStyle", "warpStyle", warp ? std::string_view(warp->style) : "warpNone");
    write_descriptor_double_item(writer, "warpValue", warp ? warp->bend : 0.0);
    write_descriptor_double_item(writer, "warpPerspective", warp ? warp->horizontal_distortion : 0.0);
    write_descriptor_double_item(writer, "warpPerspectiveOther", warp ? warp->vertical_distortion : 0.0);
    // Any orientation other than "Vrtc" is written as horizontal.
    write_descriptor_enum_item(writer, "warpRotate", "Ornt", warp && warp->orientation == "Vrtc" ? "Vrtc" : "Hrzn");
    // Both forms take 16 bytes, which the reader fetches from the end of the block. It chooses
    // between floats and integers by whether it found a warp, so this choice must rest on the same
    // condition as the warp style above.
    if (warp) {
        for (double value : {geometry.bounds.left, geometry.bounds.top, geometry.bounds.right, geometry.bounds.bottom}) {
            write_f32(writer, static_cast<float>(value));
        }
    } else {
        for (std::int32_t value : geometry.tail_bounds) {
            write_i32(writer, value);
        }
    }
    return writer.bytes();
}

} // namespace velmor::psd
