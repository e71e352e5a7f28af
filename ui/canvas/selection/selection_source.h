#pragma once

#include "core/model/layer.h"

#include <QImage>

namespace velmor::ui {

// The layer alone as the colour-picking selection tools see it: a
// width x height straight RGBA8888 image, transparent where the layer has no
// pixels, its alpha scaled by its mask and opacity; blend mode and style play
// no part. Hidden layers and layers that are not 8-bit colour read as
// transparent.
QImage layer_source_image(Layer const& layer, int width, int height);

} // namespace velmor::ui
