/*
 * Checks how smart object sources turn into pictures, from embedded bytes as well as from linked
 * files on disk. Embedded data goes straight to a reader picked by its content, while a linked
 * source is first resolved to a file through its stored paths and the document's folder. The
 * detailed decode function also names the problem, and the image-only form must agree with it on
 * whether there is a picture. Temporary folders supply the linked files, and fixture documents
 * supply realistic smart object blocks.
 */
#include "ui/shell/smart_objects/smart_object_decode.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "formats/psd/document_io.h"
#include "formats/registry/format_registry.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/smart_objects/smart_object_contents.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace velmor;

// Takes the vector by value and moves it, so a temporary is not copied again.
SharedBytes shared(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<std::vector<std::uint8_t> const>(std::move(bytes));
}

QByteArray encoded_data(QImage const& image, char const* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

SharedBytes encoded(QImage const& image, char const* format)
{
    QByteArray const data = encoded_data(image, format);
    return shared(std::vector<std::uint8_t>(data.begin(), data.end()));
}

// The bytes are attached whatever the kind, so a refused linked or alias source is refused for its
// kind and not for lack of data.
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
    QImage translucent(7, 5, QImage::Format_RGBA8888);
    // Half-transparent on purpose: with premultiplied alpha the green of 200 would be stored as
    // about 100, so the colour compared below shows that the result is straight RGBA.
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
    // The first two hold a PNG that decodes when embedded. The truncated one keeps its first 20
    // bytes, so the signature is intact and the header is cut off.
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

// An embedded file under another format's name, or under a name no reader
// claims, is recognised by its bytes.
TEST(SmartObjectDecode, AMislabelledEmbeddedFileIsRecognisedByItsSignature)
{
    test::test_application();
    QFile file(QStringLiteral(VELMOR_FIXTURES_DIR "/images/aseprite/basic-16x16.aseprite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const data = file.readAll();
    SharedBytes const sprite = shared(std::vector<std::uint8_t>(data.begin(), data.end()));
    // Another format's extension, an unknown one, the right one and none at all must lead to the
    // same reader.
    for (char const* name : {"sprite.ico", "sprite.png", "sprite.xyz", "sprite.aseprite", "sprite"}) {
        SmartObjectSource const source = source_with(sprite, name);
        FormatHandler const* handler = ui::smart_object_format_handler(name, *sprite);
        // Stops here on null, because the next line reads the handler's id.
        ASSERT_NE(handler, nullptr) << name;
        EXPECT_EQ(handler->id, "velmor.formats.aseprite") << name;
        std::optional<QImage> const picture = ui::decode_smart_object_source_image(source);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->size(), QSize(16, 16)) << name;
    }
    // Bytes no reader accepts stay undecodable under any name.
    EXPECT_EQ(ui::smart_object_format_handler("x.ico", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
}

TEST(SmartObjectDecode, APsdSourceGivesItsPicture)
{
    QApplication& application = test::test_application();
    (void)application;
    Document document(6, 4, PixelFormat::rgba8());
    PixelBuffer pixels(6, 4, PixelFormat::rgba8());
    // Four bytes a pixel. Red and alpha are the two channels written, and the same two are checked
    // in the decoded picture.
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

QByteArray png_of(QColor colour)
{
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(colour);
    return encoded_data(image, "PNG");
}

// Returns nothing because the ASSERT macros need a void function. A failure here is recorded but
// leaves just this function, not the calling test.
void write_file(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Has no data, so a picture can come only from a file that one of the paths leads to. A path left
// out stays empty and gives the search nothing to try.
SmartObjectSource linked_source(std::string name, std::string relative = {}, std::string original = {},
    std::string full = {})
{
    SmartObjectSource source;
    source.kind = SmartObjectSourceKind::external;
    source.uuid = "linked";
    source.name = std::move(name);
    source.relative_path = std::move(relative);
    source.original_path = std::move(original);
    source.full_path = std::move(full);
    return source;
}

// Red, green and blue pictures side by side, named so that the order in
// which the paths are tried shows in the colour that decodes.
struct LinkedFolder {
    LinkedFolder()
    {
        write_file(path("red.png"), png_of(Qt::red));
        write_file(path("green.png"), png_of(Qt::green));
        // The space in the folder's name also has to survive the trip through a file address in
        // url().
        QDir(dir.path()).mkdir(QStringLiteral("in sub"));
        write_file(path("in sub/blue.png"), png_of(Qt::blue));
        write_file(path("empty.png"), {});
        write_file(path("garbage.png"), QByteArray("not a picture at all"));
        // A folder and a named pipe with picture names: both exist but are not regular files.
        // Opening a pipe for reading waits until somebody writes to it, so the decoder has to
        // notice the type before it opens the path.
        QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
        ::mkfifo(path("pipe.png").toLocal8Bit().constData(), 0600);
    }
    QString path(QString const& name) const { return dir.filePath(name); }
    std::string absolute(char const* name) const { return path(QString::fromUtf8(name)).toStdString(); }
    // The same file as absolute() gives, but as a file address, which is the form the full path
    // must have.
    std::string url(char const* name) const { return QUrl::fromLocalFile(path(QString::fromUtf8(name))).toString().toStdString(); }
    QTemporaryDir dir;
};

TEST(SmartObjectDecode, ALinkedSourceDecodesFromTheFirstFileItsPathsName)
{
    QApplication& application = test::test_application();
    (void)application;
    LinkedFolder const f;
    QString const folder = f.dir.path();
    struct Case {
        char const* what;
        SmartObjectSource source;
        // An empty string stands for an unsaved document, which has no folder to search.
        QString document_folder;
        QColor colour; // invalid: nothing decodes
        ui::SmartObjectSourceProblem problem;
    };
    using P = ui::SmartObjectSourceProblem;
    // With a folder, the relative path is tried first, then the file name: relative "red.png" with
    // name "green.png" gives red, and a missing relative path gives green. Without one, neither is
    // used, even where red.png exists. The original path must be absolute and the full path a file
    // address, so a plain absolute path in the full path finds nothing. The problem tells the
    // stages apart: no regular file is linked_file_not_found, an empty file
    // linked_file_unreadable, and bytes that no reader accepts undecodable.
    Case const cases[] = {
        {"relative path before the file name", linked_source("green.png", "red.png"), folder, Qt::red, P::none},
        {"file name next to the document", linked_source("green.png", "gone.png"), folder, Qt::green, P::none},
        {"relative path into a sub-folder", linked_source("blue.png", "in sub/blue.png"), folder, Qt::blue, P::none},
        {"original path after the folder's", linked_source("gone.png", "gone.png", f.absolute("in sub/blue.png")), folder,
            Qt::blue, P::none},
        {"unsaved: only the absolute paths", linked_source("red.png", "red.png", f.absolute("green.png")), QString(),
            Qt::green, P::none},
        {"full path as a file address", linked_source("x.png", {}, {}, f.url("in sub/blue.png")), QString(), Qt::blue,
            P::none},
        {"full path that is no address", linked_source("x.png", {}, {}, f.absolute("red.png")), QString(), QColor(),
            P::linked_file_not_found},
        {"full path of another scheme", linked_source("x.png", {}, {}, "http://example.com/red.png"), QString(), QColor(),
            P::linked_file_not_found},
        {"relative original path", linked_source("x.png", {}, "red.png"), QString(), QColor(), P::linked_file_not_found},
        {"a folder is no file", linked_source("folder.png", "folder.png"), folder, QColor(), P::linked_file_not_found},
        {"a pipe is no file", linked_source("pipe.png", "pipe.png"), folder, QColor(), P::linked_file_not_found},
        {"empty file", linked_source("empty.png", "empty.png"), folder, QColor(), P::linked_file_unreadable},
        {"bytes no reader takes", linked_source("garbage.png", "garbage.png"), folder, QColor(), P::undecodable},
    };
    // A relative original path must not be taken against the working folder.
    QString const working = QDir::currentPath();
    // With the pictures in the working folder, a wrongly accepted relative path would find red.png
    // and decode. The unsaved case gains from this too: its red.png must lose to the absolute path
    // of green.png.
    QDir::setCurrent(folder);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DecodedSmartObjectSource const decoded = ui::decode_smart_object_source(c.source, c.document_folder);
        EXPECT_EQ(decoded.problem, c.problem);
        // The image-only form has to give a picture in exactly the cases where a colour is
        // expected.
        EXPECT_EQ(ui::decode_smart_object_source_image(c.source, c.document_folder).has_value(), c.colour.isValid());
        if (c.colour.isValid()) {
            ASSERT_TRUE(decoded.image);
            EXPECT_EQ(decoded.image->format(), QImage::Format_RGBA8888);
            EXPECT_EQ(decoded.image->pixelColor(1, 1), c.colour);
            // The path reported back is absolute even when the source stored a relative one.
            EXPECT_TRUE(QFileInfo(decoded.linked_path).isAbsolute());
        }
    }
    // The working folder belongs to the whole process, and the temporary folder is deleted when
    // this test ends.
    QDir::setCurrent(working);

    // The copy read from the file keeps its kind; the one-argument form never
    // reads files, and an alias is never followed.
    SmartObjectSource const source = linked_source("red.png", "red.png");
    EXPECT_FALSE(ui::decode_smart_object_source_image(source));
    SmartObjectSource alias = source;
    alias.kind = SmartObjectSourceKind::alias;
    // The alias names the same red.png that a linked source would find in this folder; its kind
    // alone stops the search.
    EXPECT_EQ(ui::decode_smart_object_source(alias, folder).problem, P::linked_file_not_found);
    // Embedded sources decode as without a folder.
    QByteArray const red = png_of(Qt::red);
    SmartObjectSource embedded = source_with(shared(std::vector<std::uint8_t>(red.begin(), red.end())), "e.png");
    // No file called e.png exists in the folder, so the red must come from the embedded bytes.
    std::optional<QImage> const inside = ui::decode_smart_object_source_image(embedded, folder);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->pixelColor(0, 0), QColor(Qt::red));
    embedded.data = shared({1, 2, 3});
    // Bad embedded bytes are reported as undecodable, not as one of the linked-file problems.
    EXPECT_EQ(ui::decode_smart_object_source(embedded, folder).problem, P::undecodable);
}

TEST(SmartObjectDecode, ThePlacedLayerFixtureFindsItsLinkedDocumentBesideIt)
{
    QApplication& application = test::test_application();
    (void)application;
    QString const folder = QStringLiteral(VELMOR_FIXTURES_DIR "/psd");
    Document const document = psd::DocumentIo::read_file((folder + "/placedLayer.psd").toStdString(), psd::ReadOptions{});
    // The pointers lead into the document's metadata, so they are valid only while the document
    // lives and its blocks are left unchanged.
    std::vector<SmartObjectSource const*> linked;
    for (SmartObjectLinkBlock const& block : document.metadata().smart_objects.blocks) {
        for (SmartObjectSource const& source : block.sources) {
            if (source.kind == SmartObjectSourceKind::external) {
                linked.push_back(&source);
            }
        }
    }
    // Fixes the number of linked sources, so that the loop below cannot pass by having nothing to
    // check.
    ASSERT_EQ(linked.size(), 2u);
    for (SmartObjectSource const* source : linked) {
        SCOPED_TRACE(source->name);
        // The stored full paths name another machine's disk.
        EXPECT_FALSE(ui::resolve_smart_object_external_path(*source, QString()));
        ui::DecodedSmartObjectSource const decoded = ui::decode_smart_object_source(*source, folder);
        if (source->name == "1layer.psd") {
            // The fixtures hold the linked document under its relative path.
            ASSERT_TRUE(decoded.image);
            EXPECT_EQ(decoded.linked_path, QFileInfo(folder + "/1layer.psd").absoluteFilePath());
            Document const contents = psd::DocumentIo::read_file((folder + "/1layer.psd").toStdString(), psd::ReadOptions{});
            // Compared with the linked document as read directly, so the size does not have to be
            // written down here.
            EXPECT_EQ(decoded.image->size(), QSize(contents.width(), contents.height()));
        } else {
            EXPECT_EQ(source->name, "linked-layer.png");
            // This source has no file in the fixture folder that its paths lead to, and the result
            // says so instead of failing in some other way.
            EXPECT_EQ(decoded.problem, ui::SmartObjectSourceProblem::linked_file_not_found);
        }
    }
}

} // namespace

// A document whose only layer is a shape kept without its pixels, under a
// stored composite without transparency (the fixture's "Shape 1"): neither
// picture is what the contents show, so none is given.
TEST(SmartObjectDecode, ContentsWhoseLayersRenderToNothingUnderACompositeGiveNoPicture)
{
    QApplication& application = test::test_application();
    (void)application;
    Document const parent = psd::DocumentIo::read_file(VELMOR_FIXTURES_DIR "/psd/smart-object-slice.psd", psd::ReadOptions{});
    // Points into the parent's metadata, so the parent has to outlive it; it stays null if no
    // source has the name.
    SmartObjectSource const* shape = nullptr;
    for (SmartObjectLinkBlock const& block : parent.metadata().smart_objects.blocks) {
        for (SmartObjectSource const& source : block.sources) {
            if (source.name == "Shape 1") {
                shape = &source;
            }
        }
    }
    ASSERT_NE(shape, nullptr);
    // The contents are recognised as a document, so the missing picture below is due to what the
    // layers render to and not to an unknown format.
    EXPECT_EQ(ui::classify_smart_object_contents(*shape), ui::SmartObjectContentsKind::document);
    EXPECT_FALSE(ui::decode_smart_object_source_image(*shape));
}
