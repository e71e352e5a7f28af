// Files made by ImageMagick and netpbm read to the tools' own decodes, and
// files we write decode in those tools to our pixels.

#include "core/palette/palette_quantize.h"
#include "formats/bmp/bmp_document_io.h"
#include "formats/ilbm/ilbm_document_io.h"
#include "formats/pcx/pcx_document_io.h"
#include "formats/tga/tga_document_io.h"
#include "tests/formats/support/format_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::formats {
namespace {

using testing::Bytes;

// 37 x 23 (odd, so every row carries padding) in at most `colors` distinct
// colours; 0 means hundreds.
PixelBuffer picture(int colors)
{
    // With 0 colours, x * 7 reaches 252 and y * 11 reaches 242 without wrapping, so each of the
    // 851 pixels has its own colour and no 256-entry palette can hold the picture.
    PixelBuffer rgba(37, 23, PixelFormat::rgba8());
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            std::uint8_t* p = rgba.pixel(x, y);
            // The sum runs from 0 to 12 + 110 = 122 without gaps. So 16 and 40 colours are used in
            // full, while 200 gives 123 distinct colours: too many for 4-bit indices, few enough
            // for 8-bit ones.
            int const k = colors ? (x / 3 + y * 5) % colors : 0;
            // Red alone tells the colours apart while `colors` is at most 251, because k * 251 /
            // colors then grows by at least one per step.
            p[0] = std::uint8_t(colors ? k * 251 / colors : x * 7);
            // The remainder is taken before the subtraction, so the result stays within 0 to 255.
            p[1] = std::uint8_t(colors ? 255 - k * 13 % 256 : y * 11);
            p[2] = std::uint8_t(colors ? (k * 97) % 256 : (x * y) % 256);
            p[3] = 255;
        }
    return rgba;
}

// Reverses the row order and leaves each row as it is. It builds the expected picture for files
// whose header says the opposite of how their rows were stored.
PixelBuffer upside_down(PixelBuffer const& rgba)
{
    PixelBuffer flipped(rgba.width(), rgba.height(), rgba.format());
    for (int y = 0; y < rgba.height(); ++y)
        std::copy_n(rgba.row(rgba.height() - 1 - y).data(), rgba.row(y).size(), flipped.row(y).data());
    return flipped;
}

// Copies the pixels, alpha included, into a Document through the support helper's per-pixel
// callback, giving the writers something to save.
Document document_of(PixelBuffer const& rgba)
{
    return testing::document_of(rgba.width(), rgba.height(), PixelFormat::rgba8(), [&](int x, int y) {
        std::uint8_t const* p = rgba.pixel(x, y);
        return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    });
}

// Pairs a file name with what a correct reader must return. That can differ from the picture
// handed to the tool, as with the upside-down TGA files.
struct Made {
    std::string name;
    PixelBuffer expected; // the picture the file holds
};

