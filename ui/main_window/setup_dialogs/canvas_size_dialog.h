#pragma once

#include "core/model/document.h"
#include "core/transform/document_transforms.h"

#include <QColor>

#include <optional>

class QWidget;

namespace velmor::ui {

// What Image > Canvas Size asks for: the new canvas in pixels, where the old
// one sits in it, and the colour the "Background" layer grows with.
struct CanvasSizeRequest {
    int width = 1;  // 1..30000
    int height = 1; // 1..30000
    CanvasAnchor anchor = CanvasAnchor::center;
    QColor extension_color = Qt::white;
};

// Runs the modal Canvas Size dialog ("velmorCanvasSizeDialog") on the
// document; nothing when it is cancelled. Every opening starts from the
// current size, absolute values, the centre anchor and white.
std::optional<CanvasSizeRequest> request_canvas_size(QWidget* parent, Document const& document);

} // namespace velmor::ui
