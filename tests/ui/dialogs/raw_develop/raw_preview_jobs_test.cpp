/*
 * Drives the queue behind the raw develop preview through its whole cycle.
 * submit_raw_develop_request hands a work to start_work or leaves it waiting, run_raw_develop_job
 * turns the work into a report, and deliver_raw_develop_report calls the callbacks and starts the
 * waiting request. With a recording start_work the test calls the last two steps itself, so it can
 * place new requests or a close between them. The last two cases use the real thread pool, where
 * the report arrives through the GUI thread's events. The callbacks hold the recorder's address,
 * so the recorder has to outlive any delivery.
 */
#include "ui/dialogs/raw_develop/raw_preview_jobs.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/raw_develop/raw_test_files.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// What the callbacks saw, and the works a recording start_work was given
// (run by the test itself, so every step is in its hands).
struct RawJobsRecorder {
    // In the order of the start_work calls, so back() is the work started last. A request replaced
    // while it waited has no entry.
    std::vector<RawPreviewState::Work> started;
    std::vector<raw::RawFileInfo> infos;
    std::vector<RawPreviewState::Completion> completions;
    std::vector<std::pair<QString, bool>> errors;
    // One entry per callback of any kind, so its length also counts the callbacks.
    std::vector<bool> on_gui_thread;

    // With record_starts the work is only noted and the test must run and deliver it. Otherwise
    // start_raw_develop_job receives it.
    std::shared_ptr<RawPreviewState> make_state(QString const& path, bool record_starts)
    {
        auto state = std::make_shared<RawPreviewState>();
        state->path = path;
        // The function is stored in the state itself, so capturing the shared pointer would make
        // the state own itself and never be freed. The plain pointer is enough, as the function
        // lives no longer than the state.
        RawPreviewState* raw_state = state.get();
        std::weak_ptr<RawPreviewState> const weak = state;
        if (record_starts) {
            state->start_work = [this, raw_state](RawPreviewState::Work const& work) {
                // A recorded start must leave the state as busy as a real one, because later
                // requests wait only while a job runs. Delivering the report clears the flag.
                raw_state->running = true;
                started.push_back(work);
            };
        } else {
            state->start_work = [weak](RawPreviewState::Work const& work) {
                // Locking gives the job a shared owner for the call; if the state is already gone,
                // nothing starts.
                if (auto locked = weak.lock()) {
                    start_raw_develop_job(locked, work);
                }
            };
        }
        auto const note_thread = [this] { on_gui_thread.push_back(QThread::currentThread() == qApp->thread()); };
        state->on_info = [this, note_thread](raw::RawFileInfo const& info, QImage const&) {
            note_thread();
            infos.push_back(info);
        };
        state->on_complete = [this, note_thread](RawPreviewState::Completion const& completion) {
            note_thread();
            completions.push_back(completion);
        };
        state->on_error = [this, note_thread](QString const& text, bool fatal) {
            note_thread();
            errors.emplace_back(text, fatal);
        };
        return state;
    }
};

// Halves each side, so the 64 pixel wide test file develops to a 32 pixel wide image.
raw::DevelopParams half_size_params()
{
    raw::DevelopParams params;
    params.half_size = true;
    return params;
}

class RawPreviewJobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before any callback runs, since the recorder compares
        // threads through qApp.
        test::test_application();
        dng = test::write_test_dng_file(folder, "jobs.dng");
    }

    // Removes itself and the files in it when the test object is destroyed, so each case writes
    // its own.
    QTemporaryDir folder;
    QString dng;
    RawJobsRecorder seen;
};

