#pragma once

#include <QString>

class QWidget;

namespace velmor::ui {

class StyleLibrary;
struct StyleLibraryEntry;

// The modal "Styles" dialog: browses, renames, files, duplicates, deletes,
// imports and exports the library's styles and restores the factory set.
// Starts on the style with `style_id` (the id inside the style). Returns the
// storage id of the style chosen with "Use Style", or empty.
QString request_style_manager(QWidget* parent, StyleLibrary& library, QString const& style_id);

// What the style holds, for "Contains:": "Stroke ×2, Drop Shadow, Blending
// Options", or "No effects".
QString style_effect_summary(StyleLibraryEntry const& entry);

} // namespace velmor::ui
