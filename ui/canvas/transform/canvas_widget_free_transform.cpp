/*
 * Runs an interactive session that moves, scales, mirrors and rotates one layer, from opening it
 * to commit or cancel. The session state holds an upright box in document coordinates, an angle
 * and two mirror signs; two transform builders turn these into the mappings shared by the preview,
 * the resampled pixels, a linked mask, vector paths and smart object corners. Opening records
 * geometry alone, and the preparing step, which has to succeed before the box may change, fetches
 * the source pixels and the background. Drags, arrow keys and typed values then alter the box and
 * rebuild the composited preview, which the drawing code reads back from caches. Commit resamples
 * once from the untouched source, while cancel just drops the state.
 */
#include "core/model/vector_layer_records.h"
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/vector_layer_records.h"
#include "core/transform/parallel_jobs.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/core/canvas_waited_work.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/move/move_layer_tests.h"
#include "ui/canvas/transform/linked_mask_resampling.h"
#include "ui/canvas/transform/smart_object_transform_refusals.h"
#include "ui/shell/imaging/image_conversion.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velmor::ui {

namespace {

// Measured in widget pixels, as it is added after the box has been mapped to the widget, so the
// rotate handle keeps the same distance from the top side at every zoom.
constexpr double rotate_handle_distance = 32.0;
// Side of the square that catches the pointer, also in widget pixels. The handles are drawn 8
// wide, so a press up to 3 pixels outside the drawn square still takes the handle.
constexpr double handle_hit_size = 14.0;
// The largest side a committed layer may have; beyond it the resampled image
// could not be held and the layer would be lost.
constexpr double largest_transformed_side = 300000.0;

// A handle's offset from the box centre before rotation.
QPointF handle_offset(TransformHandle handle, double w, double h)
{
    // The y axis points down, so the top side has negative y. For a box of 100 by 60, TopRight
    // gives (50, -30) and Rotate gives (0, -62). Move and None have no point of their own and fall
    // to the centre.
    switch (handle) {
    case TransformHandle::TopLeft: return {-w / 2, -h / 2};
    case TransformHandle::Top: return {0, -h / 2};
    case TransformHandle::TopRight: return {w / 2, -h / 2};
    case TransformHandle::Right: return {w / 2, 0};
    case TransformHandle::BottomRight: return {w / 2, h / 2};
    case TransformHandle::Bottom: return {0, h / 2};
    case TransformHandle::BottomLeft: return {-w / 2, h / 2};
    case TransformHandle::Left: return {-w / 2, 0};
    case TransformHandle::Rotate: return {0, -h / 2 - rotate_handle_distance};
    default: return {0, 0};
    }
}

QPointF anchor_offset(CanvasAnchor anchor, double w, double h)
{
    // The arithmetic relies on the anchors being numbered from 0, row by row from the top left,
    // three to a row. Index 5 gives column 2 and row 1, so the offset is (w / 2, 0), the middle of
    // the right side; index 4 is the centre with no offset.
    int const index = static_cast<int>(anchor);
    int const column = index % 3;
    int const row = index / 3;
    return {(column - 1) * w / 2, (row - 1) * h / 2};
}

QPointF rotated(QPointF v, double degrees)
{
    // With y pointing down a positive angle turns clockwise on screen, the same sense as the
    // rotate calls of QTransform and QPainter, so handles worked out here stay on the outline
    // drawn there. At 90 degrees (10, 0) becomes (0, 10).
    double const r = degrees * std::numbers::pi / 180.0;
    return {v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r)};
}

bool is_corner(TransformHandle h)
{
    return h == TransformHandle::TopLeft || h == TransformHandle::TopRight || h == TransformHandle::BottomRight
        || h == TransformHandle::BottomLeft;
}

// This and the three tests after it split a handle into the sides it drags. A corner answers yes
// to one horizontal and one vertical test, which lets the drag code treat the two axes apart
// without a case for each corner.
bool moves_left(TransformHandle h)
{
    return h == TransformHandle::Left || h == TransformHandle::TopLeft || h == TransformHandle::BottomLeft;
}

bool moves_right(TransformHandle h)
{
    return h == TransformHandle::Right || h == TransformHandle::TopRight || h == TransformHandle::BottomRight;
}

bool moves_top(TransformHandle h)
{
    return h == TransformHandle::Top || h == TransformHandle::TopLeft || h == TransformHandle::TopRight;
}

bool moves_bottom(TransformHandle h)
{
    return h == TransformHandle::Bottom || h == TransformHandle::BottomLeft || h == TransformHandle::BottomRight;
}

// Tells whether laying the transformed pixels plainly over the background would show the wrong
// picture. Opacity, blend mode, an enabled mask, visible effects or a limiting filter mask need a
// full render of the document at each step; other layers take the cheaper path of a kept
// background with the image drawn on top.
bool needs_compositing(Layer const& layer)
{
    bool const mask = layer.mask() && !layer.mask()->disabled;
    return std::abs(layer.opacity() - 1.0f) > 0.001f || std::abs(layer.fill_opacity() - 1.0f) > 0.001f
        || layer.blend_mode() != BlendMode::normal || mask
        || (layer.layer_style().show_effects && !layer.layer_style().empty()) || smart_filter_mask_limits_layer(layer);
}

// A smart object is shaped by its own placed corners, not by what its
// filters and mask leave opaque: the box of every session is then the same
// for the same placement, and a full turn comes back where it began.
std::optional<QRectF> smart_object_placed_box(Layer const& layer)
{
    if (!layer_is_smart_object(layer) || smart_object_is_preview_only(layer)) {
        return std::nullopt;
    }
    std::optional<SmartObjectPlacement> const placement = smart_object_placement_from_layer(layer);
    if (!placement) {
        return std::nullopt;
    }
    auto const& t = placement->transform;
    // The eight numbers are the x and y of four corners in turn, so even places hold x and odd
    // places y. Corners (10, 20), (110, 20), (110, 70), (10, 70) give a box at (10, 20) of 100 by
    // 50. For corners that are already turned the result is their upright bounding box.
    double const left = std::min({t[0], t[2], t[4], t[6]});
    double const right = std::max({t[0], t[2], t[4], t[6]});
    double const top = std::min({t[1], t[3], t[5], t[7]});
    double const bottom = std::max({t[1], t[3], t[5], t[7]});
    // The comparison is written as a negation so that a NaN side, which fails every comparison, is
    // turned away along with sides under one pixel. The finite tests catch infinite sides, which
    // would pass it. The caller then falls back to the box of the opaque pixels.
    if (!(right - left >= 1.0 && bottom - top >= 1.0) || !std::isfinite(right - left) || !std::isfinite(bottom - top)) {
        return std::nullopt;
    }
    return QRectF(left, top, right - left, bottom - top);
}

// Maps the four points one by one and keeps their order, so the first corner stays the first after
// a turn or a mirror and the placement still tells which way round the content lies.
std::array<double, 8> mapped_corners(QTransform const& t, std::array<double, 8> const& corners)
{
    std::array<double, 8> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        QPointF const q = t.map(QPointF(corners[2 * i], corners[2 * i + 1]));
        out[2 * i] = q.x();
        out[2 * i + 1] = q.y();
    }
    return out;
}

