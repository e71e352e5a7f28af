/*
 * Moves the canvas aid and pen preferences between QSettings and plain records, and from the aid
 * record onto a canvas. The readers start from a default-constructed record and pass each member's
 * own default as the fallback, so the records' definitions decide what a missing key means.
 * Numbers are clamped on reading, while the writers store what they are given. A reader and its
 * writer must keep using the same key strings, since nothing else ties them together.
 */
#include "ui/main_window/preferences/preference_settings.h"

#include "ui/canvas/canvas_widget.h"

#include <algorithm>

namespace velmor::ui {

namespace {

// The fallback applies only when the key is missing. A value stored as text goes through
// QVariant's conversion, where an empty string, "0" and "false" are false and other text is true.
bool read_bool(QSettings& settings, char const* key, bool fallback)
{
    return settings.value(QString::fromLatin1(key), fallback).toBool();
}

// Two defences: text that is no integer gives the fallback, and a number outside low..high moves
// to the nearer end. With the range 1..64, a stored 200 reads as 64. The fallback is clamped as
// well, so the result lies in the range whatever is stored; `low` must not exceed `high`.
int read_clamped(QSettings& settings, char const* key, int fallback, int low, int high)
{
    bool ok = false;
    int const value = settings.value(QString::fromLatin1(key), fallback).toInt(&ok);
    return std::clamp(ok ? value : fallback, low, high);
}

QColor read_color(QSettings& settings, char const* key, QColor fallback)
{
    // A stored value that cannot be converted to a colour comes out as an invalid QColor, which
    // the next line replaces.
    QColor const color = settings.value(QString::fromLatin1(key), fallback).value<QColor>();
    return color.isValid() ? color : fallback;
}

} // namespace

ViewAidSettings read_view_aid_settings(QSettings& settings)
{
    ViewAidSettings aids;
    aids.rulers_visible = read_bool(settings, "view/rulersVisible", aids.rulers_visible);
    // The unit is stored as a text token. Pixels are given both as the token for a missing key and
    // as the unit to fall back on.
    aids.ruler_unit = measurement_unit_from_settings_token(
        settings.value(QStringLiteral("view/rulerUnits"), QStringLiteral("px")).toString(), MeasurementUnit::Pixels);
    aids.grid_visible = read_bool(settings, "view/gridVisible", aids.grid_visible);
    aids.guides_visible = read_bool(settings, "view/guidesVisible", aids.guides_visible);
    aids.guides_locked = read_bool(settings, "view/guidesLocked", aids.guides_locked);
    aids.snap_enabled = read_bool(settings, "view/snapEnabled", aids.snap_enabled);
    aids.snap_to_guides = read_bool(settings, "view/snapToGuides", aids.snap_to_guides);
    aids.snap_to_grid = read_bool(settings, "view/snapToGrid", aids.snap_to_grid);
    aids.snap_to_document = read_bool(settings, "view/snapToDocument", aids.snap_to_document);
    aids.snap_to_layers = read_bool(settings, "view/snapToLayers", aids.snap_to_layers);
    aids.snap_to_selection = read_bool(settings, "view/snapToSelection", aids.snap_to_selection);
    aids.grid_subdivisions = read_clamped(settings, "view/gridSubdivisions", aids.grid_subdivisions, 1, 64);
    // toInt gives 0 for text that is no number, so an unreadable style ends up as 0.
    aids.grid_style = settings.value(QStringLiteral("view/gridStyle"), 0).toInt() > 0 ? 1 : 0;
    aids.grid_color = read_color(settings, "view/gridColor", aids.grid_color);
    aids.guide_color = read_color(settings, "view/guideColor", aids.guide_color);
    return aids;
}

int read_grid_spacing32(QSettings& settings)
{
    // Spacing is held as whole 1/32 pixels: the default 576 is 18 pixels and the upper limit
    // 320000 is 10000 pixels. It is read apart from the aids because ViewAidSettings does not
    // carry it here.
    return read_clamped(settings, "view/gridSpacing32", 576, 1, 320000);
}

// Stores the whole record in one go, so the caller must pass a complete one: a member left at its
// default overwrites the user's earlier choice. Values are not checked here; an out-of-range
// number is corrected only when it is next read.
void write_view_aid_settings(QSettings& settings, ViewAidSettings const& aids, int grid_spacing32)
{
    settings.setValue(QStringLiteral("view/rulersVisible"), aids.rulers_visible);
    settings.setValue(QStringLiteral("view/rulerUnits"), measurement_unit_settings_token(aids.ruler_unit));
    settings.setValue(QStringLiteral("view/gridVisible"), aids.grid_visible);
    settings.setValue(QStringLiteral("view/guidesVisible"), aids.guides_visible);
    settings.setValue(QStringLiteral("view/guidesLocked"), aids.guides_locked);
    settings.setValue(QStringLiteral("view/snapEnabled"), aids.snap_enabled);
    settings.setValue(QStringLiteral("view/snapToGuides"), aids.snap_to_guides);
    settings.setValue(QStringLiteral("view/snapToGrid"), aids.snap_to_grid);
    settings.setValue(QStringLiteral("view/snapToDocument"), aids.snap_to_document);
    settings.setValue(QStringLiteral("view/snapToLayers"), aids.snap_to_layers);
    settings.setValue(QStringLiteral("view/snapToSelection"), aids.snap_to_selection);
    settings.setValue(QStringLiteral("view/gridSpacing32"), grid_spacing32);
    settings.setValue(QStringLiteral("view/gridSubdivisions"), aids.grid_subdivisions);
    settings.setValue(QStringLiteral("view/gridStyle"), aids.grid_style);
    settings.setValue(QStringLiteral("view/gridColor"), aids.grid_color);
    settings.setValue(QStringLiteral("view/guideColor"), aids.guide_color);
    // Set on each write, whatever the guide colour is; read_view_aid_settings does not look at it.
    settings.setValue(QStringLiteral("view/guideColorDefaultMigrated"), true);
}

PenInputSettings read_pen_input_settings(QSettings& settings)
{
    PenInputSettings pen;
    pen.enabled = read_bool(settings, "input/pen/enabled", pen.enabled);
    pen.pressure_size = read_bool(settings, "input/pen/pressureSize", pen.pressure_size);
    pen.pressure_size_min_percent =
        read_clamped(settings, "input/pen/pressureSizeMinPercent", pen.pressure_size_min_percent, 1, 100);
    pen.pressure_opacity = read_bool(settings, "input/pen/pressureOpacity", pen.pressure_opacity);
    pen.pressure_opacity_min_percent =
        read_clamped(settings, "input/pen/pressureOpacityMinPercent", pen.pressure_opacity_min_percent, 1, 100);
    pen.use_eraser_tip = read_bool(settings, "input/pen/useEraserTip", pen.use_eraser_tip);
    // Read without a default, so that a missing key gives an empty string and can be told apart
    // from a stored "none".
    QString primary = settings.value(QStringLiteral("input/pen/primaryButtonAction")).toString();
    if (primary.isEmpty()) {
        // The older flag is a plain yes or no, so it can only mean "pan" or "none". With neither
        // key stored the button pans. Once write_pen_input_settings has stored a non-empty token
        // for the primary button, the flag is no longer consulted.
        primary = read_bool(settings, "input/pen/barrelButtonPans", true) ? QStringLiteral("pan") : QStringLiteral("none");
    }
    QString secondary = settings.value(QStringLiteral("input/pen/secondaryButtonAction")).toString();
    // This button has no older flag to consult, so an empty value goes straight to picking a
    // colour.
    if (secondary.isEmpty()) {
        secondary = QStringLiteral("pickColor");
    }
    pen.primary_button = pen_button_action_from_token(primary);
    pen.secondary_button = pen_button_action_from_token(secondary);
    pen.tilt_shape = read_bool(settings, "input/pen/tiltShape", pen.tilt_shape);
    pen.tilt_min_roundness_percent =
        read_clamped(settings, "input/pen/tiltMinRoundnessPercent", pen.tilt_min_roundness_percent, 1, 100);
    return pen;
}

// Kept outside PenInputSettings, as the setting concerns the mouse wheel too; off until the user
// turns it on.
bool read_wheel_zooms(QSettings& settings)
{
    return read_bool(settings, "input/wheelZooms", false);
}

// Writes the button actions as tokens, not as enum numbers, so the stored text does not depend on
// the order of the enum. The "barrelButtonPans" flag is left as it is.
void write_pen_input_settings(QSettings& settings, PenInputSettings const& pen, bool wheel_zooms)
{
    settings.setValue(QStringLiteral("input/pen/enabled"), pen.enabled);
    settings.setValue(QStringLiteral("input/pen/pressureSize"), pen.pressure_size);
    settings.setValue(QStringLiteral("input/pen/pressureSizeMinPercent"), pen.pressure_size_min_percent);
    settings.setValue(QStringLiteral("input/pen/pressureOpacity"), pen.pressure_opacity);
    settings.setValue(QStringLiteral("input/pen/pressureOpacityMinPercent"), pen.pressure_opacity_min_percent);
    settings.setValue(QStringLiteral("input/pen/useEraserTip"), pen.use_eraser_tip);
    settings.setValue(QStringLiteral("input/pen/primaryButtonAction"), pen_button_action_token(pen.primary_button));
    settings.setValue(QStringLiteral("input/pen/secondaryButtonAction"), pen_button_action_token(pen.secondary_button));
    settings.setValue(QStringLiteral("input/pen/tiltShape"), pen.tilt_shape);
    settings.setValue(QStringLiteral("input/pen/tiltMinRoundnessPercent"), pen.tilt_min_roundness_percent);
    settings.setValue(QStringLiteral("input/wheelZooms"), wheel_zooms);
}

// Pushes each member through the canvas's own setter without comparing it with the current state
// first. A member added to ViewAidSettings needs a line here as well as in the reader and the
// writer, or the canvas will not follow it.
void apply_view_aids(CanvasWidget& canvas, ViewAidSettings const& aids)
{
    canvas.set_rulers_visible(aids.rulers_visible);
    canvas.set_ruler_unit(aids.ruler_unit);
    canvas.set_grid_visible(aids.grid_visible);
    canvas.set_guides_visible(aids.guides_visible);
    canvas.set_guides_locked(aids.guides_locked);
    canvas.set_snap_enabled(aids.snap_enabled);
    canvas.set_snap_to_guides(aids.snap_to_guides);
    canvas.set_snap_to_grid(aids.snap_to_grid);
    canvas.set_snap_to_document(aids.snap_to_document);
    canvas.set_snap_to_layers(aids.snap_to_layers);
    canvas.set_snap_to_selection(aids.snap_to_selection);
    canvas.set_grid_subdivisions(aids.grid_subdivisions);
    canvas.set_grid_style(aids.grid_style);
    canvas.set_grid_color(aids.grid_color);
    canvas.set_guide_color(aids.guide_color);
}

} // namespace velmor::ui
