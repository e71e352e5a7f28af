#pragma once

#include "formats/export/image_save_options.h"

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

// The options asked before a flat write: the JPEG quality for jpg and jpeg,
// the colour depth and palette source for bmp, the icon sizes and scaling
// for ico (and the hotspot for cur), and, when `offer_export_scale` is set,
// the whole-number export scale, remembered under "saveOptions/exportScale"
// (icons have no scale row: their sizes are the scale). Any other extension
// shows the scale alone, or nothing without `offer_export_scale`. The result
// is `options` edited, with `export_scale` 1 unless chosen; empty when
// cancelled, and nothing is stored then.
std::optional<ImageSaveOptions> prompt_image_save_options(
    QWidget* parent, QString const& extension, ImageSaveOptions options, bool offer_export_scale);

} // namespace velmor::ui
