/*
 * Loads files of many formats through load_document_for_open and checks the document, title,
 * extension and notes that come back, or the sentence it fails with. Where possible the expected
 * value is worked out in the test by asking the format's own reader, the Qt toolkit or ImageMagick
 * about the same bytes. Small inputs are written to temporary folders and the rest are fixtures.
 * The last tests call two counting helpers on a layer tree built in memory, and raise the image
 * reader's memory limit before a large decode.
 */
#include "ui/main_window/files/document_loading.h"

#include "core/model/layer_metadata_flags.h"
#include "formats/bmp/bmp_document_io.h"
#include "formats/gif/gif_writer.h"
#include "formats/psd/document_io.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/support/format_test_support.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/files/image_reader_limit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtPlugin>

#include <gtest/gtest.h>

// A statically linked Qt plugin is registered only when the program imports it. Without this line
// the image reader would not find the HEIF decoder.
Q_IMPORT_PLUGIN(VelmorHeifPlugin)

namespace {

using namespace velmor;
using namespace velmor::ui;

// The folder is a string literal set by the build, joined with the slash by the compiler, so the
// fixtures are found whatever the working directory is.
QString fixture(char const* relative)
{
    return QStringLiteral(VELMOR_FIXTURES_DIR "/") + QString::fromUtf8(relative);
}

// Turns the outcome into text that can be compared: the exception's message, or "(no error)" when
// the load succeeds. Anything not derived from std::exception passes through to the test
// framework.
std::string load_error(QString const& path)
{
    try {
        load_document_for_open(path);
    } catch (std::exception const& error) {
        return error.what();
    }
    return "(no error)";
}

// Eight by four pixels in one colour: the top row has alpha 128 and the rest 255. Pixel (3, 0) and
// pixel (3, 1) therefore show at once whether partial alpha survived and whether rows kept their
// order.
QImage partly_transparent_image()
{
    QImage image(8, 4, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 10, 255));
    for (int x = 0; x < 8; ++x) {
        image.setPixelColor(x, 0, QColor(200, 40, 10, 128));
    }
    return image;
}