// The order is the one QTransform multiplies with: x' = m11 x + m21 y + dx and y' = m12 x + m22 y
// + dy. Swapping the two middle values would reverse the direction of a rotation.
LayerAffineTransform affine_from(QTransform const& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

// The opaque render as the RGBA8888 image the session keeps and as the
// painter's RGB32 in one pass over bands of rows: the same bytes the
// toolkit's conversions give, without its two single passes a drag step.
void split_opaque_render(QImage const& rendered, QImage& rgba, QImage& display)
{
    if (rendered.format() != QImage::Format_RGB888) {
        // A render with alpha, shown over the checkerboard: opaque, the
        // painter's RGB32 as above; else its premultiplied copy.
        rgba = rendered.convertToFormat(QImage::Format_RGBA8888);
        // This gives back an image that still has an alpha channel when some pixel is not fully
        // opaque, and that is what the next test looks for.
        display = opaque_background_as_rgb32(rgba);
        if (display.hasAlphaChannel()) {
            display = rgba.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        return;
    }
    int const width = rendered.width();
    int const height = rendered.height();
    // The images of the last step are written again when nothing else holds
    // them.
    if (rgba.size() != rendered.size() || rgba.format() != QImage::Format_RGBA8888 || !rgba.isDetached()) {
        // Asking a shared image for writable bits makes Qt copy its pixels first, a waste when
        // they are all about to be overwritten. A fresh image is therefore taken when another
        // holder exists, or when size or format differ.
        rgba = QImage(width, height, QImage::Format_RGBA8888);
    }
    if (display.size() != rendered.size() || display.format() != QImage::Format_RGB32 || !display.isDetached()) {
        display = QImage(width, height, QImage::Format_RGB32);
    }
    // When memory for either image is lacking, the session image is still tried through the
    // toolkit, and the display image is left null. The drawing code takes a null display as a sign
    // to draw the session image itself.
    if (rgba.isNull() || display.isNull()) {
        rgba = rendered.convertToFormat(QImage::Format_RGBA8888);
        display = QImage();
        return;
    }
    // A toolkit conversion carries the resolution along; pixels written by hand do not, so it is
    // copied here.
    rgba.setDotsPerMeterX(rendered.dotsPerMeterX());
    rgba.setDotsPerMeterY(rendered.dotsPerMeterY());
    // Each job gets about 65536 pixels in whole rows. A width of 1000 gives bands of 65 rows, so
    // 200 rows make (200 + 64) / 65 = 4 jobs and the last one handles rows 195 to 199. Wider than
    // 65536, a band is still one row.
    int const band = std::max(1, 65536 / std::max(width, 1));
    // Both pointers are taken before the jobs start, because bits() may detach the image and that
    // must not happen from several threads at once. The jobs then write separate rows and need no
    // lock.
    uchar* const rgba_bits = rgba.bits();
    uchar* const display_bits = display.bits();
    detail::run_jobs_in_parallel(static_cast<std::size_t>((height + band - 1) / band), [&](std::size_t index) {
        int const first = static_cast<int>(index) * band;
        for (int y = first; y < std::min(height, first + band); ++y) {
            uchar const* from = rendered.constScanLine(y);
            uchar* to = rgba_bits + static_cast<qsizetype>(y) * rgba.bytesPerLine();
            // RGB32 keeps a pixel as one 32-bit value, whereas RGBA8888 is four bytes in fixed
            // order, hence the two ways of writing. Rows are found through bytesPerLine, as that
            // is the stride Qt gives the image.
            auto* shown = reinterpret_cast<quint32*>(display_bits + static_cast<qsizetype>(y) * display.bytesPerLine());
            for (int x = 0; x < width; ++x, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = 255;
                shown[x] = qRgb(from[0], from[1], from[2]);
            }
        }
    });
}

} // namespace

// Drops the alpha channel when it carries nothing, since an RGB32 image is quicker to paint and is
// what the kept view copy accepts. Callers learn the outcome from hasAlphaChannel on the result;
// an image with a translucent pixel comes back as RGBA8888 whatever alpha format it came in.
QImage opaque_background_as_rgb32(QImage image)
{
    if (image.isNull() || !image.hasAlphaChannel()) {
        return image;
    }
    // Brings the bytes into the fixed order R, G, B, A, so that the scan can read alpha at offset
    // 4 x + 3 in each row.
    if (image.format() != QImage::Format_RGBA8888) {
        image.convertTo(QImage::Format_RGBA8888);
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar const* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[4 * x + 3] != 255) {
                return image;
            }
        }
    }
    // Reached when the scan met no alpha below 255, so the conversion loses nothing.
    image.convertTo(QImage::Format_RGB32);
    return image;
}

void draw_whole_document_preview(
    QPainter& painter, QRectF const& target, QImage const& image, QImage const& display, KeyedDisplayMips& mips, double zoom)
{
    QImage const& level = keyed_display_image_for_zoom(image, mips, zoom);
    // The addresses are compared, not the pixels: getting the very same object back means that no
    // smaller level was chosen. Then the ready display copy can be drawn, which has to show the
    // same picture as the image; a smaller level has its own painter copy in the mips.
    if (&level == &image) {
        painter.drawImage(target, display.isNull() ? image : display);
    } else {
        painter.drawImage(target, keyed_painter_image(level, image, mips));
    }
}

namespace {

// `image` in the painter's own format, remade only when `image` changed.
QImage const& painter_copy(QImage const& image, QImage& copy, qint64& key)
{
    // With no image the copy and its key are dropped too, so an old copy neither holds memory nor
    // can be taken for a later image.
    if (image.isNull()) {
        copy = QImage();
        key = 0;
        return image;
    }
    // The cache key of a QImage changes when its pixels are modified or another image is assigned,
    // so comparing keys notices a new picture without reading it.
    if (copy.isNull() || key != image.cacheKey()) {
        QImage::Format const format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // An image already in the wanted format is shared rather than converted, which costs no
        // pixel memory.
        copy = image.format() == format ? image : image.convertToFormat(format);
        key = image.cacheKey();
    }
    // A failed conversion leaves the copy null; the original is then drawn, slower but right, and
    // the next call tries again.
    return copy.isNull() ? image : copy;
}

// A halved copy of the background in the painter's own format: opaque when
// the background is, so that the view of it can be kept.
QImage const& halved_painter_copy(QImage const& level, bool opaque, KeyedDisplayMips& mips)
{
    // Whether the copy is opaque is decided by the full-size background, not by the level, whose
    // own format may have alpha even where the background has none. Without that, a zoomed out
    // background would miss the RGB32 format which the kept view requires.
    if (mips.painter_copy.isNull() || mips.painter_copy_key != level.cacheKey()) {
        mips.painter_copy = level.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        mips.painter_copy_key = level.cacheKey();
    }
    return mips.painter_copy.isNull() ? level : mips.painter_copy;
}

// Draws the opaque `image` scaled onto `target` as a copy of what that draw
// gives on a clear device of the painter's size, made again only when the
// image, the target or the size changes. The copy is opaque exactly where
// the scaled draw reaches and clear elsewhere, so drawing it one to one over
// the frame leaves exactly the pixels the scaled draw would, under any clip
// the painter has. Painters that transform, blend otherwise or scale for the
// screen draw directly.
void draw_through_view_copy(QPainter& painter, QRectF const& target, QImage const& image, QImage& view,
    qint64& key, QRectF& view_target)
{
    // The view is stored in device pixels and put back at the origin one to one. That equals a
    // direct draw only without a transform, at full opacity, with plain source-over blending and a
    // pixel ratio of 1, so each of these is tested.
    QPaintDevice const* device = painter.device();
    bool const plain = device != nullptr && image.format() == QImage::Format_RGB32
        && painter.deviceTransform().isIdentity()
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0
        && device->devicePixelRatio() == 1.0;
    QSize const size = device != nullptr ? QSize(device->width(), device->height()) : QSize();
    if (!plain || size.isEmpty()) {
        painter.drawImage(target, image);
        return;
    }
    if (view.size() != size || key != image.cacheKey() || view_target != target) {
        view = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // The key is cleared before the allocation is checked, so a failure cannot leave a key
        // that claims a valid view. The frame is then drawn directly.
        key = 0;
        if (view.isNull()) {
            painter.drawImage(target, image);
            return;
        }
        // A new QImage has undefined pixels. Whatever the scaled draw does not reach must be
        // clear, or it would cover the frame with garbage.
        view.fill(Qt::transparent);
        QPainter copy(&view);
        // A new painter may start with hints of its own. They are switched off first, so that
        // exactly the hints of the real painter apply and the edges and smoothing come out as in a
        // direct draw.
        copy.setRenderHints(copy.renderHints(), false);
        copy.setRenderHints(painter.renderHints(), true);
        copy.drawImage(target, image);
        copy.end();
        key = image.cacheKey();
        view_target = target;
    }
    painter.drawImage(QPointF(0, 0), view);
}

} // namespace

