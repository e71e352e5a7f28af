#include "ui/canvas/input/text_press_hit.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/pixels/visible_alpha.h"
#include "ui/text/text_layer_metadata.h"

namespace velmor::ui {

namespace {

// How far beyond its ink a text still takes a press, in document pixels:
// a press on the edge of a thin glyph should not miss it.
constexpr int ink_reach = 2;

} // namespace

bool type_press_opens_text(Layer const& layer, QPoint point)
{
    Rect const bounds = layer.bounds();
    if (!bounds.contains(point.x(), point.y())) {
        return false;
    }
    LayerMetadata const& metadata = layer.metadata();
    auto const flow = metadata.find(text_flow_key);
    if (flow != metadata.end() && is_box_text_flow(QString::fromStdString(flow->second))) {
        return true;
    }
    // Without ink to measure (no glyph drawn yet, a depth the measure does
    // not read) the layer's bounds are all there is.
    std::optional<Rect> const ink = visible_alpha_local_bounds(layer);
    if (!ink) {
        return true;
    }
    int const x = point.x() - bounds.x;
    int const y = point.y() - bounds.y;
    return x >= ink->x - ink_reach && x < ink->x + ink->width + ink_reach && y >= ink->y - ink_reach
        && y < ink->y + ink->height + ink_reach;
}

Layer const* topmost_text_layer_where(std::vector<Layer> const& layers, std::function<bool(Layer const&)> const& hit)
{
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer const& layer = *it;
        if (!layer.visible()) {
            continue;
        }
        if (layer.kind() == LayerKind::group) {
            if (Layer const* inner = topmost_text_layer_where(layer.children(), hit)) {
                return inner;
            }
            continue;
        }
        if (layer_is_text(layer) && hit(layer)) {
            return &layer;
        }
    }
    return nullptr;
}

Layer const* text_layer_opened_by_type_press(std::vector<Layer> const& layers, QPoint point)
{
    return topmost_text_layer_where(layers, [point](Layer const& layer) { return type_press_opens_text(layer, point); });
}

} // namespace velmor::ui
