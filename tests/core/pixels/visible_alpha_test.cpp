/*
 * Checks the bounding box of pixels with non-zero alpha, first for bare buffers and then for
 * layers, whose answers go through a shared memo. The memo tests begin by clearing it and then
 * watch its scan and entry counts. Together they require that copies of a layer share an entry,
 * that a write is never hidden by an old answer, that the least recently used entry is dropped
 * first, and that simultaneous requests for one key cause one scan.
 */
#include "core/pixels/visible_alpha.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// Alpha is set to 1, the smallest value that still counts as visible, so a threshold above zero
// would fail these tests.
PixelBuffer rgba_with_visible(int w, int h, std::vector<std::pair<int, int>> const& visible)
{
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    for (auto [x, y] : visible) {
        pixels.pixel(x, y)[3] = 1;
    }
    return pixels;
}

TEST(VisibleAlpha, BoundsOfABuffer)
{
    struct Case {
        char const* name;
        PixelBuffer pixels;
        std::optional<Rect> expected;
    };
    PixelBuffer five_channels(6, 4, PixelFormat{ColorModel::cmyk, BitDepth::bits_8, 5});
    five_channels.pixel(2, 1)[3] = 9; // the fourth byte is alpha whatever follows
    // Only the fifth byte is set at (4, 1). Reading the last channel as alpha would pick up this
    // pixel and widen the box beyond the expected 1 x 1.
    five_channels.pixel(4, 1)[4] = 9;
    std::vector<Case> cases;
    cases.push_back({"transparent", PixelBuffer(8, 8, PixelFormat::rgba8()), std::nullopt});
    cases.push_back({"one pixel", rgba_with_visible(10, 10, {{7, 3}}), Rect{7, 3, 1, 1}});
    // The columns run from 2 to 8 and the rows from 1 to 8, both ends included, which gives a size
    // of 7 x 8.
    cases.push_back({"spread", rgba_with_visible(10, 10, {{5, 1}, {2, 4}, {8, 4}, {3, 8}}), Rect{2, 1, 7, 8}});
    cases.push_back({"corners", rgba_with_visible(4, 3, {{0, 0}, {3, 2}}), Rect{0, 0, 4, 3}});
    // Without an alpha channel an 8-bit buffer counts as visible everywhere, whereas the 16-bit
    // one below gives no bounds at all.
    cases.push_back({"no alpha channel", PixelBuffer(20, 10, PixelFormat::rgb8()), Rect{0, 0, 20, 10}});
    cases.push_back({"16 bits", PixelBuffer(4, 4, PixelFormat::rgb16()), std::nullopt});
    cases.push_back({"empty", PixelBuffer(0, 5, PixelFormat::rgba8()), std::nullopt});
    cases.push_back({"five channels", five_channels, Rect{2, 1, 1, 1}});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible_alpha_local_bounds(c.pixels), c.expected);
    }
    // The placement supplies only an offset: 100 + 7 = 107 and -50 + 3 = -47. Its 1 x 1 size does
    // not clip the result.
    EXPECT_EQ(layer_visible_alpha_bounds(rgba_with_visible(10, 10, {{7, 3}}), Rect{100, -50, 1, 1}),
        (Rect{107, -47, 1, 1}));
}

TEST(VisibleAlpha, CopiesOfALayerShareOneMemoEntry)
{
    detail::clear_visible_alpha_memo();
    Layer layer(1, "L", rgba_with_visible(16, 16, {{4, 5}}));
    // Later counts are compared with this baseline, so the test does not depend on whether
    // clearing the memo also resets the counter.
    std::uint64_t const scans_before = detail::visible_alpha_memo_stats().scans;
    EXPECT_EQ(layer_visible_alpha_bounds(layer, Rect{10, 10, 16, 16}), (Rect{14, 15, 1, 1}));
    Layer const copy = layer;
    EXPECT_EQ(visible_alpha_local_bounds(copy), (Rect{4, 5, 1, 1}));
    // The placed query and the query on the copy together cost one scan, so the memo keeps local
    // bounds and the placement is added afterwards.
    EXPECT_EQ(detail::visible_alpha_memo_stats().scans, scans_before + 1);

    // Another buffer than the layer's own is scanned directly.
    PixelBuffer const other = rgba_with_visible(16, 16, {{1, 1}});
    EXPECT_EQ(layer_visible_alpha_bounds(layer, other, Rect{}), (Rect{1, 1, 1, 1}));
    // Passing the layer's own buffer is recognised and answered from the memo. std::as_const keeps
    // this a read, since the non-const pixels() hands out a writable reference.
    EXPECT_EQ(layer_visible_alpha_bounds(layer, std::as_const(layer).pixels(), Rect{}), (Rect{4, 5, 1, 1}));
    EXPECT_EQ(detail::visible_alpha_memo_stats().scans, scans_before + 1);
}

