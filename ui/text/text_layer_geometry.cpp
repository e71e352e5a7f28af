#include "ui/text/text_layer_geometry.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/pixels/visible_alpha.h"
#include "core/transform/document_transform_support.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace velmor::ui {

namespace {

std::optional<std::vector<double>> metadata_number_list(Layer const& layer, char const* key, std::size_t at_least)
{
    auto const it = layer.metadata().find(key);
    if (it == layer.metadata().end()) {
        return std::nullopt;
    }
    std::vector<double> numbers = parse_number_list(it->second);
    if (numbers.size() < at_least) {
        return std::nullopt;
    }
    return numbers;
}

bool finite_positive_rect(QRectF const& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.right())
        && std::isfinite(rect.bottom()) && rect.width() > 0.0 && rect.height() > 0.0;
}

std::optional<QRectF> visible_ink_rect(PixelBuffer const& pixels)
{
    auto const visible = visible_alpha_local_bounds(pixels);
    if (!visible) {
        return std::nullopt;
    }
    return QRectF(visible->x, visible->y, visible->width, visible->height);
}

bool linear_part_is_identity(std::array<double, 6> const& m)
{
    return std::abs(m[0] - 1.0) <= 1e-6 && std::abs(m[1]) <= 1e-6 && std::abs(m[2]) <= 1e-6
        && std::abs(m[3] - 1.0) <= 1e-6;
}

} // namespace

std::vector<double> parse_number_list(std::string_view text)
{
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    std::vector<double> numbers;
    double value = 0.0;
    while (stream >> value) {
        if (std::isfinite(value)) {
            numbers.push_back(value);
        }
    }
    return numbers;
}

std::optional<QRectF> normalized_finite_rect(double x, double y, double width, double height)
{
    QRectF const rect = QRectF(x, y, width, height).normalized();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(x + width) || !std::isfinite(y + height)
        || !(rect.width() > 0.0) || !(rect.height() > 0.0)) {
        return std::nullopt;
    }
    return rect;
}

std::optional<QRectF> psd_text_rect_from_metadata(Layer const& layer, char const* key)
{
    auto const numbers = metadata_number_list(layer, key, 4);
    if (!numbers) {
        return std::nullopt;
    }
    double const left = (*numbers)[0];
    double const top = (*numbers)[1];
    double const right = (*numbers)[2];
    double const bottom = (*numbers)[3];
    if (!(left < right) || !(top < bottom) || !std::isfinite(right - left) || !std::isfinite(bottom - top)) {
        return std::nullopt;
    }
    return QRectF(left, top, right - left, bottom - top);
}

std::optional<QRectF> psd_text_rect_in_document(Layer const& layer, char const* key)
{
    auto const transform = metadata_number_list(layer, psd_text_transform_key, 6);
    auto const rect = metadata_number_list(layer, key, 4);
    if (!transform || !rect) {
        return std::nullopt;
    }
    auto const& t = *transform;
    double const xs[] = {(*rect)[0], (*rect)[2], (*rect)[2], (*rect)[0]};
    double const ys[] = {(*rect)[1], (*rect)[1], (*rect)[3], (*rect)[3]};
    double min_x = INFINITY;
    double min_y = INFINITY;
    double max_x = -INFINITY;
    double max_y = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double const x = t[0] * xs[i] + t[2] * ys[i] + t[4];
        double const y = t[1] * xs[i] + t[3] * ys[i] + t[5];
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
    QRectF const mapped(min_x, min_y, max_x - min_x, max_y - min_y);
    if (!finite_positive_rect(mapped)) {
        return std::nullopt;
    }
    return mapped;
}

bool rect_exceeds_rect(QRectF const& first, QRectF const& second)
{
    QRectF const a = first.normalized();
    QRectF const b = second.normalized();
    return a.left() < b.left() - 0.5 || a.top() < b.top() - 0.5 || a.right() > b.right() + 0.5
        || a.bottom() > b.bottom() + 0.5;
}

