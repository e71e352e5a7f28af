/*
 * Routes a document to the Aseprite, Photoshop or flat image writer by its extension. The
 * comparisons are exact, so the extension must arrive in lower case and without a dot. Saving uses
 * the layered writers where there is one, while exporting uses flat writers throughout, so an
 * Aseprite extension there goes to the flat image writer.
 */
#include "ui/main_window/files/document_writing.h"

#include "formats/aseprite/aseprite_document_io.h"
#include "formats/export/flat_image_export.h"
#include "formats/psd/document_io.h"
#include "formats/shared/qt_paths.h"

#include <filesystem>

namespace velmor::ui {

void write_document_file(Document const& document, QString const& path, QString const& extension,
    ImageSaveOptions const& options, psd::MergedComposite const* unchanged_picture)
{
    if (extension == QLatin1String("aseprite") || extension == QLatin1String("ase")) {
        aseprite::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path));
    } else if (extension == QLatin1String("psd") || extension == QLatin1String("psb")) {
        psd::WriteOptions write_options;
        // The version follows the extension argument, not the path, so the two must agree.
        write_options.psb = extension == QLatin1String("psb");
        write_options.stored_picture = unchanged_picture;
        psd::DocumentIo::write_layered_rgb8_file(document, formats::filesystem_path_from_utf8(path), write_options);
    } else {
        write_flat_image_file(document, path, extension, options);
    }
}

void write_flat_export_file(Document const& document, QString const& path, QString const& extension,
    ImageSaveOptions const& options)
{
    if (extension == QLatin1String("psd") || extension == QLatin1String("psb")) {
        // Unlike a save, no stored picture is handed over, and the image save options have no
        // effect on this branch.
        psd::WriteOptions write_options;
        write_options.psb = extension == QLatin1String("psb");
        psd::DocumentIo::write_flat_rgb8_file(document, formats::filesystem_path_from_utf8(path), write_options);
    } else {
        write_flat_image_file(document, path, extension, options);
    }
}

} // namespace velmor::ui
