/*
 * Drives the main window's smart object commands on real documents and checks what they leave
 * behind: layer metadata, the document's source store, files on disk, status text, and the undo
 * and redo stacks. The tests share one window and add their own document tabs to it, so the small
 * helpers read whichever tab is active at that moment. A command that shows a dialog waits for its
 * answer, so the driver that answers it is set up first and kept alive while the command runs.
 * Files live in temporary folders, and tests of linked files work on copies of the fixtures.
 * Contents tabs and their parents are found again by session id, because opening, saving and
 * closing move the active tab.
 */
#include "ui/main_window/main_window.h"

#include "core/model/document.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_store.h"
#include "formats/psd/document_io.h"
#include "render/flatten/compositor.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/free_transform_steps.h"
#include "tests/ui/main_window/support/smart_filter_stacks.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;

// Encodes a picture of one colour in memory, so that tests know its pixels (red 200, green 60,
// blue 20) and can tell versions of a file apart by size alone. The same arguments give the same
// bytes, which the export test needs when it compares a written file with a second call.
QByteArray commands_png(int width, int height, int dots_per_meter = 0)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(200, 60, 20, 255));
    // The density is in dots per metre: 2835 is about 72 per inch, since 2835 x 0.0254 = 72.009,
    // and 11811 is about 300 per inch. With 0 the image keeps the density Qt gives it.
    if (dots_per_meter > 0) {
        image.setDotsPerMeterX(dots_per_meter);
        image.setDotsPerMeterY(dots_per_meter);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Gives an empty array for a file that cannot be opened as well as for one that is empty, so
// callers compare the result with bytes they know to be there.
QByteArray commands_file_bytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, as another program would. A failed ASSERT leaves only this function,
// not the test that called it, and needs the function to return void.
void commands_put_file(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Copies the bytes into a shared read-only vector, the form add_embedded is given here. Because it
// is a copy, callers can pass a temporary QByteArray.
SharedBytes commands_shared(QByteArray const& data)
{
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

// An embedded smart object of a 20 x 10 picture placed at (x, 10).
Layer commands_smart_layer(Document& document, std::string name, std::string uuid, double x)
{
    // The id is drawn from the document that will receive the layer, so callers pass the same
    // document they then add the layer to; an id from another one could clash there.
    Layer layer(document.allocate_layer_id(), std::move(name), test::filled_rgba8(20, 10, 0, 0, 0, 255));
    layer.set_bounds(Rect{static_cast<int>(x), 10, 20, 10});
    SmartObjectPlacement placement;
    placement.source_uuid = std::move(uuid);
    // Four corners as x, y pairs, clockwise from the top left. For x = 50 they are (50, 10), (70,
    // 10), (70, 20) and (50, 20), the same rectangle as the bounds set above.
    placement.transform = {x, 10, x + 20, 10, x + 20, 20, x, 20};
    placement.width = 20;
    placement.height = 10;
    store_smart_object_placement(layer, placement);
    // The placed id is new for each layer, while the source id may be shared: two layers made with
    // "photo-source" are two placements of one source. No "SoLd" block is added here, and the
    // smart filter test uses that to provoke a refusal.
    layer.metadata()[smart_object_placed_key] = generate_smart_object_uuid();
    return layer;
}

// The window is built once for the suite, and tabs that a test leaves open are still there in the
// next one. A test therefore goes by session ids and the active session, not by a number of tabs.
class SmartObjectCommandsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt needs its application object before the first widget is constructed, so this call
        // must stay ahead of the window.
        test::test_application();
        window = new ui::MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    // Takes the document by value, and callers move theirs in. They note layer ids beforehand,
    // because references into the moved document are no longer theirs to use. The title is fixed,
    // since expected tab titles and status texts quote "Poster.psd".
    static void open(Document document, QString const& path = {})
    {
        window->add_document_session(std::move(document), QStringLiteral("Poster.psd"), path);
    }
    static Document& document() { return window->document(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    // Both counts belong to the active session. With a contents tab in front they would count the
    // steps of the contents, so the save-back test reads the parent's stack directly.
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    static std::size_t redo_steps() { return window->session().redo_stack.size(); }
    // Returns the first layer of that name in the document's own list, or null. The pointer leads
    // into the live document, so tests look the layer up again after an undo rather than keep it.
    static Layer* named(char const* name)
    {
        for (Layer& layer : document().layers()) {
            if (layer.name() == name) {
                return &layer;
            }
        }
        return nullptr;
    }
    // Sets the active layer in the document itself, without a click in the layer panel. An unknown
    // name fails here with that name, but the calling test runs on.
    static void activate(char const* name)
    {
        Layer* layer = named(name);
        ASSERT_NE(layer, nullptr) << name;
        document().set_active_layer(layer->id());
    }
    // Runs the command while answering the critical message it should show.
    static QString critical_text(QString const& object_name, std::function<void()> const& command)
    {
        // Stays empty if no dialog of that name appears, so the caller's comparison fails instead
        // of passing unnoticed. Otherwise it joins title and text, as in "Place failed: Could not
        // decode garbage.png".
        QString text;
        // The driver needs a name: an unnamed result would be destroyed at the end of this
        // statement, before the command has shown anything.
        auto const driver = test::when_dialog_shown(object_name, [&text](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                text = box->windowTitle() + ": " + box->text();
            }
            // Rejected whatever kind of dialog it is, so that the command can return even when the
            // text could not be read.
            dialog.reject();
        });
        command();
        return text;
    }

    static inline ui::MainWindow* window = nullptr;
};

// The fixture and the file it links, copied so that every byte and time of
// the user's linked file can be watched.
struct LinkedFixtureCopy {
    // Uses EXPECT because a fatal assertion returns from its function, which a constructor does
    // not allow. Only the linked PSD is copied along: "linked-layer.png" is absent until a test
    // writes it, so the "linked-png" layer starts with a broken link.
    LinkedFixtureCopy()
    {
        QString const fixtures = QStringLiteral(VELMOR_FIXTURES_DIR "/psd/");
        EXPECT_TRUE(QFile::copy(fixtures + "placedLayer.psd", dir.filePath("placedLayer.psd")));
        EXPECT_TRUE(QFile::copy(fixtures + "1layer.psd", linked_path()));
        // Recorded from the copy, after copying, since the copy is the file that the commands
        // under test can reach.
        linked_bytes = commands_file_bytes(linked_path());
        linked_time = QFileInfo(linked_path()).lastModified();
    }
    QString document_path() const { return dir.filePath("placedLayer.psd"); }
    QString linked_path() const { return dir.filePath("1layer.psd"); }
    // Reads the document from disk on each call, so every caller starts from the fixture's state
    // and not from one that a command has changed.
    Document read() const { return psd::DocumentIo::read_file(document_path().toStdString(), psd::ReadOptions{}); }
    // The time is checked as well as the bytes, because writing the same content back would leave
    // the bytes equal and still be a write.
    void expect_linked_file_untouched() const
    {
        EXPECT_EQ(commands_file_bytes(linked_path()), linked_bytes);
        EXPECT_EQ(QFileInfo(linked_path()).lastModified(), linked_time);
    }
    // Removes the folder when the struct goes, so the struct has to outlive every use of the paths
    // it hands out.
    QTemporaryDir dir;
    QByteArray linked_bytes;
    QDateTime linked_time;
};

// Answers the flatten question with Save, keeping its text.
[[nodiscard]] std::unique_ptr<QTimer> answer_flatten_question_with_save(QString& question)
{
    // The caller holds the returned timer until the save is over, and the string must live at
    // least as long, because the lambda writes through a reference. The string stays empty if the
    // question is never asked.
    return test::when_dialog_shown(QStringLiteral("flattenLayersMessageBox"), [&question](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::Save)->click();
    });
}

// The fixture's "linked-png" layer links a PNG written here; its contents
// are open in their own tab with a layer added that a PNG cannot keep.
struct LinkedPngWithAPatch {
    // Leaves the window on the contents tab, with the parent open behind it. Tests reach the
    // parent through parent_id and layer_id, and compare the file on disk with the bytes kept in
    // "before".
    explicit LinkedPngWithAPatch(LinkedFixtureCopy& fixture, ui::MainWindow& window)
        : linked_png(fixture.dir.filePath("linked-layer.png"))
    {
        // Has to be written before the contents are opened, because the fixture brings no such
        // file and the link would not resolve.
        commands_put_file(linked_png, commands_png(24, 12));
        before = commands_file_bytes(linked_png);
        window.add_document_session(fixture.read(), QStringLiteral("Poster.psd"), fixture.document_path());
        parent_id = window.session().id;
        for (Layer const& layer : window.document().layers()) {
            if (layer.name() == "linked-png") {
                layer_id = layer.id();
            }
        }
        // Opening works on the active layer of the active tab. After the next line
        // window.document() is no longer the parent but the linked file's contents, which is why
        // the parent's ids are taken first.
        window.document().set_active_layer(layer_id);
        window.open_smart_object_contents();
        EXPECT_NE(window.session().id, parent_id);
        EXPECT_TRUE(window.session().smart_object_parent && window.session().smart_object_parent->linked_file);
        Document& contents = window.document();
        // The blue 6 x 6 patch at (2, 2) lies wholly inside the 24 x 12 picture, so flattening it
        // in changes pixels, and a saved PNG must differ from the one written above.
        Layer added(contents.allocate_layer_id(), "Patch", test::filled_rgba8(6, 6, 0, 0, 255, 255));
        added.set_bounds(Rect{2, 2, 6, 6});
        contents.add_layer(std::move(added));
        // The layer was added to the document directly and not by a command, so the tab has to be
        // told that it holds unsaved changes.
        window.mark_session_modified(window.session());
    }
    QString linked_png;
    QByteArray before;
    std::int64_t parent_id = 0;
    std::uint64_t layer_id = 0;
};

// A linked file's tab follows the rule of every open file: Edit Contents
// again after another program wrote the file reads it again, and asks first,
// Reload or Keep, once the tab has changes.
TEST_F(SmartObjectCommandsWindow, EditContentsOfALinkedFileWrittenSinceReadsItAgainOrAsks)
{
    LinkedFixtureCopy fixture;
    QString const linked_png = fixture.dir.filePath("linked-layer.png");
    // Each version of the PNG has its own width, 24, then 30, then 40, so the width of the open
    // document tells which version the tab holds.
    commands_put_file(linked_png, commands_png(24, 12));
    window->add_document_session(fixture.read(), QStringLiteral("Poster.psd"), fixture.document_path());
    std::int64_t const parent_id = window->session().id;
    activate("linked-png");
    std::uint64_t const layer_id = document().active_layer_id().value_or(0);
    window->open_smart_object_contents();
    std::int64_t const child_id = window->session().id;
    ASSERT_NE(child_id, parent_id);
    // Returns to the parent, edits the contents once more, and gives back the questions that were
    // asked; an empty list means none. Each call also checks that the same tab comes forward,
    // still tied to the linked file.
    auto const edit_contents_again = [&](QMessageBox::StandardButton answer) {
        window->activate_document_session(*window->session_with_id(parent_id));
        document().set_active_layer(layer_id);
        // Declared before the driver so that it is destroyed after it, as the driver's lambda
        // appends to it.
        QStringList asked;
        auto const driver = test::when_dialog_shown(QStringLiteral("reloadChangedFileMessageBox"),
            [&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(box, nullptr);
                asked << box->text();
                box->button(answer)->click();
            });
        window->open_smart_object_contents();
        EXPECT_EQ(window->session().id, child_id);
        EXPECT_TRUE(window->session().smart_object_parent && window->session().smart_object_parent->linked_file);
        return asked;
    };

    commands_put_file(linked_png, commands_png(30, 10));
    EXPECT_TRUE(edit_contents_again(QMessageBox::No).isEmpty()) << "an unchanged tab asks nothing";
    EXPECT_EQ(document().width(), 30);

    // Only the flag changes here, not a pixel. That is enough to make the next call ask before it
    // reads the file.
    window->mark_session_modified(window->session());
    commands_put_file(linked_png, commands_png(40, 8));
    QStringList const kept = edit_contents_again(QMessageBox::No);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].contains("linked-layer.png"));
    EXPECT_EQ(document().width(), 30);
    // Answering No does not settle the matter: the file has not been written again, yet the
    // question returns. Yes drops the tab's changes, reads the 40 x 8 picture and leaves the tab
    // unmodified.
    EXPECT_EQ(edit_contents_again(QMessageBox::Yes).size(), 1);
    EXPECT_EQ(document().width(), 40);
    EXPECT_FALSE(window->session_is_modified(window->session()));
    // The contents tab is in front and has nothing unsaved after the reload, so it goes first; its
    // parent is then closed by id.
    window->close_active_document();
    window->close_document_session(*window->session_with_id(parent_id));
}

