#pragma once

class QEvent;
class QObject;

namespace velmor::ui {

// Opens a combo box's list at least as wide as its widest choice needs; call
// it for every event of the application (the window's filter does). Under the
// window's style sheet the toolkit sizes the list to the closed box alone,
// and the list's rows keep more room beside their text than the box does, so
// a longer choice reads cut ("Centi…eters") just where a person reads it to
// choose. Never consumes the event.
void widen_combo_list_on_show(QObject* watched, QEvent const* event);

} // namespace velmor::ui
