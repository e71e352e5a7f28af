// Merge Down and Merge Visible to New Layer: layers combined into pixels
// as the window draws them.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/vector_layer_records.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/main_window/commands/layers/layer_text_data.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/text/text_warp_render.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QTextEdit>

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Each list bottom to top, a group before its children.
void number_in_tree_order(std::vector<Layer> const& layers, std::map<unsigned long long, std::size_t>& order)
{
    for (Layer const& layer : layers) {
        order.emplace(layer.id(), order.size());
        number_in_tree_order(layer.children(), order);
    }
}

bool effectively_visible(std::vector<Layer> const& layers, Layer const& layer)
{
    if (!layer.visible()) {
        return false;
    }
    std::vector<unsigned long long> groups;
    collect_layer_ancestor_groups(layers, layer.id(), groups);
    return std::all_of(groups.begin(), groups.end(), [&](unsigned long long id) {
        Layer const* group = find_layer_in_tree(layers, id);
        return group == nullptr || group->visible();
    });
}

// The copy a merge source adds to the merge, or none when it draws nothing
// of its own there.
std::optional<Layer> contributing_copy(std::vector<Layer> const& layers, Layer const& layer)
{
    if (!effectively_visible(layers, layer)) {
        return std::nullopt;
    }
    if (layer.kind() == LayerKind::group || layer.kind() == LayerKind::adjustment) {
        return layer;
    }
    if (layer.kind() != LayerKind::pixel) {
        return std::nullopt;
    }
    if (!layer.pixels().empty()) {
        return layer;
    }
    // A text layer without pixels draws its text where its bounds begin.
    if (!layer.metadata().contains(layer_text_key)) {
        return std::nullopt;
    }
    std::optional<PixelBuffer> rendered = render_text_layer_from_metadata(layer);
    if (!rendered || rendered->empty()) {
        return std::nullopt;
    }
    Layer copy = layer;
    Rect const origin = layer.bounds().empty() ? Rect{} : layer.bounds();
    set_layer_pixels_preserving_origin(copy, std::move(*rendered), origin);
    return copy;
}

enum class MergeRefusal { none, no_layer, nothing_below, onto_adjustment };

struct MergeSources {
    std::vector<unsigned long long> sources; // in the order they are drawn
    MergeRefusal refusal = MergeRefusal::none;
};

// The layers Merge Down combines for the given targets: a selected group stands
// for what it holds; one layer of another kind goes with the layer below it.
MergeSources merge_sources(Document const& doc, std::vector<std::uint64_t> const& targets)
{
    std::vector<unsigned long long> roots;
    for (std::uint64_t id : targets) {
        if (std::find(roots.begin(), roots.end(), id) != roots.end() || doc.find_layer(id) == nullptr) {
            continue;
        }
        std::vector<unsigned long long> groups;
        collect_layer_ancestor_groups(doc.layers(), id, groups);
        bool const inside_target = std::any_of(groups.begin(), groups.end(), [&](unsigned long long group) {
            return std::find(targets.begin(), targets.end(), group) != targets.end();
        });
        if (!inside_target) {
            roots.push_back(id);
        }
    }
    if (roots.empty()) {
        return {{}, MergeRefusal::no_layer};
    }
    std::map<unsigned long long, std::size_t> order;
    number_in_tree_order(doc.layers(), order);
    std::sort(roots.begin(), roots.end(), [&](auto a, auto b) { return order[a] < order[b]; });
    if (roots.size() > 1 || doc.find_layer(roots.front())->kind() == LayerKind::group) {
        return {roots, MergeRefusal::none};
    }
    auto const location = find_layer_location(doc.layers(), roots.front());
    if (!location || location->second == 0) {
        return {{}, MergeRefusal::nothing_below};
    }
    Layer const& below = (*location->first)[location->second - 1];
    // The merge would replace the adjustment by pixels, and its correction of
    // every layer under it would be gone.
    if (below.kind() == LayerKind::adjustment) {
        return {{}, MergeRefusal::onto_adjustment};
    }
    return {{below.id(), roots.front()}, MergeRefusal::none};
}

// Whether the first source that draws anything is an adjustment layer, which
// the merge would replace. A text layer is taken to draw its text.
bool merge_lands_on_adjustment(Document const& doc, std::vector<unsigned long long> const& sources)
{
    for (unsigned long long id : sources) {
        Layer const* layer = doc.find_layer(id);
        if (layer == nullptr || !effectively_visible(doc.layers(), *layer)) {
            continue;
        }
        if (layer->kind() == LayerKind::adjustment) {
            return true;
        }
        if (layer->kind() == LayerKind::group
            || (layer->kind() == LayerKind::pixel
                && (!layer->pixels().empty() || layer->metadata().contains(layer_text_key)))) {
            return false;
        }
    }
    return false;
}

// A visible pixel layer whose bytes are not 8-bit colour: the merged layer
// could not hold its depth.
bool has_visible_layer_beyond_8_bit(std::vector<Layer> const& layers)
{
    return std::any_of(layers.begin(), layers.end(), [](Layer const& layer) {
        if (!layer.visible()) {
            return false;
        }
        PixelFormat const format = layer.pixels().format();
        bool const deep = layer.kind() == LayerKind::pixel && !layer.pixels().empty()
            && (format.bit_depth != BitDepth::bits_8 || format.channels < 3);
        return deep || has_visible_layer_beyond_8_bit(layer.children());
    });
}

QString onto_adjustment_text()
{
    return LayerCommands::tr("An adjustment layer cannot take a merge: its correction of the layers below it would "
                             "be lost.");
}

} // namespace

