// The Properties texts, the zoom field and the Info read-out.

#include "ui/main_window/commands/channels/channel_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/window_services.h"
#include "ui/panels/info/document_info_text.h"
#include "ui/panels/info/info_formatting.h"
#include "ui/panels/info/properties_panel.h"

#include <QDoubleSpinBox>
#include <QLabel>

namespace velmor::ui {

namespace {

// Collects the settings of all the tools whichever one is current; the tool field says which one
// that is.
ToolInfoState tool_info_state(CanvasWidget const& canvas, CanvasTool tool, QWidget const& window)
{
    ToolInfoState state;
    state.tool = tool;
    state.selection_feather = canvas.selection_feather_radius();
    state.selection_antialias = canvas.selection_antialias();
    state.magnetic_width = canvas.magnetic_lasso_width();
    state.magnetic_contrast = canvas.magnetic_lasso_edge_contrast();
    state.magnetic_frequency = canvas.magnetic_lasso_frequency();
    state.wand_tolerance = canvas.wand_tolerance();
    state.wand_contiguous = canvas.wand_contiguous();
    state.wand_sample_all_layers = canvas.wand_sample_all_layers();
    state.quick_select_size = canvas.quick_select_size();
    state.quick_select_sample_all_layers = canvas.quick_select_sample_all_layers();
    state.quick_select_enhance_edge = canvas.quick_select_enhance_edge();
    state.brush_size = canvas.brush_size();
    state.brush_opacity = canvas.brush_opacity();
    state.brush_softness = canvas.brush_softness();
    // The text size is read from the window's spin box, found by its object name, and not from the
    // canvas. If the box does not exist, or is renamed, the state keeps its default size.
    if (auto const* size = window.findChild<QDoubleSpinBox*>(QStringLiteral("textSizeSpin"))) {
        state.text_size_points = size->value();
    }
    return state;
}

} // namespace

void ChannelCommands::refresh_document_info()
{
    // These three run before the early returns because they do not depend on the Properties panel:
    // the palette and the zoom field are refreshed even before that panel is built and when no
    // document is open.
    hooks_.refresh_palette_panel();
    hooks_.schedule_palette_compliance_check();
    hooks_.refresh_zoom_field();
    if (properties_panel_ == nullptr) {
        return;
    }
    // Without a document both read-outs are reset. With one, this method leaves the Info label
    // alone, since update_canvas_info supplies its values.
    if (!services_.has_active_document()) {
        apply_document_info_texts(properties_panel_, build_document_info_texts(nullptr, {}));
        set_info_label_text(canvas_info_label_, empty_canvas_info_text());
        return;
    }
    DocumentInfoContext context;
    context.modified = hooks_.session_is_modified(services_.session());
    // A document without a canvas still gets its texts; the ruler unit, zoom, mask flag and tool
    // settings then keep their defaults.
    if (CanvasWidget const* canvas = services_.active_canvas()) {
        context.ruler_unit = canvas->view_aids().ruler_unit;
        context.zoom = canvas->zoom();
        context.mask_is_edit_target = canvas->layer_edit_target() == LayerEditTarget::LayerMask;
        context.tool = tool_info_state(*canvas, hooks_.current_tool(), window_);
    }
    apply_document_info_texts(properties_panel_, build_document_info_texts(&services_.document(), context));
}

void ChannelCommands::update_canvas_info(CanvasInfoState const& state)
{
    set_info_label_text(canvas_info_label_, canvas_info_text(state));
}

} // namespace velmor::ui