// Gives each test its own temporary directory and the steps for producing files with outside tools
// and comparing them. GoogleTest builds a new fixture object per test, so tests can reuse file
// names such as input.ppm without seeing each other's files.
class OutsideTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMOR_REQUIRE_TOOL("convert");
        ASSERT_TRUE(dir_.isValid());
    }

    std::filesystem::path path(std::string const& name) const { return std::filesystem::path(dir_.path().toStdString()) / name; }
    QString qpath(std::string const& name) const { return QString::fromStdString(path(name).string()); }

    // One ImageMagick run writing several files from one picture: the
    // arguments before each output name apply to it and to those after it.
    void convert(PixelBuffer const& rgba, std::vector<std::pair<QStringList, std::string>> const& outputs)
    {
        // The picture travels as PPM, which carries no alpha, so pictures passed here have to be
        // opaque to compare equal afterwards.
        testing::write_bytes(path("input.ppm"), testing::ppm_of(rgba));
        QStringList arguments{qpath("input.ppm")};
        for (auto const& [options, name] : outputs) {
            // "BMP3:name" picks ImageMagick's coder by prefix.
            std::size_t const colon = name.find(':');
            // The prefix must precede the whole path, not the bare file name: "BMP3:im8.bmp" is
            // split at 4 and becomes "BMP3:" followed by the path of im8.bmp in the temporary
            // directory. A name without a colon gets an empty prefix, and ImageMagick goes by the
            // extension.
            QString const coder = colon == std::string::npos ? QString() : QString::fromStdString(name.substr(0, colon + 1));
            arguments << options << "-write" << coder + qpath(colon == std::string::npos ? name : name.substr(colon + 1));
        }
        // convert needs a final output argument; null: satisfies it without creating another file.
        arguments << "null:";
        testing::run_tool("convert", arguments);
    }

    // Feeds the picture to the program as PPM and saves the bytes it returns as the output file,
    // because these converters write to standard output.
    void netpbm(QString const& program, QStringList const& arguments, PixelBuffer const& rgba, std::string const& output)
    {
        testing::write_bytes(path(output), testing::run_tool(program, arguments, testing::ppm_of(rgba)));
    }

    // Our reading of every file equals ImageMagick's and the picture it holds.
    template <typename Read>
    void expect_reads_like_imagemagick(std::vector<Made> const& files, Read&& read)
    {
        std::vector<std::filesystem::path> paths;
        for (Made const& m : files)
            paths.push_back(path(m.name));
        // One call decodes the whole list, so theirs[i] belongs to files[i] and the order of paths
        // must not change. The size passed is that of picture(), so files of other dimensions do
        // not fit this helper.
        std::vector<PixelBuffer> const theirs = testing::imagemagick_rgba(paths, 37, 23);
        for (std::size_t i = 0; i < files.size(); ++i) {
            PixelBuffer const ours = testing::layer_rgba(read(testing::read_bytes(paths[i])));
            // Agreeing with ImageMagick is not enough, since both readers could misread a file
            // alike; the second comparison ties the result to the known picture.
            EXPECT_EQ(testing::differing_pixels(ours, theirs[i]), 0u) << files[i].name;
            EXPECT_EQ(testing::differing_pixels(ours, files[i].expected), 0u) << files[i].name;
        }
    }

    // The directory is removed with its contents when the fixture is destroyed, so paths taken
    // from it are good only within the test.
    QTemporaryDir dir_;
};

TEST_F(OutsideTools, TgaFromImageMagickAndNetpbm)
{
    VELMOR_REQUIRE_TOOL("pamtotga");
    PixelBuffer const many = picture(0);
    // Forty colours fit a colour map, which the mapped variants and -cmap need in order to keep
    // the picture exact.
    PixelBuffer const few = picture(40);
    // ImageMagick 6 stores the top row first while its descriptor says the
    // rows run from the bottom; by the format those files are upside down,
    // as netpbm's tgatoppm and ImageMagick's own -auto-orient show.
    convert(many, {{{"-compress", "None"}, "raw.tga"}, {{"-compress", "RLE"}, "rle.tga"},
                      {{"+compress", "-orient", "TopLeft"}, "top.tga"}, {{"-compress", "RLE"}, "top_rle.tga"}});
    // mapped_rle.tga inherits the Palette type from the write before it, just as top_rle.tga above
    // inherits the TopLeft orientation. Reordering these entries would change what the later files
    // contain.
    convert(few, {{{"-type", "Palette"}, "mapped.tga"}, {{"-compress", "RLE"}, "mapped_rle.tga"}});
    netpbm("pamtotga", {"-rgb", "-norle"}, many, "pam_raw.tga");
    netpbm("pamtotga", {"-rgb"}, many, "pam_rle.tga");
    netpbm("pamtotga", {"-cmap"}, few, "pam_cmap.tga");
    expect_reads_like_imagemagick({{"raw.tga", upside_down(many)}, {"rle.tga", upside_down(many)}, {"top.tga", many},
                                      {"top_rle.tga", many}, {"mapped.tga", upside_down(few)},
                                      {"mapped_rle.tga", upside_down(few)}, {"pam_raw.tga", many}, {"pam_rle.tga", many},
                                      {"pam_cmap.tga", few}},
        [](Bytes const& b) { return tga::DocumentIo::read(b, nullptr); });
}

