#include "formats/psd/presets/descriptor_values.h"

#include "formats/psd/descriptors/descriptor_values.h"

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
    return descriptor_object_value(std::move(object));
}

DescriptorValue text_value(std::string text)
{
    return descriptor_text_value(std::move(text));
}

DescriptorValue long_value(std::int32_t number)
{
    return descriptor_long_value(number);
}

DescriptorValue double_value(double number)
{
    return descriptor_double_value(number);
}

DescriptorValue bool_value(bool flag)
{
    return descriptor_bool_value(flag);
}

DescriptorValue percent_value(double number)
{
    return descriptor_unit_value("#Prc", number);
}

// Preset files write each id in the form its length asks for.
DescriptorValue enum_value(std::string type, std::string id)
{
    bool const value_long = id.size() != 4;
    bool const type_long = type.size() != 4;
    DescriptorValue value = descriptor_enum_value(std::move(type), std::move(id), value_long);
    value.enum_type_long_id = type_long;
    return value;
}

DescriptorValue list_value(std::vector<DescriptorValue> elements)
{
    return descriptor_list_value(std::move(elements));
}

} // namespace velmor::psd::preset_values
