#pragma once

// Builds descriptor bytes by hand, so tests state the encoding they expect
// independently of the writer under test.

#include "formats/psd/primitives/big_endian.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::psd::test {

class DescriptorBytes {
public:
    DescriptorBytes& u8(std::uint8_t v) { w_.write_u8(v); return *this; }
    DescriptorBytes& u16(std::uint16_t v) { w_.write_u16(v); return *this; }
    DescriptorBytes& u32(std::uint32_t v) { w_.write_u32(v); return *this; }
    DescriptorBytes& u64(std::uint64_t v) { w_.write_u64(v); return *this; }
    DescriptorBytes& f64(double v) { write_f64(w_, v); return *this; }
    DescriptorBytes& chars(std::string_view s)
    {
        w_.write_bytes(ByteSpan(reinterpret_cast<unsigned char const*>(s.data()), s.size()));
        return *this;
    }
    // An id in the short form (four characters after a zero length).
    DescriptorBytes& id(std::string_view s) { return u32(0).chars(s); }
    DescriptorBytes& long_id(std::string_view s) { return u32(std::uint32_t(s.size())).chars(s); }
    // Any id as Photoshop writes it: four characters short, others long.
    DescriptorBytes& key(std::string_view s) { return s.size() == 4 ? id(s) : long_id(s); }
    // A unicode string of ASCII text with its terminator, as Photoshop writes it.
    DescriptorBytes& ustr(std::string_view s)
    {
        u32(std::uint32_t(s.size() + 1));
        for (char c : s) {
            u16(std::uint16_t(std::uint8_t(c)));
        }
        return u16(0);
    }
    DescriptorBytes& units(std::vector<std::uint16_t> const& us)
    {
        u32(std::uint32_t(us.size()));
        for (std::uint16_t u : us) {
            u16(u);
        }
        return *this;
    }
    // The header of an object with an empty class name.
    DescriptorBytes& object(std::string_view class_id, std::uint32_t count)
    {
        return ustr("").key(class_id).u32(count);
    }
    std::vector<std::uint8_t> const& bytes() const { return w_.bytes(); }

private:
    BigEndianWriter w_;
};

} // namespace velmor::psd::test
