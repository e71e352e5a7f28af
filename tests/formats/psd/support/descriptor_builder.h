/*
 * Gives tests short ways to make descriptor values. Each free value function fills one
 * DescriptorValue by setting its kind and the fields that go with it, and Obj gathers such values
 * under keys. Obj's setters return the same object so that calls chain, and the result can be
 * taken as a value to nest, as the plain object, or as bytes made by write_descriptor.
 */
#pragma once

// Builds descriptor models in tests: Obj("DrSh").set("enab", yes()).set(...)

#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/descriptors/descriptor_io.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmor::psd::test {

inline DescriptorValue bool_value(bool v)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::Bool;
    d.bool_value = v;
    return d;
}

inline DescriptorValue long_value(std::int32_t v)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::Long;
    d.long_value = v;
    return d;
}

inline DescriptorValue unit_value(std::string unit, double v)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::UnitFloat;
    d.unit = std::move(unit);
    d.double_value = v;
    return d;
}

inline DescriptorValue double_value(double v)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::Double;
    d.double_value = v;
    return d;
}

inline DescriptorValue text_value(std::string v)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::Text;
    d.text = std::move(v);
    return d;
}

inline DescriptorValue enum_value(std::string type, std::string value)
{
    DescriptorValue d;
    d.kind = DescriptorValueKind::Enum;
    d.enum_type = std::move(type);
    d.enum_value = std::move(value);
    // The sizes are read from d because the parameters have been moved from by now. Four
    // characters mean the short form: "Nrml" leaves the flag false, "normal" sets it.
    d.enum_type_long_id = d.enum_type.size() != 4;
    d.enum_value_long_id = d.enum_value.size() != 4;
    return d;
}

class Obj {
public:
    explicit Obj(std::string class_id) { object_.class_id = std::move(class_id); }
    Obj& set(std::string key, DescriptorValue value)
    {
        set_descriptor_item(object_, std::move(key), std::move(value));
        return *this;
    }
    Obj& set(std::string key, Obj const& nested)
    {
        return set(std::move(key), nested.value());
    }
    Obj& list(std::string key, std::vector<DescriptorValue> elements)
    {
        DescriptorValue d;
        d.kind = DescriptorValueKind::List;
        d.list = std::move(elements);
        return set(std::move(key), std::move(d));
    }
    DescriptorValue value() const
    {
        DescriptorValue d;
        d.kind = DescriptorValueKind::Object;
        // Copies object_ into a new shared object on each call, so a later set() on this builder
        // does not change values handed out before.
        d.object = std::make_shared<DescriptorObject>(object_);
        return d;
    }
    DescriptorObject const& object() const { return object_; }
    // The payload of an effects block holding this descriptor.
    std::vector<std::uint8_t> lfx2_payload() const
    {
        BigEndianWriter w;
        // These two 32-bit words put the start of the descriptor at byte 8.
        w.write_u32(0);
        w.write_u32(16);
        write_descriptor(w, object_);
        return w.bytes();
    }

private:
    DescriptorObject object_;
};

inline Obj rgb(double r, double g, double b)
{
    // set() returns an lvalue reference to the temporary, so without std::move the return would
    // copy the whole object.
    return std::move(Obj("RGBC").set("Rd  ", double_value(r)).set("Grn ", double_value(g)).set("Bl  ", double_value(b)));
}

} // namespace velmor::psd::test
