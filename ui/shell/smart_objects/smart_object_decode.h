#pragma once

#include "core/model/smart_object_source.h"

#include <QImage>
#include <QString>

#include <optional>

namespace velmor::ui {

// The picture an embedded smart-object source holds, as straight RGBA8888;
// nothing when the source is not embedded, holds no bytes, no reader can
// decode them, or they are a document whose layers render to nothing under a
// stored composite that shows something (layers that keep a shape or a fill
// without its pixels, which are not drawn here). Never throws for bad data.
std::optional<QImage> decode_smart_object_source_image(SmartObjectSource const& source);

// As above for embedded sources; an external source is decoded from the file
// it links to, found by `resolve_smart_object_external_path` against
// `document_folder` (the absolute folder of the linking document's file,
// empty for a document never saved) and read whole under the format's
// linked-file limit (`psd::default_linked_file_limit`), so a document cannot
// make the program take more memory than that for one link; an alias source
// gives nothing.
std::optional<QImage> decode_smart_object_source_image(SmartObjectSource const& source, QString const& document_folder);

// What kept a source from giving its picture, for callers that word the
// reason: the linked file could not be found, could not be read (or is
// empty), was over the limit, or its bytes (or embedded ones) do not decode.
enum class SmartObjectSourceProblem { none, linked_file_not_found, linked_file_unreadable, linked_file_too_large, undecodable };

struct DecodedSmartObjectSource {
    std::optional<QImage> image;
    SmartObjectSourceProblem problem = SmartObjectSourceProblem::none;
    QString linked_path; // the resolved linked file, when one was found
};

DecodedSmartObjectSource decode_smart_object_source(SmartObjectSource const& source, QString const& document_folder);

} // namespace velmor::ui
