// HEIF recognition by content and the orientation transform.
#include "formats/heif/heif_recognition.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<std::uint8_t const> const bytes(data, size);
    (void)velmor::heif::sniff(bytes);
    if (size >= 2) {
        // Both sides fall between 1 and 16, so neither is ever zero. A first byte of 0x35 gives
        // width 6 and passes 3 as the orientation argument.
        int const width = 1 + data[0] % 16;
        int const height = 1 + data[1] % 16;
        try {
            (void)velmor::heif::apply_exif_orientation(bytes.subspan(2), width, height, data[0] >> 4);
        } catch (std::exception const&) {
        }
    }
    return 0;
}
