#pragma once

#include <functional>

class QWidget;

namespace velmor::ui {

// A value committed in the options bar (Enter in a field, an item chosen in
// a list) hands the keyboard back to the work area, so that Enter applies an
// open transform and letter keys choose tools instead of landing in the
// field. `focus_work_area` gives the focus to whatever should take the keys.
void return_keys_after_options_commit(QWidget* options_content, std::function<void()> focus_work_area);

} // namespace velmor::ui
