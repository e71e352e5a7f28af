#pragma once

#include "core/model/document.h"
#include "ui/main_window/setup_dialogs/canvas_size_dialog.h"
#include "ui/main_window/setup_dialogs/image_size_dialog.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The outcome of an Image Size or Canvas Size answer, worked out on a copy of
// the document so that a failure (memory, size arithmetic) leaves the open
// document as it was. The window pushes one undo snapshot labelled
// `history_label`, swaps `document` in and shows `status`.
struct DocumentGeometryChange {
    std::optional<Document> document; // none: nothing to record
    QString history_label;            // empty without a document
    QString status;                   // empty: say nothing
    bool size_changed = false;        // the canvas must take the new document and drop its selection
};

// Resampling with a new size, or a new print resolution alone. A size change
// of a document with smart objects is refused; nothing changed says nothing
// when resampling, and "Image size unchanged; ..." otherwise.
DocumentGeometryChange image_size_change(Document const& document, ImageSizeRequest const& request);

// A new canvas size around the anchor; the same size does nothing, smart
// objects refuse it.
DocumentGeometryChange canvas_size_change(Document const& document, CanvasSizeRequest const& request);

} // namespace velmor::ui
