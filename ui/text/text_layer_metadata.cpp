#include "ui/text/text_layer_metadata.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_metadata_values.h"
#include "ui/text/text_run_strings.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmor::ui {

namespace {

std::string utf8_text_value(QString const& text)
{
    return text.toStdString();
}

bool metadata_is_exactly(LayerMetadata const& metadata, char const* key, char const* value)
{
    auto const it = metadata.find(key);
    return it != metadata.end() && it->second == value;
}

// A box side: the stored leading integer, else the layer's bounds, at least
// 16 and never beyond what a render can hold.
int read_box_side(LayerMetadata const& metadata, char const* key, int bounds_side)
{
    auto const it = metadata.find(key);
    int const side = it == metadata.end() ? bounds_side : leading_decimal_integer(it->second);
    return std::clamp(side, min_text_box_side, max_text_pixel_size);
}

} // namespace

std::optional<TextLayerData> text_layer_data_from_layer(Layer const& layer)
{
    LayerMetadata const& metadata = layer.metadata();
    TextLayerData data;
    data.text = metadata_text_or_empty(metadata, layer_text_key);
    if (data.text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    data.html = metadata_text_or_empty(metadata, text_html_key);
    data.paragraph_runs = metadata_text_or_empty(metadata, text_paragraph_runs_key);
    data.runs = metadata_text_or_empty(metadata, text_runs_key);

    data.font_family = find_metadata_text(metadata, text_font_key).value_or(application_font_family());
    if (data.font_family.compare(QLatin1String(text_default_family), Qt::CaseInsensitive) == 0) {
        data.font_family = application_font_family();
    }

    if (auto const it = metadata.find(text_size_key); it != metadata.end()) {
        data.size = std::clamp(leading_decimal_integer(it->second), 1, max_text_pixel_size);
    }
    if (auto const it = metadata.find(text_anti_alias_key); it != metadata.end()) {
        data.anti_alias = std::clamp(leading_decimal_integer(it->second), 0, max_text_anti_alias);
    }
    QColor const color(find_metadata_text(metadata, text_color_key).value_or(QStringLiteral("#000000")));
    data.color = color.isValid() ? color : QColor(Qt::black);
    data.box_flow = is_box_text_flow(find_metadata_text(metadata, text_flow_key).value_or(QStringLiteral("point")));
    data.box_width = read_box_side(metadata, text_box_width_key, layer.bounds().width);
    data.box_height = read_box_side(metadata, text_box_height_key, layer.bounds().height);
    data.bold = metadata_is_exactly(metadata, text_bold_key, "true");
    data.italic = metadata_is_exactly(metadata, text_italic_key, "true");
    data.photoshop_layout = metadata_is_exactly(metadata, text_layout_key, "photoshop");
    data.layout_width = layer.bounds().width >= 1 ? layer.bounds().width : default_text_layout_width;
    return data;
}

void write_text_layer_metadata(Layer& layer, TextLayerData const& data, QColor const& color, QString const& runs,
    QString const& paragraph_runs, int box_width, int box_height)
{
    LayerMetadata& metadata = layer.metadata();
    metadata.insert_or_assign(layer_text_key, utf8_text_value(data.text));
    metadata.insert_or_assign(text_html_key, utf8_text_value(data.html));
    metadata.insert_or_assign(text_runs_key, utf8_text_value(runs));
    metadata.insert_or_assign(text_paragraph_runs_key, utf8_text_value(paragraph_runs));
    metadata.insert_or_assign(text_flow_key, data.box_flow ? "box" : "point");
    metadata.insert_or_assign(text_box_width_key, std::to_string(std::max(box_width, 1)));
    metadata.insert_or_assign(text_box_height_key, std::to_string(std::max(box_height, 1)));
    metadata.insert_or_assign(text_font_key, utf8_text_value(data.font_family));
    metadata.insert_or_assign(text_size_key, std::to_string(data.size));
    metadata.insert_or_assign(text_color_key, utf8_text_value(color.name(QColor::HexRgb)));
    metadata.insert_or_assign(text_bold_key, data.bold ? "true" : "false");
    metadata.insert_or_assign(text_italic_key, data.italic ? "true" : "false");
    metadata.insert_or_assign(text_anti_alias_key, std::to_string(std::clamp(data.anti_alias, 0, max_text_anti_alias)));
    metadata.insert_or_assign(text_raster_status_key, text_raster_velmor);
    for (char const* key : {text_source_block_key, psd_text_transform_key, psd_text_bounds_key,
             psd_text_bounding_box_key, psd_text_box_bounds_key, psd_text_tail_bounds_key, psd_text_index_key}) {
        metadata.erase(key);
    }
}

namespace {

// What the snapshot is made of: the editor asks for the same snapshot
// twice per keystroke, for the preview and for the caret's layout.
struct HtmlSnapshotInputs {
    QString text;
    QString runs;
    QString family;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int anti_alias = 0;
    QColor color;

    bool operator==(HtmlSnapshotInputs const&) const = default;
};

struct LastHtmlSnapshot {
    HtmlSnapshotInputs inputs;
    QString html;
    bool made = false;
};

} // namespace

QString text_layer_html(QString const& text, QString const& runs, TextLayerData const& data, QColor const& color)
{
    QString const family = data.font_family.isEmpty() ? application_font_family() : data.font_family;
    HtmlSnapshotInputs inputs{text, runs, family, data.size, data.bold, data.italic, data.anti_alias, color};
    thread_local LastHtmlSnapshot last;
    if (last.made && last.inputs == inputs) {
        return last.html;
    }
    QFont const font = make_text_run_font(family, std::max(data.size, 1), data.bold, data.italic, data.anti_alias);
    QTextDocument styled;
    styled.setDocumentMargin(0);
    styled.setDefaultFont(font);
    styled.setPlainText(text);
    apply_text_runs_to_document(&styled, runs, font, color, data.anti_alias, 1.0);
    apply_text_anti_alias_to_document(&styled, data.anti_alias);
    QTextDocument snapshot;
    snapshot.setDocumentMargin(0);
    snapshot.setDefaultFont(styled.defaultFont());
    snapshot.setDefaultTextOption(styled.defaultTextOption());
    snapshot.setHtml(styled.toHtml());
    last.html = snapshot.toHtml();
    last.inputs = std::move(inputs);
    last.made = true;
    return last.html;
}

std::optional<std::array<double, 6>> text_layer_transform(Layer const& layer)
{
    LayerMetadata const& metadata = layer.metadata();
    auto it = metadata.find(layer_text_transform_key);
    if (it == metadata.end()) {
        it = metadata.find(psd_text_transform_key);
        if (it == metadata.end()) {
            return std::nullopt;
        }
    }
    return parse_layer_affine_transform(it->second);
}

std::optional<QTransform> text_layer_qtransform(Layer const& layer)
{
    auto const m = text_layer_transform(layer);
    if (!m) {
        return std::nullopt;
    }
    return QTransform((*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]);
}

bool transform_changes_shape(QTransform const& t)
{
    constexpr double epsilon = 1e-6;
    return std::abs(t.m11() - 1.0) > epsilon || std::abs(t.m12()) > epsilon || std::abs(t.m21()) > epsilon
        || std::abs(t.m22() - 1.0) > epsilon || std::abs(t.m13()) > epsilon || std::abs(t.m23()) > epsilon;
}

bool is_box_text_flow(QString const& flow)
{
    return flow.compare(QLatin1String("box"), Qt::CaseInsensitive) == 0;
}

} // namespace velmor::ui
