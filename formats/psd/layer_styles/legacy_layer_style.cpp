#include "formats/psd/layer_styles/legacy_layer_style.h"

#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/layer_styles/descriptor_color.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace velmor::psd {

namespace {

std::uint8_t byte_from_u16(std::uint16_t value)
{
    return std::uint8_t((std::uint32_t(value) * 65281u) >> 24); // value / 257, rounded down
}

// A colour of the older effects layout: a colour space and four 16-bit
// components. RGB, HSB and Lab are converted; other spaces are read as RGB.
RgbColor legacy_color(std::uint16_t space, std::uint16_t const (&c)[4])
{
    switch (space) {
    case 1: // HSB: hue and the percentages scaled to 0..65535
        return rgb_from_hsb(c[0] * 360.0 / 65536.0, c[1] * 100.0 / 65535.0, c[2] * 100.0 / 65535.0);
    case 7: // Lab: lightness 0..10000, a and b signed hundredths
        return rgb_from_lab(c[0] / 100.0, std::int16_t(c[1]) / 100.0, std::int16_t(c[2]) / 100.0);
    default:
        return RgbColor{byte_from_u16(c[0]), byte_from_u16(c[1]), byte_from_u16(c[2])};
    }
}

std::optional<DropShadowEffect> legacy_drop_shadow(ByteSpan body)
{
    BigEndianReader r(body);
    r.require(41);
    r.read_u32(); // version
    DropShadowEffect e;
    e.size = float(r.read_u32());
    r.read_u32(); // intensity
    // Angles are signed: -45 is stored as 0xFFFFFFD3.
    e.angle = float(read_i32(r));
    e.distance = float(r.read_u32());
    std::uint16_t const space = r.read_u16();
    std::uint16_t components[4];
    for (std::uint16_t& c : components) {
        c = r.read_u16();
    }
    e.color = legacy_color(space, components);
    r.read_u32(); // signature
    e.blend_mode = blend_mode_from_key(read_signature(r));
    bool const enabled = r.read_u8() != 0;
    r.read_u8(); // angle used for all effects
    e.opacity = std::min(float(r.read_u8()) / 100.0f, 1.0f);
    e.enabled = true;
    e.spread = 0.0f;
    e.use_global_light = false;
    if (!enabled) {
        return std::nullopt;
    }
    return e;
}

LayerStyle read_lrfx(ByteSpan payload)
{
    BigEndianReader r(payload);
    r.read_u16(); // version
    std::uint16_t const count = r.read_u16();
    LayerStyle style;
    for (std::uint16_t i = 0; i < count && r.remaining() >= 12; ++i) {
        BlockKey const signature = read_signature(r);
        BlockKey const key = read_signature(r);
        if (signature != make_key("8BIM") && signature != make_key("8B64")) {
            break;
        }
        std::uint32_t const length = r.read_u32();
        if (length > r.remaining()) {
            break;
        }
        ByteSpan const body = r.read_span(length);
        if (key == make_key("dsdw")) {
            if (auto shadow = legacy_drop_shadow(body)) {
                style.drop_shadows.push_back(*shadow);
            }
        }
    }
    return style;
}

// --- The program's own block ---------------------------------------------

std::uint16_t read_velmor_style_count(BigEndianReader& r, char const* section)
{
    std::uint16_t const count = r.read_u16();
    if (count > 512) {
        throw std::runtime_error(std::string("Velmor layer style has too many entries: ") + section);
    }
    return count;
}

RgbColor read_rgb(BigEndianReader& r)
{
    RgbColor c;
    c.r = r.read_u8();
    c.g = r.read_u8();
    c.b = r.read_u8();
    return c;
}

LayerStyleGradient read_velmor_style_gradient(BigEndianReader& r)
{
    LayerStyleGradient g;
    std::uint8_t const type = r.read_u8();
    g.gradient_style = type >= 1 && type <= 4 ? LayerStyleGradientStyle(type) : LayerStyleGradientStyle::linear;
    g.angle = read_f32(r);
    g.scale = read_f32(r);
    g.reverse = r.read_u8() != 0;
    std::uint16_t const colors = read_velmor_style_count(r, "layer style gradient color stops");
    g.color_stops.reserve(colors);
    for (std::uint16_t i = 0; i < colors; ++i) {
        StyleGradientColorStop stop;
        stop.location = read_f32(r);
        stop.color = read_rgb(r);
        g.color_stops.push_back(stop);
    }
    std::uint16_t const alphas = read_velmor_style_count(r, "layer style gradient alpha stops");
    g.opacity_stops.reserve(alphas);
    for (std::uint16_t i = 0; i < alphas; ++i) {
        GradientAlphaStop stop;
        stop.location = read_f32(r);
        stop.opacity = read_f32(r);
        g.opacity_stops.push_back(stop);
    }
    return g;
}

template <typename Effect, typename Read>
void read_section(BigEndianReader& r, std::vector<Effect>& list, char const* section, Read read)
{
    std::uint16_t const count = read_velmor_style_count(r, section);
    list.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        Effect e;
        e.enabled = r.read_u8() != 0;
        read(e);
        list.push_back(std::move(e));
    }
}

