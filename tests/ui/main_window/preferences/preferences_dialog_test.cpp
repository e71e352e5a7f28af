/*
 * Runs the Preferences dialog modally and compares the outcome it returns with what it left in the
 * application settings. The fixture queues a script that fires inside the dialog's own event loop,
 * finds widgets by object name, changes them and lets the dialog be accepted unless the script has
 * closed it. Settings are cleared before each fixture test, while the interface language is held
 * outside them and has to be put back by the test that changes it. The last test calls the
 * spacing, text and preview helpers directly, without a dialog.
 */
#include "ui/main_window/preferences/grid_overlay_preview.h"
#include "ui/main_window/preferences/preferences_dialog.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor::ui;

// The application is made once for the suite and the settings are cleared for each test, so a key
// found in a test was written by that test.
class PreferencesDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velmor::test::test_application(); }
    void SetUp() override { velmor::test::clear_test_settings(); }

    // Looks a widget up by both type and object name. A lookup that finds nothing is reported
    // under that name, so a renamed widget or a changed class is easy to trace.
    template <typename T>
    static T* child(QDialog& dialog, char const* name)
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Runs the dialog; `script` gets it once shown and may end it; otherwise
    // it is accepted. Message boxes that open after it are closed and named.
    PreferencesOutcome run(std::function<void(QDialog&)> script, PreferencesValues values = {})
    {
        // One test may call run() several times; boxes noted in an earlier run must not count for
        // this one.
        message_boxes.clear();
        // Both timers are tied to this fixture: one still queued when the
        // test ends must not run in the next test of the process.
        QTimer::singleShot(0, &timer_context, [&] {
            // run_preferences_dialog blocks until the dialog closes, so this has to be queued
            // before the call and runs from the dialog's event loop. The captured locals are still
            // alive then, because run() has not returned.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("velmorPreferencesDialog"));
            script(*dialog);
            // A script that rejected the dialog or pressed a closing button has settled the
            // result; accepting again would overwrite it.
            if (dialog->isVisible()) {
                dialog->accept();
            }
            // A message box can open only after the dialog has closed, that is, after this handler
            // returns. The second timer therefore fires in the box's event loop; if it fires with
            // no message box open, it does nothing.
            QTimer::singleShot(0, &timer_context, [this] { close_message_box(); });
        });
        PreferencesRequest request;
        request.values = values;
        return run_preferences_dialog(nullptr, request);
    }

    // Notes the box as "objectName:text", so one comparison checks both which box opened and what
    // it said, then accepts it to let the blocked call go on.
    void close_message_box()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message_boxes.append(box->objectName() + QLatin1Char(':') + box->text());
            box->accept();
        }
    }

    // In the order they were closed; empty after a run that showed no box.
    QList<QString> message_boxes;
    QObject timer_context;
};

TEST_F(PreferencesDialog, InterfaceScaleShowsTheNearestItemAndWritesOnlyAChange)
{
    struct Case {
        int stored;
        int shown;
        bool notice;
    };
    // 130 and 250 have no item of their own and show as the lower items 100 and 200; 150 is an
    // item and shows unchanged.
    for (Case const c : {Case{130, 100, true}, Case{250, 200, true}, Case{150, 150, false}}) {
        velmor::test::clear_test_settings();
        app_settings().setValue(QStringLiteral("preferences/guiScalePercent"), c.stored);
        PreferencesOutcome const outcome = run([&](QDialog& dialog) {
            EXPECT_EQ(child<QComboBox>(dialog, "preferencesGuiScaleCombo")->currentData().toInt(), c.shown);
        });
        EXPECT_TRUE(outcome.accepted);
        // OK stores the item shown even though the script never touched the combo: a stored 130
        // becomes 100. That counts as a change and brings the restart notice, while 150 stays 150
        // and brings none.
        EXPECT_EQ(app_settings().value(QStringLiteral("preferences/guiScalePercent")).toInt(), c.shown);
        if (c.notice) {
            EXPECT_EQ(message_boxes, QList<QString>{QStringLiteral("preferencesInterfaceScaleMessageBox:Restart Velmor "
                                                                   "for the new interface scale to take effect.")});
        } else {
            EXPECT_TRUE(message_boxes.isEmpty()) << c.stored;
        }
    }
}

