// Smart-filter effect blocks ("FEid", "FXid"): read, written back verbatim
// and rebuilt from their records; masks replaced and records authored from
// the decoded data. An input starting with "8BPS" is a whole document; any
// other input is one payload.

#include "formats/psd/smart_objects/filter_effects_block.h"
#include "fuzz/formats/psd_block_scan.h"

#include <cstdint>
#include <stdexcept>

using namespace velmor;
using namespace velmor::psd;

namespace {

void check(const std::string& key, ByteSpan payload)
{
    SmartFilterEffectsBlock block;
    try {
        block = parse_filter_effects_block(key, payload, false, 0);
    } catch (const std::runtime_error&) {
        return; // shorter than its version
    }
    if (serialize_filter_effects_block(block) != *block.raw) {
        __builtin_trap();
    }
    if (block.opaque) {
        return;
    }
    SmartFilterEffectsBlock rebuilt = block;
    rebuilt.raw = nullptr;
    const SmartFilterEffectsBlock reread = parse_filter_effects_block(key, serialize_filter_effects_block(rebuilt), false, 0);
    if (reread.opaque || reread.records.size() != block.records.size()) {
        __builtin_trap();
    }
    SmartFilterEffectsStore store;
    store.add_block(block);
    for (const SmartFilterEffectsRecord& record : block.records) {
        SmartFilterMask mask;
        mask.bounds = Rect{record.bounds.x, record.bounds.y, 2, 2};
        mask.pixels = PixelBuffer(2, 2, PixelFormat::gray8());
        mask.pixels.clear(7);
        SmartFilterEffectsStore copy = store;
        if (replace_filter_effects_mask(copy, record.id, mask)) {
            (void)serialize_filter_effects_block(copy.blocks[0]);
        }
        if (record.decoded && record.bounds.width <= 64 && record.bounds.height <= 64) {
            PixelBuffer pixels(2, 2, PixelFormat::rgb8());
            (void)author_filter_effects_record(record.id, record.bounds, pixels, Rect{0, 0, 2, 2}, mask);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_photoshop_file(input)) {
        fuzz::for_each_tagged_block(
            input, [](const std::string& key) { return key == "FEid" || key == "FXid"; }, check);
        return 0;
    }
    check(size > 0 && (data[0] & 1) ? "FXid" : "FEid", input);
    return 0;
}
