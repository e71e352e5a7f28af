#pragma once

// Family names as the font database lists them. When two foundries give a
// family, the database names each "Name [foundry]"; text layers store and
// match the plain name, so the bracket is dropped wherever a name is shown
// or compared.

#include <QString>
#include <QStringList>

namespace velmor::ui {

// "Nimbus Sans [urw]" → "Nimbus Sans"; a name without a trailing bracket
// stays as it is. A name that is only a bracket is kept whole.
inline QString font_family_without_foundry(QString const& family)
{
    QString const trimmed = family.trimmed();
    if (!trimmed.endsWith(QLatin1Char(']'))) {
        return trimmed;
    }
    qsizetype const open = trimmed.lastIndexOf(QLatin1String(" ["));
    if (open <= 0) {
        return trimmed;
    }
    return trimmed.left(open).trimmed();
}

// The database's families without foundry brackets, each once, in the
// database's order.
inline QStringList font_families_without_foundries(QStringList const& families)
{
    QStringList names;
    names.reserve(families.size());
    for (QString const& family : families) {
        QString const name = font_family_without_foundry(family);
        if (!name.isEmpty() && (names.isEmpty() || names.constLast() != name) && !names.contains(name)) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace velmor::ui
