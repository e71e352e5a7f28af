#pragma once

#include "core/model/document.h"

#include <QString>
#include <QStringList>

namespace velmor::ui {

// The document in the file: the program's own readers for the formats they
// know (PSD and PSB, TGA, PCX, IFF, BMP, icons, Aseprite, HEIF, camera raw),
// the toolkit's image readers through the image bridge for the rest. Problems
// that did not stop the reading are appended to `warnings`. Throws
// std::runtime_error with a full sentence when the file cannot be opened.
Document read_document_for_opening(QString const& path, QStringList& warnings);

// The Open dialog's filter: every readable extension first, then each format.
QString open_file_dialog_filter();

} // namespace velmor::ui
