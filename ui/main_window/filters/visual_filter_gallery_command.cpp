// Filter > Visual Filters & Looks: the gallery over the active layer while
// the canvas shows the look. A pixel layer gets live renders on the preview
// pool that stop at their next progress report once a newer look arrives; a
// smart object shows the exact render of its smart-filter stack. The look is
// then applied as one undo step, or added to a smart object as editable smart
// filters, or, when it has filters without that form and the user agrees,
// applied after rasterizing the smart object. The edit lock is held until
// the apply or commit has ended.

#include "ui/main_window/filters/adjustment_workbench.h"

#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "core/palette/palette_lut.h"
#include "filters/engine/filter_registry.h"
#include "filters/smart/smart_filter_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"
#include "ui/dialogs/filters/filter_display_names.h"
#include "ui/dialogs/filters/filter_preview_pixels.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/filters/adjustment_command_support.h"
#include "ui/main_window/filters/async_pixel_preview.h"
#include "ui/main_window/filters/gallery_smart_filter_stack.h"
#include "ui/main_window/filters/progress_dialog_filter_progress.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <algorithm>
#include <stdexcept>

namespace velmor::ui {

namespace {

using GalleryPreviewState = AsyncPixelPreviewState<VisualFilterGalleryPreview>;

bool gallery_preview_renders(VisualFilterGalleryPreview const& preview)
{
    return preview.enabled && preview.recipe.has_value();
}

// What the layer shows while the gallery is open: the saved pixels or a
// render, and the way back to the saved pixels. GUI thread only.
struct GalleryCanvasShow {
    AdjustmentCommandTarget target;
    std::shared_ptr<PixelBuffer const> saved;
    Rect bounds;
    Rect shown;
    bool showing_saved = true;

    void show(PixelBuffer pixels, Rect rect)
    {
        Layer* live = target.layer();
        if (live == nullptr) {
            return;
        }
        QRect const changed = to_qrect(shown).united(to_qrect(rect));
        set_layer_pixels_with_bounds(*live, std::move(pixels), rect);
        shown = rect;
        showing_saved = false;
        target.refresh(changed);
    }

    void restore()
    {
        if (showing_saved) {
            shown = bounds;
            return;
        }
        Layer* live = target.layer();
        if (live == nullptr) {
            return;
        }
        set_layer_pixels_preserving_origin(*live, *saved, bounds);
        target.refresh(to_qrect(shown).united(to_qrect(bounds)));
        shown = bounds;
        showing_saved = true;
    }
};

// A smart object's part: where a look may become smart filters, and its
// contents before its smart filters, which the exact renders start from.
struct GallerySmartObject {
    GallerySmartFilterTarget stack_target;
    FilterRenderResult unfiltered;
};

QString gallery_command_name(FilterRecipe const& recipe, FilterRegistry const& registry)
{
    if (recipe.entries.size() == 1) {
        if (FilterDefinition const* definition = registry.find(recipe.entries.front().invocation.filter_id)) {
            return filter_display_name(*definition);
        }
    }
    return adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Visual Filter Stack"));
}

bool gallery_recipe_has_effect(FilterRecipe const& recipe)
{
    return std::any_of(recipe.entries.begin(), recipe.entries.end(),
        [](FilterRecipeEntry const& entry) { return entry.enabled && entry.opacity > 0.0; });
}

// An indexed-palette document keeps its colours: the applied pixels are
// snapped to the palette inside the selection, or everywhere without one.
void snap_gallery_pixels_to_palette(
    CanvasWidget* canvas, PixelBuffer& pixels, Rect output, QRegion const& selection)
{
    PaletteSnapContext const* context = canvas != nullptr ? canvas->palette_snap_context() : nullptr;
    if (context == nullptr || context->lut == nullptr || context->lut->colors.empty() || pixels.empty()
        || pixels.format().bit_depth != BitDepth::bits_8 || pixels.format().channels < 3) {
        return;
    }
    std::uint16_t const channels = pixels.format().channels;
    auto snap_rect = [&](QRect const& rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            std::uint8_t* row = pixels.row(y).data();
            for (int x = rect.left(); x <= rect.right(); ++x) {
                snap_pixel_to_palette(row + static_cast<std::size_t>(x) * channels, channels, *context);
            }
        }
    };
    QRect const buffer(0, 0, pixels.width(), pixels.height());
    if (selection.isEmpty()) {
        snap_rect(buffer);
        return;
    }
    QRegion const inside = selection.intersected(to_qrect(output)).translated(-output.x, -output.y);
    for (QRect const& rect : inside) {
        QRect const clipped = rect.intersected(buffer);
        if (!clipped.isEmpty()) {
            snap_rect(clipped);
        }
    }
}

} // namespace

