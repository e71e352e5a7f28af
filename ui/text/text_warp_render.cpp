#include "ui/text/text_warp_render.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/pixels/visible_alpha.h"
#include "core/warp/warp_styles.h"
#include "core/warp/warp_surface_grid.h"
#include "formats/bridge/image_bridge.h"
#include "ui/canvas/transform/transform_resampling.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_paint_image.h"
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_run_strings.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmor::ui {

namespace {

constexpr double supersampled_byte_limit = 268435456.0; // 2^28

RenderedTextPixels render_flat_text(TextLayerData const& data, QTransform const& transform)
{
    return render_text_layer_pixels(
        data, data.color, data.layout_width, data.paragraph_runs, data.runs, std::nullopt, 1.0, 1.0, transform);
}

bool warp_box_is_set(TextWarp const& warp)
{
    return warp.right > warp.left && warp.bottom > warp.top;
}

// The first baseline of point text in layout coordinates; 0 when no line
// gives a positive one.
double first_point_text_baseline(TextLayerData const& data)
{
    TextLayoutDocument const layout = build_text_layout_document(
        data, data.color, data.layout_width, data.paragraph_runs, data.runs, 1.0, 1.0, 1.0);
    for (QTextBlock block = layout.document->begin(); block.isValid(); block = block.next()) {
        QTextLayout const* block_layout = block.layout();
        if (block_layout == nullptr || block_layout->lineCount() < 1) {
            continue;
        }
        QTextLine const line = block_layout->lineAt(0);
        double const baseline = block_layout->position().y() + line.y() + line.ascent();
        if (std::isfinite(baseline) && baseline > 0.0) {
            return baseline;
        }
    }
    return 0.0;
}

RenderedTextImage render_flat_text_image(TextLayerData const& data, QTransform const& transform)
{
    return render_text_layer_image(
        data, data.color, data.layout_width, data.paragraph_runs, data.runs, std::nullopt, 1.0, 1.0, transform);
}

// The smallest rectangle of a straight RGBA8888 image holding every pixel
// with alpha above 0; nothing when none has any.
std::optional<Rect> straight_image_ink_bounds(QImage const& image)
{
    int left = image.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        uchar const* row = image.constScanLine(y);
        int first = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] != 0) {
                first = x;
                break;
            }
        }
        if (first < 0) {
            continue;
        }
        int last = first;
        for (int x = image.width() - 1; x > first; --x) {
            if (row[x * 4 + 3] != 0) {
                last = x;
                break;
            }
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    if (top < 0) {
        return std::nullopt;
    }
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// Rows of a straight RGBA8888 image within `region` as layer pixels.
PixelBuffer straight_image_region_pixels(QImage const& image, Rect region)
{
    PixelBuffer pixels(region.width, region.height, PixelFormat::rgba8());
    std::size_t const row_bytes = std::size_t(region.width) * 4;
    for (int y = 0; y < region.height; ++y) {
        std::memcpy(pixels.row(y).data(), image.constScanLine(region.y + y) + std::size_t(region.x) * 4, row_bytes);
    }
    return pixels;
}

// The ink of the image, or the whole image when there is none or it is all
// ink.
TransformedTextRaster warped_raster_cropped_to_ink(QImage const& image, int x, int y)
{
    Rect const whole{0, 0, image.width(), image.height()};
    Rect const ink = straight_image_ink_bounds(image).value_or(whole);
    return TransformedTextRaster{straight_image_region_pixels(image, ink), x + ink.x, y + ink.y, ink.width, ink.height};
}

// What a warp samples: the text rendered flat, supersampled when memory
// allows, and cut to its ink plus a pixel. Kept for the next warp of the
// same text, since the Warp Text preview warps one text again for every
// slider step.
struct FlatWarpSource {
    TextLayerData data;
    // The application font's description: the family of text without its
    // own. Text, not a font, since a font kept past the application's end
    // would reach into its font cache.
    QString application_font;
    QRectF base_rect;       // the unscaled render's rectangle
    QImage rendered;        // owns the rows
    QImage source;          // all of `rendered`, or a view of its inked part
    QRectF source_rect;     // where `source` lies in layout coordinates
    std::optional<double> baseline; // worked out when a warp box is first filled
};

constexpr qsizetype kept_flat_warp_source_bytes_limit = qsizetype(32) << 20;

std::optional<FlatWarpSource>& kept_flat_warp_source()
{
    thread_local std::optional<FlatWarpSource> kept;
    return kept;
}

// Images all the way: each pass over a supersampled text of some megabytes
// costs more than the warp itself.
std::optional<FlatWarpSource> render_flat_warp_source(TextLayerData const& data)
{
    RenderedTextImage base = render_flat_text_image(data, QTransform());
    if (base.image.isNull()) {
        return std::nullopt;
    }
    FlatWarpSource flat;
    flat.data = data;
    flat.application_font = QGuiApplication::font().toString();
    flat.base_rect = base.rect;
    std::optional<Rect> const base_ink = straight_image_ink_bounds(base.image);
    int const factor = text_warp_supersampling_factor(base.rect.width(), base.rect.height());
    if (factor > 1) {
        RenderedTextImage fine = render_flat_text_image(data, QTransform::fromScale(factor, factor));
        if (!fine.image.isNull()) {
            flat.rendered = std::move(fine.image);
            flat.source_rect = QRectF(fine.rect.x() / factor, fine.rect.y() / factor, fine.rect.width() / factor,
                fine.rect.height() / factor);
        }
    }
    if (flat.rendered.isNull()) {
        flat.rendered = std::move(base.image);
        flat.source_rect = base.rect;
    } else {
        give_back_text_paint_image(std::move(base.image));
    }
    QImage const& rendered = flat.rendered;
    flat.source = rendered;
    if (base_ink) {
        QRectF const& base_rect = flat.base_rect;
        QRectF const visible = QRectF(base_rect.x() + base_ink->x - 1, base_rect.y() + base_ink->y - 1,
            base_ink->width + 2, base_ink->height + 2)
                                   .intersected(flat.source_rect);
        QRectF const& source_rect = flat.source_rect;
        if (visible.width() > 0.0 && visible.height() > 0.0 && visible != source_rect) {
            double const sx = rendered.width() / source_rect.width();
            double const sy = rendered.height() / source_rect.height();
            int const px = std::clamp(int(std::floor(sx * (visible.x() - source_rect.x()))), 0, rendered.width() - 1);
            int const py = std::clamp(int(std::floor(sy * (visible.y() - source_rect.y()))), 0, rendered.height() - 1);
            int const pw = std::clamp(int(std::ceil(sx * visible.width())), 1, rendered.width() - px);
            int const ph = std::clamp(int(std::ceil(sy * visible.height())), 1, rendered.height() - py);
            // A view of the rows, never a copy: the resampler reads through
            // the image's own line length.
            flat.source = QImage(rendered.constBits() + qsizetype(py) * rendered.bytesPerLine() + qsizetype(px) * 4,
                pw, ph, rendered.bytesPerLine(), QImage::Format_RGBA8888);
            flat.source_rect = QRectF(source_rect.x() + px / sx, source_rect.y() + py / sy, pw / sx, ph / sy);
        }
    }
    return flat;
}

QTransform affine_placement_part(QTransform const& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
}

} // namespace

