#pragma once

#include "core/model/document.h"

#include <QString>
#include <QStringList>

namespace velmor::ui {

// What loading a file produces; moved from the loading thread to the window,
// never copied.
struct OpenDocumentResult {
    Document document;  // active layer already chosen
    QString title;      // the file name with its extension
    QString extension;  // the suffix in lower case, without the dot
    QStringList notes;  // import notes in display order
};

} // namespace velmor::ui
