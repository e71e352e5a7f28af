#include "formats/raw/develop_session.h"
#include "tests/formats/format_test_support.h"
#include "tests/formats/raw/dng_test_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

#include <unistd.h>

namespace velmor {
namespace {

std::string open_error(std::vector<std::uint8_t> bytes)
{
    try {
        raw::DevelopSession session(std::move(bytes));
    } catch (std::runtime_error const& e) {
        return e.what();
    }
    return "no error";
}

TEST(CameraRawExtensions, ListAndCase)
{
    auto const& list = raw::camera_raw_extensions();
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(list.front(), "dng");
    EXPECT_EQ(list.back(), "x3f");
    EXPECT_TRUE(raw::is_camera_raw_extension("cr2"));
    EXPECT_FALSE(raw::is_camera_raw_extension("CR2"));
    EXPECT_FALSE(raw::is_camera_raw_extension(".cr2"));
    EXPECT_FALSE(raw::is_camera_raw_extension("jpg"));
}

TEST(DevelopSession, OpenErrors)
{
    EXPECT_EQ(open_error({}), "Camera raw open failed: the file is empty");
    std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    jpeg.resize(2048, 0);
    EXPECT_EQ(open_error(jpeg),
              "Camera raw open failed: this is not a supported camera raw file (lossy- and deflate-compressed DNG "
              "variants and a few newest proprietary compressions are not supported)");
    // A DNG cut inside its pixel strip still opens; one cut inside its
    // directory does not, and says why in a sentence.
    auto const dng = test::make_test_dng({});
    std::string const cut = open_error({dng.begin(), dng.begin() + 40});
    EXPECT_EQ(cut.rfind("Camera raw ", 0), 0u) << cut;
}

// A DNG the fuzzer made (kept in its corpus) on which LibRaw 0.20 reads a wild
// address while it parses the TIFF directory: the decoder process dies, and
// the open fails with a sentence while the editor goes on.
TEST(DevelopSession, ADecoderCrashIsAnOpenErrorNotACrash)
{
    auto const bytes =
        test::read_bytes(std::filesystem::path(VELMOR_SOURCE_DIR) / "fuzz/formats/corpus/camera_raw/crash-dng-parse-tiff-ifd");
    ASSERT_EQ(bytes.size(), 602u);
    EXPECT_EQ(open_error(bytes), "Camera raw open failed: the decoder stopped on damaged data in the file.");
    // And again: nothing of the first child is left in the way.
    EXPECT_EQ(open_error(bytes), "Camera raw open failed: the decoder stopped on damaged data in the file.");
}

raw::DevelopParams quick_params()
{
    raw::DevelopParams params;
    params.demosaic = raw::DemosaicMethod::linear;
    return params;
}

TEST(DevelopSession, ADevelopAfterTheDecoderDiedStartsAFreshOneWithTheSameResult)
{
    raw::DevelopSession session(test::make_test_dng({}));
    raw::DevelopedImage const before = session.develop(quick_params());
    int const first = session.decoder_process_id();
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    try {
        (void)session.develop(quick_params());
        ADD_FAILURE() << "a develop on a killed decoder succeeded";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Camera raw develop failed: the decoder stopped on damaged data in the file.");
    }
    EXPECT_EQ(session.decoder_process_id(), 0);
    raw::DevelopedImage const after = session.develop(quick_params());
    EXPECT_NE(session.decoder_process_id(), 0);
    EXPECT_NE(session.decoder_process_id(), first);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.rgb, before.rgb);
}

TEST(DevelopSession, ADecoderPastItsTimeIsStoppedAndTheDevelopFails)
{
    raw::DecoderTimeLimits const saved = raw::decoder_time_limits();
    raw::DevelopSession session(test::make_test_dng({}));
    raw::DevelopedImage const before = session.develop(quick_params());
    int const stuck = session.decoder_process_id();
    ASSERT_GT(stuck, 0);
    ASSERT_EQ(kill(stuck, SIGSTOP), 0); // as if it hung
    raw::set_decoder_time_limits({saved.open, std::chrono::milliseconds(300)});
    auto const start = std::chrono::steady_clock::now();
    try {
        (void)session.develop(quick_params());
        ADD_FAILURE() << "a develop on a stopped decoder succeeded";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Camera raw develop failed: the decoder took longer than 1 second and was stopped; the "
                               "file may be damaged.");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(session.decoder_process_id(), 0);
    raw::set_decoder_time_limits(saved);
    EXPECT_EQ(session.develop(quick_params()).rgb, before.rgb);
}

TEST(DevelopSession, TestDngOpensAndDevelopsInEveryWhiteBalanceMode)
{
    test::DngSpec spec;
    raw::DevelopSession session(test::make_test_dng(spec));
    raw::RawFileInfo const& info = session.info();
    EXPECT_EQ(info.make, "Velmor");
    EXPECT_EQ(info.model, "Test Camera");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    EXPECT_FALSE(info.x_trans);
    ASSERT_TRUE(info.as_shot);
    EXPECT_GT(info.as_shot->temperature, 1667);
    EXPECT_TRUE(info.thumbnail_jpeg.empty());

    for (auto mode : {raw::WhiteBalanceMode::as_shot, raw::WhiteBalanceMode::automatic, raw::WhiteBalanceMode::custom}) {
        for (bool half : {false, true}) {
            raw::DevelopParams params;
            params.white_balance_mode = mode;
            params.white_balance = {3200, 10};
            params.half_size = half;
            params.demosaic = raw::DemosaicMethod::linear;
            raw::DevelopedImage const image = session.develop(params);
            EXPECT_EQ(image.width, half ? 32 : 64) << int(mode);
            EXPECT_EQ(image.height, half ? 24 : 48) << int(mode);
            ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(image.width) * image.height * 3);
            // The red ramp rises from left to right.
            int const row = image.height / 2;
            auto const red = [&](int x) { return image.rgb[(static_cast<std::size_t>(row) * image.width + x) * 3]; };
            EXPECT_LT(red(2), red(image.width - 3)) << int(mode) << " " << half;
        }
    }
    // Warmer custom white balance: the picture turns bluer.
    raw::DevelopParams warm;
    warm.white_balance_mode = raw::WhiteBalanceMode::custom;
    warm.white_balance = {2500, 0};
    raw::DevelopParams cool = warm;
    cool.white_balance = {9000, 0};
    auto const a = session.develop(warm);
    auto const b = session.develop(cool);
    long blue_a = 0, blue_b = 0;
    for (std::size_t i = 2; i < a.rgb.size(); i += 3) {
        blue_a += a.rgb[i];
        blue_b += b.rgb[i];
    }
    EXPECT_GT(blue_a, blue_b);

