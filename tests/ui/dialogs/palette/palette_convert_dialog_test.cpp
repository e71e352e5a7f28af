/*
 * Runs the palette conversion dialog from opening to closing and checks the settings it gives
 * back, along with the size and zoom arithmetic of its preview. A dialog test first registers a
 * lambda with when_dialog_shown() and then calls request_palette_convert_settings(), which opens
 * the dialog; the lambda works the controls and closes it with Ok or reject(), and the call
 * returns afterwards. Since the call hands back only the settings, whatever else the lambda sees
 * is kept in locals of the test. The last test calls the view functions directly and needs no
 * dialog.
 */
#include "ui/dialogs/palette/palette_convert_dialog.h"

#include "core/pixels/pixel_buffer.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/libraries/support/modal_answers.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/dialogs/palette/palette_convert_view.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// `count` distinct opaque colours, one pixel each, then transparent black.
PixelBuffer convert_test_image(int width, int height, int count)
{
    // Fills the image row by row. Red counts up to 255 and green takes the carry, so pixel 299 is
    // red 43, green 1, and the colours stay distinct up to 65536. The fixed blue of 40 keeps the
    // first drawn pixel from being black like the transparent rest.
    PixelBuffer image(width, height, PixelFormat::rgba8());
    for (int i = 0; i < width * height; ++i) {
        std::uint8_t* p = image.pixel(i % width, i / width);
        bool const drawn = i < count;
        p[0] = drawn ? static_cast<std::uint8_t>(i % 256) : 0;
        p[1] = drawn ? static_cast<std::uint8_t>(i / 256) : 0;
        p[2] = drawn ? 40 : 0;
        p[3] = drawn ? 255 : 0;
    }
    return image;
}

// Finds a child at any depth by type and object name, and gives null when there is none. Callers
// use the result at once, so a renamed control breaks the tests that name it.
template <typename T>
T* convert_child(QDialog& dialog, char const* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// Clicks the real button instead of calling accept(), so the dialog's own handling of Ok decides
// what comes back. It belongs at the end of a lambda, as the dialog may close on it.
void press_convert_ok(QDialog& dialog)
{
    convert_child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
}

class PaletteConvertDialogTest : public ::testing::Test {
protected:
    // Widgets can only be made once the application object exists, so it is requested before each
    // test body runs.
    void SetUp() override { test::test_application(); }
};

TEST_F(PaletteConvertDialogTest, StartsWithTheDefaultsAndReturnsTheOptimizedPalette)
{
    // Tells that the lambda ran to its end. Without it, a dialog that never appeared would skip
    // the checks inside unnoticed.
    bool checked = false;
    // Registered before the request below, because that call does not return until the dialog is
    // closed. The returned object is held in a local so that it lasts through the call.
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        auto* source = convert_child<QComboBox>(dialog, "paletteConvertSourceCombo");
        EXPECT_EQ(source->itemText(0), QStringLiteral("Optimized (median cut)"));
        EXPECT_EQ(source->itemText(1), QStringLiteral("Exact image colors"));
        EXPECT_EQ(source->itemText(2), QStringLiteral("Current palette"));
        // Addressed from the end, so entries between the three fixed ones and the file entry do
        // not matter.
        EXPECT_EQ(source->itemText(source->count() - 1), QStringLiteral("From file..."));
        // A combo box has no call of its own to ask whether an entry is enabled; its standard item
        // model does.
        auto* model = qobject_cast<QStandardItemModel*>(source->model());
        EXPECT_FALSE(model->item(2)->isEnabled()); // no current palette
        auto* colors = convert_child<QSpinBox>(dialog, "paletteConvertColorsSpin");
        EXPECT_EQ(colors->value(), 16);
        EXPECT_EQ(colors->minimum(), 2);
        EXPECT_EQ(colors->maximum(), 256);
        auto* alpha = convert_child<QSpinBox>(dialog, "paletteConvertAlphaSpin");
        EXPECT_EQ(alpha->value(), 128);
        EXPECT_EQ(alpha->minimum(), 1);
        EXPECT_EQ(alpha->maximum(), 255);
        EXPECT_EQ(convert_child<QLabel>(dialog, "paletteConvertPreviewInfo")->text(), QStringLiteral("8 color(s)"));
        checked = true;
        press_convert_ok(dialog);
    });
    // The image has 100 pixels, 8 drawn and 92 transparent. No current palette is passed, which is
    // why the third entry is disabled.
    std::optional<PaletteConvertSettings> const result =
        request_palette_convert_settings(nullptr, convert_test_image(10, 10, 8), std::nullopt);
    ASSERT_TRUE(checked);
    // Stops here on an empty result, since the lines below read through it.
    ASSERT_TRUE(result);
    // Eight drawn colours; the transparent rest adds no black.
    EXPECT_EQ(result->palette.colors.size(), 8u);
    EXPECT_EQ(result->alpha_threshold, 128);
    EXPECT_EQ(result->dither, PaletteDither::none);
}

