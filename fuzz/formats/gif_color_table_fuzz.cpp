#include "formats/gif/gif_color_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A copy of exactly the input's size, so any read past it is caught.
    std::vector<std::uint8_t> const bytes(data, data + size);
    (void)velmor::gif::first_image_palette(bytes);
    return 0;
}
