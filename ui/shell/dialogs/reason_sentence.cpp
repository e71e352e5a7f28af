#include "ui/shell/dialogs/reason_sentence.h"

namespace velmor::ui {

QString reason_sentence(QString const& reason)
{
    QString sentence = reason.trimmed();
    if (sentence.isEmpty()) {
        return sentence;
    }
    QChar const last = sentence.back();
    if (last != QLatin1Char('.') && last != QLatin1Char('!') && last != QLatin1Char('?')) {
        sentence += QLatin1Char('.');
    }
    return sentence;
}

} // namespace velmor::ui