// The 851-colour picture covers the 24-bit form and the 123-colour one the palette form, each made
// by two independent writers.
TEST_F(OutsideTools, PcxFromImageMagickAndNetpbm)
{
    VELMOR_REQUIRE_TOOL("ppmtopcx");
    PixelBuffer const many = picture(0);
    PixelBuffer const mid = picture(200);
    convert(many, {{{}, "im24.pcx"}});
    convert(mid, {{{"-type", "Palette"}, "im8.pcx"}});
    netpbm("ppmtopcx", {"-24bit"}, many, "pbm24.pcx");
    netpbm("ppmtopcx", {"-8bit"}, mid, "pbm8.pcx");
    expect_reads_like_imagemagick({{"im24.pcx", many}, {"im8.pcx", mid}, {"pbm24.pcx", many}, {"pbm8.pcx", mid}},
        [](Bytes const& b) { return pcx::DocumentIo::read(b, nullptr); });
}

TEST_F(OutsideTools, BmpFromImageMagickAndNetpbm)
{
    VELMOR_REQUIRE_TOOL("ppmtobmp");
    PixelBuffer const many = picture(0);
    PixelBuffer const mid = picture(200);
    // All sixteen colours occur, so this picture exactly fills a 4-bit palette.
    PixelBuffer const few = picture(16);
    convert(many, {{{}, "BMP3:im24.bmp"}});
    convert(mid, {{{"-type", "Palette", "-compress", "None"}, "BMP3:im8.bmp"}});
    convert(few, {{{"-type", "Palette", "-compress", "None"}, "BMP3:im4.bmp"}});
    netpbm("ppmtobmp", {"-bpp", "24"}, many, "pbm24.bmp");
    netpbm("ppmtobmp", {"-bpp", "8"}, mid, "pbm8.bmp");
    netpbm("ppmtobmp", {"-bpp", "4"}, few, "pbm4.bmp");
    expect_reads_like_imagemagick({{"im24.bmp", many}, {"im8.bmp", mid}, {"im4.bmp", few}, {"pbm24.bmp", many},
                                      {"pbm8.bmp", mid}, {"pbm4.bmp", few}},
        [](Bytes const& b) { return bmp::DocumentIo::read(b); });
    // The pixels would match even if a tool had stored 8-bit indices, so the index width is
    // checked separately to prove that the 4-bit path was read.
    EXPECT_EQ(bmp::DocumentIo::read(testing::read_bytes(path("pbm4.bmp"))).indexed_palette()->bits_per_index, 4);
    EXPECT_EQ(bmp::DocumentIo::read(testing::read_bytes(path("im4.bmp"))).indexed_palette()->bits_per_index, 4);
}

