/*
 * Splits the filling of many pixel buffers into bands of rows and runs the bands on the worker
 * pool. BufferJobs gathers source and target pairs, fetches each target's write pointer on the
 * calling thread and passes it to the fill function with the rows to write. Bands of one target
 * cover separate rows, so they share the buffer without a lock. Add everything before run(), and
 * take results only after it.
 */
#include "core/transform/parallel_jobs.h"

#include "core/threads/worker_pool.h"

#include <algorithm>
#include <vector>

namespace velmor::detail {

void run_jobs_in_parallel(std::size_t count, std::function<void(std::size_t)> const& job, int max_threads)
{
    // A negative limit means the default too.
    std::size_t const allowed = max_threads > 0 ? std::size_t(max_threads) : std::min<std::size_t>(hardware_thread_count(), 8);
    run_on_workers(count, job, allowed);
}

void run_row_bands_in_parallel(std::vector<PixelBuffer> const& targets,
    std::function<void(std::size_t, int, int)> const& band, int row_multiple)
{
    constexpr std::size_t pixels_per_band = std::size_t(1) << 18;
    struct Band {
        std::size_t target;
        int first_row;
        int end_row;
    };
    std::vector<Band> bands;
    std::size_t const multiple = std::size_t(std::max(row_multiple, 1));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        PixelBuffer const& target = targets[i];
        if (target.empty()) {
            continue;
        }
        // A target 1000 wide gets 262144 / 1000 = 262 rows a band, or 264 when row_multiple is 8.
        // One wider than 262144 would get 0 and never advance the loop below, hence the minimum of
        // 1.
        std::size_t rows = std::max<std::size_t>(1, pixels_per_band / std::size_t(target.width()));
        rows = (rows + multiple - 1) / multiple * multiple;
        for (std::size_t first = 0; first < std::size_t(target.height()); first += rows) {
            bands.push_back(Band{i, int(first), int(std::min(first + rows, std::size_t(target.height())))});
        }
    }
    run_jobs_in_parallel(bands.size(), [&](std::size_t index) {
        Band const& b = bands[index];
        band(b.target, b.first_row, b.end_row);
    });
}

std::size_t BufferJobs::add(PixelBuffer const& source, PixelBuffer target)
{
    sources_.push_back(&source);
    targets_.push_back(std::move(target));
    return targets_.size() - 1;
}

void BufferJobs::run(FillRows const& fill, int row_multiple)
{
    // Writable access once per buffer, here: it counts a write, which bands
    // on several threads must not do to one buffer object.
    std::vector<std::uint8_t*> bytes;
    bytes.reserve(targets_.size());
    for (PixelBuffer& target : targets_) {
        bytes.push_back(target.empty() ? nullptr : target.data().data());
    }
    run_row_bands_in_parallel(
        targets_,
        [&](std::size_t i, int first_row, int end_row) { fill(*sources_[i], targets_[i], bytes[i], first_row, end_row); },
        row_multiple);
}

} // namespace velmor::detail
