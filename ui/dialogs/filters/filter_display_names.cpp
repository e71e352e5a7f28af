/*
 * Supplies the translated interface text for filters, categories and progress stages, and derives
 * action object names from filter ids. The category and stage lookups index fixed tables, so the
 * order of a table must follow the numbering of its enum. The tables hold untranslated source text
 * and the translation happens at each call, so the wording follows the translators installed at
 * that moment.
 */
#include "ui/dialogs/filters/filter_display_names.h"

#include <QCoreApplication>

namespace velmor::ui {

QString filter_display_name(FilterDefinition const& definition)
{
    return QCoreApplication::translate("QObject", definition.display_name.c_str());
}

QString filter_category_display_name(FilterCategory category)
{
    // The macro only marks the text for the translation tools. Entry 0 doubles as the fallback, so
    // it has to stay the general name; a new entry also needs the bound of 10 below raised.
    static char const* const names[] = {QT_TRANSLATE_NOOP("QObject", "Other"),
        QT_TRANSLATE_NOOP("QObject", "Adjustments"), QT_TRANSLATE_NOOP("QObject", "Photo Looks"),
        QT_TRANSLATE_NOOP("QObject", "Blur"), QT_TRANSLATE_NOOP("QObject", "Sharpen"),
        QT_TRANSLATE_NOOP("QObject", "Distort"), QT_TRANSLATE_NOOP("QObject", "Noise"),
        QT_TRANSLATE_NOOP("QObject", "Pixelate"), QT_TRANSLATE_NOOP("QObject", "Stylize"),
        QT_TRANSLATE_NOOP("QObject", "Render")};
    auto const index = static_cast<int>(category);
    return QCoreApplication::translate("QObject", index >= 0 && index < 10 ? names[index] : names[0]);
}

QString filter_progress_stage_text(FilterProgressStage stage)
{
    static char const* const texts[] = {QT_TRANSLATE_NOOP("QObject", "Blurring pixels"),
        QT_TRANSLATE_NOOP("QObject", "Sharpening pixels"), QT_TRANSLATE_NOOP("QObject", "Detecting edges"),
        QT_TRANSLATE_NOOP("QObject", "Distorting pixels"), QT_TRANSLATE_NOOP("QObject", "Twisting pixels"),
        QT_TRANSLATE_NOOP("QObject", "Embossing pixels"), QT_TRANSLATE_NOOP("QObject", "Generating clouds"),
        QT_TRANSLATE_NOOP("QObject", "Pixelating blocks"), QT_TRANSLATE_NOOP("QObject", "Rendering halftone"),
        QT_TRANSLATE_NOOP("QObject", "Adding grain"), QT_TRANSLATE_NOOP("QObject", "Applying vignette")};
    // Stages count from 1 while the table counts from 0: stage 1 reads texts[0] and stage 11 reads
    // texts[10]. Stage 0 takes the general text at the end.
    auto const index = static_cast<int>(stage);
    if (index >= 1 && index <= 11) {
        return QCoreApplication::translate("QObject", texts[index - 1]);
    }
    return QCoreApplication::translate("QObject", "Filtering pixels");
}

bool is_adjustment_only_filter(FilterDefinition const& definition)
{
    return definition.catalog.adjustment_only;
}

QString filter_action_object_name(QString const& filter_id)
{
    QString name = filter_id;
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("filterAction_") + name;
}

} // namespace velmor::ui