    FormatReadResult const result = session.develop_document({});
    EXPECT_EQ(result.document.width(), 64);
    ASSERT_EQ(result.document.layers().size(), 1u);
    EXPECT_EQ(result.document.layers()[0].name(), "Background");
    EXPECT_EQ(result.document.layers()[0].pixels().format(), PixelFormat::rgb8());
    EXPECT_TRUE(result.warnings.empty());
}

TEST(DevelopSession, DcrawIdentifiesTheTestDng)
{
    if (!test::tool_available("dcraw")) {
        GTEST_SKIP() << "dcraw is not installed";
    }
    test::ScratchDir scratch;
    test::write_bytes(scratch.path("t.dng"), test::make_test_dng({}));
    EXPECT_TRUE(test::run_quietly("dcraw -i " + test::quoted(scratch.path("t.dng"))));
}

TEST(DevelopSession, RealCameraDngDevelops)
{
    auto const bytes = test::read_bytes(test::fixtures_dir() / "images/raw/colorchart.dng");
    raw::DevelopSession session(bytes);
    EXPECT_EQ(session.info().make, "Canon");
    EXPECT_EQ(session.info().width, 1734);
    EXPECT_EQ(session.info().height, 1156);
    raw::DevelopParams params;
    params.half_size = true;
    params.demosaic = raw::DemosaicMethod::linear;
    raw::DevelopedImage const image = session.develop(params);
    EXPECT_NEAR(image.width, 1734 / 2, 2);
    EXPECT_NEAR(image.height, 1156 / 2, 2);
}

} // namespace
} // namespace velmor
