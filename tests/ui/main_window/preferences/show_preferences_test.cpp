/*
 * Accepts Preferences on a real main window holding at least two documents and checks how far each
 * value travels. The grid spacing goes to the active document alone, the view aids go to the
 * canvas of every session, and both end up in the settings. The history, the undo stack and the
 * modified state are recorded before the dialog runs and compared afterwards, so what the window
 * already held does not matter.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// OK in Preferences reaches the window: canvases, View toggles, the active
// document's grid (a view aid: no step, no change mark) and the settings.
class ShowPreferences : public test::WindowSuite<ShowPreferences> {
protected:
    // The handler is queued before show_preferences blocks and runs inside the dialog's event
    // loop. It always accepts, so a script only sets widgets.
    static void run(std::function<void(QDialog&)> script)
    {
        QTimer::singleShot(0, [script] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            script(*dialog);
            dialog->accept();
        });
        window->show_preferences();
    }
};

TEST_F(ShowPreferences, ANewGridSpacingReachesTheActiveDocumentOnlyAsNoEdit)
{
    window->add_document_session(Document(40, 30, PixelFormat::rgba8()), QStringLiteral("other"), QString());
    // The added document becomes the active one, so the front session serves as the inactive one.
    // The title "other" therefore belongs to the active document, not to this variable.
    MainWindow::DocumentSession& other = *window->sessions().front();
    MainWindow::DocumentSession& active = window->session();
    ASSERT_NE(&other, &active);
    std::int32_t const other_spacing = other.document.grid_settings().horizontal_cycle;
    std::size_t const steps = active.undo_stack.size();
    int const rows = window->history_list()->count();
    bool const modified = window->session_is_modified(active);

    run([&](QDialog& dialog) {
        // 18.4 * 32 = 588.8, stored as 589 in both cycles of the active document and under the
        // settings key.
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("preferencesGridSpacingSpin"))->setValue(18.4);
        dialog.findChild<QCheckBox*>(QStringLiteral("preferencesSnapGridCheck"))->setChecked(false);
        dialog.findChild<QCheckBox*>(QStringLiteral("preferencesShowGridCheck"))->setChecked(true);
    });
    EXPECT_EQ(active.undo_stack.size(), steps);
    EXPECT_EQ(window->history_list()->count(), rows);
    EXPECT_EQ(window->session_is_modified(active), modified);
    EXPECT_EQ(active.document.grid_settings().horizontal_cycle, 589);
    EXPECT_EQ(active.document.grid_settings().vertical_cycle, 589);
    EXPECT_EQ(other.document.grid_settings().horizontal_cycle, other_spacing);
    // Unlike the spacing, snapping and grid visibility belong to the window, so the inactive
    // document's canvas must follow too.
    for (auto const& session : window->sessions()) {
        EXPECT_FALSE(session->canvas->view_aids().snap_to_grid);
        EXPECT_TRUE(session->canvas->view_aids().grid_visible);
    }
    // The menu actions have to agree with the canvases, or the next click on one would toggle from
    // the wrong state.
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("viewSnapToGridAction"))->isChecked());
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("viewToggleGridAction"))->isChecked());
    QSettings settings = app_settings();
    EXPECT_EQ(settings.value(QStringLiteral("view/gridSpacing32")).toInt(), 589);
    EXPECT_FALSE(settings.value(QStringLiteral("view/snapToGrid")).toBool());
    // The script does not touch the pen button, yet its key holds a value: the settings carry the
    // untouched preferences as well.
    EXPECT_EQ(settings.value(QStringLiteral("input/pen/primaryButtonAction")).toString(), QStringLiteral("pan"));
}

} // namespace
