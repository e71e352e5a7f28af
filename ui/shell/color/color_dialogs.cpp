/*
 * Opens color windows in two forms: a request that waits for the user and returns the chosen
 * color, and a panel that stays open and reports changes through its callback. Both get their
 * contents from build_color_window. The request dialog is remembered in one shared pointer, which
 * keeps requests to one at a time and lets apply_color_to_open_color_picker send a color into it.
 * Panels are not remembered there, so that function does not reach them.
 */
#include "ui/shell/color/color_dialogs.h"

#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/localization/dialog_retranslation.h"
#include "ui/shell/localization/text_origins.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace velmor::ui {

namespace {

// Returned by reference so that a request can store its dialog here. The QPointer turns null when
// the dialog is destroyed, so nobody has to clear it.
QPointer<QDialog>& open_color_request_dialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

QString const dialog_name = QStringLiteral("velmorColorDialog");

// The chrome, the picker and the button box every colour window shares.
VelmorColorPicker* build_color_window(QDialog& dialog, QColor const& initial, QString const& title,
    std::function<void(QColor)> on_change, QDialogButtonBox* buttons)
{
    dialog.setObjectName(dialog_name);
    dialog.resize(540, 450);
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, title, DialogChromeCloseMode::Close);
    // The caller's title ("Foreground Color") follows a language switch too.
    if (std::optional<TextOrigin> const origin = find_text_origin(title)) {
        retranslate_on_language_change(&dialog, [&dialog, origin = *origin] {
            QString const shown = translate_origin(origin);
            dialog.setWindowTitle(shown);
            // The title appears both as the window title and in a label of the chrome, so a
            // language change has to rewrite both.
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("dialogChromeTitleLabel"))) {
                label->setText(shown);
            }
        });
    }
    auto* picker = new VelmorColorPicker(normalized_picker_color(initial), &dialog);
    content->addWidget(picker, 1);
    auto callback = std::make_shared<std::function<void(QColor)>>(std::move(on_change));
    QObject::connect(picker, &VelmorColorPicker::currentColorChanged, &dialog, [callback](QColor color) {
        // Callers may pass no callback; calling an empty std::function would throw.
        if (*callback) {
            (*callback)(normalized_picker_color(color));
        }
    });
    content->addWidget(buttons, 0);
    return picker;
}

} // namespace

// Returns a color only when the dialog was accepted. The result is empty on cancel, when another
// request is already open, and when the dialog was destroyed during the wait. on_change runs while
// the user is still choosing, and this function sends no further call to restore the initial color
// after a cancel.
std::optional<QColor> request_velmor_color(
    QWidget* parent, QColor initial, QString const& title, std::function<void(QColor)> on_change)
{
    // A second request only brings the open dialog to the front; its own initial color, title and
    // callback are dropped.
    if (QDialog* open = open_color_request_dialog()) {
        open->show();
        open->raise();
        open->activateWindow();
        return std::nullopt;
    }
    // On the heap and watched: the parent window may be destroyed during
    // the wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    set_dialog_position_memory_id(*dialog, QStringLiteral("velmorColorRequestDialog"));
    // Registered before the wait begins, so that calls made during it find this dialog.
    open_color_request_dialog() = dialog;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPointer<VelmorColorPicker> picker = build_color_window(*dialog, initial, title, std::move(on_change), buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    int const result = run_non_modal_dialog(*dialog);
    // Comes before any other use of the dialog, since the pointer is null if the parent took the
    // dialog with it.
    if (!dialog) {
        return std::nullopt;
    }
    std::optional<QColor> chosen;
    if (result == QDialog::Accepted && picker) {
        // The color has to be read before the dialog is deleted, because the picker is its child
        // and goes with it.
        chosen = normalized_picker_color(picker->currentColor());
    }
    delete dialog.data();
    return chosen;
}

// The panel is returned without being shown here. It deletes itself when closed, so a caller that
// keeps the pointer must watch for its destruction.
QDialog* create_velmor_color_panel(
    QWidget* parent, QColor initial, QString const& title, std::function<void(QColor)> on_change)
{
    auto* dialog = new QDialog(parent);
    dialog->setModal(false);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    build_color_window(*dialog, initial, title, std::move(on_change), buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::close);
    // The Close button has the reject role, so this is the connection it triggers.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    remember_dialog_position(*dialog);
    return dialog;
}

// Returns false when no request dialog is visible or it has no picker, which tells the caller that
// the color went nowhere.
bool apply_color_to_open_color_picker(QColor color)
{
    QDialog* dialog = open_color_request_dialog();
    if (dialog == nullptr || !dialog->isVisible()) {
        return false;
    }
    auto* picker = dialog->findChild<VelmorColorPicker*>(QStringLiteral("velmorAdvancedColorPicker"));
    if (picker == nullptr) {
        return false;
    }
    picker->private_state().set_color(normalized_picker_color(color), true);
    return true;
}

// The search begins with the widget itself, so a picker passed in is returned as it is; null gives
// null.
VelmorColorPicker* color_picker_ancestor_of(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* picker = qobject_cast<VelmorColorPicker*>(w)) {
            return picker;
        }
    }
    return nullptr;
}

QString color_button_style(QColor color)
{
    // Picks a label color that stands out from the background: (200, 200, 200) has lightness 200
    // and gets black, (40, 60, 120) has (40 + 120) / 2 = 80 and gets white.
    QString const label = color.lightness() >= 128 ? QStringLiteral("black") : QStringLiteral("white");
    return QStringLiteral("QPushButton { background: rgb(%1, %2, %3); color: %4; border: 1px solid #f0f0f0; "
                          "border-radius: 0; min-width: 26px; max-width: 26px; min-height: 24px; max-height: 24px; "
                          "font-weight: 700; padding: 0; } QPushButton:hover { border-color: #4aa3ff; }")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(label);
}

// The second parameter has no influence on the style. The single arg call fills every %1, so
// normal and selected text get the same color.
QString inline_text_editor_style(QColor text_color, int /*pixel_size*/)
{
    QString const rgb = QStringLiteral("rgb(%1, %2, %3)").arg(text_color.red()).arg(text_color.green()).arg(text_color.blue());
    return QStringLiteral("QTextEdit { background: transparent; border: 1px dashed #63a8ff; padding: 0; color: %1; "
                          "selection-background-color: rgba(49, 116, 190, 130); selection-color: %1; } "
                          "QTextEdit QWidget { background: transparent; } "
                          "QTextEdit::selection { background: rgba(49, 116, 190, 130); color: %1; }")
        .arg(rgb);
}

} // namespace velmor::ui