bool LayerCommands::merge_down_possible() const
{
    if (!services_.has_active_document()) {
        return false;
    }
    Document const& doc = std::as_const(services_.document());
    MergeSources const plan = merge_sources(doc, selected_or_active_layer_ids());
    return plan.refusal != MergeRefusal::onto_adjustment && !merge_lands_on_adjustment(doc, plan.sources);
}

void LayerCommands::merge_down()
{
    if (!services_.has_active_document()) {
        return;
    }
    if (canvas() != nullptr) {
        canvas()->finish_free_transform();
    }
    if (hooks_.commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Document& doc = services_.document();
    QString const select_text = tr("Select a layer to merge down");
    MergeSources const plan = merge_sources(doc, selected_or_active_layer_ids());
    switch (plan.refusal) {
    case MergeRefusal::none: break;
    case MergeRefusal::no_layer: services_.show_status(select_text); return;
    case MergeRefusal::nothing_below: services_.show_status(tr("No layer below to merge")); return;
    case MergeRefusal::onto_adjustment: services_.show_status(onto_adjustment_text()); return;
    }
    std::vector<unsigned long long> const& sources = plan.sources;

    Document merged(doc.width(), doc.height(), doc.format());
    std::optional<unsigned long long> target;
    Rect bounds;
    for (unsigned long long id : sources) {
        Layer const* source = std::as_const(doc).find_layer(id);
        if (source == nullptr) {
            services_.show_status(select_text);
            return;
        }
        std::optional<Layer> copy = contributing_copy(doc.layers(), *source);
        if (!copy) {
            continue;
        }
        bounds = unite_rect(bounds, layer_render_bounds(*source));
        Layer const& added = merged.add_layer(std::move(*copy));
        bounds = unite_rect(bounds, layer_render_bounds(added));
        if (!target) {
            target = id;
        }
    }
    if (!target) {
        services_.show_status(tr("Nothing to merge down"));
        return;
    }
    if (doc.find_layer(*target)->kind() == LayerKind::adjustment) {
        services_.show_status(onto_adjustment_text());
        return;
    }
    if ((layer_effective_lock_flags(doc.layers(), *target) & layer_lock_image_pixels) != 0) {
        services_.show_status(tr("Target layer pixels are locked. Unlock image pixels to merge down."));
        return;
    }
    Rect const rect = intersect_rect(bounds, Rect::from_size(doc.width(), doc.height()));
    if (rect.empty()) {
        services_.show_status(tr("Nothing to merge down"));
        return;
    }
    merged.metadata().patterns = doc.metadata().patterns;
    PixelBuffer pixels;
    try {
        QImage const image = qimage_from_document_rect(merged, changed_qrect(rect), true);
        if (image.isNull()) {
            services_.show_status(tr("Nothing to merge down"));
            return;
        }
        pixels = pixels_from_image_rgba(image);
    } catch (std::exception const&) {
        // The render ran out of memory; nothing has changed yet.
        services_.show_status(tr("Not enough memory to merge down."));
        return;
    }

    services_.push_undo_snapshot(tr("Merge down"));
    Document& work = services_.document();
    auto location = find_layer_location(work.layers(), *target);
    if (!location) {
        refresh_layer_list();
        refresh_layer_controls();
        services_.show_status(select_text);
        return;
    }
    Layer& result = (*location->first)[location->second];
    if (result.kind() == LayerKind::pixel) {
        result.set_pixels(std::move(pixels));
        result.set_bounds(rect);
        result.set_opacity(1.0f);
        result.set_fill_opacity(1.0f);
        result.set_blend_mode(BlendMode::normal);
        result.clear_mask();
        result.layer_style() = LayerStyle{};
        strip_text_layer_data(result);
        strip_layer_smart_object_data(work, result);
        clear_layer_psd_style_source(result);
        // The merged pixels hold the fill, the shape and the masks as the
        // window drew them; a fill record or a path kept beside them would
        // have readers draw the old fill over what was merged in.
        strip_vector_layer_records(result);
        result.set_visible(true);
    } else {
        Layer replacement(result.id(), result.name(), std::move(pixels));
        replacement.set_bounds(rect);
        result = std::move(replacement);
    }
    for (unsigned long long id : sources) {
        if (id != *target) {
            work.remove_layer(id);
        }
    }
    work.set_active_layer(*target);
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed(changed_qrect(unite_rect(bounds, rect)));
    }
    services_.show_status(sources.size() == 2 ? tr("Merged layer down") : tr("Merged layers down"));
}

void LayerCommands::merge_visible_to_new_layer()
{
    if (!services_.has_active_document()) {
        return;
    }
    Document const& doc = services_.document();
    // The picture as the window draws it, alpha and all: what no visible
    // layer covers stays clear rather than turning black, and styles, text
    // and adjustments come out as they are seen.
    if (has_visible_layer_beyond_8_bit(doc.layers())) {
        // Nothing has changed yet: the document stays as it was.
        services_.show_status(tr("Merge Visible supports documents of 8-bit layers only."));
        return;
    }
    PixelBuffer pixels;
    try {
        QImage const image = qimage_from_document(doc, true);
        if (image.isNull()) {
            services_.show_status(tr("Nothing visible to merge"));
            return;
        }
        pixels = pixels_from_image_rgba(image);
    } catch (std::bad_alloc const&) {
        services_.show_status(tr("Not enough memory to merge the visible layers."));
        return;
    } catch (std::runtime_error const&) {
        services_.show_status(tr("Not enough memory to merge the visible layers."));
        return;
    }
    services_.push_undo_snapshot(tr("Merge visible"));
    services_.document().add_pixel_layer(tr("Merged Visible").toStdString(), std::move(pixels));
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed();
    }
    services_.show_status(tr("Merged visible layers to a new layer"));
}

} // namespace velmor::ui
