#pragma once

#include "core/pixels/pixel_format.h"

#include <QString>

namespace velmor::ui {

// The uncompressed size of a width x height image of `format`, as the size
// dialogs show it: "3.0M" from 1,048,576 bytes up, "0.4K" below, one decimal.
// Negative sides count as 0, and so does a format without a pixel size.
QString format_image_data_size(int width, int height, PixelFormat const& format);

} // namespace velmor::ui
