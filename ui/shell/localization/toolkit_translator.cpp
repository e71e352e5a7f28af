#include "ui/shell/localization/toolkit_translator.h"

#include "ui/shell/localization/text_origins.h"

#include <QString>
#include <QTranslator>

#include <cstring>

namespace velmor::ui {

namespace {

bool latin_only(QString const& text)
{
    for (QChar const c : text) {
        if (c.unicode() > 0x7f) {
            return false;
        }
    }
    return true;
}

class ToolkitTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(char const* context, char const* source, char const* disambiguation, int n) const override
    {
        QString translated = QTranslator::translate(context, source, disambiguation, n);
        // Key names are the QShortcut context's texts.
        if (!translated.isNull() && context != nullptr && std::strcmp(context, "QShortcut") == 0
            && latin_only(translated) && translated != QLatin1String(source)) {
            return {};
        }
        // Noted like the program's own texts, so an open dialog's toolkit
        // texts follow a switch too.
        if (!translated.isNull() && source != nullptr && *source != '\0') {
            remember_translation(translated, context, source, disambiguation, n);
        }
        return translated;
    }
};

} // namespace

QTranslator* new_toolkit_translator(QObject* parent)
{
    return new ToolkitTranslator(parent);
}

} // namespace velmor::ui
