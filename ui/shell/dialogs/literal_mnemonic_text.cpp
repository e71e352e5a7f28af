#include "ui/shell/dialogs/literal_mnemonic_text.h"

namespace velmor::ui {

QString literal_mnemonic_text(QString const& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return doubled;
}

} // namespace velmor::ui
