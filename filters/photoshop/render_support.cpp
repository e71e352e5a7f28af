/*
 * Spreads the lines of a picture over worker threads and brings their progress back to the calling
 * thread, with small helpers that scale progress, check input and copy pixels. In a threaded run
 * the workers count finished lines in a SharedRun, and only the calling thread reads that count
 * and calls the report. Cancelling goes the other way: a callback's false becomes FilterCancelled,
 * which raises the shared stop flag that the tickers answer from. The SharedRun lives on the
 * calling thread's stack, so the call must not end before the last worker has left.
 */
#include "filters/photoshop/render_support.h"

#include "filters/engine/row_bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace velmor {

// The result keeps the pointer, not a copy of the callback, so `*progress` must outlive it. Phase
// 2 of 5 at 50 of 100 reports 2,500,000 of 5,000,000.
FilterProgress phase_progress(FilterProgress const* progress, int phase, int phase_count)
{
    if (progress == nullptr || !*progress) {
        return {};
    }
    return [progress, phase, phase_count](int done, int total, FilterProgressStage stage) {
        std::int64_t const n = std::max(phase_count, 1);
        // With 3000 phases each gets 2147483647 / 3000 = 715827 units.
        std::int64_t const scale = phase_count <= 2147 ? 1000000 : 2147483647 / n;
        std::int64_t const t = std::max(total, 1);
        std::int64_t const d = done < 0 ? 0 : std::min<std::int64_t>(done, t);
        std::int64_t const p = phase < 0 ? 0 : std::min<std::int64_t>(phase, n - 1);
        std::int64_t const overall_total = scale * n;
        std::int64_t const overall = std::min(scale * d / t + scale * p, overall_total);
        return (*progress)(int(overall), int(overall_total), stage);
    };
}

namespace photoshop_detail {

void report(FilterProgress const* progress, int done, int total, FilterProgressStage stage)
{
    if (progress == nullptr || !*progress) {
        return;
    }
    if (!(*progress)(done, total, stage)) {
        throw FilterCancelled();
    }
}

int scaled_progress(std::int64_t done, std::int64_t total)
{
    // A total of 0 counts as 1, so 0 of 0 gives 0 instead of a division by zero.
    total = std::max<std::int64_t>(total, 1);
    done = std::clamp<std::int64_t>(done, 0, total);
    return int(std::clamp<std::int64_t>(done * progress_units / total, 0, progress_units));
}

void check_render_input(PixelBuffer const& source, Rect target, bool settings_valid, char const* message)
{
    if (source.format() != PixelFormat::rgba8() || source.width() != target.width
        || source.height() != target.height || !settings_valid) {
        throw std::invalid_argument(message);
    }
}

PixelBuffer copy_of(PixelBuffer const& source)
{
    PixelBuffer copy(source.width(), source.height(), source.format());
    // memcpy must not be given null pointers, even for zero bytes.
    if (!source.empty()) {
        std::memcpy(copy.data().data(), source.data().data(), std::min(copy.byte_size(), source.byte_size()));
    }
    return copy;
}

namespace {

class InlineTicker final : public LineTicker {
public:
    explicit InlineTicker(std::function<void(int)> const& report) : report_(report) {}
    bool next() override
    {
        // Reports the lines before this one: ten lines report 0 to 9, never 10. Cancelling leaves
        // as an exception, so the answer is always true.
        report_(done_++);
        return true;
    }

private:
    std::function<void(int)> const& report_;
    int done_ = 0;
};

// `bands_left` counts workers, not pieces; it and `failure` change only under the mutex.
struct SharedRun {
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    int bands_left = 0;
    std::exception_ptr failure;
};

// A line counts as done when the next one is asked for, and a worker's last line when its ticker
// is destroyed.
class BandTicker final : public LineTicker {
public:
    explicit BandTicker(SharedRun& run) : run_(run) {}
    ~BandTicker() override { finish_line(); }
    bool next() override
    {
        finish_line();
        started_ = true;
        return !run_.stop.load(std::memory_order_relaxed);
    }

private:
    void finish_line()
    {
        if (started_) {
            run_.done.fetch_add(1, std::memory_order_relaxed);
            started_ = false;
        }
    }
    SharedRun& run_;
    bool started_ = false;
};

} // namespace

void run_line_bands(int count, BandBody const& body, std::function<void(int)> const& report)
{
    if (count <= 0) {
        return;
    }
    // A pass started from inside a band stays on that band's worker.
    int const workers = on_filter_worker() ? 1 : filter_band_count(count);
    if (workers <= 1) {
        InlineTicker ticker(report);
        body(0, count, ticker);
        return;
    }

    // Each worker takes the next piece of lines as it comes free, four pieces
    // a worker: on a busy machine a worker that starts late or shares its
    // core holds the pass back by a piece, not by its whole share. Every line
    // is computed from the same input however the lines are cut.
    int const pieces = std::min(count, workers * 4);
    SharedRun run;
    run.bands_left = workers;
    std::atomic<int> next_piece{0};
    std::vector<std::function<void()>> tasks;
    tasks.reserve(std::size_t(workers));
    for (int band = 0; band < workers; ++band) {
        tasks.emplace_back([&run, &body, &next_piece, count, pieces] {
            try {
                BandTicker ticker(run);
                for (int piece; !run.stop.load(std::memory_order_relaxed) && (piece = next_piece++) < pieces;) {
                    // Each piece ends where the next begins: 10 lines in 8 pieces start at 0, 1,
                    // 2, 3, 5, 6, 7, 8. The 64-bit product cannot overflow.
                    int const begin = int(std::int64_t(count) * piece / pieces);
                    int const end = int(std::int64_t(count) * (piece + 1) / pieces);
                    body(begin, end, ticker);
                }
            } catch (...) {
                std::lock_guard lock(run.mutex);
                if (!run.failure) {
                    run.failure = std::current_exception();
                }
                run.stop = true;
            }
            // Counting down and waking under the lock keeps the caller from destroying `run` while
            // this worker still uses it.
            std::lock_guard lock(run.mutex);
            --run.bands_left;
            run.wake.notify_all();
        });
    }
    submit_to_filter_workers(std::move(tasks));

    std::exception_ptr report_failure;
    int reported = -1;
    {
        std::unique_lock lock(run.mutex);
        // The first report is made even when the workers finished before
        // this thread got here, so a pass always asks once whether to go on.
        while (run.bands_left > 0 || (reported < 0 && !run.stop)) {
            int const done = run.done.load(std::memory_order_relaxed);
            if (done != reported && !report_failure && !run.stop) {
                reported = done;
                lock.unlock();
                try {
                    report(done);
                } catch (...) {
                    // Held until the workers are out, since unwinding now would destroy state they
                    // still use.
                    report_failure = std::current_exception();
                    run.stop = true;
                }
                lock.lock();
                // The last worker may have left while the lock was open, so the condition is
                // tested again before any wait.
                continue;
            }
            // Workers wake this thread only when they leave; the timeout is what picks up progress
            // in between.
            run.wake.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    if (report_failure) {
        std::rethrow_exception(report_failure);
    }
    if (run.failure) {
        std::rethrow_exception(run.failure);
    }
}

} // namespace photoshop_detail
} // namespace velmor
