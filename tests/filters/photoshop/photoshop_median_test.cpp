/*
 * Checks the Photoshop-style median, dust and scratches and surface blur renders, and the colour
 * extension beneath them, with hand-worked images and a slow Reference. The Reference gives each
 * transparent pixel the colour of its nearest visible one, then takes medians or weighted means
 * over clamped windows; on seeded random images the renders must equal it byte for byte. Further
 * tests fix what callers rely on: refused input, progress that ends at its total, cancellation by
 * exception, and results that don't change with the number of workers. Gaussian blur and high pass
 * join in only for the worker tests.
 */
#include "filters/photoshop/color_extension.h"
#include "filters/photoshop/photoshop_renders.h"

#include "tests/filters/filter_test_support.h"
#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace velmor {
namespace {

using test::channel_of;
using test::opaque_red;
using test::rgba_image;
using test::Rgba;

// Reference answers by brute force: the nearest visible pixel by search over
// all of them (ties: the lower row, then the right column), and window
// statistics over every clamped sample.
struct Reference {
    // Resolves all colours once, up front, so that the window functions only look values up. Each
    // transparent pixel searches the whole image, which makes the cost quadratic in the pixel
    // count; keep the images small.
    explicit Reference(PixelBuffer const& source) : image(source)
    {
        for (int c = 0; c < 4; ++c) {
            for (int y = 0; y < h(); ++y) {
                for (int x = 0; x < w(); ++x) {
                    // Alpha stays at its own position: transparency is filtered as stored, and
                    // only the three colour channels come from the nearest visible pixel.
                    auto const [sx, sy] = c == 3 ? std::pair<int, int>{x, y} : colour_source(x, y);
                    values[c].push_back(px(sx, sy)[c]);
                }
            }
        }
    }
    // Held by reference, so the source must outlive the Reference; px() keeps reading from it.
    PixelBuffer const& image;
    // One row-major plane per channel, pixel (x, y) at y * w() + x, with the colours already
    // extended.
    std::vector<int> values[4];
    int w() const { return image.width(); }
    int h() const { return image.height(); }
    std::uint8_t const* px(int x, int y) const { return image.pixel(x, y); }

    // A visible pixel is its own source, and alpha 1 is enough to count as visible. For the others
    // the whole image is scanned.
    std::pair<int, int> colour_source(int x, int y) const
    {
        if (px(x, y)[3] > 0) {
            return {x, y};
        }
        std::pair<int, int> best{-1, -1};
        long long best_d = std::numeric_limits<long long>::max();
        for (int sy = 0; sy < h(); ++sy) {
            for (int sx = 0; sx < w(); ++sx) {
                if (px(sx, sy)[3] == 0) {
                    continue;
                }
                // Squared distances in 64-bit integers stay exact, so equal distances really
                // compare equal and the tie rule below applies; square roots could blur that.
                long long const d = 1LL * (sx - x) * (sx - x) + 1LL * (sy - y) * (sy - y);
                // With visible pixels at columns 0 and 4 of one row, column 2 has d = 4 to both.
                // The scan meets column 0 first, then column 4 replaces it because it lies further
                // right.
                if (d < best_d || (d == best_d && (sy > best.second || (sy == best.second && sx > best.first)))) {
                    best_d = d;
                    best = {sx, sy};
                }
            }
        }
        // With nothing visible the pixel answers with itself, which leaves the stored colours in
        // place.
        return best.first < 0 ? std::pair<int, int>{x, y} : best;
    }
    int value(int x, int y, int channel) const { return values[channel][std::size_t(y * w() + x)]; }
    // Gives (2r + 1) squared samples, always an odd number. Coordinates are clamped one by one, so
    // an edge pixel appears once for each position that falls outside beyond it, and r may exceed
    // the image size.
    std::vector<int> window(int x, int y, int r, int channel) const
    {
        // This local list hides the member of the same name; value() still reads the member
        // planes.
        std::vector<int> values;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                values.push_back(value(std::clamp(x + dx, 0, w() - 1), std::clamp(y + dy, 0, h() - 1), channel));
            }
        }
        return values;
    }
    int median(int x, int y, int r, int channel) const
    {
        std::vector<int> v = window(x, y, r, channel);
        std::sort(v.begin(), v.end());
        // The sample count is odd, so this is the exact middle: for r = 1 there are 9 samples and
        // index 4 has four on either side.
        return v[v.size() / 2];
    }
    // A mean of the window in which samples count less the further their value lies from the
    // centre value; their distance in the image plays no part.
    int surface(int x, int y, int r, int threshold, int channel) const
    {
        int const c = value(x, y, channel);
        double weight = 0.0;
        double sum = 0.0;
        for (int v : window(x, y, r, channel)) {
            int const d = std::abs(v - c);
            // The weight falls by 2 per level from 5 * threshold and is cut off before it could
            // reach zero or go negative. Threshold 15 gives 75 at d = 0 and 1 at d = 37, the last
            // level counted; at threshold 255 the cut lies at 637, so every byte difference
            // counts.
            double const wv = d <= (5 * threshold - 1) / 2 ? 5 * threshold - 2 * d : 0;
            weight += wv;
            sum += wv * v;
        }
        // The centre itself always weighs 5 * threshold, so the divisor is positive for any
        // threshold from 1 up. In the default rounding mode nearbyint takes halves to the even
        // number: 100.5 becomes 100, where std::round would give 101.
        return std::min(255, int(std::nearbyint(sum / weight)));
    }
};