TEST_F(RawPreviewJobsTest, TheNewestRequestWaitsAndOvertakenResultsAreDroppedButTheFirstInfoArrives)
{
    auto state = seen.make_state(dng, true);
    submit_raw_develop_request(state, half_size_params(), false);
    raw::DevelopParams second = half_size_params();
    second.exposure_ev = 1;
    submit_raw_develop_request(state, second, false);
    raw::DevelopParams third = half_size_params();
    third.exposure_ev = 2;
    submit_raw_develop_request(state, third, false);
    ASSERT_EQ(seen.started.size(), 1u) << "one job runs, the others wait";
    EXPECT_TRUE(state->has_pending);
    EXPECT_EQ(state->pending.params.exposure_ev, 2) << "the newest replaced the waiting one";

    // By now two newer requests exist, so this report's image is out of date. Its file information
    // is still wanted, since later jobs do not open the file again.
    deliver_raw_develop_report(run_raw_develop_job(state, seen.started[0]));
    ASSERT_EQ(seen.infos.size(), 1u);
    EXPECT_EQ(seen.infos[0].make, "Velmor");
    EXPECT_EQ(seen.infos[0].width, 64);
    EXPECT_TRUE(seen.completions.empty()) << "the first job was overtaken";
    ASSERT_EQ(seen.started.size(), 2u) << "the waiting job starts once the first has reported";
    // Generations count requests, not starts: the second request used up number 2 although it
    // never ran.
    EXPECT_EQ(seen.started[1].generation, 3u);
    EXPECT_FALSE(state->has_pending);

    deliver_raw_develop_report(run_raw_develop_job(state, seen.started[1]));
    ASSERT_EQ(seen.completions.size(), 1u);
    EXPECT_FALSE(seen.completions[0].has_info) << "the file was opened once, by the first job";
    EXPECT_EQ(seen.completions[0].image.size(), QSize(32, 24));
    EXPECT_EQ(seen.infos.size(), 1u);
    EXPECT_FALSE(state->running);
}

TEST_F(RawPreviewJobsTest, AFatalErrorArrivesDespiteNewerRequestsAndANonFatalOneOnlyWhenCurrent)
{
    QString const not_raw = test::write_raw_test_file(folder, "notes.dng", "just some text, no sensor data");
    struct Case {
        QString path;
        QString text;
    };
    // The first file exists but holds no raw data, the second was never written, so opening and
    // reading fail separately.
    Case const cases[] = {
        {not_raw, "Camera raw open failed"},
        {folder.filePath("missing.dng"), "Could not read missing.dng"},
    };
    for (Case const& c : cases) {
        RawJobsRecorder recorder;
        auto state = recorder.make_state(c.path, true);
        submit_raw_develop_request(state, half_size_params(), false);
        submit_raw_develop_request(state, half_size_params(), false);
        // The second request has already overtaken this work, which would drop a finished image
        // but must not drop a fatal error.
        deliver_raw_develop_report(run_raw_develop_job(state, recorder.started[0]));
        ASSERT_EQ(recorder.errors.size(), 1u) << c.path.toStdString();
        EXPECT_TRUE(recorder.errors[0].first.startsWith(c.text)) << recorder.errors[0].first.toStdString();
        EXPECT_TRUE(recorder.errors[0].second) << "fatal";
        EXPECT_TRUE(recorder.infos.empty());
        EXPECT_EQ(recorder.started.size(), 2u) << "the waiting request still starts";
    }

    // Once the file is open, a develop failure is not fatal and reaches the
    // dialog only when it is the newest request's.
    auto state = seen.make_state(dng, true);
    submit_raw_develop_request(state, half_size_params(), false);
    deliver_raw_develop_report(run_raw_develop_job(state, seen.started[0]));
    ASSERT_EQ(seen.completions.size(), 1u);
    // Built by hand, because the test file develops without error. Only delivery is under test
    // here, so no job runs for it.
    RawDevelopJobReport failed;
    failed.state = state;
    failed.error = "Camera raw develop failed: the file appears damaged or truncated";
    failed.has_info = true; // a first job whose develop failed shows no info
    submit_raw_develop_request(state, half_size_params(), false);
    // Nothing was running, so this request started at once and is the last recorded. The request
    // after it makes the work outdated before delivery.
    failed.work = seen.started.back();
    submit_raw_develop_request(state, half_size_params(), false);
    deliver_raw_develop_report(failed);
    EXPECT_TRUE(seen.errors.empty()) << "an overtaken failure is dropped";
    // Delivering the dropped failure started the waiting request, so back() is now the newest work
    // and the same error counts.
    failed.work = seen.started.back();
    deliver_raw_develop_report(failed);
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_FALSE(seen.errors[0].second);
    // The one entry comes from the successful first job; the failed reports added none despite
    // has_info.
    EXPECT_EQ(seen.infos.size(), 1u);
}

