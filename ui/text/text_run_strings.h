#pragma once

// The styling of a text layer as two plain-text strings in its metadata,
// written from and read into a rich-text document.
//
// Character runs ("velmor.text.runs"): a version line "v1", "v2" or "v3",
// then one line per run, fields separated by tabs: start, length, size in
// pixels (a whole number in v1 and v2, exact in v3), bold 1/0, italic 1/0,
// "#rrggbb", the family as percent-encoded UTF-8; v2 adds the leading (0 for
// none); v3 writes the leading or "auto" and adds tracking in thousandths
// of an em and the horizontal and vertical glyph scales. The version is the
// lowest that holds every run.
//
// Paragraph runs ("velmor.text.paragraph_runs"): a version line, then per
// paragraph start, length with its separator, "left", "center", "right" or
// "justify"; v2 adds first-line indent, left and right margin, space before
// and after; v3 the automatic-leading factor.
//
// The parse takes optional fields by count, whatever the version line says;
// unusable lines are skipped, never an error.

#include "core/model/layer.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

namespace velmor::ui {

struct TextLayerData;

struct TextRunRecord {
    int start = 0;
    int length = 0;
    double size = 0.0;
    bool bold = false;
    bool italic = false;
    QString color_name;
    QString family_encoded;
    bool auto_leading = false;
    double leading = 0.0;          // 0: none
    double tracking = 0.0;         // 0: none
    double horizontal_scale = 1.0; // 1: none
    double vertical_scale = 1.0;
};

struct ParagraphRunRecord {
    int start = 0;
    int length = 0;
    QString alignment;
    double text_indent = 0.0;
    double left_margin = 0.0;
    double right_margin = 0.0;
    double top_margin = 0.0;
    double bottom_margin = 0.0;
    double line_height = 1.2; // automatic-leading factor
};

// A character format with the font (all its properties), the font's display
// family as the family property, and a solid brush of the colour (black
// when invalid).
QTextCharFormat base_text_char_format(QFont const& font, QColor const& color);

// One run of a fragment's format; nothing for a length below 1. Raises the
// version flags the run needs.
void append_text_run(std::vector<TextRunRecord>& runs, bool& needs_v2, bool& needs_v3,
    QString const& fallback_family, int fallback_size, QString const& fallback_color_name, int start, int length,
    QTextCharFormat const& format);

QString serialize_text_runs(QTextDocument const* document, TextLayerData const& data, QColor const& color);
QString serialize_paragraph_runs(QTextDocument const* document);

// The document already holds the plain text. Scale multiplies sizes,
// leadings and margins (not glyph scales or tracking).
void apply_text_runs_to_document(QTextDocument* document, QString const& runs, QFont const& base_font,
    QColor const& base_color, int anti_alias, double scale);
void apply_paragraph_runs_to_document(QTextDocument* document, QString const& paragraph_runs, double scale);

// 0.5 when the first paragraph line is centred, 1 when right-aligned, else 0.
double text_layer_paragraph_anchor(Layer const& layer);

void apply_text_anti_alias_to_document(QTextDocument* document, int anti_alias);

} // namespace velmor::ui
