/*
 * Tests the renderer that runs a stack of smart filters over a layer placed on a canvas. A render
 * checks its input, filters and blends entry after entry, mixes the outcome with the unfiltered
 * layer through the mask, and trims it to its visible pixels. Expected values are worked out by
 * hand on flat colours, or come from a second route to the same pixels, such as blurring the whole
 * canvas. Bad input must throw from the strict call, while the tolerant call answers a damaged
 * stack with the unfiltered pixels and a warning.
 */
#include "filters/smart/smart_filter_recipe.h"
#include "filters/smart/smart_filter_render.h"

#include "filters/photoshop/photoshop_renders.h"
#include "tests/filters/filter_test_support.h"
#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace velmor {
namespace {

using test::get_pixel;
using test::solid;

// Starts from the default entry of the kind and replaces its settings, opacity and mode. It does
// not check that the settings belong to the kind; the renderer does, and refuses a mismatch.
SmartFilterEntry entry(SmartFilterKind kind, SmartFilterSettings settings, double opacity = 1.0,
    BlendMode mode = BlendMode::normal)
{
    SmartFilterEntry e = smart_filter_entry_of_kind(kind);
    e.settings = std::move(settings);
    e.opacity = opacity;
    e.blend_mode = mode;
    return e;
}

// The mask keeps its defaults, which let the filtered pixels through everywhere; the blending
// tests below count on that.
SmartFilterStack stack_of(std::vector<SmartFilterEntry> entries)
{
    SmartFilterStack stack;
    stack.entries = std::move(entries);
    return stack;
}

// High Pass turns a flat opaque colour into 128 grey, so results of this stack can be worked out
// by hand.
SmartFilterStack high_pass_stack(double opacity = 1.0)
{
    return stack_of({entry(SmartFilterKind::high_pass, SmartFilterHighPass{2.0}, opacity)});
}

// Starts from valid input and spoils it case by case, comparing the exact message so that a
// refusal for the wrong reason fails as well.
TEST(SmartFilterStackRender, RefusesBadPreviewsStacksMasksAndEntries)
{
    PixelBuffer const preview = solid(4, 3, {10, 20, 30, 255});
    Rect const bounds{5, 5, 4, 3};
    char const* const preview_message = "Smart Filters require a bounds-matched RGBA8 preview";
    char const* const stack_message = "Unsupported Smart Filter stack";
    char const* const mask_message = "Unsupported Smart Filter mask";
    char const* const entry_message = "Unsupported Smart Filter entry";

    // Hands the change a fresh valid stack, so no case inherits damage from another.
    auto with = [](std::function<void(SmartFilterStack&)> change) {
        SmartFilterStack s = high_pass_stack();
        change(s);
        return s;
    };
    // The fault goes into a second entry behind a sound High Pass, so checking the first entry
    // alone would miss it. The entry begins as a valid median, so cases that need another kind
    // must set both kind and settings.
    auto with_entry = [&](std::function<void(SmartFilterEntry&)> change) {
        return with([&](SmartFilterStack& s) {
            s.entries.push_back(entry(SmartFilterKind::median, SmartFilterMedian{2.0}));
            s.entries.back().enabled = false; // disabled entries are checked too
            change(s.entries.back());
        });
    };
    PixelBuffer mask_rgba(2, 2, PixelFormat::rgba8());
    PixelBuffer mask_gray(2, 2, PixelFormat::gray8());
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* message;
        PixelBuffer preview;
        Rect bounds;
        SmartFilterStack stack;
    };
    // In the second case the preview has 3 rows against bounds of 4. The third pairs an empty
    // buffer with a width of -1, which must be refused even though there are no pixels to read.
    Case const cases[] = {
        {preview_message, solid(4, 3, {0, 0, 0, 0}, 3), bounds, high_pass_stack()},
        {preview_message, preview, Rect{5, 5, 4, 4}, high_pass_stack()},
        {preview_message, PixelBuffer(0, 0, PixelFormat::rgba8()), Rect{0, 0, -1, 0}, high_pass_stack()},
        {stack_message, preview, bounds, with([](SmartFilterStack& s) { s.unsupported = 3; })},
        {stack_message, preview, bounds, stack_of({})},
        {stack_message, preview, bounds, with([](SmartFilterStack& s) {
             // A linked mask belongs to the stack's own check and not to the mask's, as the
             // expected message shows.
             s.mask.linked = true;
             s.entries[0].kind = SmartFilterKind::unsupported; // the stack is refused before any entry
         })},
        {mask_message, preview, bounds, with([&](SmartFilterStack& s) {
             // Bounds and buffer are both 2 by 2, so the pixel format is the fault.
             s.mask.pixels = mask_rgba;
             s.mask.bounds = Rect{0, 0, 2, 2};
         })},
        {mask_message, preview, bounds, with([&](SmartFilterStack& s) {
             // Here the format is right and the width is wrong: 3 against 2. The two cases after
             // it set bounds without pixels, one with a negative width and one whose right edge,
             // INT_MAX + 2, does not fit an int.
             s.mask.pixels = mask_gray;
             s.mask.bounds = Rect{0, 0, 3, 2};
         })},
        {mask_message, preview, bounds, with([](SmartFilterStack& s) { s.mask.bounds = Rect{0, 0, -2, 2}; })},
        {mask_message, preview, bounds, with([](SmartFilterStack& s) { s.mask.bounds = Rect{INT_MAX, 0, 2, 2}; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.kind = SmartFilterKind::unsupported; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.settings = SmartFilterHighPass{2.0}; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.settings = SmartFilterMedian{0.5}; })},
        {entry_message, preview, bounds, with_entry([&](SmartFilterEntry& e) { e.settings = SmartFilterMedian{nan}; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.opacity = 1.5; })},
        {entry_message, preview, bounds, with_entry([&](SmartFilterEntry& e) { e.opacity = nan; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.blend_mode = BlendMode::pass_through; })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) { e.blend_mode = BlendMode(22); })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) {
             // Kind and settings change together, so the entry is refused for its numbers and not
             // for a mismatch. The same holds for the two cases below.
             e.kind = SmartFilterKind::dust_and_scratches;
             e.settings = SmartFilterDustAndScratches{101, 0};
         })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) {
             e.kind = SmartFilterKind::surface_blur;
             e.settings = SmartFilterSurfaceBlur{5.0, 1};
         })},
        {entry_message, preview, bounds, with_entry([](SmartFilterEntry& e) {
             // The radius is the one number in these settings, so 1000.5 must itself be out of
             // range.
             e.kind = SmartFilterKind::gaussian_blur;
             e.settings = SmartFilterGaussianBlur{1000.5};
         })},
    };
    for (Case const& c : cases) {
        // Caught by hand because the message text is compared too. An exception of another type
        // leaves the loop and fails the test.
        try {
            render_smart_filter_stack(c.preview, c.bounds, Rect{0, 0, 20, 20}, c.stack, nullptr);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Covers three ways of being off: the whole stack, its one entry, and an entry at opacity 0. They
// must give the same pixels, the same trimming and the same progress.
TEST(SmartFilterStackRender, EntriesThatAreOffGiveTheUnfilteredPreviewTrimmed)
{
    // A preview with a transparent border comes back cropped to its visible part.
    PixelBuffer preview = solid(5, 4, {1, 2, 3, 0});
    test::set_pixel(preview, 1, 1, {200, 100, 50, 255});
    // Half-transparent, to show that trimming keeps whatever has some alpha and not just opaque
    // pixels.
    test::set_pixel(preview, 3, 2, {20, 40, 60, 128});
    Rect const bounds{10, 20, 5, 4};
    std::vector<SmartFilterStack> stacks;
    SmartFilterStack disabled_stack = high_pass_stack();
    disabled_stack.enabled = false;
    stacks.push_back(disabled_stack);
    SmartFilterStack disabled_entry = high_pass_stack();
    disabled_entry.entries[0].enabled = false;
    stacks.push_back(disabled_entry);
    stacks.push_back(high_pass_stack(0.0));
    for (SmartFilterStack const& stack : stacks) {
        // A new log for each stack, so the count of reports below starts from zero.
        test::ProgressLog log;
        FilterProgress const progress = log.callback();
        FilterRenderResult const result = render_smart_filter_stack(preview, bounds, Rect{0, 0, 40, 40}, stack, &progress);
        // The visible pixels are at (1, 1) and (3, 2), so the box is 3 by 2 and starts at 10 + 1,
        // 20 + 1.
        EXPECT_EQ(result.bounds, (Rect{11, 21, 3, 2}));
        EXPECT_EQ(get_pixel(result.pixels, 0, 0), (std::array<int, 4>{200, 100, 50, 255}));
        EXPECT_EQ(get_pixel(result.pixels, 2, 1), (std::array<int, 4>{20, 40, 60, 128}));
        // With nothing to filter, a caller showing progress still gets one report, and it says
        // finished.
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_EQ(log.reports[0].done, 1);
        EXPECT_EQ(log.reports[0].total, 1);
    }
}

TEST(SmartFilterStackRender, AGaussianSpreadsOverTheCanvasBeyondTheLayer)
{
    PixelBuffer const preview = solid(4, 4, {90, 160, 30, 255});
    Rect const layer{10, 12, 4, 4};
    // The layer covers rows 12 to 15, which leaves two canvas rows below it. The blur has room to
    // spread to the left and above but is cut off at the bottom.
    Rect const canvas{0, 0, 20, 18};
    FilterRenderResult const result = render_smart_filter_stack(
        preview, layer, canvas, stack_of({entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{2.0})}), nullptr);

    // The same blur of the layer placed on the whole canvas, cut to its visible pixels.
    PixelBuffer placed(20, 18, PixelFormat::rgba8());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            test::set_pixel(placed, 10 + x, 12 + y, {90, 160, 30, 255});
        }
    }
    PixelBuffer const blurred = render_photoshop_gaussian_blur(placed, canvas, 2.0, nullptr).pixels;
    // Starts as an inside-out box, so the first visible pixel sets all four sides. Had there been
    // none, the width would come out as -20 and the comparison of bounds would fail.
    int left = 20, top = 18, right = -1, bottom = -1;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (blurred.pixel(x, y)[3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The loops below read the result at offsets from left and top, so its bounds must be right
    // before they run.
    ASSERT_EQ(result.bounds, (Rect{left, top, right - left + 1, bottom - top + 1}));
    // Shows that the result really grew past the layer; a blur kept within the layer's bounds
    // would begin at 10.
    EXPECT_LT(result.bounds.x, layer.x);
    EXPECT_EQ(result.bounds.y + result.bounds.height, 18); // reaches the canvas edge, no further
    for (int y = 0; y < result.bounds.height; ++y) {
        for (int x = 0; x < result.bounds.width; ++x) {
            ASSERT_EQ(test::pixel_of(result.pixels, x, y), test::pixel_of(blurred, left + x, top + y)) << x << "," << y;
        }
    }
}

// A layer reaching past the canvas on every side is blurred where it lies;
// the bytes are those of blurring its canvas part copied out, for direct
// kernels with and without zero end taps and for the recursive one, clear
// pixels included, on one band and several.
TEST(SmartFilterStackRender, AGaussianOfALayerPastEveryCanvasEdgeBlursItsCanvasPart)
{
    // The layer runs from -7 to 54 across and from -5 to 42 down, so it overhangs the 40 by 33
    // canvas on all four sides.
    Rect const canvas = Rect::from_size(40, 33);
    Rect const layer{-7, -5, 61, 47};
    PixelBuffer preview = test::random_image(layer.width, layer.height, 5);
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            // Clears pixels in a slanted pattern, such as (0, 0) and (1, 5), and leaves their
            // colour bytes in place, so hidden colour that leaked into the blur would show.
            if ((x * 7 + y * 3) % 11 == 0) {
                preview.pixel(x, y)[3] = 0;
            }
        }
    }
    PixelBuffer cut(canvas.width, canvas.height, PixelFormat::rgba8());
    for (int y = 0; y < canvas.height; ++y) {
        // Canvas pixel (0, y) is layer pixel (7, y + 5). Forty pixels from column 7 end at column
        // 46 and the last row is 37, both inside the 61 by 47 layer.
        std::copy_n(preview.pixel(-layer.x, y - layer.y), std::size_t(canvas.width) * 4, cut.pixel(0, y));
    }
    for (int threads : {1, 4}) {
        test::ScopedThreadCount const workers(threads);
        for (double radius : {1.0, 4.0, 4.01, 12.0}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + ", " + std::to_string(threads) + " threads");
            SmartFilterStack const stack = stack_of({entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{radius})});
            FilterRenderResult const in_place = render_smart_filter_stack(preview, layer, canvas, stack, nullptr);
            // The cut-out is rendered with the canvas as its own bounds, so it has no overhang and
            // serves as the reference.
            FilterRenderResult const copied = render_smart_filter_stack(cut, canvas, canvas, stack, nullptr);
            EXPECT_EQ(in_place.bounds, copied.bounds);
            EXPECT_TRUE(test::same_bytes(in_place.pixels, copied.pixels));
        }
    }
}

