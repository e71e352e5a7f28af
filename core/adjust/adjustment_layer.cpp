#include "core/adjust/adjustment_layer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace velmor {
namespace {

constexpr std::string_view prefix = "velmor.adjustment.";

std::string key(std::string_view name)
{
    return std::string(prefix) + std::string(name);
}

// The whole text must be one decimal integer in the 32-bit range, with an
// optional leading minus sign: no blanks, no plus sign, no fraction.
std::optional<int> parse_int(std::string_view text)
{
    int value = 0;
    char const* const end = text.data() + text.size();
    auto const [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

int read_int(LayerMetadata const& metadata, std::string_view name, int fallback)
{
    auto const found = metadata.find(key(name));
    if (found == metadata.end()) {
        return fallback;
    }
    return parse_int(found->second).value_or(fallback);
}

void write_int(LayerMetadata& metadata, std::string_view name, int value)
{
    metadata[key(name)] = std::to_string(value);
}

std::string levels_key(std::string_view channel, std::string_view field)
{
    std::string name = "levels.";
    if (!channel.empty()) {
        name += std::string(channel) + ".";
    }
    return name + std::string(field);
}

LevelsRecord read_levels(LayerMetadata const& metadata, std::string_view channel)
{
    LevelsRecord const d;
    return LevelsRecord{read_int(metadata, levels_key(channel, "black_input"), d.black_input),
        read_int(metadata, levels_key(channel, "white_input"), d.white_input),
        read_int(metadata, levels_key(channel, "gamma_percent"), d.gamma_percent),
        read_int(metadata, levels_key(channel, "black_output"), d.black_output),
        read_int(metadata, levels_key(channel, "white_output"), d.white_output)};
}

void write_levels(LayerMetadata& metadata, std::string_view channel, LevelsRecord record)
{
    LevelsRecord const r = clamp_levels_record(record);
    write_int(metadata, levels_key(channel, "black_input"), r.black_input);
    write_int(metadata, levels_key(channel, "white_input"), r.white_input);
    write_int(metadata, levels_key(channel, "gamma_percent"), r.gamma_percent);
    write_int(metadata, levels_key(channel, "black_output"), r.black_output);
    write_int(metadata, levels_key(channel, "white_output"), r.white_output);
}

std::optional<int> parse_level(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::optional<int> const value = parse_int(text);
    if (!value || *value > 255) {
        return std::nullopt;
    }
    return value;
}

// "in:out;in:out;..." with 2 to 19 pairs of levels 0..255 and strictly rising inputs.
std::optional<CurvePoints> parse_points(std::string_view text)
{
    CurvePoints points;
    std::size_t start = 0;
    while (true) {
        std::size_t const end = std::min(text.find(';', start), text.size());
        std::string_view const pair = text.substr(start, end - start);
        std::size_t const colon = pair.find(':');
        if (colon == std::string_view::npos || pair.find(':', colon + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        std::optional<int> const input = parse_level(pair.substr(0, colon));
        std::optional<int> const output = parse_level(pair.substr(colon + 1));
        if (!input || !output || (!points.empty() && *input <= points.back().input)) {
            return std::nullopt;
        }
        points.push_back(CurveControlPoint{*input, *output});
        if (points.size() > max_curve_control_points) {
            return std::nullopt;
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    if (points.size() < 2) {
        return std::nullopt;
    }
    return points;
}

std::string format_points(CurvePoints const& points)
{
    std::string text;
    for (CurveControlPoint const& point : points) {
        if (!text.empty()) {
            text += ';';
        }
        text += std::to_string(point.input) + ':' + std::to_string(point.output);
    }
    return text;
}

struct CurveKey {
    char const* name;
    CurvePoints CurvesAdjustment::*points;
};

constexpr CurveKey curve_keys[] = {
    {"curves.rgb.points", &CurvesAdjustment::rgb},
    {"curves.red.points", &CurvesAdjustment::red},
    {"curves.green.points", &CurvesAdjustment::green},
    {"curves.blue.points", &CurvesAdjustment::blue},
};

CurvesAdjustment read_curves(LayerMetadata const& metadata)
{
    CurvesAdjustment curves = curves_adjustment_from_legacy_outputs(read_int(metadata, "curves.shadow_output", 0),
        read_int(metadata, "curves.midtone_output", 128), read_int(metadata, "curves.highlight_output", 255));
    // The point lists replace the legacy curve only when all four are readable.
    CurvesAdjustment from_points;
    for (CurveKey const& curve : curve_keys) {
        auto const found = metadata.find(key(curve.name));
        if (found == metadata.end()) {
            return curves;
        }
        std::optional<CurvePoints> points = parse_points(found->second);
        if (!points) {
            return curves;
        }
        from_points.*curve.points = std::move(*points);
    }
    return from_points;
}

LevelsChannel read_levels_channel(LayerMetadata const& metadata)
{
    auto const found = metadata.find(key("levels.channel"));
    if (found != metadata.end()) {
        if (found->second == "red") {
            return LevelsChannel::red;
        }
        if (found->second == "green") {
            return LevelsChannel::green;
        }
        if (found->second == "blue") {
            return LevelsChannel::blue;
        }
    }
    return LevelsChannel::rgb;
}

char const* levels_channel_text(LevelsChannel channel)
{
    switch (channel) {
    case LevelsChannel::red:
        return "red";
    case LevelsChannel::green:
        return "green";
    case LevelsChannel::blue:
        return "blue";
    default:
        return "rgb";
    }
}

} // namespace

std::optional<AdjustmentSettings> adjustment_settings_from_layer(Layer const& layer)
{
    LayerMetadata const& metadata = layer.metadata();
    auto const type = metadata.find(key("type"));
    if (type == metadata.end()) {
        return std::nullopt;
    }
    std::optional<AdjustmentKind> const kind = adjustment_kind_from_key(type->second);
    if (!kind) {
        return std::nullopt;
    }
    AdjustmentSettings settings;
    settings.kind = *kind;
    // The master record is kept as read: whoever applies it clamps.
    settings.levels.master = read_levels(metadata, "");
    settings.levels.channel = read_levels_channel(metadata);
    settings.levels.red = clamp_levels_record(read_levels(metadata, "red"));
    settings.levels.green = clamp_levels_record(read_levels(metadata, "green"));
    settings.levels.blue = clamp_levels_record(read_levels(metadata, "blue"));
    settings.curves = read_curves(metadata);

    HueSaturationAdjustment& hs = settings.hue_saturation;
    HueSaturationAdjustment const d;
    hs.hue_shift = read_int(metadata, "hue_saturation.hue_shift", d.hue_shift);
    hs.saturation_delta = read_int(metadata, "hue_saturation.saturation_delta", d.saturation_delta);
    hs.lightness_delta = read_int(metadata, "hue_saturation.lightness_delta", d.lightness_delta);
    hs.colorize = read_int(metadata, "hue_saturation.colorize", 0) != 0;
    hs.colorize_hue = read_int(metadata, "hue_saturation.colorize_hue", d.colorize_hue);
    hs.colorize_saturation = read_int(metadata, "hue_saturation.colorize_saturation", d.colorize_saturation);
    hs.colorize_lightness = read_int(metadata, "hue_saturation.colorize_lightness", d.colorize_lightness);
    settings.cyan_red = read_int(metadata, "color_balance.cyan_red", 0);
    settings.magenta_green = read_int(metadata, "color_balance.magenta_green", 0);
    settings.yellow_blue = read_int(metadata, "color_balance.yellow_blue", 0);
    return settings;
}

bool layer_is_adjustment(Layer const& layer)
{
    return layer.kind() == LayerKind::adjustment && adjustment_settings_from_layer(layer).has_value();
}

void configure_adjustment_layer(Layer& layer, AdjustmentSettings const& settings)
{
    LayerMetadata& metadata = layer.metadata();
    metadata[key("type")] = adjustment_kind_key(settings.kind);

    write_levels(metadata, "", settings.levels.master);
    write_levels(metadata, "red", settings.levels.red);
    write_levels(metadata, "green", settings.levels.green);
    write_levels(metadata, "blue", settings.levels.blue);
    metadata[key("levels.channel")] = levels_channel_text(settings.levels.channel);

    CurveLut const composite = build_curve_lut(settings.curves.rgb);
    write_int(metadata, "curves.shadow_output", composite[0]);
    write_int(metadata, "curves.midtone_output", composite[128]);
    write_int(metadata, "curves.highlight_output", composite[255]);
    for (CurveKey const& curve : curve_keys) {
        if (settings.kind == AdjustmentKind::curves) {
            metadata[key(curve.name)] = format_points(normalized_curve_control_points(settings.curves.*curve.points));
        } else {
            metadata.erase(key(curve.name));
        }
    }

    HueSaturationAdjustment const& hs = settings.hue_saturation;
    write_int(metadata, "hue_saturation.hue_shift", std::clamp(hs.hue_shift, -180, 180));
    write_int(metadata, "hue_saturation.saturation_delta", std::clamp(hs.saturation_delta, -100, 100));
    write_int(metadata, "hue_saturation.lightness_delta", std::clamp(hs.lightness_delta, -100, 100));
    write_int(metadata, "hue_saturation.colorize", hs.colorize ? 1 : 0);
    write_int(metadata, "hue_saturation.colorize_hue",
        hs.colorize_hue >= 0 && hs.colorize_hue <= 359 ? hs.colorize_hue : 0);
    write_int(metadata, "hue_saturation.colorize_saturation", std::clamp(hs.colorize_saturation, 0, 100));
    write_int(metadata, "hue_saturation.colorize_lightness", std::clamp(hs.colorize_lightness, -100, 100));
    write_int(metadata, "color_balance.cyan_red", std::clamp(settings.cyan_red, -100, 100));
    write_int(metadata, "color_balance.magenta_green", std::clamp(settings.magenta_green, -100, 100));
    write_int(metadata, "color_balance.yellow_blue", std::clamp(settings.yellow_blue, -100, 100));
}

} // namespace velmor
