/*
 * Moves the canvas aid and pen input preferences between QSettings and plain structs, and computes
 * evenly spaced guide positions. The readers start from a copy of the caller's current values, use
 * them as defaults for most missing keys and bring stored numbers into range. The writers store
 * what they are given under the same keys, without range checks. Reading the canvas aids can also
 * write: it sets the marker of a one-time guide color migration. The guide position function uses
 * no settings.
 */
#include "ui/main_window/frame/view_settings_store.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Compared with the stored guide color in full, alpha included, so the same blue at alpha 255 does
// not count as the former default.
QColor const former_default_guide_color(72, 186, 255, 210);

bool read_bool(QSettings& settings, char const* key, bool current)
{
    return settings.value(QLatin1String(key), current).toBool();
}

// A missing key gives the current value, itself clamped. Text that is not a number converts to 0
// and then clamps: with a range of 1 to 100, "abc" gives 1 and 250 gives 100.
int read_clamped(QSettings& settings, char const* key, int current, int low, int high)
{
    return std::clamp(settings.value(QLatin1String(key), current).toInt(), low, high);
}

// The two spare colors serve different cases: current stands in for a missing key, fallback for a
// value that does not convert to a valid color.
QColor read_color(QSettings& settings, char const* key, QColor const& current, QColor const& fallback)
{
    QColor const color = settings.value(QLatin1String(key), current).value<QColor>();
    return color.isValid() ? color : fallback;
}

// An absent key and a stored empty text are treated alike: both take the missing token, which then
// goes through the same parsing as a stored one.
PenButtonAction read_button(QSettings& settings, char const* key, QString const& missing)
{
    QString token = settings.value(QLatin1String(key)).toString();
    if (token.isEmpty()) {
        token = missing;
    }
    return pen_button_action_from_token(token);
}

} // namespace

CanvasAidPreferences read_canvas_aid_preferences(QSettings& settings, CanvasAidPreferences const& current)
{
    ViewAidSettings const defaults;
    CanvasAidPreferences aids = current;
    ViewAidSettings& view = aids.view;
    view.rulers_visible = read_bool(settings, "view/rulersVisible", view.rulers_visible);
    // The unit is stored as a token, so the current unit is turned into one to serve as the
    // default and parsed back with the rest.
    view.ruler_unit = measurement_unit_from_settings_token(
        settings.value(QStringLiteral("view/rulerUnits"), measurement_unit_settings_token(view.ruler_unit)).toString(),
        MeasurementUnit::Pixels);
    view.grid_visible = read_bool(settings, "view/gridVisible", view.grid_visible);
    view.guides_visible = read_bool(settings, "view/guidesVisible", view.guides_visible);
    view.guides_locked = read_bool(settings, "view/guidesLocked", view.guides_locked);
    view.snap_enabled = read_bool(settings, "view/snapEnabled", view.snap_enabled);
    view.snap_to_guides = read_bool(settings, "view/snapToGuides", view.snap_to_guides);
    view.snap_to_grid = read_bool(settings, "view/snapToGrid", view.snap_to_grid);
    view.snap_to_document = read_bool(settings, "view/snapToDocument", view.snap_to_document);
    view.snap_to_layers = read_bool(settings, "view/snapToLayers", view.snap_to_layers);
    view.snap_to_selection = read_bool(settings, "view/snapToSelection", view.snap_to_selection);
    aids.grid_spacing32
        = read_clamped(settings, "view/gridSpacing32", aids.grid_spacing32, grid_spacing32_min, grid_spacing32_max);
    view.grid_subdivisions = read_clamped(settings, "view/gridSubdivisions", view.grid_subdivisions, 1, 64);
    // Only the values 0 and 1 leave this line: a stored 5 reads as 1, while negative numbers and
    // non-numeric text read as 0.
    view.grid_style = settings.value(QStringLiteral("view/gridStyle"), view.grid_style).toInt() > 0 ? 1 : 0;
    view.grid_color = read_color(settings, "view/gridColor", view.grid_color, defaults.grid_color);

    // Must be read before the marker is set below. A store without the key counts as not yet
    // migrated.
    bool const migrated = read_bool(settings, "view/guideColorDefaultMigrated", false);
    // Read without read_color because a valid color still needs the migration test. Without the
    // marker, a stored (72, 186, 255, 210) becomes the present default; with the marker, the same
    // color is kept.
    QColor const stored_guide = settings.value(QStringLiteral("view/guideColor"), view.guide_color).value<QColor>();
    if (!stored_guide.isValid()) {
        view.guide_color = defaults.guide_color;
    } else if (!migrated && stored_guide == former_default_guide_color) {
        view.guide_color = defaults.guide_color;
    } else {
        view.guide_color = stored_guide;
    }
    // The marker is set even if the color was not replaced, so the test runs once per store. Only
    // the marker is stored here; the color itself is stored by write_canvas_aid_preferences.
    if (!migrated) {
        settings.setValue(QStringLiteral("view/guideColorDefaultMigrated"), true);
    }
    return aids;
}

