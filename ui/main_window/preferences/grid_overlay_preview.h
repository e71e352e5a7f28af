#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace velmor::ui {

// "#RRGGBB  NN%": the colour's name in upper case, two spaces and its alpha
// in whole percent; the same in every language.
QString color_button_text(QColor const& color);

// A 48 x 24 swatch: the colour, alpha included, over a dark and light
// checkerboard inside a near-black outline.
QPixmap color_button_swatch(QColor const& color);

// The alphas the grid draws with for a chosen grid colour: subdivision lines
// 24 below alpha 48, else half the alpha up to 120; main lines the alpha held
// to 45..220.
int grid_subdivision_line_alpha(int alpha);
int grid_main_line_alpha(int alpha);

// The preview's subdivision step in pixels for a 48-pixel main step: 48
// divided by the subdivisions (at most 64), never below 6; 0 when there are
// no subdivision lines (fewer than 2 subdivisions).
int grid_preview_subdivision_step(int subdivisions);

// Grid lines of one level: vertical lines from the left edge every `step`
// pixels up to and including the right edge, then horizontal ones likewise;
// nothing for a step below 1.
void draw_preview_grid_lines(QPainter& painter, QRect const& rect, int step, QColor const& color, Qt::PenStyle style);

// The 218 x 86 picture of the grid and guides over a dark and a light half,
// drawn with the chosen colours, subdivisions and style (0 lines, 1 dots).
QPixmap render_grid_overlay_preview(QColor const& grid_color, QColor const& guide_color, int subdivisions, int style);

} // namespace velmor::ui
