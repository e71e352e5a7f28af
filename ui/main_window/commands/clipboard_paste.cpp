/*
 * Turns clipboard content into new document layers. Copied layers are pasted into a duplicate
 * document that the caller receives only on full success, while a pixel paste adds its layer
 * straight to the given document, at a position such as centered_paste_origin computes.
 */
#include "ui/main_window/commands/clipboard_paste.h"

#include "ui/main_window/commands/layer_copy_names.h"
#include "ui/shell/helpers/layer_tree_clone.h"

#include <set>
#include <string>

namespace velmor::ui {

std::optional<Document> document_with_pasted_layers(Document const& document, InternalClipboard const& clipboard)
{
    // Checked for each layer before the document is duplicated, so a paste that cannot succeed
    // ends early.
    for (Layer const& layer : clipboard.layers) {
        if (!smart_filter_records_available_for_clone(
                layer, document.metadata().smart_filter_effects, &clipboard.smart_filter_records)) {
            return std::nullopt;
        }
    }
    Document result = document;
    std::set<std::string> names;
    collect_layer_names(result.layers(), names);
    for (SmartObjectSource const& source : clipboard.smart_object_sources) {
        result.metadata().smart_objects.adopt(source);
    }
    for (PatternResource const& pattern : clipboard.patterns) {
        result.metadata().patterns.adopt(pattern);
    }
    // Runs backwards because each added layer lands on top: for A, B in the clipboard, B is added
    // first and A ends above it.
    for (auto layer = clipboard.layers.rbegin(); layer != clipboard.layers.rend(); ++layer) {
        std::optional<Layer> clone
            = clone_layer_tree_with_document_ids(result, *layer, &clipboard.smart_filter_records, nullptr);
        // Layers added so far vanish with the local result.
        if (!clone) {
            return std::nullopt;
        }
        std::string name = unique_layer_copy_name(layer->name(), names);
        // Recorded at once, so a second "Sky" in the same paste becomes "Sky copy 2".
        names.insert(name);
        clone->set_name(std::move(name));
        result.add_layer(std::move(*clone));
    }
    return result;
}

PointI32 centered_paste_origin(int document_width, int document_height, int image_width, int image_height)
{
    // Worked in long long so the subtraction cannot overflow. Widths 800 and 301 give 499 / 2 =
    // 249; 800 and 1000 give -100, raised to 0.
    auto centre = [](long long outer, long long inner) {
        long long const offset = (outer - inner) / 2; // truncates toward zero
        return static_cast<std::int32_t>(offset < 0 ? 0 : offset);
    };
    return PointI32{centre(document_width, image_width), centre(document_height, image_height)};
}

Layer& add_pasted_pixel_layer(Document& document, PixelBuffer pixels, PointI32 origin)
{
    // The size must be read before the buffer is moved into the layer.
    Rect const bounds{origin.x, origin.y, pixels.width(), pixels.height()};
    Layer layer(document.allocate_layer_id(), "Pasted Layer", std::move(pixels));
    layer.set_bounds(bounds);
    return document.add_layer(std::move(layer));
}

} // namespace velmor::ui
