#include "ui/main_window/commands/selection_modify_dialogs.h"

#include "ui/shell/helpers/input_dialogs.h"

#include <QCoreApplication>

namespace velmor::ui {

namespace {

QString window_text(char const* text)
{
    return QCoreApplication::translate("velmor::ui::MainWindow", text);
}

} // namespace

SelectionModifyTexts selection_modify_texts(SelectionModifyKind kind)
{
    switch (kind) {
    case SelectionModifyKind::contract:
        return {window_text("Make a selection before contracting"), QStringLiteral("velmorContractSelectionDialog"),
            window_text("Contract Selection"), window_text("Contract by")};
    case SelectionModifyKind::border:
        return {window_text("Make a selection before selecting a border"),
            QStringLiteral("velmorBorderSelectionDialog"), window_text("Border Selection"), window_text("Width")};
    case SelectionModifyKind::expand:
    default:
        return {window_text("Make a selection before expanding"), QStringLiteral("velmorExpandSelectionDialog"),
            window_text("Expand Selection"), window_text("Expand by")};
    }
}

std::optional<int> request_selection_modify_width(QWidget* parent, SelectionModifyKind kind)
{
    SelectionModifyTexts const texts = selection_modify_texts(kind);
    return request_integer_input(parent, texts.object_name, texts.title, texts.field_label, 4, 1, 250, 1);
}

} // namespace velmor::ui
