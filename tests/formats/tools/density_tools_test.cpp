// Densities ImageMagick and exiftool write, read back by the probe.

#include "formats/bridge/image_density_probe.h"
#include "tests/formats/support/format_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::formats {
namespace {

TEST(DensityTools, ImageMagickAndExiftoolDensities)
{
    VELMOR_REQUIRE_TOOL("convert");
    VELMOR_REQUIRE_TOOL("exiftool");
    QTemporaryDir dir;
    auto path = [&](char const* name) { return QString::fromStdString((std::filesystem::path(dir.path().toStdString()) / name).string()); };
    // Settings stay in force for later writes, so exif.jpg also starts at 72 ppi. The closing
    // null: discards the final output, since the files were already produced by -write.
    testing::run_tool("convert", {"-size", "4x4", "xc:red", "-units", "PixelsPerInch", "-density", "96",
        "-write", path("96.png"), "-units", "PixelsPerCentimeter", "-density", "118", "-write", path("118cm.jpg"),
        "-units", "PixelsPerInch", "-density", "72", "-write", path("72.jpg"), "-write", path("exif.jpg"), "null:"});
    // ImageMagick rounds 96 ppi down to 3779 per metre; exiftool sets 3780.
    testing::run_tool("exiftool", {"-q", "-overwrite_original", "-PixelsPerUnitX=3780", "-PixelsPerUnitY=3780", path("96.png")});
    // JFIF says 72, Exif 300: Exif wins.
    testing::run_tool("exiftool", {"-q", "-overwrite_original", "-IFD0:XResolution=300", "-IFD0:YResolution=300",
        "-IFD0:ResolutionUnit=inches", path("exif.jpg")});

    struct Case {
        char const* name;
        ImageContainer container;
        double x;
    };
    // The expected values are in pixels per inch whatever unit the file stores: 118 per centimetre
    // is 118 * 2.54 = 299.72.
    for (Case const& c : {Case{"96.png", ImageContainer::png, 96.012}, Case{"118cm.jpg", ImageContainer::jpeg, 299.72},
             Case{"72.jpg", ImageContainer::jpeg, 72.0}, Case{"exif.jpg", ImageContainer::jpeg, 300.0}}) {
        testing::Bytes const bytes = testing::read_bytes(path(c.name).toStdString());
        ImageDensityProbe const probe = probe_image_density(bytes);
        EXPECT_EQ(probe.container, c.container) << c.name;
        // The density is optional and is dereferenced next, so a missing one has to end the test
        // here.
        ASSERT_TRUE(probe.density) << c.name;
        EXPECT_NEAR(probe.density->first, c.x, 0.01) << c.name;
        EXPECT_NEAR(probe.density->second, c.x, 0.01) << c.name;
    }
}

} // namespace
} // namespace velmor::formats
