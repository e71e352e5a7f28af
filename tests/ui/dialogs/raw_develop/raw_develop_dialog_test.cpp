/*
 * Runs the raw develop dialog on small generated files and one camera file, and checks it from
 * inside while it is open. Each test that operates the dialog first registers a function with
 * when_dialog_shown, because run_raw_develop_dialog does not return until the dialog has closed.
 * That function finds widgets by object name, waits for background results with the QTRY macros,
 * and rejects, cancels or opens. The test then checks the returned result or the settings store,
 * which outlives a dialog and is therefore cleared before each test.
 */
#include "ui/dialogs/raw_develop/raw_develop_dialog.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/raw_develop/raw_test_files.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/dialogs/raw_develop/raw_develop_settings.h"
#include "ui/shell/settings/app_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::named_child;

// A label that is not found gives a null string and no crash; isEmpty() is true for a null string
// too.
QString develop_label(QDialog& dialog, char const* name)
{
    QLabel* label = named_child<QLabel>(dialog, name);
    return label != nullptr ? label->text() : QString();
}

// Items are looked up by their data token, since the visible text differs from it, as with
// "Custom" and "custom". The function returns void because ASSERT_GE needs that; a failed
// assertion leaves only this helper, and the caller carries on.
void choose_develop_item(QDialog& dialog, char const* combo_name, QString const& token)
{
    auto* combo = named_child<QComboBox>(dialog, combo_name);
    int const index = combo->findData(token);
    ASSERT_GE(index, 0) << token.toStdString();
    combo->setCurrentIndex(index);
}

// The first developed preview has replaced whatever was shown.
bool develop_preview_shown(QDialog& dialog)
{
    // An image alone is not enough, since something else may be on show before developing ends;
    // the status line must have gone empty as well.
    return !named_child<ZoomableImagePreview>(dialog, "rawDevelopPreview")->image().isNull() &&
           develop_label(dialog, "rawDevelopStatus").isEmpty();
}

// Gives each test an empty settings store and a fresh 64 x 48 raw file, so that settings saved by
// one test cannot change how the next dialog opens.
class RawDevelopDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
        dng = test::write_test_dng_file(folder, "sample.dng");
    }

    // Deletes the directory and the files in it when the fixture is destroyed, after the test body
    // has ended.
    QTemporaryDir folder;
    QString dng;
};

TEST_F(RawDevelopDialogTest, OpensWithTheSavedSettingsAndShowsTheCameraData)
{
    raw::DevelopParams saved;
    saved.white_balance_mode = raw::WhiteBalanceMode::custom;
    saved.exposure_ev = -0.5;
    saved.denoise = 0;
    save_raw_develop_params(saved);
    // A QTRY macro that times out leaves the lambda without telling GoogleTest. The flag is set
    // after the last check, so it shows that the lambda got that far.
    bool checked = false;
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Develop Raw - sample.dng");
        EXPECT_EQ(named_child<QComboBox>(dialog, "rawWhiteBalanceCombo")->currentData().toString(), "custom");
        // The stored temperature is the default 5500 K. The slider is coarser than that: the
        // nearest position is 401, and the label shows that position's own value, 5507 K.
        EXPECT_EQ(named_child<QSlider>(dialog, "rawTemperatureSlider")->value(), 401);
        EXPECT_EQ(develop_label(dialog, "rawTemperatureSliderValue"), "5507 K");
        EXPECT_EQ(develop_label(dialog, "rawExposureSliderValue"), "-0.50 EV");
        EXPECT_EQ(develop_label(dialog, "rawBrightnessSliderValue"), "1.00");
        EXPECT_EQ(develop_label(dialog, "rawDenoiseSliderValue"), "Off");
        // The file is read in the background. This wait runs the event loop until the placeholder
        // text is replaced; the checks above need only the saved settings.
        QTRY_VERIFY(develop_label(dialog, "rawInfoLabel") != "Reading raw file...");
        // 64 * 48 is 3072 pixels, about 0.003 megapixels, which rounds to 0.0.
        EXPECT_EQ(develop_label(dialog, "rawInfoLabel"), "Velmor Test Camera\n64 x 48 (0.0 MP)");
        EXPECT_EQ(named_child<QSlider>(dialog, "rawTemperatureSlider")->value(), 401)
            << "a custom white balance stays where it was";
        QTRY_VERIFY(develop_preview_shown(dialog));
        EXPECT_EQ(named_child<ZoomableImagePreview>(dialog, "rawDevelopPreview")->image().size(), QSize(32, 24))
            << "previews are developed at half size";
        checked = true;
        dialog.reject();
    });
    EXPECT_EQ(run_raw_develop_dialog(nullptr, dng), std::nullopt);
    EXPECT_TRUE(checked);
}

