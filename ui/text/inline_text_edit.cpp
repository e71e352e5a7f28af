/*
 * Draws the inline editor's highlight, caret and box outline by hand, plus its glyphs unless a
 * preview shows them, and turns mouse points into text positions. Both directions rest on the
 * caret layout document, so what is painted and what is clicked agree. With a preview, each paint
 * first stores the selection and caret rectangles as dynamic properties on the editor, then reads
 * them back. The timer only asks for repaints; whether the caret shows is worked out from a clock
 * during the paint. The free functions at the end supply blink timing, editor geometry and the
 * search for ink rows in a raster.
 */
#include "ui/text/inline_text_edit.h"

#include "ui/text/text_caret_layout.h"
#include "ui/text/text_layer_metadata.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

int cursor_flash_time()
{
    return QGuiApplication::styleHints()->cursorFlashTime();
}

} // namespace

InlineTextEdit::InlineTextEdit(QWidget* canvas)
    : QTextEdit(canvas)
    , caret_timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("inlineTextEditor"));
    setAcceptRichText(true);
    setCursorWidth(3);
    caret_clock_.start();
    caret_timer_->setInterval(text_caret_timer_interval(cursor_flash_time()));
    connect(caret_timer_, &QTimer::timeout, this, [this] { blink_tick(); });
    caret_timer_->start();
    // The connection is to the document the editor holds now. If another one is set later, it has
    // to be made again, or the glyphs are not told of edits.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { glyphs_.invalidate(); });
}

InlineTextEdit::~InlineTextEdit() = default;

void InlineTextEdit::focusInEvent(QFocusEvent* event)
{
    // Restarting the clock puts the blink at the start of its visible phase, so the caret shows as
    // soon as the editor gains focus.
    caret_clock_.restart();
    QTextEdit::focusInEvent(event);
}

void InlineTextEdit::paintEvent(QPaintEvent* event)
{
    // Over a rendered preview the canvas shows the glyphs; otherwise the
    // editor draws them as the commit will. Either way the caret and the
    // selection sit on the rasterizer's lines.
    bool const preview = property("velmor.previewPaintsText").toBool();
    if (preview) {
        // This must run before the properties are read further down. It also comes before the
        // early return, so the stored rectangles stay current while the overlay is active and
        // nothing is painted here.
        update_text_editor_preview_geometry(this);
        if (property("velmor.transformedPreviewOverlayActive").toBool()) {
            return;
        }
    }
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    QRect const bounds(QPoint(0, 0), viewport()->size());
    // The commit is clipped to the document: so are the text and its
    // highlight while editing.
    std::optional<QRect> const document = text_editor_document_view_rect(this);
    // Lines the box leaves out show neither highlight nor caret.
    QRect lines = bounds;
    if (std::optional<double> const shown = text_editor_box_shown_bottom(this)) {
        // The shown bottom is measured before the scroll, and a QRect's bottom is its last row,
        // hence the 1 taken off. With 120.4 shown and a scroll of 20 this gives 121 - 20 - 1 =
        // 100, so rows 0 to 100 remain. If no line is drawn the bottom becomes negative and the
        // rectangle is empty.
        lines.setBottom(std::min(lines.bottom(), int(std::ceil(*shown)) - verticalScrollBar()->value() - 1));
    }
    QRect const content = document ? lines.intersected(*document) : lines;
    // The narrower clip holds for glyphs and highlight only. After the restore, the outline and
    // caret are limited by the event's rectangle again.
    painter.save();
    painter.setClipRect(content, Qt::IntersectClip);
    if (!preview) {
        glyphs_.paint(painter, this, palette().color(QPalette::Text));
    }
    if (textCursor().hasSelection()) {
        QColor highlight = palette().color(QPalette::Highlight);
        // The highlight is painted after the glyphs, so it must be translucent for the text to
        // stay readable.
        highlight.setAlpha(120);
        std::vector<QRect> rects;
        if (preview) {
            for (QVariant const& value : property("velmor.previewSelectionRects").toList()) {
                rects.push_back(value.toRect());
            }
        } else {
            rects = text_editor_selection_rects(this);
        }
        for (QRect const& rect : rects) {
            QRect const shown = rect.intersected(content);
            if (!shown.isEmpty()) {
                painter.fillRect(shown, highlight);
            }
        }
    }
    painter.restore();
    if (is_box_text_flow(property("velmor.documentTextFlow").toString())) {
        // The frame's outline, light under dark dashes, shows on any colour.
        QRect const frame = bounds.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(QColor(245, 248, 252), 1));
        // A one-pixel pen draws the right and bottom edges one pixel past the rectangle's size, so
        // the frame is one smaller than the viewport each way to keep them visible.
        painter.drawRect(frame);
        painter.setPen(QPen(QColor(35, 38, 44), 1, Qt::DashLine));
        painter.drawRect(frame);
    }
    if (hasFocus() && text_caret_visible(caret_clock_, cursor_flash_time())) {
        QRect caret = preview ? property("velmor.previewCaretRect").toRect() : QRect();
        // The preview property is also unset when the cursor width is below 1. The rectangle
        // computed here then gets width 0, comes out empty and is not painted, so a zero cursor
        // width hides the caret in both modes.
        if (!caret.isValid()) {
            caret = text_editor_caret_rect(this);
            caret.setWidth(cursorWidth() < 1 ? 0 : std::max(cursorWidth(), 3));
        }
        // The caret is limited to the shown lines but not to the document, so it can still be seen
        // where the text runs past the document's edge.
        caret = caret.intersected(lines);
        if (!caret.isEmpty()) {
            painter.fillRect(caret, palette().color(QPalette::Text));
        }
    }
}

