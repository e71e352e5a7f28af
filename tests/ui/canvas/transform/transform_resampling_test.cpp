/*
 * Checks the transform and warp resamplers by exact bytes. Some tests know the answer beforehand,
 * such as an identity map that must return its source; others run the same map by two routes and
 * compare them. The widest ones compare with reference_resample, which walks the target pixel by
 * pixel and takes each from the reference sampler. The sources are noise from fixed seeds, partly
 * overlaid with hard-edged blocks, so a failure can be repeated.
 */
#include "tests/ui/canvas/transform/reference_sampling.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;
using namespace velmor::test_reference;

constexpr TransformInterpolation kernels[] = {
    TransformInterpolation::NearestNeighbor, TransformInterpolation::Bilinear, TransformInterpolation::Bicubic};

// The standard fixes the output of mt19937 for a given seed, so the same arguments give the same
// picture on each platform. The width has to be at least 1, because the first pixel of each row is
// written separately.
QImage noise_image(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < 4 * width; ++x) {
            row[x] = static_cast<uchar>(random() & 255);
        }
        row[3] = 0; // one clear pixel a row: its colour must come out as 0
    }
    return image;
}

// The source with every fully transparent pixel's colour cleared.
QImage cleared_transparent(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[4 * x + 3] == 0) {
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = 0;
            }
        }
    }
    return image;
}

TEST(TransformResampling, IdentityAndWholePixelMovesReproduceTheSourceWithEveryKernel)
{
    QImage const source = noise_image(300, 257, 3); // large enough to split rows across threads
    QImage const expected = cleared_transparent(source);
    for (TransformInterpolation kernel : kernels) {
        ResampledImage const same = resample_transformed_rgba8(source, QTransform(), kernel);
        EXPECT_EQ(same.placement, (Rect{0, 0, 300, 257}));
        EXPECT_EQ(same.image, expected) << int(kernel);
        // Whole-pixel moves put each sample on a pixel centre, where bilinear and bicubic give one
        // tap the weight 1 and the rest 0. The placement carries the move and the bytes stay the
        // same.
        ResampledImage const moved = resample_transformed_rgba8(source, QTransform::fromTranslate(7, -3), kernel);
        EXPECT_EQ(moved.placement, (Rect{7, -3, 300, 257}));
        EXPECT_EQ(moved.image, expected) << int(kernel);
    }
}

TEST(TransformResampling, SamplesOnPremultipliedColourAndRefusesNothingSingular)
{
    // An opaque red pixel beside a clear green one: halfway between them the
    // colour stays pure red, only the alpha halves.
    QImage source(2, 1, QImage::Format_RGBA8888);
    source.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    source.setPixelColor(1, 0, QColor(0, 255, 0, 0));
    ResampledImage const shifted = resample_transformed_rgba8(source, QTransform::fromTranslate(0.5, 0),
        TransformInterpolation::Bilinear);
    // Target pixel 1 has its centre at 1.5, which maps back to 1.0, midway between the source
    // centres at 0.5 and 1.5. Each tap weighs one half, and the alpha of 127.5 rounds to 128.
    QColor const middle = shifted.image.pixelColor(1, 0);
    EXPECT_EQ(middle.red(), 254); // 127.5 * 255 / 128: divided by the rounded alpha
    EXPECT_EQ(middle.green(), 0);
    EXPECT_EQ(middle.alpha(), 128);

    for (TransformInterpolation kernel : kernels) {
        // A scale of 0 has no inverse, so there is no source position to sample. The result must
        // still be an image of at least one pixel, and a clear one.
        ResampledImage const flat = resample_transformed_rgba8(source, QTransform::fromScale(0, 1), kernel);
        ASSERT_FALSE(flat.image.isNull());
        EXPECT_GE(flat.image.width(), 1);
        EXPECT_GE(flat.image.height(), 1);
        EXPECT_EQ(flat.image.pixelColor(0, 0).alpha(), 0);
    }
    // Bicubic overshoot on a hard edge is clamped, never wrapped.
    QImage edge(8, 1, QImage::Format_RGBA8888);
    for (int x = 0; x < 8; ++x) {
        edge.setPixelColor(x, 0, x < 4 ? QColor(0, 0, 0, 255) : QColor(255, 255, 255, 255));
    }
    ResampledImage const rung = resample_transformed_rgba8(edge, QTransform::fromScale(3, 1), TransformInterpolation::Bicubic);
    for (int x = 2; x < rung.image.width() - 2; ++x) { // the ends fade into the clear outside
        EXPECT_EQ(rung.image.pixelColor(x, 0).alpha(), 255) << x;
    }
    EXPECT_EQ(rung.image.pixelColor(13, 0).red(), 255); // overshoot clamped
    EXPECT_EQ(rung.image.pixelColor(10, 0).red(), 0);
}

