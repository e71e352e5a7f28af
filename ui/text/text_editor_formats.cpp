/*
 * Resolves and reads single properties of a character format, and merges partial formats into the
 * editor so that properties they leave unset keep their values.
 */
#include "ui/text/text_editor_formats.h"

#include "ui/text/font_matching.h"
#include "ui/text/text_format_properties.h"

#include <QTextCursor>
#include <QTextEdit>

namespace velmor::ui {

void set_text_format_family(QTextCharFormat& format, QString const& family)
{
    format.setProperty(TextFamilyProperty, resolve_font_family(family));
}

std::optional<QColor> text_format_foreground_color(QTextCharFormat const& format)
{
    QBrush const brush = format.foreground();
    if (brush.style() == Qt::NoBrush || !brush.color().isValid()) {
        return std::nullopt;
    }
    QColor color = brush.color();
    // Transparency is dropped here: half-transparent red comes back as solid red.
    color.setAlpha(255);
    return color;
}

void merge_text_editor_char_format(QTextEdit* editor, QTextCharFormat const& format)
{
    if (editor == nullptr) {
        return;
    }
    // With no characters to format, the merge goes into a copy of the typing format, which is then
    // set back.
    if (editor->toPlainText().isEmpty()) {
        QTextCharFormat typing = editor->currentCharFormat();
        typing.merge(format);
        editor->setCurrentCharFormat(typing);
        return;
    }
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(format);
        // textCursor() returns a copy, so the editor gets the cursor back explicitly.
        editor->setTextCursor(cursor);
    } else {
        editor->mergeCurrentCharFormat(format);
    }
}

} // namespace velmor::ui
