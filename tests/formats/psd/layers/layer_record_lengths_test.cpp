#include "formats/psd/layers/layer_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "formats/psd/composite_image.h"
#include "formats/psd/primitives/big_endian.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

// One layer record with no channels whose extra data holds a mask-data
// length and a blending-ranges length as given, then `trailing` bytes of the
// file after the record.
Bytes record_bytes(std::uint32_t extra_length, std::uint32_t mask_length, std::uint32_t ranges_length,
                   std::size_t ranges_bytes, std::size_t trailing)
{
    BigEndianWriter writer;
    for (int i = 0; i < 4; ++i) {
        writer.write_u32(0); // rectangle
    }
    writer.write_u16(0); // channels
    writer.write_bytes(ByteSpan(reinterpret_cast<const std::uint8_t*>("8BIMnorm"), 8));
    writer.write_u8(255);
    writer.write_u8(0);
    writer.write_u8(0);
    writer.write_u8(0);
    writer.write_u32(extra_length);
    writer.write_u32(mask_length);
    writer.write_u32(ranges_length);
    writer.write_zeros(ranges_bytes);
    writer.write_zeros(trailing);
    return writer.bytes();
}

std::string read_error(const Bytes& bytes)
{
    BigEndianReader reader{ByteSpan(bytes)};
    try {
        read_layer_record(reader, false, CmykColorConverter{});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

} // namespace

// A length beyond the file is an invalid length of that section; one that
// fits the file but leaves the record's extra data puts the blending ranges
// outside the record.
TEST(LayerRecordLengths, EachOverlongLengthNamesItsSection)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"ranges fit", record_bytes(8 + 4, 0, 4, 4, 0), ""},
        {"ranges beyond the file", record_bytes(8 + 4, 0, 1000, 4, 0), "Invalid PSD layer blending ranges length"},
        {"ranges beyond the record", record_bytes(8 + 4, 0, 40, 4, 100),
         "PSD layer blending ranges exceed the layer record"},
        {"mask beyond the file", record_bytes(8 + 4, 1000, 4, 4, 0), "Invalid PSD layer mask data length"},
        {"mask beyond the record", record_bytes(8 + 4, 30, 4, 4, 100),
         "PSD layer blending ranges exceed the layer record"},
        {"extra data beyond the file", record_bytes(5000, 0, 4, 4, 0), "Invalid PSD layer extra data length"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_error(c.bytes), c.message) << c.what;
    }
}
