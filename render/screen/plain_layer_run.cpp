/*
 * Blends stretches of simple layers, which need no treatment of their own, in a single pass over
 * the target. plain_layer_run_end finds how far such a stretch reaches; composite_plain_layer_run
 * takes that range, gathers the layers that touch the clip and hands the target pieces of rows,
 * with one source pointer for each covering layer. The second tests no layer again, so it must be
 * given only a range from the first.
 */
#include "render/screen/plain_layer_run.h"

#include "render/walk/layer_composite_support.h"
#include "render/walk/layer_tree_compositor.h"

#include "core/model/layer_bounds.h"

#include <algorithm>

namespace velmor::render_detail {

namespace {

bool is_plain_layer(Layer const& layer, WalkContext const& context)
{
    // The blend gets only row pointers and a width, so whatever else would change a layer's result
    // has to be ruled out here.
    return layer.kind() == LayerKind::pixel && layer_visible_in_render(layer, context.overrides)
        && layer.opacity() == 1.0f && layer.fill_opacity() == 1.0f && layer.blend_mode() == BlendMode::normal
        && !layer.clipped() && !layer_has_enabled_mask(layer) && !blend_if_active(layer)
        && layer.layer_style().empty() && layer_blend_channels(layer).all() && !layer_knocks_out(layer)
        && find_override(context.overrides, layer.id()) == nullptr && !layer.pixels().empty()
        && layer.pixels().format() == PixelFormat::rgba8();
}

// A layer of the run over the clip: where its pixels lie and the rows and
// columns it draws.
struct RunLayer {
    std::uint8_t const* bytes;
    std::size_t stride;
    Rect bounds;
    Rect work;
};

} // namespace

std::size_t plain_layer_run_end(
    std::vector<Layer> const& layers, std::size_t first, std::size_t end, WalkContext const& context)
{
    std::size_t j = first;
    // A plain layer with others clipped onto it ends the run: with 0, 1 and 2 plain and 3 clipped
    // onto 2, the run is [0, 2).
    while (j < end && is_plain_layer(layers[j], context) && clipping_group_end(layers, j) == j + 1) {
        ++j;
    }
    return j;
}

void composite_plain_layer_run(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    std::size_t first, std::size_t end, WalkContext const& context)
{
    Rect const clip = intersect_rect(context.clip, target.rect());
    std::vector<RunLayer> run;
    for (std::size_t i = first; i < end; ++i) {
        PixelBuffer const& pixels = layers[i].pixels();
        Rect const bounds = layer_pixel_bounds(layers[i]);
        Rect const pixel_rect{bounds.x, bounds.y, pixels.width(), pixels.height()};
        // Cutting by the buffer's own size as well keeps the row pointers inside the pixels.
        Rect const work = intersect_rect(intersect_rect(clip, bounds), pixel_rect);
        if (!work.empty()) {
            run.push_back(RunLayer{pixels.data().data(), pixels.stride_bytes(), bounds, work});
        }
    }
    if (run.empty()) {
        return;
    }
    std::vector<int> edges;
    std::vector<std::uint8_t const*> rows;
    for (int y = clip.y; y < clip.y + clip.height; ++y) {
        // The row is cut where a layer's columns start or end; each piece is
        // covered by the same layers throughout.
        edges.clear();
        for (RunLayer const& layer : run) {
            if (y >= layer.work.y && y < layer.work.y + layer.work.height) {
                edges.push_back(layer.work.x);
                edges.push_back(layer.work.x + layer.work.width);
            }
        }
        // Layers over columns 0 to 100 and 40 to 60 give the edges 0, 40, 60, 100 and so three
        // pieces. unique drops only neighbours, hence the sort first.
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
            int const x0 = edges[e];
            int const x1 = edges[e + 1];
            rows.clear();
            for (RunLayer const& layer : run) {
                if (y >= layer.work.y && y < layer.work.y + layer.work.height && x0 >= layer.work.x
                    && x1 <= layer.work.x + layer.work.width) {
                    // Pushed in list order, lowest layer first. The offsets count from bounds, not
                    // work, because bytes points at the buffer's first pixel.
                    rows.push_back(layer.bytes + std::size_t(y - layer.bounds.y) * layer.stride
                        + std::size_t(x0 - layer.bounds.x) * 4);
                }
            }
            if (!rows.empty()) {
                target.blend_plain_layer_rows(x0, y, rows.data(), int(rows.size()), x1 - x0);
            }
        }
    }
}

} // namespace velmor::render_detail
