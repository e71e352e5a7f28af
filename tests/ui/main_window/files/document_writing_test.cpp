/*
 * Checks what a write leaves on disk: the new file's bytes and layers when it succeeds, the old
 * file alone when it is refused. The tests paint small documents in memory and send them through
 * write_document_file or write_flat_export_file into a temporary folder. They then look at the
 * folder's names and raw bytes, or read the file back with load_document_for_open.
 */
#include "ui/main_window/files/document_writing.h"

#include "tests/support/qt_test_application.h"
#include "ui/main_window/files/document_loading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

PixelBuffer solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    auto bytes = pixels.data();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        bytes[i] = r;
        bytes[i + 1] = g;
        bytes[i + 2] = b;
        bytes[i + 3] = 255;
    }
    return pixels;
}

// An empty array means an empty file or one that would not open, so callers compare with bytes
// they know or check the size before indexing.
QByteArray file_bytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Document painted_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_pixel_layer("Layer 1", solid(width, height, 30, 60, 90));
    return document;
}

TEST(DocumentWriting, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    test::test_application();
    QTemporaryDir folder;
    struct Case {
        char const* name;
        std::function<void(QString const&)> write;
    };
    // With its list of sizes cleared, the old.ico case has no picture to write and is expected to
    // throw.
    ImageSaveOptions no_sizes;
    no_sizes.ico_sizes.clear();
    // Four writes expected to fail. A PSD side may be at most 30000 pixels, so 40000 by 1 is too
    // wide while its buffer stays at 160000 bytes; heic and xyz are names the flat export is
    // expected to refuse.
    std::vector<Case> const cases{
        {"old.psd", [](QString const& path) { write_document_file(painted_document(40000, 1), path, "psd", {}); }},
        {"old.ico", [no_sizes](QString const& path) { write_document_file(painted_document(8, 8), path, "ico", no_sizes); }},
        {"old.heic", [](QString const& path) { write_flat_export_file(painted_document(8, 8), path, "heic", {}); }},
        {"old.xyz", [](QString const& path) { write_flat_export_file(painted_document(8, 8), path, "xyz", {}); }},
    };
    for (Case const& c : cases) {
        QString const path = folder.filePath(c.name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's old bytes");
        old.close();
        EXPECT_THROW(c.write(path), std::runtime_error) << c.name;
        EXPECT_EQ(file_bytes(path), QByteArray("the user's old bytes")) << c.name;
    }
    // Four cases, four old files. Hidden entries are listed too, so a temporary left under a dot
    // name would raise the count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), cases.size());
    // A folder in the way is refused without a temporary file beside it.
    QDir(folder.path()).mkdir("taken.png");
    EXPECT_THROW(write_document_file(painted_document(8, 8), folder.filePath("taken.png"), "png", {}), std::runtime_error);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), cases.size());
}

TEST(DocumentWriting, WritesThePhotoshopVersionTheNameAsksFor)
{
    test::test_application();
    QTemporaryDir folder;
    Document document = painted_document(8, 8);
    // The second layer tells the two writers apart: the flat files are read back with 1 layer, the
    // layered ones with 2.
    document.add_pixel_layer("Layer 2", PixelBuffer(8, 8, PixelFormat::rgba8()));
    struct Case {
        char const* name;
        bool flat;
        char version;
        std::size_t layers;
    };
    for (Case const& c : {Case{"flat.psb", true, 2, 1}, Case{"flat.psd", true, 1, 1}, Case{"layers.psb", false, 2, 2},
             Case{"layers.psd", false, 1, 2}}) {
        QString const path = folder.filePath(c.name);
        QString const extension = QFileInfo(path).suffix();
        if (c.flat) {
            write_flat_export_file(document, path, extension, {});
        } else {
            write_document_file(document, path, extension, {});
        }
        QByteArray const bytes = file_bytes(path);
        // A Photoshop file starts with 8BPS and a big-endian 16-bit version, so bytes 4 and 5 are
        // 0 and 1 for PSD, 0 and 2 for PSB. A file shorter than 6 bytes ends the test before
        // bytes[5] is read.
        ASSERT_GE(bytes.size(), 6) << c.name;
        EXPECT_EQ(bytes.left(4), QByteArray("8BPS")) << c.name;
        EXPECT_EQ(bytes[4], 0) << c.name;
        EXPECT_EQ(bytes[5], c.version) << c.name;
        EXPECT_EQ(load_document_for_open(path).document.layers().size(), c.layers) << c.name;
    }
}

TEST(DocumentWriting, IconFilesTakeTheirSizeLayers)
{
    test::test_application();
    QTemporaryDir folder;
    Document icons(32, 32, PixelFormat::rgba8());
    icons.add_layer(Layer(icons.allocate_layer_id(), "16x16", solid(16, 16, 255, 0, 0)));
    icons.add_layer(Layer(icons.allocate_layer_id(), "32x32", solid(32, 32, 0, 0, 255)));
    ImageSaveOptions options;
    options.ico_sizes = {16, 32};
    write_document_file(icons, folder.filePath("two.ico"), "ico", options);
    Document const back = load_document_for_open(folder.filePath("two.ico")).document;
    ASSERT_EQ(back.layers().size(), 2u);
    std::vector<int> widths;
    for (Layer const& layer : back.layers()) {
        widths.push_back(layer.pixels().width());
        std::uint8_t const* pixel = layer.pixels().pixel(0, 0);
        // The 16 layer is red and the 32 one blue, so the red byte of the first pixel is 255 or 0
        // and shows that each size kept its own picture.
        EXPECT_EQ(pixel[0], layer.pixels().width() == 16 ? 255 : 0) << layer.name();
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{16, 32}));
}

} // namespace
