#pragma once

#include <functional>

class QComboBox;
class QWidget;

namespace velmor::ui {

// The Preferences dialog's language choice ("preferencesLanguageCombo"):
// "English" and "日本語", preselected from the language in force. A new choice
// switches at once, while the dialog is open, and is remembered;
// `on_switched` runs when the switch succeeded. When the Japanese files are
// missing the combo returns to the language still in force.
QComboBox* create_language_combo(QWidget* parent, std::function<void()> on_switched = {});

} // namespace velmor::ui