// The message wraps inside the dialog's width rather than widen it off its
// centre.
TEST_F(PaletteConvertDialogTest, ExactColoursAbove256BlankThePreviewAndGiveNothing)
{
    QString info;
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        QTest::qWait(20);
        // Taken after a short wait, once the first layout has settled, as the width the long
        // message must not change.
        int const width = dialog.width();
        auto* source = convert_child<QComboBox>(dialog, "paletteConvertSourceCombo");
        source->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt sends for a choice by
        // the user. Both steps are needed to act like one.
        emit source->activated(1);
        EXPECT_FALSE(convert_child<QSpinBox>(dialog, "paletteConvertColorsSpin")->isEnabled());
        // The preview follows a debounce; a busy machine runs it later, so
        // wait for its answer rather than for a fixed time.
        auto* preview_info = convert_child<QLabel>(dialog, "paletteConvertPreviewInfo");
        (void)QTest::qWaitFor([&] { return preview_info->text().contains(QStringLiteral("more than 256")); }, 5000);
        info = preview_info->text();
        QTest::qWait(20);
        EXPECT_EQ(dialog.width(), width);
        QStringList const cut = test::clipped_texts(dialog);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        // Ok and not reject(), so the empty result comes from the colours being too many, not from
        // a cancelled dialog.
        press_convert_ok(dialog);
    });
    // 300 distinct colours among 400 pixels, safely past the 256 a palette can hold here.
    EXPECT_FALSE(request_palette_convert_settings(nullptr, convert_test_image(20, 20, 300), std::nullopt));
    EXPECT_EQ(info, QStringLiteral("The image has more than 256 colors; choose Optimized instead."));
}

// A palette file that does not read says so in sentences, and "From file..."
// then gives no palette.
TEST_F(PaletteConvertDialogTest, AnUnreadablePaletteFileIsReportedInSentences)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("broken.pal"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first two lines are a proper header of this format. The third should be the number of
    // colours, so reading fails there.
    file.write("JASC-PAL\n0100\nnot a count\n");
    // Closed before the dialog opens, so that the text has left the write buffer by the time the
    // file is read.
    file.close();
    test::ModalAnswers answers;
    QString item;
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        auto* source = convert_child<QComboBox>(dialog, "paletteConvertSourceCombo");
        int const last = source->count() - 1;
        // Both answers are queued ahead of the signal, because the file chooser and the message
        // open while it is being handled. They are given in the order in which the two appear.
        answers.choose_file(path);
        answers.press(QMessageBox::Ok);
        source->setCurrentIndex(last);
        emit source->activated(last);
        // Read after the failed load, to show that the entry still carries its plain text.
        item = source->itemText(last);
        dialog.reject();
    });
    EXPECT_FALSE(request_palette_convert_settings(nullptr, convert_test_image(4, 4, 3), std::nullopt));
    // True only if both queued answers were used, so neither the file chooser nor the message was
    // skipped.
    EXPECT_TRUE(answers.done());
    // Exactly one message; stopping here otherwise also guards the reads of texts[0].
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("Could not load the palette file.\n")));
    EXPECT_TRUE(answers.texts[0].endsWith(QLatin1Char('.'))) << answers.texts[0].toStdString();
    EXPECT_EQ(item, QStringLiteral("From file..."));
}

TEST_F(PaletteConvertDialogTest, TheCurrentPaletteAndTheSettingsComeBack)
{
    Palette current;
    current.colors = {RgbColor{1, 2, 3}, RgbColor{4, 5, 6}};
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        auto* source = convert_child<QComboBox>(dialog, "paletteConvertSourceCombo");
        // The third entry, disabled in the first test, can be chosen here because a current
        // palette is passed in.
        source->setCurrentIndex(2);
        emit source->activated(2);
        convert_child<QComboBox>(dialog, "paletteConvertDitherCombo")->setCurrentIndex(1);
        convert_child<QSpinBox>(dialog, "paletteConvertAlphaSpin")->setValue(7);
        press_convert_ok(dialog);
    });
    std::optional<PaletteConvertSettings> const result =
        request_palette_convert_settings(nullptr, convert_test_image(10, 10, 50), current);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->palette.colors, current.colors);
    EXPECT_EQ(result->dither, PaletteDither::floyd_steinberg);
    EXPECT_EQ(result->alpha_threshold, 7);
}

