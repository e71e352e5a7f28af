#include "ui/shell/helpers/input_dialogs.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor::ui {

std::optional<QString> request_text_input(QWidget* parent, QString const& object_name, QString const& title,
    QString const& label, QString const& initial_text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(object_name);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(initial_text);
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

std::optional<int> request_integer_input(QWidget* parent, QString const& object_name, QString const& title,
    QString const& label, int value, int minimum, int maximum, int step)
{
    QDialog dialog(parent);
    dialog.setObjectName(object_name);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("integerInputSpin"));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step < 2 ? 1 : step);
    spin->setValue(std::clamp(value, spin->minimum(), spin->maximum()));
    configure_dialog_spinbox(spin, 92);
    form->addRow(label, spin);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    hold_small_dialog_at_its_size(dialog);
    keep_dialog_title_in_view(dialog);
    // Typing replaces the number at once.
    QTimer::singleShot(0, spin, [spin] {
        spin->setFocus(Qt::OtherFocusReason);
        spin->selectAll();
    });
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return spin->value();
}

} // namespace velmor::ui