// Takes one document through a missing link, an update, an embed, an export and an undo. It is
// opened with its path in the temporary folder, because that is where the linked files are looked
// for.
TEST_F(SmartObjectCommandsWindow, LinkedFilesResolveBesideTheDocumentAndAreNeverWritten)
{
    LinkedFixtureCopy fixture;
    open(fixture.read(), fixture.document_path());
    QString const missing
        = "Linked file linked-layer.png was not found. Use Relink to File... to point it at a new location";
    // This layer's file does not exist, so update and embed both answer in the status bar and add
    // no undo step.
    activate("linked-png");
    window->update_smart_object_content();
    EXPECT_EQ(status(), missing);
    window->embed_linked_smart_object();
    EXPECT_EQ(status(), missing);
    EXPECT_EQ(undo_steps(), 0u);

    activate("linked-psd");
    // Kept to tell a refresh from a rebind. Update leaves the source under this id, still
    // external; embed gives the layer a source with another id, and this one disappears from the
    // store.
    std::string const old_uuid = smart_object_source_uuid(*named("linked-psd"));
    window->update_smart_object_content();
    EXPECT_EQ(status(), "Updated smart object content from 1layer.psd");
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_EQ(document().metadata().smart_objects.find(old_uuid)->kind, SmartObjectSourceKind::external);

    window->embed_linked_smart_object();
    EXPECT_EQ(status(), "Embedded linked smart object 1layer.psd");
    EXPECT_EQ(undo_steps(), 2u);
    Layer const& embedded = *named("linked-psd");
    EXPECT_FALSE(smart_object_is_linked(embedded));
    EXPECT_EQ(embedded.metadata().at(smart_object_source_block_key), "SoLd");
    SmartObjectSource const* source = document().metadata().smart_objects.find(smart_object_source_uuid(embedded));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->kind, SmartObjectSourceKind::embedded);
    EXPECT_EQ(document().metadata().smart_objects.find(old_uuid), nullptr);

    QString const exported = fixture.dir.filePath("exported.psd");
    window->export_smart_object_contents_with_path(exported);
    EXPECT_EQ(status(), "Exported smart object contents to " + exported);
    // The export equals the linked file byte for byte, so embedding takes the file as it is,
    // without decoding and encoding it again.
    EXPECT_EQ(commands_file_bytes(exported), fixture.linked_bytes);
    fixture.expect_linked_file_untouched();

    // Undo takes back the embed, the later of the two steps. The layer is looked up by name again
    // because the undo may have put another object in its place.
    window->undo();
    EXPECT_TRUE(smart_object_is_linked(*named("linked-psd"))) << "one undo step restores the link";
}

