#pragma once

#include <QString>

class QAction;
class QObject;

namespace velmor::ui {

// Texts set once while the window is built would keep the old language after
// a switch. Such texts keep their untranslated source and context on the
// object, as dynamic properties, and apply_bound_translation turns them back
// into live texts whenever the language changes.
inline constexpr char translation_context_property[] = "velmor.translationContext";
inline constexpr char translation_text_property[] = "velmor.translationText";
inline constexpr char translation_tooltip_property[] = "velmor.translationToolTip";
inline constexpr char translation_status_tip_property[] = "velmor.translationStatusTip";
inline constexpr char default_translation_context[] = "velmor::ui::MainWindow";

// The translation of the object's bound source for that property; empty when
// nothing (or an empty text) is bound.
QString translate_source(QObject const* object, char const* property);
// Source and context are UTF-8 literals, as the translation tools extract
// them; a null one is stored as an empty text.
void bind_translated_text(QObject* object, char const* source, char const* context);
void bind_translated_tooltip(QObject* object, char const* source, char const* context);
// Main text (text, title or window title by kind), tool tip, status tip.
void apply_bound_translation(QObject* object);
// Bind in the window's context and apply at once.
void bind_action_text(QAction* action, char const* source);
void bind_widget_text(QObject* object, char const* source);
void bind_tooltip(QObject* object, char const* source);
// Binds the action's status tip in the window's context, without applying it
// (apply_bound_translation does, with the rest); nothing for a null action.
void bind_action_status_tip(QAction* action, char const* source);

} // namespace velmor::ui