TEST_F(RawPreviewJobsTest, NothingArrivesAfterClosing)
{
    auto state = seen.make_state(dng, true);
    submit_raw_develop_request(state, half_size_params(), false);
    submit_raw_develop_request(state, half_size_params(), false);
    // The job finishes before the close, so delivery gets a complete result and has to discard it.
    RawDevelopJobReport report = run_raw_develop_job(state, seen.started[0]);
    close_raw_preview_state(*state);
    deliver_raw_develop_report(report);
    EXPECT_FALSE(state->running);
    EXPECT_TRUE(seen.infos.empty());
    EXPECT_TRUE(seen.completions.empty());
    EXPECT_EQ(seen.started.size(), 1u) << "the waiting request was dropped";
    EXPECT_FALSE(state->start_work);
    // start_work is empty now and calling it would throw std::bad_function_call, so the request
    // must be turned away before that.
    submit_raw_develop_request(state, half_size_params(), false);
    EXPECT_EQ(seen.started.size(), 1u) << "a closed state takes no requests";
}

TEST_F(RawPreviewJobsTest, JobsRunOnThePoolAndReportOnTheGuiThread)
{
    auto state = seen.make_state(dng, false);
    submit_raw_develop_request(state, half_size_params(), false);
    EXPECT_TRUE(state->running);
    // The GUI thread runs no events here: the job must be done elsewhere.
    raw_develop_pool().waitForDone();
    EXPECT_TRUE(state->session) << "the job ran on the pool";
    EXPECT_TRUE(seen.completions.empty()) << "its report waits for the GUI thread";
    // Keeps processing events until the size matches or the time runs out, which lets the report
    // reach this thread.
    QTRY_COMPARE(seen.completions.size(), 1u);
    EXPECT_EQ(seen.infos.size(), 1u);
    // Two callbacks, the info and the completion, both from the single job.
    EXPECT_EQ(seen.on_gui_thread, (std::vector<bool>{true, true}));
    EXPECT_FALSE(state->running);
}

// Quitting reaches every part of the program that watches for it, so it runs
// in a process of its own (the test binary started again for this case).
TEST_F(RawPreviewJobsTest, QuittingWaitsForARunningDevelop)
{
    // In this style the child process starts the binary anew and runs the case from its beginning,
    // SetUp included. A plain fork would copy just the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QString const large = test::write_test_dng_file(folder, "large.dng", {1600, 1200, "Velmor", "Large", 4095});
    // The zero timer fires once exec runs, so the loop ends right after it begins. The first flag
    // is read before processEvents, so it proves the wait took place during quitting; the report
    // is delivered only afterwards. _Exit skips all destructors, so the exit code depends on the
    // two flags alone, and the text on stderr tells which one failed.
    EXPECT_EXIT(
        {
            auto state = seen.make_state(large, false);
            submit_raw_develop_request(state, raw::DevelopParams{}, true);
            // Quit at once: the event loop ends, and the application waits
            // for the job before it would go on to tear itself down.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
            QCoreApplication::exec();
            bool const waited = raw_develop_pool().activeThreadCount() == 0 && state->session != nullptr;
            QCoreApplication::processEvents();
            bool const reported = seen.completions.size() == 1 && seen.completions[0].document &&
                                  seen.completions[0].document->width() == 1600;
            std::fprintf(stderr, waited ? "waited\n" : "did not wait\n");
            std::fprintf(stderr, reported ? "reported\n" : "not reported\n");
            std::fflush(stderr);
            std::_Exit(waited && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "waited\nreported");
}

} // namespace
