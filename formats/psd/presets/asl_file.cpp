#include "formats/psd/presets/asl_file.h"

#include "core/presets/preset_display_name.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/layer_style_reader.h"
#include "formats/psd/layer_styles/layer_style_writer.h"
#include "formats/psd/pattern_block.h"
#include "formats/psd/presets/descriptor_values.h"
#include "formats/psd/presets/preset_values.h"

#include <array>
#include <stdexcept>

namespace velmor::psd {

namespace {

constexpr std::size_t max_file_bytes = 33554432;
constexpr std::uint32_t max_styles = 4096;

struct ChannelKey {
    const char* value;
    BlendIfThresholds LayerBlendIf::*source;
    BlendIfThresholds LayerBlendIf::*underlying;
};

constexpr std::array<ChannelKey, 4> channel_keys{{
    {"Gry ", &LayerBlendIf::gray_source, &LayerBlendIf::gray_underlying},
    {"Rd  ", &LayerBlendIf::red_source, &LayerBlendIf::red_underlying},
    {"Grn ", &LayerBlendIf::green_source, &LayerBlendIf::green_underlying},
    {"Bl  ", &LayerBlendIf::blue_source, &LayerBlendIf::blue_underlying},
}};

const ChannelKey* blend_if_channel(const DescriptorObject& element)
{
    const DescriptorValue* channel = descriptor_value(element, "Chnl");
    if (!channel || channel->kind != DescriptorValueKind::Reference || channel->references.empty() ||
        channel->references.front().form != "Enmr") {
        return nullptr;
    }
    for (const ChannelKey& key : channel_keys) {
        if (channel->references.front().enum_value == key.value) {
            return &key;
        }
    }
    return nullptr;
}

std::uint8_t threshold(const DescriptorObject& element, std::string_view key, int fallback)
{
    const double value = finite_descriptor_number(element, key).value_or(fallback);
    return static_cast<std::uint8_t>(rounded_clamped(value, 0, 255));
}

// Reads the blending options; nothing when none of the known items is there.
std::optional<AslBlendSettings> read_blend_options(const DescriptorObject& options, const std::string& label,
                                                   std::vector<std::string>& warnings)
{
    AslBlendSettings settings;
    bool found = false;
    if (auto opacity = finite_descriptor_number(options, "Opct", false);
        opacity && descriptor_value(options, "Opct")->kind != DescriptorValueKind::Long) {
        settings.opacity = static_cast<std::int32_t>(rounded_clamped(*opacity, 0, 100));
        found = true;
    }
    if (auto mode = descriptor_enum_value(options, "Md  ")) {
        settings.blend_mode = blend_mode_from_lfx2_enum(*mode);
        found = true;
    }
    if (const DescriptorValue* ranges = descriptor_value(options, "Blnd");
        ranges && ranges->kind == DescriptorValueKind::List) {
        found = true;
        for (const DescriptorValue& element : ranges->list) {
            if (element.kind != DescriptorValueKind::Object || !element.object) {
                continue;
            }
            const ChannelKey* channel = blend_if_channel(*element.object);
            if (!channel) {
                warnings.push_back(label + ": Blend If channel is not supported and was ignored");
                continue;
            }
            const DescriptorObject& range = *element.object;
            const BlendIfThresholds source{threshold(range, "SrcB", 0), threshold(range, "Srcl", 0),
                                           threshold(range, "SrcW", 255), threshold(range, "Srcm", 255)};
            const BlendIfThresholds underlying{threshold(range, "DstB", 0), threshold(range, "Dstl", 0),
                                               threshold(range, "DstW", 255), threshold(range, "Dstt", 255)};
            if (!blend_if_thresholds_are_valid(source) || !blend_if_thresholds_are_valid(underlying)) {
                warnings.push_back(label + ": invalid Blend If range was ignored");
                continue;
            }
            settings.blend_if.*(channel->source) = source;
            settings.blend_if.*(channel->underlying) = underlying;
        }
    }
    if (auto fill = finite_descriptor_number(options, "fillOpacity", false);
        fill && descriptor_value(options, "fillOpacity")->kind != DescriptorValueKind::Long) {
        settings.fill_opacity = static_cast<std::int32_t>(rounded_clamped(*fill, 0, 100));
        found = true;
    }
    std::string others;
    for (const DescriptorKey& key : options.key_order) {
        if (key.key == "Opct" || key.key == "Md  " || key.key == "Blnd" || key.key == "fillOpacity" ||
            !options.items.contains(key.key)) {
            continue;
        }
        others += (others.empty() ? "" : ", ") + key.key;
    }
    if (!others.empty()) {
        warnings.push_back(label + ": unsupported blending options were ignored (" + others + ")");
    }
    if (!found) {
        return std::nullopt;
    }
    return settings;
}

// One style record; nothing when the style is skipped (with its warning).
std::optional<AslStyle> decode_record(ByteSpan bytes, const std::string& record_label,
                                      const CmykToRgbTransform* transform, std::vector<std::string>& warnings)
{
    BigEndianReader reader(bytes);
    if (reader.read_u32() != 16) {
        warnings.push_back(record_label + ": unsupported descriptor version");
        return std::nullopt;
    }
    const DescriptorObject information = read_descriptor(reader);
    AslStyle style;
    style.name = preset_display_name(descriptor_text(information, "Nm  ").value_or(""));
    style.id = std::string(descriptor_text(information, "Idnt").value_or(""));
    if (style.name.empty()) {
        style.name = record_label;
        warnings.push_back(record_label + ": style has no name");
    }
    const std::string& label = style.name;
    if (style.id.empty() || style.id.size() > 255) {
        style.id = generate_pattern_uuid();
        warnings.push_back(label + ": style id was missing or invalid and has been replaced");
    }
    if (reader.read_u32() != 16) {
        warnings.push_back(label + ": unsupported style descriptor version");
        return std::nullopt;
    }
    const DescriptorObject descriptor = read_descriptor(reader);
    const DescriptorObject* effects = descriptor_object(descriptor, "Lefx");
    if (effects) {
        style.style = layer_style_from_lefx_descriptor(*effects, transform);
    }
    if (const DescriptorObject* options = descriptor_object(descriptor, "blendOptions")) {
        style.blend = read_blend_options(*options, label, warnings);
    }
    if (!effects && !style.blend) {
        warnings.push_back(label + ": style contains no supported effects or blending options");
        return std::nullopt;
    }
    return style;
}

using namespace preset_values;

DescriptorObject blend_options_descriptor(const AslBlendSettings& blend)
{
    DescriptorObject options = object_of_class("blendOptions");
    set_descriptor_item(options, "Opct", percent_value(blend.opacity));
    set_descriptor_item(options, "Md  ", enum_value("BlnM", std::string(blend_mode_lfx2_string(blend.blend_mode))));
    if (blend.fill_opacity != 100) {
        set_descriptor_item(options, "fillOpacity", percent_value(blend.fill_opacity));
    }
    if (!blend_if_is_identity(blend.blend_if)) {
        DescriptorValue ranges;
        ranges.kind = DescriptorValueKind::List;
        for (const ChannelKey& key : channel_keys) {
            DescriptorObject range = object_of_class("Blnd");
            DescriptorValue channel;
            channel.kind = DescriptorValueKind::Reference;
            DescriptorReferenceItem item;
            item.form = "Enmr";
            item.class_id = "Chnl";
            item.key = "Chnl";
            item.enum_value = key.value;
            channel.references.push_back(std::move(item));
            set_descriptor_item(range, "Chnl", std::move(channel));
            const BlendIfThresholds& source = blend.blend_if.*(key.source);
            const BlendIfThresholds& underlying = blend.blend_if.*(key.underlying);
            set_descriptor_item(range, "SrcB", long_value(source.black_low));
            set_descriptor_item(range, "Srcl", long_value(source.black_high));
            set_descriptor_item(range, "SrcW", long_value(source.white_low));
            set_descriptor_item(range, "Srcm", long_value(source.white_high));
            set_descriptor_item(range, "DstB", long_value(underlying.black_low));
            set_descriptor_item(range, "Dstl", long_value(underlying.black_high));
            set_descriptor_item(range, "DstW", long_value(underlying.white_low));
            set_descriptor_item(range, "Dstt", long_value(underlying.white_high));
            ranges.list.push_back(object_value(std::move(range)));
        }
        set_descriptor_item(options, "Blnd", std::move(ranges));
    }
    return options;
}

// The descriptor writer length-prefixes every key that is not four
// characters long ("documentMode", "blendOptions", "fillOpacity").
Bytes style_record(const AslStyle& style)
{
    BigEndianWriter body;
    body.write_u32(16);
    DescriptorObject information = object_of_class("null");
    set_descriptor_item(information, "Nm  ", text_value(style.name));
    set_descriptor_item(information, "Idnt", text_value(style.id));
    write_descriptor(body, information);

    body.write_u32(16);
    DescriptorObject descriptor = object_of_class("Styl");
    set_descriptor_item(descriptor, "documentMode", object_value(object_of_class("documentMode")));
    const Bytes payload = photoshop_lfx2_layer_style_payload(style.style);
    BigEndianReader effects_reader(ByteSpan(payload).subspan(8));
    DescriptorObject effects = read_descriptor(effects_reader);
    effects.class_id = "Lefx";
    effects.class_id_long = false;
    set_descriptor_item(descriptor, "Lefx", object_value(std::move(effects)));
    if (style.blend) {
        set_descriptor_item(descriptor, "blendOptions", object_value(blend_options_descriptor(*style.blend)));
    }
    write_descriptor(body, descriptor);
    body.write_zeros((4 - body.size() % 4) % 4);
    return std::move(body.bytes());
}

} // namespace

std::optional<AslReadResult> read_asl(ByteSpan data, std::string& error, const CmykToRgbTransform* transform)
{
    error.clear();
    if (data.size() > max_file_bytes) {
        error = "ASL file exceeds the 32 MiB import limit";
        return std::nullopt;
    }
    AslReadResult result;
    try {
        BigEndianReader reader(data);
        const std::uint16_t version = reader.read_u16();
        if (key_string(read_signature(reader)) != "8BSL") {
            error = "Not a Photoshop ASL file";
            return std::nullopt;
        }
        if (version != 2) {
            error = "Unsupported ASL version " + std::to_string(version);
            return std::nullopt;
        }
        reader.read_u16();
        const std::uint32_t patterns_length = reader.read_u32();
        if (patterns_length > reader.remaining()) {
            error = "ASL patterns section is truncated";
            return std::nullopt;
        }
        if (patterns_length > 0) {
            result.patterns = parse_patterns_block(reader.read_span(patterns_length), transform);
            for (PatternResource& pattern : result.patterns) {
                pattern.origin = 1;
            }
        }
        const std::uint32_t count = reader.read_u32();
        if (count > max_styles) {
            error = "ASL style count exceeds " + std::to_string(max_styles);
            return std::nullopt;
        }
        for (std::uint32_t i = 1; i <= count; ++i) {
            const std::string record_label = "Style " + std::to_string(i);
            if (reader.remaining() < 4) {
                result.warnings.push_back(record_label + ": file ends before the record");
                break;
            }
            const std::uint32_t length = reader.read_u32();
            if (length > reader.remaining()) {
                result.warnings.push_back(record_label + ": record is truncated");
                break;
            }
            const ByteSpan record = reader.read_span(length);
            reader.skip(std::min<std::size_t>((4 - length % 4) % 4, reader.remaining()));
            try {
                if (auto style = decode_record(record, record_label, transform, result.warnings)) {
                    // A library style has no file to tell about: the user hears it once, here.
                    bool custom_satin_contour = false;
                    for (SatinEffect& satin : style->style.satins) {
                        custom_satin_contour = custom_satin_contour || satin.custom_contour_preserved;
                        satin.custom_contour_preserved = false;
                    }
                    if (custom_satin_contour) {
                        result.styles_with_custom_satin_contours.push_back(style->name);
                    }
                    result.styles.push_back(std::move(*style));
                }
            } catch (const std::exception&) {
                result.warnings.push_back(record_label + ": record is damaged and was skipped");
            }
        }
    } catch (const std::exception&) {
        if (result.styles.empty()) {
            error = "ASL file is damaged";
            return std::nullopt;
        }
        result.warnings.push_back("The file is damaged past the last decoded style");
        return result;
    }
    if (result.styles.empty()) {
        error = "The file contains no usable styles";
        return std::nullopt;
    }
    return result;
}

Bytes write_asl(std::span<const AslStyle> styles, std::span<const PatternResource> patterns)
{
    BigEndianWriter out;
    out.write_u16(2);
    write_signature(out, make_key("8BSL"));
    out.write_u16(3);
    if (patterns.empty()) {
        out.write_u32(0);
    } else {
        write_length_prefixed_block(out, serialize_patterns_block(patterns));
    }
    out.write_u32(checked_u32(styles.size(), "style count"));
    for (const AslStyle& style : styles) {
        write_length_prefixed_block(out, style_record(style));
    }
    return std::move(out.bytes());
}

} // namespace velmor::psd