TEST(PhotoshopColorExtension, TransparentPixelsTakeTheNearestVisibleColour)
{
    // Ties: the right one in a row, the lower one in a column.
    PixelBuffer const row = rgba_image(5, 1, {{10, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {90, 0, 0, 1}});
    // The results are row-major pixel indices. Column 2 is two steps from both ends and takes
    // index 4, although the pixel there has only alpha 1.
    photoshop_detail::ColorExtension const ext = photoshop_detail::extend_visible_colors({row, Rect::from_size(5, 1)}, nullptr);
    EXPECT_FALSE(ext.no_visible_source);
    EXPECT_EQ(ext.nearest, (std::vector<std::uint32_t>{0, 0, 4, 4, 4}));

    PixelBuffer const column = rgba_image(1, 3, {{10, 0, 0, 255}, {0, 0, 0, 0}, {90, 0, 0, 255}});
    // The middle pixel is one step from rows 0 and 2; the lower row wins, hence index 2.
    EXPECT_EQ(photoshop_detail::extend_visible_colors({column, Rect::from_size(1, 3)}, nullptr).nearest,
        (std::vector<std::uint32_t>{0, 2, 2}));

    PixelBuffer const opaque = opaque_red(2, 2, {1, 2, 3, 4});
    // A source without transparent pixels gets an empty index list, which readers of nearest must
    // expect before they index it.
    EXPECT_TRUE(photoshop_detail::extend_visible_colors({opaque, Rect::from_size(2, 2)}, nullptr).nearest.empty());
    PixelBuffer const clear(3, 2, PixelFormat::rgba8());
    // The buffer is used as created, so this case rests on new pixels starting with alpha 0.
    EXPECT_TRUE(photoshop_detail::extend_visible_colors({clear, Rect::from_size(3, 2)}, nullptr).no_visible_source);

    // Every pixel of a random image against the brute-force search.
    PixelBuffer const image = test::random_image(23, 17, 11);
    photoshop_detail::ColorExtension const random_ext =
        photoshop_detail::extend_visible_colors({image, Rect::from_size(23, 17)}, nullptr);
    Reference const ref(image);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 23; ++x) {
            auto const [sx, sy] = ref.colour_source(x, y);
            // Visible pixels must map to their own index. The list is read without a size check,
            // which needs at least one transparent and one visible pixel in the image; about a
            // third of a random image is transparent.
            ASSERT_EQ(random_ext.nearest[std::size_t(y * 23 + x)], std::uint32_t(sy * 23 + sx)) << x << "," << y;
        }
    }
}

