/*
 * Renders a document, or rects and regions of it, into QImages. The public functions all lead to
 * one routine that clips the request, chooses a pixel format and a number of workers, and then
 * either walks the layers on the calling thread or lets several threads draw separate rows of the
 * same image. Temporary bounds, replacement pixels and hidden layers travel down as override
 * records, so the document itself is only read. Tracing and profiling are switched on by
 * environment variables and keep a render on one thread unless the caller forces a worker count.
 */
#include "render/screen/document_render.h"

#include "render/walk/layer_composite_support.h"
#include "render/walk/linked_mask_bounds.h"
#include "render/cache/render_image_pool.h"
#include "render/screen/screen_compositor.h"
#include "render/cache/style_mask_cache.h"

#include "core/model/layer_bounds.h"
#include "core/transform/parallel_jobs.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmor {

namespace {

// The variable is looked up once per process, so setting it after the first render has no effect.
bool trace_switched_on()
{
    static bool const on = qEnvironmentVariableIsSet("VELMOR_RENDER_TRACE");
    return on;
}

bool profile_switched_on()
{
    static bool const on = qEnvironmentVariableIsSet("VELMOR_RENDER_PROFILE");
    return on;
}

std::int64_t area_of(Rect r)
{
    return r.empty() ? 0 : std::int64_t(r.width) * std::int64_t(r.height);
}

Rect to_rect(QRect r)
{
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

std::ostream& operator<<(std::ostream& out, Rect r)
{
    return out << r.x << ',' << r.y << ',' << r.width << ',' << r.height;
}

// Estimates the work from layer bounds, without looking at what is drawn. A layer is counted
// before its visibility is tested, so hidden ones appear in `layers`; the children of a hidden or
// fully transparent group are not reached and appear nowhere.
void collect_render_trace_stats(Layer const& layer, Rect clip, render_detail::LayerBoundsOverrides const* overrides,
    ui::RenderTraceStats& stats)
{
    ++stats.layers;
    if (!render_detail::layer_visible_in_render(layer, overrides) || !(layer.opacity() > 0.0f)) {
        return;
    }
    ++stats.visible_layers;
    if (!layer.layer_style().empty()) {
        ++stats.styled_layers;
    }
    // An override's bounds take precedence over the layer's own, so a layer shown at a temporary
    // place is measured there.
    render_detail::LayerBoundsOverride const* record = render_detail::find_override(overrides, layer.id());
    switch (layer.kind()) {
    case LayerKind::group:
        for (Layer const& child : layer.children()) {
            collect_render_trace_stats(child, clip, overrides, stats);
        }
        return;
    case LayerKind::pixel: {
        Rect const b = record != nullptr ? record->bounds : layer_pixel_bounds(layer);
        stats.pixel_count += std::uint64_t(area_of(intersect_rect(clip, b)));
        return;
    }
    case LayerKind::adjustment: {
        Rect const b = record != nullptr ? record->bounds : layer.bounds();
        // An adjustment with empty bounds counts for the whole clip: a clip of 100 by 50 adds
        // 5000.
        stats.pixel_count += std::uint64_t(b.empty() ? area_of(clip) : area_of(intersect_rect(clip, b)));
        return;
    }
    default:
        return;
    }
}

void print_profile(render_detail::RenderProfile const& profile, Rect clip, bool preserve_alpha, double ms)
{
    int top = 16;
    bool ok = false;
    // `ok` stays false when the variable is unset or not a number, which keeps the default of 16
    // lines.
    int const top_value = qEnvironmentVariableIntValue("VELMOR_RENDER_PROFILE_TOP", &ok);
    if (ok) {
        top = std::clamp(top_value, 1, 100);
    }
    // An unset or unreadable threshold becomes 0, and so does a negative one, so that no entry is
    // filtered out by time.
    int min_ms = qEnvironmentVariableIntValue("VELMOR_RENDER_PROFILE_MIN_MS", &ok);
    min_ms = ok ? std::max(min_ms, 0) : 0;

    std::cerr << "VELMOR_RENDER_PROFILE rect=" << clip << " preserve_alpha=" << (preserve_alpha ? 1 : 0)
              << " total_ms=" << ms << " visited_layers=" << profile.visited_layers
              << " groups=" << profile.group_layers << " pixel_layers=" << profile.pixel_layers
              << " adjustment_layers=" << profile.adjustment_layers
              << " skipped_invisible=" << profile.skipped_invisible
              << " skipped_zero_opacity=" << profile.skipped_zero_opacity
              << " skipped_empty_clip=" << profile.skipped_empty_clip
              << " skipped_unsupported=" << profile.skipped_unsupported << " rendered_area=" << profile.pixel_area
              << '\n';
    // The profile is const, so a copy is sorted, slowest first.
    std::vector<render_detail::RenderProfileEntry> entries = profile.entries;
    std::sort(entries.begin(), entries.end(),
        [](auto const& a, auto const& b) { return a.elapsed_ms > b.elapsed_ms; });
    int rank = 0;
    for (render_detail::RenderProfileEntry const& e : entries) {
        if (rank >= top) {
            break;
        }
        if (e.elapsed_ms < double(min_ms)) {
            continue;
        }
        // The rank counts printed lines only: with a threshold of 5, entries of 9, 6 and 3 ms
        // print ranks 1 and 2.
        ++rank;
        std::cerr << "VELMOR_RENDER_PROFILE_LAYER rank=" << rank << " ms=" << e.elapsed_ms
                  << " action=" << e.outcome << " kind=" << e.kind << " area=" << e.area << " rect=" << e.rect
                  << " path=\"" << e.path << "\"\n";
    }
}

// The image of a render, not yet cleared: the walk clears its rows just before
// it draws them, so that they are still in cache when the layers land.
QImage unfilled_image(int width, int height, bool has_alpha)
{
    // The result can be null, so it has to be tested before any row is touched.
    return render_detail::pooled_render_image(
        width, height, has_alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
}

// Transparent black with alpha, white without: what an empty document shows.
void clear_rows(QImage& image, Rect rows, Rect image_rect)
{
    // Only the pixel bytes of a row are set, not its alignment padding. One fill byte is enough
    // because the channels are equal in both cases: all 0 for transparent black, all 255 for
    // white.
    std::size_t const bytes = std::size_t(image.width()) * (image.format() == QImage::Format_RGBA8888 ? 4 : 3);
    int const fill = image.format() == QImage::Format_RGBA8888 ? 0 : 255;
    for (int y = rows.y; y < rows.y + rows.height; ++y) {
        std::memset(image.scanLine(y - image_rect.y), fill, bytes);
    }
}

// Clears and draws one image on the calling thread. `image_rect` says where the image lies in the
// document, while `clip` limits what the layers may draw; the image must have the size of
// `image_rect`.
void walk_document(QImage& image, Document const& document, Rect clip, Rect image_rect,
    render_detail::LayerBoundsOverrides const* overrides, render_detail::StyleMaskProvider const* provider,
    render_detail::RenderProfile* profile)
{
    ui::QImageRenderTarget target(&image, image_rect.x, image_rect.y);
    render_detail::WalkContext const context{clip, overrides, false, provider, &document.metadata().patterns};
    // An unstyled walk is the same pixel by pixel in strips, with the strip of
    // the image kept in cache; a profile counts each layer once, so profiled
    // renders are walked whole.
    if (profile != nullptr || render_detail::layers_have_layer_styles(document.layers())) {
        clear_rows(image, image_rect, image_rect);
        render_detail::composite_screen_layers(target, document.layers(), render_detail::ScreenWalk{context, profile});
        return;
    }
    for (Rect const& strip : render_detail::walk_strips(image_rect)) {
        clear_rows(image, strip, image_rect);
        render_detail::WalkContext strip_context = context;
        // Narrowing the clip keeps layers inside the rows just cleared. Anything drawn further
        // down would be wiped when the next strip is cleared.
        strip_context.clip = intersect_rect(clip, strip);
        render_detail::composite_screen_layers(target, document.layers(), render_detail::ScreenWalk{strip_context, nullptr});
    }
}

// Each piece clears and draws its own rows of `result` in place: no band
// image is allocated or copied, and the first touch of the rows is spread over
// the threads. An unstyled walk gives the same bytes however its rows are cut
// (it works strip by strip anyway), so its pieces are a few walk strips each,
// handed to the threads one by one as they come free: a thread that starts
// late or shares its core with other work holds the render back by one piece,
// not by an eighth of it. A styled walk computes its masks for the rows it
// draws, so it keeps one band per worker, the same cut whatever the timing.
void render_in_bands(QImage& result, Document const& document, Rect clip,
    render_detail::LayerBoundsOverrides const* overrides, render_detail::StyleMaskProvider const* provider,
    int workers)
{
    // The non-const `bits()` detaches a shared image, so it is called once here, before any thread
    // starts; afterwards the threads share only the raw pointer.
    std::uint8_t* const bits = result.bits();
    qsizetype const stride = result.bytesPerLine();
    QImage::Format const format = result.format();
    std::vector<std::pair<int, int>> const pieces = render_detail::layers_have_layer_styles(document.layers())
        ? render_detail::document_render_bands(clip.height, workers)
        : render_detail::document_render_pieces(clip.width, clip.height, workers);
    detail::run_jobs_in_parallel(
        pieces.size(),
        [&](std::size_t index) {
            // The pair is a half-open range of rows relative to the clip: with the clip at y 100,
            // rows 256 to 512 become a band at y 356 that is 256 high.
            auto const [first, end] = pieces[index];
            Rect const band{clip.x, clip.y + first, clip.width, end - first};
            // This QImage wraps the rows of `result` without owning them, and keeps the full
            // image's stride. `result` must therefore stay alive and unshared until the jobs have
            // finished.
            QImage image(bits + qsizetype(first) * stride, band.width, band.height, stride, format);
            walk_document(image, document, band, band, overrides, provider, nullptr);
        },
        workers);
}

// Expects four bytes per pixel with colour not premultiplied by alpha, and returns a new opaque
// image of the same size.
QImage flatten_over_white(QImage const& rgba)
{
    QImage out = render_detail::pooled_render_image(rgba.width(), rgba.height(), QImage::Format_RGB888);
    if (out.isNull()) {
        throw std::runtime_error("There is not enough memory to flatten the rendered document over white.");
    }
    for (int y = 0; y < rgba.height(); ++y) {
        std::uint8_t const* s = rgba.constScanLine(y);
        std::uint8_t* d = out.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x, s += 4, d += 3) {
            unsigned const a = s[3];
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds to nearest instead of down. Colour 100 at alpha 128 gives
                // (12800 + 32385 + 127) / 255 = 177; alpha 255 returns the colour unchanged and
                // alpha 0 gives 255.
                d[c] = std::uint8_t((s[c] * a + (255u - a) * 255u + 127u) / 255u);
            }
        }
    }
    return out;
}

// The common path of all renders here. The image covers only the part of the request that lies in
// the document, so it can be smaller than asked for. It is null when nothing overlaps or no image
// could be obtained; running out of memory while flattening throws instead.
QImage render_document_rect(Document const& document, QRect requested, bool preserve_alpha,
    render_detail::LayerBoundsOverrides const* overrides, std::optional<int> forced_workers,
    std::vector<render_detail::StyleMaskSubstitute> substitutes = {}, bool shared_masks = true)
{
    bool const trace = trace_switched_on();
    bool const profiling = profile_switched_on();
    // In a document of 100 by 100, a request at (80, 90) of size 50 by 50 is cut to 20 by 10.
    Rect const clip = intersect_rect(Rect::from_size(document.width(), document.height()), to_rect(requested.normalized()));
    ui::RenderTraceStats stats;
    if (trace && !clip.empty()) {
        for (Layer const& layer : document.layers()) {
            collect_render_trace_stats(layer, clip, overrides, stats);
        }
    }
    // The clock starts after the trace statistics are gathered, so their cost is not part of the
    // reported time.
    auto const started = std::chrono::steady_clock::now();
    if (clip.empty()) {
        return QImage();
    }
    // Blend-if on the underlying layers needs to know where the backdrop is empty. An RGB image
    // starts out white and cannot show that, so such documents are drawn with alpha and flattened
    // at the end if the caller wants none.
    bool const has_alpha = preserve_alpha || render_detail::layers_use_underlying_blend_if(document.layers());
    QImage result = unfilled_image(clip.width, clip.height, has_alpha);
    render_detail::RenderProfile profile;

    int workers = 1;
    // A forced count skips the size, trace and profile rules, and is only raised to at least 1.
    if (forced_workers) {
        workers = std::max(*forced_workers, 1);
    } else if (!trace && !profiling) {
        // The hardware count may be reported as 0, which the worker calculation turns into a
        // single worker.
        workers = render_detail::document_render_workers(clip.width, clip.height, std::thread::hardware_concurrency());
        if (workers > 1 && qEnvironmentVariableIsSet("VELMOR_RENDER_SINGLE_THREADED")) {
            workers = 1;
        }
    }
    std::optional<ui::DocumentStyleMaskProvider> const provider = shared_masks
        ? ui::document_style_mask_provider(document.width(), document.height(), std::move(substitutes))
        : std::nullopt;
    // The walks, including those on other threads, receive a plain pointer, so the optional above
    // has to outlive them.
    render_detail::StyleMaskProvider const* provider_ptr = provider ? &*provider : nullptr;

    if (!result.isNull()) {
        if (workers <= 1) {
            // Only this path records a profile; the bands pass none, because the threads would be
            // writing to one object.
            walk_document(result, document, clip, clip, overrides, provider_ptr, profiling ? &profile : nullptr);
        } else {
            render_in_bands(result, document, clip, overrides, provider_ptr, workers);
        }
        // Flattening produces a new image, so it has to come before the resolution is set or the
        // result would lose it.
        if (has_alpha && !preserve_alpha) {
            result = flatten_over_white(result);
        }
        result.setDotsPerMeterX(render_detail::dots_per_meter(document.print_settings().horizontal_resolution));
        result.setDotsPerMeterY(render_detail::dots_per_meter(document.print_settings().vertical_resolution));
    }

    // Counting in nanoseconds keeps fractions of a millisecond for the profile; the trace line
    // cuts them off.
    double const ms
        = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                     .count())
        / 1000000.0;
    if (trace) {
        std::cerr << "VELMOR_RENDER_TRACE rect=" << clip << " preserve_alpha=" << (preserve_alpha ? 1 : 0)
                  << " layers=" << stats.layers << " visible_layers=" << stats.visible_layers
                  << " styled_layers=" << stats.styled_layers << " pixel_count=" << stats.pixel_count
                  << " elapsed_ms=" << static_cast<long long>(ms) << '\n';
    }
    if (profiling) {
        print_profile(profile, clip, preserve_alpha, ms);
    }
    return result;
}

