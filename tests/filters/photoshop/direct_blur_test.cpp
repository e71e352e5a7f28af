/*
 * Holds the fast blur paths to the results of simpler reference code. The blurs that treat all
 * channels together must give the same bytes as blurring one channel at a time, for direct kernels
 * and recursive ones, on one thread and on four. Below them, the row kernels are checked by
 * themselves: the baseline build and, where the processor has it, the AVX2 build must agree with
 * each other or with a formula written out in the test. Comparisons are exact, so a change in the
 * order of float operations can fail them.
 */
#include "filters/photoshop/photoshop_blur_paths.h"
#include "filters/photoshop/weighted_rows.h"

#include "tests/filters/filter_test_support.h"
#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace velmor {
namespace {

struct DirectBlurSize {
    int width;
    int height;
};

// Narrower and shorter than the kernels (every sample an edge sample), one
// strip and a part, several strips with a short last one, and a single pixel.
std::vector<DirectBlurSize> const direct_blur_sizes{{1, 1}, {3, 50}, {50, 3}, {70, 41}, {131, 9}, {200, 60}};

// Direct kernels up to 8 (2.5, 4 and 8 reach past their weights with zero
// end taps), recursive ones beyond.
std::vector<double> const direct_gaussian_radii{
    0.1, 0.3, 0.51, 1.0, 2.5, 4.0, 4.3, 5.0, 6.7, 8.0, 8.01, 14.0, 20.0, 61.5};

TEST(AllChannelsSmartFilterBlur, GaussianGivesTheBytesOfBlurringOneChannelAtATime)
{
    for (int threads : {1, 4}) {
        test::ScopedThreadCount const workers(threads);
        for (DirectBlurSize const size : direct_blur_sizes) {
            // The seed comes from the size, so a failing case can be run again with the same
            // image.
            PixelBuffer const source = test::random_image(size.width, size.height, unsigned(size.width * 31 + size.height));
            FilterRenderResult const input{source, Rect::from_size(size.width, size.height)};
            for (double radius : direct_gaussian_radii) {
                // The first argument is three times the radius, rounded up: radius 2.5 gives 8 and
                // 61.5 gives 185. Radius 8.0 is the last to convolve directly and 8.01 the first
                // to use the recursion, so both sides of the switch are covered.
                photoshop_detail::PhotoshopGaussianKernel const kernel
                    = photoshop_detail::photoshop_gaussian_kernel(int(std::ceil(3.0 * radius)), radius);
                EXPECT_EQ(kernel.convolve, radius <= 8.0);
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " radius "
                    + std::to_string(radius) + " threads " + std::to_string(threads));
                EXPECT_TRUE(test::same_bytes(
                    photoshop_detail::gaussian_blur_all_channels_direct(input, kernel, nullptr).pixels,
                    photoshop_detail::gaussian_blur_one_channel_at_a_time(input, kernel, nullptr).pixels));
            }
        }
    }
}

TEST(AllChannelsSmartFilterBlur, HighPassBlurGivesTheBytesOfBlurringOneChannelAtATime)
{
    for (int threads : {1, 4}) {
        test::ScopedThreadCount const workers(threads);
        for (DirectBlurSize const size : direct_blur_sizes) {
            PixelBuffer const source = test::random_image(size.width, size.height, unsigned(size.height * 17 + size.width));
            for (double radius : {0.4, 1.0, 5.0, 8.0, 9.5, 11.0, 12.0, 12.5, 20.0, 250.0}) {
                photoshop_detail::PhotoshopGaussianKernel const kernel = photoshop_detail::high_pass_kernel(radius);
                // This blur switches later than the one above: 12.0 still convolves and 12.5 is
                // recursive. Moving the limit means changing this line as well.
                EXPECT_EQ(kernel.convolve, radius <= 12.0);
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " radius "
                    + std::to_string(radius) + " threads " + std::to_string(threads));
                EXPECT_TRUE(test::same_bytes(photoshop_detail::high_pass_blur_all_channels_direct(source, kernel, nullptr),
                    photoshop_detail::high_pass_blur_one_channel_at_a_time(source, kernel, nullptr)));
            }
        }
    }
}

