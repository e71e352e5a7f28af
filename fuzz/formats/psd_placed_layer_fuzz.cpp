// Placed-layer blocks ("SoLd", "SoLE", "PlLd", "plLd"): read, then
// regenerated from their own model, which must read again. An input starting
// with "8BPS" is a whole document and every placed-layer block in it is fed
// in; any other input is one payload under each of the four keys.

#include "formats/psd/smart_objects/placed_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_regeneration.h"
#include "fuzz/formats/psd_block_scan.h"

#include <cstdint>

using namespace velmor::psd;

namespace {

void check(const std::string& key, ByteSpan payload)
{
    const auto block = parse_placed_layer_block(key, payload);
    if (!block) {
        return;
    }
    SmartFilterDescriptorEdit edit;
    if (block->smart_filters && block->smart_filters->unsupported == 0) {
        edit.mode = SmartFilterDescriptorEdit::Mode::rewrite;
        edit.stack = &*block->smart_filters;
    }
    const velmor::SmartObjectWarp* warp = block->warp ? &*block->warp : nullptr;
    const auto regenerated = regenerate_placed_layer_payload(key, payload, block->placement, warp,
                                                             block->placed_uuid, edit);
    if (regenerated && !parse_placed_layer_block(key, *regenerated)) {
        __builtin_trap();
    }
    SmartFilterDescriptorEdit remove;
    remove.mode = SmartFilterDescriptorEdit::Mode::remove;
    (void)regenerate_placed_layer_payload(key, payload, block->placement, nullptr, "", remove);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_photoshop_file(input)) {
        fuzz::for_each_tagged_block(input, is_placed_layer_block_key, check);
        return 0;
    }
    for (const char* key : {"SoLd", "SoLE", "PlLd", "plLd"}) {
        check(key, input);
    }
    return 0;
}
