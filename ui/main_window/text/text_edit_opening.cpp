#include "ui/main_window/text/text_edit_opening.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/warp/text_warp.h"
#include "ui/text/font_matching.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_editor_fitting.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_char_format.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_metadata_values.h"
#include "ui/text/text_run_strings.h"
#include "ui/text/text_warp_render.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmor::ui {

namespace {

int point_text_width(int document_width, int x)
{
    return std::clamp(document_width - x, 168, 528) - 8;
}


std::optional<double> first_leading(QTextDocument const* document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() < 1) {
                continue;
            }
            QVariant const value = fragment.charFormat().property(TextLeadingProperty);
            bool ok = false;
            double const leading = value.toDouble(&ok);
            if (value.isValid() && ok && std::isfinite(leading) && leading > 0) {
                return leading;
            }
        }
    }
    return std::nullopt;
}

bool same_transform(LayerAffineTransform const& a, LayerAffineTransform const& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-6) {
            return false;
        }
    }
    return true;
}

std::optional<double> metadata_double(LayerMetadata const& metadata, char const* key)
{
    auto const it = metadata.find(key);
    if (it == metadata.end()) {
        return std::nullopt;
    }
    return double(leading_decimal_integer(it->second));
}

} // namespace

int smoothing_combo_value(QComboBox const* combo)
{
    if (combo == nullptr) {
        return default_text_anti_alias;
    }
    bool ok = false;
    int const value = combo->currentData(Qt::UserRole).toInt(&ok);
    return ok ? std::clamp(value, 0, max_text_anti_alias) : default_text_anti_alias;
}

void place_new_text(TextEditStart& start, QPoint point, QRect rect, int document_width)
{
    QRect const box = rect.normalized();
    bool const valid = rect.isValid();
    if (!valid || box.width() < min_text_box_side || box.height() < min_text_box_side) {
        start.box_flow = false;
        start.x = point.x();
        start.y = point.y();
        start.width = point_text_width(document_width, point.x());
        start.height = 96;
        return;
    }
    start.box_flow = true;
    start.x = box.x();
    start.y = box.y();
    start.width = box.width();
    start.height = box.height();
}

void read_text_edit_start_from_layer(Layer const& layer, TextEditStart& start)
{
    LayerMetadata const& m = layer.metadata();
    start.text = find_metadata_text(m, "velmor.text").value_or(start.text);
    start.html = find_metadata_text(m, text_html_key).value_or(start.html);
    start.runs = find_metadata_text(m, text_runs_key).value_or(start.runs);
    start.paragraph_runs = find_metadata_text(m, text_paragraph_runs_key).value_or(start.paragraph_runs);
    if (std::optional<QString> const font = find_metadata_text(m, text_font_key)) {
        if (*font != QLatin1String(text_default_family)) {
            start.family = resolve_font_family(*font);
        }
    }
    if (auto const it = m.find(text_size_key); it != m.end()) {
        start.size = std::max(leading_decimal_integer(it->second), 1);
    }
    if (std::optional<QString> const color = find_metadata_text(m, text_color_key)) {
        QColor const parsed(*color);
        if (parsed.isValid()) {
            start.color = parsed;
        }
    }
    if (auto const it = m.find(text_bold_key); it != m.end()) {
        start.bold = it->second == "true";
    }
    if (auto const it = m.find(text_italic_key); it != m.end()) {
        start.italic = it->second == "true";
    }
    if (auto const it = m.find(text_anti_alias_key); it != m.end()) {
        start.anti_alias = std::clamp(leading_decimal_integer(it->second), 0, max_text_anti_alias);
    }
    auto const layout = m.find(text_layout_key);
    start.photoshop_layout = layout != m.end() && layout->second == "photoshop";
    start.display_scale = text_layer_size_display_scale(layer);
}

