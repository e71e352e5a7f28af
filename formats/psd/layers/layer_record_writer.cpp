#include "formats/psd/layers/layer_record_writer.h"
#include "formats/psd/smart_objects/smart_object_export.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <stdexcept>

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/threads/worker_pool.h"
#include "core/model/layer_metadata_flags.h"
#include "formats/psd/layers/adjustment_blocks.h"
#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/layers/layer_tree_reader.h"
#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/type_tool_writer.h"

namespace velmor::psd {

namespace {

// Where a channel's bytes come from.
enum class PlaneSource { pixels, user_mask, rendered_mask, clear, none };

// Channel ids as written: the user mask is -2, or -3 beside the pixel copy
// of a vector mask, which then takes -2.
constexpr std::uint16_t transparency_id = 0xFFFF;
constexpr std::uint16_t mask_id = 0xFFFE;
constexpr std::uint16_t real_user_mask_id = 0xFFFD;

// A plane still to be encoded: where its bytes come from and where the
// encoded channel goes.
struct PendingPlane {
    const Layer* layer = nullptr;
    const LayerMask* rendered_mask = nullptr;
    PlaneSource source = PlaneSource::pixels;
    int width = 0; // of a clear plane
    int height = 0;
    int byte_index = 0;
    EncodedChannel* target = nullptr;
    std::uint16_t id = 0;
    bool psb = false;
};

std::uint8_t opacity_byte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(value * 255.0f), 0.0f, 255.0f));
}

const UnknownPsdBlock* first_kept(const Layer& layer, std::string_view key)
{
    for (const UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
        if (block.key == key) {
            return &block;
        }
    }
    return nullptr;
}

std::optional<std::string> metadata_value(const Layer& layer, const char* key)
{
    const auto it = layer.metadata().find(key);
    if (it == layer.metadata().end()) {
        return std::nullopt;
    }
    return it->second;
}

bool usable_mask(const std::optional<LayerMask>& mask)
{
    if (!mask || mask->pixels.empty()) {
        return false;
    }
    if (mask->pixels.format() != PixelFormat::gray8()) {
        throw std::runtime_error("Layered PSD export requires 8-bit grayscale layer masks");
    }
    if (mask->bounds.width != mask->pixels.width() || mask->bounds.height != mask->pixels.height()) {
        throw std::runtime_error("Layer mask bounds do not match mask pixels");
    }
    return true;
}

// The key written for the layer's mode: a kept key outside the 22 modes
// comes back while the mode is still the one it was shown as.
BlockKey written_blend_key(const Layer& layer)
{
    const auto key = metadata_value(layer, kept_blend_key);
    const auto mode = metadata_value(layer, kept_blend_key_mode);
    if (key && mode && *mode == std::to_string(static_cast<int>(layer.blend_mode()))) {
        if (auto kept = block_key_from_string(*key)) {
            return *kept;
        }
    }
    return blend_mode_key(layer.blend_mode());
}

// The record rectangle: a position clamped on reading goes back to where
// the file had it while the layer has not moved.
Rect written_rect(const Layer& layer, Rect rect)
{
    const auto origin = metadata_value(layer, kept_record_origin);
    if (!origin) {
        return rect;
    }
    long long x = 0;
    long long y = 0;
    long long clamped_x = 0;
    long long clamped_y = 0;
    if (std::sscanf(origin->c_str(), "%lld %lld %lld %lld", &x, &y, &clamped_x, &clamped_y) != 4 ||
        x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
        return rect;
    }
    // The reader clamped the position into the canvas neighbourhood; while
    // the layer still sits where clamping put it, the file's own position
    // (and so its mask's offset from the layer) is written back.
    if (rect.x == clamped_x && rect.y == clamped_y) {
        rect.x = static_cast<std::int32_t>(x);
        rect.y = static_cast<std::int32_t>(y);
    }
    return rect;
}

std::uint8_t user_mask_flags(const Layer& layer)
{
    const LayerMask& mask = *layer.mask();
    std::uint8_t flags = 0;
    if (auto kept = metadata_value(layer, kept_mask_flags)) {
        // Bit 3 marks a mask rendered from a vector and bit 4 the parameters:
        // neither describes the user's pixel mask itself.
        flags = static_cast<std::uint8_t>(std::atoi(kept->c_str()) & ~0x1B);
    }
    if (!layer_mask_linked(layer)) {
        flags |= 0x01;
    }
    if (mask.disabled) {
        flags |= 0x02;
    }
    return flags;
}

