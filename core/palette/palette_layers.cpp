#include "core/palette/palette_layers.h"

#include "core/model/layer.h"
#include "core/model/smart_object_metadata.h"
#include "core/palette/palette_lut.h"
#include "core/pixels/changed_pixel_bounds.h"
#include "core/threads/worker_pool.h"
#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>


namespace velmor {

namespace {

// Mapping reads and writes bytes as 8-bit channels: a deeper buffer would be
// garbled, so it is no buffer to map.
bool has_mappable_pixels(PixelBuffer const& pixels)
{
    return pixels.width() >= 1 && pixels.height() >= 1 && pixels.format().channels >= 3
        && pixels.format().bit_depth == BitDepth::bits_8;
}

bool is_rendered_from_elsewhere(Layer const& layer)
{
    return layer.kind() == LayerKind::adjustment || layer_is_smart_object(layer);
}

// One bit per RGB colour (2 MiB): the clean check of a large document reads
// tens of millions of pixels on the GUI thread, and a bit test per pixel is
// several times faster than the lookup's hash set.
class PaletteMembership {
public:
    explicit PaletteMembership(PaletteLut const& lut)
        : bits_(std::size_t{1} << 18, 0)
        , lut_(lut)
    {
        for (RgbColor const color : lut.colors) {
            std::uint32_t const key = palette_color_key(color);
            bits_[key >> 6] |= std::uint64_t{1} << (key & 63);
        }
    }
    bool contains(std::uint8_t const* pixel) const
    {
        std::uint32_t const key = palette_color_key(RgbColor{pixel[0], pixel[1], pixel[2]});
        return (bits_[key >> 6] >> (key & 63) & 1) != 0;
    }
    bool holds_translucent(std::uint8_t const* pixel) const
    {
        return lut_.holds_translucent(pixel[0], pixel[1], pixel[2], pixel[3]);
    }

private:
    std::vector<std::uint64_t> bits_;
    PaletteLut const& lut_;
};

// Rows of one buffer the clean check reads as one job.
struct CleanCheckBand {
    PixelBuffer const* buffer;
    int first_row;
    int end_row;
};

// pixels_are_palette_clean over the bit set, for some rows; stops early once
// any band has found a stray colour.
bool rows_are_clean(CleanCheckBand const& band, PaletteMembership const& members, std::atomic<bool> const& stray_found)
{
    int const channels = band.buffer->format().channels;
    int const width = band.buffer->width();
    for (int y = band.first_row; y < band.end_row; ++y) {
        if (stray_found.load(std::memory_order_relaxed)) {
            return true; // the answer is known already
        }
        std::uint8_t const* p = band.buffer->row(y).data();
        for (int x = 0; x < width; ++x, p += channels) {
            if (channels >= 4) {
                if (p[3] == 0) {
                    continue;
                }
                if (p[3] != 255) {
                    if (members.holds_translucent(p)) {
                        continue;
                    }
                    return false;
                }
            }
            if (!members.contains(p)) {
                return false;
            }
        }
    }
    return true;
}

// The bands of every buffer the clean check reads, about a quarter of a
// million pixels each so that one large layer and many small ones both keep
// every thread busy.
void collect_clean_check_bands(std::vector<Layer> const& layers, std::vector<CleanCheckBand>& bands)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            collect_clean_check_bands(layer.children(), bands);
            continue;
        }
        PixelBuffer const& pixels = layer.pixels();
        if (layer.kind() == LayerKind::adjustment || !has_mappable_pixels(pixels)) {
            continue;
        }
        int const rows = std::max(1, (1 << 18) / pixels.width());
        for (int first = 0; first < pixels.height(); first += rows) {
            bands.push_back(CleanCheckBand{&pixels, first, std::min(pixels.height(), first + rows)});
        }
    }
}

} // namespace

std::uint64_t palette_pixel_count(std::vector<Layer> const& layers)
{
    std::uint64_t total = 0;
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            total += palette_pixel_count(layer.children());
            continue;
        }
        if (is_rendered_from_elsewhere(layer) || !has_mappable_pixels(layer.pixels())) {
            continue;
        }
        total += static_cast<std::uint64_t>(layer.pixels().width()) * static_cast<std::uint64_t>(layer.pixels().height());
    }
    return total;
}

namespace {

// The buffers mapping would change, their layers' revisions renewed here on
// the calling thread.
void collect_buffers_to_map(
    std::vector<Layer>& layers, PaletteLut const& lut, PaletteDither dither, unsigned char alpha_threshold,
    std::vector<PixelBuffer*>& out, std::size_t& clean_layers)
{
    for (Layer& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            collect_buffers_to_map(layer.children(), lut, dither, alpha_threshold, out, clean_layers);
            continue;
        }
        Layer const& reading = layer;
        if (is_rendered_from_elsewhere(reading) || !has_mappable_pixels(reading.pixels())) {
            continue;
        }
        // A clean buffer maps onto itself without dither when its alpha is
        // already 0 or 255, which the clean test requires; left alone it
        // keeps sharing its bytes with undo snapshots.
        if (dither == PaletteDither::none && alpha_threshold > 0 && pixels_are_palette_clean(reading.pixels(), lut)) {
            ++clean_layers;
            continue;
        }
        out.push_back(&layer.pixels()); // renews the layer's revisions
    }
}

} // namespace