void write_canvas_aid_preferences(QSettings& settings, CanvasAidPreferences const& aids)
{
    ViewAidSettings const& view = aids.view;
    settings.setValue(QStringLiteral("view/rulersVisible"), view.rulers_visible);
    settings.setValue(QStringLiteral("view/rulerUnits"), measurement_unit_settings_token(view.ruler_unit));
    settings.setValue(QStringLiteral("view/gridVisible"), view.grid_visible);
    settings.setValue(QStringLiteral("view/guidesVisible"), view.guides_visible);
    settings.setValue(QStringLiteral("view/guidesLocked"), view.guides_locked);
    settings.setValue(QStringLiteral("view/snapEnabled"), view.snap_enabled);
    settings.setValue(QStringLiteral("view/snapToGuides"), view.snap_to_guides);
    settings.setValue(QStringLiteral("view/snapToGrid"), view.snap_to_grid);
    settings.setValue(QStringLiteral("view/snapToDocument"), view.snap_to_document);
    settings.setValue(QStringLiteral("view/snapToLayers"), view.snap_to_layers);
    settings.setValue(QStringLiteral("view/snapToSelection"), view.snap_to_selection);
    settings.setValue(QStringLiteral("view/gridSpacing32"), aids.grid_spacing32);
    settings.setValue(QStringLiteral("view/gridSubdivisions"), view.grid_subdivisions);
    settings.setValue(QStringLiteral("view/gridStyle"), view.grid_style);
    settings.setValue(QStringLiteral("view/gridColor"), view.grid_color);
    settings.setValue(QStringLiteral("view/guideColor"), view.guide_color);
    // Saving also marks the store as migrated, so a guide color equal to the former default that
    // is saved here is kept by the next read.
    settings.setValue(QStringLiteral("view/guideColorDefaultMigrated"), true);
}

PenInputPreferences read_pen_input_preferences(QSettings& settings, PenInputPreferences const& current)
{
    PenInputPreferences input = current;
    PenInputSettings& pen = input.pen;
    pen.enabled = read_bool(settings, "input/pen/enabled", pen.enabled);
    pen.pressure_size = read_bool(settings, "input/pen/pressureSize", pen.pressure_size);
    // The lower bound of 1 keeps the minimum percentage above zero: a stored 0 reads as 1.
    pen.pressure_size_min_percent
        = read_clamped(settings, "input/pen/pressureSizeMinPercent", pen.pressure_size_min_percent, 1, 100);
    pen.pressure_opacity = read_bool(settings, "input/pen/pressureOpacity", pen.pressure_opacity);
    pen.pressure_opacity_min_percent
        = read_clamped(settings, "input/pen/pressureOpacityMinPercent", pen.pressure_opacity_min_percent, 1, 100);
    pen.use_eraser_tip = read_bool(settings, "input/pen/useEraserTip", pen.use_eraser_tip);
    // The older on/off key only supplies the default for the primary button: true or absent gives
    // "pan", false gives "none". Once a non-empty token is stored under the newer key, the older
    // one has no effect.
    QString const former = read_bool(settings, "input/pen/barrelButtonPans", true) ? QStringLiteral("pan")
                                                                                    : QStringLiteral("none");
    // Unlike the other fields, the two buttons ignore the values in current when their keys are
    // absent.
    pen.primary_button = read_button(settings, "input/pen/primaryButtonAction", former);
    pen.secondary_button = read_button(settings, "input/pen/secondaryButtonAction", QStringLiteral("pickColor"));
    pen.tilt_shape = read_bool(settings, "input/pen/tiltShape", pen.tilt_shape);
    pen.tilt_min_roundness_percent
        = read_clamped(settings, "input/pen/tiltMinRoundnessPercent", pen.tilt_min_roundness_percent, 1, 100);
    input.wheel_zooms = read_bool(settings, "input/wheelZooms", input.wheel_zooms);
    return input;
}

void write_pen_input_preferences(QSettings& settings, PenInputPreferences const& input)
{
    PenInputSettings const& pen = input.pen;
    settings.setValue(QStringLiteral("input/pen/enabled"), pen.enabled);
    settings.setValue(QStringLiteral("input/pen/pressureSize"), pen.pressure_size);
    settings.setValue(QStringLiteral("input/pen/pressureSizeMinPercent"), pen.pressure_size_min_percent);
    settings.setValue(QStringLiteral("input/pen/pressureOpacity"), pen.pressure_opacity);
    settings.setValue(QStringLiteral("input/pen/pressureOpacityMinPercent"), pen.pressure_opacity_min_percent);
    settings.setValue(QStringLiteral("input/pen/useEraserTip"), pen.use_eraser_tip);
    // Buttons are stored as text tokens, the form read_button parses, not as enum numbers.
    settings.setValue(QStringLiteral("input/pen/primaryButtonAction"), pen_button_action_token(pen.primary_button));
    settings.setValue(QStringLiteral("input/pen/secondaryButtonAction"), pen_button_action_token(pen.secondary_button));
    settings.setValue(QStringLiteral("input/pen/tiltShape"), pen.tilt_shape);
    settings.setValue(QStringLiteral("input/pen/tiltMinRoundnessPercent"), pen.tilt_min_roundness_percent);
    settings.setValue(QStringLiteral("input/wheelZooms"), input.wheel_zooms);
}

// Returns the inner dividing lines in ascending order, in 1/32 steps of the length's unit, leaving
// out both ends: parts - 1 values. A length of 100 in 3 parts gives 1067 and 2133, that is about
// 33.34 and 66.66.
std::vector<std::int32_t> guide_layout_positions(int length, int parts)
{
    std::vector<std::int32_t> positions;
    // Fewer than two parts have no inner line, and an empty or negative length has nothing to
    // divide; both give an empty list.
    if (parts < 2 || length <= 0) {
        return positions;
    }
    for (int index = 1; index < parts; ++index) {
        // Converting to double before multiplying avoids integer overflow and truncated division.
        // Each position is computed from the full length, not from the previous one, so rounding
        // errors do not add up.
        positions.push_back(static_cast<std::int32_t>(std::lround(double(length) * index / parts * 32.0)));
    }
    return positions;
}

} // namespace velmor::ui