// Kernels whose sums land on halves exactly, over small values: every
// single-precision sum then falls near a half and the double one decides.
TEST(DirectSmartFilterBlur, SumsOnAHalfRoundAsTheDoubleSumsDo)
{
    test::ScopedThreadCount const workers(1);
    std::mt19937 rng(11);
    PixelBuffer source(67, 23, PixelFormat::rgba8());
    for (std::size_t i = 0; i < source.data().size(); ++i) {
        // Colours stay between 0 and 3. About a third of the alphas are drawn at random and the
        // rest are 255, so both mixed and fully opaque neighbourhoods occur.
        source.data()[i] = i % 4 == 3 ? (rng() % 3 == 0 ? std::uint8_t(rng() % 256) : 255) : std::uint8_t(rng() % 4);
    }
    FilterRenderResult const input{source, Rect::from_size(67, 23)};
    // These weights are sums of powers of two and so exact in binary. Opaque neighbours 1, 0, 1
    // under 0.25, 0.5, 0.25 give exactly 0.5. The last set is lopsided, so swapped ends would
    // show, and it closes with a zero tap.
    for (std::vector<double> weights : {std::vector<double>{0.25, 0.5, 0.25}, std::vector<double>{0.5, 0.0, 0.5},
             std::vector<double>{0.125, 0.375, 0.375, 0.125, 0.0}}) {
        photoshop_detail::PhotoshopGaussianKernel kernel;
        kernel.weights = weights;
        EXPECT_TRUE(test::same_bytes(photoshop_detail::gaussian_blur_all_channels_direct(input, kernel, nullptr).pixels,
            photoshop_detail::gaussian_blur_one_channel_at_a_time(input, kernel, nullptr).pixels));
        EXPECT_TRUE(test::same_bytes(photoshop_detail::high_pass_blur_all_channels_direct(source, kernel, nullptr),
            photoshop_detail::high_pass_blur_one_channel_at_a_time(source, kernel, nullptr)));
    }
}

// The recursion's double sums on and around every boundary, in both builds,
// against the rounding of the one-channel path: 0 up to 0, 255 from 255 on,
// halves up between. Nine values leave a remainder past the vectors.
TEST(RecursiveSmartFilterBlur, DoubleSumsRoundAsTheOneChannelPathDoes)
{
    // 0.4999999999 must become 0, yet as a float it would turn into 0.5 and round to 1, so the
    // sums may not pass through single precision. All 17 values also leave one over after blocks
    // of 4, 8 or 16.
    std::vector<double> const sums{-1e9, -0.7, -0.0, 0.0, 0.4999999999, 0.5, 1.5, 127.49999999999, 127.5, 254.4999999,
        254.5, 254.9999999, 255.0, 255.0000001, 300.0, 1e12, 2.5};
    std::vector<std::uint8_t> expected;
    for (double v : sums) {
        // The limits are tested before the cast, because converting 1e12 to int is undefined.
        expected.push_back(std::uint8_t(v <= 0.0 ? 0 : v >= 255.0 ? 255 : int(v + 0.5)));
    }
    std::vector<photoshop_detail::WeightedRowsKernels const*> builds{&photoshop_detail::weighted_rows_builds::baseline()};
    // avx2() returns null on a processor without it, and then only the baseline build is checked.
    if (photoshop_detail::weighted_rows_builds::avx2() != nullptr) {
        builds.push_back(photoshop_detail::weighted_rows_builds::avx2());
    }
    for (photoshop_detail::WeightedRowsKernels const* build : builds) {
        for (int count : {int(sums.size()), 9}) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
            build->quantise_doubles(sums.data(), bytes.data(), count);
            EXPECT_EQ(bytes, std::vector<std::uint8_t>(expected.begin(), expected.begin() + count))
                << build->name << ", " << count << " sums";
        }
    }
}

