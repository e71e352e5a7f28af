/*
 * Drives a scanner session without a real sheet or scanner. A test reports a completion, a failure
 * or an ending to the session; the session posts its follow-up work to the fake device, which runs
 * it once the test calls return_from_platform_call. Ending the sheet calls back into the session,
 * and the outcome arrives in the results vector through the callback given at construction.
 * Session and device refer to each other, so they are linked after both exist, before a test acts.
 * A session gives one result at most, however many events follow.
 */
#include "ui/shell/scanner/scanner_import.h"
#include "ui/shell/scanner/scanner_sheet_session.h"

#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using namespace velmor::ui;

// Stands in for the sheet and the scanner: queued tasks run when the test
// says the platform call has returned; ending the sheet reports back once.
class FakeScannerDevice : public ScannerSheetDevice {
public:
    void cancel_current_scan() override { ++cancels; }
    // The report comes back from inside this call, so the session has to cope with
    // handle_sheet_ended running while it is still ending the sheet.
    void end_sheet() override
    {
        ++ends;
        if (session != nullptr) {
            session->handle_sheet_ended();
        }
    }
    void post_after_current_call(std::function<void()> task) override { queued.push_back(std::move(task)); }
    void return_from_platform_call()
    {
        // A task may post another one, so the loop runs until the queue is empty. The task is
        // moved out and popped first, which keeps the running function alive and the queue free to
        // change.
        while (!queued.empty()) {
            auto task = std::move(queued.front());
            queued.pop_front();
            task();
        }
    }

    // Not owned; set once the session has been built, because the session's constructor needs the
    // device first.
    ScannerSheetSession* session = nullptr;
    std::deque<std::function<void()>> queued;
    int cancels = 0;
    int ends = 0;
};

class ScannerSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        name = ScannerSheetSession::make_document_name();
        // The device is declared before the session, so it is still alive while the session is
        // destroyed.
        session = std::make_unique<ScannerSheetSession>(device, folder.path(), name,
            [this](ScannerAcquireResult result) { results.push_back(std::move(result)); });
        device.session = session.get();
        // Does not carry the session's document name, so the session's clean-up must leave it
        // alone.
        touch("unrelated.png");
    }

    QString touch(QString const& file_name)
    {
        QString const path = folder.filePath(file_name);
        QFile file(path);
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
        return path;
    }
    // Sorted by name, so the lists can be compared directly.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
    QString name;
    FakeScannerDevice device;
    std::unique_ptr<ScannerSheetSession> session;
    std::vector<ScannerAcquireResult> results;
};

TEST_F(ScannerSheet, AnAcquiredScanIsDeliveredOnceAndKept)
{
    EXPECT_TRUE(name.startsWith(QStringLiteral("velmor-scan-%1-").arg(QCoreApplication::applicationPid())));
    // A tail of fixed length, 36 characters, follows the process id.
    EXPECT_EQ(name.size(), QStringLiteral("velmor-scan-%1-").arg(QCoreApplication::applicationPid()).size() + 36);
    QString const scanned = touch(name + ".tiff");
    touch(name + "-preview.jpg");
    session->handle_completed_scan(scanned, nullptr);
    // A second completion for the same scan changes nothing.
    session->handle_completed_scan(scanned, nullptr);
    EXPECT_TRUE(results.empty()); // not inside the platform's call
    device.return_from_platform_call();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Acquired);
    EXPECT_EQ(results[0].path, scanned);
    // The preview shares the document name but was not the delivered path, so it is deleted.
    EXPECT_EQ(files(), (QStringList{"unrelated.png", name + ".tiff"}));
    EXPECT_EQ(device.ends, 1);

    // A file that arrives after the ending is deleted; nothing more is said.
    QString const late = touch(name + "-2.tiff");
    session->handle_completed_scan(late, nullptr);
    session->handle_sheet_ended();
    device.return_from_platform_call();
    EXPECT_FALSE(QFile::exists(late));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ScannerSheet, CancellingEndsAtOnceAndRemovesPartialFiles)
{
    touch(name + ".part");
    session->finish_cancelled();
    // No return_from_platform_call is needed here: a cancellation is delivered within the call.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Cancelled);
    EXPECT_TRUE(results[0].path.isEmpty());
    EXPECT_GE(device.cancels, 1); // the running scan was cancelled on the device
    EXPECT_EQ(files(), QStringList{"unrelated.png"});
}

