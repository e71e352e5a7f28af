/*
 * Bends one layer through a mesh of control points: a session is opened on a pixel layer or smart
 * object, previewed as handles are dragged, and baked into the layer on commit. The mesh lives in
 * the source's own coordinates and a homography, the placement, carries it into the document, so
 * moving or scaling the layer changes the placement and leaves the mesh alone. The running session
 * is held in warp_, and the document's layer stays untouched until the commit. Switching to free
 * transform parks the mesh in pending_warp_; from there it is either resumed or committed together
 * with the free transform's matrix. Both commits meet in commit_baked_warp, which takes the undo
 * step.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "core/model/vector_layer_records.h"
#include "core/warp/homography.h"
#include "core/warp/smart_object_warp.h"
#include "core/warp/warp_mesh.h"
#include "core/warp/warp_styles.h"
#include "core/warp/warp_surface_grid.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/move/move_layer_tests.h"
#include "ui/canvas/transform/linked_mask_resampling.h"
#include "ui/canvas/transform/smart_object_transform_refusals.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Side of the square that catches the mouse, in widget pixels. It reaches 7 pixels each way from a
// handle's centre, past the 4 of the largest drawn handle.
constexpr double warp_handle_hit_size = 14.0;

struct MeshBounds {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

// Bounding box of the control points, in mesh coordinates. An empty mesh gives a box of zeros, as
// minmax_element would otherwise return end iterators that must not be read.
MeshBounds mesh_bounds(WarpMeshGrid const& mesh)
{
    MeshBounds b;
    if (mesh.xs.empty() || mesh.ys.empty()) {
        return b;
    }
    auto const [min_x, max_x] = std::minmax_element(mesh.xs.begin(), mesh.xs.end());
    auto const [min_y, max_y] = std::minmax_element(mesh.ys.begin(), mesh.ys.end());
    return MeshBounds{*min_x, *min_y, *max_x, *max_y};
}

// Carries the corners of the mesh's bounding box into the document, clockwise from the top left as
// x, y pairs. A mesh spanning 100 by 50 from the origin, placed by a shift of (10, 20), gives 10,
// 20, 110, 20, 110, 70, 10, 70.
Quadrilateral placed_quad(WarpMeshGrid const& mesh, Homography const& placement)
{
    MeshBounds const b = mesh_bounds(mesh);
    Quadrilateral quad{};
    double const corners[4][2] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    for (int i = 0; i < 4; ++i) {
        auto const [x, y] = apply_homography(placement, corners[i][0], corners[i][1]);
        quad[static_cast<std::size_t>(2 * i)] = x;
        quad[static_cast<std::size_t>(2 * i + 1)] = y;
    }
    return quad;
}

Homography homography_from_transform(QTransform const& t)
{
    // Qt multiplies row vectors, so x' = m11 * x + m21 * y + dx. The matrix here is row by row for
    // column vectors, which is why m21 and m12 change places. The last row is fixed: the affine
    // terms are carried over.
    return {t.m11(), t.m21(), t.dx(), t.m12(), t.m22(), t.dy(), 0, 0, 1};
}

// Compares within a small tolerance, so that rounding left by a free transform that moved nothing
// is not taken for a change and folded into the placement.
bool is_identity(Homography const& h)
{
    Homography const identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (std::size_t i = 0; i < 9; ++i) {
        if (std::abs(h[i] - identity[i]) > 0.000000001) {
            return false;
        }
    }
    return true;
}

// Row-by-row product a * b, which applies b first and then a. The order matters to the callers:
// multiplied(a, placement) puts the mesh into the document and then applies the free transform
// there.
Homography multiplied(Homography const& a, Homography const& b)
{
    Homography out{};
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (std::size_t k = 0; k < 3; ++k) {
                sum += a[3 * r + k] * b[3 * k + c];
            }
            out[3 * r + c] = sum;
        }
    }
    return out;
}

// The layer's pixels through the mesh at bake quality (a sample about every
// 4 document pixels, at most 128 cells an axis).
ResampledImage baked_warp_image(WarpMeshGrid const& mesh, Homography const& placement, QImage const& source,
    TransformInterpolation interpolation)
{
    std::optional<WarpSurfaceGrid> const grid
        = build_warp_surface_grid(mesh, placed_quad(mesh, placement), source.width(), source.height(), 4, 128);
    if (!grid) {
        // An empty image is how failure is reported here; callers must pass the result through
        // usable before touching a layer.
        return {};
    }
    return resample_warped_rgba8(source, *grid, interpolation);
}

// Tells whether a resampled result can go into a layer. Its image has to match its placement in
// size, because the two become the layer's pixels and bounds.
bool usable(ResampledImage const& warped)
{
    return !warped.image.isNull() && warped.image.width() >= 1 && warped.image.height() >= 1
        && warped.image.width() == warped.placement.width && warped.image.height() == warped.placement.height;
}

// The layer's linked mask through the same mesh as its pixels, at bake
// quality; none when the mask stays where it is (no mask source) or the
// warp gives nothing.
std::optional<LayerMask> baked_warp_mask(Layer const& layer, QImage const& mask_source, WarpMeshGrid const& mesh,
    Homography const& placement, TransformInterpolation interpolation)
{
    if (mask_source.isNull() || !layer.mask()) {
        return std::nullopt;
    }
    // The mask takes the same mesh, placement and sampling limits as the pixels. Its source must
    // therefore cover the same area as the pixel source, or the two would bend apart.
    ResampledImage const warped = baked_warp_image(mesh, placement, mask_source, interpolation);
    if (!usable(warped)) {
        return std::nullopt;
    }
    return mask_from_resampled(warped, *layer.mask());
}

} // namespace

Quadrilateral CanvasWidget::warp_document_quad() const
{
    return placed_quad(warp_.mesh, warp_.placement);
}

// Opens a warp session on the layer and returns whether one is running. The source, mesh and
// placement are gathered in locals, and warp_ and free_transform_ are replaced only after the last
// check has passed, so a refusal on the way leaves a running free transform as it was.
bool CanvasWidget::begin_warp_transform()
{
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable while editing a Smart Filter mask"));
        return false;
    }
    if (warp_.active) {
        return true;
    }
    // A warp parked under the free transform is taken up again with its own mesh and source;
    // starting afresh would lose the mesh.
    if (free_transform_.active && pending_warp_.present) {
        return resume_pending_warp_session();
    }
    Layer* layer = nullptr;
    if (document_ != nullptr) {
        // A running free transform decides the layer, then a single selected layer with movable
        // pixels. Failing those, the active layer is used if it is a pixel layer, which also
        // covers several layers being selected.
        if (free_transform_.active && free_transform_.layer_id) {
            layer = document_->find_layer(*free_transform_.layer_id);
        } else if (selected_layer_ids_.size() == 1) {
            Layer* selected = document_->find_layer(selected_layer_ids_.front());
            layer = selected != nullptr && layer_has_movable_pixels(*selected) ? selected : nullptr;
        }
        if (layer == nullptr) {
            Layer* active = active_layer();
            layer = active != nullptr && active->kind() == LayerKind::pixel ? active : nullptr;
        }
    }
    if (layer == nullptr || !layer_has_movable_pixels(*layer)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select an editable pixel layer to warp"));
        return false;
    }
    if (layer_effectively_locks_position(*layer)) {
        show_layer_position_locked_message();
        return false;
    }
    if (layer_is_text(*layer)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", 
            "Text layers use Warp Text (the Type tool's Warp... button). For a custom mesh, convert to a "
            "smart object or rasterize first."));
        return false;
    }
    bool const smart_object = layer_is_smart_object(*layer);
    if (smart_object_is_preview_only(*layer)) {
        show_status(
            QCoreApplication::translate("velmor::ui::CanvasWidget", "This smart object is preview-only and can't be warped. Rasterize the layer first."));
        return false;
    }
    QImage source;
    QImage mask_source;
    double source_width = 0.0;
    double source_height = 0.0;
    WarpMeshGrid mesh;
    Homography placement{};
    if (smart_object) {
        // The warp bends the smart object's own contents, not its rendering,
        // so its source is decoded and placed where the layer shows it.
        std::optional<SmartObjectPlacement> const placed = smart_object_placement_from_layer(*layer);
        SmartObjectSource const* stored
            = document_->metadata().smart_objects.find(smart_object_source_uuid(*layer));
        std::optional<QImage> decoded;
        if (placed && stored != nullptr) {
            // A linked source is read from its file, whose absence or
            // failure is said as such rather than as undecodable contents.
            DecodedSmartObjectSource const contents = decode_smart_object_source(*stored, document_folder());
            if (contents.problem != SmartObjectSourceProblem::none
                && contents.problem != SmartObjectSourceProblem::undecodable) {
                show_status(smart_object_source_problem_message(contents.problem, *stored, contents.linked_path));
                return false;
            }
            decoded = contents.image;
        }
        if (!decoded || decoded->isNull()) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This smart object's contents can't be decoded for warping"));
            return false;
        }
        source = *decoded;
        // The mesh is measured in the placed size where one is recorded, which need not be the
        // decoded image's size in pixels. The two are kept apart throughout: source_width scales
        // the mesh, source.width() the sampling.
        source_width = placed->width > 0 ? placed->width : source.width();
        source_height = placed->height > 0 ? placed->height : source.height();
        std::optional<SmartObjectWarp> const existing = smart_object_warp_from_layer(*layer);
        // A warp already stored on the layer is taken up again, so that a second warp edits the
        // first mesh instead of bending a flat one. Point lists that are empty or differ in length
        // are passed over.
        if (existing && !existing->xs.empty() && existing->xs.size() == existing->ys.size()) {
            WarpMeshGrid stored_mesh;
            stored_mesh.columns = existing->u_order;
            stored_mesh.rows = existing->v_order;
            stored_mesh.xs = existing->xs;
            stored_mesh.ys = existing->ys;
            mesh = elevate_warp_mesh_to_cubic(stored_mesh);
            // The stored warp's own rectangle outranks the placed size, since its mesh points were
            // written in those units. An empty or reversed side keeps the size found above.
            if (existing->right - existing->left > 0) {
                source_width = existing->right - existing->left;
            }
            if (existing->bottom - existing->top > 0) {
                source_height = existing->bottom - existing->top;
            }
        }
        // With no stored mesh to go on from, the warp starts flat: a four by four mesh over the
        // whole source, which bends nothing until a handle moves.
        if (mesh.xs.empty()) {
            mesh = identity_warp_mesh(0, 0, source_width, source_height, 4, 4);
        }
        MeshBounds const b = mesh_bounds(mesh);
        // The counterpart of placed_quad: it finds the homography that carries the mesh's bounding
        // box onto the quadrilateral stored with the smart object. A box or quadrilateral that
        // allows none ends the attempt without a message.
        std::optional<Homography> const onto = homography_from_rect_to_quad(b.x0, b.y0, b.x1, b.y1, placed->transform);
        if (!onto) {
            return false;
        }
        placement = *onto;
        if (layer_mask_follows_pixels(*layer)) {
            // The contents are the warp's source: the mask is taken through
            // the mesh where the contents now show, so that it bends with them.
            std::optional<WarpSurfaceGrid> const shown = build_warp_surface_grid(
                mesh, placed_quad(mesh, placement), source.width(), source.height(), 4, 128);
            // Without a grid the mask source stays null, and baked_warp_mask then leaves the mask
            // where it is.
            if (shown) {
                try {
                    mask_source = mask_source_through_grid(*layer->mask(), *shown, source.width(), source.height());
                } catch (std::bad_alloc const&) {
                    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget",
                        "There is not enough memory to transform the layer; the layer was left unchanged."));
                    return false;
                }
            }
        }
    } else {
        source = qimage_from_pixel_buffer(layer->pixels()).convertToFormat(QImage::Format_RGBA8888);
        if (source.isNull() || source.width() < 1 || source.height() < 1) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer has no pixels to warp"));
            return false;
        }
        source_width = source.width();
        source_height = source.height();
        mesh = identity_warp_mesh(0, 0, source_width, source_height, 4, 4);
        // A pixel layer's mesh starts at (0, 0) in the layer's own pixels, so the placement is a
        // plain shift by its bounds. In a layer at (30, 40), mesh point (5, 5) shows at document
        // point (35, 45).
        placement = {1, 0, static_cast<double>(layer->bounds().x), 0, 1, static_cast<double>(layer->bounds().y), 0, 0, 1};
        if (layer_mask_follows_pixels(*layer)) {
            // The mask over the pixels' own area goes through the same mesh.
            try {
                // The rectangle has the source's size, so one grid fits both the pixels and their
                // mask.
                mask_source = mask_resampling_source(
                    *layer->mask(), Rect{layer->bounds().x, layer->bounds().y, source.width(), source.height()});
            } catch (std::bad_alloc const&) {
                show_status(QCoreApplication::translate(
                    "velmor::ui::CanvasWidget", "There is not enough memory to transform the layer; the layer was left unchanged."));
                return false;
            }
        }
    }
    bool folded = false;
    // A free transform in progress is carried into the warp by way of the placement. With the
    // layer at x = 10 and a scaling by 2 about the origin, source x = 5 goes to 15 and then to 30.
    // It has to be read here, before the session is reset below.
    if (free_transform_.active) {
        Homography const a = homography_from_transform(free_transform_document_transform());
        if (!is_identity(a)) {
            placement = multiplied(a, placement);
            // Remembered because the mesh itself is still unmoved: the commit would otherwise take
            // the session for unchanged and drop the free transform.
            folded = true;
        }
    }
    // Dragging a handle needs the way back from document to mesh. A placement that flattens the
    // layer to a line has no inverse, so no session is opened on it.
    std::optional<Homography> const inverse = invert_homography(placement);
    if (!inverse) {
        return false;
    }
    std::uint64_t const id = layer->id();
    reset_free_transform_session_state();
    reset_warp_state();
    WarpState& w = warp_;
    w.active = true;
    w.layer_id = id;
    w.is_smart_object = smart_object;
    w.source_width = source_width;
    w.source_height = source_height;
    // start_mesh stays as it is for the whole session; the commit and the switch to free transform
    // compare against it to see whether anything was bent.
    w.mesh = w.start_mesh = mesh;
    w.placement = placement;
    w.inverse_placement = *inverse;
    w.source_image = source.convertToFormat(QImage::Format_RGBA8888);
    w.mask_source = mask_source;
    w.free_transform_folded = folded;
    show_warp_opened();
    return true;
}

// The last step of opening a session, shared by a new and a resumed warp. warp_ must be filled in
// beforehand, since the preview is built from it here.
void CanvasWidget::show_warp_opened()
{
    move_.transform_controls_layer.reset();
    prepare_warp_source();
    setCursor(Qt::ArrowCursor);
    update();
    notify_transform_controls_changed();
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Drag the warp grid handles. Enter applies, Esc cancels."));
}

void CanvasWidget::prepare_warp_source()
{
    WarpState& w = warp_;
    if (!w.active || !w.layer_id || w.source_image.isNull() || document_ == nullptr) {
        return;
    }
    // Rendered once a session: the document does not change while the warp runs, so the background
    // holds until reset_warp_state drops it. The renderer is set up first because it also serves
    // every preview that follows.
    if (w.background_image.isNull()) {
        // The background comes from a render with the layer hidden, never
        // from hiding it in the user's document; it continues from the
        // layers beneath, kept for the previews. Both keep alpha, to be shown
        // over the checkerboard as the document is.
        w.preview_render = LayerSubstitutionRender(*document_, *w.layer_id, true);
        w.background_image = w.preview_render.render_with_layer_hidden(*document_);
    }
    refresh_warp_preview_cache();
}

// Ends the session by replacing its whole state, images and preview buffers included. A warp
// parked in pending_warp_ is not touched and has to be cleared on its own.
void CanvasWidget::reset_warp_state()
{
    warp_ = WarpState{};
}

void CanvasWidget::clear_pending_warp()
{
    pending_warp_ = PendingWarp{};
}

// Rebuilds the preview after the mesh or the placement changed. Its grid is coarser than the
// bake's to keep dragging quick: along an edge of 800 document pixels it asks for about 50 cells
// (800 / 16), where the bake would want 200 (800 / 4) and stops at 128.
void CanvasWidget::refresh_warp_preview_cache()
{
    WarpState& w = warp_;
    std::optional<WarpSurfaceGrid> const grid = w.active && w.layer_id && !w.source_image.isNull() && document_ != nullptr
        ? build_warp_surface_grid(w.mesh, warp_document_quad(), w.source_image.width(), w.source_image.height(), 16, 64)
        : std::nullopt;
    std::optional<Rect> const placement = grid ? warped_placement(*grid) : std::nullopt;
    // A mesh that gives no grid or no area clears the preview, and draw_warp_image then falls back
    // to the background, with the layer hidden.
    if (!placement) {
        w.preview_image = QImage();
        w.preview_pixels = PixelBuffer();
        return;
    }
    // Resampled straight into the layer pixels the render substitutes, and
    // drawn over the layers beneath kept since the warp began: the bytes of
    // resampling to an image and rendering the whole document with it. Both
    // buffers are the last step's when the size holds, so a drag step writes
    // into warm pages instead of a hundred fresh megabytes.
    PixelBuffer& pixels = w.preview_pixels;
    if (pixels.width() != placement->width || pixels.height() != placement->height
        || pixels.format() != PixelFormat::rgba8()) {
        // The old buffer is let go before the new one is made, so that two large buffers are not
        // held at once.
        pixels = PixelBuffer();
        pixels = PixelBuffer(placement->width, placement->height, PixelFormat::rgba8());
    }
    resample_warped_rgba8_into(w.source_image, *grid, transform_interpolation_, *placement, pixels.data().data(),
        static_cast<std::ptrdiff_t>(pixels.stride_bytes()));
    // A linked mask is shown where the commit will put it, from a copy of
    // the document.
    Layer const* layer = document_->find_layer(*w.layer_id);
    // A disabled mask is left out of the preview but not out of the commit, where baked_warp_mask
    // bends it all the same.
    if (!w.mask_source.isNull() && layer != nullptr && layer->mask() && !layer->mask()->disabled) {
        ResampledImage const mask = resample_warped_rgba8(w.mask_source, *grid, transform_interpolation_);
        if (usable(mask)) {
            w.preview_render.render_rgba8888_into(
                document_with_layer_mask(*document_, *w.layer_id, mask_from_resampled(mask, *layer->mask())), pixels,
                *placement, w.preview_image);
            return;
        }
    }
    // Reached with no mask to bend, or when its resampling gave nothing usable; the document is
    // then rendered with the mask it has.
    w.preview_render.render_rgba8888_into(*document_, pixels, *placement, w.preview_image);
}

// Applies a running warp and does nothing without one. The session can still be open afterwards,
// since the commit keeps it when the warped image could not be made.
void CanvasWidget::finish_warp_transform()
{
    if (warp_.active) {
        commit_warp_transform();
    }
}

void CanvasWidget::cancel_warp_transform()
{
    if (!warp_.active) {
        return;
    }
    // Dropping the state is all the undoing needed, as the session has not written to the
    // document. A free transform folded in at the start is given up along with the warp. It comes
    // before the framing below because the Move tool's box is withheld while warp_.active is set.
    reset_warp_state();
    update_tool_cursor();
    update();
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Warp Transform cancelled"));
    frame_move_transform_controls_target(); // the Move tool takes its layer up again
    notify_transform_controls_changed();
}

// Writes the warped pixels into the layer and, for a smart object, also the mesh and its place, so
// that the warp can be edited again. Returns whether the layer ended up complete. bounds is
// written only when there is a new rectangle, so callers start it off with the old one.
bool CanvasWidget::bake_warp_into_layer(Layer& layer, WarpMeshGrid const& mesh, Homography const& placement,
    double source_width, double source_height, ResampledImage const& warped, bool is_smart_object, Rect& bounds)
{
    std::uint64_t const id = layer.id();
    // Asked before the pixels and metadata below are replaced, so that the answer describes the
    // layer as it was found.
    bool const rerender_required = move_layer_requires_smart_filter_rerender(layer);
    bool const produced = usable(warped);
    if (produced) {
        layer.set_pixels(pixels_from_image_rgba(warped.image));
        layer.set_bounds(warped.placement);
        bounds = warped.placement;
    }
    if (!is_smart_object) {
        return produced;
    }
    SmartObjectWarp stored;
    // The mesh is always stored as a custom one, even if it came from a style preset: what counts
    // on reopening is its points, not the preset's name.
    stored.style = "warpCustom";
    stored.orientation = "Hrzn";
    // The rectangle records the units of the mesh points, starting at zero. begin_warp_transform
    // takes the source size back from right - left and bottom - top.
    stored.top = 0;
    stored.left = 0;
    stored.bottom = source_height;
    stored.right = source_width;
    stored.u_order = mesh.columns;
    stored.v_order = mesh.rows;
    stored.xs = mesh.xs;
    stored.ys = mesh.ys;
    layer.metadata()[smart_object_warp_key] = serialize_smart_object_warp(stored);
    if (std::optional<SmartObjectPlacement> placed = smart_object_placement_from_layer(layer)) {
        // The quadrilateral follows the bounding box of the bent mesh, as begin_warp_transform
        // expects. If a drag widens a mesh from 0..100 to 0..120 under a shift of 10, the
        // quadrilateral goes from 10..110 to 10..130; reopening maps 0..120 onto 10..130 and finds
        // the same shift.
        placed->transform = placed_quad(mesh, placement);
        store_smart_object_placement(layer, *placed);
    }
    mark_layer_smart_object_block_dirty(layer);
    layer.metadata()[smart_object_raster_status_key] = "velmor_raster";
    // Given the chance, the smart object is rendered anew from its contents, and the warp just
    // stored has to be on the layer by then. The layer is looked up by id afterwards, because the
    // reference may no longer be good.
    if (smart_object_transform_render_callback_ && smart_object_transform_render_callback_(id)) {
        if (Layer const* rendered = document_ != nullptr ? document_->find_layer(id) : nullptr) {
            bounds = rendered->bounds();
        }
        return true;
    }
    // Without a re-render the pixels set above stand, which is enough unless the layer has smart
    // filters that had to be run again.
    return !rerender_required;
}

// Applies the warp and closes the session. It ends in one of four ways: cancelled when the layer
// is gone, closed without an undo step when nothing changed, left open when the warped image
// fails, or baked into the layer.
void CanvasWidget::commit_warp_transform()
{
    WarpState& w = warp_;
    if (!w.active) {
        return;
    }
    Layer* layer = document_ != nullptr && w.layer_id ? document_->find_layer(*w.layer_id) : nullptr;
    if (layer == nullptr || w.source_image.isNull()) {
        cancel_warp_transform();
        return;
    }
    Rect const old_bounds = layer->bounds();
    QRect const old_rect(old_bounds.x, old_bounds.y, old_bounds.width, old_bounds.height);
    // Both tests are needed: an unmoved mesh still has something to apply if a free transform was
    // folded into its placement.
    if (!w.free_transform_folded && w.mesh == w.start_mesh) {
        reset_warp_state();
        update_tool_cursor();
        document_changed(old_rect);
        update();
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Warp Transform cancelled"));
        frame_move_transform_controls_target(); // the Move tool takes its layer up again
        notify_transform_controls_changed();
        return;
    }
    ResampledImage const warped = baked_warp_image(w.mesh, w.placement, w.source_image, transform_interpolation_);
    if (!usable(warped)) {
        // Nothing is changed and no undo step taken for a warp that could
        // not be made, so the layer is never emptied.
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The warped layer could not be made; the layer was left unchanged."));
        // warp_ stays active here, so the mesh is not lost and the handles can be dragged on or
        // the warp cancelled.
        return;
    }
    Rect bounds = old_bounds;
    // The mask is baked while the arguments are made up, before the call changes the layer it is
    // read from.
    bool const failed = !commit_baked_warp(*layer, w.mesh, w.placement, w.source_width, w.source_height, warped,
        w.is_smart_object, bounds,
        baked_warp_mask(*layer, w.mask_source, w.mesh, w.placement, transform_interpolation_));
    // This has to wait until the commit is done, as the mesh and placement were passed to it by
    // reference out of warp_.
    reset_warp_state();
    update_tool_cursor();
    document_changed(old_rect.united(QRect(bounds.x, bounds.y, bounds.width, bounds.height)));
    // The grid's handles and control points reach past the layer's old and
    // new rectangles: the whole view is drawn again without them.
    update();
    show_status(failed ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Could not rebuild the Smart Filter preview and cache")
                       : QCoreApplication::translate("velmor::ui::CanvasWidget", "Warped layer"));
    frame_move_transform_controls_target(); // the Move tool takes its layer up again
    notify_transform_controls_changed();
}

// Puts a baked warp into the document as one undoable edit, for the warp commit and for the free
// transform that carries a pending warp. warped must have passed usable, and bounds must come in
// holding the layer's old rectangle; it goes out holding the area to repaint. Returns false when
// the edit failed and was handed back with its backup.
bool CanvasWidget::commit_baked_warp(Layer& layer, WarpMeshGrid const& mesh, Homography const& placement,
    double source_width, double source_height, ResampledImage const& warped, bool is_smart_object, Rect& bounds,
    std::optional<LayerMask> carried_mask)
{
    Rect const old_bounds = layer.bounds();
    std::optional<Document> backup;
    // Smart filters may fail to render after the layer has changed, so the whole document is
    // copied first to have something to go back to. Other layers announce the edit before the
    // first change instead.
    if (move_layer_requires_smart_filter_rerender(layer)) {
        backup = *document_;
    } else if (before_edit_callback_) {
        before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "Warp Transform"));
    }
    std::uint64_t const id = layer.id();
    // The sizes are checked because they divide below. A path point at x = 60, in a layer at x =
    // 10 with a source 100 wide, is evaluated at 0.5 across the mesh and then placed in the
    // document like the pixels.
    if (!is_smart_object && layer_vector_paths_follow_pixels(layer) && usable(warped) && source_width > 0
        && source_height > 0) {
        // The pixels' own area went through the mesh from where the layer
        // stood: a shape's path and a linked vector mask follow point by point.
        map_layer_vector_paths(
            layer,
            [&](double x, double y) {
                WarpPoint const bent = evaluate_warp_mesh(
                    mesh, (x - old_bounds.x) / source_width, (y - old_bounds.y) / source_height);
                return apply_homography(placement, bent.first, bent.second);
            },
            document_->width(), document_->height());
    }
    bool const baked
        = bake_warp_into_layer(layer, mesh, placement, source_width, source_height, warped, is_smart_object, bounds);
    // A smart object's re-render may have rebuilt the layer: it is found again.
    if (Layer* after = baked && carried_mask ? document_->find_layer(id) : nullptr) {
        after->set_mask(std::move(*carried_mask));
    }
    // A failed bake counts as a failure only where a backup was taken, that is where smart filters
    // had to be run again.
    bool const failed = !baked && backup.has_value();
    finish_guarded_layer_edit(std::move(backup), failed, QCoreApplication::translate("velmor::ui::CanvasWidget", "Warp Transform"));
    if (failed) {
        // The layer's new rectangle no longer holds after a failure, so the caller is given the
        // old one to repaint.
        bounds = old_bounds;
    }
    return !failed;
}

// Hands the layer from the warp to a free transform without touching the document. An unchanged
// warp is simply closed and a free transform opened on the layer; otherwise the mesh is parked in
// pending_warp_ and the free transform gets the warped picture to work on. On false no free
// transform was opened.
bool CanvasWidget::switch_warp_to_free_transform()
{
    WarpState& w = warp_;
    if (!w.active) {
        return false;
    }
    Layer* layer = document_ != nullptr && w.layer_id ? document_->find_layer(*w.layer_id) : nullptr;
    if (layer == nullptr) {
        cancel_warp_transform();
        return false;
    }
    if (!w.free_transform_folded && w.mesh == w.start_mesh) {
        reset_warp_state();
        bool const opened = begin_free_transform();
        if (!opened) {
            update_tool_cursor();
            update();
            notify_transform_controls_changed();
        }
        return opened;
    }
    ResampledImage const warped = baked_warp_image(w.mesh, w.placement, w.source_image, transform_interpolation_);
    // Nothing has been given up so far, so the warp session goes on as it was.
    if (!usable(warped)) {
        return false;
    }
    PendingWarp& pending = pending_warp_;
    pending.present = true;
    // Marks that there is a warp to apply even if the free transform then does nothing;
    // resume_pending_warp_session passes it on as free_transform_folded.
    pending.changed = true;
    pending.is_smart_object = w.is_smart_object;
    pending.mesh = w.mesh;
    pending.start_mesh = w.start_mesh;
    pending.placement = w.placement;
    pending.source_width = w.source_width;
    pending.source_height = w.source_height;
    pending.style = w.style;
    pending.style_value = w.style_value;
    // The unwarped source is parked, not the picture shown meanwhile, so that a later bake starts
    // from the original pixels.
    pending.source_image = w.source_image;
    pending.mask_source = w.mask_source;
    // The free transform goes on from the warped mask as from the warped pixels.
    QImage warped_mask_source;
    if (std::optional<LayerMask> const warped_mask
        = baked_warp_mask(*layer, w.mask_source, w.mesh, w.placement, transform_interpolation_)) {
        warped_mask_source = mask_resampling_source(*warped_mask, warped.placement);
    }
    // Copied out because the reset on the next line clears the id in warp_.
    std::uint64_t const id = *w.layer_id;
    reset_warp_state();

    // The free transform works on the warped picture; the pending warp keeps
    // its own source so the final commit resamples only once.
    reset_free_transform_session_state();
    FreeTransformState& f = free_transform_;
    f.active = true;
    f.layer_id = id;
    Rect const p = warped.placement;
    // Source rectangle, box and drag start are all the same at first: the free transform begins
    // with nothing moved, and what it does later is counted from the warped picture's place.
    f.source_rect = f.box = f.drag_start_box = QRectF(p.x, p.y, p.width, p.height);
    f.source_origin = QPointF(p.x, p.y);
    f.opaque_rect = QRect(0, 0, warped.image.width(), warped.image.height());
    f.source_image = warped.image;
    f.mask_source = warped_mask_source;
    f.needs_composited_preview = free_transform_needs_composited_preview(*layer);
    f.background_image = opaque_background_as_rgb32(qimage_from_document_rect_with_hidden_layers(
        *document_, QRect(0, 0, document_->width(), document_->height()), true, {id}));
    refresh_transform_composited_preview_cache();
    move_.transform_controls_layer.reset();
    show_free_transform_opened();
    return true;
}

// Goes back from the free transform to the warp parked beneath it, with the free transform folded
// into the placement. The mesh and source come out of pending_warp_ as they went in, so the
// handles show up where the free transform took them.
bool CanvasWidget::resume_pending_warp_session()
{
    PendingWarp& pending = pending_warp_;
    FreeTransformState& f = free_transform_;
    if (!f.active || !pending.present || !f.layer_id) {
        return false;
    }
    // The layer has gone in the meantime, so both the free transform and the parked warp have lost
    // their object and are dropped together.
    if (document_ == nullptr || document_->find_layer(*f.layer_id) == nullptr) {
        reset_free_transform_session_state();
        clear_pending_warp();
        update_tool_cursor();
        update();
        notify_transform_controls_changed();
        return false;
    }
    Homography placement = pending.placement;
    bool folded_now = false;
    Homography const a = homography_from_transform(free_transform_document_transform());
    if (!is_identity(a)) {
        placement = multiplied(a, placement);
        folded_now = true;
    }
    std::optional<Homography> const inverse = invert_homography(placement);
    // Neither state has been cleared yet: the free transform stays open and the warp stays parked
    // under it.
    if (!inverse) {
        return false;
    }
    std::uint64_t const id = *f.layer_id;
    // Clears images and renderer left in warp_, so that prepare_warp_source renders a fresh
    // background for the resumed session.
    reset_warp_state();
    WarpState& w = warp_;
    w.active = true;
    w.layer_id = id;
    w.is_smart_object = pending.is_smart_object;
    w.mesh = pending.mesh;
    w.start_mesh = pending.start_mesh;
    w.placement = placement;
    w.inverse_placement = *inverse;
    w.source_width = pending.source_width;
    w.source_height = pending.source_height;
    w.style = pending.style;
    w.style_value = pending.style_value;
    w.source_image = pending.source_image;
    w.mask_source = pending.mask_source;
    // Either reason is enough to make the commit bake: a free transform just folded in, or a warp
    // that was already changed when it was parked.
    w.free_transform_folded = folded_now || pending.changed;
    reset_free_transform_session_state();
    // Cleared after the last field has been copied, since pending refers to pending_warp_ itself.
    clear_pending_warp();
    show_warp_opened();
    return true;
}

// Applies a free transform and the warp beneath it as one edit. The two are combined into one
// placement and the parked source goes through the mesh once, so the pixels are not resampled
// twice. There is no shortcut for an untouched free transform, because a warp is parked only when
// it has something to apply.
void CanvasWidget::commit_free_transform_with_pending_warp()
{
    FreeTransformState& f = free_transform_;
    PendingWarp& pending = pending_warp_;
    auto close = [&] {
        reset_free_transform_session_state();
        clear_pending_warp();
        update_tool_cursor();
        update();
        frame_move_transform_controls_target(); // the Move tool takes its layer up again
        notify_transform_controls_changed();
    };
    Layer* layer = document_ != nullptr && f.layer_id ? document_->find_layer(*f.layer_id) : nullptr;
    if (layer == nullptr) {
        close();
        return;
    }
    Homography placement = pending.placement;
    Homography const a = homography_from_transform(free_transform_document_transform());
    if (!is_identity(a)) {
        placement = multiplied(a, placement);
    }
    Rect const old_bounds = layer->bounds();
    ResampledImage const warped = baked_warp_image(pending.mesh, placement, pending.source_image, transform_interpolation_);
    if (!usable(warped)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The warped layer could not be made; the layer was left unchanged."));
        // Both the free transform and the pending warp are kept, so the user can change the
        // transform and try again.
        return;
    }
    Rect bounds = old_bounds;
    bool const failed = !commit_baked_warp(*layer, pending.mesh, placement, pending.source_width,
        pending.source_height, warped, pending.is_smart_object, bounds,
        baked_warp_mask(*layer, pending.mask_source, pending.mesh, placement, transform_interpolation_));
    // Cleared only after the commit, which reads the mesh and sizes out of pending_warp_ by
    // reference.
    reset_free_transform_session_state();
    clear_pending_warp();
    update_tool_cursor();
    document_changed(QRect(old_bounds.x, old_bounds.y, old_bounds.width, old_bounds.height)
                         .united(QRect(bounds.x, bounds.y, bounds.width, bounds.height)));
    show_status(failed ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Could not rebuild the Smart Filter preview and cache")
                       : QCoreApplication::translate("velmor::ui::CanvasWidget", "Warped layer"));
    frame_move_transform_controls_target(); // the Move tool takes its layer up again
    notify_transform_controls_changed();
}

// Replaces the mesh by one made from a named style and a bend. Points moved by hand are lost with
// it, while start_mesh is kept, so the commit sees the preset as a change.
void CanvasWidget::apply_warp_style_preset(QString const& style, double bend)
{
    WarpState& w = warp_;
    if (!w.active) {
        return;
    }
    // The custom style has no shape of its own: the mesh stays as it is, and only the name and
    // value shown change.
    if (style == QStringLiteral("warpCustom")) {
        w.style = style;
        w.style_value = bend;
        notify_transform_controls_changed();
        return;
    }
    std::optional<WarpMeshGrid> const mesh
        = generate_style_warp_mesh(style.toStdString(), bend, false, w.source_width, w.source_height);
    if (!mesh) {
        return;
    }
    // Brought to the cubic form in which a stored warp is opened too, so that its handles and
    // curves are drawn alike.
    w.mesh = elevate_warp_mesh_to_cubic(*mesh);
    w.style = style;
    w.style_value = bend;
    refresh_warp_preview_cache();
    update();
    notify_transform_controls_changed();
}

// Document position of a control point. Points are numbered row by row: with four columns, index 6
// is row 1, column 2. An index out of range, or no session, gives (0, 0).
QPointF CanvasWidget::warp_handle_document_position(int index) const
{
    WarpState const& w = warp_;
    if (!w.active || index < 0 || index >= warp_handle_count() || static_cast<std::size_t>(index) >= w.mesh.ys.size()) {
        return {};
    }
    auto const [x, y] = apply_homography(
        w.placement, w.mesh.xs[static_cast<std::size_t>(index)], w.mesh.ys[static_cast<std::size_t>(index)]);
    return {x, y};
}

void CanvasWidget::set_warp_handle_document_position(int index, QPointF p)
{
    WarpState& w = warp_;
    if (!w.active || index < 0 || index >= warp_handle_count() || static_cast<std::size_t>(index) >= w.mesh.ys.size()) {
        return;
    }
    // The document point goes back through the inverse placement before it is stored. With a
    // placement that shifts by (30, 40), a handle dropped at (50, 70) is stored as (20, 30).
    auto const [x, y] = apply_homography(w.inverse_placement, p.x(), p.y());
    w.mesh.xs[static_cast<std::size_t>(index)] = x;
    w.mesh.ys[static_cast<std::size_t>(index)] = y;
    // A point moved by hand no longer fits a preset, so the style turns custom and its bend is
    // dropped.
    w.style = QStringLiteral("warpCustom");
    w.style_value = 0.0;
    refresh_warp_preview_cache();
    update();
    notify_transform_controls_changed();
}

// Finds the handle under the mouse, or -1. The test is made in widget pixels, so handles are as
// easy to hit at any zoom; where several overlap, the lowest index is taken.
int CanvasWidget::warp_handle_at(QPoint widget) const
{
    if (!warp_.active) {
        return -1;
    }
    for (int i = 0; i < warp_handle_count(); ++i) {
        QPointF const c = widget_position_f(warp_handle_document_position(i));
        QRectF const square(c.x() - warp_handle_hit_size / 2, c.y() - warp_handle_hit_size / 2, warp_handle_hit_size, warp_handle_hit_size);
        if (square.contains(QPointF(widget))) {
            return i;
        }
    }
    return -1;
}

bool CanvasWidget::warp_press(QPoint widget, QPointF document_point)
{
    (void)document_point;
    if (!warp_.active) {
        return false;
    }
    int const index = warp_handle_at(widget);
    if (index >= 0) {
        warp_.handle_drag = true;
        warp_.drag_handle = index;
    }
    // True also when no handle was hit, so that a press beside the grid still counts as the warp's
    // own.
    return true;
}

bool CanvasWidget::warp_move(QPoint widget, QPointF document_point)
{
    if (!warp_.active) {
        return false;
    }
    if (warp_.handle_drag) {
        set_warp_handle_document_position(warp_.drag_handle, document_point);
    } else {
        setCursor(warp_handle_at(widget) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    return true;
}

bool CanvasWidget::warp_release(QPointF document_point)
{
    if (!warp_.active) {
        return false;
    }
    if (warp_.handle_drag) {
        // The point is set once more from the release position, as the mouse may have moved since
        // the last move event.
        set_warp_handle_document_position(warp_.drag_handle, document_point);
        warp_.handle_drag = false;
        // No handle has this index, so draw_warp_transform paints none as being dragged.
        warp_.drag_handle = -1;
        update();
    }
    return true;
}

// Takes Enter and Escape during a session and reports other keys as not handled, so the caller can
// deal with them.
bool CanvasWidget::warp_key(QKeyEvent* event)
{
    if (!warp_.active) {
        return false;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit_warp_transform();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel_warp_transform();
        return true;
    }
    return false;
}

void CanvasWidget::draw_warp_image(QPainter& painter) const
{
    WarpState const& w = warp_;
    if (!w.active || document_ == nullptr) {
        return;
    }
    // The preview already holds the whole document with the warped layer in it. Until there is
    // one, or when the mesh gives no image, the document without the layer is shown.
    QImage const& under = w.preview_image.isNull() ? w.background_image : w.preview_image;
    if (!under.isNull()) {
        // Scaled as the document itself is, so that zoomed out the layers
        // around the mesh look as they do before and after the warp.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
            uses_smooth_display_scaling(view_.zoom(), uses_deep_zoom_pixel_renderer(view_.zoom())));
        draw_whole_document_preview(painter,
            widget_rect_for_document_rect(QRectF(0, 0, document_->width(), document_->height())), under, QImage(),
            w.preview_mips, view_.zoom());
        painter.restore();
    }
}

void CanvasWidget::draw_warp_transform(QPainter& painter) const
{
    WarpState const& w = warp_;
    if (!w.active || document_ == nullptr) {
        return;
    }
    int const cols = w.mesh.columns;
    int const rows = w.mesh.rows;
    // The mesh has to be at least two by two and every point needs a handle, since the loops below
    // ask for each row and column by index.
    if (cols < 2 || rows < 2 || warp_handle_count() < cols * rows) {
        return;
    }
    auto point = [&](int r, int c) { return widget_position_f(warp_handle_document_position(r * cols + c)); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(95, 170, 255), 1));
    auto curve = [&](QPointF a, QPointF b, QPointF c, QPointF d) {
        QPainterPath path(a);
        path.cubicTo(b, c, d);
        painter.drawPath(path);
    };
    // A cubic curve takes exactly four points, so the lines are drawn for a four by four mesh
    // only. The two middle points pull the curve and generally do not lie on it.
    if (cols == 4 && rows == 4) {
        for (int r = 0; r < 4; ++r) {
            curve(point(r, 0), point(r, 1), point(r, 2), point(r, 3));
        }
        for (int c = 0; c < 4; ++c) {
            curve(point(0, c), point(1, c), point(2, c), point(3, c));
        }
    }
    // The handles come after the curves, so that the lines do not run across them.
    painter.setPen(QPen(QColor(10, 14, 20), 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int const index = r * cols + c;
            painter.setBrush(index == w.drag_handle ? QColor(95, 170, 255) : QColor(245, 248, 252));
            QPointF const p = point(r, c);
            // The shape tells the kind of point: squares of 8 pixels for the corners, circles of 7
            // along the edges and of 6 inside. The sizes are widget pixels and do not grow with
            // the zoom.
            bool const corner = (r == 0 || r == rows - 1) && (c == 0 || c == cols - 1);
            bool const outer = r == 0 || r == rows - 1 || c == 0 || c == cols - 1;
            if (corner) {
                painter.drawRect(QRectF(p.x() - 4, p.y() - 4, 8, 8));
            } else {
                double const d = outer ? 7.0 : 6.0;
                painter.drawEllipse(p, d / 2, d / 2);
            }
        }
    }
    painter.restore();
}

} // namespace velmor::ui
