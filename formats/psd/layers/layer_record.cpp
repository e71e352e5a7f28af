/*
 * Turns the bytes of one layer record into a LayerRecord, and copies or clones finished layers
 * within the model. The fixed fields come first, then a reader limited to the record's extra data
 * takes mask, blending ranges, name and tagged blocks. Each block is stored raw before
 * interpret_layer_block reads it, so later blocks can override earlier values. The fallback name
 * and the layer style wait until the block list is complete, because both depend on it.
 */
#include "formats/psd/layers/layer_record.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/psd/layer_styles/layer_style_blocks.h"
#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/primitives/tagged_block.h"
#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/type_layer_record.h"
#include "formats/psd/smart_objects/smart_object_import.h"

namespace velmor::psd {

namespace {

Rect read_rect(BigEndianReader& reader)
{
    // The file order is top, left, bottom, right, while Rect takes x, y, width, height: 10, 20,
    // 110, 220 becomes x 20, y 10, width 200, height 100.
    const std::int32_t top = read_i32(reader);
    const std::int32_t left = read_i32(reader);
    const std::int32_t bottom = read_i32(reader);
    const std::int32_t right = read_i32(reader);
    // Stored sizes wrap like the 32-bit fields they came from.
    return Rect{left, top, static_cast<std::int32_t>(static_cast<std::uint32_t>(right) - static_cast<std::uint32_t>(left)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(bottom) - static_cast<std::uint32_t>(top))};
}

// Needs at least 18 bytes, 16 for the rectangle and one each for colour and flags; the caller
// checks this.
LayerMaskData read_mask_data(ByteSpan bytes)
{
    BigEndianReader reader(bytes);
    LayerMaskData mask;
    mask.rect = read_rect(reader);
    mask.default_color = reader.read_u8();
    mask.flags = reader.read_u8();
    // Then, in order: with a vector mask beside a pixel mask, the real user
    // mask's flags, default colour and rectangle; the parameters when flags
    // bit 4 is set (a byte saying which follow: bits 0 and 2 one density
    // byte each, 1 and 3 an 8-byte feather each); padding.
    const bool parameters = (mask.flags & 0x10) != 0;
    // Size alone cannot tell a real user mask from parameters, which take up to 19 bytes. So with
    // bit 4 set, bit 3 must be set too before 18 bytes are read as a mask. With flags 0, a 36-byte
    // block has a real mask, while a 20-byte one leaves just 2 bytes of padding.
    if (reader.remaining() >= 18 && ((mask.flags & 0x08) != 0 || !parameters)) {
        mask.has_real_mask = true;
        mask.real_flags = reader.read_u8();
        mask.real_default_color = reader.read_u8();
        mask.real_rect = read_rect(reader);
    }
    if (parameters && reader.remaining() > 0) {
        const std::size_t start = reader.position();
        const std::uint8_t which = reader.read_u8();
        std::size_t size = 0;
        // A flags byte of 0x0F announces 1 + 8 + 1 + 8 = 18 bytes, 0x05 only 2.
        for (const auto& [bit, width] : {std::pair{0x01, 1}, std::pair{0x02, 8}, std::pair{0x04, 1}, std::pair{0x08, 8}}) {
            if ((which & bit) != 0) {
                size += width;
            }
        }
        // Values cut short by the end of the block are kept as far as they go instead of throwing.
        reader.skip(std::min(size, reader.remaining()));
        mask.parameters.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(reader.position()));
    }
    return mask;
}

} // namespace

// Expects blocks in file order. For the keys handled directly here, a payload of unsuitable size
// leaves the field as it was, and a repeated key overwrites the earlier value.
void interpret_layer_block(LayerRecord& record, const UnknownPsdBlock& block, const CmykColorConverter& converter)
{
    const std::string& key = block.key;
    const Bytes& data = block.data;
    // Runs for every block, outside the key chain below, and does its own key matching.
    interpret_placed_layer_block(record, block);
    if (key == "iOpa") {
        if (data.size() == 4) {
            record.fill_opacity = data[0];
        }
    } else if (key == "luni") {
        // Replaces the Pascal name, which was read before any block; an unreadable payload leaves
        // that name in place.
        if (auto name = read_unicode_string_payload(data)) {
            record.name = std::move(*name);
        }
    } else if (is_type_tool_block_key(key)) {
        interpret_type_tool_block(record, block, converter);
    } else if (key == "lspf") {
        if (data.size() >= 4) {
            BigEndianReader reader(data);
            record.protection_flags = reader.read_u32();
        }
    } else if (key == "lmgm") {
        if (!data.empty()) {
            record.mask_hides_effects = data[0] != 0;
        }
    } else if (key == "lsct" || key == "lsdk") {
        if (data.size() >= 4) {
            BigEndianReader reader(data);
            record.section_divider_type = reader.read_u32();
            // A 4-byte divider holds just the type. From 12 bytes on it can also carry a signature
            // and blend key, which then replace the mode from the record's fixed fields.
            if (reader.remaining() >= 8) {
                const BlockKey signature = read_signature(reader);
                if (signature == make_key("8BIM") || signature == make_key("8B64")) {
                    record.blend_key = read_signature(reader);
                    record.blend_mode = blend_mode_from_key(record.blend_key);
                }
            }
        }
    }
}

