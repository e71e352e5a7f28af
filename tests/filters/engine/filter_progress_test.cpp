/*
 * Checks the two helpers between a filter and the caller's progress callback. One wraps an outer
 * callback so that a step of a longer run reports into its own share of the total; the other sends
 * a single report and turns a refusal into an exception. The outer callbacks here record what
 * arrives, which shows the clamping, and their return value decides whether work goes on.
 */
#include "filters/engine/filter_progress.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::ProgressRecord;

TEST(FilterProgressPhase, MapsAStepIntoItsThousandths)
{
    std::vector<ProgressRecord> seen;
    FilterProgress outer = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return true;
    };
    auto const s = FilterProgressStage::blurring;
    // Phases count from 0 and get 1000 units each, so phase 1 of 3 covers 1000 to 2000 out of
    // 3000. Half done, 5 of 10, arrives as 1000 + 500 = 1500.
    FilterProgress phase = filter_progress_phase(&outer, 1, 3);
    phase(5, 10, s);
    // Done values outside 0 to total are clamped, so a step cannot report into the share of its
    // neighbours: 20 of 10 ends at 2000 and -5 starts at 1000.
    phase(20, 10, s);
    phase(-5, 10, s);
    phase(3, 0, s);                              // a total of 0 counts as 1
    filter_progress_phase(&outer, 7, 3)(0, 10, s); // a phase past the end is the last
    filter_progress_phase(&outer, -2, 3)(0, 10, s);
    std::vector<ProgressRecord> expected{
        {1500, 3000, s}, {2000, 3000, s}, {1000, 3000, s}, {2000, 3000, s}, {2000, 3000, s}, {0, 3000, s}};
    EXPECT_EQ(seen, expected);
}

TEST(FilterProgressPhase, LargeInnerReportsDoNotOverflow)
{
    std::vector<ProgressRecord> seen;
    FilterProgress outer = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return true;
    };
    // 2.1 million x 1000 passes 32 bits; large renders report up to 5 million.
    filter_progress_phase(&outer, 0, 2)(4'000'000, 5'000'000, FilterProgressStage::filtering);
    filter_progress_phase(&outer, 1, 2)(5'000'000, 5'000'000, FilterProgressStage::filtering);
    ASSERT_EQ(seen.size(), 2u);
    // 4,000,000 x 1000 / 5,000,000 = 800. The product of 4 billion exceeds the 32-bit limit of
    // 2,147,483,647, so it has to be formed in a wider type.
    EXPECT_EQ(seen[0].done, 800);
    EXPECT_EQ(seen[1].done, 2000);
    EXPECT_EQ(seen[1].total, 2000);
}

TEST(FilterProgressPhase, PassesTheAnswerBackAndIsEmptyWithoutOuter)
{
    FilterProgress stop = [](int, int, FilterProgressStage) { return false; };
    EXPECT_FALSE(filter_progress_phase(&stop, 0, 1)(0, 1, FilterProgressStage::filtering));
    // The returned callback is itself empty, both for a null pointer and for a pointer to an empty
    // function, so code that tests for a callback before reporting still works.
    EXPECT_FALSE(filter_progress_phase(nullptr, 0, 1));
    FilterProgress empty;
    EXPECT_FALSE(filter_progress_phase(&empty, 0, 1));
}

TEST(FilterProgressReport, ClampsAndThrowsFilterCancelled)
{
    std::vector<ProgressRecord> seen;
    bool go_on = true;
    FilterProgress progress = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return go_on;
    };
    // The total is raised to 1 first and done is then clamped to it, so 9 of 0 arrives as 1 of 1.
    report_filter_progress(&progress, 9, 0, FilterProgressStage::pixelating);
    report_filter_progress(&progress, -1, 5, FilterProgressStage::pixelating);
    EXPECT_EQ(seen, (std::vector<ProgressRecord>{{1, 1, FilterProgressStage::pixelating}, {0, 5, FilterProgressStage::pixelating}}));
    report_filter_progress(nullptr, 0, 1, FilterProgressStage::filtering);
    // The callback captured this flag by reference, so from here on it answers false.
    go_on = false;
    try {
        report_filter_progress(&progress, 0, 1, FilterProgressStage::filtering);
        FAIL();
    } catch (std::runtime_error const& error) { // FilterCancelled is a runtime_error
        EXPECT_STREQ(error.what(), "Filter cancelled");
        EXPECT_NE(dynamic_cast<FilterCancelled const*>(&error), nullptr);
    }
}

} // namespace
} // namespace velmor
