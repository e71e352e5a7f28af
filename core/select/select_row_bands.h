#pragma once

#include <functional>

namespace velmor::detail {

// Runs rows(first_row, end_row) over rows 0 .. row_count - 1 in bands on the
// pool's long-lived workers, the calling thread among them, and returns once
// every band is done. Each band's rows must depend only on what was there
// before the call, so the result is the same however the bands are shared
// out. A grid too small to pay for handing out its bands (row_count rows of
// `row_width` entries) runs on the calling thread alone.
void run_select_row_bands(int row_count, long row_width, std::function<void(int, int)> const& rows);

} // namespace velmor::detail
