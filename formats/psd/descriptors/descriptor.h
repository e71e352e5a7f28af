#pragma once

// The action-descriptor tree: the keyed, typed values in which Photoshop
// stores layer effects, smart objects, smart filters, type layers and preset
// files. A tree read from a file keeps its items in file order with their id
// forms, so that it writes back byte for byte after a few items are edited.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::psd {

struct DescriptorObject;

// The numbers are part of the model and used by every caller.
enum class DescriptorValueKind : std::int32_t {
    Empty = 0,
    Bool = 1,
    Long = 2,
    Comp = 3,
    Double = 4,
    UnitFloat = 5,
    Text = 6,
    Enum = 7,
    Class = 8,
    Object = 9,
    List = 10,
    RawData = 11,
    UnitFloatList = 12,
    ObjectArray = 13,
    Reference = 14,
};

// One element of a Reference value.
struct DescriptorReferenceItem {
    std::string form;       // "prop", "Clss", "Enmr", "rele", "Idnt", "indx" or "name"
    std::string class_name; // unicode class name (UTF-8)
    std::string class_id;
    bool class_id_long = false;
    std::string key; // "prop": the property key; "Enmr": the enum type
    bool key_long = false;
    std::string enum_value; // "Enmr"
    bool enum_value_long = false;
    std::uint32_t index = 0; // "rele", "Idnt", "indx"
    std::string name;        // "name" (UTF-8)

    friend bool operator==(DescriptorReferenceItem const&, DescriptorReferenceItem const&) = default;
};

// One item value: a tagged record where only the members of its kind mean
// anything. Nested objects are shared between copies.
struct DescriptorValue {
    DescriptorValueKind kind = DescriptorValueKind::Empty;
    bool bool_value = false;
    std::int32_t long_value = 0; // Long; low 32 bits of a Comp; the count word of an ObjectArray
    std::int64_t comp_value = 0;
    double double_value = 0.0; // Double, UnitFloat
    std::string unit;          // UnitFloat, UnitFloatList: four characters such as "#Pxl"
    std::string text;          // Text; a copy of the class id for Class
    std::string enum_type;     // Enum: type id; Class: unicode class name
    std::string enum_value;    // Enum: value id; Class: class id
    bool enum_type_long_id = false;
    bool enum_value_long_id = false;
    bool global = false; // Object stored as "GlbO"
    bool alias = false;  // RawData stored as "alis"
    std::shared_ptr<DescriptorObject> object; // Object, ObjectArray
    std::vector<DescriptorValue> list;
    std::vector<std::uint8_t> raw;
    std::vector<double> unit_floats;
    std::vector<DescriptorReferenceItem> references;
};

struct DescriptorKey {
    std::string key;
    bool long_id = false; // stored length-prefixed

    friend bool operator==(DescriptorKey const&, DescriptorKey const&) = default;
};

// Invariant kept by the reader and expected of every editor: each key of
// key_order is unique. A key in items but not in key_order is written after
// the listed ones; a listed key without an item is skipped.
struct DescriptorObject {
    std::string class_name; // unicode class name, usually empty
    std::string class_id;   // "null", "Lefx", ...
    bool class_id_long = false;
    std::map<std::string, DescriptorValue> items;
    std::vector<DescriptorKey> key_order;
};

// Look-ups by key; none of them throws.
DescriptorValue const* descriptor_value(DescriptorObject const& object, std::string_view key);
// The nested object of an Object item; null for any other kind (ObjectArray
// included) or when the item holds no object.
DescriptorObject const* descriptor_object(DescriptorObject const& object, std::string_view key);
bool descriptor_bool(DescriptorObject const& object, std::string_view key, bool fallback);
// Double and UnitFloat (unit ignored), Long and Comp as double; else fallback.
double descriptor_number(DescriptorObject const& object, std::string_view key, double fallback);

// Convenience for building models in code: appends or replaces an item and
// keeps key_order in call order.
void set_descriptor_item(DescriptorObject& object, std::string key, DescriptorValue value);

} // namespace velmor::psd
