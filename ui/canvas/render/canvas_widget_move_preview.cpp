#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_tree.h"
#include "render/screen/document_render.h"
#include "ui/canvas/render/canvas_painting.h"
#include "ui/canvas/render/display_mips.h"
#include "ui/canvas/render/parallel_patches.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace velmor::ui {

namespace {

// The widget pixels the painter fills when it draws an image into a
// rectangle without antialiasing: its edges rounded as the painter rounds them.
QRect pixels_centred_inside(QRectF const& rect)
{
    return QRect(QPoint(qRound(rect.left()), qRound(rect.top())), QPoint(qRound(rect.right()) - 1, qRound(rect.bottom()) - 1));
}

// Whether a patch covers whole blocks of a mip level (or ends at the
// document's edge), so that halving it alone gives the level's own pixels.
bool covers_whole_mip_blocks(QRect rect, int level, QSize document)
{
    int const block = 1 << level;
    return rect.left() % block == 0 && rect.top() % block == 0
        && (rect.width() % block == 0 || rect.right() == document.width() - 1)
        && (rect.height() % block == 0 || rect.bottom() == document.height() - 1);
}

QImage as_rgba8888(QImage image)
{
    if (!image.isNull() && image.format() != QImage::Format_RGBA8888) {
        image.convertTo(QImage::Format_RGBA8888);
    }
    return image;
}

// Draws the patches zoomed out as one image: their halved pixels set into
// the base's own level over the rectangle they span, with a margin of the
// base around it. A smoothing painter samples across the patches' edges as
// it does across the document image after the release; patches drawn one by
// one would each be sampled up to its own edge and show seams. Returns false
// when a patch does not cover whole blocks of the level.
bool draw_patches_at_once(QPainter& painter, std::vector<RenderedDocumentPatch> const& patches, QImage const& base,
    int level, QSize document, QRectF const& target, QRect exposed)
{
    QSize const reduced = halved_display_size(document, level);
    if (base.size() != reduced || base.format() != QImage::Format_RGBA8888) {
        return false;
    }
    std::vector<std::pair<QPoint, QImage>> halved;
    QRect span;
    for (RenderedDocumentPatch const& patch : patches) {
        if (patch.image.isNull() || patch.rect.isEmpty()) {
            continue;
        }
        if (!covers_whole_mip_blocks(patch.rect, level, document)) {
            return false;
        }
        QImage image = as_rgba8888(level > 0 ? halved_display_image_times(patch.image, level) : patch.image);
        QRect const placed = QRect(QPoint(patch.rect.left() >> level, patch.rect.top() >> level), image.size()) & base.rect();
        if (placed.isEmpty()) {
            continue;
        }
        span |= placed;
        halved.emplace_back(placed.topLeft(), std::move(image));
    }
    if (span.isEmpty()) {
        return true;
    }
    QRect const padded = span.adjusted(-2, -2, 2, 2) & base.rect();
    QImage composed = base.copy(padded);
    for (auto const& [at, image] : halved) {
        QRect const rect = QRect(at, image.size()) & base.rect();
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(composed.scanLine(rect.y() - padded.y() + y) + static_cast<std::size_t>(rect.x() - padded.x()) * 4,
                image.constScanLine(y), static_cast<std::size_t>(rect.width()) * 4);
        }
    }
    if (level > 0) {
        // In the format the document's halved copies are drawn from, so that
        // the painter rounds their blends alike.
        composed.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    auto const mapped = [&](QRect rect) {
        return QRectF(target.x() + target.width() * rect.left() / reduced.width(),
            target.y() + target.height() * rect.top() / reduced.height(), target.width() * rect.width() / reduced.width(),
            target.height() * rect.height() / reduced.height());
    };
    // The patches hold the whole document there: they replace the base. The
    // margin is drawn too, clipped away, so that the pixels at the span's
    // edge are sampled from the base beyond it.
    QRect const under = pixels_centred_inside(mapped(span)) & exposed;
    if (under.isEmpty()) {
        return true;
    }
    draw_checkerboard(painter, target, under);
    painter.save();
    painter.setClipRect(under, Qt::IntersectClip);
    painter.drawImage(mapped(padded), composed);
    painter.restore();
    return true;
}

} // namespace

