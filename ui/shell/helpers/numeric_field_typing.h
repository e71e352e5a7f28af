#pragma once

class QAbstractSpinBox;

namespace velmor::ui {

// Typing into the application's numeric fields (every QSpinBox and
// QDoubleSpinBox, wherever it is made):
// - a value typed beyond the field's range stays as typed until the edit
//   ends (Enter, Tab, a click elsewhere) and then becomes the range's end,
//   where the toolkit alone refuses the keystroke that crosses the range
//   (150 in a 0-100 field ended as 15);
// - a triple click selects the whole value, as the Tab focus does, so that
//   a decimal is typed over all of it rather than over its integer part.
// Installed once on the application; later calls do nothing.
void install_numeric_field_typing();

// A field whose text is not its value in plain numbers (a percent shown as
// a factor) keeps its own range handling.
void keep_own_range_handling(QAbstractSpinBox* field);

} // namespace velmor::ui
