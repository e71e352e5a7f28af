#pragma once

#include "core/pixels/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmor::detail {

// Runs job(0) .. job(count - 1) on up to `max_threads` threads (0: the
// machine's, up to eight), the calling thread among them; the others are the
// pool's long-lived workers (`core/threads/worker_pool.h`), so a call starts
// no thread and may be made from inside a job. Threads take the next index
// from a shared counter, so a large layer does not hold a thread's later
// jobs back. Every job runs even when another throws; the
// first exception (by index) is rethrown once all have finished, so a caller
// that keeps results by index sees them all or none.
void run_jobs_in_parallel(std::size_t count, std::function<void(std::size_t)> const& job, int max_threads = 0);

// Writes every target in bands of rows on the workers: band(i, first_row,
// end_row) fills those rows of targets[i]. Bands hold about a quarter of a
// million pixels, in whole multiples of `row_multiple` rows, so twenty large
// layers and a single one both keep every thread busy to the end.
void run_row_bands_in_parallel(std::vector<PixelBuffer> const& targets,
    std::function<void(std::size_t, int, int)> const& band, int row_multiple = 1);

// The buffers a whole-document transform makes from the document's,
// allocated as they are added (so a size that cannot be held fails before
// any work) and then filled in bands of rows on threads.
class BufferJobs {
public:
    // Writes rows first_row .. end_row - 1 of `target` (at `bytes`) from `source`.
    using FillRows = std::function<void(
        PixelBuffer const& source, PixelBuffer const& target, std::uint8_t* bytes, int first_row, int end_row)>;

    // The index by which to take the filled target; `source` must outlive run().
    std::size_t add(PixelBuffer const& source, PixelBuffer target);
    void run(FillRows const& fill, int row_multiple = 1);
    PixelBuffer take(std::size_t index) { return std::move(targets_[index]); }

private:
    std::vector<PixelBuffer const*> sources_;
    std::vector<PixelBuffer> targets_;
};

} // namespace velmor::detail
