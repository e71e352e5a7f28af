/*
 * Draws a smart object's picture at its place on the canvas and puts the result into its layer.
 * The contents are decoded, or recalled from a one-entry cache, then mapped through the
 * placement's corners or the warp's mesh, and finally run through the smart filters. Each step
 * hands on an optional, so one that cannot finish stops the chain before the layer is touched.
 * Installing is separate from rendering, which lets a caller obtain a preview without changing the
 * document.
 */
#include "ui/main_window/smart_objects/smart_object_previews.h"

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_source.h"
#include "core/pixels/visible_alpha.h"
#include "core/warp/warp_mesh.h"
#include "core/warp/warp_surface_grid.h"
#include "formats/psd/smart_objects/filter_effects_block.h"
#include "ui/main_window/smart_objects/kept_smart_filter_render.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QPolygonF>
#include <QTransform>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmor::ui {

namespace {

// Turns a null or zero-sized resampling result into nothing, so that callers have one form of
// failure to test.
std::optional<SmartObjectImage> placed_image(ResampledImage resampled)
{
    if (resampled.image.isNull() || resampled.image.width() < 1 || resampled.image.height() < 1) {
        return std::nullopt;
    }
    return SmartObjectImage{std::move(resampled.image), resampled.placement};
}

std::optional<SmartObjectImage> warped_pixels(QImage const& picture, SmartObjectPlacement const& placement,
    SmartObjectWarp const& warp, TransformInterpolation interpolation);

// Runs the stack over the unfiltered rendering; without one the filtered
// pair shares the unfiltered bytes.
std::optional<SmartObjectLayerPreview> filtered(
    PixelBuffer unfiltered, Rect unfiltered_bounds, SmartFilterStack const* stack, Rect canvas)
{
    SmartObjectLayerPreview preview;
    preview.unfiltered_pixels = std::move(unfiltered);
    preview.unfiltered_bounds = unfiltered_bounds;
    if (stack == nullptr) {
        preview.pixels = preview.unfiltered_pixels;
        preview.bounds = unfiltered_bounds;
        return preview;
    }
    try {
        // The filters read the pixels already moved into the preview, since the parameter has been
        // moved from by now. The filtered bounds come from the result and need not equal the
        // unfiltered ones.
        FilterRenderResult result
            = render_smart_filter_stack_kept(preview.unfiltered_pixels, unfiltered_bounds, canvas, *stack);
        preview.pixels = std::move(result.pixels);
        preview.bounds = result.bounds;
    } catch (std::exception const&) {
        return std::nullopt;
    }
    return preview;
}

// The linked reason passes because such contents can still be read from their file. Any other
// reason stops the rendering before the placement or the source is looked up.
bool renders_from_contents(Layer const& layer)
{
    if (!layer_is_smart_object(layer)) {
        return false;
    }
    std::string const lock = smart_object_lock_reason(layer);
    return lock.empty() || lock == smart_object_linked_lock_reason;
}

// The map of the picture's corners onto the placement's; none when it
// cannot be made or undone.
std::optional<QTransform> placement_transform(QImage const& picture, SmartObjectPlacement const& placement)
{
    double const w = picture.width();
    double const h = picture.height();
    // The eight numbers are x, y pairs for the top-left, top-right, bottom-right and bottom-left
    // corners, the same order as in `from`. A 100 by 50 picture with corners (10,20), (210,20),
    // (210,120) and (10,120) is doubled in size and starts at (10,20).
    auto const& t = placement.transform;
    QPolygonF const from{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    QPolygonF const onto{QPointF(t[0], t[1]), QPointF(t[2], t[3]), QPointF(t[4], t[5]), QPointF(t[6], t[7])};
    QTransform transform;
    // Four corners on one line give no usable map with an inverse, so such a placement is turned
    // down here, before anything is resampled.
    if (!QTransform::quadToQuad(from, onto, transform) || !transform.isInvertible()) {
        return std::nullopt;
    }
    return transform;
}

// Both the QImage path and the raster path take their grid from here, so a warp bends the picture
// the same way in each. The warp's points are raised to a cubic mesh and combined with the
// placement's corners and the picture's size.
std::optional<WarpSurfaceGrid> warp_grid(
    QImage const& picture, SmartObjectPlacement const& placement, SmartObjectWarp const& warp)
{
    WarpMeshGrid mesh;
    mesh.columns = warp.u_order;
    mesh.rows = warp.v_order;
    mesh.xs = warp.xs;
    mesh.ys = warp.ys;
    // Each mesh point needs one x and one y, so lists of different lengths cannot be paired.
    if (mesh.xs.size() != mesh.ys.size()) {
        return std::nullopt;
    }
    return build_warp_surface_grid(elevate_warp_mesh_to_cubic(mesh), placement.transform, picture.width(),
        picture.height(), 4.0, 128);
}

std::optional<SmartObjectImage> warped_pixels(QImage const& picture, SmartObjectPlacement const& placement,
    SmartObjectWarp const& warp, TransformInterpolation interpolation)
{
    std::optional<WarpSurfaceGrid> const grid = warp_grid(picture, placement, warp);
    if (!grid) {
        return std::nullopt;
    }
    return placed_image(resample_warped_rgba8(picture, *grid, interpolation));
}

// The same bytes as render_smart_object_pixels, resampled straight into
// layer pixels: a picture the size of a document is not copied once more.
std::optional<SmartObjectRaster> render_smart_object_raster(QImage const& picture,
    SmartObjectPlacement const& placement, std::optional<SmartObjectWarp> const& warp,
    TransformInterpolation interpolation)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
        return std::nullopt;
    }
    try {
        SmartObjectRaster raster;
        // A warp without points has no mesh to bend through, so the picture is drawn by its
        // corners alone, as if there were no warp.
        if (warp && !warp->xs.empty()) {
            std::optional<WarpSurfaceGrid> const grid = warp_grid(picture, placement, *warp);
            // A missing grid and missing bounds end in the same test. The size has to be checked
            // before the buffer is made, since the resampler writes into memory sized from it.
            std::optional<Rect> const bounds = grid ? warped_placement(*grid) : std::nullopt;
            if (!bounds || bounds->width < 1 || bounds->height < 1) {
                return std::nullopt;
            }
            raster.pixels = PixelBuffer(bounds->width, bounds->height, PixelFormat::rgba8());
            // The last argument is the length of a row in bytes and must agree with the buffer's
            // RGBA8 layout of 4 bytes a pixel: a width of 300 gives 1200.
            resample_warped_rgba8_into(picture, *grid, interpolation, *bounds, raster.pixels.data().data(),
                static_cast<std::ptrdiff_t>(bounds->width) * 4);
            raster.bounds = *bounds;
            return raster;
        }
        std::optional<QTransform> const transform = placement_transform(picture, placement);
        if (!transform) {
            return std::nullopt;
        }
        // Here the buffer is not sized beforehand as in the warped case; the call is handed
        // raster.pixels to fill and returns the bounds that belong to it.
        raster.bounds = resample_transformed_rgba8_into(picture, *transform, interpolation, raster.pixels);
        return raster;
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

// The last embedded contents rendered before smart filters, so that a
// smart-filter dialog's opening, its commit and a refresh of unchanged
// contents decode and place the picture once. Keyed by the contents' bytes
// (which are never changed in place: new contents get new bytes), held
// weakly, so freed contents can never answer for other ones at the same
// address; the rendering itself is shared with the layers and dialogs that
// use it.
class LastUnfilteredRender {
public:
    static LastUnfilteredRender& instance()
    {
        // Built on the first call, which C++ guarantees to happen once even when several threads
        // arrive together; the mutex covers the uses after that.
        static LastUnfilteredRender last;
        return last;
    }

    // Answers only when the contents, name, corners, warp and interpolation all equal those of the
    // last keep. On a mismatch the kept rendering stays, ready for a later call that does match.
    std::optional<SmartObjectRaster> find(SmartObjectSource const& source, SmartObjectPlacement const& placement,
        std::optional<SmartObjectWarp> const& warp, TransformInterpolation interpolation)
    {
        std::lock_guard const lock(mutex_);
        // The locked pointer keeps the contents alive while they are compared. Once they are gone
        // no call can match again, so the rendering is let go as well.
        SharedBytes const bytes = bytes_.lock();
        if (!bytes) {
            raster_.reset();
            return std::nullopt;
        }
        // Contents are compared by pointer, which costs the same for any size; an equal copy in
        // another buffer counts as different. The name belongs to the key because its extension
        // picks the decoder.
        if (bytes != source.data || name_ != source.name || corners_ != placement.transform || warp_ != warp
            || interpolation_ != interpolation) {
            return std::nullopt;
        }
        return raster_;
    }

    // Replaces the single entry under one lock, so find cannot pair one call's key with another
    // call's rendering. The source must hold bytes: with a null pointer the next find would take
    // the entry for expired and drop it.
    void keep(SmartObjectSource const& source, SmartObjectPlacement const& placement,
        std::optional<SmartObjectWarp> const& warp, TransformInterpolation interpolation, SmartObjectRaster raster)
    {
        std::lock_guard const lock(mutex_);
        bytes_ = source.data;
        name_ = source.name;
        corners_ = placement.transform;
        warp_ = warp;
        interpolation_ = interpolation;
        raster_ = std::move(raster);
    }

private:
    std::mutex mutex_;
    std::weak_ptr<std::vector<std::uint8_t> const> bytes_;
    std::string name_;
    decltype(SmartObjectPlacement::transform) corners_{};
    std::optional<SmartObjectWarp> warp_;
    // This starting value is never compared, since find returns early until keep has set bytes_.
    TransformInterpolation interpolation_ = TransformInterpolation::Bicubic;
    std::optional<SmartObjectRaster> raster_;
};

} // namespace

std::optional<SmartObjectImage> render_smart_object_pixels(
    QImage const& picture, SmartObjectPlacement const& placement, TransformInterpolation interpolation)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
        return std::nullopt;
    }
    std::optional<QTransform> const transform = placement_transform(picture, placement);
    if (!transform) {
        return std::nullopt;
    }
    // An exception from the resampling, such as a failed allocation, becomes an empty result and
    // does not reach the caller.
    try {
        return placed_image(resample_transformed_rgba8(picture, *transform, interpolation));
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

std::optional<SmartObjectImage> render_smart_object_pixels(QImage const& picture,
    SmartObjectPlacement const& placement, std::optional<SmartObjectWarp> const& warp,
    TransformInterpolation interpolation)
{
    if (warp && !warp->xs.empty()) {
        // The size is tested here for the mesh case only; the overload called at the end makes the
        // same test for itself.
        if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
            return std::nullopt;
        }
        try {
            return warped_pixels(picture, placement, *warp, interpolation);
        } catch (std::exception const&) {
            return std::nullopt;
        }
    }
    return render_smart_object_pixels(picture, placement, interpolation);
}

