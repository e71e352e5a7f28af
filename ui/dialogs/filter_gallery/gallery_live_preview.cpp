#include "ui/dialogs/filter_gallery/gallery_context.h"

#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"
#include "ui/dialogs/preview/zoomable_image_preview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct LivePreviewText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// What a worker needs, all copies: the proxy shares its bytes, the registry
// is the dialog's private copy.
struct GalleryLiveRenderJob {
    std::shared_ptr<GalleryProxyPreviewState> state;
    std::shared_ptr<FilterRegistry const> registry;
    GalleryProxyImage proxy;
    Rect source_rect;
    VisualFilterGalleryExactRenderer exact_renderer;
    GalleryProxyPreviewState::Work work;
    std::shared_ptr<GalleryRenderCells> cells;
};

// The proxy unchanged, with the full rectangle entering every entry.
GalleryProxyRender unfiltered_proxy_render(GalleryProxyImage const& proxy, std::size_t entries)
{
    GalleryProxyRender render;
    Rect const full = Rect::from_size(proxy.pixels.width(), proxy.pixels.height());
    render.image = qimage_from_pixels(proxy.pixels);
    render.bounds = full;
    render.entry_bounds.assign(entries, full);
    return render;
}

GalleryProxyRender render_live_proxy(GalleryLiveRenderJob const& job, FilterProgress const& progress)
{
    FilterRecipe const& recipe = job.work.recipe;
    if (job.exact_renderer) {
        if (std::optional<FilterRenderResult> exact = job.exact_renderer(recipe, &progress)) {
            auto shared = std::make_shared<FilterRenderResult const>(std::move(*exact));
            return map_exact_result_to_proxy(shared, job.source_rect, job.proxy);
        }
    }
    if (!progress(0, 1, FilterProgressStage::filtering)) {
        throw FilterCancelled();
    }
    GalleryProxyImage const& proxy = job.proxy;
    if (proxy.pixels.empty() || recipe.entries.empty() || (proxy.has_region && proxy.region.isEmpty())) {
        return unfiltered_proxy_render(proxy, recipe.entries.size());
    }
    std::optional<FilterRecipe> const scaled = job.registry->scale(recipe, proxy.scale);
    if (!scaled) {
        return unfiltered_proxy_render(proxy, recipe.entries.size());
    }
    Rect const full = Rect::from_size(proxy.pixels.width(), proxy.pixels.height());
    GalleryProxyRender render;
    if (proxy.has_region) {
        // Filtered at the proxy's own size and confined to the selection.
        PixelBuffer pixels = proxy.pixels;
        job.registry->apply(*scaled, pixels, &progress);
        restore_pixels_outside_region(pixels, proxy.pixels, proxy.region, full);
        render.image = qimage_from_pixels(pixels);
        render.bounds = full;
        render.entry_bounds.assign(recipe.entries.size(), full);
        return render;
    }
    FilterRecipeRenderTrace trace;
    FilterRenderResult const result = job.registry->render(*scaled, proxy.pixels, full, true, &progress, &trace);
    render.image = qimage_from_pixels(result.pixels);
    render.bounds = result.bounds;
    render.entry_bounds = trace.input_bounds;
    return render;
}

void finish_proxy_render(GalleryLiveRenderJob const& job)
{
    GalleryProxyPreviewState& state = *job.state;
    state.running = false;
    bool const current = !state.cancelled && job.work.generation == state.generation.load(std::memory_order_acquire)
        && !job.cells->cancelled;
    if (current) {
        if (!job.cells->error.isEmpty()) {
            if (state.on_status) {
                state.on_status(job.cells->error);
            }
        } else if (state.on_result) {
            state.on_result(job.cells->render, job.work.recipe, job.work.effect_uids, job.work.filter_id);
        }
    }
    if (!state.cancelled && state.pending && state.start) {
        GalleryProxyPreviewState::Work next = std::move(*state.pending);
        state.pending.reset();
        state.start(std::move(next));
    }
}

