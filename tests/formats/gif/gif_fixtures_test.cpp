// Real GIF files open through the toolkit reader and the image bridge, the
// path a GIF takes on open (the program writes GIF but reads it through the
// toolkit): stills and the first frame of animations become one-layer
// documents of the file's size, transparency as alpha; damaged files give a
// null image or a picture no larger than the file's logical screen, never a
// crash.
#include "formats/bridge/image_bridge.h"
#include "tests/formats/support/format_test_support.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <map>

namespace velmor {
namespace {

QImage read_gif(std::filesystem::path const& path)
{
    QImageReader reader(QString::fromStdString(path.string()), "gif");
    return reader.read();
}

TEST(GifFixtures, StillsAndAnimationsOpenAsOneLayerDocuments)
{
    // Sizes as the fixtures' README gives them.
    std::map<std::string, std::pair<int, int>> const sizes = {
        {"hopper.gif", {128, 128}}, {"transparent.gif", {200, 150}}, {"test.colors.gif", {807, 606}},
        {"text_mono.gif", {100, 30}}, {"interlaced.gif", {32, 32}}, {"alpha_gif_a.gif", {256, 256}},
        {"sample_1.gif", {10, 10}}, {"sdl-palette.gif", {23, 42}}, {"chi.gif", {320, 240}},
        {"iss634.gif", {245, 245}}, {"large-gif-anim-combine.gif", {1000, 1000}}, {"sdl-rgbrgb.gif", {256, 256}},
        {"transparent_dispose.gif", {3, 1}}};
    std::size_t opened = 0;
    for (char const* folder : {"images/gif", "images/gif/anim"})
        for (auto const& path : testing::files_in(testing::fixture(folder))) {
            std::string const name = path.filename().string();
            QImage const image = read_gif(path);
            ASSERT_FALSE(image.isNull()) << name;
            Document const document = ui::document_from_qimage(image, path.stem().string());
            ASSERT_EQ(document.layers().size(), 1u) << name;
            EXPECT_EQ(document.layers().front().name(), path.stem().string());
            if (auto const it = sizes.find(name); it != sizes.end()) {
                EXPECT_EQ(document.width(), it->second.first) << name;
                EXPECT_EQ(document.height(), it->second.second) << name;
            }
            ++opened;
        }
    EXPECT_EQ(opened, 24u);

    Document const transparent = ui::document_from_qimage(read_gif(testing::fixture("images/gif/transparent.gif")), "t");
    ASSERT_EQ(transparent.format(), PixelFormat::rgba8());
    PixelBuffer const& pixels = transparent.layers().front().pixels();
    bool clear = false, opaque = false;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            clear = clear || pixels.pixel(x, y)[3] == 0;
            opaque = opaque || pixels.pixel(x, y)[3] == 255;
        }
    EXPECT_TRUE(clear);
    EXPECT_TRUE(opaque);
}

TEST(GifFixtures, DamagedFilesAreRefusedOrStayWithinTheirScreen)
{
    // The toolkit's decoder refuses these outright; it decodes the other
    // damaged files leniently (a missing palette, a frame outside the
    // screen, a second header), which is no crash and no outsized picture.
    for (char const* refused : {"decompression_bomb.gif", "zero_width.gif", "zero-loop-count.gif"}) {
        QImageReader reader(QString::fromStdString(testing::fixture(std::string("images/gif/bad/") + refused).string()), "gif");
        EXPECT_TRUE(reader.read().isNull()) << refused;
        EXPECT_FALSE(reader.errorString().isEmpty()) << refused;
    }
    for (auto const& path : testing::files_in(testing::fixture("images/gif/bad"))) {
        QImage const image = read_gif(path);
        if (!image.isNull()) {
            EXPECT_LE(std::int64_t(image.width()) * image.height(), 100 * 100) << path.filename();
        }
    }
}

} // namespace
} // namespace velmor
