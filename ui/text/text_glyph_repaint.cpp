#include "ui/text/text_glyph_repaint.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmor::ui {

namespace {

// One glyph run as the toolkit fills it: its glyphs, where they stand in
// image pixels, and the pixels each one's outline can reach.
struct PaintedRun {
    QGlyphRun run;  // positions in layout coordinates
    QPointF origin; // where the run is drawn, layout coordinates
    QBrush brush;
    std::vector<QPointF> positions; // image pixels
    std::vector<QRect> reach;       // image pixels
};

struct PaintedText {
    QImage image; // the premultiplied paint
    QRectF bounds;
    QPointF translation;
    QPen pen;
    bool smooth = false;
    std::vector<PaintedRun> runs;
};

std::atomic<bool> forgetting_at_application_end{false};

void forget_as_the_application_ends()
{
    forgetting_at_application_end = false;
    forget_text_glyph_repaint();
}

// Fonts must be let go of while the application that loaded them lives;
// the toolkit runs its post routines once per application.
void forget_at_application_end()
{
    if (!forgetting_at_application_end.exchange(true)) {
        qAddPostRoutine(forget_as_the_application_ends);
    }
}

PaintedText& last_painted_text()
{
    thread_local PaintedText painted;
    return painted;
}

// Loading an outline runs the font's hinting: each glyph's control box is
// loaded once per face and size.
struct GlyphOutlineBoxes {
    QRawFont font;
    std::unordered_map<quint32, QRectF> boxes;

    QRectF const& box(QRawFont const& of, quint32 glyph)
    {
        if (!(of == font)) {
            boxes.clear();
            font = of;
        }
        auto found = boxes.find(glyph);
        if (found == boxes.end()) {
            found = boxes.emplace(glyph, font.pathForGlyph(glyph).controlPointRect()).first;
        }
        return found->second;
    }
};

GlyphOutlineBoxes& glyph_outline_boxes()
{
    thread_local GlyphOutlineBoxes boxes;
    return boxes;
}

// Characters the toolkit lays out as one script item per format: Latin,
// its punctuation and spaces. Others may split a line into items that are
// filled one after another while their glyph runs come back merged.
bool single_item_characters(QString const& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        char16_t const u = c.unicode();
        return u >= 0x20 && u < 0x250 && !(u >= 0x7F && u < 0xA0);
    });
}

bool plain_glyph_format(QTextCharFormat const& format)
{
    Qt::BrushStyle const foreground = format.foreground().style();
    return !format.isImageFormat() && format.background().style() == Qt::NoBrush
        && format.underlineStyle() == QTextCharFormat::NoUnderline && !format.fontUnderline()
        && !format.fontOverline() && !format.fontStrikeOut() && format.textOutline().style() == Qt::NoPen
        && (foreground == Qt::NoBrush || foreground == Qt::SolidPattern);
}

bool whole_pixels(QRectF const& r)
{
    return r.x() == std::floor(r.x()) && r.y() == std::floor(r.y()) && r.width() == std::floor(r.width())
        && r.height() == std::floor(r.height());
}

QRect outline_reach(QRawFont const& font, quint32 glyph, QPointF image_position)
{
    QRectF const outline = glyph_outline_boxes().box(font, glyph).translated(image_position);
    // Anti-aliasing touches every pixel the outline passes through.
    return outline.toAlignedRect().adjusted(-2, -2, 2, 2);
}

