/*
 * Drives real main windows through opening files, debug screenshots, a second start, the
 * preferences and the view commands, and checks the results in sessions, tabs, message boxes and
 * the canvas. Each window starts with one document of its own, so the expected session counts
 * include it unless opening files at start replaced it. Message boxes and the preferences dialog
 * block their caller, so whatever answers them, a polling closer or a queued single shot, must be
 * set up before the call that opens them.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QImage>
#include <QStatusBar>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Closes every message box that opens while it lives and keeps its text.
struct MessageBoxCloser {
    // One entry per box in the order they appeared, as object name, colon, space and text.
    QStringList texts;
    // Being a member, the timer ends together with the object its handler points to, so no tick
    // can reach a dead closer.
    QTimer timer;
    MessageBoxCloser()
    {
        // The ticks keep coming while a box blocks the test, because the box runs an event loop of
        // its own.
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null for any other modal dialog, which is therefore left open and not
            // recorded.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->objectName() + ": " + box->text();
                // Once rejected, the box is no longer the active modal widget, so the next tick
                // doesn't record it twice.
                box->reject();
            }
        });
        timer.start();
    }
};

TEST(MainWindow, OpensCommandLineFilesInOrderSkippingEmptyOnes)
{
    test::test_application();
    QTemporaryDir folder;
    // The two images differ in both dimensions, so sessions in the wrong order would fail the size
    // checks below.
    QImage small(5, 3, QImage::Format_RGB32);
    small.fill(Qt::blue);
    QImage tall(2, 9, QImage::Format_ARGB32);
    tall.fill(Qt::transparent);
    ASSERT_TRUE(small.save(folder.filePath("small.png")));
    ASSERT_TRUE(tall.save(folder.filePath("tall.png")));

    MainWindow window;
    // An empty list must add no session; the count of 3 below is the first document plus the two
    // readable images.
    window.open_command_line_files({});
    MessageBoxCloser boxes;
    window.open_command_line_files(
        {folder.filePath("small.png"), QString(), folder.filePath("broken.png"), folder.filePath("tall.png")});
    ASSERT_EQ(window.sessions().size(), 3u); // the unreadable file is a message, not a session
    // Only broken.png, which was never written, gives a message; the empty name is passed over
    // silently.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith("openFailedMessageBox: "));
    EXPECT_EQ(window.sessions()[1]->document.width(), 5);
    EXPECT_EQ(window.sessions()[2]->document.height(), 9);
}

// A start of the program that names files shows only those files: the
// window's first document goes once a file opened, and stays when none did
// (the window is never empty) or when it was edited meanwhile.
TEST(MainWindow, AStartWithFilesLeavesNoEmptyFirstDocument)
{
    test::test_application();
    QTemporaryDir folder;
    QImage small(5, 3, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(folder.filePath("small.png")));
    // `opened` counts just the sessions that come from files; the first document is counted
    // through `first_stays`.
    struct Case {
        char const* name;
        QList<QString> files;
        bool edit_first;
        std::size_t opened;
        bool first_stays;
    };
    std::vector<Case> const cases{
        {"a file opens", {folder.filePath("small.png")}, false, 1, false},
        {"nothing opens", {folder.filePath("missing.png")}, false, 0, true},
        {"the first document was edited", {folder.filePath("small.png")}, true, 1, true},
    };
    for (Case const& test : cases) {
        MainWindow window;
        // The id is kept rather than a reference, since the session itself may be gone after the
        // files open.
        std::int64_t const first = window.session().id;
        if (test.edit_first) {
            // Recording an undo step is enough to make the document count as edited.
            window.push_undo_snapshot("Fill");
        }
        MessageBoxCloser boxes;
        window.file_commands().open_files_at_start(test.files);
        EXPECT_EQ(window.session_with_id(first) != nullptr, test.first_stays) << test.name;
        // For the three cases this gives 1 + 0, 0 + 1 and 1 + 1 sessions.
        EXPECT_EQ(window.sessions().size(), test.opened + (test.first_stays ? 1 : 0)) << test.name;
        EXPECT_EQ(window.document_tabs()->count(), static_cast<int>(window.sessions().size())) << test.name;
        ASSERT_TRUE(window.has_active_document()) << test.name;
        if (test.opened > 0) {
            // The opened file becomes the active document even when the edited first one stays
            // beside it.
            EXPECT_EQ(window.session().title, "small.png") << test.name;
        }
    }
}

TEST(MainWindow, OpensLayeredAndOtherFormatsThroughTheProgramsOwnReaders)
{
    test::test_application();
    MainWindow window;
    QString const fixtures = QStringLiteral(VELMOR_FIXTURES_DIR);
    window.open_command_line_files({fixtures + "/psd/2layers.psd", fixtures + "/images/tga/200x32_l_bl_raw.tga"});
    ASSERT_EQ(window.sessions().size(), 3u);
    EXPECT_EQ(window.sessions()[1]->document.layers().size(), 2u) << "a PSD opens with its layers";
    EXPECT_EQ(window.sessions()[2]->document.width(), 200);
    EXPECT_EQ(window.sessions()[2]->document.height(), 32);

    // A file the reader refuses is the reader's own sentence, not a session.
    QTemporaryDir folder;
    QFile damaged(folder.filePath("damaged.psd"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The signature is right, but the two bytes after it, a space and an "n", read as version
    // 8302, where only 1 (PSD) and 2 (PSB) exist.
    damaged.write("8BPS not really");
    // Closing flushes the bytes to disk before the window reads the file.
    damaged.close();
    MessageBoxCloser boxes;
    window.open_command_line_files({folder.filePath("damaged.psd")});
    EXPECT_EQ(window.sessions().size(), 3u);
    // With a single file the sentence stands alone; the file name is added only when several are
    // opened together.
    EXPECT_EQ(boxes.texts, QStringList{"openFailedMessageBox: Unsupported PSD/PSB version."});
}

TEST(MainWindow, AFailedFileAmongSeveralIsNamedBeforeTheReadersSentence)
{
    test::test_application();
    QTemporaryDir folder;
    // A PSD header whose image resources claim more bytes than the file has.
    QByteArray broken("8BPS\x00\x01", 6);
    broken.append(6, '\0');
    broken.append(QByteArray::fromHex("0003" "00000002" "00000002" "0008" "0003" "00000000" "7fffffff"));
    QFile file(folder.filePath("broken.psd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();
    QString const fixtures = QStringLiteral(VELMOR_FIXTURES_DIR);

    MainWindow window;
    MessageBoxCloser boxes;
    // The broken file stands in the middle, so giving up at the first failure would leave 2
    // sessions instead of 3.
    window.open_command_line_files(
        {fixtures + "/psd/2layers.psd", folder.filePath("broken.psd"), fixtures + "/images/tga/200x32_l_bl_raw.tga"});
    EXPECT_EQ(window.sessions().size(), 3u) << "the files around the broken one still open";
    EXPECT_EQ(boxes.texts,
        QStringList{"openFailedMessageBox: Could not open “broken.psd”: Invalid PSD image resources length."});
}

TEST(MainWindow, SavesDebugScreenshotsOfTheWindowAWidgetOrARegion)
{
    test::test_application();
    MainWindow window;
    auto* label = new QLabel("status", &window);
    label->setObjectName("probeLabel");
    label->setGeometry(10, 10, 40, 20);
    window.resize(300, 200);
    window.show();
    // Read back after showing, since the window's minimum size may not allow the 300 by 200 asked
    // for.
    QSize const whole = window.size();
    QTemporaryDir folder;

    struct Case {
        char const* name;
        QString widget;
        QRect rect;
        QSize size;
    };
    // An empty or inverted rectangle means no region. The corners (50, 50) and (10, 10) give a
    // width of 10 - 50 + 1 = -39, so the whole window is saved.
    Case const cases[] = {
        {"whole.png", {}, QRect(), whole},
        {"inverted.png", {}, QRect(QPoint(50, 50), QPoint(10, 10)), whole},
        {"label.png", "probeLabel", QRect(), QSize(40, 20)},
        {"region.png", {}, QRect(5, 6, 30, 12), QSize(30, 12)},
    };
    for (Case const& c : cases) {
        QString const path = folder.filePath(c.name);
        ASSERT_TRUE(window.save_debug_screenshot(path, c.widget, c.rect)) << c.name;
        EXPECT_EQ(QImage(path).size(), c.size) << c.name;
    }
    // An unknown widget name is a failure that writes no file; it doesn't fall back to the whole
    // window.
    EXPECT_FALSE(window.save_debug_screenshot(folder.filePath("none.png"), "noSuchWidget", QRect()));
    EXPECT_FALSE(QFile::exists(folder.filePath("none.png")));
    // The missing folder isn't created, and the failed write shows in the return value.
    EXPECT_FALSE(window.save_debug_screenshot(folder.filePath("missing/folder.png"), {}, QRect()));
}

TEST(MainWindow, SecondInstanceActivationShowsTheWindow)
{
    test::test_application();
    MainWindow window;
    window.showMinimized();
    window.activate_for_second_instance({});
    EXPECT_TRUE(window.isVisible());
    // A minimized window still counts as visible in Qt, so this check is the one that proves it
    // was restored.
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.sessions().size(), 1u);
}

TEST(MainWindow, PreferencesShowTheShortcutPageAndCancelChangesNothing)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    HotkeyCommand const* open = window.hotkey_registry().find_command("file.open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->action->shortcuts(), QList<QKeySequence>{QKeySequence(QKeySequence::Open)});
    bool page_found = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QDialog*>("velmorPreferencesDialog");
        ASSERT_NE(dialog, nullptr);
        auto* page = dialog->findChild<QWidget*>("hotkeyEditorPanel");
        // A row's object name is "hotkeyRow." followed by the command id. The null test comes
        // first because the row is looked up inside the page.
        page_found = page != nullptr && page->findChild<QWidget*>("hotkeyRow.file.open") != nullptr;
        // The reset is pressed before cancelling, so the shortcuts are compared after a dialog
        // that was used, not merely opened.
        QTest::mouseClick(dialog->findChild<QPushButton*>("hotkeyResetAllButton"), Qt::LeftButton);
        dialog->reject();
    });
    window.show_preferences();
    EXPECT_TRUE(page_found);
    EXPECT_EQ(open->action->shortcuts(), QList<QKeySequence>{QKeySequence(QKeySequence::Open)});
}

TEST(MainWindow, ShowsEachDocumentInAFittedCanvasThatTheViewMenuZooms)
{
    test::test_application();
    MainWindow window;
    window.show();
    CanvasWidget* canvas = window.current_canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas, window.findChild<CanvasWidget*>("canvas"));
    // Comparing addresses shows that the canvas works on the session's own document, not on a
    // copy.
    EXPECT_EQ(canvas->document(), &window.sessions()[0]->document);
    QTRY_VERIFY(canvas->zoom() < 1.0); // fitted once laid out
    double const fitted = canvas->zoom();
    // Maps a document point to the widget at the current zoom, because the grabbed image is in
    // widget coordinates.
    QPoint const middle = canvas->widget_position(QPoint(512, 384));
    EXPECT_EQ(canvas->grab().toImage().pixelColor(middle), QColor(Qt::white));

    window.hotkey_registry().find_command("view.zoom_in")->action->trigger();
    // Zooming in multiplies the current factor instead of jumping to a preset: 0.5 would become
    // 0.625.
    EXPECT_NEAR(canvas->zoom(), fitted * 1.25, 1e-12);
    window.hotkey_registry().find_command("view.actual_pixels")->action->trigger();
    EXPECT_EQ(canvas->zoom(), 1.0);
    window.hotkey_registry().find_command("view.fit_on_screen")->action->trigger();
    // The window kept its size, so fitting again must arrive at the first factor.
    EXPECT_NEAR(canvas->zoom(), fitted, 1e-12);
}

} // namespace