TEST(PhotoshopMedian, CountsEdgeSamplesAgainAndFloorsTheRadius)
{
    // At the corner the clamped 3 x 3 window holds (0,0) four times and (1,0)
    // twice: six 10s of nine, so the median is 10 there. Beside it (1,0) the
    // two 10s count twice each: four of nine, so the median is 200.
    PixelBuffer const source = opaque_red(3, 3, {10, 10, 200, 200, 200, 200, 200, 200, 200});
    // Below the corner, at (0,1), only the top row gives 10s: (0,0) twice and (1,0) once. Three of
    // nine are too few, so that pixel turns 200 as well.
    std::vector<int> const expected = {10, 200, 200, 200, 200, 200, 200, 200, 200};
    // Both radii must give the 3 x 3 window: 1.9 is cut down to 1, not rounded to 2.
    for (double radius : {1.0, 1.9}) {
        FilterRenderResult const result = render_photoshop_median(source, Rect::from_size(3, 3), radius, nullptr);
        EXPECT_EQ(channel_of(result.pixels, 0), expected) << radius;
        EXPECT_EQ(channel_of(result.pixels, 3), std::vector<int>(9, 255));
    }
}

TEST(PhotoshopMedian, MatchesTheSortedWindowWithExtendedColours)
{
    PixelBuffer const image = test::random_image(19, 14, 5);
    Reference const ref(image);
    // The added half must be dropped by the render. Radius 12 makes a window of 25 x 25, larger
    // than the 19 x 14 image, so samples are clamped at opposite edges within one window.
    for (int r : {1, 3, 12}) {
        FilterRenderResult const result = render_photoshop_median(image, Rect::from_size(19, 14), r + 0.5, nullptr);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 19; ++x) {
                // Alpha is compared too: the median render filters it like a colour, but from the
                // stored values rather than extended ones.
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(result.pixels.pixel(x, y)[c], ref.median(x, y, r, c))
                        << "r " << r << " at " << x << "," << y << " channel " << c;
                }
            }
        }
    }
    // Nothing visible: alpha 0 everywhere and the stored colours untouched.
    PixelBuffer const clear = rgba_image(2, 2, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}});
    // A median over the stored colours would show here: at (0,0) the 7 x 7 window holds red 1
    // sixteen times and red 4 twelve times, so the 25th of 49 sorted samples is 4 instead of 1.
    EXPECT_TRUE(test::same_bytes(render_photoshop_median(clear, Rect::from_size(2, 2), 3.0, nullptr).pixels, clear));
}

