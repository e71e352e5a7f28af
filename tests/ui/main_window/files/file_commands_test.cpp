/*
 * Drives a real MainWindow through its file commands: open, save, export, drop, scan, recent files
 * and the tile preview. Most of the tests share one window, which the fixture gives a new document
 * before each of them, and then look at the session, the tab, the status bar, the History list and
 * the bytes on disk. Dialogs are modal and hold up the call that opens them, so a timer has to be
 * set before that call; BoxAnswerer and FileDialogAnswer do this. Settings a test changes are
 * shared with the tests after it.
 */
#include "ui/main_window/main_window.h"

#include "formats/aseprite/aseprite_document_io.h"

#include "formats/bridge/image_bridge.h"
#include "formats/psd/composite_image.h"
#include "formats/tga/tga_document_io.h"
#include "formats/psd/document_io.h"
#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/export/tile_preview_window.h"
#include "ui/dialogs/export/tile_view_widget.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <map>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Answers every message box that opens while it lives: records its object
// name and presses the button given for that name (the default otherwise).
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::map<QString, QMessageBox::StandardButton> answers = {})
        : answers_(std::move(answers))
    {
        // A modal box runs its own event loop inside the call under test. The timer fires in that
        // loop, which is how a box can be answered while the test waits for the call to return.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A modal widget of another kind is left alone, and the timer looks again 5 ms later.
            // File dialogs and option dialogs need a helper of their own.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen << box->objectName();
            texts << box->text();
            auto const answer = answers_.find(box->objectName());
            // A name with no answer, or an answer whose button the box does not have, gives null
            // here and falls through to the default button, then to the first one. So an
            // unexpected box does not hang the test; it shows up in `seen`.
            QAbstractButton* button = answer != answers_.end() ? box->button(answer->second) : nullptr;
            if (button == nullptr) {
                button = box->defaultButton() != nullptr ? static_cast<QAbstractButton*>(box->defaultButton())
                                                         : box->buttons().value(0);
            }
            button->click();
        });
        timer_.start();
    }

    // Both lists grow together, one entry for each click, so seen[i] and texts[i] belong to the
    // same box. Tests compare the whole of `seen`, which catches a missing question, an extra one
    // and a wrong order.
    QStringList seen;
    QStringList texts;

private:
    std::map<QString, QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

