#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor {

class Document;
class Layer;

// The colours a smudge stroke carries, from segment to segment.
struct SmudgeState {
    std::int32_t size = 0; // side of the square sample: 2 * radius + 1 (1 for radius 0)
    bool valid = false;    // `samples` hold a pick-up
    // size * size colours, row-major, packed as r + (g << 8) + (b << 16) + (a << 24).
    std::vector<std::uint32_t> samples;
};

// Picks up the colours of the square of the given radius around (x, y):
// opaque on a layer without alpha, transparent black outside its bounds.
void pick_up_smudge_sample(SmudgeState& state, Layer const& layer, int x, int y, int radius);

// Drags the carried colours from (x0, y0) to (x1, y1); the colour's alpha is
// the strength. Equal points only pick up the colours under the brush, which
// is how a stroke starts.
Rect smudge_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options, SmudgeState& state);
Rect smudge_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options);

} // namespace velmor
