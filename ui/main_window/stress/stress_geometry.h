#pragma once

#include <QPoint>
#include <QRect>

namespace velmor::ui {

// The scene is drawn in fractions of the canvas edge, so every preset paints
// the same picture: f stands for max(floor, round(f × edge)), halves away
// from zero.
int stress_length(double fraction, int edge, int floor = 1);
QPoint stress_point(double fx, double fy, int edge);
// (fx, fy, fw, fh): the converted corner and size, inclusive corners.
QRect stress_rect(double fx, double fy, double fw, double fh, int edge);
// The drag density of a step for the four size bands (below 1024, 2048,
// 4096 and the rest).
int stress_band(int edge, int below_1024, int below_2048, int below_4096, int rest);
// round(numerator / denominator × delta), halves away from zero: the moves
// of a drag land on whole pixels and the last one on the segment's end.
int stress_interpolated_offset(int e, int steps, int delta);

} // namespace velmor::ui
