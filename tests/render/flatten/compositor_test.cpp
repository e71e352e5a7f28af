/*
 * Checks the compositor's flattening to straight RGB8 colour with an optional coverage plane of
 * one byte per pixel, and its calls that draw a single layer onto an existing buffer. Flattening
 * starts from uncovered black and may divide the rows among workers, so the strip tests compare
 * split runs with a single pass byte for byte. Failure tests fix what the coverage plane holds
 * after an exception. The one-layer tests treat the buffer as an opaque backdrop and show where
 * drawing a whole layer differs from drawing only its pixels.
 */
#include "render/flatten/compositor.h"
#include "render/walk/pixel_layer_composite.h"
#include "tests/render/layered_test_document.h"
#include "tests/render/render_test_support.h"

#include "core/adjust/apply_adjustment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::Rgba;

// Returns ints rather than bytes, so that failed comparisons print numbers.
std::array<int, 3> rgb_at(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// The layer is taken by value and moved into the new document, so callers can pass a temporary or
// keep their own copy.
Document one_layer_document(int width, int height, Layer layer)
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_layer(std::move(layer));
    return document;
}

// The components are ints that must lie in 0 to 255, since the cast to a byte would wrap anything
// larger. The fourth one is the alpha.
Layer solid_layer(unsigned long long id, int width, int height, Rgba color)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                pixels.pixel(x, y)[c] = std::uint8_t(color[std::size_t(c)]);
            }
        }
    }
    return Layer(id, "solid", std::move(pixels));
}

// Coverage is stored row by row without padding, so pixel (x, y) is at y * width + x.
struct FlatResult {
    PixelBuffer pixels;
    std::vector<unsigned char> coverage;
};

FlatResult flatten(Document const& document)
{
    FlatResult result;
    // The one call fills both members: colour comes back as the return value, and coverage is
    // written through the pointer.
    result.pixels = Compositor().flatten_rgb8(document, &result.coverage);
    return result;
}

// --- Flattening --------------------------------------------------------------

TEST(CompositorFlatten, StraightColourAndCoverageOfSimpleDocuments)
{
    Rgba const red{255, 0, 0, 255};
    Layer half_red = solid_layer(1, 3, 2, red);
    half_red.set_opacity(0.5f);
    // Each row describes a uniform 3 x 2 picture: the same colour and coverage are expected at all
    // six pixels.
    struct Case {
        char const* name;
        Document document;
        std::array<int, 3> color;
        unsigned char coverage;
    };
    // Colour and coverage have to be read together. Black with coverage 0 means that nothing was
    // drawn, which the colour bytes alone could not tell from a black layer.
    Case const cases[] = {
        {"no layers", Document(3, 2, PixelFormat::rgba8()), {0, 0, 0}, 0},
        {"an opaque layer", one_layer_document(3, 2, solid_layer(1, 3, 2, {10, 20, 30, 255})), {10, 20, 30}, 255},
        // Straight colour: not darkened by the missing backdrop; 127.5 -> 128.
        {"red at half opacity", one_layer_document(3, 2, half_red), {255, 0, 0}, 128},
        // Nothing below: the adjustment's covered test fails everywhere.
        {"an adjustment alone", one_layer_document(3, 2, test::levels_layer(2, Rect{})), {0, 0, 0}, 0},
        {"a text layer", one_layer_document(3, 2, Layer(3, "text", LayerKind::text)), {0, 0, 0}, 0},
    };
    for (Case const& c : cases) {
        FlatResult const flat = flatten(c.document);
        ASSERT_EQ(flat.pixels.format(), PixelFormat::rgb8()) << c.name;
        ASSERT_EQ(flat.pixels.width(), 3) << c.name;
        ASSERT_EQ(flat.pixels.height(), 2) << c.name;
        // 3 x 2 pixels give six bytes. The assertion stops the test before the loop could index
        // past a shorter plane.
        ASSERT_EQ(flat.coverage.size(), 6u) << c.name;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(rgb_at(flat.pixels, x, y), c.color) << c.name;
                EXPECT_EQ(flat.coverage[std::size_t(y * 3 + x)], c.coverage) << c.name;
            }
        }
    }
}

