/*
 * Checks how channel pixels become 42 x 30 panel thumbnails: fitting the size, averaging boxes of
 * gray values, centring the result inside a border, and drawing the gradient swatches. The later
 * tests cover the two ways of reusing a result, a cache that follows channel content and a single
 * slot for the quick mask. Reuse is observed through QPixmap::cacheKey, which copies of one pixmap
 * share and a newly rendered pixmap does not.
 */
#include "ui/panels/channels/channel_thumbnails.h"

#include "tests/support/qt_test_application.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Compared exactly with rendered pixels, so a change to the drawing colours has to be made here
// too.
QColor const background(30, 32, 35);
QColor const thumbnail_border(92, 96, 102);

PixelBuffer gray(int width, int height, std::uint8_t value = 0)
{
    PixelBuffer pixels(width, height, PixelFormat::gray8());
    pixels.clear(value);
    return pixels;
}

// Takes the buffer by value and moves it on, so a temporary from gray() reaches the channel
// without a copy of its bytes.
DocumentChannel channel(unsigned long long id, PixelBuffer pixels)
{
    return DocumentChannel(id, "Alpha " + std::to_string(id), DocumentChannelKind::alpha, std::move(pixels));
}

class ChannelThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { velmor::test::test_application(); }
};

TEST_F(ChannelThumbnailTest, AWideChannelIsReducedToFitAndCentredOnTheDarkBackground)
{
    // Width is the limit: 1000 * 42 / 4000 gives 10.5 rows, cut to 10. Centring leaves (30 - 10) /
    // 2 = 10 rows above, so the image fills rows 10 to 19, and the checks sit on both sides of
    // each edge.
    QImage const image = render_channel_thumbnail(channel(1, gray(4000, 1000, 200))).toImage();
    ASSERT_EQ(image.size(), QSize(42, 30));
    EXPECT_EQ(image.pixelColor(0, 0), thumbnail_border);
    EXPECT_EQ(image.pixelColor(41, 29), thumbnail_border);
    EXPECT_EQ(image.pixelColor(20, 9), background) << "above the 42 x 10 image";
    EXPECT_EQ(image.pixelColor(20, 10), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(20, 19), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(20, 20), background) << "below it";
}

TEST_F(ChannelThumbnailTest, EveryThumbnailPixelIsTheMeanOfTheBoxItCovers)
{
    struct Case {
        char const* what;
        int width;
        int height;
        QSize expected;
    };
    // The boxes are 2 x 2 pixels in the first case and 100 x 100 in the second. Both widths are
    // even, so a box holds as many white columns as black ones.
    Case const cases[] = {
        {"reduced by two each way", 84, 60, QSize(42, 30)},
        {"a 4000 x 3000 channel", 4000, 3000, QSize(40, 30)},
    };
    for (Case const& c : cases) {
        // Stripes of two columns alternating 0 and 255 within every box.
        PixelBuffer pixels = gray(c.width, c.height);
        std::span<std::uint8_t> const first_row = pixels.row(0);
        for (std::size_t x = 0; x < first_row.size(); x += 2) {
            first_row[x] = 255;
        }
        for (int y = 1; y < c.height; ++y) {
            // Repeating row 0 makes the mean of a box depend on its columns alone.
            std::copy(first_row.begin(), first_row.end(), pixels.row(y).begin());
        }
        QSize const target = fit_size_keeping_aspect(QSize(c.width, c.height), QSize(42, 30));
        ASSERT_EQ(target, c.expected) << c.what;
        QImage const reduced = reduce_gray8_area_average(pixels, target);
        ASSERT_EQ(reduced.size(), c.expected) << c.what;
        // Steps of 7 and 5 sample the whole area without checking all of its pixels.
        for (int y = 0; y < reduced.height(); y += 7) {
            for (int x = 0; x < reduced.width(); x += 5) {
                // Half 255, half 0: 127.5 rounds to 128.
                EXPECT_EQ(qGray(reduced.pixel(x, y)), 128) << c.what << " at " << x << ", " << y;
            }
        }
    }

    // A left half black and a right half white keeps its edge in place.
    PixelBuffer halves = gray(84, 60);
    for (int y = 0; y < 60; ++y) {
        std::fill_n(halves.pixel(42, y), 42, std::uint8_t{255});
    }
    // Boxes are two columns wide, so reduced column 20 covers source columns 40 and 41, both
    // black, and column 21 covers 42 and 43, both white. A box shifted by one column would mix the
    // two and give a gray.
    QImage const reduced = reduce_gray8_area_average(halves, QSize(42, 30));
    EXPECT_EQ(qGray(reduced.pixel(20, 15)), 0);
    EXPECT_EQ(qGray(reduced.pixel(21, 15)), 255);
}

