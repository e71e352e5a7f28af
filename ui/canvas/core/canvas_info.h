#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace velmor::ui {

// What the info read-out shows for the pointer's position.
struct CanvasInfoState {
    bool inside_document = false;
    QPoint document_point;
    QColor color = Qt::transparent; // the composite on screen; transparent outside
    std::optional<QRect> rect;      // a dragged rectangle or the selection bounds
    QString rect_label;
};

} // namespace velmor::ui
