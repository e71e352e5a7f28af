/*
 * Parses the layer info section of a PSD or PSB file and turns its flat list of records into a
 * tree of layers. All records are read first, then the channel data behind them is cut into one
 * span per record and decoded, and each record with its channels becomes a layer. A stack of
 * frames then nests those layers into groups, driven by each record's section divider type. What
 * the layer model does not hold directly, such as an unknown blend key or extra flag bits, goes
 * into the layer's metadata as text. Problems that do not stop the read are added to the context's
 * optional warnings list.
 */
#include "formats/psd/layers/layer_tree_reader.h"

#include <algorithm>
#include <stdexcept>

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "formats/psd/layers/adjustment_blocks.h"
#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/layers/kept_record_parts.h"
#include "formats/psd/layers/layer_channel_decoding.h"
#include "formats/psd/header.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/layers/unrendered_feature_notes.h"
#include "formats/psd/layer_styles/layer_style_reader.h"
#include "formats/psd/layer_styles/unrendered_effect_notes.h"
#include "formats/psd/type/type_layer_record.h"
#include "formats/psd/smart_objects/smart_object_import.h"

namespace velmor::psd {

namespace {

void warn(const LayerInfoContext& context, std::string text)
{
    if (context.warnings) {
        context.warnings->push_back(std::move(text));
    }
}

// The effects block that holds the style ("lmfx" wins over "lfx2", as
// when the style is read), checked for settings the effects do not draw.
void warn_unrendered_effects(const LayerInfoContext& context, const LayerRecord& record)
{
    if (!context.warnings) {
        return;
    }
    const UnknownPsdBlock* effects = nullptr;
    for (const UnknownPsdBlock& block : record.blocks) {
        // An "lmfx" block replaces whatever was found, while "lfx2" is taken only when nothing was
        // found yet, so the order of the two in the record does not matter.
        if (block.key == "lmfx" || (block.key == "lfx2" && !effects)) {
            effects = &block;
        }
    }
    if (effects) {
        for (std::string& note :
             unrendered_effect_notes(ByteSpan(effects->data.data(), effects->data.size()), record.name)) {
            warn(context, std::move(note));
        }
    }
}

// A layer paired with its record's section divider type, which build_tree needs to nest it: 3
// opens a group's content, 1 or 2 closes it, and other values mean an ordinary layer.
struct BuiltLayer {
    Layer layer;
    std::uint32_t divider = 0;
};

// Restores levl and curv blocks that a save from a CMYK file wrapped in
// vmCA blocks; true when the record has any such block, or is read from a
// CMYK file and has one of them.
bool unwrap_cmyk_adjustments(LayerRecord& record, const LayerInfoContext& context)
{
    bool found = false;
    for (UnknownPsdBlock& block : record.blocks) {
        // The first four bytes of the data are the wrapped block's key. Once they are removed, the
        // block looks like a plain levl or curv block to adjustment_of; a vmCA block that is
        // shorter or wraps another key stays as it is.
        if (block.key == "vmCA" && block.data.size() >= 4) {
            const std::string key(block.data.begin(), block.data.begin() + 4);
            if (key == "levl" || key == "curv") {
                block.key = key;
                block.data.erase(block.data.begin(), block.data.begin() + 4);
                found = true;
            }
        } else if ((block.key == "levl" || block.key == "curv") && is_cmyk_color_mode(context.color_mode)) {
            found = true;
        }
    }
    return found;
}

// Whether a CMYK file's levels or curves block changes the black ink: a
// levels record 4 that is not neutral, or a curve for channel 4.
bool adjusts_black_ink(const UnknownPsdBlock& block)
{
    const Bytes& data = block.data;
    if (block.key == "levl") {
        // Skips 2 bytes and four 10-byte records (0 to 3), so record 4 takes bytes 42 to 51 and
        // the block needs at least 52 bytes. A shorter block counts as leaving the black ink
        // alone.
        constexpr std::size_t black = 2 + 4 * 10;
        static constexpr std::uint8_t neutral[10] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 100};
        return data.size() >= black + 10 && !std::equal(neutral, neutral + 10, data.begin() + black);
    }
    // Bit 4 of byte 6 marks a curve for channel 4; a block of fewer than 7 bytes has no such byte
    // and gives false.
    return data.size() >= 7 && (data[6] & 0x10) != 0;
}

// Picks one adjustment from the record's blocks, whatever their order: curves come first, then
// levels, hue2 or blnc, and the vmAD settings last. Expects unwrap_cmyk_adjustments to have run,
// since a block still wrapped as vmCA is not looked at.
std::optional<AdjustmentSettings> adjustment_of(const LayerRecord& record, const LayerInfoContext& context,
                                                bool cmyk_adjustments)
{
    std::optional<AdjustmentSettings> photoshop;
    std::optional<AdjustmentSettings> curves;
    std::optional<AdjustmentSettings> own;
    bool curves_seen = false;
    for (const UnknownPsdBlock& block : record.blocks) {
        if (block.key == "levl" || block.key == "curv") {
            if (cmyk_adjustments && adjusts_black_ink(block)) {
                // Records 0 to 3 (all inks, C, M, Y) work on the stored ink
                // values as red, green and blue do on RGB ones, and become
                // them; the black ink has no channel of its own in RGB.
                warn(context, "Layer '" + record.name +
                                  "' adjusts the black ink on its own; its levels or curves for the other inks now "
                                  "apply to red, green and blue, and the black ink's were left out.");
            }
            if (block.key == "levl") {
                photoshop = parse_photoshop_levels_adjustment(block.data);
            } else {
                curves_seen = true;
                if (auto parsed = parse_photoshop_curves_adjustment(block.data)) {
                    curves = parsed;
                }
            }
        } else if (block.key == "hue2") {
            if (auto parsed = parse_photoshop_hue2_adjustment(block.data)) {
                photoshop = parsed;
            }
        } else if (block.key == "blnc") {
            if (auto parsed = parse_photoshop_color_balance_adjustment(block.data)) {
                photoshop = parsed;
            }
        } else if (block.key == "vmAD") {
            own = parse_velmor_adjustment(block.data);
        }
    }
    // Once a curv block was seen, its result is final: if none could be parsed the answer is
    // empty, and neither levels nor vmAD settings stand in for it.
    if (curves_seen) {
        return curves;
    }
    if (photoshop) {
        // The levels values come from the levl block, but the selected channel is taken from the
        // vmAD settings when both describe levels.
        if (own && photoshop->kind == AdjustmentKind::levels && own->kind == AdjustmentKind::levels) {
            photoshop->levels.channel = own->levels.channel;
        }
        return photoshop;
    }
    return own;
}

// Makes one layer from a record and its decoded channels, without placing it in a group. Dividers
// and group records pass through here too; build_tree later takes their name, properties and
// blocks from the result.
Layer build_layer(const LayerRecord& record, DecodedChannels channels, const LayerInfoContext& context,
                  bool cmyk_adjustments)
{
    const int w = context.width;
    const int h = context.height;
    const std::optional<AdjustmentSettings> settings = adjustment_of(record, context, cmyk_adjustments);
    std::optional<Layer> built;
    // A record with a non-zero divider type never becomes an adjustment layer, even when it
    // carries an adjustment block, because build_tree has to treat it as part of a group.
    if (settings && record.section_divider_type == 0) {
        built.emplace(0, record.name, LayerKind::adjustment);
        configure_adjustment_layer(*built, *settings);
        // An adjustment layer covers the whole canvas; the record's own rectangle is not used.
        built->set_bounds(Rect::from_size(w, h));
    } else {
        built.emplace(0, record.name, channels.pixels);
        // Holds the origin between one canvas size before the canvas and two past its start: on a
        // canvas 1000 wide, x = 5000 becomes 2000 and x = -3000 becomes -1000.
        const int x = std::clamp(record.rect.x, -w, 2 * w);
        const int y = std::clamp(record.rect.y, -h, 2 * h);
        // The size is the larger of the decoded pixels and the record's rectangle, with a negative
        // width or height counted as 0, so a layer whose pixels were left empty still keeps its
        // stated size.
        built->set_bounds(Rect{x, y, std::max(channels.pixels.width(), std::max(0, record.rect.width)),
                               std::max(channels.pixels.height(), std::max(0, record.rect.height))});
        // When clamping moved the layer, both positions are kept as "x y clamped_x clamped_y";
        // with x = 5000 and y = 10 on a 1000 by 1000 canvas that is "5000 10 2000 10".
        if (x != record.rect.x || y != record.rect.y) {
            built->metadata()[kept_record_origin] = std::to_string(record.rect.x) + " " + std::to_string(record.rect.y) +
                                                    " " + std::to_string(x) + " " + std::to_string(y);
        }
        if (std::optional<std::string> note = unapplied_adjustment_note(record)) {
            warn(context, std::move(*note));
        }
    }
    Layer& layer = *built;
    for (std::string& note : unrendered_feature_notes(record)) {
        warn(context, std::move(note));
    }
    if (is_cmyk_color_mode(context.color_mode)) {
        if (std::optional<std::string> note = cmyk_blending_note(record)) {
            warn(context, std::move(*note));
        }
    }
    layer.set_blend_mode(record.blend_mode);
    // An unknown key is kept together with the number of the mode that was set in its place, so
    // the pair shows which mode the key belongs to.
    if (!known_blend_mode_from_key(record.blend_key)) {
        layer.metadata()[kept_blend_key] = key_string(record.blend_key);
        layer.metadata()[kept_blend_key_mode] = std::to_string(static_cast<int>(record.blend_mode));
    }
    // Bytes from 0 to 255 become 0 to 1, so 128 gives about 0.502. A record without a fill opacity
    // counts as fully filled.
    layer.set_opacity(record.opacity / 255.0f);
    layer.set_fill_opacity(record.fill_opacity ? *record.fill_opacity / 255.0f : 1.0f);
    layer.set_visible(record.visible);
    layer.set_blend_if_payload(record.blending_ranges, context.color_mode == 3);
    // Groups clip too; only the bounding divider of a group never does.
    if (record.section_divider_type != 3) {
        layer.set_clipped(record.clipping);
    }
    LayerStyle style = record.layer_style;
    warn_unrendered_effects(context, record);
    for (const std::string& note : record.style_warnings) {
        warn(context, note);
    }
    resolve_global_light(style, context.global_light.angle, context.global_light.altitude);
    style.mask_hides_effects = record.mask_hides_effects;
    layer.layer_style() = style;
    // The three low bits become the layer's locks. If a higher bit is set, the whole number is
    // kept as well: 9 sets lock bit 1 and stores "9".
    set_layer_lock_flags(layer, record.protection_flags & 7);
    if ((record.protection_flags & ~7u) != 0) {
        layer.metadata()[kept_protection_flags] = std::to_string(record.protection_flags);
    }
    // Bit 0x02 is left out of the comparison with the default flags, but the stored number is the
    // full value with that bit.
    if ((record.flags & ~0x02) != default_record_flags) {
        layer.metadata()[kept_record_flags] = std::to_string(record.flags);
    }
    const bool masked = channels.mask || channels.rendered_mask;
    // Relies on the record having mask data whenever a mask or rendered mask was decoded, as
    // record.mask is dereferenced here without a test.
    if (channels.mask) {
        layer.set_mask(std::move(*channels.mask));
        const LayerMaskData& data = *record.mask;
        // The real mask's flags, when present, take the place of the ordinary ones for everything
        // below.
        const std::uint8_t flags = data.has_real_mask ? data.real_flags : data.flags;
        if ((flags & 0x01) != 0) {
            set_layer_mask_linked(layer, false);
        }
        // Flags that use only the two low bits are not stored unless there are parameters, whose
        // presence is recorded as 0x10: flags 1 without parameters store nothing, and with
        // parameters store "17".
        if ((flags & ~0x03) != 0 || !data.parameters.empty()) {
            layer.metadata()[kept_mask_flags] = std::to_string(flags | (data.parameters.empty() ? 0 : 0x10));
        }
    }
    if (channels.rendered_mask) {
        keep_rendered_mask(layer, *channels.rendered_mask, record.mask->flags);
    }
    // The parameters hold the vector mask's density and feather as well as
    // the user mask's.
    if (masked && !record.mask->parameters.empty()) {
        layer.metadata()[kept_mask_parameters] = hex_string(record.mask->parameters);
    }
    // Stores the name the layer was given in place of a missing one. still_has_kept_name compares
    // it with the current name, so renaming the layer ends the match.
    if (record.unnamed) {
        layer.metadata()[kept_unnamed] = record.name;
    }
    apply_type_layer_metadata(layer, record);
    // Has to come before the erase below, which removes blocks from the layer's copy and not from
    // the record. A CMYK record that did not become an adjustment layer keeps its levl and curv
    // blocks.
    layer.unknown_psd_blocks() = record.blocks;
    if (cmyk_adjustments && layer.kind() == LayerKind::adjustment) {
        // The ink records became the settings, which the save writes for
        // red, green and blue; kept, they would come back for the inks.
        std::erase_if(layer.unknown_psd_blocks(),
                      [](const UnknownPsdBlock& block) { return block.key == "levl" || block.key == "curv"; });
    }
    apply_placed_layer_record(layer, record, context.warnings);
    // The layer is a reference into the local optional, so without the move the return would copy
    // it.
    return std::move(layer);
}

// Nests the flat list with a stack of frames. Records run from bottom to top, so a group's divider
// comes before its children and its own record after them: A, divider, B, C, group G, D gives A, G
// holding B and C, then D.
std::vector<Layer> build_tree(std::vector<BuiltLayer> built)
{
    // The layers gathered since one divider, with what that divider's record carried, held until
    // the group record arrives. The first frame is the top level of the document and is never
    // popped.
    struct Frame {
        std::vector<Layer> layers;
        Bytes boundary_ranges;
        std::vector<UnknownPsdBlock> boundary_blocks;
        bool opened_by_divider = false;
        std::string end_name; // of that divider
    };
    std::vector<Frame> frames(1);
    for (BuiltLayer& item : built) {
        if (item.divider == 3) {
            // A divider that had no name in the file passes on an empty end name instead of the
            // substitute it was given on reading.
            const bool shown_as_read = still_has_kept_name(item.layer, kept_unnamed);
            frames.push_back(Frame{{}, item.layer.raw_psd_blending_ranges(), item.layer.unknown_psd_blocks(), true,
                                   shown_as_read ? std::string() : item.layer.name()});
            continue;
        }
        if (item.divider == 1 || item.divider == 2) {
            Frame popped;
            // A group record with no open divider leaves the top-level frame in place and becomes
            // a group without children or a kept end name.
            if (frames.size() >= 2) {
                popped = std::move(frames.back());
                frames.pop_back();
            }
            Layer group(0, item.layer.name(), LayerKind::group);
            copy_layer_properties(group, item.layer);
            for (Layer& child : popped.layers) {
                group.add_child(std::move(child));
            }
            group.raw_psd_group_boundary_blending_ranges() = std::move(popped.boundary_ranges);
            keep_group_end_blocks(group, popped.boundary_blocks);
            // Only an end name other than the usual one is stored, so a missing key means the
            // usual name, and an empty value means the divider had none.
            if (popped.opened_by_divider && popped.end_name != "</Layer group>") {
                group.metadata()[kept_group_end_name] = popped.end_name;
            }
            set_layer_group_expanded(group, item.divider == 1);
            // The group's own frame is already popped, so the last frame is now the parent's.
            frames.back().layers.push_back(std::move(group));
            continue;
        }
        frames.back().layers.push_back(std::move(item.layer));
    }
    // Dividers whose group record never came are dissolved from the innermost outwards, and their
    // layers go on top of the frame below. Frames A, B and C end up as one list A, B, C, so no
    // layer is lost and the order stays.
    while (frames.size() > 1) {
        Frame top = std::move(frames.back());
        frames.pop_back();
        for (Layer& layer : top.layers) {
            frames.back().layers.push_back(std::move(layer));
        }
    }
    return std::move(frames.front().layers);
}

} // namespace