// Every quantised colour over every alpha, in both builds, against the
// double quotient the blur rounds: colour 0 where alpha is 0, alpha kept.
// Odd counts leave a last pixel to the one-at-a-time path.
TEST(DirectSmartFilterBlur, UnpremultiplyingGivesTheBytesOfTheDoubleQuotient)
{
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> expected;
    for (int a = 0; a < 256; ++a) {
        for (int q = 0; q < 256; ++q) {
            // The three colours run through all 256 values in different orders, so a mix-up of
            // channels would show.
            std::uint8_t const pixel[4] = {std::uint8_t(q), std::uint8_t(255 - q), std::uint8_t(q ^ 0x5a), std::uint8_t(a)};
            in.insert(in.end(), pixel, pixel + 4);
            for (int c = 0; c < 3; ++c) {
                // Alpha 0 is handled first to avoid dividing by zero. Colour 50 at alpha 100 gives
                // 127.5 and rounds to 128; colour 200 at alpha 100 gives 510 and is held at 255.
                double const v = a == 0 ? 0.0 : double(pixel[c] * 255) / double(a);
                expected.push_back(std::uint8_t(v <= 0.0 ? 0 : v >= 255.0 ? 255 : int(v + 0.5)));
            }
            expected.push_back(std::uint8_t(a));
        }
    }
    std::vector<photoshop_detail::WeightedRowsKernels const*> builds{&photoshop_detail::weighted_rows_builds::baseline()};
    if (photoshop_detail::weighted_rows_builds::avx2() != nullptr) {
        builds.push_back(photoshop_detail::weighted_rows_builds::avx2());
    }
    for (photoshop_detail::WeightedRowsKernels const* build : builds) {
        for (int pixels : {256 * 256, 256 * 256 - 1}) {
            // The 7 marks bytes not yet written. In the shorter run the last pixel has to keep it,
            // since its proper first byte would be 255; this catches a vector store that runs past
            // the end.
            std::vector<std::uint8_t> out(in.size(), 7);
            build->unpremultiply(in.data(), out.data(), pixels);
            std::size_t const written = std::size_t(pixels) * 4;
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + std::ptrdiff_t(written), expected.begin()))
                << build->name << ", " << pixels << " pixels";
            if (written < out.size()) {
                EXPECT_EQ(out[written], 7) << build->name;
            }
        }
    }
}

// Every colour and alpha byte pair, as a whole run and one pixel short of
// it (the last few go the plain way): the vector build premultiplies to the
// plain build's floats.
TEST(DirectSmartFilterBlur, PremultiplyingGivesThePlainBuildsFloats)
{
    photoshop_detail::WeightedRowsKernels const* vector = photoshop_detail::weighted_rows_builds::avx2();
    if (vector == nullptr) {
        GTEST_SKIP() << "This processor lacks AVX2.";
    }
    std::vector<std::uint8_t> in;
    for (int a = 0; a < 256; ++a) {
        for (int q = 0; q < 256; ++q) {
            std::uint8_t const pixel[4] = {std::uint8_t(q), std::uint8_t(255 - q), std::uint8_t(q ^ 0x5a), std::uint8_t(a)};
            in.insert(in.end(), pixel, pixel + 4);
        }
    }
    for (int pixels : {256 * 256, 256 * 256 - 3}) {
        // Premultiplied values are not negative, so -1 marks untouched floats. If one build wrote
        // past the shorter run, the vectors would differ.
        std::vector<float> plain(in.size(), -1.0f);
        std::vector<float> vectored(in.size(), -1.0f);
        photoshop_detail::weighted_rows_builds::baseline().premultiply(in.data(), plain.data(), pixels);
        vector->premultiply(in.data(), vectored.data(), pixels);
        EXPECT_EQ(plain, vectored) << pixels << " pixels";
        // Pixel 1000 has alpha 1000 / 256 = 3 and second colour 255 - 232 = 23. The product 69 is
        // exact in a float, and only the multiplication by 1 / 255 rounds. Multiplying in another
        // order could change the last bit.
        EXPECT_EQ(plain[4 * 1000 + 1], float(1000 / 256) * float(255 - 1000 % 256) * (1.0f / 255.0f));
    }
}