bool CanvasWidget::free_transform_needs_composited_preview(Layer const& layer) const
{
    return needs_compositing(layer);
}

QTransform CanvasWidget::free_transform_image_transform() const
{
    // The mapping goes from pixels of the source image to canvas coordinates, and both the preview
    // and the commit resample through it, which is why they agree.
    FreeTransformState const& f = free_transform_;
    // A box other than the image's own (a smart object's placement) carries
    // the image from where it lies on the canvas.
    if (f.source_rect != QRectF(f.source_origin, QSizeF(f.source_image.size()))) {
        // In a product of two QTransforms the left one is applied first: pixels move to their
        // place on the canvas, then the mapping of the box takes them on.
        return QTransform::fromTranslate(f.source_origin.x(), f.source_origin.y()) * free_transform_document_transform();
    }
    // A side of 0 or 1 counts as 1, so the division below is defined even for a null image.
    double const sw = f.source_image.width() < 2 ? 1.0 : f.source_image.width();
    double const sh = f.source_image.height() < 2 ? 1.0 : f.source_image.height();
    // Calls on a QTransform take effect on a point in reverse order: centre the image on the
    // origin, scale and mirror, rotate, then move to the box centre. For a 100 by 50 image and the
    // box (10, 20, 200, 100) without a turn, pixel (0, 0) goes to (-50, -25), then (-100, -50),
    // then (10, 20).
    QTransform t;
    t.translate(f.box.center().x(), f.box.center().y());
    t.rotate(f.angle);
    t.scale(std::max(f.box.width(), 1.0) * f.flip_x / sw, std::max(f.box.height(), 1.0) * f.flip_y / sh);
    t.translate(-sw / 2, -sh / 2);
    return t;
}

QTransform CanvasWidget::free_transform_document_transform() const
{
    // Maps canvas points from the box at the start of the session to the present one, for things
    // that are stored in canvas coordinates. From (0, 0, 100, 50) to (20, 10, 200, 50) the scale
    // is 2 by 1 and the corner (100, 50) lands on (220, 60). With an unchanged box, no turn and no
    // mirror it is the identity.
    FreeTransformState const& f = free_transform_;
    QRectF const r = f.source_rect;
    QTransform t;
    t.translate(f.box.center().x(), f.box.center().y());
    t.rotate(f.angle);
    t.scale(f.flip_x * std::max(f.box.width(), 1.0) / std::max(r.width(), 1.0),
        f.flip_y * std::max(f.box.height(), 1.0) / std::max(r.height(), 1.0));
    t.translate(-(r.x() + r.width() / 2), -(r.y() + r.height() / 2));
    return t;
}

bool CanvasWidget::begin_free_transform()
{
    // The refusals come first and return before the session state is touched, so a start that is
    // turned down leaves that state as it was.
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable while editing a Smart Filter mask"));
        return false;
    }
    if (warp_.active) {
        return switch_warp_to_free_transform();
    }
    Layer* layer = nullptr;
    if (document_ != nullptr) {
        // A single selected layer goes before the active one, but just when it has pixels to move.
        // With several layers selected the active layer is considered instead.
        if (selected_layer_ids_.size() == 1) {
            Layer* selected = document_->find_layer(selected_layer_ids_.front());
            if (selected != nullptr && layer_has_movable_pixels(*selected)) {
                layer = selected;
            }
        }
        if (layer == nullptr) {
            Layer* active = active_layer();
            if (active != nullptr && active->kind() == LayerKind::pixel) {
                layer = active;
            }
        }
    }
    // The active layer was accepted above for its kind alone, so movable pixels have to be tested
    // again here.
    if (layer == nullptr || !layer_has_movable_pixels(*layer)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select an editable pixel layer to transform"));
        return false;
    }
    if (layer_effectively_locks_position(*layer)) {
        show_layer_position_locked_message();
        return false;
    }
    // A linked smart object renders from its file like an embedded one from
    // its bytes, so only a stored rendering refuses the transform.
    if (smart_object_is_preview_only(*layer)) {
        show_status(
            QCoreApplication::translate("velmor::ui::CanvasWidget", "This smart object is preview-only and can't be transformed. Rasterize the layer first."));
        return false;
    }
    if (std::optional<QString> const refusal = linked_smart_object_transform_refusal(*document_, *layer, document_folder())) {
        show_status(*refusal);
        return false;
    }
    std::optional<QRect> const opaque = opaque_pixel_local_rect(*layer);
    if (!opaque || opaque->isEmpty()) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer has no opaque pixels to transform"));
        return false;
    }
    // Clears the images and caches of an earlier session. The preparing step takes a source image
    // that is not null as ready and would otherwise go on with the pixels of the previous layer.
    reset_free_transform_session_state();
    FreeTransformState& f = free_transform_;
    f.active = true;
    f.layer_id = layer->id();
    move_.transform_controls_layer.reset();
    f.opaque_rect = *opaque;
    // The opaque rectangle is relative to the layer, so the layer's position is added to get
    // canvas coordinates.
    QRect const opaque_on_canvas = opaque->translated(layer->bounds().x, layer->bounds().y);
    f.source_origin = QPointF(opaque_on_canvas.topLeft());
    // For a smart object the box can differ from the rectangle of the opaque pixels. The origin of
    // the pixels is kept apart for that case, and the image transform compares the two to choose
    // its mapping.
    f.source_rect = smart_object_placed_box(*layer).value_or(QRectF(opaque_on_canvas));
    // The source rectangle stays fixed for the whole session as the 100 % that scales are measured
    // against, while the box is what the user changes. No pixels are fetched yet; that waits for
    // the first press on a handle, nudge or typed value.
    f.box = f.drag_start_box = f.source_rect;
    f.needs_composited_preview = free_transform_needs_composited_preview(*layer);
    show_free_transform_opened();
    return true;
}

void CanvasWidget::show_free_transform_opened()
{
    setCursor(Qt::ArrowCursor);
    update();
    notify_transform_controls_changed();
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Drag handles to transform. Shift keeps aspect ratio."));
}

void CanvasWidget::reset_free_transform_session_state()
{
    // Ends a session, and also wipes the state before a new one. The box and the source rectangle
    // keep their old values, which is why readers test the active flag first and opening a session
    // sets both.
    FreeTransformState& f = free_transform_;
    f.active = false;
    f.handle_drag = false;
    f.layer_id.reset();
    f.drag_handle = TransformHandle::None;
    f.flip_x = f.flip_y = 1.0;
    f.drag_start_flip_x = f.drag_start_flip_y = 1.0;
    f.angle = f.drag_start_angle = 0.0;
    f.source_image = QImage();
    f.mask_source = QImage();
    f.mask_preview.reset();
    f.background_image = QImage();
    f.composited_preview = QImage();
    f.needs_composited_preview = false;
    f.opaque_rect = QRect();
    f.source_origin = QPointF();
    f.composite_base.reset();
    f.composited_display = QImage();
    f.composite_layer_pixels = PixelBuffer();
    f.composite_render = QImage();
    f.background_display = QImage();
    f.source_display = QImage();
    f.background_display_key = f.source_display_key = 0;
    f.background_mips.clear();
    f.composited_mips.clear();
    // With the view null its size no longer matches the device, so the next draw makes it again
    // even if the target rectangle left from before happens to be equal.
    f.background_view = QImage();
    f.background_view_key = 0;
}

