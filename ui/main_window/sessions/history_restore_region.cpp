/*
 * Compares two states of a document to find how little of the canvas a restore has to repaint.
 * Both layer trees are flattened into lists and walked in step, and the bounds of layers that
 * differ are gathered into one region. A difference that can't be pinned to such bounds gives up
 * on the region.
 */
#include "ui/main_window/sessions/history_restore_region.h"

#include "core/model/layer_bounds.h"
#include "ui/canvas/core/measurement_units.h"

#include <vector>

namespace velmor::ui {

namespace {

struct LayerRenderState {
    unsigned long long id = 0;
    std::uint64_t render_revision = 0;
    bool visible = true;
    Rect bounds;
};

// Lists a parent before its children: a group G holding A and B, followed by C, gives G, A, B, C.
void collect_layer_render_states(std::vector<Layer> const& layers, std::vector<LayerRenderState>& states)
{
    for (Layer const& layer : layers) {
        states.push_back({layer.id(), layer.render_revision(), layer.visible(), layer_render_bounds(layer)});
        collect_layer_render_states(layer.children(), states);
    }
}

// Palettes are compared by revision number, not colour by colour.
bool same_palette(Document const& a, Document const& b)
{
    auto const& pa = a.palette_editing();
    auto const& pb = b.palette_editing();
    if (pa.has_value() != pb.has_value()) {
        return false;
    }
    return !pa.has_value() || pa->revision == pb->revision;
}

} // namespace

std::optional<QRegion> history_restore_region(Document const& before, Document const& after)
{
    if (before.width() != after.width() || before.height() != after.height() || !same_palette(before, after)
        || before.grid_settings().horizontal_cycle != after.grid_settings().horizontal_cycle
        || before.grid_settings().vertical_cycle != after.grid_settings().vertical_cycle
        || before.guides() != after.guides()) {
        return std::nullopt;
    }
    std::vector<LayerRenderState> old_states;
    std::vector<LayerRenderState> new_states;
    collect_layer_render_states(before.layers(), old_states);
    collect_layer_render_states(after.layers(), new_states);
    if (old_states.size() != new_states.size()) {
        return std::nullopt;
    }
    QRegion region;
    for (std::size_t index = 0; index < old_states.size(); ++index) {
        LayerRenderState const& old_state = old_states[index];
        LayerRenderState const& new_state = new_states[index];
        if (old_state.id != new_state.id) {
            return std::nullopt;
        }
        if (old_state.render_revision == new_state.render_revision && old_state.visible == new_state.visible) {
            continue;
        }
        // With no rectangle for one of the two states, the changed area can't be bounded.
        if (old_state.bounds.empty() || new_state.bounds.empty()) {
            return std::nullopt;
        }
        // Both places are needed: a layer moved from x 0 to x 200 must be erased at 0 and drawn at
        // 200.
        region += to_qrect(old_state.bounds);
        region += to_qrect(new_state.bounds);
    }
    return region;
}

// The rectangles of a QRegion don't overlap, so no pixel counts twice. The cast keeps a product
// such as 100000 x 100000 from overflowing int.
long long region_pixel_area(QRegion const& region)
{
    long long area = 0;
    for (QRect const& rect : region) {
        area += static_cast<long long>(rect.width()) * rect.height();
    }
    return area;
}

} // namespace velmor::ui
