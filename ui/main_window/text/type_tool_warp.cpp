// Warp Text on the active text layer: the dialog previews on the layer
// itself, the layer goes back as it was on every way out, and an accepted
// change is applied for good as one undo step.
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/text/warp_text_dialog.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace velmor::ui {

namespace {

// Holds the parts of a layer that a warp preview may replace. The preview works on the real layer,
// so this copy is the only way back to the unwarped state.
struct LayerWarpSnapshot {
    PixelBuffer pixels;
    Rect bounds;
    LayerMetadata metadata;
};

void put_back(Layer& layer, LayerWarpSnapshot const& snapshot)
{
    layer.set_pixels(snapshot.pixels);
    layer.set_bounds(snapshot.bounds);
    layer.metadata() = snapshot.metadata;
}

// Compares the five warp fields exactly. Accepting the dialog with its starting values therefore
// counts as no change and adds no undo step.
bool warp_changes(TextWarp const& a, TextWarp const& b)
{
    return a.style != b.style || a.orientation != b.orientation || a.bend != b.bend
        || a.horizontal_distortion != b.horizontal_distortion || a.vertical_distortion != b.vertical_distortion;
}

} // namespace

void TypeToolEditor::request_warp_text_dialog()
{
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return;
    }
    // An open editor is committed first, so the document and the layer are looked up only after
    // its text has been stored.
    commit_active_text_editor();
    Document* doc = document();
    std::optional<std::uint64_t> const id = doc != nullptr ? doc->active_layer_id() : std::nullopt;
    Layer* layer = id ? doc->find_layer(*id) : nullptr;
    if (layer == nullptr || !layer_is_text(*layer)) {
        status(WindowTexts::tr("Select a text layer to warp."));
        return;
    }
    if ((layer_effective_lock_flags(doc->layers(), *id) & layer_lock_image_pixels) != 0) {
        status(WindowTexts::tr("Layer pixels are locked."));
        return;
    }
    LayerWarpSnapshot const snapshot{layer->pixels(), layer->bounds(), layer->metadata()};
    // A layer without a warp starts from a default TextWarp. The same value later serves as the
    // base for deciding whether anything changed.
    TextWarp const initial = text_warp_from_layer(*layer).value_or(TextWarp{});
    auto apply_warp = [this](Layer& target, TextWarp const& warp) {
        return text_layers_.apply_text_warp_to_layer(target, warp);
    };
    // Each preview starts again from the snapshot, so successive settings do not pile up. The
    // document and layer are looked up by id every time because the dialog runs in between. The
    // snapshot is captured by reference, so this callback must not be called after the function
    // has returned.
    auto preview = [this, id, &snapshot, apply_warp](TextWarp const& warp) {
        Document* live = document();
        Layer* target = live != nullptr ? live->find_layer(*id) : nullptr;
        if (target == nullptr) {
            return;
        }
        put_back(*target, snapshot);
        // An identity warp is applied only if the restored layer carries a warp that has to be
        // taken off. Otherwise the restored pixels are already right and are not rendered again.
        if (!text_warp_is_identity(warp) || text_warp_from_layer(*target)) {
            apply_warp(*target, warp);
        }
        if (CanvasWidget* current = canvas()) {
            current->document_changed();
        }
        refresh_layers();
    };
    std::optional<TextWarp> const result = services_.request_text_warp
        ? services_.request_text_warp(&window_, initial, preview)
        : request_text_warp(&window_, initial, preview);
    // The earlier pointers may be stale after the dialog, so both are fetched again. The layer is
    // restored after accepting as well as cancelling, so the undo snapshot below records the
    // unwarped layer and not the last preview.
    doc = document();
    layer = doc != nullptr ? doc->find_layer(*id) : nullptr;
    if (layer != nullptr) {
        put_back(*layer, snapshot);
    }
    CanvasWidget* current = canvas();
    // Two identity warps count as no change even if some of their fields differ.
    if (result && (!text_warp_is_identity(*result) || !text_warp_is_identity(initial)) && warp_changes(*result, initial)
        && layer != nullptr) {
        // The warp is rendered on a copy first: a failed render must leave
        // neither an empty undo step nor a lost redo history behind.
        Layer warped = *layer;
        if (!apply_warp(warped, *result)) {
            status(WindowTexts::tr("Could not warp the text layer."));
        } else {
            // The snapshot is taken while the document still holds the original layer. The target
            // is then looked up again rather than reusing the pointer from before the push.
            window_services_.push_undo_snapshot(WindowTexts::tr("Warp Text"));
            doc = document();
            if (Layer* target = doc != nullptr ? doc->find_layer(*id) : nullptr) {
                *target = std::move(warped);
                status(text_warp_is_identity(*result) ? WindowTexts::tr("Removed text warp")
                                                      : WindowTexts::tr("Warped text layer"));
            } else {
                status(WindowTexts::tr("Could not warp the text layer."));
            }
        }
    } else if (result && layer == nullptr && warp_changes(*result, initial)) {
        status(WindowTexts::tr("Could not warp the text layer."));
    }
    // Reached on every outcome of the dialog, because even a cancelled one has just put the layer
    // back and the canvas must show it.
    if (current != nullptr) {
        current->document_changed();
    }
    refresh_layers();
}

} // namespace velmor::ui
