#pragma once

// Character formats merged into the inline editor by the type options: into
// the selection, else into the typing format, so that an empty editor keeps
// the style for the text still to come.

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextEdit;

namespace velmor::ui {

// The resolved family in the format's own family property.
void set_text_format_family(QTextCharFormat& format, QString const& family);
void merge_text_editor_char_format(QTextEdit* editor, QTextCharFormat const& format);
// The colour the format's text is drawn in, opaque; nothing without a
// foreground brush or with an invalid colour.
std::optional<QColor> text_format_foreground_color(QTextCharFormat const& format);

} // namespace velmor::ui
