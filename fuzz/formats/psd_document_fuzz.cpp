// The whole reader from bytes: layered, with the stored composite kept, and
// composite only. Every failure must be a std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/psd/document_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const velmor::psd::ByteSpan bytes(data, size);
    std::vector<std::string> warnings;
    for (int pass = 0; pass < 2; ++pass) {
        velmor::psd::ReadOptions options;
        options.keep_merged_composite = pass == 0;
        options.composite_only = pass == 1;
        options.warnings = &warnings;
        options.threads = 1;
        try {
            const velmor::Document document = velmor::psd::DocumentIo::read(bytes, options);
            if (pass == 0 && static_cast<long long>(document.width()) * document.height() <= 1 << 20) {
                (void)velmor::psd::DocumentIo::write_layered_rgb8(document, velmor::psd::WriteOptions{false, 1});
            }
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