TEST(CompositorFlatten, AdjustmentChangesOnlyWhatLayersCover)
{
    // A levels layer halving white output over a layer that covers only the
    // left column: the right column stays uncovered black.
    Layer left = solid_layer(1, 1, 2, {200, 100, 40, 255});
    Document document(2, 2, PixelFormat::rgba8());
    document.add_layer(left);
    document.add_layer(test::levels_layer(2, Rect{}));
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(test::halving_levels());
    ASSERT_TRUE(lut);
    FlatResult const flat = flatten(document);
    // The table holds 256 entries per channel, one channel after another: red 200 is looked up at
    // 200, green 100 at 256 + 100 = 356 and blue 40 at 512 + 40 = 552.
    EXPECT_EQ(rgb_at(flat.pixels, 0, 1), (std::array<int, 3>{(*lut)[200], (*lut)[256 + 100], (*lut)[512 + 40]}));
    EXPECT_EQ(rgb_at(flat.pixels, 1, 1), (std::array<int, 3>{0, 0, 0}));
    // Two rows of two pixels: the left one covered, the right one not. The adjustment spans the
    // document but adds no coverage of its own.
    EXPECT_EQ(flat.coverage, (std::vector<unsigned char>{255, 0, 255, 0}));
}

TEST(CompositorFlatten, CoverageVectorIsReplacedAndMayBeLeftOut)
{
    Document const document = test::layered_document(12, 14);
    // Starts with the wrong size and with stray values. The call has to resize it to 12 x 14 = 168
    // bytes.
    std::vector<unsigned char> coverage(10, 77);
    PixelBuffer const with_plane = Compositor().flatten_rgb8(document, &coverage);
    // A null pointer means that no coverage is wanted, and leaving it out must not change the
    // colours.
    PixelBuffer const without_plane = Compositor().flatten_rgb8(document, nullptr);
    EXPECT_EQ(coverage.size(), 168u);
    EXPECT_TRUE(std::equal(with_plane.data().begin(), with_plane.data().end(), without_plane.data().begin()));

    // The opposite case: a vector that is too long must shrink to 168 bytes and keep none of the
    // old 77s.
    std::vector<unsigned char> big(1000, 77);
    Compositor().flatten_rgb8(document, &big);
    EXPECT_EQ(big, coverage);
}

TEST(CompositorFlatten, UnsupportedPixelLayersFailUnlessHiddenFadedOrEmpty)
{
    // 300 rows let four workers take 75 each, and the layer spans them all, so each strip runs
    // into it.
    PixelBuffer gray(4, 300, PixelFormat::gray8());
    gray.clear(90);
    Layer bad(1, "gray", gray);
    Layer hidden = bad;
    hidden.set_visible(false);
    // At opacity 0 the layer cannot show, so its format is not held against it.
    Layer faded = bad;
    faded.set_opacity(0.0f);
    Layer empty(2, "empty", PixelBuffer(0, 0, PixelFormat::gray8()));

    for (int workers : {1, 4}) {
        // Three nines make the reset visible: even though the call throws, the plane must end up
        // as 4 x 300 = 1200 zeros.
        std::vector<unsigned char> coverage(3, 9);
        Document document(4, 300, PixelFormat::rgba8());
        // A good layer lies below the bad one and is drawn first, yet the coverage it gave must
        // not appear in the plane after the failure.
        document.add_layer(solid_layer(3, 4, 300, {1, 2, 3, 255}));
        document.add_layer(bad);
        try {
            render_detail::flatten_rgb8_with_workers(document, &coverage, workers);
            ADD_FAILURE() << workers << " strips: no exception";
        } catch (std::invalid_argument const& error) {
            EXPECT_EQ(std::string(error.what()), "The starter compositor currently supports RGB/RGBA 8-bit layers only");
        }
        // Every strip meets the layer, so no strip's coverage reached the plane.
        EXPECT_EQ(coverage, std::vector<unsigned char>(1200, 0)) << workers;

        // The same gray format passes without an exception in these three forms, and the zero
        // coverage shows that they draw nothing.
        for (Layer const& harmless : {hidden, faded, empty}) {
            Document fine(4, 300, PixelFormat::rgba8());
            fine.add_layer(harmless);
            render_detail::flatten_rgb8_with_workers(fine, &coverage, workers);
            EXPECT_EQ(coverage, std::vector<unsigned char>(1200, 0)) << workers;
        }
    }
}

