// Filter > <filter>: the filter's settings dialog while the layer shows the
// filtered pixels, rendered on the preview pool; after OK the final render
// under a cancellable progress dialog as one undo step "Filter: <name>".

#include "ui/main_window/filters/adjustment_workbench.h"

#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "filters/engine/filter_registry.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"
#include "ui/dialogs/filters/filter_display_names.h"
#include "ui/dialogs/filters/filter_preview_pixels.h"
#include "ui/dialogs/filters/filter_settings_dialog.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/filters/adjustment_command_support.h"
#include "ui/main_window/filters/async_pixel_preview.h"
#include "ui/main_window/filters/progress_dialog_filter_progress.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <stdexcept>

namespace velmor::ui {

namespace {

using FilterPreviewState = AsyncPixelPreviewState<FilterPreviewSettings>;

// Everything a preview or the final render reads, fixed when the dialog opens.
struct FilterRenderInputs {
    std::shared_ptr<PixelBuffer const> saved;
    QRegion selection;
    Rect bounds;
    // Locked transparency: the filter changes colours only, inside the layer.
    bool keep_alpha = false;
};

FilterRenderResult render_filter_pixels(
    FilterRenderInputs const& inputs, FilterRegistry const& registry, FilterPreviewSettings const& request,
    FilterProgress const* progress)
{
    FilterRenderResult result;
    result.pixels = build_filter_preview_pixels(
        *inputs.saved, inputs.selection, inputs.bounds, registry, request, progress, &result.bounds);
    if (!inputs.keep_alpha || inputs.saved->format().channels < 4 || result.pixels.format() != inputs.saved->format()) {
        return result;
    }
    if (!(result.bounds == inputs.bounds)) {
        result.pixels = copy_pixel_rect(result.pixels, inputs.bounds.x - result.bounds.x,
            inputs.bounds.y - result.bounds.y, inputs.bounds.width, inputs.bounds.height);
        result.bounds = inputs.bounds;
    }
    int const channels = result.pixels.format().channels;
    for (int y = 0; y < result.pixels.height(); ++y) {
        std::uint8_t const* from = inputs.saved->row(y).data();
        std::uint8_t* to = result.pixels.row(y).data();
        for (int x = 0; x < result.pixels.width(); ++x) {
            to[x * channels + 3] = from[x * channels + 3];
        }
    }
    return result;
}

std::optional<SmartFilterKind> smart_filter_kind_for(QString const& filter_id)
{
    static std::pair<char const*, SmartFilterKind> const kinds[] = {
        {"velmor.filters.gaussian_blur", SmartFilterKind::gaussian_blur},
        {"velmor.filters.high_pass", SmartFilterKind::high_pass},
        {"velmor.filters.median", SmartFilterKind::median},
        {"velmor.filters.dust_and_scratches", SmartFilterKind::dust_and_scratches},
        {"velmor.filters.surface_blur", SmartFilterKind::surface_blur}};
    for (auto const& [id, kind] : kinds) {
        if (filter_id == QLatin1String(id)) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace

void AdjustmentWorkbench::apply_filter(QString const& filter_id)
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    CanvasWidget* const canvas = target.canvas();
    if (canvas == nullptr) {
        return;
    }
    if (services_.edits_locked && services_.edits_locked()) {
        services_.show_edit_lock_message();
        return;
    }
    if (canvas->quick_mask_active()) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filters are unavailable in Quick Mask mode")));
        return;
    }
    LayerEditTarget const edit_target = canvas->layer_edit_target();
    if (edit_target == LayerEditTarget::DocumentChannel || is_component_target(edit_target)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filters are unavailable while viewing a document channel")));
        return;
    }
    Layer* layer = target.layer();
    if (!editable_rgb8_layer(layer)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Select an editable RGB pixel layer")));
        return;
    }
    Document& document = *target.document();
    if (layer_id_locks_image_pixels(document, target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Layer pixels are locked.")));
        return;
    }
    if (layer_id_hidden(document, target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "The layer is hidden. Show it to edit it.")));
        return;
    }
    if (layer_is_smart_object(*layer)) {
        std::string const reason = smart_object_lock_reason(*layer);
        SmartFilterStack const* stack = layer->smart_filter_stack();
        if ((!reason.empty() && reason != "external") || (stack != nullptr && stack->unsupported != 0)) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "This Smart Object can only preserve its imported filters")));
        } else if (std::optional<SmartFilterKind> const kind = smart_filter_kind_for(filter_id)) {
            if (services_.add_editable_smart_filter) {
                services_.add_editable_smart_filter(target.layer_id, *kind);
            }
        } else {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Only Gaussian Blur, High Pass, Median, Dust & Scratches, "
                                                       "and Surface Blur are currently editable as Smart Filters")));
        }
        return;
    }

    QString name = filter_id;
    FilterRenderInputs inputs;
    inputs.bounds = layer->bounds();
    auto shown = std::make_shared<Rect>(inputs.bounds);
    // The saved pixels go back on the layer whenever it must show them.
    auto restore_saved = [target, shown, &inputs] {
        if (Layer* live = target.layer()) {
            set_layer_pixels_preserving_origin(*live, *inputs.saved, inputs.bounds);
            target.refresh(to_qrect(*shown).united(to_qrect(inputs.bounds)));
            *shown = inputs.bounds;
        }
    };
    std::shared_ptr<void> edit_lock;
    try {
        FilterDefinition const* definition =
            services_.registry != nullptr ? services_.registry->find(filter_id.toStdString()) : nullptr;
        if (definition == nullptr) {
            throw std::invalid_argument("Unknown filter identifier");
        }
        name = filter_display_name(*definition);
        FilterDialogSpec const spec = filter_dialog_spec_for(*definition);
        inputs.selection = canvas->selected_document_region();
        inputs.saved = std::make_shared<PixelBuffer const>(layer->pixels());
        inputs.keep_alpha = layer_effectively_locks_transparent_pixels(document.layers(), target.layer_id);
        FilterInvocation const initial = services_.registry->default_invocation(definition->id,
            rgb_color_from_qcolor(canvas->primary_color()), rgb_color_from_qcolor(canvas->secondary_color()));
        auto registry = std::make_shared<FilterRegistry const>(*services_.registry);
        auto state = std::make_shared<FilterPreviewState>();
        state->start = [this, target, state_weak = std::weak_ptr<FilterPreviewState>(state), shown, inputs, registry,
                           restore_saved](FilterPreviewSettings const& request) {
            auto state = state_weak.lock();
            if (!state) {
                return;
            }
            if (!request.preview) {
                state->pending.reset();
                ++state->generation;
                restore_saved();
                return;
            }
            state->busy = true;
            std::uint64_t const generation = ++state->generation;
            try {
                run_pixel_preview_worker<FilterRenderResult>(
                    pool_, this,
                    [inputs, registry, request,
                        stops = stale_async_pixel_preview_stops<FilterPreviewSettings>(state, generation)] {
                        return render_filter_pixels(inputs, *registry, request, &stops);
                    },
                    [state, generation, target, shown](std::optional<FilterRenderResult> result, QString error) {
                        state->busy = false;
                        if (async_pixel_preview_current(*state, generation)) {
                            if (!error.isEmpty()) {
                                target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter preview failed: %1")).arg(error));
                            } else if (Layer* live = target.layer(); live != nullptr && result) {
                                QRect const changed = to_qrect(*shown).united(to_qrect(result->bounds));
                                *shown = result->bounds;
                                set_layer_pixels_with_bounds(*live, std::move(result->pixels), result->bounds);
                                target.refresh(changed);
                            }
                        }
                        start_pending_async_pixel_preview(*state);
                    });
            } catch (std::exception const& failure) {
                state->busy = false;
                target.show_status(
                    adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter preview failed: %1")).arg(QString::fromUtf8(failure.what())));
            }
        };
        // The lock is held until the result is written: the final render
        // processes events, and nothing else may change the document then.
        edit_lock = services_.lock_edits ? services_.lock_edits() : nullptr;
        std::optional<FilterInvocation> const chosen = request_filter_settings(
            &window_, spec,
            [state](FilterPreviewSettings settings) {
                request_async_pixel_preview(*state, settings, settings.preview);
            },
            initial, [state] { return async_pixel_preview_rendering(*state); });
        close_async_pixel_preview(*state);
        if (target.layer() == nullptr) {
            return;
        }
        restore_saved();
        if (!chosen) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
            return;
        }

        ProcessingOperationScope const processing(target.canvas());
        std::unique_ptr<QProgressDialog> progress_dialog =
            make_apply_progress_dialog(window_, name, QStringLiteral("filterProgressDialog"));
        FilterProgress const progress = progress_dialog_filter_progress(
            *progress_dialog,
            [name](QString const& stage) { return adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applying %1...\n%2")).arg(name, stage); },
            QEventLoop::AllEvents, [&processing] { processing.tick(); });
        FilterRenderResult result =
            render_filter_pixels(inputs, *services_.registry, FilterPreviewSettings{true, *chosen}, &progress);
        progress_dialog->setValue(100);
        progress_dialog.reset();
        if (result.bounds == inputs.bounds && pixel_buffers_equal(result.pixels, *inputs.saved)) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "%1 made no changes")).arg(name));
            return;
        }
        if (target.layer() == nullptr) {
            return;
        }
        if (services_.push_undo_snapshot) {
            services_.push_undo_snapshot(target.session_id, adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter: %1")).arg(name));
        }
        if (Layer* live = target.layer()) {
            QRect const changed = to_qrect(*shown).united(to_qrect(result.bounds));
            set_layer_pixels_with_bounds(*live, std::move(result.pixels), result.bounds);
            *shown = result.bounds;
            target.refresh(changed);
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applied %1")).arg(name));
        }
    } catch (FilterCancelled const&) {
        if (inputs.saved) {
            restore_saved();
        }
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
    } catch (std::exception const& failure) {
        if (Layer* live = target.layer()) {
            target.refresh(to_qrect(live->bounds()));
        }
        edit_lock.reset();
        show_critical_message(&window_, adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter failed")), QString::fromUtf8(failure.what()),
            QStringLiteral("filterFailedMessageBox"));
    }
}

} // namespace velmor::ui
