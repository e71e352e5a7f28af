/*
 * Tests the image size dialog and two helpers beside it: the text that gives a picture's size in
 * memory, and the pixmap drawn as the dialog's preview. A dialog test builds a document and hands
 * run_image_size_dialog a callback, which finds child widgets by object name and changes them.
 * Expectations inside the callback look at the live widgets, those after it at the returned
 * request. The preview tests read single pixels of the pixmap instead. Qt needs its application
 * object before a widget or pixmap is made, so each test begins with test_application().
 */
#include "ui/main_window/setup_dialogs/image_size_dialog.h"

#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/setup_dialogs/image_data_size.h"
#include "tests/support/picture_measures.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using velmor::Document;
using velmor::PixelBuffer;
using velmor::PixelFormat;
using velmor::ResampleMethod;
using velmor::ui::ImageSizeRequest;
using velmor::test::type_into;

// The one layer is a fresh rgba8 buffer that nobody paints. It stays transparent, which the last
// check of the first preview test relies on to see the checkerboard. Both print resolutions get
// the same value, 300 unless a test passes another.
Document sized_document(int width, int height, double resolution = 300.0)
{
    Document document(width, height, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = resolution;
    document.print_settings().vertical_resolution = resolution;
    document.add_pixel_layer("Background", PixelBuffer(width, height, PixelFormat::rgba8()));
    return document;
}

using velmor::test::named_child;

// Opens the dialog on the document, runs `drive` on it and closes it with OK, or with Cancel when
// `accept` is false. An empty result therefore means the dialog was cancelled, and a test reads
// the request only after an ASSERT_TRUE on it.
std::optional<ImageSizeRequest> run_image_size_dialog(Document const& document, std::function<void(QDialog&)> drive, bool accept = true)
{
    bool driven = false;
    // The driver has to be in place before request_image_size, because that call gives back the
    // dialog's answer and so returns only once the dialog has closed. The lambda captures locals
    // by reference, which holds because they outlive the call.
    auto const driver = velmor::test::when_dialog_shown("velmorImageSizeDialog", [&](QDialog& dialog) {
        driven = true;
        drive(dialog);
        // Closing happens here and not in the callbacks. A failed ASSERT inside `drive` returns
        // from that lambda alone, so control still reaches this line and the dialog does not stay
        // open.
        accept ? dialog.accept() : dialog.reject();
    });
    std::optional<ImageSizeRequest> result = velmor::ui::request_image_size(nullptr, document);
    // Without this check a dialog that never appeared would skip the expectations in `drive`
    // unnoticed.
    EXPECT_TRUE(driven);
    return result;
}

// Picks the unit by the value stored with the item, not by its position or text. Only the width's
// combo box is set; the height's is expected to follow, as the Percent test checks. A unit missing
// from the list would give index -1 and clear the selection.
void choose_unit(QDialog& dialog, velmor::ui::MeasurementUnit unit)
{
    auto* combo = named_child<QComboBox>(dialog, "imageSizeWidthUnitCombo");
    combo->setCurrentIndex(combo->findData(static_cast<int>(unit)));
}

TEST(ImageDataSize, FormatsMegabytesAndKilobytesWithOneDecimal)
{
    velmor::test::test_application();
    struct Case {
        int width;
        int height;
        PixelFormat format;
        char const* text;
    };
    // Size is width x height x channels x bytes per channel, shown in M from 1024 x 1024 bytes
    // upward and in K below. 1024 x 768 x 4 is 3145728 bytes, exactly 3.0M; 10 x 10 x 4 is 400
    // bytes, or 0.39K, shown as 0.4K. One column less than 1024 x 1024 gray stays in K. A negative
    // side or a format with no channels counts as nothing.
    Case const cases[] = {
        {1024, 768, PixelFormat::rgba8(), "3.0M"},
        {10, 10, PixelFormat::rgba8(), "0.4K"},
        {1024, 1024, PixelFormat::gray8(), "1.0M"},
        {1023, 1024, PixelFormat::gray8(), "1023.0K"},
        {-5, 10, PixelFormat::rgb8(), "0.0K"},
        {30000, 30000, PixelFormat::rgbf32(), "10299.7M"}, // past 32 bits, still right
        {10, 10, PixelFormat{velmor::ColorModel::rgb, velmor::BitDepth::bits_8, 0}, "0.0K"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(velmor::ui::format_image_data_size(c.width, c.height, c.format), c.text) << c.text;
    }
}

TEST(ImageSizeDialog, OpensOnTheDocumentAndCancelGivesNothing)
{
    velmor::test::test_application();
    Document const document = sized_document(1024, 768);
    auto result = run_image_size_dialog(document, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Image Size");
        // The preview keeps this size whatever the document's shape; the preview tests below work
        // out their pixel positions from it.
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizePreview")->size(), QSize(276, 304));
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizeSizeLabel")->text(), "3.0M");
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizeDimensionsLabel")->text(), "1024 px x 768 px");
        EXPECT_EQ(named_child<QComboBox>(dialog, "imageSizeFitCombo")->currentText(), "Original Size");
        EXPECT_EQ(named_child<QComboBox>(dialog, "imageSizeWidthUnitCombo")->currentText(), "Pixels");
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin")->value(), 1024);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeHeightSpin")->value(), 768);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin")->value(), 300);
        EXPECT_TRUE(named_child<QToolButton>(dialog, "imageSizeLinkButton")->isChecked());
        EXPECT_TRUE(named_child<QCheckBox>(dialog, "imageSizeResampleCheck")->isChecked());
        EXPECT_EQ(named_child<QComboBox>(dialog, "imageSizeResampleCombo")->count(), 3);
        // The order matters beyond the display: the resample test greys items by index, 0 for
        // Percent and 1 for Pixels, with 2 for Inches left usable.
        QStringList units;
        auto* combo = named_child<QComboBox>(dialog, "imageSizeHeightUnitCombo");
        for (int i = 0; i < combo->count(); ++i) {
            units << combo->itemText(i);
        }
        EXPECT_EQ(units, (QStringList{"Percent", "Pixels", "Inches", "Centimeters", "Millimeters", "Points"}));
        // Index 1 counts pixels per centimetre: 300 / 2.54 = 118.110..., shown with two decimals.
        named_child<QComboBox>(dialog, "imageSizeResolutionUnitCombo")->setCurrentIndex(1);
        EXPECT_DOUBLE_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin")->value(), 118.11);
    }, false);
    EXPECT_FALSE(result);

    // A resolution that is not a finite positive number opens as 300.
    for (double bad : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto unchanged = run_image_size_dialog(sized_document(20, 10, bad), [](QDialog& dialog) {
            EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin")->value(), 300);
        });
        // Accepting without a change must still give a complete request: the document's own size,
        // and the replacement 300 in place of the bad value.
        ASSERT_TRUE(unchanged);
        EXPECT_EQ(unchanged->width, 20);
        EXPECT_EQ(unchanged->height, 10);
        EXPECT_DOUBLE_EQ(unchanged->resolution, 300);
        EXPECT_TRUE(unchanged->resample);
    }
}

