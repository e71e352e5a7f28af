#pragma once

// The parts of a shown Layer Style dialog that tests of its pages look at.
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>

namespace velmor::test {

struct LayerStyleDialogParts {
    QListWidget* list = nullptr;
    QStackedWidget* stack = nullptr;
    // The page's scroll area around the stack; null when a part is missing.
    QScrollArea* scroll = nullptr;
};

inline LayerStyleDialogParts layer_style_dialog_parts(ui::LayerStyleDialog& dialog)
{
    LayerStyleDialogParts parts;
    parts.list = dialog.findChild<QListWidget*>(QStringLiteral("layerStyleCategoryList"));
    parts.stack = dialog.findChild<QStackedWidget*>(QStringLiteral("layerStyleOptionsStack"));
    if (parts.list != nullptr && parts.stack != nullptr && parts.stack->parentWidget() != nullptr) {
        parts.scroll = qobject_cast<QScrollArea*>(parts.stack->parentWidget()->parentWidget());
    }
    return parts;
}

} // namespace velmor::test
