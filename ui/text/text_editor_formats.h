#pragma once

// Character formats merged into the inline editor by the type options: into
// the selection, else into the typing format, so that an empty editor keeps
// the style for the text still to come.

#include <QString>
#include <QTextCharFormat>

class QTextEdit;

namespace velmor::ui {

// The resolved family in the format's own family property.
void set_text_format_family(QTextCharFormat& format, QString const& family);
void merge_text_editor_char_format(QTextEdit* editor, QTextCharFormat const& format);

} // namespace velmor::ui