TEST(PhotoshopDustAndScratches, ReplacesOnlyPixelsThatStrayBeyondTheThreshold)
{
    // A speck of 250 on 100: its median is 100 and it differs by 150.
    PixelBuffer const speck = opaque_red(3, 3, {100, 100, 100, 100, 250, 100, 100, 100, 100});
    // Index 4 is the centre of the 3 x 3 image, the speck itself.
    auto render = [&](int threshold) {
        return channel_of(render_photoshop_dust_and_scratches(speck, Rect::from_size(3, 3), 1, threshold, nullptr).pixels,
            0)[4];
    };
    // The comparison is strict: 150 exceeds 149 and the speck is replaced, while a difference
    // equal to the threshold leaves it alone.
    EXPECT_EQ(render(149), 100);
    EXPECT_EQ(render(150), 250);
    EXPECT_EQ(render(255), 250);

    // Against the reference: threshold 0 takes the median wherever any
    // channel differs; transparent pixels leave with an extended colour and
    // alpha 0.
    PixelBuffer const image = test::random_image(15, 11, 9);
    Reference const ref(image);
    // Byte values differ by at most 255, so at the last threshold nothing is replaced and the
    // extended source colours must come back.
    for (int threshold : {0, 40, 255}) {
        FilterRenderResult const result = render_photoshop_dust_and_scratches(image, Rect::from_size(15, 11), 2,
            threshold, nullptr);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 15; ++x) {
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    // The largest difference among the three colours decides for the pixel as a
                    // whole; alpha has no say.
                    d = std::max(d, std::abs(ref.value(x, y, c) - ref.median(x, y, 2, c)));
                }
                for (int c = 0; c < 3; ++c) {
                    // Once one channel strays too far, all three take their medians, including
                    // those that differ little. A pixel that stays keeps its extended colour,
                    // which for a transparent one isn't the stored colour.
                    int const expected = d > threshold ? ref.median(x, y, 2, c) : ref.value(x, y, c);
                    ASSERT_EQ(result.pixels.pixel(x, y)[c], expected) << x << "," << y << " T " << threshold;
                }
                // Alpha is copied from the source here, unlike in the median render, which filters
                // it.
                ASSERT_EQ(result.pixels.pixel(x, y)[3], image.pixel(x, y)[3]);
            }
        }
    }
    // Nothing visible: the source comes back.
    PixelBuffer const clear = rgba_image(2, 1, {{1, 2, 3, 0}, {4, 5, 6, 0}});
    EXPECT_TRUE(test::same_bytes(
        render_photoshop_dust_and_scratches(clear, Rect::from_size(2, 1), 3, 0, nullptr).pixels, clear));
}

TEST(PhotoshopSurfaceBlur, WeighsDifferencesByTheRangeTentAndRoundsHalvesToEven)
{
    // Threshold 2 weighs differences 0..4 by 10, 8, 6, 4, 2. Row 100, 102, 110
    // (rows of a one-row image repeat three times):
    //   x0: six 100s x 10, three 102s x 6: 7836 / 78 = 100.46 -> 100;
    //   x1: 100 x 6, 102 x 10 (three each), 110 ignored: 4860 / 48 -> 101;
    //   x2: 110 alone counts -> 110.
    PixelBuffer const row = opaque_red(3, 1, {100, 102, 110});
    EXPECT_EQ(channel_of(render_photoshop_surface_blur(row, Rect::from_size(3, 1), 1.0, 2, nullptr).pixels, 0),
        (std::vector<int>{100, 101, 110}));
    // 100, 103: 7236 / 72 = 100.5 -> 100 and 7380 / 72 = 102.5 -> 102.
    PixelBuffer const tie = opaque_red(2, 1, {100, 103});
    // At x0 six 100s weigh 10 and three 103s weigh 4; at x1 the counts swap. Rounding halves up
    // would give 101 and 103.
    EXPECT_EQ(channel_of(render_photoshop_surface_blur(tie, Rect::from_size(2, 1), 1.0, 2, nullptr).pixels, 0),
        (std::vector<int>{100, 102}));
}

TEST(PhotoshopSurfaceBlur, MatchesTheDirectWindowSumsAtSmallAndLargeRadii)
{
    PixelBuffer const image = test::random_image(21, 13, 21);
    Reference const ref(image);
    // Pairs the radius handed to the render with the whole radius it must work at.
    struct Case {
        double radius;
        int r;
        int threshold;
    };
    // The radius is rounded to the nearest whole number, not floored as for the median: 1.4 works
    // as 1, but 1.5 as 2. Threshold 2 drops samples more than 4 levels away, while 255 keeps them
    // all. Radius 11 spans 23 pixels, more than either side of the image.
    for (Case const c : {Case{1.4, 1, 15}, Case{1.5, 2, 15}, Case{3.0, 3, 60}, Case{9.0, 9, 2}, Case{11.2, 11, 255}}) {
        FilterRenderResult const result = render_photoshop_surface_blur(image, Rect::from_size(21, 13), c.radius,
            c.threshold, nullptr);
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 21; ++x) {
                // Alpha goes through the same weighted mean as the colours, with its own stored
                // values as centre and samples.
                for (int ch = 0; ch < 4; ++ch) {
                    ASSERT_EQ(result.pixels.pixel(x, y)[ch], ref.surface(x, y, c.r, c.threshold, ch))
                        << "radius " << c.radius << " at " << x << "," << y << " channel " << ch;
                }
            }
        }
    }
}

