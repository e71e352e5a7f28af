#include "ui/dialogs/adjustments/curves_canvas_hooks.h"
#include "ui/dialogs/adjustments/curves_histograms.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

std::uint64_t histogram_total(CurvesHistogram const& h)
{
    return std::accumulate(h.begin(), h.end(), std::uint64_t(0));
}

TEST(CurvesHistograms, SampleOnAGridOfAboutAQuarterMillion)
{
    struct Case {
        int width;
        int height;
        int step;
    };
    // 60,000 x 60,000 pixels do not fit in an int.
    for (Case const& c : {Case{512, 512, 1}, Case{513, 512, 2}, Case{1024, 1024, 2}, Case{60000, 60000, 118}}) {
        EXPECT_EQ(curves_histogram_step(c.width, c.height), c.step) << c.width << " x " << c.height;
    }
    for (Case const& c : {Case{512, 512, 1}, Case{513, 512, 2}}) {
        PixelBuffer pixels(c.width, c.height, PixelFormat::rgb8());
        pixels.clear(200);
        CurvesHistograms const h = curves_histograms_from_pixels(&pixels, {});
        std::uint64_t const columns = std::uint64_t((c.width + c.step - 1) / c.step);
        std::uint64_t const rows = std::uint64_t((c.height + c.step - 1) / c.step);
        EXPECT_EQ(h.red[200], columns * rows);
        EXPECT_EQ(h.composite[(54 * 200 + 183 * 200 + 19 * 200) >> 8], columns * rows);
    }
}

TEST(CurvesHistograms, CoverageOrAlphaDecidesWhatCounts)
{
    PixelBuffer clear(4, 3, PixelFormat::rgba8());
    clear.clear(0);
    clear.pixel(1, 1)[0] = 90;
    EXPECT_EQ(histogram_total(curves_histograms_from_pixels(&clear, {}).red), 0u);
    std::vector<unsigned char> coverage(12, 255);
    CurvesHistograms const covered = curves_histograms_from_pixels(&clear, coverage);
    EXPECT_EQ(histogram_total(covered.blue), 12u);
    EXPECT_EQ(covered.red[90], 1u);
    coverage.pop_back();
    EXPECT_EQ(curves_histograms_from_pixels(&clear, coverage), CurvesHistograms{});
    EXPECT_EQ(curves_histograms_from_pixels(nullptr, {}), CurvesHistograms{});
    PixelBuffer gray(4, 3, PixelFormat::gray8());
    EXPECT_EQ(curves_histograms_from_pixels(&gray, {}), CurvesHistograms{});
    EXPECT_EQ(&curves_histogram_for_channel(covered, CurvesChannel(7)), &covered.composite);
}

} // namespace
