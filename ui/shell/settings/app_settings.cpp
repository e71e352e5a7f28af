/*
 * Opens the settings store under fixed names in INI format.
 */
#include "ui/shell/settings/app_settings.h"

namespace velmor::ui {

QSettings app_settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("Velmor"));
}

} // namespace velmor::ui
