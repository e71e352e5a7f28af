#pragma once

#include "formats/export/sprite_sheet.h"

#include <QSize>

#include <optional>

class QWidget;

// The option dialogs of the sprite-sheet commands; each returns nothing when
// cancelled.
namespace velmor::ui {

// "spriteSheetExportDialog": columns (starting at the square root of the
// frame count, rounded up), padding and the transparent background.
std::optional<SpriteSheetExportOptions> prompt_sprite_sheet_export_options(QWidget* parent, int frame_count);

// "spriteSheetImportDialog": cell size, margin and spacing, with the count of
// whole cells they give the image; OK only while there is at least one.
std::optional<SpriteSheetImportOptions> prompt_sprite_sheet_import_options(QWidget* parent, QSize image_size);

} // namespace velmor::ui