void CanvasWidget::ensure_move_base_cache()
{
    if (!move_base_cache_.isNull() || document_ == nullptr || move_.layers.empty()) {
        return;
    }
    QRect const whole(QPoint(0, 0), document_size());
    std::vector<unsigned long long> hidden;
    QRegion reach;
    for (MovingLayer const& moving : move_.layers) {
        Layer const* layer = find_layer_in_tree(document_->layers(), moving.layer_id);
        if (layer == nullptr) {
            continue;
        }
        hidden.push_back(moving.layer_id);
        reach += to_qrect(layer_bounds_with_effects(*layer, moving.bounds)) & whole;
    }
    // The renderer leaves the moving layers out; the document itself is not
    // touched during a drag.
    if (!cache_.current(document_size())) {
        QImage base = as_rgba8888(qimage_from_document_rect_with_hidden_layers(*document_, whole, true, hidden));
        quantize_image_for_palette_display(base);
        move_base_cache_ = std::move(base);
        return;
    }
    // Only where the moving layers reach does the document without them
    // differ from the cache. The same straight RGBA as the cache, copied row
    // by row, so its halved copies match the display mips pixel for pixel.
    std::vector<RenderedDocumentPatch> parts = render_patches_in_parallel(
        *document_, reach, [&hidden](Document const& document, QRegion const& part) {
            std::vector<RenderedDocumentPatch> pieces;
            for (QRect const& rect : part) {
                pieces.push_back({rect, qimage_from_document_rect_with_hidden_layers(document, rect, true, hidden)});
            }
            return pieces;
        });
    QImage base = cache_.image();
    for (RenderedDocumentPatch& part : parts) {
        QImage image = as_rgba8888(std::move(part.image));
        QRect const rect = part.rect;
        if (image.size() != rect.size()) {
            continue;
        }
        quantize_image_for_palette_display(image);
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(base.scanLine(rect.y() + y) + static_cast<std::size_t>(rect.x()) * 4, image.constScanLine(y),
                static_cast<std::size_t>(rect.width()) * 4);
        }
    }
    move_base_cache_ = std::move(base);
}

void CanvasWidget::clear_move_base_cache()
{
    move_base_cache_ = QImage();
    move_base_mips_.clear();
}

QImage const& CanvasWidget::move_base_display_image_for_zoom()
{
    return keyed_display_image_for_zoom(move_base_cache_, move_base_mips_, view_.zoom());
}

QImage const& CanvasWidget::curves_clipping_display_image_for_zoom()
{
    return keyed_display_image_for_zoom(curves_image_, curves_clipping_mips_, view_.zoom());
}

void CanvasWidget::draw_move_preview(QPainter& painter, QRectF const& target, QRect aligned, QRect exposed)
{
    bool const over_render_cache = move_.outline_mode || move_base_cache_.isNull();
    if (over_render_cache) {
        draw_document_image(painter, target, aligned, exposed);
    } else {
        QImage const& shown = move_base_display_image_for_zoom();
        draw_document_sized_image(
            painter, keyed_painter_image(shown, move_base_cache_, move_base_mips_), target, aligned, exposed);
    }
    if (move_.outline_mode || !move_.preview_valid) {
        return;
    }
    // The preview patches show the moved layers in place of the base, under
    // the grid, the guides and the selection like the document itself.
    double const zoom = view_.zoom();
    if (zoom < 1.0 && !uses_deep_zoom_pixel_renderer(zoom)
        && draw_patches_at_once(painter, move_.preview_patches, move_base_display_image_for_zoom(),
            display_mip_level_for_zoom(zoom), document_size(), target, exposed)) {
        return;
    }
    for (RenderedDocumentPatch const& patch : move_.preview_patches) {
        if (!patch.image.isNull() && !patch.rect.isEmpty()) {
            draw_move_preview_patch(painter, patch, target, exposed);
        }
    }
}

void CanvasWidget::draw_move_preview_patch(
    QPainter& painter, RenderedDocumentPatch const& patch, QRectF const& target, QRect exposed) const
{
    double const zoom = view_.zoom();
    bool const deep = uses_deep_zoom_pixel_renderer(zoom);
    int const level = display_mip_level_for_zoom(zoom);
    QImage image = patch.image;
    QRectF area;
    if (deep) {
        // The pixels the deep-zoom drawing gives these document pixels.
        QRect const pixels(view_.widget_position(patch.rect.topLeft()),
            view_.widget_position(patch.rect.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
        area = QRectF(pixels.x(), pixels.y(), pixels.width(), pixels.height());
    } else if (covers_whole_mip_blocks(patch.rect, level, document_size())) {
        // Placed where the document image's own pixels for this rectangle
        // lie, by the same mapping onto the target, so the painter samples
        // it as it samples the document. Zoomed out it is halved as the
        // display mips are, and its pixels are the mip's own for these
        // blocks: the preview matches the frame after the release.
        if (level > 0) {
            image = halved_display_image_times(patch.image, level);
        }
        QSize const reduced = halved_display_size(document_size(), level);
        area = QRectF(target.x() + target.width() * (patch.rect.left() >> level) / reduced.width(),
            target.y() + target.height() * (patch.rect.top() >> level) / reduced.height(),
            target.width() * image.width() / reduced.width(), target.height() * image.height() / reduced.height());
    } else {
        area = widget_rect_for_document_rect(QRectF(patch.rect));
    }
    QRect const visible = area.toAlignedRect() & exposed;
    if (visible.isEmpty() || image.isNull()) {
        return;
    }
    // A patch holds the whole document there, so it replaces the base rather
    // than blending over it: semi-transparent pixels would show twice, and
    // over the render cache the layers' old place would still show.
    QRect const under = pixels_centred_inside(area) & exposed;
    if (!under.isEmpty()) {
        draw_checkerboard(painter, target, under);
    }
    if (deep) {
        ViewTransform shifted = view_;
        shifted.set_pan(view_.pan() + QPointF(patch.rect.topLeft()) * zoom);
        draw_deep_zoom_image(painter, image, shifted, visible);
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    painter.drawImage(area, image);
}

} // namespace velmor::ui