void write_mask_rect(BigEndianWriter& writer, Rect bounds)
{
    write_i32(writer, bounds.y);
    write_i32(writer, bounds.x);
    write_i32(writer, bounds.y + bounds.height);
    write_i32(writer, bounds.x + bounds.width);
}

// The mask data: the first mask's rectangle, colour and flags (the pixel
// copy of a vector mask when the layer has one, else the user mask); with
// both, the user mask follows as the real user mask; then the density and
// feather parameters of either, and padding to a multiple of four bytes.
Bytes mask_data(const Layer& layer, const std::optional<KeptRenderedMask>& kept)
{
    const std::optional<LayerMask>& user = layer.mask();
    const LayerMask* rendered = kept ? &kept->mask : nullptr;
    Bytes parameters;
    if (auto stored = metadata_value(layer, kept_mask_parameters)) {
        parameters = bytes_from_hex(*stored);
    }
    BigEndianWriter writer;
    const LayerMask& first = rendered ? *rendered : *user;
    write_mask_rect(writer, first.bounds);
    writer.write_u8(first.default_color);
    const std::uint8_t flags = rendered ? static_cast<std::uint8_t>(kept->flags & ~0x10) : user_mask_flags(layer);
    writer.write_u8(static_cast<std::uint8_t>(flags | (parameters.empty() ? 0 : 0x10)));
    if (rendered && user) {
        writer.write_u8(user_mask_flags(layer));
        writer.write_u8(user->default_color);
        write_mask_rect(writer, user->bounds);
    }
    writer.write_bytes(parameters);
    writer.write_zeros(writer.size() < 20 ? 20 - writer.size() : (4 - writer.size() % 4) % 4);
    return std::move(writer.bytes());
}

// Records without pixels of their own still list the colour channels and
// the transparency: readers take a record without them for a damaged one.
// With an empty rectangle each is an empty raw plane; a rectangle that is
// not empty gets the clear planes it promises.
void add_empty_color_channels(EncodedLayer& record)
{
    for (std::uint16_t id : {transparency_id, std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{2}}) {
        EncodedChannel channel;
        channel.id = id;
        record.channels.push_back(std::move(channel));
    }
}

// A group's rectangle as a file gave it, while its clear planes stay of a
// sensible size (a damaged file may claim any rectangle for a record that
// has no pixels); otherwise none, as groups made here have.
Rect kept_group_rect(const Layer& group)
{
    constexpr std::uint64_t largest_clear_plane = std::uint64_t{1} << 26;
    const Rect bounds = group.bounds();
    if (bounds.empty() ||
        static_cast<std::uint64_t>(bounds.width) * static_cast<std::uint64_t>(bounds.height) > largest_clear_plane) {
        return Rect{};
    }
    return bounds;
}

void add_mask_channels(const Layer& layer, EncodedLayer& record)
{
    record.rendered_mask = kept_rendered_mask(layer);
    if (record.rendered_mask && !record.rendered_mask->mask.pixels.empty()) {
        EncodedChannel channel;
        channel.id = mask_id;
        record.channels.push_back(std::move(channel));
    }
    if (usable_mask(layer.mask())) {
        EncodedChannel channel;
        channel.id = record.rendered_mask ? real_user_mask_id : mask_id;
        record.channels.push_back(std::move(channel));
    }
}

// The switch that hides effects under the mask: a kept block comes back as
// the file had it, with its flag byte taken from the style (a file may say
// "off" outright); without one it is written only when on.
std::optional<Bytes> mask_hides_effects_payload(const Layer& layer)
{
    const std::uint8_t on = layer.layer_style().mask_hides_effects ? 1 : 0;
    if (const UnknownPsdBlock* kept = first_kept(layer, "lmgm"); kept && !kept->data.empty()) {
        Bytes data = kept->data;
        if ((data[0] != 0) != (on != 0)) {
            data[0] = on;
        }
        return data;
    }
    if (on == 0) {
        return std::nullopt;
    }
    return Bytes{1, 0, 0, 0};
}

