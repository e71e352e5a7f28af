#pragma once

#include "core/model/layer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Boolean flags kept as strings in a layer's metadata. Only the exact
// values count, case-sensitively. Setters go through the writable metadata
// accessor, so they renew the layer's revisions even when nothing changes.
inline constexpr char const* layer_mask_linked_key = "velmor.mask_linked";
inline constexpr char const* layer_document_alpha_key = "velmor.document_alpha";
inline constexpr char const* layer_group_expanded_key = "velmor.layer_group_expanded";
inline constexpr char const* layer_text_key = "velmor.text";
inline constexpr char const* layer_text_transform_key = "velmor.text.transform";

// True unless the value is exactly "false".
bool layer_mask_linked(Layer const& layer);
void set_layer_mask_linked(Layer& layer, bool linked);
// True only for exactly "true".
bool layer_mask_is_document_alpha(Layer const& layer);
void set_layer_mask_is_document_alpha(Layer& layer, bool document_alpha);
// True unless the value is exactly "false".
bool layer_group_expanded(Layer const& layer);
void set_layer_group_expanded(Layer& layer, bool expanded);
bool layer_is_text(Layer const& layer);

// a, b, c, d, e, f of x' = a x + c y + e, y' = b x + d y + f.
using LayerAffineTransform = std::array<double, 6>;

// Six white-space separated finite numbers; text after the sixth is ignored.
// Read the same under every process locale.
std::optional<LayerAffineTransform> parse_layer_affine_transform(std::string_view text);
// Twelve significant digits in general notation, one blank between numbers,
// the same under every process locale.
std::string serialize_layer_affine_transform(LayerAffineTransform const& transform);
// Applies inner first, then outer.
LayerAffineTransform compose_layer_affine_transform(LayerAffineTransform const& outer,
    LayerAffineTransform const& inner);

// Puts `outer` (in document coordinates) on top of a text layer's own
// placement, so a re-render of the text (after an edit, on save) draws it
// where and as the transformed pixels show it. The placement is the layer's
// transform, else the one its file gave, else the plain placement at the
// corner of `bounds_before`; the pixels are marked as this program's render.
void transform_text_layer_placement(Layer& layer, LayerAffineTransform const& outer, Rect const& bounds_before);

// Carries what is positioned in canvas coordinates (a linked mask and vector
// mask, a smart object's corners, a text transform) along after the caller
// has moved the layer's bounds by (dx, dy).
void translate_moved_layer_metadata(Layer& layer, int dx, int dy, int document_width, int document_height);

} // namespace velmor