// Tries two files that cannot serve before one that can, to show that a refused relink leaves no
// undo step and that a good one swaps the source as well as the placement's size.
TEST_F(SmartObjectCommandsWindow, RelinkPointsTheLayersAtAnotherFile)
{
    LinkedFixtureCopy fixture;
    open(fixture.read(), fixture.document_path());
    activate("linked-png");
    std::string const old_uuid = smart_object_source_uuid(*named("linked-png"));

    // A file that cannot be read and a file that is no picture fail at different stages with
    // different messages: the first names the full path, the second only the file name.
    QString const unreadable = fixture.dir.filePath("nothing-here.png");
    EXPECT_EQ(critical_text("relinkSmartObjectFailedMessageBox",
                  [&] { window->relink_smart_object_contents_with_path(unreadable); }),
        "Relink failed: Could not read " + unreadable);
    QString const garbage = fixture.dir.filePath("garbage.png");
    commands_put_file(garbage, "not a picture");
    EXPECT_EQ(critical_text("relinkSmartObjectFailedMessageBox",
                  [&] { window->relink_smart_object_contents_with_path(garbage); }),
        "Relink failed: Could not decode garbage.png");
    EXPECT_EQ(undo_steps(), 0u);

    QString const beach = fixture.dir.filePath("beach.png");
    commands_put_file(beach, commands_png(40, 30));
    window->relink_smart_object_contents_with_path(beach);
    EXPECT_EQ(status(), "Relinked smart object to beach.png");
    EXPECT_EQ(undo_steps(), 1u);
    Layer const& relinked = *named("linked-png");
    SmartObjectSource const* source = document().metadata().smart_objects.find(smart_object_source_uuid(relinked));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->kind, SmartObjectSourceKind::external);
    // The type is a code of four characters, padded here with a space. A linked source has four
    // zero bytes as its creator, while the placed and replaced embedded sources in the other tests
    // have four spaces.
    EXPECT_EQ(source->file_type, "png ");
    EXPECT_EQ(source->creator, std::string(4, '\0'));
    EXPECT_EQ(source->relative_path, "beach.png");
    EXPECT_EQ(source->file_size, 0u + commands_file_bytes(beach).size());
    EXPECT_EQ(document().metadata().smart_objects.find(old_uuid), nullptr);
    // The placement follows the new file's pixel size, 40 x 30, and not that of the picture it
    // linked before.
    EXPECT_EQ(smart_object_placement_from_layer(relinked)->width, 40);
    EXPECT_TRUE(smart_object_is_linked(relinked));

    // This is the layer that links 1layer.psd. Pointing it elsewhere may change only the
    // reference, so the file it leaves must keep its bytes and its time.
    activate("linked-psd");
    window->relink_smart_object_contents_with_path(beach);
    fixture.expect_linked_file_untouched();
}

// Checks the refusal on a document whose only layer is a plain pixel layer: each command names
// what it needs and takes no undo step.
TEST_F(SmartObjectCommandsWindow, LinkedCommandsAskForALinkedLayer)
{
    Document plain(20, 20, PixelFormat::rgba8());
    plain.set_active_layer(plain.add_pixel_layer("Plain", PixelBuffer(20, 20, PixelFormat::rgba8())).id());
    open(std::move(plain));
    // The relink path does not exist, yet the message expected is the one about the layer, so the
    // layer is checked before the file is touched.
    for (auto const& command : std::vector<std::function<void()>>{[] { window->update_smart_object_content(); },
             [] { window->embed_linked_smart_object(); },
             [] { window->relink_smart_object_contents_with_path(QStringLiteral("/nonexistent.png")); }}) {
        command();
        EXPECT_EQ(status(), "Select a linked smart object layer first");
    }
    EXPECT_EQ(undo_steps(), 0u);
}

// The first half checks size and position of placed pictures, the second that a failed place
// leaves undo, redo and the source store as they were.
TEST_F(SmartObjectCommandsWindow, PlaceFitsTheFileIntoTheDocumentAndAFailureKeepsTheHistory)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("wide.png"), commands_png(3000, 2000, 2835));
    commands_put_file(dir.filePath("dense.png"), commands_png(300, 300, 11811));
    Document canvas(1000, 1000, PixelFormat::rgba8());
    // The document's resolution turns a picture's density into a size: 300 pixels at 300 per inch
    // make one inch, which is 72 pixels here.
    canvas.print_settings().horizontal_resolution = 72;
    canvas.add_pixel_layer("Background", test::filled_rgba8(1000, 1000, 255, 255, 255, 255));
    open(std::move(canvas));
    struct Case {
        char const* file;
        std::array<double, 4> rect; // left, top, width, height
    };
    // The wide picture is 3000 x 2000 at 72 per inch, too large, so it shrinks by a third to 1000
    // x 666.67, and its top is (1000 - 666.67) / 2 = 166.67. The dense one becomes 72 x 72 and is
    // centred at (1000 - 72) / 2 = 464.
    for (Case const& c : {Case{"wide.png", {0, 1000 / 6.0, 1000, 2000 / 3.0}}, Case{"dense.png", {464, 464, 72, 72}}}) {
        window->place_embedded_file_with_path(dir.filePath(c.file));
        EXPECT_EQ(status(), QString("Placed %1 as a smart object").arg(c.file));
        Layer const& placed = document().layers().back();
        EXPECT_EQ(document().active_layer_id(), placed.id());
        // The layer is named after the file without its extension, so adding ".png" must give the
        // file name back.
        EXPECT_EQ(placed.name() + ".png", c.file);
        std::optional<SmartObjectPlacement> const placement = smart_object_placement_from_layer(placed);
        ASSERT_TRUE(placement);
        EXPECT_NEAR(placement->transform[0], c.rect[0], 0.01) << c.file;
        EXPECT_NEAR(placement->transform[1], c.rect[1], 0.01) << c.file;
        // Entries 4 and 5 are the bottom right corner, so subtracting the top left corner in
        // entries 0 and 1 gives width and height.
        EXPECT_NEAR(placement->transform[4] - placement->transform[0], c.rect[2], 0.01) << c.file;
        EXPECT_NEAR(placement->transform[5] - placement->transform[1], c.rect[3], 0.01) << c.file;
        SmartObjectSource const* source = document().metadata().smart_objects.find(placement->source_uuid);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->creator, "    ");
        EXPECT_EQ(source->file_type, "png ");
        ASSERT_EQ(placed.unknown_psd_blocks().size(), 1u);
        EXPECT_EQ(placed.unknown_psd_blocks().front().key, "SoLd");
    }
    EXPECT_EQ(undo_steps(), 2u);
    // Two places gave two steps; undoing one leaves one to undo and one to redo. The redo step is
    // what a failing command could wrongly discard.
    window->undo();
    ASSERT_EQ(redo_steps(), 1u);
    // Counted after the undo and before the failure, so that a source stored for the refused file
    // would show up as one too many.
    std::size_t const sources = document().metadata().smart_objects.blocks.front().sources.size();
    QString const garbage = dir.filePath("garbage.png");
    commands_put_file(garbage, "no picture");
    EXPECT_EQ(critical_text("placeEmbeddedFailedMessageBox", [&] { window->place_embedded_file_with_path(garbage); }),
        "Place failed: Could not decode garbage.png");
    EXPECT_EQ(redo_steps(), 1u) << "a refused place keeps what can be redone";
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_EQ(document().metadata().smart_objects.blocks.front().sources.size(), sources);
}

