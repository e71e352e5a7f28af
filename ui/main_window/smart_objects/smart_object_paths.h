#pragma once

#include "core/model/smart_object_source.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The existing file an external smart object links to: its relative path and
// then its file name against the linking document's folder (skipped when the
// folder is empty), then its original and its full path (local paths or
// "file://" addresses only). The absolute path of the first regular file, or
// nothing. Paths are data: nothing is ever opened or run through a shell.
std::optional<QString> resolve_smart_object_external_path(SmartObjectSource const& source,
    QString const& document_folder);

} // namespace velmor::ui