// The vector build against the plain one and both against single float
// sums, on runs long enough for whole vector blocks and a remainder, with
// weights and samples of any size and values to quantise on and around
// every boundary.
TEST(DirectSmartFilterBlur, VectorKernelsEqualThePlainOnes)
{
    photoshop_detail::WeightedRowsKernels const* vector = photoshop_detail::weighted_rows_builds::avx2();
    if (vector == nullptr) {
        GTEST_SKIP() << "This processor lacks AVX2.";
    }
    photoshop_detail::WeightedRowsKernels const& plain = photoshop_detail::weighted_rows_builds::baseline();
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<float> value(0.0f, 255.0f);
    for (int taps : {1, 3, 31, 49}) {
        // The counts sit just below, on and just above multiples of 16, where a vector loop hands
        // over to its remainder.
        for (int count : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 259}) {
            std::vector<float> weights(static_cast<std::size_t>(taps));
            for (float& w : weights) {
                // The weights are not normalised, since the sums only have to agree and need not
                // form a real blur.
                w = value(rng) / 1000.0f;
            }
            std::vector<std::vector<float>> rows(static_cast<std::size_t>(taps), std::vector<float>(static_cast<std::size_t>(count)));
            std::vector<float const*> row_pointers;
            for (auto& row : rows) {
                for (float& v : row) {
                    v = value(rng);
                }
                row_pointers.push_back(row.data());
            }
            std::vector<float> plain_sums(static_cast<std::size_t>(count));
            std::vector<float> vector_sums(static_cast<std::size_t>(count));
            plain.sum(weights.data(), taps, row_pointers.data(), plain_sums.data(), count);
            vector->sum(weights.data(), taps, row_pointers.data(), vector_sums.data(), count);
            EXPECT_EQ(plain_sums, vector_sums) << taps << " taps, " << count << " sums";
            // Each sum a single float added to tap by tap, whatever part of
            // a block it falls in.
            std::vector<float> tap_by_tap(static_cast<std::size_t>(count));
            // Float addition depends on order, so the taps are added strictly from first to last.
            // A build that regrouped them, or fused the multiplication with the addition, could
            // differ in the last bit and fail.
            for (int j = 0; j < count; ++j) {
                float sum = 0.0f;
                for (int k = 0; k < taps; ++k) {
                    sum += weights[std::size_t(k)] * rows[std::size_t(k)][std::size_t(j)];
                }
                tap_by_tap[std::size_t(j)] = sum;
            }
            EXPECT_EQ(plain_sums, tap_by_tap) << taps << " taps, " << count << " sums";

            // Two sums at once over one row more: the first is the sum
            // above, the second the same weights over the rows from the
            // second on.
            std::vector<float> extra(static_cast<std::size_t>(count));
            for (float& v : extra) {
                v = value(rng);
            }
            // sum_pair reads taps + 1 rows: rows 0 to taps - 1 for the first sum and 1 to taps for
            // the second. It therefore needs one more pointer than sum.
            std::vector<float const*> pair_rows = row_pointers;
            pair_rows.push_back(extra.data());
            std::vector<float> shifted_sums(static_cast<std::size_t>(count));
            vector->sum(weights.data(), taps, pair_rows.data() + 1, shifted_sums.data(), count);
            for (photoshop_detail::WeightedRowsKernels const* build : {&plain, vector}) {
                std::vector<float> first(static_cast<std::size_t>(count), -1.0f);
                std::vector<float> second(static_cast<std::size_t>(count), -1.0f);
                build->sum_pair(weights.data(), taps, pair_rows.data(), first.data(), second.data(), count);
                EXPECT_EQ(first, tap_by_tap) << build->name << ", " << taps << " taps, " << count << " sums";
                EXPECT_EQ(second, shifted_sums) << build->name << ", " << taps << " taps, " << count << " sums";
            }
        }
    }

    // The half-width of the band around each half in which quantise marks a value as too close to
    // call.
    float const m = 1.0f / 256.0f;
    std::vector<float> to_quantise{-1e9f, -300.0f, -0.5f, -0.25f, -0.0f, 0.0f, 0.25f, 0.5f - m * 0.9f, 0.5f, 0.5f + m * 1.1f,
        1.5f, 2.5f, 127.5f - m * 1.1f, 127.5f, 254.5f - m * 0.5f, 254.5f, 254.9999f, 255.0f, 255.4f, 255.5f, 256.0f, 1e9f};
    for (int i = 0; i < 1000; ++i) {
        // Spreads the values from -20 to 286, past both ends of the byte range.
        to_quantise.push_back(value(rng) * 1.2f - 20.0f);
    }
    std::size_t const n = to_quantise.size();
    std::vector<std::uint8_t> plain_bytes(n);
    std::vector<std::uint8_t> vector_bytes(n);
    std::vector<std::uint8_t> plain_near(n);
    std::vector<std::uint8_t> vector_near(n);
    EXPECT_TRUE(plain.quantise(to_quantise.data(), plain_bytes.data(), plain_near.data(), int(n), m));
    EXPECT_TRUE(vector->quantise(to_quantise.data(), vector_bytes.data(), vector_near.data(), int(n), m));
    EXPECT_EQ(plain_bytes, vector_bytes);
    EXPECT_EQ(plain_near, vector_near);
    for (std::size_t i = 0; i < n; ++i) {
        double const v = to_quantise[i];
        int const expected = v <= 0.0 ? 0 : v >= 255.0 ? 255 : int(v + 0.5);
        EXPECT_EQ(int(plain_bytes[i]), expected) << v;
        // The distance to the nearest half: 0 for 127.5 and 0.25 for 2.75. The value -0.5 also
        // lies on a half, but it clamps to 0 however it is rounded, so it must not be marked; the
        // range check below takes care of that.
        double const from_half = std::abs(v - std::floor(v) - 0.5);
        bool const rounding_matters = v > 0.25 && v < 254.75;
        // Between 0.99 and 1.01 of m neither answer is demanded, because float rounding may put a
        // value at the very edge of the band on either side.
        if (rounding_matters && from_half < m * 0.99) {
            EXPECT_EQ(plain_near[i], 1) << v;
        }
        if (!rounding_matters || from_half > m * 1.01) {
            EXPECT_EQ(plain_near[i], 0) << v;
        }
    }

    // Radius 20 is above the limit of 8, so this kernel carries the recursion's gain and three
    // feedback terms, passed on in that order.
    photoshop_detail::PhotoshopGaussianKernel const recursive = photoshop_detail::photoshop_gaussian_kernel(60, 20.0);
    double const coefficients[4] = {recursive.gain, recursive.feedback[0], recursive.feedback[1], recursive.feedback[2]};
    for (int group : {4, 32}) {
        // Each buffer holds 37 samples for every line of the group, and forward is the same size.
        std::vector<double> lines(static_cast<std::size_t>(group) * 37);
        for (double& v : lines) {
            v = double(value(rng));
        }
        std::vector<double> plain_lines = lines;
        std::vector<double> vector_lines = lines;
        std::vector<double> forward(lines.size());
        plain.recursive(coefficients, plain_lines.data(), forward.data(), 37, group);
        // forward still holds the plain build's values at this point, so the vector build must
        // write its entries before reading them.
        vector->recursive(coefficients, vector_lines.data(), forward.data(), 37, group);
        EXPECT_EQ(plain_lines, vector_lines) << group;
    }

    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 7 shares no factor with 256, so the first 256 entries take each byte value once. The
        // length of 300 is no multiple of 8, 16 or 32 and leaves a remainder.
        bytes[i] = std::uint8_t(i * 7);
    }
    std::vector<float> plain_wide(bytes.size());
    std::vector<float> vector_wide(bytes.size());
    plain.widen(bytes.data(), plain_wide.data(), int(bytes.size()));
    vector->widen(bytes.data(), vector_wide.data(), int(bytes.size()));
    EXPECT_EQ(plain_wide, vector_wide);
}

} // namespace
} // namespace velmor