// Converts one layer and reads the contents back from the stored bytes, to check that layer,
// placement and embedded document agree on size and position.
TEST_F(SmartObjectCommandsWindow, ConvertWrapsTheSelectedLayersInAPsbOfThemselves)
{
    Document doc(200, 200, PixelFormat::rgba8());
    doc.print_settings().horizontal_resolution = 72;
    doc.add_pixel_layer("Background", test::filled_rgba8(200, 200, 255, 255, 255, 255));
    Layer& sky = doc.add_layer(Layer(doc.allocate_layer_id(), "Sky", test::filled_rgba8(100, 50, 40, 120, 220, 255)));
    sky.set_bounds(Rect{10, 20, 100, 50});
    // Taken now because the document is moved into the window below, after which the reference to
    // this layer must not be used. Conversion keeps the id, so it also finds the converted layer.
    std::uint64_t const id = sky.id();
    doc.set_active_layer(id);
    open(std::move(doc));
    window->convert_to_smart_object();
    EXPECT_EQ(status(), "Converted to a smart object; click its badge to edit its contents");
    EXPECT_EQ(undo_steps(), 1u);
    Layer const& converted = *document().find_layer(id);
    EXPECT_EQ(converted.name(), "Sky");
    EXPECT_EQ(converted.bounds(), (Rect{10, 20, 100, 50}));
    std::optional<SmartObjectPlacement> const placement = smart_object_placement_from_layer(converted);
    ASSERT_TRUE(placement);
    // The corners follow from the bounds: left 10 plus width 100 is 110, and top 20 plus height 50
    // is 70.
    EXPECT_EQ(placement->transform, (std::array<double, 8>{10, 20, 110, 20, 110, 70, 10, 70}));
    SmartObjectSource const* source = document().metadata().smart_objects.find(placement->source_uuid);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name, "Sky.psb");
    EXPECT_EQ(source->file_type, "8BPB");
    Document const contents = psd::DocumentIo::read(std::span<std::uint8_t const>(*source->data), psd::ReadOptions{});
    EXPECT_EQ(contents.width(), 100);
    ASSERT_EQ(contents.layers().size(), 1u);
    // Inside the contents the layer moves to the origin, (10 - 10, 20 - 20), and the contents are
    // as wide as the layer, not as the 200 pixel document.
    EXPECT_EQ(contents.layers().front().bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(converted.pixels().pixel(5, 5)[2], 220);

    // A layer of no pixels converts nothing and takes no step.
    Layer& empty = document().add_layer(Layer(document().allocate_layer_id(), "", PixelBuffer(0, 0, PixelFormat::rgba8())));
    document().set_active_layer(empty.id());
    // The empty layer was added straight to the document, so the panel's list is rebuilt first,
    // and its selection is cleared to leave the active layer as the one to convert.
    window->refresh_layer_list();
    window->layer_list()->clearSelection();
    window->convert_to_smart_object();
    EXPECT_EQ(status(), "The selected layers have no pixels to convert");
    EXPECT_EQ(undo_steps(), 1u);
}

// One converted layer shows what it showed: its linked mask goes into the
// contents where it was over the layer, and its blend mode and opacity, which
// need the layers below, stay on the smart object.
TEST_F(SmartObjectCommandsWindow, AConvertedLayerShowsWhatItShowed)
{
    Document doc(200, 200, PixelFormat::rgba8());
    doc.add_pixel_layer("Background", test::filled_rgba8(200, 200, 200, 60, 30, 255));
    Layer& sky = doc.add_layer(Layer(doc.allocate_layer_id(), "Sky", test::filled_rgba8(100, 50, 40, 120, 220, 255)));
    sky.set_bounds(Rect{10, 20, 100, 50});
    sky.set_blend_mode(BlendMode::screen);
    sky.set_opacity(0.6f);
    LayerMask mask;
    mask.bounds = Rect{10, 20, 50, 50}; // hides the left half; the right half lies outside it
    mask.pixels = PixelBuffer(50, 50, PixelFormat::gray8());
    sky.set_mask(std::move(mask));
    // The link flag makes the mask belong to the layer's own geometry; this is the case in which
    // the mask goes into the contents.
    set_layer_mask_linked(sky, true);
    std::uint64_t const id = sky.id();
    doc.set_active_layer(id);
    open(std::move(doc));
    // Both pictures are flattened over the same background. Blend mode and opacity depend on what
    // lies below, so comparing the layer's own pixels would not show whether they still act as
    // before.
    PixelBuffer const before = Compositor{}.flatten_rgb8(document(), nullptr);
    window->convert_to_smart_object();
    PixelBuffer const after = Compositor{}.flatten_rgb8(document(), nullptr);
    int worst = 0;
    for (std::size_t i = 0; i < before.data().size(); ++i) {
        worst = std::max(worst, std::abs(int(before.data()[i]) - int(after.data()[i])));
    }
    // A difference of one level per channel is allowed, for rounding when the picture passes
    // through the contents in 8 bits.
    EXPECT_LE(worst, 1);
    Layer const& converted = *document().find_layer(id);
    EXPECT_EQ(converted.blend_mode(), BlendMode::screen);
    EXPECT_FLOAT_EQ(converted.opacity(), 0.6f);
    SmartObjectSource const* source
        = document().metadata().smart_objects.find(smart_object_placement_from_layer(converted)->source_uuid);
    ASSERT_NE(source, nullptr);
    Document const contents = psd::DocumentIo::read(std::span<std::uint8_t const>(*source->data), psd::ReadOptions{});
    ASSERT_EQ(contents.layers().size(), 1u);
    Layer const& inside = contents.layers().front();
    // Screen and 60 percent now sit on the smart object. If the layer inside kept the blend mode
    // too, it would no longer hold just the plain picture.
    EXPECT_EQ(inside.blend_mode(), BlendMode::normal);
    ASSERT_TRUE(inside.mask().has_value());
    // The mask moves with its layer: (10, 20) in the document becomes (0, 0) in the contents, and
    // its size of 50 x 50 stays.
    EXPECT_EQ(inside.mask()->bounds, (Rect{0, 0, 50, 50}));
}

// Two layers share one source, so a replacement has to rebind both or leave both alone. The test
// forces a failure on one of them before it lets the command succeed.
TEST_F(SmartObjectCommandsWindow, ReplaceRebindsEveryLayerOfTheSourceOrNone)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("beach.png"), commands_png(40, 20));
    // A file without bytes is refused as unreadable, with the same wording as a file that is not
    // there.
    commands_put_file(dir.filePath("empty.png"), {});
    Document doc(100, 50, PixelFormat::rgba8());
    doc.metadata().smart_objects.add_embedded("photo-source", "photo.png", "png ", commands_shared(commands_png(20, 10)));
    doc.add_layer(commands_smart_layer(doc, "photo copy 2", "photo-source", 10));
    std::uint64_t const sky = doc.add_layer(commands_smart_layer(doc, "Sky", "photo-source", 50)).id();
    doc.set_active_layer(sky);
    open(std::move(doc));

    EXPECT_EQ(critical_text("replaceSmartObjectFailedMessageBox",
                  [&] { window->replace_smart_object_contents_with_path(dir.filePath("empty.png")); }),
        "Replace failed: Could not read " + dir.filePath("empty.png"));

    // Locks the filters of the first layer only. The other layer could be rebuilt, but the command
    // must then change neither, nor leave the new file's source in the store.
    document().layers().front().metadata()[smart_object_lock_key] = "filters";
    // A copy of the whole document, so the metadata of both layers can be compared after the
    // refused replacement.
    Document const before = document();
    window->replace_smart_object_contents_with_path(dir.filePath("beach.png"));
    EXPECT_EQ(status(), "Could not rebuild the Smart Filter preview and cache");
    EXPECT_EQ(undo_steps(), 0u);
    EXPECT_EQ(document().metadata().smart_objects.blocks.front().sources.size(), 1u);
    EXPECT_EQ(document().layers().front().metadata(), before.layers().front().metadata());
    EXPECT_EQ(document().find_layer(sky)->metadata(), before.find_layer(sky)->metadata());

    document().layers().front().metadata().erase(smart_object_lock_key);
    window->replace_smart_object_contents_with_path(dir.filePath("beach.png"));
    EXPECT_EQ(status(), "Replaced smart object contents with beach.png");
    EXPECT_EQ(undo_steps(), 1u);
    // "photo copy 2" contains the old file's name, so that part becomes "beach" and the copy
    // suffix stays. "Sky" was not named after the file and keeps its name.
    EXPECT_EQ(document().layers().front().name(), "beach copy 2");
    EXPECT_EQ(document().find_layer(sky)->name(), "Sky");
    // No layer uses the old source any more, so it leaves the store, and both layers share the one
    // new id.
    EXPECT_EQ(document().metadata().smart_objects.find("photo-source"), nullptr);
    std::string const uuid = smart_object_source_uuid(document().layers().front());
    EXPECT_EQ(smart_object_source_uuid(*document().find_layer(sky)), uuid);
    EXPECT_EQ(document().metadata().smart_objects.find(uuid)->creator, "    ");
}

