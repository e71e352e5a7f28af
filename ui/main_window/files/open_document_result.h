#pragma once

#include "core/model/document.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace velmor::psd {
struct MergedComposite;
}

namespace velmor::ui {

// What loading a file produces; moved from the loading thread to the window,
// never copied.
struct OpenDocumentResult {
    Document document;  // active layer already chosen
    QString title;      // the file name with its extension
    QString extension;  // the suffix in lower case, without the dot
    QStringList notes;  // import notes in display order
    // The merged picture a Photoshop file stores, as it stores it; null for
    // other files and when the picture could not be read.
    std::shared_ptr<psd::MergedComposite const> stored_picture;
};

} // namespace velmor::ui