std::optional<SmartObjectRaster> render_smart_object_unfiltered_layer_preview(Document const& document,
    Layer const& layer, TransformInterpolation interpolation, QString const& document_folder)
{
    if (!renders_from_contents(layer)) {
        return std::nullopt;
    }
    std::optional<SmartObjectPlacement> const placement = smart_object_placement_from_layer(layer);
    if (!placement) {
        return std::nullopt;
    }
    SmartObjectSource const* source = document.metadata().smart_objects.find(placement->source_uuid);
    if (source == nullptr) {
        return std::nullopt;
    }
    std::optional<SmartObjectWarp> const warp = smart_object_warp_from_layer(layer);
    // Linked contents are read again every time: the file may have changed.
    bool const embedded = source->kind == SmartObjectSourceKind::embedded && source->data;
    // The same condition guards both the lookup and the keeping, because the cache is keyed by the
    // pointer to the embedded bytes.
    if (embedded) {
        if (std::optional<SmartObjectRaster> kept
            = LastUnfilteredRender::instance().find(*source, *placement, warp, interpolation)) {
            return kept;
        }
    }
    std::optional<QImage> const picture = decode_smart_object_source_image(*source, document_folder);
    if (!picture) {
        return std::nullopt;
    }
    std::optional<SmartObjectRaster> raster = render_smart_object_raster(*picture, *placement, warp, interpolation);
    // Only a finished raster is kept, so a rendering that failed is tried again on the next call.
    if (raster && embedded) {
        LastUnfilteredRender::instance().keep(*source, *placement, warp, interpolation, *raster);
    }
    return raster;
}

