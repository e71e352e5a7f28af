#include "ui/dialogs/filters/filter_display_names.h"

#include <QCoreApplication>

namespace velmor::ui {

QString filter_display_name(FilterDefinition const& definition)
{
    return QCoreApplication::translate("QObject", definition.display_name.c_str());
}

QString filter_category_display_name(FilterCategory category)
{
    static char const* const names[] = {QT_TRANSLATE_NOOP("QObject", "Other"),
        QT_TRANSLATE_NOOP("QObject", "Adjustments"), QT_TRANSLATE_NOOP("QObject", "Photo Looks"),
        QT_TRANSLATE_NOOP("QObject", "Blur"), QT_TRANSLATE_NOOP("QObject", "Sharpen"),
        QT_TRANSLATE_NOOP("QObject", "Distort"), QT_TRANSLATE_NOOP("QObject", "Noise"),
        QT_TRANSLATE_NOOP("QObject", "Pixelate"), QT_TRANSLATE_NOOP("QObject", "Stylize"),
        QT_TRANSLATE_NOOP("QObject", "Render")};
    auto const index = static_cast<int>(category);
    return QCoreApplication::translate("QObject", index >= 0 && index < 10 ? names[index] : names[0]);
}

QString filter_action_object_name(QString const& filter_id)
{
    QString name = filter_id;
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("filterAction_") + name;
}

} // namespace velmor::ui
