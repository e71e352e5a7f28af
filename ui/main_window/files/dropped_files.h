#pragma once

#include <QStringList>

class QMimeData;

namespace velmor::ui {

// The local regular files among the dragged URLs that can be opened: psd and
// psb, every extension of the file-format table, or any other file whose
// content the toolkit recognises. Native separators, drag order, each path
// once. Folders, remote URLs and unreadable files are left out.
QStringList collect_openable_dropped_files(QMimeData const* mime);

} // namespace velmor::ui
