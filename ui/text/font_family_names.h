#pragma once

#include <QString>

namespace velmor::ui {

// The font database lists a family as "Name [foundry]" when two foundries
// give it ("Nimbus Sans [urw]"); text layers and matching use the plain name.
// Anything that does not end in a bracketed foundry after a name comes back
// trimmed and otherwise unchanged.
inline QString family_name_without_foundry(QString const& family)
{
    QString const trimmed = family.trimmed();
    if (!trimmed.endsWith(QLatin1Char(']'))) {
        return trimmed;
    }
    qsizetype const open = trimmed.lastIndexOf(QLatin1Char('['));
    QString const name = open > 0 ? trimmed.left(open).trimmed() : QString();
    return name.isEmpty() ? trimmed : name;
}

} // namespace velmor::ui
