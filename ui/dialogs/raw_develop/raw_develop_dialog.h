#pragma once

#include "core/model/document.h"
#include "formats/raw/develop_session.h"

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

struct RawDevelopResult {
    Document document; // RGB 8-bit, one pixel layer "Background"
    raw::DevelopParams params; // exactly as the controls showed them at Open
};

// The modal "Develop Raw - <file name>" dialog: camera data, a live preview
// developed at half size on a worker thread, and every develop setting. On
// Open it develops the file (at full resolution unless the user asked for
// half size), saves the settings and returns the document. Nothing when the
// user cancels (no settings saved). Throws std::runtime_error with the
// reason when the file cannot be read or is not camera raw.
std::optional<RawDevelopResult> run_raw_develop_dialog(QWidget* parent, QString const& path);

} // namespace velmor::ui