// Builds a grid whose points are evenly spaced over the source and shifted by (dx, dy) in the
// target, stored row by row. Nine columns over a width of 40 lie 5 apart, from 0 to 40.
WarpSurfaceGrid lattice(int columns, int rows, double width, double height, double dx, double dy)
{
    WarpSurfaceGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The lower limit of 1 keeps a grid with a single row or column from dividing by zero;
            // its one coordinate is then 0.
            double const u = width * c / std::max(columns - 1, 1);
            double const v = height * r / std::max(rows - 1, 1);
            grid.xs.push_back(u + dx);
            grid.ys.push_back(v + dy);
            grid.source_xs.push_back(u);
            grid.source_ys.push_back(v);
        }
    }
    return grid;
}

TEST(TransformResampling, WarpGridsOfTheIdentityReproduceAndDegenerateGridsStayClear)
{
    QImage const source = noise_image(40, 30, 9);
    for (TransformInterpolation kernel : kernels) {
        ResampledImage const warped = resample_warped_rgba8(source, lattice(9, 9, 40, 30, 5, 2), kernel);
        // The grid covers 40 x 30 at (5, 2), and the placement has one more pixel on each side:
        // (4, 1) with 42 x 32. The copy below starts at (1, 1) to skip that margin.
        EXPECT_EQ(warped.placement, (Rect{4, 1, 42, 32}));
        EXPECT_EQ(warped.image.copy(1, 1, 40, 30), cleared_transparent(source)) << int(kernel);
    }
    EXPECT_TRUE(resample_warped_rgba8(source, WarpSurfaceGrid{}, TransformInterpolation::Bicubic).image.isNull());
    // One row of points encloses no area. The result is an image with nothing drawn in it, whereas
    // the empty grid above gives a null image.
    ResampledImage const line = resample_warped_rgba8(source, lattice(9, 1, 40, 30, 0, 0), TransformInterpolation::Bilinear);
    ASSERT_FALSE(line.image.isNull());
    EXPECT_EQ(line.image.pixelColor(0, 0).alpha(), 0);
}

// Taps near the edge read the transparent outside; taps of the same
// picture framed in clear pixels read those instead. Both must give the same
// bytes, for rotations and for projective maps alike.
TEST(TransformResampling, AClearFrameAroundTheSourceChangesNoByte)
{
    QImage const source = noise_image(23, 17, 11);
    // The frame is 4 pixels wide on each side, more than the 2 pixels a bicubic tap can reach past
    // the edge.
    QImage framed(source.width() + 8, source.height() + 8, QImage::Format_RGBA8888);
    framed.fill(0);
    for (int y = 0; y < source.height(); ++y) {
        // Each row goes 4 rows down and 16 bytes in, which is 4 pixels of 4 bytes.
        std::copy_n(source.constScanLine(y), 4 * source.width(), framed.scanLine(y + 4) + 16);
    }
    QTransform rotation;
    rotation.translate(9.25, -3.5);
    rotation.rotate(30);
    rotation.scale(1.7, 0.8);
    // The third and sixth numbers are not zero, so the divisor changes from pixel to pixel and the
    // map is truly projective.
    QTransform projective(1.1, 0.05, 0.001, 0.1, 0.9, 0.002, 4, 5, 1);
    for (QTransform const& transform : {rotation, projective}) {
        // In Qt the left factor applies first. The framed picture is moved back by its 4-pixel
        // border before the map, so each source pixel lands where it does without a frame.
        QTransform const shifted = QTransform::fromTranslate(-4, -4) * transform;
        for (TransformInterpolation const kernel : kernels) {
            ResampledImage const plain = resample_transformed_rgba8(source, transform, kernel);
            ResampledImage const wide = resample_transformed_rgba8(framed, shifted, kernel);
            // The framed source covers a larger area, so its placement begins further up and left.
            // The offset finds the same document pixel in both results, and a negative one would
            // make the reads below leave the image.
            int const ox = plain.placement.x - wide.placement.x;
            int const oy = plain.placement.y - wide.placement.y;
            ASSERT_GE(ox, 0);
            ASSERT_GE(oy, 0);
            for (int y = 0; y < plain.image.height(); ++y) {
                for (int x = 0; x < plain.image.width(); ++x) {
                    ASSERT_EQ(plain.image.pixel(x, y), wide.image.pixel(x + ox, y + oy))
                        << static_cast<int>(kernel) << " at " << x << ", " << y;
                }
            }
        }
    }
}

