#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"
#include "ui/canvas/brush/stroke_coverage_plane.h"

namespace velmor::ui {

// What the stroke compositor lays on each pixel of a layer stroke.
struct StrokeCompositorSettings {
    EditColor primary;
    bool preserve_transparency = false;
    bool erase = false;
    PaletteSnapContext const* palette = nullptr; // snaps when it has colours
};

// Whether `paint_compositor_round_dab` can paint this dab: a round brush of
// size 2 or more without a tip, on an editable layer.
bool compositor_round_dab_applies(Document const& document, unsigned long long layer_id, EditOptions const& options);

// One round dab through the stroke compositor, a row at a time: the same
// coverage, selection strength, saturation test and pixel write as
// `paint_brush_dab` with the compositor's pixel filter and writer installed,
// without two calls through std::function for every pixel. `options` carries
// no filter or writer of its own.
Rect paint_compositor_round_dab(Document& document, unsigned long long layer_id, double x, double y,
    EditOptions const& options, StrokeCompositorSettings const& settings, StrokePixelPlane& plane);

} // namespace velmor::ui
