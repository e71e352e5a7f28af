#pragma once

#include "core/model/smart_object_source.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The existing file an external smart object links to, tried in this order:
// its relative path and then its file name against the linking document's
// folder (both skipped when the folder is empty, each only when relative),
// its original path (an absolute path or a "file:" address), and its full
// path as a "file:" address only. The absolute path of the first regular
// file, or nothing. Paths are data: a relative original path is never taken
// against the working folder, and nothing is opened or run through a shell.
std::optional<QString> resolve_smart_object_external_path(SmartObjectSource const& source,
    QString const& document_folder);

} // namespace velmor::ui
