#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace velmor::ui {

// The selection's ants as drawn into one frame, kept in a transparent image
// of the painter's device. Stroking thousands of loops costs milliseconds; a
// repaint with the same paths and phase (a brush hover, a stroke, a render
// patch) only composites these pixels. The ants are opaque and aliased, so
// compositing them gives exactly the pixels that stroking gives.
struct AntsOverlay {
    QImage image;
    bool valid = false;
    std::uint64_t generation = 0; // of the paths drawn
    QPoint shift;                 // of the paths drawn
    int phase = -1;
    QPoint device_offset; // the painter's device translation when drawn
    QRect paths_bounds;   // the paths' control points in device pixels
    QRect drawn;          // the overlay's pixels that may be set
    // The paths last stroked directly: the overlay is drawn only for paths
    // and a phase a second frame asks for, so that a pan at zoom 1 or more,
    // which makes new paths every frame, pays nothing for it.
    bool direct_valid = false;
    std::uint64_t direct_generation = 0;
    int direct_phase = -1;
    std::uint64_t moved_composites = 0; // frames that composited it moved
};

// Draws the paths as draw_marching_ants_paths does. `generation` names the
// paths: paths of the same generation are equal, or moved by whole device
// pixels, `shift` telling how far. With the same generation and phase the
// overlay is composited again; when the paths only moved and lie well
// inside the device before and after, it is composited moved. Painters that
// do not draw aliased straight onto an image draw the paths directly.
void draw_marching_ants_paths_cached(QPainter& painter, AntsOverlay& overlay, QPainterPath const& long_path,
    QPainterPath const& short_path, int phase, std::uint64_t generation, QPoint shift);

} // namespace velmor::ui
