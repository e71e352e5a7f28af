#pragma once

#include <QVariant>

#include <functional>

class QComboBox;
class QWidget;

namespace velmor::ui {

// A dialog that stays open across a language switch (Preferences holds the
// language choice) follows it itself: its bound texts (translation_binding.h)
// and bound combo items are applied again, then `also` runs for the texts it
// sets another way (tab titles, suffixes, names made by functions).
void retranslate_on_language_change(QWidget* dialog, std::function<void()> also = {});

// Applies again the bound texts of `root` and of everything below it, and
// the bound items of its combo boxes.
void apply_bound_texts(QWidget* root);

// Whether the combo's item at `index` was added by add_bound_item.
bool is_bound_item(QComboBox const* combo, int index);

// An item whose text is the translation of `source` in `context` (the
// window's when null), shown at once and again after every switch.
void add_bound_item(QComboBox* combo, char const* source, QVariant const& data, char const* context = nullptr);

} // namespace velmor::ui
