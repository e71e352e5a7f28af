#pragma once

#include "filters/engine/filter_types.h"

#include <atomic>
#include <functional>
#include <vector>

namespace velmor {

// How many worker threads filters split their rows over: 0 (the default)
// picks one per hardware thread, at most 16 and at most one per 64 rows;
// another value asks for exactly that many workers (at most one per row).
// Results never depend on it: every piece of rows is computed from the same
// input the same way.
void set_filter_thread_count(int count);
int filter_thread_count();
int filter_band_count(int height);

// Where a pass reports: row y is reported as (offset + y) of total (the
// height when total is 0 or less) at the stage, before the row is processed;
// with final_report, (offset + height) of total once all rows are done.
// Reports are clamped to the total.
struct RowProgress {
    FilterProgress const* progress = nullptr;
    FilterProgressStage stage = FilterProgressStage::filtering;
    int offset = 0;
    int total = 0;
    bool final_report = true;
    // Rows count this many units each: a pass over block rows reports the
    // first pixel row of each block.
    int row_scale = 1;
};

// Handed to a band's body: call begin_row(y) before each row.
class RowTicker {
public:
    void begin_row(int y);

private:
    friend void run_row_pieces(int, int, RowProgress const&, std::function<void(int, int, RowTicker&)> const&);
    RowProgress const* report_ = nullptr; // set when the band runs on the reporting thread
    std::atomic<int>* rows_done_ = nullptr;
    std::atomic<bool> const* stop_ = nullptr;
};

// Runs body(first_row, end_row, ticker) over the rows [0, height) on
// filter_band_count(height) workers, each taking the next of four pieces of
// rows a worker as it comes free (a worker may run several pieces). With one
// worker it runs on the calling thread
// and reports every row; with more, workers run the bands and the calling
// thread reports the rows done so far until they finish (with no callback it
// runs a band itself), so the callback is only ever called on the calling
// thread. A false answer stops every band
// within one row and throws FilterCancelled; a band's exception is rethrown.
// The body must write only its own rows.
void run_row_bands(int height, RowProgress const& progress, std::function<void(int, int, RowTicker&)> const& body);

// As run_row_bands, but the rows are cut into pieces of piece_rows rows each
// (the last may be shorter), each worker taking the next as it comes free:
// for passes whose rows cost unequal amounts or that work in blocks of rows,
// where four even pieces a worker leave the pass waiting for the slowest.
// One worker takes all rows in one call; a piece_rows of 0 or less cuts four
// even pieces a worker.
void run_row_pieces(int height, int piece_rows, RowProgress const& progress, std::function<void(int, int, RowTicker&)> const& body);

// The long-lived workers the bands run on (the process's one pool,
// `core/threads/worker_pool.h`), for passes that keep their own progress and
// stop bookkeeping. Each task must tell its caller when it ends; a caller on
// one of these workers must run its work inline instead, since waiting for
// the pool from inside it could wait for ever.
bool on_filter_worker();
void submit_to_filter_workers(std::vector<std::function<void()>> tasks);

// Per-row form: body(y) for every row.
void run_rows(int height, RowProgress const& progress, std::function<void(int)> const& body);

} // namespace velmor