// Checks that the copy is independent by its source id and not by duplicated data, so replacing
// the contents of one need not affect the other.
TEST_F(SmartObjectCommandsWindow, NewViaCopySharesTheBytesUnderANewSource)
{
    Document doc(100, 50, PixelFormat::rgba8());
    doc.metadata().smart_objects.add_embedded("logo-source", "logo.png", "png ", commands_shared(commands_png(20, 10)));
    std::uint64_t const logo = doc.add_layer(commands_smart_layer(doc, "Logo", "logo-source", 10)).id();
    // A layer above the original shows where the copy goes: it must land at index 1, between the
    // two, and not at the top.
    doc.add_layer(Layer(doc.allocate_layer_id(), "Above", test::filled_rgba8(4, 4, 0, 0, 0, 255)));
    doc.set_active_layer(logo);
    open(std::move(doc));
    window->new_smart_object_via_copy();
    EXPECT_EQ(status(), "Created an independent smart object copy");
    ASSERT_EQ(document().layers().size(), 3u);
    Layer const& copy = document().layers()[1];
    EXPECT_EQ(copy.name(), "Logo copy");
    EXPECT_EQ(document().active_layer_id(), copy.id());
    std::string const uuid = smart_object_source_uuid(copy);
    EXPECT_NE(uuid, "logo-source");
    // Compares the shared pointers and not the bytes, so it passes only if both sources hold the
    // very same buffer.
    EXPECT_EQ(document().metadata().smart_objects.find(uuid)->data,
        document().metadata().smart_objects.find("logo-source")->data);
    EXPECT_EQ(undo_steps(), 1u);
}

// Exports first to a folder that does not exist, then over an existing file, to cover a refused
// write and a complete replacement.
TEST_F(SmartObjectCommandsWindow, AFailedExportSaysSoAndWritesNothing)
{
    Document doc(100, 50, PixelFormat::rgba8());
    doc.metadata().smart_objects.add_embedded("logo-source", "logo.png", "png ", commands_shared(commands_png(20, 10)));
    doc.set_active_layer(doc.add_layer(commands_smart_layer(doc, "Logo", "logo-source", 10)).id());
    open(std::move(doc));
    QTemporaryDir dir;
    QString const nowhere = dir.filePath("missing folder/logo.png");
    EXPECT_EQ(critical_text("exportSmartObjectFailedMessageBox",
                  [&] { window->export_smart_object_contents_with_path(nowhere); }),
        "Export failed: Could not write " + nowhere);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    QString const existing = dir.filePath("logo.png");
    commands_put_file(existing, "older");
    window->export_smart_object_contents_with_path(existing);
    // The older text is gone and the file holds just the embedded PNG; encoding the same picture
    // again gives the bytes to compare with.
    EXPECT_EQ(commands_file_bytes(existing), commands_png(20, 10));
}

// Follows one layer from refused edits through a first filter, the row commands and removal,
// counting undo steps along the way, since each accepted edit must add exactly one.
TEST_F(SmartObjectCommandsWindow, ASmartFilterCommitChangesEverythingOrNothing)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("logo.png"), commands_png(40, 20));
    Document doc(100, 60, PixelFormat::rgba8());
    doc.print_settings().horizontal_resolution = 72;
    doc.metadata().smart_objects.add_embedded("bare", "bare.png", "png ", commands_shared(commands_png(20, 10)));
    std::uint64_t const bare = doc.add_layer(commands_smart_layer(doc, "Bare", "bare", 10)).id();
    open(std::move(doc));
    window->place_embedded_file_with_path(dir.filePath("logo.png"));
    std::uint64_t const logo = *document().active_layer_id();
    // Cached filter results are looked up by the layer's placed id and not by its source id, so
    // this id is kept for the checks below.
    std::string const placed = smart_object_placed_uuid(*document().find_layer(logo));
    // The place above has already added a step, so later counts are relative to this one.
    std::size_t const steps = undo_steps();
    using Cache = ui::MainWindow::SmartFilterCacheEdit;

    // Refusals: an empty stack, a layer without its placed-layer block.
    EXPECT_FALSE(window->commit_smart_filter_stack_edit(logo, SmartFilterStack{}, {}, "Blur", "Blurred", Cache::Keep));
    // This layer was built by hand and has no "SoLd" block, unlike the one that came from the
    // place command. The filter stack itself is the same one that is accepted below.
    EXPECT_FALSE(window->commit_smart_filter_stack_edit(bare, test::gaussian_blur_stack(3.0), {std::nullopt}, "Blur", "Blurred", Cache::Keep));
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_TRUE(document().metadata().smart_filter_effects.empty());

    Rect const unfiltered = document().find_layer(logo)->bounds();
    // One element for each entry of the new stack: an index names the earlier entry it continues,
    // and nullopt marks an entry that is new.
    std::vector<std::optional<std::size_t>> const one_new_entry{std::nullopt};
    ASSERT_TRUE(window->commit_smart_filter_stack_edit(
        logo, test::gaussian_blur_stack(3.0), one_new_entry, "Gaussian Blur", "Added Gaussian Blur", Cache::Keep));
    EXPECT_EQ(status(), "Added Gaussian Blur");
    EXPECT_EQ(undo_steps(), steps + 1);
    Layer const& filtered = *document().find_layer(logo);
    ASSERT_NE(filtered.smart_filter_stack(), nullptr);
    EXPECT_GT(filtered.bounds().width, unfiltered.width) << "the blur spreads past the contents";
    EXPECT_NE(document().metadata().smart_filter_effects.find_unique(placed), nullptr)
        << "a first stack authors its cached result even when asked to keep it";

    // The row commands: a duplicate continues its original, a move swaps,
    // deleting the last entry removes the stack.
    window->duplicate_smart_filter(logo, 0);
    EXPECT_EQ(status(), "Duplicated Smart Filter");
    ASSERT_EQ(document().find_layer(logo)->smart_filter_stack()->entries.size(), 2u);
    // Hiding the second entry marks it, as the two are otherwise alike. After the move the
    // disabled entry is found at index 0, which proves that they changed places.
    window->set_smart_filter_enabled(logo, 1, false);
    EXPECT_EQ(status(), "Smart Filter hidden");
    window->move_smart_filter(logo, 1, 1);
    EXPECT_EQ(status(), "Reordered Smart Filters");
    EXPECT_FALSE(document().find_layer(logo)->smart_filter_stack()->entries[0].enabled);
    window->delete_smart_filter(logo, 0);
    EXPECT_EQ(status(), "Deleted Smart Filter");
    ASSERT_EQ(document().find_layer(logo)->smart_filter_stack()->entries.size(), 1u);
    // Five steps: the first filter, the duplicate, hiding it, the move and the deletion.
    EXPECT_EQ(undo_steps(), steps + 5);

    // No stack at all means removal and is accepted, unlike the stack without entries that was
    // refused above. Bounds and cached result must go back to what they were before the first
    // filter.
    ASSERT_TRUE(window->commit_smart_filter_stack_edit(
        logo, std::nullopt, {}, "Remove Smart Filters", "Removed", Cache::Keep));
    EXPECT_EQ(document().find_layer(logo)->smart_filter_stack(), nullptr);
    EXPECT_EQ(document().find_layer(logo)->bounds(), unfiltered);
    EXPECT_EQ(document().metadata().smart_filter_effects.find_unique(placed), nullptr);
}

