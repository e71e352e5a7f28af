/*
 * Checks the conversion of CMYK bytes to RGB through an ICC profile, where a stored 255 means no
 * ink and 0 means full ink. A generated press profile supplies the input, and expected_srgb works
 * out the same colour from the ink model, by a route that skips the CMYK side. Once convert_single
 * agrees with that reference, the buffer and thread tests use it as their own. The remaining tests
 * cover refused profiles, moved-from transforms and a press profile installed on the system.
 */
#include "core/color/cmyk_transform.h"
#include "tests/support/test_cmyk_profile.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace velmor {
namespace {

using test_support::Bytes;
using test_support::lab_of_inks;
using test_support::make_cmyk_profile;
using test_support::saved;

// The profile is built on the first call and kept in a function static, so the returned reference
// stays valid and the tests share the same bytes.
Bytes const& test_profile()
{
    static Bytes const bytes = make_cmyk_profile("Velmor test press");
    return bytes;
}

// The expected colour from the ink model, through a separate Lab to sRGB
// transform: the CMYK side (inverted bytes, channel order, ink model) is what
// the transform under test has to get right.
RgbColor expected_srgb(unsigned char c, unsigned char m, unsigned char y, unsigned char k)
{
    // The lambda runs once, on the first call, and later calls reuse the transform. Little CMS
    // lets the profiles be closed as soon as the transform exists, because the transform keeps
    // what it needs from them.
    static cmsHTRANSFORM const lab_to_srgb = [] {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(lab);
        cmsCloseProfile(srgb);
        return t;
    }();
    // Turns a stored byte into an ink share from 0 to 1: 255 gives 0.0, 0 gives 1.0, and 127 gives
    // 128 / 255, about 0.502.
    auto ink = [](unsigned char stored) { return (255 - stored) / 255.0; };
    cmsCIELab const lab = lab_of_inks(ink(c), ink(m), ink(y), ink(k));
    unsigned char rgb[3];
    cmsDoTransform(lab_to_srgb, &lab, rgb, 1);
    return RgbColor{rgb[0], rgb[1], rgb[2]};
}

// Each channel may differ by up to 2 levels, since the two routes round their results separately.
void expect_close(RgbColor actual, RgbColor expected, std::string const& what)
{
    EXPECT_NEAR(actual.r, expected.r, 2) << what;
    EXPECT_NEAR(actual.g, expected.g, 2) << what;
    EXPECT_NEAR(actual.b, expected.b, 2) << what;
}

TEST(CmykToRgbTransform, ConvertsInvertedInksThroughTheProfile)
{
    auto const transform = CmykToRgbTransform::from_icc_profile(test_profile());
    ASSERT_TRUE(transform.has_value());
    EXPECT_EQ(transform->profile_description(), "Velmor test press");

    struct Case {
        unsigned char c, m, y, k;
        char const* name;
    };
    Case const cases[] = {
        {255, 255, 255, 255, "no ink"},
        {0, 0, 0, 0, "all inks"},
        {255, 255, 255, 127, "half black"},
        {0, 255, 255, 255, "cyan"},
        {255, 0, 255, 255, "magenta"},
        {255, 255, 0, 255, "yellow"},
        {204, 102, 51, 230, "mixed"},
        {51, 153, 255, 255, "cyan and magenta"},
    };
    for (auto const& c : cases) {
        expect_close(transform->convert_single(c.c, c.m, c.y, c.k), expected_srgb(c.c, c.m, c.y, c.k), c.name);
    }
    // Plain facts the reference must agree with: paper white, ink black, and
    // cyan ink takes red away.
    EXPECT_EQ(transform->convert_single(255, 255, 255, 255), (RgbColor{255, 255, 255}));
    RgbColor const black = transform->convert_single(0, 0, 0, 0);
    EXPECT_LE(std::max({black.r, black.g, black.b}), 3);
    RgbColor const cyan = transform->convert_single(0, 255, 255, 255);
    // Red must lie more than 40 levels below green and blue, so a swapped channel order or bytes
    // taken without inversion would fail here.
    EXPECT_LT(cyan.r + 40, cyan.g);
    EXPECT_LT(cyan.r + 40, cyan.b);
}

TEST(CmykToRgbTransform, BufferConversionMatchesSinglePixelsOnSeveralThreads)
{
    auto const transform = CmykToRgbTransform::from_icc_profile(test_profile());
    ASSERT_TRUE(transform.has_value());

    int const pixels = 4 * 65536;
    std::vector<unsigned char> cmyk(std::size_t(pixels) * 4);
    // A fixed seed makes the same pixels on each run. The top byte of the state is taken because
    // the low bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (auto& byte : cmyk) {
        state = state * 1664525u + 1013904223u;
        byte = (unsigned char)(state >> 24);
    }