// One window serves the whole suite, and tabs of earlier tests may still be in it. Tests therefore
// compare the number of sessions with one taken shortly before, not with a fixed number.
class FileCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application has to exist before any widget is made, and the settings are cleared
        // before the window is built, so that it starts without recent files or choices from
        // another run.
        test::test_application();
        test::clear_test_settings();
        window = new MainWindow;
        window->show();
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    // The tests rely on this state: a 16 by 16 document in front, with no path, which is why the
    // layers, masks and channels they add are 16 by 16 too.
    void SetUp() override { window->reset_document(16, 16, Qt::white, "New document", 72); }

    static QString status() { return window->statusBar()->currentMessage(); }
    // A GIF keeps its colour table, so opening one asks whether to edit with
    // that palette; the setting "never" opens it as RGB without the question.
    static bool open_as_rgb(QString const& path)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
        settings.setValue("imports/adoptIndexedPalette", "never");
        bool const opened = window->open_document_path(path);
        // The setting is taken away again, so that later opens in the suite are not affected by
        // it.
        settings.remove("imports/adoptIndexedPalette");
        return opened;
    }
    // Returns the tab's raw text: "&" appears doubled, and a trailing "*" stands for unsaved
    // changes. The tab is found through the active canvas, so it is the active document's whatever
    // its position.
    static QString tab_text()
    {
        QTabWidget* tabs = window->document_tabs();
        return tabs->tabText(tabs->indexOf(window->active_canvas()));
    }
    // Writes an opaque 6 by 4 picture, a size that later checks count on. Without a format the
    // extension decides; with one the name can lie, as in fake.psd holding a PNG. The path comes
    // back even when the write failed, with the failure already reported.
    static QString save_picture(QTemporaryDir const& folder, QString const& name, char const* format = nullptr)
    {
        QImage image(6, 4, QImage::Format_RGBA8888);
        image.fill(QColor(10, 200, 30, 255));
        QString const path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // The entry of the File menu, as the menu bar offers it.
    static QAction* file_menu_entry(QString const& object_name)
    {
        QMenu* file = window->menuBar()->actions().value(0)->menu();
        // Looks at the menu's direct entries and not into its submenus; null means there is no
        // such entry, so callers check before they trigger it.
        for (QAction* entry : file != nullptr ? file->actions() : QList<QAction*>()) {
            if (entry->objectName() == object_name) {
                return entry;
            }
        }
        return nullptr;
    }
    // Empty both for a missing file and for an empty one. Tests that index into the result check
    // its size first.
    static QByteArray bytes_of(QString const& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline MainWindow* window = nullptr;
};

TEST_F(FileCommands, OpensBehindTheBusyDialogWithOnlyOpenInHistory)
{
    QTemporaryDir folder;
    QString const path = save_picture(folder, "beach.png");
    std::size_t const before = window->sessions().size();
    // Gives the old document a History row and an undo step, so that the checks below can show
    // that neither of them follows into the opened file's session.
    window->push_undo_snapshot("Fill");
    ASSERT_TRUE(window->open_document_path(path));
    ASSERT_EQ(window->sessions().size(), before + 1);
    EXPECT_EQ(window->session().title, "beach.png");
    EXPECT_EQ(window->session().path, path);
    ASSERT_EQ(window->history_list()->count(), 1);
    EXPECT_EQ(window->history_list()->item(0)->text(), "Open");
    EXPECT_TRUE(window->session().undo_stack.empty());
    EXPECT_EQ(status(), "Opened " + path);
    EXPECT_EQ(tab_text(), "beach.png");
    // The progress dialog has to be gone, not just hidden, once the open returns.
    EXPECT_EQ(window->findChild<QObject*>("openProgressDialog"), nullptr);

    // The status names the file and adds the import note after it, unlike the plain "Opened" with
    // the full path above.
    open_as_rgb(QStringLiteral(VELMOR_FIXTURES_DIR "/images/gif/anim/chi.gif"));
    EXPECT_EQ(status(), "Opened chi.gif. Animated image: imported the first frame only (31 frames in the file)");
}

// A tab reads "&" as a mnemonic mark; the file's name shows as it is, in the
// tab and in the window's title, which takes it unchanged.
TEST_F(FileCommands, ANameWithAnAmpersandShowsWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(window->open_document_path(save_picture(folder, "Salt & Pepper.png")));
    EXPECT_EQ(window->session().title, "Salt & Pepper.png");
    EXPECT_EQ(tab_text(), "Salt && Pepper.png");
    EXPECT_TRUE(window->windowTitle().contains("Salt & Pepper.png")) << window->windowTitle().toStdString();
    window->push_undo_snapshot("Fill");
    // The mark for unsaved changes goes after the doubled "&&", on the tab text alone; the
    // session's title stays as the file is named.
    EXPECT_EQ(tab_text(), "Salt && Pepper.png*");
}

TEST_F(FileCommands, AFailedOpenShowsTheReadersSentenceAndAddsNothing)
{
    QTemporaryDir folder;
    // PNG bytes under a .psd name, so that the reader refuses the file.
    QString const fake = save_picture(folder, "fake.psd", "PNG");
    std::size_t const before = window->sessions().size();
    // Has to be there before the open: the failure box is modal, and open_document_path does not
    // return until it is answered.
    BoxAnswerer boxes;
    EXPECT_FALSE(window->open_document_path(fake));
    EXPECT_EQ(window->sessions().size(), before);
    ASSERT_EQ(boxes.seen, QStringList{"openFailedMessageBox"});
    EXPECT_FALSE(boxes.texts.first().isEmpty());
    EXPECT_FALSE(boxes.texts.first().contains("fake.psd")) << "the PSD reader's own sentence";
}

// A GIF's transparent index opens as transparency: with its palette taken,
// the picture goes out transparent to every format that stores it, and a
// save that cannot keep it says so first.
TEST_F(FileCommands, ATransparentGifWithItsPaletteGoesOutTransparentOrTheSaveSaysSo)
{
    QString const source = QStringLiteral(VELMOR_FIXTURES_DIR "/images/gif/transparent.gif");
    QImage const original = QImage(source).convertToFormat(QImage::Format_ARGB32);
    QPoint clear(-1, -1);
    // Finds the first fully transparent pixel, row by row. The break leaves the inner loop alone;
    // the outer one stops because clear.x() is then no longer negative. The same spot is looked at
    // in every file saved below.
    for (int y = 0; y < original.height() && clear.x() < 0; ++y)
        for (int x = 0; x < original.width(); ++x)
            if (qAlpha(original.pixel(x, y)) == 0) {
                clear = QPoint(x, y);
                break;
            }
    // If the fixture had no transparent pixel, the later checks would read at (-1, -1).
    ASSERT_GE(clear.x(), 0);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    settings.setValue("imports/adoptIndexedPalette", "always");
    ASSERT_TRUE(window->open_document_path(source));
    settings.remove("imports/adoptIndexedPalette");
    ASSERT_TRUE(window->document().palette_editing());
    // The transparent index keeps its place in the palette, marked.
    EXPECT_EQ(window->document().palette_editing()->colors.size(), 256u);
    ASSERT_TRUE(window->document().indexed_palette());
    EXPECT_EQ(window->document().indexed_palette()->transparent_index, 255);

    QTemporaryDir folder;
    for (char const* name : {"again.gif", "again.tga", "again.png"}) {
        BoxAnswerer boxes;
        // All three formats can hold transparency, so no question may come up. A box would be
        // answered by its default button and recorded in `seen`, which the next line expects to be
        // empty.
        ASSERT_TRUE(window->save_document_to_path(folder.filePath(name), std::nullopt, false)) << name;
        EXPECT_TRUE(boxes.seen.isEmpty()) << name;
        // The toolkit reads no colour-mapped TGA; our reader does.
        Document const saved = QString(name).endsWith(".tga")
            ? tga::DocumentIo::read_file(folder.filePath(name).toStdString(), nullptr)
            : document_from_qimage(QImage(folder.filePath(name)), "saved");
        PixelBuffer const& pixels = saved.layers().front().pixels();
        // Index 3 in the next check is alpha only in a four-channel picture, so another format
        // ends the test here.
        ASSERT_EQ(pixels.format(), PixelFormat::rgba8()) << name;
        EXPECT_EQ(pixels.pixel(clear.x(), clear.y())[3], 0) << name;
    }

    // PCX stores no transparency; nor has a palette of 256 colours, none
    // marked transparent, an index left for it. Cancel writes nothing, Save
    // writes the picture opaque.
    auto ask_before = [&](QString const& name) {
        {
            // The inner block ends this answerer before the next one starts. If both were alive,
            // either timer could reach the second box first and press Cancel where Save is wanted.
            BoxAnswerer cancel({{"discardTransparencyMessageBox", QMessageBox::Cancel}});
            EXPECT_FALSE(window->save_document_to_path(folder.filePath(name), std::nullopt, false));
            EXPECT_EQ(cancel.seen, QStringList{"discardTransparencyMessageBox"}) << name.toStdString();
        }
        // This holds only while the name is new in the folder, so each call has to pass a name of
        // its own.
        EXPECT_FALSE(QFile::exists(folder.filePath(name)));
        BoxAnswerer save({{"discardTransparencyMessageBox", QMessageBox::Save}});
        EXPECT_TRUE(window->save_document_to_path(folder.filePath(name), std::nullopt, false));
        // The text of the question comes back, because the reason differs: PCX has no transparency
        // at all, while the full palette has no index left to give.
        return save.texts.value(0);
    };
    EXPECT_TRUE(ask_before("flat.pcx").contains("cannot store transparency"));
    // The last of the 256 entries, index 255, was the transparent one. It becomes an ordinary
    // colour and the mark goes to -1, so that all 256 indices are taken by colours.
    window->document().palette_editing()->colors.back() = RgbColor{1, 2, 3};
    window->document().indexed_palette()->transparent_index = -1;
    EXPECT_TRUE(ask_before("full.gif").contains("256"));
    // Saving after the question writes the pixel that was transparent as an opaque one, since
    // nothing in that palette can stand for transparency.
    EXPECT_EQ(qAlpha(QImage(folder.filePath("full.gif")).pixel(clear)), 255);
}

// An icon whose layers are its sizes, several entries of one size among
// them, saves as an icon without the flattening question: none is flattened.
TEST_F(FileCommands, AnOpenedMultiSizeIconSavesAsAnIconWithoutTheFlattenQuestion)
{
    ASSERT_TRUE(window->open_document_path(QStringLiteral(VELMOR_FIXTURES_DIR "/images/ico/down.ico")));
    // The number is fixed because the test needs an icon of many entries; with a single layer the
    // flattening question would have no cause to come up.
    ASSERT_EQ(window->document().layers().size(), 12u);
    QTemporaryDir folder;
    BoxAnswerer boxes;
    ASSERT_TRUE(window->save_document_to_path(folder.filePath("again.ico"), std::nullopt, false));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(", ").toStdString();
    // The session takes the new file as its own, which a flattened copy would not do.
    EXPECT_EQ(window->session().title, "again.ico");
    EXPECT_EQ(status(), "Saved " + folder.filePath("again.ico"));
}

TEST_F(FileCommands, AFlatSaveOfLayersWarnsOnceAndKeepsTheSession)
{
    QTemporaryDir folder;
    // An undo step marks the document as changed, which adding a layer directly does not promise
    // to do. The "*" checked after the save depends on it.
    window->push_undo_snapshot("New Layer");
    window->document().add_pixel_layer("Layer 2", PixelBuffer(16, 16, PixelFormat::rgba8()));
    QString const title = window->session().title;
    QString const path = folder.filePath("copy.png");
    {
        BoxAnswerer boxes({{"flattenLayersMessageBox", QMessageBox::Save}});
        ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false));
        EXPECT_EQ(boxes.seen, QStringList{"flattenLayersMessageBox"});
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(status(), "Saved flattened copy " + path);
    EXPECT_EQ(window->session().title, title);
    // The PNG holds a flattened copy, so the session stays without a path and unsaved; were it
    // marked saved, the tab could be closed and its two layers lost without a question.
    EXPECT_TRUE(window->session().path.isEmpty());
    EXPECT_TRUE(tab_text().endsWith("*"));
    // Row 0 is the newest. The save gets its History row even though the session did not take the
    // file.
    EXPECT_EQ(window->history_list()->item(0)->text(), "Save");

    // Cancel writes nothing.
    QString const cancelled = folder.filePath("cancelled.png");
    // The answerer above ended with its block, so this one alone decides, and Cancel cannot be
    // outrun by its Save.
    BoxAnswerer cancel({{"flattenLayersMessageBox", QMessageBox::Cancel}});
    EXPECT_FALSE(window->save_document_to_path(cancelled, std::nullopt, false));
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST_F(FileCommands, SavingAdoptsTheFileAndAFailureChangesNothing)
{
    QTemporaryDir folder;
    window->push_undo_snapshot("Fill");
    window->document().layers()[0].pixels().pixel(0, 0)[0] = 7;
    QString const path = folder.filePath("picture.psd");
    ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false));
    EXPECT_EQ(window->session().path, path);
    EXPECT_EQ(tab_text(), "picture.psd");
    EXPECT_EQ(status(), "Saved " + path);

    window->push_undo_snapshot("Fill");
    window->document().layers()[0].pixels().pixel(0, 0)[0] = 9;
    QByteArray const saved = bytes_of(path);
    // A folder with the target's name makes the write fail on any system, without touching
    // permissions.
    QDir(folder.path()).mkdir("taken.psd");
    {
        BoxAnswerer boxes;
        EXPECT_FALSE(window->save_document_to_path(folder.filePath("taken.psd"), std::nullopt, false));
        EXPECT_EQ(boxes.seen, QStringList{"saveFailedMessageBox"});
    }
    // After the failure the session still belongs to picture.psd, is still unsaved, and the bytes
    // of its file are those of the save before; the edit to 9 lives in the tab alone.
    EXPECT_EQ(window->session().path, path);
    EXPECT_EQ(tab_text(), "picture.psd*");
    EXPECT_EQ(bytes_of(path), saved);
    // The folder taken.psd is no file and is left out of the list; a temporary file, hidden or
    // not, would be in it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.psd"});
}

