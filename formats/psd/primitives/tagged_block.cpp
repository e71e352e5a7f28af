/*
 * Reads one length-prefixed block, checking the bytes left before each step that depends on them.
 */
#include "formats/psd/primitives/tagged_block.h"

namespace velmor::psd {

std::optional<UnknownPsdBlock> read_tagged_block(BigEndianReader& reader, bool psb)
{
    // Twelve bytes are the smallest block: signature, key and a u32 length.
    if (reader.remaining() < 12) {
        return std::nullopt;
    }
    const BlockKey signature = read_signature(reader);
    if (signature != make_key("8BIM") && signature != make_key("8B64")) {
        return std::nullopt;
    }
    const BlockKey key = read_signature(reader);
    const bool long_length = signature == make_key("8B64") || (psb && tagged_block_length_is_u64(key));
    // Only four bytes are certain to remain here, too few for a u64 length.
    if (long_length && reader.remaining() < 8) {
        return std::nullopt;
    }
    const std::uint64_t length = long_length ? reader.read_u64() : reader.read_u32();
    if (length > reader.remaining()) {
        return std::nullopt;
    }
    UnknownPsdBlock block;
    block.key = key_string(key);
    block.data = reader.read_bytes(length);
    block.long_length = long_length;
    return block;
}

} // namespace velmor::psd
