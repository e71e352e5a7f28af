#include "formats/psd/presets/descriptor_values.h"

#include <memory>

namespace velmor::psd::preset_values {

DescriptorObject object_of_class(std::string class_id, std::string name)
{
    DescriptorObject object;
    object.class_name = std::move(name);
    object.class_id = std::move(class_id);
    object.class_id_long = object.class_id.size() != 4;
    return object;
}

DescriptorValue object_value(DescriptorObject object)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Object;
    value.object = std::make_shared<DescriptorObject>(std::move(object));
    return value;
}

DescriptorValue text_value(std::string text)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Text;
    value.text = std::move(text);
    return value;
}

DescriptorValue long_value(std::int32_t number)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Long;
    value.long_value = number;
    return value;
}

DescriptorValue double_value(double number)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Double;
    value.double_value = number;
    return value;
}

DescriptorValue bool_value(bool flag)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Bool;
    value.bool_value = flag;
    return value;
}

DescriptorValue percent_value(double number)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::UnitFloat;
    value.unit = "#Prc";
    value.double_value = number;
    return value;
}

DescriptorValue enum_value(std::string type, std::string id)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Enum;
    value.enum_type_long_id = type.size() != 4;
    value.enum_value_long_id = id.size() != 4;
    value.enum_type = std::move(type);
    value.enum_value = std::move(id);
    return value;
}

DescriptorValue list_value(std::vector<DescriptorValue> elements)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::List;
    value.list = std::move(elements);
    return value;
}

} // namespace velmor::psd::preset_values