// The settings stand on a panel of their own shade: none of them touches its
// edges.
TEST(ImageSizeDialog, TheSettingsKeepAMarginInsideTheirPanel)
{
    velmor::test::test_application();
    run_image_size_dialog(sized_document(64, 48), [](QDialog& dialog) {
        // The panel is reached through one of its children. It must differ from the dialog, or the
        // margin would be measured against the whole window.
        QWidget* panel = named_child<QComboBox>(dialog, "imageSizeFitCombo")->parentWidget();
        ASSERT_NE(panel, &dialog);
        // Shrinks the panel by 6 pixels on each side. A child's geometry() is in its parent's
        // coordinates, so it can be compared with this rectangle directly, and that holds for
        // direct children only.
        QRect const inside = panel->rect().adjusted(6, 6, -6, -6);
        for (QWidget* setting : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (setting->isVisible()) {
                EXPECT_TRUE(inside.contains(setting->geometry())) << setting->objectName().toStdString();
            }
        }
    }, false);
}

TEST(ImageSizeDialog, PercentAndTypedSizesRoundHalvesAwayAndClamp)
{
    velmor::test::test_application();
    auto half = run_image_size_dialog(sized_document(1001, 500), [](QDialog& dialog) {
        choose_unit(dialog, velmor::ui::MeasurementUnit::Percent);
        EXPECT_EQ(named_child<QComboBox>(dialog, "imageSizeHeightUnitCombo")->currentText(), "Percent");
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin")->value(), 100);
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin"), "50");
        // The width is rounded first and the height then follows from the rounded 501, through the
        // ratio 1001 / 500 = 2.002.
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizeDimensionsLabel")->text(), "501 px x 250 px");
    });
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, 501); // 500.5 rounds away from zero
    EXPECT_EQ(half->height, 250); // 501 / 2.002 = 250.25

    auto huge = run_image_size_dialog(sized_document(1000, 500), [](QDialog& dialog) {
        auto* width = named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin");
        type_into(width, "40000");
        EXPECT_EQ(width->value(), 40000); // the spin keeps what was typed
        // The limit applies to the resulting pixels, not to the field. 40000 is held at 30000, and
        // the linked height follows the held width: 30000 / 2 = 15000, not 20000.
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizeDimensionsLabel")->text(), "30000 px x 15000 px");
    });
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 30000);
    EXPECT_EQ(huge->height, 15000);

    auto unlinked = run_image_size_dialog(sized_document(1000, 500), [](QDialog& dialog) {
        // The link starts switched on, so one click releases it. The new height of 90 then leaves
        // the width at 1000; linked, it would have become 180.
        named_child<QToolButton>(dialog, "imageSizeLinkButton")->click();
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeHeightSpin"), "90");
    });
    ASSERT_TRUE(unlinked);
    EXPECT_EQ(unlinked->width, 1000);
    EXPECT_EQ(unlinked->height, 90);

    // The smallest document: 100 percent of one pixel must come back as one pixel, not as zero.
    auto tiny = run_image_size_dialog(sized_document(1, 1), [](QDialog& dialog) {
        choose_unit(dialog, velmor::ui::MeasurementUnit::Percent);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin")->value(), 100);
    });
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);
}

