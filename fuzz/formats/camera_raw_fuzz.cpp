// Camera raw files: open, unpack and, for small sensors, one quick develop.
// The decoder runs in the session's own child process (velmor-raw), started
// for every input: a crash or hang of LibRaw (which is not instrumented)
// ends that child and is an error here, while everything the editor does
// with what the child sends back (its frames, the metadata, the 16-bit image
// and its tone mapping) runs in this process under the sanitizers.
#include "formats/raw/develop_session.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A hung decoder costs an input at most these, well inside the run's
    // 30-second timeout.
    velmor::raw::set_decoder_time_limits({std::chrono::seconds(8), std::chrono::seconds(8)});
    return 0;
}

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
