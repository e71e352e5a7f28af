#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace velmor::ui {

// The sizes and distances of floating document windows.
inline constexpr QSize float_window_minimum_size{200, 150};
inline constexpr QSize floated_window_minimum_size{320, 240};
inline constexpr QSize arranged_client_minimum_size{120, 90};
inline constexpr int float_window_first_offset = 24;
inline constexpr int float_window_offset_step = 32;
inline constexpr int cascade_step = 36;
inline constexpr int dock_zone_margin = 8;
inline constexpr int empty_dock_zone_height = 48;
inline constexpr int float_dock_poll_ms = 150;
// How long after the program placed a floating window its moves are taken
// as the window manager's framing rather than the user's drag.
inline constexpr int float_window_settle_ms = 500;

// Where a newly floated window's client goes: the canvas's tab-page size, at
// least 320 x 240, its frame (`frame`, how far it reaches past the client on
// each side) placed 24 px plus 32 px per window already floating from the
// workspace's corner. With a screen the client is at most 90 % of its
// available size, and the whole frame stays inside the workspace (beside the
// docks) where a frame of the least size fits there, else inside the screen.
QRect floated_window_geometry(QSize canvas_size, QRect workspace, int floating_before,
    std::optional<QRect> available_screen, QMargins const& frame = {});

// The tab a docked canvas returns to: its old index clamped to the tabs
// there are now, the first tab when it had none.
int dock_insertion_index(int tab_index_before_float, int tab_count);

// Client rectangles of `frames.size()` windows tiled over `workspace`
// (ceil(sqrt(n)) columns); `frames` are each window's frame margins.
std::vector<QRect> tiled_client_geometries(QRect workspace, std::vector<QMargins> const& frames);
// Whether tiling gives every window a client of at least 120 x 90 inside its
// cell, so that tiled windows neither overlap nor leave the workspace.
bool tile_cells_hold_windows(QRect workspace, std::vector<QMargins> const& frames);
// Client rectangles of windows cascaded over `workspace`: 3/5 of it each
// way, 36 px a step, starting over at the corner when the next one would
// stick out.
std::vector<QRect> cascaded_client_geometries(QRect workspace, std::vector<QMargins> const& frames);

// The zone a dragged window docks in: the tab bar's rows 8 px above and
// below it across the tab widget, or without tabs the top 48 px of the tab
// widget. Global coordinates.
QRect float_dock_zone(QRect tab_widget_global, std::optional<QRect> tab_bar_global);

} // namespace velmor::ui
