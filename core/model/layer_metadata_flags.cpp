/*
 * Stores small layer states as metadata strings and keeps a layer's placement data in step when
 * its pixels are moved or transformed. Affine placements are parsed from text, composed or shifted
 * as six doubles, and written back as text. A plain move goes through
 * translate_moved_layer_metadata, which shifts masks, smart object corners and text transforms; a
 * general transform of a text layer goes through transform_text_layer_placement. Data that cannot
 * be parsed is left as it is by a move.
 */
#include "core/model/layer_metadata_flags.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/text_layer_keys.h"
#include "core/model/vector_layer_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace velmor {
namespace {

// A missing key matches no value. Flags that default to true therefore test for "false" and
// negate, and flags that default to false test for "true".
bool metadata_value_is(Layer const& layer, char const* key, std::string_view value)
{
    auto it = layer.metadata().find(key);
    return it != layer.metadata().end() && it->second == value;
}

std::int32_t saturating_add(std::int32_t value, std::int32_t delta)
{
    // Summed in 64 bits, because signed 32-bit overflow is undefined: 2147483647 + 1 gives
    // 2147483648 here and is then clamped to 2147483647.
    std::int64_t const sum = std::int64_t(value) + std::int64_t(delta);
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return std::int32_t(sum);
}

// A move in pixels as a 8.24 fixed-point fraction of the document extent.
std::int32_t vector_mask_delta(int pixels, int extent)
{
    if (pixels == 0 || extent <= 0) {
        return 0;
    }
    // A move of 50 in an extent of 200 gives 0.25 * 16777216 = 4194304. The limits are compared as
    // doubles before the cast, since converting an out-of-range double to an integer is undefined;
    // a move of 128 extents already saturates.
    double const scaled = std::round(double(pixels) * 16777216.0 / double(extent));
    if (scaled >= double(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (scaled <= double(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return std::int32_t(scaled);
}

// Every knot point moved by (dx, dy), saturating at the ends of the range.
void move_vector_mask_block(std::vector<std::uint8_t>& data, std::int32_t dx, std::int32_t dy)
{
    if (dx == 0 && dy == 0) {
        return;
    }
    visit_vector_path_points(data, [&](std::int32_t& vertical, std::int32_t& horizontal) {
        vertical = saturating_add(vertical, dy);
        horizontal = saturating_add(horizontal, dx);
    });
}

} // namespace

bool layer_mask_linked(Layer const& layer)
{
    return !metadata_value_is(layer, layer_mask_linked_key, "false");
}

void set_layer_mask_linked(Layer& layer, bool linked)
{
    LayerMetadata& metadata = layer.metadata();
    if (linked) {
        // Linked is the default, so it is stored as the absence of the key.
        metadata.erase(layer_mask_linked_key);
    } else {
        metadata[layer_mask_linked_key] = "false";
    }
}

bool layer_mask_is_document_alpha(Layer const& layer)
{
    return metadata_value_is(layer, layer_document_alpha_key, "true");
}

void set_layer_mask_is_document_alpha(Layer& layer, bool document_alpha)
{
    LayerMetadata& metadata = layer.metadata();
    if (document_alpha) {
        metadata[layer_document_alpha_key] = "true";
    } else {
        metadata.erase(layer_document_alpha_key);
    }
}

bool layer_group_expanded(Layer const& layer)
{
    return !metadata_value_is(layer, layer_group_expanded_key, "false");
}

void set_layer_group_expanded(Layer& layer, bool expanded)
{
    layer.metadata()[layer_group_expanded_key] = expanded ? "true" : "false";
}

bool layer_is_text(Layer const& layer)
{
    // The presence of the key decides, so a text layer whose text is empty still counts.
    return layer.metadata().contains(layer_text_key);
}

std::optional<LayerAffineTransform> parse_layer_affine_transform(std::string_view text)
{
    // The classic locale: a decimal comma from the environment must not
    // change what a saved document means.
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    LayerAffineTransform transform{};
    for (double& value : transform) {
        // Fewer than six numbers, such as "1 0 0 1 10", reject the whole text; a partly filled
        // transform never gets out.
        if (!(stream >> value) || !std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return transform;
}

std::string serialize_layer_affine_transform(LayerAffineTransform const& transform)
{
    std::string text;
    for (std::size_t i = 0; i < transform.size(); ++i) {
        char buffer[64];
        // to_chars never consults the locale; with a precision it prints as printf's %.12g.
        auto const result = std::to_chars(buffer, buffer + sizeof buffer, transform[i], std::chars_format::general, 12);
        if (i > 0) {
            text += ' ';
        }
        text.append(buffer, result.ptr);
    }
    return text;
}

LayerAffineTransform compose_layer_affine_transform(LayerAffineTransform const& outer,
    LayerAffineTransform const& inner)
{
    // Order matters: outer (2,0,0,2,0,0) over inner (1,0,0,1,10,20) moves to (20,40), because the
    // scale also acts on the inner offset. Swapped, the offset stays (10,20).
    auto const [a1, b1, c1, d1, e1, f1] = outer;
    auto const [a2, b2, c2, d2, e2, f2] = inner;
    return {
        a1 * a2 + c1 * b2,
        b1 * a2 + d1 * b2,
        a1 * c2 + c1 * d2,
        b1 * c2 + d1 * d2,
        a1 * e2 + c1 * f2 + e1,
        b1 * e2 + d1 * f2 + f1,
    };
}

void transform_text_layer_placement(Layer& layer, LayerAffineTransform const& outer, Rect const& bounds_before)
{
    Layer const& view = layer;
    std::optional<LayerAffineTransform> old;
    for (char const* key : {layer_text_transform_key, "velmor.psd.text.transform"}) {
        if (auto it = view.metadata().find(key); !old && it != view.metadata().end()) {
            // The first key that parses wins; a value that does not parse leaves `old` empty, so
            // the next key still gets its turn.
            old = parse_layer_affine_transform(it->second);
        }
    }
    LayerAffineTransform const previous = old.value_or(
        LayerAffineTransform{1, 0, 0, 1, static_cast<double>(bounds_before.x), static_cast<double>(bounds_before.y)});
    // Box text still laid out in its file's frame is drawn with the lines
    // where the file put them; placed anew, it keeps that layout.
    auto const status = view.metadata().find(text_raster_status_key);
    auto const flow = view.metadata().find(text_flow_key);
    // Must be worked out before the status is overwritten below. Once the status says
    // text_raster_velmor this is false, while the preview flag set by an earlier call stays in
    // place.
    bool const file_frame = view.metadata().contains(psd_text_transform_key)
        && (status == view.metadata().end() || status->second != text_raster_velmor) && flow != view.metadata().end()
        && flow->second == "box";
    LayerMetadata& metadata = layer.metadata();
    if (file_frame) {
        metadata["velmor.text.line_aware_box_preview"] = "true";
    }
    // Stored under the layer's own key, which the loop above tries first, so repeated transforms
    // accumulate on this result rather than on the file's placement.
    metadata[layer_text_transform_key] = serialize_layer_affine_transform(compose_layer_affine_transform(outer, previous));
    metadata[text_raster_status_key] = text_raster_velmor;
}

void translate_moved_layer_metadata(Layer& layer, int dx, int dy, int document_width, int document_height)
{
    if (dx == 0 && dy == 0) {
        return;
    }
    // Reads go through a const view so that only real changes renew revisions.
    Layer const& view = layer;
    // An unlinked mask stays where it is on the canvas, and so does the vector mask.
    if (layer_mask_linked(layer)) {
        if (view.mask()) {
            std::optional<LayerMask>& mask = layer.mask();
            mask->bounds.x += dx;
            mask->bounds.y += dy;
        }
        // Vector mask points are fractions of the document size, so the pixel move is scaled by
        // width and height separately.
        std::int32_t const mask_dx = vector_mask_delta(dx, document_width);
        std::int32_t const mask_dy = vector_mask_delta(dy, document_height);
        // Looked up through the const view first, so the writable block list is requested only
        // when there is something to move.
        bool const has_vector_mask = std::any_of(view.unknown_psd_blocks().begin(), view.unknown_psd_blocks().end(),
            [](UnknownPsdBlock const& b) { return b.key == "vmsk" || b.key == "vsms"; });
        if (has_vector_mask) {
            for (UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
                if (block.key == "vmsk" || block.key == "vsms") {
                    move_vector_mask_block(block.data, mask_dx, mask_dy);
                }
            }
        }
    }
    if (layer_is_smart_object(layer)) {
        auto it = view.metadata().find(smart_object_transform_key);
        if (it != view.metadata().end()) {
            if (auto corners = parse_smart_object_transform(it->second)) {
                // Corners are stored as alternating x and y, hence the step of two.
                for (std::size_t i = 0; i < corners->size(); i += 2) {
                    (*corners)[i] += dx;
                    (*corners)[i + 1] += dy;
                }
                layer.metadata()[smart_object_transform_key] = serialize_smart_object_transform(*corners);
                mark_layer_smart_object_block_dirty(layer);
            }
        }
    }
    // Only a transform under the layer's own key is shifted; without one nothing is added here.
    // Elements 4 and 5 are the offsets e and f, so scale and rotation stay as they were.
    if (layer_is_text(layer)) {
        auto it = view.metadata().find(layer_text_transform_key);
        if (it != view.metadata().end()) {
            if (auto transform = parse_layer_affine_transform(it->second)) {
                (*transform)[4] += dx;
                (*transform)[5] += dy;
                layer.metadata()[layer_text_transform_key] = serialize_layer_affine_transform(*transform);
            }
        }
    }
}

} // namespace velmor