bool CanvasWidget::prepare_free_transform_source()
{
    // Fetches the pixels at first use and returns at once on later calls, so callers may invoke it
    // before every change. False means that the session cannot go on, and they cancel it.
    FreeTransformState& f = free_transform_;
    if (!f.active || !f.layer_id || document_ == nullptr) {
        return false;
    }
    // The source is kept for the whole session and each step resamples from it anew, so a long
    // drag does not blur the layer step by step.
    if (!f.source_image.isNull()) {
        if (f.needs_composited_preview && f.composited_preview.isNull()) {
            refresh_transform_composited_preview_cache();
        }
        return true;
    }
    Layer const* layer = document_->find_layer(*f.layer_id);
    if (layer == nullptr || !f.opaque_rect.isValid()) {
        return false;
    }
    // Cutting out the opaque rectangle keeps transparent margins out of the work and makes the
    // image match the source origin.
    f.source_image = qimage_from_pixel_buffer(layer->pixels()).copy(f.opaque_rect).convertToFormat(QImage::Format_RGBA8888);
    f.mask_source = QImage();
    if (layer_mask_follows_pixels(*layer) && !f.source_image.isNull()) {
        QRect const area = f.opaque_rect.translated(layer->bounds().x, layer->bounds().y);
        try {
            f.mask_source
                = mask_resampling_source(*layer->mask(), Rect{area.x(), area.y(), area.width(), area.height()});
        } catch (std::bad_alloc const&) {
            // The image has to go as well: left in place it would pass for a finished preparation
            // on the next call, and the layer would be transformed without its linked mask.
            f.source_image = QImage();
            return false;
        }
    }
    f.mask_preview.reset();
    if (smart_filter_mask_limits_layer(*layer) && smart_filter_mask_preview_callback_) {
        f.mask_preview = smart_filter_mask_preview_callback_(*f.layer_id);
    }
    f.composite_base.reset();
    // The background is rendered with the layer hidden in the render only:
    // the user's document is never changed for a preview.
    f.background_image = opaque_background_as_rgb32(qimage_from_document_rect_with_hidden_layers(
        *document_, QRect(0, 0, document_->width(), document_->height()), true, {*f.layer_id}));
    refresh_transform_composited_preview_cache();
    return !f.source_image.isNull();
}

void CanvasWidget::refresh_transform_composited_preview_cache()
{
    FreeTransformState& f = free_transform_;
    // Kept aside so that the next render writes into their memory.
    QImage reused_preview = std::move(f.composited_preview);
    // Moved out of the state together with the preview, so the memory has a single holder and can
    // be written again without a copy.
    QImage reused_display = std::move(f.composited_display);
    // Set to null at once, so that whichever early return follows, no picture of an earlier box
    // stays on screen. The drawing code then shows the background with the image on top.
    f.composited_preview = QImage();
    f.composited_display = QImage();
    if (!f.needs_composited_preview || !f.active || !f.layer_id || f.source_image.isNull() || document_ == nullptr
        || document_->find_layer(*f.layer_id) == nullptr) {
        f.composite_base.reset();
        return;
    }
    Rect placement;
    std::optional<FilterRenderResult> mixed;
    // With a filter mask preview at hand, the pixels and their bounds come from there, clipped to
    // nothing larger than the rectangle passed in. Should it give no result, the plain resampling
    // below takes over.
    if (f.mask_preview) {
        mixed = smart_filter_mask_preview(*f.mask_preview, free_transform_document_transform(), transform_interpolation_,
            Rect::from_size(document_->width(), document_->height()));
    }
    if (mixed) {
        f.composite_layer_pixels = std::move(mixed->pixels);
        placement = mixed->bounds;
    } else {
        try {
            // Straight into the layer pixels the render reads, in the memory
            // of the last step when the size is the same.
            placement = resample_transformed_rgba8_into(
                f.source_image, free_transform_image_transform(), transform_interpolation_, f.composite_layer_pixels);
        } catch (std::exception const&) {
            // A failed resampling may leave the buffer half written, so it is emptied and this
            // step goes without a composited preview.
            f.composite_layer_pixels = PixelBuffer();
            return;
        }
    }
    // What surrounds the layer does not change during a drag, so this base is built once and
    // serves the following steps. Whoever learns that the document has changed must reset it, or
    // the preview would show old neighbours.
    if (!f.composite_base || f.composite_base->layer_id() != *f.layer_id) {
        f.composite_base = std::make_shared<LayerSubstitutionRender const>(*document_, *f.layer_id, true);
    }
    // A linked mask is shown where the commit will put it; the render reads
    // it from a copy of the document, never from the user's.
    std::optional<Document> with_mask;
    if (Layer const* layer = document_->find_layer(*f.layer_id);
        !f.mask_source.isNull() && layer != nullptr && layer->mask()) {
        try {
            with_mask = document_with_layer_mask(*document_, *f.layer_id,
                mask_from_resampled(
                    resample_transformed_rgba8(f.mask_source, free_transform_image_transform(), transform_interpolation_),
                    *layer->mask()));
        } catch (std::exception const&) {
            // Giving up leaves the preview null; going on would show the transformed pixels under
            // a mask that had stayed behind.
            return;
        }
    }
    Document const& shown = with_mask ? *with_mask : *document_;
    // With alpha, as the canvas shows the document over the checkerboard;
    // over layers beneath that are opaque everywhere the opaque render is
    // the same and quicker to draw.
    if (f.composite_base->is_cut()) {
        f.composite_base->render_rgb888_into(shown, f.composite_layer_pixels, placement, f.composite_render);
    } else {
        f.composite_base->render_rgba8888_into(shown, f.composite_layer_pixels, placement, f.composite_render);
    }
    // Makes two forms of the same render: an RGBA8888 image from which the zoomed out levels are
    // derived, and one in a painter format for drawing at full size.
    split_opaque_render(f.composite_render, reused_preview, reused_display);
    f.composited_preview = std::move(reused_preview);
    f.composited_display = std::move(reused_display);
}

void CanvasWidget::refresh_free_transform_preview_caches()
{
    // A document changed from outside (a panel, a filter, history) while a
    // session is open: the images under the preview must follow it.
    FreeTransformState& f = free_transform_;
    if (f.active && f.layer_id && !f.source_image.isNull() && document_ != nullptr) {
        Layer const* layer = document_->find_layer(*f.layer_id);
        // The layers under the transformed one may have changed.
        f.composite_base.reset();
        // When the layer is gone the refresh below finds nothing to render and clears the preview.
        // When it is there, its new opacity, mask or effects may switch the session between the
        // two kinds of preview.
        if (layer != nullptr) {
            f.needs_composited_preview = needs_compositing(*layer);
            // The background is rendered again just for the simple preview, since the composited
            // one contains the neighbours already.
            if (!f.needs_composited_preview) {
                f.background_image = opaque_background_as_rgb32(qimage_from_document_rect_with_hidden_layers(
                    *document_, QRect(0, 0, document_->width(), document_->height()), true, {*f.layer_id}));
            }
        }
        refresh_transform_composited_preview_cache();
        if (isVisible()) {
            update();
        }
    }
    WarpState& w = warp_;
    if (w.active && w.layer_id && !w.source_image.isNull() && document_ != nullptr) {
        w.background_image = QImage();
        prepare_warp_source();
        if (isVisible()) {
            update();
        }
    }
}