TEST(ImageSizeDialog, FitPresetsGiveTheirSizeExactlyEvenWithTheLinkOn)
{
    velmor::test::test_application();
    auto result = run_image_size_dialog(sized_document(3000, 4000), [](QDialog& dialog) {
        EXPECT_TRUE(named_child<QToolButton>(dialog, "imageSizeLinkButton")->isChecked());
        // The preset is 4:3 and the document 3:4. Were the link applied while the preset fills the
        // fields, a width of 640 would pull the height to 640 x 4000 / 3000 = 853.
        named_child<QComboBox>(dialog, "imageSizeFitCombo")->setCurrentIndex(1);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin")->value(), 640);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeHeightSpin")->value(), 480);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 640);
    EXPECT_EQ(result->height, 480);
}

TEST(ImageSizeDialog, ResolutionChangesFollowTheUnitAndTheResampleSwitch)
{
    velmor::test::test_application();
    // Resample on, Inches: the printed size stays, so 150 ppi halves the pixels.
    auto inches = run_image_size_dialog(sized_document(1024, 768), [](QDialog& dialog) {
        choose_unit(dialog, velmor::ui::MeasurementUnit::Inches);
        // 1024 / 300 = 3.41333, shown with three decimals. At 150 ppi the same length gives 512
        // pixels, and the height of 768 / 300 = 2.56 inches gives 384.
        EXPECT_DOUBLE_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin")->value(), 3.413);
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin"), "150");
    });
    ASSERT_TRUE(inches);
    EXPECT_EQ(inches->width, 512);
    EXPECT_EQ(inches->height, 384);
    EXPECT_DOUBLE_EQ(inches->resolution, 150);

    // With Pixels only the resolution changes.
    auto pixels = run_image_size_dialog(sized_document(1024, 768), [](QDialog& dialog) {
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin"), "150");
    });
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1024);
    EXPECT_EQ(pixels->height, 768);
    EXPECT_DOUBLE_EQ(pixels->resolution, 150);

    // Resample off: Inches, Percent and Pixels greyed, 2 in for 600 px is 300 ppi.
    auto fixed = run_image_size_dialog(sized_document(600, 400, 72), [](QDialog& dialog) {
        // Chooses the 640 x 480 preset first, so that switching Resample off has a changed size to
        // undo. Further down the label must read 600 px x 400 px again, since without resampling
        // the pixel count cannot change.
        named_child<QComboBox>(dialog, "imageSizeFitCombo")->setCurrentIndex(1);
        named_child<QCheckBox>(dialog, "imageSizeResampleCheck")->click();
        for (char const* name : {"imageSizeFitCombo", "imageSizeLinkButton", "imageSizeResampleCombo"}) {
            EXPECT_FALSE(named_child<QWidget>(dialog, name)->isEnabled()) << name;
        }
        // Compares a disabled combo box with one that is still enabled, both as drawn on screen.
        // The brightest pixel of the greyed one must be at least 40 levels darker, so a style that
        // ignores the disabled state fails here.
        EXPECT_LE(velmor::test::brightest_gray(named_child<QWidget>(dialog, "imageSizeFitCombo")->grab().toImage()) + 40,
            velmor::test::brightest_gray(named_child<QWidget>(dialog, "imageSizeWidthUnitCombo")->grab().toImage()))
            << "a greyed combo box looks greyed";
        for (char const* name : {"imageSizeWidthUnitCombo", "imageSizeHeightUnitCombo"}) {
            auto* combo = named_child<QComboBox>(dialog, name);
            // Pixels was the chosen unit and has just become unavailable, so both boxes must have
            // moved on to the first unit still allowed.
            EXPECT_EQ(combo->currentText(), "Inches") << name;
            auto* model = qobject_cast<QStandardItemModel*>(combo->model());
            EXPECT_FALSE(model->item(0)->isEnabled());
            EXPECT_FALSE(model->item(1)->isEnabled());
            EXPECT_TRUE(model->item(2)->isEnabled());
        }
        EXPECT_EQ(named_child<QLabel>(dialog, "imageSizeDimensionsLabel")->text(), "600 px x 400 px");
        // With the pixels fixed, a typed length can only change the resolution: 600 px over 2
        // inches is 300 ppi. The height is then shown at that resolution, 400 / 300 = 1.333
        // inches.
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin"), "2");
        EXPECT_DOUBLE_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeResolutionSpin")->value(), 300);
        EXPECT_DOUBLE_EQ(named_child<QDoubleSpinBox>(dialog, "imageSizeHeightSpin")->value(), 1.333);
    });
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->resample);
    EXPECT_EQ(fixed->width, 600);
    EXPECT_EQ(fixed->height, 400);
    EXPECT_DOUBLE_EQ(fixed->resolution, 300);

    // Resample back on: the controls and unit items come back.
    auto again = run_image_size_dialog(sized_document(600, 400), [](QDialog& dialog) {
        auto* resample = named_child<QCheckBox>(dialog, "imageSizeResampleCheck");
        // Two clicks switch Resample off and on again, so what is checked is the way back and not
        // the opening state.
        resample->click();
        resample->click();
        EXPECT_TRUE(named_child<QWidget>(dialog, "imageSizeFitCombo")->isEnabled());
        auto* combo = named_child<QComboBox>(dialog, "imageSizeWidthUnitCombo");
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        EXPECT_TRUE(model->item(0)->isEnabled());
        EXPECT_TRUE(model->item(1)->isEnabled());
    });
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->resample);
}

