/*
 * Tests loading a document off the window's thread behind a modal progress dialog, then the texts
 * shown for a failed load and for import notes. The loading test makes the loader and the window's
 * event loop wait on each other through a shared flag, so it passes only if both run at once. The
 * failure test answers a modal message box from a timer queued before the box opens.
 */
#include "ui/main_window/files/open_progress.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(OpenProgress, LoadsBehindABusyDialogWhileEventsRun)
{
    test::test_application();
    QMainWindow window;
    window.show();
    // Atomic because the timer sets it on the window's thread while the loader polls it from
    // another. A loader run on the window's thread would keep the timer from firing and never end.
    std::atomic<bool> released{false};
    bool dialog_seen = false;
    QString label;
    // The loader only ends once a timer on the window's thread has seen the
    // dialog shown, which needs the wait to keep handling events. The timer
    // looks until the dialog shows (it is shown a few event passes into the
    // wait) and gives up after five seconds.
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* dialog = window.findChild<QProgressDialog*>("openProgressDialog");
        bool const shown = dialog != nullptr && dialog->isVisible();
        // A thousand ticks of 5 ms make the five seconds. On the last one the loader is released
        // even without a dialog, so the test fails on dialog_seen instead of hanging.
        if (!shown && ++ticks < 1000) {
            return;
        }
        dialog_seen = shown && dialog->windowModality() == Qt::WindowModal;
        if (dialog != nullptr) {
            label = dialog->labelText();
        }
        released = true;
        poll.stop();
    });
    poll.start(5);
    OpenDocumentResult result = load_behind_busy_dialog(&window, "/pictures/beach.png", [&](QString const& path) {
        while (!released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        OpenDocumentResult loaded;
        loaded.title = path;
        return loaded;
    });
    EXPECT_TRUE(dialog_seen);
    // The label gives the bare file name, while the title below shows that the loader was handed
    // the full path.
    EXPECT_EQ(label, "Opening beach.png...");
    EXPECT_EQ(result.title, "/pictures/beach.png");
    EXPECT_EQ(window.findChild<QProgressDialog*>("openProgressDialog"), nullptr);

    // An exception thrown in the loader must reach the caller with its type kept, and the dialog
    // must be gone on this path too.
    EXPECT_THROW(load_behind_busy_dialog(&window, "/pictures/bad.png",
                     [](QString const&) -> OpenDocumentResult { throw std::runtime_error("Unable to open file: x"); }),
        std::runtime_error);
    EXPECT_EQ(window.findChild<QProgressDialog*>("openProgressDialog"), nullptr);
}

TEST(OpenProgress, ShowsTheFailureWithoutAStoreMarker)
{
    test::test_application();
    QMainWindow window;
    auto shown = [&window](QString const& message, QString const& file_name = {}) {
        QStringList seen;
        // Queued before the call because the box blocks in its own event loop, where the timer
        // then fires, records the box and accepts it so that the call returns. With no message box
        // active the list stays empty and the comparisons fail.
        QTimer::singleShot(0, &window, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() << box->text() << box->objectName();
                box->accept();
            }
        });
        show_open_failed_message(&window, message, file_name);
        return seen;
    };
    // The bracketed marker and the outer spaces are dropped, and the full stop already there is
    // not doubled.
    EXPECT_EQ(shown("[heif-package-missing]  Install the HEIF codec.  "),
        (QStringList{"Open failed", "Install the HEIF codec.", "openFailedMessageBox"}));
    // A reader's terse text still reaches the user as a sentence.
    EXPECT_EQ(shown("Unsupported image format").value(1), "Unsupported image format.");
    // A closing question mark already ends the sentence, so no full stop is added.
    EXPECT_EQ(shown("Is the file complete?").value(1), "Is the file complete?");
    EXPECT_EQ(shown("BMP file is too short", "a.bmp").value(1), "Could not open “a.bmp”: BMP file is too short.");
}

TEST(OpenProgress, SummarisesImportNotesInTheStatusLine)
{
    test::test_application();
    // Without notes the message gives the full path. With notes it gives the title and the first
    // note, and counts the rest: three notes make "+2 more".
    EXPECT_EQ(open_status_message("/p/a.png", "a.png", {}), "Opened /p/a.png");
    EXPECT_EQ(open_status_message("/p/a.gif", "a.gif", {"Only one"}), "Opened a.gif. Only one");
    EXPECT_EQ(open_status_message("/p/a.psd", "a.psd", {"First", "Second", "Third"}),
        "Opened a.psd. First (+2 more import note(s))");
}

} // namespace
