#include "core/select/quick_select.h"

#include "core/select/quick_select_cells.h"
#include "core/threads/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace velmor {
namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A disc of one colour on a contrasting background, every channel jittered by
// up to +-24 so that no two neighbours match exactly.
Image noisy_disc(int size, int cx, int cy, int radius)
{
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    std::uint32_t state = 12345;
    auto jitter = [&](int base) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(std::clamp(base + static_cast<int>((state >> 24) % 49) - 24, 0, 255));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool const inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = jitter(inside ? 210 : 50);
            p[1] = jitter(inside ? 90 : 110);
            p[2] = jitter(inside ? 40 : 190);
            p[3] = 255;
        }
    }
    return image;
}

std::vector<std::uint8_t> disc_mask(int size, int cx, int cy, int radius)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                mask[static_cast<std::size_t>(y) * size + x] = 255;
    return mask;
}

Rect disc_box(int cx, int cy, int radius) { return Rect{cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1}; }

// The pixels of the result as a full-image mask, after checking that the runs
// are ordered, disjoint and agree with `mask` and `bounds`.
std::vector<std::uint8_t> result_pixels(QuickSelectResult const& r, int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
    if (r.runs.empty()) {
        EXPECT_TRUE(r.mask.empty());
        EXPECT_EQ(r.bounds, Rect{});
        return pixels;
    }
    int x0 = r.runs[0].x0, x1 = r.runs[0].x1, y0 = r.runs[0].y, y1 = r.runs[0].y;
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        QuickSelectRun const& run = r.runs[i];
        EXPECT_LE(run.x0, run.x1);
        if (i > 0) {
            QuickSelectRun const& before = r.runs[i - 1];
            EXPECT_TRUE(before.y < run.y || (before.y == run.y && before.x1 + 1 < run.x0));
        }
        x0 = std::min(x0, run.x0);
        x1 = std::max(x1, run.x1);
        y0 = std::min(y0, run.y);
        y1 = std::max(y1, run.y);
        for (int x = run.x0; x <= run.x1; ++x)
            pixels[static_cast<std::size_t>(run.y) * width + x] = 255;
    }
    EXPECT_EQ(r.bounds, (Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}));
    EXPECT_EQ(r.mask.size(), static_cast<std::size_t>(r.bounds.width) * r.bounds.height);
    int mismatches = 0;
    for (int y = 0; y < r.bounds.height && !r.mask.empty(); ++y)
        for (int x = 0; x < r.bounds.width; ++x)
            if (r.mask[static_cast<std::size_t>(y) * r.bounds.width + x]
                != pixels[static_cast<std::size_t>(y + r.bounds.y) * width + x + r.bounds.x])
                ++mismatches;
    EXPECT_EQ(mismatches, 0);
    return pixels;
}

// Every pixel well inside the disc is in, every pixel well outside is out.
void expect_disc(std::vector<std::uint8_t> const& pixels, int size, int cx, int cy, int radius, double tolerance)
{
    int wrong_inside = 0;
    int wrong_outside = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double const r = std::hypot(x - cx, y - cy);
            bool const in = pixels[static_cast<std::size_t>(y) * size + x] != 0;
            if (r < radius - tolerance && !in)
                ++wrong_inside;
            if (r > radius + tolerance && in)
                ++wrong_outside;
        }
    }
    EXPECT_EQ(wrong_inside, 0);
    EXPECT_EQ(wrong_outside, 0);
}

TEST(QuickSelect, StrokeInsideNoisyDiscSelectsTheDisc)
{
    struct Case {
        char const* name;
        int size, radius, brush;
        double tolerance;
    };
    // The second case has a work region of over 600000 pixels and so runs on
    // cells of 2 x 2 pixels.
    Case const cases[] = {{"full resolution", 200, 40, 16, 3.0}, {"reduced grid", 1200, 300, 100, 4.0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int const centre = c.size / 2;
        Image const image = noisy_disc(c.size, centre, centre, c.radius);
        std::vector<std::uint8_t> const stroke = disc_mask(c.size, centre, centre, c.brush);
        QuickSelectParams params;
        params.radius = c.brush;
        QuickSelectResult const r = quick_select_segment(image.rgba.data(), c.size, c.size, c.size * 4L, nullptr,
                                                         stroke.data(), disc_box(centre, centre, c.brush), params);
        expect_disc(result_pixels(r, c.size, c.size), c.size, centre, centre, c.radius, c.tolerance);
    }
}

TEST(QuickSelect, SubtractStrokeRemovesTheDiscFromTheSelection)
{
    int const size = 200;
    Image const image = noisy_disc(size, 100, 100, 40);
    // A square selection holding the disc and some background around it.
    std::vector<std::uint8_t> selection(static_cast<std::size_t>(size) * size, 0);
    for (int y = 45; y < 155; ++y)
        for (int x = 45; x < 155; ++x)
            selection[static_cast<std::size_t>(y) * size + x] = 255;
    std::vector<std::uint8_t> const stroke = disc_mask(size, 100, 100, 16);
    QuickSelectParams params;
    params.radius = 16;
    params.subtract = true;
    QuickSelectResult const r = quick_select_segment(image.rgba.data(), size, size, size * 4L, selection.data(),
                                                     stroke.data(), disc_box(100, 100, 16), params);
    std::vector<std::uint8_t> const pixels = result_pixels(r, size, size);
    expect_disc(pixels, size, 100, 100, 40, 3.0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != 0) {
            ASSERT_NE(selection[i], 0) << "removed a pixel that was not selected, at " << i;
        }
    }
}

