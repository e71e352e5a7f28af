// Applying a registered filter to the active layer. The settings dialogs
// with their previews are not built yet, so a filter runs at its defaults.

#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/dialogs/filters/filter_display_names.h"

#include <QStatusBar>

namespace velmor::ui {

void MainWindow::apply_filter(QString const& filter_id)
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    if (canvas_->quick_mask_active()) {
        statusBar()->showMessage(tr("Filters are unavailable in Quick Mask mode"));
        return;
    }
    LayerEditTarget const target = canvas_->layer_edit_target();
    if (target == LayerEditTarget::DocumentChannel || is_component_target(target)) {
        statusBar()->showMessage(tr("Filters are unavailable while viewing a document channel"));
        return;
    }
    FilterDefinition const* definition = filters_.find(filter_id.toStdString());
    if (definition == nullptr) {
        return;
    }
    Document& current = document();
    Layer* layer = current.active_layer_id() ? current.find_layer(*current.active_layer_id()) : nullptr;
    bool const editable = layer != nullptr && layer->kind() == LayerKind::pixel && !layer_is_text(*layer)
        && layer->pixels().format().bit_depth == BitDepth::bits_8 && layer->pixels().format().channels > 2;
    if (!editable) {
        statusBar()->showMessage(tr("Select an editable RGB pixel layer"));
        return;
    }
    if (layer_effectively_locks_image_pixels(current.layers(), layer->id())) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    }
    QString const name = filter_display_name(*definition);
    // The filter works on a copy: a failure leaves the layer and the
    // history as they were.
    PixelBuffer filtered = layer->pixels();
    filters_.apply(definition->id, filtered);
    if (filtered.format().channels >= 4 && layer_effectively_locks_transparent_pixels(current.layers(), layer->id())) {
        // Locked transparency: the filter changes the colours only.
        PixelBuffer const& original = layer->pixels();
        int const channels = filtered.format().channels;
        for (int y = 0; y < filtered.height(); ++y) {
            std::uint8_t const* from = original.row(y).data();
            std::uint8_t* to = filtered.row(y).data();
            for (int x = 0; x < filtered.width(); ++x) {
                to[x * channels + 3] = from[x * channels + 3];
            }
        }
    }
    push_undo_snapshot(tr("Filter: %1").arg(name));
    layer = current.find_layer(*current.active_layer_id());
    layer->pixels() = std::move(filtered);
    canvas_->document_changed(to_qrect(layer->bounds()));
    statusBar()->showMessage(tr("Applied %1").arg(name));
}

} // namespace velmor::ui
