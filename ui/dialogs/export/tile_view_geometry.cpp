#include "ui/dialogs/export/tile_view_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmor::ui {

namespace {

constexpr int tile_view_most_percent = 1600;
// The wheel stops zooming out once this many tiles fill the view.
constexpr int tile_view_most_tiles = 24;

// Rounded to nearest, halves away from zero.
int nearest_whole(double value)
{
    return static_cast<int>(std::lround(value));
}

// The left (or top) edge of the middle tile of the 3 x 3 block.
std::int64_t axis_centre_edge(int tile, int pan, int view)
{
    return static_cast<std::int64_t>(tile) + pan + (view - 3 * static_cast<std::int64_t>(tile)) / 2;
}

int axis_origin(int tile, int pan, int view)
{
    std::int64_t origin = axis_centre_edge(tile, pan, view) % tile;
    if (origin > 0) {
        origin -= tile;
    }
    return static_cast<int>(origin);
}

int axis_pan_keeping_cursor(int pan, int old_tile, int new_tile, double cursor, int view)
{
    double const edge = static_cast<double>(axis_centre_edge(old_tile, pan, view));
    double const kept = cursor - (cursor - edge) / old_tile * new_tile;
    std::int64_t const centring = (view - 3 * static_cast<std::int64_t>(new_tile)) / 2;
    return nearest_whole(kept - static_cast<double>(centring) - new_tile);
}

} // namespace

double tile_view_scale(int zoom_percent, QSize view, QSize image)
{
    double scale = zoom_percent / 100.0;
    if (zoom_percent <= 0) {
        scale = image.width() > 0 && image.height() > 0
            ? std::min(view.width() / (3.0 * image.width()), view.height() / (3.0 * image.height()))
            : 1.0;
        // Enlarged, every image pixel takes the same whole number of screen
        // pixels: at 7.6 some would come out 7 wide and others 8, and a
        // pixel-art tile would look uneven.
        if (scale >= 1.0) {
            scale = std::floor(scale);
        }
    }
    return std::max(scale, 0.01);
}

QSize tile_view_tile_size(double scale, QSize image)
{
    return QSize(
        std::max(1, static_cast<int>(image.width() * scale)), std::max(1, static_cast<int>(image.height() * scale)));
}

QPoint tile_view_origin(QSize tile, QPoint pan, QSize view)
{
    return QPoint(axis_origin(tile.width(), pan.x(), view.width()), axis_origin(tile.height(), pan.y(), view.height()));
}

QRect tile_view_centre_tile(QSize tile, QPoint origin, QSize view)
{
    int const column = origin.x() + tile.width() * ((view.width() / 2 - origin.x()) / tile.width());
    int const row = origin.y() + tile.height() * ((view.height() / 2 - origin.y()) / tile.height());
    return QRect(column, row, tile.width(), tile.height());
}

int tile_view_wheel_zoom(double current_percent, bool zoom_in, QSize view, QSize image)
{
    int next = zoom_in
        ? std::max(nearest_whole(current_percent * 1.25), static_cast<int>(current_percent) + 1)
        : std::min(static_cast<int>(std::ceil(current_percent)) - 1, nearest_whole(current_percent / 1.25));
    double const widest = image.width() > 0 && image.height() > 0
        ? std::max(view.width() / (double(tile_view_most_tiles) * image.width()),
              view.height() / (double(tile_view_most_tiles) * image.height()))
        : 0.0;
    int const lowest = std::max(1, static_cast<int>(std::ceil(100 * widest)));
    if (next < std::min(lowest, tile_view_most_percent)) {
        next = lowest;
    }
    return std::min(next, tile_view_most_percent);
}

QPoint tile_view_pan_keeping_cursor(QPoint pan, QSize old_tile, QSize new_tile, QPointF cursor, QSize view)
{
    return QPoint(axis_pan_keeping_cursor(pan.x(), old_tile.width(), new_tile.width(), cursor.x(), view.width()),
        axis_pan_keeping_cursor(pan.y(), old_tile.height(), new_tile.height(), cursor.y(), view.height()));
}

} // namespace velmor::ui
