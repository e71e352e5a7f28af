#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

enum class SelectionModifyKind { expand, contract, border };

// The texts of one selection modify command, translated in the window's context.
struct SelectionModifyTexts {
    QString refusal;      // shown when there is no selection
    QString object_name;  // the dialog's, e.g. "velmorExpandSelectionDialog"
    QString title;        // also the History label
    QString field_label;
};

SelectionModifyTexts selection_modify_texts(SelectionModifyKind kind);

// Asks for the width in pixels: a modal dialog that always opens at 4 and
// takes 1 to 250 ("integerInputSpin"); nothing when cancelled.
std::optional<int> request_selection_modify_width(QWidget* parent, SelectionModifyKind kind);

} // namespace velmor::ui