// File > Save of a linked file being edited writes that file, flattened
// once the linked file's own question is answered, instead of sending the
// user to Save As with a Photoshop name.
TEST_F(FileCommands, SaveWritesALinkedFileFlatAfterItsOwnQuestion)
{
    QTemporaryDir folder;
    QString const linked = save_picture(folder, "linked.png");
    QByteArray const before = bytes_of(linked);
    // Read before add_document_session, which brings the new session to the front; after it,
    // session() would give the linked file's own id.
    std::int64_t const parent = window->session().id;
    window->add_document_session(window->document(), "linked.png", linked);
    window->session().smart_object_parent = MainWindow::SmartObjectParentLink{parent, "no-such-source", true};
    // The undo step makes the session unsaved and the second layer makes a PNG unable to hold it,
    // so Save has both something to write and something to ask.
    window->push_undo_snapshot("New Layer");
    window->document().add_pixel_layer("Layer 2", PixelBuffer(16, 16, PixelFormat::rgba8()));
    QStringList file_dialogs;
    // Should Save open a file dialog after all, this timer refuses it and notes its name. The test
    // then fails with that name instead of waiting for a user.
    QTimer refuse_file_dialogs;
    refuse_file_dialogs.setInterval(5);
    QObject::connect(&refuse_file_dialogs, &QTimer::timeout, [&file_dialogs] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            file_dialogs << dialog->objectName();
            dialog->reject();
        }
    });
    refuse_file_dialogs.start();
    QAction* save = file_menu_entry("fileSaveAction");
    // The action is taken from the menu and not called as a method, so the way the menu is wired
    // up is tested as well.
    ASSERT_NE(save, nullptr);
    {
        BoxAnswerer boxes({{"flattenLayersMessageBox", QMessageBox::Save}});
        save->trigger();
        EXPECT_EQ(boxes.seen, QStringList{"flattenLayersMessageBox"});
        EXPECT_EQ(boxes.texts.value(0),
            "This file format cannot store layers. Continue saving and flatten the linked file?");
    }
    EXPECT_TRUE(file_dialogs.isEmpty()) << file_dialogs.join(", ").toStdString();
    // The linked file on disk held a 6 by 4 green picture, while the session's document is 16 by
    // 16, so a real write has to change the bytes.
    EXPECT_NE(bytes_of(linked), before);
    EXPECT_EQ(window->session().path, linked);
    EXPECT_EQ(tab_text(), "linked.png");
    window->close_active_document();
}

TEST_F(FileCommands, TheCanvasLooksForLinkedFilesBesideTheDocumentsFileWhereverItIsSaved)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // Kept over the saves below: the same canvas has to follow its document's file from one folder
    // to the next.
    CanvasWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->document_folder().isEmpty()) << "a document never saved has no folder";
    ASSERT_TRUE(window->save_document_to_path(first.filePath("picture.psd"), std::nullopt, false));
    EXPECT_EQ(canvas->document_folder(), QFileInfo(first.path()).absoluteFilePath());
    ASSERT_TRUE(window->save_document_to_path(second.filePath("moved.psd"), std::nullopt, false));
    EXPECT_EQ(canvas->document_folder(), QFileInfo(second.path()).absoluteFilePath());
    // The first tab has moved on to moved.psd, so no tab holds picture.psd any more. It opens anew
    // with a canvas of its own instead of bringing the old tab forward.
    ASSERT_TRUE(window->open_document_path(first.filePath("picture.psd")));
    EXPECT_NE(window->active_canvas(), canvas);
    EXPECT_EQ(window->active_canvas()->document_folder(), QFileInfo(first.path()).absoluteFilePath());
    // Opening the other file must not change the folder of a canvas that is no longer in front.
    EXPECT_EQ(canvas->document_folder(), QFileInfo(second.path()).absoluteFilePath());
}

TEST_F(FileCommands, AnOpacityEditStillWaitingOnItsTimerIsInTheSavedFile)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("pending.psd");
    Document const& document = window->document();
    ASSERT_TRUE(document.active_layer_id().has_value());
    std::uint64_t const active = *document.active_layer_id();
    // The active layer is found by its id and remembered by its position, as the position is what
    // is used to find it again in the file that is read back.
    std::size_t index = 0;
    while (index < document.layers().size() && document.layers()[index].id() != active) {
        ++index;
    }
    ASSERT_LT(index, document.layers().size());
    // No event loop runs between the edit and the save, so only finishing
    // the edit first can put 40% into the file.
    window->set_active_layer_opacity(40);
    ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false));
    EXPECT_NEAR(document.layers()[index].opacity(), 0.40f, 1e-6);
    // Closed first: a file already open is brought forward, not read again.
    ASSERT_TRUE(window->close_active_document());
    ASSERT_TRUE(window->open_document_path(path));
    ASSERT_GT(window->document().layers().size(), index);
    // Photoshop files keep layer opacity in one byte: 0.40 * 255 is 102, and 102 / 255 gives 0.40
    // again. One step of 1/255 is allowed for rounding.
    EXPECT_NEAR(window->document().layers()[index].opacity(), 0.40f, 1.0f / 255.0f);
}

TEST_F(FileCommands, AsepriteWarnsForChannelsThenFill)
{
    QTemporaryDir folder;
    window->document().channels().push_back(
        DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, PixelBuffer(16, 16, PixelFormat::gray8())));
    window->document().layers()[0].set_fill_opacity(0.5f);
    // The two questions come one after the other. Save on the first moves on to the second, and
    // Cancel there stops the whole save, so the first answer alone must not have written anything.
    BoxAnswerer boxes({{"discardSavedChannelsMessageBox", QMessageBox::Save},
        {"discardFillOpacityMessageBox", QMessageBox::Cancel}});
    EXPECT_FALSE(window->save_document_to_path(folder.filePath("art.aseprite"), std::nullopt, false));
    EXPECT_EQ(boxes.seen, (QStringList{"discardSavedChannelsMessageBox", "discardFillOpacityMessageBox"}));
    EXPECT_FALSE(QFile::exists(folder.filePath("art.aseprite")));
}