TEST(SmartFilterStackRender, BlendsEachEntryByItsOpacityAndMode)
{
    // High Pass of a flat opaque 200 is 128. At opacity 0.5 (32768 of 65535):
    // (S / 2 + 255 x (200 x 8355585 + 128 x 8355840)) / S = 164.4995 -> 164.
    PixelBuffer const flat = solid(6, 5, {200, 200, 200, 255});
    Rect const bounds = Rect::from_size(6, 5);
    FilterRenderResult const half = render_smart_filter_stack(flat, bounds, high_pass_stack(0.5), nullptr);
    EXPECT_EQ(half.bounds, bounds);
    EXPECT_EQ(get_pixel(half.pixels, 2, 2), (std::array<int, 4>{164, 164, 164, 255}));

    // Multiply at full opacity blends the filtered colour over the input.
    FilterRenderResult const multiplied = render_smart_filter_stack(flat, bounds,
        stack_of({entry(SmartFilterKind::high_pass, SmartFilterHighPass{2.0}, 1.0, BlendMode::multiply)}), nullptr);
    // The filtered grey is the source and comes first, the unfiltered colour is the backdrop.
    // Using the blending function itself keeps this test clear of its rounding.
    Rgb8 const expected = blend_rgb({128, 128, 128}, {200, 200, 200}, BlendMode::multiply);
    EXPECT_EQ(get_pixel(multiplied.pixels, 2, 2), (std::array<int, 4>{expected[0], expected[1], expected[2], 255}));

    // A lone opaque pixel: its median alpha is 0, so at half opacity the
    // filtered result is transparent over it and it keeps its colour, while
    // transparent over transparent stays transparent black.
    PixelBuffer spot = solid(5, 5, {9, 9, 9, 0});
    test::set_pixel(spot, 2, 2, {200, 100, 50, 255});
    FilterRenderResult const kept = render_smart_filter_stack(spot, Rect{3, 3, 5, 5}, Rect{0, 0, 10, 10},
        stack_of({entry(SmartFilterKind::median, SmartFilterMedian{1.0}, 0.5)}), nullptr);
    // The lone visible pixel is at (2, 2) in a layer placed at (3, 3), so trimming leaves one
    // pixel at (5, 5).
    EXPECT_EQ(kept.bounds, (Rect{5, 5, 1, 1}));
    EXPECT_EQ(get_pixel(kept.pixels, 0, 0), (std::array<int, 4>{200, 100, 50, 255}));
}

