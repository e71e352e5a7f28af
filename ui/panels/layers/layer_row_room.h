#pragma once

class QLabel;
class QWidget;

namespace velmor::ui {

// How many leading characters of a layer's name and of its details a row
// always shows; below that the badges beside them give way.
inline constexpr int layer_row_kept_characters = 12;

// Keeps the row's name and details readable in a narrow column: while the
// row is too narrow for both lines' first characters, its badges (locks,
// then styles and smart object, then clipping) hide, and show again once
// the row is wide enough. Only what still does not fit is cut with "…".
void keep_layer_row_text_room(QWidget* main_row, QLabel* name, QLabel* details);

} // namespace velmor::ui
