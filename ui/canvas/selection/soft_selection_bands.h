#pragma once

#include <QImage>
#include <QRect>

namespace velmor::ui {

// A feathered selection's coverage: a gray8 image over `rect`, nothing beyond.
struct CoverageMask {
    QImage image;
    QRect rect;
};

// Expand, Contract and Border of a feathered selection. Each pixel takes the
// highest or the lowest coverage within a square of `radius` (at most 250),
// so the edge of every coverage level, the 50 % edge among them, moves by the
// radius and the feather keeps its width. Results lie within `bounds`; a
// null image when nothing is left.

// Every level's edge moved outwards.
CoverageMask expanded_coverage(CoverageMask const& mask, int radius, QRect bounds);
// Every level's edge moved inwards; the edge of `bounds` counts as one, so
// coverage closer to it than the radius goes too.
CoverageMask contracted_coverage(CoverageMask const& mask, int radius, QRect bounds);
// The band reaching the radius to both sides of every level's edge; an edge
// lying on the edge of `bounds` gets no band.
CoverageMask border_coverage(CoverageMask const& mask, int radius, QRect bounds);

} // namespace velmor::ui
