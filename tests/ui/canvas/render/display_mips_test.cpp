/*
 * Checks the halved copies of an image in three ways: small blocks against hand-worked averages, a
 * chain patched after many edits against one built afresh, and the rounding of the colour average
 * against integer division. The chain test relies on each patch following its edit of the base
 * image, since the levels are derived from it.
 */
#include "ui/canvas/render/display_mips.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace velmor::ui;

// The generator is taken by reference, so successive calls continue one sequence instead of
// repeating the same picture. Alpha is random too.
QImage noise(int width, int height, std::mt19937& random)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < 4 * width; ++x) {
            row[x] = static_cast<std::uint8_t>(random() & 255);
        }
    }
    return image;
}

TEST(DisplayMips, HalvingAveragesBlocksWeightedByAlpha)
{
    QImage source(3, 1, QImage::Format_RGBA8888);
    source.setPixelColor(0, 0, QColor(200, 0, 0, 255));
    source.setPixelColor(1, 0, QColor(0, 200, 0, 0)); // transparent: adds no colour
    source.setPixelColor(2, 0, QColor(10, 20, 30, 40));
    QImage const half = halved_display_image(source);
    ASSERT_EQ(half.size(), QSize(2, 1));
    // Alpha averages to (255 + 0) / 2, rounded up to 128, while red is weighted by alpha and stays
    // 200 instead of falling to 100.
    EXPECT_EQ(half.pixelColor(0, 0), QColor(200, 0, 0, 128));
    EXPECT_EQ(half.pixelColor(1, 0), QColor(10, 20, 30, 40)); // the odd edge averages one pixel
}

TEST(DisplayMips, PatchedChainsEqualRebuiltOnes)
{
    std::mt19937 random(25);
    QImage image = noise(203, 131, random);
    std::vector<QImage> mips;
    extend_display_mips(image, mips, 5);
    ASSERT_EQ(mips.size(), 5u);
    // Each halving rounds up: 203 goes to 102, 51, 26, 13, 7 and 131 to 66, 33, 17, 9, 5.
    EXPECT_EQ(mips[4].size(), QSize(7, 5));
    for (int round = 0; round < 30; ++round) {
        QRect const changed(random() % 203, random() % 131, 1 + random() % 60, 1 + random() % 60);
        QImage const patch = noise(changed.width(), changed.height(), random);
        // The rectangle starts inside the image, so clipping trims only its right and bottom, and
        // the patch rows still line up from their first pixel.
        QRect const clipped = changed & image.rect();
        for (int y = 0; y < clipped.height(); ++y) {
            std::memcpy(image.scanLine(clipped.y() + y) + 4 * clipped.x(), patch.constScanLine(y), 4 * clipped.width());
        }
        patch_display_mips(image, mips, clipped);
    }
    // Comparing only after all rounds also exposes errors that build up from patch to patch.
    std::vector<QImage> rebuilt;
    extend_display_mips(image, rebuilt, 5);
    for (std::size_t level = 0; level < mips.size(); ++level) {
        EXPECT_EQ(mips[level], rebuilt[level]) << level;
    }
}

} // namespace

namespace {

TEST(DisplayMips, WholeBlocksRoundLikeIntegerDivision)
{
    // Every alpha sum with its largest and a middling colour sum, through a
    // 2 x 2 block, against the plain rounded quotient.
    for (int a0 = 0; a0 <= 255; a0 += 5) {
        for (int a1 : {1, 128, 255}) {
            QImage block(2, 2, QImage::Format_RGBA8888);
            int const alphas[4] = {a0, a1, 255 - a0, a1 / 2};
            int const reds[4] = {255, 7, 200, 255};
            std::uint32_t alpha = 0;
            std::uint32_t weighted = 0;
            for (int i = 0; i < 4; ++i) {
                block.setPixelColor(i % 2, i / 2, QColor(reds[i], 0, 0, alphas[i]));
                // The sums use the bytes as stored, so the expected value rests on what the
                // halving really reads.
                std::uint8_t const* stored = block.constScanLine(i / 2) + 4 * (i % 2);
                alpha += stored[3];
                weighted += std::uint32_t{stored[0]} * stored[3];
            }
            QImage const half = velmor::ui::halved_display_image(block);
            if (alpha > 0) {
                // Adding half the divisor rounds to nearest: with a0 = 0 and a1 = 1 the sums are
                // 51007 and 256, which gives 199.
                EXPECT_EQ(half.constScanLine(0)[0], (weighted + alpha / 2) / alpha) << a0 << " " << a1;
            }
        }
    }
}

} // namespace