TEST(CompositorFlatten, FailingLowerStripsKeepTheCoverageOfTheStripsAbove)
{
    // A clipping group near the bottom holds a gray8 layer: only the walks whose
    // clip meets the group's base reach it, so the strips above it finish.
    Document document(4, 300, PixelFormat::rgba8());
    document.add_layer(solid_layer(1, 4, 300, {1, 2, 3, 255}));
    Layer base = solid_layer(2, 4, 10, {9, 9, 9, 255});
    // Rows 250 to 259 lie wholly inside the last of the four strips.
    base.set_bounds(Rect{0, 250, 4, 10});
    document.add_layer(base);
    PixelBuffer gray(4, 300, PixelFormat::gray8());
    gray.clear(90);
    Layer bad(3, "gray", gray);
    // Clipping ties the gray layer to the base below it. Its own 300 rows would otherwise meet
    // every strip and make them all fail.
    bad.set_clipped(true);
    document.add_layer(bad);

    for (int workers : {1, 4}) {
        std::vector<unsigned char> coverage;
        EXPECT_THROW(render_detail::flatten_rgb8_with_workers(document, &coverage, workers), std::invalid_argument);
        // Four strips of 75 rows: the last one (rows 225 to 299) fails.
        std::vector<unsigned char> want(1200, 0);
        // With four workers the three upper strips finish and leave 225 x 4 = 900 bytes at 255. A
        // single worker has the whole document in its clip, fails as a whole and leaves only
        // zeros.
        if (workers == 4) {
            std::fill(want.begin(), want.begin() + 225 * 4, 255);
        }
        EXPECT_EQ(coverage, want) << workers;
    }
}

// The layer's own pixels always take the per-pixel road on these targets.
static_assert(!render_detail::TargetWithRowBlend<Compositor::RenderTarget>);

// --- Strips ----------------------------------------------------------------

TEST(CompositorStrips, SplitFollowsThreadsRowsAndArea)
{
    struct Case {
        int width;
        int height;
        unsigned threads;
        int workers;
    };
    // Area, height and threads all limit the split. 1999 x 2000 is 3,998,000 pixels and stays
    // whole, while 2000 x 2000 reaches 4,000,000 and uses all 8 threads. 100000 x 200 has plenty
    // of pixels but too few rows, and 300 rows allow only two workers on 16 threads. 32 threads
    // still give 16 workers, and a thread count of 0, which the standard library may report when
    // it does not know, counts as one.
    for (Case c : {Case{2000, 2000, 8, 8}, Case{1999, 2000, 8, 1}, Case{10000, 300, 16, 1},
             Case{100000, 200, 16, 1}, Case{4000, 3000, 32, 16}, Case{4000, 3000, 1, 1}, Case{4000, 3000, 0, 1},
             Case{2000, 2000, 2, 2}, Case{20000, 300, 16, 2}}) {
        EXPECT_EQ(render_detail::rgb8_flatten_workers(c.width, c.height, c.threads), c.workers)
            << c.width << " x " << c.height << " on " << c.threads;
    }
}

// Strips only cut the clip: every pixel and every coverage byte must be what
// one pass over the whole document gives.
TEST(CompositorStrips, AnyNumberOfStripsGivesTheSinglePassBytes)
{
    // 41 rows divide evenly by none of the worker counts below, so the split has to cope with a
    // remainder each time.
    Document const document = test::layered_document(23, 41);
    std::vector<unsigned char> single_plane;
    PixelBuffer const single = render_detail::flatten_rgb8_with_workers(document, &single_plane, 1);
    // Sanity: the document draws something partial and something opaque.
    ASSERT_NE(std::count(single_plane.begin(), single_plane.end(), 255), 0);
    // Partial coverage matters because a strip that blended a row twice, or skipped one, would
    // show there most readily.
    ASSERT_NE(std::count_if(single_plane.begin(), single_plane.end(), [](unsigned char v) { return v > 0 && v < 255; }),
        0);
    for (int workers : {2, 3, 5, 16, 40}) {
        std::vector<unsigned char> plane;
        PixelBuffer const strips = render_detail::flatten_rgb8_with_workers(document, &plane, workers);
        ASSERT_EQ(strips.width(), 23);
        ASSERT_EQ(strips.height(), 41);
        EXPECT_TRUE(std::equal(single.data().begin(), single.data().end(), strips.data().begin())) << workers;
        EXPECT_EQ(plane, single_plane) << workers;
    }
}

