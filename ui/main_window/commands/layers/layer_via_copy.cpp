// Layer Via Copy and Layer Via Cut: the selected pixels of the chosen
// top-level pixel layers become a new layer above the topmost of them, so
// the picture keeps its order and a clipped source's pixels stay clipped.

#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/paint/clear_rect.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/main_window/commands/clipboard_pixels.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/command_selection.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"
#include "ui/main_window/commands/pixel_locks.h"

#include <QStatusBar>

#include <algorithm>

namespace velmor::ui {

namespace {

// The pixels cover rect, which is in document coordinates. A capture that is returned has at least
// one source id, which the caller relies on when it takes the last one as the topmost.
struct CapturedLayerPixels {
    PixelBuffer pixels;
    Rect rect;
    std::vector<std::uint64_t> source_ids; // bottom to top
};

// A capture worth a layer: 8-bit, and with an alpha channel at least one
// pixel that is not fully transparent.
bool capture_is_visible(PixelBuffer const& pixels)
{
    PixelFormat const format = pixels.format();
    if (pixels.empty() || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return false;
    }
    // Three channels carry no alpha, so there is nothing transparent to look for.
    if (format.channels == 3) {
        return true;
    }
    int const channels = format.channels;
    std::uint8_t const* bytes = pixels.data().data();
    std::size_t const count = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height());
    for (std::size_t index = 0; index < count; ++index) {
        // Alpha is the fourth channel and the pixels are read as one packed run: with 4 channels,
        // pixel 2 has its alpha at byte 2 * 4 + 3 = 11.
        if (bytes[index * static_cast<std::size_t>(channels) + 3] != 0) {
            return true;
        }
    }
    return false;
}

// Only visible pixel layers of the top level are sources: one source gives
// its own pixels (mask applied), several give their composite.
std::optional<CapturedLayerPixels> capture_selected_layer_pixels(
    Document const& document, std::vector<std::uint64_t> const& ids, CommandSelection const& selection)
{
    if (ids.empty()) {
        return std::nullopt;
    }
    // These pointers lead into the document's own layers and hold only while it is unchanged, so
    // the capture that is returned keeps ids instead.
    std::vector<Layer const*> sources;
    Rect bounds;
    // Walks the document's order, not that of ids, which is what makes source_ids run from bottom
    // to top. Folders are not entered.
    for (Layer const& layer : document.layers()) {
        if (layer.kind() != LayerKind::pixel || !layer.visible()
            || std::find(ids.begin(), ids.end(), layer.id()) == ids.end()) {
            continue;
        }
        sources.push_back(&layer);
        bounds = unite_rect(bounds, layer.bounds());
    }
    if (sources.empty()) {
        return std::nullopt;
    }
    // The selection's bounds win over the layers' united bounds, and either is then cut to the
    // canvas. With no selection, a layer from x = -20 to 80 in a document 200 wide gives a rect
    // from 0 to 80.
    Rect rect = selection.bounds().value_or(bounds);
    rect = intersect_rect(rect, Rect::from_size(document.width(), document.height()));
    if (rect.empty()) {
        return std::nullopt;
    }
    CapturedLayerPixels capture;
    capture.rect = rect;
    capture.pixels = sources.size() == 1
        ? layer_pixels_in_document_rect(*sources.front(), rect, selection.empty() ? nullptr : &selection)
        : composite_pixels_in_document_rect(document, sources, rect, selection);
    if (!capture_is_visible(capture.pixels)) {
        return std::nullopt;
    }
    for (Layer const* source : sources) {
        capture.source_ids.push_back(source->id());
    }
    return capture;
}

} // namespace

// Captures first, then checks the locks and layer kinds for a cut, and only then takes the undo
// snapshot and edits. A refusal therefore returns false without adding a snapshot of its own.
bool LayerCommands::add_layer_from_selected_pixels(bool cut)
{
    if (!services_.has_active_document() || canvas() == nullptr) {
        return false;
    }
    // Committed before the selection and the pixels are read, so the capture sees the transformed
    // result.
    if (canvas()->free_transform_active()) {
        canvas()->commit_free_transform();
    }
    CommandSelection const selection = command_selection_of(*canvas());
    std::optional<CapturedLayerPixels> capture =
        capture_selected_layer_pixels(services_.document(), selected_or_active_layer_ids(), selection);
    if (!capture) {
        services_.show_status(
            cut ? tr("Nothing visible to cut to a new layer") : tr("Nothing visible to copy to a new layer"));
        return false;
    }
    // Starts as the area of the new layer and grows by what a cut clears, so one canvas update
    // covers both.
    Rect changed = capture->rect;
    if (cut) {
        Document const& doc = services_.document();
        // All sources are checked before any is cleared: with three sources and one of them
        // locked, the whole cut is refused and the other two keep their pixels.
        for (std::uint64_t id : capture->source_ids) {
            if (layer_id_locks_image_pixels(doc, id)) {
                services_.show_status(tr("Layer pixels are locked."));
                return false;
            }
        }
        for (std::uint64_t id : capture->source_ids) {
            Layer const* layer = doc.find_layer(id);
            if (layer != nullptr && (layer_is_text(*layer) || layer_is_smart_object(*layer))) {
                services_.show_status(tr("Rasterize Text and Smart Object layers before editing their pixels"));
                return false;
            }
        }
    }
    // Must come after the last refusal and before clear_rect, so that undo brings the cut pixels
    // back and removes the new layer in one step.
    services_.push_undo_snapshot(cut ? tr("Layer via cut") : tr("Layer via copy"));
    Document& doc = services_.document();
    if (cut) {
        EditOptions options = command_edit_options(*canvas());
        std::optional<Rect> const selected = selection.bounds();
        // The capture took only visible pixel layers as sources.
        for (std::uint64_t id : capture->source_ids) {
            Layer const* layer = doc.find_layer(id);
            if (layer == nullptr) {
                continue;
            }
            // The options are shared by all the sources, so this flag is set anew for each one.
            // Otherwise one layer's transparency lock would carry over to the next.
            options.lock_transparent = layer_locks_transparent_pixels(*layer);
            // Without a selection each source is cleared over its own bounds, not over the united
            // ones.
            changed = unite_rect(changed, clear_rect(doc, id, selected.value_or(layer->bounds()), options));
        }
    }
    // Read before the buffer is moved into the layer below, after which it no longer has to hold
    // its size.
    int const width = capture->pixels.width();
    int const height = capture->pixels.height();
    Layer layer(doc.allocate_layer_id(), (cut ? tr("Layer Via Cut") : tr("Layer Via Copy")).toStdString(),
        std::move(capture->pixels));
    layer.set_bounds(Rect{capture->rect.x, capture->rect.y, width, height});
    std::uint64_t const topmost_source = capture->source_ids.back();
    if (Layer const* source = std::as_const(doc).find_layer(topmost_source)) {
        layer.set_clipped(source->clipped());
    }
    // Kept because the layer is moved into the document on the next line, while its id is still
    // needed to make it active.
    std::uint64_t const id = layer.id();
    insert_layer_above(doc, std::move(layer), topmost_source);
    doc.set_active_layer(id);
    refresh_layer_list();
    refresh_layer_controls();
    canvas()->document_changed(changed_qrect(changed));
    services_.show_status(cut ? tr("Cut selection to a new layer") : tr("Copied selection to a new layer"));
    return true;
}

void LayerCommands::layer_via_copy()
{
    add_layer_from_selected_pixels(false);
}

void LayerCommands::layer_via_cut()
{
    add_layer_from_selected_pixels(true);
}

} // namespace velmor::ui