TEST_F(PreferencesDialog, OkReturnsEveryTabsValuesAndWritesTheApplicationKeys)
{
    PreferencesValues values;
    // The spacing is held in 1/32 pixel, so 576 must show as 576 / 32 = 18.0.
    values.grid_spacing32 = 576;
    PreferencesOutcome const outcome = run([&](QDialog& dialog) {
        EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "preferencesGridSpacingSpin")->value(), 18.0);
        child<QDoubleSpinBox>(dialog, "preferencesGridSpacingSpin")->setValue(18.4);
        child<QSpinBox>(dialog, "preferencesGridSubdivisionsSpin")->setValue(8);
        child<QComboBox>(dialog, "preferencesGridStyleCombo")->setCurrentIndex(1);
        child<QComboBox>(dialog, "preferencesRulerUnitsCombo")->setCurrentIndex(2);
        child<QCheckBox>(dialog, "preferencesSnapLayersCheck")->setChecked(false);
        child<QCheckBox>(dialog, "preferencesShowRulersCheck")->setChecked(true);
        child<QComboBox>(dialog, "preferencesPenPrimaryButtonCombo")->setCurrentIndex(6);
        child<QCheckBox>(dialog, "preferencesPenWheelZoomCheck")->setChecked(true);
        // The indexes chosen in the combos are tied to the meanings checked below: ruler unit 2 is
        // centimetres, pen button 6 is Undo, and 2 here is "never". Reordering the items of a
        // combo breaks these checks.
        child<QComboBox>(dialog, "preferencesIndexedOpenCombo")->setCurrentIndex(2);
        child<QCheckBox>(dialog, "preferencesCheckForUpdatesCheck")->setChecked(false);
        // The stress size is stored only by its button.
        child<QComboBox>(dialog, "preferencesStressSizeCombo")->setCurrentIndex(3);
    }, values);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.stress_request);
    // 18.4 * 32 = 588.8, rounded to the nearest whole step.
    EXPECT_EQ(outcome.values.grid_spacing32, 589);
    EXPECT_EQ(outcome.values.canvas_aids.grid_subdivisions, 8);
    EXPECT_EQ(outcome.values.canvas_aids.grid_style, 1);
    EXPECT_EQ(outcome.values.canvas_aids.ruler_unit, MeasurementUnit::Centimeters);
    EXPECT_FALSE(outcome.values.canvas_aids.snap_to_layers);
    EXPECT_TRUE(outcome.values.canvas_aids.rulers_visible);
    EXPECT_EQ(outcome.values.pen_input.primary_button, PenButtonAction::Undo);
    EXPECT_TRUE(outcome.values.wheel_zooms);
    // The keys checked here are written by the dialog itself; the grid and pen values are checked
    // in the returned outcome instead.
    QSettings settings = app_settings();
    EXPECT_EQ(settings.value(QStringLiteral("view/rulerUnits")).toString(), QStringLiteral("cm"));
    EXPECT_EQ(settings.value(QStringLiteral("imports/adoptIndexedPalette")).toString(), QStringLiteral("never"));
    EXPECT_FALSE(settings.value(QStringLiteral("updates/checkOnStartup")).toBool());
    EXPECT_FALSE(settings.contains(QStringLiteral("development/stressPreset")));
    // The interface scale was left alone, and with nothing stored before, OK does not create the
    // key.
    EXPECT_FALSE(settings.contains(QStringLiteral("preferences/guiScalePercent")));

    // Closed without OK: nothing is written and the values come back as given.
    velmor::test::clear_test_settings();
    // The spin box is really changed before the dialog is rejected, so getting 576 back shows that
    // the edit was dropped, not that there was none.
    PreferencesOutcome const closed = run([&](QDialog& dialog) {
        child<QDoubleSpinBox>(dialog, "preferencesGridSpacingSpin")->setValue(3.0);
        dialog.reject();
    }, values);
    EXPECT_FALSE(closed.accepted);
    EXPECT_EQ(closed.values.grid_spacing32, 576);
    // This relies on the settings being cleared before the second run, since the accepted run
    // above stored "cm" under the same key.
    EXPECT_FALSE(app_settings().contains(QStringLiteral("view/rulerUnits")));
}