int text_warp_supersampling_factor(double width, double height)
{
    double const area = width * height;
    double const longest = std::max(width, height);
    if (!std::isfinite(area) || !(area * 16.0 <= supersampled_byte_limit)) {
        return 1;
    }
    if (area * 36.0 <= supersampled_byte_limit && 3.0 * longest <= max_text_pixel_size) {
        return 3;
    }
    if (2.0 * longest <= max_text_pixel_size) {
        return 2;
    }
    return 1;
}

std::optional<TransformedTextRaster> render_warped_text_layer_pixels(TextLayerData const& data, TextWarp& warp,
    QTransform const& placement, TextWarp& warp_out)
{
    if (text_warp_is_identity(warp) || !can_generate_style_warp_mesh(warp.style)) {
        return std::nullopt;
    }
    std::optional<FlatWarpSource>& kept = kept_flat_warp_source();
    std::optional<FlatWarpSource> flat;
    if (kept && kept->data == data && kept->application_font == QGuiApplication::font().toString()) {
        flat = std::move(kept);
    } else {
        kept.reset();
        flat = render_flat_warp_source(data);
    }
    kept.reset();
    if (!flat) {
        return std::nullopt;
    }
    QRectF const base_rect = flat->base_rect;
    if (!warp_box_is_set(warp)) {
        warp.left = base_rect.x();
        warp.top = base_rect.y();
        warp.right = base_rect.x() + base_rect.width();
        warp.bottom = base_rect.y() + base_rect.height();
        if (!flat->baseline) {
            flat->baseline = data.box_flow ? 0.0 : first_point_text_baseline(data);
        }
        warp.baseline = *flat->baseline;
    }
    warp_out = warp;

    QImage const& source = flat->source;
    QRectF const& source_rect = flat->source_rect;
    std::optional<TransformedTextRaster> result;
    auto const mesh = generate_text_warp_mesh(warp);
    if (mesh) {
        AffineMap const map{placement.m11(), placement.m21(), placement.dx(), placement.m12(), placement.m22(),
            placement.dy()};
        auto const grid = build_warp_surface_grid_over_window(*mesh, warp.left, warp.top, warp.right, warp.bottom,
            source_rect.left(), source_rect.top(), source_rect.right(), source_rect.bottom(), source.width(),
            source.height(), map, 4.0, 192);
        std::optional<Rect> const placed = grid ? warped_placement(*grid) : std::nullopt;
        if (placed && placed->width >= 1 && placed->height >= 1) {
            // Into a kept image: the resampler clears its rows itself.
            QImage warped = take_text_paint_image(placed->width, placed->height);
            if (!warped.isNull()) {
                warped.reinterpretAsFormat(QImage::Format_RGBA8888);
                resample_warped_rgba8_into(source, *grid, TransformInterpolation::Bilinear, *placed, warped.bits(),
                    warped.bytesPerLine());
                result = warped_raster_cropped_to_ink(warped, placed->x, placed->y);
                give_back_text_paint_image(std::move(warped));
            }
        }
    }
    if (flat->rendered.sizeInBytes() <= kept_flat_warp_source_bytes_limit) {
        kept = std::move(flat);
    }
    return result;
}