// RAII for one environment variable.
class ScopedEnvironment {
public:
    // A null value removes the variable for the lifetime of the object; any other value, an empty
    // one included, sets it.
    ScopedEnvironment(char const* name, char const* value)
        : name_(name)
    {
        // The text is copied before the variable changes, because the pointer from getenv may no
        // longer be valid after setenv or unsetenv.
        if (char const* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        // An empty optional records that the variable did not exist, which differs from having an
        // empty value, so it is removed again instead of being set to "".
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object. The string literals passed here do.
    char const* name_;
    std::optional<std::string> old_;
};

TEST(CompositorStrips, LargeDocumentsGiveTheSameBytesOnOneThreadAndWithProfilingOn)
{
    // 4,000,000 pixels: strips on any machine with two hardware threads.
    int const size = 2000;
    Document document(size, size, PixelFormat::rgba8());
    // Starts 5 columns left of the document and covers rows 100 to 1949, so some edges are cut off
    // and others leave uncovered margins.
    Layer half = test::noise_layer(1, Rect{-5, 100, size, size - 150}, 3, BlendMode::normal);
    // The ramp varies the layer's strength across the document, so that blending and rounding are
    // exercised as well as plain copying.
    half.set_mask(test::ramp_mask(Rect{0, 0, size, size}));
    document.add_layer(half);
    Layer multiply = test::noise_layer(2, Rect{50, -20, size - 100, size}, 4, BlendMode::multiply);
    multiply.set_opacity(0.6f);
    document.add_layer(multiply);

    // Clears any setting inherited from the shell, which could otherwise keep the first run on one
    // thread.
    ScopedEnvironment const no_single("VELMOR_RENDER_SINGLE_THREADED", nullptr);
    ScopedEnvironment const profile("VELMOR_RENDER_PROFILE", "1");
    // Capture starts just before the flattening and is read right after it: with the profile
    // variable set, this call must still print nothing.
    testing::internal::CaptureStderr();
    FlatResult const threaded = flatten(document);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Overrides the same variable as no_single while that guard is still alive. Destruction runs
    // in reverse order, so this one first puts back the unset state and no_single then restores
    // the value from before the test.
    ScopedEnvironment const single("VELMOR_RENDER_SINGLE_THREADED", "");
    FlatResult const one_pass = flatten(document);
    ASSERT_EQ(threaded.pixels.width(), size);
    ASSERT_EQ(threaded.pixels.height(), size);
    ASSERT_EQ(one_pass.coverage.size(), std::size_t(size) * size);
    EXPECT_TRUE(std::equal(threaded.pixels.data().begin(), threaded.pixels.data().end(),
        one_pass.pixels.data().begin()));
    EXPECT_TRUE(threaded.coverage == one_pass.coverage);
}

// --- One layer -------------------------------------------------------------

PixelBuffer rgb_buffer(int width, int height, Rgb8 color)
{
    PixelBuffer buffer(width, height, PixelFormat::rgb8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy(color.begin(), color.end(), buffer.pixel(x, y));
        }
    }
    return buffer;
}

TEST(CompositorOneLayer, BufferIsAnOpaqueBackdropInsideTheRectangle)
{
    // Multiply of gray 128 over (200, 100, 50) at full coverage gives
    // round(200 x 128 / 255) etc., only inside the rectangle.
    Layer gray = solid_layer(1, 4, 2, {128, 128, 128, 255});
    gray.set_blend_mode(BlendMode::multiply);
    // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2 and 50 x 128 / 255 = 25.1, which round to
    // 100, 50 and 25. Checking the blend function first separates a wrong blend from a wrong
    // rectangle.
    Rgb8 const multiplied = blend_rgb({128, 128, 128}, {200, 100, 50}, BlendMode::multiply);
    ASSERT_EQ(multiplied, (Rgb8{100, 50, 25}));
    // For a plain pixel layer both entry points must give the same result.
    for (bool pixels_only : {false, true}) {
        PixelBuffer buffer = rgb_buffer(4, 2, {200, 100, 50});
        if (pixels_only) {
            Compositor().composite_pixels(buffer, gray, Rect{1, 0, 2, 2});
        } else {
            Compositor().composite_layer(buffer, gray, Rect{1, 0, 2, 2});
        }
        for (int y = 0; y < 2; ++y) {
            // The rectangle starts at x = 1 and is two wide, so columns 1 and 2 change while 0 and
            // 3 keep the backdrop.
            EXPECT_EQ(rgb_at(buffer, 0, y), (std::array<int, 3>{200, 100, 50}));
            EXPECT_EQ(rgb_at(buffer, 1, y), (std::array<int, 3>{100, 50, 25}));
            EXPECT_EQ(rgb_at(buffer, 2, y), (std::array<int, 3>{100, 50, 25}));
            EXPECT_EQ(rgb_at(buffer, 3, y), (std::array<int, 3>{200, 100, 50}));
        }
    }
}

TEST(CompositorOneLayer, AdjustmentsAndGroupsReachOnlyTheOneLayerStep)
{
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(test::halving_levels());
    ASSERT_TRUE(lut);
    Layer levels = test::levels_layer(1, Rect{});
    PixelBuffer adjusted = rgb_buffer(3, 1, {200, 100, 40});
    // The levels layer has no limits of its own here; the rectangle alone keeps the third pixel
    // unchanged.
    Compositor().composite_layer(adjusted, levels, Rect{0, 0, 2, 1});
    std::array<int, 3> const want{(*lut)[200], (*lut)[256 + 100], (*lut)[512 + 40]};
    EXPECT_EQ(rgb_at(adjusted, 0, 0), want);
    EXPECT_EQ(rgb_at(adjusted, 1, 0), want);
    EXPECT_EQ(rgb_at(adjusted, 2, 0), (std::array<int, 3>{200, 100, 40}));

    PixelBuffer untouched = rgb_buffer(3, 1, {200, 100, 40});
    // Neither an adjustment nor a group has pixels of its own to draw, so the pixels-only call
    // must leave the buffer as it was.
    Compositor().composite_pixels(untouched, levels, Rect{0, 0, 3, 1});
    Layer group = test::group_layer(2, BlendMode::pass_through, {solid_layer(3, 3, 1, {9, 9, 9, 255})});
    Compositor().composite_pixels(untouched, group, Rect{0, 0, 3, 1});
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(rgb_at(untouched, x, 0), (std::array<int, 3>{200, 100, 40}));
    }
    // Same group, same buffer: the whole-layer call does descend into the children, so the
    // unchanged pixels above were not due to a group that draws nothing.
    Compositor().composite_layer(untouched, group, Rect{0, 0, 3, 1});
    EXPECT_EQ(rgb_at(untouched, 2, 0), (std::array<int, 3>{9, 9, 9}));
}

TEST(CompositorOneLayer, OtherBufferFormatsAreRefusedBeforeDrawing)
{
    Layer layer = solid_layer(1, 1, 1, {9, 9, 9, 255});
    for (bool pixels_only : {false, true}) {
        // RGBA has room for the three colour bytes, but it is still refused: only RGB8 buffers are
        // accepted as destinations.
        PixelBuffer rgba(1, 1, PixelFormat::rgba8());
        try {
            if (pixels_only) {
                Compositor().composite_pixels(rgba, layer, Rect{0, 0, 1, 1});
            } else {
                Compositor().composite_layer(rgba, layer, Rect{0, 0, 1, 1});
            }
            ADD_FAILURE() << "no exception";
        } catch (std::invalid_argument const& error) {
            EXPECT_EQ(std::string(error.what()), "The starter compositor currently supports RGB8 destinations only");
        }
        // The opaque layer would have written 9 here, so the 0 shows that the format was checked
        // before any drawing.
        EXPECT_EQ(rgba.pixel(0, 0)[0], 0);
    }
}

} // namespace
} // namespace velmor