TEST(QuickSelect, AddStrokeNeverReturnsSelectedPixels)
{
    int const size = 200;
    Image const image = noisy_disc(size, 100, 100, 40);
    // The left half of the disc is already selected; a stroke in the right
    // half adds the rest of the disc and nothing already selected.
    std::vector<std::uint8_t> selection = disc_mask(size, 100, 100, 40);
    for (int y = 0; y < size; ++y)
        for (int x = 100; x < size; ++x)
            selection[static_cast<std::size_t>(y) * size + x] = 0;
    std::vector<std::uint8_t> const stroke = disc_mask(size, 115, 100, 12);
    QuickSelectParams params;
    params.radius = 12;
    QuickSelectResult const r = quick_select_segment(image.rgba.data(), size, size, size * 4L, selection.data(),
                                                     stroke.data(), disc_box(115, 100, 12), params);
    std::vector<std::uint8_t> pixels = result_pixels(r, size, size);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (selection[i] != 0) {
            ASSERT_EQ(pixels[i], 0) << "returned an already selected pixel at " << i;
            pixels[i] = 255;  // the union with the selection must be the disc
        }
    }
    expect_disc(pixels, size, 100, 100, 40, 3.0);
}

TEST(QuickSelect, DegenerateInputGivesTheEmptyResult)
{
    int const size = 64;
    Image const image = noisy_disc(size, 32, 32, 20);
    std::vector<std::uint8_t> const stroke = disc_mask(size, 32, 32, 4);
    std::vector<std::uint8_t> const all_selected(static_cast<std::size_t>(size) * size, 255);
    Rect const box = disc_box(32, 32, 4);
    QuickSelectParams add;
    add.radius = 4;
    QuickSelectParams subtract = add;
    subtract.subtract = true;

    struct Case {
        char const* name;
        std::uint8_t const* rgba;
        int width, height;
        std::uint8_t const* selection;
        std::uint8_t const* stroke;
        Rect rect;
        QuickSelectParams const* params;
    };
    Case const cases[] = {
        {"no pixels", nullptr, size, size, nullptr, stroke.data(), box, &add},
        {"no stroke", image.rgba.data(), size, size, nullptr, nullptr, box, &add},
        {"zero width", image.rgba.data(), 0, size, nullptr, stroke.data(), box, &add},
        {"negative height", image.rgba.data(), size, -3, nullptr, stroke.data(), box, &add},
        {"rectangle off the image", image.rgba.data(), size, size, nullptr, stroke.data(), Rect{100, 100, 5, 5}, &add},
        {"rectangle missing the stroke", image.rgba.data(), size, size, nullptr, stroke.data(), Rect{0, 0, 10, 10},
         &add},
        {"stroke inside the selection", image.rgba.data(), size, size, all_selected.data(), stroke.data(), box, &add},
        {"subtract without a selection", image.rgba.data(), size, size, nullptr, stroke.data(), box, &subtract},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QuickSelectResult const r =
            quick_select_segment(c.rgba, c.width, c.height, size * 4L, c.selection, c.stroke, c.rect, *c.params);
        EXPECT_TRUE(r.runs.empty());
        EXPECT_TRUE(r.mask.empty());
        EXPECT_EQ(r.bounds, Rect{});
    }
}

