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
    std::vector<QWidget*> text_session_widgets;      // with the Type tool's, while a text is edited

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

// The height `flow` needs at `width` for the controls that need the most
// rows among everything the bar can show: each tool's registered controls,
// the Free Transform and Warp rows, and the Type tool's row with a text's
// session buttons, each counted as if it were the one shown, with the
// controls no tool or session owns as they stand. A session never adds its
// controls to another tool's row.
int tallest_tool_options_height(FlowLayout const& flow, OptionsBarRegistry const& registry, int width);

} // namespace velmor::ui
