// What the window does with events that concern it as a whole.

#include "ui/main_window/main_window.h"

#include "ui/shell/localization/translation_binding.h"

namespace velmor::ui {

void MainWindow::retranslate_bound_children()
{
    apply_bound_translation(this);
    for (QObject* object : findChildren<QObject*>()) {
        apply_bound_translation(object);
    }
}

} // namespace velmor::ui
