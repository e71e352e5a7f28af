#include "ui/main_window/floating/float_window_geometry.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

QRect client_in_frame(QPoint frame_top_left, QSize frame_size, QMargins const& frame)
{
    int const width = std::max(frame_size.width() - frame.left() - frame.right(), arranged_client_minimum_size.width());
    int const height =
        std::max(frame_size.height() - frame.top() - frame.bottom(), arranged_client_minimum_size.height());
    return QRect(frame_top_left.x() + frame.left(), frame_top_left.y() + frame.top(), width, height);
}

} // namespace

QRect floated_window_geometry(QSize canvas_size, QRect workspace, int floating_before,
    std::optional<QRect> available_screen, QMargins const& frame)
{
    int width = std::max(canvas_size.width(), floated_window_minimum_size.width());
    int height = std::max(canvas_size.height(), floated_window_minimum_size.height());
    int const offset = float_window_first_offset + float_window_offset_step * std::max(floating_before, 0);
    QPoint corner = workspace.topLeft() + QPoint(offset, offset);
    if (available_screen) {
        QRect const& screen = *available_screen;
        width = std::min(width, static_cast<int>(std::lround(0.9 * screen.width())));
        height = std::min(height, static_cast<int>(std::lround(0.9 * screen.height())));
        QSize const least = floated_window_minimum_size.grownBy(frame);
        QRect const beside_docks = workspace & screen;
        QRect const area
            = beside_docks.width() >= least.width() && beside_docks.height() >= least.height() ? beside_docks : screen;
        width = std::max(std::min(width, area.width() - frame.left() - frame.right()), floated_window_minimum_size.width());
        height = std::max(
            std::min(height, area.height() - frame.top() - frame.bottom()), floated_window_minimum_size.height());
        QSize const whole = QSize(width, height).grownBy(frame);
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
    }
    return QRect(corner + QPoint(frame.left(), frame.top()), QSize(width, height));
}

int dock_insertion_index(int tab_index_before_float, int tab_count)
{
    if (tab_index_before_float < 0) {
        return 0;
    }
    return std::min(tab_index_before_float, std::max(tab_count, 0));
}

namespace {

struct TileGrid {
    int columns = 0;
    int cell_width = 0;
    int cell_height = 0;
};

TileGrid tile_grid(QRect workspace, int count)
{
    int const columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    int const rows = (count + columns - 1) / columns;
    return {columns, workspace.width() / columns, workspace.height() / rows};
}

} // namespace

bool tile_cells_hold_windows(QRect workspace, std::vector<QMargins> const& frames)
{
    if (frames.empty()) {
        return true;
    }
    TileGrid const grid = tile_grid(workspace, static_cast<int>(frames.size()));
    return std::all_of(frames.begin(), frames.end(), [&grid](QMargins const& frame) {
        return grid.cell_width - frame.left() - frame.right() >= arranged_client_minimum_size.width()
            && grid.cell_height - frame.top() - frame.bottom() >= arranged_client_minimum_size.height();
    });
}

std::vector<QRect> tiled_client_geometries(QRect workspace, std::vector<QMargins> const& frames)
{
    std::vector<QRect> result;
    int const count = static_cast<int>(frames.size());
    if (count == 0) {
        return result;
    }
    TileGrid const grid = tile_grid(workspace, count);
    int const columns = grid.columns;
    int const cell_width = grid.cell_width;
    int const cell_height = grid.cell_height;
    result.reserve(frames.size());
    for (int index = 0; index < count; ++index) {
        QPoint const cell(workspace.left() + (index % columns) * cell_width, workspace.top() + (index / columns) * cell_height);
        result.push_back(client_in_frame(cell, QSize(cell_width, cell_height), frames[static_cast<std::size_t>(index)]));
    }
    return result;
}

std::vector<QRect> cascaded_client_geometries(QRect workspace, std::vector<QMargins> const& frames)
{
    std::vector<QRect> result;
    result.reserve(frames.size());
    int const width = (3 * workspace.width()) / 5;
    int const height = (3 * workspace.height()) / 5;
    int step = 0;
    for (QMargins const& frame : frames) {
        int const offset = cascade_step * step;
        QPoint corner = workspace.topLeft();
        if (workspace.right() >= workspace.left() + width + offset && workspace.bottom() >= workspace.top() + height + offset) {
            corner += QPoint(offset, offset);
            ++step;
        } else {
            step = 1;
        }
        result.push_back(client_in_frame(corner, QSize(width, height), frame));
    }
    return result;
}

QRect float_dock_zone(QRect tab_widget_global, std::optional<QRect> tab_bar_global)
{
    if (tab_bar_global) {
        return QRect(QPoint(tab_widget_global.left(), tab_bar_global->top() - dock_zone_margin),
            QPoint(tab_widget_global.right(), tab_bar_global->bottom() + dock_zone_margin));
    }
    return QRect(tab_widget_global.left(), tab_widget_global.top(), tab_widget_global.width(), empty_dock_zone_height);
}

} // namespace velmor::ui
