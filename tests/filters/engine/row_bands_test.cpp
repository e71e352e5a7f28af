/*
 * Checks that a pass over image rows runs each row once, reports progress in order and stops
 * cleanly on a cancel or an error, whatever the number of bands. Each test forces a band count
 * through ScopedThreadCount, then hands a row function to run_rows or run_row_pieces. Row
 * functions may run on several threads at once, so what they share is atomic.
 */
#include "filters/engine/row_bands.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmor {
namespace {

using test::ScopedThreadCount;

TEST(RowBands, EveryRowRunsOnceWhateverTheSplit)
{
    for (int bands : {1, 3, 16}) {
        ScopedThreadCount threads(bands);
        // 37 rows do not divide evenly by 3 or 16, so the bands differ in size and a wrong
        // boundary would skip or repeat a row.
        std::vector<std::atomic<int>> runs(37);
        run_rows(37, {}, [&](int y) { runs[std::size_t(y)]++; });
        for (auto const& count : runs) {
            EXPECT_EQ(count.load(), 1) << bands;
        }
    }
}

TEST(RowBands, SizedPiecesStartOnTheirMultiplesAndCoverEveryRowOnce)
{
    for (int bands : {1, 3, 8}) {
        for (auto [height, piece_rows] : {std::pair{100, 32}, std::pair{96, 32}, std::pair{5, 32}, std::pair{7, 1}}) {
            ScopedThreadCount threads(bands);
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(height));
            std::atomic<bool> misplaced{false};
            run_row_pieces(height, piece_rows, {}, [&](int first, int end, RowTicker&) {
                // One worker takes every row in one call, as run_row_bands does.
                bool const all_at_once = bands == 1 && first == 0 && end == height;
                // A piece is full-sized unless it is the last: 100 rows in pieces of 32 give 0,
                // 32, 64 and a final 96 to 100. A height of 5 is one short piece.
                bool const whole = end - first == piece_rows || (end == height && end - first < piece_rows);
                if (!all_at_once && (first % piece_rows != 0 || !whole)) {
                    misplaced = true;
                }
                for (int y = first; y < end; ++y) {
                    runs[std::size_t(y)]++;
                }
            });
            EXPECT_FALSE(misplaced) << bands << " " << height << " " << piece_rows;
            for (auto const& count : runs) {
                EXPECT_EQ(count.load(), 1) << bands << " " << height << " " << piece_rows;
            }
        }
    }
}

TEST(RowBands, OneBandReportsEveryRowOnTheCallingThread)
{
    ScopedThreadCount threads(1);
    std::vector<int> done;
    FilterProgress progress = [&](int d, int total, FilterProgressStage) {
        EXPECT_EQ(total, 10);
        done.push_back(d);
        return true;
    };
    // The pass starts at 6 of 10 and adds its own four rows. The first report, 6, comes before any
    // row is done.
    run_rows(4, RowProgress{&progress, FilterProgressStage::filtering, 6, 10, true}, [](int) {});
    EXPECT_EQ(done, (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST(RowBands, ManyBandsReportOnTheCallingThreadAndEndAtTheTotal)
{
    ScopedThreadCount threads(4);
    auto const caller = std::this_thread::get_id();
    std::vector<int> done;
    // No lock guards done because reports arrive on the calling thread alone. How many arrive
    // depends on timing, so only their order and the last value are checked.
    FilterProgress progress = [&](int d, int, FilterProgressStage) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        done.push_back(d);
        return true;
    };
    run_rows(64, RowProgress{&progress, FilterProgressStage::blurring}, [](int) {});
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), 64);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
}

TEST(RowBands, CancellingStopsEveryBandPromptly)
{
    for (int bands : {1, 4}) {
        ScopedThreadCount threads(bands);
        std::atomic<int> rows{0};
        FilterProgress progress = [&](int, int, FilterProgressStage) { return false; };
        // The first report is refused. The sleep keeps fast bands from finishing before they
        // notice: all 100000 rows would take at least 5 seconds on one band. Some rows may still
        // run, hence a limit and not zero.
        EXPECT_THROW(run_rows(100000, RowProgress{&progress}, [&](int) {
            rows++;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }),
            FilterCancelled);
        EXPECT_LT(rows.load(), 2000) << bands;
    }
}

TEST(RowBands, AWorkerErrorIsRethrownAfterAllBandsStop)
{
    ScopedThreadCount threads(3);
    // An exception that escaped a thread's own function would end the program, so it has to be
    // carried over to the caller.
    EXPECT_THROW(run_rows(30, {}, [](int y) {
        if (y == 15) {
            throw std::runtime_error("broken row");
        }
    }),
        std::runtime_error);
}

TEST(RowBands, APassStartedInsideABandRunsOnThatBand)
{
    // More nested passes than workers: none may wait for a worker that waits itself.
    ScopedThreadCount threads(16);
    std::atomic<int> inner_rows{0};
    // 16 outer rows times 16 inner rows make 256; a deadlock would show as a hang here.
    run_rows(16, {}, [&](int) { run_rows(16, {}, [&](int) { inner_rows++; }); });
    EXPECT_EQ(inner_rows.load(), 256);
}

} // namespace
} // namespace velmor
