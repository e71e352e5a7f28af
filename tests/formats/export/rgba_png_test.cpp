// The parallel PNG encoder against two independent decoders: the toolkit's
// (libpng) and ImageMagick's. Pictures span several bands, so the joins of
// the bands' streams and their checksum are read too.
#include "formats/export/rgba_png.h"

#include "tests/formats/support/format_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace velmor;
using namespace velmor::testing;

// Noise, flat runs and a gradient, so every filter wins some rows; alpha
// goes through clear, translucent and opaque.
QImage test_picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    std::mt19937 random(7);
    int const channels = format == QImage::Format_RGBA8888 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + x * channels;
            bool const noisy = (y / 37) % 2 == 0;
            p[0] = std::uint8_t(noisy ? random() : x);
            p[1] = std::uint8_t(y * 3);
            p[2] = std::uint8_t((x + y) / 5);
            if (channels == 4) {
                p[3] = std::uint8_t(x < 20 ? 0 : (x < 40 ? 128 : 255));
            }
        }
    }
    image.setDotsPerMeterX(11811); // 300 ppi
    image.setDotsPerMeterY(9449);  // 240 ppi
    return image;
}

struct Case {
    char const* name;
    QImage::Format format;
    int width;
    int height;
    int level;
};

TEST(RgbaPngEncoder, DecodersReadBackEveryPixelAndTheDensity)
{
    VELMOR_REQUIRE_TOOL("convert");
    QTemporaryDir dir;
    // A megabyte of rows a band: these pictures take one band, a few, and one row a band.
    Case const cases[] = {
        {"rgba, one band", QImage::Format_RGBA8888, 61, 40, 3},
        {"rgba, several bands", QImage::Format_RGBA8888, 700, 1300, 3},
        {"rgb, several bands, level 9", QImage::Format_RGB888, 900, 1200, 9},
        {"rgba, one row a band", QImage::Format_RGBA8888, 300000, 2, 1},
        {"rgb, one pixel", QImage::Format_RGB888, 1, 1, 6},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QImage const picture = test_picture(c.width, c.height, c.format);
        std::optional<Bytes> const png = ui::encode_rgba_png(picture, c.level);
        ASSERT_TRUE(png.has_value());

        QImage const read = QImage::fromData(png->data(), int(png->size()), "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.hasAlphaChannel(), c.format == QImage::Format_RGBA8888);
        EXPECT_EQ(read.convertToFormat(c.format), picture);
        EXPECT_EQ(read.dotsPerMeterX(), 11811);
        EXPECT_EQ(read.dotsPerMeterY(), 9449);

        if (c.width > 16000) {
            continue; // wider than ImageMagick's default policy reads
        }
        std::filesystem::path const file = std::filesystem::path(dir.path().toStdString()) / "picture.png";
        write_bytes(file, *png);
        PixelBuffer const magick = imagemagick_rgba({file}, c.width, c.height).front();
        QImage const rgba = picture.convertToFormat(QImage::Format_RGBA8888);
        bool same = true;
        for (int y = 0; y < c.height && same; ++y) {
            same = std::equal(magick.row(y).begin(), magick.row(y).end(), rgba.constScanLine(y));
        }
        EXPECT_TRUE(same) << "ImageMagick reads other pixels";
        Bytes const density = run_tool("identify", {"-units", "PixelsPerInch", "-format", "%x %y",
            QString::fromStdString(file.string())});
        EXPECT_EQ(std::string(density.begin(), density.end()), "300 240");
    }
}

TEST(RgbaPngEncoder, LeavesOtherFormatsToTheToolkit)
{
    EXPECT_FALSE(ui::encode_rgba_png(QImage(4, 4, QImage::Format_ARGB32_Premultiplied)).has_value());
    EXPECT_FALSE(ui::encode_rgba_png(QImage(4, 4, QImage::Format_Indexed8)).has_value());
}

} // namespace