    std::vector<unsigned char> whole(std::size_t(pixels) * 3);
    transform->convert(cmyk.data(), whole.data(), pixels);

    // The same image in four chunks converted at once on one shared transform.
    std::vector<unsigned char> parallel(whole.size());
    std::vector<std::thread> threads;
    for (int part = 0; part < 4; ++part) {
        // The part number is captured by value because the loop goes on changing it. Each thread
        // writes its own range of a buffer sized beforehand, so no lock is needed: part 3 starts
        // at pixel 196608, reading from byte 786432 and writing from byte 589824.
        threads.emplace_back([&, part] {
            std::size_t const first = std::size_t(part) * 65536;
            transform->convert(cmyk.data() + first * 4, parallel.data() + first * 3, 65536);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(parallel, whole);

    // A stride of 9973 samples 27 pixels spread over the buffer, which ties the buffer result to
    // convert_single without repeating all 262144 calls.
    for (int i = 0; i < pixels; i += 9973) {
        unsigned char const* p = cmyk.data() + std::size_t(i) * 4;
        RgbColor const single = transform->convert_single(p[0], p[1], p[2], p[3]);
        EXPECT_EQ((RgbColor{whole[i * 3], whole[i * 3 + 1], whole[i * 3 + 2]}), single) << i;
    }
}

// Runs of one colour are answered from the one-pixel cache inside a call;
// every pixel, in runs or alone, in one call or in chunks on threads, must
// still get the bytes a call of its own gives.
TEST(CmykToRgbTransform, RunsOfEqualPixelsGetTheBytesOfSinglePixels)
{
    auto const transform = CmykToRgbTransform::from_icc_profile(test_profile());
    ASSERT_TRUE(transform.has_value());

    std::vector<unsigned char> cmyk;
    auto run = [&](std::array<unsigned char, 4> const& color, int length) {
        for (int i = 0; i < length; ++i) {
            cmyk.insert(cmyk.end(), color.begin(), color.end());
        }
    };
    // Paper (the colour the cache starts with), full ink, and colours that
    // differ from their neighbours in one channel only.
    run({255, 255, 255, 255}, 3);
    run({0, 0, 0, 0}, 5);
    // Paper returns for one pixel straight after full ink, so an answer left over from the
    // previous run would show.
    run({255, 255, 255, 255}, 1);
    run({10, 200, 30, 255}, 4);
    run({10, 200, 31, 255}, 1);
    run({10, 200, 31, 254}, 2);
    run({11, 200, 31, 254}, 1);
    std::uint32_t state = 99;
    while (cmyk.size() < 4u * 200000u) {
        state = state * 1664525u + 1013904223u;
        std::array<unsigned char, 4> const color{(unsigned char)(state >> 24), (unsigned char)(state >> 16),
            (unsigned char)(state >> 8), (unsigned char)(state >> 3)};
        run(color, int(state % 7) + 1);
    }
    std::size_t const pixels = cmyk.size() / 4;

    std::vector<unsigned char> whole(pixels * 3);
    transform->convert(cmyk.data(), whole.data(), (unsigned long)pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        unsigned char const* p = cmyk.data() + i * 4;
        RgbColor const single = transform->convert_single(p[0], p[1], p[2], p[3]);
        ASSERT_EQ((RgbColor{whole[i * 3], whole[i * 3 + 1], whole[i * 3 + 2]}), single) << i;
    }

    std::vector<unsigned char> chunked(whole.size());
    std::vector<std::thread> threads;
    std::size_t const chunk = 4099;
    for (int part = 0; part < 4; ++part) {
        threads.emplace_back([&, part] {
            // Each thread takes every fourth chunk: part 1 starts at pixels 4099, 20495 and so on.
            // Chunk borders can fall inside a run, which then has to continue correctly in a
            // separate call.
            for (std::size_t first = std::size_t(part) * chunk; first < pixels; first += 4 * chunk) {
                // The last chunk is cut short. Runs of 1 to 7 pixels end the buffer at 200000 to
                // 200006 pixels, so chunk 48, which starts at pixel 196752, holds only 3248 to
                // 3254.
                std::size_t const count = std::min(chunk, pixels - first);
                transform->convert(cmyk.data() + first * 4, chunked.data() + first * 3, (unsigned long)count);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(chunked, whole);
}

TEST(CmykToRgbTransform, UnusableProfilesGiveNoTransform)
{
    Bytes const& good = test_profile();
    Bytes const truncated(good.begin(), good.begin() + good.size() / 2);
    // An ICC header is 128 bytes long, so this input ends before the tag count that should follow.
    Bytes const header_only(good.begin(), good.begin() + 128);
    Bytes garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = std::uint8_t(i * 31 + 7);
    }
    Bytes corrupted_tags = good;
    // The tag count in bytes 128 to 131 stays intact. The table starts at 132 with 12 bytes per
    // entry, so 48 bytes overwrite the first four entries.
    for (std::size_t i = 132; i < corrupted_tags.size() && i < 132 + 48; ++i) {
        corrupted_tags[i] = 0xFF; // tag offsets and sizes far past the end
    }
    Bytes const rgb = saved(cmsCreate_sRGBProfile());
    Bytes const lab = saved(cmsCreateLab4Profile(nullptr));

    struct Case {
        char const* name;
        Bytes const& bytes;
    };
    // The cases hold references, so even the empty input is a named local that outlives the loop.
    Bytes const empty;
    Case const cases[] = {
        {"empty", empty},
        {"truncated", truncated},
        {"header only", header_only},
        {"garbage", garbage},
        {"corrupted tag table", corrupted_tags},
        {"RGB profile", rgb},
        {"Lab profile", lab},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(CmykToRgbTransform::from_icc_profile(c.bytes).has_value()) << c.name;
    }
}

TEST(CmykToRgbTransform, ProfileWithoutDescriptionAndMoves)
{
    auto transform = CmykToRgbTransform::from_icc_profile(make_cmyk_profile(nullptr));
    ASSERT_TRUE(transform.has_value());
    EXPECT_EQ(transform->profile_description(), "");
    EXPECT_FALSE(transform->empty());

    // Moving out of *transform leaves the optional engaged, so the calls on it below still reach a
    // live, moved-from object.
    CmykToRgbTransform moved = std::move(*transform);
    EXPECT_TRUE(transform->empty());
    EXPECT_FALSE(moved.empty());
    EXPECT_EQ(moved.convert_single(255, 255, 255, 255), (RgbColor{255, 255, 255}));
    EXPECT_EQ(transform->profile_description(), "");

    auto other = CmykToRgbTransform::from_icc_profile(test_profile());
    ASSERT_TRUE(other.has_value());
    moved = std::move(*other); // releases the first transform's Little CMS objects
    EXPECT_EQ(moved.profile_description(), "Velmor test press");
    EXPECT_TRUE(other->empty());
}

// A press profile shipped by the system, when one is installed: no ink is
// paper white (near white), full ink is dark.
TEST(CmykToRgbTransform, SystemPressProfile)
{
    std::filesystem::path const path = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        GTEST_SKIP() << "no system CMYK profile at " << path;
    }
    Bytes const bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto const transform = CmykToRgbTransform::from_icc_profile(bytes);
    ASSERT_TRUE(transform.has_value());
    RgbColor const paper = transform->convert_single(255, 255, 255, 255);
    // The bounds are loose because the installed profile's exact colours are not known here: the
    // darkest paper channel must reach 240, and the brightest channel of full ink may not pass 60.
    EXPECT_GE(std::min({paper.r, paper.g, paper.b}), 240);
    RgbColor const ink = transform->convert_single(0, 0, 0, 0);
    EXPECT_LE(std::max({ink.r, ink.g, ink.b}), 60);
    RgbColor const cyan = transform->convert_single(0, 255, 255, 255);
    EXPECT_LT(cyan.r, cyan.b);
}

} // namespace
} // namespace velmor