// A scale without rotation takes a path that works each column's and row's
// weights out once; the same map written projectively (every coefficient
// doubled, exact in binary) goes through the per-pixel path.
TEST(TransformResampling, AxisAlignedScalesMatchThePerPixelPath)
{
    QImage const source = noise_image(19, 13, 5);
    struct Case {
        double sx, sy, dx, dy;
    };
    // The negative scale mirrors the picture, and 0.625 shrinks it while 3 enlarges the other
    // axis, so weights are needed in both directions.
    Case const cases[] = {{1.5, 0.75, 3.25, -2.5}, {-2.0, 1.25, 40.0, 0.5}, {0.625, 3.0, 0.0, 0.0}};
    for (Case const& c : cases) {
        QTransform const affine(c.sx, 0, 0, c.sy, c.dx, c.dy);
        // For the first case x = 4 maps to 1.5 * 4 + 3.25 = 9.25. Here it is (3 * 4 + 6.5) / 2,
        // which is 9.25 as well.
        QTransform const projective(2 * c.sx, 0, 0, 0, 2 * c.sy, 0, 2 * c.dx, 2 * c.dy, 2);
        // If Qt classed this matrix as affine, both calls could take the same path and the
        // comparison would prove nothing.
        ASSERT_EQ(projective.type(), QTransform::TxProject);
        ResampledImage const fast = resample_transformed_rgba8(source, affine, TransformInterpolation::Bicubic);
        ResampledImage const reference = resample_transformed_rgba8(source, projective, TransformInterpolation::Bicubic);
        ASSERT_EQ(fast.placement, reference.placement) << c.sx;
        EXPECT_EQ(fast.image, reference.image) << c.sx;
    }
}

// The affine resampler written out tap by tap, one thread, with the
// library's rounding and a division for every premultiplied tap: the fast
// paths (threads, tables, two channels a register, the axis-aligned path)
// must give exactly its bytes.
ResampledImage reference_resample(QImage const& source, QTransform const& transform, TransformInterpolation kernel)
{
    QRectF const mapped = transform.mapRect(QRectF(0, 0, source.width(), source.height()));
    // The target is the mapped box rounded outwards, at least one pixel each way. A 310-pixel row
    // moved by 0.25 runs from 0.25 to 310.25, so it starts at 0 and is 311 wide.
    int const x0 = static_cast<int>(std::floor(mapped.left()));
    int const y0 = static_cast<int>(std::floor(mapped.top()));
    int const width = std::max(static_cast<int>(std::ceil(mapped.right())) - x0, 1);
    int const height = std::max(static_cast<int>(std::ceil(mapped.bottom())) - y0, 1);
    ResampledImage result{QImage(width, height, QImage::Format_RGBA8888), Rect{x0, y0, width, height}};
    result.image.fill(0);
    bool invertible = false;
    QTransform const inverse = transform.inverted(&invertible);
    // A map without an inverse leaves the image as it was filled, fully clear.
    if (!invertible) {
        return result;
    }
    for (int i = 0; i < height; ++i) {
        uchar* row = result.image.scanLine(i);
        for (int j = 0; j < width; ++j) {
            // Samples are taken at the centre of the target pixel, which matches the half-pixel
            // convention of reference_sample.
            double const fx = x0 + j + 0.5;
            double const fy = y0 + i + 0.5;
            double sx = 0;
            double sy = 0;
            // TxShear is the highest affine type, so these maps need no divisor and are written
            // out as sums. Projective ones go through map, which divides by the third coordinate.
            if (inverse.type() <= QTransform::TxShear) {
                sx = inverse.m11() * fx + inverse.m21() * fy + inverse.dx();
                sy = inverse.m12() * fx + inverse.m22() * fy + inverse.dy();
            } else {
                QPointF const at = inverse.map(QPointF(fx, fy));
                sx = at.x();
                sy = at.y();
            }
            reference_write_pixel(row + 4 * j, reference_sample(source, sx, sy, kernel));
        }
    }
    return result;
}