// What an Aseprite file cannot keep is named before anything is written;
// a mask goes into the pixels, so the saved file looks as the layer did.
TEST_F(FileCommands, AsepriteNamesWhatItCannotKeepAndAppliesMasks)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("sprite.aseprite");
    Document& document = window->document();
    Layer& masked = document.layers().back();
    LayerMask mask;
    // The mask covers the whole layer with 0, and its default of 0 hides what lies outside it, so
    // once applied no pixel of the layer may be visible.
    mask.bounds = Rect{0, 0, 16, 16};
    mask.pixels = PixelBuffer(16, 16, PixelFormat::gray8());
    mask.pixels.clear(0);
    mask.default_color = 0;
    masked.set_mask(mask);
    // The id is taken before add_layer, which may move the layers in memory; after that the
    // reference `masked` should not be used, and the loop below finds the layer by this id.
    std::uint64_t const masked_id = masked.id();
    document.add_layer(Layer(document.allocate_layer_id(), "Levels", LayerKind::adjustment));

    {
        BoxAnswerer cancel({{"discardAsepriteFeaturesMessageBox", QMessageBox::Cancel}});
        EXPECT_FALSE(window->save_document_to_path(path, std::nullopt, false));
        EXPECT_EQ(cancel.seen, QStringList{"discardAsepriteFeaturesMessageBox"});
        ASSERT_EQ(cancel.texts.size(), 1);
        // The mask is applied, so what it hid is gone: that is named too.
        for (char const* named : {"adjustment layers", "layer masks (applied"}) {
            EXPECT_TRUE(cancel.texts.front().contains(QString::fromLatin1(named))) << cancel.texts.front().toStdString();
        }
        // The block ends here, so that the Cancel answerer is gone before the one with Save
        // begins.
        EXPECT_FALSE(QFile::exists(path));
    }

    BoxAnswerer save({{"discardAsepriteFeaturesMessageBox", QMessageBox::Save}});
    ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false));
    EXPECT_EQ(save.seen, QStringList{"discardAsepriteFeaturesMessageBox"});
    // The file lacks the adjustment layer: closing must still ask.
    EXPECT_TRUE(window->session_is_modified(window->session()));
    std::size_t index = 0;
    // Needs no bound, because the layer with this id is still in the document. The file that was
    // read back may hold fewer layers, so its count is checked before it is indexed.
    while (document.layers()[index].id() != masked_id) {
        ++index;
    }
    Document const back = aseprite::DocumentIo::read_file(path.toStdString(), nullptr);
    ASSERT_GT(back.layers().size(), index);
    PixelBuffer const& pixels = back.layers()[index].pixels();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            ASSERT_EQ(pixels.pixel(x, y)[3], 0) << x << "," << y; // what the mask hid stays hidden
        }
    }
}

TEST_F(FileCommands, ASecondSaveToTheSameJpegReusesItsOptions)
{
    QTemporaryDir folder;
    // A picture with one layer, so that saving it as a JPEG raises no question about flattening.
    ASSERT_TRUE(window->open_document_path(save_picture(folder, "flat.png")));
    QString const path = folder.filePath("photo.jpg");
    ImageSaveOptions low;
    low.jpeg_quality = 5;
    BoxAnswerer boxes;
    ASSERT_TRUE(window->save_document_to_path(path, low, false)) << boxes.seen.join(",").toStdString();
    qint64 const small = QFileInfo(path).size();
    // No options are passed this time, so the quality of 5 has to come from the session, which
    // kept it from the first save. Equal file sizes show that it was used.
    ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, false));
    EXPECT_EQ(QFileInfo(path).size(), small);
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_EQ(window->session().title, "photo.jpg");
    ASSERT_TRUE(window->session().save_options.has_value());
    EXPECT_EQ(window->session().save_options->jpeg_quality, 5);
}

TEST_F(FileCommands, RecentFilesForgetAVanishedFile)
{
    QTemporaryDir folder;
    // The "&" also checks that the list keeps the plain path and not the doubled form that menus
    // show.
    QString const path = save_picture(folder, "gone & back.png");
    window->add_recent_file(path);
    EXPECT_EQ(window->recent_files().first(), path);
    QFile::remove(path);
    window->open_recent_document(path);
    EXPECT_FALSE(window->recent_files().contains(path));
    EXPECT_EQ(status(), "Recent file is missing");
}

// Two tabs of one file would let the later save overwrite the other's work:
// every road to a file already open brings its tab forward, unread, with the
// edits it holds, whatever spelling of the path it comes by.
TEST_F(FileCommands, AFileAlreadyOpenBringsItsTabForwardInsteadOfASecondCopy)
{
    QTemporaryDir folder;
    QString const path = save_picture(folder, "once.png");
    // A second name for the same file, so a comparison of path texts would take it for another
    // one.
    ASSERT_TRUE(QFile::link(path, folder.filePath("link.png")));
    ASSERT_TRUE(window->open_document_path(path));
    std::int64_t const opened_id = window->session().id;
    window->push_undo_snapshot("Fill");
    // Counted with the file open; at the end there must be at least as many sessions, so no road
    // closed a tab.
    std::size_t const sessions = window->sessions().size();

    struct Road {
        char const* name;
        std::function<void()> open;
    };
    QString const dotted = folder.path() + "/./once.png";
    std::vector<Road> const roads{
        {"open_document_path", [&] { EXPECT_TRUE(window->open_document_path(dotted)); }},
        {"Open Recent", [&] { window->open_recent_document(path); }},
        {"command line, relative and through a link",
            [&] {
                // The current directory belongs to the whole process, so it is put back as soon as
                // the relative names have been opened. Both names given here lead to the one file
                // and so to its one tab.
                QString const before = QDir::currentPath();
                QDir::setCurrent(folder.path());
                window->file_commands().open_command_line_files({"once.png", "link.png"});
                QDir::setCurrent(before);
            }},
    };
    for (Road const& road : roads) {
        // Each road starts with another document in front; otherwise the tab could not be seen to
        // come forward, and a road that did nothing would pass.
        window->reset_document(16, 16, Qt::white, "Another", 72);
        ASSERT_NE(window->session().id, opened_id);
        std::size_t const with_other = window->sessions().size();
        road.open();
        EXPECT_EQ(window->sessions().size(), with_other) << road.name;
        EXPECT_EQ(window->session().id, opened_id) << road.name;
        // Reading the file again would have emptied the undo stack; the one step from "Fill" shows
        // that the tab was left as it was.
        EXPECT_EQ(window->session().undo_stack.size(), 1u) << road.name << ": the edits are kept";
        EXPECT_EQ(status(), "once.png is already open") << road.name;
    }
    EXPECT_GE(window->sessions().size(), sessions);
}