TEST_F(ChannelThumbnailTest, SmallAndDegenerateChannelsStillFillTheirPlace)
{
    // A 10 x 5 channel is enlarged to 42 x 21, like the smooth scale it stands for.
    PixelBuffer small = gray(10, 5);
    // The single white pixel is in the last column and row, so the far corner of the enlarged
    // image shows whether the edge is reached.
    small.pixel(9, 4)[0] = 255;
    QImage const enlarged = reduce_gray8_area_average(small, fit_size_keeping_aspect(QSize(10, 5), QSize(42, 30)));
    ASSERT_EQ(enlarged.size(), QSize(42, 21));
    EXPECT_EQ(qGray(enlarged.pixel(41, 20)), 255);
    EXPECT_EQ(qGray(enlarged.pixel(0, 0)), 0);

    // The exact height would be 42 / 10000 of a pixel; it is held at 1 so that a very flat channel
    // still has something to draw. A zero side, by contrast, gives an empty size and a null
    // thumbnail.
    EXPECT_EQ(fit_size_keeping_aspect(QSize(10000, 1), QSize(42, 30)), QSize(42, 1));
    EXPECT_TRUE(fit_size_keeping_aspect(QSize(0, 5), QSize(42, 30)).isEmpty());
    EXPECT_TRUE(render_channel_thumbnail(channel(2, gray(0, 0))).isNull());
    // The reduction reads one byte per pixel, and a buffer in another format gives a null image.
    EXPECT_TRUE(reduce_gray8_area_average(PixelBuffer(8, 8, PixelFormat::rgb8()), QSize(4, 4)).isNull());
}

TEST_F(ChannelThumbnailTest, TheCacheFollowsContentRevisionsAndNeverTouchesTheChannelBytes)
{
    ChannelThumbnailCache cache;
    DocumentChannel alpha = channel(5, gray(400, 300, 10));
    // This copy shares its bytes with the channel, so a detach during rendering would show up as
    // the two no longer sharing.
    PixelBuffer const kept = alpha.pixels();
    std::uint64_t const generation = alpha.pixels().write_generation();

    QPixmap const first = cached_channel_thumbnail(cache, alpha);
    EXPECT_EQ(cached_channel_thumbnail(cache, alpha).cacheKey(), first.cacheKey()) << "unchanged: from the cache";
    // std::as_const selects the const accessor, so the check itself does not ask for writable
    // access.
    EXPECT_TRUE(std::as_const(alpha).pixels().shares_bytes_with(kept)) << "read in place, never detached";
    EXPECT_EQ(std::as_const(alpha).pixels().write_generation(), generation);

    // Writing through the channel moves its content on while the id stays 5, so the id alone
    // cannot decide whether a cached thumbnail is still good.
    alpha.pixels().clear(250);
    QPixmap const second = cached_channel_thumbnail(cache, alpha);
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.toImage().pixelColor(21, 15), QColor(250, 250, 250));

    DocumentChannel empty = channel(6, gray(0, 0));
    EXPECT_TRUE(cached_channel_thumbnail(cache, empty).isNull());

    Document document(400, 300, PixelFormat::rgb8());
    document.add_channel(alpha);
    // Channel 5 is the one channel in this document, so nothing for channel 6 may remain after
    // pruning.
    prune_channel_thumbnail_cache(cache, document);
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_TRUE(cache.contains(5));
}

TEST_F(ChannelThumbnailTest, TheQuickMaskSlotIsReusedUntilItsSourceOrRevisionMoves)
{
    QuickMaskThumbnailSlot slot;
    // These stand in for two canvases; their addresses identify the source and their values are
    // not used.
    int canvas_a = 0;
    int canvas_b = 0;
    PixelBuffer mask = gray(4000, 1000, 255);
    QPixmap const first = cached_quick_mask_thumbnail(slot, &canvas_a, 7, mask);
    ASSERT_FALSE(first.isNull());
    QImage const image = first.toImage();
    EXPECT_EQ(image.pixelColor(20, 15), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(20, 9), background);

    EXPECT_EQ(cached_quick_mask_thumbnail(slot, &canvas_a, 7, mask).cacheKey(), first.cacheKey());
    // The mask bytes are unchanged here. A new revision number is enough to render again, so
    // callers must raise it when the mask changes.
    EXPECT_NE(cached_quick_mask_thumbnail(slot, &canvas_a, 8, mask).cacheKey(), first.cacheKey());
    EXPECT_EQ(slot.revision, 8U);
    // Revision 8 is already in the slot, so the source address is what makes this a miss.
    cached_quick_mask_thumbnail(slot, &canvas_b, 8, mask);
    EXPECT_EQ(slot.source, &canvas_b);
    EXPECT_TRUE(cached_quick_mask_thumbnail(slot, &canvas_b, 9, PixelBuffer()).isNull());
}

TEST_F(ChannelThumbnailTest, SwatchesRunFromBlackToTheRowColour)
{
    QImage const swatch = render_channel_swatch(red_swatch_color()).toImage();
    ASSERT_EQ(swatch.size(), QSize(42, 30));
    EXPECT_EQ(swatch.pixelColor(0, 0), background);
    // The border is inset, with background outside it. Columns 5 and 37 lie near the two ends of
    // the gradient inside, hence limits on the colour instead of exact values.
    EXPECT_EQ(swatch.pixelColor(3, 3), thumbnail_border);
    QColor const left = swatch.pixelColor(5, 15);
    QColor const right = swatch.pixelColor(37, 15);
    EXPECT_LT(left.red(), 30);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.green(), 90);
}

} // namespace
