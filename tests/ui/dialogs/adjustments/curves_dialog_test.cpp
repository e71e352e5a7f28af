/*
 * Runs the curves dialog through request_curves_settings and checks presets, canvas tools, and
 * loading and saving of preset files. A callback registered beforehand works the open dialog, and
 * the request returns once that dialog closes. RecordingCurvesHooks stands in for the canvas: the
 * dialog calls its hooks, and the test answers through the handler the dialog handed over. File
 * choosers and message boxes are answered by ModalAnswers, which must be filled before the click
 * that opens them.
 */
#include "ui/dialogs/adjustments/curves_dialog.h"

#include "formats/psd/presets/acv_file.h"
#include "ui/dialogs/adjustments/curves_editor_widget.h"

#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"
#include "tests/ui/libraries/support/modal_answers.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::click_dialog_button;
using velmor::test::when_adjustment_dialog_shown;

// The buttons that need the canvas hooks, all of which must be disabled when the dialog gets empty
// hooks.
char const* const curves_tool_names[] = {"curvesTargetedAdjustmentButton", "curvesBlackPointButton",
    "curvesGrayPointButton", "curvesWhitePointButton", "curvesShadowClippingButton", "curvesHighlightClippingButton",
    "curvesClippingPreviewButton"};

// Hooks that record what the dialog asks of the canvas and keep the sample
// handler it lends, so a test can play the canvas.
struct RecordingCurvesHooks {
    // Empty until the dialog first calls begin_sampling, so a canvas tool must be clicked before
    // press() or a direct call. Ending the sampling does not clear it.
    std::function<void(CurvesCanvasSample const&)> handler;
    std::vector<CurvesCanvasMode> begun;
    int ended = 0;
    std::vector<std::optional<CurvesClippingMode>> clipping;

    // The returned functions capture this, so the recorder must stay in place and outlive the
    // request that uses them.
    CurvesDialogHooks hooks()
    {
        CurvesDialogHooks h;
        h.begin_sampling = [this](CurvesCanvasMode mode, std::function<void(CurvesCanvasSample const&)> on_sample) {
            begun.push_back(mode);
            handler = std::move(on_sample);
        };
        h.end_sampling = [this] { ++ended; };
        h.show_clipping = [this](std::optional<CurvesClippingMode> mode, CurvesChannel) { clipping.push_back(mode); };
        return h;
    }

    // Plays a mouse press, which is phase 0. The document point is fixed; global_y matters for the
    // targeted tool, which measures its drag from it.
    void press(QColor color, int global_y = 0)
    {
        handler(CurvesCanvasSample{color, QPoint(1, 1), QPoint(0, global_y), 0, 0});
    }
};

