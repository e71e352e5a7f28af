#pragma once

// Layer effects stored as an effects descriptor (the payload of the "lfx2",
// "lmfx" and "lfxs" blocks, or the "Lefx" object of a style preset) turned
// into a LayerStyle. Reading never throws: what cannot be read gives the
// default style, and items of an unexpected kind take their defaults.

#include "core/model/layer_style.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/descriptors/descriptor.h"

#include <optional>

namespace velmor::psd {

// Every effect object yields a record, switched off ones included, so that
// a style written back keeps them; only the dialog defaults Photoshop keeps
// for effects that are not part of the style ("present" false and switched
// off) are left out. The descriptor's effects scale ("Scl ") is not read:
// the sizes and distances beside it are already the drawn ones.
LayerStyle layer_style_from_lefx_descriptor(DescriptorObject const& effects, CmykToRgbTransform const* transform);
LayerStyle layer_style_from_lefx_descriptor(DescriptorObject const& effects, CmykColorConverter const& converter);

// The payload of an effects block: effects version (ignored), descriptor
// version 16, the descriptor. Empty when it cannot be read, so the caller can
// keep the block and record a warning.
std::optional<LayerStyle> read_lfx2_layer_style(ByteSpan payload, CmykColorConverter const& converter);
// The same, giving the default style for a payload that cannot be read.
LayerStyle parse_lfx2_layer_style(ByteSpan payload, CmykColorConverter const& converter);

// Fills every empty effect list of target from source; a source with its
// effects hidden hides target's.
void merge_missing_layer_style_effects(LayerStyle& target, LayerStyle source);

// Shadows and bevels that follow the document's global light take its angle
// (and bevels its altitude) and stop following it.
void resolve_global_light(LayerStyle& style, float global_angle, float global_altitude);

} // namespace velmor::psd
