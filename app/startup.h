#pragma once

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velmor::app {

// The QT_SCALE_FACTOR text for a "preferences/guiScalePercent" value: the
// percentage over 100, capped at 200, as a short decimal ("1.5", "2"); none
// for 100 or less.
std::optional<QString> scale_factor_for_percent(int percent);

// Before the application object exists: unless QT_SCALE_FACTOR is set
// already, sets it from the stored interface scale.
void apply_interface_scale_from_settings();

// Registers the fonts (*.ttf, *.otf, *.ttc, any case, not hidden) of a folder
// tree, subfolders first. `visited` holds canonical folder paths, so a link
// back into the tree cannot make the walk loop. `register_font` defaults to
// the toolkit's font database; a broken font is skipped.
void register_font_folder(QDir const& folder, QSet<QString>& visited,
    std::function<void(QString const&)> const& register_font = {});

// The folders searched for the program's own fonts, beside the executable.
QStringList application_font_folders(QString const& application_dir);

} // namespace velmor::app