// Another program writes a file that a tab holds: opening the file again
// shows the new picture, or asks first when the tab has changes, whichever
// road the open comes by.
TEST_F(FileCommands, AFileChangedOnDiskIsReadAgainOrAskedAbout)
{
    struct Case {
        char const* name;
        bool edited;
        QMessageBox::StandardButton answer; // Yes: Reload, No: Keep
        bool from_recent;
        bool reads_again;
    };
    // An unchanged tab is read again with no question, hence NoButton. A changed one asks: Yes
    // reads the file and drops the edits, No keeps them. The two roads are spread over both kinds
    // of tab.
    std::vector<Case> const cases{
        {"unchanged tab, File > Open", false, QMessageBox::NoButton, false, true},
        {"unchanged tab, Open Recent", false, QMessageBox::NoButton, true, true},
        {"changed tab, Reload", true, QMessageBox::Yes, false, true},
        {"changed tab, Keep", true, QMessageBox::No, true, false},
    };
    for (Case const& test : cases) {
        QTemporaryDir folder;
        QString const path = save_picture(folder, "art.png");
        ASSERT_TRUE(window->open_document_path(path)) << test.name;
        std::int64_t const id = window->session().id;
        if (test.edited) {
            window->push_undo_snapshot("Fill");
        }
        // The other program's picture is 9 by 7 and the opened one 6 by 4, so the width of the
        // document tells which of the two the tab holds.
        QImage other(9, 7, QImage::Format_RGBA8888);
        other.fill(QColor(200, 10, 90));
        // Written after the open, so that the file differs from what the tab has read.
        ASSERT_TRUE(other.save(path));
        window->reset_document(16, 16, Qt::white, "Another", 72);
        // Counted after reset_document, which puts another document in front, so that the check
        // below sees just what the open itself adds.
        std::size_t const sessions = window->sessions().size();

        {
            BoxAnswerer boxes({{"reloadChangedFileMessageBox", test.answer}});
            if (test.from_recent) {
                window->open_recent_document(path);
            } else {
                EXPECT_TRUE(window->open_document_path(path)) << test.name;
            }
            EXPECT_EQ(boxes.seen, test.edited ? QStringList{"reloadChangedFileMessageBox"} : QStringList{})
                << test.name;
            if (test.edited) {
                EXPECT_TRUE(boxes.texts.value(0).contains("art.png")) << test.name;
            }
        }
        EXPECT_EQ(window->sessions().size(), sessions) << test.name << ": no second tab";
        ASSERT_EQ(window->session().id, id) << test.name;
        EXPECT_EQ(window->document().width(), test.reads_again ? 9 : 6) << test.name;
        // A tab that was read again equals its file and is unmodified with an empty undo stack; a
        // kept one still has its "Fill" step and counts as changed.
        EXPECT_EQ(window->session_is_modified(window->session()), !test.reads_again) << test.name;
        EXPECT_EQ(window->session().undo_stack.empty(), test.reads_again) << test.name;

        // Opened once more with nothing new on disk, the tab only comes forward.
        window->reset_document(16, 16, Qt::white, "Another", 72);
        BoxAnswerer again(
            {{"reloadChangedFileMessageBox", QMessageBox::No}, {"saveChangesMessageBox", QMessageBox::No}});
        EXPECT_TRUE(window->open_document_path(path));
        EXPECT_EQ(window->session().id, id) << test.name;
        // Keep does not settle the matter: the tab still differs from the file, so the next open
        // asks again. A tab that was read again matches the disk and raises no box.
        EXPECT_EQ(again.seen.isEmpty(), test.reads_again) << test.name << ": a kept tab still differs from its file";
        // Clears what the reopening recorded. The answerer stays alive for the close, where the
        // kept tab asks whether to save its changes and gets No.
        again.seen.clear();
        window->close_active_document();
    }
}

// Ctrl+S of a tab whose file another program wrote since asks before it
// writes over that file; once the tab saved, its next save asks nothing.
TEST_F(FileCommands, SaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    QTemporaryDir folder;
    QString const path = save_picture(folder, "shared.png");
    ASSERT_TRUE(window->open_document_path(path));
    // Gives the tab a change of its own, so that the save has something to write when the file on
    // disk is no longer the one it read.
    window->push_undo_snapshot("Fill");
    QImage other(9, 7, QImage::Format_RGBA8888);
    other.fill(QColor(200, 10, 90));
    ASSERT_TRUE(other.save(path));
    // The other program's bytes, for comparison after the refused save.
    QByteArray const theirs = bytes_of(path);

    {
        BoxAnswerer cancel({{"overwriteChangedFileMessageBox", QMessageBox::No}});
        EXPECT_FALSE(window->save_document());
        EXPECT_EQ(cancel.seen, QStringList{"overwriteChangedFileMessageBox"});
        EXPECT_TRUE(cancel.texts.value(0).contains("shared.png"));
        EXPECT_EQ(bytes_of(path), theirs) << "the other program's picture stays";
        EXPECT_TRUE(window->session_is_modified(window->session()));
    }
    {
        BoxAnswerer overwrite({{"overwriteChangedFileMessageBox", QMessageBox::Yes}});
        EXPECT_TRUE(window->save_document());
        EXPECT_EQ(overwrite.seen, QStringList{"overwriteChangedFileMessageBox"});
        // The tab's 6 by 4 picture has replaced the 9 by 7 one, so Yes really did overwrite the
        // file.
        EXPECT_EQ(QImage(path).size(), QSize(6, 4));
    }
    BoxAnswerer none;
    // With a change to save and the file untouched since the last save, no question may come: the
    // save has to update what the session knows of the file, or its own write would look like
    // another program's.
    window->push_undo_snapshot("Fill");
    EXPECT_TRUE(window->save_document());
    EXPECT_TRUE(none.seen.isEmpty()) << none.seen.join(",").toStdString();
    window->close_active_document();
}

// A save onto the file another tab holds asks first; the other tab then
// closes, or keeps its changes without the file, so two tabs never claim
// one file.
TEST_F(FileCommands, SavingOntoTheFileOfAnotherTabAsksAndThatTabGivesItUp)
{
    // Two rounds: in the first the other tab has no changes and closes, in the second it has some
    // and must stay open.
    for (bool const other_edited : {false, true}) {
        QTemporaryDir folder;
        QString const path = save_picture(folder, "target.png");
        ASSERT_TRUE(window->open_document_path(path));
        std::int64_t const other_id = window->session().id;
        if (other_edited) {
            window->push_undo_snapshot("Fill");
        }
        QImage picture(12, 10, QImage::Format_RGBA8888);
        picture.fill(QColor(30, 60, 200));
        // A 12 by 10 picture, so that its size tells it from the 6 by 4 one already in target.png.
        ASSERT_TRUE(picture.save(folder.filePath("source.png")));
        ASSERT_TRUE(window->open_document_path(folder.filePath("source.png")));
        std::int64_t const saving_id = window->session().id;
        QByteArray const before = bytes_of(path);
        {
            BoxAnswerer cancel({{"saveOverOpenTabMessageBox", QMessageBox::No}});
            // `true` does not make this a mere copy: the document has one layer, so nothing is
            // lost, and after Yes the session takes the path as its own.
            EXPECT_FALSE(window->save_document_to_path(path, std::nullopt, true));
            EXPECT_EQ(cancel.seen, QStringList{"saveOverOpenTabMessageBox"});
            EXPECT_TRUE(cancel.texts.value(0).contains("target.png"));
            EXPECT_EQ(bytes_of(path), before);
        }
        {
            BoxAnswerer save({{"saveOverOpenTabMessageBox", QMessageBox::Yes}});
            ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, true)) << save.seen.join(",").toStdString();
            EXPECT_EQ(save.seen, QStringList{"saveOverOpenTabMessageBox"});
        }
        EXPECT_EQ(QImage(path).size(), QSize(12, 10));
        EXPECT_EQ(window->session().id, saving_id);
        EXPECT_EQ(window->session().path, path);
        // Looked up again by id, because the save may have closed that session; a pointer kept
        // from before could point at freed memory.
        DocumentSession* other = window->session_with_id(other_id);
        if (other_edited) {
            ASSERT_NE(other, nullptr) << "its changes stay open";
            // Without its path the tab can no longer save over the file by accident, and it still
            // counts as changed, so closing it asks.
            EXPECT_TRUE(other->path.isEmpty());
            EXPECT_TRUE(window->session_is_modified(*other));
            BoxAnswerer discard({{"saveChangesMessageBox", QMessageBox::No}});
            window->close_document_session(*other);
        } else {
            EXPECT_EQ(other, nullptr) << "the unchanged tab closes";
        }
        // Closes the saving tab as well, so that the next round starts without a tab on this file.
        window->close_active_document();
    }
}

