/*
 * Turns the outcome of a brush import into a message: one line for the imported count, then a line
 * for each kind of problem whose count is above zero. Problems are recognised by the wording of
 * the notes.
 */
#include "ui/libraries/brushes/abr_import_summary.h"

#include <QCoreApplication>

namespace velmor::ui {

QString abr_import_summary(int imported, QList<QString> const& notes)
{
    int unreadable = 0;
    int unsupported = 0;
    for (QString const& note : notes) {
        // These English texts must match what the notes say; a note matching none is not counted.
        // The else keeps a "Skipped" note that also mentions unsupported dynamics from counting
        // twice.
        if (note.startsWith(QLatin1String("Skipped")) || note.startsWith(QLatin1String("Ignored"))) {
            ++unreadable;
        } else if (note.contains(QLatin1String("unsupported dynamics"))) {
            ++unsupported;
        }
    }
    QString text = QCoreApplication::translate("QObject", "Imported %n brush tip(s).", nullptr, imported);
    if (unreadable > 0) {
        text += QLatin1Char('\n')
            + QCoreApplication::translate(
                "QObject", "%n brush(es) could not be imported (no bitmap tip, or unreadable).", nullptr, unreadable);
    }
    if (unsupported > 0) {
        text += QLatin1Char('\n')
            + QCoreApplication::translate("QObject",
                "%n brush(es) use Photoshop features Velmor does not support (texture, dual brush, color dynamics) "
                "and will paint differently.",
                nullptr, unsupported);
    }
    return text;
}

} // namespace velmor::ui
