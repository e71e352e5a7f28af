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
