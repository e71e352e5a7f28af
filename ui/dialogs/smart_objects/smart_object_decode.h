#pragma once

#include "core/model/smart_object_source.h"

#include <QImage>

#include <optional>

namespace velmor::ui {

// The picture an embedded smart-object source holds, as straight RGBA8888;
// nothing when the source is not embedded, holds no bytes, or no reader can
// decode them. Never throws for bad data.
std::optional<QImage> decode_smart_object_source_image(SmartObjectSource const& source);

} // namespace velmor::ui
