// File > Preferences on a fake of the window's services: what OK hands to the
// window's records, toggles and active document, and what Cancel leaves.
#include "ui/main_window/preferences/show_preferences.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/frame/view_settings_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The hooks hold the addresses of the bench's own records, toggle and counters, so the bench must
// stay where it was built for as long as they are used.
struct PreferencesBench {
    // The fake holds a widget: the application comes first.
    QApplication& application = test::test_application();
    FakeWindowServices window;
    CanvasWidget* canvas = nullptr;
    CanvasAidPreferences aids;
    PenInputPreferences pen;
    QAction grid_toggle;
    int applied = 0;
    int saved = 0;
    PreferencesWindowHooks hooks;

    PreferencesBench()
    {
        test::clear_test_settings();
        // The session comes first because the canvas is given the address of the session's
        // document. Session and window are then both pointed at the same canvas.
        DocumentSession& session = window.open(Document(40, 30, PixelFormat::rgba8()));
        canvas = new CanvasWidget(&window.parent);
        canvas->set_document(&session.document);
        session.canvas = canvas;
        window.canvas = canvas;
        grid_toggle.setCheckable(true);
        hooks.canvas_aids = &aids;
        hooks.pen_input = &pen;
        // Only the grid toggle is connected to its setting here, which is enough to follow one
        // value from the dialog to the View menu's action.
        hooks.view_toggles = {{&grid_toggle, &ViewAidSettings::grid_visible}};
        hooks.language_switched = [] {};
        hooks.apply_to_every_canvas = [this] { ++applied; };
        hooks.save_settings = [this] { ++saved; };
        // Any call fails the test, as none of the scripts here press the stress button.
        hooks.run_stress_test = [](StressPreset) { ADD_FAILURE() << "no stress test was asked for"; };
    }
    // Runs before the members are destroyed, so the canvas leaves its parent widget's children,
    // and is not deleted twice, while the document it points to still exists.
    ~PreferencesBench() { delete canvas; }

    // Runs the dialog, lets `script` set it, then closes it with OK or Cancel.
    void run(std::function<void(QDialog&)> const& script, bool accept)
    {
        // Queued first, since show_preferences blocks until the dialog closes. The script and the
        // flag are captured by value, so the handler does not depend on this frame.
        QTimer::singleShot(0, [script, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            script(*dialog);
            accept ? dialog->accept() : dialog->reject();
        });
        show_preferences(window, hooks);
    }
};

void set_spacing_and_grid(QDialog& dialog)
{
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("preferencesGridSpacingSpin"))->setValue(18.5);
    dialog.findChild<QCheckBox*>(QStringLiteral("preferencesShowGridCheck"))->setChecked(true);
}

TEST(ShowPreferencesServices, OkHandsTheValuesOnAndANewSpacingIsNoEdit)
{
    PreferencesBench bench;
    QSignalSpy toggled(&bench.grid_toggle, &QAction::toggled);
    bench.run(set_spacing_and_grid, true);
    EXPECT_EQ(bench.aids.grid_spacing32, 592);
    EXPECT_TRUE(bench.aids.view.grid_visible);
    EXPECT_TRUE(bench.grid_toggle.isChecked());
    // The action ends up checked without emitting toggled, so a slot on that signal does not run a
    // second time for a value already in the record.
    EXPECT_EQ(toggled.count(), 0) << "the record holds the value already";
    EXPECT_TRUE(bench.window.undo_labels.isEmpty()) << "the grid is a view aid, not an edit";
    EXPECT_EQ(bench.window.session().revision, 0U);
    // Both cycles take the one spacing from the dialog, and the revision above is still 0 although
    // the document's grid has changed.
    EXPECT_EQ(bench.window.document().grid_settings().horizontal_cycle, 592);
    EXPECT_EQ(bench.window.document().grid_settings().vertical_cycle, 592);
    EXPECT_EQ(bench.applied, 1);
    EXPECT_EQ(bench.saved, 1);
    EXPECT_EQ(bench.window.document_info_refreshes, 0) << "the ruler unit did not change";

    // OK without any change still saves once more; saving does not depend on a difference.
    bench.run([](QDialog&) {}, true);
    EXPECT_EQ(bench.saved, 2);
}

TEST(ShowPreferencesServices, CancelLeavesTheRecordsAndTheDocument)
{
    PreferencesBench bench;
    // Copied before the run, since the hooks let show_preferences write straight into bench.aids.
    CanvasAidPreferences const before = bench.aids;
    std::int32_t const spacing = bench.window.document().grid_settings().horizontal_cycle;
    bench.run(set_spacing_and_grid, false);
    EXPECT_EQ(bench.aids.grid_spacing32, before.grid_spacing32);
    EXPECT_FALSE(bench.aids.view.grid_visible);
    EXPECT_FALSE(bench.grid_toggle.isChecked());
    EXPECT_TRUE(bench.window.undo_labels.isEmpty());
    EXPECT_EQ(bench.window.document().grid_settings().horizontal_cycle, spacing);
    // Cancel does not reach the hooks at all: canvases are not refreshed and settings are not
    // saved.
    EXPECT_EQ(bench.applied, 0);
    EXPECT_EQ(bench.saved, 0);
}

} // namespace
