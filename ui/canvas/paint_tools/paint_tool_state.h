#pragma once

#include "core/paint/smudge_brush.h"
#include "ui/canvas/core/marquee_style.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <tuple>

namespace velmor::ui {

// The shape tools' settings, which the host pushes.
struct ShapeOptions {
    MarqueeStyle style = MarqueeStyle::Normal;
    QSize fixed_size{1024, 768};
    bool fill = false;
    int corner_radius = 0;
    int fill_opacity = 100;
    int fill_softness = 0;
};

// Clone Stamp and Smudge state between strokes and within one.
struct CloneSmudgeState {
    QPoint clone_offset;
    QImage clone_source_image; // the composite at the stroke's start; null outside strokes
    // The last stroke's source buffer, kept so that the next press copies the
    // render cache into memory already mapped instead of sharing the cache
    // (which the stroke's first patch would then copy whole).
    QImage spare_source;
    SmudgeState smudge;
};

// The brush footprint shown while hovering, and the Alt + right-drag that
// changes size and softness.
struct BrushOutlineState {
    QPoint hover_position;
    bool hovering = false;
    QImage outline_image;
    QString outline_key;

    bool adjust_active = false;
    QPoint adjust_start;
    QPoint adjust_current;
    bool adjust_by_pen = false;
    int adjust_start_size = 12;
    int adjust_start_softness = 75;
};

// The last painted brush cursor, so hover moves set it without painting.
struct BrushCursorCache {
    // tool, size, softness, drawn size, pixmap size, circle kind
    using Key = std::tuple<int, int, int, int, int, bool>;
    bool valid = false;
    Key key{};
    QCursor cursor;
};

} // namespace velmor::ui
