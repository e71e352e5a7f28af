#include "core/select/select_row_bands.h"

#include "core/threads/worker_pool.h"

#include <algorithm>
#include <cstddef>

namespace velmor::detail {

void run_select_row_bands(int row_count, long row_width, std::function<void(int, int)> const& rows)
{
    if (row_count <= 0)
        return;
    // The passes last a few milliseconds and end with their slowest band, so
    // on a busy machine every further thread risks more waiting for one that
    // is not scheduled than it saves: measured, four threads with one band
    // each did best, eight did worse than one, and a small brush's region
    // (about 300 x 300 cells) lost on any number of threads, so a band holds
    // at least this many entries.
    constexpr long least_band_entries = 65536;
    std::size_t const threads = std::min<std::size_t>(hardware_thread_count(), 4);
    long const entries = static_cast<long>(row_count) * std::max(row_width, 1L);
    long const bands = std::min({entries / least_band_entries, static_cast<long>(threads), static_cast<long>(row_count)});
    if (bands <= 1 || threads <= 1) {
        rows(0, row_count);
        return;
    }
    run_on_workers(
        static_cast<std::size_t>(bands),
        [&](std::size_t band) {
            long const b = static_cast<long>(band);
            rows(static_cast<int>(row_count * b / bands), static_cast<int>(row_count * (b + 1) / bands));
        },
        threads);
}

} // namespace velmor::detail
