#pragma once

#include "core/pixels/pixel_buffer.h"

#include <QString>

#include <functional>

class QWidget;

namespace velmor::ui {

class PatternLibrary;

// The modal "Patterns" dialog: browses, renames, files, duplicates, deletes
// and imports the library's patterns, restores the factory set, and opens a
// pattern's tile as an image through `open_as_image` (its button is hidden
// when that is empty). Starts on the entry of `pattern_id`. Returns the
// storage id of the pattern chosen with "Use Pattern", or empty.
QString request_pattern_manager(QWidget* parent, PatternLibrary& library, QString const& pattern_id,
    std::function<void(QString const&, PixelBuffer const&)> open_as_image);

} // namespace velmor::ui