// A source with soft and hard alpha: flat runs where bicubic rings past 0
// and 255, clear pixels, and noise.
QImage ringing_image(int width, int height, unsigned seed)
{
    QImage image = noise_image(width, height, seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        // The left third becomes blocks 3 wide and 4 high and the rest stays noise. A width below
        // 3 gives no blocks at all, so the one-pixel column is pure noise.
        for (int x = 0; x < width / 3; ++x) {
            bool const on = ((x / 3) + (y / 4)) % 2 == 0;
            row[4 * x] = row[4 * x + 1] = on ? 255 : 0;
            row[4 * x + 2] = on ? 0 : 255;
            // The other blocks are blue and lose their alpha on every third row. At x = 4, y = 0
            // the sum 1 + 0 is odd and y is a multiple of 3, so the pixel is clear; at y = 1 it is
            // opaque.
            row[4 * x + 3] = on ? 255 : (y % 3 == 0 ? 0 : 255);
        }
    }
    return image;
}

// Copies 4 bytes a pixel row by row, so the result is tightly packed whatever the image's stride
// and can be compared with a layer's buffer.
std::vector<std::uint8_t> image_bytes(QImage const& image)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < image.height(); ++y) {
        out.insert(out.end(), image.constScanLine(y), image.constScanLine(y) + 4 * image.width());
    }
    return out;
}

std::vector<std::uint8_t> layer_pixel_bytes(PixelBuffer const& pixels)
{
    return std::vector<std::uint8_t>(pixels.data().begin(), pixels.data().end());
}

// A scale, then a rotation by `degrees`, then a move by (dx, dy).
QTransform rotated_and_scaled(double degrees, double sx, double sy, double dx, double dy)
{
    QTransform t;
    // Each QTransform call takes effect before the ones written above it, so the lines stand in
    // the reverse of the order in which a point meets them.
    t.translate(dx, dy);
    t.rotate(degrees);
    t.scale(sx, sy);
    return t;
}

struct PlacementCase {
    char const* name;
    // Borrowed, not owned: the images have to outlive the table of cases that points at them.
    QImage const* source;
    QTransform transform;
};

TEST(TransformResampling, EveryAffinePathGivesTheBytesOfTheTapByTapResampler)
{
    QImage const wide = ringing_image(310, 211, 7); // split across threads
    QImage const tiny = noise_image(3, 2, 8);
    QImage const single = noise_image(1, 1, 9);
    QImage const column = ringing_image(1, 40, 10);
    // Opaque but for a pixel a row, as photographs are: opaque taps take
    // their own path.
    QImage opaque = noise_image(150, 97, 11);
    for (int y = 0; y < opaque.height(); ++y) {
        uchar* row = opaque.scanLine(y);
        // Starts at 1 to keep the clear first pixel from noise_image, so each row has both clear
        // and opaque taps.
        for (int x = 1; x < opaque.width(); ++x) {
            row[4 * x + 3] = 255;
        }
    }
    auto const rotation = rotated_and_scaled;
    using Case = PlacementCase;
    // The mirrored case moves by 310 because the flip puts the picture between -310 and 0; the
    // move brings it back to 0 to 310.
    Case const cases[] = {
        {"identity", &wide, QTransform()},
        {"whole-pixel move", &wide, QTransform::fromTranslate(-12, 5)},
        {"fractional move", &wide, QTransform::fromTranslate(0.25, -3.5)},
        {"upscale", &wide, QTransform::fromScale(1.37, 2.0)},
        {"downscale", &wide, QTransform(0.31, 0, 0, 0.45, 17.5, -2.25)},
        {"mirror x", &wide, QTransform(-1, 0, 0, 1, 310, 0)},
        {"mirror both, scaled", &wide, QTransform(-0.8, 0, 0, -1.6, 0.5, 0.5)},
        {"rotate 30", &wide, rotation(30, 1, 1, 0, 0)},
        {"opaque rotated 10", &opaque, rotation(10, 1, 1, 20.5, -3.25)},
        {"opaque rotated and scaled", &opaque, rotation(-7, 1.6, 0.8, 0, 0)},
        {"rotate -45 scaled", &wide, rotation(-45, 0.7, 1.3, 100.25, -40)},
        {"rotate 90", &wide, rotation(90, 1, 1, 0, 0)},
        {"rotate 180 mirrored", &wide, rotation(180, -1, 1, 3, 3)},
        {"shear", &wide, QTransform(1, 0.2, -0.35, 1, 0, 0)},
        {"projective", &wide, QTransform(1, 0, 0.0004, 0, 1, 0.0002, 0, 0, 1)},
        {"tiny rotated", &tiny, rotation(17, 3, 3, 0, 0)},
        {"single pixel scaled", &single, QTransform::fromScale(9, 4)},
        {"column rotated", &column, rotation(60, 1, 1, 0, 0)},
        {"huge shrink", &wide, QTransform::fromScale(0.004, 0.01)},
    };
    // One buffer serves all cases and kernels, so it meets results of many sizes. Bytes or
    // dimensions left over from an earlier case would show up in the comparison.
    PixelBuffer reused;
    for (Case const& c : cases) {
        for (TransformInterpolation kernel : kernels) {
            ResampledImage const fast = resample_transformed_rgba8(*c.source, c.transform, kernel);
            ResampledImage const reference = reference_resample(*c.source, c.transform, kernel);
            // The placement also fixes the size, so a mismatch stops the test before images of
            // different shapes are compared.
            ASSERT_EQ(fast.placement, reference.placement) << c.name;
            EXPECT_EQ(fast.image, reference.image) << c.name << " kernel " << int(kernel);
            // Into layer pixels, whose memory the last case's result may lend.
            Rect const placement = resample_transformed_rgba8_into(*c.source, c.transform, kernel, reused);
            ASSERT_EQ(placement, reference.placement) << c.name;
            EXPECT_EQ(layer_pixel_bytes(reused), image_bytes(reference.image)) << c.name << " kernel " << int(kernel);
        }
    }
}


