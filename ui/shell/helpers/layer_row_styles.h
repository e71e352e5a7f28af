#pragma once

class QComboBox;
class QListWidget;

namespace velmor::ui {

// Selects the item whose data is the value clamped to 0..16, else the one
// with 3, else the first; emits nothing.
void set_text_smoothing_combo_value(QComboBox* combo, int value);
// Re-colours the Layers panel's rows for selection and groups, and sets the
// current row's and groups' names in bold.
void restyle_layer_rows(QListWidget* list);

} // namespace velmor::ui
