#include "formats/psd/presets/acv_file.h"

#include "formats/psd/layers/adjustment_blocks.h"
#include "tests/formats/psd/support/fixture_blocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

using namespace velmor;

namespace {

using Bytes = std::vector<unsigned char>;

void put(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void put_curve(Bytes& out, const CurvePoints& points)
{
    put(out, static_cast<std::uint32_t>(points.size()));
    for (const CurveControlPoint& p : points) {
        put(out, static_cast<std::uint32_t>(p.output));
        put(out, static_cast<std::uint32_t>(p.input));
    }
}

Bytes version4(const std::vector<CurvePoints>& curves)
{
    Bytes out;
    put(out, 4);
    put(out, static_cast<std::uint32_t>(curves.size()));
    for (const CurvePoints& c : curves) {
        put_curve(out, c);
    }
    return out;
}

std::string acv_error_of(const Bytes& data)
{
    try {
        acv::read(data);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

const CurvePoints identity{{0, 0}, {255, 255}};
const CurvePoints lift{{0, 30}, {128, 140}, {255, 255}};
const CurvePoints dip{{0, 0}, {100, 60}, {255, 250}};

std::filesystem::path scratch_dir()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velmor-acv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(AcvFile, VersionFourFillsTheFirstFourCurves)
{
    CurvesAdjustment expected;
    expected.rgb = lift;
    expected.red = dip;
    expected.green = identity;
    expected.blue = lift;
    EXPECT_EQ(acv::read(version4({lift, dip, identity, lift, dip})), expected);

    CurvesAdjustment two;
    two.rgb = dip;
    two.red = lift;
    EXPECT_EQ(acv::read(version4({dip, lift})), two);

    Bytes padded = version4({dip});
    padded.insert(padded.end(), {0, 0});
    EXPECT_NO_THROW(acv::read(padded));
}

TEST(AcvFile, FaultsThrowTheirSentence)
{
    Bytes four_zeros = version4({dip});
    four_zeros.insert(four_zeros.end(), 4, 0);
    Bytes one = version4({dip});
    one.push_back(1);
    Bytes big(4097, 0);
    const struct {
        Bytes data;
        const char* error;
    } cases[] = {
        {big, "Curves preset is too large"},
        {Bytes{0}, "Curves preset data ended unexpectedly"},
        {Bytes{0, 4, 0}, "Curves preset data ended unexpectedly"},
        {Bytes{0, 3, 0, 1}, "Unsupported Curves preset version"},
        {version4({}), "Curves preset has an invalid curve count"},
        {version4({CurvePoints{{0, 0}}}), "Curves preset has an invalid point count"},
        {version4({CurvePoints{{0, 0}, {0, 256}}}), "Curves preset point values must be between 0 and 255"},
        {version4({CurvePoints{{10, 0}, {10, 5}}}), "Curves preset inputs must be strictly increasing"},
        {four_zeros, "Curves preset has trailing data"},
        {one, "Curves preset has trailing data"},
        {Bytes{0, 1, 0, 0, 0, 0}, "Curves preset has malformed version-1 data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acv_error_of(c.data), c.error);
    }
    Bytes largest(4096, 0);
    const Bytes preset = version4({dip});
    std::copy(preset.begin(), preset.end(), largest.begin());
    EXPECT_EQ(acv_error_of(largest), "Curves preset has trailing data"); // read, not refused for its size
}

TEST(AcvFile, VersionOneTriesTheWideBitmapThenTheNarrowOne)
{
    Bytes wide;
    put(wide, 1);
    put(wide, 0);
    put(wide, 0x000F);
    for (const CurvePoints& c : {lift, dip, lift, dip}) {
        put_curve(wide, c);
    }
    CurvesAdjustment expected{lift, dip, lift, dip};
    EXPECT_EQ(acv::read(wide), expected);

    Bytes narrow;
    put(narrow, 1);
    put(narrow, 0x0001);
    put_curve(narrow, dip);
    CurvesAdjustment composite;
    composite.rgb = dip;
    EXPECT_EQ(acv::read(narrow), composite);

    // An extra "Crv " block replaces the bitmap's green curve.
    Bytes extra = wide;
    extra.insert(extra.end(), {'C', 'r', 'v', ' '});
    put(extra, 4);
    put(extra, 0);
    put(extra, 1);
    put(extra, 2);
    put_curve(extra, identity);
    extra.insert(extra.end(), {0, 0});
    expected.green = identity;
    EXPECT_EQ(acv::read(extra), expected);
}

TEST(AcvFile, WritingChecksFirstAndReadsBack)
{
    const std::vector<unsigned char> standard = acv::write(CurvesAdjustment{});
    EXPECT_EQ(standard.size(), 54u);
    EXPECT_EQ(standard, version4({identity, identity, identity, identity, identity}));

    const CurvesAdjustment curves{lift, dip, identity, lift};
    EXPECT_EQ(acv::read(acv::write(curves)), curves);

    const std::filesystem::path path = scratch_dir() / "kept.acv";
    acv::write_file(path, curves);
    EXPECT_EQ(acv::read_file(path), curves);
    CurvesAdjustment too_many = curves;
    too_many.green.clear();
    for (int i = 0; i < 20; ++i) {
        too_many.green.push_back(CurveControlPoint{i * 10, i});
    }
    try {
        acv::write_file(path, too_many);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Curves preset has an invalid point count");
    }
    EXPECT_EQ(acv::read_file(path), curves);
    std::filesystem::remove_all(path.parent_path());
    EXPECT_THROW(acv::read_file(path), std::runtime_error);
}

TEST(AcvFile, PresetFixturesRead)
{
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMOR_FIXTURES_DIR) / "presets" / "acv")) {
        const CurvesAdjustment curves = acv::read_file(entry.path());
        EXPECT_NE(curves, CurvesAdjustment{}) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 7u);
}

TEST(AcvFile, DocumentCurvesBlocksDecodeAsTheDocumentReaderDoes)
{
    std::set<std::string> files;
    for (const auto& block : psd::test::fixture_blocks({"curv"}, true)) {
        ASSERT_FALSE(block.payload.empty());
        ASSERT_EQ(block.payload[0], 0) << block.file;
        const CurvesAdjustment curves = acv::read(std::span(block.payload).subspan(1));
        files.insert(block.file);
        const auto settings = psd::parse_photoshop_curves_adjustment(block.payload);
        ASSERT_TRUE(settings) << block.file;
        EXPECT_EQ(curves, settings->curves) << block.file;
    }
    EXPECT_TRUE(files.contains("adjustments/curves_rgb.psd"));
    EXPECT_TRUE(files.contains("layers/curves.psd"));
}

TEST(AcvFile, DocumentCurvesBlockTakesCurvesFromItsTrailingRecordAlone)
{
    // Pad, version 1, an empty curve bitmap, then "Crv " version 4 holding the red curve only.
    Bytes block{0, 0, 1, 0, 0, 0, 0, 'C', 'r', 'v', ' ', 0, 4, 0, 0, 0, 1, 0, 1};
    put_curve(block, lift);
    block.resize(block.size() + (4 - block.size() % 4) % 4, 0);
    const auto settings = psd::parse_photoshop_curves_adjustment(block);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->kind, AdjustmentKind::curves);
    CurvesAdjustment expected;
    expected.red = lift;
    EXPECT_EQ(settings->curves, expected);
}

TEST(AcvFile, TruncationsAndFlipsThrowSentences)
{
    Bytes data = version4({lift, dip, identity, lift, dip});
    for (std::size_t size = 0; size < data.size(); ++size) {
        EXPECT_THROW(acv::read(std::span(data).first(size)), std::runtime_error);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        Bytes flipped = data;
        flipped[i] ^= 0x90;
        try {
            acv::read(flipped);
        } catch (const std::runtime_error&) {
        }
    }
}