TEST_F(RawDevelopDialogTest, AsShotMovesTheSlidersToTheCamerasWhiteBalance)
{
    bool checked = false;
    // The store is empty, so the dialog opens in the as-shot mode, and the camera's values move
    // the sliders once the file has been read.
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        auto* temperature = named_child<QSlider>(dialog, "rawTemperatureSlider");
        QTRY_VERIFY(develop_label(dialog, "rawInfoLabel") != "Reading raw file...");
        EXPECT_NE(temperature->value(), 401) << "the test camera was not set to 5500 K";
        // Sliders moved by the dialog itself must leave the mode alone, whereas a slider moved by
        // the user turns it to custom.
        EXPECT_EQ(named_child<QComboBox>(dialog, "rawWhiteBalanceCombo")->currentData().toString(), "asShot");
        checked = true;
        dialog.reject();
    });
    run_raw_develop_dialog(nullptr, dng);
    EXPECT_TRUE(checked);
}

TEST_F(RawDevelopDialogTest, ARealCameraFileShowsItsCameraAndPreviewsAtHalfSize)
{
    bool checked = false;
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        QTRY_VERIFY(develop_label(dialog, "rawInfoLabel") != "Reading raw file...");
        QStringList const lines = develop_label(dialog, "rawInfoLabel").split('\n');
        EXPECT_TRUE(lines.first().startsWith("Canon ")) << lines.first().toStdString();
        // 1734 * 1156 is 2,004,504 pixels, hence 2.0 MP.
        EXPECT_TRUE(lines.contains("1734 x 1156 (2.0 MP)")) << lines.join(" | ").toStdString();
        EXPECT_EQ(named_child<QComboBox>(dialog, "rawWhiteBalanceCombo")->currentData().toString(), "asShot");
        // Developing a full camera file can outlast the usual five seconds of QTRY_VERIFY, so this
        // wait allows twenty.
        QTRY_VERIFY_WITH_TIMEOUT(develop_preview_shown(dialog), 20000);
        QSize const shown = named_child<ZoomableImagePreview>(dialog, "rawDevelopPreview")->image().size();
        // Half size is 867 x 578; two pixels either way are accepted.
        EXPECT_NEAR(shown.width(), 1734 / 2, 2);
        EXPECT_NEAR(shown.height(), 1156 / 2, 2);
        checked = true;
        dialog.reject();
    });
    // The folder macro must expand to a string literal, since it is joined to the path at compile
    // time.
    run_raw_develop_dialog(nullptr, QStringLiteral(VELMOR_FIXTURES_DIR "/images/raw/colorchart.dng"));
    EXPECT_TRUE(checked);
}

TEST_F(RawDevelopDialogTest, APresetSetsTheSlidersAndAMovedSliderMakesItCustom)
{
    bool checked = false;
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        QTRY_VERIFY(develop_preview_shown(dialog));
        auto* temperature = named_child<QSlider>(dialog, "rawTemperatureSlider");
        auto* tint = named_child<QSlider>(dialog, "rawTintSlider");
        auto* combo = named_child<QComboBox>(dialog, "rawWhiteBalanceCombo");
        EXPECT_EQ(combo->itemText(5), "Tungsten");
        // The preset puts the temperature slider at 140, labelled 2848 K, and tint at 0. Both are
        // checked before tint is moved, as that move ends the preset.
        choose_develop_item(dialog, "rawWhiteBalanceCombo", "preset:3");
        EXPECT_EQ(temperature->value(), 140);
        EXPECT_EQ(develop_label(dialog, "rawTemperatureSliderValue"), "2848 K");
        EXPECT_EQ(tint->value(), 0);
        // A single moved slider switches the mode to custom, while the other slider keeps what the
        // preset gave it.
        tint->setValue(12);
        EXPECT_EQ(combo->currentData().toString(), "custom");
        EXPECT_EQ(combo->currentText(), "Custom");
        EXPECT_EQ(temperature->value(), 140);
        int const before = temperature->value();
        choose_develop_item(dialog, "rawWhiteBalanceCombo", "auto");
        EXPECT_EQ(temperature->value(), before) << "auto leaves the sliders alone";
        EXPECT_EQ(tint->value(), 12);
        checked = true;
        named_child<QPushButton>(dialog, "rawOpenButton")->click();
    });
    std::optional<RawDevelopResult> result = run_raw_develop_dialog(nullptr, dng);
    ASSERT_TRUE(checked);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->params.white_balance_mode, raw::WhiteBalanceMode::automatic);
    raw::DevelopParams const saved = saved_raw_develop_params();
    EXPECT_EQ(saved.white_balance_mode, raw::WhiteBalanceMode::automatic);
    // The slider still stood at 140, or 2848 K, when Open was clicked. The saved 5500 shows that
    // under automatic white balance the slider position is not taken into the record.
    EXPECT_EQ(saved.white_balance.temperature, 5500.0) << "auto keeps the stored temperature";
}