TEST_F(FileCommands, DropsOpenByContentAndRefuseFolders)
{
    QTemporaryDir folder;
    // PNG bytes under .dat: the drop has to look at the content, as the name gives no hint.
    QString const hidden_png = save_picture(folder, "picture.dat", "PNG");
    QMimeData refused;
    refused.setUrls({QUrl::fromLocalFile(folder.path())});
    QDropEvent refused_drop(QPointF(5, 5), Qt::CopyAction, &refused, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(window->open_dropped_files(&refused_drop));
    EXPECT_EQ(status(), "Drop a supported image or Photoshop document");

    QMimeData accepted;
    accepted.setUrls({QUrl::fromLocalFile(hidden_png)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &accepted, Qt::LeftButton, Qt::NoModifier);
    std::size_t const before = window->sessions().size();
    EXPECT_TRUE(window->open_dropped_files(&drop));
    // Copy is chosen although a move is offered too: a move would let the source delete its file
    // after the drop.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // The opens start right after the drop event.
    for (int i = 0; i < 500 && window->sessions().size() == before; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(window->sessions().size(), before + 1);
    EXPECT_EQ(window->session().title, "picture.dat");
}

// The toolkit offers no public way to start a drag through the window
// system, so the drag goes to the widget under the pointer, the canvas, and
// finds its way up to the document area as the platform's drag would.
TEST_F(FileCommands, AFileDroppedOnTheCanvasOpens)
{
    QTemporaryDir folder;
    QString const png = save_picture(folder, "dropped.png");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(png)});
    CanvasWidget* canvas = window->active_canvas();
    QPointF const at = QRectF(canvas->rect()).center();
    // The enter event has to come first: Qt gives the drop to the widget that accepted the enter,
    // and without one the drop would reach nobody.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    EXPECT_TRUE(enter.isAccepted());
    std::size_t const before = window->sessions().size();
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The open is put off until after the drop event, so the session does not exist yet when
    // sendEvent returns.
    for (int i = 0; i < 500 && window->sessions().size() == before; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(window->sessions().size(), before + 1);
    EXPECT_EQ(window->session().title, "dropped.png");
}

TEST_F(FileCommands, AFakeScannerFileOpensAsAnUnsavedScan)
{
    QTemporaryDir folder;
    QString const path = save_picture(folder, "scan.png");
    // The variable stands in for a scanner. It is removed right after the import, so that it does
    // not reach later tests in the same process.
    qputenv("VELMOR_FAKE_SCANNER_FILE", path.toUtf8());
    window->import_from_scanner();
    qunsetenv("VELMOR_FAKE_SCANNER_FILE");
    EXPECT_EQ(window->session().title, "Scanned Image");
    // The scan has a title but no path and is marked unsaved, so saving it asks for a name and
    // cannot overwrite the file it was read from, which is still there.
    EXPECT_TRUE(window->session().path.isEmpty());
    EXPECT_EQ(tab_text(), "Scanned Image*");
    EXPECT_EQ(window->history_list()->item(0)->text(), "Import from scanner");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FileCommands, TheUpdateLinkOpensOnlyForTheWeb)
{
    window->statusBar()->showMessage("before");
    UpdateInfo info{"linux", "0.30", QUrl("file:///usr/bin/true")};
    // Queued before the box exists and run by the box's own event loop, so answer() has to be
    // called before show_update_available, which waits for the click. The button is found by its
    // text.
    auto answer = [](char const* button) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), "updateAvailableMessageBox");
            EXPECT_TRUE(box->text().startsWith("Velmor 0.30 is available. You are using version 0.20."));
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text() == button) {
                    candidate->click();
                }
            }
        });
    };
    answer("Not Now");
    window->show_update_available(info);
    // "Not Now" leaves the status bar alone, which is why a known message was put there first.
    EXPECT_EQ(status(), "before");
    answer("Download");
    window->show_update_available(info);
    // The link is a file: address, so Download must refuse it with this message instead of
    // starting what it points to.
    EXPECT_EQ(status(), "Could not open the download link");
}

TEST_F(FileCommands, RecentMenusListEntriesAndRangesInTheFileMenu)
{
    // The test makes a menu of its own with the object name the window looks for, so that its
    // entries can be counted without the File menu around it.
    auto* files = new QMenu("Open Recent File", window);
    files->setObjectName("fileOpenRecentMenu");
    window->rebuild_recent_files_menu();
    // Empties the list of what earlier tests added, through the menu's own Clear entry, so that
    // the numbers below start from nothing.
    if (QAction* clear = files->findChild<QAction*>("fileClearRecentAction")) {
        clear->trigger();
        QCoreApplication::processEvents();
    }
    // Two more than the 50 entries that stand directly in the menu. The newest, 52, becomes entry
    // 1, and places 51 and 52 go to a submenu.
    for (int i = 1; i <= 52; ++i) {
        window->add_recent_file(QStringLiteral("/nowhere/%1 & co.png").arg(i));
    }
    QList<QAction*> const actions = files->actions();
    ASSERT_GE(actions.size(), 53);
    // The first "&" marks the digit as a mnemonic, and the one in the file name is doubled so that
    // it shows as itself.
    EXPECT_EQ(actions.first()->text(), "&1 /nowhere/52 && co.png");
    QMenu* range = files->findChild<QMenu*>("fileOpenRecentRangeMenu51");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->title(), "Recent Files 51-52");
    EXPECT_TRUE(range->property("velmor.recentFilesMenu").toBool());
    EXPECT_TRUE(files->property("velmor.recentFilesMenu").toBool());
    // An entry's context menu copies its path without opening it.
    std::size_t const sessions = window->sessions().size();
    files->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    // Queued first, because the context menu holds up show_recent_file_context_menu until it
    // closes. The callback runs inside that wait, copies the path and closes the menu.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), "recentFileContextMenu");
        popup->findChild<QAction*>("recentFileCopyPathAction")->activate(QAction::Trigger);
        popup->close();
    });
    window->show_recent_file_context_menu(files, files->actionGeometry(actions.first()).center());
    QCoreApplication::processEvents();
    // The clipboard gets the plain path, with a single "&", and not the text of the menu entry.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/nowhere/52 & co.png");
    EXPECT_EQ(status(), "File path copied");
    EXPECT_EQ(window->sessions().size(), sessions);
    files->close();

    files->findChild<QAction*>("fileClearRecentAction")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->recent_files().isEmpty());
    EXPECT_FALSE(files->isEnabled());
    // Removed so that the next test, which looks for a menu by this name, finds the File menu's
    // own.
    delete files;
}