TEST(ImageSizePreview, ShowsTheCompositeFittedOverTheCheckerboardInsideAFrame)
{
    velmor::test::test_application();
    Document document(100, 50, PixelFormat::rgba8());
    // Only red and alpha are written, which gives an opaque red picture and relies on a new buffer
    // starting at zero.
    PixelBuffer red(100, 50, PixelFormat::rgba8());
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* pixel = red.pixel(x, y);
            pixel[0] = 255;
            pixel[3] = 255;
        }
    }
    document.add_pixel_layer("Red", red);
    QImage const image = velmor::ui::image_size_preview_pixmap(document).toImage();
    ASSERT_EQ(image.size(), QSize(276, 304));
    // Two opposite corners stand for the frame. Inside it the checkerboard has squares of 12
    // pixels counted from the pixmap's corner: (6, 6) lies in square 0, 0 and is light, (18, 6) in
    // square 1, 0 and is dark.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x1e, 0x1e, 0x1e));
    EXPECT_EQ(image.pixelColor(275, 303), QColor(0x1e, 0x1e, 0x1e));
    EXPECT_EQ(image.pixelColor(6, 6), QColor(228, 228, 228));
    EXPECT_EQ(image.pixelColor(18, 6), QColor(176, 176, 176));
    // 276 x 138 centred: rows 83..220 are the picture.
    EXPECT_EQ(image.pixelColor(138, 152), QColor(255, 0, 0));
    // The scale is 276 / 100 = 2.76, so the height is 138 and the top edge (304 - 138) / 2 = 83.
    // The rows tested lie just inside and just outside the edges, leaving a pixel or so for
    // smoothing.
    EXPECT_EQ(image.pixelColor(138, 84), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(138, 81), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(138, 222), QColor(255, 0, 0));

    // A large document is scaled down before it is composited: the halves
    // still land where they belong, with no seam of the wrong colour.
    Document large(3000, 1000, PixelFormat::rgb8());
    PixelBuffer halves(3000, 1000, PixelFormat::rgb8());
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 3000; ++x) {
            // Channel 0 is red and channel 2 blue, so the left half is red and the right half
            // blue. After scaling they meet at x = 138, well away from the sampled 60 and 216.
            halves.pixel(x, y)[x < 1500 ? 0 : 2] = 255;
        }
    }
    large.add_pixel_layer("Halves", halves);
    QImage const fitted = velmor::ui::image_size_preview_pixmap(large).toImage();
    // 276 x 92 at y = 106.
    EXPECT_EQ(fitted.pixelColor(60, 150), QColor(255, 0, 0));
    EXPECT_EQ(fitted.pixelColor(216, 150), QColor(0, 0, 255));
    EXPECT_EQ(fitted.pixelColor(100, 108), QColor(255, 0, 0));
    EXPECT_NE(fitted.pixelColor(100, 104), QColor(255, 0, 0));

    // A transparent document shows the checkerboard through it.
    QImage const empty = velmor::ui::image_size_preview_pixmap(sized_document(100, 50)).toImage();
    // 152 / 12 is 12 and 138 / 12 is 11 in whole numbers; the sum 23 is odd, so the dark square is
    // expected.
    EXPECT_EQ(empty.pixelColor(138, 152), (((152 / 12) + (138 / 12)) % 2 == 0) ? QColor(228, 228, 228) : QColor(176, 176, 176));
}

