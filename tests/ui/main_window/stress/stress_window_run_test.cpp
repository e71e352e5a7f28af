// One Smoke run on a real window through the Preferences path: the warning
// first, the results dialog afterwards, and what the window keeps.
#include "tests/support/qt_test_application.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/stress/stress_report_files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmor::ui {
namespace {

TEST(StressWindowRun, SmokeFromThePreferencesLeavesTheSceneAsTheOnlySavedDocument)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bool warned = false;
    QString rating;
    QString results;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, &window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->objectName() == "stressTestWarningMessageBox") {
            warned = true;
            box->button(QMessageBox::Ok)->click();
        } else if (modal != nullptr && modal->objectName() == "stressTestResultsDialog") {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                if (label->text().startsWith("Rating: ")) {
                    rating = label->text();
                }
            }
            results = modal->findChild<QPlainTextEdit*>("stressTestResultsText")->toPlainText();
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                }
            }
        }
    });
    answer.start();
    window.run_stress_test_interactive(StressPreset::Smoke);
    answer.stop();

    EXPECT_TRUE(warned);
    EXPECT_TRUE(QRegularExpression("^Rating: \\d+$").match(rating).hasMatch()) << rating.toStdString();
    EXPECT_TRUE(results.startsWith("Velmor Stress Test Report\n"));
    EXPECT_TRUE(results.contains("Warnings: (none)")) << results.toStdString();
    EXPECT_EQ(window.statusBar()->currentMessage(), "Stress test complete");
    ASSERT_EQ(window.sessions().size(), 1u);
    MainWindow::DocumentSession const& scene = *window.sessions().front();
    EXPECT_EQ(scene.document.width(), 512);
    EXPECT_LE(scene.undo_stack.size(), 2u);
    EXPECT_TRUE(scene.redo_stack.empty());
    EXPECT_FALSE(window.session_is_modified(scene));
    EXPECT_EQ(window.size(), QSize(1000, 700).boundedTo(window.screen()->availableGeometry().size() - QSize(32, 32)));
    QDir const reports(default_stress_report_dir());
    EXPECT_TRUE(reports.exists("stress-latest.json"));
    EXPECT_TRUE(reports.exists("stress-scene.png"));
}

} // namespace
} // namespace velmor::ui
