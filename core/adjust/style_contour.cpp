/*
 * Turns a contour's control points into a 256-entry table and reads that table at fractional
 * positions. Building clamps, sorts and merges the points into knots, fills the levels outside
 * them with the end values, then runs a natural cubic spline through each stretch between corners.
 * The built-in presets live in one static list that both lookups search in order. Comparison with
 * a preset works on the raw points, not on the tables.
 */
#include "core/adjust/style_contour.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace velmor {
namespace {

enum class Corners { none, all };

// The preset keeps id and name as bare pointers, so both must outlive the list; string literals
// do. The corner choice applies to all the points alike.
BuiltinContourPreset make_preset(char const* id, char const* name,
    std::initializer_list<std::pair<float, float>> points, Corners corners)
{
    BuiltinContourPreset preset{id, name, StyleContour{name, {}}};
    for (auto const& [x, y] : points) {
        preset.contour.points.push_back(StyleContourPoint{x, y, corners == Corners::all});
    }
    return preset;
}

std::vector<BuiltinContourPreset> make_builtin_contour_presets()
{
    // "Cone" and "Ring" share their points: straight segments against a smooth curve.
    return {
        make_preset("contour.linear", QT_TRANSLATE_NOOP("QObject", "Linear"), {{0, 0}, {255, 255}}, Corners::none),
        make_preset("contour.cone", QT_TRANSLATE_NOOP("QObject", "Cone"), {{0, 0}, {128, 255}, {255, 0}}, Corners::all),
        make_preset("contour.cone_inverted", QT_TRANSLATE_NOOP("QObject", "Cone - Inverted"),
            {{0, 255}, {128, 0}, {255, 255}}, Corners::all),
        make_preset("contour.cove_deep", QT_TRANSLATE_NOOP("QObject", "Cove - Deep"), {{0, 0}, {72, 220}, {255, 255}},
            Corners::none),
        make_preset("contour.cove_shallow", QT_TRANSLATE_NOOP("QObject", "Cove - Shallow"),
            {{0, 0}, {184, 44}, {255, 255}}, Corners::none),
        make_preset("contour.gaussian", QT_TRANSLATE_NOOP("QObject", "Gaussian"),
            {{0, 0}, {64, 20}, {128, 128}, {192, 236}, {255, 255}}, Corners::none),
        make_preset("contour.half_round", QT_TRANSLATE_NOOP("QObject", "Half Round"),
            {{0, 0}, {80, 190}, {160, 246}, {255, 255}}, Corners::none),
        make_preset(
            "contour.ring", QT_TRANSLATE_NOOP("QObject", "Ring"), {{0, 0}, {128, 255}, {255, 0}}, Corners::none),
        make_preset("contour.ring_double", QT_TRANSLATE_NOOP("QObject", "Ring - Double"),
            {{0, 0}, {64, 255}, {128, 0}, {192, 255}, {255, 0}}, Corners::none),
        make_preset("contour.rolling_slope", QT_TRANSLATE_NOOP("QObject", "Rolling Slope - Descending"),
            {{0, 255}, {64, 224}, {192, 32}, {255, 0}}, Corners::none),
        make_preset("contour.rounded_steps", QT_TRANSLATE_NOOP("QObject", "Rounded Steps"),
            {{0, 0}, {88, 116}, {128, 128}, {168, 140}, {255, 255}}, Corners::none),
        make_preset("contour.sawtooth", QT_TRANSLATE_NOOP("QObject", "Sawtooth"),
            {{0, 0}, {124, 255}, {132, 0}, {255, 255}}, Corners::all),
    };
}

constexpr float point_tolerance = 1e-4f;
constexpr double knot_epsilon = 1e-9;

// Two identity contours match whatever their point counts or corner flags, since an empty list and
// the explicit two-point line mean the same. Otherwise points are compared in the order given, so
// the same curve with its points shuffled does not match.
bool same_curve(StyleContour const& a, StyleContour const& b)
{
    if (style_contour_is_linear(a) && style_contour_is_linear(b)) {
        return true;
    }
    if (a.points.size() != b.points.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        StyleContourPoint const& p = a.points[i];
        StyleContourPoint const& q = b.points[i];
        // The comparisons are negated so that a NaN coordinate, for which every comparison is
        // false, counts as a difference.
        if (!(std::fabs(p.x - q.x) <= point_tolerance) || !(std::fabs(p.y - q.y) <= point_tolerance)
            || p.corner != q.corner) {
            return false;
        }
    }
    return true;
}

struct Knot {
    double x;
    double y;
    bool corner;
};

// A contour read from a file may carry NaN; it is taken as 0 so that sorting
// stays well defined.
double clamp_level(float value)
{
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(value), 0.0, 255.0);
}