TEST(VisibleAlpha, AWriteAfterTheRevisionWasTakenIsNeverAnsweredStale)
{
    detail::clear_visible_alpha_memo();
    Layer layer(1, "L", rgba_with_visible(16, 16, {{4, 5}}));
    // A painter takes the writable pixels once and keeps writing while the
    // canvas asks for the bounds in between.
    PixelBuffer& pixels = layer.pixels();
    EXPECT_EQ(visible_alpha_local_bounds(layer), (Rect{4, 5, 1, 1}));
    pixels.pixel(10, 12)[3] = 255;
    // The visible pixels are now (4, 5) and (10, 12): 10 - 4 + 1 = 7 wide and 12 - 5 + 1 = 8 high.
    EXPECT_EQ(visible_alpha_local_bounds(layer), (Rect{4, 5, 7, 8}));

    // A render copy taken mid-stroke keeps the pixels it was copied with.
    Layer const snapshot = layer;
    // Byte 3 of row 0 is the alpha of pixel (0, 0). The snapshot shares these bytes, so the write
    // detaches the layer and the two must then give different answers.
    pixels.row(0)[3] = 255;
    EXPECT_EQ(visible_alpha_local_bounds(snapshot), (Rect{4, 5, 7, 8}));
    EXPECT_EQ(visible_alpha_local_bounds(layer), (Rect{0, 0, 11, 13}));

    // Replacing the buffer through the held reference.
    pixels = PixelBuffer(16, 16, PixelFormat::rgba8());
    EXPECT_EQ(visible_alpha_local_bounds(layer), std::nullopt);
    pixels.clear(255);
    EXPECT_EQ(visible_alpha_local_bounds(layer), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(visible_alpha_local_bounds(snapshot), (Rect{4, 5, 7, 8}));
}

TEST(VisibleAlpha, TheMemoDropsTheLeastRecentlyUsedEntry)
{
    detail::clear_visible_alpha_memo();
    std::vector<Layer> layers;
    // One layer more than the memo can hold, so that exactly one entry has to go.
    layers.reserve(visible_alpha_memo_capacity + 1);
    for (std::size_t i = 0; i <= visible_alpha_memo_capacity; ++i) {
        // The visible pixel alternates between columns 0 and 1, so neighbouring layers have
        // different answers and a mixed-up entry would show.
        layers.emplace_back(i + 1, "L", rgba_with_visible(2, 2, {{int(i % 2), 1}}));
    }
    for (std::size_t i = 0; i < visible_alpha_memo_capacity; ++i) {
        visible_alpha_local_bounds(layers[i]);
    }
    EXPECT_EQ(detail::visible_alpha_memo_stats().entries, visible_alpha_memo_capacity);
    // Without this hit layers[0] would be the oldest entry. After it, layers[1] is the oldest and
    // makes room for the last layer.
    visible_alpha_local_bounds(layers[0]); // used again: now the most recent
    visible_alpha_local_bounds(layers.back());
    EXPECT_EQ(detail::visible_alpha_memo_stats().entries, visible_alpha_memo_capacity);
    EXPECT_TRUE(detail::visible_alpha_memo_holds(layers[0]));
    // The memo must be inspected before layers[1] is queried again, because that query scans it
    // anew and can put it back.
    EXPECT_FALSE(detail::visible_alpha_memo_holds(layers[1]));
    EXPECT_TRUE(detail::visible_alpha_memo_holds(layers[2]));
    EXPECT_TRUE(detail::visible_alpha_memo_holds(layers.back()));
    // A dropped entry is computed again, correctly.
    EXPECT_EQ(visible_alpha_local_bounds(layers[1]), (Rect{1, 1, 1, 1}));
}

TEST(VisibleAlpha, ManyThreadsAskingAtOnceAllGetTheRightAnswerAndEachKeyIsScannedOnce)
{
    detail::clear_visible_alpha_memo();
    constexpr int layer_count = 24;
    std::vector<Layer> layers;
    std::vector<std::optional<Rect>> expected;
    for (int i = 0; i < layer_count; ++i) {
        // Large enough that scans overlap between threads.
        PixelBuffer pixels(512, 512, PixelFormat::rgba8());
        // Every fifth layer stays fully transparent. The memo must remember "no bounds" as an
        // answer too, or these layers would be scanned on each request and break the final count.
        if (i % 5 != 0) {
            pixels.pixel(i * 7, i * 3)[3] = 255;
            pixels.pixel(500 - i, 400 + i)[3] = 1;
        }
        // The expected value comes from the bare buffer, before the layer takes it over by move
        // and before the baseline is read. For i = 1 it spans (7, 3) to (499, 401), a box of 493 x
        // 399.
        expected.push_back(visible_alpha_local_bounds(pixels));
        layers.emplace_back(i + 1, "L", std::move(pixels));
    }
    std::uint64_t const scans_before = detail::visible_alpha_memo_stats().scans;

    constexpr int thread_count = 8;
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            // Threads spin here until all have been created, so that their first requests collide
            // on keys not yet in the memo.
            while (!go.load()) {
            }
            for (int round = 0; round < 20; ++round) {
                for (int k = 0; k < layer_count; ++k) {
                    // Half the threads walk the layers backwards: same keys
                    // and different keys are asked for at once.
                    int const i = t % 2 == 0 ? k : layer_count - 1 - k;
                    Layer const copy = layers[std::size_t(i)];
                    if (visible_alpha_local_bounds(copy) != expected[std::size_t(i)]) {
                        ++wrong;
                    }
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // 8 threads * 20 rounds * 24 layers make 3840 requests but only 24 scans. A thread asking for
    // a key that is being scanned must get that result and not start its own scan. This also needs
    // a memo capacity of at least layer_count, since dropped entries would be scanned again.
    EXPECT_EQ(detail::visible_alpha_memo_stats().scans, scans_before + layer_count);
}

} // namespace
} // namespace velmor
