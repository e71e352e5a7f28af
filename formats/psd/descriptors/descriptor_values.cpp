/*
 * Builds a DescriptorValue by setting its kind and the fields that go with that kind; the rest
 * stay as default construction left them, so code that reads a value has to look at kind first.
 * Strings, lists and objects come in by value and are moved into place, so a temporary is handed
 * over without a copy.
 */
#include "formats/psd/descriptors/descriptor_values.h"

#include <memory>

namespace velmor::psd {

DescriptorValue descriptor_bool_value(bool value)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Bool;
    item.bool_value = value;
    return item;
}

DescriptorValue descriptor_long_value(std::int32_t value)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Long;
    item.long_value = value;
    return item;
}

DescriptorValue descriptor_double_value(double value)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Double;
    item.double_value = value;
    return item;
}

DescriptorValue descriptor_unit_value(std::string unit, double value)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::UnitFloat;
    item.unit = std::move(unit);
    // The number shares double_value with the Double kind; kind and unit are what tell a measured
    // 72 from a bare 72.
    item.double_value = value;
    return item;
}

DescriptorValue descriptor_text_value(std::string text)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Text;
    item.text = std::move(text);
    return item;
}

DescriptorValue descriptor_enum_value(std::string type, std::string value, bool value_long)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Enum;
    item.enum_type_long_id = false;
    item.enum_value_long_id = value_long;
    item.enum_type = std::move(type);
    item.enum_value = std::move(value);
    return item;
}

DescriptorValue descriptor_object_value(DescriptorObject object)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Object;
    // The object sits behind a shared pointer, so the value refers to its subtree instead of
    // containing it.
    item.object = std::make_shared<DescriptorObject>(std::move(object));
    return item;
}

DescriptorValue descriptor_list_value(std::vector<DescriptorValue> elements)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::List;
    item.list = std::move(elements);
    return item;
}

} // namespace velmor::psd
