#pragma once

#include "core/model/document.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// Sprite sheets: one picture holding the frames of an animation in a grid.
// Cutting one into layers and laying layers out as one.
namespace velmor::ui {

struct SpriteSheetImportOptions {
    int cell_width = 16;
    int cell_height = 16;
    int margin = 0;  // pixels before the first cell, left and top
    int spacing = 0; // pixels between cells
};

struct SpriteSheetExportOptions {
    int columns = 8;
    int padding = 0; // pixels between cells
    bool transparent_background = true;
};

// A document of one cell's size with a pixel layer for every cell that holds
// a pixel of non-zero alpha, cells taken row by row from the margin in steps
// of cell size plus spacing, wholly inside the image; layers named by the
// template ("Frame %1") numbered from 1 without gaps, only the first visible.
// Empty for a null image, a cell side below 1, a negative margin or spacing,
// or when no cell qualifies.
std::optional<Document> slice_sprite_sheet(
    QImage const& sheet, SpriteSheetImportOptions const& options, QString const& frame_name_template);

// The visible top-level layers, bottom first, each rendered alone at the
// document's size, in a grid of the given columns (at least 1) with the
// padding between cells; white behind the frames unless the background is
// transparent. A null image when no top-level layer is visible or the sheet
// would be too large to hold.
QImage compose_sprite_sheet(Document const& document, SpriteSheetExportOptions const& options);

// The options dialogs ("spriteSheetImportDialog", "spriteSheetExportDialog");
// empty when cancelled.
std::optional<SpriteSheetImportOptions> prompt_sprite_sheet_import_options(QWidget* parent, QSize image_size);
std::optional<SpriteSheetExportOptions> prompt_sprite_sheet_export_options(QWidget* parent, int frame_count);

} // namespace velmor::ui