// Follows one contents tab through edit, save, undo and redo in its parent. The point throughout
// is that the tab stays tied to its source, whichever state the parent is in.
TEST_F(SmartObjectCommandsWindow, EmbeddedContentsOpenInATabAndSaveBackInOneUndoStep)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("photo.PNG"), commands_png(30, 20));
    Document doc(100, 60, PixelFormat::rgba8());
    doc.print_settings().horizontal_resolution = 72;
    open(std::move(doc));
    std::int64_t const parent_id = window->session().id;
    window->place_embedded_file_with_path(dir.filePath("photo.PNG"));
    std::uint64_t const layer_id = *document().active_layer_id();
    std::string const old_uuid = smart_object_source_uuid(*document().find_layer(layer_id));
    // The place gave the parent one step; saving the contents must add exactly one more, on the
    // parent's stack and not on the tab's.
    std::size_t const parent_steps = undo_steps();

    window->open_smart_object_contents();
    ASSERT_NE(window->session().id, parent_id);
    EXPECT_EQ(window->session().title, "photo.PNG (embedded in Poster.psd)");
    EXPECT_EQ(status(), "Editing smart object contents. Save (Ctrl+S) applies them back to Poster.psd");
    std::int64_t const child_id = window->session().id;
    // The placed picture has green 60 and this one green 255, so the green channel of a middle
    // pixel tells old contents from new in the parent.
    document().layers().front().pixels() = test::filled_rgba8(30, 20, 0, 255, 0, 255);
    window->mark_session_modified(window->session());

    ASSERT_TRUE(window->save_document());
    EXPECT_EQ(status(), "Applied smart object contents to Poster.psd");
    EXPECT_FALSE(window->session_is_modified(window->session()));
    ui::MainWindow::DocumentSession& parent = *window->session_with_id(parent_id);
    EXPECT_EQ(parent.undo_stack.size(), parent_steps + 1);
    ASSERT_GT(window->history_list()->count(), 0);
    EXPECT_EQ(window->history_list()->item(0)->text(), "Edit Smart Object Contents") << "the parent's step is listed";
    Layer const& shown = *parent.document.find_layer(layer_id);
    // The source keeps its id, so the tab stays tied to it through the
    // parent's undo and redo.
    EXPECT_EQ(smart_object_source_uuid(shown), old_uuid);
    EXPECT_EQ(window->session().smart_object_parent->source_uuid, old_uuid);
    SmartObjectSource const* source = parent.document.metadata().smart_objects.find(old_uuid);
    ASSERT_NE(source, nullptr);
    ASSERT_GT(source->data->size(), 8u);
    // A PNG file starts with a signature of eight bytes whose second is the letter P. The upper
    // case extension of "photo.PNG" must not keep the contents from being written in that format.
    EXPECT_EQ((*source->data)[1], 'P') << "re-encoded as PNG";
    EXPECT_EQ(shown.pixels().pixel(15, 10)[1], 255) << "the parent shows the new contents";

    // Opening again from the parent brings the same tab forward.
    window->activate_document_session(parent);
    window->open_smart_object_contents();
    EXPECT_EQ(window->session().id, child_id);

    // Reads the layer in the active tab, so the parent has to be brought forward before each call;
    // otherwise the layer would be looked up in the contents.
    auto shows_green = [&] {
        Layer const* layer = std::as_const(document()).find_layer(layer_id);
        EXPECT_NE(layer, nullptr) << window->session().title.toStdString();
        return layer != nullptr && layer->pixels().pixel(15, 10)[1] == 255;
    };
    window->activate_document_session(parent);
    window->undo();
    EXPECT_FALSE(shows_green()) << "undo brings the old contents back";
    window->open_smart_object_contents();
    ASSERT_EQ(window->session().id, child_id) << "after undo the contents still open in their tab";
    // The tab has not changed since its last save, but the parent was undone meanwhile. The save
    // must apply the contents all the same, or the green picture could not return.
    ASSERT_TRUE(window->save_document()) << status().toStdString();
    EXPECT_EQ(status(), "Applied smart object contents to Poster.psd");
    window->activate_document_session(*window->session_with_id(parent_id));
    EXPECT_TRUE(shows_green()) << "the tab's save applies its edits again";

    // Undo of that save and redo of it keep the tab tied as well.
    window->undo();
    EXPECT_FALSE(shows_green());
    window->redo();
    EXPECT_TRUE(shows_green());
    window->open_smart_object_contents();
    EXPECT_EQ(window->session().id, child_id);
    // Blue this time, so that the last check cannot be met by the green picture that the redo
    // brought back. The first picture has only 20 in the blue channel.
    document().layers().front().pixels() = test::filled_rgba8(30, 20, 0, 0, 255, 255);
    window->mark_session_modified(window->session());
    ASSERT_TRUE(window->save_document()) << status().toStdString();
    window->activate_document_session(*window->session_with_id(parent_id));
    EXPECT_EQ(document().find_layer(layer_id)->pixels().pixel(15, 10)[2], 255) << "after redo the tab saves too";
}

// A contents tab's result goes to its parent, so closing it returns there,
// and each tab brought forward shows its own state in the status bar, not
// the message of the tab before.
TEST_F(SmartObjectCommandsWindow, ClosingAContentsTabReturnsToItsParentAndTheStatusFollowsTheTab)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("photo.PNG"), commands_png(30, 20));
    open(Document(100, 60, PixelFormat::rgba8()));
    std::int64_t const parent_id = window->session().id;
    window->place_embedded_file_with_path(dir.filePath("photo.PNG"));
    window->open_smart_object_contents();
    ui::MainWindow::DocumentSession& child = window->session();
    ASSERT_NE(child.id, parent_id);
    QString const editing = "Editing smart object contents. Save (Ctrl+S) applies them back to Poster.psd";
    EXPECT_EQ(status(), editing);
    // A neighbour after the contents tab, which a plain close would show.
    window->add_document_session(Document(20, 20, PixelFormat::rgba8()), QStringLiteral("Neighbour.psd"), QString());
    std::int64_t const neighbour_id = window->session().id;
    EXPECT_EQ(status(), "") << "the contents tab's message is not the neighbour's";
    // A message of the neighbour's own, which must give way to the editing hint when the contents
    // tab comes forward.
    window->show_status(QStringLiteral("Inverted layer mask"));
    window->activate_document_session(child);
    EXPECT_EQ(status(), editing) << "brought forward, the contents tab says where its save goes";
    // Makes the neighbour the tab used just before the contents, as well as the one next to it.
    // Closing must choose the parent over both.
    window->activate_document_session(*window->session_with_id(neighbour_id));
    window->activate_document_session(child);

    ASSERT_TRUE(window->close_active_document());
    ASSERT_TRUE(window->has_active_document());
    EXPECT_EQ(window->session().id, parent_id);
    // The session and the visible tab have to agree; the tab bar could still show another page
    // although the right session is active.
    EXPECT_EQ(window->document_tabs()->currentWidget(), window->session().canvas);
    EXPECT_EQ(status(), "");
}

