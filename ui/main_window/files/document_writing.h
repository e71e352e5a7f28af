#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"

#include <QString>

namespace velmor::psd {
struct MergedComposite;
}

// The writes behind Save and Export. Each goes through a temporary file
// beside the target that replaces it only once every byte is on disk, so a
// failed write leaves the old file byte for byte as it was and no temporary
// behind. Every function throws std::runtime_error with the writer's
// sentence.
namespace velmor::ui {

// Save: Aseprite for aseprite and ase, a layered Photoshop file for psd and
// psb (version 2 exactly for psb), and the flat writer for every other
// extension (icon and cursor files take their icon-size layers). A
// Photoshop file stores `unchanged_picture` as its merged picture when one
// is given (the picture the document's file stored, for a document with no
// change since it was opened), else the document's render.
void write_document_file(Document const& document, QString const& path, QString const& extension,
    ImageSaveOptions const& options, psd::MergedComposite const* unchanged_picture = nullptr);

// Export Flat Image: a flat Photoshop file for psd and psb (a .psb name gets
// a version-2 file, since a reader takes the version from the name), the
// flat writer with the options for everything else.
void write_flat_export_file(Document const& document, QString const& path, QString const& extension,
    ImageSaveOptions const& options);

} // namespace velmor::ui