// An empty result tells the mouse handlers to fall back on QTextEdit's own behaviour.
std::optional<int> InlineTextEdit::drawn_text_position_at(QPointF viewport_point)
{
    if (property("velmor.transformedPreviewOverlayActive").toBool()) {
        return std::nullopt;
    }
    double zoom = 1.0;
    QTextDocument* layout = text_editor_caret_layout_document(this, &zoom);
    if (layout == nullptr || layout->documentLayout() == nullptr || !(zoom > 0)) {
        return std::nullopt;
    }
    // Adding the scroll and dividing by the zoom undoes caret_layout_rect_in_viewport: x 90 with a
    // scroll of 10 at zoom 2 is 50 in the layout.
    QPointF const at((viewport_point.x() + horizontalScrollBar()->value()) / zoom,
        (viewport_point.y() + verticalScrollBar()->value()) / zoom);
    int const position = layout_position_at(layout, at);
    if (position < 0) {
        return std::nullopt;
    }
    // characterCount includes the final paragraph separator, so "abc" counts 4 and its last cursor
    // position is 3.
    return std::clamp(position, 0, std::max(document()->characterCount() - 1, 0));
}

void InlineTextEdit::mousePressEvent(QMouseEvent* event)
{
    std::optional<int> const position
        = event->button() == Qt::LeftButton ? drawn_text_position_at(event->position()) : std::nullopt;
    if (!position) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    bool const extend = event->modifiers().testFlag(Qt::ShiftModifier);
    cursor.setPosition(*position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    // The base class never sees this press, so the flag routes the following moves and the release
    // to the handlers here as well.
    selecting_with_mouse_ = true;
    caret_clock_.restart();
    viewport()->update();
    event->accept();
}

void InlineTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_with_mouse_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    // When no position is found the selection stays as it was, but the move is still accepted, so
    // the base class does not act on half of a drag.
    if (std::optional<int> const position = drawn_text_position_at(event->position())) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(*position, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        viewport()->update();
    }
    event->accept();
}

void InlineTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!selecting_with_mouse_ || event->button() != Qt::LeftButton) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    selecting_with_mouse_ = false;
    event->accept();
}

void InlineTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    std::optional<int> const position
        = event->button() == Qt::LeftButton ? drawn_text_position_at(event->position()) : std::nullopt;
    if (!position) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(*position);
    cursor.select(QTextCursor::WordUnderCursor);
    setTextCursor(cursor);
    // With the flag off, moving the mouse before the button is released does not replace the word
    // selection with a drag by characters.
    selecting_with_mouse_ = false;
    viewport()->update();
    event->accept();
}