// The contents' tab is named after its document: saved under a new name,
// the document takes its tabs of embedded contents along, and theirs.
TEST_F(SmartObjectCommandsWindow, EmbeddedContentsTabFollowsItsDocumentsNewName)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("photo.PNG"), commands_png(30, 20));
    open(Document(100, 60, PixelFormat::rgba8()));
    ui::MainWindow::DocumentSession& parent = window->session();
    window->place_embedded_file_with_path(dir.filePath("photo.PNG"));
    window->open_smart_object_contents();
    ui::MainWindow::DocumentSession& child = window->session();
    ASSERT_EQ(child.title, "photo.PNG (embedded in Poster.psd)");
    // Contents placed into the contents, and opened in their turn.
    window->place_embedded_file_with_path(dir.filePath("photo.PNG"));
    window->open_smart_object_contents();
    ui::MainWindow::DocumentSession& grandchild = window->session();
    // Each title wraps the title of its parent, so renaming the outermost document has to reach
    // the grandchild through the child.
    ASSERT_EQ(grandchild.title, "photo.PNG (embedded in photo.PNG (embedded in Poster.psd))");

    window->activate_document_session(parent);
    auto const driver = test::when_dialog_shown(QStringLiteral("saveAsFileDialog"), [&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(dir.filePath("Renamed.psd"));
        // QFileDialog's accept is a protected slot, so it is invoked by name through the
        // meta-object system.
        QMetaObject::invokeMethod(files, "accept");
    });
    ASSERT_TRUE(window->save_document_as());
    ASSERT_EQ(parent.title, "Renamed.psd");
    QTabWidget* tabs = window->document_tabs();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(child.canvas)).toStdString(), "photo.PNG (embedded in Renamed.psd)*")
        << "a placed layer left it modified";
    window->activate_document_session(child);
    // "[*]" is Qt's placeholder for the modified mark in a window title, while the tab text above
    // carries a plain asterisk.
    EXPECT_EQ(window->windowTitle().toStdString(), "photo.PNG (embedded in Renamed.psd)[*]");
    EXPECT_EQ(grandchild.title.toStdString(), "photo.PNG (embedded in photo.PNG (embedded in Renamed.psd))");
}

// Contents whose document was closed meanwhile are saved where the user
// says, as a copy, and are no longer tied to that document.
TEST_F(SmartObjectCommandsWindow, ContentsOfAClosedDocumentSaveAsACopy)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("photo.PNG"), commands_png(30, 20));
    open(Document(100, 60, PixelFormat::rgba8()));
    window->place_embedded_file_with_path(dir.filePath("photo.PNG"));
    window->open_smart_object_contents();
    ASSERT_TRUE(window->session().smart_object_parent);
    // Gives the state left by a closed parent without closing it: the id is looked up and not
    // found.
    window->session().smart_object_parent->parent_session_id = -1; // no session has it
    QString const copy = dir.filePath("copy.psd");
    QString shown;
    auto const driver = test::when_dialog_shown(QStringLiteral("saveAsFileDialog"), [&](QDialog& dialog) {
        // Read while the dialog is open, because the message explains why a file name is asked for
        // at all, and the save may replace it afterwards.
        shown = status();
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(copy);
        QMetaObject::invokeMethod(files, "accept");
    });
    EXPECT_TRUE(window->save_document());
    EXPECT_EQ(shown, "The original document is closed; saving a copy instead");
    EXPECT_FALSE(window->session().smart_object_parent);
    EXPECT_EQ(window->session().path, copy);
    EXPECT_TRUE(QFileInfo(copy).isFile());
}

// A linked file opened from its parent is saved where it lives, even in a
// format that cannot hold the layers added to it: the flatten question names
// the linked file, and the parent then shows what was written.
TEST_F(SmartObjectCommandsWindow, SavingALayeredLinkedPngWritesTheLinkedFileAndUpdatesTheParent)
{
    LinkedFixtureCopy fixture;
    LinkedPngWithAPatch const opened(fixture, *window);
    QString const& linked_png = opened.linked_png;

    QString question;
    bool save_as_shown = false;
    auto const flatten = answer_flatten_question_with_save(question);
    // Saving must not ask for a place. This driver is there to notice if it does, and to reject
    // the dialog so that the test still ends.
    auto const save_as = test::when_dialog_shown(QStringLiteral("saveAsFileDialog"), [&](QDialog& dialog) {
        save_as_shown = true;
        dialog.reject();
    });
    // Goes through the File menu's own action, found by object name, so the path a user takes is
    // tested and not just the save method.
    QMenu* file_menu = window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(file_menu, nullptr);
    QAction* save = nullptr;
    for (QAction* entry : file_menu->actions()) {
        if (entry->objectName() == QLatin1String("fileSaveAction")) {
            save = entry;
        }
    }
    ASSERT_NE(save, nullptr);
    save->trigger();

    EXPECT_FALSE(save_as_shown) << "the linked file has its place already";
    EXPECT_EQ(question, "This file format cannot store layers. Continue saving and flatten the linked file?");
    // The patch was flattened into the file, so its bytes must have changed. The other linked
    // file, checked at the end, has no part in this save.
    EXPECT_NE(commands_file_bytes(linked_png), opened.before);
    EXPECT_EQ(status(), "Saved linked-layer.png and updated Poster.psd");
    ui::MainWindow::DocumentSession& parent = *window->session_with_id(opened.parent_id);
    Layer const& shown = *parent.document.find_layer(opened.layer_id);
    EXPECT_EQ(shown.metadata().at(smart_object_raster_status_key), "velmor_raster");
    fixture.expect_linked_file_untouched();
}

// Save As of a linked file's tab to another file writes a copy: the linked
// file and the parent's layer stay as they were. A layered copy becomes the
// tab's file, no longer tied to the parent; a flattened copy leaves the tab
// on the linked file with its changes still unsaved, so closing still asks.
TEST_F(SmartObjectCommandsWindow, SaveAsOfALinkedFileWritesACopyAndLeavesTheLinkedFile)
{
    struct Case {
        char const* name;
        bool flattened;
    };
    // Each round makes its own fixture and tabs, so the PNG round does not start from files or
    // ties that the PSD round has changed.
    for (Case const c : {Case{"copy.psd", false}, Case{"copy.png", true}}) {
        LinkedFixtureCopy fixture;
        LinkedPngWithAPatch const opened(fixture, *window);
        QString const& linked_png = opened.linked_png;
        QByteArray const& before = opened.before;
        // Looks the parent up by id on each call and returns a copy of the metadata, so the value
        // taken before the save cannot change along with the layer.
        auto const parent_layer = [&] {
            return window->session_with_id(opened.parent_id)->document.find_layer(opened.layer_id)->metadata();
        };
        LayerMetadata const parent_layer_before = parent_layer();

        QString const copy = fixture.dir.filePath(QString::fromLatin1(c.name));
        QString question;
        auto const flatten = answer_flatten_question_with_save(question);
        auto const save_as = test::when_dialog_shown(QStringLiteral("saveAsFileDialog"), [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            files->selectFile(copy);
            QMetaObject::invokeMethod(files, "accept");
        });
        EXPECT_TRUE(window->save_document_as()) << c.name;

        EXPECT_TRUE(QFileInfo(copy).isFile()) << c.name;
        EXPECT_EQ(commands_file_bytes(linked_png), before) << c.name;
        EXPECT_EQ(parent_layer(), parent_layer_before) << c.name;
        if (c.flattened) {
            EXPECT_EQ(question.toStdString(),
                "This file format cannot store layers, so Velmor will save a flattened copy. The open document will "
                "keep its layers and unsaved changes. To keep layers in the file, save as a Photoshop document "
                "(.psd) instead.");
            // The copy went to another file, but the tab stays on the linked one, tied and
            // modified: the layers it holds are saved nowhere yet.
            EXPECT_EQ(window->session().path, linked_png);
            EXPECT_TRUE(window->session().smart_object_parent);
            EXPECT_TRUE(window->session_is_modified(window->session()));
        } else {
            EXPECT_EQ(window->session().path, copy);
            EXPECT_FALSE(window->session().smart_object_parent);
            EXPECT_FALSE(window->session_is_modified(window->session()));
            // Saved again, the tab writes its own file only.
            document().add_layer(Layer(document().allocate_layer_id(), "More", test::filled_rgba8(2, 2, 9, 9, 9, 255)));
            window->mark_session_modified(window->session());
            QByteArray const copy_before = commands_file_bytes(copy);
            EXPECT_TRUE(window->save_document());
            EXPECT_NE(commands_file_bytes(copy), copy_before);
            EXPECT_EQ(commands_file_bytes(linked_png), before);
        }
        fixture.expect_linked_file_untouched();
    }
}