// Renders each rect of the region as an image of its own, one after another. Rects whose image is
// null are left out, so there can be fewer patches than rects, and an exception from one rect
// discards the patches already made.
std::vector<ui::RenderedDocumentPatch> render_document_region_patches(Document const& document,
    QRegion const& region, bool preserve_alpha, render_detail::LayerBoundsOverrides const* overrides,
    bool shared_masks = true)
{
    std::vector<ui::RenderedDocumentPatch> patches;
    if (region.isEmpty()) {
        return patches;
    }
    // Clipping comes first so that each patch's rect has the size of its image. The render would
    // clip the image anyway, but the stored rect would stay too large.
    QRegion const inside = region.intersected(QRect(0, 0, document.width(), document.height()));
    for (QRect const& rect : inside) {
        if (rect.right() < rect.left() || rect.bottom() < rect.top()) {
            continue;
        }
        QImage image = render_document_rect(document, rect, preserve_alpha, overrides, std::nullopt, {}, shared_masks);
        if (!image.isNull()) {
            patches.push_back({rect, std::move(image)});
        }
    }
    return patches;
}

// Builds one record per pair. The mask bounds are derived from the document and the temporary
// bounds, so that a mask linked to the layer can be placed along with it.
render_detail::LayerBoundsOverrides bounds_overrides(
    Document const& document, std::vector<std::pair<unsigned long long, Rect>> const& layer_bounds)
{
    render_detail::LayerBoundsOverrides overrides;
    for (auto const& [id, bounds] : layer_bounds) {
        render_detail::LayerBoundsOverride record;
        record.layer_id = id;
        record.bounds = bounds;
        record.mask_bounds = ui::linked_mask_bounds_for_layer_bounds_override(document, id, bounds);
        overrides.push_back(record);
    }
    return overrides;
}

} // namespace