TEST(PhotoshopWindowRenders, RefuseBadInput)
{
    // A valid base for the cases below: each changes one argument only, so that the refusal can be
    // put down to that argument.
    PixelBuffer const rgba(4, 3, PixelFormat::rgba8());
    PixelBuffer const gray(4, 3, PixelFormat::gray8());
    Rect const fits = Rect::from_size(4, 3);
    // Comparisons with NaN are false, so a range check that only asks whether the radius is too
    // small or too large would let it through.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* message;
        std::function<void()> run;
    };
    char const* const median = "Invalid Photoshop Median input";
    char const* const dust = "Invalid Photoshop Dust & Scratches input";
    char const* const surface = "Invalid Photoshop Surface Blur input";
    Case const cases[] = {
        {median, [&] { render_photoshop_median(gray, fits, 2.0, nullptr); }},
        {median, [&] { render_photoshop_median(rgba, Rect::from_size(4, 2), 2.0, nullptr); }},
        {median, [&] { render_photoshop_median(rgba, fits, 0.99, nullptr); }},
        {median, [&] { render_photoshop_median(rgba, fits, 500.5, nullptr); }},
        {median, [&] { render_photoshop_median(rgba, fits, nan, nullptr); }},
        {dust, [&] { render_photoshop_dust_and_scratches(rgba, fits, 0, 0, nullptr); }},
        {dust, [&] { render_photoshop_dust_and_scratches(rgba, fits, 101, 0, nullptr); }},
        {dust, [&] { render_photoshop_dust_and_scratches(rgba, fits, 1, -1, nullptr); }},
        {dust, [&] { render_photoshop_dust_and_scratches(rgba, fits, 1, 256, nullptr); }},
        {dust, [&] { render_photoshop_dust_and_scratches(gray, fits, 1, 0, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, fits, 0.5, 15, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, fits, 100.01, 15, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, fits, nan, 15, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, fits, 5.0, 1, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, fits, 5.0, 256, nullptr); }},
        {surface, [&] { render_photoshop_surface_blur(rgba, Rect::from_size(5, 3), 5.0, 15, nullptr); }},
    };
    // ADD_FAILURE records the failure and carries on, so one accepted input doesn't hide the cases
    // after it. An exception of another type isn't caught here and fails the test.
    for (Case const& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (std::invalid_argument const& e) {
            // Compares the text, not the pointers; each render names itself in its message.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The upper limits themselves are valid, just below the refused 500.5, 101 and 100.01. The
    // thresholds sit on their limits too: 255 for dust and scratches, 2 for surface blur.
    EXPECT_NO_THROW(render_photoshop_median(rgba, fits, 500.0, nullptr));
    EXPECT_NO_THROW(render_photoshop_dust_and_scratches(rgba, fits, 100, 255, nullptr));
    EXPECT_NO_THROW(render_photoshop_surface_blur(rgba, fits, 100.0, 2, nullptr));
}

TEST(PhotoshopWindowRenders, ReportFivePhasesAndStopWhenCancelled)
{
    // One worker makes the number of reports exact; with several it would depend on timing.
    test::ScopedThreadCount const single(1);
    PixelBuffer const image = test::random_image(5, 4, 2);
    auto const median = [&](FilterProgress const* p) { render_photoshop_median(image, Rect::from_size(5, 4), 1.0, p); };
    auto const dust = [&](FilterProgress const* p) {
        render_photoshop_dust_and_scratches(image, Rect::from_size(5, 4), 1, 10, p);
    };
    auto const surface = [&](FilterProgress const* p) {
        render_photoshop_surface_blur(image, Rect::from_size(5, 4), 1.0, 10, p);
    };
    // Extension: 2 x 4 + 5 steps and a last report; medians: 4 rows and a
    // last; threshold: 4 rows and a last; surface planes: 4 rows and a last,
    // so that every render's progress ends at its total.
    struct Case {
        char const* name;
        std::function<void(FilterProgress const*)> run;
        std::size_t reports;
    };
    // Each sum comes to 34 for this 5 x 4 image: 14 from the extension, then four further phases
    // of 4 rows and a last report. Dust and scratches filters three colour planes and spends its
    // fourth phase on the threshold.
    Case const cases[] = {{"median", median, 14 + 4 * 5}, {"dust", dust, 14 + 3 * 5 + 5}, {"surface", surface, 14 + 4 * 5}};
    for (Case const& c : cases) {
        test::ProgressLog log;
        FilterProgress const progress = log.callback();
        c.run(&progress);
        // Has to stop the test on a mismatch, because back() below is undefined on an empty list.
        ASSERT_EQ(log.reports.size(), c.reports) << c.name;
        EXPECT_EQ(log.reports.back().done, 5000000) << c.name;
        // Starting at -1 lets the first report say 0. Progress may stand still from one report to
        // the next, but never go back.
        int previous = -1;
        for (auto const& r : log.reports) {
            EXPECT_EQ(r.total, 5000000) << c.name;
            EXPECT_EQ(r.stage, FilterProgressStage::filtering) << c.name;
            EXPECT_GE(r.done, previous) << c.name;
            previous = r.done;
        }
        // Refuses the first report, one in the middle and the very last, numbers 0, 17 and 33.
        // Even a refusal at the last one must throw rather than return the finished image.
        for (std::size_t stop : {std::size_t(0), c.reports / 2, c.reports - 1}) {
            test::ProgressLog cancelled;
            cancelled.cancel_at = stop;
            FilterProgress const cancel = cancelled.callback();
            EXPECT_THROW(c.run(&cancel), FilterCancelled) << c.name << " " << stop;
            // No report may follow the refused one: stopping at number 17 leaves exactly 18
            // records.
            EXPECT_EQ(cancelled.reports.size(), stop + 1) << c.name;
        }
    }
    // An empty source: one report (1, 1) and an empty result.
    test::ProgressLog empty_log;
    FilterProgress const empty_progress = empty_log.callback();
    PixelBuffer const empty(0, 0, PixelFormat::rgba8());
    // The default target matches the 0 x 0 source, so this isn't refused as a size mismatch.
    EXPECT_TRUE(render_photoshop_median(empty, Rect{}, 2.0, &empty_progress).pixels.empty());
    ASSERT_EQ(empty_log.reports.size(), 1u);
    EXPECT_EQ(empty_log.reports[0].done, 1);
    EXPECT_EQ(empty_log.reports[0].total, 1);
}

// With nothing visible the colour phases are skipped, and a progress bar
// driven by the render must still reach its end.
TEST(PhotoshopWindowRenders, EndTheirProgressWhenNothingIsVisible)
{
    test::ScopedThreadCount const single(1);
    // The colours differ from pixel to pixel and alpha is 0 throughout, so filtering of the hidden
    // colours would be likely to change bytes.
    PixelBuffer const clear = rgba_image(3, 2, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {1, 1, 1, 0}, {2, 2, 2, 0},
                                                   {3, 3, 3, 0}});
    Rect const target = Rect::from_size(3, 2);
    struct Case {
        char const* name;
        // Returns the result, because here the pixels are checked along with the progress.
        std::function<FilterRenderResult(FilterProgress const*)> run;
    };
    Case const cases[] = {
        {"median", [&](FilterProgress const* p) { return render_photoshop_median(clear, target, 1.0, p); }},
        {"dust", [&](FilterProgress const* p) { return render_photoshop_dust_and_scratches(clear, target, 1, 10, p); }},
        {"surface", [&](FilterProgress const* p) { return render_photoshop_surface_blur(clear, target, 1.0, 10, p); }},
    };
    for (Case const& c : cases) {
        test::ProgressLog log;
        FilterProgress const progress = log.callback();
        FilterRenderResult const result = c.run(&progress);
        EXPECT_TRUE(test::same_bytes(result.pixels, clear)) << c.name;
        ASSERT_FALSE(log.reports.empty()) << c.name;
        // Compares the last report with its own total, so the check doesn't depend on the scale
        // the render counts in.
        EXPECT_EQ(log.reports.back().done, log.reports.back().total) << c.name;
        EXPECT_EQ(log.reports.back().stage, FilterProgressStage::filtering) << c.name;
    }
}

