/*
 * Hands the stored interface scale to the toolkit through the environment and registers fonts from
 * folder trees. The scale must be set before the application object exists, the fonts after it.
 * The caller owns the set of visited folders, which carries over from one root to the next.
 */
#include "app/startup.h"

#include "ui/shell/settings/app_settings.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

namespace velmor::app {

std::optional<QString> scale_factor_for_percent(int percent)
{
    if (percent <= 100) {
        return std::nullopt;
    }
    // Dividing by 100.0 keeps the fraction: 125 gives "1.25", while 350 is capped to 200 and gives
    // "2".
    return QString::number(std::min(percent, 200) / 100.0, 'g', 6);
}

void apply_interface_scale_from_settings()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        return;
    }
    QSettings settings = ui::app_settings();
    int const percent = settings.value(QStringLiteral("preferences/guiScalePercent"), 100).toInt();
    if (std::optional<QString> const factor = scale_factor_for_percent(percent)) {
        qputenv("QT_SCALE_FACTOR", factor->toUtf8());
    }
}

void register_font_folder(
    QDir const& folder, QSet<QString>& visited, std::function<void(QString const&)> const& register_font)
{
    if (!folder.exists()) {
        return;
    }
    QString const canonical = folder.canonicalPath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
        return;
    }
    // Recorded before descending, so a link inside that leads back here is already known and ends
    // the recursion.
    visited.insert(canonical);
    for (QString const& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        register_font_folder(QDir(folder.filePath(name)), visited, register_font);
    }
    QDir fonts(folder);
    fonts.setNameFilters({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")});
    fonts.setFilter(QDir::Files);
    fonts.setSorting(QDir::Unsorted);
    for (QFileInfo const& file : fonts.entryInfoList()) {
        if (register_font) {
            register_font(file.absoluteFilePath());
        } else {
            QFontDatabase::addApplicationFont(file.absoluteFilePath());
        }
    }
}

QStringList application_font_folders(QString const& application_dir)
{
    // For /opt/velmor/bin the second is /opt/velmor/share/velmor/fonts.
    return {application_dir + QStringLiteral("/fonts"), application_dir + QStringLiteral("/../share/velmor/fonts")};
}

} // namespace velmor::app
