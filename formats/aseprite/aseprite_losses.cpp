/*
 * Works out what a save to a sprite file would drop from a document. note_losses walks the layer
 * tree and sets flags in an array indexed by Loss; losses_of adds the document-wide checks and
 * turns the set flags into a list.
 */
#include "formats/aseprite/aseprite_losses.h"

#include "core/model/layer_metadata_flags.h"
#include "formats/aseprite/aseprite_document_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

namespace velmor::aseprite {

namespace {

// Sized from the last enumerator: a Loss added after palette_colors needs this line changed, or
// its index falls outside the array.
constexpr std::size_t loss_count = std::size_t(Loss::palette_colors) + 1;

void note_losses(std::vector<Layer> const& layers, std::array<bool, loss_count>& found)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::adjustment) {
            found[std::size_t(Loss::adjustment_layers)] = true;
            // The layer is left out whole, so its style, clipping and locks are not reported as
            // well.
            continue;
        }
        // Flags are or-ed in so that a later layer without the feature cannot clear an earlier
        // finding.
        found[std::size_t(Loss::layer_styles)] |= !layer.layer_style().empty();
        found[std::size_t(Loss::clipping)] |= layer.clipped();
        found[std::size_t(Loss::locks)] |= layer.lock_flags() != 0;
        // A disabled mask does not count as a loss.
        bool const masked = layer.mask() && !layer.mask()->disabled;
        if (layer.kind() == LayerKind::group) {
            found[std::size_t(Loss::group_masks)] |= masked;
            note_losses(layer.children(), found);
        } else {
            // A flat file's own alpha kept as a mask goes back into the
            // cel's alpha whole: nothing of it is lost.
            found[std::size_t(Loss::applied_masks)] |= masked && !layer_mask_is_document_alpha(layer);
            found[std::size_t(Loss::text_as_pixels)] |= layer_is_text(layer);
        }
    }
}

} // namespace

int opened_frame_count(Document const& document)
{
    auto const found = document.metadata().values.find(opened_frames_key);
    if (found == document.metadata().values.end()) {
        return 1;
    }
    try {
        // Text that is not a number, or one too large for int, throws and counts as 1 frame; zero
        // and negative counts are raised to 1.
        return std::max(1, std::stoi(found->second));
    } catch (std::exception const&) {
        return 1;
    }
}

std::vector<Loss> losses_of(Document const& document)
{
    std::array<bool, loss_count> found{};
    note_losses(document.layers(), found);
    DocumentPrintSettings const& print = document.print_settings();
    // The tolerance ignores rounding: 72.005 passes as 72, while 72.02 is reported.
    found[std::size_t(Loss::resolution)] = std::abs(print.horizontal_resolution - aseprite_resolution) > 0.01
        || std::abs(print.vertical_resolution - aseprite_resolution) > 0.01;
    found[std::size_t(Loss::other_frames)] = opened_frame_count(document) > 1;
    // Only a full palette can run out of room for an opaque entry.
    found[std::size_t(Loss::palette_colors)] = document.palette_editing()
        && document.palette_editing()->colors.size() >= 255 && indexed_save_loses_colors(document);
    std::vector<Loss> losses;
    // Walking the indexes upward gives the enumeration's order without duplicates.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i]) {
            losses.push_back(Loss(i));
        }
    }
    return losses;
}

} // namespace velmor::aseprite
