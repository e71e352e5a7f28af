// The stress test's runs around the runner: the scenario of one run, its
// start from the Preferences and from the command line.
#include "ui/main_window/stress/stress_scenario.h"

#include "ui/main_window/stress/stress_report_files.h"
#include "ui/main_window/stress/stress_test_runner.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace velmor::ui {

StressTestReport run_stress_test_scenario(QMainWindow& window, WindowServices& services,
    StressScenarioHooks const& hooks, StressTestOptions const& options)
{
    // Settled once, so the runner and the report writer use the same folder. The result of mkpath
    // is not checked here because write_stress_reports tries again and records a failure.
    QString const folder = options.report_dir.isEmpty() ? default_stress_report_dir() : options.report_dir;
    QDir().mkpath(folder);
    StressTestRunner runner(window, hooks.drive(), options, folder);

    // Nobody answers a box in a command-line run: each one's text goes into
    // the report instead, and the run goes on.
    std::optional<UnattendedMessageScope> unattended;
    // The handler holds a reference to the runner. The scope is declared after the runner and so
    // is destroyed before it, and the optional keeps it in force until the function returns.
    if (options.from_command_line) {
        unattended.emplace([&runner](QString const& title, QString const& text) {
            runner.report().warnings << QStringLiteral("Message not shown (%1): %2").arg(title, text);
        });
    }

    // Closing can be refused, hence the second count after pending events have been handled. An
    // aborted run still writes its reports, so the reason can be read from the files.
    if (hooks.open_session_count() > 0) {
        hooks.close_all_documents();
        QCoreApplication::processEvents();
        if (hooks.open_session_count() > 0) {
            runner.report().warnings << QStringLiteral("Aborted: documents were left open (close was cancelled)");
            runner.report().success = false;
            write_stress_reports(runner.report(), folder);
            return runner.report();
        }
    }

    // Leaves the maximized or full-screen state first, so that the size set below applies to a
    // normal window.
    window.showNormal();
    QSize target = options.preset == StressPreset::Smoke ? QSize(1000, 700) : QSize(1600, 1000);
    if (QScreen* here = window.screen()) {
        QRect const available = here->availableGeometry();
        // QRect's right() is left() + width() - 1, so this limit is the available width less 32,
        // and the height works the same way. An available area of 1366 x 728 limits the window to
        // 1334 x 696, while one of 1920 x 1040 leaves 1600 x 1000 untouched.
        target = QSize(std::min(target.width(), available.right() - available.left() - 31),
            std::min(target.height(), available.bottom() - available.top() - 31));
    }
    window.resize(target);
    window.raise();
    window.activateWindow();
    // Lets the pending resize and activation events be handled before the runner starts.
    QCoreApplication::processEvents();
    services.show_status(WindowTexts::tr("Running stress test..."));

    run_stress_runner_guarded(runner);
    StressTestReport& report = runner.report();
    if (services.has_active_document()) {
        // A cancelled run leaves the session's saved state alone; a completed or failed one marks
        // it saved. The tab titles are refreshed in both cases.
        if (!report.cancelled) {
            hooks.set_session_saved(services.session());
        }
        hooks.refresh_tab_titles();
    }
    // Comes before the status message because a failed write clears success: a run whose steps all
    // passed then ends with "Stress test failed". Cancelled is tested first and wins over both
    // other outcomes.
    write_stress_reports(report, folder);
    services.show_status(report.cancelled ? WindowTexts::tr("Stress test cancelled")
            : report.success                  ? WindowTexts::tr("Stress test complete")
                                              : WindowTexts::tr("Stress test failed"));
    return report;
}

void run_stress_test_interactive(
    QMainWindow& window, WindowServices& services, StressScenarioHooks const& hooks, StressPreset preset)
{
    QMessageBox::StandardButton const answer = show_warning_message(&window, WindowTexts::tr("Profiling Stress Test"),
        WindowTexts::tr("The profiling stress test closes all open documents, then builds a large scripted scene to measure "
           "performance. It takes several minutes; please leave the mouse and keyboard alone while it runs. This "
           "is primarily a development tool."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QStringLiteral("stressTestWarningMessageBox"));
    if (answer != QMessageBox::Ok) {
        return;
    }
    // The scenario has its own check for open documents, but that one writes an aborted report.
    // Closing them here first lets a refused close end with just a status message and no files.
    if (hooks.open_session_count() > 0) {
        hooks.close_all_documents();
        if (hooks.open_session_count() > 0) {
            services.show_status(WindowTexts::tr("Stress test cancelled"));
            return;
        }
    }
    StressTestOptions options;
    options.preset = preset;
    options.interactive = true;
    StressTestReport const report = run_stress_test_scenario(window, services, hooks, options);
    // A cancelled run shows no results, though its reports have been written. A failed run goes on
    // to the dialog, where the text lists its warnings.
    if (report.cancelled) {
        return;
    }

    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("stressTestResultsDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, WindowTexts::tr("Stress Test Results"));
    auto* rating = new QLabel(report.score >= 0.0 ? WindowTexts::tr("Rating: %1").arg(QString::number(report.score, 'f', 0))
                                                  : WindowTexts::tr("Rating: n/a"),
        &dialog);
    QFont rating_font = rating->font();
    rating_font.setPointSizeF(rating_font.pointSizeF() * 1.6);
    rating_font.setWeight(QFont::Bold);
    rating->setFont(rating_font);
    content->addWidget(rating);
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("stressTestResultsText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Rendered anew from the returned report, so it also shows a warning about failed report
    // files, which the saved text can't contain.
    text->setPlainText(stress_report_text(report));
    text->setMinimumSize(720, 420);
    content->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton* open_folder = buttons->addButton(WindowTexts::tr("Open Report Folder"), QDialogButtonBox::ActionRole);
    // An empty text_path means the report folder could not be created. absolutePath() then gives
    // its parent, the settings folder: /cfg/stress-reports leads to /cfg.
    QString const folder = !report.text_path.isEmpty() ? QFileInfo(report.text_path).absolutePath()
                                                      : QFileInfo(default_stress_report_dir()).absolutePath();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(open_folder, &QPushButton::clicked, &dialog,
        [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    content->addWidget(buttons);
    exec_dialog(dialog);
}

void start_cli_stress_test(
    QMainWindow& window, WindowServices& services, StressScenarioHooks hooks, StressTestOptions options)
{
    options.interactive = false;
    options.from_command_line = true;
    // The zero timer defers the run until the event loop is going, because exit() has no effect
    // before that. The hooks and options are captured by value since the parameters are gone by
    // then; the window and services are references and must still exist. With the window as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &window, [&window, &services, hooks = std::move(hooks), options] {
        StressTestReport const report = run_stress_test_scenario(window, services, hooks, options);
        // The run's documents are the test's own: quitting asks nothing.
        hooks.mark_every_session_saved();
        QCoreApplication::exit(report.success ? 0 : 1);
    });
}

void trim_undo_history(DocumentSession& session, int keep)
{
    // A negative keep counts as 0 and empties the undo stack. The oldest snapshots are at the
    // front: with five of them and keep 2, the first three are erased. A stack that is already
    // short enough stays as it is, but redo is cleared in every case.
    std::size_t const kept = static_cast<std::size_t>(std::max(keep, 0));
    if (session.undo_stack.size() > kept) {
        session.undo_stack.erase(session.undo_stack.begin(),
            session.undo_stack.begin() + static_cast<std::ptrdiff_t>(session.undo_stack.size() - kept));
    }
    session.redo_stack.clear();
}

} // namespace velmor::ui
