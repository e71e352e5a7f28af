/*
 * Pins the one-dimensional blur kernels picked for a radius, then runs two of them over a line of
 * samples. Small radii give a list of normalised weights to convolve with, taken from fixed
 * anchors or blended between them. Larger radii set convolve to false, leave the weights empty and
 * carry a gain with three feedback terms instead. A caller therefore has to look at convolve
 * before it reads either set of fields.
 */
#include "filters/photoshop/gaussian_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace velmor::photoshop_detail {
namespace {

// Works on its own copy, so anchors can be written as whole numbers whatever they add up to; the
// sum must not be zero.
std::vector<double> normalised(std::vector<double> weights)
{
    double const sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (double& w : weights) {
        w /= sum;
    }
    return weights;
}

// The size check comes first because the loop indexes both lists by the expected length. A failed
// ASSERT leaves only this helper, so the calling test carries on with its next line.
void expect_weights(PhotoshopGaussianKernel const& kernel, std::vector<double> const& expected)
{
    ASSERT_TRUE(kernel.convolve);
    ASSERT_EQ(kernel.weights.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(kernel.weights[i], expected[i], 1e-15) << "weight " << i;
    }
}

TEST(PhotoshopGaussianKernel, AnAnchorRadiusUsesThatAnchorNormalisedAndPaddedToTheExtent)
{
    // Radius 2 spans ceil(6) = 6 taps each side; its anchor has only 5, and
    // sums to 256 rather than 255.
    expect_weights(photoshop_gaussian_kernel(6, 2.0),
        normalised({0, 2, 7, 17, 30, 43, 58, 43, 30, 17, 7, 2, 0}));
    // Only the centre tap is non-zero, so this kernel returns each sample unchanged, yet it is
    // still padded to 2 x 1 + 1 = 3 weights.
    expect_weights(photoshop_gaussian_kernel(1, 0.1), {0, 1, 0});
}

TEST(PhotoshopGaussianKernel, RadiiBetweenAnchorsInterpolate)
{
    // 0.55 lies 4/9 of the way from the 0.51 anchor to the 0.6 anchor.
    double const t = (0.55 - 0.51) / (0.6 - 0.51);
    // Both anchors sum to 255, and the first blended weight is 1 x 5/9 + 3 x 4/9 = 17/9.
    std::vector<double> raw;
    std::vector<double> const lo = {1, 55, 143, 55, 1};
    std::vector<double> const hi = {3, 58, 133, 58, 3};
    for (int i = 0; i < 5; ++i) {
        raw.push_back(lo[std::size_t(i)] * (1 - t) + t * hi[std::size_t(i)]);
    }
    expect_weights(photoshop_gaussian_kernel(2, 0.55), normalised(raw));
}

TEST(PhotoshopGaussianKernel, EightIsTheLastDirectRadius)
{
    PhotoshopGaussianKernel const at_eight = photoshop_gaussian_kernel(24, 8.0);
    ASSERT_TRUE(at_eight.convolve);
    // An extent of 24 gives 2 x 24 + 1 = 49 weights centred on index 24. The anchor reaches 19
    // taps each side, so index 5 holds its outermost weight and index 4 is padding.
    ASSERT_EQ(at_eight.weights.size(), 49u);
    EXPECT_NEAR(at_eight.weights[24], 13.0 / 257.0, 1e-15);
    EXPECT_EQ(at_eight.weights[4], 0.0);
    EXPECT_NEAR(at_eight.weights[5], 1.0 / 257.0, 1e-15);

    PhotoshopGaussianKernel const above = photoshop_gaussian_kernel(25, 8.0001);
    EXPECT_FALSE(above.convolve);
    EXPECT_TRUE(above.weights.empty());
    // The recursion passes a constant through: B + b1 + b2 + b3 = 1.
    EXPECT_NEAR(above.gain + above.feedback[0] + above.feedback[1] + above.feedback[2], 1.0, 1e-12);
    EXPECT_GT(above.gain, 0.0);
}

TEST(PhotoshopGaussianKernel, HighPassHasItsOwnKernelsFromEightToTwelve)
{
    struct Case {
        double radius;
        std::size_t taps;
        double centre;
    };
    // These lists carry no padding: radius 8 has 39 taps here against 49 above. Radius 9 is
    // halfway between the 8 and 10 anchors, takes the wider one's 47 taps, and blends weights
    // already divided by their own sums, 250 and 257.
    Case const cases[] = {
        {8.0, 39, 13.0 / 257.0},
        {10.0, 47, 10.0 / 250.0},
        {11.0, 51, 9.0 / 247.0},
        {12.0, 57, 8.0 / 248.0},
        {9.0, 47, 0.5 * 10.0 / 250.0 + 0.5 * 13.0 / 257.0},
    };
    for (Case const& c : cases) {
        PhotoshopGaussianKernel const kernel = high_pass_kernel(c.radius);
        ASSERT_TRUE(kernel.convolve) << c.radius;
        ASSERT_EQ(kernel.weights.size(), c.taps) << c.radius;
        EXPECT_NEAR(kernel.weights[c.taps / 2], c.centre, 1e-15) << c.radius;
        EXPECT_NEAR(std::accumulate(kernel.weights.begin(), kernel.weights.end(), 0.0), 1.0, 1e-12) << c.radius;
    }
    EXPECT_FALSE(high_pass_kernel(12.5).convolve);
    // Below 8 High Pass blurs with the Gaussian's own kernel.
    EXPECT_EQ(high_pass_kernel(2.0).weights, photoshop_gaussian_kernel(6, 2.0).weights);
}

TEST(PhotoshopGaussianKernel, LinesRepeatTheirEndSamples)
{
    PhotoshopGaussianKernel const kernel = photoshop_gaussian_kernel(2, 0.5); // 55, 145, 55 of 255
    std::vector<double> const line = {255, 0, 0};
    std::vector<double> out(3);
    std::vector<double> scratch;
    apply_kernel_to_line(kernel, line.data(), out.data(), 3, scratch);
    EXPECT_NEAR(out[0], 200.0, 1e-9); // 255 counted at -1 and 0
    EXPECT_NEAR(out[1], 55.0, 1e-9);
    EXPECT_NEAR(out[2], 0.0, 1e-9);

    // The recursive form keeps a constant line constant.
    PhotoshopGaussianKernel const wide = photoshop_gaussian_kernel(60, 20.0);
    // The line is shorter than the extent of 60, so a wrong start at either end would show up in
    // the output.
    std::vector<double> flat(50, 77.0);
    std::vector<double> flat_out(50);
    apply_kernel_to_line(wide, flat.data(), flat_out.data(), 50, scratch);
    for (double v : flat_out) {
        EXPECT_NEAR(v, 77.0, 1e-9);
    }
}

} // namespace
} // namespace velmor::photoshop_detail