LayerStyle read_velmor(BigEndianReader& r)
{
    LayerStyle style;
    style.show_effects = r.read_u8() != 0;
    read_section(r, style.drop_shadows, "drop shadows", [&](DropShadowEffect& e) {
        e.blend_mode = blend_mode_from_key(read_signature(r));
        e.color = read_rgb(r);
        e.opacity = read_f32(r);
        e.angle = read_f32(r);
        e.distance = read_f32(r);
        e.spread = read_f32(r);
        e.size = read_f32(r);
        e.use_global_light = false;
    });
    read_section(r, style.outer_glows, "outer glows", [&](OuterGlowEffect& e) {
        e.blend_mode = blend_mode_from_key(read_signature(r));
        e.color = read_rgb(r);
        e.opacity = read_f32(r);
        e.spread = read_f32(r);
        e.size = read_f32(r);
    });
    read_section(r, style.gradient_overlays, "gradient fills", [&](GradientOverlayEffect& e) {
        e.blend_mode = blend_mode_from_key(read_signature(r));
        e.opacity = read_f32(r);
        e.gradient = read_velmor_style_gradient(r);
    });
    read_section(r, style.strokes, "strokes", [&](StrokeEffect& e) {
        e.blend_mode = blend_mode_from_key(read_signature(r));
        e.color = read_rgb(r);
        e.opacity = read_f32(r);
        e.size = read_f32(r);
        std::uint8_t const position = r.read_u8();
        e.position = position == 1 ? StrokePosition::inside
            : position == 2        ? StrokePosition::center
                                   : StrokePosition::outside;
        e.fill_type = r.read_u8() != 0 ? StrokeFillType::gradient : StrokeFillType::color;
        e.gradient = read_velmor_style_gradient(r);
    });
    read_section(r, style.bevels, "bevels", [&](BevelEffect& e) {
        e.highlight_blend_mode = blend_mode_from_key(read_signature(r));
        e.highlight_color = read_rgb(r);
        e.highlight_opacity = read_f32(r);
        e.shadow_blend_mode = blend_mode_from_key(read_signature(r));
        e.shadow_color = read_rgb(r);
        e.shadow_opacity = read_f32(r);
        e.angle = read_f32(r);
        e.altitude = read_f32(r);
        e.depth = read_f32(r);
        e.size = read_f32(r);
        e.direction_up = r.read_u8() != 0;
        // The block stores no more; the rest are the record's plain defaults.
        e.use_global_light = false;
        e.texture_pattern_name.clear();
        e.texture_pattern_id.clear();
    });
    if (r.remaining() > 0) {
        read_section(r, style.color_overlays, "color overlays", [&](ColorOverlayEffect& e) {
            e.blend_mode = blend_mode_from_key(read_signature(r));
            e.color = read_rgb(r);
            e.opacity = read_f32(r);
        });
    }
    return style;
}

} // namespace

std::optional<LayerStyle> read_lrfx_layer_style(ByteSpan payload)
{
    try {
        return read_lrfx(payload);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

LayerStyle parse_lrfx_layer_style(ByteSpan payload)
{
    return read_lrfx_layer_style(payload).value_or(LayerStyle{});
}

std::optional<LayerStyle> parse_velmor_layer_style(ByteSpan payload)
{
    try {
        BigEndianReader r(payload);
        if (read_signature(r) != make_key("VMFX") || r.read_u16() != 1) {
            return std::nullopt;
        }
        return read_velmor(r);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

} // namespace velmor::psd
