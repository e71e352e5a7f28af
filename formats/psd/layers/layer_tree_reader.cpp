#include "formats/psd/layers/layer_tree_reader.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <stdexcept>

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "formats/psd/layers/adjustment_blocks.h"
#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/layers/channel_data.h"
#include "formats/psd/header.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/layers/unrendered_feature_notes.h"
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

std::optional<AdjustmentSettings> adjustment_of(const LayerRecord& record, const LayerInfoContext& context,
                                                bool cmyk_adjustments)
{
    std::optional<AdjustmentSettings> photoshop;
    std::optional<AdjustmentSettings> curves;
    std::optional<AdjustmentSettings> own;
    bool curves_seen = false;
    for (const UnknownPsdBlock& block : record.blocks) {
        if (block.key == "levl" || block.key == "curv") {
            if (cmyk_adjustments) {
                // Their records are in C, M, Y, K order: read as R, G, B they
                // would change other colours than the file meant.
                warn(context, "Layer '" + record.name +
                                  "' holds a CMYK levels or curves adjustment; it was kept unchanged and is not applied.");
                continue;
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
    if (curves_seen) {
        return curves;
    }
    if (photoshop) {
        if (own && photoshop->kind == AdjustmentKind::levels && own->kind == AdjustmentKind::levels) {
            photoshop->levels.channel = own->levels.channel;
        }
        return photoshop;
    }
    return own;
}

struct DecodedChannels {
    PixelBuffer pixels;
    std::optional<LayerMask> mask;
    bool refused_compression = false;
};

DecodedChannels read_record_channels(BigEndianReader& reader, const LayerRecord& record,
                                     const LayerInfoContext& context)
{
    const int width = std::max(0, record.rect.width);
    const int height = std::max(0, record.rect.height);
    const bool cmyk = is_cmyk_color_mode(context.color_mode);
    const int colors = composite_color_channel_count(context.color_mode);

    bool has_alpha = false;
    bool has_color = false;
    std::uint64_t pixel_data = 0;
    std::uint64_t declared = 0;
    for (const LayerChannelInfo& channel : record.channels) {
        declared += channel.length;
        if (channel.id == -1) {
            has_alpha = true;
        } else if (channel.id >= 0 && channel.id < colors) {
            has_color = true;
        } else {
            continue;
        }
        pixel_data = std::max(pixel_data, channel.length);
    }
    if (declared > reader.remaining()) {
        throw std::runtime_error("PSD layer channel data is truncated");
    }
    // Packed data expands at most 64 times: a layer larger than that cannot
    // be filled by its channels and is refused before allocating it.
    const std::uint64_t plane_size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const bool fillable = has_alpha || has_color;
    if (fillable && plane_size > pixel_data * 64 + 64) {
        throw std::runtime_error("PSD layer channel data is truncated");
    }

    DecodedChannels decoded;
    const PixelFormat format = has_alpha || !has_color ? PixelFormat::rgba8() : PixelFormat::rgb8();
    decoded.pixels = fillable ? PixelBuffer(width, height, format) : PixelBuffer(0, 0, PixelFormat::rgba8());
    const std::size_t stride = format.channels;
    const std::size_t count = decoded.pixels.empty() ? 0 : plane_size;
    std::uint8_t* pixels = decoded.pixels.empty() ? nullptr : decoded.pixels.data().data();
    if (has_alpha) {
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i * 4 + 3] = 255;
        }
    }
    std::vector<Bytes> cmyk_planes;
    if (cmyk && count != 0) {
        cmyk_planes.assign(4, Bytes(count, 0));
    }
    const std::optional<LayerMaskData>& mask = record.mask;
    // Beside a vector mask, the pixel mask is the real user mask (-3) at its
    // own rectangle; -2 then holds the mask rendered from the vector, which is
    // not the user's and stays out of the model (the vector block is kept).
    const bool real_mask = mask && mask->has_real_mask;
    const std::int16_t user_mask_id = real_mask ? -3 : -2;
    bool refused = false;

    for (const LayerChannelInfo& channel : record.channels) {
        if (channel.length == 0) {
            continue;
        }
        if (channel.length == 1) {
            throw std::runtime_error("Invalid PSD layer channel length");
        }
        BigEndianReader data(reader.read_span(channel.length));
        const std::uint16_t compression = data.read_u16();
        if (compression > 1) {
            refused = true;
            continue;
        }
        const bool is_mask = mask && (channel.id == -2 || channel.id == -3);
        const Rect plane_rect = !is_mask ? record.rect : channel.id == -3 ? mask->real_rect : mask->rect;
        const int plane_width = std::max(0, plane_rect.width);
        const int plane_height = std::max(0, plane_rect.height);
        if (compression == 0 &&
            static_cast<std::uint64_t>(plane_width) * static_cast<std::uint64_t>(plane_height) > data.remaining()) {
            throw std::runtime_error("PSD layer channel data is truncated");
        }
        const bool used = (is_mask && channel.id == user_mask_id && !(channel.id == -2 && (mask->flags & 0x08))) ||
                          channel.id == -1 || (channel.id >= 0 && channel.id < colors);
        if (!used) {
            continue;
        }
        Bytes plane = read_channel_data(data, compression, plane_width, plane_height, context.psb);
        if (is_mask) {
            if (plane.empty()) {
                continue;
            }
            LayerMask layer_mask;
            layer_mask.bounds = Rect{plane_rect.x, plane_rect.y, plane_width, plane_height};
            layer_mask.pixels = PixelBuffer(plane_width, plane_height, PixelFormat::gray8());
            std::copy(plane.begin(), plane.end(), layer_mask.pixels.data().begin());
            layer_mask.default_color = real_mask ? mask->real_default_color : mask->default_color;
            layer_mask.disabled = ((real_mask ? mask->real_flags : mask->flags) & 0x02) != 0;
            decoded.mask = std::move(layer_mask);
            continue;
        }
        if (count == 0) {
            continue;
        }
        if (cmyk && channel.id >= 0) {
            cmyk_planes[static_cast<std::size_t>(channel.id)] = std::move(plane);
            continue;
        }
        const std::size_t offset = channel.id == -1 ? 3 : static_cast<std::size_t>(channel.id);
        if (offset >= stride) {
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i * stride + offset] = plane[i];
        }
    }
    if (cmyk && count != 0) {
        convert_cmyk_planes_to_rgb(decoded.pixels, cmyk_planes[0].data(), cmyk_planes[1].data(),
                                   cmyk_planes[2].data(), cmyk_planes[3].data(), count, context.transform);
    }
    if (refused) {
        decoded.refused_compression = true;
        if (count != 0) {
            decoded.pixels = PixelBuffer(width, height, PixelFormat::rgba8());
        }
    }
    return decoded;
}

