#pragma once

#include "core/pixels/rect.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <optional>

namespace velmor::ui {

class CanvasWidget;

// The canvas's selection as the window's commands read it, taken once when a
// command starts. An empty region means no selection. A soft selection also
// carries its coverage: a Grayscale8 mask placed at `mask_rect`. Regions and
// images share their data, so taking one is cheap.
struct CommandSelection {
    QRegion region;
    QRect mask_rect;
    QImage mask;

    bool empty() const { return region.isEmpty(); }
    bool has_partial_alpha() const { return !mask.isNull(); }
    // 0..255: the coverage of a soft selection, else 255 inside the region
    // and 0 outside; 0 everywhere without a selection.
    int alpha_at(int x, int y) const;
    // The region's bounding rectangle; none without a selection.
    std::optional<Rect> bounds() const;
};

CommandSelection command_selection_of(CanvasWidget const& canvas);

} // namespace velmor::ui
