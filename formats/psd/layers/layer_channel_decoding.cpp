#include "formats/psd/layers/layer_channel_decoding.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <stdexcept>

#include "formats/psd/header.h"
#include "formats/psd/layers/channel_data.h"

namespace velmor::psd {

namespace {

// Where a plane lands in its record: a colour channel by id, the
// transparency, the user mask; two channels with one destination leave the
// later one's bytes, as a channel-by-channel read does.
constexpr int mask_destination = -2;
constexpr int rendered_mask_destination = -3;

struct PreparedRecord {
    DecodedChannels decoded;
    std::vector<Bytes> cmyk_planes;
    std::size_t count = 0;
    std::vector<std::pair<int, std::size_t>> destinations; // destination, plane index
};

// Holds the planes of every record and the buffers that take the bytes no
// layer keeps (they are still decoded, so a damaged one gives its error).
struct PlaneSet {
    std::vector<ChannelPlane> planes;
    std::deque<Bytes> discarded;

    std::uint8_t* discard_buffer(const ChannelPlane& plane)
    {
        discarded.emplace_back(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height));
        return discarded.back().data();
    }

    void add(PreparedRecord& record, ChannelPlane plane, int destination)
    {
        for (auto& [taken, index] : record.destinations) {
            if (taken == destination) {
                planes[index].target = discard_buffer(planes[index]);
                planes[index].stride = 1;
                index = planes.size();
                planes.push_back(std::move(plane));
                return;
            }
        }
        record.destinations.emplace_back(destination, planes.size());
        planes.push_back(std::move(plane));
    }
};

void prepare_record(BigEndianReader& reader, const LayerRecord& record, const LayerInfoContext& context,
                    PreparedRecord& prepared, PlaneSet& set)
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