namespace render_detail {

// Collects the bands in order and copies them into `result`. After a failure the remaining futures
// are still waited for, so no band is running when the exception leaves; only the first failure is
// rethrown.
void join_document_bands(QImage& result, Rect clip, std::vector<std::pair<Rect, std::future<QImage>>>& bands)
{
    std::exception_ptr failure;
    std::size_t const row_bytes
        = std::size_t(clip.width) * (result.format() == QImage::Format_RGBA8888 ? 4 : 3);
    for (auto& [band, future] : bands) {
        if (failure) {
            future.wait();
            continue;
        }
        try {
            QImage const image = future.get();
            // The checks come before the copy because a null, smaller or differently formatted
            // image would make the row copy read past its data.
            if (image.isNull() || image.width() != band.width || image.height() != band.height
                || image.format() != result.format()) {
                throw std::runtime_error("There is not enough memory to render a band of the document.");
            }
            for (int i = 0; i < band.height; ++i) {
                // Bands are placed in document coordinates, so the clip's top is subtracted to
                // find the row in `result`.
                std::uint8_t* const row = result.scanLine(band.y - clip.y + i);
                if (row != image.constScanLine(i)) { // a band drawn in place needs no copy
                    std::memcpy(row, image.constScanLine(i), row_bytes);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Allows one worker per 128 rows, limited by the hardware and by 16. A 4000 by 2000 render on 8
// threads has rows for 15 and gets 8; 4000 by 300 has rows for 2 but only 1200000 pixels, and
// stays on one.
int document_render_workers(int width, int height, unsigned hardware_threads)
{
    long long const n = std::min<long long>(hardware_threads, height / 128);
    if (n < 2 || std::int64_t(width) * std::int64_t(height) < 4000000) {
        return 1;
    }
    return int(std::clamp<long long>(n, 1, 16));
}

std::vector<std::pair<int, int>> document_render_bands(int height, int workers)
{
    std::vector<std::pair<int, int>> bands;
    if (height <= 0) {
        return bands;
    }
    int const w = std::max(workers, 1);
    // Rounds up so that the bands cover every row: 1000 rows for 3 workers are cut at 334 and 668,
    // and the last band has 332. Small heights can give fewer bands than workers: 5 rows for 4
    // workers make 3.
    int const rows = (w + height - 1) / w;
    for (int first = 0; first < height; first += rows) {
        bands.emplace_back(first, std::min(first + rows, height));
    }
    return bands;
}

// Cuts the height into several pieces per worker. No piece is smaller than one walk strip, so a
// low image yields fewer pieces than wanted.
std::vector<std::pair<int, int>> document_render_pieces(int width, int height, int workers)
{
    int const strip_rows = walk_strip_rows(width);
    int const wanted = (height + std::max(workers, 1) * pieces_per_render_worker - 1)
        / (std::max(workers, 1) * pieces_per_render_worker);
    // Rounds up to whole strips, so that only the last piece can end inside one: with strips of 64
    // rows, a wanted 100 becomes 128.
    int const rows = std::max(strip_rows, (wanted + strip_rows - 1) / strip_rows * strip_rows);
    std::vector<std::pair<int, int>> pieces;
    for (int first = 0; first < height; first += rows) {
        pieces.emplace_back(first, std::min(first + rows, height));
    }
    return pieces;
}

QImage render_document_rect_with_workers(Document const& document, QRect rect, bool preserve_alpha,
    LayerBoundsOverrides const* overrides, int workers)
{
    return render_document_rect(document, rect, preserve_alpha, overrides, workers);
}

int dots_per_meter(double pixels_per_inch)
{
    // This is 300 pixels per inch in dots per metre, used when the document's resolution is not a
    // positive finite number.
    double d = 11811.023622047245;
    if (std::isfinite(pixels_per_inch) && pixels_per_inch > 0.0) {
        d = pixels_per_inch / 0.0254;
    }
    double const rounded = std::round(d); // halves away from zero
    // The clamp comes before the conversion because a double beyond the range of int cannot be
    // converted. 72 per inch is 2834.6 and becomes 2835; tiny values are raised to 1.
    return int(std::clamp(rounded, 1.0, 1000000.0));
}

} // namespace render_detail

namespace ui {

QImage qimage_from_document(Document const& document, bool preserve_alpha)
{
    return render_document_rect(
        document, QRect(0, 0, document.width(), document.height()), preserve_alpha, nullptr, std::nullopt);
}

QImage qimage_from_document_rect(Document const& document, QRect rect, bool preserve_alpha)
{
    return render_document_rect(document, rect, preserve_alpha, nullptr, std::nullopt);
}

std::vector<RenderedDocumentPatch> qimage_patches_from_document_region(
    Document const& document, QRegion const& region, bool preserve_alpha)
{
    return render_document_region_patches(document, region, preserve_alpha, nullptr);
}

std::vector<RenderedDocumentPatch> qimage_patches_from_document_region_with_local_masks(
    Document const& document, QRegion const& region, bool preserve_alpha)
{
    // The final `false` means no style mask provider is created, so the walks get a null one.
    return render_document_region_patches(document, region, preserve_alpha, nullptr, false);
}

QImage qimage_from_document_rect_with_layer_bounds(Document const& document, QRect rect, bool preserve_alpha,
    std::vector<std::pair<unsigned long long, Rect>> const& layer_bounds)
{
    // The render holds only a pointer to these records, which is enough because they live until it
    // returns.
    render_detail::LayerBoundsOverrides const overrides = bounds_overrides(document, layer_bounds);
    return render_document_rect(document, rect, preserve_alpha, &overrides, std::nullopt);
}

QImage qimage_from_document_rect_with_layer_bounds(
    Document const& document, QRect rect, bool preserve_alpha, unsigned long long layer_id, Rect bounds)
{
    return qimage_from_document_rect_with_layer_bounds(document, rect, preserve_alpha, {{layer_id, bounds}});
}

std::vector<RenderedDocumentPatch> qimage_patches_from_document_region_with_layer_bounds(Document const& document,
    QRegion const& region, bool preserve_alpha, std::vector<std::pair<unsigned long long, Rect>> const& layer_bounds)
{
    render_detail::LayerBoundsOverrides const overrides = bounds_overrides(document, layer_bounds);
    return render_document_region_patches(document, region, preserve_alpha, &overrides);
}

QImage qimage_from_document_rect_with_layer_pixels(Document const& document, QRect rect, bool preserve_alpha,
    unsigned long long layer_id, PixelBuffer const& pixels, Rect bounds)
{
    render_detail::LayerBoundsOverride record;
    record.layer_id = layer_id;
    record.bounds = bounds;
    // The record points at the caller's buffer without copying it, so `pixels` must stay unchanged
    // for the length of the call.
    record.pixels = &pixels;
    render_detail::LayerBoundsOverrides const overrides{record};
    // The replacement is passed twice: the override tells the walk about it, and the substitute
    // tells the style mask provider, whose masks would otherwise be requested without knowing of
    // the new pixels.
    return render_document_rect(document, rect, preserve_alpha, &overrides, std::nullopt,
        {render_detail::style_mask_substitute(layer_id, pixels)});
}

QImage qimage_from_document_rect_with_hidden_layers(
    Document const& document, QRect rect, bool preserve_alpha, std::vector<unsigned long long> const& hidden_ids)
{
    render_detail::LayerBoundsOverrides overrides;
    for (unsigned long long id : hidden_ids) {
        // Ids that name no layer are skipped, so a list that still holds a deleted layer does no
        // harm.
        Layer const* layer = document.find_layer(id);
        if (layer == nullptr) {
            continue;
        }
        render_detail::LayerBoundsOverride record;
        record.layer_id = id;
        // A record's bounds stand in for the layer's own wherever it is consulted, so a hidden
        // layer's record carries the real ones. Adjustments take their own bounds, other kinds
        // those of their pixels.
        record.bounds = layer->kind() == LayerKind::adjustment ? layer->bounds() : layer_pixel_bounds(*layer);
        record.visible = false;
        overrides.push_back(record);
    }
    return render_document_rect(document, rect, preserve_alpha, &overrides, std::nullopt);
}

} // namespace ui

} // namespace velmor
