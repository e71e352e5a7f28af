// One channel's image data and PackBits rows: the first four bytes give the
// plane size and form, the rest is the data.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/psd/layers/channel_data.h"
#include "formats/psd/primitives/packbits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmor::psd;
    if (size < 4) {
        return 0;
    }
    // Sizes are twelve bits, 0 to 4095, so empty planes occur too. Bytes 0x2C 0x11 give width 300,
    // and bit 4 of the second also turns PSB on.
    const int width = data[0] | ((data[1] & 0x0F) << 8);
    const int height = data[2] | ((data[3] & 0x0F) << 8);
    const bool psb = (data[1] & 0x10) != 0;
    const std::uint16_t compression = (data[3] >> 4) & 3;
    const ByteSpan rest(data + 4, size - 4);
    try {
        BigEndianReader reader(rest);
        const Bytes plane = read_channel_data(reader, compression, width, height, psb);
        const EncodedChannel encoded = encode_channel(0, width, height, plane, psb);
        BigEndianReader again(encoded.data);
        // The encoder reports its own compression, which may differ from the input's, so the
        // second read uses that value. The decoded planes must match, not the encoded bytes.
        if (read_channel_data(again, encoded.compression, width, height, psb) != plane) {
            __builtin_trap();
        }
    } catch (const std::runtime_error&) {
    }
    // A separate try lets the row decoder see the same bytes even when the channel read threw.
    try {
        std::size_t consumed = 0;
        const Bytes row = decode_packbits(rest, static_cast<std::size_t>(width), &consumed);
        // A row that decodes must fill the width exactly and cannot report more input used than it
        // was given.
        if (row.size() != static_cast<std::size_t>(width) || consumed > rest.size()) {
            __builtin_trap();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
