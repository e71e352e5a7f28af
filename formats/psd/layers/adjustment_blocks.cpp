#include "formats/psd/layers/adjustment_blocks.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/adjust/adjustment_layer.h"
#include "formats/psd/presets/acv_file.h"

namespace velmor::psd {

namespace {

constexpr std::array<std::int16_t, 60> default_hue_ranges = {
    315, 345, 15,  45,  0, 0, 0, 15,  45,  75,  105, 0, 0, 0, 75,  105, 135, 165, 0, 0,
    0,   135, 165, 195, 225, 0, 0, 0, 195, 225, 255, 285, 0, 0, 0,   255, 285, 315, 345, 0,
    0,   0,   0,   100, 50, 60, 100, 50, 120, 100, 50, 180, 100, 50, 240, 100, 50, 300, 100, 50,
};

// The version word, colorize byte and pad, then six 16-bit values.
constexpr std::size_t hue2_header_size = 16;

bool is_identity_curve(const CurvePoints& points)
{
    return points == CurvePoints{{0, 0}, {255, 255}};
}

const CurvePoints& channel_points(const CurvesAdjustment& curves, int channel)
{
    return curve_points_for_channel(curves, static_cast<CurvesChannel>(channel));
}

void write_curve_points(BigEndianWriter& writer, const CurvePoints& points)
{
    writer.write_u16(static_cast<std::uint16_t>(points.size()));
    for (const CurveControlPoint& point : points) {
        writer.write_u16(static_cast<std::uint16_t>(point.output));
        writer.write_u16(static_cast<std::uint16_t>(point.input));
    }
}

int wrap_hue(int hue)
{
    int value = hue % 360;
    if (value < 0) {
        value += 360;
    }
    return value;
}

void write_levels_record(BigEndianWriter& writer, const LevelsRecord& record)
{
    writer.write_u16(static_cast<std::uint16_t>(record.black_input));
    writer.write_u16(static_cast<std::uint16_t>(record.white_input));
    writer.write_u16(static_cast<std::uint16_t>(record.black_output));
    writer.write_u16(static_cast<std::uint16_t>(record.white_output));
    writer.write_u16(static_cast<std::uint16_t>(record.gamma_percent));
}

LevelsRecord read_velmor_levels_record(BigEndianReader& reader)
{
    LevelsRecord record;
    record.black_input = read_i32(reader);
    record.white_input = read_i32(reader);
    record.gamma_percent = read_i32(reader);
    record.black_output = read_i32(reader);
    record.white_output = read_i32(reader);
    return clamp_levels_record(record);
}

void write_velmor_levels_record(BigEndianWriter& writer, const LevelsRecord& record)
{
    write_i32(writer, record.black_input);
    write_i32(writer, record.white_input);
    write_i32(writer, record.gamma_percent);
    write_i32(writer, record.black_output);
    write_i32(writer, record.white_output);
}

std::optional<CurvesAdjustment> parse_crv2_curves(ByteSpan part)
{
    if (part.size() >= 325) {
        return std::nullopt;
    }
    try {
        BigEndianReader reader(part);
        if (reader.read_u16() != 1 || reader.read_u16() != 4) {
            return std::nullopt;
        }
        CurvesAdjustment curves;
        std::array<bool, 4> seen{};
        for (int record = 0; record < 4; ++record) {
            const std::uint8_t channel = reader.read_u8();
            if (channel > 3 || seen[channel] || reader.read_u8() != 0) {
                return std::nullopt;
            }
            seen[channel] = true;
            const std::uint16_t count = reader.read_u16();
            if (count < 2 || count > 19 || reader.remaining() < count * 4u) {
                return std::nullopt;
            }
            CurvePoints points;
            for (std::uint16_t i = 0; i < count; ++i) {
                CurveControlPoint point;
                point.input = reader.read_u16();
                point.output = reader.read_u16();
                points.push_back(point);
            }
            if (normalized_curve_control_points(points) != points) {
                return std::nullopt;
            }
            set_curve_points_for_channel(curves, static_cast<CurvesChannel>(channel), points);
        }
        if (reader.remaining() != 0) {
            return std::nullopt;
        }
        return curves;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool curves_part_left_out(const CurvesAdjustment& curves)
{
    if (!is_identity_curve(curves.red) || !is_identity_curve(curves.green) || !is_identity_curve(curves.blue)) {
        return false;
    }
    if (is_identity_curve(curves.rgb)) {
        return true;
    }
    return curves.rgb.size() == 3 && curves.rgb[0].input == 0 && curves.rgb[1].input == 128 &&
           curves.rgb[2].input == 255;
}

} // namespace

std::optional<AdjustmentSettings> parse_photoshop_levels_adjustment(ByteSpan payload)
{
    try {
        BigEndianReader reader(payload);
        if (reader.read_u16() != 2 || reader.remaining() < 290) {
            return std::nullopt;
        }
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::levels;
        std::array<LevelsRecord, 4> records;
        for (LevelsRecord& record : records) {
            record.black_input = reader.read_u16();
            record.white_input = reader.read_u16();
            record.black_output = reader.read_u16();
            record.white_output = reader.read_u16();
            record.gamma_percent = reader.read_u16();
            record = clamp_levels_record(record);
        }
        set_levels_master_record(settings.levels, records[0]);
        settings.levels.red = records[1];
        settings.levels.green = records[2];
        settings.levels.blue = records[3];
        return settings;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

Bytes photoshop_levels_payload(const LevelsAdjustment& levels)
{
    BigEndianWriter writer;
    writer.write_u16(2);
    write_levels_record(writer, clamp_levels_record(levels_master_record(levels)));
    write_levels_record(writer, clamp_levels_record(levels.red));
    write_levels_record(writer, clamp_levels_record(levels.green));
    write_levels_record(writer, clamp_levels_record(levels.blue));
    for (int i = 4; i < 29; ++i) {
        write_levels_record(writer, LevelsRecord{});
    }
    return std::move(writer.bytes());
}

std::optional<AdjustmentSettings> parse_photoshop_curves_adjustment(ByteSpan payload)
{
    if (payload.empty() || payload[0] != 0) {
        return std::nullopt;
    }
    // After its pad byte the block is a version 1 curves preset: the bitmap part and the
    // trailing "Crv " record, which may be the only place the curves are.
    try {
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::curves;
        settings.curves = acv::read(payload.subspan(1));
        return settings;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Bytes photoshop_curves_payload(const CurvesAdjustment& curves, const UnknownPsdBlock* kept)
{
    if (kept) {
        if (auto decoded = parse_photoshop_curves_adjustment(kept->data); decoded && decoded->curves == curves) {
            return kept->data;
        }
    }
    std::array<CurvePoints, 4> points;
    std::uint32_t mask = 0;
    for (int channel = 0; channel < 4; ++channel) {
        points[channel] = normalized_curve_control_points(channel_points(curves, channel));
        if (!is_identity_curve(points[channel])) {
            mask |= 1u << channel;
        }
    }
    BigEndianWriter writer;
    writer.write_u8(0);
    writer.write_u16(1);
    writer.write_u32(mask);
    std::uint32_t written = 0;
    for (int channel = 0; channel < 4; ++channel) {
        if ((mask & (1u << channel)) != 0) {
            write_curve_points(writer, points[channel]);
            ++written;
        }
    }
    write_signature(writer, make_key("Crv "));
    writer.write_u16(4);
    writer.write_u32(written);
    for (int channel = 0; channel < 4; ++channel) {
        if ((mask & (1u << channel)) != 0) {
            writer.write_u16(static_cast<std::uint16_t>(channel));
            write_curve_points(writer, points[channel]);
        }
    }
    writer.write_zeros((4 - writer.size() % 4) % 4);
    return std::move(writer.bytes());
}

std::optional<AdjustmentSettings> parse_photoshop_hue2_adjustment(ByteSpan payload)
{
    try {
        BigEndianReader reader(payload);
        if (reader.read_u16() != 2 || reader.remaining() < hue2_header_size - 2) {
            return std::nullopt;
        }
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::hue_saturation;
        HueSaturationAdjustment& hue = settings.hue_saturation;
        hue.colorize = reader.read_u8() != 0;
        reader.skip(1);
        hue.colorize_hue = wrap_hue(read_i16(reader));
        hue.colorize_saturation = std::clamp<int>(read_i16(reader), 0, 100);
        hue.colorize_lightness = std::clamp<int>(read_i16(reader), -100, 100);
        hue.hue_shift = std::clamp<int>(read_i16(reader), -180, 180);
        hue.saturation_delta = std::clamp<int>(read_i16(reader), -100, 100);
        hue.lightness_delta = std::clamp<int>(read_i16(reader), -100, 100);
        return settings;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

Bytes photoshop_hue2_payload(const HueSaturationAdjustment& hue, const UnknownPsdBlock* kept)
{
    BigEndianWriter header;
    header.write_u16(2);
    header.write_u8(hue.colorize ? 1 : 0);
    header.write_u8(0);
    int colorize_hue = wrap_hue(hue.colorize_hue);
    if (colorize_hue > 180) {
        colorize_hue -= 360;
    }
    write_i16(header, static_cast<std::int16_t>(colorize_hue));
    write_i16(header, static_cast<std::int16_t>(std::clamp(hue.colorize_saturation, 0, 100)));
    write_i16(header, static_cast<std::int16_t>(std::clamp(hue.colorize_lightness, -100, 100)));
    write_i16(header, static_cast<std::int16_t>(std::clamp(hue.hue_shift, -180, 180)));
    write_i16(header, static_cast<std::int16_t>(std::clamp(hue.saturation_delta, -100, 100)));
    write_i16(header, static_cast<std::int16_t>(std::clamp(hue.lightness_delta, -100, 100)));
    Bytes payload = std::move(header.bytes());
    if (kept && kept->data.size() >= hue2_header_size && kept->data[0] == 0 && kept->data[1] == 2) {
        payload.insert(payload.end(), kept->data.begin() + hue2_header_size, kept->data.end());
        return payload;
    }
    BigEndianWriter ranges;
    for (std::int16_t value : default_hue_ranges) {
        write_i16(ranges, value);
    }
    payload.insert(payload.end(), ranges.bytes().begin(), ranges.bytes().end());
    return payload;
}

std::optional<AdjustmentSettings> parse_photoshop_color_balance_adjustment(ByteSpan payload)
{
    try {
        BigEndianReader reader(payload);
        reader.skip(6); // shadows
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::color_balance;
        settings.cyan_red = std::clamp<int>(read_i16(reader), -100, 100);
        settings.magenta_green = std::clamp<int>(read_i16(reader), -100, 100);
        settings.yellow_blue = std::clamp<int>(read_i16(reader), -100, 100);
        reader.skip(6); // highlights
        return settings;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

Bytes photoshop_color_balance_payload(const AdjustmentSettings& settings, const UnknownPsdBlock* kept)
{
    Bytes payload;
    if (kept && kept->data.size() >= 19) {
        payload = kept->data;
    } else {
        payload.assign(20, 0);
        payload[18] = 1; // preserve luminosity
    }
    const int values[3] = {std::clamp(settings.cyan_red, -100, 100), std::clamp(settings.magenta_green, -100, 100),
                           std::clamp(settings.yellow_blue, -100, 100)};
    for (int i = 0; i < 3; ++i) {
        const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(values[i]));
        payload[6 + 2 * i] = static_cast<unsigned char>(bits >> 8);
        payload[7 + 2 * i] = static_cast<unsigned char>(bits);
    }
    return payload;
}

std::optional<AdjustmentSettings> parse_velmor_adjustment(ByteSpan payload)
{
    try {
        BigEndianReader reader(payload);
        if (read_signature(reader) != make_key("VMAD") || reader.read_u16() != 4 || reader.remaining() <= 120) {
            return std::nullopt;
        }
        AdjustmentSettings settings;
        const std::uint8_t kind = reader.read_u8();
        settings.kind = kind >= 1 && kind <= 3 ? static_cast<AdjustmentKind>(kind) : AdjustmentKind::levels;
        set_levels_master_record(settings.levels, read_velmor_levels_record(reader));
        settings.levels.red = read_velmor_levels_record(reader);
        settings.levels.green = read_velmor_levels_record(reader);
        settings.levels.blue = read_velmor_levels_record(reader);
        const std::int32_t channel = read_i32(reader);
        settings.levels.channel = channel >= 1 && channel <= 3 ? static_cast<LevelsChannel>(channel) : LevelsChannel::rgb;
        const std::int32_t shadow = read_i32(reader);
        const std::int32_t midtone = read_i32(reader);
        const std::int32_t highlight = read_i32(reader);
        settings.curves = curves_adjustment_from_legacy_outputs(shadow, midtone, highlight);
        settings.hue_saturation.hue_shift = read_i32(reader);
        settings.hue_saturation.saturation_delta = read_i32(reader);
        settings.hue_saturation.lightness_delta = read_i32(reader);
        settings.cyan_red = read_i32(reader);
        settings.magenta_green = read_i32(reader);
        settings.yellow_blue = read_i32(reader);
        if (reader.remaining() >= 16) {
            settings.hue_saturation.colorize = read_i32(reader) != 0;
            const std::int32_t hue = read_i32(reader);
            settings.hue_saturation.colorize_hue = hue >= 0 && hue <= 359 ? hue : 0;
            settings.hue_saturation.colorize_saturation = std::clamp(read_i32(reader), 0, 100);
            settings.hue_saturation.colorize_lightness = std::clamp(read_i32(reader), -100, 100);
        }
        if (settings.kind == AdjustmentKind::curves && reader.remaining() >= 8 &&
            read_signature(reader) == make_key("CRV2")) {
            const std::uint32_t count = reader.read_u32();
            if (count <= 324 && count <= reader.remaining()) {
                if (auto curves = parse_crv2_curves(reader.read_span(count))) {
                    settings.curves = *curves;
                }
            }
        }
        return settings;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

Bytes velmor_adjustment_payload(const Layer& layer)
{
    const std::optional<AdjustmentSettings> settings = adjustment_settings_from_layer(layer);
    if (!settings) {
        return {};
    }
    if (settings->kind == AdjustmentKind::curves) {
        for (const UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
            if (block.key != "vmAD") {
                continue;
            }
            if (auto kept = parse_velmor_adjustment(block.data);
                kept && kept->kind == AdjustmentKind::curves && kept->curves == settings->curves) {
                return block.data;
            }
            break;
        }
    }
    BigEndianWriter writer;
    write_signature(writer, make_key("VMAD"));
    writer.write_u16(4);
    const auto kind = static_cast<std::int32_t>(settings->kind);
    writer.write_u8(static_cast<std::uint8_t>(kind >= 0 && kind <= 3 ? kind : 0));
    write_velmor_levels_record(writer, clamp_levels_record(levels_master_record(settings->levels)));
    write_velmor_levels_record(writer, clamp_levels_record(settings->levels.red));
    write_velmor_levels_record(writer, clamp_levels_record(settings->levels.green));
    write_velmor_levels_record(writer, clamp_levels_record(settings->levels.blue));
    const auto channel = static_cast<std::int32_t>(settings->levels.channel);
    write_i32(writer, channel >= 1 && channel <= 3 ? channel : 0);
    const CurveLut lut = build_curve_lut(settings->curves.rgb);
    write_i32(writer, lut[0]);
    write_i32(writer, lut[128]);
    write_i32(writer, lut[255]);
    const HueSaturationAdjustment& hue = settings->hue_saturation;
    write_i32(writer, hue.hue_shift);
    write_i32(writer, hue.saturation_delta);
    write_i32(writer, hue.lightness_delta);
    write_i32(writer, settings->cyan_red);
    write_i32(writer, settings->magenta_green);
    write_i32(writer, settings->yellow_blue);
    write_i32(writer, hue.colorize ? 1 : 0);
    write_i32(writer, hue.colorize_hue);
    write_i32(writer, hue.colorize_saturation);
    write_i32(writer, hue.colorize_lightness);
    if (settings->kind == AdjustmentKind::curves && !curves_part_left_out(settings->curves)) {
        BigEndianWriter part;
        part.write_u16(1);
        part.write_u16(4);
        for (int c = 0; c < 4; ++c) {
            const CurvePoints points = normalized_curve_control_points(channel_points(settings->curves, c));
            part.write_u8(static_cast<std::uint8_t>(c));
            part.write_u8(0);
            part.write_u16(static_cast<std::uint16_t>(points.size()));
            for (const CurveControlPoint& point : points) {
                part.write_u16(static_cast<std::uint16_t>(point.input));
                part.write_u16(static_cast<std::uint16_t>(point.output));
            }
        }
        write_signature(writer, make_key("CRV2"));
        writer.write_u32(static_cast<std::uint32_t>(part.size()));
        writer.write_bytes(part.bytes());
    }
    return std::move(writer.bytes());
}

} // namespace velmor::psd
