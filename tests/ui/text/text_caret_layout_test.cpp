/*
 * Checks where carets and selection rectangles land, first on a bare QTextDocument and then on an
 * editor built by caret_probe_editor. The editor tests steer the geometry through "velmor."
 * dynamic properties: they set size, font, flow, scale and zoom, call the function, and read the
 * preview rectangles back from other properties. The rendering test measures the ink of the
 * rasterized text and holds the caret against it, not against QTextEdit's own layout. The last
 * test follows the layout document that the editor owns through reuse, rebuild and zoom changes.
 */
#include "ui/text/text_caret_layout.h"

#include "core/pixels/visible_alpha.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_rasterizer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// An editor laid out at zoom 1 the way the Type tool opens one on point
// text: document margin 0, the widget font at the text size.
std::unique_ptr<InlineTextEdit> caret_probe_editor(QWidget* parent, QString const& text, int size)
{
    // The editor has both a unique_ptr and a parent widget. The tests declare the canvas first, so
    // the editor is destroyed first and leaves its parent; in the other order both would delete
    // it.
    auto editor = std::make_unique<InlineTextEdit>(parent);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    editor->setFont(font);
    editor->document()->setDocumentMargin(0);
    editor->document()->setDefaultFont(font);
    // Keeps the text on one line whatever its width, so the x positions of carets and ink can be
    // compared directly.
    editor->setLineWrapMode(QTextEdit::NoWrap);
    editor->resize(900, 200);
    editor->setPlainText(text);
    editor->setProperty("velmor.documentTextSize", size);
    editor->setProperty("velmor.documentTextFamily", QStringLiteral("DejaVu Sans"));
    editor->setProperty("velmor.documentTextFlow", QStringLiteral("point"));
    editor->setProperty("velmor.documentTextWidth", 900);
    editor->setProperty("velmor.documentTextColor", QColor(Qt::black));
    editor->setProperty("velmor.editorZoom", 1.0);
    return editor;
}

// Without an anchor the move drops any selection. With one, the anchor is placed first and the
// cursor then dragged to `position`, so position 8 with anchor 0 selects all eight letters of an
// eight-letter text.
void move_caret_probe_cursor(QTextEdit* editor, int position, int anchor = -1)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) {
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }
    // textCursor() hands out a copy, so the move has no effect on the editor until it is set back.
    editor->setTextCursor(cursor);
}

TEST(CaretLayoutGeometry, CaretsAndSelectionsFollowTheLinesOfALaidOutDocument)
{
    auto const text_font = text_test::use_text_test_application();
    QTextDocument document;
    document.setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    document.setDefaultFont(font);
    document.setPlainText(QStringLiteral("first line\nsecond"));
    // characterCount() includes the final paragraph separator. The text has 10 + 1 + 6 = 17
    // characters and the count is 18, so the last caret position is 17.
    int const end = document.characterCount() - 1;

    QRect const start = layout_caret_rect(&document, 0);
    QRect const at_end = layout_caret_rect(&document, end);
    ASSERT_TRUE(start.isValid());
    ASSERT_TRUE(at_end.isValid());
    EXPECT_EQ(start.width(), 1);
    EXPECT_GT(at_end.y(), start.bottom() - 2) << "the end sits on the last line";
    EXPECT_GT(at_end.x(), start.x()) << "at the line's end";
    EXPECT_EQ(layout_caret_rect(&document, end + 50), at_end) << "positions are clamped";
    EXPECT_EQ(layout_caret_rect(&document, -3), start);
    EXPECT_FALSE(layout_caret_rect(nullptr, 0).isValid());

    EXPECT_TRUE(layout_selection_rects(&document, 4, 4).empty());
    EXPECT_TRUE(layout_selection_rects(&document, end, end + 9).empty()) << "collapsed by the clamp";
    // Runs from the "r" of "first" to the end of "second", so it touches both lines.
    std::vector<QRect> const across = layout_selection_rects(&document, 2, end);
    ASSERT_EQ(across.size(), 2U) << "one rectangle per line";
    EXPECT_LT(across[0].y(), across[1].y());
    EXPECT_EQ(layout_selection_rects(&document, end, 2), across) << "the order of the ends does not matter";
    // QRect::right() is x + width - 1, so a rectangle that ends where the caret begins has its
    // right side one pixel before the caret's x.
    EXPECT_GE(across[1].right(), at_end.x() - 1);
}

