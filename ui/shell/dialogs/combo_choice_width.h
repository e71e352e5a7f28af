#pragma once

class QComboBox;

namespace velmor::ui {

// Keeps a closed combo box at least as wide as its widest choice needs where
// the style draws it (the base style's edit field less a pixel each side):
// the toolkit's own hint comes out short under the window's style sheet
// ("pixel/inch" cut), and the font and style sheet that decide the width
// reach the box only when its window shows. Measured then, again when its
// font or style changes, and after a language switch has shown its choices
// again. A box given a fixed width keeps it unless a choice needs more.
void keep_wide_enough_for_choices(QComboBox* combo);

} // namespace velmor::ui