    DecodedChannels& decoded = prepared.decoded;
    const PixelFormat format = has_alpha || !has_color ? PixelFormat::rgba8() : PixelFormat::rgb8();
    decoded.pixels = fillable ? PixelBuffer(width, height, format) : PixelBuffer(0, 0, PixelFormat::rgba8());
    const std::size_t stride = format.channels;
    const std::size_t count = decoded.pixels.empty() ? 0 : plane_size;
    prepared.count = count;
    std::uint8_t* pixels = decoded.pixels.empty() ? nullptr : decoded.pixels.data().data();
    if (cmyk && count != 0) {
        prepared.cmyk_planes.assign(4, Bytes(count, 0));
    }
    const std::optional<LayerMaskData>& mask = record.mask;
    // Beside a vector mask, the pixel mask is the real user mask (-3) at its
    // own rectangle; -2 then holds the mask rendered from the vector, which is
    // not the user's: it stays out of what is drawn and is only kept to be
    // written back beside the vector block, for readers that use it.
    const bool real_mask = mask && mask->has_real_mask;
    const bool rendered = mask && (mask->flags & 0x08) != 0;
    const std::int16_t user_mask_id = real_mask ? -3 : -2;
    // A mask whose rectangle is empty has no pixels to read, only its colour
    // everywhere (a new mask is all white): it exists all the same.
    auto empty_mask = [](Rect rect, std::uint8_t color, std::uint8_t flags) {
        LayerMask layer_mask;
        layer_mask.bounds = Rect{rect.x, rect.y, 0, 0};
        layer_mask.pixels = PixelBuffer(0, 0, PixelFormat::gray8());
        layer_mask.default_color = color;
        layer_mask.disabled = (flags & 0x02) != 0;
        return layer_mask;
    };
    if (real_mask && (mask->real_rect.width <= 0 || mask->real_rect.height <= 0)) {
        decoded.mask = empty_mask(mask->real_rect, mask->real_default_color, mask->real_flags);
    } else if (mask && !real_mask && !rendered && (mask->rect.width <= 0 || mask->rect.height <= 0)) {
        decoded.mask = empty_mask(mask->rect, mask->default_color, mask->flags);
    }
    if (rendered && (mask->rect.width <= 0 || mask->rect.height <= 0)) {
        decoded.rendered_mask = empty_mask(mask->rect, mask->default_color, mask->flags);
    }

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
            decoded.refused_compression = true;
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
        const bool rendered_copy = is_mask && rendered && channel.id == -2;
        const bool used = (is_mask && channel.id == user_mask_id && !rendered_copy) || rendered_copy ||
                          channel.id == -1 || (channel.id >= 0 && channel.id < colors);
        if (!used) {
            continue;
        }
        ChannelPlane plane = prepare_channel_plane(data, compression, plane_width, plane_height, context.psb);
        if (is_mask) {
            if (plane_width == 0 || plane_height == 0) {
                continue;
            }
            std::optional<LayerMask>& target = rendered_copy ? decoded.rendered_mask : decoded.mask;
            const bool real = real_mask && !rendered_copy;
            if (!target) {
                LayerMask layer_mask;
                layer_mask.bounds = Rect{plane_rect.x, plane_rect.y, plane_width, plane_height};
                layer_mask.pixels = PixelBuffer(plane_width, plane_height, PixelFormat::gray8());
                layer_mask.default_color = real ? mask->real_default_color : mask->default_color;
                layer_mask.disabled = ((real ? mask->real_flags : mask->flags) & 0x02) != 0;
                target = std::move(layer_mask);
            }
            plane.target = target->pixels.data().data();
            set.add(prepared, std::move(plane), rendered_copy ? rendered_mask_destination : mask_destination);
            continue;
        }
        if (count == 0) {
            continue;
        }
        if (cmyk && channel.id >= 0) {
            plane.target = prepared.cmyk_planes[static_cast<std::size_t>(channel.id)].data();
            set.add(prepared, std::move(plane), channel.id);
            continue;
        }
        const std::size_t offset = channel.id == -1 ? 3 : static_cast<std::size_t>(channel.id);
        if (offset >= stride) {
            plane.target = set.discard_buffer(plane);
            set.planes.push_back(std::move(plane));
            continue;
        }
        plane.target = pixels + offset;
        plane.stride = stride;
        set.add(prepared, std::move(plane), channel.id);
    }
    const bool alpha_planned = std::any_of(prepared.destinations.begin(), prepared.destinations.end(),
                                           [](const auto& destination) { return destination.first == -1; });
    if (has_alpha && !alpha_planned) {
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i * 4 + 3] = 255;
        }
    }
}

} // namespace

std::vector<DecodedChannels> decode_layer_channels(const std::vector<LayerRecord>& records,
                                                   const std::vector<ByteSpan>& spans,
                                                   const LayerInfoContext& context)
{
    std::vector<PreparedRecord> prepared(records.size());
    PlaneSet set;
    // Checks run in file order and stop at the first damaged record; the
    // rows before it still decode, so an earlier row's error comes first.
    std::exception_ptr damaged;
    for (std::size_t i = 0; i < records.size(); ++i) {
        try {
            BigEndianReader reader(spans[i]);
            prepare_record(reader, records[i], context, prepared[i], set);
        } catch (...) {
            damaged = std::current_exception();
            break;
        }
    }
    decode_channel_planes(set.planes, context.threads);
    if (damaged) {
        std::rethrow_exception(damaged);
    }
    set = PlaneSet{};

    std::vector<DecodedChannels> decoded;
    decoded.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        PreparedRecord& record = prepared[i];
        DecodedChannels& channels = record.decoded;
        if (!record.cmyk_planes.empty()) {
            convert_cmyk_planes_to_rgb(channels.pixels, record.cmyk_planes[0].data(), record.cmyk_planes[1].data(),
                                       record.cmyk_planes[2].data(), record.cmyk_planes[3].data(), record.count,
                                       context.transform);
            record.cmyk_planes.clear();
        }
        if (channels.refused_compression && record.count != 0) {
            channels.pixels = PixelBuffer(records[i].rect.width, records[i].rect.height, PixelFormat::rgba8());
        }
        decoded.push_back(std::move(channels));
    }
    return decoded;
}

} // namespace velmor::psd
