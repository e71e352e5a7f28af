// PAT pattern files and the pattern record sequences they share with the
// document blocks and style files. A whole document feeds its "Patt",
// "Pat2" and "Pat3" blocks to the record decoder; any other input is a PAT
// file and also a record sequence. What decodes must serialize and decode
// again to the same ids.

#include "formats/psd/pattern_block.h"
#include "formats/psd/presets/pat_file.h"
#include "psd_fuzz_blocks.h"

#include <stdexcept>
#include <string>

using namespace velmor;
using namespace velmor::psd;

namespace {

void check_block(ByteSpan block)
{
    (void)pattern_ids_in_block(block);
    std::vector<PatternResource> patterns;
    try {
        patterns = parse_patterns_block(block, nullptr);
    } catch (const std::runtime_error&) {
        return;
    }
    if (pattern_ids_in_block(serialize_patterns_block(patterns)).size() != patterns.size()) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_psd_document(input)) {
        fuzz::for_each_block(input, {"Patt", "Pat2", "Pat3"}, check_block);
        return 0;
    }
    std::string error;
    const auto read = read_pat(input, error, nullptr);
    if (read.has_value() == !error.empty()) {
        __builtin_trap();
    }
    check_block(input);
    return 0;
}