TEST_F(PaletteConvertDialogTest, ZoomButtonsAndTheWheelWalkTheLadder)
{
    // Filled inside the lambda and compared once the dialog is gone. The starting zeros and false
    // match none of the expected values, so a step that did not run shows up.
    struct Seen {
        int after_100 = 0;
        int after_in = 0;
        int after_out = 0;
        bool fit_after_fit = false;
        int after_horizontal_wheel = 0;
    } seen;
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        QWidget* preview = convert_child<QWidget>(dialog, "paletteConvertPreview");
        EXPECT_TRUE(preview->property("previewFitMode").toBool());
        convert_child<QToolButton>(dialog, "paletteConvertZoom100")->click();
        seen.after_100 = preview->property("previewZoomPercent").toInt();
        convert_child<QToolButton>(dialog, "paletteConvertZoomIn")->click();
        seen.after_in = preview->property("previewZoomPercent").toInt();
        // Back to 100 first, so that the step out starts from a known rung: 100 goes to two
        // thirds, shown as 67. Stepping out from 150 would only lead back to 100.
        convert_child<QToolButton>(dialog, "paletteConvertZoom100")->click();
        convert_child<QToolButton>(dialog, "paletteConvertZoomOut")->click();
        seen.after_out = preview->property("previewZoomPercent").toInt();
        // A purely horizontal turn: the angle is 120 across and 0 down. The zoom has to stay at
        // 67; treating the vertical 0 as "not up" would wrongly step it out.
        QWheelEvent sideways(QPointF(10, 10), preview->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(120, 0),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered directly and handled before the call returns, so the property can be read on
        // the next line.
        QApplication::sendEvent(preview, &sideways);
        seen.after_horizontal_wheel = preview->property("previewZoomPercent").toInt();
        convert_child<QToolButton>(dialog, "paletteConvertZoomFit")->click();
        seen.fit_after_fit = preview->property("previewFitMode").toBool();
        dialog.reject();
    });
    EXPECT_FALSE(request_palette_convert_settings(nullptr, convert_test_image(50, 40, 10), std::nullopt));
    EXPECT_EQ(seen.after_100, 100);
    EXPECT_EQ(seen.after_in, 150);
    EXPECT_EQ(seen.after_out, 67);
    EXPECT_EQ(seen.after_horizontal_wheel, 67);
    EXPECT_TRUE(seen.fit_after_fit);
}

