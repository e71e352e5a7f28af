#pragma once

// The inline editor's document copied at document scale: the editor shows
// its text at the canvas zoom, the layer keeps document pixels.

#include <memory>

class QTextDocument;
class QTextEdit;

namespace velmor::ui {

// Text, default font and option, block and character formats of the
// editor's document, every size divided by the zoom (1 when it is not above
// 0). Empty for a null editor.
std::unique_ptr<QTextDocument> copy_text_editor_document(QTextEdit const* editor, double zoom);

} // namespace velmor::ui
