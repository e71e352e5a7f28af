#pragma once

// One value of each kind, for the writers that build descriptor trees
// (placed layers, smart filters, preset files).

#include "formats/psd/descriptors/descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::psd {

DescriptorValue descriptor_bool_value(bool value);
DescriptorValue descriptor_long_value(std::int32_t value);
DescriptorValue descriptor_double_value(double value);
DescriptorValue descriptor_unit_value(std::string unit, double value);
DescriptorValue descriptor_text_value(std::string text);
// The type's id is always the short form; the value's as asked.
DescriptorValue descriptor_enum_value(std::string type, std::string value, bool value_long);
DescriptorValue descriptor_object_value(DescriptorObject object);
DescriptorValue descriptor_list_value(std::vector<DescriptorValue> elements);

} // namespace velmor::psd
