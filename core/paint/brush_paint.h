#pragma once

#include "core/paint/brush_dynamics.h"
#include "core/paint/brush_dynamics_rng.h"
#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// Carried from segment to segment of one sampled-tip stroke; a new stroke
// starts from these values.
struct BrushTipStrokeState {
    bool started = false;
    // Distance from the start of the next segment to its first dab, so dabs
    // keep their spacing across segment joints.
    double carry = 0.0;
    BrushDynamicsRng rng;
    BrushDynamicsStrokeContext context;
};

// How one sampled-tip dab is laid on the canvas.
struct DabTransform {
    double cos_angle = 1.0;
    double sin_angle = 0.0;
    double inverse_roundness = 1.0; // 1 / roundness factor
    double inverse_scale = 1.0;     // 1 / size factor
    double flip_x = 1.0;            // 1 or -1
    double flip_y = 1.0;
};

// All painting functions below work on an editable layer only, in document
// coordinates, and return the Rect of the pixels they changed (empty when
// nothing changed). A non-finite coordinate paints nothing.

// The round brush's coverage of a pixel at offset (dx, dy) from the dab
// centre, 0..1.
float round_dab_coverage(int radius, EditOptions const& options, double dx, double dy);

// One dab centred at (x, y): the sampled tip when one is set, else the round
// brush.
Rect paint_brush_dab(Document& document, unsigned long long layer_id, double x, double y, EditOptions const& options,
    bool erase);
// A single click.
Rect paint_brush(Document& document, unsigned long long layer_id, int x, int y, EditOptions const& options, bool erase);

// A segment without stroke state: a tip paints its first dab at (x0, y0).
Rect paint_brush_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase);
Rect paint_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options, bool erase);
// A segment of a stroke; the state matters only with a usable tip.
Rect paint_brush_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase, BrushTipStrokeState& state);

// Sampled-tip stroke steps.
Rect paint_tip_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase, BrushTipStrokeState& state);
Rect paint_tip_stroke_position(Document& document, unsigned long long layer_id, EditOptions const& options, bool erase,
    BrushTipStrokeState& state, double x, double y);
Rect paint_tip_dab(Document& document, unsigned long long layer_id, EditOptions const& options, bool erase,
    DabTransform const& transform, double x, double y, float opacity_scale);

namespace detail {
// Whether a hard round dab covers the point at squared distance q from its
// centre: inside the radius, not on it. A rim point of a dab centred on a
// pixel would stand alone on its row, a one-pixel nub at each cap and a
// dashed edge where such a dab meets a stroke lying between pixels; the
// open disc has neither, and its rows agree with a stroke's within half a
// pixel. Radii of one and two keep their rim: there the lone points are the
// shape itself (the plus and the diamond), without which they would be
// squares.
inline bool hard_disc_covers(int radius, double q)
{
    double const rr = double(radius) * radius;
    return q < rr || (radius <= 2 && q <= rr);
}

// The soft edge of a round dab of the given radius at squared distance q from
// its centre: 0 outside the radius, 1 inside the hard core (a hard dab:
// hard_disc_covers).
float disc_edge_coverage(int radius, int softness, double q);
} // namespace detail

} // namespace velmor