// The group's divider block: its type and blend key, then whatever the
// file's block held after them (the sub-type that marks a timeline scene
// group), which this program does not change.
Bytes group_divider_payload(const Layer& group)
{
    BigEndianWriter divider;
    divider.write_u32(layer_group_expanded(group) ? 1 : 2);
    write_signature(divider, make_key("8BIM"));
    write_signature(divider, written_blend_key(group));
    if (const UnknownPsdBlock* kept = first_kept(group, "lsct"); kept && kept->data.size() > 12) {
        divider.write_bytes(ByteSpan(kept->data).subspan(12));
    }
    return std::move(divider.bytes());
}

// The nested-folder copy of the divider that some writers add beside it:
// it comes back where the file had it, saying what the divider says
// (whether the group is open, its blend key when it has one), its other
// bytes as they were.
Bytes nested_divider_payload(const Layer& group, const UnknownPsdBlock& kept)
{
    Bytes data = kept.data;
    if (data.size() < 4) {
        return data;
    }
    // Only an open or closed folder's type follows the group; any other
    // value it held stays as the file had it.
    if (data[0] == 0 && data[1] == 0 && data[2] == 0 && (data[3] == 1 || data[3] == 2)) {
        data[3] = layer_group_expanded(group) ? 1 : 2;
    }
    if (data.size() >= 12 && (std::equal(data.begin() + 4, data.begin() + 8, "8BIM") ||
                              std::equal(data.begin() + 4, data.begin() + 8, "8B64"))) {
        const BlockKey key = written_blend_key(group);
        std::copy(key.begin(), key.end(), data.begin() + 8);
    }
    return data;
}

bool is_group_end_divider(const UnknownPsdBlock& block)
{
    if ((block.key != "lsct" && block.key != "lsdk") || block.data.size() < 4) {
        return false;
    }
    BigEndianReader reader(block.data);
    return reader.read_u32() == 3;
}

// A record the file left unnamed stays unnamed while the layer keeps the
// name it was shown under.
std::string written_name(const Layer& layer)
{
    return still_has_kept_name(layer, kept_unnamed) ? std::string() : layer.name();
}

std::string group_end_name(const Layer* group)
{
    if (group) {
        if (auto kept = metadata_value(*group, kept_group_end_name)) {
            return *kept;
        }
    }
    return "</Layer group>";
}

// The record that closes a group describes nothing this program edits: the
// blocks the file gave it come back byte for byte, in their order. A group
// made here gets a name block and the divider block; the divider block is
// also made when the kept ones lack it, since without it the record would
// not close the group.
template <typename WriteBlock>
void write_group_end_blocks(const Layer* group, WriteBlock& write_block)
{
    const std::vector<UnknownPsdBlock> kept = group ? kept_group_end_blocks(*group) : std::vector<UnknownPsdBlock>{};
    const bool kept_divider = std::any_of(kept.begin(), kept.end(), is_group_end_divider);
    if (kept.empty()) {
        write_block(make_key("luni"), unicode_string_payload(group_end_name(group)), false);
    }
    if (!kept_divider) {
        BigEndianWriter divider;
        divider.write_u32(3);
        write_block(make_key("lsct"), divider.bytes(), false);
    }
    for (const UnknownPsdBlock& block : kept) {
        const auto key = block_key_from_string(block.key);
        if (!key || ((block.key == "lsct" || block.key == "lsdk") && !is_group_end_divider(block))) {
            continue;
        }
        write_block(*key, block.data, block.long_length);
    }
}

} // namespace

