/*
 * Checks the routines that apply levels, curves, hue/saturation and colour balance straight to a
 * pixel buffer, along with the helpers that copy, paste and restore parts of one. Most tests build
 * a small buffer, run a routine over it in place and compare bytes with worked values, with the
 * adjustment-layer path or with a second run. The routines take the buffer's placement in the
 * document, a selection in document coordinates and an optional progress callback. An empty
 * selection means the whole buffer, and a callback that returns false cancels the work.
 */
#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/apply_adjustment.h"
#include "core/model/document.h"
#include "render/flatten/flatten_rgba8.h"

#include <QColor>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Gives a buffer of one colour; any channel count other than 4 makes an RGB buffer and ignores the
// alpha. The default alpha of 77 is neither clear nor opaque, so a routine that overwrites alpha
// with a usual value is noticed.
PixelBuffer routine_filled(int width, int height, int channels, std::uint8_t r, std::uint8_t g, std::uint8_t b,
    std::uint8_t a = 77)
{
    PixelBuffer pixels(width, height, channels == 4 ? PixelFormat::rgba8() : PixelFormat::rgb8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            if (channels == 4) {
                p[3] = a;
            }
        }
    }
    return pixels;
}

// Fills all four channels, alpha included, from the low byte of each draw. The C++ standard fixes
// the output of mt19937, so a seed gives the same picture on every platform.
PixelBuffer routine_noise(int width, int height, unsigned seed)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    std::mt19937 random(seed);
    for (std::uint8_t& byte : pixels.data()) {
        byte = std::uint8_t(random());
    }
    return pixels;
}

std::vector<std::uint8_t> routine_bytes(PixelBuffer const& pixels)
{
    auto const data = pixels.data();
    return {data.begin(), data.end()};
}

// Reads only the top-left pixel and drops its alpha, which is enough where the buffer has one
// colour or the pixel of interest comes first.
RgbColor routine_first(PixelBuffer const& pixels)
{
    std::uint8_t const* p = pixels.pixel(0, 0);
    return RgbColor{p[0], p[1], p[2]};
}

TEST(AdjustmentPixelRoutines, LevelsMapThroughChannelThenMaster)
{
    struct Case {
        char const* what;
        LevelsAdjustment levels;
        std::uint8_t in;
        RgbColor out;
    };
    LevelsAdjustment gamma;
    // Gamma 200 is an exponent of 1/2: 255 * sqrt(64 / 255) = 127.7, which rounds to 128.
    gamma.master.gamma_percent = 200;
    LevelsAdjustment crossed;
    // With the white input below the black one the range is empty, and the mapping becomes a step
    // just above black: 200 gives 0 and 201 gives 255.
    crossed.master.black_input = 200;
    crossed.master.white_input = 100;
    LevelsAdjustment same_as_crossed;
    same_as_crossed.master.black_input = 200;
    same_as_crossed.master.white_input = 201;
    LevelsAdjustment per_channel;
    per_channel.green.black_output = 200; // green 64 -> 200 + 64/255 * 55 = 213.8
    per_channel.master.white_input = 128; // then 64 -> 128 and 214 -> 255
    per_channel.channel = LevelsChannel::blue; // the selected channel plays no part
    for (Case const& c : {Case{"identity", LevelsAdjustment{}, 64, RgbColor{64, 64, 64}},
             Case{"gamma 200", gamma, 64, RgbColor{128, 128, 128}},
             Case{"crossed inputs", crossed, 200, RgbColor{0, 0, 0}},
             Case{"crossed inputs", crossed, 201, RgbColor{255, 255, 255}},
             Case{"green then master", per_channel, 64, RgbColor{128, 255, 128}}}) {
        PixelBuffer pixels = routine_filled(3, 2, 4, c.in, c.in, c.in);
        apply_levels_to_pixels(pixels, Rect{0, 0, 3, 2}, {}, c.levels, nullptr);
        EXPECT_EQ(routine_first(pixels), c.out) << c.what;
        // Looks at the last pixel rather than the first, so it also catches alpha being changed
        // further along the buffer.
        EXPECT_EQ(pixels.pixel(2, 1)[3], 77) << c.what;
    }
    // Runs through every byte value to show that crossed inputs act exactly like a white input one
    // above the black, not merely at the two values tried above.
    for (int v = 0; v < 256; ++v) {
        PixelBuffer a = routine_filled(1, 1, 3, std::uint8_t(v), 0, 0);
        PixelBuffer b = a;
        apply_levels_to_pixels(a, Rect{0, 0, 1, 1}, {}, crossed, nullptr);
        apply_levels_to_pixels(b, Rect{0, 0, 1, 1}, {}, same_as_crossed, nullptr);
        EXPECT_EQ(routine_first(a), routine_first(b)) << v;
    }
}