TEST_F(PreferencesDialog, StressButtonStoresItsPresetAndAcceptsTheDialog)
{
    PreferencesOutcome const outcome = run([&](QDialog& dialog) {
        // Item 2 is the preset that comes back as Standard and is stored as "standard".
        child<QComboBox>(dialog, "preferencesStressSizeCombo")->setCurrentIndex(2);
        child<QSpinBox>(dialog, "preferencesGridSubdivisionsSpin")->setValue(2);
        QTest::mouseClick(child<QPushButton>(dialog, "preferencesRunStressTestButton"), Qt::LeftButton);
        // The button has already closed the dialog, so run() skips its own accept and the accepted
        // outcome comes from the button alone.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.stress_request, StressPreset::Standard);
    // The stress button takes the values of the other controls along, just as OK does.
    EXPECT_EQ(outcome.values.canvas_aids.grid_subdivisions, 2);
    EXPECT_EQ(app_settings().value(QStringLiteral("development/stressPreset")).toString(), QStringLiteral("standard"));
}

TEST_F(PreferencesDialog, PenControlsFollowTheirCheckBoxes)
{
    PreferencesValues values;
    // Turns one pressure option off while the pen itself stays enabled, so the opacity minimum
    // starts disabled and the size minimum enabled.
    values.pen_input.pressure_opacity = false;
    run([&](QDialog& dialog) {
        auto* enabled = child<QCheckBox>(dialog, "preferencesPenEnabledCheck");
        auto* size = child<QSpinBox>(dialog, "preferencesPenPressureSizeMinSpin");
        auto* opacity = child<QSpinBox>(dialog, "preferencesPenPressureOpacityMinSpin");
        auto* tilt = child<QSpinBox>(dialog, "preferencesPenTiltMinRoundnessSpin");
        EXPECT_TRUE(size->isEnabled());
        EXPECT_FALSE(opacity->isEnabled());
        EXPECT_FALSE(tilt->isEnabled());
        enabled->setChecked(false);
        // With the pen off, its option check boxes and button combos are disabled too, not only
        // the spin boxes that hang on an option.
        for (char const* name : {"preferencesPenPressureSizeCheck", "preferencesPenPressureOpacityCheck",
                 "preferencesPenEraserTipCheck", "preferencesPenTiltShapeCheck", "preferencesPenPressureSizeMinSpin",
                 "preferencesPenPrimaryButtonCombo", "preferencesPenSecondaryButtonCombo"}) {
            EXPECT_FALSE(dialog.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
        }
        // Zooming with the wheel does not depend on the pen being enabled.
        EXPECT_TRUE(child<QCheckBox>(dialog, "preferencesPenWheelZoomCheck")->isEnabled());
        enabled->setChecked(true);
        // Enabling the pen again does not enable everything: each spin box also needs its own
        // option, so opacity stays disabled.
        EXPECT_TRUE(size->isEnabled());
        EXPECT_FALSE(opacity->isEnabled());
        EXPECT_FALSE(child<QWidget>(dialog, "preferencesPenPadButtonsHint")->isEnabled());
        dialog.reject();
    }, values);
}

TEST_F(PreferencesDialog, JapaneseAppliesAtOnceAndStaysAfterClose)
{
    velmor::test::JapaneseTranslationFolder folder;
    ASSERT_TRUE(folder.ready());
    int switched = 0;
    // Queued here and not through run(), because the request needs a language_switched callback,
    // which run() does not set.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* language = dialog->findChild<QComboBox*>(QStringLiteral("preferencesLanguageCombo"));
        QString const before = language->itemText(0);
        // Choosing the item is what switches the language; the dialog is rejected below, and the
        // switch and the stored key remain all the same.
        language->setCurrentIndex(language->findData(QStringLiteral("ja")));
        EXPECT_EQ(language->itemText(0), before) << "the open dialog keeps its texts";
        dialog->reject();
    });
    PreferencesRequest request;
    request.language_switched = [&] { ++switched; };
    EXPECT_FALSE(run_preferences_dialog(nullptr, request).accepted);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(LocalizationManager::instance().current_language(), QStringLiteral("ja"));
    EXPECT_EQ(app_settings().value(QStringLiteral("preferences/language")).toString(), QStringLiteral("ja"));
    // The manager is shared by the whole process and clearing the settings does not reset it, so
    // later tests would otherwise run in Japanese.
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
}

TEST(PreferencesPreview, SpacingColourTextAndGridLineRules)
{
    // Pixels times 32, rounded: 18.4 gives 588.8 and so 589, and 0.03125 is exactly 1. Zero is
    // raised to 1, so the result is never an empty spacing.
    EXPECT_EQ(grid_spacing32_from_pixels(18.4), 589);
    EXPECT_EQ(grid_spacing32_from_pixels(0.03125), 1);
    EXPECT_EQ(grid_spacing32_from_pixels(10000.0), 320000);
    EXPECT_EQ(grid_spacing32_from_pixels(0.0), 1);

    EXPECT_EQ(color_button_text(QColor(255, 0, 0)), QStringLiteral("#FF0000  100%"));
    // The opacity is a rounded percentage: 128 / 255 is 50.2%, shown as 50%.
    EXPECT_EQ(color_button_text(QColor(255, 0, 0, 128)), QStringLiteral("#FF0000  50%"));

    // A single subdivision has no lines between the main ones, hence 0. From 4 to 64 subdivisions
    // the step only halves, 12 to 6, instead of shrinking to a sixteenth.
    EXPECT_EQ(grid_preview_subdivision_step(1), 0);
    EXPECT_EQ(grid_preview_subdivision_step(4), 12);
    EXPECT_EQ(grid_preview_subdivision_step(64), 6);
    // Subdivision lines stay fainter than main lines, 24 against 45 for an alpha of 40. At 255
    // they stop at 120 and 220, so neither is drawn fully opaque.
    EXPECT_EQ(grid_subdivision_line_alpha(40), 24);
    EXPECT_EQ(grid_main_line_alpha(40), 45);
    EXPECT_EQ(grid_subdivision_line_alpha(255), 120);
    EXPECT_EQ(grid_main_line_alpha(255), 220);

    // This test has no fixture to make the application, which must exist before a pixmap is
    // painted.
    velmor::test::test_application();
    QImage const preview =
        render_grid_overlay_preview(QColor(0, 255, 0, 255), QColor(255, 0, 255), 1, 0).toImage();
    ASSERT_EQ(preview.size(), QSize(218, 86));
    // The guides are at x = 144 and y = 42. Each point lies on one guide and off the other, and
    // magenta cannot be taken for the green of the grid.
    EXPECT_EQ(preview.pixelColor(144, 20), QColor(255, 0, 255)) << "the vertical guide";
    EXPECT_EQ(preview.pixelColor(100, 42), QColor(255, 0, 255)) << "the horizontal guide";
    EXPECT_EQ(preview.pixelColor(0, 0).alpha(), 0);
}

} // namespace