void append_encoded_layers(const Layer& layer, std::vector<EncodedLayer>& out, bool psb)
{
    (void)psb;
    switch (layer.kind()) {
    case LayerKind::pixel: {
        const PixelBuffer& pixels = layer.pixels();
        const PixelFormat format = pixels.format();
        if (format.bit_depth != BitDepth::bits_8 || (format.channels != 3 && format.channels != 4)) {
            throw std::runtime_error("Layered PSD export currently supports RGB/RGBA 8-bit layers only");
        }
        EncodedLayer record;
        record.layer = &layer;
        record.kind = EncodedLayerKind::pixel;
        record.rect = layer.bounds().empty() ? Rect::from_size(pixels.width(), pixels.height()) : layer.bounds();
        record.blending_ranges = &layer.raw_psd_blending_ranges();
        std::vector<std::uint16_t> ids = {0, 1, 2};
        if (format.channels == 4) {
            ids.push_back(transparency_id);
        }
        for (std::uint16_t id : ids) {
            EncodedChannel channel;
            channel.id = id;
            record.channels.push_back(std::move(channel));
        }
        add_mask_channels(layer, record);
        out.push_back(std::move(record));
        return;
    }
    case LayerKind::adjustment: {
        if (!adjustment_settings_from_layer(layer)) {
            throw std::runtime_error("Adjustment layer is missing Velmor adjustment settings");
        }
        // No pixels: an empty rectangle, as a canvas-sized one with empty
        // planes would promise pixels that are not there.
        EncodedLayer record;
        record.layer = &layer;
        record.kind = EncodedLayerKind::adjustment;
        record.blending_ranges = &layer.raw_psd_blending_ranges();
        add_empty_color_channels(record);
        add_mask_channels(layer, record);
        out.push_back(std::move(record));
        return;
    }
    case LayerKind::group: {
        EncodedLayer end;
        end.kind = EncodedLayerKind::group_end;
        end.closed_group = &layer;
        end.blending_ranges = &layer.raw_psd_group_boundary_blending_ranges();
        add_empty_color_channels(end);
        out.push_back(std::move(end));
        for (const Layer& child : layer.children()) {
            append_encoded_layers(child, out, psb);
        }
        // The group record holds no pixels either: its content is its
        // children. A rectangle read from a file goes back, clear.
        EncodedLayer group;
        group.layer = &layer;
        group.kind = EncodedLayerKind::group;
        group.rect = kept_group_rect(layer);
        group.blending_ranges = &layer.raw_psd_blending_ranges();
        add_empty_color_channels(group);
        // Groups carry masks like layers do.
        add_mask_channels(layer, group);
        out.push_back(std::move(group));
        return;
    }
    default:
        throw std::runtime_error("Layered PSD export currently supports pixel, adjustment, and group layers only");
    }
}

std::vector<EncodedLayer> encode_layer_records(const std::vector<Layer>& layers, bool psb, unsigned threads)
{
    std::vector<EncodedLayer> records;
    for (const Layer& layer : layers) {
        append_encoded_layers(layer, records, psb);
    }
    std::vector<PendingPlane> pending;
    for (EncodedLayer& record : records) {
        for (EncodedChannel& channel : record.channels) {
            PendingPlane plane;
            plane.layer = record.layer;
            if (channel.id == real_user_mask_id) {
                plane.source = PlaneSource::user_mask;
            } else if (channel.id == mask_id) {
                plane.source = record.rendered_mask ? PlaneSource::rendered_mask : PlaneSource::user_mask;
                plane.rendered_mask = record.rendered_mask ? &record.rendered_mask->mask : nullptr;
            } else if (record.kind != EncodedLayerKind::pixel) {
                plane.source = record.rect.empty() ? PlaneSource::none : PlaneSource::clear;
                plane.width = record.rect.width;
                plane.height = record.rect.height;
            }
            if (plane.source == PlaneSource::none) {
                continue;
            }
            plane.byte_index = channel.id == transparency_id ? 3 : channel.id;
            plane.target = &channel;
            plane.id = channel.id;
            plane.psb = psb;
            pending.push_back(plane);
        }
    }
    auto encode = [](const PendingPlane& plane) {
        if (plane.source == PlaneSource::clear) {
            const Bytes zeros(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height), 0);
            *plane.target = encode_channel(plane.id, plane.width, plane.height, zeros, plane.psb);
            return;
        }
        if (plane.source != PlaneSource::pixels) {
            const PixelBuffer& mask = plane.source == PlaneSource::rendered_mask ? plane.rendered_mask->pixels
                                                                                 : plane.layer->mask()->pixels;
            *plane.target = encode_channel(plane.id, mask.width(), mask.height(), mask.data(), plane.psb);
            return;
        }
        const PixelBuffer& pixels = plane.layer->pixels();
        const std::size_t count = static_cast<std::size_t>(pixels.width()) * pixels.height();
        const std::size_t stride = pixels.format().channels;
        // Filled at once below: no zeroing pass over a plane that size.
        const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[std::max<std::size_t>(count, 1)]);
        const std::uint8_t* source = pixels.data().data();
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = source[i * stride + static_cast<std::size_t>(plane.byte_index)];
        }
        *plane.target =
            encode_channel(plane.id, pixels.width(), pixels.height(), ByteSpan(bytes.get(), count), plane.psb);
    };
    const unsigned workers = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(pending.size())));
    if (workers <= 1) {
        for (const PendingPlane& plane : pending) {
            encode(plane);
        }
        return records;
    }
    run_on_workers(pending.size(), [&](std::size_t i) { encode(pending[i]); }, workers);
    return records;
}

