#pragma once

#include "filters/engine/filter_types.h"

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <functional>

namespace velmor {

// A progress for phase `phase` of `phase_count` of a multi-phase render: each
// phase owns 1,000,000 units of the whole (fewer when there are more than 2147
// phases, so the total still fits an int). Empty when `progress` is null or
// empty, so the phase then reports nothing.
FilterProgress phase_progress(FilterProgress const* progress, int phase, int phase_count);

namespace photoshop_detail {

inline constexpr int progress_units = 1000000;

// One report; nothing without a callback. A callback answering false throws
// FilterCancelled.
void report(FilterProgress const* progress, int done, int total, FilterProgressStage stage);

// done of total scaled to 0..1,000,000, as the renders report a counted phase.
int scaled_progress(std::int64_t done, std::int64_t total);

// The check every entry makes: an RGBA8 source of the target's size and
// settings in range; anything else throws std::invalid_argument(message).
void check_render_input(PixelBuffer const& source, Rect target, bool settings_valid, char const* message);

// A new RGBA8 buffer of the source's size, bytes copied from it (a
// copy-on-write share would detach at the first write anyway).
PixelBuffer copy_of(PixelBuffer const& source);

// Works through `count` independent lines (rows or columns) on worker threads
// in contiguous pieces, on as many workers as filter_band_count(count) gives,
// each taking the next piece as it comes free (a worker may run several). The
// body processes lines [begin, end) and calls `next()` before each line; a
// false answer means stop (another band failed or the run was cancelled).
//
// With one worker everything runs on the calling thread and `report(done)` is
// called before every line with the lines done so far, so the reports are
// exactly one per line. With more workers the calling thread reports the
// lines done as they complete (each value at most once, in rising order). An
// exception from `report` (FilterCancelled) stops the workers and is
// rethrown once they have all returned; so is the first exception of a band.
class LineTicker {
public:
    virtual ~LineTicker() = default;
    virtual bool next() = 0;
};
using BandBody = std::function<void(int begin, int end, LineTicker& ticker)>;
void run_line_bands(int count, BandBody const& body, std::function<void(int done)> const& report);

} // namespace photoshop_detail
} // namespace velmor
