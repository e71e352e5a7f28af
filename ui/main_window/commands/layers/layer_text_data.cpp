/*
 * Erases a fixed list of metadata keys and then the type-tool PSD blocks, changing the passed
 * layer in place.
 */
#include "ui/main_window/commands/layers/layer_text_data.h"

#include <algorithm>
#include <array>

namespace velmor::ui {

void strip_text_layer_data(Layer& layer)
{
    // The size is written out: another key needs a larger number, and a number above the count of
    // keys would leave null pointers at the end.
    static constexpr std::array<char const*, 25> keys{"velmor.text", "velmor.text.html", "velmor.text.runs",
        "velmor.text.paragraph_runs", "velmor.text.flow", "velmor.text.box_width", "velmor.text.box_height",
        "velmor.text.font", "velmor.text.size", "velmor.text.color", "velmor.text.bold", "velmor.text.italic",
        "velmor.text.anti_alias", "velmor.text.raster_status", "velmor.text.layout", "velmor.text.transform",
        "velmor.text.warp", "velmor.psd.text.transform", "velmor.psd.text.bounds", "velmor.psd.text.bounding_box",
        "velmor.psd.text.box_bounds", "velmor.psd.text.tail_bounds", "velmor.psd.text.index",
        "velmor.text.line_aware_box_preview", "velmor.text.source_block"};
    LayerMetadata& metadata = layer.metadata();
    for (char const* key : keys) {
        metadata.erase(key);
    }
    std::vector<UnknownPsdBlock>& blocks = layer.unknown_psd_blocks();
    // The comparison is case-sensitive, hence both spellings. Blocks with other keys stay, in
    // their order.
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                     [](UnknownPsdBlock const& block) { return block.key == "TySh" || block.key == "tySh"; }),
        blocks.end());
}

} // namespace velmor::ui
