// Layer > Edit Adjustment: the adjustment's dialog over the layer's own
// settings, rewritten in place while the dialog is open (the compositor
// shows them at once), then one undo step "Edit <name> adjustment".

#include "ui/main_window/filters/adjustment_workbench.h"

#include "core/adjust/adjustment_layer.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"
#include "ui/dialogs/adjustments/curves_dialog.h"
#include "ui/dialogs/adjustments/levels_dialog.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/filters/adjustment_command_support.h"
#include "ui/main_window/filters/adjustment_layer_preview.h"
#include "ui/shell/helpers/layer_predicates.h"

#include <algorithm>

namespace velmor::ui {

namespace {

// Erases the layer and everything above it, at every enclosing level; the
// groups that hold it stay with the layers below.
bool truncate_layers_from(std::vector<Layer>& layers, unsigned long long id)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index].id() == id) {
            layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(index), layers.end());
            return true;
        }
        if (truncate_layers_from(layers[index].children(), id)) {
            layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(index) + 1, layers.end());
            return true;
        }
    }
    return false;
}

CurvesHistograms curves_histograms_below_layer(Document const& document, unsigned long long id)
{
    Document below = document;
    if (truncate_layers_from(below.layers(), id)) {
        return document_curves_histograms(below);
    }
    return document_curves_histograms(document);
}

} // namespace

void AdjustmentWorkbench::edit_active_adjustment_layer()
{
    if (services_.edits_locked && services_.edits_locked()) {
        services_.show_edit_lock_message();
        return;
    }
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    Layer* layer = target.layer();
    if (layer == nullptr || layer->kind() != LayerKind::adjustment) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Select an adjustment layer to edit its settings")));
        return;
    }
    if (layer_id_locks_image_pixels(*target.document(), target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Layer pixels are locked.")));
        return;
    }
    std::optional<AdjustmentSettings> const stored = adjustment_settings_from_layer(*layer);
    if (!stored) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "This adjustment layer has no editable settings")));
        return;
    }
    AdjustmentSettings const saved_settings = *stored;
    Layer const saved_layer = *layer;
    auto show_change = [this, target] {
        target.refresh_whole_document();
        if (target.canvas() != nullptr && services_.refresh_layer_thumbnails) {
            services_.refresh_layer_thumbnails();
        }
    };
    auto live = [target, &saved_layer, show_change](bool preview, AdjustmentSettings const& settings) {
        Layer* edited = target.layer();
        if (edited == nullptr) {
            return;
        }
        if (preview) {
            configure_adjustment_layer(*edited, settings);
        } else {
            *edited = saved_layer;
        }
        show_change();
    };
    std::optional<AdjustmentSettings> result;
    {
        std::shared_ptr<void> const lock = services_.lock_edits ? services_.lock_edits() : nullptr;
        AdjustmentSettings replaced = saved_settings;
        switch (saved_settings.kind) {
        case AdjustmentKind::levels:
            if (auto chosen = request_levels_settings(
                    &window_,
                    [&](bool preview, LevelsAdjustment const& levels) {
                        replaced.levels = normalized_levels(levels);
                        live(preview, replaced);
                    },
                    saved_settings.levels, nullptr)) {
                replaced.levels = normalized_levels(*chosen);
                result = replaced;
            }
            break;
        case AdjustmentKind::curves: {
            bool const clipped = saved_layer.clipped();
            CurvesHistograms const histograms =
                clipped ? CurvesHistograms{} : curves_histograms_below_layer(*target.document(), target.layer_id);
            CurvesDialogHooks hooks = curves_canvas_hooks(target.canvas(), [target](QPoint point) -> QColor {
                Document const* document = target.document();
                return document != nullptr ? sample_document_below_layer(*document, target.layer_id, point) : QColor();
            });
            if (clipped) {
                hooks.begin_sampling = nullptr;
            }
            if (auto chosen = request_curves_settings(
                    &window_,
                    [&](bool preview, CurvesAdjustment const& curves) {
                        replaced.curves = curves;
                        live(preview, replaced);
                    },
                    saved_settings.curves, histograms, hooks)) {
                replaced.curves = *chosen;
                result = replaced;
            }
            break;
        }
        case AdjustmentKind::hue_saturation:
            if (auto chosen = request_hue_saturation_settings(
                    &window_,
                    [&](bool preview, HueSaturationSettings const& values) {
                        replaced.hue_saturation = to_hue_saturation_adjustment(values);
                        live(preview, replaced);
                    },
                    to_hue_saturation_settings(saved_settings.hue_saturation))) {
                replaced.hue_saturation = to_hue_saturation_adjustment(*chosen);
                result = replaced;
            }
            break;
        case AdjustmentKind::color_balance:
            if (auto chosen = request_color_balance_settings(
                    &window_,
                    [&](bool preview, ColorBalanceSettings const& values) {
                        AdjustmentSettings const balance = color_balance_adjustment_settings(values);
                        replaced.cyan_red = balance.cyan_red;
                        replaced.magenta_green = balance.magenta_green;
                        replaced.yellow_blue = balance.yellow_blue;
                        live(preview, replaced);
                    },
                    ColorBalanceSettings{saved_settings.cyan_red, saved_settings.magenta_green,
                        saved_settings.yellow_blue})) {
                AdjustmentSettings const balance = color_balance_adjustment_settings(*chosen);
                replaced.cyan_red = balance.cyan_red;
                replaced.magenta_green = balance.magenta_green;
                replaced.yellow_blue = balance.yellow_blue;
                result = replaced;
            }
            break;
        }
        if (Layer* edited = target.layer()) {
            *edited = saved_layer;
            show_change();
        }
    }
    if (!result) {
        if (services_.refresh_layer_panels) {
            services_.refresh_layer_panels();
        }
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled adjustment edit")));
        return;
    }
    bool const unchanged_curves = saved_settings.kind == AdjustmentKind::curves
        && result->curves == saved_settings.curves;
    if (!unchanged_curves) {
        if (services_.push_undo_snapshot) {
            services_.push_undo_snapshot(target.session_id,
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Edit %1 adjustment")).arg(localized_adjustment_display_name(saved_settings.kind)));
        }
        if (Layer* edited = target.layer()) {
            configure_adjustment_layer(*edited, *result);
            show_change();
        }
    }
    if (services_.refresh_layer_panels) {
        services_.refresh_layer_panels();
    }
    target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Updated adjustment layer")));
}

} // namespace velmor::ui