// The document's glyph runs in drawing order, or nothing when the document
// draws more than glyphs or lines reach outside `bounds`.
std::optional<std::vector<PaintedRun>> plain_glyph_runs(QTextDocument* document, QRectF const& bounds,
    QPointF translation, QPen const& pen)
{
    QTextFrame* root = document->rootFrame();
    QTextFrameFormat const frame = root->frameFormat();
    if (!root->childFrames().isEmpty() || frame.border() > 0.0 || frame.background().style() != Qt::NoBrush) {
        return std::nullopt;
    }
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    std::vector<PaintedRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* block_layout = block.layout();
        if (block_layout == nullptr || block.blockFormat().background().style() != Qt::NoBrush
            || !single_item_characters(block.text())) {
            return std::nullopt;
        }
        QPointF const origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < block_layout->lineCount(); ++i) {
            QTextLine const line = block_layout->lineAt(i);
            if (!bounds.contains(line.rect().translated(origin))) {
                return std::nullopt;
            }
            int const line_start = line.textStart();
            int const line_end = line_start + line.textLength();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                QTextFragment const fragment = it.fragment();
                if (!fragment.isValid()) {
                    continue;
                }
                QTextCharFormat const format = fragment.charFormat();
                if (!plain_glyph_format(format)) {
                    return std::nullopt;
                }
                int const start = std::max(fragment.position() - block.position(), line_start);
                int const end = std::min(fragment.position() - block.position() + fragment.length(), line_end);
                if (start >= end) {
                    continue;
                }
                QList<QGlyphRun> const glyph_runs = line.glyphRuns(start, end - start);
                if (glyph_runs.size() > 1) {
                    return std::nullopt;
                }
                if (glyph_runs.isEmpty() || glyph_runs.front().glyphIndexes().isEmpty()) {
                    continue;
                }
                QGlyphRun const& glyph_run = glyph_runs.front();
                if (glyph_run.overline() || glyph_run.underline() || glyph_run.strikeOut()) {
                    return std::nullopt;
                }
                PaintedRun painted;
                painted.run = glyph_run;
                painted.origin = origin;
                painted.brush = format.foreground().style() == Qt::NoBrush ? pen.brush() : format.foreground();
                QRawFont const font = glyph_run.rawFont();
                QList<quint32> const glyphs = glyph_run.glyphIndexes();
                QList<QPointF> const positions = glyph_run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g) {
                    QPointF const at = positions[g] + origin + translation;
                    painted.positions.push_back(at);
                    painted.reach.push_back(outline_reach(font, glyphs[g], at));
                }
                runs.push_back(std::move(painted));
            }
        }
    }
    return runs;
}

bool same_glyph(PaintedRun const& a, qsizetype i, PaintedRun const& b, qsizetype j)
{
    return a.run.glyphIndexes()[i] == b.run.glyphIndexes()[j] && a.positions[std::size_t(i)] == b.positions[std::size_t(j)];
}

// Where the new runs' pixels may differ from the previous paint's, or
// nothing when the runs do not line up one for one.
std::optional<QRect> changed_glyph_pixels(std::vector<PaintedRun> const& before, std::vector<PaintedRun> const& after)
{
    if (before.size() != after.size()) {
        return std::nullopt;
    }
    QRect changed;
    for (std::size_t r = 0; r < after.size(); ++r) {
        PaintedRun const& old_run = before[r];
        PaintedRun const& new_run = after[r];
        if (!(old_run.run.rawFont() == new_run.run.rawFont()) || old_run.brush != new_run.brush
            || old_run.run.flags() != new_run.run.flags()) {
            return std::nullopt;
        }
        qsizetype const old_count = old_run.run.glyphIndexes().size();
        qsizetype const new_count = new_run.run.glyphIndexes().size();
        qsizetype head = 0;
        while (head < old_count && head < new_count && same_glyph(old_run, head, new_run, head)) {
            ++head;
        }
        qsizetype tail = 0;
        while (tail < old_count - head && tail < new_count - head
            && same_glyph(old_run, old_count - 1 - tail, new_run, new_count - 1 - tail)) {
            ++tail;
        }
        for (qsizetype g = head; g < old_count - tail; ++g) {
            changed |= old_run.reach[std::size_t(g)];
        }
        for (qsizetype g = head; g < new_count - tail; ++g) {
            changed |= new_run.reach[std::size_t(g)];
        }
    }
    return changed;
}

// Both paints start from the same painter state, or their bytes part.
void set_up_text_painter(QPainter& painter, QPointF translation, QPen const& pen, bool smooth)
{
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setPen(pen);
    painter.translate(translation);
}