// On flat 200 the filter gives 128, so each result shows how much of the filter the mask let
// through.
TEST(SmartFilterStackRender, TheMaskMixesTheFilteredAndTheUnfilteredPixels)
{
    PixelBuffer const flat = solid(6, 4, {200, 200, 200, 255});
    Rect const bounds{2, 1, 6, 4};
    SmartFilterStack stack = high_pass_stack();
    stack.mask.enabled = true;
    stack.mask.extend_with_white = false;
    stack.mask.fill_value = 0;
    // Mask bounds are in canvas coordinates, like the layer's. Both start at (2, 1) here, so mask
    // and layer pixels share their indices over the first three columns.
    stack.mask.bounds = Rect{2, 1, 3, 4}; // the left half of the layer
    stack.mask.pixels = PixelBuffer(3, 4, PixelFormat::gray8());
    // Full white shows the filter completely; one pixel is then set to 128 to test a partial mix.
    stack.mask.pixels.clear(255);
    stack.mask.pixels.pixel(1, 1)[0] = 128;
    FilterRenderResult const result = render_smart_filter_stack(flat, bounds, Rect::from_size(10, 8), stack, nullptr);
    EXPECT_EQ(result.bounds, bounds);
    EXPECT_EQ(get_pixel(result.pixels, 0, 0), (std::array<int, 4>{128, 128, 128, 255})); // filtered
    // Layer pixel (5, 3) is canvas pixel (7, 4), to the right of the mask, so the fill value
    // decides.
    EXPECT_EQ(get_pixel(result.pixels, 5, 3), (std::array<int, 4>{200, 200, 200, 255})); // fill 0: unfiltered
    // Mask 128: (32512 + 200 x 255 x 127 + 128 x 255 x 128) / 65025 = 164.4 -> 164.
    EXPECT_EQ(get_pixel(result.pixels, 1, 1), (std::array<int, 4>{164, 164, 164, 255}));

    // Extending with white shows the filter outside the mask's bounds too.
    stack.mask.extend_with_white = true;
    FilterRenderResult const white = render_smart_filter_stack(flat, bounds, Rect::from_size(10, 8), stack, nullptr);
    EXPECT_EQ(get_pixel(white.pixels, 5, 3), (std::array<int, 4>{128, 128, 128, 255}));
}

