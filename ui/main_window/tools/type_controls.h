#pragma once

#include "ui/main_window/tools/options_bar_builder.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPushButton;

namespace velmor {
class Document;
}

namespace velmor::ui {

// The text commands the type controls reach; each works on the active
// canvas's on-canvas editor and does nothing without one. Empty hooks do nothing.
struct TypeHooks {
    std::function<void()> open_character_dialog;
    std::function<void()> apply_family;
    std::function<void()> apply_size;
    std::function<void()> apply_bold;
    std::function<void()> apply_italic;
    std::function<void()> apply_smoothing;
    std::function<void()> choose_text_color;
    std::function<void(Qt::Alignment)> apply_alignment;
    std::function<void()> warp_text;
    std::function<void()> commit_text;
    std::function<void()> cancel_text;
};

struct TypeControls {
    QFontComboBox* font_combo = nullptr; // a FontPickerCombo
    QDoubleSpinBox* size_spin = nullptr;
    QPushButton* bold_button = nullptr;
    QPushButton* italic_button = nullptr;
    QComboBox* smoothing_combo = nullptr;
    QPushButton* color_button = nullptr;
    QPushButton* align_left_button = nullptr;
    QPushButton* align_center_button = nullptr;
    QPushButton* align_right_button = nullptr;
    QButtonGroup* align_group = nullptr;
    QPushButton* warp_button = nullptr;
    QPushButton* character_button = nullptr;
    QPushButton* apply_button = nullptr; // on the bar but tied to no tool
    QPushButton* cancel_button = nullptr;
};

// Built last on the bar. The smoothing combo starts at "tools/textSmoothing"
// (`stored_smoothing`), the size at 48 pixels in points at the document's
// resolution (11.52 pt without a document).
TypeControls build_type_controls(
    OptionsBarBuilder const& builder, TypeHooks const& type, Document const* document, int stored_smoothing);

} // namespace velmor::ui
