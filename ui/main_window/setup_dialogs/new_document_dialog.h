#pragma once

#include <QColor>
#include <QImage>

#include <optional>

class QWidget;

namespace velmor::ui {

// What File > New asks for: a size, resolution and background, or the image
// the system clipboard held when OK was pressed.
struct NewDocumentRequest {
    int width = 1024;         // 1..30000
    int height = 768;         // 1..30000
    double resolution = 300.0; // pixels per inch, 0.01..9999
    QColor background = Qt::white;
    bool from_clipboard = false;
    QImage clipboard_image;   // null unless from_clipboard
};

// Runs the New Document dialog ("velmorNewDocumentDialog") without modality
// above `parent`; nothing when it is cancelled. It always opens on
// "1024 x 768", Pixels, Pixels/Inch and White.
std::optional<NewDocumentRequest> request_new_document(QWidget* parent);

} // namespace velmor::ui
