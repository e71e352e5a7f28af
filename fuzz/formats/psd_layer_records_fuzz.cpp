// The layer information: records, tagged blocks, channel data and the tree.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/psd/layers/layer_tree_reader.h"
#include "fuzz/formats/psd_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmor::psd;
    LayerInfoContext context;
    context.width = 64;
    context.height = 64;
    context.threads = 1;
    std::vector<std::string> warnings;
    context.warnings = &warnings;
    ByteSpan section(data, size);
    if (auto sections = fuzz::split_sections(section)) {
        section = sections->layer_and_mask;
        // The cap is taken on unsigned values before the cast, so a width of 4000000000 becomes
        // 30000 and not a negative int.
        context.width = static_cast<int>(std::min<std::uint32_t>(sections->header.width, 30000));
        context.height = static_cast<int>(std::min<std::uint32_t>(sections->header.height, 30000));
        context.color_mode = sections->header.color_mode;
        context.psb = sections->header.psb;
    } else if (size > 0) {
        // Without a header, the first byte supplies the settings: bit 0 selects PSB and bit 1
        // picks color mode 4 over 3. A byte of 2 means mode 4 without PSB, and the section starts
        // at the next byte. The size stays 64 by 64.
        context.psb = (data[0] & 1) != 0;
        context.color_mode = (data[0] & 2) != 0 ? 4 : 3;
        section = section.subspan(1);
    }
    try {
        BigEndianReader reader(section);
        LayerInfo info = read_layer_info(reader, context);
        velmor::Document document(context.width, context.height, velmor::PixelFormat::rgb8());
        // Shares the try with the read, so the tree is built only from records that parsed, and
        // either step may throw std::runtime_error.
        add_layers_to_document(document, info.layers);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