bool InlineTextEdit::canInsertFromMimeData(QMimeData const* source) const
{
    if (source == nullptr) {
        return false;
    }
    // Plain text is accepted here because insertFromMimeData handles it itself; other content is
    // left to the base class in both methods.
    return source->hasText() || QTextEdit::canInsertFromMimeData(source);
}

void InlineTextEdit::insertFromMimeData(QMimeData const* source)
{
    if (source == nullptr || !source->hasText()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Styled text from elsewhere would bring its own fonts and colours into
    // a layer whose runs the options bar controls: it takes the style here.
    QTextCursor cursor = textCursor();
    // A selection is replaced by the inserted text. The cursor is a copy, so it has to be set back
    // for the editor's caret to land after the paste.
    cursor.insertText(source->text(), currentCharFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}

void InlineTextEdit::blink_tick()
{
    // The editor draws its caret itself, over its own glyphs or a preview.
    if (hasFocus()) {
        viewport()->update();
    }
}

bool text_caret_visible(QElapsedTimer const& clock, int flash_time)
{
    if (flash_time <= 0 || !clock.isValid()) {
        return true;
    }
    // A flash time of 1000 gives phases of 333 ms: shown from 0 to 332, hidden from 333 to 665.
    // The floor of 80 keeps very short flash times from flickering faster.
    qint64 const period = std::max(flash_time / 3, 80);
    return (clock.elapsed() / period) % 2 == 0;
}

int text_caret_timer_interval(int flash_time)
{
    // Half a phase, so a change of visibility is repainted soon after it falls due: a flash time
    // of 1000 gives 333 / 2 = 166 ms.
    return flash_time > 0 ? std::max(flash_time / 3, 80) / 2 : 80;
}

QTextCharFormat text_editor_char_format_at_cursor(QTextEdit const* editor)
{
    if (editor == nullptr) {
        return {};
    }
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        int const start = cursor.selectionStart();
        bool const nonempty = cursor.selectionEnd() > start;
        // charFormat describes the character before the cursor, so the start alone would give the
        // one ahead of the selection. For a selection from 4 to 9 the copy covers 4 to 5 and
        // yields the format of the character at 4. The editor's own cursor does not move.
        cursor.setPosition(start);
        if (nonempty) {
            cursor.setPosition(start + 1, QTextCursor::KeepAnchor);
        }
    }
    return cursor.charFormat();
}

QRect text_editor_frame_geometry(QTextEdit const* editor, QPoint text_origin, QSize text_size)
{
    // With a frame of 1, text at (100, 50) sized 200 x 80 gives an editor at (99, 49) sized 202 x
    // 82.
    int const frame = editor != nullptr ? std::max(editor->frameWidth(), 0) : 0;
    return QRect(text_origin - QPoint(frame, frame), text_size + QSize(2 * frame, 2 * frame));
}

void reset_text_editor_scroll(QTextEdit* editor)
{
    if (editor == nullptr) {
        return;
    }
    for (QScrollBar* bar : {editor->horizontalScrollBar(), editor->verticalScrollBar()}) {
        if (bar != nullptr && bar->value() != 0) {
            QSignalBlocker const block(bar);
            bar->setValue(0);
        }
    }
}

// Only the first call for an editor returns true, so a caller can use the result to run its
// closing steps once.
bool mark_text_editor_finished(QObject* editor)
{
    if (editor == nullptr || editor->property("velmor.textEditorFinished").toBool()) {
        return false;
    }
    editor->setProperty("velmor.textEditorFinished", true);
    return true;
}

void clear_text_editor_preview_geometry(QTextEdit* editor)
{
    if (editor == nullptr) {
        return;
    }
    // Setting an invalid variant removes a dynamic property; reading it afterwards gives a null
    // rectangle or an empty list.
    editor->setProperty("velmor.previewCaretRect", QVariant());
    editor->setProperty("velmor.previewSelectionRects", QVariant());
}

void update_text_editor_preview_geometry(QTextEdit* editor)
{
    if (editor == nullptr) {
        return;
    }
    if (!editor->property("velmor.previewPaintsText").toBool()) {
        clear_text_editor_preview_geometry(editor);
        return;
    }
    double zoom = 1.0;
    // The pointer stays good across the call to text_editor_selection_rects below, which asks for
    // the same document while the generation is unchanged.
    QTextDocument const* layout = text_editor_caret_layout_document(editor, &zoom);
    QTextCursor const cursor = editor->textCursor();
    QVariantList selection;
    for (QRect const& rect : text_editor_selection_rects(editor)) {
        selection.append(rect);
    }
    editor->setProperty("velmor.previewSelectionRects", selection);
    QRect const laid_out = layout_caret_rect(layout, cursor.position());
    // Both branches give viewport pixels: the layout's rectangle is mapped, while cursorRect is
    // already in them.
    QRect caret = laid_out.isValid() ? caret_layout_rect_in_viewport(editor, laid_out, zoom) : editor->cursorRect();
    int const width = editor->cursorWidth() < 1 ? 0 : std::max(editor->cursorWidth(), 3);
    if (caret.isValid() && width > 0) {
        caret.setWidth(width);
        editor->setProperty("velmor.previewCaretRect", caret);
    } else {
        editor->setProperty("velmor.previewCaretRect", QVariant());
    }
}

std::vector<QRect> text_editor_selection_rects(QTextEdit* editor)
{
    std::vector<QRect> rects;
    if (editor == nullptr || !editor->textCursor().hasSelection()) {
        return rects;
    }
    double zoom = 1.0;
    QTextDocument const* layout = text_editor_caret_layout_document(editor, &zoom);
    QTextCursor const cursor = editor->textCursor();
    for (QRect const& rect : layout_selection_rects(layout, cursor.selectionStart(), cursor.selectionEnd())) {
        QRect const mapped = caret_layout_rect_in_viewport(editor, rect, zoom);
        if (!mapped.isEmpty()) {
            rects.push_back(mapped);
        }
    }
    return rects;
}

std::vector<std::pair<int, int>> text_raster_row_bands(PixelBuffer const& pixels)
{
    std::vector<std::pair<int, int>> bands;
    int const width = pixels.width();
    int const height = pixels.height();
    if (pixels.empty() || width < 1 || height < 1) {
        return bands;
    }
    int const channels = int(pixels.format().channels);
    if (channels != 1 && channels < 4) {
        return bands;
    }
    int const sampled = channels == 1 ? 0 : 3;
    // A raster 900 wide needs 5 inked pixels in a row, and one under 540 needs 2. A raster one
    // pixel wide therefore never yields a band.
    int const needed = std::max(width / 180, 2);
    std::size_t const stride = pixels.stride_bytes();
    // Bytes per channel. In an 8-bit four-channel buffer the alpha of pixel 10 is at byte (10 * 4
    // + 3) * 1 = 43 of its row. The channel check above rules out a division by zero.
    std::size_t const step = std::size_t(bytes_per_pixel(pixels.format())) / std::size_t(channels);
    auto const data = pixels.data();
    auto row_inked = [&](int y) {
        int count = 0;
        std::uint8_t const* row = data.data() + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (row[(std::size_t(x) * std::size_t(channels) + std::size_t(sampled)) * step] > 11 && ++count >= needed) {
                return true;
            }
        }
        return false;
    };
    int start = -1;
    int last = -1;
    auto close = [&] {
        if (start >= 0 && last - start + 1 >= 2) {
            // The end is one past the last inked row, so the blank rows that closed the band are
            // not part of it.
            bands.emplace_back(start, last + 1);
        }
        start = -1;
    };
    for (int y = 0; y < height; ++y) {
        if (row_inked(y)) {
            if (start < 0) {
                start = y;
            }
            // With ink in rows 4, 5 and 8, the gap at 6 and 7 is bridged; rows 9 to 11 are empty,
            // so the band closes at 11 as (4, 9).
            last = y;
        } else if (start >= 0 && y - last >= 3) {
            close();
        }
    }
    // Ink that reaches the last rows has no gap after it to close its band.
    close();
    return bands;
}

} // namespace velmor::ui
