/*
 * Resamples a smart object's unfiltered and filtered renderings through one document transform,
 * each from its own canvas origin, then mixes the two over the canvas by a mask that is passed on
 * untransformed.
 */
#include "ui/canvas/transform/smart_filter_mask_preview.h"

#include "core/model/layer.h"
#include "core/model/smart_object_metadata.h"
#include "filters/smart/smart_filter_render.h"
#include "formats/bridge/image_bridge.h"

#include <exception>

namespace velmor::ui {

namespace {

struct Moved {
    PixelBuffer pixels{0, 0, PixelFormat::rgba8()};
    Rect bounds;
};

Moved moved(QImage const& image, QPoint origin, QTransform const& document_transform, TransformInterpolation interpolation)
{
    // Neither null case throws, so the mix then receives a 0 x 0 buffer with default bounds.
    if (image.isNull()) {
        return {};
    }
    // The translation is applied first, because the resampler maps image pixel coordinates: with
    // origin (10, 5), pixel (0, 0) enters the document transform as (10, 5).
    ResampledImage const resampled = resample_transformed_rgba8(
        image, QTransform::fromTranslate(origin.x(), origin.y()) * document_transform, interpolation);
    if (resampled.image.isNull()) {
        return {};
    }
    return {pixels_from_image_rgba(resampled.image), resampled.placement};
}

} // namespace

bool smart_filter_mask_limits_layer(Layer const& layer)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    // The null test must stay ahead of the reads through the stack; a linked mask answers false
    // whatever its pixels hold.
    return layer_is_smart_object(layer) && stack != nullptr && stack->unsupported == 0 && stack->enabled
        && !stack->mask.linked && !smart_filter_mask_is_white(stack->mask);
}

std::optional<FilterRenderResult> smart_filter_mask_preview(SmartFilterMaskPreviewSources const& sources,
    QTransform const& document_transform, TransformInterpolation interpolation, Rect canvas)
{
    try {
        Moved const unfiltered = moved(sources.unfiltered, sources.unfiltered_origin, document_transform, interpolation);
        Moved const filtered = moved(sources.filtered, sources.filtered_origin, document_transform, interpolation);
        return mix_by_smart_filter_mask(
            sources.mask, unfiltered.pixels, unfiltered.bounds, filtered.pixels, filtered.bounds, canvas);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

} // namespace velmor::ui
