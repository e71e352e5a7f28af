/*
 * Feeds smart object sources to decode_smart_object_source_image and checks that it gives either a
 * straight RGBA image or an empty optional. The bytes are made in memory: Qt encodes a picture,
 * the PSD writer saves a small document, and short literals serve as broken data. Each goes
 * through shared and source_with, so a case differs from a good source just in its bytes, name or
 * kind.
 */
#include "ui/dialogs/smart_objects/smart_object_decode.h"

#include "formats/psd/document_io.h"
#include "tests/support/qt_test_application.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;

SharedBytes shared(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<std::vector<std::uint8_t> const>(std::move(bytes));
}

// Qt picks the writer by the format name, and the buffer appends to data, which is then copied
// into the vector type the sources use.
SharedBytes encoded(QImage const& image, char const* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return shared(std::vector<std::uint8_t>(data.begin(), data.end()));
}

SmartObjectSource source_with(SharedBytes bytes, std::string name,
    SmartObjectSourceKind kind = SmartObjectSourceKind::embedded)
{
    SmartObjectSource source;
    source.kind = kind;
    source.uuid = "u";
    source.name = std::move(name);
    source.data = std::move(bytes);
    return source;
}

TEST(SmartObjectDecode, PicturesDecodeToStraightRgbaAndTheRestToNothing)
{
    QApplication& application = test::test_application();
    (void)application;
    // Half transparent on purpose: premultiplied storage would hold green 200 at alpha 128 as
    // about 100, so the exact colour check below also shows that the channels are straight.
    QImage translucent(7, 5, QImage::Format_RGBA8888);
    translucent.fill(QColor(10, 200, 30, 128));
    SharedBytes const png = encoded(translucent, "PNG");

    std::optional<QImage> const picture = ui::decode_smart_object_source_image(source_with(png, "a.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format(), QImage::Format_RGBA8888);
    EXPECT_EQ(picture->size(), QSize(7, 5));
    EXPECT_EQ(picture->pixelColor(3, 2), QColor(10, 200, 30, 128));
    // The name's extension does not decide a picture the toolkit can read.
    EXPECT_TRUE(ui::decode_smart_object_source_image(source_with(png, "no_extension")));

    struct Case {
        char const* what;
        SmartObjectSource source;
    };
    // The linked and alias rows carry the complete PNG, so their kind alone makes them fail. The
    // 20 bytes of the truncated one still include the 8 byte PNG signature, so it is recognised
    // and fails later.
    Case const refused[] = {
        {"linked", source_with(png, "a.png", SmartObjectSourceKind::external)},
        {"alias", source_with(png, "a.png", SmartObjectSourceKind::alias)},
        {"no bytes", source_with(nullptr, "a.png")},
        {"empty bytes", source_with(shared({}), "a.png")},
        {"garbage", source_with(shared({1, 2, 3, 4, 5, 6, 7, 8}), "a.png")},
        {"truncated", source_with(shared(std::vector<std::uint8_t>(png->begin(), png->begin() + 20)), "a.png")},
        {"truncated psd", source_with(shared({'8', 'B', 'P', 'S', 0, 1, 0, 0}), "a.psd")},
    };
    for (Case const& c : refused) {
        EXPECT_FALSE(ui::decode_smart_object_source_image(c.source)) << c.what;
    }
}

TEST(SmartObjectDecode, APsdSourceGivesItsPicture)
{
    QApplication& application = test::test_application();
    (void)application;
    Document document(6, 4, PixelFormat::rgba8());
    PixelBuffer pixels(6, 4, PixelFormat::rgba8());
    // Four bytes per pixel: offset 0 is red and offset 3 alpha. The checks below read just these
    // two channels.
    for (std::size_t i = 0; i < pixels.data().size(); i += 4) {
        pixels.data()[i] = 250;
        pixels.data()[i + 3] = 255;
    }
    document.add_pixel_layer("Red", pixels);
    auto const bytes = psd::DocumentIo::write_layered_rgb8(document, psd::WriteOptions{});
    std::optional<QImage> const picture
        = ui::decode_smart_object_source_image(source_with(shared(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), "c.psb"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(6, 4));
    EXPECT_EQ(picture->pixelColor(2, 2).red(), 250);
    EXPECT_EQ(picture->pixelColor(2, 2).alpha(), 255);
}

} // namespace
