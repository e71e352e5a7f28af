#include "ui/canvas/move/move_layer_tests.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/pixels/layer_alpha.h"
#include "core/pixels/visible_alpha.h"
#include "ui/canvas/core/measurement_units.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

bool has_rgb8_pixels(Layer const& layer)
{
    PixelBuffer const& pixels = layer.pixels();
    return !pixels.empty() && pixels.format().bit_depth == BitDepth::bits_8 && pixels.format().channels >= 3;
}

} // namespace

bool layer_has_movable_pixels(Layer const& layer)
{
    if (layer.kind() != LayerKind::pixel) {
        return layer_is_text(layer);
    }
    if (layer_is_smart_object(layer) && smart_object_lock_reason(layer) == "unparsed") {
        return false;
    }
    SmartFilterStack const* stack = layer.smart_filter_stack();
    if (stack != nullptr && stack->unsupported != 0) {
        return false;
    }
    return has_rgb8_pixels(layer);
}

bool move_layer_requires_smart_filter_rerender(Layer const& layer)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    return layer_is_smart_object(layer) && stack != nullptr && stack->unsupported == 0;
}

bool pixel_layer_contains_document_point(Layer const& layer, QPoint point, bool test_coverage)
{
    if (!layer.visible() || layer.opacity() <= 0.0f || layer.kind() != LayerKind::pixel || !has_rgb8_pixels(layer)) {
        return false;
    }
    Rect const bounds = layer.bounds();
    if (!bounds.contains(point.x(), point.y())) {
        return false;
    }
    PixelBuffer const& pixels = layer.pixels();
    int const local_x = point.x() - bounds.x;
    int const local_y = point.y() - bounds.y;
    if (local_x < 0 || local_y < 0 || local_x >= pixels.width() || local_y >= pixels.height()) {
        return false;
    }
    if (!test_coverage) {
        return true;
    }
    int const pixel_alpha = pixels.format().channels >= 4 ? pixels.pixel(local_x, local_y)[3] : 255;
    int const mask_alpha = static_cast<int>(std::lround(layer_mask_alpha_at(layer, point.x(), point.y()) * 255.0f));
    return std::min(pixel_alpha, mask_alpha) > 7;
}

bool move_layer_contains_document_point(Layer const& layer, QPoint point)
{
    if (!layer.visible() || layer.opacity() <= 0.0f || !layer_has_movable_pixels(layer)) {
        return false;
    }
    if (layer_is_text(layer)) {
        return layer.bounds().contains(point.x(), point.y());
    }
    return pixel_layer_contains_document_point(layer, point, true);
}

std::optional<QRect> opaque_pixel_local_rect(Layer const& layer)
{
    if (!has_rgb8_pixels(layer)) {
        return std::nullopt;
    }
    std::optional<Rect> const local = visible_alpha_local_bounds(layer);
    if (!local || local->empty()) {
        return std::nullopt;
    }
    return to_qrect(*local);
}

std::optional<Rect> move_layer_outline_bounds(Layer const& layer)
{
    if (!layer_has_movable_pixels(layer)) {
        return std::nullopt;
    }
    if (layer_is_text(layer)) {
        Rect const bounds = layer.bounds();
        return bounds.empty() ? std::nullopt : std::optional<Rect>(bounds);
    }
    if (!has_rgb8_pixels(layer)) {
        return std::nullopt;
    }
    std::optional<Rect> local = visible_alpha_local_bounds(layer);
    if (!local || local->empty()) {
        return std::nullopt;
    }
    local->x += layer.bounds().x;
    local->y += layer.bounds().y;
    return local;
}

} // namespace velmor::ui