// Gives null when no push button has that name, and the callers use the result unchecked.
QPushButton* curves_button(QDialog& dialog, char const* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

TEST(CurvesDialog, PresetStripAndCustomEntry)
{
    velmor::test::test_application();
    QWidget parent;
    std::vector<std::pair<bool, CurvesAdjustment>> previews;
    when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
        auto* strip = dialog.findChild<QListWidget*>("curvesPresetList");
        ASSERT_EQ(strip->count(), 9);
        EXPECT_EQ(strip->item(0)->text(), QStringLiteral("Custom"));
        EXPECT_EQ(strip->iconSize(), QSize(72, 48));
        EXPECT_EQ(strip->currentRow(), 1); // the identity is "Default"
        strip->setCurrentRow(2);
        auto* editor = dialog.findChild<CurvesEditorWidget*>("curvesEditor");
        // Read straight after the row change, so selecting a preset must load its five points into
        // the editor at once.
        EXPECT_EQ(editor->adjustment().rgb.size(), 5u);
        std::size_t const before = previews.size();
        editor->set_selected_point(1);
        CurveControlPoint const p = editor->adjustment().rgb[1];
        editor->change_point(1, p.input, p.output + 1, true);
        editor->change_point(1, p.input, p.output, true); // back to the preset's curve
        // The curve equals the preset again, yet the strip must stay on Custom: a manual edit
        // leaves the preset for good and is not matched back to it.
        EXPECT_EQ(strip->currentRow(), 0);
        // Both edits are final ones, and each must send its preview without waiting for the event
        // loop.
        EXPECT_EQ(previews.size(), before + 2);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    std::optional<CurvesAdjustment> const result = request_curves_settings(&parent,
        [&](bool on, CurvesAdjustment const& c) { previews.emplace_back(on, c); }, CurvesAdjustment{}, {}, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rgb, (CurvePoints{{0, 0}, {64, 52}, {128, 128}, {192, 204}, {255, 255}}));
}

TEST(CurvesDialog, EyedroppersCombineAndBeforeHidesTheClipping)
{
    velmor::test::test_application();
    QWidget parent;
    RecordingCurvesHooks canvas;
    std::vector<std::pair<bool, CurvesAdjustment>> previews;
    when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
        curves_button(dialog, "curvesBlackPointButton")->click();
        canvas.press(QColor(20, 30, 40));
        // Choosing another eyedropper releases the first button but must keep the black sample
        // already taken, since the result combines both.
        curves_button(dialog, "curvesWhitePointButton")->click();
        EXPECT_FALSE(curves_button(dialog, "curvesBlackPointButton")->isChecked());
        canvas.press(QColor(200, 210, 220));
        canvas.press(QColor(0, 0, 0, 0)); // a transparent sample changes nothing

        curves_button(dialog, "curvesHighlightClippingButton")->click();
        EXPECT_EQ(canvas.clipping.back(), CurvesClippingMode::Highlights);
        QPushButton* before = curves_button(dialog, "curvesBeforeButton");
        // Holding the button shows the image without the adjustment, so the clipping display has
        // to go as well. Releasing it must restore the mode chosen earlier.
        QTest::mousePress(before, Qt::LeftButton);
        EXPECT_EQ(canvas.clipping.back(), std::nullopt);
        EXPECT_FALSE(previews.back().first);
        QTest::mouseRelease(before, Qt::LeftButton);
        EXPECT_EQ(canvas.clipping.back(), CurvesClippingMode::Highlights);
        EXPECT_TRUE(previews.back().first);
        dialog.findChild<QCheckBox*>("curvesPreviewCheck")->setChecked(false);
        // With the preview off there is nothing to compare against, so the button is disabled.
        EXPECT_FALSE(before->isEnabled());
        EXPECT_FALSE(previews.back().first);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    std::optional<CurvesAdjustment> const result = request_curves_settings(&parent,
        [&](bool on, CurvesAdjustment const& c) { previews.emplace_back(on, c); }, CurvesAdjustment{}, {},
        canvas.hooks());
    ASSERT_TRUE(result);
    CurvesEyedropperSamples samples;
    samples.black_point = RgbColor{20, 30, 40};
    samples.white_point = RgbColor{200, 210, 220};
    // The expected curve is built by the library function from the two opaque samples. This checks
    // which samples the dialog kept, not the curve arithmetic.
    EXPECT_EQ(*result, curves_adjustment_from_eyedropper_samples(samples));
    EXPECT_EQ(canvas.begun, (std::vector<CurvesCanvasMode>{CurvesCanvasMode::black_point, CurvesCanvasMode::white_point}));
    EXPECT_GE(canvas.ended, 2); // at the end and once more after the dialog returned
    // The highlight button was still on when the dialog was accepted, so closing must clear the
    // canvas display itself.
    EXPECT_EQ(canvas.clipping.back(), std::nullopt);
}

TEST(CurvesDialog, TargetedDragAndEscapeOnTheCanvas)
{
    velmor::test::test_application();
    QWidget parent;
    RecordingCurvesHooks canvas;
    std::optional<CurvesAdjustment> seen;
    when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
        curves_button(dialog, "curvesTargetedAdjustmentButton")->click();
        // Gray 100 picks the input to adjust, and 500 is the height the drag starts from.
        canvas.press(QColor(100, 100, 100), 500);
        // Phase 2 is the release, and it has no color because the press has already fixed the
        // input. Moving from 500 up to 480 raises the output by 20, giving the point (100, 120).
        canvas.handler(CurvesCanvasSample{QColor(), QPoint(1, 1), QPoint(0, 480), 0, 2});
        // Copied before the next call closes the dialog and its editor goes away.
        seen = dialog.findChild<CurvesEditorWidget*>("curvesEditor")->adjustment();
        // Phase 4 is Escape pressed on the canvas. It must cancel the dialog, and no button is
        // clicked here to do so.
        canvas.handler(CurvesCanvasSample{QColor(), QPoint(1, 1), QPoint(0, 480), 0, 4});
    });
    std::optional<CurvesAdjustment> const result =
        request_curves_settings(&parent, {}, CurvesAdjustment{}, {}, canvas.hooks());
    EXPECT_FALSE(result);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->rgb, (CurvePoints{{0, 0}, {100, 120}, {255, 255}}));
    EXPECT_GE(canvas.ended, 1);
}