// The badge of a smart object's row is how a person opens its contents: the
// click makes that layer the active one and opens the contents in a tab.
TEST_F(SmartObjectCommandsWindow, ClickingASmartObjectsBadgeOpensItsContents)
{
    QTemporaryDir dir;
    commands_put_file(dir.filePath("photo.png"), commands_png(30, 20));
    open(Document(100, 60, PixelFormat::rgba8()));
    std::int64_t const parent_id = window->session().id;
    window->place_embedded_file_with_path(dir.filePath("photo.png"));
    std::uint64_t const smart_id = *document().active_layer_id();
    Layer above(document().allocate_layer_id(), "Above", test::filled_rgba8(10, 10, 0, 0, 255, 255));
    std::uint64_t const above_id = document().add_layer(std::move(above)).id();
    // Another layer is made active first, so that the click has to change the active layer and
    // cannot succeed because the right one was active already.
    document().set_active_layer(above_id);
    window->refresh_layer_list();
    window->show();
    // A click as a user makes it needs a window on screen. The list was refreshed before, because
    // the upper layer was added without a command.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    ui::LayerListWidget* list = window->layer_list();
    ASSERT_NE(list, nullptr);
    QWidget* row = list->itemWidget(list->item_for_layer_id(smart_id));
    ASSERT_NE(row, nullptr);
    auto* badge = row->findChild<QToolButton*>(QStringLiteral("layerSmartObjectBadgeButton"));
    ASSERT_NE(badge, nullptr);
    list->scrollToItem(list->item_for_layer_id(smart_id));
    // Lets pending events run after scrolling, so that the badge is in its final place when it is
    // clicked.
    QTest::qWait(0);
    ASSERT_TRUE(test::click_as_user(badge));

    EXPECT_NE(window->session().id, parent_id);
    EXPECT_EQ(window->session().title, "photo.png (embedded in Poster.psd)");
    // Read from the parent by id, as the active tab is now the contents.
    EXPECT_EQ(window->session_with_id(parent_id)->document.active_layer_id(), smart_id);
    window->hide();
}

// The Layer menu's Smart Objects entries reach their commands: on a plain
// pixel layer each says what it needs.
TEST_F(SmartObjectCommandsWindow, TheSmartObjectsMenuEntriesReachTheirCommands)
{
    Document doc(40, 30, PixelFormat::rgba8());
    Layer plain(doc.allocate_layer_id(), "Plain", test::filled_rgba8(40, 30, 9, 9, 9, 255));
    std::uint64_t const id = doc.add_layer(std::move(plain)).id();
    doc.set_active_layer(id);
    open(std::move(doc));
    QMenu* smart = window->menuBar()->findChild<QMenu*>(QStringLiteral("layerSmartObjectsMenu"));
    ASSERT_NE(smart, nullptr);
    struct Case {
        char const* action;
        char const* status;
    };
    Case const cases[] = {
        {"layerSmartObjectEditAction", "Select a smart object layer first"},
        {"layerSmartObjectReplaceAction", "Select a smart object layer first"},
        {"layerSmartObjectExportAction", "Select a smart object layer first"},
        {"layerSmartObjectViaCopyAction", "Select a smart object layer first"},
        {"layerSmartObjectUpdateAction", "Select a linked smart object layer first"},
        {"layerSmartObjectEmbedAction", "Select a linked smart object layer first"},
    };
    for (Case const& c : cases) {
        QAction* entry = nullptr;
        for (QAction* action : smart->actions()) {
            if (action->objectName() == QLatin1String(c.action)) {
                entry = action;
            }
        }
        ASSERT_NE(entry, nullptr) << c.action;
        // Several cases in a row expect the same text, so the message is cleared first; otherwise
        // an entry that does nothing would pass on the message of the one before.
        window->statusBar()->clearMessage();
        entry->trigger();
        EXPECT_EQ(status(), c.status) << c.action;
    }
    EXPECT_EQ(undo_steps(), 0u);
}

} // namespace

namespace {

// Counts pixels that are at least half opaque: alpha 128 counts, 127 does not. That keeps the
// faint edge of a smoothed shape out of the count. A layer without pixels gives 0.
int opaque_pixels(Layer const& layer)
{
    int count = 0;
    PixelBuffer const& pixels = layer.pixels();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            count += pixels.pixel(x, y)[3] >= 128 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// The fixture's "Shape 1" holds a shape layer whose own pixels are empty and
// whose stored composite shows a black circle: the picture it shows is the
// composite, through a transform, its contents tab and a save from there.
TEST_F(SmartObjectCommandsWindow, AShapeSmartObjectFromAFileKeepsItsPicture)
{
    ASSERT_TRUE(window->open_document_path(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/smart-object-slice.psd")));
    std::int64_t const parent_id = window->session().id;
    Layer* shape = named("Shape 1");
    ASSERT_NE(shape, nullptr);
    std::uint64_t const shape_id = shape->id();
    int const before = opaque_pixels(*shape);
    // The comparison after the transform means something only if the layer shows a picture to
    // begin with.
    ASSERT_GT(before, 0);
    window->refresh_layer_list();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ui::LayerListWidget* list = window->layer_list();
    QListWidgetItem* item = list->item_for_layer_id(shape_id);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::qWait(0);
    // Selects the layer by a click on its row and not through the document, so that the panel and
    // the document agree on the active layer before the transform.
    test::click_in_window(list->viewport(), list->visualItemRect(item).center());
    ASSERT_EQ(document().active_layer_id(), shape_id);

    // The result must have more opaque pixels than before. If the layer had been drawn again from
    // its own empty contents, the count would have dropped to 0.
    test::free_transform_active_layer(window->session().canvas, 150, 0);
    Layer const& scaled = *document().find_layer(shape_id);
    EXPECT_GT(opaque_pixels(scaled), before) << status().toStdString();
    // A circle fills about 79 percent of the square around it, so a count equal to the full area
    // of the bounds would mean that the shape was lost.
    EXPECT_LT(opaque_pixels(scaled), scaled.bounds().width * scaled.bounds().height) << "still a circle, not a square";
    EXPECT_EQ(status(), "Transformed layer");

    // Its contents would open empty, and a save from there would blank it.
    window->open_smart_object_contents();
    // The same session is still active, so no contents tab was opened, and the status gives the
    // reason.
    EXPECT_EQ(window->session().id, parent_id);
    EXPECT_EQ(status(),
        "Velmor can't draw these smart object contents, so they can't be edited here; the layer keeps its stored picture");
    window->hide();
}