TEST_F(ScannerSheet, ErrorsAndCancellationCodes)
{
    // The two cancellation codes leave the sheet open and say nothing.
    for (long code : {-9924L, -9937L}) {
        // The first field says whether the code belongs to the domain in which these numbers mean
        // a cancellation; the failure below has the same -9924 with false.
        ScannerError const cancelled{true, code, "cancelled"};
        session->finish_failed_with_error(&cancelled);
        device.return_from_platform_call();
    }
    // The session is still open, which is why it can go on to report a real failure.
    EXPECT_FALSE(session->finished());
    EXPECT_TRUE(results.empty());
    // The same code in another domain is a failure.
    ScannerError const other{false, -9924, "The device is offline"};
    session->handle_completed_scan({}, &other);
    device.return_from_platform_call();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Failed);
    EXPECT_EQ(results[0].error_message, "The scan could not be completed (The device is offline)");
}

TEST_F(ScannerSheet, FailureTexts)
{
    struct Case {
        std::function<void(ScannerSheetSession&)> act;
        char const* message;
    };
    // An error with an empty text; the message falls back to the same words as for no error at
    // all.
    ScannerError const blank{false, 1, {}};
    // The last two cases report success without a usable file: one has an empty path, the other
    // names gone.tiff, which was never created.
    for (Case const& c : std::initializer_list<Case>{
             {[](ScannerSheetSession& s) { s.finish_failed_with_error(nullptr); },
                 "The scan could not be completed (Unknown scanner error)"},
             {[&](ScannerSheetSession& s) { s.finish_failed_with_error(&blank); },
                 "The scan could not be completed (Unknown scanner error)"},
             {[](ScannerSheetSession& s) { s.handle_completed_scan({}, nullptr); },
                 "The scanner did not return an image file."},
             {[this](ScannerSheetSession& s) { s.handle_completed_scan(folder.filePath("gone.tiff"), nullptr); },
                 "The scanner did not return an image file."}}) {
        results.clear();
        // A session is used up by its first result, so each case gets its own device and session.
        // The session is declared second and so destroyed first.
        FakeScannerDevice fresh;
        ScannerSheetSession one(fresh, folder.path(), ScannerSheetSession::make_document_name(),
            [this](ScannerAcquireResult result) { results.push_back(std::move(result)); });
        fresh.session = &one;
        c.act(one);
        fresh.return_from_platform_call();
        ASSERT_EQ(results.size(), 1u) << c.message;
        EXPECT_EQ(results[0].status, Failed);
        EXPECT_EQ(results[0].error_message, c.message);
    }
}

TEST_F(ScannerSheet, ASheetEndedOtherwiseIsACancellation)
{
    // The first ending gives the cancellation, within the call; the second must add nothing.
    session->handle_sheet_ended();
    session->handle_sheet_ended();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Cancelled);
}

TEST(ScannerImport, OffCocoaItFailsBeforeReturning)
{
    velmor::test::test_application();
    std::vector<ScannerAcquireResult> results;
    acquire_image_from_scanner_async(nullptr, [&](ScannerAcquireResult result) { results.push_back(result); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, Failed);
    EXPECT_EQ(results[0].error_message, "macOS scanner import requires the Cocoa platform.");
    acquire_image_from_scanner_async(nullptr, {}); // an empty callback: nothing

    // Set but empty counts the same as not set.
    qputenv("VELMOR_FAKE_SCANNER_FILE", "");
    EXPECT_FALSE(fake_scanner_result().has_value());
    qputenv("VELMOR_FAKE_SCANNER_FILE", "/tmp/scan.png");
    std::optional<ScannerAcquireResult> const fake = fake_scanner_result();
    // Unset before the assertions, because a failing ASSERT leaves the test at once and the
    // variable would stay set for the rest of the process.
    qunsetenv("VELMOR_FAKE_SCANNER_FILE");
    ASSERT_TRUE(fake.has_value());
    EXPECT_EQ(fake->status, Acquired);
    EXPECT_EQ(fake->path, "/tmp/scan.png");
}

} // namespace