void CanvasWidget::finish_free_transform()
{
    if (free_transform_.active) {
        commit_free_transform();
    }
}

void CanvasWidget::cancel_free_transform()
{
    // Harmless without a session. Nothing has to be undone in the document, because the steps of a
    // session work on copies of the pixels.
    if (!free_transform_.active) {
        return;
    }
    reset_free_transform_session_state();
    clear_pending_warp();
    update_tool_cursor();
    update();
    frame_move_transform_controls_target(); // the Move tool takes its layer up again
    notify_transform_controls_changed();
    // The opening hint tells how to drive a session that is gone now.
    show_status(QString());
}

void CanvasWidget::commit_free_transform()
{
    FreeTransformState& f = free_transform_;
    if (!f.active) {
        return;
    }
    // Shared by the ways out that end the session. Resetting comes first, so that the repaint, the
    // controls and the Move tool's frame see a session that is over.
    auto close = [&] {
        reset_free_transform_session_state();
        clear_pending_warp();
        update_tool_cursor();
        update();
        frame_move_transform_controls_target(); // the Move tool takes its layer up again
        notify_transform_controls_changed();
    };
    // Without a source image nothing was dragged, nudged or typed, so there is no edit to store.
    // The session closes with no undo step.
    if (document_ == nullptr || !f.layer_id || f.source_image.isNull()) {
        close();
        return;
    }
    if (pending_warp_.present) {
        commit_free_transform_with_pending_warp();
        return;
    }
    Layer* layer = document_->find_layer(*f.layer_id);
    if (layer == nullptr) {
        cancel_free_transform();
        return;
    }
    QRectF const mapped = free_transform_image_transform().mapRect(QRectF(f.source_image.rect()));
    // Written as a negation so that a NaN size is refused too. The session stays open, as it does
    // after the memory failures below, so the user can choose a smaller size or cancel without
    // losing the box.
    if (!(mapped.width() <= largest_transformed_side && mapped.height() <= largest_transformed_side)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The transformed layer would be too large; the layer was left unchanged."));
        return;
    }
    // Either a large source or a large result is enough to show the overlay, as both make the
    // resampling slow. The product of the mapped sides is taken in floating point and cannot
    // overflow.
    BusyOverlayScope const busy(*this,
        std::int64_t(f.source_image.width()) * f.source_image.height() >= long_layer_work_pixels
            || mapped.width() * mapped.height() >= double(long_layer_work_pixels));
    // Resamples from the original pixels, not from the preview, so the steps of the drag leave no
    // trace in the result.
    ResampledImage const resampled
        = resample_transformed_rgba8(f.source_image, free_transform_image_transform(), transform_interpolation_);
    Rect const p = resampled.placement;
    QRect const source_rounded = QRectF(f.source_origin, QSizeF(f.source_image.size())).toRect();
    // Compares whole pixel rectangles, as the result is placed on whole pixels; a mirror or a turn
    // of more than 0.01 degrees counts as a change even when the rectangle is the same. This keeps
    // a session without effect from softening pixels or filling the history.
    bool const unchanged = f.flip_x > 0 && f.flip_y > 0 && std::abs(f.angle) <= 0.01
        && source_rounded == QRect(p.x, p.y, p.width, p.height);
    // Taken before the layer is altered: the text placement and the repaint both need to know
    // where it was.
    Rect const old_bounds = layer->bounds();
    if (unchanged) {
        close();
        document_changed(QRect(old_bounds.x, old_bounds.y, old_bounds.width, old_bounds.height));
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Free Transform cancelled"));
        return;
    }
    // The size is checked against the placement as well, because the layer is about to get its
    // pixels from the one and its bounds from the other, and these have to agree.
    if (resampled.image.isNull() || resampled.image.width() != p.width || resampled.image.height() != p.height) {
        show_status(
            QCoreApplication::translate("velmor::ui::CanvasWidget", "There is not enough memory to transform the layer; the layer was left unchanged."));
        return;
    }
    // A linked mask goes through the same mapping as the pixels.
    std::optional<LayerMask> carried_mask;
    // The mask is resampled before the layer is touched, so running out of memory here leaves
    // pixels and mask together in their old place.
    if (!f.mask_source.isNull() && layer->mask()) {
        try {
            carried_mask = mask_from_resampled(
                resample_transformed_rgba8(f.mask_source, free_transform_image_transform(), transform_interpolation_),
                *layer->mask());
        } catch (std::bad_alloc const&) {
            show_status(QCoreApplication::translate(
                "velmor::ui::CanvasWidget", "There is not enough memory to transform the layer; the layer was left unchanged."));
            return;
        }
    }
    PixelBuffer pixels = pixels_from_image_rgba(resampled.image);
    // The render callbacks get the id, and the layer is looked up again by it afterwards instead
    // of through the pointer held here.
    std::uint64_t const layer_id = layer->id();
    bool const rerender_required = move_layer_requires_smart_filter_rerender(*layer);
    // A smart-filter re-render can fail after the layer changed; the copy
    // lets the document go back whole, and the undo step is taken only once
    // the edit is known to have succeeded.
    std::optional<Document> backup;
    // Without a smart filter re-render the undo step can be taken at once, while the document is
    // still unedited. With one, it is put off to the guarded finish at the end.
    if (rerender_required) {
        backup = *document_;
    } else if (before_edit_callback_) {
        before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "Free Transform"));
    }
    // Worked out while the session state still exists; closing the session resets the angle and
    // the mirror signs it depends on.
    QTransform const document_transform = free_transform_document_transform();
    layer->set_pixels(std::move(pixels));
    layer->set_bounds(p);
    if (carried_mask) {
        layer->set_mask(std::move(*carried_mask));
    }
    // Paths are stored in canvas coordinates, so they take the document mapping, not the one that
    // starts from image pixels.
    if (layer_vector_paths_follow_pixels(*layer)) {
        map_layer_vector_paths(
            *layer,
            [&](double x, double y) {
                QPointF const to = document_transform.map(QPointF(x, y));
                return std::pair{to.x(), to.y()};
            },
            document_->width(), document_->height());
    }
    Rect new_bounds = p;
    bool failed = false;
    if (layer_is_text(*layer)) {
        // The old bounds are passed in because the layer already has the new ones by now. If the
        // text is not rendered again, the resampled pixels set above remain.
        transform_text_layer_placement(*layer, affine_from(document_transform), old_bounds);
        if (text_layer_transform_render_callback_ && text_layer_transform_render_callback_(layer_id)) {
            if (Layer const* rendered = document_->find_layer(layer_id)) {
                new_bounds = rendered->bounds();
            }
        }
    } else if (layer_is_smart_object(*layer) && !smart_object_is_preview_only(*layer)) {
        if (std::optional<SmartObjectPlacement> placement = smart_object_placement_from_layer(*layer)) {
            // The stored corners follow the same mapping as the box. A session opened later on
            // this layer finds its box from these corners.
            placement->transform = mapped_corners(document_transform, placement->transform);
            store_smart_object_placement(*layer, *placement);
            mark_layer_smart_object_block_dirty(*layer);
            layer->metadata()[smart_object_raster_status_key] = "velmor_raster";
            bool const rendered = smart_object_transform_render_callback_ && smart_object_transform_render_callback_(layer_id);
            if (rendered) {
                if (Layer const* after = document_->find_layer(layer_id)) {
                    new_bounds = after->bounds();
                }
            } else if (rerender_required) {
                // Without smart filters the resampled pixels are a usable picture even when
                // rendering fails. With them the layer would show a stale filter result, so the
                // whole edit is taken back.
                failed = true;
            }
        }
    }
    // Takes the undo step or restores the document before the session closes and the repaint is
    // asked for, so listeners see the final state.
    finish_guarded_layer_edit(std::move(backup), failed, QCoreApplication::translate("velmor::ui::CanvasWidget", "Free Transform"));
    close();
    if (failed) {
        // The document is back to its old state, so the layer covers its old rectangle again.
        new_bounds = old_bounds;
    }
    // Both rectangles are joined, since the area the layer has left needs repainting as much as
    // the one it now covers.
    document_changed(QRect(old_bounds.x, old_bounds.y, old_bounds.width, old_bounds.height)
                         .united(QRect(new_bounds.x, new_bounds.y, new_bounds.width, new_bounds.height)));
    show_status(failed ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Could not rebuild the Smart Filter preview and cache")
                       : QCoreApplication::translate("velmor::ui::CanvasWidget", "Transformed layer"));
    frame_move_transform_controls_target(); // the Move tool takes its layer up again
    notify_transform_controls_changed();
}

