#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace velmor::ui {

// A continuous dark line with light dashes over it, shifted by `phase`;
// cosmetic pens, so one device pixel wide at any zoom.
void draw_marching_ants_path(QPainter& painter, QPainterPath const& path, int phase, int dash);
// A selection outline's two paths: the long loops with 4 px dashes, the
// short ones with 2 px dashes. Empty paths are skipped.
void draw_marching_ants_paths(QPainter& painter, QPainterPath const& long_path, QPainterPath const& short_path, int phase);
// The polygon as an open path with 4 px dashes.
void draw_marching_ants_polygon(QPainter& painter, QPolygon const& polygon, int phase);

} // namespace velmor::ui
