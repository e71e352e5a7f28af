#pragma once

#include "formats/export/image_save_options.h"

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

// The export options asked before a write. This form asks only what the
// writers need most: the JPEG quality for jpg and jpeg, the icon sizes for
// ico and cur, and, when `with_export_scale` is set, the whole-number export
// scale (remembered under "saveOptions/exportScale"). BMP keeps its starting
// options. Without the scale, an extension without options returns the
// starting options unchanged and shows nothing. Empty when cancelled.
std::optional<ImageSaveOptions> prompt_image_save_options(QWidget* parent, QString const& extension,
    ImageSaveOptions const& starting, bool with_export_scale);

} // namespace velmor::ui