TextEditOpening analyse_text_layer_opening(Layer const& layer, TextEditStart& start, QPointF click)
{
    TextEditOpening result;
    LayerMetadata const& m = layer.metadata();
    auto const status = m.find(text_raster_status_key);
    bool const psd_raster = status != m.end() && status->second == text_raster_psd_preview;
    result.needs_font_check = layer.visible() && psd_raster;

    start.box_flow = is_box_text_flow(find_metadata_text(m, text_flow_key).value_or(QStringLiteral("point")));
    std::optional<std::array<double, 6>> const t = text_layer_transform(layer);
    std::optional<QRectF> const box_bounds = psd_text_rect_in_document(layer, psd_text_box_bounds_key);
    if (start.box_flow && box_bounds && m.count(psd_text_transform_key) != 0 && m.count(psd_text_box_bounds_key) != 0) {
        auto const own = m.find("velmor.text.transform");
        std::optional<LayerAffineTransform> const own_t
            = own != m.end() ? parse_layer_affine_transform(own->second) : std::nullopt;
        std::optional<LayerAffineTransform> const psd_t = parse_layer_affine_transform(m.at(psd_text_transform_key));
        result.uses_psd_frame = !own_t || (psd_t && same_transform(*own_t, *psd_t));
    }
    QTransform const qt = t ? QTransform((*t)[0], (*t)[1], (*t)[2], (*t)[3], (*t)[4], (*t)[5]) : QTransform();
    bool const shape = t && transform_changes_shape(qt);
    result.transformed = shape && !result.uses_psd_frame;
    // A warped text's ink is bent away from its lines: the text stays at
    // its own placement, and its ink says nothing of where the lines go.
    std::optional<TextWarp> const warp = text_warp_from_layer(layer);
    result.warped = t && warp && !text_warp_is_identity(*warp);

    Rect const bounds = layer.bounds();
    double const box_w = metadata_double(m, text_box_width_key).value_or(bounds.width);
    std::optional<double> const box_h_key = metadata_double(m, text_box_height_key);
    double const box_h = box_h_key.value_or(bounds.height);
    auto point_sizes = [&] {
        start.width = std::max(int(box_w), 160);
        start.height = box_h_key ? std::max(int(box_h), 64) : std::max(bounds.height + start.size, 64);
    };
    auto box_sizes = [&] {
        start.width = std::max(int(box_w), min_text_box_side);
        start.height = std::max(int(box_h), min_text_box_side);
    };
    std::optional<QRectF> visible;
    if (t && !result.uses_psd_frame && !start.box_flow && !shape && !result.warped
        && (visible = text_layer_visible_document_rect(layer))) {
        result.source_anchor = visible->topLeft();
        result.source_size = visible->size();
        start.x = int(std::floor(visible->x()));
        start.y = int(std::floor(visible->y()));
        point_sizes();
    } else if (t && !result.uses_psd_frame) {
        if (qt.isInvertible()) {
            result.local_click = qt.inverted().map(click);
        }
        QPointF const origin = qt.map(QPointF(0, 0));
        start.x = int(std::floor(origin.x()));
        start.y = int(std::floor(origin.y()));
        start.box_flow ? box_sizes() : point_sizes();
    } else if (start.box_flow && box_bounds) {
        start.x = int(std::floor(box_bounds->x()));
        start.y = int(std::floor(box_bounds->y()));
        start.width = std::max(int(std::ceil(box_bounds->width())), min_text_box_side);
        start.height = std::max(int(std::ceil(box_bounds->height())), min_text_box_side);
    } else {
        start.x = bounds.x;
        start.y = bounds.y;
        start.box_flow ? box_sizes() : point_sizes();
    }

    QRectF const own_box(0, 0, start.width, start.height);
    QRectF render = own_box;
    if (result.uses_psd_frame) {
        render = psd_text_frame_rect(layer).value_or(own_box);
        result.line_aware = true;
        result.extended_box = rect_exceeds_rect(render, own_box);
        if (result.extended_box) {
            result.source_anchor = text_layer_visible_origin(layer);
        }
    } else {
        result.line_aware = status != m.end() && status->second == text_raster_velmor
            && m.count("velmor.text.line_aware_box_preview") != 0;
        if (!result.transformed && !result.warped) {
            if (std::optional<QRectF> const expanded = expanded_text_box_for_raster(layer, start.width, start.height)) {
                result.extended_box = true;
                result.line_aware = true;
                render = *expanded;
                result.source_anchor = text_layer_visible_origin(layer);
            }
        }
    }
    if (result.line_aware && std::isfinite(render.x()) && std::isfinite(render.y()) && std::isfinite(render.width())
        && std::isfinite(render.height()) && render.width() > 0 && render.height() > 0) {
        result.render_rect = render;
    }
    return result;
}

