/*
 * Maps a selection command's kind to its texts and opens the width dialog with them. The dialog is
 * not told whether a selection exists, so the caller has to check that first and show `refusal`
 * itself.
 */
#include "ui/main_window/commands/selection_modify_dialogs.h"

#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

namespace velmor::ui {

SelectionModifyTexts selection_modify_texts(SelectionModifyKind kind)
{
    switch (kind) {
    case SelectionModifyKind::contract:
        // Filled by position, and all four fields are strings: a swapped pair would still compile.
        // The object name stays untranslated, so it is the same in every language.
        return {WindowTexts::tr("Make a selection before contracting"), QStringLiteral("velmorContractSelectionDialog"),
            WindowTexts::tr("Contract Selection"), WindowTexts::tr("Contract by")};
    case SelectionModifyKind::border:
        return {WindowTexts::tr("Make a selection before selecting a border"),
            QStringLiteral("velmorBorderSelectionDialog"), WindowTexts::tr("Border Selection"),
            WindowTexts::tr("Width")};
    case SelectionModifyKind::expand:
    // A value outside the enum gets the expand texts.
    default:
        return {WindowTexts::tr("Make a selection before expanding"), QStringLiteral("velmorExpandSelectionDialog"),
            WindowTexts::tr("Expand Selection"), WindowTexts::tr("Expand by")};
    }
}

std::optional<int> request_selection_modify_width(QWidget* parent, SelectionModifyKind kind)
{
    SelectionModifyTexts const texts = selection_modify_texts(kind);
    return request_integer_input(parent, texts.object_name, texts.title, texts.field_label, 4, 1, 250, 1);
}

} // namespace velmor::ui