std::optional<TransformedTextRaster> transform_rendered_pixels(PixelBuffer const& pixels, QTransform const& transform)
{
    QImage const source = qimage_from_pixel_buffer(pixels);
    QRectF const mapped = transform.mapRect(QRectF(0.0, 0.0, source.width(), source.height()));
    if (source.isNull() || !std::isfinite(mapped.x()) || !std::isfinite(mapped.y())
        || !std::isfinite(mapped.right()) || !std::isfinite(mapped.bottom()) || std::abs(mapped.x()) > 1e9
        || std::abs(mapped.y()) > 1e9) {
        return std::nullopt;
    }
    double const left = std::floor(mapped.x());
    double const top = std::floor(mapped.y());
    int const width = int(std::clamp(std::ceil(mapped.right()) - left, 1.0, double(max_text_pixel_size)));
    int const height = int(std::clamp(std::ceil(mapped.bottom()) - top, 1.0, double(max_text_pixel_size)));
    QImage target(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (target.isNull()) {
        return std::nullopt;
    }
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.translate(-left, -top);
        painter.setTransform(transform, true);
        painter.drawImage(QPointF(0.0, 0.0), source);
    }
    PixelBuffer result = pixels_from_image_rgba(target);
    if (result.empty()) {
        return std::nullopt;
    }
    return TransformedTextRaster{std::move(result), int(left), int(top), width, height};
}

std::optional<PsdPointTextPlacement> psd_point_text_placement(Layer const& layer)
{
    auto const data = text_layer_data_from_layer(layer);
    LayerMetadata const& metadata = layer.metadata();
    auto const status = metadata.find(text_raster_status_key);
    if (!data || data->box_flow || (status != metadata.end() && status->second == text_raster_velmor)
        || !metadata.contains(psd_text_transform_key)) {
        return std::nullopt;
    }
    RenderedTextPixels const base = render_flat_text(*data, QTransform());
    if (base.pixels.empty()) {
        return std::nullopt;
    }
    double const anchor = text_layer_paragraph_anchor(layer);
    if (auto const aligned = aligned_psd_text_transform(layer, base.pixels, false, anchor)) {
        auto const& m = *aligned;
        return PsdPointTextPlacement{QTransform(m[0], m[1], m[2], m[3], m[4], m[5]), std::nullopt};
    }
    auto const t = text_layer_transform(layer);
    auto const bb = psd_text_rect_from_metadata(layer, psd_text_bounding_box_key);
    auto const ink = visible_alpha_local_bounds(base.pixels);
    if (!t || !bb || !ink) {
        return std::nullopt;
    }
    double const dx
        = anchor > 0.0 ? (bb->x() + anchor * bb->width()) - (ink->x + anchor * ink->width) : bb->x() - ink->x;
    double const dy = bb->y() - ink->y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return std::nullopt;
    }
    auto const& m = *t;
    PsdPointTextPlacement result{
        QTransform(m[0], m[1], m[2], m[3], m[0] * dx + m[2] * dy + m[4], m[1] * dx + m[3] * dy + m[5]), std::nullopt};
    if (auto const bounds = psd_text_rect_from_metadata(layer, psd_text_bounds_key)) {
        result.box = bounds->translated(-dx, -dy);
    }
    return result;
}

