#pragma once

#include "core/pixels/colors.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace velmor::ui {

// A palette file read for the colour picker and the palette dock.
struct LoadedPaletteFile {
    std::vector<RgbColor> colors; // never empty in a returned value
    QString file_name;            // without folders
    QString path;                 // exactly as chosen or given
};

// Nothing, and never a message, for an empty path, a file that does not read
// or one without colours.
std::optional<LoadedPaletteFile> read_palette_file_quietly(QString const& path);

// Asks for a palette file and reads it; remembers its folder. Errors are
// shown in a warning box and give nothing, as does cancelling.
std::optional<LoadedPaletteFile> prompt_load_palette_file(QWidget* parent);

// Asks for a file name and kind and writes the colours there (a palette file,
// or a PNG strip of 16 x 16 squares); returns the saved file's name without
// folders. An empty list gives nothing at once, without a dialog.
std::optional<QString> prompt_save_palette_file(QWidget* parent, std::vector<RgbColor> const& colors);

// The PNG swatch strip: entry i fills the 16 x 16 square at x = 16 i.
QImage palette_swatch_strip(std::vector<RgbColor> const& colors);

} // namespace velmor::ui

namespace velmor::ui {

// The work of the two prompts after their dialogs, for callers that already
// hold the name. Both throw std::runtime_error with a full-sentence message.
LoadedPaletteFile load_palette_file_or_throw(QString const& path);
// Adds the selected filter's extension when the name has none; returns the
// path written.
QString save_palette_file_or_throw(
    QString path, QString const& selected_filter, std::vector<RgbColor> const& colors);

} // namespace velmor::ui