// Image > Adjustments > Levels and a Levels adjustment layer with the same
// records must leave the same picture, whatever records are set together.
TEST(AdjustmentPixelRoutines, LevelsGiveWhatALevelsLayerGives)
{
    LevelsAdjustment brighter_red;
    // Red and master are set so that their order shows: red first gives 64 -> 128 -> 255, while
    // master first would give 64 -> 128 -> about 181.
    brighter_red.red.gamma_percent = 200;
    brighter_red.master.white_input = 128;
    LevelsAdjustment crossing;
    // Sets records in all four channels at once. Blue 40, for example, goes halfway from 20 to 60
    // and becomes about 128, which the master then maps to (128 - 40) / 215 * 220, about 90.
    crossing.master.black_input = 40;
    crossing.master.white_output = 220;
    crossing.red.gamma_percent = 50;
    crossing.green.black_output = 90;
    crossing.blue.white_input = 60;
    crossing.blue.black_input = 20;

    PixelBuffer grey = routine_filled(1, 1, 4, 64, 64, 64, 255);
    apply_levels_to_pixels(grey, Rect{0, 0, 1, 1}, {}, brighter_red, nullptr);
    EXPECT_EQ(routine_first(grey), (RgbColor{255, 128, 128})) << "red 64 -> 128 first, then the master 128 -> 255";

    for (LevelsAdjustment const& levels : {brighter_red, crossing}) {
        // Each colour channel takes all 256 values once: red rises, green falls and blue steps by
        // 7, which shares no factor with 256. Opaque alpha keeps the flattened colours free of
        // blending.
        PixelBuffer ramp(256, 1, PixelFormat::rgba8());
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = ramp.pixel(x, 0);
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(255 - x);
            p[2] = std::uint8_t((x * 7) % 256);
            p[3] = 255;
        }
        Document document(256, 1, PixelFormat::rgba8());
        document.add_layer(Layer(1, "picture", ramp));
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::levels;
        settings.levels = levels;
        // Added after the picture, so it lies above it and adjusts it when the document is
        // flattened.
        Layer layer(2, "levels", LayerKind::adjustment);
        configure_adjustment_layer(layer, settings);
        document.add_layer(layer);

        PixelBuffer through_layer = flatten_document_rgba8(document);
        PixelBuffer through_command = ramp;
        apply_levels_to_pixels(through_command, Rect{0, 0, 256, 1}, {}, levels, nullptr);
        for (int x = 0; x < 256; ++x) {
            std::uint8_t const* a = through_layer.pixel(x, 0);
            std::uint8_t const* b = through_command.pixel(x, 0);
            ASSERT_EQ((RgbColor{a[0], a[1], a[2]}), (RgbColor{b[0], b[1], b[2]})) << "column " << x;
        }
    }
}

TEST(AdjustmentPixelRoutines, HueSaturationShiftsTintsGreyAndKeepsBlackAndWhite)
{
    // Grey has no hue of its own and counts as hue 0, so the shift itself becomes the hue of the
    // tint. QColor expects 0 to 359 and % keeps the sign in C++, hence the double modulo below:
    // -90 becomes 270.
    for (int shift : {0, 60, 120, -90, 180}) {
        HueSaturationSettings settings;
        settings.hue_shift = shift;
        settings.saturation_delta = 50;
        PixelBuffer pixels = routine_filled(2, 1, 4, 128, 128, 128);
        pixels.pixel(1, 0)[0] = 0;
        pixels.pixel(1, 0)[1] = 0;
        pixels.pixel(1, 0)[2] = 0;
        apply_hue_saturation_to_pixels(pixels, Rect{0, 0, 2, 1}, {}, settings, nullptr);
        // Grey 128 has lightness 128; +50 % of the scale is saturation 128.
        QColor const tint = QColor::fromHsl((shift % 360 + 360) % 360, 128, 128);
        EXPECT_EQ(routine_first(pixels), (RgbColor{std::uint8_t(tint.red()), std::uint8_t(tint.green()),
                                              std::uint8_t(tint.blue())}))
            << shift;
        // The channels are unsigned, so their sum is zero only when each one is. Black stays black
        // because its lightness is 0, whatever the hue and saturation.
        EXPECT_EQ(pixels.pixel(1, 0)[0] + pixels.pixel(1, 0)[1] + pixels.pixel(1, 0)[2], 0) << shift;
        EXPECT_EQ(pixels.pixel(0, 0)[3], 77);
        PixelBuffer white = routine_filled(1, 1, 3, 255, 255, 255);
        apply_hue_saturation_to_pixels(white, Rect{0, 0, 1, 1}, {}, settings, nullptr);
        EXPECT_EQ(routine_first(white), (RgbColor{255, 255, 255})) << shift;
    }
    // Turning by -180 or +180 degrees reaches the same hue, so both ends of the range must agree
    // byte for byte; noise tries this on many colours at once.
    PixelBuffer minus = routine_noise(64, 8, 5);
    PixelBuffer plus = minus;
    HueSaturationSettings half_turn;
    half_turn.hue_shift = -180;
    apply_hue_saturation_to_pixels(minus, Rect{0, 0, 64, 8}, {}, half_turn, nullptr);
    half_turn.hue_shift = 180;
    apply_hue_saturation_to_pixels(plus, Rect{0, 0, 64, 8}, {}, half_turn, nullptr);
    EXPECT_EQ(routine_bytes(minus), routine_bytes(plus));
}