void AdjustmentWorkbench::visual_filter_gallery()
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    CanvasWidget* const canvas = target.canvas();
    if (canvas == nullptr || services_.registry == nullptr) {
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
    if (layer == nullptr) {
        return;
    }
    if (!editable_rgb8_layer(layer)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Select an editable RGB pixel layer")));
        return;
    }
    Document& document = *target.document();
    bool const smart = layer_is_smart_object(*layer);
    if (smart) {
        std::string const reason = smart_object_lock_reason(*layer);
        SmartFilterStack const* stack = layer->smart_filter_stack();
        if ((!reason.empty() && reason != smart_object_linked_lock_reason) || (stack != nullptr && stack->unsupported != 0)) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "This Smart Object can only preserve its imported filters")));
            return;
        }
        if (smart_filter_document_too_large(document.width(), document.height())) {
            target.show_status(
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Editable Smart Filters currently support documents up to 64 megapixels")));
            return;
        }
    }
    if (layer_id_locks_image_pixels(document, target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Layer pixels are locked.")));
        return;
    }
    if (layer_id_hidden(document, target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "The layer is hidden. Show it to edit it.")));
        return;
    }

    auto show = std::make_shared<GalleryCanvasShow>();
    show->target = target;
    show->bounds = layer->bounds();
    show->shown = show->bounds;
    show->saved = std::make_shared<PixelBuffer const>(layer->pixels());
    QRegion const selection = canvas->selected_document_region();
    auto const registry = std::make_shared<FilterRegistry const>(*services_.registry);
    RgbColor const foreground = rgb_color_from_qcolor(canvas->primary_color());
    RgbColor const background = rgb_color_from_qcolor(canvas->secondary_color());

    std::shared_ptr<GallerySmartObject const> smart_object;
    if (smart) {
        std::optional<FilterRenderResult> unfiltered = services_.render_unfiltered_smart_object
            ? services_.render_unfiltered_smart_object(target.session_id, target.layer_id)
            : std::nullopt;
        if (!unfiltered) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Could not render this Smart Object")));
            return;
        }
        auto prepared = std::make_shared<GallerySmartObject>();
        if (SmartFilterStack const* stack = layer->smart_filter_stack()) {
            prepared->stack_target.existing = *stack;
        }
        prepared->stack_target.document_rect = Rect::from_size(document.width(), document.height());
        prepared->stack_target.has_selection = canvas->has_selection();
        if (prepared->stack_target.has_selection) {
            prepared->stack_target.selection_mask = canvas->selection_as_grayscale();
        } else {
            prepared->stack_target.selection_mask = PixelBuffer(document.width(), document.height(), PixelFormat::gray8());
            prepared->stack_target.selection_mask.clear(255);
        }
        prepared->unfiltered = std::move(*unfiltered);
        smart_object = std::move(prepared);
    }

    // Live renders of a plain layer. A restore (no look, or the canvas
    // preview off) and the gallery's close raise the generation too, so a
    // running render stops at its next progress report.
    auto state = std::make_shared<GalleryPreviewState>();
    state->start = [this, state_weak = std::weak_ptr<GalleryPreviewState>(state), show, selection, registry](
                       VisualFilterGalleryPreview const& request) {
        auto state = state_weak.lock();
        if (!state) {
            return;
        }
        if (!gallery_preview_renders(request)) {
            state->pending.reset();
            ++state->generation;
            show->restore();
            return;
        }
        state->busy = true;
        std::uint64_t const generation = ++state->generation;
        try {
            run_pixel_preview_worker<FilterRenderResult>(
                pool_, this,
                [saved = show->saved, bounds = show->bounds, selection, registry, recipe = *request.recipe,
                    stops = stale_async_pixel_preview_stops<VisualFilterGalleryPreview>(state, generation)] {
                    FilterRenderResult result;
                    result.bounds = bounds;
                    result.pixels =
                        build_filter_preview_pixels(*saved, selection, bounds, *registry, recipe, &stops, &result.bounds);
                    return result;
                },
                [state, generation, show](std::optional<FilterRenderResult> result, QString const& error) {
                    state->busy = false;
                    if (async_pixel_preview_current(*state, generation)) {
                        if (!error.isEmpty()) {
                            show->target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter preview failed: %1")).arg(error));
                        } else if (result) {
                            show->show(std::move(result->pixels), result->bounds);
                        }
                    }
                    start_pending_async_pixel_preview(*state);
                });
        } catch (std::exception const& failure) {
            state->busy = false;
            show->target.show_status(
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter preview failed: %1")).arg(QString::fromUtf8(failure.what())));
        }
    };
    VisualFilterGalleryLivePreview const live = [state, smart_object, registry](VisualFilterGalleryPreview const& preview) {
        VisualFilterGalleryPreview request = preview;
        if (smart_object && gallery_preview_renders(preview)) {
            if (gallery_smart_filter_stack(smart_object->stack_target, *preview.recipe, *registry)) {
                return; // the exact preview shows the stack as it will be
            }
            // Filters without a smart-filter form: the layer keeps its own
            // pixels until the user decides whether to rasterize.
            request.enabled = false;
        }
        request_async_pixel_preview(*state, request, gallery_preview_renders(request));
    };
    VisualFilterGalleryExactRenderer exact_renderer;
    VisualFilterGalleryExactPreviewCallback exact_preview;
    if (smart_object) {
        // Called on the gallery's workers: reads only its own copies.
        exact_renderer = [smart_object, registry](FilterRecipe const& recipe,
                             FilterProgress const* progress) -> std::optional<FilterRenderResult> {
            std::optional<SmartFilterStack> const stack =
                gallery_smart_filter_stack(smart_object->stack_target, recipe, *registry);
            if (!stack) {
                return std::nullopt;
            }
            return render_smart_filter_stack(smart_object->unfiltered.pixels, smart_object->unfiltered.bounds,
                smart_object->stack_target.document_rect, *stack, progress);
        };
        exact_preview = [show](VisualFilterGalleryExactPreview const& preview) {
            if (preview.enabled && preview.result) {
                show->show(preview.result->pixels, preview.result->bounds);
            } else {
                show->restore();
            }
        };
    }

    // Held until the look is written: the final render processes events,
    // and nothing else may change the document meanwhile.
    std::shared_ptr<void> edit_lock = services_.lock_edits ? services_.lock_edits() : nullptr;
    QString name = adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Visual Filter Stack"));
    auto end_previews = [state, show] {
        close_async_pixel_preview(*state);
        show->restore();
    };
    try {
        VisualFilterGalleryResult const result = request_visual_filter_gallery(&window_, *show->saved, show->bounds,
            selection, *services_.registry, foreground, background, live, nullptr, exact_renderer, exact_preview);
        end_previews();
        if (result.outcome == VisualFilterGalleryOutcome::Cancelled) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled Visual Filters & Looks")));
            return;
        }
        if (result.outcome == VisualFilterGalleryOutcome::NoEffects || !result.recipe) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "No visual filter applied")));
            return;
        }
        FilterRecipe const& recipe = *result.recipe;
        if (!services_.registry->supports(recipe)) {
            throw std::invalid_argument("Unsupported visual filter recipe");
        }
        if (!gallery_recipe_has_effect(recipe)) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "No visual filter applied")));
            return;
        }
        name = gallery_command_name(recipe, *services_.registry);

        if (smart_object) {
            if (std::optional<SmartFilterStack> stack =
                    gallery_smart_filter_stack(smart_object->stack_target, recipe, *services_.registry)) {
                std::vector<std::optional<std::size_t>> origins =
                    gallery_smart_filter_origins(smart_object->stack_target, *stack);
                bool const committed = services_.commit_smart_filter_stack
                    && services_.commit_smart_filter_stack(target.session_id, target.layer_id, std::move(*stack),
                        std::move(origins), adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Add Smart Filter Stack")),
                        adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Added %1 as editable Smart Filters")).arg(name));
                if (!committed) {
                    target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "This Smart Filter descriptor cannot be edited safely")));
                }
                return;
            }
            QMessageBox::StandardButton const answer = show_warning_message(&window_,
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Rasterize Smart Object?")),
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "This Look includes effects without an editable Photoshop Smart Filter "
                                        "mapping. Rasterize the Smart Object and apply the complete Look "
                                        "destructively?")),
                QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel,
                QStringLiteral("filterGalleryRasterizeMessageBox"));
            if (answer != QMessageBox::Yes) {
                target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled Visual Filters & Looks")));
                return;
            }
        }

        ProcessingOperationScope const processing(target.canvas());
        std::unique_ptr<QProgressDialog> progress_dialog =
            make_apply_progress_dialog(window_, name, QStringLiteral("filterGalleryProgressDialog"));
        FilterProgress const progress = progress_dialog_filter_progress(
            *progress_dialog,
            [name](QString const& stage) { return adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applying %1...\n%2")).arg(name, stage); },
            QEventLoop::AllEvents, [&processing] { processing.tick(); });
        Rect output = show->bounds;
        PixelBuffer pixels = build_filter_preview_pixels(
            *show->saved, selection, show->bounds, *services_.registry, recipe, &progress, &output);
        snap_gallery_pixels_to_palette(target.canvas(), pixels, output, selection);
        progress_dialog->setValue(100);
        progress_dialog.reset();
        if (output == show->bounds && pixel_buffers_equal(pixels, *show->saved)) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "%1 made no changes")).arg(name));
            return;
        }
        if (target.layer() == nullptr) {
            return;
        }
        if (services_.push_undo_snapshot) {
            services_.push_undo_snapshot(target.session_id, adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter: %1")).arg(name));
        }
        if (Layer* live_layer = target.layer()) {
            if (smart) {
                strip_layer_smart_object_data(*target.document(), *live_layer);
            }
            set_layer_pixels_with_bounds(*live_layer, std::move(pixels), output);
            if (smart && services_.refresh_layer_panels) {
                services_.refresh_layer_panels();
            }
            target.refresh(to_qrect(show->bounds).united(to_qrect(output)));
            target.show_status(smart ? adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Rasterized Smart Object and applied %1")).arg(name)
                                     : adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applied %1")).arg(name));
        }
    } catch (FilterCancelled const&) {
        end_previews();
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
    } catch (std::exception const& failure) {
        end_previews();
        edit_lock.reset();
        show_critical_message(&window_, adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter failed")), QString::fromUtf8(failure.what()),
            QStringLiteral("filterFailedMessageBox"));
    }
}

} // namespace velmor::ui
