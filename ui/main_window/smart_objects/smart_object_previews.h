#pragma once

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_placement.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "core/warp/smart_object_warp.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>
#include <QString>

#include <optional>

namespace velmor {
class Document;
class Layer;
} // namespace velmor

namespace velmor::ui {

// A source picture placed on the canvas: straight RGBA8888, transparent where
// the source does not reach; `bounds` is where its top-left pixel lies and
// has the picture's size.
struct SmartObjectImage {
    QImage image;
    Rect bounds;
};

// The same as layer pixels (RGBA8).
struct SmartObjectRaster {
    PixelBuffer pixels{0, 0, PixelFormat::rgba8()};
    Rect bounds;
};

// A smart-object layer's rendering before and after its smart filters.
// Without a stack the second pair is the first, sharing its bytes.
struct SmartObjectLayerPreview {
    PixelBuffer unfiltered_pixels{0, 0, PixelFormat::rgba8()};
    Rect unfiltered_bounds;
    PixelBuffer pixels{0, 0, PixelFormat::rgba8()};
    Rect bounds;
};

// The picture mapped onto the placement's four corners (projectively), or
// bent through the warp's mesh when it has points. None for a null or empty
// picture or a placement (or mesh) that cannot be mapped.
std::optional<SmartObjectImage> render_smart_object_pixels(QImage const& picture,
    SmartObjectPlacement const& placement, std::optional<SmartObjectWarp> const& warp,
    TransformInterpolation interpolation);
std::optional<SmartObjectImage> render_smart_object_pixels(
    QImage const& picture, SmartObjectPlacement const& placement, TransformInterpolation interpolation);

// The layer's contents placed as it shows them, before smart filters. None
// for a layer that is not a smart object, one that only keeps another
// program's rendering (any lock reason but the linked one), a missing
// placement or source, or contents that do not decode. `document_folder` is
// the folder of the document's file (empty when never saved), against which
// linked files are found.
std::optional<SmartObjectRaster> render_smart_object_unfiltered_layer_preview(Document const& document,
    Layer const& layer, TransformInterpolation interpolation, QString const& document_folder);

// As above, then through `stack` (the layer's own when null).
std::optional<SmartObjectLayerPreview> render_smart_object_layer_preview(Document const& document,
    Layer const& layer, TransformInterpolation interpolation, SmartFilterStack const* stack,
    QString const& document_folder);

// A picture that is not yet the layer's source, placed and filtered through
// `stack` (none when null) over `canvas`.
std::optional<SmartObjectLayerPreview> render_smart_object_image_preview(QImage const& picture,
    SmartObjectPlacement const& placement, std::optional<SmartObjectWarp> const& warp,
    TransformInterpolation interpolation, SmartFilterStack const* stack, Rect canvas);

// Puts the preview into the layer, all or nothing: a layer with smart filters
// needs its placed-layer id and either a freshly authored effects record
// (`author_effects`) or an intact one already stored; only when that holds
// are the store, the pixels, the bounds and the raster status written.
bool install_smart_object_layer_preview(
    Document& document, Layer& layer, SmartObjectLayerPreview preview, bool author_effects);

// Renders the layer from its contents and installs the result; false (the
// layer untouched) when the contents render to nothing while the layer shows
// something, since a stored picture is never replaced by an empty one.
bool refresh_smart_object_layer_preview(Document& document, Layer& layer, TransformInterpolation interpolation,
    bool author_effects, QString const& document_folder);

} // namespace velmor::ui