void CanvasWidget::finish_guarded_layer_edit(std::optional<Document> backup, bool failed, QString const& label)
{
    // No backup means that the caller took its undo step before editing, so nothing is left to do
    // here.
    if (!backup || document_ == nullptr) {
        return;
    }
    if (failed) {
        *document_ = std::move(*backup);
        // The restored document equals the one before the edit, so no undo step is taken for a
        // failure.
        return;
    }
    // The undo snapshot must show the document before the edit.
    Document edited = std::move(*document_);
    *document_ = std::move(*backup);
    if (before_edit_callback_) {
        before_edit_callback_(label);
    }
    *document_ = std::move(edited);
}

QPointF CanvasWidget::transform_reference_position(QRectF box, double angle) const
{
    // The anchor turns with the box. For a box of 100 by 50 at the origin, the bottom right anchor
    // at 90 degrees has the offset (50, 25) turned to (-25, 50), which puts the reference at (25,
    // 75).
    return box.center() + rotated(anchor_offset(transform_reference_, box.width(), box.height()), angle);
}

std::optional<TransformControlsState> CanvasWidget::transform_controls_state() const
{
    FreeTransformState const& f = free_transform_;
    bool const session = f.active && f.box.width() > 0;
    // Without a session the Move tool's box stands for an untransformed
    // one, so typed values can open a transform from it.
    std::optional<QRectF> const controls = session ? std::nullopt : move_transform_controls_rect();
    if (!session && !controls) {
        return std::nullopt;
    }
    QRectF const box = session ? f.box : *controls;
    QRectF const source = session ? f.source_rect : *controls;
    double const angle = session ? f.angle : 0.0;
    // The source sides are divisors below, and an empty box has no meaningful scale, so both are
    // refused.
    if (box.width() <= 0 || box.height() <= 0 || source.width() <= 0 || source.height() <= 0) {
        return std::nullopt;
    }
    TransformControlsState state;
    state.free_transform_active = session;
    state.reference = transform_reference_;
    QPointF const reference = transform_reference_position(box, angle);
    state.reference_x = reference.x();
    state.reference_y = reference.y();
    // Mirroring is reported as a negative percentage: a box 50 wide from a source 100 wide reads
    // 50, or -50 when flipped. Typed values come back in the same form, so a reported state can be
    // handed in again.
    state.scale_x = box.width() / source.width() * 100.0 * (session ? f.flip_x : 1.0);
    state.scale_y = box.height() / source.height() * 100.0 * (session ? f.flip_y : 1.0);
    state.angle = angle;
    state.interpolation = transform_interpolation_;
    return state;
}

bool CanvasWidget::set_transform_controls_state(QPointF reference, double scale_x, double scale_y, double angle)
{
    // One NaN or infinite field would spread through the box into each later mapping, so it is
    // refused before a session is opened.
    if (!std::isfinite(reference.x()) || !std::isfinite(reference.y()) || !std::isfinite(scale_x)
        || !std::isfinite(scale_y) || !std::isfinite(angle)) {
        return false;
    }
    // Typing a value without a session opens one. The refusals of the opening step apply and have
    // shown their own message by then.
    if (!free_transform_.active && !begin_free_transform()) {
        return false;
    }
    if (!prepare_free_transform_source()) {
        cancel_free_transform();
        return false;
    }
    FreeTransformState& f = free_transform_;
    // The size is taken from the percentage without its sign, which goes into the mirror flag
    // below. For a source 80 wide, -50 gives 40; 0 is raised to 0.01 % and then to the smallest
    // side of one pixel, so the mapping keeps a size to scale to.
    double const w = std::max(std::max(std::abs(scale_x), 0.01) * f.source_rect.width() / 100.0, 1.0);
    double const h = std::max(std::max(std::abs(scale_y), 0.01) * f.source_rect.height() / 100.0, 1.0);
    if (w > largest_transformed_side || h > largest_transformed_side) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The transformed layer would be too large; the layer was left unchanged."));
        return false;
    }
    // The reverse of finding the reference position: the turned anchor offset is taken off the
    // reference to get the centre, then half a side to get the corner. With a top left anchor,
    // reference (100, 100), a 40 by 20 box and no turn, the offset is (-20, -10) and the box
    // starts at (100, 100).
    QPointF const o = rotated(anchor_offset(transform_reference_, w, h), angle);
    f.box = QRectF(reference.x() - o.x() - w / 2, reference.y() - o.y() - h / 2, w, h);
    // Zero has no sign to read, so the present mirror state stays as it is.
    if (scale_x != 0) {
        f.flip_x = scale_x < 0 ? -1.0 : 1.0;
    }
    if (scale_y != 0) {
        f.flip_y = scale_y < 0 ? -1.0 : 1.0;
    }
    f.angle = angle;
    refresh_transform_composited_preview_cache();
    update();
    notify_transform_controls_changed();
    return true;
}

void CanvasWidget::set_transform_interpolation(TransformInterpolation interpolation)
{
    if (interpolation == transform_interpolation_) {
        return;
    }
    // The choice belongs to the widget rather than the session: it stays after a commit or cancel,
    // and it can be set with no session open.
    transform_interpolation_ = interpolation;
    if (free_transform_.active) {
        refresh_transform_composited_preview_cache();
        update();
    }
    notify_transform_controls_changed();
}

void CanvasWidget::set_transform_reference_point(CanvasAnchor anchor)
{
    // Changing the anchor leaves the box alone. What changes is the point whose coordinates are
    // reported and which typed scales and angles keep in place, so there is no preview to render.
    if (anchor != transform_reference_) {
        transform_reference_ = anchor;
        notify_transform_controls_changed();
    }
}

QPointF CanvasWidget::transform_handle_position(TransformHandle handle, QRectF box, double angle) const
{
    // The upright box is mapped to the widget first and the turn is applied there about its
    // centre. Offsets in widget pixels, such as that of the rotate handle, thus turn with the box
    // but do not scale with the zoom.
    QRectF const mapped = widget_rect_for_document_rect(box);
    return mapped.center() + rotated(handle_offset(handle, mapped.width(), mapped.height()), angle);
}

QPointF CanvasWidget::transform_handle_position(TransformHandle handle) const
{
    return transform_handle_position(handle, free_transform_.box, free_transform_.angle);
}

