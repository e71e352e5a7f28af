/*
 * Runs the PCX recognition check and then the full read on the same bytes, whatever the check
 * answered. Only a std::runtime_error from the read is absorbed.
 */
#include "formats/pcx/pcx_document_io.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<unsigned char const> const bytes(data, size);
    (void)velmor::pcx::DocumentIo::can_read(bytes);
    try {
        std::vector<std::string> warnings;
        velmor::pcx::DocumentIo::read(bytes, &warnings);
    } catch (std::runtime_error const&) {
    }
    return 0;
}