TEST(PhotoshopRenders, GiveTheSameBytesForAnyNumberOfWorkers)
{
    PixelBuffer const image = test::random_image(97, 80, 4);
    Rect const bounds = Rect::from_size(97, 80);
    // Builds the full set under whatever worker count is in force at the call. The order must stay
    // fixed, since the loop below pairs results by position and names a failing render by its
    // index.
    auto run_all = [&] {
        return std::vector<PixelBuffer>{
            render_photoshop_gaussian_blur(image, bounds, 3.3, nullptr).pixels,
            render_photoshop_gaussian_blur(image, bounds, 14.0, nullptr).pixels,
            render_photoshop_high_pass(image, bounds, 10.5, nullptr).pixels,
            render_photoshop_median(image, bounds, 4.0, nullptr).pixels,
            render_photoshop_dust_and_scratches(image, bounds, 3, 20, nullptr).pixels,
            render_photoshop_surface_blur(image, bounds, 6.0, 30, nullptr).pixels,
        };
    };
    std::vector<PixelBuffer> one;
    {
        // The inner scope ends this worker count before the loop sets others; the results outlive
        // it in the list declared outside.
        test::ScopedThreadCount const workers(1);
        one = run_all();
    }
    for (int count : {3, 5}) {
        test::ScopedThreadCount const workers(count);
        std::vector<PixelBuffer> const many = run_all();
        for (std::size_t i = 0; i < one.size(); ++i) {
            // Asks for identical bytes, with no tolerance: the way the work is divided among
            // workers must not reach the result, not even through rounding.
            EXPECT_TRUE(test::same_bytes(one[i], many[i])) << "render " << i << " with " << count << " workers";
        }
    }
}

