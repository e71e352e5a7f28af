#include "ui/text/text_transform_rerender.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/warp/text_warp.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_metadata_values.h"
#include "ui/text/text_run_fields.h"
#include "ui/text/text_run_strings.h"
#include "ui/text/text_warp_render.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

constexpr double max_baked_text_size = 8192.0;

void store_text_transform(Layer& layer, QTransform const& t)
{
    layer.metadata().insert_or_assign(
        layer_text_transform_key, serialize_layer_affine_transform({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}));
}

} // namespace

QString scale_text_run_sizes(QString const& runs, double factor)
{
    QStringList lines = run_string_lines(runs);
    if (lines.isEmpty()) {
        return runs;
    }
    bool const exact_sizes = lines.constFirst().trimmed() == QLatin1String("v3");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList fields = lines[i].split(QLatin1Char('\t'));
        if (fields.size() > 2) {
            if (exact_sizes) {
                bool ok = false;
                double const size = fields[2].toDouble(&ok);
                if (ok && std::isfinite(size) && size > 0.0) {
                    fields[2] = run_number_text(std::clamp(factor * size, 1.0, max_baked_text_size));
                }
            } else {
                bool ok = false;
                int const size = fields[2].toInt(&ok);
                if (ok) {
                    fields[2] = QString::number(qint64(std::clamp(std::round(factor * size), 1.0, max_baked_text_size)));
                }
            }
        }
        if (fields.size() > 7 && fields[7] != QLatin1String("auto")) {
            bool ok = false;
            double const leading = fields[7].toDouble(&ok);
            if (ok && std::isfinite(leading) && leading > 0.0) {
                fields[7] = run_number_text(factor * leading);
            }
        }
        lines[i] = fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QTransform bake_text_transform_scale(Layer& layer, QTransform const& placement)
{
    auto const data = text_layer_data_from_layer(layer);
    if (!data || data->box_flow) {
        return placement;
    }
    double const s = std::hypot(placement.m21(), placement.m22());
    if (!std::isfinite(s) || s <= 0.01) {
        return placement;
    }
    int const size = std::max(data->size, 1);
    int const new_size = int(std::clamp(std::round(s * size), 1.0, max_baked_text_size));
    if (new_size == size) {
        return placement;
    }
    double const u = double(new_size) / size;
    QTransform const remaining(placement.m11() / u, placement.m12() / u, 0.0, placement.m21() / u,
        placement.m22() / u, 0.0, placement.dx(), placement.dy(), 1.0);

    LayerMetadata const& metadata = layer.metadata();
    QString runs = metadata_text_or_empty(metadata, text_runs_key);
    if (std::isfinite(u) && !runs.trimmed().isEmpty() && std::abs(u - 1.0) >= 1e-4) {
        runs = scale_text_run_sizes(runs, u);
    }
    QString const paragraph_runs = metadata_text_or_empty(metadata, text_paragraph_runs_key);
    int const box_width = metadata_int_or(metadata, text_box_width_key, data->box_width);
    int const box_height = metadata_int_or(metadata, text_box_height_key, data->box_height);

    TextLayerData baked = *data;
    baked.size = new_size;
    baked.html = text_layer_html(baked.text, runs, baked, data->color);
    write_text_layer_metadata(layer, baked, data->color, runs, paragraph_runs, box_width, box_height);
    store_text_transform(layer, remaining);
    return remaining;
}

bool render_text_layer_after_transform(Layer& layer)
{
    if (!layer_is_text(layer)) {
        return false;
    }
    auto const transform = text_layer_qtransform(layer);
    if (!transform) {
        return false;
    }
    bool const imported = layer.metadata().contains(psd_text_transform_key);
    auto const warp = text_warp_from_layer(layer);
    if (warp && !text_warp_is_identity(*warp)) {
        if (imported) {
            return false;
        }
        QTransform const placement = bake_text_transform_scale(layer, *transform);
        auto const data = text_layer_data_from_layer(layer);
        if (!data) {
            return false;
        }
        TextWarp unboxed = *warp;
        unboxed.left = unboxed.top = unboxed.right = unboxed.bottom = 0.0;
        TextWarp rendered_warp = unboxed;
        auto raster = render_warped_text_layer_pixels(*data, rendered_warp, placement, unboxed);
        if (!raster) {
            return false;
        }
        set_text_layer_raster(layer, std::move(*raster));
        layer.metadata().insert_or_assign(text_warp_metadata_key, serialize_text_warp(unboxed));
        return true;
    }
    if (!imported) {
        QTransform const placement = bake_text_transform_scale(layer, *transform);
        auto raster = render_point_text_with_transform(layer, placement);
        if (!raster) {
            return false;
        }
        set_text_layer_raster(layer, std::move(*raster));
        return true;
    }
    // Imported type: re-rendered only in its own fonts, lined up with the
    // imported bounding box.
    QString const family = metadata_text_or_empty(layer.metadata(), text_font_key);
    if (family.trimmed().isEmpty() || family.compare(QLatin1String(text_default_family), Qt::CaseInsensitive) == 0
        || !missing_text_layer_fonts(family, metadata_text_or_empty(layer.metadata(), text_runs_key)).isEmpty()) {
        return false;
    }
    bool const box = is_box_text_flow(metadata_text_or_empty(layer.metadata(), text_flow_key));
    auto const pixels = render_text_layer_from_metadata(layer);
    if (!pixels || pixels->empty()) {
        return false;
    }
    auto const aligned = aligned_psd_text_transform(layer, *pixels, box, text_layer_paragraph_anchor(layer));
    if (!aligned) {
        return false;
    }
    auto const& m = *aligned;
    auto raster = render_point_text_with_transform(layer, QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
    if (!raster) {
        return false;
    }
    set_text_layer_raster(layer, std::move(*raster));
    return true;
}

} // namespace velmor::ui
