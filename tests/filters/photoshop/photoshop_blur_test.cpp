#include "filters/photoshop/photoshop_renders.h"
#include "filters/photoshop/render_support.h"

#include "tests/filters/filter_test_support.h"
#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::channel_of;
using test::opaque_red;
using test::rgba_image;

TEST(PhotoshopGaussianBlur, BlursOneBrightPixelWithTheQuantisedAnchorKernel)
{
    // Radius 0.5 is the anchor 55, 145, 55 (of 255). Rows: the centre row
    // becomes 55, 145, 55. Columns: 55 x 55 / 255 = 11.86 -> 12,
    // 55 x 145 / 255 = 31.27 -> 31, 145 x 145 / 255 = 82.45 -> 82.
    PixelBuffer const source = opaque_red(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
    Rect const target{40, -7, 3, 3};
    FilterRenderResult const result = render_photoshop_gaussian_blur(source, target, 0.5, nullptr);
    EXPECT_EQ(result.bounds, target);
    EXPECT_EQ(channel_of(result.pixels, 0), (std::vector<int>{12, 31, 12, 31, 82, 31, 12, 31, 12}));
    EXPECT_EQ(channel_of(result.pixels, 3), std::vector<int>(9, 255));
}

TEST(PhotoshopGaussianBlur, ColoursArePremultipliedAndTransparentResultsAreBlack)
{
    // One tap: alpha and opaque colours come back, a half-transparent colour
    // moves by the round trip: 128 x 3 / 255 = 1.51 -> 2, 2 x 255 / 128 -> 4
    // (and green 9 -> 4.52 -> 5 -> 9.96 -> 10).
    PixelBuffer const source = rgba_image(3, 1, {{3, 9, 200, 128}, {17, 250, 0, 255}, {90, 90, 90, 0}});
    FilterRenderResult const one_tap = render_photoshop_gaussian_blur(source, Rect::from_size(3, 1), 0.1, nullptr);
    EXPECT_EQ(test::pixel_of(one_tap.pixels, 0, 0), (test::Rgba{4, 10, 199, 128}));
    EXPECT_EQ(test::pixel_of(one_tap.pixels, 1, 0), (test::Rgba{17, 250, 0, 255}));
    EXPECT_EQ(test::pixel_of(one_tap.pixels, 2, 0), (test::Rgba{0, 0, 0, 0}));

    // Far from the only opaque pixel the blurred alpha stays 0, and so does the
    // colour, whatever was stored there.
    std::vector<test::Rgba> row(12, test::Rgba{200, 100, 50, 0});
    row[0] = {10, 20, 30, 255};
    FilterRenderResult const spread = render_photoshop_gaussian_blur(rgba_image(12, 1, row), Rect::from_size(12, 1), 1.0,
        nullptr);
    EXPECT_EQ(test::pixel_of(spread.pixels, 11, 0), (test::Rgba{0, 0, 0, 0}));
    // Next to it alpha is partial but the colour is the opaque pixel's own:
    // transparent neighbours add no dark fringe.
    test::Rgba const near = test::pixel_of(spread.pixels, 1, 0);
    EXPECT_GT(near[3], 0);
    EXPECT_LT(near[3], 255);
    EXPECT_NEAR(near[0], 10, 1);
    EXPECT_NEAR(near[1], 20, 1);
    EXPECT_NEAR(near[2], 30, 1);
}

TEST(PhotoshopGaussianBlur, KeepsAFlatImageFlatAndSpreadsSymmetrically)
{
    PixelBuffer const flat = rgba_image(40, 30, std::vector<test::Rgba>(1200, test::Rgba{37, 180, 255, 255}));
    FilterRenderResult const blurred = render_photoshop_gaussian_blur(flat, Rect::from_size(40, 30), 20.0, nullptr);
    EXPECT_TRUE(test::same_bytes(blurred.pixels, flat));

    std::vector<int> red(41 * 41, 0);
    red[20 * 41 + 20] = 255;
    FilterRenderResult const spot = render_photoshop_gaussian_blur(opaque_red(41, 41, red), Rect::from_size(41, 41), 4.3,
        nullptr);
    std::vector<int> const out = channel_of(spot.pixels, 0);
    for (int d = 1; d <= 20; ++d) {
        EXPECT_EQ(out[std::size_t(20 * 41 + 20 - d)], out[std::size_t(20 * 41 + 20 + d)]) << d;
        EXPECT_EQ(out[std::size_t((20 - d) * 41 + 20)], out[std::size_t((20 + d) * 41 + 20)]) << d;
    }
}

TEST(PhotoshopHighPass, SubtractsTheBlurFromTheStoredColoursAroundGrey)
{
    // Radius 0.5: the blur of 0, 255, 0 is 55, 145, 55, so the result is
    // 128 - 55 = 73 and 128 + 110 = 238. The middle pixel is transparent: its
    // stored colour is used as it is and its alpha comes through.
    PixelBuffer const source = rgba_image(3, 1, {{0, 7, 7, 255}, {255, 7, 7, 0}, {0, 7, 7, 255}});
    FilterRenderResult const result = render_photoshop_high_pass(source, Rect::from_size(3, 1), 0.5, nullptr);
    EXPECT_EQ(channel_of(result.pixels, 0), (std::vector<int>{73, 238, 73}));
    EXPECT_EQ(channel_of(result.pixels, 1), (std::vector<int>{128, 128, 128}));
    EXPECT_EQ(channel_of(result.pixels, 3), (std::vector<int>{255, 0, 255}));

    // Flat images are grey at every radius form: direct, own anchors, recursive.
    PixelBuffer const flat = rgba_image(30, 20, std::vector<test::Rgba>(600, test::Rgba{90, 0, 255, 77}));
    for (double radius : {2.0, 10.0, 12.5}) {
        FilterRenderResult const grey = render_photoshop_high_pass(flat, Rect::from_size(30, 20), radius, nullptr);
        EXPECT_TRUE(test::same_bytes(grey.pixels, rgba_image(30, 20, std::vector<test::Rgba>(600, {128, 128, 128, 77}))))
            << radius;
    }
    // Differences beyond the range clamp: 255 on 0 gives 255, 0 on 255 gives 0.
    std::vector<int> spike(41 * 41, 0);
    spike[20 * 41 + 20] = 255;
    FilterRenderResult const clamped = render_photoshop_high_pass(opaque_red(41, 41, spike), Rect::from_size(41, 41),
        3.0, nullptr);
    EXPECT_EQ(channel_of(clamped.pixels, 0)[20 * 41 + 20], 255);
}

TEST(PhotoshopBlurRenders, RefuseBadInput)
{
    PixelBuffer const rgba(4, 3, PixelFormat::rgba8());
    PixelBuffer const rgb(4, 3, PixelFormat::rgb8());
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        PixelBuffer const* source;
        Rect target;
        double radius;
    };
    Case const cases[] = {
        {&rgb, Rect::from_size(4, 3), 2.0},
        {&rgba, Rect::from_size(4, 4), 2.0},
        {&rgba, Rect::from_size(3, 3), 2.0},
        {&rgba, Rect::from_size(4, 3), 0.099},
        {&rgba, Rect::from_size(4, 3), 1000.001},
        {&rgba, Rect::from_size(4, 3), nan},
        {&rgba, Rect::from_size(4, 3), std::numeric_limits<double>::infinity()},
    };
    for (Case const& c : cases) {
        try {
            render_photoshop_gaussian_blur(*c.source, c.target, c.radius, nullptr);
            ADD_FAILURE() << "Gaussian accepted radius " << c.radius;
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), "Invalid Photoshop Gaussian Blur input");
        }
        try {
            render_photoshop_high_pass(*c.source, c.target, c.radius, nullptr);
            ADD_FAILURE() << "High Pass accepted radius " << c.radius;
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), "Invalid Photoshop High Pass input");
        }
    }
    // Both ends of the range are allowed.
    EXPECT_NO_THROW(render_photoshop_gaussian_blur(rgba, Rect::from_size(4, 3), 0.1, nullptr));
    EXPECT_NO_THROW(render_photoshop_high_pass(rgba, Rect::from_size(4, 3), 1000.0, nullptr));
}

