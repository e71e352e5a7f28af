#pragma once

#include "core/paint/gradient_stops.h"
#include "ui/main_window/tools/gradient_stops_json.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QByteArray>
#include <QSettings>

#include <optional>
#include <vector>

namespace velmor::ui {

class BrushTipLibrary;
class CanvasWidget;

// The tool options kept between runs under "tools/": one field a key, in the
// order the keys are read and written. The defaults are a fresh canvas's.
struct ToolSettings {
    int eraser_size = 12;
    int wand_tolerance = 24;
    bool wand_contiguous = true;
    bool wand_sample_all_layers = false;
    int quick_select_size = 32;
    bool quick_select_sample_all_layers = false;
    bool quick_select_enhance_edge = false;
    int magnetic_lasso_width = 10;
    int magnetic_lasso_edge_contrast = 10;
    int magnetic_lasso_frequency = 57;
    bool show_transform_controls = true;
    TransformInterpolation transform_interpolation = TransformInterpolation::Bicubic;
    bool clone_aligned = true;
    int shape_corner_radius = 0;
    int fill_opacity = 100;
    int fill_softness = 0;
    GradientMethod gradient_method = GradientMethod::linear;
    bool gradient_reverse = false;
    int gradient_opacity = 100;
    // Absent: the gradient paints foreground to background.
    std::optional<std::vector<GradientStop>> gradient_stops;
    // Absent when there is no text smoothing control to read or write.
    std::optional<int> text_smoothing;

    friend bool operator==(ToolSettings const&, ToolSettings const&) = default;
};

// The keys, in their read and write order (22 of them).
std::vector<char const*> const& tool_settings_keys();

// Each key read with the field of `defaults` as its default (transform
// interpolation and text smoothing default to 2 and 3 whatever `defaults`
// holds, custom stops to none), then clamped to the ranges the canvas
// accepts: interpolation 0 and 1 stay, anything else is bicubic; gradient
// method 1 is radial, anything else linear. Text smoothing is read only when
// `read_text_smoothing` is set.
ToolSettings read_tool_settings(QSettings& settings, ToolSettings const& defaults, bool read_text_smoothing);
// Writes every key; "tools/gradientStops" is removed without custom stops and
// "tools/textSmoothing" (clamped to 0..16) is written only when present.
void write_tool_settings(QSettings& settings, ToolSettings const& values);

// The canvas's current values (the eraser size stays the default's; the
// caller knows which brush slot is active).
ToolSettings capture_tool_settings(CanvasWidget const& canvas);
// Hands every canvas field to its setter (eraser size and text smoothing are
// the window's).
void apply_tool_settings(CanvasWidget& canvas, ToolSettings const& values);

// What a canvas made later takes from the canvas active at that moment:
// every stored tool option, so that saving while the new canvas is active
// writes back what the user chose rather than fresh defaults.
void inherit_tool_settings(CanvasWidget const& from, CanvasWidget& to);

// Brings the library's factory tips up to the current generation once:
// restores the tips added since the stored "brushes/defaultTipsVersion",
// writes the factory dynamics unless that was 2, and stores 3. A stored 3 or
// more leaves library and key alone. Returns the generation found.
int upgrade_factory_brush_tips(BrushTipLibrary& library, QSettings& settings);
inline constexpr int current_factory_tips_version = 3;

} // namespace velmor::ui
