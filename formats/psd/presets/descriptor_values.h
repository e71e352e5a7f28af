#pragma once

// Building descriptor trees for the preset-file writers: one value of each
// kind they write, and objects of a class with the empty name.

#include "formats/psd/descriptors/descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::psd::preset_values {

DescriptorObject object_of_class(std::string class_id, std::string name = {});
DescriptorValue object_value(DescriptorObject object);
DescriptorValue text_value(std::string text);
DescriptorValue long_value(std::int32_t number);
DescriptorValue double_value(double number);
DescriptorValue bool_value(bool flag);
DescriptorValue percent_value(double number); // unit float, unit "#Prc"
DescriptorValue enum_value(std::string type, std::string id);
DescriptorValue list_value(std::vector<DescriptorValue> elements);

} // namespace velmor::psd::preset_values