std::optional<QPointF> text_layer_visible_origin(Layer const& layer)
{
    auto const visible = visible_alpha_local_bounds(layer.pixels());
    if (!visible) {
        return std::nullopt;
    }
    return QPointF(double(layer.bounds().x) + visible->x, double(layer.bounds().y) + visible->y);
}

std::optional<QRectF> text_layer_visible_document_rect(Layer const& layer)
{
    if (auto const visible = visible_ink_rect(layer.pixels())) {
        return visible->translated(layer.bounds().x, layer.bounds().y);
    }
    return psd_text_rect_in_document(layer, psd_text_bounding_box_key);
}

std::optional<QRectF> psd_text_frame_rect(Layer const& layer)
{
    auto const box = psd_text_rect_from_metadata(layer, psd_text_box_bounds_key);
    if (!box) {
        return std::nullopt;
    }
    QRectF frame(0.0, 0.0, box->width(), box->height());
    if (auto const bounding = psd_text_rect_from_metadata(layer, psd_text_bounding_box_key)) {
        frame = frame.united(bounding->translated(-box->topLeft()));
    }
    frame = frame.normalized();
    if (!finite_positive_rect(frame)) {
        return std::nullopt;
    }
    return frame;
}

std::optional<QRectF> expanded_text_box_for_raster(Layer const& layer, int box_width, int box_height)
{
    auto const status = layer.metadata().find(text_raster_status_key);
    if (status == layer.metadata().end() || status->second != text_raster_velmor) {
        return std::nullopt;
    }
    auto const visible = visible_ink_rect(layer.pixels());
    auto const m = text_layer_transform(layer);
    if (!visible || !m) {
        return std::nullopt;
    }
    auto const v = normalized_finite_rect(layer.bounds().x + visible->x(), layer.bounds().y + visible->y(),
        visible->width(), visible->height());
    if (!v) {
        return std::nullopt;
    }
    double const d = (*m)[0] * (*m)[3] - (*m)[2] * (*m)[1];
    if (!std::isfinite(d) || std::abs(d) < 1e-6) {
        return std::nullopt;
    }
    double min_x = INFINITY;
    double min_y = INFINITY;
    double max_x = -INFINITY;
    double max_y = -INFINITY;
    for (QPointF const corner : {v->topLeft(), v->topRight(), v->bottomRight(), v->bottomLeft()}) {
        double const x = corner.x() - (*m)[4];
        double const y = corner.y() - (*m)[5];
        double const tx = ((*m)[3] * x - (*m)[2] * y) / d;
        double const ty = ((*m)[0] * y - (*m)[1] * x) / d;
        if (!std::isfinite(tx) || !std::isfinite(ty)) {
            return std::nullopt;
        }
        min_x = std::min(min_x, tx);
        min_y = std::min(min_y, ty);
        max_x = std::max(max_x, tx);
        max_y = std::max(max_y, ty);
    }
    auto const r = normalized_finite_rect(min_x, min_y, max_x - min_x, max_y - min_y);
    if (!r) {
        return std::nullopt;
    }
    QRectF const box(0.0, 0.0, std::max(box_width, 16), std::max(box_height, 16));
    if (!rect_exceeds_rect(*r, box)) {
        return std::nullopt;
    }
    QRectF const united = box.united(*r).normalized();
    if (!finite_positive_rect(united)) {
        return std::nullopt;
    }
    return united;
}

