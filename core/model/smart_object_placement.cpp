/*
 * Converts between a layer's smart-object metadata and a SmartObjectPlacement, and recomputes a
 * placement when the contents change size or resolution. Reading needs the source and the
 * transform, while the remaining keys are optional and tolerate bad text. Writing goes through
 * store_smart_object_placement, which set_layer_smart_object_metadata calls before adding the keys
 * that lie outside the placement. Rescaling works on the values alone and touches no layer.
 */
#include "core/model/smart_object_placement.h"

#include "core/model/metadata_numbers.h"
#include "core/model/smart_object_metadata.h"

#include <algorithm>
#include <climits>

namespace velmor {
namespace {

// Null means the key is absent, which differs from an empty value. The pointer refers into the
// layer's metadata, so it must not be used after that entry is erased.
std::string const* find_value(Layer const& layer, char const* key)
{
    auto const found = layer.metadata().find(key);
    return found == layer.metadata().end() ? nullptr : &found->second;
}

// As the C library's atoi in the C locale (leading white space, a sign,
// digits; anything else ends the number), saturating instead of overflowing.
std::int32_t c_atoi(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Text without leading digits leaves this at 0, so "abc" reads as 0 while "16px" reads as 16.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at 2^32 on each digit keeps the next multiplication by ten far inside long long,
        // however many digits follow. The cap lies outside the int32 range on purpose:
        // "-99999999999" becomes -4294967296 here and the clamp below turns it into INT32_MIN.
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
    }
    value = negative ? -value : value;
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

struct Point {
    double x, y;
};

// `i` runs from 0 to 3, clockwise from the top left; corner 2 reads transform[4] and transform[5].
Point corner(SmartObjectPlacement const& p, int i)
{
    return Point{p.transform[2 * i], p.transform[2 * i + 1]};
}

} // namespace

std::optional<SmartObjectPlacement> smart_object_placement_from_layer(Layer const& layer)
{
    std::string const* source = find_value(layer, smart_object_key);
    std::string const* transform_text = find_value(layer, smart_object_transform_key);
    if (!source || !transform_text) {
        return std::nullopt;
    }
    std::optional<std::array<double, 8>> const transform = parse_smart_object_transform(*transform_text);
    if (!transform) {
        return std::nullopt;
    }
    SmartObjectPlacement placement;
    placement.source_uuid = *source;
    placement.transform = *transform;
    if (std::string const* size = find_value(layer, smart_object_size_key)) {
        // In sequence: once one number is unreadable, the rest stay 0.
        std::string_view text = *size;
        std::size_t consumed = 0;
        // "640 x" gives width 640 and height 0, while "x 480" leaves both at 0.
        if (std::optional<double> const width = read_metadata_number(text, consumed)) {
            placement.width = *width;
            text.remove_prefix(consumed);
            placement.height = read_metadata_number(text, consumed).value_or(0.0);
        }
    }
    if (std::string const* resolution = find_value(layer, smart_object_resolution_key)) {
        std::size_t consumed = 0;
        // Unreadable text gives 72, but a readable zero or negative number is kept as it is;
        // rescaled_smart_object_placement replaces such values itself.
        placement.resolution = read_metadata_number(*resolution, consumed).value_or(72.0);
    }
    if (std::string const* type = find_value(layer, smart_object_type_key)) {
        placement.type = c_atoi(*type);
    }
    if (std::string const* anti_alias = find_value(layer, smart_object_anti_alias_key)) {
        placement.anti_alias = c_atoi(*anti_alias);
    }
    return placement;
}

void store_smart_object_placement(Layer& layer, SmartObjectPlacement const& placement)
{
    LayerMetadata& metadata = layer.metadata();
    // Writing this key is what makes the layer a smart object.
    metadata[smart_object_key] = placement.source_uuid;
    metadata[smart_object_transform_key] = serialize_smart_object_transform(placement.transform);
    metadata[smart_object_size_key] =
        format_metadata_number(placement.width) + ' ' + format_metadata_number(placement.height);
    metadata[smart_object_resolution_key] = format_metadata_number(placement.resolution);
    metadata[smart_object_type_key] = std::to_string(placement.type);
    metadata[smart_object_anti_alias_key] = std::to_string(placement.anti_alias);
}

void set_layer_smart_object_metadata(Layer& layer, SmartObjectPlacement const& placement,
    std::string_view placed_uuid, std::string_view source_block, std::string_view lock,
    std::string_view raster_status)
{
    store_smart_object_placement(layer, placement);
    LayerMetadata& metadata = layer.metadata();
    if (!placed_uuid.empty()) {
        metadata[smart_object_placed_key] = std::string(placed_uuid);
    }
    metadata[smart_object_source_block_key] = std::string(source_block);
    // Erased rather than stored empty, so that a lock left from an earlier state cannot keep the
    // layer preview-only.
    if (lock.empty()) {
        metadata.erase(smart_object_lock_key);
    } else {
        metadata[smart_object_lock_key] = std::string(lock);
    }
    metadata[smart_object_raster_status_key] = std::string(raster_status);
}

SmartObjectPlacement rescaled_smart_object_placement(
    SmartObjectPlacement const& p, double width, double height, double resolution)
{
    // These four fallbacks keep the divisions below away from zero. NaN, which the metadata parser
    // accepts, fails the comparison as well and takes the fallback.
    double const new_resolution = resolution > 0.0 ? resolution : 72.0;
    double const old_resolution = p.resolution > 0.0 ? p.resolution : 72.0;
    // Doubling the resolution from 72 to 144 gives 0.5: each new pixel covers half the canvas
    // length of an old one.
    double const k = old_resolution / new_resolution;
    double const old_width = p.width > 0.0 ? p.width : 1.0;
    double const old_height = p.height > 0.0 ? p.height : 1.0;

    Point const p0 = corner(p, 0);
    Point const p1 = corner(p, 1);
    Point const p2 = corner(p, 2);
    Point const p3 = corner(p, 3);
    Point const m{(p0.x + p1.x + p2.x + p3.x) / 4.0, (p0.y + p1.y + p2.y + p3.y) / 4.0};
    // `u` and `v` are the canvas steps for one old content pixel along the top and left edges, so
    // they carry rotation, shear and scale. Corner 2 enters only through the centre, which means a
    // transform that is not a parallelogram comes out as one.
    Point const u{(p1.x - p0.x) / old_width, (p1.y - p0.y) / old_width};
    Point const v{(p3.x - p0.x) / old_height, (p3.y - p0.y) / old_height};
    double const a = width * 0.5 * k;
    double const b = height * 0.5 * k;

    SmartObjectPlacement result;
    result.source_uuid = p.source_uuid;
    result.type = p.type;
    result.anti_alias = p.anti_alias;
    result.width = width;
    result.height = height;
    result.resolution = new_resolution;
    double const signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        // Each corner is the centre plus or minus half the new extent along `u` and `v`. Contents
        // of 100 by 50 at 72, placed unscaled at the origin, have centre (50, 25). Replaced by 300
        // by 150 at 144, `a` is 75 and `b` is 37.5, so the top left moves to (-25, -12.5) and the
        // bottom right to (125, 62.5).
        result.transform[2 * i] = m.x + signs[i][0] * a * u.x + signs[i][1] * b * v.x;
        result.transform[2 * i + 1] = m.y + signs[i][0] * a * u.y + signs[i][1] * b * v.y;
    }
    return result;
}

} // namespace velmor