std::optional<SmartObjectLayerPreview> render_smart_object_layer_preview(Document const& document,
    Layer const& layer, TransformInterpolation interpolation, SmartFilterStack const* stack,
    QString const& document_folder)
{
    std::optional<SmartObjectRaster> unfiltered
        = render_smart_object_unfiltered_layer_preview(document, layer, interpolation, document_folder);
    if (!unfiltered) {
        return std::nullopt;
    }
    // A stack passed in takes the place of the layer's own, so filters can be tried before they
    // are stored. When both are null, the unfiltered pixels are used as they are.
    return filtered(std::move(unfiltered->pixels), unfiltered->bounds,
        stack != nullptr ? stack : layer.smart_filter_stack(), Rect::from_size(document.width(), document.height()));
}

std::optional<SmartObjectLayerPreview> render_smart_object_image_preview(QImage const& picture,
    SmartObjectPlacement const& placement, std::optional<SmartObjectWarp> const& warp,
    TransformInterpolation interpolation, SmartFilterStack const* stack, Rect canvas)
{
    // The cache is not consulted, since a bare picture comes without the source record that would
    // be its key.
    std::optional<SmartObjectRaster> placed = render_smart_object_raster(picture, placement, warp, interpolation);
    if (!placed) {
        return std::nullopt;
    }
    return filtered(std::move(placed->pixels), placed->bounds, stack, canvas);
}