TEST(CurvesDialog, EmptyHooksDisableTheCanvasButtons)
{
    velmor::test::test_application();
    QWidget parent;
    when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
        for (char const* name : curves_tool_names) {
            EXPECT_FALSE(curves_button(dialog, name)->isEnabled()) << name;
        }
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    CurvesAdjustment initial;
    // A curve that differs from the identity, so returning it unchanged cannot be confused with
    // returning a default.
    initial.blue = {{0, 30}, {255, 255}};
    EXPECT_EQ(request_curves_settings(&parent, {}, initial, {}, {}), initial);
}

TEST(CurvesDialog, DamagedPresetFileChangesNothing)
{
    velmor::test::test_application();
    QWidget parent;
    QTemporaryDir folder;
    QString const damaged = folder.filePath("damaged.acv");
    {
        // The inner block closes the file, so its bytes are on disk before the dialog reads them.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is passed because the data starts with a zero byte, where QByteArray would
        // otherwise stop.
        file.write(QByteArray("\x00\x04\x00\x09\x00\x02", 6));
    }
    CurvesAdjustment initial;
    initial.red = {{0, 0}, {90, 120}, {255, 255}};
    velmor::test::ModalAnswers answers;
    // Answers are given in the order the boxes appear: first the file chooser, then the error
    // message.
    answers.choose_file(damaged);
    answers.press(QMessageBox::Ok);
    when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
        auto* strip = dialog.findChild<QListWidget*>("curvesPresetList");
        int const row = strip->currentRow();
        curves_button(dialog, "curvesLoadPresetButton")->click();
        EXPECT_TRUE(answers.done());
        EXPECT_EQ(strip->currentRow(), row);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    EXPECT_EQ(request_curves_settings(&parent, {}, initial, {}, {}), initial);
    ASSERT_EQ(answers.names.size(), 2u);
    EXPECT_EQ(answers.names[0], QStringLiteral("curvesPresetOpenFileDialog"));
    EXPECT_EQ(answers.names[1], QStringLiteral("curvesPresetLoadErrorMessageBox"));
    // The chooser adds a name but no text, so the message box is second in names and first in
    // texts.
    EXPECT_EQ(answers.texts[0],
        QStringLiteral("The Curves preset could not be loaded. The file may be damaged or unsupported."));
}

TEST(CurvesDialog, SaveAddsTheSuffixAndAsksBeforeReplacingThatFile)
{
    velmor::test::test_application();
    QWidget parent;
    QTemporaryDir folder;
    CurvesAdjustment curves;
    curves.green = {{0, 10}, {255, 240}};
    // The answer is used when the file already exists; a new file must be written without a
    // question.
    struct Case {
        char const* what;
        bool existing;
        QMessageBox::StandardButton answer;
        bool written;
    };
    for (Case const& c : {Case{"new file", false, QMessageBox::NoButton, true},
             Case{"existing, kept", true, QMessageBox::No, false},
             Case{"existing, replaced", true, QMessageBox::Yes, true}}) {
        QString const target = folder.filePath(QStringLiteral("look.acv"));
        // All cases share one folder, so the file left by the previous case is removed first.
        QFile::remove(target);
        if (c.existing) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        velmor::test::ModalAnswers answers;
        // The chosen name has no suffix. The dialog must add .acv before it looks for an existing
        // file, or look.acv would be replaced without asking.
        answers.choose_file(folder.filePath(QStringLiteral("look")));
        if (c.existing) {
            answers.press(c.answer);
        }
        when_adjustment_dialog_shown("velmorCurvesDialog", [&](QDialog& dialog) {
            curves_button(dialog, "curvesSavePresetButton")->click();
            EXPECT_TRUE(answers.done()) << c.what;
            // Saving a preset does not depend on accepting the dialog, so the file is expected
            // even though the dialog is cancelled.
            click_dialog_button(dialog, QDialogButtonBox::RejectRole);
        });
        request_curves_settings(&parent, {}, curves, {}, {});
        if (c.existing) {
            ASSERT_EQ(answers.names.size(), 2u) << c.what;
            EXPECT_EQ(answers.names[1], QStringLiteral("curvesPresetReplaceMessageBox")) << c.what;
        }
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("look")))) << c.what;
        if (c.written) {
            // Reading the file back must give the same curves, which checks the content as well as
            // the name.
            EXPECT_EQ(acv::read_file(target.toStdString()), curves) << c.what;
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("old")) << c.what;
        }
    }
}

} // namespace
