#pragma once

// The rich-text editor laid over the canvas while text is typed. While the
// canvas shows a rendered preview of the text, the editor paints only the
// selection and a blinking caret over it; pasted text always takes the style
// at the cursor. Its whole state lives in "velmor." dynamic properties.

#include "core/pixels/pixel_buffer.h"
#include "ui/text/text_editor_glyphs.h"

#include <QElapsedTimer>
#include <QTextCharFormat>
#include <QTextEdit>

#include <optional>
#include <utility>
#include <vector>

class QMimeData;
class QTimer;

namespace velmor::ui {

class InlineTextEdit : public QTextEdit {
public:
    // Named "inlineTextEditor", cursor width 3, rich text accepted; the
    // caret timer starts at once.
    explicit InlineTextEdit(QWidget* canvas);
    ~InlineTextEdit() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool canInsertFromMimeData(QMimeData const* source) const override;
    void insertFromMimeData(QMimeData const* source) override;
    // The left button places the caret and selects on the drawn lines,
    // which are the rasterizer's and not the editor's own.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void blink_tick();
    // The text position under a viewport point on the drawn lines; nothing
    // while the transformed-text overlay takes the mouse.
    std::optional<int> drawn_text_position_at(QPointF viewport_point);

    QElapsedTimer caret_clock_;
    QTimer* caret_timer_ = nullptr;
    TextEditorGlyphs glyphs_;
    bool selecting_with_mouse_ = false;
};

// The caret shows while floor(elapsed / max(flash / 3, 80)) is even; always
// with a flash time of 0 or less or a clock never started.
bool text_caret_visible(QElapsedTimer const& clock, int flash_time);
// The repaint interval of the blink for a cursor flash time.
int text_caret_timer_interval(int flash_time);

// The format of the character before the cursor; with a selection, of its
// first character.
QTextCharFormat text_editor_char_format_at_cursor(QTextEdit const* editor);
// The editor's geometry in its parent that puts its text area's top-left
// corner at `text_origin` with `text_size`: its frame lies outside, so the
// text sits where the committed text will and box text wraps at its width.
QRect text_editor_frame_geometry(QTextEdit const* editor, QPoint text_origin, QSize text_size);
// Both scroll bars back to 0 with their signals blocked.
void reset_text_editor_scroll(QTextEdit* editor);
// False for no editor or one already finished; otherwise marks it finished.
bool mark_text_editor_finished(QObject* editor);
void clear_text_editor_preview_geometry(QTextEdit* editor);
// Selection and caret rectangles (viewport pixels) where the rendered
// preview has them (the caret layout document), for painting over it.
void update_text_editor_preview_geometry(QTextEdit* editor);
// The selection's rectangles in viewport pixels on the drawn lines (the
// caret layout document); none without a selection.
std::vector<QRect> text_editor_selection_rects(QTextEdit* editor);

// (first row, end row) of each line of ink in a raster: a row is inked when
// at least max(width / 180, 2) pixels have alpha (gray: value) above 11; two
// empty rows inside a line are bridged, three end it; bands of one row are
// dropped. Nothing for a buffer of two or three channels.
std::vector<std::pair<int, int>> text_raster_row_bands(PixelBuffer const& pixels);

} // namespace velmor::ui
