// Camera raw files: open, unpack and, for small sensors, one quick develop.
#include "formats/raw/develop_session.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    try {
        velmor::raw::DevelopSession session(std::vector<std::uint8_t>(data, data + size));
        auto const& info = session.info();
        if (info.width > 0 && info.height > 0 && info.width <= 256 && info.height <= 256) {
            velmor::raw::DevelopParams params;
            params.half_size = true;
            params.demosaic = velmor::raw::DemosaicMethod::linear;
            (void)session.develop(params);
        }
    } catch (std::exception const&) {
    }
    return 0;
}