void map_layers_to_palette(std::vector<Layer>& layers, PaletteLut const& lut, PaletteDither dither,
    unsigned char alpha_threshold, std::function<void()> const& after_layer)
{
    std::vector<PixelBuffer*> buffers;
    std::size_t clean_layers = 0;
    collect_buffers_to_map(layers, lut, dither, alpha_threshold, buffers, clean_layers);
    if (after_layer) {
        for (std::size_t i = 0; i < clean_layers; ++i) {
            after_layer();
        }
    }
    // Without error diffusion a layer is cut into bands of rows, so that a
    // few large layers keep every worker busy to the end; error diffusion
    // runs across rows, so each such layer is mapped whole by one worker.
    struct MappingJob {
        std::size_t buffer;
        int first_row;
        int end_row;
    };
    // Each buffer's bytes become its own before any band writes them, since
    // undo snapshots share them; copying them is a good part of the work, so
    // the buffers are copied side by side.
    detail::run_jobs_in_parallel(buffers.size(), [&](std::size_t i) { buffers[i]->row(0); });
    bool const pointwise = palette_dither_is_pointwise(dither);
    std::vector<MappingJob> jobs;
    std::vector<std::size_t> bands_left(buffers.size(), 0);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        int const height = buffers[i]->height();
        int const rows = pointwise ? std::max(1, (1 << 18) / buffers[i]->width()) : height;
        for (int first = 0; first < height; first += rows) {
            jobs.push_back(MappingJob{i, first, std::min(height, first + rows)});
            ++bands_left[i];
        }
    }
    // The calling thread reports the finished layers through the callback
    // (which may pump its event loop), or maps bands itself.
    std::size_t const workers = std::min(jobs.size(), hardware_thread_count());
    std::mutex mutex;
    std::condition_variable finished_one;
    std::size_t finished = 0;
    std::exception_ptr failure;
    auto map_job = [&](std::size_t j) {
        MappingJob const& job = jobs[j];
        try {
            if (pointwise) {
                ChangedPixelBounds unused;
                map_palette_rows_pointwise(
                    *buffers[job.buffer], lut, dither, alpha_threshold, job.first_row, job.end_row, unused);
            } else {
                apply_palette_to_pixels(*buffers[job.buffer], lut, dither, alpha_threshold);
            }
        } catch (...) {
            std::lock_guard const lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard const lock(mutex);
            if (--bands_left[job.buffer] == 0) {
                ++finished;
            }
        }
        finished_one.notify_one();
    };
    // On a worker this thread cannot wait for other workers to report to
    // it: it takes part in the mapping and reports the layers afterwards.
    if (!after_layer || on_pool_worker()) {
        run_on_workers(jobs.size(), map_job, workers);
        for (std::size_t i = 0; after_layer && i < buffers.size(); ++i) {
            after_layer();
        }
    } else {
        std::atomic<std::size_t> next{0};
        std::size_t running = workers;
        std::vector<std::function<void()>> tasks;
        for (std::size_t w = 0; w < workers; ++w) {
            tasks.emplace_back([&] {
                for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
                    map_job(j);
                }
                std::lock_guard const lock(mutex);
                --running;
                finished_one.notify_all();
            });
        }
        post_to_workers(std::move(tasks));
        std::size_t reported = 0;
        for (;;) {
            std::size_t now = 0;
            bool all_stopped = false;
            {
                std::unique_lock lock(mutex);
                finished_one.wait_for(lock, std::chrono::milliseconds(15),
                    [&] { return finished > reported || (finished == buffers.size() && running == 0); });
                now = finished;
                all_stopped = running == 0;
            }
            for (; reported < now; ++reported) {
                after_layer();
            }
            if (reported == buffers.size() && all_stopped) {
                break;
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool layers_are_palette_clean(std::vector<Layer> const& layers, PaletteLut const& lut)
{
    // An empty palette holds no pixel's colour, as pixels_are_palette_clean says.
    if (lut.colors.empty()) {
        return false;
    }
    std::vector<CleanCheckBand> bands;
    collect_clean_check_bands(layers, bands);
    PaletteMembership const members(lut);
    std::atomic<bool> stray_found{false};
    detail::run_jobs_in_parallel(bands.size(), [&](std::size_t index) {
        if (!rows_are_clean(bands[index], members, stray_found)) {
            stray_found.store(true, std::memory_order_relaxed);
        }
    });
    return !stray_found.load();
}

} // namespace velmor
