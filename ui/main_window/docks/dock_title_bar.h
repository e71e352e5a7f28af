#pragma once

#include <QString>

class QDockWidget;
class QToolButton;
class QWidget;

namespace velmor::ui {

// The dynamic property holding the width a dock's content needs when shown
// (at least 280), kept while it is collapsed; the column is never narrower.
inline constexpr char dock_needed_width_property[] = "velmor.dockNeededWidth";

// The window's dynamic property holding the width the user dragged the dock
// column to; while set, it is every column dock's fixed width.
inline constexpr char right_dock_stack_width_property[] = "velmor.rightDockStackWidth";

// Gives the dock its title bar: a collapse button ("v" expanded, ">"
// collapsed) and the dock's title, named key + "DockTitle",
// key + "DockCollapseButton" and key + "DockTitleLabel". The dock is at least
// 280 pixels wide, and as wide as its content needs, open or closed; `content` 262; `min_height` (when not 0) and
// `max_height` hold while expanded, the title's height plus 8 while collapsed.
void install_dock_title_bar(
    QDockWidget* dock, QWidget* content, QString const& key, int min_height, int max_height, bool expanded);

// Shows or hides the content and pins the dock's heights for that state.
void apply_dock_panel_expanded(
    QDockWidget* dock, QWidget* content, QToolButton* button, int min_height, int max_height, bool expanded);

} // namespace velmor::ui
