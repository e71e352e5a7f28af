/*
 * Moves the tool options between three places: the settings store, a plain ToolSettings value and
 * a canvas. Reading limits or maps most stored numbers before they reach a canvas, and writing
 * goes through a helper that skips unchanged values. Capture and apply are mirror images over the
 * same canvas fields, and one canvas inherits from another by running both. The eraser size and
 * text smoothing take part only in reading and writing, not in the canvas steps. A separate
 * function brings the factory brush tips up to date, guarded by a version number in the same
 * store.
 */
#include "ui/main_window/tools/tool_settings.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_tip_library.h"


#include <algorithm>

namespace velmor::ui {

namespace {

// These strings are the saved names. Changing one leaves the user's earlier value unread, and the
// option falls back to its default.
constexpr char eraser_size_key[] = "tools/eraserSize";
constexpr char wand_tolerance_key[] = "tools/wandTolerance";
constexpr char wand_contiguous_key[] = "tools/wandContiguous";
constexpr char wand_sample_all_key[] = "tools/wandSampleAllLayers";
constexpr char quick_select_size_key[] = "tools/quickSelectSize";
constexpr char quick_select_sample_all_key[] = "tools/quickSelectSampleAllLayers";
constexpr char quick_select_enhance_key[] = "tools/quickSelectEnhanceEdge";
constexpr char lasso_width_key[] = "tools/magneticLassoWidth";
constexpr char lasso_contrast_key[] = "tools/magneticLassoEdgeContrast";
constexpr char lasso_frequency_key[] = "tools/magneticLassoFrequency";
constexpr char show_transform_key[] = "tools/showTransformControls";
constexpr char interpolation_key[] = "tools/transformInterpolation";
constexpr char clone_aligned_key[] = "tools/cloneAligned";
constexpr char corner_radius_key[] = "tools/shapeCornerRadius";
constexpr char fill_opacity_key[] = "tools/fillOpacity";
constexpr char fill_softness_key[] = "tools/fillSoftness";
constexpr char gradient_method_key[] = "tools/gradientMethod";
constexpr char gradient_reverse_key[] = "tools/gradientReverse";
constexpr char gradient_opacity_key[] = "tools/gradientOpacity";
constexpr char use_custom_stops_key[] = "tools/gradientUseCustomStops";
constexpr char gradient_stops_key[] = "tools/gradientStops";
constexpr char text_smoothing_key[] = "tools/textSmoothing";
// Marks how far the brush tips have been upgraded. It is not a tool option and is left out of
// tool_settings_keys().
constexpr char tips_version_key[] = "brushes/defaultTipsVersion";

// The fallback serves only for a missing key. A stored text that is not a number becomes 0, which
// the caller's limits then adjust: for the quick select size it ends up as 1.
int read_int(QSettings& settings, char const* key, int fallback)
{
    return settings.value(QLatin1String(key), fallback).toInt();
}

// A text from the store counts as false when it is empty, "0" or "false", and as true otherwise.
// The fallback is used only when the key is missing.
bool read_bool(QSettings& settings, char const* key, bool fallback)
{
    return settings.value(QLatin1String(key), fallback).toBool();
}

// Sets the key only when the store does not hold that value already: the
// store rewrites the whole settings file for any key set, and most saves
// (every tool switch among them) change nothing.
void store(QSettings& settings, QString const& key, QVariant const& value)
{
    // Compared as text because a file-based store may give back a string where a number or bool
    // was saved: a stored "40" and the int 40 both read "40", so nothing is written. The validity
    // test makes sure that a missing key is written even when the new value's text is empty.
    QVariant const stored = settings.value(key);
    if (stored.isValid() && stored.toString() == value.toString()) {
        return;
    }
    settings.setValue(key, value);
}

// Reverses the cast in write_tool_settings(), so the enumerators have to keep these numbers.
// Anything other than 0 and 1 becomes Bicubic: 2 does, and so does a stray 7 or -1.
TransformInterpolation interpolation_from_int(int value)
{
    switch (value) {
    case 0:
        return TransformInterpolation::NearestNeighbor;
    case 1:
        return TransformInterpolation::Bilinear;
    default:
        return TransformInterpolation::Bicubic;
    }
}


} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The list
// is kept by hand: a key newly read and written below has to be added here too.
std::vector<char const*> const& tool_settings_keys()
{
    static std::vector<char const*> const keys = {eraser_size_key, wand_tolerance_key, wand_contiguous_key,
        wand_sample_all_key, quick_select_size_key, quick_select_sample_all_key, quick_select_enhance_key,
        lasso_width_key, lasso_contrast_key, lasso_frequency_key, show_transform_key, interpolation_key,
        clone_aligned_key, corner_radius_key, fill_opacity_key, fill_softness_key, gradient_method_key,
        gradient_reverse_key, gradient_opacity_key, use_custom_stops_key, gradient_stops_key, text_smoothing_key};
    return keys;
}

// `defaults` supplies the value for most missing keys. The result does not start as a copy of it,
// so a field not assigned below keeps the initial value from ToolSettings.
ToolSettings read_tool_settings(QSettings& settings, ToolSettings const& defaults, bool read_text_smoothing)
{
    ToolSettings read;
    read.eraser_size = read_int(settings, eraser_size_key, defaults.eraser_size);
    // The limits apply to the stored value and to the default alike, so a stored 300 comes out as
    // 255 and -4 as 0.
    read.wand_tolerance = std::clamp(read_int(settings, wand_tolerance_key, defaults.wand_tolerance), 0, 255);
    read.wand_contiguous = read_bool(settings, wand_contiguous_key, defaults.wand_contiguous);
    read.wand_sample_all_layers = read_bool(settings, wand_sample_all_key, defaults.wand_sample_all_layers);
    read.quick_select_size = std::clamp(read_int(settings, quick_select_size_key, defaults.quick_select_size), 1, 512);
    read.quick_select_sample_all_layers
        = read_bool(settings, quick_select_sample_all_key, defaults.quick_select_sample_all_layers);
    read.quick_select_enhance_edge = read_bool(settings, quick_select_enhance_key, defaults.quick_select_enhance_edge);
    read.magnetic_lasso_width = std::clamp(read_int(settings, lasso_width_key, defaults.magnetic_lasso_width), 1, 256);
    read.magnetic_lasso_edge_contrast
        = std::clamp(read_int(settings, lasso_contrast_key, defaults.magnetic_lasso_edge_contrast), 1, 100);
    read.magnetic_lasso_frequency
        = std::clamp(read_int(settings, lasso_frequency_key, defaults.magnetic_lasso_frequency), 0, 100);
    // This option and the interpolation fall back to fixed values, not to `defaults`: controls
    // shown, and 2, which maps to Bicubic.
    read.show_transform_controls = read_bool(settings, show_transform_key, true);
    read.transform_interpolation = interpolation_from_int(read_int(settings, interpolation_key, 2));
    read.clone_aligned = read_bool(settings, clone_aligned_key, defaults.clone_aligned);
    // Only the lower end is limited here: -5 becomes 0, and large radii pass through.
    read.shape_corner_radius = std::max(read_int(settings, corner_radius_key, defaults.shape_corner_radius), 0);
    read.fill_opacity = std::clamp(read_int(settings, fill_opacity_key, defaults.fill_opacity), 1, 100);
    read.fill_softness = std::clamp(read_int(settings, fill_softness_key, defaults.fill_softness), 0, 100);
    // Only 1 is read as radial. Every other number, including one that is out of range, gives
    // linear.
    read.gradient_method
        = read_int(settings, gradient_method_key, static_cast<int>(defaults.gradient_method)) == 1
        ? GradientMethod::radial
        : GradientMethod::linear;
    read.gradient_reverse = read_bool(settings, gradient_reverse_key, defaults.gradient_reverse);
    read.gradient_opacity = std::clamp(read_int(settings, gradient_opacity_key, defaults.gradient_opacity), 0, 100);
    // The flag decides, not the presence of the stops: without it, stops left in the store are
    // ignored. `defaults.gradient_stops` is not consulted either.
    if (read_bool(settings, use_custom_stops_key, false)) {
        read.gradient_stops = gradient_stops_from_json(settings.value(QLatin1String(gradient_stops_key)).toByteArray());
    }
    // Read only on request, with 3 for a missing key. Otherwise the field keeps its initial state,
    // and while it is empty write_tool_settings() leaves the stored value alone.
    if (read_text_smoothing) {
        read.text_smoothing = read_int(settings, text_smoothing_key, 3);
    }
    return read;
}

// Writes the values as given, apart from text smoothing, which is limited here. Since store()
// compares first, calling this often costs little when nothing has changed.
void write_tool_settings(QSettings& settings, ToolSettings const& values)
{
    store(settings, QLatin1String(eraser_size_key), values.eraser_size);
    store(settings, QLatin1String(wand_tolerance_key), values.wand_tolerance);
    store(settings, QLatin1String(wand_contiguous_key), values.wand_contiguous);
    store(settings, QLatin1String(wand_sample_all_key), values.wand_sample_all_layers);
    store(settings, QLatin1String(quick_select_size_key), values.quick_select_size);
    store(settings, QLatin1String(quick_select_sample_all_key), values.quick_select_sample_all_layers);
    store(settings, QLatin1String(quick_select_enhance_key), values.quick_select_enhance_edge);
    store(settings, QLatin1String(lasso_width_key), values.magnetic_lasso_width);
    store(settings, QLatin1String(lasso_contrast_key), values.magnetic_lasso_edge_contrast);
    store(settings, QLatin1String(lasso_frequency_key), values.magnetic_lasso_frequency);
    store(settings, QLatin1String(show_transform_key), values.show_transform_controls);
    store(settings, QLatin1String(interpolation_key), static_cast<int>(values.transform_interpolation));
    store(settings, QLatin1String(clone_aligned_key), values.clone_aligned);
    store(settings, QLatin1String(corner_radius_key), values.shape_corner_radius);
    store(settings, QLatin1String(fill_opacity_key), values.fill_opacity);
    store(settings, QLatin1String(fill_softness_key), values.fill_softness);
    store(settings, QLatin1String(gradient_method_key), static_cast<int>(values.gradient_method));
    store(settings, QLatin1String(gradient_reverse_key), values.gradient_reverse);
    store(settings, QLatin1String(gradient_opacity_key), values.gradient_opacity);
    // The flag is written in both cases, because read_tool_settings() looks at it before it looks
    // at the stops.
    store(settings, QLatin1String(use_custom_stops_key), values.gradient_stops.has_value());
    if (values.gradient_stops.has_value()) {
        store(settings, QLatin1String(gradient_stops_key), gradient_stops_to_json(*values.gradient_stops));
    } else {
        // Without custom stops the old ones are dropped, so they cannot come back later. The test
        // avoids a removal when there is nothing to remove.
        if (settings.contains(QLatin1String(gradient_stops_key))) {
            settings.remove(QLatin1String(gradient_stops_key));
        }
    }
    // An empty value means "not known here", so the stored one stays, unlike the gradient stops,
    // where empty means removal. A value of 20 is saved as 16.
    if (values.text_smoothing.has_value()) {
        store(settings, QLatin1String(text_smoothing_key), std::clamp(*values.text_smoothing, 0, 16));
    }
}

// The eraser size and text smoothing are not asked of the canvas and keep their initial values. A
// caller that passes the result to write_tool_settings() has to fill in the eraser size first,
// because that key is written whatever the value.
ToolSettings capture_tool_settings(CanvasWidget const& canvas)
{
    ToolSettings values;
    values.wand_tolerance = canvas.wand_tolerance();
    values.wand_contiguous = canvas.wand_contiguous();
    values.wand_sample_all_layers = canvas.wand_sample_all_layers();
    values.quick_select_size = canvas.quick_select_size();
    values.quick_select_sample_all_layers = canvas.quick_select_sample_all_layers();
    values.quick_select_enhance_edge = canvas.quick_select_enhance_edge();
    values.magnetic_lasso_width = canvas.magnetic_lasso_width();
    values.magnetic_lasso_edge_contrast = canvas.magnetic_lasso_edge_contrast();
    values.magnetic_lasso_frequency = canvas.magnetic_lasso_frequency();
    values.show_transform_controls = canvas.show_transform_controls();
    values.transform_interpolation = canvas.transform_interpolation();
    values.clone_aligned = canvas.clone_aligned();
    values.shape_corner_radius = canvas.shape_corner_radius();
    values.fill_opacity = canvas.fill_opacity();
    values.fill_softness = canvas.fill_softness();
    values.gradient_method = canvas.gradient_method();
    values.gradient_reverse = canvas.gradient_reverse();
    values.gradient_opacity = canvas.gradient_opacity();
    values.gradient_stops = canvas.gradient_stops();
    return values;
}

// Sets the same fields that capture_tool_settings() reads. A new canvas option belongs in both: if
// it is only applied, inherit_tool_settings() hands the target the initial value instead of the
// source's.
void apply_tool_settings(CanvasWidget& canvas, ToolSettings const& values)
{
    canvas.set_wand_tolerance(values.wand_tolerance);
    canvas.set_wand_contiguous(values.wand_contiguous);
    canvas.set_wand_sample_all_layers(values.wand_sample_all_layers);
    canvas.set_quick_select_size(values.quick_select_size);
    canvas.set_quick_select_sample_all_layers(values.quick_select_sample_all_layers);
    canvas.set_quick_select_enhance_edge(values.quick_select_enhance_edge);
    canvas.set_magnetic_lasso_width(values.magnetic_lasso_width);
    canvas.set_magnetic_lasso_edge_contrast(values.magnetic_lasso_edge_contrast);
    canvas.set_magnetic_lasso_frequency(values.magnetic_lasso_frequency);
    canvas.set_show_transform_controls(values.show_transform_controls);
    canvas.set_transform_interpolation(values.transform_interpolation);
    canvas.set_clone_aligned(values.clone_aligned);
    canvas.set_shape_corner_radius(values.shape_corner_radius);
    canvas.set_fill_opacity(values.fill_opacity);
    canvas.set_fill_softness(values.fill_softness);
    canvas.set_gradient_method(values.gradient_method);
    canvas.set_gradient_reverse(values.gradient_reverse);
    canvas.set_gradient_opacity(values.gradient_opacity);
    // Passed on even when empty, so that a canvas is also told when there are no custom stops.
    canvas.set_gradient_stops(values.gradient_stops);
}

// Copies the options directly from canvas to canvas without touching the store, so choices not yet
// saved carry over as well.
void inherit_tool_settings(CanvasWidget const& from, CanvasWidget& to)
{
    apply_tool_settings(to, capture_tool_settings(from));
}

// Returns the version found before the upgrade, not the new one. A result below
// current_factory_tips_version therefore tells the caller that the tips were just upgraded, and 0
// that no usable version was recorded. A store with an equal or higher version is left untouched.
int upgrade_factory_brush_tips(BrushTipLibrary& library, QSettings& settings)
{
    int const version = settings.value(QLatin1String(tips_version_key), 0).toInt();
    if (version >= current_factory_tips_version) {
        return version;
    }
    library.restore_default_tips(version);
    // Upgrades from version 2 skip this step; those from any other older version, including 0 for
    // a new store, run it. It follows the restore, so tips just put back are already in the
    // library.
    if (version != 2) {
        library.apply_default_tip_dynamics();
    }
    // Recorded last, so an upgrade cut short before this point runs again next time. store() would
    // gain nothing here, since the number is known to differ from the stored one.
    settings.setValue(QLatin1String(tips_version_key), current_factory_tips_version);
    return version;
}

} // namespace velmor::ui
