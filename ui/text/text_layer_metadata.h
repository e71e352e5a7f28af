#pragma once

// A text layer's content as its metadata keeps it ("velmor.text" and the
// "velmor.text." keys; see core/model/text_layer_keys.h), read into one
// record with every value's default and range, and written back by an edit,
// which also drops what tied the layer to an imported type-layer block.

#include "core/model/layer.h"

#include <QColor>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>

class QTextEdit;

namespace velmor::ui {

// Anti-alias modes: 0 "None", 1 "Strong", 2 "Crisp", 3 "Smooth", 4 "Sharp",
// 5 "Windows LCD", 6 "Windows"; 7 to 16 are kept but have no name.
inline constexpr int default_text_anti_alias = 3;
inline constexpr int max_text_anti_alias = 16;
inline constexpr int default_text_size = 36;
inline constexpr int min_text_box_side = 16;
inline constexpr int default_text_layout_width = 320;

struct TextLayerData {
    QString text; // as stored, not trimmed
    QString html;
    QString font_family;
    int size = default_text_size; // pixels, 1..16384
    bool bold = false;
    bool italic = false;
    int anti_alias = default_text_anti_alias; // 0..16
    bool box_flow = false;
    int box_width = min_text_box_side;  // pixels, at least 16
    int box_height = min_text_box_side; // pixels, at least 16
    bool photoshop_layout = false;
    QColor color = Qt::black;
    int layout_width = default_text_layout_width; // the bounds width, or 320
    QString paragraph_runs;
    QString runs;

    friend bool operator==(TextLayerData const&, TextLayerData const&) = default;
};

// Nothing when "velmor.text" is absent or only white space; every other
// value falls back to its default when absent or malformed.
std::optional<TextLayerData> text_layer_data_from_layer(Layer const& layer);

// Writes the text, snapshot, runs, flow, box, font, size, colour
// ("#rrggbb"), bold, italic, anti-alias and raster status keys, and erases
// the kept type-layer block and the imported "velmor.psd.text." frames.
// Layout, line-aware preview, transform and warp are the callers'.
void write_text_layer_metadata(Layer& layer, TextLayerData const& data, QColor const& color, QString const& runs,
    QString const& paragraph_runs, int box_width, int box_height);

// The rich-text snapshot stored beside the runs: character formatting only.
QString text_layer_html(QString const& text, QString const& runs, TextLayerData const& data, QColor const& color);

// m11 m12 m21 m22 dx dy from "velmor.text.transform"; only when that key is
// absent, from the imported "velmor.psd.text.transform". A malformed value
// gives nothing.
std::optional<std::array<double, 6>> text_layer_transform(Layer const& layer);
std::optional<QTransform> text_layer_qtransform(Layer const& layer);
// The linear or projective part differs from the identity by more than 1e-6.
bool transform_changes_shape(QTransform const& transform);
bool is_box_text_flow(QString const& flow);

// The inline editor's layout mode and size display scale, kept in its
// dynamic properties "velmor.textLayoutMode" and "velmor.textSizeDisplayScale".
bool text_editor_uses_photoshop_layout(QTextEdit const* editor);
double text_editor_size_display_scale(QTextEdit const* editor);

} // namespace velmor::ui