bool install_smart_object_layer_preview(
    Document& document, Layer& layer, SmartObjectLayerPreview preview, bool author_effects)
{
    // Changes are made to a copy of the effects store, so each early return below leaves the
    // document as it was.
    SmartFilterEffectsStore effects = document.metadata().smart_filter_effects;
    if (SmartFilterStack const* stack = layer.smart_filter_stack()) {
        std::string const placed = smart_object_placed_uuid(layer);
        if (placed.empty()) {
            return false;
        }
        // A fresh record is made from the unfiltered pixels and the stack's mask, not from the
        // filtered result, and is filed under the layer's placed id. Failing to make it or to file
        // it gives up the whole install.
        if (author_effects) {
            std::optional<SmartFilterEffectsRecord> record
                = psd::author_filter_effects_record(placed, Rect::from_size(document.width(), document.height()),
                    preview.unfiltered_pixels, preview.unfiltered_bounds, stack->mask);
            if (!record || !effects.upsert_authored(std::move(*record))) {
                return false;
            }
        } else {
            // Without authoring, the record already filed under the placed id has to serve, so it
            // must exist, be decoded and be unique.
            SmartFilterEffectsRecord const* record = effects.find_unique(placed);
            if (record == nullptr || !record->decoded || !record->unique) {
                return false;
            }
        }
    }
    // All conditions have been checked by this point, so the writing starts here. For a layer
    // without smart filters the store goes back unchanged.
    document.metadata().smart_filter_effects = std::move(effects);
    layer.set_pixels(std::move(preview.pixels));
    layer.set_bounds(preview.bounds);
    layer.metadata()[smart_object_raster_status_key] = "velmor_raster";
    return true;
}

bool refresh_smart_object_layer_preview(Document& document, Layer& layer, TransformInterpolation interpolation,
    bool author_effects, QString const& document_folder)
{
    // The null stack selects the layer's own filters.
    std::optional<SmartObjectLayerPreview> preview
        = render_smart_object_layer_preview(document, layer, interpolation, nullptr, document_folder);
    // Contents that render to nothing while the layer shows something were
    // not drawn as their program drew them: the stored picture stays.
    if (!preview || (!visible_alpha_local_bounds(preview->unfiltered_pixels) && visible_alpha_local_bounds(layer))) {
        // The test looks at the unfiltered pixels, so filters that hide a picture completely do
        // not count as a failed drawing. A layer that is itself fully transparent accepts an empty
        // rendering.
        return false;
    }
    return install_smart_object_layer_preview(document, layer, std::move(*preview), author_effects);
}

} // namespace velmor::ui
