// The stress test's runs around the runner, on a fake of the window's
// services: what happens before the runner starts, and the undo trim the
// runner asks for between phases.
#include "ui/main_window/stress/stress_scenario.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A window whose one document refuses to close.
struct ScenarioBench {
    // The window and the fake hold widgets: the application comes first.
    QApplication& application = test::test_application();
    QMainWindow main;
    FakeWindowServices window;
    int drives = 0;
    int close_requests = 0;
    StressScenarioHooks hooks;

    ScenarioBench()
    {
        window.open(Document(8, 8, PixelFormat::rgba8()));
        hooks.drive = [this] {
            ++drives;
            return StressWindowServices{};
        };
        hooks.open_session_count = [this] { return window.sessions.size(); };
        hooks.close_all_documents = [this] { ++close_requests; };
        hooks.set_session_saved = [](DocumentSession&) {};
        hooks.mark_every_session_saved = [] {};
        hooks.refresh_tab_titles = [] {};
    }
};

// Answers the stress test's warning with `button` once it shows.
void answer_stress_warning(QMessageBox::StandardButton button, bool& asked)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, button, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->objectName() == QLatin1String("stressTestWarningMessageBox")) {
            asked = true;
            box->button(button)->click();
            poll->deleteLater();
        }
    });
    poll->start();
}

TEST(StressScenario, TheWarningAndADocumentThatStaysOpenEachStopTheRunBeforeItStarts)
{
    ScenarioBench bench;
    bool asked = false;
    answer_stress_warning(QMessageBox::Cancel, asked);
    run_stress_test_interactive(bench.main, bench.window, bench.hooks, StressPreset::Smoke);
    EXPECT_TRUE(asked);
    EXPECT_EQ(bench.close_requests, 0) << "cancelled before any document was asked";
    EXPECT_TRUE(bench.window.statuses.isEmpty());

    asked = false;
    answer_stress_warning(QMessageBox::Ok, asked);
    run_stress_test_interactive(bench.main, bench.window, bench.hooks, StressPreset::Smoke);
    EXPECT_TRUE(asked);
    EXPECT_EQ(bench.close_requests, 1);
    EXPECT_EQ(bench.window.statuses, QStringList{"Stress test cancelled"});
    EXPECT_EQ(bench.drives, 0) << "the runner never started";
}

TEST(StressScenario, ARunWithADocumentLeftOpenIsReportedAsAborted)
{
    ScenarioBench bench;
    QTemporaryDir reports;
    StressTestOptions options;
    options.preset = StressPreset::Smoke;
    options.report_dir = reports.path();
    StressTestReport const report = run_stress_test_scenario(bench.main, bench.window, bench.hooks, options);
    EXPECT_FALSE(report.success);
    EXPECT_TRUE(report.warnings.contains("Aborted: documents were left open (close was cancelled)"));
    EXPECT_EQ(bench.close_requests, 1);
    EXPECT_TRUE(QDir(reports.path()).exists("stress-latest.json")) << "an aborted run still writes its report";
    EXPECT_TRUE(bench.window.session().undo_stack.empty()) << "the document is left as it was";
}

TEST(StressScenario, TheUndoTrimKeepsTheNewestSnapshotsAndDropsRedo)
{
    struct Case {
        int keep;
        std::size_t left;
    };
    for (Case const& each : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{5, 3}}) {
        DocumentSession session;
        for (int width = 1; width <= 3; ++width) {
            session.undo_stack.push_back(HistorySnapshot{Document(width, 1, PixelFormat::rgba8()), 0, {}});
        }
        session.redo_stack.push_back(HistorySnapshot{Document(9, 1, PixelFormat::rgba8()), 0, {}});
        trim_undo_history(session, each.keep);
        ASSERT_EQ(session.undo_stack.size(), each.left) << each.keep;
        if (each.left > 0) {
            EXPECT_EQ(session.undo_stack.back().document.width(), 3) << "the newest is kept";
            EXPECT_EQ(session.undo_stack.front().document.width(), static_cast<int>(4 - each.left));
        }
        EXPECT_TRUE(session.redo_stack.empty());
    }
}

} // namespace
