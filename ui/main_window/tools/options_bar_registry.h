#pragma once

#include "ui/canvas/core/canvas_tool.h"

#include <vector>

class QWidget;

namespace velmor::ui {

class FlowLayout;

// One options-bar control and the tools it belongs to; no tools means every tool.
struct OptionWidgetBinding {
    QWidget* widget = nullptr; // owned by the options bar
    std::vector<CanvasTool> tools;
};

// Which options-bar controls exist and when each shows.
struct OptionsBarRegistry {
    std::vector<OptionWidgetBinding> option_widgets;
    std::vector<QWidget*> transform_option_widgets; // only while Free Transform runs
    std::vector<QWidget*> warp_option_widgets;      // only while Warp runs
    std::vector<QWidget*> transform_session_widgets; // while either runs

    // A null widget is ignored; a widget registered twice is handled twice.
    void register_option(QWidget* widget, std::vector<CanvasTool> tools);
    void clear();
};

struct OptionsBarState {
    CanvasTool tool = CanvasTool::Brush;
    bool editable = false; // a document is open and no preview dialog holds the edit lock
    bool free_transform = false;
    bool warp = false;
    bool dynamics_has_tip = false; // the dynamics button holds a tip
};

// Shows the current tool's controls (none during a transform session),
// enables them while editable, and shows the session's own controls. The
// dynamics button is enabled only while it also holds a tip.
void apply_options_bar_visibility(
    OptionsBarRegistry const& registry, OptionsBarState const& state, QWidget const* dynamics_button);

// The height `flow` needs at `width` for the tool whose controls need the
// most rows: each tool's registered controls counted as if they were shown,
// with the controls no tool owns as they stand.
int tallest_tool_options_height(FlowLayout const& flow, OptionsBarRegistry const& registry, int width);

} // namespace velmor::ui
