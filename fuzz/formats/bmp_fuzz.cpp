#include "formats/bmp/bmp_document_io.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<unsigned char const> const bytes(data, size);
    (void)velmor::bmp::DocumentIo::can_read(bytes);
    try {
        velmor::bmp::DocumentIo::read(bytes);
    } catch (std::runtime_error const&) {
    }
    return 0;
}