TEST(AdjustmentPixelRoutines, ColorizeFollowsTheModelAndTreatsHue360AsZero)
{
    PixelBuffer const source = routine_noise(97, 13, 9);
    // Hues outside the range are clamped and not wrapped: 400 stops at 360, which counts as 0, and
    // -5 stops at 0. Wrapping would have given 40 and 355.
    for (int hue : {0, 200, 360, 400, -5}) {
        HueSaturationSettings settings;
        settings.colorize = true;
        settings.colorize_hue = hue;
        settings.colorize_saturation = 60;
        settings.colorize_lightness = -20;
        PixelBuffer pixels = source;
        apply_hue_saturation_to_pixels(pixels, Rect{0, 0, 97, 13}, {}, settings, nullptr);
        AdjustmentSettings model;
        model.kind = AdjustmentKind::hue_saturation;
        model.hue_saturation = to_hue_saturation_adjustment(settings);
        EXPECT_EQ(model.hue_saturation.colorize_hue, hue == 200 ? 200 : 0) << hue;
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 97; ++x) {
                std::uint8_t const* in = source.pixel(x, y);
                // The model's function for a single colour serves as the reference, so the buffer
                // routine has to match it exactly at each pixel.
                RgbColor const want = apply_adjustment_to_color(RgbColor{in[0], in[1], in[2]}, model);
                std::uint8_t const* out = pixels.pixel(x, y);
                ASSERT_EQ((RgbColor{out[0], out[1], out[2]}), want) << hue << " at " << x << "," << y;
                ASSERT_EQ(out[3], in[3]);
            }
        }
    }
    // Sends values beyond both ends through the conversion and back: the hue shift stops at 180,
    // the percentages stop at -100 or 100, and colorize hue 720 ends as 0.
    HueSaturationSettings wild{400, -300, 300, true, 720, 150, -150};
    EXPECT_EQ(to_hue_saturation_settings(to_hue_saturation_adjustment(wild)),
        (HueSaturationSettings{180, -100, 100, true, 0, 100, -100}));
}

TEST(AdjustmentPixelRoutines, ColorBalanceAddsOffsetsOfTheFullScale)
{
    struct Case {
        ColorBalanceSettings balance;
        RgbColor in;
        RgbColor out;
    };
    // A setting of 100 adds the full 255 and 50 adds 128, after which the sum is clamped. In the
    // last case 100 + 128 = 228, 100 - 128 falls to 0, and blue runs over and stops at 255.
    for (Case const& c : {Case{{100, 0, 0}, RgbColor{0, 40, 90}, RgbColor{255, 40, 90}},
             Case{{-100, -100, -100}, RgbColor{255, 200, 100}, RgbColor{0, 0, 0}},
             Case{{50, -50, 150}, RgbColor{100, 100, 100}, RgbColor{228, 0, 255}}}) {
        PixelBuffer pixels = routine_filled(2, 2, 4, c.in.r, c.in.g, c.in.b);
        apply_color_balance_to_pixels(pixels, Rect{0, 0, 2, 2}, {}, c.balance, nullptr);
        EXPECT_EQ(routine_first(pixels), c.out);
        EXPECT_EQ(pixels.pixel(1, 1)[3], 77);
    }
}

