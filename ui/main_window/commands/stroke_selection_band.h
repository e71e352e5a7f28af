#pragma once

#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

#include <QRegion>

#include <cstdint>

namespace velmor::ui {

// The band a stroke of `width` pixels paints: the selection's edge pixels
// (selected pixels with a 4-neighbour outside it) grown by floor(width / 2)
// on each side (at most 250), clipped to the document. So the stroke is
// centred on the edge and a width of 1 paints the edge just inside.
QRegion stroke_band(QRegion const& selection, int width, int document_width, int document_height);

// Paints the band on the layer with `options.color`, the band standing in
// for the selection; the layer's transparency lock is kept. The changed
// rectangle; empty for an empty band.
Rect stroke_band_on_layer(Document& document, std::uint64_t layer_id, QRegion const& band, EditOptions options);

} // namespace velmor::ui