TEST(PhotoshopRenders, CancelPromptlyOnWorkerThreads)
{
    test::ScopedThreadCount const workers(4);
    PixelBuffer const image = test::random_image(200, 160, 8);
    // A copy taken beforehand, to show at the end that cancelled renders leave their source as it
    // was.
    PixelBuffer const before = image;
    std::vector<std::function<void(FilterProgress const*)>> const renders = {
        [&](FilterProgress const* p) { render_photoshop_gaussian_blur(image, Rect::from_size(200, 160), 30.0, p); },
        [&](FilterProgress const* p) { render_photoshop_median(image, Rect::from_size(200, 160), 20.0, p); },
        [&](FilterProgress const* p) { render_photoshop_surface_blur(image, Rect::from_size(200, 160), 20.0, 40, p); },
    };
    // The first report comes while the workers already run; with several
    // workers the later reports are polled, so how many a small render gets
    // before it ends depends on the machine. The first answer decides.
    for (auto const& render : renders) {
        int calls = 0;
        // The count is 1 at the first call and 1 < 1 is false, so the very first report is
        // refused.
        FilterProgress const cancel = [&](int, int, FilterProgressStage) { return ++calls < 1; };
        EXPECT_THROW(render(&cancel), FilterCancelled);
        // After a refusal the callback must not be asked again, even with four workers under way.
        // The counter is a plain int, so the calls must not overlap between threads.
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(test::same_bytes(image, before));
}

} // namespace
} // namespace velmor
