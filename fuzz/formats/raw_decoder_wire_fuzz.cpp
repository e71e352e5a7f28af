// The camera raw decoder process's messages as the session reads them: a
// frame header, then the payload of the kind it names. The decoder runs
// LibRaw, so nothing it sends is trusted; every decode either checks out or
// throws WireError.
#include "formats/raw/raw_decoder_wire.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    namespace wire = velmor::raw::wire;
    if (size < wire::header_size) {
        return 0;
    }
    std::span<const std::uint8_t> const bytes(data, size);
    std::span<const std::uint8_t> const payload = bytes.subspan(wire::header_size);
    try {
        wire::Header const header = wire::decode_header(bytes.first<wire::header_size>());
        switch (header.kind) {
        case wire::Kind::failed: (void)wire::decode_message(payload); break;
        case wire::Kind::metadata: (void)wire::decode_metadata(payload); break;
        case wire::Kind::develop: (void)wire::decode_settings(payload); break;
        case wire::Kind::image: (void)wire::decode_image_header(payload); break;
        default: break;
        }
    } catch (wire::WireError const&) {
    }
    return 0;
}
