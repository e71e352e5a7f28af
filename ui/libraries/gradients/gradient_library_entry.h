#pragma once

#include "core/paint/gradient_definition.h"

#include <QPixmap>
#include <QString>

namespace velmor::ui {

// One gradient of the gradient library.
struct GradientLibraryEntry {
    QString id;     // base name of its two files
    QString name;   // trimmed, never empty when set through the library
    QString folder; // "/"-separated levels; empty at the top level
    GradientDefinition definition;
    QPixmap thumbnail; // 112 x 28
};

// Columns sampled across the gradient at full alpha (opacity is not shown),
// at least 16 x 8 pixels.
QPixmap gradient_thumbnail(GradientDefinition const& definition, int width, int height);

// A built-in that keeps its factory name shows it translated; any other entry its stored name.
QString gradient_library_entry_display_name(GradientLibraryEntry const& entry);

// A built-in folder name translated; any other text as it is. Takes one level.
QString gradient_folder_display_name(QString const& folder);

} // namespace velmor::ui