TEST_F(RawDevelopDialogTest, ABurstOfChangesGivesOneRequestAfterTheLast)
{
    bool checked = false;
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        QTRY_VERIFY(develop_preview_shown(dialog));
        auto* timer = dialog.findChild<QTimer*>("rawDevelopPreviewTimer");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 200);
        // Opening the dialog has made exactly one request by now; the later counts are compared
        // with this one.
        int const requests = dialog.property("previewRequestCount").toInt();
        EXPECT_EQ(requests, 1);
        auto* exposure = named_child<QSlider>(dialog, "rawExposureSlider");
        for (int step = 1; step <= 3; ++step) {
            // No events run while the thread sleeps, so the timer cannot
            // fire; its remaining time shows whether each change restarted it.
            int const left_before = timer->isActive() ? timer->remainingTime() : -1;
            // The first change starts an idle timer, so any remaining time beats -1. Before the
            // second, about 200 - 40 = 160 ms are left; a restart brings that back to about 200,
            // while a timer left running could not show more than before.
            exposure->setValue(step * 10);
            EXPECT_TRUE(timer->isActive());
            EXPECT_GT(timer->remainingTime(), left_before) << "change " << step << " restarts the wait";
            QThread::msleep(40);
        }
        EXPECT_EQ(dialog.property("previewRequestCount").toInt(), requests) << "nothing before the wait ends";
        EXPECT_EQ(develop_label(dialog, "rawDevelopStatus"), "");
        // This wait runs the event loop again, so the timer can fire at last.
        QTRY_COMPARE(dialog.property("previewRequestCount").toInt(), requests + 1);
        QTRY_VERIFY(develop_preview_shown(dialog));
        EXPECT_FALSE(timer->isActive());
        // Counted again once the preview is in place, to show that the three changes led to one
        // request and no late second one.
        EXPECT_EQ(dialog.property("previewRequestCount").toInt(), requests + 1);
        checked = true;
        dialog.reject();
    });
    run_raw_develop_dialog(nullptr, dng);
    EXPECT_TRUE(checked);
}

TEST_F(RawDevelopDialogTest, OpenReturnsTheDevelopedDocumentAndSavesItsSettings)
{
    for (bool const half : {false, true}) {
        // Without this the second pass would open with the settings saved by the first.
        test::clear_test_settings();
        auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
            // Both sliders count in hundredths: 50 means 0.5 EV and 150 means a brightness of 1.5.
            named_child<QSlider>(dialog, "rawExposureSlider")->setValue(50);
            named_child<QSlider>(dialog, "rawBrightnessSlider")->setValue(150);
            choose_develop_item(dialog, "rawDemosaicCombo", "aahd");
            named_child<QCheckBox>(dialog, "rawHalfSizeCheck")->setChecked(half);
            // Open is clicked without waiting for a preview. The click returns while the final
            // develop is still under way, so the status text and the locked controls can be
            // checked right after it. The dialog closes by itself later, when the result is there.
            named_child<QPushButton>(dialog, "rawOpenButton")->click();
            EXPECT_EQ(develop_label(dialog, "rawDevelopStatus"),
                half ? "Developing half size..." : "Developing full resolution...");
            // Settings are locked while the final develop runs, so the widgets cannot drift from
            // the parameters being developed.
            for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
                EXPECT_FALSE(group->isEnabled());
            }
            EXPECT_FALSE(named_child<QPushButton>(dialog, "rawResetButton")->isEnabled());
            EXPECT_FALSE(named_child<QPushButton>(dialog, "rawOpenButton")->isEnabled());
        });
        std::optional<RawDevelopResult> result = run_raw_develop_dialog(nullptr, dng);
        ASSERT_TRUE(result) << half;
        // Half size halves both sides of the 64 x 48 file, giving 32 x 24.
        EXPECT_EQ(result->document.width(), half ? 32 : 64);
        EXPECT_EQ(result->document.height(), half ? 24 : 48);
        ASSERT_EQ(result->document.layers().size(), 1u);
        EXPECT_EQ(result->document.layers()[0].name(), "Background");
        EXPECT_EQ(result->document.layers()[0].pixels().format(), PixelFormat::rgb8());
        EXPECT_EQ(result->params.exposure_ev, 0.5);
        EXPECT_EQ(result->params.half_size, half);
        raw::DevelopParams const saved = saved_raw_develop_params();
        EXPECT_EQ(saved.exposure_ev, 0.5);
        EXPECT_EQ(saved.brightness, 1.5);
        EXPECT_EQ(saved.demosaic, raw::DemosaicMethod::aahd);
        EXPECT_EQ(saved.half_size, half);
    }
}

