#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"
#include "ui/dialogs/export/image_save_option_settings.h"

#include <QString>

#include <optional>
#include <vector>

// The questions a save asks before it writes: what a flat format would lose,
// whether the chosen format keeps this document's layers, which options are
// in force, and which name Save As and Export suggest.
namespace velmor::ui {

// True when a flat file would lose something: two or more top-level layers,
// or one that is not a plain pixel layer (children, text, smart object, a
// mask that is not the document's alpha, Blend If that is not neutral, a
// layer style).
bool document_has_layer_structure(Document const& document);

// True when a non-group layer at any depth has a fill opacity further than
// 0.0001 from 1; groups themselves are not tested.
bool layers_use_fill_opacity(std::vector<Layer> const& layers);

// True when every top-level layer is a pixel layer named after its icon size
// ("32x32" holding 32 by 32 pixels, 1 to 256, or "32x32 (2)" for a further
// entry of one size): the only layers an icon or cursor file stores one by
// one, so nothing of them is flattened.
bool layers_are_icon_sizes(std::vector<Layer> const& layers);

// True when writing the document to this extension keeps its layers:
// Photoshop and Aseprite always, icons and cursors only for icon-size layers.
bool save_keeps_layers(Document const& document, QString const& extension);

// True when a save to this extension writes a flattened copy.
bool save_is_flattening(Document const& document, QString const& extension);

// What Save As suggests: the session path, or the title (or `untitled_name`)
// in the last save folder; then renamed to ".psd" when the extension is
// read-only, or when the document is layered and the format would flatten it.
QString save_as_initial_path(Document const& document, QString const& session_path, QString const& title,
    QString const& untitled_name);

// Export Flat Image's suggestion: the title's complete base name (or that
// of `untitled_title`) plus ".png" in the last save folder.
QString flat_export_initial_path(QString const& title, QString const& untitled_title);

// The options a save uses: the given ones; else the session's remembered
// ones when they were chosen for exactly this path and extension and the
// extension has options; else the defaults.
ImageSaveOptions save_options_in_force(std::optional<ImageSaveOptions> const& given, QString const& path,
    QString const& extension, std::optional<ImageSaveOptions> const& remembered, QString const& remembered_path,
    QString const& remembered_extension, ImageSaveOptions const& defaults);

// True when both paths name one file: the same file on disk when the first
// exists, else the same absolute path.
bool paths_name_same_file(QString const& first, QString const& second);

} // namespace velmor::ui