// The NaN test comes first because clamping lets NaN through and converting it to an integer is
// undefined. The clamp also matters for ordinary contours, as a spline can swing past its knots
// and leave 0..255.
std::uint8_t round_level(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

std::vector<Knot> sorted_knots(StyleContour const& contour)
{
    std::vector<Knot> knots;
    knots.reserve(contour.points.size());
    for (StyleContourPoint const& point : contour.points) {
        knots.push_back(Knot{clamp_level(point.x), clamp_level(point.y), point.corner});
    }
    // The sort has to be stable: the merge below relies on points with equal x keeping their given
    // order. With (100, 10) followed by (100, 200), the knot at 100 ends up with y 200.
    std::stable_sort(knots.begin(), knots.end(), [](Knot const& a, Knot const& b) { return a.x < b.x; });

    // Among points at the same input level the last one given wins.
    std::vector<Knot> merged;
    merged.reserve(knots.size());
    for (Knot const& knot : knots) {
        // Merging leaves x strictly increasing, which the divisions by knot distances in the
        // spline code depend on.
        if (!merged.empty() && std::fabs(knot.x - merged.back().x) < knot_epsilon) {
            merged.back() = knot;
        } else {
            merged.push_back(knot);
        }
    }
    return merged;
}

// Second derivatives of the natural cubic spline through the knots.
std::vector<double> natural_spline_second_derivatives(std::span<Knot const> k)
{
    // Needs at least one knot, since the last entry is written unconditionally. With two knots the
    // first loop does not run and all second derivatives stay 0, which makes the piece a straight
    // line.
    std::size_t const n = k.size();
    std::vector<double> m(n, 0.0);
    std::vector<double> r(n, 0.0);
    // Forward elimination of the tridiagonal system: until the loop below, m holds the elimination
    // factors and r the reduced right-hand side.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double const sig = (k[i].x - k[i - 1].x) / (k[i + 1].x - k[i - 1].x);
        double const p = sig * m[i - 1] + 2.0;
        m[i] = (sig - 1.0) / p;
        r[i] = (6.0 * ((k[i + 1].y - k[i].y) / (k[i + 1].x - k[i].x) - (k[i].y - k[i - 1].y) / (k[i].x - k[i - 1].x))
                       / (k[i + 1].x - k[i - 1].x)
                   - sig * r[i - 1])
            / p;
    }
    m[n - 1] = 0.0;
    // Back substitution from the last knot down, replacing each factor in m with the second
    // derivative itself. It must run downwards because entry i needs the finished entry i + 1.
    for (std::size_t i = n - 1; i-- > 0;) {
        m[i] = m[i] * m[i + 1] + r[i];
    }
    return m;
}

void fill_piece(StyleContourLut& lut, std::span<Knot const> k)
{
    std::vector<double> const m = natural_spline_second_derivatives(k);
    std::size_t const n = k.size();
    int const from = std::max(0, static_cast<int>(std::ceil(k[0].x - knot_epsilon)));
    int const to = std::min(255, static_cast<int>(std::floor(k[n - 1].x + knot_epsilon)));
    std::size_t j = 1;
    for (int level = from; level <= to; ++level) {
        double const l = level;
        // Levels rise, so j never has to move back; it stops at the first knot at or after the
        // level.
        while (j < n - 1 && k[j].x < l) {
            ++j;
        }
        double const h = k[j].x - k[j - 1].x;
        double value = k[j - 1].y;
        if (h > knot_epsilon) {
            double const a = (k[j].x - l) / h;
            double const b = (l - k[j - 1].x) / h;
            // A straight blend of the two knots plus the spline's bend. At level 64 "Cone" has no
            // bend and gives 127.5, stored as 128; "Ring" has a second derivative of about -0.047
            // at its middle knot, which adds about 48 and gives 176.
            value = a * k[j - 1].y + b * k[j].y
                + h * (h * ((a * a * a - a) * m[j - 1] + (b * b * b - b) * m[j])) / 6.0;
        }
        lut[static_cast<std::size_t>(level)] = round_level(value);
    }
}

