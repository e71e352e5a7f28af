/*
 * Checks how the contents of a smart object are classified, which resolution they report and how
 * they open as documents, all on bytes made in memory. The helpers build real PNG, JPG and PSD
 * data and wrap it in a SmartObjectSource, so that a case can vary bytes, name and kind
 * independently. The tests set these against each other to show which one decides, and also feed
 * in damaged or oversized data, which must end in a fallback or an empty result.
 */
#include "ui/shell/smart_objects/smart_object_contents.h"

#include "formats/psd/document_io.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace velmor;
using ui::SmartObjectContentsKind;

// Copies the bytes into a shared constant vector. An empty array gives an empty vector, not a null
// pointer; the classification test tries both.
SharedBytes contents_bytes(QByteArray const& data)
{
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

SharedBytes contents_bytes(std::vector<unsigned char> const& data)
{
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

// With dots_per_meter left at 0 the image keeps Qt's default resolution.
QByteArray contents_picture(char const* format, int dots_per_meter = 0)
{
    QImage image(4, 3, QImage::Format_RGBA8888);
    image.fill(QColor(20, 40, 60, 255));
    if (dots_per_meter > 0) {
        image.setDotsPerMeterX(dots_per_meter);
        image.setDotsPerMeterY(dots_per_meter);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

SmartObjectSource contents_source(SharedBytes bytes, std::string name,
    SmartObjectSourceKind kind = SmartObjectSourceKind::embedded)
{
    SmartObjectSource source;
    source.kind = kind;
    source.uuid = "contents";
    source.name = std::move(name);
    source.data = std::move(bytes);
    return source;
}

// The layer's name, "Only", is what a later test looks for to tell an opened PSD from a picture
// wrapped in a new layer.
SharedBytes psd_at(double resolution)
{
    Document document(5, 4, PixelFormat::rgba8());
    document.add_pixel_layer("Only", PixelBuffer(5, 4, PixelFormat::rgba8()));
    document.print_settings().horizontal_resolution = resolution;
    document.print_settings().vertical_resolution = resolution;
    return contents_bytes(psd::DocumentIo::write_layered_rgb8(document, psd::WriteOptions{}));
}

// The CRC-32 that PNG chunks use, computed bit by bit. The huge header needs correct checksums, or
// a reader could refuse it for those and never get to its size.
std::uint32_t contents_crc32(QByteArray const& data)
{
    std::uint32_t crc = 0xffffffffu;
    for (char const c : data) {
        // Without the cast a byte of 0x80 or more could be sign-extended and disturb the upper 24
        // bits.
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is mixed in just when the bit
            // shifted out is 1.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Most significant byte first, as PNG wants: 13 becomes 00 00 00 0D.
void append_be32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((value >> shift) & 0xff));
    }
}

// A PNG whose header declares a picture far too large to allocate.
QByteArray huge_png_header()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    // 60000 by 60000 pixels at four bytes each would need 14,400,000,000 bytes.
    append_be32(chunk, 60000);
    append_be32(chunk, 60000);
    // The explicit length matters: the literal contains zero bytes, and without it the array would
    // end at the first one.
    chunk.append(QByteArray("\x08\x06\x00\x00\x00", 5));
    // The length counts the data alone, 4 + 4 + 5 = 13 bytes. The checksum also covers the chunk's
    // type, which is why the type is part of the array that is summed.
    append_be32(png, 13);
    png.append(chunk);
    append_be32(png, contents_crc32(chunk));
    QByteArray idat("IDAT");
    idat.append(QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    append_be32(png, 8);
    png.append(idat);
    append_be32(png, contents_crc32(idat));
    return png;
}

TEST(SmartObjectContents, ClassificationFollowsTheBytesAndTheNamesExtension)
{
    test::test_application();
    SharedBytes const jpeg = contents_bytes(contents_picture("JPG"));
    SharedBytes const png = contents_bytes(contents_picture("PNG"));
    SharedBytes const psd = psd_at(72);
    struct Case {
        char const* what;
        SmartObjectSource source;
        SmartObjectContentsKind expected;
    };
    // For a picture the bytes and the extension both count: it can be re-encoded only under a
    // matching extension, in either case, and is otherwise just readable. PSD bytes make a
    // document under any name tried here. A linked or alias source is unavailable even though it
    // carries valid PNG bytes.
    Case const cases[] = {
        {"capitalised JPG", contents_source(jpeg, "photo.JPG"), SmartObjectContentsKind::reencodable_image},
        {"jpeg", contents_source(jpeg, "photo.jpeg"), SmartObjectContentsKind::reencodable_image},
        {"no dot", contents_source(jpeg, "photo"), SmartObjectContentsKind::readable_only},
        {"ending in a dot", contents_source(jpeg, "photo."), SmartObjectContentsKind::readable_only},
        {"jfif", contents_source(jpeg, "photo.jfif"), SmartObjectContentsKind::readable_only},
        {"png under a psd name", contents_source(png, "x.psd"), SmartObjectContentsKind::readable_only},
        {"psd under a png name", contents_source(psd, "x.png"), SmartObjectContentsKind::document},
        {"psd without a name", contents_source(psd, ""), SmartObjectContentsKind::document},
        {"external", contents_source(png, "a.png", SmartObjectSourceKind::external), SmartObjectContentsKind::unavailable},
        {"alias", contents_source(png, "a.png", SmartObjectSourceKind::alias), SmartObjectContentsKind::unavailable},
        {"no bytes", contents_source(nullptr, "a.png"), SmartObjectContentsKind::unavailable},
        {"empty bytes", contents_source(contents_bytes(QByteArray()), "a.png"), SmartObjectContentsKind::unavailable},
        {"garbage", contents_source(contents_bytes(QByteArray("no picture")), "a.png"),
            SmartObjectContentsKind::unavailable},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(ui::classify_smart_object_contents(c.source), c.expected) << c.what;
    }
}

TEST(SmartObjectContents, ResolutionFallsBackTo72ForAnythingUnusable)
{
    test::test_application();
    struct Case {
        char const* what;
        SmartObjectSource source;
        double expected;
    };
    // Pictures store dots per metre: 5906 * 0.0254 is about 150.01, while 39 * 0.0254 is about
    // 0.99 and falls back to 72. The linked case holds a PSD at 300, so its 72 comes from the kind
    // and not from the bytes.
    Case const cases[] = {
        {"psd at 300", contents_source(psd_at(300), "a.psd"), 300},
        {"broken psd", contents_source(contents_bytes(QByteArray("8BPS\0\1", 6)), "a.psd"), 72},
        {"png at 150", contents_source(contents_bytes(contents_picture("PNG", 5906)), "a.png"), 150},
        {"png at 1", contents_source(contents_bytes(contents_picture("PNG", 39)), "a.png"), 72},
        {"linked", contents_source(psd_at(300), "a.psd", SmartObjectSourceKind::external), 72},
    };
    for (Case const& c : cases) {
        // Whole dots per metre do not convert to whole dots per inch, hence the tolerance.
        EXPECT_NEAR(ui::smart_object_source_dpi(c.source), c.expected, 0.5) << c.what;
    }
}

TEST(SmartObjectContents, EmbeddedContentsOpenAsDocuments)
{
    test::test_application();
    // A picture becomes a document with one layer, named after the file without its extension.
    std::optional<Document> const picture
        = ui::decode_smart_object_source_document(contents_source(contents_bytes(contents_picture("PNG")), "sky.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 4);
    ASSERT_EQ(picture->layers().size(), 1u);
    EXPECT_EQ(picture->layers().front().name(), "sky");
    // Taking the extension off ".png" leaves nothing, so the layer gets a fixed name.
    std::optional<Document> const unnamed
        = ui::decode_smart_object_source_document(contents_source(contents_bytes(contents_picture("PNG")), ".png"));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->layers().front().name(), "Contents");
    // PSD data keeps its own layers; the layer is "Only", not "c".
    std::optional<Document> const layered = ui::decode_smart_object_source_document(contents_source(psd_at(72), "c.psb"));
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->layers().front().name(), "Only");
    EXPECT_FALSE(ui::decode_smart_object_source_document(contents_source(contents_bytes(contents_picture("JPG")), "x.jfif")))
        << "readable only: not opened for re-encoding";
}

TEST(SmartObjectContents, APictureTooLargeToAllocateDecodesToNothing)
{
    test::test_application();
    // The chunks are well formed, so it is the declared size that has to be turned down, with an
    // empty result from both functions.
    SmartObjectSource const source = contents_source(contents_bytes(huge_png_header()), "huge.png");
    EXPECT_FALSE(ui::decode_smart_object_source_image(source));
    EXPECT_FALSE(ui::decode_smart_object_source_document(source));
}

TEST(SmartObjectContents, FileTypesOfFileNames)
{
    struct Case {
        char const* name;
        char const* type;
    };
    // Types are four characters, padded with a space where needed. An unlisted extension and a
    // missing one both give "png ".
    for (Case const& c : {Case{"a.psb", "8BPB"}, Case{"a.PSD", "8BPS"}, Case{"a.jpeg", "JPEG"}, Case{"a.tif", "TIFF"},
             Case{"a.bmp", "BMP "}, Case{"a.png", "png "}, Case{"a.tga", "png "}, Case{"noextension", "png "}}) {
        EXPECT_EQ(ui::file_type_for_extension(c.name), c.type) << c.name;
    }
}

} // namespace
