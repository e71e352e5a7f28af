#pragma once

class QDockWidget;

namespace velmor::ui {

// A section floated out of the window's column without a drag (a double
// click on its title) would stay where it was docked, over the sections
// that take its room: it moves to a place of its own, beside the window
// where the screen has room, else over the canvas next to the column.
void place_floated_section(QDockWidget* dock);

// A floating section dropped partly past its screen's edge moves back onto
// the screen's available area.
void keep_floated_section_on_screen(QDockWidget* dock);

} // namespace velmor::ui
