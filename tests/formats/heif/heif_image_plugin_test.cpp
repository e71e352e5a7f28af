#include "formats/bridge/image_bridge.h"
#include "formats/heif/heif_recognition.h"
#include "tests/formats/format_test_support.h"

#include <QBuffer>
#include <QImageReader>
#include <QtPlugin>

#include <gtest/gtest.h>

Q_IMPORT_PLUGIN(VelmorHeifPlugin)

namespace velmor {
namespace {

QImage read_with_toolkit(std::filesystem::path const& path, QString* error = nullptr)
{
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (error != nullptr) {
        *error = reader.errorString();
    }
    return image;
}

TEST(HeifImagePlugin, EveryRealFileDecodesAndBadOnesFail)
{
    auto const folder = test::fixtures_dir() / "images/heif";
    auto files = test::files_in(folder, {".heif", ".heic", ".hif"});
    for (auto const& path : test::files_in(folder / "generated", {".heic"})) {
        files.push_back(path);
    }
    ASSERT_GE(files.size(), 14u);
    for (auto const& path : files) {
        EXPECT_TRUE(heif::sniff(test::read_bytes(path))) << path;
        QImage const image = read_with_toolkit(path);
        EXPECT_FALSE(image.isNull()) << path;
    }
    QImage const odd = read_with_toolkit(folder / "RGBA_8__29x100.heif");
    EXPECT_EQ(odd.size(), QSize(29, 100));
    EXPECT_TRUE(odd.hasAlphaChannel());
    for (auto const& path : test::files_in(folder / "bad", {".heif", ".heic", ".hif"})) {
        QString error;
        EXPECT_TRUE(read_with_toolkit(path, &error).isNull()) << path;
        EXPECT_FALSE(error.isEmpty()) << path;
    }
}

TEST(HeifImagePlugin, ContentIsRecognisedWithoutTheExtension)
{
    auto const bytes = test::read_bytes(test::fixtures_dir() / "images/heif/RGB_8__29x100.heif");
    QByteArray data(reinterpret_cast<char const*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "heic");
    EXPECT_EQ(reader.read().size(), QSize(29, 100));
}

TEST(HeifImagePlugin, HeifEncFileOpensAsBackgroundWithHeifConvertPixels)
{
    if (!test::tool_available("heif-enc") || !test::tool_available("heif-convert") || !test::tool_available("convert")) {
        GTEST_SKIP() << "heif-enc, heif-convert (libheif-examples) or ImageMagick is not installed";
    }
    test::ScratchDir scratch;
    ASSERT_TRUE(test::run_quietly("convert -size 40x24 gradient:red-blue " + test::quoted(scratch.path("source.png"))));
    ASSERT_TRUE(test::run_quietly("heif-enc -q 90 -o " + test::quoted(scratch.path("made.heic")) + " " +
                                  test::quoted(scratch.path("source.png"))));
    ASSERT_TRUE(test::run_quietly("heif-convert " + test::quoted(scratch.path("made.heic")) + " " +
                                  test::quoted(scratch.path("reference.png"))));

    QImage const image = read_with_toolkit(scratch.path("made.heic"));
    ASSERT_FALSE(image.isNull());
    Document const document = ui::document_from_qimage(image, "Background");
    ASSERT_EQ(document.layers().size(), 1u);
    EXPECT_EQ(document.layers()[0].name(), "Background");
    QImage const reference = read_with_toolkit(scratch.path("reference.png")).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(reference.size(), QSize(document.width(), document.height()));
    int worst = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            QColor const want = reference.pixelColor(x, y);
            std::uint8_t const* got = document.layers()[0].pixels().pixel(x, y);
            worst = std::max({worst, std::abs(got[0] - want.red()), std::abs(got[1] - want.green()),
                              std::abs(got[2] - want.blue())});
        }
    }
    // Both go through libheif's decoder; only the colour conversion may round differently.
    EXPECT_LE(worst, 2);
}

} // namespace
} // namespace velmor
