#include "filters/engine/row_bands.h"

#include "filters/engine/filter_progress.h"

#include "core/threads/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace velmor {

namespace {

std::atomic<int> configured_threads{0};

// Thrown inside a worker to leave its band once a stop was requested.
struct BandStopped {};

int report_total(RowProgress const& progress, int height)
{
    return progress.total > 0 ? progress.total : height;
}

} // namespace

void set_filter_thread_count(int count)
{
    configured_threads.store(std::max(count, 0));
}

int filter_thread_count()
{
    return configured_threads.load();
}

int filter_band_count(int height)
{
    if (height <= 1) {
        return 1;
    }
    int configured = configured_threads.load();
    if (configured > 0) {
        return std::min(configured, height);
    }
    int const hardware = int(hardware_thread_count());
    return std::clamp(std::min({hardware, 16, height / 64}), 1, 16);
}

bool on_filter_worker()
{
    return on_pool_worker();
}

void submit_to_filter_workers(std::vector<std::function<void()>> tasks)
{
    post_to_workers(std::move(tasks));
}

void RowTicker::begin_row(int y)
{
    if (report_ != nullptr) {
        report_filter_progress(report_->progress, int(std::min<std::int64_t>(report_->offset + std::int64_t(y) * report_->row_scale, INT_MAX)),
            report_total(*report_, 0), report_->stage);
        return;
    }
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        throw BandStopped{};
    }
    if (rows_done_ != nullptr) {
        rows_done_->fetch_add(1, std::memory_order_relaxed);
    }
}

void run_row_bands(int height, RowProgress const& progress, std::function<void(int, int, RowTicker&)> const& body)
{
    run_row_pieces(height, 0, progress, body);
}

void run_row_pieces(int height, int piece_rows, RowProgress const& progress, std::function<void(int, int, RowTicker&)> const& body)
{
    if (height <= 0) {
        return;
    }
    RowProgress resolved = progress;
    resolved.total = report_total(progress, height);
    // A pass started from inside a band runs on that band's worker: waiting
    // for the pool from one of its own workers could wait for ever.
    int const bands = on_pool_worker() ? 1 : filter_band_count(height);
    bool const reporting = has_progress(progress.progress);
    auto final_report = [&] {
        if (resolved.final_report) {
            report_filter_progress(resolved.progress,
                int(std::min<std::int64_t>(resolved.offset + std::int64_t(height) * resolved.row_scale, INT_MAX)),
                resolved.total, resolved.stage);
        }
    };
    if (bands <= 1) {
        RowTicker ticker;
        ticker.report_ = reporting ? &resolved : nullptr;
        body(0, height, ticker);
        final_report();
        return;
    }

    std::atomic<int> rows_done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished_cv;
    int finished = 0;
    std::exception_ptr failure;
    // Each worker takes the next piece of rows as it comes free, four pieces
    // a worker unless the caller sized them: on a busy machine a worker that
    // starts late or shares its core holds the pass back by a piece, not by
    // its whole share.
    int const pieces = piece_rows > 0 ? int((std::int64_t(height) + piece_rows - 1) / piece_rows)
                                      : std::min(height, bands * 4);
    auto piece_start = [&](int piece) {
        return piece_rows > 0 ? int(std::min<std::int64_t>(height, std::int64_t(piece) * piece_rows))
                              : int(std::int64_t(height) * piece / pieces);
    };
    std::atomic<int> next_piece{0};
    std::vector<std::function<void()>> tasks;
    tasks.reserve(std::size_t(bands));
    for (int band = 0; band < bands; ++band) {
        tasks.emplace_back([&] {
            RowTicker ticker;
            ticker.rows_done_ = &rows_done;
            ticker.stop_ = &stop;
            try {
                for (int piece; !stop.load(std::memory_order_relaxed) && (piece = next_piece++) < pieces;) {
                    body(piece_start(piece), piece_start(piece + 1), ticker);
                }
            } catch (BandStopped const&) {
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                stop.store(true);
            }
            std::lock_guard lock(mutex);
            ++finished;
            finished_cv.notify_all();
        });
    }
    // With nobody to report to, this thread takes a band of its own.
    std::function<void()> own_band;
    if (!reporting) {
        own_band = std::move(tasks.back());
        tasks.pop_back();
    }
    post_to_workers(std::move(tasks));
    if (own_band) {
        own_band();
    }

    bool cancelled = false;
    {
        std::unique_lock lock(mutex);
        while (finished < bands) {
            if (reporting && !cancelled) {
                lock.unlock();
                std::int64_t done = std::int64_t(rows_done.load(std::memory_order_relaxed)) * resolved.row_scale;
                bool go_on = false;
                try {
                    go_on = (*progress.progress)(
                        int(std::clamp<std::int64_t>(resolved.offset + done, 0, resolved.total)), resolved.total, resolved.stage);
                } catch (...) {
                    // The workers still hold references to this frame: stop
                    // them before the callback's error leaves it.
                    std::lock_guard guard(mutex);
                    if (!failure) {
                        failure = std::current_exception();
                    }
                }
                lock.lock();
                if (!go_on) {
                    cancelled = true;
                    stop.store(true);
                }
            }
            finished_cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished >= bands; });
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (cancelled) {
        throw FilterCancelled();
    }
    final_report();
}

void run_rows(int height, RowProgress const& progress, std::function<void(int)> const& body)
{
    run_row_bands(height, progress, [&](int first, int end, RowTicker& ticker) {
        for (int y = first; y < end; ++y) {
            ticker.begin_row(y);
            body(y);
        }
    });
}

} // namespace velmor
