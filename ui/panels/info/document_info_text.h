#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"
#include "ui/canvas/core/canvas_info.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/measurement_units.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The texts of the Properties and Info docks, rebuilt from the model on
// every call. Each returns an empty text where its label is to hide.

// "Document: W x H px | w x h unit | N ppi | format | N layers | Zoom N% |
// Saved". The physical size is in `ruler_unit` when that is a physical unit,
// else in inches; `zoom` is the canvas scale (1 is 100 %), 100 % without one.
QString document_info_line(Document const& document, MeasurementUnit ruler_unit, std::optional<double> zoom,
    bool modified);

// "Layer: name | kind | Mode: blend | Opacity: N% | Visible | Locks: ..."
// with the locks of the layer and of its enclosing groups.
QString layer_info_line(Document const& document, Layer const& layer);
QString no_active_layer_line();

// "Geometry: Bounds: ... | Pixels: ... | Effects: ...".
QString layer_geometry_line(Layer const& layer);
// Empty for a layer without a mask.
QString layer_mask_line(Layer const& layer, bool mask_is_edit_target);
// Empty for anything but an adjustment layer.
QString layer_adjustment_line(Layer const& layer);
// Empty for anything but a text layer. The size in points uses the
// document's resolution; the text is cut to 80 characters.
QString text_layer_summary(Layer const& layer, Document const& document);

// The current tool and the settings the canvas and options bar hold for it.
struct ToolInfoState {
    CanvasTool tool = CanvasTool::Move;
    int selection_feather = 0;
    bool selection_antialias = true;
    int magnetic_width = 10;
    int magnetic_contrast = 10;
    int magnetic_frequency = 57;
    int wand_tolerance = 32;
    bool wand_contiguous = true;
    bool wand_sample_all_layers = false;
    int quick_select_size = 30;
    bool quick_select_sample_all_layers = false;
    bool quick_select_enhance_edge = false;
    int brush_size = 20;
    int brush_opacity = 100;
    int brush_softness = 0;
    std::optional<double> text_size_points; // absent without the options bar's control
};
QString tool_info_line(ToolInfoState const& state);

// The four lines of "canvasInfoLabel".
QString canvas_info_text(CanvasInfoState const& state);
// "X: -\nY: -\nRGB: -\nRect: -".
QString empty_canvas_info_text();

} // namespace velmor::ui