// True only when the key is present and its text equals the layer's current name; a missing key
// gives false.
bool still_has_kept_name(const Layer& layer, const char* key)
{
    const auto kept = layer.metadata().find(key);
    return kept != layer.metadata().end() && kept->second == layer.name();
}

// Writes two lower-case digits for each byte, high half first, so the bytes 10 and 255 give
// "0aff". bytes_from_hex reads this form back.
std::string hex_string(ByteSpan bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// Accepts digits of either case. One bad character in a pair empties the whole result, so bad text
// and empty text look alike to the caller, and a single character left at the end is ignored.
Bytes bytes_from_hex(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) {
            return {};
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

// Leaves the reader behind the section, including its padding, however much of it the records use.
// Throws when the channel lengths exceed the data left in the section.
LayerInfo read_layer_info(BigEndianReader& reader, const LayerInfoContext& context)
{
    LayerInfo info;
    const std::uint64_t length =
        context.psb ? read_section_length_u64(reader, "layer info") : read_section_length(reader, "layer info");
    if (length == 0) {
        return info;
    }
    // The records are read through a reader of their own, limited to the section. An odd length is
    // followed by one padding byte, so a length of 101 moves the outer reader by 102 bytes unless
    // the data ends there.
    BigEndianReader section(reader.read_span(length));
    if (length % 2 != 0 && reader.remaining() > 0) {
        reader.skip(1);
    }
    // The count is signed, and a negative one also sets merged_transparency: 0xFFFD is read as -3,
    // meaning three records. Widening to int before the negation lets -32768 become 32768 without
    // overflow.
    const auto count = static_cast<std::int16_t>(section.read_u16());
    info.merged_transparency = count < 0;
    const int records_count = count < 0 ? -static_cast<int>(count) : count;
    const CmykColorConverter converter{context.transform};
    std::vector<LayerRecord> records;
    // The count comes from the file, so the reservation is also bounded by the bytes left: with
    // 400 bytes remaining, space for at most 10 records is reserved.
    records.reserve(static_cast<std::size_t>(std::min<std::size_t>(records_count, section.remaining() / 40)));
    for (int i = 0; i < records_count; ++i) {
        records.push_back(read_layer_record(section, context.psb, converter));
    }
    // Each record's channel data lies behind the one before: cut the spans
    // first, then decode the records side by side.
    std::vector<ByteSpan> spans;
    spans.reserve(records.size());
    for (const LayerRecord& record : records) {
        std::uint64_t declared = 0;
        for (const LayerChannelInfo& channel : record.channels) {
            declared += channel.length;
        }
        // Checked before the span is cut, so a record that claims more than is left ends the read
        // with this message.
        if (declared > section.remaining()) {
            throw std::runtime_error("PSD layer channel data is truncated");
        }
        spans.push_back(section.read_span(declared));
    }
    // Records, spans and results share one index, so none of the lists may be reordered or
    // filtered before the loop below has paired them.
    std::vector<DecodedChannels> decoded = decode_layer_channels(records, spans, context);
    std::vector<BuiltLayer> built;
    built.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        LayerRecord& record = records[i];
        DecodedChannels channels = std::move(decoded[i]);
        if (channels.refused_compression) {
            warn(context, "Layer '" + record.name +
                              "' uses a channel compression this program cannot decode; its pixels were left empty.");
        }
        // Has to run before build_layer, which reads the unwrapped blocks and copies them into the
        // layer.
        const bool cmyk_adjustments = unwrap_cmyk_adjustments(record, context);
        built.push_back(BuiltLayer{build_layer(record, std::move(channels), context, cmyk_adjustments),
                                   record.section_divider_type});
        const bool base_of_clipped = i + 1 < records.size() && records[i + 1].clipping;
        if (std::optional<std::string> note = shape_stroke_note(record, base_of_clipped)) {
            warn(context, std::move(*note));
        }
    }
    info.layers = build_tree(std::move(built));
    return info;
}

void add_layers_to_document(Document& document, const std::vector<Layer>& layers)
{
    // Always in file order: the bottom record is the bottom layer, whatever
    // the top one is named.
    for (const Layer& layer : layers) {
        // Each layer is cloned into the document, so the caller's list stays unchanged.
        document.add_layer(clone_layer_into(document, layer));
    }
}

} // namespace velmor::psd