LayerRecord read_layer_record(BigEndianReader& reader, bool psb, const CmykColorConverter& converter)
{
    LayerRecord record;
    record.rect = read_rect(reader);
    const std::uint16_t channel_count = reader.read_u16();
    // Each channel entry takes 6 or 10 bytes: refuse a count the data cannot hold.
    reader.require(static_cast<std::size_t>(channel_count) * (psb ? 10 : 6));
    record.channels.reserve(channel_count);
    for (std::uint16_t i = 0; i < channel_count; ++i) {
        LayerChannelInfo channel;
        channel.id = read_i16(reader);
        channel.length = psb ? reader.read_u64() : reader.read_u32();
        record.channels.push_back(channel);
    }
    const BlockKey signature = read_signature(reader);
    if (signature != make_key("8BIM") && signature != make_key("8B64")) {
        throw std::runtime_error("Invalid PSD layer blend mode signature");
    }
    record.blend_key = read_signature(reader);
    record.blend_mode = blend_mode_from_key(record.blend_key);
    record.opacity = reader.read_u8();
    record.clipping = reader.read_u8() != 0;
    record.flags = reader.read_u8();
    // Bit 1 means hidden, so a set bit clears `visible`.
    record.visible = (record.flags & 0x02) == 0;
    reader.skip(1);

    const std::uint32_t extra_length = read_section_length(reader, "layer extra data");
    // Taking the whole span now puts the outer reader at the end of this record, however much of
    // the extra data is used below.
    BigEndianReader extra(reader.read_span(extra_length));
    // Eight bytes hold the two length fields; with less, the record has no mask, ranges, name or
    // blocks.
    if (extra_length >= 8) {
        // A length is first held against the whole file, as every section
        // length is; one that fits the file but not this record's extra data
        // leaves the blending ranges outside the record.
        const std::size_t after_extra = reader.remaining();
        const auto section_length = [&](std::string_view what) {
            const std::uint32_t length = extra.read_u32();
            // With 50 bytes left in the record and 1000 after it, a length of 2000 fails here,
            // while 60 passes and is refused by the caller's check as exceeding the record.
            if (length > extra.remaining() + after_extra) {
                throw std::runtime_error("Invalid PSD " + std::string(what) + " length");
            }
            return length;
        };
        const auto ranges_outside_record = [] {
            return std::runtime_error("PSD layer blending ranges exceed the layer record");
        };
        const std::uint32_t mask_length = section_length("layer mask data");
        if (mask_length > extra.remaining()) {
            throw ranges_outside_record();
        }
        const ByteSpan mask_bytes = extra.read_span(mask_length);
        // A shorter block, usually of length 0, is consumed but leaves `mask` unset.
        if (mask_length >= 18) {
            record.mask = read_mask_data(mask_bytes);
        }
        // Checked first so that a missing length field gives this error, not the reader's own.
        if (extra.remaining() < 4) {
            throw ranges_outside_record();
        }
        const std::uint32_t ranges_length = section_length("layer blending ranges");
        if (ranges_length > extra.remaining()) {
            throw ranges_outside_record();
        }
        record.blending_ranges = extra.read_bytes(ranges_length);
        if (extra.remaining() > 0) {
            record.name = read_pascal_string(extra, 4);
        }
        while (auto block = read_tagged_block(extra, psb)) {
            // Taken before the move below, which gives the payload away.
            const std::uint64_t length = block->data.size();
            record.blocks.push_back(std::move(*block));
            interpret_layer_block(record, record.blocks.back(), converter);
            // Writers that keep blocks at even offsets add a zero byte after an
            // odd payload without counting it.
            if (length % 2 != 0 && extra.remaining() > 0 && extra.rest()[0] == 0) {
                extra.skip(1);
            }
        }
    }
    // Only now is it certain that no "luni" block supplied a name.
    if (record.name.empty()) {
        record.unnamed = true;
        record.name = "Layer";
    }
    // Reads the complete list at once, and after the fallback so that the name passed in is never
    // empty.
    if (auto style = read_layer_style_blocks(record.blocks, converter, record.name, &record.style_warnings)) {
        record.layer_style = std::move(*style);
    }
    return record;
}

void copy_layer_properties(Layer& target, const Layer& source)
{
    target.set_bounds(source.bounds());
    target.set_blend_mode(source.blend_mode());
    target.set_opacity(source.opacity());
    target.set_fill_opacity(source.fill_opacity());
    target.set_visible(source.visible());
    target.set_clipped(source.clipped());
    target.set_lock_flags(source.lock_flags());
    target.layer_style() = source.layer_style();
    target.metadata() = source.metadata();
    if (source.mask()) {
        target.mask() = source.mask();
    } else {
        // Without this, a target that had a mask would keep it when the source has none.
        target.clear_mask();
    }
    target.raw_psd_blending_ranges() = source.raw_psd_blending_ranges();
    target.set_blend_if_rgb_compatible(source.blend_if_rgb_compatible());
    target.raw_psd_group_boundary_blending_ranges() = source.raw_psd_group_boundary_blending_ranges();
    target.unknown_psd_blocks() = source.unknown_psd_blocks();
    if (const SmartFilterStack* stack = source.smart_filter_stack()) {
        target.set_smart_filter_stack(*stack);
    }
}

Layer clone_layer_into(Document& document, const Layer& source)
{
    // The id is taken before the children are cloned, so a group's id is allocated ahead of its
    // descendants'.
    const unsigned long long id = document.allocate_layer_id();
    // Only pixel layers hand over a buffer; other kinds are built from the kind alone and get the
    // rest from the property copy.
    Layer layer = source.kind() == LayerKind::pixel ? Layer(id, source.name(), source.pixels())
                                                    : Layer(id, source.name(), source.kind());
    copy_layer_properties(layer, source);
    if (source.kind() == LayerKind::group) {
        for (const Layer& child : source.children()) {
            // The document only supplies ids: each clone goes into its new parent, and the caller
            // places the topmost one.
            layer.add_child(clone_layer_into(document, child));
        }
    }
    return layer;
}

} // namespace velmor::psd