std::optional<std::array<double, 6>> aligned_psd_text_transform(Layer const& layer, PixelBuffer const& fresh,
    bool box_flow, double anchor)
{
    LayerMetadata const& metadata = layer.metadata();
    if (box_flow || !metadata.contains(psd_text_transform_key) || !metadata.contains(psd_text_bounding_box_key)) {
        return std::nullopt;
    }
    auto const t = text_layer_transform(layer);
    if (!t || linear_part_is_identity(*t)) {
        return std::nullopt;
    }
    auto const bb = psd_text_rect_from_metadata(layer, psd_text_bounding_box_key);
    auto const a = visible_ink_rect(fresh);
    if (!bb || !a) {
        return std::nullopt;
    }
    QPointF const corners[] = {bb->topLeft(), bb->topRight(), bb->bottomRight(), bb->bottomLeft()};
    int pick = 0;
    auto mapped = [&](QPointF p) {
        return QPointF((*t)[0] * p.x() + (*t)[2] * p.y() + (*t)[4], (*t)[1] * p.x() + (*t)[3] * p.y() + (*t)[5]);
    };
    QPointF best = mapped(corners[0]);
    for (int i = 1; i < 4; ++i) {
        QPointF const candidate = mapped(corners[i]);
        if (candidate.y() < best.y() - 1e-6 || (std::abs(candidate.y() - best.y()) <= 1e-6 && candidate.x() < best.x())) {
            pick = i;
            best = candidate;
        }
    }
    double const sy = pick <= 1 ? bb->top() - a->top() : bb->bottom() - (a->top() + a->height());
    double const sx = (bb->left() + anchor * bb->width()) - (a->left() + anchor * a->width());
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        return std::nullopt;
    }
    std::array<double, 6> aligned = *t;
    aligned[4] = (*t)[4] + (*t)[0] * sx + (*t)[2] * sy;
    aligned[5] = (*t)[5] + (*t)[1] * sx + (*t)[3] * sy;
    if (!std::isfinite(aligned[4]) || !std::isfinite(aligned[5])) {
        return std::nullopt;
    }
    return aligned;
}

void set_text_layer_raster(Layer& layer, TransformedTextRaster raster)
{
    Rect const rect{raster.x, raster.y, raster.width, raster.height};
    set_layer_pixels_with_bounds(layer, std::move(raster.pixels), rect);
}

std::optional<TransformedTextRaster> render_point_text_with_transform(Layer const& layer, QTransform const& transform)
{
    auto const data = text_layer_data_from_layer(layer);
    if (!data || data->box_flow) {
        return std::nullopt;
    }
    RenderedTextPixels const rendered = render_text_layer_pixels(*data, data->color, data->layout_width,
        data->paragraph_runs, data->runs, std::nullopt, 1.0, 1.0, transform);
    if (rendered.pixels.empty()) {
        return std::nullopt;
    }
    int const left = int(std::floor(rendered.rect.x()));
    int const top = int(std::floor(rendered.rect.y()));
    PixelBuffer const& pixels = rendered.pixels;
    auto const ink = visible_alpha_local_bounds(pixels);
    if (!ink || (ink->x <= 0 && ink->y <= 0 && ink->width >= pixels.width() && ink->height >= pixels.height())) {
        return TransformedTextRaster{pixels, left, top, pixels.width(), pixels.height()};
    }
    return TransformedTextRaster{detail::cut_pixel_buffer(pixels, *ink), left + ink->x,
        top + ink->y, ink->width, ink->height};
}

bool text_layer_needs_rendered_preview(Layer const& layer)
{
    if (std::abs(layer.opacity() - 1.0f) > 0.001f || std::abs(layer.fill_opacity() - 1.0f) > 0.001f
        || layer.blend_mode() != BlendMode::normal
        || (layer.layer_style().show_effects && !layer.layer_style().empty())) {
        return true;
    }
    std::optional<LayerAffineTransform> transform;
    if (auto const it = layer.metadata().find(layer_text_transform_key); it != layer.metadata().end()) {
        transform = parse_layer_affine_transform(it->second);
    }
    if (!transform) {
        if (auto const it = layer.metadata().find(psd_text_transform_key); it != layer.metadata().end()) {
            transform = parse_layer_affine_transform(it->second);
        }
    }
    return transform && !linear_part_is_identity(*transform);
}

} // namespace velmor::ui
