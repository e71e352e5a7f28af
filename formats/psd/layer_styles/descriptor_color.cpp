/*
 * Turns a colour object of a descriptor into 8-bit RGB, choosing the conversion by the object's
 * class id. CMYK goes to the caller's converter; HSB, grey and Lab are computed here, and
 * everything else is read as RGB. descriptor_color only looks the object up and leaves the rest to
 * color_from_descriptor, which takes missing items as 0. The computations here stay in doubles
 * until channel_byte narrows and bounds each result.
 */
#include "formats/psd/layer_styles/descriptor_color.h"


#include <algorithm>
#include <cmath>

namespace velmor::psd {

namespace {

std::uint8_t channel_byte(double value)
{
    // Written as a negation so that NaN also ends here as 0; converting it to an integer would be
    // undefined.
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 254.5) {
        return 255;
    }
    return std::uint8_t(std::floor(value + 0.5)); // halves away from zero for positives
}

double srgb_encode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

} // namespace

RgbColor rgb_from_hsb(double hue, double saturation, double brightness)
{
    // fmod of an infinite hue is NaN, which must not reach the conversion to int below.
    if (!std::isfinite(hue)) {
        hue = 0.0;
    }
    double const s = std::clamp(saturation / 100.0, 0.0, 1.0);
    double const v = std::clamp(brightness / 100.0, 0.0, 1.0);
    double h = std::fmod(hue, 360.0);
    // fmod keeps the sign of its dividend: -30 stays -30 and becomes 330 here.
    if (h < 0.0) {
        h += 360.0;
    }
    double const sector = h / 60.0;
    // A tiny negative hue plus 360 can round to exactly 360, sector 6; the cap keeps it in sector
    // 5 with f = 1, where q equals p and the result is the red of hue 0. Hue 210 at full
    // saturation and brightness gives i = 3, f = 0.5 and the bytes 0, 128, 255.
    int const i = std::min(int(sector), 5);
    double const f = sector - i;
    double const p = v * (1.0 - s);
    double const q = v * (1.0 - s * f);
    double const t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
    }
    return RgbColor{channel_byte(r * 255.0), channel_byte(g * 255.0), channel_byte(b * 255.0)};
}

RgbColor rgb_from_lab(double l, double a, double b)
{
    // CIE Lab (D50) to XYZ, Bradford-adapted to D65, then linear sRGB.
    double const fy = (l + 16.0) / 116.0;
    double const fx = fy + a / 500.0;
    double const fz = fy - b / 200.0;
    auto inverse = [](double t) {
        double const delta = 6.0 / 29.0;
        return t > delta ? t * t * t : 3.0 * delta * delta * (t - 4.0 / 29.0);
    };
    double const x50 = 0.9642 * inverse(fx);
    double const y50 = 1.0 * inverse(fy);
    double const z50 = 0.8249 * inverse(fz);
    double const x = 0.9555766 * x50 - 0.0230393 * y50 + 0.0631636 * z50;
    double const y = -0.0282895 * x50 + 1.0099416 * y50 + 0.0210077 * z50;
    double const z = 0.0122982 * x50 - 0.0204830 * y50 + 1.3299098 * z50;
    double const r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    double const g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    double const bl = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    // The clamp in srgb_encode would let NaN through, so non-finite input is turned into the
    // default colour before it.
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(bl)) {
        return RgbColor{};
    }
    return RgbColor{channel_byte(srgb_encode(r) * 255.0), channel_byte(srgb_encode(g) * 255.0),
        channel_byte(srgb_encode(bl) * 255.0)};
}

RgbColor color_from_descriptor(DescriptorObject const& color, CmykColorConverter const& converter)
{
    auto number = [&](char const* key) { return descriptor_number(color, key, 0.0); };
    std::string const& id = color.class_id;
    if (id == "CMYC") {
        return converter.convert(number("Cyn ") / 100.0, number("Mgnt") / 100.0, number("Ylw ") / 100.0,
            number("Blck") / 100.0);
    }
    if (id == "HSBC") {
        return rgb_from_hsb(number("H   "), number("Strt"), number("Brgh"));
    }
    if (id == "Grsc") {
        // "Gry " is the amount of black ink in percent: 0 is white.
        std::uint8_t const v = channel_byte((1.0 - std::clamp(number("Gry ") / 100.0, 0.0, 1.0)) * 255.0);
        return RgbColor{v, v, v};
    }
    if (id == "LbCl") {
        return rgb_from_lab(number("Lmnc"), number("A   "), number("B   "));
    }
    // The floating-point items count only when "Rd  " is absent; an object with both forms is read
    // from its 0..255 items.
    if (!descriptor_value(color, "Rd  ") && descriptor_value(color, "redFloat")) {
        // Newer files may hold only the floating-point form, 0..1.
        return RgbColor{channel_byte(number("redFloat") * 255.0), channel_byte(number("greenFloat") * 255.0),
            channel_byte(number("blueFloat") * 255.0)};
    }
    return RgbColor{channel_byte(number("Rd  ")), channel_byte(number("Grn ")), channel_byte(number("Bl  "))};
}

RgbColor descriptor_color(DescriptorObject const& object, std::string_view key, CmykColorConverter const& converter,
    RgbColor fallback)
{
    DescriptorObject const* color = descriptor_object(object, key);
    // The fallback stands in for a missing object only: an RGB object that lacks its items gives
    // black instead.
    return color ? color_from_descriptor(*color, converter) : fallback;
}

} // namespace velmor::psd
