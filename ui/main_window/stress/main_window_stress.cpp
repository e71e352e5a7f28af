// The window's side of the profiling stress test: the services the runner
// drives, the scenario around a run, and its starts from the Preferences and
// from the command line.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/stress/stress_report_files.h"
#include "ui/main_window/stress/stress_test_runner.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace velmor::ui {

// Collects the window's operations as lambdas, so the runner can drive the window without access
// to its private members. Each one captures `this` and looks up the canvas, document or tabs when
// called, so it follows the active tab as the run opens and closes documents. The bundle must not
// outlive the window.
StressWindowServices MainWindow::stress_window_services()
{
    StressWindowServices s;
    s.canvas = [this] { return canvas_; };
    // Null stands for "no active document"; document() is called only after has_active_document()
    // has agreed, and users of this service must test the pointer.
    s.document = [this]() -> Document* { return has_active_document() ? &document() : nullptr; };
    s.filter_registry = [this] { return &filters_; };
    s.brush_tip_library = [this] { return brush_tip_library(); };
    s.document_tabs = [this] { return document_tabs(); };
    s.reset_document = [this](int width, int height, QColor const& background, QString const& label,
                           double resolution) { reset_document(width, height, background, label, resolution); };
    s.activate_tool = [this](CanvasTool tool) { activate_tool(tool); };
    s.add_layer = [this] { add_layer(); };
    s.push_undo_snapshot = [this](QString const& label) { push_undo_snapshot(label); };
    s.refresh_layer_list = [this] { refresh_layer_list(); };
    s.refresh_layer_controls = [this] { refresh_layer_controls(); };
    s.refresh_layer_thumbnails = [this] { refresh_layer_thumbnails(); };
    s.add_text_at = [this](QPoint point, QRect rect) { add_text_at(point, rect); };
    s.finish_active_text_editor = [this] { finish_active_text_editor(); };
    s.fill_active_layer_with_color
        = [this](QColor const& color, QString const& label) { fill_active_layer_with_color(color, label); };
    s.set_active_layer_blend = [this](int index) { set_active_layer_blend(index); };
    s.set_active_layer_opacity = [this](int percent) { set_active_layer_opacity(percent); };
    s.finish_pending_layer_opacity_edit = [this] { finish_pending_layer_opacity_edit(); };
    s.set_active_brush_tip = [this](QString const& id) { set_active_brush_tip(id, false); };
    s.merge_down = [this] { merge_down(); };
    s.merge_visible_to_new_layer = [this] { merge_visible_to_new_layer(); };
    s.add_layer_mask = [this] { add_layer_mask(); };
    s.set_layer_edit_target = [this](LayerEditTarget target) { set_layer_edit_target_ui(target, false); };
    s.create_adjustment_layer
        = [this](QString const& name, AdjustmentSettings const& settings) { create_adjustment_layer(name, settings); };
    s.undo = [this] { undo(); };
    s.redo = [this] { redo(); };
    s.save_document_to_path = [this](QString const& path) { return save_document_to_path(path, std::nullopt, false); };
    s.open_document_path = [this](QString const& path) { return open_document_path(path); };
    // Without an active document there is no session to mark, so the call does nothing.
    s.mark_active_session_saved = [this] {
        if (has_active_document()) {
            set_session_saved(session());
        }
    };
    // As a click on the tab: the page shows and its canvas becomes active
    // (activating the canvas alone would leave another page on screen).
    s.activate_document_tab = [this](int index) {
        // QTabWidget signals a change only when the index really changes. A tab that is already
        // current therefore takes the other branch, where activate_document_tab is called
        // directly; that branch also serves when there is no tab widget.
        if (document_tabs() != nullptr && document_tabs()->currentIndex() != index) {
            document_tabs()->setCurrentIndex(index);
        } else {
            activate_document_tab(index);
        }
    };
    s.close_document_tab = [this](int index) { close_document_tab(index); };
    // Drops the oldest undo entries until at most `keep` remain. With 10 entries and keep = 3, the
    // first 7 are erased from the front and the newest 3 stay.
    s.trim_undo_history = [this](int keep) {
        if (!has_active_document()) {
            return;
        }
        DocumentSession& active = session();
        // A negative count is treated as 0, which empties the stack; cast unclamped, it would
        // become a huge size and nothing would be trimmed.
        std::size_t const kept = static_cast<std::size_t>(std::max(keep, 0));
        if (active.undo_stack.size() > kept) {
            active.undo_stack.erase(active.undo_stack.begin(),
                active.undo_stack.begin() + static_cast<std::ptrdiff_t>(active.undo_stack.size() - kept));
        }
        // Redo entries go on every call, even when the undo stack was already short enough. The
        // actions are updated afterwards, so that they reflect both stacks.
        active.redo_stack.clear();
        update_undo_redo_actions();
    };
    s.show_status = [this](QString const& text) { statusBar()->showMessage(text); };
    return s;
}

