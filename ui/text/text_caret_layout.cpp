/*
 * Answers where text positions lie on the drawn lines, and which position lies under a point, from
 * a copy of the editor's text laid out separately. The text_editor_ functions fetch that copy,
 * which is cached as a child of the editor, and scale their results by the zoom. The layout_
 * functions work on a given document in its own units and know nothing of zoom or scroll. Cursor
 * positions are shared between the copy and the editor's document, so they pass from one to the
 * other unchanged.
 */
#include "ui/text/text_caret_layout.h"

#include "ui/text/font_matching.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_layout_lines.h"
#include "ui/text/text_rasterizer.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <cmath>

namespace velmor::ui {

namespace {

char const* const caret_layout_document_name = "velmor.caretLayoutDocument";

// The result is finite and above 0 whatever the property holds, so callers may divide by it.
double caret_layout_zoom(QTextEdit const* editor)
{
    bool ok = false;
    double const zoom = editor->property("velmor.editorZoom").toDouble(&ok);
    return ok && std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
}

// The editor's text laid out as the rasterizer lays it out: the same data a
// render of the editor gets, but always in the toolkit's own line layout, so
// that positions map one to one onto the editor's document.
std::unique_ptr<QTextDocument> build_caret_layout_document(QTextEdit const* editor, double zoom)
{
    // The colour does not matter here, since this document is only measured.
    EditorTextData text = editor_text_data(editor, zoom, QColor(Qt::black));
    TextLayerData& data = text.data;
    // Without a stored family, the editor's own font decides it; otherwise the copy could be
    // measured in a different font.
    if (editor->property("velmor.documentTextFamily").toString().trimmed().isEmpty()) {
        data.font_family = text_font_family(editor->font());
    }
    std::unique_ptr<QTextDocument> document = build_text_layout_document(
        data, text.color, data.box_width, data.paragraph_runs, data.runs, text_metric_scale(editor), 1.0, 1.0)
                                                  .document;
    if (data.photoshop_layout) {
        // Leading and paragraph spacing move the drawn lines off the
        // toolkit's own places: the caret follows the drawn ones.
        move_text_lines_to_photoshop_places(document.get(), data.box_flow);
    }
    return document;
}

// The last valid position is one less than characterCount, which includes the final paragraph
// separator: for "abc" the range is 0 to 3.
int clamped_position(QTextDocument const* document, int position)
{
    return std::clamp(position, 0, std::max(document->characterCount() - 1, 0));
}

} // namespace

// The editor owns the returned document and the next rebuild deletes it, so do not keep the
// pointer across a change of generation. An edit that leaves the generation alone gets the old
// layout back.
QTextDocument* text_editor_caret_layout_document(QTextEdit* editor, double* zoom)
{
    if (editor == nullptr) {
        return nullptr;
    }
    double const k = caret_layout_zoom(editor);
    if (zoom != nullptr) {
        *zoom = k;
    }
    int const generation = editor->property("velmor.caretLayoutGeneration").toInt();
    auto* existing = editor->findChild<QTextDocument*>(QLatin1String(caret_layout_document_name), Qt::FindDirectChildrenOnly);
    if (existing != nullptr) {
        QVariant const built = editor->property("velmor.caretLayoutBuiltGeneration");
        // A missing generation reads as 0, so the validity check is what tells a copy never
        // recorded as built from one built at generation 0.
        if (built.isValid() && built.toInt() == generation) {
            return existing;
        }
        // Unparented at once: a deleteLater would leave it to be found again.
        existing->setParent(nullptr);
        delete existing;
    }
    QTextDocument* document = build_caret_layout_document(editor, k).release();
    document->setParent(editor);
    document->setObjectName(QLatin1String(caret_layout_document_name));
    editor->setProperty("velmor.caretLayoutBuiltGeneration", generation);
    return document;
}

QRect layout_caret_rect(QTextDocument const* document, int position)
{
    if (document == nullptr || document->documentLayout() == nullptr) {
        return {};
    }
    int const at = clamped_position(document, position);
    QTextBlock const block = document->findBlock(at);
    if (!block.isValid() || block.layout() == nullptr) {
        return {};
    }
    QRectF const block_rect = document->documentLayout()->blockBoundingRect(block);
    QTextLayout const* layout = block.layout();
    if (layout->lineCount() == 0) {
        // A block without lines still gets a caret, at its top left and as high as the block, but
        // at least 1.
        return QRectF(block_rect.x(), block_rect.y(), 1, std::max(block_rect.height(), 1.0)).toAlignedRect();
    }
    int const in_block = at - block.position();
    // The last line stands in when no line contains the position.
    QTextLine line = layout->lineAt(layout->lineCount() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine const candidate = layout->lineAt(i);
        // Both ends count, so at a wrap the earlier line wins: with lines starting at 0 and 10,
        // position 10 puts the caret at the end of the first.
        if (candidate.textStart() <= in_block && candidate.textStart() + candidate.textLength() >= in_block) {
            line = candidate;
            break;
        }
    }
    int const p = std::min(in_block, line.textStart() + line.textLength());
    double const x = block_rect.x() + line.cursorToX(p);
    double const h = std::max(std::ceil(std::max(line.ascent(), 1.0) + std::max(line.descent(), 0.0)), 1.0);
    double const y = block_rect.y() + line.y() + std::max((line.height() - h) / 2, 0.0);
    return QRectF(x, y, 1, h).toAlignedRect();
}

std::vector<QRect> layout_selection_rects(QTextDocument const* document, int from, int to)
{
    std::vector<QRect> rects;
    if (document == nullptr || document->documentLayout() == nullptr) {
        return rects;
    }
    int a = clamped_position(document, from);
    int b = clamped_position(document, to);
    if (a > b) {
        std::swap(a, b);
    }
    if (a == b) {
        return rects;
    }
    for_each_text_line(document, [&](QTextLine const& line, QTextBlock const& block, QRectF const& block_rect) {
        if (block.position() > b) {
            return false;
        }
        // textStart counts from the block, while the range counts from the document. In a block at
        // 20, a line starting at 5 with 10 characters spans 25 to 35; a range of 30 to 50 covers
        // 30 to 35 of it, and cursorToX is asked for 10 and 15.
        int const line_start = block.position() + line.textStart();
        int const line_end = line_start + line.textLength();
        int const start = std::max(a, line_start);
        int const end = std::min(b, line_end);
        // An empty line inside the range is covered too, one unit wide.
        bool const covered = start < end || (line.textLength() == 0 && line_start >= a && line_start < b);
        if (covered) {
            double const x1 = line.cursorToX(start - block.position());
            double const x2 = line.cursorToX(end - block.position());
            // In right-to-left text the end lies left of the start, hence the smaller x and the
            // absolute width.
            rects.push_back(QRectF(block_rect.x() + std::min(x1, x2), block_rect.y() + line.y(),
                std::max(std::abs(x2 - x1), 1.0), line.height())
                                .toAlignedRect());
        }
        return true;
    });
    return rects;
}

namespace {

// What box text shows of its lines: the bottom of the last one drawn
// (layout units) and whether any is left out; nothing for point text.
struct BoxLinesShown {
    double bottom = 0.0;
    bool hides = false;
};

std::optional<BoxLinesShown> box_lines_shown(QTextEdit* editor)
{
    if (editor == nullptr || !is_box_text_flow(editor->property("velmor.documentTextFlow").toString())) {
        return std::nullopt;
    }
    QTextDocument const* layout = text_editor_caret_layout_document(editor, nullptr);
    if (layout == nullptr || layout->documentLayout() == nullptr) {
        return std::nullopt;
    }
    bool ok = false;
    int const stored = editor->property("velmor.documentTextHeight").toInt(&ok);
    // A missing or too small stored height becomes min_text_box_side. The box is in layout units
    // like the lines; callers apply the zoom.
    QRectF const box(0.0, 0.0, std::max(layout->textWidth(), 1.0), std::max(ok ? stored : 0, min_text_box_side));
    bool const photoshop = text_editor_uses_photoshop_layout(editor);
    BoxLinesShown shown;
    for_each_text_line(layout, [&](QTextLine const& line, QTextBlock const&, QRectF const& block_rect) {
        double const top = block_rect.top() + line.y();
        bool const drawn = photoshop ? text_line_starts_in_box(top, line.height(), box)
                                     : text_line_fits_in_box(top, line.height(), box);
        if (drawn) {
            // If no line is drawn the bottom stays 0 while hides is set, which makes the editor
            // show neither highlight nor caret.
            shown.bottom = std::max(shown.bottom, top + line.height());
        }
        shown.hides = shown.hides || !drawn;
        return true;
    });
    return shown;
}

} // namespace

bool text_editor_box_hides_lines(QTextEdit* editor)
{
    std::optional<BoxLinesShown> const shown = box_lines_shown(editor);
    return shown && shown->hides;
}

std::optional<double> text_editor_box_shown_bottom(QTextEdit* editor)
{
    std::optional<BoxLinesShown> const shown = box_lines_shown(editor);
    if (!shown || !shown->hides) {
        return std::nullopt;
    }
    double zoom = 1.0;
    // Called only for the zoom; the document itself was brought up to date by box_lines_shown.
    text_editor_caret_layout_document(editor, &zoom);
    return shown->bottom * zoom;
}

double text_editor_drawn_lines_bottom(QTextEdit* editor)
{
    double zoom = 1.0;
    QTextDocument const* layout = text_editor_caret_layout_document(editor, &zoom);
    double bottom = 0.0;
    for_each_text_line(layout, [&](QTextLine const& line, QTextBlock const&, QRectF const& block_rect) {
        // Every line counts here, including those box_lines_shown would report as left out.
        bottom = std::max(bottom, block_rect.top() + line.y() + line.height());
        return true;
    });
    return bottom * zoom;
}

int layout_position_at(QTextDocument const* document, QPointF point)
{
    if (document == nullptr || document->documentLayout() == nullptr) {
        return -1;
    }
    // The line nearest the point by height, then the place in it nearest
    // by x; the lines may have been moved off their blocks' rectangles.
    QTextLine best;
    int best_block_position = 0;
    double best_x = 0;
    double best_distance = 0;
    for_each_text_line(document, [&](QTextLine const& line, QTextBlock const& block, QRectF const& block_rect) {
        double const top = block_rect.top() + line.y();
        double const distance = point.y() < top ? top - point.y()
            : point.y() > top + line.height()   ? point.y() - top - line.height()
                                                : 0.0;
        // The comparison is strict, so the earlier line wins a tie: between lines at 0 to 20 and
        // 24 to 44, a point at 22 is 2 from each and goes to the first.
        if (!best.isValid() || distance < best_distance) {
            best = line;
            best_block_position = block.position();
            best_x = block_rect.left();
            best_distance = distance;
        }
        return true;
    });
    if (!best.isValid()) {
        // A layout without lines gives position 0, which callers can tell from the -1 for no
        // layout.
        return 0;
    }
    // xToCursor takes x from the block's left edge and returns a position within the block, so the
    // block's own position is added.
    return best_block_position + best.xToCursor(point.x() - best_x);
}

QRect caret_layout_rect_in_viewport(QTextEdit const* editor, QRect const& rect, double zoom)
{
    double const ox = editor != nullptr ? -editor->horizontalScrollBar()->value() : 0.0;
    double const oy = editor != nullptr ? -editor->verticalScrollBar()->value() : 0.0;
    // At zoom 1.5 with a vertical scroll of 10, a caret at (10, 20) sized 1 x 16 maps to (15, 20)
    // sized 1.5 x 24, aligned outward to 2 x 24. The minimum of 1 keeps thin rectangles visible at
    // small zooms.
    return QRectF(rect.x() * zoom + ox, rect.y() * zoom + oy, std::max(rect.width() * zoom, 1.0),
        std::max(rect.height() * zoom, 1.0))
        .toAlignedRect();
}

QRect text_editor_caret_rect(QTextEdit* editor)
{
    if (editor == nullptr) {
        return {};
    }
    double zoom = 1.0;
    QTextDocument const* layout = text_editor_caret_layout_document(editor, &zoom);
    // The width is still one layout unit scaled by the zoom; paintEvent replaces it with the
    // cursor width.
    QRect const r = layout_caret_rect(layout, editor->textCursor().position());
    if (r.isValid()) {
        QRect const mapped = caret_layout_rect_in_viewport(editor, r, zoom);
        if (mapped.isValid()) {
            return mapped;
        }
    }
    return editor->cursorRect();
}

} // namespace velmor::ui