TEST(PhotoshopBlurRenders, ReportRowsAndColumnsAndStopWhenCancelled)
{
    test::ScopedThreadCount const single(1);
    PixelBuffer const source = test::random_image(6, 4, 3);
    test::ProgressLog log;
    FilterProgress const progress = log.callback();
    render_photoshop_gaussian_blur(source, Rect::from_size(6, 4), 1.0, &progress);
    // 4 rows and 6 columns (all four channels at once), one report before each, and a last one.
    ASSERT_EQ(log.reports.size(), 11u);
    EXPECT_EQ(log.reports.front().done, 0);
    EXPECT_EQ(log.reports[1].done, 1000000 / 10);
    EXPECT_EQ(log.reports.back().done, 1000000);
    for (auto const& r : log.reports) {
        EXPECT_EQ(r.total, 1000000);
        EXPECT_EQ(r.stage, FilterProgressStage::blurring);
    }

    // High Pass: phase 0 blurs the rows and columns, phase 1 sharpens row by row.
    test::ProgressLog hp;
    FilterProgress const hp_progress = hp.callback();
    render_photoshop_high_pass(source, Rect::from_size(6, 4), 1.0, &hp_progress);
    ASSERT_EQ(hp.reports.size(), 11u + 5u);
    EXPECT_EQ(hp.reports[10].done, 1000000);
    EXPECT_EQ(hp.reports[11].done, 1000000);
    EXPECT_EQ(hp.reports[11].stage, FilterProgressStage::sharpening);
    EXPECT_EQ(hp.reports.back().done, 2000000);
    EXPECT_EQ(hp.reports.back().total, 2000000);

    for (std::size_t stop : {0u, 7u, 13u}) {
        test::ProgressLog cancelled;
        cancelled.cancel_at = stop;
        FilterProgress const cancel = cancelled.callback();
        EXPECT_THROW(render_photoshop_high_pass(source, Rect::from_size(6, 4), 1.0, &cancel), FilterCancelled);
        EXPECT_EQ(cancelled.reports.size(), stop + 1);
    }
}

