#pragma once

// The starting state of an on-canvas text edit: the values taken from the
// options bar or read from the edited layer, where the box goes, how an
// imported or transformed layer is shown while it is edited, and the
// editor's initial properties and content.

#include "core/model/document.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QComboBox;
class QTextEdit;

namespace velmor::ui {

struct TextEditStart {
    QString family;
    int size = 48; // document pixels
    bool bold = false;
    bool italic = false;
    int anti_alias = 3;
    QColor color = Qt::black;
    QString text;
    QString html;
    QString runs;
    QString paragraph_runs;
    bool photoshop_layout = false;
    double display_scale = 1.0;
    // The box in document pixels.
    bool box_flow = false;
    int x = 0;
    int y = 0;
    int width = 160;
    int height = 96;
};

// What the analysis of an edited layer found (all off for new text).
struct TextEditOpening {
    bool needs_font_check = false; // visible, with its imported raster shown
    bool source_raster = false;
    bool uses_psd_frame = false;
    bool transformed = false;
    bool warped = false; // placed by its text transform, whatever its ink
    bool line_aware = false;
    bool extended_box = false;
    std::optional<QRectF> render_rect;
    std::optional<QPointF> source_anchor;
    std::optional<QSizeF> source_size;
    std::optional<QPointF> local_click;
    std::optional<std::uint64_t> provisional_id;
};

// The combo's current item data as a smoothing mode within 0..16; 3 without
// a combo or for data that is not a number.
int smoothing_combo_value(QComboBox const* combo);

// Point text at the click unless the drag is at least 16 by 16: point text
// is clamp(document width - x, 168, 528) - 8 wide and 96 high.
void place_new_text(TextEditStart& start, QPoint point, QRect rect, int document_width);

// The layer's stored text, style and layout mode over the starting values.
void read_text_edit_start_from_layer(Layer const& layer, TextEditStart& start);

// Box, position and preview modes of an edited layer; `click` in document
// pixels.
TextEditOpening analyse_text_layer_opening(Layer const& layer, TextEditStart& start, QPointF click);

// The editor's properties for the whole edit.
void set_text_edit_properties(QTextEdit* editor, TextEditStart const& start, TextEditOpening const& opening,
    Layer const* edited, double zoom, std::optional<std::uint64_t> restore_id, Document const& document);

// Runs, else the rich-text snapshot, else the plain text in the base style;
// an empty text shows `placeholder`.
void fill_text_editor_content(
    QTextEdit* editor, TextEditStart const& start, QFont const& widget_font, double zoom, QString const& placeholder);

// The imported-text steps once the editor holds its content: the metric
// scale fitted to the stored lines of line-aware box text, the editor moved
// onto the stored ink, and the click mapped into the moved text. `start`'s
// position follows the editor.
void fit_imported_text_editor(QTextEdit* editor, Layer const& layer, TextEditStart& start, TextEditOpening& opening,
    QPointF click, double zoom);

} // namespace velmor::ui
