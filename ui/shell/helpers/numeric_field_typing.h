#pragma once

#include <cstdint>

class QAbstractSpinBox;

namespace velmor::ui {

// Typing into the application's numeric fields (every QSpinBox and
// QDoubleSpinBox, wherever it is made):
// - a typed value is applied once, when the edit ends (Enter, Tab, a click
//   elsewhere) or after a pause in the typing, never digit by digit: "150"
//   typed into an opacity is not first applied as 1 and 15; the pause
//   applies only a complete value in the range and leaves the text as
//   typed, so nothing is written into the text while it is typed;
// - a value typed beyond the field's range (a minus sign where the range
//   cannot go negative included) stays as typed until the edit ends and then
//   becomes the range's end, where the toolkit alone refuses the keystroke
//   that crosses the range (150 in a 0-100 field ended as 15, -5 as 5);
// - a double or triple click selects the whole value, as the Tab focus
//   does, so that a decimal is typed over all of it rather than over its
//   integer part, also where the click falls beside the text.
// Installed once on the application; later calls do nothing.
void install_numeric_field_typing();

// A field whose text is not its value in plain numbers (a percent shown as
// a factor) keeps its own range handling; it still applies typed values
// only when the edit ends or pauses.
void keep_own_range_handling(QAbstractSpinBox* field);

// An angle field: where its range is one full turn (-180..180, 0..360), a
// value typed beyond it turns into the range (270 is -90) instead of
// stopping at its end.
void wrap_typed_angles(QAbstractSpinBox* field);

// The value `typed` stands for in an angle range of one full turn; other
// ranges clamp it. A value already in the range is itself.
double wrapped_angle(double typed, double minimum, double maximum);

// The typing open in a numeric field once a pause has applied part of it,
// until the edit ends (Enter, Tab, a click elsewhere) and its value is
// applied; 0 when there is none. A history keeps what is applied under one
// number as one step: "150" typed slowly into a field whose every value is
// a step is one step, not three (1, 15 and 150).
std::uint64_t open_numeric_typing();

// How long typing may pause before the field applies what it holds.
constexpr int numeric_typing_pause_ms = 700;

} // namespace velmor::ui
