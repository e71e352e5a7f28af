/*
 * Builds the whole payload in memory for a smart object that has no bytes to start from. Smart
 * filters are converted first, then the nested objects are assembled and moved into one outer
 * descriptor, which is written big-endian behind a small header and padded. The keys and value
 * kinds are the ones parse_placed_layer_block looks up and regenerate_placed_layer_payload edits,
 * so a change to one here has to be made there too. No state is kept between calls.
 */
#include "formats/psd/smart_objects/placed_layer_authoring.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/smart_objects/smart_filter_descriptors.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace velmor::psd {

namespace {

// The text "null" is an ordinary class id in the descriptor, not a missing object.
DescriptorObject null_object()
{
    DescriptorObject object;
    object.class_id = "null";
    return object;
}

} // namespace

// Every call builds a new value, so "frameStep" and "duration" do not share one nested object and
// an edit of one cannot reach the other.
DescriptorValue frame_time_descriptor()
{
    DescriptorObject object = null_object();
    append_descriptor_item(object, "numerator", false, descriptor_long_value(0));
    append_descriptor_item(object, "denominator", false, descriptor_long_value(600));
    return descriptor_object_value(std::move(object));
}

// Every element has to be a Double and there have to be eight, or read_corner_list rejects the
// list. The numbers alternate x and y around the shape: 0, 0, 100, 0, 100, 50, 0, 50 is a
// rectangle of 100 by 50.
DescriptorValue corner_list_descriptor(const SmartObjectPlacement& placement)
{
    DescriptorValue list;
    list.kind = DescriptorValueKind::List;
    for (const double value : placement.transform) {
        list.list.push_back(descriptor_double_value(value));
    }
    return list;
}

Bytes author_placed_layer_sold_payload(const SmartObjectPlacement& placement, std::string_view placed_uuid,
                                       const SmartFilterStack* stack)
{
    std::optional<DescriptorValue> filters;
    // Done first so that a stack that cannot be written throws before anything else is built. A
    // null stack leaves "filterFX" out altogether.
    if (stack) {
        filters = author_smart_filter_style_descriptor(*stack);
        if (!filters) {
            throw std::runtime_error("Unsupported authored Smart Filter stack");
        }
    }

    // The bounds span the unwarped contents from the origin: for 640 by 480, "Btom" is 480 and
    // "Rght" is 640. update_warp refreshes the same four items when the size changes.
    DescriptorObject bounds;
    bounds.class_id = "classFloatRect";
    append_descriptor_item(bounds, "Top ", false, descriptor_double_value(0));
    append_descriptor_item(bounds, "Left", false, descriptor_double_value(0));
    append_descriptor_item(bounds, "Btom", false, descriptor_double_value(placement.height));
    append_descriptor_item(bounds, "Rght", false, descriptor_double_value(placement.width));

    // Style "warpNone", three zero numbers and no mesh are what says_nothing tests for, so this
    // object reads back as no warp at all.
    DescriptorObject warp;
    warp.class_id = "warp";
    warp.class_id_long = true;
    append_descriptor_item(warp, "warpStyle", false, descriptor_enum_value("warpStyle", "warpNone", false));
    append_descriptor_item(warp, "warpValue", false, descriptor_double_value(0));
    append_descriptor_item(warp, "warpPerspective", false, descriptor_double_value(0));
    append_descriptor_item(warp, "warpPerspectiveOther", false, descriptor_double_value(0));
    append_descriptor_item(warp, "warpRotate", false, descriptor_enum_value("Ornt", "Hrzn", false));
    append_descriptor_item(warp, "bounds", false, descriptor_object_value(std::move(bounds)));
    append_descriptor_item(warp, "uOrder", false, descriptor_long_value(4));
    append_descriptor_item(warp, "vOrder", false, descriptor_long_value(4));

    // Trailing spaces belong to ids such as "Pnt " and "Sz  ", and lookups need them.
    DescriptorObject size;
    size.class_id = "Pnt ";
    append_descriptor_item(size, "Wdth", false, descriptor_double_value(placement.width));
    append_descriptor_item(size, "Hght", false, descriptor_double_value(placement.height));

    DescriptorObject comp_info = null_object();
    append_descriptor_item(comp_info, "compID", false, descriptor_long_value(-1));
    append_descriptor_item(comp_info, "originalCompID", false, descriptor_long_value(-1));

    DescriptorObject color_management;
    color_management.class_id = "ClMg";
    append_descriptor_item(color_management, "placedLayerOCIOConversion", false,
                           descriptor_enum_value("placedLayerOCIOConversion", "placedLayerOCIOConvertEmbedded", true));

    DescriptorObject descriptor = null_object();
    // "Idnt" as text and "Trnf" as eight doubles are the two items without which
    // parse_descriptor_form gives up.
    append_descriptor_item(descriptor, "Idnt", false, descriptor_text_value(placement.source_uuid));
    append_descriptor_item(descriptor, "placed", false, descriptor_text_value(std::string(placed_uuid)));
    append_descriptor_item(descriptor, "PgNm", false, descriptor_long_value(1));
    append_descriptor_item(descriptor, "totalPages", false, descriptor_long_value(1));
    append_descriptor_item(descriptor, "Crop", false, descriptor_long_value(1));
    append_descriptor_item(descriptor, "frameStep", false, frame_time_descriptor());
    append_descriptor_item(descriptor, "duration", false, frame_time_descriptor());
    append_descriptor_item(descriptor, "frameCount", false, descriptor_long_value(1));
    append_descriptor_item(descriptor, "Annt", false, descriptor_long_value(placement.anti_alias));
    append_descriptor_item(descriptor, "Type", false, descriptor_long_value(placement.type));
    append_descriptor_item(descriptor, "Trnf", false, corner_list_descriptor(placement));
    // Repeats the corners of "Trnf", because lock_reason locks the object once the two lists
    // differ.
    append_descriptor_item(descriptor, "nonAffineTransform", false, corner_list_descriptor(placement));
    append_descriptor_item(descriptor, "warp", true, descriptor_object_value(std::move(warp)));
    append_descriptor_item(descriptor, "Sz  ", false, descriptor_object_value(std::move(size)));
    append_descriptor_item(descriptor, "Rslt", false, descriptor_unit_value("#Rsl", placement.resolution));
    // Goes directly before "comp", the place where apply_filter_edit inserts filters that are
    // added later.
    if (filters) {
        append_descriptor_item(descriptor, "filterFX", false, std::move(*filters));
    }
    append_descriptor_item(descriptor, "comp", false, descriptor_long_value(-1));
    append_descriptor_item(descriptor, "compInfo", false, descriptor_object_value(std::move(comp_info)));
    append_descriptor_item(descriptor, "ClMg", false, descriptor_object_value(std::move(color_management)));

    BigEndianWriter writer;
    write_signature(writer, make_key("soLD"));
    writer.write_u32(4);
    writer.write_u32(16);
    write_descriptor(writer, descriptor);
    // A size of 1001 needs (4 - 1) % 4 = 3 zeros. The outer remainder matters for an aligned size:
    // 1000 would otherwise get 4 needless bytes.
    writer.write_zeros((4 - writer.size() % 4) % 4);
    return std::move(writer.bytes());
}

} // namespace velmor::psd
