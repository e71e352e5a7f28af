/*
 * Hands the whole input to the palette reader, with std::runtime_error as the one failure it may
 * report; any other exception escapes and ends the run.
 */
#include "formats/palette/palette_files.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    try {
        velmor::palette_io::read_palette_bytes(std::span<std::uint8_t const>(data, size));
    } catch (std::runtime_error const&) {
    }
    return 0;
}
