#include "formats/bmp/bmp_document_io.h"

#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace velmor::bmp {
namespace {

using testing::fixture;
using testing::runtime_error_of;

std::set<std::string> const sentences = {"BMP file is too short", "File is not a BMP image", "Unsupported BMP DIB header",
    "BMP DIB header is truncated", "BMP plane count must be 1", "BMP dimensions are invalid", "BMP file is truncated",
    "BMP pixel offset is invalid", "Unsupported BMP bit depth", "Unsupported 32-bit BMP channel masks",
    "Compressed 24-bit BMP files are not supported", "Compressed indexed BMP files are not supported",
    "BMP palette size is invalid", "BMP palette is truncated", "BMP pixel data is truncated",
    "BMP pixel references a missing palette color"};

// The good files the reader leaves to the toolkit's own decoder: 1- and
// 16-bit pixels, run-length data, OS/2 headers and masks given only after a
// 40-byte header.
std::map<std::string, std::string> const good_but_refused = {
    {"pal1.bmp", "Unsupported BMP bit depth"},
    {"pal1bg.bmp", "Unsupported BMP bit depth"},
    {"pal1wb.bmp", "Unsupported BMP bit depth"},
    {"pal4rle.bmp", "Compressed indexed BMP files are not supported"},
    {"pal8rle.bmp", "Compressed indexed BMP files are not supported"},
    {"pal8os2.bmp", "Unsupported BMP DIB header"},
    {"rgb16.bmp", "Unsupported BMP bit depth"},
    {"rgb16bfdef.bmp", "Unsupported BMP bit depth"},
    {"rgb16-565.bmp", "Unsupported BMP bit depth"},
    {"rgb16-565pal.bmp", "Unsupported BMP bit depth"},
    {"rgb32bf.bmp", "Unsupported 32-bit BMP channel masks"},
    {"rgb32bfdef.bmp", "Unsupported 32-bit BMP channel masks"},
};

// Reads the file, or expects one of the reader's sentences; a file it reads
// must show the toolkit decoder's pixels (colour always, alpha when the
// toolkit sees alpha too).
bool read_or_refuse(std::filesystem::path const& path)
{
    std::string const name = path.filename().string();
    try {
        Document const document = DocumentIo::read_file(path);
        EXPECT_EQ(document.layers().front().name(), path.stem().string());
        QImage const reference(QString::fromStdString(path.string()));
        if (!reference.isNull()) {
            bool const alpha = reference.hasAlphaChannel() && document.format() == PixelFormat::rgba8();
            EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(document), testing::qimage_rgba(reference), !alpha), 0u)
                << name;
        }
        return true;
    } catch (std::runtime_error const& error) {
        EXPECT_TRUE(sentences.count(error.what())) << name << ": " << error.what();
        return false;
    }
}

TEST(BmpFixtures, GoodFilesReadToTheirPixels)
{
    for (auto const& path : testing::files_in(fixture("images/bmp/bmpsuite/g"))) {
        std::string const name = path.filename().string();
        auto const refused = good_but_refused.find(name);
        if (refused != good_but_refused.end()) {
            EXPECT_EQ(runtime_error_of([&] { DocumentIo::read_file(path); }), refused->second) << name;
        } else {
            EXPECT_TRUE(read_or_refuse(path)) << name << " should read";
        }
    }
}

TEST(BmpFixtures, QuestionableAndHeaderVariantsReadOrRefuseWithASentence)
{
    std::size_t read = 0;
    for (char const* folder : {"images/bmp/bmpsuite/q", "images/bmp/bmpsuite/x", "images/bmp/extra"})
        for (auto const& path : testing::files_in(fixture(folder)))
            read += read_or_refuse(path) ? 1 : 0;
    EXPECT_GE(read, 19u); // every one the reader supports today
    // The 2-bit files the toolkit does not decode: every pixel a palette colour.
    Document const pal2 = DocumentIo::read_file(fixture("images/bmp/bmpsuite/q/pal2.bmp"));
    ASSERT_TRUE(pal2.indexed_palette());
    EXPECT_EQ(pal2.indexed_palette()->bits_per_index, 2);
}

// Uncompressed 32-bit files carry no alpha mask, and most writers leave the
// fourth byte at zero: such a file opens opaque. A file that uses the fourth
// byte, or whose masks name an alpha channel, keeps its alpha.
TEST(BmpFixtures, ThirtyTwoBitFilesOpenOpaqueUnlessTheirFourthByteIsUsed)
{
    struct Case {
        char const* file;
        bool opaque; // else the alpha stays as stored: some pixels 0, some 255
    };
    for (Case const c : {Case{"images/bmp/bmpsuite/g/rgb32.bmp", true}, Case{"images/bmp/extra/Info_A8_R8_G8_B8.bmp", true},
             Case{"images/bmp/extra/Info_A8_R8_G8_B8_Top_Down.bmp", true},
             Case{"images/bmp/bmpsuite/q/rgb32fakealpha.bmp", false},
             Case{"images/bmp/extra/V5_A8_R8_G8_B8_Rgb.bmp", false}}) {
        Document const document = DocumentIo::read_file(fixture(c.file));
        ASSERT_EQ(document.format(), PixelFormat::rgba8()) << c.file;
        std::set<std::uint8_t> alphas;
        auto const bytes = document.layers().front().pixels().data();
        for (std::size_t i = 3; i < bytes.size(); i += 4)
            alphas.insert(bytes[i]);
        if (c.opaque) {
            EXPECT_EQ(alphas, std::set<std::uint8_t>{255}) << c.file;
            // The colours are the file's own.
            QImage const reference(QString::fromStdString(fixture(c.file).string()));
            EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(document), testing::qimage_rgba(reference), true), 0u)
                << c.file;
        } else {
            EXPECT_TRUE(alphas.count(0) && alphas.count(255)) << c.file;
        }
    }

    // The writer's 32-bit files name their alpha mask: a wholly transparent
    // picture comes back transparent, not opaque.
    Document const clear = testing::document_of(3, 2, PixelFormat::rgba8(), [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(40 * x), std::uint8_t(90 * y), 7, 0};
    });
    Document const back = DocumentIo::read(DocumentIo::write(clear, WriteOptions{}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.layers().front().pixels().pixel(x, y)[3], 0) << x << "," << y;
}

TEST(BmpFixtures, BadFilesFailWithASentence)
{
    for (char const* folder : {"images/bmp/bmpsuite/b", "images/bmp/extra/bad"})
        for (auto const& path : testing::files_in(fixture(folder))) {
            std::string const name = path.filename().string();
            if (name == "V5_A8_R8_G8_B8_Rgb_BadMask.bmp") {
                // Uncompressed 32-bit data never consults the masks: the
                // fourth byte is alpha whatever the header claims.
                EXPECT_NO_THROW(DocumentIo::read_file(path));
                continue;
            }
            std::string const message = runtime_error_of([&] { DocumentIo::read_file(path); });
            EXPECT_TRUE(sentences.count(message)) << name << ": " << message;
        }
}

} // namespace
} // namespace velmor::bmp