// The mask's step on its own, over a render with the mask off, is the
// render with it: a Gaussian that spreads past the layer, under masks that
// cut it, fill beyond their pixels and are white.
TEST(SmartFilterStackRender, TheMaskStepOnItsOwnGivesTheRenderWithTheMask)
{
    PixelBuffer const layer = test::pattern(9, 7); // translucent in places
    Rect const bounds{3, 2, 9, 7};
    Rect const canvas = Rect::from_size(16, 12);
    SmartFilterStack stack = stack_of({entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{1.5})});
    stack.mask.enabled = true;
    // Covers canvas columns 5 to 10 over the full height, while the layer spans 3 to 11. Part of
    // the layer on both sides therefore depends on what lies beyond the mask.
    stack.mask.bounds = Rect{5, 0, 6, 12};
    stack.mask.pixels = PixelBuffer(6, 12, PixelFormat::gray8());
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Six columns in even steps from 0 to 255, so hidden, partly mixed and fully filtered
            // pixels all occur.
            stack.mask.pixels.pixel(x, y)[0] = std::uint8_t(x * 51);
        }
    }
    struct Case {
        char const* what;
        bool extend_with_white;
        std::uint8_t fill;
        bool enabled;
    };
    Case const cases[] = {
        {"filled black beyond", false, 0, true}, {"filled grey beyond", false, 90, true},
        {"white beyond", true, 0, true}, {"off", false, 0, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        stack.mask.extend_with_white = c.extend_with_white;
        stack.mask.fill_value = c.fill;
        stack.mask.enabled = c.enabled;
        // Differs from the stack in the enabled flag alone, so its render is just what the mask
        // step receives.
        SmartFilterStack unmasked = stack;
        unmasked.mask.enabled = false;
        FilterRenderResult const whole = render_smart_filter_stack(layer, bounds, canvas, stack, nullptr);
        FilterRenderResult const filtered = render_smart_filter_stack(layer, bounds, canvas, unmasked, nullptr);
        // The filtered pixels come with their own bounds, since the blur may reach past the layer.
        // With the mask off the step must hand back the filtered render unchanged.
        FilterRenderResult const mixed
            = mix_by_smart_filter_mask(stack.mask, layer, bounds, filtered.pixels, filtered.bounds, canvas);
        EXPECT_EQ(mixed.bounds, whole.bounds);
        EXPECT_EQ(test::bytes(mixed.pixels), test::bytes(whole.pixels));
    }
    // After the loop the mask still has the settings of the last case, which is off. The step must
    // therefore refuse a linked mask, and a layer that does not fit its bounds, even when the mask
    // is disabled.
    SmartFilterMask linked = stack.mask;
    linked.linked = true;
    EXPECT_THROW(mix_by_smart_filter_mask(linked, layer, bounds, layer, bounds, canvas), std::invalid_argument);
    EXPECT_THROW(mix_by_smart_filter_mask(stack.mask, layer, Rect{0, 0, 4, 4}, layer, bounds, canvas),
        std::invalid_argument);
}