void paint_in_full(QImage& image, QTextDocument* document, QRectF const& bounds, QPointF translation, QPen const& pen,
    bool smooth)
{
    QPainter painter(&image);
    set_up_text_painter(painter, translation, pen, smooth);
    document->drawContents(&painter, bounds);
}

// Redraws inside `changed` (image pixels) every glyph whose outline reaches
// it, over the previous paint's pixels elsewhere.
void paint_changed_glyphs(QImage& image, QImage const& before, QRect changed, std::vector<PaintedRun> const& runs,
    QRectF const& bounds, QPointF translation, QPen const& pen, bool smooth)
{
    int const rows = std::min(image.height(), before.height());
    qsizetype const row_bytes = qsizetype(std::min(image.width(), before.width())) * 4;
    for (int y = 0; y < rows; ++y) {
        std::copy_n(before.constScanLine(y), row_bytes, image.scanLine(y));
    }
    if (changed.isEmpty()) {
        return;
    }
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        std::fill_n(image.scanLine(y) + qsizetype(changed.left()) * 4, qsizetype(changed.width()) * 4, uchar(0));
    }
    QPainter painter(&image);
    set_up_text_painter(painter, translation, pen, smooth);
    painter.setClipRect(bounds);
    painter.setClipRect(QRectF(changed).translated(-translation), Qt::IntersectClip);
    for (PaintedRun const& painted : runs) {
        QList<quint32> const glyphs = painted.run.glyphIndexes();
        QList<QPointF> const positions = painted.run.positions();
        QList<quint32> kept_glyphs;
        QList<QPointF> kept_positions;
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            if (painted.reach[std::size_t(g)].intersects(changed)) {
                kept_glyphs.push_back(glyphs[g]);
                kept_positions.push_back(positions[g]);
            }
        }
        if (kept_glyphs.isEmpty()) {
            continue;
        }
        QGlyphRun subset = painted.run;
        subset.setGlyphIndexes(kept_glyphs);
        subset.setPositions(kept_positions);
        painter.setPen(QPen(painted.brush, pen.widthF()));
        painter.drawGlyphRun(painted.origin, subset);
    }
}

} // namespace

std::optional<QRect> paint_text_document(QImage& image, QTextDocument* document, QRectF const& bounds, QPointF translation,
    QPen const& pen, bool smooth)
{
    forget_at_application_end();
    PaintedText& last = last_painted_text();
    QRectF const image_bounds = bounds.translated(translation);
    std::optional<std::vector<PaintedRun>> runs;
    if (image.format() == QImage::Format_RGBA8888_Premultiplied && whole_pixels(image_bounds)
        && image_bounds == QRectF(image.rect())) {
        runs = plain_glyph_runs(document, bounds, translation, pen);
    }
    if (!runs) {
        last = PaintedText{};
        paint_in_full(image, document, bounds, translation, pen, smooth);
        return std::nullopt;
    }
    std::optional<QRect> changed;
    if (!last.image.isNull() && last.translation == translation && last.pen == pen && last.smooth == smooth
        && last.bounds.topLeft() == bounds.topLeft() && last.bounds.height() == bounds.height()) {
        changed = changed_glyph_pixels(last.runs, *runs);
    }
    if (changed) {
        // Pixels the previous paint did not cover are drawn afresh.
        if (image.width() > last.image.width()) {
            *changed |= QRect(last.image.width(), 0, image.width() - last.image.width(), image.height());
        }
        *changed &= image.rect();
        paint_changed_glyphs(image, last.image, *changed, *runs, bounds, translation, pen, smooth);
    } else {
        paint_in_full(image, document, bounds, translation, pen, smooth);
    }
    last.image = image.copy();
    last.bounds = bounds;
    last.translation = translation;
    last.pen = pen;
    last.smooth = smooth;
    last.runs = std::move(*runs);
    return changed;
}

void forget_text_glyph_repaint()
{
    last_painted_text() = PaintedText{};
    glyph_outline_boxes() = GlyphOutlineBoxes{};
}

} // namespace velmor::ui