TEST(AdjustmentPixelRoutines, SelectionChoosesThePixelsInDocumentCoordinates)
{
    ColorBalanceSettings const red{100, 0, 0};
    // The buffer covers x 10 to 13 and y 20 to 22 of the document, so document point (11, 21) is
    // buffer pixel (1, 1). Differing offsets in x and y reveal swapped axes.
    Rect const placement{10, 20, 4, 3};
    struct Case {
        char const* what;
        QRegion selection;
        std::vector<QPoint> changed; // buffer coordinates
    };
    // An empty selection and one that misses the buffer are opposites: the first changes
    // everything, the second nothing. The region beside the buffer starts at x 14, one past the
    // last column, to catch an error of one at the edge.
    for (Case const& c : {Case{"empty selection: everything", QRegion(), {}},
             Case{"one pixel", QRegion(11, 21, 1, 1), {QPoint(1, 1)}},
             Case{"larger than the buffer", QRegion(0, 0, 100, 100), {}},
             Case{"beside the buffer", QRegion(14, 20, 5, 5), {}},
             Case{"two rectangles, one clipped", QRegion(9, 20, 2, 1) + QRegion(13, 22, 9, 9),
                 {QPoint(0, 0), QPoint(3, 2)}}}) {
        PixelBuffer pixels = routine_filled(4, 3, 3, 0, 0, 0);
        apply_color_balance_to_pixels(pixels, placement, c.selection, red, nullptr);
        // Two cases list no pixels although the whole buffer changes, so this is worked out from
        // the region: it is either empty or leaves no part of the buffer uncovered.
        bool const everything = c.selection.isEmpty() || QRegion(10, 20, 4, 3).subtracted(c.selection).isEmpty();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                bool want = everything;
                for (QPoint const& p : c.changed) {
                    want = want || p == QPoint(x, y);
                }
                EXPECT_EQ(pixels.pixel(x, y)[0], want ? 255 : 0) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(AdjustmentPixelRoutines, ProgressReportsEveryRowAndCancelsBeforeTheFirst)
{
    struct Case {
        char const* what;
        QRegion selection;
        std::vector<std::pair<int, int>> calls;
    };
    // The first call comes before any row with 0 done, then one follows each finished row. The
    // total counts only rows the selection touches, and it is 1 rather than 0 when there are none,
    // with no call after the first.
    for (Case const& c : {Case{"whole buffer", QRegion(), {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
             Case{"two selected rows", QRegion(0, 1, 2, 2), {{0, 2}, {1, 2}, {2, 2}}},
             Case{"selection outside", QRegion(50, 50, 3, 3), {{0, 1}}}}) {
        PixelBuffer pixels = routine_noise(5, 3, 3);
        std::vector<std::pair<int, int>> calls;
        FilterProgress const progress = [&](int done, int total, FilterProgressStage stage) {
            EXPECT_EQ(stage, FilterProgressStage::filtering);
            calls.emplace_back(done, total);
            return true;
        };
        apply_curves_to_pixels(pixels, Rect{0, 0, 5, 3}, c.selection, CurvesAdjustment{}, &progress);
        EXPECT_EQ(calls, c.calls) << c.what;
    }
    PixelBuffer pixels = routine_noise(8, 6, 4);
    std::vector<std::uint8_t> const before = routine_bytes(pixels);
    int calls = 0;
    // Refuses at the first call, which comes before any row is written, so a cancelled routine
    // must leave the buffer as it was.
    FilterProgress const refuse = [&](int, int, FilterProgressStage) {
        ++calls;
        return false;
    };
    // Both settings would visibly change the noise, so unchanged bytes afterwards show that
    // nothing was written, not that there was nothing to do.
    LevelsAdjustment dark;
    dark.master.white_output = 10;
    EXPECT_THROW(apply_levels_to_pixels(pixels, Rect{0, 0, 8, 6}, {}, dark, &refuse), FilterCancelled);
    HueSaturationSettings shift;
    shift.hue_shift = 90;
    EXPECT_THROW(apply_hue_saturation_to_pixels(pixels, Rect{0, 0, 8, 6}, {}, shift, &refuse), FilterCancelled);
    // One call for each of the two routines: neither asks again after being refused.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(routine_bytes(pixels), before);
}

TEST(AdjustmentPixelRoutines, RowsSharedAmongThreadsGiveTheSameBytes)
{
    PixelBuffer const source = routine_noise(1300, 1000, 11);
    LevelsAdjustment levels;
    levels.master.gamma_percent = 140;
    levels.red.black_input = 30;
    CurvesAdjustment curves;
    curves.rgb = {{0, 10}, {90, 140}, {255, 230}};
    FilterProgress const silent = [](int, int, FilterProgressStage) { return true; };
    // Runs a routine twice on copies of the same noise, with the progress argument as the only
    // difference. The second comparison rules out a pass in which neither run changed anything.
    auto both = [&](auto const& apply) {
        PixelBuffer threaded = source;
        PixelBuffer one_thread = source;
        apply(threaded, nullptr);
        apply(one_thread, &silent);
        EXPECT_EQ(routine_bytes(threaded), routine_bytes(one_thread));
        EXPECT_NE(routine_bytes(threaded), routine_bytes(source));
    };
    Rect const placement{0, 0, 1300, 1000};
    both([&](PixelBuffer& p, FilterProgress const* pr) { apply_levels_to_pixels(p, placement, {}, levels, pr); });
    both([&](PixelBuffer& p, FilterProgress const* pr) { apply_curves_to_pixels(p, placement, {}, curves, pr); });
    both([&](PixelBuffer& p, FilterProgress const* pr) {
        apply_color_balance_to_pixels(p, placement, {}, ColorBalanceSettings{20, -30, 40}, pr);
    });
}

TEST(AdjustmentPixelRoutines, OtherFormatsAreLeftAlone)
{
    PixelBuffer gray(3, 2, PixelFormat::gray8());
    gray.clear(9);
    // The offsets would push any channel they reached to 255, so six bytes still at 9 show that
    // the gray buffer was skipped.
    apply_color_balance_to_pixels(gray, Rect{0, 0, 3, 2}, {}, ColorBalanceSettings{100, 100, 100}, nullptr);
    EXPECT_EQ(routine_bytes(gray), std::vector<std::uint8_t>(6, 9));
}

TEST(AdjustmentPixelCopies, RestoreOutsideKeepsOnlyTheSelectedPixels)
{
    PixelBuffer const source = routine_filled(4, 4, 4, 1, 2, 3);
    PixelBuffer processed = routine_filled(4, 4, 4, 200, 200, 200);
    // The region is in document coordinates and reaches below the buffer. Less the placement of
    // 100, it covers columns 1 and 2 and rows 1 to 3, and everything else goes back to the source.
    restore_pixels_outside_region(processed, source, QRegion(101, 101, 2, 9), Rect{100, 100, 4, 4});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            bool const inside = (x == 1 || x == 2) && y >= 1;
            EXPECT_EQ(processed.pixel(x, y)[0], inside ? 200 : 1) << x << "," << y;
        }
    }
    PixelBuffer untouched = routine_filled(4, 4, 4, 200, 200, 200);
    // An empty region stands for no selection, so the processed pixels all stay.
    restore_pixels_outside_region(untouched, source, QRegion(), Rect{0, 0, 4, 4});
    EXPECT_EQ(untouched.pixel(0, 0)[0], 200);
    restore_pixels_outside_region(untouched, source, QRegion(50, 50, 2, 2), Rect{0, 0, 4, 4});
    // When the region misses the buffer, the whole result is the source again, and it shares the
    // source's bytes instead of holding an equal copy.
    EXPECT_TRUE(untouched.shares_bytes_with(source));

    EXPECT_TRUE(region_in_rect(QRegion(0, 0, 5, 5), Rect{0, 0, 0, 4}).isEmpty());
    // The region covers 0 to 4 on each axis and the rectangle 3 to 6, which leaves 3 and 4: a 2 x
    // 2 square. A rectangle of zero width, as above, leaves nothing.
    EXPECT_EQ(region_in_rect(QRegion(0, 0, 5, 5), Rect{3, 3, 4, 4}), QRegion(3, 3, 2, 2));
    PixelBuffer part = copy_pixel_rect(routine_noise(6, 5, 2), 2, 1, 3, 2);
    EXPECT_EQ(part.width(), 3);
    // A height of zero is allowed and gives an empty buffer.
    EXPECT_EQ(copy_pixel_rect(source, 0, 0, 4, 0).height(), 0);
    PixelBuffer destination = routine_filled(3, 3, 4, 0, 0, 0);
    // Pasting a 2 x 2 block at (2, -1) cuts off its top row above the buffer and its right column
    // at x 3, so only its lower-left pixel lands, at (2, 0). The neighbours checked below must
    // stay black.
    paste_pixels_at(destination, routine_filled(2, 2, 4, 9, 9, 9), 2, -1);
    EXPECT_EQ(destination.pixel(2, 0)[0], 9);
    EXPECT_EQ(destination.pixel(2, 1)[0], 0);
    EXPECT_EQ(destination.pixel(1, 0)[0], 0);
}

} // namespace
