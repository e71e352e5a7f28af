#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The one list of file formats that the open, save, export and sprite-sheet
// dialogs build their filters from, and the small path questions every file
// command asks of it.
namespace velmor::ui {

struct FileFormatEntry {
    char const* name = ""; // untranslated; shown through the "QObject" context
    QStringList open_extensions;  // lower case, no dot
    QStringList save_extensions;  // lower case, no dot; the first is the default
    bool saveable = false;        // offered by Save As
    bool flat_exportable = false; // offered by Export Flat Image and the sprite-sheet export
};

// Fifteen rows, built once on first use from any thread and never changed:
// Photoshop, PNG, JPEG, BMP, TIFF, WebP, GIF, Aseprite, Targa, icon, cursor,
// PCX, IFF, then the read-only camera raw and HEIF rows.
std::vector<FileFormatEntry> const& file_format_table();

// "*.a *.b" for the extensions, in order.
QString extension_patterns(QStringList const& extensions);

// "PNG Image (*.png)": the translated name and the save extensions; empty
// for a row without save extensions.
QString file_format_filter(FileFormatEntry const& entry);

// The Save As filters (saveable rows) and the flat-export filters, in table
// order, joined by ";;".
QString save_as_filters();
QString flat_export_filters();

// The filter of the first saveable row whose save or open extensions hold
// the extension; empty when none does or the extension is empty.
QString save_filter_for_extension(QString const& extension);

// The path unchanged when its file name has a suffix; else the first save
// extension of the first row whose "*.ext" occurs in the selected filter;
// else ".psd" is appended.
QString path_with_filter_extension(QString const& path, QString const& selected_filter);

// The text after the last dot of the file name, lower case; empty without one.
QString lower_suffix(QString const& path);

// True when the built-in registry reads the extension but cannot write it
// (HEIF, camera raw); false for an empty or unknown extension.
bool extension_is_read_only_format(QString const& extension);

// True for exactly psd, psb, aseprite, ase, ico and cur: the formats whose
// writers can take more than one layer.
bool extension_keeps_layers(QString const& extension);

// False for psd and psb; else true when some row opens the extension.
bool is_known_image_extension(QString const& extension);

// Every open extension of every row, row after row.
QStringList open_extension_sequence();

// The Open dialog's filter: supported files, Photoshop documents, images
// (all but psd and psb) and all files.
QString open_file_dialog_filter();

// "lastOpenDirectory" while it names an existing folder, else the default
// file-dialog folder.
QString initial_open_directory();

} // namespace velmor::ui