Layer build_layer(const LayerRecord& record, DecodedChannels channels, const LayerInfoContext& context,
                  bool cmyk_adjustments)
{
    const int w = context.width;
    const int h = context.height;
    const std::optional<AdjustmentSettings> settings = adjustment_of(record, context, cmyk_adjustments);
    std::optional<Layer> built;
    if (settings && record.section_divider_type == 0) {
        built.emplace(0, record.name, LayerKind::adjustment);
        configure_adjustment_layer(*built, *settings);
        built->set_bounds(Rect::from_size(w, h));
    } else {
        built.emplace(0, record.name, channels.pixels);
        const int x = std::clamp(record.rect.x, -w, 2 * w);
        const int y = std::clamp(record.rect.y, -h, 2 * h);
        built->set_bounds(Rect{x, y, std::max(channels.pixels.width(), std::max(0, record.rect.width)),
                               std::max(channels.pixels.height(), std::max(0, record.rect.height))});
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
    layer.set_blend_mode(record.blend_mode);
    if (!known_blend_mode_from_key(record.blend_key)) {
        layer.metadata()[kept_blend_key] = key_string(record.blend_key);
        layer.metadata()[kept_blend_key_mode] = std::to_string(static_cast<int>(record.blend_mode));
    }
    layer.set_opacity(record.opacity / 255.0f);
    layer.set_fill_opacity(record.fill_opacity ? *record.fill_opacity / 255.0f : 1.0f);
    layer.set_visible(record.visible);
    layer.set_blend_if_payload(record.blending_ranges, context.color_mode == 3);
    // Groups clip too; only the bounding divider of a group never does.
    if (record.section_divider_type != 3) {
        layer.set_clipped(record.clipping);
    }
    LayerStyle style = record.layer_style;
    if (auto effects = layer_style_from_psd_blocks(record.blocks, CmykColorConverter{context.transform},
                                                   context.global_light, record.name, context.warnings)) {
        style = std::move(*effects);
    }
    style.mask_hides_effects = record.mask_hides_effects;
    layer.layer_style() = style;
    set_layer_lock_flags(layer, record.protection_flags & 7);
    if ((record.protection_flags & ~7u) != 0) {
        layer.metadata()[kept_protection_flags] = std::to_string(record.protection_flags);
    }
    if ((record.flags & ~0x02) != default_record_flags) {
        layer.metadata()[kept_record_flags] = std::to_string(record.flags);
    }
    if (channels.mask) {
        layer.set_mask(std::move(*channels.mask));
        const LayerMaskData& data = *record.mask;
        const std::uint8_t flags = data.has_real_mask ? data.real_flags : data.flags;
        if ((flags & 0x01) != 0) {
            set_layer_mask_linked(layer, false);
        }
        if ((flags & ~0x03) != 0 || !data.parameters.empty()) {
            layer.metadata()[kept_mask_flags] = std::to_string(flags | (data.parameters.empty() ? 0 : 0x10));
        }
        if (!data.parameters.empty()) {
            layer.metadata()[kept_mask_parameters] = hex_string(data.parameters);
        }
    }
    if (cmyk_adjustments) {
        layer.metadata()[kept_cmyk_adjustment] = "true";
    }
    apply_type_layer_metadata(layer, record);
    layer.unknown_psd_blocks() = record.blocks;
    apply_placed_layer_record(layer, record, context.warnings);
    return std::move(layer);
}

std::vector<Layer> build_tree(std::vector<BuiltLayer> built)
{
    struct Frame {
        std::vector<Layer> layers;
        Bytes boundary_ranges;
    };
    std::vector<Frame> frames(1);
    for (BuiltLayer& item : built) {
        if (item.divider == 3) {
            frames.push_back(Frame{{}, item.layer.raw_psd_blending_ranges()});
            continue;
        }
        if (item.divider == 1 || item.divider == 2) {
            Frame popped;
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
            set_layer_group_expanded(group, item.divider == 1);
            frames.back().layers.push_back(std::move(group));
            continue;
        }
        frames.back().layers.push_back(std::move(item.layer));
    }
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

LayerInfo read_layer_info(BigEndianReader& reader, const LayerInfoContext& context)
{
    LayerInfo info;
    const std::uint64_t length =
        context.psb ? read_section_length_u64(reader, "layer info") : read_section_length(reader, "layer info");
    if (length == 0) {
        return info;
    }
    BigEndianReader section(reader.read_span(length));
    if (length % 2 != 0 && reader.remaining() > 0) {
        reader.skip(1);
    }
    const auto count = static_cast<std::int16_t>(section.read_u16());
    info.merged_transparency = count < 0;
    const int records_count = count < 0 ? -static_cast<int>(count) : count;
    const CmykColorConverter converter{context.transform};
    std::vector<LayerRecord> records;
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
        if (declared > section.remaining()) {
            throw std::runtime_error("PSD layer channel data is truncated");
        }
        spans.push_back(section.read_span(declared));
    }
    std::vector<std::optional<DecodedChannels>> decoded(records.size());
    std::vector<std::exception_ptr> failures(records.size());
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::max(1u, std::min<unsigned>(context.threads == 0 ? hardware : context.threads,
                                                            static_cast<unsigned>(records.size())));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < records.size(); i = next++) {
            try {
                BigEndianReader channel_reader(spans[i]);
                decoded[i] = read_record_channels(channel_reader, records[i], context);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back(work);
        }
        for (std::thread& thread : pool) {
            thread.join();
        }
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    std::vector<BuiltLayer> built;
    built.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        LayerRecord& record = records[i];
        DecodedChannels channels = std::move(*decoded[i]);
        decoded[i].reset();
        if (channels.refused_compression) {
            warn(context, "Layer '" + record.name +
                              "' uses a channel compression this program cannot decode; its pixels were left empty.");
        }
        const bool cmyk_adjustments = unwrap_cmyk_adjustments(record, context);
        built.push_back(BuiltLayer{build_layer(record, std::move(channels), context, cmyk_adjustments),
                                   record.section_divider_type});
    }
    info.layers = build_tree(std::move(built));
    return info;
}

void add_layers_to_document(Document& document, const std::vector<Layer>& layers)
{
    // Always in file order: the bottom record is the bottom layer, whatever
    // the top one is named.
    for (const Layer& layer : layers) {
        document.add_layer(clone_layer_into(document, layer));
    }
}

} // namespace velmor::psd
