#include "ui/dialogs/export/image_save_options_dialog.h"

#include "tests/support/qt_test_application.h"
#include "ui/dialogs/export/image_save_option_settings.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Runs the prompt with `drive` called on the open dialog; `drive` accepts or
// rejects it.
std::optional<ImageSaveOptions> drive_save_options_prompt(QString const& extension, ImageSaveOptions const& options,
    bool offer_export_scale, std::function<void(QDialog&)> const& drive)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        driven = true;
        drive(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    std::optional<ImageSaveOptions> result = prompt_image_save_options(nullptr, extension, options, offer_export_scale);
    EXPECT_TRUE(driven) << "no dialog for " << extension.toStdString();
    return result;
}

QPushButton* save_options_ok(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

QRadioButton* save_options_radio(QDialog& dialog, char const* name)
{
    auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(name));
    EXPECT_NE(radio, nullptr) << name;
    return radio;
}

TEST(ImageSaveOptionsPrompt, EachExtensionGetsItsDialog)
{
    test::test_application();
    test::clear_test_settings();
    struct Case {
        char const* extension;
        bool scale;
        char const* name;
        int width;
        int height;
        bool has_scale_row;
    };
    for (Case const c : {Case{".JPEG", false, "jpegSaveOptionsDialog", 320, 150, false},
             Case{"Jpg", true, "jpegSaveOptionsDialog", 320, 150, true},
             Case{"ico", true, "icoSaveOptionsDialog", 360, 280, false},
             Case{"cur", false, "curSaveOptionsDialog", 360, 330, false},
             Case{"bmp", true, "bmpSaveOptionsDialog", 420, 360, true},
             Case{"png", true, "exportScaleOptionsDialog", 320, 150, true}}) {
        QString name;
        QSize size;
        bool scale_row = false;
        drive_save_options_prompt(c.extension, ImageSaveOptions{}, c.scale, [&](QDialog& dialog) {
            name = dialog.objectName();
            // The dialog's own size, unless its content needs more room.
            size = QSize(c.width, c.height).expandedTo(dialog.minimumSizeHint()) == dialog.size() ? QSize(c.width, c.height) : dialog.size();
            scale_row = dialog.findChild<QComboBox*>("exportScaleCombo") != nullptr;
        });
        EXPECT_EQ(name, c.name) << c.extension;
        EXPECT_EQ(size, QSize(c.width, c.height)) << c.extension;
        EXPECT_EQ(scale_row, c.has_scale_row) << c.extension;
    }

    // Without the scale, an extension without options asks nothing, and the
    // scale the caller passed never survives.
    ImageSaveOptions starting;
    starting.jpeg_quality = 80;
    starting.export_scale = 4;
    std::optional<ImageSaveOptions> const png = prompt_image_save_options(nullptr, "png", starting, false);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->jpeg_quality, 80);
    EXPECT_EQ(png->export_scale, 1);
}

TEST(ImageSaveOptionsPrompt, JpegQualityAndTheRememberedScale)
{
    test::test_application();
    test::clear_test_settings();
    app_settings().setValue("saveOptions/exportScale", 3);
    ImageSaveOptions starting;
    starting.jpeg_quality = 150;
    std::optional<ImageSaveOptions> const chosen = drive_save_options_prompt("jpg", starting, true, [](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("exportScaleCombo");
        EXPECT_EQ(combo->currentText(), "1x (nearest neighbor)");
        EXPECT_EQ(dialog.findChild<QSpinBox*>("jpegQualitySpin")->value(), 100);
        dialog.findChild<QSlider*>("jpegQualitySlider")->setValue(42);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("jpegQualitySpin")->value(), 42);
        combo->setCurrentIndex(combo->findData(4));
        save_options_ok(dialog)->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->jpeg_quality, 42);
    EXPECT_EQ(chosen->export_scale, 4);
    EXPECT_EQ(app_settings().value("saveOptions/exportScale").toInt(), 4);

    // Cancel returns nothing and leaves the remembered scale alone.
    EXPECT_FALSE(drive_save_options_prompt("png", starting, true, [](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("exportScaleCombo");
        EXPECT_EQ(combo->currentData().toInt(), 4);
        combo->setCurrentIndex(combo->findData(8));
        dialog.reject();
    }));
    EXPECT_EQ(app_settings().value("saveOptions/exportScale").toInt(), 4);
}

