#pragma once

#include <functional>

class QAbstractSpinBox;
class QWidget;

namespace velmor::ui {

class CanvasWidget;

// A value committed in the options bar (Enter in a field, an item chosen in
// a list) hands the keyboard back to the work area, so that Enter applies an
// open transform and letter keys choose tools instead of landing in the
// field. `focus_work_area` gives the focus to whatever should take the keys.
void return_keys_after_options_commit(QWidget* options_content, std::function<void()> focus_work_area);

// The same for one field outside the bar (the Layers panel's Opacity and
// Fill): Enter in it hands the keyboard on.
void return_keys_after_field_commit(QAbstractSpinBox* field, std::function<void()> focus_work_area);

// Gives the keys to the view, or to its open text edit, which the view's
// focus would end. Nothing without a view.
void give_keys_to_work_area(CanvasWidget* view);

} // namespace velmor::ui
