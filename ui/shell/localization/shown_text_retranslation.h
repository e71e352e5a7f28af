#pragma once

#include <functional>

class QWidget;

namespace velmor::ui {

struct TextOrigin;

// A dialog that stays open while the window beside it switches language
// (Layer Style, a filter's settings, the managers) shows texts that were
// translated once, when it was built. Each shown text whose origin is known
// (text_origins.h) is shown again in the language in force: the window
// title, labels, buttons, group titles, tabs, the items of fixed lists and
// combo boxes, spin box affixes, placeholders, actions and tool tips.
// Typed values and editable texts are left as they stand. A text bound to
// its source and context (translation_binding.h, add_bound_item) is shown
// from that binding and never looked up by its words, which another source
// may share ("R" is also the right-alignment button's). Each other text keeps
// the origin it was shown from, so that the way back takes it to its own
// source where one translation serves several.
void retranslate_shown_texts(QWidget* root);

// Shows the origin's text as the widget's tool tip and keeps the origin for
// the listener below: a tip made of several texts ("Increase %1" around
// "%1 black transition start") can often be read back more than one way.
void set_tool_tip_from_origin(QWidget* widget, TextOrigin const& origin);

// Marks a dialog that follows a switch through its own code, so the
// listener below leaves it to that code.
void mark_as_following_language(QWidget* dialog);

// Runs `refit` after each language change, once the shown texts of the
// dialog holding `widget` were shown again: for sizes measured from texts
// when the dialog was built (a list as wide as its longest name).
void refit_after_language_change(QWidget* widget, std::function<void()> refit);

// Installs, once per application, the listener that notes the origins of a
// dialog's texts when it is shown and retranslates them when the language
// changes, for every dialog not so marked. The texts are shown again after
// the change has reached all of the dialog's widgets, so a text the toolkit
// sets back (a button box's renamed standard button) gets its own again.
void retranslate_open_dialogs_on_language_change();

} // namespace velmor::ui
