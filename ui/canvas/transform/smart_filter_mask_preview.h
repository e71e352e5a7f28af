#pragma once

// What a transform's preview shows of a smart object whose filters a mask
// limits. The commit renders the contents at their new placement, runs the
// filters and mixes them in by the mask where the mask lies on the canvas:
// the mask does not move with the layer. The preview moves the contents and
// the filters' result and mixes them under the mask that stays.

#include "core/model/smart_filter_stack.h"
#include "core/pixels/rect.h"
#include "filters/engine/filter_types.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <optional>

namespace velmor {
class Layer;
}

namespace velmor::ui {

// Straight RGBA8888 renderings, each with the canvas position of its top-left
// pixel.
struct SmartFilterMaskPreviewSources {
    QImage unfiltered; // the contents as placed, before the filters
    QPoint unfiltered_origin;
    QImage filtered; // the filters' result with the mask off
    QPoint filtered_origin;
    SmartFilterMask mask;
};

// Whether the layer's filters show through a mask that is not white
// everywhere, so that a moved preview of its pixels would move the mask too.
bool smart_filter_mask_limits_layer(Layer const& layer);

// Both renderings moved by `document_transform` and mixed by the mask over
// `canvas`; none when a rendering cannot be moved or mixed.
std::optional<FilterRenderResult> smart_filter_mask_preview(SmartFilterMaskPreviewSources const& sources,
    QTransform const& document_transform, TransformInterpolation interpolation, Rect canvas);

} // namespace velmor::ui
