#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

namespace velmor::ui {

// What the chrome's title-bar button does: `Close` rejects the dialog,
// `ApplyAndClose` accepts it. Any other value acts as `Close`.
enum class DialogChromeCloseMode : int {
    Close = 0,
    ApplyAndClose = 1,
};

// Makes the dialog frameless and gives it the dark title bar (badge, title,
// close button; dragging it moves the dialog) over a content area. `outer` is
// the dialog's top-level layout, made by the caller; the returned layout is
// where the dialog's widgets go.
QVBoxLayout* install_dark_dialog_chrome(
    QDialog& dialog, QVBoxLayout* outer, QString const& title, DialogChromeCloseMode mode = DialogChromeCloseMode::Close);

} // namespace velmor::ui