// Runs one whole test for both starts: picks the report folder, closes open documents, brings the
// window to a known size, lets the runner work, then writes the reports. An early abort writes its
// reports too, so both ways out leave files in the folder.
StressTestReport MainWindow::run_stress_test_scenario(StressTestOptions const& options)
{
    // An empty report_dir selects the default folder; mkpath also creates missing parents and
    // accepts a folder that already exists.
    QString const folder = options.report_dir.isEmpty() ? default_stress_report_dir() : options.report_dir;
    QDir().mkpath(folder);
    // Declared before the message scope below, whose handler holds a reference to it. Locals are
    // destroyed in reverse order, so the handler is gone before the runner is.
    StressTestRunner runner(*this, stress_window_services(), options, folder);

    // Nobody answers a box in a command-line run: each one's text goes into
    // the report instead, and the run goes on.
    std::optional<UnattendedMessageScope> unattended;
    // The optional stays empty in an interactive run, so message boxes appear there as usual. Once
    // filled, the scope lasts until this function returns and so also covers the closing of
    // documents below.
    if (options.from_command_line) {
        unattended.emplace([&runner](QString const& title, QString const& text) {
            runner.report().warnings << QStringLiteral("Message not shown (%1): %2").arg(title, text);
        });
    }

    // An interactive start has already closed its documents and normally skips this block; a
    // command-line start relies on it. Pending events are processed before the sessions are
    // counted again.
    if (!sessions().empty()) {
        close_all_document_tabs();
        QCoreApplication::processEvents();
        // Documents that remain mean the close did not go through. The run stops before the runner
        // starts, with success set to false, which the command-line start turns into exit code 1.
        if (!sessions().empty()) {
            runner.report().warnings << QStringLiteral("Aborted: documents were left open (close was cancelled)");
            runner.report().success = false;
            write_stress_reports(runner.report(), folder);
            return runner.report();
        }
    }

    // Leaves the maximized or full-screen state first, so that the size set below applies to a
    // normal window.
    showNormal();
    QSize target = options.preset == StressPreset::smoke ? QSize(1000, 700) : QSize(1600, 1000);
    if (QScreen* here = screen()) {
        // QRect's right() is left() + width - 1, so these limits are the available size less 32
        // pixels. A 1366 × 768 area gives 1365 - 31 = 1334 by 767 - 31 = 736, while 1920 × 1080
        // leaves the full 1600 × 1000.
        QRect const available = here->availableGeometry();
        target = QSize(std::min(target.width(), available.right() - available.left() - 31),
            std::min(target.height(), available.bottom() - available.top() - 31));
    }
    resize(target);
    raise();
    activateWindow();
    // Lets the pending show and resize events reach the widgets before the run begins.
    QCoreApplication::processEvents();
    statusBar()->showMessage(tr("Running stress test..."));

    run_stress_runner_guarded(runner);
    StressTestReport& report = runner.report();
    // A finished run marks the active document as saved, so closing it later need not ask. A
    // cancelled run leaves that state alone; the tab titles are refreshed either way.
    if (has_active_document()) {
        if (!report.cancelled) {
            set_session_saved(session());
        }
        refresh_document_tab_titles();
    }
    write_stress_reports(report, folder);
    // Cancellation is tested first, so a cancelled run is reported as such whatever its success
    // flag says.
    statusBar()->showMessage(report.cancelled ? tr("Stress test cancelled")
            : report.success                  ? tr("Stress test complete")
                                              : tr("Stress test failed"));
    // `report` refers into the local runner, so the caller receives a copy.
    return report;
}

// Start from the Preferences: asks first, runs the scenario, then shows the results in a modal
// dialog. Cancel is the default button, so pressing Enter at once does not close the user's
// documents.
void MainWindow::run_stress_test_interactive(StressPreset preset)
{
    QMessageBox::StandardButton const answer = show_warning_message(this, tr("Profiling Stress Test"),
        tr("The profiling stress test closes all open documents, then builds a large scripted scene to measure "
           "performance. It takes several minutes; please leave the mouse and keyboard alone while it runs. This "
           "is primarily a development tool."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QStringLiteral("stressTestWarningMessageBox"));
    if (answer != QMessageBox::Ok) {
        return;
    }
    // Closing here, ahead of the scenario, means that a user who keeps a document open gets only a
    // status message; the scenario's own check would write an aborted report.
    if (!sessions().empty()) {
        close_all_document_tabs();
        if (!sessions().empty()) {
            statusBar()->showMessage(tr("Stress test cancelled"));
            return;
        }
    }
    StressTestOptions options;
    options.preset = preset;
    options.interactive = true;
    StressTestReport const report = run_stress_test_scenario(options);
    // A cancelled run shows no results; the scenario has already set the status message.
    if (report.cancelled) {
        return;
    }

    // The dialog lives on the stack and owns its child widgets, so they all go when this function
    // returns.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("stressTestResultsDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, tr("Stress Test Results"));
    // A negative score means there is no rating, and 0 is still shown as a number. The value is
    // rounded to a whole number.
    auto* rating = new QLabel(report.score >= 0.0 ? tr("Rating: %1").arg(QString::number(report.score, 'f', 0))
                                                  : tr("Rating: n/a"),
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
    // A fixed-width font together with the disabled wrapping keeps the columns of the text report
    // aligned.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(stress_report_text(report));
    text->setMinimumSize(720, 420);
    content->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton* open_folder = buttons->addButton(tr("Open Report Folder"), QDialogButtonBox::ActionRole);
    QString const folder = !report.text_path.isEmpty() ? QFileInfo(report.text_path).absolutePath()
                                                      : QFileInfo(default_stress_report_dir()).absolutePath();
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(open_folder, &QPushButton::clicked, &dialog,
        [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    content->addWidget(buttons);
    exec_dialog(dialog);
}

// Takes the options by value because it overrides two of them and the delayed call needs its own
// copy after this function has returned.
void MainWindow::start_cli_stress_test(StressTestOptions options)
{
    options.interactive = false;
    options.from_command_line = true;
    // A zero timer fires only once the event loop runs. That matters at the end too:
    // QCoreApplication::exit has no effect before the loop has started.
    QTimer::singleShot(0, this, [this, options] {
        StressTestReport const report = run_stress_test_scenario(options);
        // The run's documents are the test's own: quitting asks nothing.
        for (auto& open : sessions()) {
            set_session_saved(*open);
        }
        // The exit code lets a calling script tell the outcome: 0 for success, 1 for anything
        // else, including an aborted run.
        QCoreApplication::exit(report.success ? 0 : 1);
    });
}

} // namespace velmor::ui