void start_proxy_render(VisualFilterGalleryContext& context, GalleryProxyPreviewState::Work work)
{
    context.preview_state->running = true;
    GalleryLiveRenderJob job{context.preview_state, context.worker_registry, context.live_proxy, context.source_rect,
        context.exact_renderer, std::move(work), std::make_shared<GalleryRenderCells>()};
    auto shared_job = std::make_shared<GalleryLiveRenderJob const>(std::move(job));
    start_gallery_worker(
        [shared_job] {
            GalleryLiveRenderJob const& job = *shared_job;
            std::uint64_t const generation = job.work.generation;
            auto const state = job.state;
            FilterProgress const progress = [state, generation](int, int, FilterProgressStage) {
                return state->generation.load(std::memory_order_acquire) == generation;
            };
            try {
                job.cells->render = render_live_proxy(job, progress);
            } catch (FilterCancelled const&) {
                job.cells->cancelled = true;
            } catch (std::exception const& error) {
                job.cells->error = QString::fromUtf8(error.what());
            }
        },
        [shared_job] { finish_proxy_render(*shared_job); });
}

void show_proxy_render(VisualFilterGalleryContext& context, GalleryProxyRender const& render,
    FilterRecipe const& recipe, std::vector<std::uint64_t> const& uids, std::string const& filter_id)
{
    context.preview->set_image(render.image);
    context.preview->setProperty("filterGalleryRenderedFilterId", QString::fromStdString(filter_id));
    context.preview->setProperty("filterGalleryExactPreview", render.exact != nullptr);
    if (render.exact) {
        context.latest_exact = VisualFilterGalleryExactPreview{context.canvas_check->isChecked(), recipe, render.exact};
    } else {
        context.latest_exact.reset();
    }
    context.preview_rect = render.bounds;
    context.effect_input_rects.clear();
    for (std::size_t i = 0; i < std::min(uids.size(), render.entry_bounds.size()); ++i) {
        context.effect_input_rects.emplace(uids[i], render.entry_bounds[i]);
    }
    refresh_spatial_overlays(context);
    context.status->setText(LivePreviewText::tr("Ready"));
    if (context.exact_preview && context.latest_exact) {
        context.latest_exact->enabled = context.canvas_check->isChecked();
        context.exact_preview(*context.latest_exact);
    }
}

} // namespace

void install_gallery_live_preview(VisualFilterGalleryContext& context)
{
    VisualFilterGalleryContext* owner = &context;
    context.preview_state = std::make_shared<GalleryProxyPreviewState>();
    watch_gallery_workers_at_quit(context.preview_state);
    context.preview_state->start = [owner](GalleryProxyPreviewState::Work work) {
        start_proxy_render(*owner, std::move(work));
    };
    context.preview_state->on_result = [owner](GalleryProxyRender render, FilterRecipe recipe,
                                           std::vector<std::uint64_t> uids, std::string filter_id) {
        show_proxy_render(*owner, render, recipe, uids, filter_id);
    };
    // A failed render keeps the previous picture, and says so instead of
    // reporting "Ready" beside a picture of another stack.
    context.preview_state->on_status
        = [owner](QString error) { owner->status->setText(LivePreviewText::tr("Preview failed: %1").arg(error)); };
}

void invalidate_live_preview(VisualFilterGalleryContext& context)
{
    GalleryProxyPreviewState& state = *context.preview_state;
    if (!state.cancelled) {
        state.generation.fetch_add(1, std::memory_order_acq_rel);
        state.pending.reset();
    }
}

void request_proxy_render(VisualFilterGalleryContext& context)
{
    FilterRecipe recipe = gallery_stack_recipe(context);
    GalleryAppliedEffect const* selected = gallery_selected_effect(context);
    GalleryProxyPreviewState& state = *context.preview_state;
    if (!context.stack.empty() && selected != nullptr) {
        context.status->setText(LivePreviewText::tr("Rendering preview..."));
        std::vector<std::uint64_t> uids;
        for (GalleryAppliedEffect const& effect : context.stack) {
            uids.push_back(effect.uid);
        }
        if (!state.cancelled && state.start) {
            std::uint64_t const generation = state.generation.fetch_add(1, std::memory_order_acq_rel) + 1;
            GalleryProxyPreviewState::Work work{generation, std::move(recipe), std::move(uids),
                selected->entry.invocation.filter_id};
            if (state.running) {
                state.pending = std::move(work);
            } else {
                state.start(std::move(work));
            }
        }
        return;
    }
    invalidate_live_preview(context);
    context.latest_exact.reset();
    context.preview->set_image(context.live_image);
    context.preview->setProperty("filterGalleryRenderedFilterId", QString());
    context.preview->setProperty("filterGalleryExactPreview", false);
    context.preview_rect = Rect::from_size(context.live_proxy.pixels.width(), context.live_proxy.pixels.height());
    context.effect_input_rects.clear();
    refresh_spatial_overlays(context);
    context.status->setText(LivePreviewText::tr("Ready"));
}

} // namespace velmor::ui
