#pragma once

#include "core/paint/brush_dynamics.h"
#include "core/paint/brush_tip.h"
#include "core/pixels/colors.h"
#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/pixel_format.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmor {

class Document;
class Layer;

// The parameter block of every painting primitive. Built by the canvas tools
// and the edit commands for one operation; a primitive never changes it.
// `tip` and `palette_snap` are not owned: the caller keeps them alive during
// the call.
struct EditOptions {
    // Its alpha is the opacity (for smudge and clear, the strength).
    EditColor color{0, 0, 0, 255};
    // The far end of the default gradient, and what erasing blends toward on a
    // layer without alpha.
    EditColor secondary_color{255, 255, 255, 255};
    std::int32_t size = 12;
    std::int32_t softness = 0;   // percent: 0 hard, 100 soft over the whole radius
    std::int32_t roundness = 100; // percent, 1..100
    double angle = 0.0;           // degrees
    ScaledBrushTip const* tip = nullptr; // already scaled to `size`; null = round brush
    double spacing = 0.25;               // between sampled-tip dabs, as a fraction of `size`
    BrushDynamics dynamics;
    bool fill = false; // rectangles and ellipses are filled, not outlined
    std::int32_t corner_radius = 0;
    double feather = 0.0; // fade-in width of a rectangle fill; below 1 means none
    bool lock_transparent = false;
    PaletteSnapContext const* palette_snap = nullptr;
    std::optional<Rect> selection_bounds;
    std::vector<Rect> selection_rects; // only when the selection has no partial alpha
    std::function<bool(int x, int y)> selection_contains;
    std::function<float(int x, int y)> selection_coverage; // 0..1
    // The last gate before a brush primitive writes a pixel.
    std::function<bool(int x, int y)> pixel_filter;
    // Replaces the built-in pixel write of the brush primitives; says whether
    // the pixel changed.
    std::function<bool(int x, int y, std::uint8_t* pixel, std::uint16_t channels, float strength)> pixel_writer;
    // Called once per row of work so the caller stays responsive.
    std::function<void()> progress_tick;
};

// The layer with that id anywhere in the tree when it is a pixel layer with an
// 8-bit buffer of at least three channels; null otherwise.
Layer* editable_layer(Document& document, unsigned long long layer_id);
Layer const* editable_layer(Document const& document, unsigned long long layer_id);

// (0, 0, width, height).
Rect canvas_rect(Document const& document);
// A negative width moves x left by it and becomes positive; so does height.
Rect normalized_rect(Rect rect);

// How strongly the selection admits a document pixel: 0 when it is not
// selected, else in (0, 1]. The coverage callback wins over the contains
// callback, which wins over the bounds; without any of them everything is
// selected at full strength.
float selection_strength(EditOptions const& options, int x, int y);

// The work area of the shape, fill and gradient primitives: clipped to the
// canvas and, when present, to the selection's bounds.
Rect clip_to_canvas_and_selection(Document const& document, Rect area, EditOptions const& options);

// Grows the layer's buffer so that `rect` lies inside its bounds, keeping old
// pixels at their document positions; new area follows the "Background" rule
// with opaque white.
void expand_layer_to_include_rect(Layer& layer, Rect rect);

// Gives an RGB layer an alpha channel of 255 before it is erased.
void ensure_layer_alpha(Layer& layer);

// Writes one RGB8 or RGBA8 pixel with strength w, snapping it to the palette
// in palette mode. Says whether the pixel changed.
bool write_edit_pixel(PixelBuffer& buffer, std::uint8_t* pixel, EditOptions const& options, bool erase, float strength);
// The plain paint or erase of one pixel, without palette snapping.
bool blend_edit_pixel(PixelBuffer& buffer, std::uint8_t* pixel, EditOptions const& options, bool erase, float strength);

// The format a resized layer's new buffer takes: an RGB8 layer stays RGB8 only
// when it is named "Background" and `fill` is opaque; 8-bit layers with alpha
// become RGBA8; anything else keeps its format.
PixelFormat canvas_resized_format_for_layer(Layer const& layer, PixelBuffer const& old_pixels, EditColor fill);
// Zeroes the new buffer, then fills it with `fill` when the layer is named
// "Background" and the buffer is 8-bit with at least three channels.
void fill_resized_layer_background(PixelBuffer& new_pixels, Layer const& layer, EditColor fill);
// Copies one pixel between buffers of possibly different formats; an 8-bit
// pixel gaining an alpha channel becomes opaque. Throws std::out_of_range for
// a position outside either buffer.
void copy_resized_layer_pixel(PixelBuffer const& from, PixelBuffer& to, int from_x, int from_y, int to_x, int to_y);

} // namespace velmor
