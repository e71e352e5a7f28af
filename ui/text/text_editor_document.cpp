/*
 * Rebuilds the editor's document as an independent copy: plain text first, then block and
 * character formats merged over the same positions, then one scaling step.
 */
#include "ui/text/text_editor_document.h"

#include "ui/text/text_document_scaling.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace velmor::ui {

std::unique_ptr<QTextDocument> copy_text_editor_document(QTextEdit const* editor, double zoom)
{
    if (editor == nullptr) {
        return nullptr;
    }
    QTextDocument const* source = editor->document();
    auto copy = std::make_unique<QTextDocument>();
    copy->setDocumentMargin(0);
    copy->setDefaultFont(source->defaultFont());
    copy->setDefaultTextOption(source->defaultTextOption());
    copy->setPlainText(source->toPlainText());
    // The character count includes the closing paragraph separator, so "abc" counts 4 and the last
    // cursor position is 3. The last block's length includes that separator too, and Qt ignores a
    // position out of range, so `select` clamps both ends.
    int const last = std::max(copy->characterCount() - 1, 0);
    QTextCursor cursor(copy.get());
    auto select = [&](int from, int to) {
        cursor.setPosition(std::clamp(from, 0, last));
        cursor.setPosition(std::clamp(to, 0, last), QTextCursor::KeepAnchor);
    };
    for (QTextBlock block = source->begin(); block.isValid(); block = block.next()) {
        select(block.position(), block.position() + std::max(block.length(), 1));
        cursor.mergeBlockFormat(block.blockFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (fragment.isValid() && fragment.length() > 0) {
                select(fragment.position(), fragment.position() + fragment.length());
                cursor.mergeCharFormat(fragment.charFormat());
            }
        }
    }
    // Scaled last so that sizes carried by the merged formats are reached too; a zoom of 2 gives
    // the factor 0.5.
    scale_text_document(copy.get(), zoom > 0.0 ? 1.0 / zoom : 1.0);
    return copy;
}

} // namespace velmor::ui