// Trimming finds no visible pixel to build a box from, so the answer is the canvas itself. The
// hidden colour 50, 60, 70 must be gone as well: all 80 bytes are zero.
TEST(SmartFilterStackRender, NothingVisibleGivesTheWholeCanvasTransparent)
{
    PixelBuffer const clear = solid(3, 3, {50, 60, 70, 0});
    FilterRenderResult const result = render_smart_filter_stack(clear, Rect{1, 1, 3, 3}, Rect::from_size(5, 4),
        stack_of({entry(SmartFilterKind::median, SmartFilterMedian{1.0})}), nullptr);
    EXPECT_EQ(result.bounds, Rect::from_size(5, 4));
    EXPECT_EQ(test::bytes(result.pixels), std::vector<std::uint8_t>(5 * 4 * 4, 0));
}

TEST(SmartFilterStackRender, ReportsTwoPhasesPerEntryAndOneForTheMaskAndStopsWhenCancelled)
{
    // One worker keeps the sequence of reports repeatable, which the cancelling runs below need,
    // as they choose their stopping points from this run's count.
    test::ScopedThreadCount const single(1);
    PixelBuffer const preview = test::pattern(7, 6);
    SmartFilterStack const stack = stack_of({entry(SmartFilterKind::surface_blur, SmartFilterSurfaceBlur{2.0, 20}, 0.7),
        entry(SmartFilterKind::dust_and_scratches, SmartFilterDustAndScratches{1, 5})});
    test::ProgressLog log;
    FilterProgress const progress = log.callback();
    render_smart_filter_stack(preview, Rect::from_size(7, 6), stack, &progress);
    // An empty log would make back() invalid and wrap size() - 1 round to a huge number.
    ASSERT_FALSE(log.reports.empty());
    int previous = 0;
    for (auto const& r : log.reports) {
        // Two entries with two phases each and one phase for the mask make five, so a phase is
        // worth 1000000 whatever the size of its work.
        EXPECT_EQ(r.total, 5000000);
        EXPECT_GE(r.done, previous);
        previous = r.done;
    }
    EXPECT_EQ(log.reports.back().done, 5000000);

    // Cancels at the first report, in the middle and at the very last. Even the last must throw,
    // although the work is nearly over.
    for (std::size_t stop : {std::size_t(0), log.reports.size() / 2, log.reports.size() - 1}) {
        test::ProgressLog cancelled;
        cancelled.cancel_at = stop;
        FilterProgress const cancel = cancelled.callback();
        EXPECT_THROW(render_smart_filter_stack(preview, Rect::from_size(7, 6), stack, &cancel), FilterCancelled);
        // The report that asks for the stop is counted, and none may follow it.
        EXPECT_EQ(cancelled.reports.size(), stop + 1);
    }
}

