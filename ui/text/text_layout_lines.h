#pragma once

// The laid-out lines of a rich-text document, walked in block and line order
// with the rectangle of the block each belongs to.

#include <QAbstractTextDocumentLayout>
#include <QRectF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace velmor::ui {

// Calls `visit(line, block, block_rect)` for every valid line until it
// returns false; false then, true when every line was visited.
template <typename Visit>
bool for_each_text_line(QTextDocument const* document, Visit&& visit)
{
    if (document == nullptr || document->documentLayout() == nullptr) {
        return true;
    }
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout const* layout = block.layout();
        if (layout == nullptr) {
            continue;
        }
        QRectF const block_rect = document->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine const line = layout->lineAt(i);
            if (line.isValid() && !visit(line, block, block_rect)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace velmor::ui