// The preview as a person uses it: a double click in fit mode zooms to 100 %
// about the clicked image point, a second double click goes back to fit, and
// a drag pans. A small white mark on black shows where the image lies.
TEST_F(PaletteConvertDialogTest, DoubleClicksZoomAboutTheClickAndADragPans)
{
    // Off the image centre (800, 600) by 120 to the left and 80 up, so zooming about the click and
    // zooming about the centre put the mark in different places.
    QPoint const mark(680, 520);
    PixelBuffer image(1600, 1200, PixelFormat::rgba8());
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            // A distance of up to 4 on either side makes a square of 9 x 9 pixels.
            bool const white = std::abs(x - mark.x()) <= 4 && std::abs(y - mark.y()) <= 4;
            std::uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = white ? 255 : 0;
            p[3] = 255;
        }
    }
    // A failed ASSERT inside the lambda leaves only the lambda, not the test; this flag then stays
    // false and is checked at the end.
    bool checked = false;
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        QWidget* preview = convert_child<QWidget>(dialog, "paletteConvertPreview");
        // Lets pending layout work finish, because the positions below are computed from the
        // preview's size.
        QCoreApplication::processEvents();
        // QTest may still count a right button as held after an earlier
        // test's double click on a bare widget; that would swallow releases.
        QTest::mouseRelease(test::window_handle_of(preview), Qt::RightButton, {}, QPoint(1, 1));
        // Renders the widget anew on each call, so it shows the state after the latest input.
        auto white_at = [preview](QPoint at) { return preview->grab().toImage().pixelColor(at) == QColor(Qt::white); };
        // The tighter side decides. A preview of 800 x 450 would give 0.5 and 0.375, hence 0.375.
        double const fit = std::min(preview->width() / 1600.0, preview->height() / 1200.0);
        QPointF const centre(preview->width() / 2.0, preview->height() / 2.0);
        // Where the mark appears in fit mode. At a scale of 0.375 that is 45 pixels left of the
        // centre and 30 above it.
        QPoint const clicked = (centre + (QPointF(mark) - QPointF(800, 600)) * fit).toPoint();

        ASSERT_TRUE(test::double_click_as_user(preview, Qt::LeftButton, {}, clicked));
        EXPECT_FALSE(preview->property("previewFitMode").toBool());
        EXPECT_EQ(preview->property("previewZoomPercent").toInt(), 100);
        EXPECT_EQ(convert_child<QLabel>(dialog, "paletteConvertZoomLabel")->text(), QStringLiteral("100%"));
        EXPECT_TRUE(white_at(clicked)) << "the clicked image point stays under the pointer";
        // The mark reaches 4 pixels from its middle, so 8 pixels away is black. At 200 % it would
        // reach about 9 and still be white there.
        EXPECT_FALSE(white_at(clicked + QPoint(8, 0))) << "at 100 % the mark is 9 pixels wide";

        ASSERT_TRUE(test::double_click_as_user(preview, Qt::LeftButton, {}, clicked));
        EXPECT_TRUE(preview->property("previewFitMode").toBool());

        // 100 % about the image centre, then a drag of 40 pixels to the right.
        ASSERT_TRUE(test::click_as_user(convert_child<QToolButton>(dialog, "paletteConvertZoom100")));
        // The button zooms about the image centre, so the mark now lies its full 120 pixels to the
        // left and 80 above the preview's centre.
        QPoint const shown = (centre + QPointF(mark) - QPointF(800, 600)).toPoint();
        EXPECT_TRUE(white_at(shown));
        QWindow* handle = test::window_handle_of(preview);
        // The mouse events below go to the window and not to the widget, so the point is converted
        // to window coordinates.
        QPoint const from = test::window_position_of(*preview, shown);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(20, 0));
        // Both moves are measured from the starting point, so the drag totals 40 pixels and not
        // 60. A pan that added up distances from the start would overshoot.
        QTest::mouseMove(handle, from + QPoint(40, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(40, 0));
        EXPECT_TRUE(white_at(shown + QPoint(40, 0))) << "the image follows the drag";
        // The shift of 40 is far more than the mark's 9 pixels, so its old place must be black
        // again.
        EXPECT_FALSE(white_at(shown));
        checked = true;
        dialog.reject();
    });
    EXPECT_FALSE(request_palette_convert_settings(nullptr, image, std::nullopt));
    EXPECT_TRUE(checked);
}