TEST_F(RawDevelopDialogTest, CancelAndResetSaveNothing)
{
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        QTRY_VERIFY(develop_preview_shown(dialog));
        named_child<QSlider>(dialog, "rawExposureSlider")->setValue(120);
        choose_develop_item(dialog, "rawFbddCombo", "full");
        named_child<QSlider>(dialog, "rawDenoiseSlider")->setValue(300);
        // The three changes above have only started the preview timer, as no events have run
        // since. Reset follows in the same stretch, so changes and reset together lead to a single
        // request.
        int const requests = dialog.property("previewRequestCount").toInt();
        named_child<QPushButton>(dialog, "rawResetButton")->click();
        EXPECT_EQ(develop_label(dialog, "rawExposureSliderValue"), "0.00 EV");
        EXPECT_EQ(develop_label(dialog, "rawDenoiseSliderValue"), "Off");
        EXPECT_EQ(named_child<QComboBox>(dialog, "rawFbddCombo")->currentData().toString(), "off");
        EXPECT_EQ(named_child<QComboBox>(dialog, "rawWhiteBalanceCombo")->currentData().toString(), "asShot");
        QTRY_COMPARE(dialog.property("previewRequestCount").toInt(), requests + 1);
        // Changes a value again after the reset, so that Cancel has unsaved work to discard.
        named_child<QSlider>(dialog, "rawExposureSlider")->setValue(-150);
        named_child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(run_raw_develop_dialog(nullptr, dng), std::nullopt);
    // The store was empty at the start, so a single key here would mean that opening, resetting or
    // cancelling had written something.
    EXPECT_TRUE(app_settings().allKeys().isEmpty());
}

TEST_F(RawDevelopDialogTest, CancelDuringTheFinalDevelopReturnsNothing)
{
    // 1200 x 800 pixels take longer to develop than the usual 64 x 48, which leaves work for
    // Cancel to interrupt.
    QString const large = test::write_test_dng_file(folder, "large.dng", {1200, 800, "Velmor", "Large", 4095});
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        // The clicks follow each other with no return to the event loop between them, so Cancel
        // arrives right after the final develop has been started.
        named_child<QPushButton>(dialog, "rawOpenButton")->click();
        named_child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(run_raw_develop_dialog(nullptr, large), std::nullopt);
    EXPECT_TRUE(app_settings().allKeys().isEmpty());
}

TEST_F(RawDevelopDialogTest, AFileThatIsNotRawClosesTheDialogAndThrowsTheDecodersText)
{
    QString const not_raw = test::write_raw_test_file(folder, "holiday.dng", "a text file with a raw name");
    struct Case {
        QString path;
        std::string starts;
    };
    // One file exists but holds plain text, the other does not exist. No driver is registered for
    // either: the dialog has to close by itself, and the error reaches the caller as an exception.
    for (Case const& c : {Case{not_raw, "Camera raw open failed: "},
             Case{folder.filePath("gone.nef"), "Could not read gone.nef"}}) {
        std::string message;
        try {
            run_raw_develop_dialog(nullptr, c.path);
        } catch (std::runtime_error const& error) {
            message = error.what();
        }
        // rfind with position 0 tests for a prefix, as the rest of the text is left open. If
        // nothing was thrown, the message is empty and the check fails.
        EXPECT_EQ(message.rfind(c.starts, 0), 0u) << message;
        EXPECT_TRUE(app_settings().allKeys().isEmpty());
    }
}

} // namespace
