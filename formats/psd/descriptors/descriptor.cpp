/*
 * Looks up items of a descriptor tree by key and adds or replaces them. The typed look-ups go
 * through descriptor_value and turn a missing item or an unsuitable kind into null or the caller's
 * fallback, while set_descriptor_item keeps the items map and key_order in step.
 */
#include "formats/psd/descriptors/descriptor.h"

#include <algorithm>
#include <utility>

namespace velmor::psd {

DescriptorValue const* descriptor_value(DescriptorObject const& object, std::string_view key)
{
    auto const it = object.items.find(std::string(key));
    return it == object.items.end() ? nullptr : &it->second;
}

DescriptorObject const* descriptor_object(DescriptorObject const& object, std::string_view key)
{
    DescriptorValue const* value = descriptor_value(object, key);
    if (!value || value->kind != DescriptorValueKind::Object) {
        return nullptr;
    }
    return value->object.get();
}

bool descriptor_bool(DescriptorObject const& object, std::string_view key, bool fallback)
{
    DescriptorValue const* value = descriptor_value(object, key);
    return value && value->kind == DescriptorValueKind::Bool ? value->bool_value : fallback;
}

double descriptor_number(DescriptorObject const& object, std::string_view key, double fallback)
{
    DescriptorValue const* value = descriptor_value(object, key);
    if (!value) {
        return fallback;
    }
    switch (value->kind) {
    case DescriptorValueKind::Double:
    case DescriptorValueKind::UnitFloat:
        return value->double_value;
    case DescriptorValueKind::Long:
        return double(value->long_value);
    case DescriptorValueKind::Comp:
        return double(value->comp_value);
    default:
        return fallback;
    }
}

// Replacing an item leaves its place in key_order and its id form as they were. A new key is
// appended with long_id false, so a four-character key is written in the short form.
void set_descriptor_item(DescriptorObject& object, std::string key, DescriptorValue value)
{
    bool const listed = std::any_of(object.key_order.begin(), object.key_order.end(),
        [&](DescriptorKey const& k) { return k.key == key; });
    if (!listed) {
        object.key_order.push_back(DescriptorKey{key, false});
    }
    object.items[std::move(key)] = std::move(value);
}

} // namespace velmor::psd