// The File menu's own Open Recent File menu, used with the mouse: a
// right-click on an entry offers its context menu and opens nothing; a click
// on an entry whose file has gone drops it with a message.
TEST_F(FileCommands, RecentEntriesAnswerTheMouseInTheFileMenu)
{
    QTemporaryDir folder;
    QString const kept = save_picture(folder, "kept.png");
    QString const gone = save_picture(folder, "gone.png");
    // `gone` is added after `kept` and while it still exists, then deleted, so the list has one
    // good entry and one whose file is missing.
    window->add_recent_file(kept);
    window->add_recent_file(gone);
    QFile::remove(gone);
    auto* recent = window->findChild<QMenu*>("fileOpenRecentMenu");
    ASSERT_NE(recent, nullptr);
    recent->popup(window->mapToGlobal(QPoint(40, 40)));
    // The clicks go to the menu's native window, so it has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    // Gives the middle of the entry in the menu's own coordinates, the ones mouseClick expects. It
    // is worked out anew for each click, as the entries move when the list changes.
    auto entry_at = [recent](QString const& path) {
        for (QAction* action : recent->actions()) {
            if (action->data().toString() == path) {
                return recent->actionGeometry(action).center();
            }
        }
        ADD_FAILURE() << "no entry for " << path.toStdString();
        return QPoint();
    };

    std::size_t const sessions = window->sessions().size();
    QGuiApplication::clipboard()->clear();
    // Set inside the callback at its end, so the check below also fails when no context menu came
    // up or its copy entry was missing.
    bool offered = false;
    QTimer::singleShot(0, [&offered] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), "recentFileContextMenu");
        QAction* copy = popup->findChild<QAction*>("recentFileCopyPathAction");
        ASSERT_NE(copy, nullptr);
        offered = true;
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(copy).center());
    });
    QTest::mouseClick(recent->windowHandle(), Qt::RightButton, {}, entry_at(kept));
    QCoreApplication::processEvents();
    EXPECT_TRUE(offered);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(kept));
    EXPECT_EQ(status(), "File path copied");
    EXPECT_EQ(window->sessions().size(), sessions) << "the right-click opened the entry";

    // Shown again for the second click, whether or not the context menu took it down.
    recent->popup(window->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    QTest::mouseClick(recent->windowHandle(), Qt::LeftButton, {}, entry_at(gone));
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), "Recent file is missing");
    // Expects `kept` and nothing else, so the list must be empty when the test starts: the test
    // before clears it, and on its own it starts from the settings cleared for the suite.
    EXPECT_EQ(window->recent_files(), QStringList{kept});
    EXPECT_EQ(window->sessions().size(), sessions);
    recent->close();
}

TEST_F(FileCommands, OneTilePreviewFollowsItsAction)
{
    // The View menu's entry, as the menu bar offers it.
    QAction* action = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* entry : top->menu() != nullptr ? top->menu()->actions() : QList<QAction*>()) {
            if (entry->objectName() == "viewTilePreviewAction") {
                action = entry;
            }
        }
    }
    ASSERT_NE(action, nullptr);
    ASSERT_FALSE(action->isChecked());
    action->trigger();
    QWidget* first = window->tile_preview_window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Asking for the preview while it is open must give the same window; the two checks after this
    // look at both the pointer and the number of such windows.
    window->set_tile_preview_visible(true, action);
    EXPECT_EQ(window->tile_preview_window(), first);
    EXPECT_EQ(window->findChildren<TilePreviewWindow*>().size(), 1);
    EXPECT_FALSE(first->findChild<TileViewWidget*>("tilePreviewView")->image().isNull());
    first->close();
    // The closed window is deleted later, by a posted event. Sending those events by hand makes
    // the deletion happen now, so that the window's pointer can be seen to go back to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(window->tile_preview_window(), nullptr);

    // Here the action itself closes the preview, on its second trigger, with the same result as
    // closing the window: unchecked and no window left.
    action->trigger();
    ASSERT_NE(window->tile_preview_window(), nullptr);
    action->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(window->tile_preview_window(), nullptr);
}

// Quitting with the preview open closes it first, so the size it was given
// is the one it comes back with.
TEST(TilePreviewAtQuit, ClosingTheWindowStoresThePreviewsSize)
{
    test::test_application();
    test::clear_test_settings();
    QSize resized;
    {
        // A window of its own, since the test has to close it; the one shared by the suite must
        // stay open.
        MainWindow quitting;
        quitting.show();
        quitting.set_tile_preview_visible(true, nullptr);
        QWidget* preview = quitting.tile_preview_window();
        ASSERT_NE(preview, nullptr);
        // An uneven change from the size it opened with, so that a stored default could not pass
        // for the new size.
        resized = preview->size() + QSize(37, 23);
        preview->resize(resized);
        EXPECT_TRUE(quitting.close());
    }
    // Read after the block, when the window is closed and destroyed, so everything it stores on
    // the way out is in the settings.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    EXPECT_EQ(settings.value("ui/tilePreviewWindowSize").toSize(), resized);
}

