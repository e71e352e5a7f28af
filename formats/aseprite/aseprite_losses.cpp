#include "formats/aseprite/aseprite_losses.h"

#include <array>

namespace velmor::aseprite {

namespace {

void note_losses(std::vector<Layer> const& layers, std::array<bool, 5>& found)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::adjustment) {
            found[std::size_t(Loss::adjustment_layers)] = true;
            continue;
        }
        found[std::size_t(Loss::layer_styles)] |= !layer.layer_style().empty();
        found[std::size_t(Loss::clipping)] |= layer.clipped();
        found[std::size_t(Loss::locks)] |= layer.lock_flags() != 0;
        if (layer.kind() == LayerKind::group) {
            found[std::size_t(Loss::group_masks)] |= layer.mask() && !layer.mask()->disabled;
            note_losses(layer.children(), found);
        }
    }
}

} // namespace

std::vector<Loss> losses_of(Document const& document)
{
    std::array<bool, 5> found{};
    note_losses(document.layers(), found);
    std::vector<Loss> losses;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i]) {
            losses.push_back(Loss(i));
        }
    }
    return losses;
}

} // namespace velmor::aseprite
