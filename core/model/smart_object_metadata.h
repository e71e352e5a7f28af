#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

class Document;
class Layer;

// A layer is a smart object exactly when it carries this key; its value is
// the uuid of the source in the document's SmartObjectStore.
inline constexpr char const* smart_object_key = "velmor.smart_object";
inline constexpr char const* smart_object_placed_key = "velmor.smart_object.placed";
inline constexpr char const* smart_object_transform_key = "velmor.smart_object.transform";
inline constexpr char const* smart_object_size_key = "velmor.smart_object.size";
inline constexpr char const* smart_object_resolution_key = "velmor.smart_object.resolution";
inline constexpr char const* smart_object_type_key = "velmor.smart_object.type";
inline constexpr char const* smart_object_anti_alias_key = "velmor.smart_object.anti_alias";
inline constexpr char const* smart_object_warp_key = "velmor.smart_object.warp";
inline constexpr char const* smart_object_source_block_key = "velmor.smart_object.source_block";
inline constexpr char const* smart_object_lock_key = "velmor.smart_object.lock";
inline constexpr char const* smart_object_raster_status_key = "velmor.smart_object.raster_status";
inline constexpr char const* smart_object_block_dirty_key = "velmor.smart_object.block_dirty";

bool layer_is_smart_object(Layer const& layer);
std::string smart_object_source_uuid(Layer const& layer);
std::string smart_object_placed_uuid(Layer const& layer);
std::string smart_object_lock_reason(Layer const& layer);
// The lock reason of a linked smart object: its pixels are still rendered
// from its contents (the linked file), which may be edited and transformed.
inline constexpr char const* smart_object_linked_lock_reason = "external";
// A smart object that shows a rendering stored by another program and
// cannot render again ("filters", "warp", "non_affine" and the like): any
// lock reason but the linked one. Its pixels must not be resampled as if
// they were its contents.
bool smart_object_is_preview_only(Layer const& layer);
// A smart object whose contents are a linked file.
bool smart_object_is_linked(Layer const& layer);

// Whether the kept placed-layer block must be regenerated on writing.
bool layer_smart_object_block_dirty(Layer const& layer);
// Sets the dirty key on a smart-object layer that lacks it; touches the
// layer (and so its revisions) only then.
void mark_layer_smart_object_block_dirty(Layer& layer);

// Eight numbers, "%.17g", single spaces, independent of the process locale.
std::string serialize_smart_object_transform(std::array<double, 8> const& corners);
// Empty unless eight numbers can be read in sequence, each as strtod reads
// it in the C locale (leading white space skipped, "inf" and "nan" taken);
// text after the eighth is ignored.
std::optional<std::array<double, 8>> parse_smart_object_transform(std::string_view text);

// On a smart-object layer: clears its smart-filter stack and erases every
// "velmor.smart_object..." key. Other layers are left untouched.
void clear_layer_smart_object_metadata(Layer& layer);
// Also drops the kept placed-layer blocks, turning the layer into a plain one.
void strip_layer_smart_object_data(Layer& layer);
// As above, and removes the layer's cached smart-filter result once no layer
// of the document uses its placed-layer id any more.
void strip_layer_smart_object_data(Document& document, Layer& layer);

} // namespace velmor
