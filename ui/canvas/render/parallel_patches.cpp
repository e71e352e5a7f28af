#include "ui/canvas/render/parallel_patches.h"

#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <iterator>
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
    Document const& document, QRegion const& region, PatchRenderer const& render, int row_alignment)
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
        int const alignment = std::max(row_alignment, 1);
        int band_rows = static_cast<int>(
            std::clamp<qint64>(share_area / std::max(rect.width(), 1), minimum_band_rows, std::max(rect.height(), 1)));
        band_rows = (band_rows + alignment - 1) / alignment * alignment;
        for (int top = rect.top(); top <= rect.bottom(); top += band_rows) {
            QRect const band(rect.left(), top, rect.width(), std::min(band_rows, rect.bottom() - top + 1));
            shares[next % shares.size()] += band;
            ++next;
        }
    }
    shares.erase(std::remove_if(shares.begin(), shares.end(), [](QRegion const& share) { return share.isEmpty(); }),
        shares.end());
    // Every share is finished before an error leaves, so none outlives the
    // document it reads.
    std::vector<std::vector<RenderedDocumentPatch>> rendered(shares.size());
    detail::run_jobs_in_parallel(
        shares.size(), [&](std::size_t index) { rendered[index] = render(document, shares[index]); }, threads);
    std::vector<RenderedDocumentPatch> patches;
    for (std::vector<RenderedDocumentPatch>& done : rendered) {
        patches.insert(patches.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
    }
    return patches;
}

std::vector<RenderedDocumentPatch> patch_parts_within(
    std::vector<RenderedDocumentPatch> const& patches, QRegion const& region)
{
    std::vector<RenderedDocumentPatch> parts;
    if (region.isEmpty()) {
        return parts;
    }
    for (RenderedDocumentPatch const& patch : patches) {
        QRegion const overlap = region & patch.rect;
        for (QRect const& rect : overlap) {
            parts.push_back({rect, patch.image.copy(rect.translated(-patch.rect.topLeft()))});
        }
    }
    return parts;
}

} // namespace velmor::ui
