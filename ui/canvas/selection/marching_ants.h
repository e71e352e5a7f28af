#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace velmor::ui {

// A continuous dark line with light dashes over it, shifted by `phase`;
// cosmetic pens, so one device pixel wide at any zoom.
void draw_marching_ants_path(QPainter& painter, QPainterPath const& path, int phase, int dash);
// The polygon as an open path with 4 px dashes.
void draw_marching_ants_polygon(QPainter& painter, QPolygon const& polygon, int phase);

} // namespace velmor::ui