// The tolerant call must never let a damaged stack stop the layer from being shown: it catches the
// trouble, trims the plain preview and fills in the warning.
TEST(SmartFilterStackRender, ADamagedStackShowsTheUnfilteredPixelsWithAWarning)
{
    PixelBuffer preview = solid(6, 5, {30, 60, 90, 0});
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 5; ++x) {
            test::set_pixel(preview, x, y, {30, 60, 90, 255});
        }
    }
    Rect const bounds{4, 4, 6, 5};
    auto damaged = [](std::function<void(SmartFilterStack&)> change) {
        SmartFilterStack s = high_pass_stack();
        change(s);
        return s;
    };
    // The damage is a mask whose pixels do not fit its bounds, a radius that is finite but
    // enormous, one that is not a number, an unsupported kind, and settings that hold nothing.
    std::vector<SmartFilterStack> const stacks = {
        damaged([](SmartFilterStack& s) {
            s.mask.bounds = Rect{0, 0, 100000, 100000}; // pixels of another size than the bounds
            s.mask.pixels = PixelBuffer(2, 2, PixelFormat::gray8());
        }),
        damaged([](SmartFilterStack& s) { s.entries[0].settings = SmartFilterHighPass{1e300}; }),
        damaged([](SmartFilterStack& s) { s.entries[0].settings = SmartFilterHighPass{std::nan("")}; }),
        damaged([](SmartFilterStack& s) { s.entries[0].kind = SmartFilterKind::unsupported; }),
        damaged([](SmartFilterStack& s) { s.entries[0].settings = std::monostate{}; }),
    };
    for (SmartFilterStack const& stack : stacks) {
        SmartFilterStackRender const shown =
            render_smart_filter_stack_or_unfiltered(preview, bounds, Rect::from_size(20, 20), stack, nullptr);
        EXPECT_FALSE(shown.warning.empty());
        // The opaque block starts at (1, 1) in a layer at (4, 4) and is 4 by 3, so the preview was
        // trimmed even though the filters were dropped.
        EXPECT_EQ(shown.result.bounds, (Rect{5, 5, 4, 3}));
        EXPECT_EQ(get_pixel(shown.result.pixels, 0, 0), (std::array<int, 4>{30, 60, 90, 255}));
    }

    // Bounds from a file far out at the edge of the coordinate range: the
    // union of the results cannot be formed, so nothing is allocated for it.
    Rect const far{INT_MAX - 3, 0, 6, 5};
    SmartFilterStackRender const edge = render_smart_filter_stack_or_unfiltered(preview, far, Rect::from_size(20, 20),
        stack_of({entry(SmartFilterKind::median, SmartFilterMedian{1.0})}), nullptr);
    EXPECT_FALSE(edge.warning.empty());

    // Visible pixels only past the int range (a fuzzed stack once overflowed
    // trimming such a preview): nothing there can be named, nothing wraps round.
    PixelBuffer beyond = solid(6, 5, {0, 0, 0, 0});
    // Column 5 of a layer at INT_MAX - 2 would be INT_MAX + 3, so the one visible pixel has no
    // valid coordinate.
    test::set_pixel(beyond, 5, 2, {1, 2, 3, 255});
    SmartFilterStackRender const wrapped = render_smart_filter_stack_or_unfiltered(beyond, Rect{INT_MAX - 2, 0, 6, 5},
        Rect::from_size(20, 20), high_pass_stack(), nullptr);
    EXPECT_FALSE(wrapped.warning.empty());
    // A wrapped sum would come out negative and fail here.
    EXPECT_GE(wrapped.result.bounds.x, INT_MAX - 2);

    // A layer placed far off the canvas: the result would span the whole gap,
    // so it is refused rather than allocated.
    SmartFilterStackRender const distant = render_smart_filter_stack_or_unfiltered(preview, Rect{2000000000, 2000000000, 6, 5},
        Rect::from_size(20, 20), high_pass_stack(), nullptr);
    EXPECT_FALSE(distant.warning.empty());
    // The right edge, 2000000006, still fits an int, so the trimmed position can be given exactly;
    // the distance from the canvas is what gets the render refused.
    EXPECT_EQ(distant.result.bounds, (Rect{2000000001, 2000000001, 4, 3}));

    // A sound stack renders as it would anyway, with no warning.
    SmartFilterStackRender const sound =
        render_smart_filter_stack_or_unfiltered(preview, bounds, Rect::from_size(20, 20), high_pass_stack(), nullptr);
    EXPECT_TRUE(sound.warning.empty());
    // The strict call on the same input is the reference for both bounds and bytes.
    FilterRenderResult const direct = render_smart_filter_stack(preview, bounds, Rect::from_size(20, 20), high_pass_stack(), nullptr);
    EXPECT_EQ(sound.result.bounds, direct.bounds);
    EXPECT_EQ(test::bytes(sound.result.pixels), test::bytes(direct.pixels));

    // The preview itself must still match its bounds.
    EXPECT_THROW(render_smart_filter_stack_or_unfiltered(preview, Rect{0, 0, 2, 2}, Rect::from_size(20, 20),
                     high_pass_stack(), nullptr),
        std::invalid_argument);
}

} // namespace
} // namespace velmor