// Pixel art shown with the method chosen: Nearest Neighbor keeps its hard
// pixels in the preview, as it does in the result, and the smooth methods
// blend them; a change of method in the dialog redraws the preview. Small
// and large documents alike (a large one is reduced before compositing).
TEST(ImageSizePreview, ThePreviewShowsTheChosenResampleMethod)
{
    velmor::test::test_application();
    // The preview area's colours that are neither of the art's two.
    auto const blends = [](QImage const& image, QColor a, QColor b) {
        int count = 0;
        // Leaves out 20 pixels on every side, because the frame's colour would otherwise be
        // counted as a blend.
        for (int y = 20; y < image.height() - 20; ++y) {
            for (int x = 20; x < image.width() - 20; ++x) {
                QColor const c = image.pixelColor(x, y);
                count += c != a && c != b && c != QColor(228, 228, 228) && c != QColor(176, 176, 176) ? 1 : 0;
            }
        }
        return count;
    };
    QColor const ink(10, 10, 120);
    QColor const paper(250, 230, 40);
    for (int const side : {7, 1400}) {
        Document art(side, side, PixelFormat::rgb8());
        PixelBuffer pixels(side, side, PixelFormat::rgb8());
        // Both sizes give the same board of 7 x 7 squares: one pixel each for side 7, 200 pixels
        // each for side 1400. The same counts can thus be asked of the enlarged and the reduced
        // picture.
        int const cell = std::max(1, side / 7);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                QColor const c = ((x / cell) + (y / cell)) % 2 == 0 ? ink : paper;
                pixels.pixel(x, y)[0] = std::uint8_t(c.red());
                pixels.pixel(x, y)[1] = std::uint8_t(c.green());
                pixels.pixel(x, y)[2] = std::uint8_t(c.blue());
            }
        }
        art.add_pixel_layer("Art", pixels);
        QImage const hard = velmor::ui::image_size_preview_pixmap(art, ResampleMethod::nearest_neighbor).toImage();
        QImage const soft = velmor::ui::image_size_preview_pixmap(art, ResampleMethod::bicubic_smoother).toImage();
        // A hard-edged scaling may show the two source colours and nothing between them, so a
        // single mixed pixel fails. The smooth method must mix along the edges of the squares, and
        // 100 is a low bar for that.
        EXPECT_EQ(blends(hard, ink, paper), 0) << side;
        EXPECT_GT(blends(soft, ink, paper), 100) << side;

        QImage shown;
        (void)run_image_size_dialog(art, [&](QDialog& dialog) {
            // Choosing index 2 must give the same hard pixels as nearest_neighbor did above. The
            // picture is copied out inside the callback, while the label still exists; the dialog
            // is then cancelled, as the request is of no interest.
            auto* method = named_child<QComboBox>(dialog, "imageSizeResampleCombo");
            method->setCurrentIndex(2);
            shown = named_child<QLabel>(dialog, "imageSizePreview")->pixmap().toImage();
        }, false);
        EXPECT_EQ(blends(shown, ink, paper), 0) << side << ": the dialog's preview follows the method";
    }
}

} // namespace