TEST(LoadDocumentForOpen, GivesEachRouteItsDefaults)
{
    test::test_application();
    QTemporaryDir folder;
    // An upper-case icon suffix still takes the icon reader, which gets 72 ppi.
    ASSERT_TRUE(QFile::copy(fixture("images/ico/python.ico"), folder.filePath("Python.ICO")));
    OpenDocumentResult icon = load_document_for_open(folder.filePath("Python.ICO"));
    // The extension comes back in lower case, while the title keeps the file name as written.
    EXPECT_EQ(icon.extension, "ico");
    EXPECT_EQ(icon.title, "Python.ICO");
    EXPECT_EQ(icon.document.print_settings().horizontal_resolution, 72.0);
    EXPECT_EQ(icon.document.print_settings().vertical_resolution, 72.0);
    EXPECT_TRUE(icon.document.active_layer_id().has_value());

    // A bitmap keeps what its reader found in the file.
    QString const bitmap = fixture("images/bmp/bmpsuite/g/pal8nonsquare.bmp");
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    // The bitmap reader is run directly on the same bytes to learn the expected resolution, so no
    // number has to be copied into the test.
    Document const direct = bmp::DocumentIo::read(
        std::span(reinterpret_cast<std::uint8_t const*>(bytes.constData()), std::size_t(bytes.size())));
    OpenDocumentResult const bmp = load_document_for_open(bitmap);
    EXPECT_EQ(bmp.document.print_settings().horizontal_resolution, direct.print_settings().horizontal_resolution);
    // The file's two resolutions differ, so a default written over both of them would be noticed
    // here.
    EXPECT_NE(bmp.document.print_settings().horizontal_resolution, bmp.document.print_settings().vertical_resolution);

    // A flat image is named after its complete base name and keeps its partial alpha as the layer's own.
    ASSERT_TRUE(partly_transparent_image().save(folder.filePath("holiday.final.png")));
    // The name holds two dots on purpose. The complete base name is "holiday.final"; cutting at
    // the first dot would give just "holiday".
    OpenDocumentResult const png = load_document_for_open(folder.filePath("holiday.final.png"));
    ASSERT_EQ(png.document.layers().size(), 1u);
    Layer const& layer = png.document.layers().front();
    EXPECT_EQ(layer.name(), "holiday.final");
    EXPECT_FALSE(layer.mask().has_value());
    ASSERT_EQ(layer.pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(layer.pixels().pixel(3, 0)[3], 128);
    EXPECT_EQ(layer.pixels().pixel(3, 1)[3], 255);
    // The left side is an optional, so this fails both when no layer is active and when another
    // one is.
    EXPECT_EQ(png.document.active_layer_id(), layer.id());
    EXPECT_TRUE(png.notes.isEmpty());

    // No suffix: the toolkit recognises the content.
    ASSERT_TRUE(partly_transparent_image().save(folder.filePath("plain"), "PNG"));
    EXPECT_EQ(load_document_for_open(folder.filePath("plain")).document.width(), 8);
}

// Whatever reader opens a flat file with transparency, the transparency is
// the layer's own alpha, as ImageMagick reads it from the same file.
TEST(LoadDocumentForOpen, EveryFlatReaderKeepsTransparencyAsTheLayersAlpha)
{
    test::test_application();
    // The comparison below needs ImageMagick's convert program on the machine.
    VELMOR_REQUIRE_TOOL("convert");
    QTemporaryDir folder;
    for (char const* written : {"written.tif", "written.webp"}) {
        QImageWriter writer(folder.filePath(QString::fromLatin1(written)));
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(partly_transparent_image())) << written;
    }
    for (QString const& path : {fixture("images/tga/200x32_rgba_tl_rle.tga"), fixture("images/bmp/bmpsuite/q/rgba32-1.bmp"),
             fixture("images/ico/png-32bpp-alpha.ico"), fixture("images/ico/bmp-32bpp-alpha.ico"),
             folder.filePath("written.tif"), folder.filePath("written.webp")}) {
        std::string const name = QFileInfo(path).fileName().toStdString();
        OpenDocumentResult const opened = load_document_for_open(path);
        ASSERT_EQ(opened.document.layers().size(), 1u) << name;
        Layer const& layer = opened.document.layers().front();
        EXPECT_FALSE(layer.mask().has_value()) << name;
        EXPECT_EQ(layer.pixels().format(), PixelFormat::rgba8()) << name;
        PixelBuffer const ours = flatten_document_rgba8(opened.document);
        // ImageMagick gets the flattened document's width and height, so both buffers can be
        // walked with the same coordinates.
        PixelBuffer const theirs = velmor::testing::imagemagick_rgba(
            {std::filesystem::path(path.toStdString())}, ours.width(), ours.height()).front();
        // Each comparison adds 0 or 1. Only alpha is compared, so a difference in colour between
        // the two decoders does not count. Any alpha below 255 counts as transparent: the top row
        // of the 8 by 4 image gives 8.
        std::size_t differing_alpha = 0;
        std::size_t transparent = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                differing_alpha += ours.pixel(x, y)[3] != theirs.pixel(x, y)[3];
                transparent += ours.pixel(x, y)[3] != 255;
            }
        }
        // Without this check a file that both sides read as fully opaque would pass and prove
        // nothing.
        EXPECT_GT(transparent, 0u) << name;
        EXPECT_EQ(differing_alpha, 0u) << name;
    }
}

TEST(LoadDocumentForOpen, NotesAnAnimationCutToItsFirstFrame)
{
    test::test_application();
    // The two files differ in frame count, 5 and 31, so the number in the note has to come from
    // the file and cannot be fixed text.
    for (auto const& [file, note] :
        {std::pair{"images/gif/anim/dispose_none.gif", "Animated image: imported the first frame only (5 frames in the file)"},
            std::pair{"images/gif/anim/chi.gif", "Animated image: imported the first frame only (31 frames in the file)"}}) {
        OpenDocumentResult const animated = load_document_for_open(fixture(file));
        ASSERT_EQ(animated.notes.size(), 1) << file;
        EXPECT_EQ(animated.notes.first(), note);
        EXPECT_EQ(animated.document.layers().size(), 1u) << file;
    }
    // A GIF with a single frame loses nothing and so gets no note.
    EXPECT_TRUE(load_document_for_open(fixture("images/gif/hopper.gif")).notes.isEmpty());
}