void write_layer_record(BigEndianWriter& writer, const EncodedLayer& record, bool omit_placed_blocks, bool psb,
                        GlobalLight light, std::vector<std::string>* warnings)
{
    const Layer* layer = record.layer;
    const bool group_end = record.kind == EncodedLayerKind::group_end;
    Rect rect = record.rect;
    if (layer && record.kind == EncodedLayerKind::pixel) {
        rect = written_rect(*layer, rect);
    }
    write_i32(writer, rect.y);
    write_i32(writer, rect.x);
    write_i32(writer, static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.y) + static_cast<std::uint32_t>(rect.height)));
    write_i32(writer, static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.x) + static_cast<std::uint32_t>(rect.width)));
    writer.write_u16(checked_u16(record.channels.size(), "layer channel count"));
    for (const EncodedChannel& channel : record.channels) {
        writer.write_u16(channel.id);
        const std::uint64_t length = channel.data.size() + 2;
        if (psb) {
            writer.write_u64(length);
        } else {
            writer.write_u32(checked_u32(length, "layer channel data length"));
        }
    }
    write_signature(writer, make_key("8BIM"));
    write_signature(writer, group_end ? make_key("norm") : written_blend_key(*layer));
    writer.write_u8(group_end ? 255 : opacity_byte(layer->opacity()));
    // Groups clip like layers do; only the bounding divider never clips.
    writer.write_u8(!group_end && layer->clipped() ? 1 : 0);
    std::uint8_t flags = default_record_flags;
    if (layer) {
        if (auto kept = metadata_value(*layer, kept_record_flags)) {
            flags = static_cast<std::uint8_t>(std::atoi(kept->c_str()) & ~0x02);
        }
        if (!layer->visible()) {
            flags |= 0x02;
        }
    }
    writer.write_u8(flags);
    writer.write_u8(0);

    BigEndianWriter extra;
    if (!group_end && (layer->mask() || record.rendered_mask)) {
        write_length_prefixed_block(extra, mask_data(*layer, record.rendered_mask));
    } else {
        extra.write_u32(0);
    }
    if (record.blending_ranges) {
        write_length_prefixed_block(extra, *record.blending_ranges);
    } else {
        extra.write_u32(0);
    }
    const std::string name = group_end ? group_end_name(record.closed_group) : written_name(*layer);
    write_pascal_string(extra, name, 4);

    // Every block occupies an even number of bytes, and its length counts
    // the zero byte that pads an odd payload: readers that step from block
    // to block by the length alone refuse an odd one.
    auto padded_block = [&](BlockKey key, ByteSpan payload, bool force_long) {
        if (payload.size() % 2 == 0) {
            write_additional_layer_block(extra, key, payload, psb, force_long);
            return;
        }
        Bytes padded(payload.begin(), payload.end());
        padded.push_back(0);
        write_additional_layer_block(extra, key, padded, psb, force_long);
    };
    auto block = [&](const char (&key)[5], ByteSpan payload) { padded_block(make_key(key), payload, false); };
    if (group_end) {
        write_group_end_blocks(record.closed_group, padded_block);
    } else {
        block("luni", unicode_string_payload(name));
        const bool adjustment = record.kind == EncodedLayerKind::adjustment;
        const bool group = record.kind == EncodedLayerKind::group;
        if (group) {
            block("lsct", group_divider_payload(*layer));
        }
        // The effects blocks come back verbatim, or regenerated from an edited
        // style in the place of the kept one. A layer that kept none gets its
        // new "lfx2" right after its name and divider.
        std::vector<UnknownPsdBlock> kept_blocks =
            psd_blocks_with_layer_style(layer->unknown_psd_blocks(), layer->layer_style(), light);
        const auto& original_blocks = layer->unknown_psd_blocks();
        const bool kept_effects_block = std::any_of(original_blocks.begin(), original_blocks.end(),
            [](const UnknownPsdBlock& kept) { return kept.key != "vmFX" && is_layer_effects_block_key(kept.key); });
        if (!kept_effects_block && !kept_blocks.empty() && kept_blocks.back().key == "lfx2") {
            padded_block(make_key("lfx2"), kept_blocks.back().data, kept_blocks.back().long_length);
            kept_blocks.pop_back();
        }
        std::optional<AdjustmentSettings> settings;
        if (adjustment) {
            settings = adjustment_settings_from_layer(*layer);
            switch (settings->kind) {
            case AdjustmentKind::levels: block("levl", photoshop_levels_payload(settings->levels)); break;
            case AdjustmentKind::curves:
                block("curv", photoshop_curves_payload(settings->curves, first_kept(*layer, "curv")));
                break;
            case AdjustmentKind::hue_saturation:
                block("hue2", photoshop_hue2_payload(settings->hue_saturation, first_kept(*layer, "hue2")));
                break;
            case AdjustmentKind::color_balance:
                block("blnc", photoshop_color_balance_payload(*settings, first_kept(*layer, "blnc")));
                break;
            }
            if (settings->kind != AdjustmentKind::curves) {
                const Bytes own = velmor_adjustment_payload(*layer);
                if (!own.empty()) {
                    block("vmAD", own);
                }
            }
        }
        std::optional<Bytes> type_tool;
        if (should_write_generated_text_block(record)) {
            type_tool = photoshop_type_tool_payload_for_layer(*layer, record.rect);
        }
        if (type_tool) {
            block("TySh", *type_tool);
        }
        const unsigned locks = layer_lock_flags(*layer) & 7;
        std::uint32_t protection = locks;
        if (auto kept = metadata_value(*layer, kept_protection_flags)) {
            protection = (static_cast<std::uint32_t>(std::strtoul(kept->c_str(), nullptr, 10)) & ~7u) | locks;
        }
        if (protection != 0) {
            BigEndianWriter lspf;
            lspf.write_u32(protection);
            block("lspf", lspf.bytes());
        }
        if (const std::optional<Bytes> switch_block = mask_hides_effects_payload(*layer)) {
            block("lmgm", *switch_block);
        }
        const std::uint8_t fill = opacity_byte(layer->fill_opacity());
        bool fill_written = false;
        for (const UnknownPsdBlock& kept : kept_blocks) {
            const std::string& key = kept.key;
            if (key == "luni" || key == "lspf" || key == "lmgm") {
                continue;
            }
            if (type_tool && (key == "TySh" || key == "tySh")) {
                continue;
            }
            if (adjustment && (key == "vmAD" || key == "levl" || key == "curv" || key == "hue2" || key == "blnc")) {
                continue;
            }
            if (group && key == "lsdk") {
                padded_block(make_key("lsdk"), nested_divider_payload(*layer, kept), kept.long_length);
                continue;
            }
            if (group && key == "lsct") {
                continue;
            }
            if (key == "iOpa" && kept.data.size() == 4) {
                if (fill_written || fill > 254) {
                    continue;
                }
                Bytes data = kept.data;
                data[0] = fill;
                padded_block(make_key("iOpa"), data, kept.long_length);
                fill_written = true;
                continue;
            }
            if (omit_placed_blocks && (key == "PlLd" || key == "plLd" || key == "SoLd" || key == "SoLE")) {
                continue;
            }
            if (placed_layer_block_is_regenerated(*layer, kept)) {
                continue;
            }
            const auto block_key = block_key_from_string(key);
            if (!block_key) {
                continue;
            }
            padded_block(*block_key, kept.data, kept.long_length);
        }
        if (!fill_written && fill <= 254) {
            block("iOpa", Bytes{fill, 0, 0, 0});
        }
        if (!omit_placed_blocks) {
            for (const UnknownPsdBlock& placed : placed_layer_blocks_for_writing(*layer, warnings)) {
                padded_block(*block_key_from_string(placed.key), placed.data, placed.long_length);
            }
        }
    }
    if (extra.size() % 2 != 0) {
        extra.write_u8(0);
    }
    write_length_prefixed_block(writer, extra.bytes());
}

} // namespace velmor::psd
