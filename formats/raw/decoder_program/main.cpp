// velmor-raw: the camera raw decoder's own process. A DevelopSession starts
// it with its socket at descriptor 3 and sends one open frame (the flags and
// the file); everything after that is run_libraw_decoder's conversation.
#include "formats/raw/decoder_program/libraw_decoder.h"
#include "formats/raw/raw_decoder_process.h"
#include "formats/raw/raw_decoder_wire.h"

#include <cstdint>
#include <cstring>

#include <unistd.h>

int main()
{
    using namespace velmor::raw;
    settle_as_decoder_child();
    Frame request;
    if (read_frame(decoder_child_socket, request, nullptr) == FrameRead::ok && request.kind == wire::Kind::open &&
        request.payload.size() >= wire::open_flags_bytes) {
        std::uint32_t flags = 0;
        std::memcpy(&flags, request.payload.data(), sizeof flags);
        std::span<const std::uint8_t> const file(request.payload.data() + wire::open_flags_bytes,
                                                 request.payload.size() - wire::open_flags_bytes);
        run_libraw_decoder(decoder_child_socket, file, (flags & 1u) != 0);
    }
    // The socket carries everything; nothing is left to flush or to check
    // on the way out, and a decoder's leak on a damaged file is no news.
    _exit(0);
}
