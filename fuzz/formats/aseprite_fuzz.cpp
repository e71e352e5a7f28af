// Aseprite sprites, read and written back.
#include "formats/aseprite/aseprite_document_io.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<unsigned char const> const bytes(data, size);
    (void)velmor::aseprite::sniff(bytes);
    try {
        std::vector<std::string> warnings;
        velmor::Document const document = velmor::aseprite::DocumentIo::read(bytes, &warnings);
        (void)velmor::aseprite::DocumentIo::write(document);
    } catch (std::exception const&) {
    }
    return 0;
}
