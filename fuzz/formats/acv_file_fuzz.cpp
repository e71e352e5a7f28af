// ACV curves presets and the payload of documents' "curv" blocks (their
// first byte dropped). What reads must write and read back unchanged.

#include "formats/psd/presets/acv_file.h"
#include "psd_fuzz_blocks.h"

#include <stdexcept>

using namespace velmor;

namespace {

void check(std::span<const std::uint8_t> data)
{
    CurvesAdjustment curves;
    try {
        curves = acv::read(data);
    } catch (const std::runtime_error&) {
        return;
    }
    if (acv::read(acv::write(curves)) != curves) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    if (psd::fuzz::is_psd_document(input)) {
        psd::fuzz::for_each_block(input, {"curv"}, [](std::span<const std::uint8_t> payload) {
            if (!payload.empty()) {
                check(payload.subspan(1));
            }
        });
        return 0;
    }
    check(input);
    return 0;
}
