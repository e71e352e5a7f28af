#pragma once

#include "core/model/layer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmor {

// The tagged blocks a Photoshop file gives fill and shape layers and vector
// masks, kept raw on the layer: a fill record ("SoCo", "GdFl", "PtFl", and
// "vscg", a shape's own fill), a shape's stroke and origination ("vstk",
// "vogk") and the path of a shape or vector mask ("vmsk", "vsms"). Readers that draw from them show
// what they say, so they must agree with the layer's pixels.

// Whether the layer carries a fill record: it is a fill or shape layer.
bool layer_has_fill_record(Layer const& layer);

// Drops every fill, shape and vector-mask record, for a layer whose pixels
// now hold the whole of what it showed (a merge): it becomes a plain pixel
// layer. True when something was dropped.
bool strip_vector_layer_records(Layer& layer);

// Every point of one path record's payload ("vmsk" or "vsms"): the anchor
// and both control points of each knot, as the stored 8.24 fixed-point
// fractions of the document's height (vertical) and width (horizontal),
// which `visit` may change. A payload too short to hold knots is left alone.
void visit_vector_path_points(
    std::vector<std::uint8_t>& payload, std::function<void(std::int32_t& vertical, std::int32_t& horizontal)> const& visit);

// A point in document pixels mapped to where it goes.
using DocumentPointMap = std::function<std::pair<double, double>(double x, double y)>;

// Moves every point of the layer's path records ("vmsk", "vsms") through
// `map`: the anchors and both control points of each knot. The records store
// points as 8.24 fixed-point fractions of the document's extent, so the
// document's size is needed. A record too short to hold knots is left alone.
void map_layer_vector_paths(Layer& layer, DocumentPointMap const& map, int document_width, int document_height);
// The same for a change of the document's size (a crop, a canvas resize, a
// quarter turn): points are read against the old size and written against
// the new one.
void map_layer_vector_paths(Layer& layer, DocumentPointMap const& map, int old_width, int old_height, int new_width,
    int new_height);

// Whether the layer has path records at all.
bool layer_has_vector_paths(Layer const& layer);

// Whether a transform of the layer's pixels takes its paths along: a shape's
// path always (it is the shape), a vector mask while it is linked.
bool layer_vector_paths_follow_pixels(Layer const& layer);

} // namespace velmor
