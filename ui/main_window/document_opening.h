#pragma once

#include "core/model/document.h"
#include "ui/main_window/files/file_format_table.h"

#include <QString>
#include <QStringList>

namespace velmor::ui {

// The window's present open path, kept until the window opens through
// load_document_for_open itself: the loaded document, with the import notes
// appended to `warnings`. Throws like load_document_for_open.
Document read_document_for_opening(QString const& path, QStringList& warnings);

} // namespace velmor::ui