TEST(ImageSaveOptionsPrompt, BmpPaletteChoicesFollowTheDepth)
{
    test::test_application();
    test::clear_test_settings();
    ImageSaveOptions starting;
    starting.bmp_encoding = BmpEncoding::indexed8;
    starting.bmp_palette_mode = BmpPaletteMode::palette_file;
    std::optional<ImageSaveOptions> const chosen = drive_save_options_prompt("bmp", starting, false, [](QDialog& dialog) {
        auto* exact = save_options_radio(dialog, "bmpPaletteExactRadio");
        auto* quantize = save_options_radio(dialog, "bmpPaletteQuantizeRadio");
        auto* file = save_options_radio(dialog, "bmpPaletteFileRadio");
        auto* path = dialog.findChild<QLineEdit*>("bmpPalettePathEdit");
        auto* browse = dialog.findChild<QPushButton*>("bmpPaletteBrowseButton");
        auto* group = qobject_cast<QGroupBox*>(exact->parentWidget());
        QPushButton* ok = save_options_ok(dialog);

        // 8-bit from a palette file with no path yet: OK waits for one.
        EXPECT_TRUE(file->isChecked());
        EXPECT_TRUE(path->isEnabled());
        EXPECT_FALSE(ok->isEnabled());
        path->setText("   ");
        EXPECT_FALSE(ok->isEnabled());
        path->setText(" /palettes/game.pal ");
        EXPECT_TRUE(ok->isEnabled());

        // 2-bit cannot take a palette file: back to the exact colours.
        save_options_radio(dialog, "bmpEncodingIndexed2Radio")->click();
        EXPECT_TRUE(exact->isChecked());
        EXPECT_FALSE(file->isEnabled());
        EXPECT_TRUE(quantize->isEnabled());
        EXPECT_FALSE(path->isEnabled());

        // 24-bit has no palette at all.
        quantize->click();
        save_options_radio(dialog, "bmpEncodingRgb24Radio")->click();
        EXPECT_TRUE(exact->isChecked());
        for (QRadioButton* radio : {exact, quantize, file}) {
            EXPECT_FALSE(radio->isEnabled()) << radio->objectName().toStdString();
        }
        EXPECT_FALSE(path->isEnabled());
        EXPECT_TRUE(group->isEnabled());
        EXPECT_TRUE(browse->isEnabled());
        EXPECT_TRUE(ok->isEnabled());

        // Back to 4-bit with the file: the typed path is still there.
        save_options_radio(dialog, "bmpEncodingIndexed4Radio")->click();
        file->click();
        EXPECT_TRUE(path->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->bmp_encoding, BmpEncoding::indexed4);
    EXPECT_EQ(chosen->bmp_palette_mode, BmpPaletteMode::palette_file);
    EXPECT_EQ(chosen->bmp_palette_path, "/palettes/game.pal");
}

TEST(ImageSaveOptionsPrompt, BmpBrowseSwitchesToAPaletteFileFirst)
{
    test::test_application();
    test::clear_test_settings();
    bool file_dialog_seen = false;
    std::optional<ImageSaveOptions> const chosen = drive_save_options_prompt("bmp", ImageSaveOptions{}, false, [&](QDialog& dialog) {
        EXPECT_TRUE(save_options_radio(dialog, "bmpEncodingRgba32Radio")->isChecked());
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            file_dialog_seen = true;
            EXPECT_EQ(files->windowTitle(), "Choose Palette");
            EXPECT_TRUE(save_options_radio(dialog, "bmpEncodingIndexed8Radio")->isChecked());
            EXPECT_TRUE(save_options_radio(dialog, "bmpPaletteFileRadio")->isChecked());
            files->reject();
        });
        dialog.findChild<QPushButton*>("bmpPaletteBrowseButton")->click();
        // Cancelled browsing leaves the path blank, so OK stays off.
        EXPECT_FALSE(save_options_ok(dialog)->isEnabled());
        dialog.findChild<QLineEdit*>("bmpPalettePathEdit")->setText("x.pal");
        save_options_ok(dialog)->click();
    });
    EXPECT_TRUE(file_dialog_seen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->bmp_encoding, BmpEncoding::indexed8);
    EXPECT_EQ(chosen->bmp_palette_mode, BmpPaletteMode::palette_file);
}

TEST(ImageSaveOptionsPrompt, IconSizesAndCursorHotspot)
{
    test::test_application();
    test::clear_test_settings();
    ImageSaveOptions starting;
    starting.ico_sizes = {32};
    starting.cursor_hotspot_x = 300;
    starting.cursor_hotspot_y = -4;
    std::optional<ImageSaveOptions> const cursor = drive_save_options_prompt("cur", starting, true, [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QSpinBox*>("curHotspotXSpin")->value(), 255);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("curHotspotYSpin")->value(), 0);
        auto* box32 = dialog.findChild<QCheckBox*>("icoSize32Check");
        EXPECT_EQ(box32->text(), "32 x 32");
        EXPECT_TRUE(box32->isChecked());
        box32->setChecked(false);
        EXPECT_FALSE(save_options_ok(dialog)->isEnabled());
        dialog.findChild<QCheckBox*>("icoSize256Check")->setChecked(true);
        dialog.findChild<QCheckBox*>("icoSize16Check")->setChecked(true);
        EXPECT_TRUE(save_options_ok(dialog)->isEnabled());
        auto* resample = dialog.findChild<QComboBox*>("icoResampleCombo");
        resample->setCurrentIndex(resample->findData(static_cast<int>(IcoResample::smooth)));
        dialog.findChild<QSpinBox*>("curHotspotYSpin")->setValue(7);
        save_options_ok(dialog)->click();
    });
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->ico_sizes, (std::vector<int>{16, 256}));
    EXPECT_EQ(cursor->ico_resample, IcoResample::smooth);
    EXPECT_EQ(cursor->cursor_hotspot_x, 255);
    EXPECT_EQ(cursor->cursor_hotspot_y, 7);
    EXPECT_EQ(cursor->export_scale, 1);
}

} // namespace
