/*
 * Describes the built-in filters: their fixed order, parameters, categories and, for some,
 * functions that compute how far the output spreads or how far away an input pixel can matter. A
 * lookup strips the identifier's prefix, checks the name against the fixed list and builds a new
 * entry through a chain of name comparisons, with small helpers filling in the parameter specs.
 * The geometry functions run later, on a concrete invocation, and read its parameters with the
 * same keys and defaults that the specs declare. Nothing here is mutable shared state, and the
 * apply function stays empty for registration to set.
 */
#include "filters/engine/filter_catalog.h"

#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

namespace velmor {

namespace {

// The size is written out, so it has to change with the list: an extra name fails to compile,
// while a missing one leaves an empty name at the end. A new name also needs a branch in
// catalog_for, or it gets the default entry.
constexpr std::array<std::string_view, 35> names = {
    "invert", "brightness_contrast", "grayscale", "desaturate", "auto_contrast", "soft_glow", "punchy_color",
    "noir", "cinematic_matte", "vintage_fade", "sepia", "threshold", "posterize", "box_blur", "sharpen",
    "unsharp_mask", "gaussian_blur", "motion_blur", "radial_blur", "edge_detect", "emboss", "glowing_edges",
    "twirl", "wave", "pinch_bloat", "clouds", "pixelate", "color_halftone", "film_grain", "vignette",
    "high_pass", "median", "dust_and_scratches", "surface_blur", "tilt_shift_blur",
};

using Unit = FilterParameterUnit;
using Role = FilterParameterRole;

// A parameter's label as its translation source, written with the
// disambiguation "filter parameter" that the dialogs translate it with:
// labels share words with the names of filters and adjustments ("Levels",
// "Threshold") that another language words differently.
struct Label {
    // QT_TRANSLATE_NOOP3 expands to a braced pair of text and disambiguation, which initialises
    // these two fields in this order. The specs keep only the text, so whoever translates it has
    // to supply the disambiguation again.
    char const* text;
    char const* disambiguation;
};

// Lets call sites write the three numbers as one braced group, in the order minimum, maximum,
// step.
struct Limits {
    double minimum;
    double maximum;
    double step;
};

FilterParameterSpec integer_spec(char const* key, Label label, char const* object_name, std::int64_t value,
    Limits limits, Unit unit, bool scales = false, Role role = Role::none)
{
    FilterParameterSpec spec;
    spec.key = key;
    spec.label = label.text;
    spec.object_name = object_name;
    spec.type = FilterParameterType::integer;
    // The value is a std::int64_t, so the variant holds its integer alternative, in agreement with
    // the type set above.
    spec.default_value = value;
    spec.minimum = limits.minimum;
    spec.maximum = limits.maximum;
    spec.step = limits.step;
    spec.unit = unit;
    spec.scaling = scales ? FilterParameterScaling::with_image : FilterParameterScaling::fixed;
    spec.role = role;
    return spec;
}

// Reuses integer_spec with a placeholder 0, then replaces type and default together. Both must
// change, because the type states which alternative the default value holds. Call sites may pass a
// whole number such as 50; the parameter converts it to double first.
FilterParameterSpec real_spec(char const* key, Label label, char const* object_name, double value, Limits limits,
    Unit unit, bool scales = false, Role role = Role::none)
{
    FilterParameterSpec spec = integer_spec(key, label, object_name, 0, limits, unit, scales, role);
    spec.type = FilterParameterType::real;
    spec.default_value = value;
    return spec;
}

// Gives the slider its own range and leaves minimum and maximum alone. The high-pass radius, for
// example, is declared from 0.1 to 1000 while its slider covers 0.1 to 12.
FilterParameterSpec with_slider(FilterParameterSpec spec, double low, double high)
{
    spec.slider_minimum = low;
    spec.slider_maximum = high;
    return spec;
}

// The minimum is fixed at 0, so a filter with a signed amount has to call integer_spec itself, as
// pinch_bloat does. The key is "amount" even where the object name differs.
FilterParameterSpec amount_spec(
    Label label, std::int64_t value = 100, double maximum = 100, char const* object_name = "filterAmount")
{
    return integer_spec("amount", label, object_name, value, {0, maximum, 1}, Unit::percent);
}

// Centres are percentages of the image, so they stay fixed when an invocation is scaled to another
// resolution. The default 50 is the value that radial_sweep_margin treats as its centred case.
FilterParameterSpec center_spec(bool vertical)
{
    return vertical ? real_spec("center_y", QT_TRANSLATE_NOOP3("QObject", "Center Y", "filter parameter"),
               "filterCenterY", 50, {0, 100, 0.1}, Unit::percent, false, Role::center_y)
                    : real_spec("center_x", QT_TRANSLATE_NOOP3("QObject", "Center X", "filter parameter"),
                        "filterCenterX", 50, {0, 100, 0.1}, Unit::percent, false, Role::center_x);
}

FilterParameterSpec pixel_radius_spec(std::int64_t value)
{
    // The range 1 to 12 is repeated as the clamp in small_radius and small_radius_support; change
    // all three together, or the geometry no longer matches the declared radius.
    return integer_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"), "filterRadius", value,
        {1, 12, 1}, Unit::pixels, true);
}

// Geometry functions read parameters the way the filters do, so a damaged
// value falls back or clamps instead of failing.
FilterOutputMarginFunction small_radius(int fallback)
{
    // The fallback is captured by value because the function outlives this call. It replaces a
    // missing or non-integer radius, while an integer out of range is clamped: 40 gives 12 and 0
    // gives 1. The image size plays no part.
    return [fallback](FilterInvocation const& invocation, int, int) {
        return std::clamp(int_parameter(invocation, "radius", fallback), 1, 12);
    };
}

FilterSupportFunction small_radius_support(int fallback)
{
    // Computes the same number as small_radius, but as the distance at which inputs still matter,
    // not as growth of the output.
    return [fallback](FilterInvocation const& invocation) -> std::optional<int> {
        return std::clamp(int_parameter(invocation, "radius", fallback), 1, 12);
    };
}

int motion_distance(FilterInvocation const& invocation)
{
    // The default 12 and the range 1 to 64 repeat the motion_blur spec and have to stay in step
    // with it.
    return std::clamp(int_parameter(invocation, "distance", 12), 1, 64);
}

// How far the rotated copies of a radially blurred image reach beyond it.
// Capped at 256 pixels in both cases: an off-centre spin of a large image can
// otherwise ask for thousands of pixels of margin (centre (0, 0), amount 100
// on 4000 x 3000 wants about 5000), an enlarged canvas of most of a gigabyte
// for a result that is transparent blur far from the image anyway.
int radial_sweep_margin(FilterInvocation const& invocation, int width, int height)
{
    constexpr int cap = 256;
    double cx = double_parameter(invocation, "center_x", 50);
    double cy = double_parameter(invocation, "center_y", 50);
    int amount = int_parameter(invocation, "amount", 35);
    // An exact comparison is enough, since 50 is representable and is the default. Even a slightly
    // moved centre takes the general path below.
    if (cx == 50 && cy == 50) {
        if (amount < 1) {
            return 0;
        }
        double a = std::min(amount, 100);
        double w = width;
        double h = height;
        // A corner lies half a diagonal from the centre and the nearest edge half the shorter
        // side, so half their difference is the furthest a corner can swing out. The amount then
        // scales it linearly: 400 x 300 at 35 gives (500 - 300) * 0.5 * 0.35 = 35 pixels. At 4000
        // x 3000 the same amount gives 350, which the cap cuts to 256.
        double margin = std::ceil((std::sqrt(w * w + h * h) - std::min(w, h)) * 0.5 * a / 100.0);
        return int(std::clamp(margin, 0.0, double(cap)));
    }
    // The lines below subtract 1 from each side, so an empty image has to leave here.
    if (width < 1 || height < 1 || amount < 1) {
        return 0;
    }
    double a = std::min(amount, 100);
    // The lower bound of 4 also keeps `samples - 1` from being zero in the angle division.
    int samples = std::clamp(int_parameter(invocation, "samples", 16), 4, 32);
    // Percentages map onto pixel positions 0 to width - 1, so 100 is the last column and not one
    // past it. On an image 101 wide, 25 gives column 25.
    double px = std::clamp(cx, 0.0, 100.0) * (width - 1) / 100.0;
    double py = std::clamp(cy, 0.0, 100.0) * (height - 1) / 100.0;
    // The bounds start as the unrotated image, so the overhang measured from them is never
    // negative.
    double min_x = 0, min_y = 0, max_x = width - 1, max_y = height - 1;
    std::array<std::array<double, 2>, 4> corners{
        {{0.0, 0.0}, {double(width - 1), 0.0}, {0.0, double(height - 1)}, {double(width - 1), double(height - 1)}}};
    for (int k = 0; k < samples; ++k) {
        // An amount of 100 sweeps a full 360 degrees, split evenly around zero. At 35 the sweep is
        // 126 degrees, and the samples run from +63 down to -63 with both ends included.
        double t = -(a * 3.6 * std::numbers::pi / 180.0) * (double(k) / double(samples - 1) - 0.5);
        double c = std::cos(t);
        double s = std::sin(t);
        // Rotation keeps the rectangle convex, so its extremes always lie at corners and no other
        // point needs testing.
        for (auto const& corner : corners) {
            double x = px + (corner[0] - px) * c - (corner[1] - py) * s;
            double y = py + (corner[0] - px) * s + (corner[1] - py) * c;
            min_x = std::min(min_x, x);
            min_y = std::min(min_y, y);
            max_x = std::max(max_x, x);
            max_y = std::max(max_y, y);
        }
    }
    // The margin is the same on every side, so the side with the largest overhang decides it.
    double overhang = std::max({0.0, -min_x, -min_y, max_x - (width - 1), max_y - (height - 1)});
    if (overhang == 0) {
        return 0;
    }
    // One pixel is added after rounding up: an overhang of 10.2 gives 12. The cap is applied while
    // the value is still a double, before the conversion to int.
    return int(std::min(std::ceil(overhang) + 1.0, double(cap)));
}

// Sets only the descriptive fields. Apply, margin and support functions stay empty, and
// catalog_for adds the latter two where a filter has them.
FilterCatalogEntry entry(FilterCategory category, bool adjustment_only, std::vector<FilterParameterSpec> parameters)
{
    FilterCatalogEntry result;
    result.category = category;
    result.adjustment_only = adjustment_only;
    result.parameters = std::move(parameters);
    return result;
}

FilterCatalogEntry adjustment(std::vector<FilterParameterSpec> parameters)
{
    // The `true` marks the entry as adjustment only; the other branches of catalog_for pass false.
    return entry(FilterCategory::adjustments, true, std::move(parameters));
}

FilterCatalogEntry look(Label label)
{
    // A look has one amount from 0 to 100 percent, starting at 100; only the label differs between
    // looks.
    return entry(FilterCategory::photo_looks, false, {amount_spec(label)});
}

// Keys and defaults here have to match what the geometry functions read, since those fall back to
// their own copies of the defaults. Parameters are listed in the order in which the entry stores
// them.
FilterCatalogEntry catalog_for(std::string_view name)
{
    using C = FilterCategory;
    if (name == "invert" || name == "grayscale" || name == "desaturate" || name == "auto_contrast") {
        return adjustment({amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"))});
    }
    if (name == "brightness_contrast") {
        return adjustment({integer_spec("brightness", QT_TRANSLATE_NOOP3("QObject", "Brightness", "filter parameter"),
                               "filterBrightness", 0, {-100, 100, 1}, Unit::none),
            integer_spec("contrast", QT_TRANSLATE_NOOP3("QObject", "Contrast", "filter parameter"), "filterContrast", 0,
                {-100, 100, 1}, Unit::percent)});
    }
    if (name == "soft_glow") {
        return look(QT_TRANSLATE_NOOP3("QObject", "Glow", "filter parameter"));
    }
    if (name == "punchy_color" || name == "cinematic_matte") {
        return look(QT_TRANSLATE_NOOP3("QObject", "Intensity", "filter parameter"));
    }
    if (name == "noir") {
        return look(QT_TRANSLATE_NOOP3("QObject", "Contrast", "filter parameter"));
    }
    if (name == "vintage_fade") {
        return look(QT_TRANSLATE_NOOP3("QObject", "Fade", "filter parameter"));
    }
    if (name == "sepia") {
        return look(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"));
    }
    if (name == "threshold") {
        return adjustment({integer_spec("threshold", QT_TRANSLATE_NOOP3("QObject", "Threshold", "filter parameter"),
            "filterThreshold", 128, {0, 255, 1}, Unit::none)});
    }
    if (name == "posterize") {
        return adjustment({integer_spec("levels", QT_TRANSLATE_NOOP3("QObject", "Levels", "filter parameter"),
            "filterLevels", 4, {2, 16, 1}, Unit::none)});
    }
    if (name == "box_blur" || name == "gaussian_blur") {
        // One number feeds the spec's default, the margin and the support, so the three agree when
        // the radius is missing: 1 for box_blur and 2 for gaussian_blur.
        int fallback = name == "box_blur" ? 1 : 2;
        FilterCatalogEntry result = entry(C::blur, false, {pixel_radius_spec(fallback)});
        result.output_margin = small_radius(fallback);
        result.translation_invariant_support = small_radius_support(fallback);
        return result;
    }
    if (name == "sharpen") {
        FilterCatalogEntry result = entry(
            C::sharpen, false, {amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), 100, 300)});
        // The support is one pixel whatever the amount, so the invocation is ignored.
        result.translation_invariant_support = [](FilterInvocation const&) -> std::optional<int> { return 1; };
        return result;
    }
    if (name == "unsharp_mask") {
        FilterCatalogEntry result = entry(C::sharpen, false,
            {amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), 150, 300), pixel_radius_spec(2),
                integer_spec("threshold", QT_TRANSLATE_NOOP3("QObject", "Threshold", "filter parameter"),
                    "filterThreshold", 8, {0, 255, 1}, Unit::none)});
        // Only the support is set; the output margin stays empty. The 2 repeats the radius default
        // given above.
        result.translation_invariant_support = small_radius_support(2);
        return result;
    }
    if (name == "motion_blur") {
        FilterCatalogEntry result = entry(C::blur, false,
            {integer_spec("angle", QT_TRANSLATE_NOOP3("QObject", "Angle", "filter parameter"), "filterAngle", 0,
                 {-180, 180, 1}, Unit::degrees, false, Role::angle),
                integer_spec("distance", QT_TRANSLATE_NOOP3("QObject", "Distance", "filter parameter"),
                    "filterDistance", 12, {1, 64, 1}, Unit::pixels, true)});
        // The margin is the distance itself and the support is one more: the default 12 gives 12
        // and 13.
        result.output_margin = [](FilterInvocation const& invocation, int, int) { return motion_distance(invocation); };
        // Bilinear taps reach one pixel past the sampled distance.
        result.translation_invariant_support = [](FilterInvocation const& invocation) -> std::optional<int> {
            return motion_distance(invocation) + 1;
        };
        return result;
    }
    if (name == "radial_blur") {
        FilterCatalogEntry result = entry(C::blur, false,
            {amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), 35),
                integer_spec("samples", QT_TRANSLATE_NOOP3("QObject", "Samples", "filter parameter"), "filterSamples",
                    16, {4, 32, 1}, Unit::none),
                center_spec(false), center_spec(true)});
        // No support is declared, because a spin moves pixels further the further they lie from
        // the centre, so no single distance holds the same way everywhere.
        result.output_margin = radial_sweep_margin;
        return result;
    }
    if (name == "edge_detect") {
        FilterCatalogEntry result = entry(C::stylize, false,
            {integer_spec("strength", QT_TRANSLATE_NOOP3("QObject", "Strength", "filter parameter"), "filterStrength",
                100, {0, 300, 1}, Unit::percent)});
        result.translation_invariant_support = [](FilterInvocation const&) -> std::optional<int> { return 1; };
        return result;
    }
    if (name == "emboss") {
        return entry(C::stylize, false,
            {integer_spec("angle", QT_TRANSLATE_NOOP3("QObject", "Angle", "filter parameter"), "filterAngle", 135,
                 {-180, 180, 1}, Unit::degrees, false, Role::angle),
                integer_spec("height", QT_TRANSLATE_NOOP3("QObject", "Height", "filter parameter"), "filterHeight", 2,
                    {1, 24, 1}, Unit::pixels, true),
                amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), 100, 300, "filterDepth")});
    }
    if (name == "glowing_edges") {
        return entry(C::stylize, false,
            {integer_spec("edge_width", QT_TRANSLATE_NOOP3("QObject", "Edge Width", "filter parameter"),
                 "filterEdgeWidth", 2, {1, 12, 1}, Unit::pixels, true),
                integer_spec("brightness", QT_TRANSLATE_NOOP3("QObject", "Brightness", "filter parameter"),
                    "filterBrightness", 140, {0, 300, 1}, Unit::percent),
                integer_spec("smoothness", QT_TRANSLATE_NOOP3("QObject", "Smoothness", "filter parameter"),
                    "filterSmoothness", 2, {0, 12, 1}, Unit::pixels, true)});
    }
    if (name == "twirl") {
        // Angles reach two full turns either way, unlike the -180 to 180 of the other angle
        // parameters. The radius is a percentage and so does not scale with the image, unlike the
        // pixel radii of the blurs.
        return entry(C::distort, false,
            {integer_spec("angle", QT_TRANSLATE_NOOP3("QObject", "Angle", "filter parameter"), "filterAngle", 180,
                 {-720, 720, 1}, Unit::degrees, false, Role::angle),
                integer_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"), "filterRadius", 100,
                    {1, 100, 1}, Unit::percent, false, Role::radius),
                center_spec(false), center_spec(true)});
    }
    if (name == "wave") {
        // Amplitude and wavelength are pixel lengths and scale together, which keeps the wave's
        // shape on a smaller preview; the phase is an angle and stays fixed.
        return entry(C::distort, false,
            {integer_spec("amplitude", QT_TRANSLATE_NOOP3("QObject", "Amplitude", "filter parameter"),
                 "filterAmplitude", 12, {0, 64, 1}, Unit::pixels, true, Role::wave_amplitude),
                integer_spec("wavelength", QT_TRANSLATE_NOOP3("QObject", "Wavelength", "filter parameter"),
                    "filterWavelength", 48, {4, 256, 1}, Unit::pixels, true, Role::wave_wavelength),
                integer_spec("phase", QT_TRANSLATE_NOOP3("QObject", "Phase", "filter parameter"), "filterPhase", 0,
                    {0, 360, 1}, Unit::degrees, false, Role::wave_phase)});
    }
    if (name == "pinch_bloat") {
        // Built without amount_spec because this amount can be negative, down to -100.
        return entry(C::distort, false,
            {integer_spec("amount", QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), "filterAmount", 35,
                 {-100, 100, 1}, Unit::percent),
                integer_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"), "filterRadius", 100,
                    {1, 100, 1}, Unit::percent, false, Role::radius),
                center_spec(false), center_spec(true)});
    }
    if (name == "clouds") {
        // Of these four, only the scale is a length in pixels, so detail, contrast and seed keep
        // their values when the invocation is scaled.
        return entry(C::render, false,
            {integer_spec("scale", QT_TRANSLATE_NOOP3("QObject", "Scale", "filter parameter"), "filterScale", 96,
                 {12, 512, 1}, Unit::pixels, true),
                integer_spec("detail", QT_TRANSLATE_NOOP3("QObject", "Detail", "filter parameter"), "filterDetail", 6,
                    {1, 8, 1}, Unit::none),
                integer_spec("contrast", QT_TRANSLATE_NOOP3("QObject", "Contrast", "filter parameter"),
                    "filterContrast", 40, {0, 100, 1}, Unit::percent),
                integer_spec("seed", QT_TRANSLATE_NOOP3("QObject", "Seed", "filter parameter"), "filterSeed", 1,
                    {1, 9999, 1}, Unit::none)});
    }
    if (name == "pixelate") {
        return entry(C::pixelate, false,
            {integer_spec("block_size", QT_TRANSLATE_NOOP3("QObject", "Block Size", "filter parameter"),
                "filterBlockSize", 4, {2, 32, 1}, Unit::pixels, true)});
    }
    if (name == "color_halftone") {
        return entry(C::pixelate, false,
            {integer_spec("cell_size", QT_TRANSLATE_NOOP3("QObject", "Cell Size", "filter parameter"), "filterCellSize",
                 10, {4, 64, 1}, Unit::pixels, true),
                integer_spec("intensity", QT_TRANSLATE_NOOP3("QObject", "Intensity", "filter parameter"),
                    "filterIntensity", 75, {0, 100, 1}, Unit::percent),
                integer_spec("contrast", QT_TRANSLATE_NOOP3("QObject", "Contrast", "filter parameter"),
                    "filterContrast", 60, {0, 100, 1}, Unit::percent)});
    }
    if (name == "film_grain") {
        return entry(C::noise, false, {amount_spec(QT_TRANSLATE_NOOP3("QObject", "Amount", "filter parameter"), 50)});
    }
    if (name == "vignette") {
        return entry(C::photo_looks, false,
            {integer_spec("strength", QT_TRANSLATE_NOOP3("QObject", "Strength", "filter parameter"), "filterStrength",
                 55, {0, 100, 1}, Unit::percent),
                center_spec(false), center_spec(true)});
    }
    if (name == "high_pass") {
        FilterCatalogEntry result = entry(C::sharpen, false,
            {with_slider(real_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"),
                             "filterRadius", 10, {0.1, 1000, 0.1}, Unit::pixels, true),
                0.1, 12)});
        result.translation_invariant_support = [](FilterInvocation const& invocation) -> std::optional<int> {
            // The support is three times the radius, rounded up: the default 10 gives 30, and 2.5
            // gives 8. Radii above 1000 are cut first, so the result never passes 3000, and
            // smaller ones than 0.1 give 1.
            double r = double_parameter(invocation, "radius", 10);
            if (r < 0.1) {
                return 1;
            }
            return std::max(1, int(std::ceil(std::min(r, 1000.0) * 3)));
        };
        return result;
    }
    if (name == "median") {
        return entry(C::noise, false,
            {with_slider(real_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"),
                             "filterRadius", 1, {1, 500, 0.01}, Unit::pixels, true),
                1, 25)});
    }
    if (name == "dust_and_scratches") {
        // The outer helper changes only the slider range of the radius, 1 to 25; values up to 100
        // remain within the declared limits.
        return entry(C::noise, false,
            {with_slider(integer_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"),
                             "filterRadius", 1, {1, 100, 1}, Unit::pixels, true),
                 1, 25),
                integer_spec("threshold", QT_TRANSLATE_NOOP3("QObject", "Threshold", "filter parameter"),
                    "filterThreshold", 0, {0, 255, 1}, Unit::none)});
    }
    if (name == "surface_blur") {
        FilterCatalogEntry result = entry(C::blur, false,
            {with_slider(real_spec("radius", QT_TRANSLATE_NOOP3("QObject", "Radius", "filter parameter"),
                             "filterRadius", 5, {1, 100, 0.01}, Unit::pixels, true),
                 1, 25),
                integer_spec("threshold", QT_TRANSLATE_NOOP3("QObject", "Threshold", "filter parameter"),
                    "filterThreshold", 15, {2, 255, 1}, Unit::none)});
        // The radius is rounded to the nearest whole pixel with halves going up, so 5.4 gives 5
        // and 5.5 gives 6. The result lies between 1 and 100.
        result.output_margin = [](FilterInvocation const& invocation, int, int) {
            double r = double_parameter(invocation, "radius", 5);
            if (r < 1) {
                return 1;
            }
            return std::max(1, int(std::floor(std::min(r, 100.0) + 0.5)));
        };
        return result;
    }
    if (name == "tilt_shift_blur") {
        FilterCatalogEntry result = entry(C::blur, false,
            {with_slider(real_spec("blur", QT_TRANSLATE_NOOP3("QObject", "Blur", "filter parameter"), "filterBlur", 15,
                             {0, 500, 0.1}, Unit::pixels, true),
                 0, 50),
                center_spec(false), center_spec(true),
                integer_spec("angle", QT_TRANSLATE_NOOP3("QObject", "Angle", "filter parameter"), "filterAngle", 0,
                    {-180, 180, 1}, Unit::degrees, false, Role::angle),
                real_spec("focus_half_width", QT_TRANSLATE_NOOP3("QObject", "Focus Half-Width", "filter parameter"),
                    "filterFocusHalfWidth", 10, {0, 100, 0.1}, Unit::percent, false, Role::focus_half_width),
                real_spec("transition_width", QT_TRANSLATE_NOOP3("QObject", "Transition Width", "filter parameter"),
                    "filterTransitionWidth", 20, {0, 100, 0.1}, Unit::percent, false, Role::transition_width)});
        result.output_margin = [](FilterInvocation const& invocation, int, int) {
            // The blur is rounded up, so 0.1 already needs one pixel, while 0 needs none. Negative
            // values count as 0 and values above 500 as 500.
            double b = double_parameter(invocation, "blur", 15);
            return b < 0 ? 0 : int(std::ceil(std::min(b, 500.0)));
        };
        return result;
    }
    // Reached only by a listed name without a branch; its entry has category `other` and no
    // parameters.
    return {};
}

} // namespace

std::span<std::string_view const> builtin_filter_names()
{
    return names;
}

FilterCatalogEntry builtin_filter_catalog(std::string_view filter_id)
{
    // The length test comes first and also rejects the bare prefix, so the name passed on is never
    // empty.
    if (filter_id.size() <= builtin_filter_prefix.size() || filter_id.substr(0, builtin_filter_prefix.size()) != builtin_filter_prefix) {
        return {};
    }
    std::string_view name = filter_id.substr(builtin_filter_prefix.size());
    // The list is the gate: a branch in catalog_for has no effect until its name is listed too.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return {};
    }
    return catalog_for(name);
}

} // namespace velmor
