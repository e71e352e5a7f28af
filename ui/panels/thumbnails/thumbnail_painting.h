#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace velmor::ui {

// The drawing every panel thumbnail shares, so the Layers and Channels panels
// look like one program: the checkerboard that shows transparency, the thin
// frame round a thumbnail and the red cross over a disabled mask.

inline QColor const thumbnail_checker_dark{70, 74, 80};
inline QColor const thumbnail_checker_light{112, 118, 126};
inline QColor const thumbnail_border_color{150, 158, 168};
inline QColor const thumbnail_disabled_cross_color{232, 70, 70};

// The checkerboard byte of pixel (x, y) for one of red, green or blue, with
// cells of `cell` pixels and a dark cell at the top left.
inline int thumbnail_checker_value(int x, int y, int channel, int cell = 7)
{
    bool const dark = ((x / cell) + (y / cell)) % 2 == 0;
    QColor const& colour = dark ? thumbnail_checker_dark : thumbnail_checker_light;
    return channel == 0 ? colour.red() : channel == 1 ? colour.green() : colour.blue();
}

// An opaque RGB image of the given size filled with the checkerboard.
QImage thumbnail_checkerboard_image(int width, int height, int cell = 7);

// The 1-pixel outline over the outermost pixels of a pixmap of that size
// (the rectangle at 0, 0 of width - 1 by height - 1).
void draw_thumbnail_border(QPixmap& pixmap, QColor const& colour = thumbnail_border_color);

// Two 2-pixel red diagonals inset by `inset` pixels, antialiased: the mark
// of a mask that is switched off.
void draw_disabled_mask_cross(QPixmap& pixmap, int inset = 3);

} // namespace velmor::ui
