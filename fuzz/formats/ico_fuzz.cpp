// Icon and cursor files, with the toolkit's PNG decoder behind the PNG hook.
#include "formats/export/ico_png_codec.h"
#include "formats/ico/ico_document_io.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static bool const installed = [] {
        velmor::ui::install_ico_png_codec();
        return true;
    }();
    (void)installed;
    std::span<unsigned char const> const bytes(data, size);
    (void)velmor::ico::DocumentIo::can_read(bytes);
    try {
        std::vector<std::string> warnings;
        velmor::Document const document = velmor::ico::DocumentIo::read(bytes, &warnings);
        // Writing back the layers exercises the lookup by size name.
        velmor::ico::WriteOptions options;
        options.sizes = {16, 32};
        (void)velmor::ico::DocumentIo::write(document, options);
    } catch (std::exception const&) {
    }
    return 0;
}