// The preview shows the transparency the conversion gives: the half whose
// alpha lies below the threshold shows the checkerboard, not colour, until
// the threshold drops below that alpha.
TEST_F(PaletteConvertDialogTest, ThePreviewShowsTheTransparencyTheConversionGives)
{
    PixelBuffer image(400, 300, PixelFormat::rgba8());
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // The left half is red 200 and opaque, the right half red 20 with alpha 100, which
            // lies under the default threshold of 128 but above the 90 typed later.
            p[0] = static_cast<std::uint8_t>(x < 200 ? 200 : 20);
            p[1] = 30;
            p[2] = static_cast<std::uint8_t>(y % 2 == 0 ? 90 : 160);
            p[3] = x < 200 ? 255 : 100;
        }
    }
    bool checked = false;
    auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
        QWidget* preview = convert_child<QWidget>(dialog, "paletteConvertPreview");
        // This label names a number of colours once the preview has been worked out, which makes
        // it the thing to wait for before looking at pixels.
        auto* info = convert_child<QLabel>(dialog, "paletteConvertPreviewInfo");
        (void)QTest::qWaitFor([&] { return info->text().contains(QStringLiteral("color")); }, 5000);
        QPoint const centre = preview->rect().center();
        double const fit = std::min(preview->width() / 400.0, preview->height() / 300.0);
        // 100 image pixels from the centre at x 200 is x 100, the middle of the opaque half; the
        // point on the other side is x 300, the middle of the half with alpha 100.
        QPoint const left = centre - QPoint(int(100 * fit), 0);
        QPoint const right = centre + QPoint(int(100 * fit), 0);
        // Two neighbouring screen pixels of one half, to tell the
        // checkerboard's grey from a colour.
        auto shown = [preview](QPoint at) { return preview->grab().toImage().pixelColor(at); };
        auto is_checkerboard = [](QColor c) { return c == QColor(188, 188, 188) || c == QColor(236, 236, 236); };
        EXPECT_FALSE(is_checkerboard(shown(left))) << "opaque colour stays colour";
        EXPECT_TRUE(is_checkerboard(shown(right))) << "alpha 100 is below the threshold 128";

        QSpinBox* alpha = convert_child<QSpinBox>(dialog, "paletteConvertAlphaSpin");
        // The keys below are sent to the window, so it should be active and the field focused
        // before the typing starts.
        dialog.activateWindow();
        // Clicks near the left edge, on the number, to stay clear of the step arrows at the other
        // end.
        ASSERT_TRUE(test::click_as_user(alpha, Qt::LeftButton, {}, QPoint(8, alpha->height() / 2)));
        QWindow* handle = test::window_handle_of(alpha);
        // End puts the cursor behind "128", three Backspaces clear it, and 9 and 0 type the new
        // value.
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_9, Qt::Key_0}) {
            QTest::keyClick(handle, key);
        }
        // Waits for the value first and for the picture second, as the preview may follow the new
        // threshold later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return alpha->value() == 90; }, 5000)) << "applied after a pause in the typing";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !is_checkerboard(shown(right)); }, 5000))
            << "at threshold 90 the half becomes opaque colour";
        checked = true;
        dialog.reject();
    });
    EXPECT_FALSE(request_palette_convert_settings(nullptr, image, std::nullopt));
    EXPECT_TRUE(checked);
}

// Uses no fixture, because these functions work on plain sizes and numbers and make no widget.
TEST(PaletteConvertView, PreviewSourceAndZoomLadder)
{
    EXPECT_EQ(convert_preview_source_size(QSize(640, 480)), QSize(640, 480));
    // The longer side is held to 640 and the other shrinks with it, rounded down: 480 * 640 / 641
    // is 479.25, giving 479. In the next case 480 * 640 / 2000 is 153.6, giving 153.
    EXPECT_EQ(convert_preview_source_size(QSize(641, 480)), QSize(640, 479));
    EXPECT_EQ(convert_preview_source_size(QSize(480, 2000)), QSize(153, 640));

    // One zoom step: the starting zoom, +1 for in or -1 for out, the fit scale of the image, and
    // the zoom expected afterwards.
    struct Step {
        double from;
        int direction;
        double fit;
        double to;
    };
    // Zooming in stops at 16. Zooming out stops at 1/16, or at the fit scale where that is
    // smaller, so with a fit of 0.02 the step from 1/16 leads to 0.02 and stays there. A start
    // between two rungs, such as 0.7, goes to the next rung, 1.0.
    for (Step const s : {Step{1.0, 1, 0.5, 1.5}, Step{1.0, -1, 0.5, 2.0 / 3}, Step{16.0, 1, 0.5, 16.0},
             Step{1.0 / 16, -1, 0.02, 0.02}, Step{0.02, -1, 0.02, 0.02}, Step{1.0 / 16, -1, 0.5, 1.0 / 16},
             Step{0.7, 1, 0.7, 1.0}}) {
        EXPECT_NEAR(convert_preview_zoom_step(s.from, s.direction, s.fit), s.to, 1e-9) << s.from << " " << s.direction;
    }
    // The clamp keeps the same bounds as the steps: 0.001 rises to the fit of 0.02, and 40 falls
    // to 16.
    EXPECT_DOUBLE_EQ(clamp_convert_preview_zoom(0.001, 0.02), 0.02);
    EXPECT_DOUBLE_EQ(clamp_convert_preview_zoom(40, 0.5), 16);
    // The smaller of 420 / 100 and 300 / 50 is taken, so 4.2 and not 6. Images smaller than the
    // view are enlarged to fit.
    EXPECT_DOUBLE_EQ(convert_preview_fit_scale(QSize(100, 50), QSize(420, 300)), 4.2);
    // An empty image has no side to divide by, so the scale falls back to 1.
    EXPECT_DOUBLE_EQ(convert_preview_fit_scale(QSize(), QSize(420, 300)), 1.0);
}

} // namespace
