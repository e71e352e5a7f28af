#pragma once

#include "core/model/document.h"

#include <QImage>
#include <QString>

#include <optional>

// Sprite sheets: one image whose equal grid cells hold the frames of an
// animation. Laying a document's layers out as one, and cutting one into the
// layers of a new document; both work on copies.
namespace velmor::ui {

struct SpriteSheetExportOptions {
    int columns = 1; // cells per row
    int padding = 0; // pixels of background around and between cells
    bool transparent_background = true; // else white
};

struct SpriteSheetImportOptions {
    int cell_width = 32;
    int cell_height = 32;
    int margin = 0;  // pixels skipped at the left and top before the first cell
    int spacing = 0; // pixels between neighbouring cells, both ways
};

// The frames of an export: the visible top-level layers, bottom first (a
// group is one frame with its visible contents).
int sprite_sheet_frame_count(Document const& document);

// The frames in a grid of `columns` (clamped to 1..frames) cells of the
// document's size, left to right then top to bottom, `padding` (negative:
// 0) around and between them, as RGBA8888; each cell shows its layer alone
// with its opacity, blend mode, mask and effects. Transparent frame pixels
// composite over white when the background is not transparent. A null image
// when no top-level layer is visible. Throws std::overflow_error when the
// sheet's size does not fit an image and std::runtime_error when memory for
// it cannot be had, each with a full sentence.
QImage compose_sprite_sheet(Document const& document, SpriteSheetExportOptions const& options);

// The grid of whole cells the import dialog counts: (sheet - 2 x margin +
// spacing) / (cell + spacing) each way, 0 when negative or the step is below 1.
struct SpriteSheetGrid {
    int columns = 0;
    int rows = 0;
};
SpriteSheetGrid count_sprite_sheet_cells(int sheet_width, int sheet_height, SpriteSheetImportOptions const& options);

// A document of one cell's size with one layer per cell holding a pixel of
// non-zero alpha, named by `name_pattern` ("Frame %1") numbered from 1
// without gaps and stacked upwards in reading order, only the first visible.
// Cells start at the margin and are taken while they fit inside the sheet
// (the right and bottom margins are not checked). Empty for a null sheet, a
// cell side below 1, a negative margin or spacing, or when no cell qualifies.
std::optional<Document> slice_sprite_sheet(
    QImage const& sheet, SpriteSheetImportOptions const& options, QString const& name_pattern);

} // namespace velmor::ui