TEST_F(OutsideTools, OurFilesDecodeInImageMagick)
{
    PixelBuffer translucent = picture(0);
    // Row 3 gets alpha values from 1 to 217, none fully transparent or opaque, so a writer that
    // drops or rounds alpha shows up.
    for (int x = 0; x < translucent.width(); ++x)
        translucent.pixel(x, 3)[3] = std::uint8_t(1 + 6 * x);
    PixelBuffer const many = picture(0);
    PixelBuffer const mid = picture(200);
    PixelBuffer const few = picture(16);
    Document palette_document = document_of(mid);
    // The palette is collected from the picture itself, so each pixel has an exact entry and the
    // mapped files can be compared without tolerance.
    PaletteEditing editing;
    for (auto const& count : collect_color_counts(mid, 0))
        editing.colors.push_back(count.color);
    palette_document.palette_editing() = editing;

    std::vector<std::pair<Made, Bytes>> written = {
        {{"ours_rle.tga", translucent}, tga::DocumentIo::write(document_of(translucent))},
        {{"ours_mapped.tga", mid}, tga::DocumentIo::write(palette_document)},
        {{"ours24.pcx", many}, pcx::DocumentIo::write(document_of(many))},
        {{"ours8.pcx", mid}, pcx::DocumentIo::write(palette_document)},
    };
    // ImageMagick 6 reads no 2-bit bitmaps; those are checked against the
    // toolkit's reader nowhere either, only by our own read-back.
    bmp::WriteOptions options;
    // The list holds pointers to avoid copying the pictures; they are locals of this test and
    // outlive the loop. Each encoding is paired with a picture it can store without loss.
    for (auto const& [encoding, original] : std::vector<std::pair<bmp::Encoding, PixelBuffer const*>>{
             {bmp::Encoding::rgba32, &translucent}, {bmp::Encoding::rgb24, &many}, {bmp::Encoding::indexed8, &mid},
             {bmp::Encoding::indexed4, &few}}) {
        options.encoding = encoding;
        // The encoding's numeric value goes into the name, which keeps the four bitmaps from
        // overwriting one another.
        written.push_back({{"ours" + std::to_string(int(encoding)) + ".bmp", *original},
            bmp::DocumentIo::write(document_of(*original), options)});
    }
    std::vector<std::filesystem::path> paths;
    for (auto const& [made, bytes] : written) {
        testing::write_bytes(path(made.name), bytes);
        paths.push_back(path(made.name));
    }
    // paths was filled in the order of written, so equal indices refer to the same file in the
    // comparison below.
    std::vector<PixelBuffer> const theirs = testing::imagemagick_rgba(paths, 37, 23);
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(testing::differing_pixels(theirs[i], written[i].first.expected), 0u) << written[i].first.name;
}

// Checks ILBM in both directions with netpbm as the outside judge: its files through our reader,
// then our files through its decoder.
TEST_F(OutsideTools, IlbmBothWaysWithNetpbm)
{
    VELMOR_REQUIRE_TOOL("ppmtoilbm");
    VELMOR_REQUIRE_TOOL("ilbmtoppm");
    // Turns ilbmtoppm's output into RGBA so that it can be compared with our pixels; PPM has no
    // alpha, so it is filled in as opaque.
    auto netpbm_decode = [&](std::string const& name) {
        Bytes const ppm = testing::run_tool("ilbmtoppm", {qpath(name)});
        PixelBuffer rgba(37, 23, PixelFormat::rgba8());
        std::size_t const pixels = rgba.byte_size() / 4;
        // The header is skipped by counting back from the end instead of parsing it. At one byte
        // per sample, 851 pixels occupy the last 2553 bytes, and whatever comes before them is
        // header.
        std::size_t const header = ppm.size() - 3 * pixels;
        for (std::size_t p = 0; p < pixels; ++p) {
            std::copy_n(ppm.begin() + std::ptrdiff_t(header + 3 * p), 3, rgba.data().begin() + std::ptrdiff_t(4 * p));
            rgba.data()[4 * p + 3] = 255;
        }
        return rgba;
    };
    PixelBuffer const few = picture(16);
    PixelBuffer const mid = picture(200);
    netpbm("ppmtoilbm", {}, few, "pbm_few.iff");
    // The 123 colours need seven bitplanes, which is within the limit of eight set here.
    netpbm("ppmtoilbm", {"-maxplanes", "8", "-cmethod", "none"}, mid, "pbm_mid.iff");
    // Our reading is held against netpbm's and against the source picture, so a shared misreading
    // would still fail.
    for (Made const& m : std::vector<Made>{{"pbm_few.iff", few}, {"pbm_mid.iff", mid}}) {
        PixelBuffer const ours = testing::layer_rgba(ilbm::DocumentIo::read(testing::read_bytes(path(m.name)), nullptr));
        EXPECT_EQ(testing::differing_pixels(ours, netpbm_decode(m.name)), 0u) << m.name;
        EXPECT_EQ(testing::differing_pixels(ours, m.expected), 0u) << m.name;
    }
    for (Made const& m : std::vector<Made>{{"ours_few.iff", few}, {"ours_mid.iff", mid}}) {
        testing::write_bytes(path(m.name), ilbm::DocumentIo::write(document_of(m.expected)));
        EXPECT_EQ(testing::differing_pixels(netpbm_decode(m.name), m.expected), 0u) << m.name;
    }
}

} // namespace
} // namespace velmor::formats