StyleContourLut identity_lut()
{
    StyleContourLut lut{};
    for (std::size_t i = 0; i < lut.size(); ++i) {
        lut[i] = static_cast<std::uint8_t>(i);
    }
    return lut;
}

} // namespace

std::span<BuiltinContourPreset const> builtin_contour_presets()
{
    // Initialised once, even with several threads calling, and never resized, so the pointers the
    // two lookups return stay valid while the program runs.
    static std::vector<BuiltinContourPreset> const presets = make_builtin_contour_presets();
    return presets;
}

BuiltinContourPreset const* find_builtin_contour_preset(std::string_view id)
{
    for (BuiltinContourPreset const& preset : builtin_contour_presets()) {
        if (id == preset.id) {
            return &preset;
        }
    }
    return nullptr;
}

BuiltinContourPreset const* find_builtin_contour_preset(StyleContour const& contour)
{
    for (BuiltinContourPreset const& preset : builtin_contour_presets()) {
        if (same_curve(preset.contour, contour)) {
            return &preset;
        }
    }
    return nullptr;
}

// Looks at the points as given: neither their order nor their corner flags are normalised. The
// pair (255, 255), (0, 0) is therefore not reported as linear, although its table is the identity
// too.
bool style_contour_is_linear(StyleContour const& contour)
{
    if (contour.points.empty()) {
        return true;
    }
    if (contour.points.size() != 2) {
        return false;
    }
    StyleContourPoint const& first = contour.points[0];
    StyleContourPoint const& second = contour.points[1];
    return std::fabs(first.x) < point_tolerance && std::fabs(first.y) < point_tolerance
        && std::fabs(second.x - 255.0f) < point_tolerance && std::fabs(second.y - 255.0f) < point_tolerance;
}

StyleContourLut build_style_contour_lut(StyleContour const& contour)
{
    std::vector<Knot> const knots = sorted_knots(contour);
    // Counts knots after merging. A single point, or several at one input level, gives the
    // identity and not a constant table.
    if (knots.size() < 2) {
        return identity_lut();
    }
    Knot const& first = knots.front();
    Knot const& last = knots.back();
    StyleContourLut lut{};
    for (std::size_t i = 0; i < lut.size(); ++i) {
        double const level = static_cast<double>(i);
        // Levels before the first knot and after the last hold the end knots' outputs: with knots
        // at 50 and 200, level 20 gets the output of 50. The levels between stay 0 until the
        // pieces fill them.
        if (first.x >= level) {
            lut[i] = round_level(first.y);
        } else if (level >= last.x) {
            lut[i] = round_level(last.y);
        }
    }

    // Corners split the curve into pieces smoothed on their own; neighbouring
    // pieces share the corner knot.
    std::span<Knot const> const all(knots);
    std::size_t start = 0;
    while (start + 1 < knots.size()) {
        std::size_t end = start + 1;
        // Extends the piece to the next corner or the last knot. Corner flags on the first and
        // last knot have no effect, as nothing lies beyond them to split off.
        while (end + 1 < knots.size() && !knots[end].corner) {
            ++end;
        }
        fill_piece(lut, all.subspan(start, end - start + 1));
        start = end;
    }
    return lut;
}

float sample_style_contour_lut(StyleContourLut const& lut, float t, bool interpolate)
{
    // NaN reads like a position below the table.
    float const p = (t < 0.0f || std::isnan(t)) ? 0.0f : std::min(t, 1.0f) * 255.0f;
    // t is capped at 1, so i is at most 255, and there f is 0; the nearest entry therefore never
    // becomes 256. For t = 0.5, p is 127.5: the nearest entry is 128, while interpolation averages
    // entries 127 and 128.
    int const i = static_cast<int>(p);
    float const f = p - static_cast<float>(i);
    if (!interpolate) {
        // p is never negative, so this rounds halves away from zero.
        int const nearest = f >= 0.5f ? i + 1 : i;
        return static_cast<float>(lut[static_cast<std::size_t>(nearest)]) / 255.0f;
    }
    // At the last entry i + 1 would lie past the table, so that entry is blended with itself.
    int const j = i + 1 >= 255 ? 255 : i + 1;
    return (static_cast<float>(lut[static_cast<std::size_t>(i)]) * (1.0f - f)
               + f * static_cast<float>(lut[static_cast<std::size_t>(j)]))
        / 255.0f;
}

} // namespace velmor