TEST(CaretLayoutGeometry, TheCaretSitsOnTheRasterizedGlyphsNotTheEditorsOwnLayout)
{
    auto const text_font = text_test::use_text_test_application();
    QWidget canvas;
    QString const text = QStringLiteral("MMMMMMMM");
    auto editor = caret_probe_editor(&canvas, text, 40);
    // A fitted metric scale narrows the rendering; the editor's own layout
    // knows nothing of it.
    editor->setProperty("velmor.textMetricScale", 0.7);
    move_caret_probe_cursor(editor.get(), int(text.size()));

    EditorTextData const data = editor_text_data(editor.get(), 1.0, Qt::black);
    // The 0.7 passed here has to match the scale property set above, or the ink and the caret
    // would come from different widths.
    RenderedTextPixels const rendered = render_text_layer_pixels(data.data, data.color, data.data.box_width,
        data.data.paragraph_runs, data.data.runs, std::nullopt, 0.7, 1.0, QTransform());
    std::optional<Rect> const ink = visible_alpha_local_bounds(rendered.pixels);
    ASSERT_TRUE(ink.has_value());
    // The ink bounds count from the corner of the pixel buffer; adding the rendering's own x
    // brings them into the text's coordinates. With a rect at 2 and ink at 1 that is 200 wide, the
    // right edge is 203.
    double const ink_right = rendered.rect.x() + ink->x + ink->width;

    QRect const caret = text_editor_caret_rect(editor.get());
    // The caret stands at the end of the last glyph's advance while the ink stops at its outline,
    // so the two meet only within a tolerance.
    EXPECT_NEAR(caret.x(), ink_right, 6.0) << "the caret at the end meets the last rendered glyph";
    // The scale takes about 30 percent off the line, so a gap above 60 pixels needs a full width
    // of about 200, which eight Ms at size 40 exceed.
    EXPECT_GT(editor->cursorRect().x() - caret.x(), 60) << "the editor's own layout is far wider";

    editor->setProperty("velmor.previewPaintsText", true);
    update_text_editor_preview_geometry(editor.get());
    QRect const preview_caret = editor->property("velmor.previewCaretRect").toRect();
    EXPECT_EQ(preview_caret.x(), caret.x());
    EXPECT_EQ(preview_caret.width(), 3) << "the default cursor width";
    EXPECT_TRUE(editor->property("velmor.previewSelectionRects").toList().isEmpty());

    move_caret_probe_cursor(editor.get(), int(text.size()), 0);
    update_text_editor_preview_geometry(editor.get());
    QVariantList const selection = editor->property("velmor.previewSelectionRects").toList();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_NEAR(selection[0].toRect().right(), ink_right, 6.0);
}

TEST(CaretLayoutGeometry, TheLayoutDocumentIsKeptUntilAMarkedChangeAndScaledByTheEditorZoom)
{
    auto const text_font = text_test::use_text_test_application();
    QWidget canvas;
    auto editor = caret_probe_editor(&canvas, QStringLiteral("Caret"), 30);
    // Starts at 0 so that the check for 1.0 shows the call really wrote it.
    double zoom = 0;
    QTextDocument* first = text_editor_caret_layout_document(editor.get(), &zoom);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(zoom, 1.0);
    // The editor owns the document, so callers must not delete it.
    EXPECT_EQ(first->parent(), editor.get());
    EXPECT_EQ(first->objectName(), QStringLiteral("velmor.caretLayoutDocument"));
    EXPECT_EQ(text_editor_caret_layout_document(editor.get(), &zoom), first) << "same generation: kept";

    editor->setPlainText(QStringLiteral("Caret moved"));
    // Marks the cached layout as stale after the text change. From here on `first` must not be
    // used, because the rebuild is expected to remove it.
    editor->setProperty("velmor.caretLayoutGeneration", 1);
    QTextDocument* rebuilt = text_editor_caret_layout_document(editor.get(), &zoom);
    EXPECT_EQ(rebuilt->toPlainText(), QStringLiteral("Caret moved"));
    // No event loop runs in between, so the old document has to leave the editor at once. One that
    // was only queued for deletion would still be counted as a child.
    EXPECT_EQ(editor->findChildren<QTextDocument*>(QStringLiteral("velmor.caretLayoutDocument")).size(), 1)
        << "the stale one is gone";

    editor->setProperty("velmor.editorZoom", 2.0);
    text_editor_caret_layout_document(editor.get(), &zoom);
    EXPECT_EQ(zoom, 2.0) << "the editor zoom converts layout units to viewport pixels";
    // QVariant turns this string into 0, and a zoom of 0 would collapse every converted rectangle.
    editor->setProperty("velmor.editorZoom", QStringLiteral("not a zoom"));
    text_editor_caret_layout_document(editor.get(), &zoom);
    EXPECT_EQ(zoom, 1.0) << "an unreadable zoom counts as 1";
}

} // namespace