// Rotated and scaled placements of pictures large enough for several bands
// and many tiles, odd sizes, with a frame of clear pixels whose colour bytes
// are noise: the four-lane tiles and the plain per-pixel rows must both give
// the tap-by-tap resampler's bytes.
TEST(TransformResampling, RotatedPlacementsInTilesGiveTheBytesOfTheTapByTapResampler)
{
    QImage picture = ringing_image(613, 427, 21);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // The clear frame is uneven, 3 pixels on the left, 2 at the top, 5 on the right and 1
            // at the bottom, so mixing up two sides can't go unnoticed.
            if (x < 3 || y < 2 || x >= picture.width() - 5 || y >= picture.height() - 1) {
                row[4 * x + 3] = 0;
            }
        }
    }
    // The opposite extreme: each source pixel of this one spreads over hundreds of target pixels,
    // 23 by 31 before the rotation.
    QImage const speck = noise_image(7, 5, 22);
    auto const placed = rotated_and_scaled;
    using Case = PlacementCase;
    Case const cases[] = {
        {"rotate 10", &picture, placed(10, 1, 1, 0.5, -7.25)},
        {"rotate -33 enlarged", &picture, placed(-33, 1.7, 1.3, 0, 0)},
        {"rotate 5 shrunk", &picture, placed(5, 0.37, 0.41, 3, 3)},
        {"rotate 120 shrunk past the tiles", &picture, placed(120, 0.11, 0.13, 0, 0)},
        {"shear", &picture, QTransform(1, 0.3, -0.2, 0.9, 11.5, 0)},
        {"speck rotated and enlarged", &speck, placed(10, 23, 31, 0, 0)},
    };
    for (bool const plain : {false, true}) {
        // The switch applies to the calls that follow it, so both passes run the same cases
        // through different code. The reference never enters the resampler and is the same in
        // both.
        force_plain_transform_rows_for_testing(plain);
        for (Case const& c : cases) {
            ResampledImage const reference = reference_resample(*c.source, c.transform, TransformInterpolation::Bicubic);
            ResampledImage const fast = resample_transformed_rgba8(*c.source, c.transform, TransformInterpolation::Bicubic);
            ASSERT_EQ(fast.placement, reference.placement) << c.name;
            EXPECT_EQ(fast.image, reference.image) << c.name << (plain ? " plain" : " tiles");
        }
    }
    // The switch outlives the loop, so it is turned off again for whatever runs next in this
    // process.
    force_plain_transform_rows_for_testing(false);
}

} // namespace
