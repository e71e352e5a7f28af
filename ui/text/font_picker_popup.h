#pragma once

class QFrame;

namespace velmor::ui {

class FontPickerCombo;

// Builds, places and shows the combo's popup (search field, family list and
// preview pane) and gives the search field the focus. The frame deletes
// itself on close and stores its size then.
QFrame* open_font_picker_popup(FontPickerCombo& combo);

} // namespace velmor::ui