std::optional<QTransform> warped_psd_point_text_placement(Layer const& layer)
{
    LayerMetadata const& metadata = layer.metadata();
    auto const file = metadata.find(psd_text_transform_key);
    auto const own = metadata.find(layer_text_transform_key);
    std::optional<LayerAffineTransform> const t
        = file != metadata.end() ? parse_layer_affine_transform(file->second) : std::nullopt;
    if (!t || (own != metadata.end() && own->second != file->second)) {
        return std::nullopt;
    }
    auto const data = text_layer_data_from_layer(layer);
    std::optional<TextWarp> const warp = text_warp_from_layer(layer);
    if (!data || data->box_flow || !warp) {
        return std::nullopt;
    }
    if (!(warp->right > warp->left) || !(warp->bottom > warp->top)) {
        if (std::optional<PsdPointTextPlacement> const aligned = psd_point_text_placement(layer)) {
            return aligned->placement;
        }
        return std::nullopt;
    }
    RenderedTextPixels const base = render_flat_text(*data, QTransform());
    double const dx = warp->left - base.rect.x();
    double const dy = warp->top - base.rect.y();
    if (base.pixels.empty() || !std::isfinite(dx) || !std::isfinite(dy)) {
        return std::nullopt;
    }
    auto const& m = *t;
    return QTransform(m[0], m[1], m[2], m[3], m[0] * dx + m[2] * dy + m[4], m[1] * dx + m[3] * dy + m[5]);
}

bool apply_text_warp_to_layer(Layer& layer, TextWarp const& warp)
{
    auto const data = text_layer_data_from_layer(layer);
    if (!data) {
        return false;
    }
    LayerMetadata const& metadata = layer.metadata();
    QTransform placement;
    bool placement_computed = false;
    bool placement_found = false;
    std::optional<QRectF> box;
    auto const status = metadata.find(text_raster_status_key);
    bool const psd_text = (status == metadata.end() || status->second != text_raster_velmor)
        && metadata.contains(psd_text_transform_key);
    if (psd_text && data->box_flow) {
        box = psd_text_rect_from_metadata(layer, psd_text_bounds_key);
    } else if (std::optional<PsdPointTextPlacement> const psd = psd_point_text_placement(layer)) {
        placement = psd->placement;
        box = psd->box;
        placement_computed = placement_found = true;
    }
    if (!placement_found) {
        if (auto const t = text_layer_qtransform(layer)) {
            placement = *t;
        } else {
            placement = QTransform::fromTranslate(layer.bounds().x, layer.bounds().y);
            placement_computed = true;
        }
    }

    TextWarp placed_warp = warp;
    placed_warp.left = box ? box->left() : 0.0;
    placed_warp.top = box ? box->top() : 0.0;
    placed_warp.right = box ? box->right() : 0.0;
    placed_warp.bottom = box ? box->bottom() : 0.0;

    if (text_warp_is_identity(placed_warp)) {
        std::optional<TransformedTextRaster> raster;
        if (!data->box_flow) {
            raster = render_point_text_with_transform(layer, placement);
        }
        if (!raster) {
            RenderedTextPixels const base = render_flat_text(*data, QTransform());
            if (base.pixels.empty()) {
                return false;
            }
            double const x = base.rect.x();
            double const y = base.rect.y();
            if (transform_changes_shape(placement)) {
                QTransform const shifted(placement.m11(), placement.m12(), placement.m21(), placement.m22(),
                    placement.m11() * x + placement.m21() * y + placement.dx(),
                    placement.m12() * x + placement.m22() * y + placement.dy());
                raster = transform_rendered_pixels(base.pixels, shifted);
            } else {
                QPointF const origin = placement.map(QPointF(x, y));
                raster = TransformedTextRaster{base.pixels, int(std::floor(origin.x())), int(std::floor(origin.y())),
                    base.pixels.width(), base.pixels.height()};
            }
            if (!raster) {
                return false;
            }
        }
        set_text_layer_raster(layer, std::move(*raster));
        layer.metadata().erase(text_warp_metadata_key);
    } else {
        TextWarp rendered_warp = placed_warp;
        TextWarp stored_warp = placed_warp;
        auto raster = render_warped_text_layer_pixels(*data, rendered_warp, placement, stored_warp);
        if (!raster) {
            return false;
        }
        set_text_layer_raster(layer, std::move(*raster));
        layer.metadata().insert_or_assign(text_warp_metadata_key, serialize_text_warp(stored_warp));
    }
    if (placement_computed || !layer.metadata().contains(layer_text_transform_key)) {
        QTransform const affine = affine_placement_part(placement);
        layer.metadata().insert_or_assign(layer_text_transform_key,
            serialize_layer_affine_transform(
                {affine.m11(), affine.m12(), affine.m21(), affine.m22(), affine.dx(), affine.dy()}));
    }
    layer.metadata().insert_or_assign(text_raster_status_key, text_raster_velmor);
    return true;
}

std::optional<PixelBuffer> render_text_layer_from_metadata(Layer const& layer)
{
    auto const data = text_layer_data_from_layer(layer);
    if (!data) {
        return std::nullopt;
    }
    return render_flat_text(*data, QTransform()).pixels;
}

} // namespace velmor::ui
