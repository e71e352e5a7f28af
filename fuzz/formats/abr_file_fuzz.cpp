// ABR brush files, legacy and sectioned: an error text or brushes whose
// pixels fill their size, never a crash or an unbounded allocation.

#include "formats/psd/presets/abr_file.h"

#include <string>

using namespace velmor::psd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto read = read_abr(ByteSpan(data, size), error);
    if (read.has_value() == !error.empty()) {
        __builtin_trap();
    }
    if (read) {
        for (const AbrBrush& brush : read->brushes) {
            if (brush.width < 1 || brush.height < 1 || brush.width > 4096 || brush.height > 4096 ||
                brush.pixels.size() != static_cast<std::size_t>(brush.width) * brush.height) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
