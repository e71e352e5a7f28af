#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// The arithmetic of the seamless tile view, apart from its widget: the scale
// of a zoom, the tiling origin of a pan and the wheel's zoom steps. Sizes are
// the view's and the image's in pixels; a zoom percent of 0 (or below) fits
// three tiles across the tighter direction.
namespace velmor::ui {

// The scale of one image pixel, at least 0.01; a fit that enlarges is a
// whole number.
double tile_view_scale(int zoom_percent, QSize view, QSize image);

// One tile's size at `scale`: each side truncated, at least 1.
QSize tile_view_tile_size(double scale, QSize image);

// The top-left corner of the tile that covers the view's top-left pixel, in
// (-tile, 0] on each axis; with pan (0, 0) a block of 3 x 3 tiles is centred.
QPoint tile_view_origin(QSize tile, QPoint pan, QSize view);

// The tile under the view's centre.
QRect tile_view_centre_tile(QSize tile, QPoint origin, QSize view);

// The zoom percent one wheel step in (or out) gives from `current_percent`:
// about 25 % a step, at least 1, never above 1600 nor below the zoom at
// which 24 tiles fill the view in either direction.
int tile_view_wheel_zoom(double current_percent, bool zoom_in, QSize view, QSize image);

// The pan that keeps the image point under `cursor` in place when the tile
// size changes from `old_tile` to `new_tile`.
QPoint tile_view_pan_keeping_cursor(QPoint pan, QSize old_tile, QSize new_tile, QPointF cursor, QSize view);

} // namespace velmor::ui