TransformHandle CanvasWidget::transform_handle_at(QPoint widget, QRectF box, double angle) const
{
    // The first hit wins where the squares of a small box overlap. The rotate handle is tested
    // first, then the others clockwise from the top left.
    std::array<TransformHandle, 9> const order{TransformHandle::Rotate, TransformHandle::TopLeft, TransformHandle::Top,
        TransformHandle::TopRight, TransformHandle::Right, TransformHandle::BottomRight, TransformHandle::Bottom,
        TransformHandle::BottomLeft, TransformHandle::Left};
    for (TransformHandle const handle : order) {
        QPointF const c = transform_handle_position(handle, box, angle);
        QRectF const square(c.x() - handle_hit_size / 2, c.y() - handle_hit_size / 2, handle_hit_size, handle_hit_size);
        if (square.contains(QPointF(widget))) {
            return handle;
        }
    }
    // The inside of a turned box is not an upright rectangle, so the test uses the polygon of its
    // four corners. Handles were tested before, so a press on one scales or turns and does not
    // move.
    QPolygonF const outline{transform_handle_position(TransformHandle::TopLeft, box, angle),
        transform_handle_position(TransformHandle::TopRight, box, angle),
        transform_handle_position(TransformHandle::BottomRight, box, angle),
        transform_handle_position(TransformHandle::BottomLeft, box, angle)};
    return outline.containsPoint(QPointF(widget), Qt::OddEvenFill) ? TransformHandle::Move : TransformHandle::None;
}

TransformHandle CanvasWidget::transform_handle_at(QPoint widget) const
{
    if (!free_transform_.active) {
        return TransformHandle::None;
    }
    return transform_handle_at(widget, free_transform_.box, free_transform_.angle);
}

void CanvasWidget::set_transform_cursor_for_handle(TransformHandle handle)
{
    switch (handle) {
    case TransformHandle::Move: setCursor(Qt::SizeAllCursor); break;
    case TransformHandle::TopLeft:
    case TransformHandle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case TransformHandle::TopRight:
    case TransformHandle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case TransformHandle::Top:
    case TransformHandle::Bottom: setCursor(Qt::SizeVerCursor); break;
    case TransformHandle::Left:
    case TransformHandle::Right: setCursor(Qt::SizeHorCursor); break;
    case TransformHandle::Rotate: setCursor(Qt::CrossCursor); break;
    case TransformHandle::None: setCursor(Qt::ArrowCursor); break;
    }
}

void CanvasWidget::update_free_transform_preview(QPointF p, Qt::KeyboardModifiers modifiers)
{
    // Each step is worked out from the state stored at the press, not from the step before, so
    // snapping and rounding do not add up and returning the pointer gives the first box again.
    FreeTransformState& f = free_transform_;
    QRectF const s0 = f.drag_start_box;
    QPointF const p0 = f.drag_start_point;
    bool const shift = (modifiers & Qt::ShiftModifier) != 0;
    TransformHandle const h = f.drag_handle;
    if (h == TransformHandle::Rotate) {
        QPointF const c = s0.center();
        // Adds the angle the pointer has swept around the box centre since the press. Pressed
        // straight above the centre (-90 degrees) and dragged to its right (0 degrees), the box
        // turns by 90 degrees clockwise.
        double angle = f.drag_start_angle
            + (std::atan2(p.y() - c.y(), p.x() - c.x()) - std::atan2(p0.y() - c.y(), p0.x() - c.x())) * 180.0
                / std::numbers::pi;
        // Rounds the resulting angle, not the sweep, so a box that began at 7 degrees also stops
        // at multiples of 15: 37 becomes 30.
        if (shift) {
            angle = std::round(angle / 15.0) * 15.0;
        }
        f.angle = angle;
    } else if (h == TransformHandle::Move) {
        QPointF const q = snapped_document_point_f(p);
        f.box = s0.translated(q - p0);
    } else if (h != TransformHandle::None) {
        QPointF const q = snapped_document_point_f(p);
        double x = s0.x();
        double y = s0.y();
        double w = s0.width();
        double hgt = s0.height();
        // Moving the left side shifts x and takes the same amount off the width, so the right side
        // stays. With x = 10 and a width of 100, a pointer at 30 gives x = 30 and width 80, still
        // ending at 110. Beyond 110 the width turns negative, which marks a mirror further down.
        if (moves_left(h)) {
            x = q.x();
            w = s0.width() - (q.x() - s0.x());
        }
        if (moves_right(h)) {
            w = q.x() - s0.x();
        }
        if (moves_top(h)) {
            y = q.y();
            hgt = s0.height() - (q.y() - s0.y());
        }
        if (moves_bottom(h)) {
            hgt = q.y() - s0.y();
        }
        // Keeps the proportions of the box at the press, with the corner opposite the dragged one
        // held fixed. A side handle ignores Shift, and the height test guards the division.
        if (shift && is_corner(h) && s0.height() > 0) {
            double const r = s0.width() / s0.height();
            QPointF const fixed(moves_left(h) ? s0.right() : s0.left(), moves_top(h) ? s0.bottom() : s0.top());
            double W = std::max(std::abs(q.x() - fixed.x()), 1.0);
            double H = std::max(std::abs(q.y() - fixed.y()), 1.0);
            // The axis that asks for the larger box decides. With a ratio of 2 and the pointer 100
            // across and 80 down from the fixed corner, the width alone would give a height of 50;
            // 80 is more, so the width becomes 160.
            if (W / r > H) {
                H = W / r;
            } else {
                W = H * r;
            }
            // The pointer's side of the fixed corner gives the direction, as the lengths above
            // have lost their sign.
            double const sx = q.x() - fixed.x() >= 0 ? 1.0 : -1.0;
            double const sy = q.y() - fixed.y() >= 0 ? 1.0 : -1.0;
            QPointF const dragged(fixed.x() + sx * W, fixed.y() + sy * H);
            // Width and height keep their sign relative to the dragged side,
            // so crossing the fixed corner still mirrors.
            if (moves_left(h)) {
                x = dragged.x();
                w = fixed.x() - dragged.x();
            } else {
                w = dragged.x() - fixed.x();
            }
            if (moves_top(h)) {
                y = dragged.y();
                hgt = fixed.y() - dragged.y();
            } else {
                hgt = dragged.y() - fixed.y();
            }
        }
        // The flip is set against the state at the press, not against the last step, so a drag
        // that crosses the opposite side and comes back ends unmirrored, and crossing it with a
        // mirrored layer turns it back.
        f.flip_x = w < 0 ? -f.drag_start_flip_x : f.drag_start_flip_x;
        f.flip_y = hgt < 0 ? -f.drag_start_flip_y : f.drag_start_flip_y;
        // Turns a negative side into a positive one with the corner moved to match: x = 120 with
        // width -10 becomes x = 110 with width 10. The sign has been saved in the flips by now. A
        // side of at least one pixel keeps the box from vanishing.
        QRectF box = QRectF(x, y, w, hgt).normalized();
        box.setWidth(std::max(box.width(), 1.0));
        box.setHeight(std::max(box.height(), 1.0));
        f.box = box;
    }
    refresh_transform_composited_preview_cache();
    update();
    notify_transform_controls_changed();
}

bool CanvasWidget::free_transform_press(QPoint widget, QPointF document_point)
{
    if (!free_transform_.active) {
        return false;
    }
    TransformHandle const handle = transform_handle_at(widget);
    // A press outside the box and its handles is reported as handled too, so it neither starts a
    // drag nor ends the session.
    if (handle == TransformHandle::None) {
        return true;
    }
    // The source is made ready before the drag begins, so that the first move already has pixels
    // to show.
    if (!prepare_free_transform_source()) {
        cancel_free_transform();
        return true;
    }
    start_free_transform_handle_drag(handle, document_point);
    return true;
}