TEST(PhasedProgress, MapsAPhaseOntoItsShareOfTheWhole)
{
    std::vector<test::Report> seen;
    FilterProgress const outer = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return true;
    };
    FilterProgress const phase = phase_progress(&outer, 1, 2);
    phase(500000, 1000000, FilterProgressStage::sharpening);
    phase(-3, 0, FilterProgressStage::blurring);      // done 0 of total 1
    phase(50, 10, FilterProgressStage::blurring);     // done capped at the total
    FilterProgress const beyond = phase_progress(&outer, 9, 2);
    beyond(1, 1, FilterProgressStage::filtering);     // phase capped at the last
    FilterProgress const many = phase_progress(&outer, 2999, 3000);
    many(1, 1, FilterProgressStage::filtering);       // 2147483647 / 3000 units a phase
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].done, 1500000);
    EXPECT_EQ(seen[0].total, 2000000);
    EXPECT_EQ(seen[0].stage, FilterProgressStage::sharpening);
    EXPECT_EQ(seen[1].done, 1000000);
    EXPECT_EQ(seen[2].done, 2000000);
    EXPECT_EQ(seen[3].done, 2000000);
    EXPECT_EQ(seen[4].done, 715827 * 3000);
    EXPECT_EQ(seen[4].total, 715827 * 3000);

    EXPECT_FALSE(phase_progress(nullptr, 0, 2));
    FilterProgress const empty;
    EXPECT_FALSE(phase_progress(&empty, 0, 2));
}

} // namespace
} // namespace velmor