void set_text_edit_properties(QTextEdit* editor, TextEditStart const& start, TextEditOpening const& opening,
    Layer const* edited, double zoom, std::optional<std::uint64_t> restore_id, Document const& document)
{
    editor->setProperty("velmor.documentTextSize", start.size);
    editor->setProperty("velmor.documentTextWidth", start.width);
    editor->setProperty("velmor.documentTextHeight", start.height);
    editor->setProperty("velmor.documentTextFlow", start.box_flow ? QStringLiteral("box") : QStringLiteral("point"));
    editor->setProperty("velmor.documentTextAntiAlias", start.anti_alias);
    editor->setProperty("velmor.textLayoutMode", start.photoshop_layout ? QStringLiteral("photoshop") : QString());
    editor->setProperty("velmor.textSizeDisplayScale", start.display_scale);
    editor->setProperty("velmor.documentTextFamily", start.family);
    editor->setProperty("velmor.editorZoom", zoom);
    editor->setProperty("velmor.documentTextColor", start.color);
    editor->setProperty("velmor.documentTextX", start.x);
    editor->setProperty("velmor.documentTextY", start.y);

    bool enabled = false;
    bool expensive = false;
    bool force_baked = false;
    if (edited != nullptr) {
        bool const visible = edited->visible();
        bool const needs = text_layer_needs_rendered_preview(*edited) || opening.extended_box || opening.line_aware;
        enabled = visible && (needs || !start.box_flow);
        expensive = enabled
            && layer_style_preview_is_expensive(*edited, Rect::from_size(document.width(), document.height()));
        force_baked = visible && !start.box_flow && !needs;
    }
    bool const paints = opening.source_raster ? true : enabled ? (!expensive || opening.transformed) : false;
    editor->setProperty("velmor.textPreviewEnabled", enabled);
    editor->setProperty("velmor.expensiveTextStylePreview", expensive);
    editor->setProperty("velmor.previewPaintsText", paints);
    editor->setProperty("velmor.textPreviewGeneration", 0);
    editor->setProperty("velmor.textEditorChanged", false);
    editor->setProperty("velmor.sourceRasterPreview", opening.source_raster);
    editor->setProperty("velmor.forceBakedPreview", force_baked);
    editor->setProperty("velmor.extendedBoxPreview", opening.extended_box);
    editor->setProperty("velmor.lineAwareBoxPreview", opening.line_aware);
    editor->setProperty("velmor.usesPsdTextFrame", opening.uses_psd_frame);
    if (opening.render_rect) {
        editor->setProperty("velmor.textRenderLocalRect", *opening.render_rect);
    }
    if (opening.source_anchor) {
        editor->setProperty("velmor.sourceVisibleAnchor", *opening.source_anchor);
    }
    if (opening.source_size) {
        editor->setProperty("velmor.sourceVisibleSize", *opening.source_size);
    }
    if (restore_id) {
        editor->setProperty("velmor.restoreActiveLayerId", QVariant::fromValue<qulonglong>(*restore_id));
    }
    if (edited != nullptr) {
        editor->setProperty("velmor.editingLayerId", QVariant::fromValue<qulonglong>(edited->id()));
        editor->setProperty("velmor.editingLayerWasVisible", edited->visible());
    }
    if (opening.provisional_id) {
        editor->setProperty("velmor.provisionalTextLayerId", QVariant::fromValue<qulonglong>(*opening.provisional_id));
    }
}

