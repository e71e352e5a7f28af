#include "ui/canvas/render/parallel_patches.h"

#include <algorithm>
#include <future>
#include <thread>

namespace velmor::ui {

namespace {

// Below this many pixels a thread costs more than it saves.
constexpr qint64 minimum_parallel_pixels = 32 * 1024;
// Each band pays for the reach of layer effects above and below it, so bands
// stay as tall as an even share of the work allows.
constexpr int minimum_band_rows = 16;

} // namespace

std::vector<RenderedDocumentPatch> render_patches_in_parallel(
    Document const& document, QRegion const& region, PatchRenderer const& render)
{
    qint64 area = 0;
    for (QRect const& rect : region) {
        area += static_cast<qint64>(rect.width()) * rect.height();
    }
    int const threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    if (area < minimum_parallel_pixels || threads < 2) {
        return render(document, region);
    }
    // Bands dealt out in turn, so every task gets a share of each rectangle;
    // a task's bands never touch, so its region keeps them apart.
    std::vector<QRegion> shares(static_cast<std::size_t>(threads));
    std::size_t next = 0;
    qint64 const share_area = std::max<qint64>(area / threads, minimum_parallel_pixels / 2);
    for (QRect const& rect : region) {
        int const band_rows = static_cast<int>(
            std::clamp<qint64>(share_area / std::max(rect.width(), 1), minimum_band_rows, std::max(rect.height(), 1)));
        for (int top = rect.top(); top <= rect.bottom(); top += band_rows) {
            QRect const band(rect.left(), top, rect.width(), std::min(band_rows, rect.bottom() - top + 1));
            shares[next % shares.size()] += band;
            ++next;
        }
    }
    std::vector<std::future<std::vector<RenderedDocumentPatch>>> tasks;
    std::vector<RenderedDocumentPatch> patches;
    for (QRegion const& share : shares) {
        if (share.isEmpty()) {
            continue;
        }
        try {
            tasks.push_back(std::async(std::launch::async, [&document, &render, share] { return render(document, share); }));
        } catch (std::system_error const&) {
            std::vector<RenderedDocumentPatch> here = render(document, share); // no thread to be had
            patches.insert(patches.end(), std::make_move_iterator(here.begin()), std::make_move_iterator(here.end()));
        }
    }
    // Every task is waited for before an error leaves, so none outlives the
    // document it reads.
    std::exception_ptr failure;
    for (auto& task : tasks) {
        try {
            std::vector<RenderedDocumentPatch> done = task.get();
            patches.insert(patches.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return patches;
}

} // namespace velmor::ui
