#pragma once

#include "core/pixels/colors.h"
#include "core/model/document.h"
#include "core/pixels/rect.h"
#include "core/transform/pixel_resample.h"

#include <cstdint>

namespace velmor {

// Where the old canvas sits in the new one: a 3 x 3 grid read row by row. Any
// other value acts as `center`.
enum class CanvasAnchor : std::int32_t {
    top_left = 0,
    top = 1,
    top_right = 2,
    left = 3,
    center = 4,
    right = 5,
    bottom_left = 6,
    bottom = 7,
    bottom_right = 8,
};

// Whole-document geometry, changed in place. Each transform moves every
// layer's pixels, bounds and mask (groups' own masks and bounds included),
// every saved channel and the guides together, so they stay aligned. None of
// them pushes undo state.
//
// A transform that throws leaves the document exactly as it was: coordinates
// that no longer fit 32 bits and sizes whose buffers no byte vector can hold
// throw std::overflow_error, and allocation failures pass through.

// Mirror one editable pixel layer (and its mask about the layer's centre) in
// place; the layer's bounds, or an empty Rect when the layer cannot be edited.
Rect flip_layer_horizontal(Document& document, unsigned long long layer_id);
Rect flip_layer_vertical(Document& document, unsigned long long layer_id);

// Resamples everything (layers, masks, channels) to the new size with
// `method` (bilinear by default; see pixel_resample.h). Does nothing for a
// size of 0 or below; a document without area gets a canvas resize to the top
// left with opaque white instead. The print resolution is kept.
void resize_image_and_layers(
    Document& document, int width, int height, ResampleMethod method = ResampleMethod::bilinear);

// Changes the canvas size without resampling, placing the old canvas by the
// anchor. Every pixel layer ends up canvas-sized; "Background" layers grow
// with `color`, others with transparency. Does nothing for a size of 0 or below.
void resize_canvas_and_layers(Document& document, int width, int height, CanvasAnchor anchor, EditColor color);

// Crops to the part of `rect` on the canvas; false, with nothing changed,
// when that part is empty.
bool crop_document(Document& document, Rect rect);

// Turn the document by 90 degrees; the horizontal and vertical print
// settings change places.
void rotate_document_clockwise(Document& document);
void rotate_document_counterclockwise(Document& document);

} // namespace velmor