void fill_text_editor_content(
    QTextEdit* editor, TextEditStart const& start, QFont const& widget_font, double zoom, QString const& placeholder)
{
    QString const text = start.text.isEmpty() ? placeholder : start.text;
    QFont const run_font = make_text_run_font(start.family, std::max(start.size, 1), start.bold, start.italic, start.anti_alias);
    auto finish_paragraphs = [&] {
        if (!start.paragraph_runs.trimmed().isEmpty()) {
            apply_paragraph_runs_to_document(editor->document(), start.paragraph_runs, zoom);
        }
        apply_text_anti_alias_to_document(editor->document(), start.anti_alias);
    };
    if (!start.runs.trimmed().isEmpty()) {
        editor->setPlainText(text);
        apply_text_runs_to_document(editor->document(), start.runs, run_font, start.color, start.anti_alias, zoom);
        finish_paragraphs();
        QTextCharFormat typing = base_text_char_format(widget_font, start.color);
        typing.setProperty(TextUnroundedPixelSizeProperty, zoom * std::max(start.size, 1));
        if (std::optional<double> const leading = first_leading(editor->document())) {
            typing.setProperty(TextLeadingProperty, *leading);
        }
        editor->setCurrentCharFormat(typing);
        return;
    }
    if (!start.html.trimmed().isEmpty()) {
        QTextDocument scratch;
        scratch.setDocumentMargin(0);
        scratch.setDefaultFont(run_font);
        scratch.setHtml(start.html);
        scale_text_document(&scratch, zoom);
        editor->setHtml(scratch.toHtml());
        finish_paragraphs();
        return;
    }
    editor->setPlainText(text);
    QTextCharFormat base = base_text_char_format(widget_font, start.color);
    base.setProperty(TextUnroundedPixelSizeProperty, zoom * std::max(start.size, 1));
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(base);
    editor->setCurrentCharFormat(base);
    finish_paragraphs();
}

void fit_imported_text_editor(QTextEdit* editor, Layer const& layer, TextEditStart& start, TextEditOpening& opening,
    QPointF click, double zoom)
{
    if (opening.line_aware && !opening.warped && !editor->toPlainText().trimmed().isEmpty()
        && is_box_text_flow(editor->property("velmor.documentTextFlow").toString()) && !layer.pixels().empty()) {
        EditorTextData text = editor_text_data(editor, zoom, start.color.isValid() ? start.color : QColor(Qt::black));
        text.data.box_flow = true;
        std::optional<QRectF> const render_rect = text_render_local_rect(editor);
        TextRowBands const stored = text_raster_row_bands(layer.pixels());
        std::optional<double> const fitted = fit_text_metric_scale(stored, [&](double scale) {
            RenderedTextPixels const rendered = render_text_layer_pixels(text.data, text.color, text.data.box_width,
                text.data.paragraph_runs, text.data.runs, render_rect, scale, text.size_scale, QTransform());
            return text_raster_row_bands(rendered.pixels);
        });
        if (fitted && std::abs(*fitted - 1.0) > 0.001) {
            editor->setProperty("velmor.textMetricScale", *fitted);
        }
    }
    auto follow = [&] {
        start.x = editor->property("velmor.documentTextX").toInt();
        start.y = editor->property("velmor.documentTextY").toInt();
    };
    if (opening.warped) {
        // The warp was rendered from the text's own placement, which its
        // bent ink does not show. A file's type layer is placed by its
        // first baseline: that placement moves to the top of the lines.
        if (std::optional<QTransform> const placed = warped_psd_point_text_placement(layer)) {
            QTransform const& p = *placed;
            set_text_editor_transform_override(editor, {p.m11(), p.m12(), p.m21(), p.m22(), p.dx(), p.dy()});
            follow();
            if (opening.local_click && p.isInvertible()) {
                opening.local_click = p.inverted().map(click);
            }
        }
        return;
    }
    std::optional<PixelBuffer> const point_pixels = render_text_editor_point_pixels(editor, start.color, zoom);
    if (opening.source_anchor) {
        if (point_pixels) {
            anchor_text_editor_to_source_pixels(editor, *point_pixels);
        }
        follow();
        return;
    }
    if (point_pixels && align_text_editor_to_layer_ink(editor, layer, *point_pixels, start.box_flow)) {
        follow();
    }
    if (std::optional<LayerAffineTransform> const o = text_editor_transform_override(editor)) {
        QTransform const m((*o)[0], (*o)[1], (*o)[2], (*o)[3], (*o)[4], (*o)[5]);
        if (m.isInvertible()) {
            opening.local_click = m.inverted().map(click);
        }
    }
}

} // namespace velmor::ui