TEST(QuickSelect, NonsenseSettingsStillKeepTheStroke)
{
    int const size = 64;
    Image const image = noisy_disc(size, 32, 32, 20);
    std::vector<std::uint8_t> const stroke = disc_mask(size, 32, 32, 4);
    QuickSelectParams params;
    params.radius = -50;
    params.min_margin = -20;
    params.background_samples = -3;
    QuickSelectResult const r =
        quick_select_segment(image.rgba.data(), size, size, size * 4L, nullptr, stroke.data(), disc_box(32, 32, 4), params);
    std::vector<std::uint8_t> const pixels = result_pixels(r, size, size);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (stroke[i] != 0) {
            ASSERT_NE(pixels[i], 0) << "lost stroke pixel " << i;
        }
    }
}

TEST(QuickSelect, SeedZeroDrawsTheDefaultSamples)
{
    int const size = 120;
    Image const image = noisy_disc(size, 60, 60, 25);
    std::vector<std::uint8_t> const stroke = disc_mask(size, 60, 60, 5);
    QuickSelectParams params;
    params.radius = 5;
    params.random_seed = 0;
    QuickSelectResult const zero =
        quick_select_segment(image.rgba.data(), size, size, size * 4L, nullptr, stroke.data(), disc_box(60, 60, 5), params);
    params.random_seed = 2654435769u;
    QuickSelectResult const standard =
        quick_select_segment(image.rgba.data(), size, size, size * 4L, nullptr, stroke.data(), disc_box(60, 60, 5), params);
    EXPECT_FALSE(zero.runs.empty());
    EXPECT_EQ(zero.runs, standard.runs);
}

TEST(QuickSelect, StrideLeavesRowPaddingUnread)
{
    // The same picture with 16 bytes of contrasting padding after every row
    // must give the same selection.
    int const size = 120;
    Image const image = noisy_disc(size, 60, 60, 25);
    long const stride = size * 4L + 16;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride) * size, 0xFF);
    for (int y = 0; y < size; ++y)
        std::copy_n(&image.rgba[static_cast<std::size_t>(y) * size * 4], size * 4, &padded[static_cast<std::size_t>(y) * stride]);
    std::vector<std::uint8_t> const stroke = disc_mask(size, 60, 60, 5);
    QuickSelectParams params;
    params.radius = 5;
    QuickSelectResult const tight =
        quick_select_segment(image.rgba.data(), size, size, size * 4L, nullptr, stroke.data(), disc_box(60, 60, 5), params);
    QuickSelectResult const loose =
        quick_select_segment(padded.data(), size, size, stride, nullptr, stroke.data(), disc_box(60, 60, 5), params);
    EXPECT_FALSE(tight.runs.empty());
    EXPECT_EQ(tight.runs, loose.runs);
}

TEST(QuickSelect, LargeRegionsUseTheSmallestSufficientCells)
{
    struct Case {
        int width, height, level;
    };
    Case const cases[] = {
        {600, 1000, 0},   // 600000 pixels exactly
        {601, 1000, 1},   // 301 x 500 cells
        {1000, 1000, 1},  // 500 x 500
        {1550, 1548, 1},  // 775 x 774 = 599850
        {1551, 1548, 2},  // 776 x 774 = 600624 at level 1
        {2000, 2000, 2},
        {3000, 3000, 2},  // 750 x 750 = 562500
        {4000, 4000, 3},  // 500 x 500
        {8000, 8000, 3},  // 1000 x 1000: nothing coarser is tried
    };
    for (Case const& c : cases)
        EXPECT_EQ(detail::quick_select_level(Rect{5, 7, c.width, c.height}), c.level) << c.width << "x" << c.height;
}

TEST(QuickSelect, MarginGrowsWithTheBrush)
{
    struct Case {
        int radius, percent, min_margin;
        double scale;
        int pixels;
    };
    Case const cases[] = {
        {16, 50, 32, 48.0, 80},    // 2.5 * 16 + 8 = 48, then 48 + 32
        {1, 50, 32, 10.5, 32},     // 11 + 2 is below the least margin
        {3, 50, 0, 15.5, 22},      // 15.5 rounds half away from zero to 16
        {10, 0, 0, 8.0, 28},       // no radius term
        {10, 250, 0, 58.0, 78},    // clamped to 100 percent: 2 * 10 * 2.5 + 8
        {10, -40, 0, 8.0, 28},
        {-50, 50, -20, 4.0, 1},    // nonsense settings still reach past the seed box
    };
    for (Case const& c : cases) {
        QuickSelectParams params;
        params.radius = c.radius;
        params.margin_percent = c.percent;
        params.min_margin = c.min_margin;
        detail::QuickSelectMargin const m = detail::quick_select_margin(params);
        EXPECT_DOUBLE_EQ(m.cost_scale, c.scale) << c.radius << " " << c.percent;
        EXPECT_EQ(m.pixels, c.pixels) << c.radius << " " << c.percent;
    }
}

} // namespace
} // namespace velmor

