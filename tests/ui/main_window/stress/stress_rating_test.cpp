/*
 * Checks how step times become a score, what the step table holds, and how the composite checksum
 * is formed. A step's ratio is its baseline over its time, so faster runs score higher, and the
 * score is the rounded geometric mean of the ratios times 1000. The order and ids of the table are
 * pinned because baselines are looked up by id.
 */
#include "ui/main_window/stress/stress_composite_checksum.h"
#include "ui/main_window/stress/stress_steps.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace velmor::ui {
namespace {

// Sets only what the rating tests vary; a baseline of -1 means the step has none.
StressStepResult rated_step(double ms, double baseline, bool timed_out = false)
{
    StressStepResult step;
    step.ms = ms;
    step.baseline_ms = baseline;
    step.timed_out = timed_out;
    return step;
}

TEST(StressRating, GeometricMeanOfRatiosTimesAThousand)
{
    // Ratios 4 and 1: the mean is 2.
    StressRating const rating = rate_stress_steps({rated_step(25.0, 100.0), rated_step(50.0, 50.0)});
    // sqrt(4 × 1) = 2. The mean gets a tolerance for floating-point error, but the score is
    // rounded to a whole number and can be compared exactly.
    EXPECT_NEAR(rating.geomean_ratio, 2.0, 1e-12);
    EXPECT_EQ(rating.score, 2000.0);
}

TEST(StressRating, TimesBelowATenthOfAMillisecondCountAsATenth)
{
    // The baseline comes first here, the time second: 10 / 0.1 = 100, not 10 / 0.05 = 200.
    EXPECT_DOUBLE_EQ(stress_step_ratio(10.0, 0.05), 100.0);
    EXPECT_EQ(rate_stress_steps({rated_step(0.05, 10.0)}).score, 100000.0);
}

TEST(StressRating, TimedOutAndUnbaselinedStepsAreLeftOut)
{
    // Only the first step counts, with 20 / 10 = 2; the timed-out one would otherwise drag the
    // mean far down.
    StressRating const rating = rate_stress_steps(
        {rated_step(10.0, 20.0), rated_step(30000.0, 20.0, true), rated_step(5.0, -1.0)});
    EXPECT_NEAR(rating.geomean_ratio, 2.0, 1e-12);
    // With no step left to rate, both results are -1 and not zero.
    StressRating const none = rate_stress_steps({rated_step(1.0, -1.0), rated_step(1.0, 5.0, true)});
    EXPECT_EQ(none.score, -1.0);
    EXPECT_EQ(none.geomean_ratio, -1.0);
    EXPECT_EQ(rate_stress_steps({}).score, -1.0);
}

TEST(StressRating, ScoreRoundsHalvesAwayFromZero)
{
    // 1.0625 × 1000 = 1062.5 exactly (a ratio of a power-of-two fraction).
    EXPECT_EQ(rate_stress_steps({rated_step(16.0, 17.0)}).score, 1063.0);
}

TEST(StressSteps, FortyTwoStepsInElevenCategoriesWithTheirBaselines)
{
    auto const& table = stress_step_table();
    // An assertion, since the fixed index below needs the full table.
    ASSERT_EQ(table.size(), 42u);
    EXPECT_STREQ(table.front().id, "01_create_document");
    EXPECT_STREQ(table[28].id, "29_move_small_live");
    EXPECT_STREQ(table.back().label, "Final flatten + checksum + scene PNG");
    // Categories are kept in order of first appearance, while the set of ids shows up duplicates
    // by its size.
    std::vector<std::string> categories;
    std::set<std::string> ids;
    for (StressStepDefinition const& step : table) {
        ids.insert(step.id);
        if (std::find(categories.begin(), categories.end(), step.category) == categories.end()) {
            categories.push_back(step.category);
        }
    }
    EXPECT_EQ(ids.size(), 42u);
    EXPECT_EQ(categories, (std::vector<std::string>{"setup", "paint", "filters", "text", "styles", "adjustments",
                              "move", "interact", "history", "io", "composite"}));
    EXPECT_DOUBLE_EQ(stress_step_baseline_ms("37_undo_redo"), 12299.2);
    EXPECT_EQ(stress_step_baseline_ms("37_undo"), -1.0); // ids compare exactly
    EXPECT_DOUBLE_EQ(find_stress_step("22_selection_blur")->area_factor, 0.2);
    // A negative factor marks a step without a canvas area to report.
    EXPECT_LT(find_stress_step("05_monitor_body")->area_factor, 0.0);
}

TEST(StressChecksum, FnvOverTheVisibleRgbaBytesOnly)
{
    EXPECT_EQ(stress_composite_checksum(QImage()), 0xcbf29ce484222325ull);
    // One pixel R=G=B=A=0: four rounds of multiplying by the prime.
    QImage pixel(1, 1, QImage::Format_RGBA8888);
    pixel.fill(Qt::transparent);
    // XOR with a zero byte changes nothing, so only the multiplications remain, wrapping modulo
    // 2^64.
    std::uint64_t expected = 0xcbf29ce484222325ull;
    for (int i = 0; i < 4; ++i) {
        expected *= 0x100000001b3ull;
    }
    EXPECT_EQ(stress_composite_checksum(pixel), expected);
    // Row padding is not read: a 3-pixel-wide image has padded scan lines in
    // some formats, and the same pixels in another format give the same sum.
    QImage rgba(3, 2, QImage::Format_RGBA8888);
    rgba.fill(QColor(10, 20, 30, 255));
    EXPECT_EQ(stress_composite_checksum(rgba), stress_composite_checksum(rgba.convertToFormat(QImage::Format_ARGB32)));
}

} // namespace
} // namespace velmor::ui