// The toolkit decodes a GIF to 32-bit pixels without its colour table; the
// table comes from the file, so the document keeps the palette it was drawn
// with.
TEST(LoadDocumentForOpen, AGifKeepsItsColourTableAsTheIndexedPalette)
{
    test::test_application();
    QTemporaryDir folder;
    std::vector<RgbColor> const four{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 240, 230}};
    // Two by two pixels, each using another entry, so the image needs all four colours and their
    // order can be checked.
    std::vector<std::uint8_t> const bytes = gif::encode(2, 2, four, std::vector<std::uint8_t>{0, 1, 2, 3}, -1);
    QFile file(folder.filePath("four.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<char const*>(bytes.data()), qint64(bytes.size()));
    // Closing writes out what is still buffered; the loader opens the file by its path and would
    // otherwise find it short.
    file.close();
    Document const opened = load_document_for_open(folder.filePath("four.gif")).document;
    EXPECT_EQ(opened.format(), PixelFormat::rgb8());
    ASSERT_TRUE(opened.indexed_palette());
    EXPECT_EQ(opened.indexed_palette()->colors, four);
    // Four colours need two bits, as 2 x 2 = 4.
    EXPECT_EQ(opened.indexed_palette()->bits_per_index, 2);

    Document const sdl = load_document_for_open(fixture("images/gif/sdl-palette.gif")).document;
    ASSERT_TRUE(sdl.indexed_palette());
    EXPECT_EQ(sdl.indexed_palette()->colors.size(), 32u);
    // The bit depth is not simply worked out from the number of colours: 32 entries would fit in 5
    // bits, but 8 is expected here.
    EXPECT_EQ(sdl.indexed_palette()->bits_per_index, 8);

    // Cut inside its colour table: refused with a sentence, nothing read
    // past the bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A GIF starts with a 6-byte signature and a 7-byte screen descriptor, so the table begins at
    // byte 13. Four colours of 3 bytes end it at byte 25, and 20 bytes leave 7 of its 12.
    file.write(reinterpret_cast<char const*>(bytes.data()), 20);
    file.close();
    EXPECT_NE(load_error(folder.filePath("four.gif")), "(no error)");
}

TEST(LoadDocumentForOpen, DecodesHeifThroughTheToolkitAsBackground)
{
    test::test_application();
    OpenDocumentResult const heif = load_document_for_open(fixture("images/heif/generated/heif-enc_hopper_q90.heic"));
    ASSERT_EQ(heif.document.layers().size(), 1u);
    // The layer is called "Background" here, whereas the flat PNG above took its name from the
    // file.
    EXPECT_EQ(heif.document.layers().front().name(), "Background");
    EXPECT_EQ(heif.extension, "heic");
    // A HEIC file that cannot be decoded gets a fixed sentence, not the toolkit's error string
    // that the broken PNG below is held to.
    EXPECT_EQ(load_error(fixture("images/heif/bad/empty.heic")),
        "Unable to decode this HEIC image with the system codec.");
}

TEST(LoadDocumentForOpen, FailsWithTheChosenReadersOwnSentence)
{
    test::test_application();
    QTemporaryDir folder;
    // The content is a PNG and only the name says Photoshop, so this shows that the suffix picks
    // the reader.
    ASSERT_TRUE(partly_transparent_image().save(folder.filePath("picture.psd"), "PNG"));
    std::string psd_message;
    try {
        psd::DocumentIo::read_file(folder.filePath("picture.psd").toStdString(), {});
    } catch (std::exception const& error) {
        psd_message = error.what();
    }
    // The message stays empty if the Photoshop reader accepts the file, and the comparison below
    // would then have nothing to go by.
    ASSERT_FALSE(psd_message.empty());
    // A PNG behind a Photoshop name is never retried with the toolkit.
    EXPECT_EQ(load_error(folder.filePath("picture.psd")), psd_message);

    QString const missing_tga = folder.filePath("missing.tga");
    EXPECT_EQ(load_error(missing_tga), "Unable to open file: " + missing_tga.toStdString());

    QFile text(folder.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QImageReader reader(folder.filePath("notes.png"));
    // The error string is only set by an attempt to read, so the read comes first and its null
    // image is ignored.
    reader.read();
    EXPECT_EQ(load_error(folder.filePath("notes.png")), reader.errorString().toStdString());
}

TEST(LoadDocumentForOpen, ReadsPhotoshopFilesWithTheirLayers)
{
    test::test_application();
    OpenDocumentResult const result = load_document_for_open(fixture("psd/2layers.psd"));
    EXPECT_EQ(result.extension, "psd");
    EXPECT_EQ(result.title, "2layers.psd");
    EXPECT_GE(result.document.layers().size(), 2u);
    EXPECT_TRUE(result.document.active_layer_id().has_value());
    // The first layer may have a mask, but not one marked as the document's alpha.
    EXPECT_FALSE(result.document.layers().front().mask().has_value() &&
                 layer_mask_is_document_alpha(result.document.layers().front()));
}

// Five links go into one file: one target is missing and four records name the same file on disk.
// Only the missing file and the record with the wrong size should bring a note, and those two come
// before any other notes.
TEST(LoadDocumentForOpen, PutsLinkedFileNotesFirst)
{
    test::test_application();
    QTemporaryDir folder;
    Document document(4, 4, PixelFormat::rgba8());
    document.add_pixel_layer("Layer 1", PixelBuffer(4, 4, PixelFormat::rgba8()));
    SmartObjectLinkBlock block;
    // Builds a link to a file beside the document. The uuid comes from the name, so records that
    // share a name need one of their own afterwards. A size or year of 0 means that detail was not
    // recorded.
    auto external = [](char const* name, std::uint64_t size, std::uint32_t year) {
        SmartObjectSource source;
        source.kind = SmartObjectSourceKind::external;
        source.uuid = std::string("uuid-") + name;
        source.name = name;
        source.file_type = "png ";
        source.relative_path = name;
        source.file_size = size;
        source.year = year;
        return source;
    };
    QFile present(folder.filePath("present.png"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.write("12345");
    present.close();
    // Read after the file is closed, so that it is the time the loader will find as well.
    QDateTime const modified = QFileInfo(folder.filePath("present.png")).fileTime(QFileDevice::FileModificationTime);
    SmartObjectSource same = external("present.png", 5, 0);
    SmartObjectSource unrecorded = external("present.png", 0, 0);
    unrecorded.uuid = "uuid-unrecorded";
    // Nine bytes recorded against the five on disk: this is the record that should be reported as
    // changed.
    SmartObjectSource resized = external("present.png", 9, 0);
    resized.uuid = "uuid-resized";
    // Seconds are not compared: the recorded minute matches the file.
    SmartObjectSource dated = external("present.png", 0, static_cast<std::uint32_t>(modified.date().year()));
    dated.uuid = "uuid-dated";
    dated.month = static_cast<std::uint8_t>(modified.date().month());
    dated.day = static_cast<std::uint8_t>(modified.date().day());
    dated.hour = static_cast<std::uint8_t>(modified.time().hour());
    dated.minute = static_cast<std::uint8_t>(modified.time().minute());
    // The sum may run past 59, so that 50 becomes 67; with seconds left out of the comparison this
    // record should still count as unchanged.
    dated.seconds = modified.time().second() + 17.0;
    block.sources = {external("gone.png", 0, 0), same, unrecorded, resized, dated};
    document.metadata().smart_objects.blocks.push_back(block);
    // Written into the folder that holds present.png, because the links give relative paths.
    psd::DocumentIo::write_layered_rgb8_file(document, folder.filePath("linked.psd").toStdString(), {});

    OpenDocumentResult const result = load_document_for_open(folder.filePath("linked.psd"));
    ASSERT_GE(result.notes.size(), 2);
    EXPECT_EQ(result.notes[0], "Linked file gone.png was not found");
    EXPECT_EQ(result.notes[1], "Linked file present.png has changed on disk; use Update Smart Object Content");
    // Four records name present.png, yet a single note is expected for it.
    EXPECT_EQ(result.notes.filter("present.png").size(), 1);
}

TEST(LoadDocumentForOpen, CountsGroupEffectsAndBlendIfAtEveryDepth)
{
    Layer group(1, "outer", LayerKind::group);
    Layer inner(2, "inner", LayerKind::group);
    // Only the inner group has an enabled effect. The outer one has none, so the count of 1 is
    // reached only by going down into the children.
    inner.layer_style().drop_shadows.emplace_back();
    inner.layer_style().drop_shadows.back().enabled = true;
    Layer pixel(3, "pixel", PixelBuffer(1, 1, PixelFormat::rgba8()));
    pixel.set_blend_if_payload({1, 2, 3}, true); // too short to decode: kept as it is
    inner.children().push_back(pixel);
    // The pixel layer ends up two levels below the group handed to the counters, so a search of
    // the top level and its direct children would miss its payload.
    group.children().push_back(inner);
    std::uint64_t groups = 0;
    count_group_layers_with_effects({group}, groups);
    EXPECT_EQ(groups, 1u);
    std::pair<std::uint64_t, std::uint64_t> blend_if{0, 0};
    count_unsupported_blend_if_payloads({group}, blend_if);
    EXPECT_EQ(blend_if.first, 1u);
    EXPECT_EQ(blend_if.second, 0u);
}

TEST(ImageReaderLimit, LetsALargePhotoDecode)
{
    test::test_application();
    int const limit = raise_image_reader_allocation_limit();
    // The limit is in megabytes, the unit of QImageReader, and holds for the whole process, which
    // is why it can be read back from the class below.
    EXPECT_GE(limit, 128);
    EXPECT_LE(limit, 4096);
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    // The image takes 6000 x 6000 x 4 = 144,000,000 bytes, about 137 MiB. A limit of 128 would
    // refuse it, and 160 leaves some room above it.
    if (limit < 160) {
        GTEST_SKIP() << "this machine has too little memory for the large decode";
    }
    QTemporaryDir folder;
    QImage big(6000, 6000, QImage::Format_RGBA8888);
    big.fill(QColor(10, 20, 30, 255));
    // For PNG a quality of 100 asks for little compression, which keeps the write of so large an
    // image short.
    ASSERT_TRUE(big.save(folder.filePath("big.png"), "PNG", 100));
    // Gives the pixels back before the load, so that the written image and the decoded one are not
    // in memory together.
    big = QImage();
    EXPECT_EQ(load_document_for_open(folder.filePath("big.png")).document.width(), 6000);
}

} // namespace
