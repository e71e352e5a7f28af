// Linked-layer blocks ("lnk2" and its sister keys): read record by record;
// an unchanged block writes back byte for byte, and one whose every source
// was marked changed writes records that read again. An input starting with
// "8BPS" is a whole document; any other input is one payload.

#include "formats/psd/smart_objects/linked_layer_block.h"
#include "fuzz/formats/psd_block_scan.h"

#include <cstdint>
#include <memory>

using namespace velmor;
using namespace velmor::psd;

namespace {

void check(const std::string&, ByteSpan payload)
{
    std::vector<std::size_t> skipped;
    auto sources = parse_linked_layer_records(payload, &skipped);
    (void)parse_linked_layer_block(payload);
    if (!sources) {
        return;
    }
    SmartObjectLinkBlock block;
    block.raw = std::make_shared<const Bytes>(payload.begin(), payload.end());
    block.sources = *sources;
    if (serialize_linked_layer_block(block) != *block.raw) {
        __builtin_trap();
    }
    block.raw = nullptr;
    for (SmartObjectSource& source : block.sources) {
        source.reencode = true;
    }
    const Bytes rewritten = serialize_linked_layer_block(block);
    if (!parse_linked_layer_records(rewritten, nullptr)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_photoshop_file(input)) {
        fuzz::for_each_tagged_block(input, is_linked_layer_block_key, check);
        return 0;
    }
    check("lnk2", input);
    return 0;
}