// Answers the next file dialog with a name in its folder, keeping the
// initial selection and filter it was shown with.
struct FileDialogAnswer {
    QString object_name;
    QString initial;
    QString filter;
    // Answers one dialog. Make it just before the call that opens the dialog and keep it until
    // that call returns: the callback writes into this object. An empty name cancels the dialog.
    explicit FileDialogAnswer(QString const& name)
    {
        QTimer::singleShot(0, [this, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            object_name = dialog->objectName();
            // Read before selectFile, which would replace the suggested name with the answer.
            initial = dialog->selectedFiles().value(0);
            filter = dialog->selectedNameFilter();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(name);
            // accept() is protected in QFileDialog but is still a slot, so it is called by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }
};

TEST_F(FileCommands, SaveAsSuggestsAPhotoshopNameForLayersAndAdoptsTheFile)
{
    QTemporaryDir folder;
    // The dialog starts in this folder, so its suggestion does not depend on where an earlier test
    // saved.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("lastSaveDirectory", folder.path());
    window->session().title = "Layers 2.1";
    FileDialogAnswer answer(folder.filePath("kept"));
    // The session has no path yet, so a plain Save goes through the Save As dialog.
    ASSERT_TRUE(window->save_document());
    EXPECT_EQ(answer.object_name, "saveAsFileDialog");
    // The ".1" of "Layers 2.1" is part of the name and not an extension, so ".psd" is added after
    // it. The answer "kept" has no extension either and becomes kept.psd.
    EXPECT_EQ(QFileInfo(answer.initial).fileName(), "Layers 2.1.psd");
    EXPECT_EQ(answer.filter, "Photoshop Document (*.psd *.psb)");
    EXPECT_EQ(window->session().path, folder.filePath("kept.psd"));
    EXPECT_EQ(tab_text(), "kept.psd");
    EXPECT_EQ(window->recent_files().first(), folder.filePath("kept.psd"));
}

TEST_F(FileCommands, ExportFlatImageLeavesTheSessionUntouched)
{
    QTemporaryDir folder;
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("lastSaveDirectory", folder.path());
    // Here the extension is a known one and is replaced: "scan.jpg" is suggested as "scan.png".
    window->session().title = "scan.jpg";
    window->push_undo_snapshot("Fill");
    window->document().layers()[0].pixels().pixel(0, 0)[0] = 3;
    QString const before = tab_text();
    FileDialogAnswer answer(folder.filePath("flat.psb"));
    window->export_flat_image();
    EXPECT_EQ(answer.object_name, "exportFlatImageFileDialog");
    EXPECT_EQ(QFileInfo(answer.initial).fileName(), "scan.png");
    QByteArray const bytes = bytes_of(folder.filePath("flat.psb"));
    ASSERT_GE(bytes.size(), 6);
    EXPECT_EQ(bytes[5], 2) << "a .psb name gets a version-2 file";
    EXPECT_EQ(status(), "Exported " + folder.filePath("flat.psb"));
    EXPECT_EQ(window->history_list()->item(0)->text(), "Export flat image");
    // The tab still has its "*" and the session no path: an export does not count as a save of the
    // document.
    EXPECT_EQ(tab_text(), before);
    EXPECT_TRUE(window->session().path.isEmpty());
}

TEST_F(FileCommands, AFlatExportOverTheSessionsOwnFileLeavesItUnsaved)
{
    QTemporaryDir folder;
    QString const path = save_picture(folder, "own.png");
    ASSERT_TRUE(window->open_document_path(path));
    ASSERT_EQ(tab_text(), "own.png");
    // Picks the session's own file, which exists, so the dialog will ask whether to replace it.
    FileDialogAnswer answer(path);
    // Then the file dialog's question whether to replace the file, and the
    // options dialog, which asks for the export scale alone.
    QTimer options;
    options.setInterval(5);
    QObject::connect(&options, &QTimer::timeout, [] {
        // A message box is a QDialog too, so it is tried first. The timer repeats because two
        // windows follow each other: the replace question, then the scale options.
        if (auto* replace = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            replace->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->objectName() == "exportScaleOptionsDialog") {
            auto* scale = dialog->findChild<QComboBox*>("exportScaleCombo");
            // The entry is chosen by its value 2 and not by its position, so the order of the list
            // does not matter. The 6 pixel picture comes out 12 wide.
            scale->setCurrentIndex(scale->findData(2));
            dialog->accept();
        }
    });
    options.start();
    window->export_flat_image();
    EXPECT_EQ(QImage(path).width(), 12) << "written at twice the size";
    // The file now holds the enlarged picture and no longer the document, so the tab has to say
    // that the document is unsaved.
    EXPECT_EQ(tab_text(), "own.png*");
}

// Taking up an indexed file's palette comes before the open reports itself:
// the status bar ends on the file's first import note, not on the palette.
TEST_F(FileCommands, AnAdoptedPaletteLeavesTheImportNoteInTheStatusBar)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    settings.setValue("imports/adoptIndexedPalette", "always");
    ASSERT_TRUE(window->open_document_path(QStringLiteral(VELMOR_FIXTURES_DIR "/images/aseprite/indexed.aseprite")));
    settings.remove("imports/adoptIndexedPalette");
    // The palette was really taken up, so the status checked next has had the chance to be
    // overwritten by it.
    EXPECT_TRUE(window->document().palette_editing().has_value());
    EXPECT_EQ(status(),
        "Opened indexed.aseprite. Imported the first frame only (4 frames in the file); animation import is not "
        "supported yet");
}

TEST_F(FileCommands, ImportNotesBoxAndEditLockFollowTheirSettings)
{
    QString const gif = QStringLiteral(VELMOR_FIXTURES_DIR "/images/gif/anim/dispose_none.gif");
    // With this setting on, the notes come in a box as well; it is removed below so that other
    // opens in the suite are not stopped by one.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("imports/showPsdWarningsAndInfo", true);
    {
        BoxAnswerer boxes;
        ASSERT_TRUE(open_as_rgb(gif));
        ASSERT_EQ(boxes.seen, QStringList{"importNoticesMessageBox"});
        EXPECT_EQ(boxes.texts.first(),
            "dispose_none.gif opened with notes:\n\n• Animated image: imported the first frame only (5 frames in the "
            "file)");
    }
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").remove("imports/showPsdWarningsAndInfo");

    std::size_t const before = window->sessions().size();
    // Every begin needs its end, because the window is shared; a lock left behind would refuse the
    // opens of the tests that follow.
    window->begin_preview_dialog_edit_lock();
    EXPECT_FALSE(window->open_document_path(gif));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(gif)});
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(window->accept_open_file_drag(&enter));
    window->end_preview_dialog_edit_lock();
    EXPECT_EQ(window->sessions().size(), before);

    // A drag that offers only a move keeps the move.
    QDragEnterEvent move_only(QPoint(4, 4), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The same kind of drag is taken once the lock has ended. Copy is not among its actions, so
    // the proposed move stays.
    EXPECT_TRUE(window->accept_open_file_drag(&move_only));
    EXPECT_EQ(move_only.dropAction(), Qt::MoveAction);
    EXPECT_TRUE(move_only.isAccepted());
}

// The picture a saved file stores beside its layers, with its transparency.
psd::MergedComposite saved_file_picture(QString const& path)
{
    psd::MergedComposite picture;
    psd::ReadOptions options;
    // The reader fills the picture through this pointer, so `picture` has to live until read_file
    // returns. The document it reads is not needed and is dropped.
    options.stored_picture = &picture;
    psd::DocumentIo::read_file(path.toStdString(), options);
    return picture;
}

bool same_stored_picture(psd::MergedComposite const& a, psd::MergedComposite const& b)
{
    // Compares every byte of the pixels and the transparency, so two pictures that merely look
    // alike count as different.
    return std::ranges::equal(a.pixels.data(), b.pixels.data()) && a.transparency == b.transparency;
}

// Other readers show a file's stored picture, and this file holds an Invert
// layer the render does not apply: saved with no change it must keep the
// picture it had, under Save and Save As to either version; once changed it
// stores the render, and undo back to the opened state brings the file's
// own picture back.
TEST_F(FileCommands, AnUnchangedPhotoshopFileKeepsItsStoredPictureUntilItChanges)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("invert.psd");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/adjustments/invert_rgb.psd"), path));
    // A copy takes over the permissions of its source. If the fixture is read-only, the saves
    // below would otherwise have a file they may not write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    psd::MergedComposite const original = saved_file_picture(path);
    ASSERT_TRUE(window->open_document_path(path));
    ASSERT_FALSE(same_stored_picture(psd::merged_flatten_composite(window->document()), original))
        << "the render must differ from the stored picture for this test to tell them apart";

    ASSERT_TRUE(window->save_document());
    EXPECT_TRUE(same_stored_picture(saved_file_picture(path), original)) << "File > Save";
    // Each save makes the new file the session's own, so after this loop the session belongs to
    // copy.psb, and the later checks read session().path instead of `path`.
    for (char const* name : {"copy.psd", "copy.psb"}) {
        QString const copy = folder.filePath(name);
        ASSERT_TRUE(window->save_document_to_path(copy, std::nullopt, false));
        EXPECT_TRUE(same_stored_picture(saved_file_picture(copy), original)) << "Save As " << name;
    }

    // The undo step is stored before the change, so that undo() below comes back to the state in
    // which the file was opened.
    window->push_undo_snapshot("Hide");
    window->document().layers().back().set_visible(false);
    // Rendered after the change and before the save: this is what the file should now store.
    psd::MergedComposite const render = psd::merged_flatten_composite(window->document());
    ASSERT_TRUE(window->save_document());
    EXPECT_TRUE(same_stored_picture(saved_file_picture(window->session().path), render)) << "after a change";

    // The file on disk holds the render by now, so the original picture can no longer come from
    // there; the session must have kept it since the open.
    window->undo();
    ASSERT_TRUE(window->save_document());
    EXPECT_TRUE(same_stored_picture(saved_file_picture(window->session().path), original)) << "undone to the opened state";
}

} // namespace
