/*
 * Keeps the lists that tie options-bar controls to tools and sessions, and works out from them
 * what the bar shows and how high it has to be. apply_options_bar_visibility puts a state into
 * effect on the real widgets, while tallest_tool_options_height plays through the tools and
 * sessions as a calculation that changes no widget. Both hold the same rule for which control
 * belongs to which tool, so a change to that rule in one has to be repeated in the other.
 */
#include "ui/main_window/tools/options_bar_registry.h"

#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/tool_table.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace velmor::ui {

void OptionsBarRegistry::register_option(QWidget* widget, std::vector<CanvasTool> tools)
{
    if (widget != nullptr) {
        option_widgets.push_back({widget, std::move(tools)});
    }
}

// Drops the pointers and deletes no widget. apply_options_bar_visibility dereferences each
// non-null entry, so the lists must not keep widgets that are already gone.
void OptionsBarRegistry::clear()
{
    option_widgets.clear();
    transform_option_widgets.clear();
    warp_option_widgets.clear();
    transform_session_widgets.clear();
    text_session_widgets.clear();
}

namespace {

void show_and_enable(std::vector<QWidget*> const& widgets, bool on)
{
    for (QWidget* widget : widgets) {
        if (widget != nullptr) {
            widget->setVisible(on);
            widget->setEnabled(on);
        }
    }
}

} // namespace

void apply_options_bar_visibility(
    OptionsBarRegistry const& registry, OptionsBarState const& state, QWidget const* dynamics_button)
{
    bool const session = state.free_transform || state.warp;
    for (OptionWidgetBinding const& binding : registry.option_widgets) {
        QWidget* widget = binding.widget;
        if (widget == nullptr) {
            continue;
        }
        // During a session no registered control shows, not even one with an empty tool list. A
        // widget bound twice ends with the result of its later binding.
        bool const visible = !session
            && (binding.tools.empty() || std::find(binding.tools.begin(), binding.tools.end(), state.tool) != binding.tools.end());
        // Only a change reaches the widget: every reflow and style pass a
        // needless setVisible starts is paid on each tool switch.
        if (widget->isHidden() == visible) {
            // isHidden() is the widget's own flag and ignores a hidden parent, so the comparison
            // also works while the whole bar is hidden.
            widget->setVisible(visible);
        }
        bool const enabled = widget == dynamics_button ? state.editable && state.dynamics_has_tip : state.editable;
        widget->setEnabled(enabled);
        if (auto* button = qobject_cast<QToolButton*>(widget); button != nullptr && button->defaultAction() != nullptr) {
            button->defaultAction()->setVisible(visible);
            button->defaultAction()->setEnabled(state.editable);
        }
    }
    // The session lists come after the loop, so a widget that is also registered above ends in its
    // session's state. text_session_widgets is not touched here.
    show_and_enable(registry.transform_option_widgets, state.free_transform);
    show_and_enable(registry.warp_option_widgets, state.warp);
    show_and_enable(registry.transform_session_widgets, session);
}

int tallest_tool_options_height(FlowLayout const& flow, OptionsBarRegistry const& registry, int width)
{
    std::unordered_map<QWidget const*, std::vector<CanvasTool> const*> owners;
    for (OptionWidgetBinding const& binding : registry.option_widgets) {
        // emplace keeps a widget's first binding. The stored addresses point into the registry's
        // vector, which must not change during this call.
        owners.emplace(binding.widget, &binding.tools);
    }
    // What each session shows; a control is in a session when any lists it.
    enum Session : unsigned { none = 0, free_transform = 1, warp = 2, text = 4 };
    std::unordered_map<QWidget const*, unsigned> sessions;
    auto mark = [&sessions](std::vector<QWidget*> const& widgets, unsigned shown_in) {
        for (QWidget const* widget : widgets) {
            // Bits add up over the lists: a control for both sessions gets 1 | 2 = 3, which passes
            // the test for either session and fails it for none.
            sessions[widget] |= shown_in;
        }
    };
    mark(registry.transform_option_widgets, free_transform);
    mark(registry.warp_option_widgets, warp);
    mark(registry.transform_session_widgets, free_transform | warp);
    mark(registry.text_session_widgets, text);

    // The bar as it stands with `tool`'s controls (none for no tool) and
    // the controls of `session`.
    auto height_showing = [&](std::optional<CanvasTool> tool, unsigned session) {
        return flow.height_for_width_of(width, [&](QLayoutItem const* item) {
            QWidget const* widget = item->widget();
            if (auto const in = sessions.find(widget); in != sessions.end()) {
                return (in->second & session) != 0;
            }
            // Reached only by controls of no session. Items without a binding, such as separators
            // added by other means, count by their present visibility.
            auto const owner = owners.find(widget);
            if (owner == owners.end()) {
                return flow_item_visible(item);
            }
            std::vector<CanvasTool> const& tools = *owner->second;
            return tool.has_value()
                && (tools.empty() || std::find(tools.begin(), tools.end(), *tool) != tools.end());
        });
    };
    int tallest = std::max({height_showing(std::nullopt, free_transform), height_showing(std::nullopt, warp),
        height_showing(CanvasTool::Type, text)});
    // Relies on the tools being numbered from 0 without gaps. Each call costs one layout walk per
    // tool plus the three above.
    for (int index = 0; index < canvas_tool_count; ++index) {
        tallest = std::max(tallest, height_showing(static_cast<CanvasTool>(index), none));
    }
    return tallest;
}

} // namespace velmor::ui
