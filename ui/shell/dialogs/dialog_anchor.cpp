#include "ui/shell/dialogs/dialog_anchor.h"

#include <QDialog>
#include <QGuiApplication>

namespace velmor::ui {

namespace {

bool on_cocoa()
{
    static bool const cocoa = QGuiApplication::platformName().compare(QLatin1String("cocoa"), Qt::CaseInsensitive) == 0;
    return cocoa;
}

} // namespace

void keep_dialog_above_parent_window(QDialog& dialog)
{
    if (!on_cocoa() || dialog.property("velmor.macDialogAnchorInstalled").toBool()) {
        return;
    }
    // This build has no AppKit bridge: on macOS the dialog is only marked, and
    // stays an ordinary transient window of its parent.
    dialog.setProperty("velmor.macDialogAnchorInstalled", true);
}

} // namespace velmor::ui