void CanvasWidget::start_free_transform_handle_drag(TransformHandle handle, QPointF document_point)
{
    // Takes the snapshot that the following moves are measured from; it has to be complete before
    // the first preview update.
    FreeTransformState& f = free_transform_;
    f.handle_drag = true;
    f.drag_handle = handle;
    f.drag_start_point = document_point;
    f.drag_start_box = f.box;
    f.drag_start_angle = f.angle;
    f.drag_start_flip_x = f.flip_x;
    f.drag_start_flip_y = f.flip_y;
}

bool CanvasWidget::free_transform_move(QPoint widget, QPointF document_point, Qt::KeyboardModifiers modifiers)
{
    FreeTransformState const& f = free_transform_;
    if (!f.active) {
        return false;
    }
    // During a drag the handle stays the one that was pressed, even when the pointer leaves it, so
    // hit testing happens just between drags, for the cursor.
    if (f.handle_drag) {
        update_free_transform_preview(document_point, modifiers);
    } else {
        set_transform_cursor_for_handle(transform_handle_at(widget));
    }
    return true;
}

bool CanvasWidget::free_transform_release(QPoint widget, QPointF document_point, Qt::KeyboardModifiers modifiers)
{
    FreeTransformState& f = free_transform_;
    if (!f.active) {
        return false;
    }
    if (f.handle_drag) {
        // The release point can differ from that of the last move, so the box is brought up to it
        // while the drag handle is still set; clearing the handle first would make this update do
        // nothing to the box.
        update_free_transform_preview(document_point, modifiers);
        f.handle_drag = false;
        f.drag_handle = TransformHandle::None;
        set_transform_cursor_for_handle(transform_handle_at(widget));
        update();
        notify_transform_controls_changed();
    }
    return true;
}

bool CanvasWidget::free_transform_key(QKeyEvent* event)
{
    if (!free_transform_.active) {
        return false;
    }
    int const key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commit_free_transform();
        return true;
    }
    if (key == Qt::Key_Escape) {
        cancel_free_transform();
        return true;
    }
    bool const arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Shift picks the step, and the keypad flag may come with arrow keys, so both are left out of
    // the test. With another modifier, such as Control, the key is not taken here and false goes
    // back to the caller.
    Qt::KeyboardModifiers const others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (arrow && others == Qt::NoModifier) {
        // A nudge can be the first change of a session, so the pixels may still have to be
        // fetched. The step is in document pixels, 1 or 10 with Shift, whatever the zoom.
        if (!prepare_free_transform_source()) {
            cancel_free_transform();
            return true;
        }
        double const step = (event->modifiers() & Qt::ShiftModifier) != 0 ? 10.0 : 1.0;
        QPointF const delta = key == Qt::Key_Left ? QPointF(-step, 0)
            : key == Qt::Key_Right               ? QPointF(step, 0)
            : key == Qt::Key_Up                  ? QPointF(0, -step)
                                                 : QPointF(0, step);
        free_transform_.box.translate(delta);
        refresh_transform_composited_preview_cache();
        update();
        notify_transform_controls_changed();
        return true;
    }
    return false;
}

void CanvasWidget::draw_transform_controls(QPainter& painter, QRectF box, double angle) const
{
    QRectF const mapped = widget_rect_for_document_rect(box);
    QColor const accent(95, 170, 255);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The outline and the stem of the rotate handle are drawn in a turned system around the box
    // centre. The handles follow after the restore, upright, at the points the hit test uses, so
    // what is drawn is what can be grabbed.
    painter.translate(mapped.center());
    painter.rotate(angle);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(-mapped.width() / 2, -mapped.height() / 2, mapped.width(), mapped.height()));
    painter.setPen(QPen(accent, 1));
    painter.drawLine(QPointF(0, -mapped.height() / 2), QPointF(0, -mapped.height() / 2 - rotate_handle_distance));
    painter.restore();
    painter.save();
    painter.setPen(QPen(QColor(10, 14, 20), 1));
    // Walks the handles by their numeric values, so the eight box handles and Rotate must stay in
    // one unbroken run from TopLeft to Rotate, with Move and None outside it.
    for (int value = static_cast<int>(TransformHandle::TopLeft); value <= static_cast<int>(TransformHandle::Rotate); ++value) {
        TransformHandle const handle = static_cast<TransformHandle>(value);
        QPointF const c = transform_handle_position(handle, box, angle);
        painter.setBrush(handle == TransformHandle::Rotate ? accent : QColor(245, 248, 252));
        painter.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
    }
    painter.restore();
}

void CanvasWidget::draw_free_transform_image(QPainter& painter) const
{
    FreeTransformState const& f = free_transform_;
    if (!f.active || document_ == nullptr) {
        return;
    }
    QRectF const mapped = widget_rect_for_document_rect(f.box);
    if (mapped.isEmpty()) {
        return;
    }
    // A session that was opened but not yet used has no source image, so this draws nothing until
    // the first change.
    if (!f.source_image.isNull()) {
        QRectF const document_target = widget_rect_for_document_rect(QRectF(0, 0, document_->width(), document_->height()));
        // Scaled as the document itself is, so that zoomed out the layers
        // around the box look as they do before and after the transform.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
            uses_smooth_display_scaling(view_.zoom(), uses_deep_zoom_pixel_renderer(view_.zoom())));
        if (!f.composited_preview.isNull()) {
            draw_whole_document_preview(
                painter, document_target, f.composited_preview, f.composited_display, f.composited_mips, view_.zoom());
        } else {
            // The background stays while the user drags: its scaled draw is
            // kept rather than made again each step.
            // Zoomed out, a halved copy, as the document itself is drawn.
            QImage const& level = keyed_display_image_for_zoom(f.background_image, f.background_mips, view_.zoom());
            // As above, getting the same object back means that the full-size background was
            // chosen, which then uses the painter copy kept for it.
            bool const halved = &level != &f.background_image;
            QImage const& under = halved
                ? halved_painter_copy(level, f.background_image.format() == QImage::Format_RGB32, f.background_mips)
                : painter_copy(f.background_image, f.background_display, f.background_display_key);
            // With the kept view switched off, the background is scaled anew at each repaint and
            // gives the same picture without the memory of a device-sized image.
            if (!under.isNull() && f.background_view_enabled) {
                draw_through_view_copy(
                    painter, document_target, under, f.background_view, f.background_view_key, f.background_view_target);
            } else if (!under.isNull()) {
                painter.drawImage(document_target, under);
            }
        }
        painter.restore();
        // The composited preview has the layer in it already; drawing the image again would show
        // it twice.
        if (f.composited_preview.isNull()) {
            painter.save();
            // Follows the chosen interpolation rather than the zoom, so nearest neighbour shows
            // its hard pixels while dragging.
            painter.setRenderHint(
                QPainter::SmoothPixmapTransform, transform_interpolation_ != TransformInterpolation::NearestNeighbor);
            painter.translate(mapped.center());
            painter.rotate(f.angle);
            painter.drawImage(QRectF(-mapped.width() / 2, -mapped.height() / 2, mapped.width(), mapped.height()),
                painter_copy(f.source_image, f.source_display, f.source_display_key));
            painter.restore();
        }
    }
}

void CanvasWidget::draw_free_transform(QPainter& painter) const
{
    FreeTransformState const& f = free_transform_;
    if (!f.active || document_ == nullptr || widget_rect_for_document_rect(f.box).isEmpty()) {
        return;
    }
    draw_transform_controls(painter, f.box, f.angle);
}

} // namespace velmor::ui
