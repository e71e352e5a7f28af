#include "formats/raw/develop_session.h"
#include "tests/formats/format_test_support.h"
#include "tests/formats/raw/dng_test_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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

// dcraw_emu's 16-bit PPM, in the develop's own 8-bit steps.
std::vector<std::uint8_t> dcraw_emu_picture(std::filesystem::path const& ppm, int& width, int& height)
{
    std::vector<std::uint8_t> const bytes = test::read_bytes(ppm);
    std::size_t at = 0;
    int fields = 0;
    int values[4] = {};
    // "P6", width, height, maximum, one blank, then the samples.
    while (fields < 4 && at < bytes.size()) {
        while (at < bytes.size() && std::isspace(bytes[at])) {
            ++at;
        }
        std::string token;
        while (at < bytes.size() && !std::isspace(bytes[at])) {
            token += static_cast<char>(bytes[at++]);
        }
        values[fields] = fields == 0 ? (token == "P6" ? 6 : 0) : std::atoi(token.c_str());
        ++fields;
    }
    ++at;
    width = values[1];
    height = values[2];
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (values[0] != 6 || values[3] != 65535 || bytes.size() < at + rgb.size() * 2) {
        return {};
    }
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        std::uint32_t const value = (bytes[at + i * 2] << 8) | bytes[at + i * 2 + 1];
        rgb[i] = static_cast<std::uint8_t>((value * 255 + 32767) / 65535);
    }
    return rgb;
}

double mean_difference(std::vector<std::uint8_t> const& a, std::vector<std::uint8_t> const& b)
{
    if (a.size() != b.size() || a.empty()) {
        return 1e9;
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum / static_cast<double>(a.size());
}

// The develop dialog previews at half size and opens at full size, one
// session doing both. Every pairing of demosaic, denoise and FBDD opens the
// picture a full-size decode by LibRaw's own dcraw_emu gives with the same
// settings. dcraw_emu itself demosaics a denoised mosaic wrongly with DHT and
// Modified AHD (a quarter of the mosaic at the wrong row length), so those two
// are held against its AHD with the same denoise and FBDD, which on this
// smooth picture differs from them by a level or so.
TEST(DevelopSession, EveryDemosaicDenoiseAndFbddPairingOpensAsAFullSizeDecode)
{
    if (!test::tool_available("dcraw_emu")) {
        GTEST_SKIP() << "dcraw_emu (libraw-bin) is not installed";
    }
    // LibRaw's threads only wait on each other on a picture this small, and
    // seconds of it on a busy machine; the decoder process inherits this.
    bool const threads_were_set = std::getenv("OMP_NUM_THREADS") != nullptr;
    if (!threads_were_set) {
        setenv("OMP_NUM_THREADS", "1", 1);
    }
    struct RestoreThreads {
        bool was_set;
        ~RestoreThreads()
        {
            if (!was_set) {
                unsetenv("OMP_NUM_THREADS");
            }
        }
    } const restore{threads_were_set};
    test::DngSpec spec;
    spec.width = 256; // above the 130 pixels the denoise needs to run at all
    spec.height = 192;
    test::ScratchDir scratch;
    std::filesystem::path const dng = scratch.path("pairs.dng");
    test::write_bytes(dng, test::make_test_dng(spec));
    raw::DevelopSession session(test::read_bytes(dng));

    struct Method {
        raw::DemosaicMethod method;
        int quality; // dcraw_emu's -q
        char const* name;
    };
    Method const methods[] = {{raw::DemosaicMethod::ahd, 3, "AHD"}, {raw::DemosaicMethod::dht, 11, "DHT"},
        {raw::DemosaicMethod::aahd, 12, "Modified AHD"}, {raw::DemosaicMethod::ppg, 2, "PPG"}};
    for (Method const& method : methods) {
        for (int const denoise : {0, 300}) {
            for (raw::FbddMode const fbdd : {raw::FbddMode::off, raw::FbddMode::full}) {
                std::string const name = std::string(method.name) + " denoise " + std::to_string(denoise) + " fbdd "
                    + std::to_string(int(fbdd));
                raw::DevelopParams params;
                params.demosaic = method.method;
                params.denoise = denoise;
                params.fbdd = fbdd;
                raw::DevelopParams preview = params;
                preview.half_size = true;
                (void)session.develop(preview);
                raw::DevelopedImage const opened = session.develop(params);

                bool const emu_breaks = denoise > 0 && (method.quality == 11 || method.quality == 12);
                int const quality = emu_breaks ? 3 : method.quality;
                std::filesystem::path const out = scratch.path("pairs.dng.ppm");
                std::filesystem::remove(out);
                ASSERT_TRUE(test::run_quietly("cd " + test::quoted(scratch.path("")) + " && dcraw_emu -6 -w -W -o 1 "
                    "-g 2.4 12.92 -q " + std::to_string(quality) + " -n " + std::to_string(denoise) + " -fbdd "
                    + std::to_string(int(fbdd)) + " -Z .ppm pairs.dng"))
                    << name;
                int width = 0;
                int height = 0;
                std::vector<std::uint8_t> const reference = dcraw_emu_picture(out, width, height);
                ASSERT_EQ(opened.width, width) << name;
                ASSERT_EQ(opened.height, height) << name;
                EXPECT_LT(mean_difference(opened.rgb, reference), emu_breaks ? 2.0 : 0.01) << name;
            }
        }
    }
}

} // namespace
} // namespace velmor