namespace velmor {
namespace {

// Working memory is reused between calls on a thread; nothing of one call may
// reach the next. Calls of different sizes, with and without a selection,
// adding and subtracting, give in any order what each gives on a fresh thread.
TEST(QuickSelect, CallsInAnyOrderGiveWhatEachGivesOnAFreshThread)
{
    struct Call {
        Image image;
        std::vector<std::uint8_t> selection;
        std::vector<std::uint8_t> stroke;
        Rect rect;
        QuickSelectParams params;
    };
    auto make = [](int size, int radius, int brush, bool subtract, bool selected) {
        Call call{noisy_disc(size, size / 2, size / 2, radius), {}, disc_mask(size, size / 2 + 3, size / 2 - 2, brush),
            disc_box(size / 2 + 3, size / 2 - 2, brush), {}};
        call.params.radius = brush;
        call.params.subtract = subtract;
        // A subtracting stroke works on the selected disc; an adding one next
        // to a selection that covers part of it.
        if (selected)
            call.selection = subtract ? disc_mask(size, size / 2, size / 2, radius)
                                      : disc_mask(size, size / 2 - radius / 2, size / 2, radius / 2);
        return call;
    };
    std::vector<Call> const calls = {
        make(1000, 300, 25, false, false), // cells of 2 x 2 pixels
        make(120, 40, 6, false, true),
        make(300, 90, 12, true, true),
        make(60, 20, 3, false, false),
    };
    auto run = [](Call const& c) {
        QuickSelectResult const r = quick_select_segment(c.image.rgba.data(), c.image.width, c.image.height,
            c.image.width * 4L, c.selection.empty() ? nullptr : c.selection.data(), c.stroke.data(), c.rect, c.params);
        return std::make_pair(r.mask, r.runs);
    };
    std::vector<std::pair<std::vector<std::uint8_t>, std::vector<QuickSelectRun>>> fresh(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::thread([&, i] { fresh[i] = run(calls[i]); }).join();
        EXPECT_FALSE(fresh[i].second.empty()) << i;
    }
    for (std::size_t i : {0, 1, 0, 2, 3, 2, 1, 3, 0}) {
        auto const again = run(calls[i]);
        EXPECT_EQ(again.first, fresh[i].first) << i;
        EXPECT_EQ(again.second, fresh[i].second) << i;
    }
}

// The segmentation shares its rows out among the pool's workers. Strokes
// made at once from several workers, each of whose bands may run on the
// others, give what one call on the calling thread gives, and calls after
// the first start no thread.
TEST(QuickSelect, StrokesOnSeveralWorkersAtOnceGiveTheCallingThreadsResultAndStartNoThreads)
{
    int const size = 1000;
    Image const image = noisy_disc(size, 500, 500, 250);
    struct Stroke {
        int cx, cy, brush;
    };
    // Cells of 2 x 2 pixels over the whole view, and full resolution.
    Stroke const strokes[] = {{700, 500, 100}, {480, 260, 25}};
    for (Stroke const& s : strokes) {
        SCOPED_TRACE(s.brush);
        std::vector<std::uint8_t> const stroke = disc_mask(size, s.cx, s.cy, s.brush);
        QuickSelectParams params;
        params.radius = s.brush;
        auto run = [&] {
            return quick_select_segment(image.rgba.data(), size, size, size * 4L, nullptr, stroke.data(),
                                        disc_box(s.cx, s.cy, s.brush), params);
        };
        QuickSelectResult const alone = run();
        ASSERT_FALSE(alone.runs.empty());
        std::vector<QuickSelectResult> together(4);
        run_on_workers(together.size(), [&](std::size_t i) { together[i] = run(); }, together.size());
        std::size_t const workers = pool_worker_count();
        for (int again = 0; again < 3; ++again)
            run_on_workers(together.size(), [&](std::size_t i) { together[i] = run(); }, together.size());
        EXPECT_EQ(pool_worker_count(), workers);
        for (QuickSelectResult const& r : together) {
            EXPECT_EQ(r.bounds, alone.bounds);
            EXPECT_EQ(r.mask, alone.mask);
            EXPECT_EQ(r.runs, alone.runs);
        }
    }
}

} // namespace
} // namespace velmor
