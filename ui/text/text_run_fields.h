#pragma once

// The field forms the character and paragraph run strings share: families
// as percent-encoded UTF-8, numbers in the 17-digit general form, lines
// split at line feeds.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmor::ui {

// Every UTF-8 byte other than A-Z, a-z, 0-9, '-', '.', '_' and '~' becomes
// '%' and two upper-case hexadecimal digits.
inline QString encode_run_family(QString const& family)
{
    return QString::fromLatin1(family.toUtf8().toPercentEncoding());
}

// The field's Latin-1 bytes percent-decoded and read as UTF-8, trimmed.
inline QString decode_run_family(QString const& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toLatin1())).trimmed();
}

// As "%.17g" prints it, in every locale.
inline QString run_number_text(double value)
{
    return QString::number(value, 'g', 17);
}

inline QStringList run_string_lines(QString const& runs)
{
    return runs.split(QLatin1Char('\n'));
}

inline bool is_run_version_line(QString const& trimmed_line)
{
    return trimmed_line == QLatin1String("v1") || trimmed_line == QLatin1String("v2")
        || trimmed_line == QLatin1String("v3");
}

} // namespace velmor::ui
