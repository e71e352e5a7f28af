/*
 * Tests the new document dialog as a user would work it: presets, units, resolution, typed sizes
 * and the clipboard. Each test passes run_dialog a callback that changes widgets found by object
 * name, then checks the request that comes back. The system clipboard is state shared by all tests
 * and read by the dialog, so the fixture empties it before each one. Presets and units are chosen
 * by index, which ties the tests to the order of the combo box items.
 */
#include "ui/main_window/setup_dialogs/new_document_dialog.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using velmor::ui::NewDocumentRequest;

using velmor::test::named_child;

using velmor::test::type_into;

// Opens the dialog, lets `drive` work on it, then presses OK (or Cancel).
std::optional<NewDocumentRequest> run_dialog(std::function<void(QDialog&)> drive, bool accept = true)
{
    // Set by the callback and checked after the dialog has closed; otherwise a dialog that never
    // appeared would pass with its expectations unrun. The driver is installed before the request
    // because the request returns only after the dialog is closed.
    bool driven = false;
    auto const driver = velmor::test::when_dialog_shown("velmorNewDocumentDialog", [&](QDialog& dialog) {
        driven = true;
        drive(dialog);
        accept ? dialog.accept() : dialog.reject();
    });
    std::optional<NewDocumentRequest> result = velmor::ui::request_new_document(nullptr);
    EXPECT_TRUE(driven);
    return result;
}

// Gives each test a running Qt application and an empty clipboard, so an image left by one test
// cannot enable the Clipboard preset in the next.
class NewDocumentDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the clipboard on the next line belongs to the application object.
        velmor::test::test_application();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(NewDocumentDialog, OpensOnTheDefaultsWithThePresetsAndAnUnusableClipboardItem)
{
    auto result = run_dialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Document");
        auto* presets = named_child<QComboBox>(dialog, "newDocumentPresetCombo");
        struct Preset {
            char const* text;
            QSize size;
            double resolution;
        };
        // Listed in the order of the combo box. Each item carries its size under UserRole, a flag
        // that marks the clipboard item under UserRole + 1 and its resolution under UserRole + 2.
        // An invalid size of (-1, -1) means the preset has none to offer: Clipboard while there is
        // no image, and Custom.
        Preset const expected[] = {{"Clipboard", QSize(-1, -1), 72}, {"1024 x 768", QSize(1024, 768), 300},
            {"A4 300 ppi", QSize(2480, 3508), 300}, {"A3 300 ppi", QSize(3508, 4961), 300},
            {"US Letter 300 ppi", QSize(2550, 3300), 300}, {"1080p", QSize(1920, 1080), 72},
            {"4K", QSize(3840, 2160), 72}, {"Custom", QSize(-1, -1), 0}};
        // Ends the callback if the count is wrong, before the loop asks for items that are not
        // there; run_dialog still closes the dialog.
        ASSERT_EQ(presets->count(), 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(presets->itemText(i), expected[i].text);
            EXPECT_EQ(presets->itemData(i, Qt::UserRole).toSize(), expected[i].size) << i;
            EXPECT_EQ(presets->itemData(i, Qt::UserRole + 1).toBool(), i == 0) << i;
            EXPECT_DOUBLE_EQ(presets->itemData(i, Qt::UserRole + 2).toDouble(), expected[i].resolution) << i;
        }
        auto* model = qobject_cast<QStandardItemModel*>(presets->model());
        ASSERT_NE(model, nullptr);
        // The fixture emptied the clipboard, so its item cannot be chosen and the dialog opens on
        // the next one, index 1.
        EXPECT_FALSE(model->item(0)->isEnabled());
        EXPECT_EQ(presets->currentIndex(), 1);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin")->value(), 1024);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin")->value(), 768);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin")->value(), 300);
        EXPECT_EQ(named_child<QComboBox>(dialog, "newDocumentUnitCombo")->currentText(), "Pixels");
        EXPECT_EQ(named_child<QComboBox>(dialog, "newDocumentResolutionUnitCombo")->currentText(), "Pixels/Inch");
        EXPECT_EQ(named_child<QComboBox>(dialog, "newDocumentBackgroundCombo")->currentText(), "White");
        // Choosing a preset fills the fields.
        presets->setCurrentIndex(2);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin")->value(), 2480);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin")->value(), 3508);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 2480);
    EXPECT_EQ(result->height, 3508);
    EXPECT_FALSE(result->from_clipboard);
    EXPECT_TRUE(result->clipboard_image.isNull());
    EXPECT_EQ(result->background, QColor(255, 255, 255));

    // Cancel gives an empty result, even though the fields hold valid defaults.
    EXPECT_FALSE(run_dialog([](QDialog&) {}, false));
}

TEST_F(NewDocumentDialog, PhysicalUnitsKeepTheirLengthWhenTheResolutionChanges)
{
    auto inches = run_dialog([](QDialog& dialog) {
        auto* width = named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin");
        auto* resolution = named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin");
        named_child<QComboBox>(dialog, "newDocumentUnitCombo")->setCurrentIndex(1); // Inches
        EXPECT_EQ(width->decimals(), 3);
        // 1024 px / 300 ppi = 3.41333 inches, cut to three decimals by the field.
        EXPECT_DOUBLE_EQ(width->value(), 3.413);
        type_into(resolution, "150");
        // The length stays and the pixels give way: 3.41333 x 150 = 512, and 2.56 x 150 = 384 for
        // the height, as the result shows below.
        EXPECT_DOUBLE_EQ(width->value(), 3.413);
        auto* resolution_unit = named_child<QComboBox>(dialog, "newDocumentResolutionUnitCombo");
        resolution_unit->setCurrentIndex(1);
        EXPECT_DOUBLE_EQ(resolution->value(), 59.06); // 150 / 2.54
        // Going back to Pixels/Inch must give exactly 150 again. The shown 59.06 times 2.54 would
        // be 150.0124, so the resolution cannot be worked out again from the rounded field.
        resolution_unit->setCurrentIndex(0);
    });
    ASSERT_TRUE(inches);
    EXPECT_EQ(inches->width, 512);
    EXPECT_EQ(inches->height, 384);
    EXPECT_DOUBLE_EQ(inches->resolution, 150);

    auto pixels = run_dialog([](QDialog& dialog) {
        auto* resolution_unit = named_child<QComboBox>(dialog, "newDocumentResolutionUnitCombo");
        resolution_unit->setCurrentIndex(1);
        EXPECT_DOUBLE_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin")->value(), 118.11);
        // Typed in pixels per centimetre; the request is always in pixels per inch, so 10 x 2.54 =
        // 25.4 is expected.
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin"), "10");
        // Index 2 is the transparent background, which comes back as a colour with alpha 0.
        named_child<QComboBox>(dialog, "newDocumentBackgroundCombo")->setCurrentIndex(2);
    });
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1024); // with Pixels the size stays
    EXPECT_EQ(pixels->height, 768);
    EXPECT_DOUBLE_EQ(pixels->resolution, 25.4);
    EXPECT_EQ(pixels->background, QColor(0, 0, 0, 0));
    EXPECT_EQ(pixels->background.alpha(), 0);
}

TEST_F(NewDocumentDialog, TypedSizesAreClampedToOneThroughThirtyThousandPixels)
{
    struct Case {
        int unit;
        char const* width;
        char const* height;
        int expected_width;
        int expected_height;
    };
    // All at the opening 300 ppi. 0.001 inch is 0.3 pixel and is raised to 1, while 999999 inches
    // is held at 30000. Unit 3 is millimetres: 25.4 mm is one inch, 300 pixels, and 12.7 mm is
    // half of that.
    Case const cases[] = {
        {0, "40000", "12", 30000, 12},
        {1, "0.001", "999999", 1, 30000},
        {3, "25.4", "12.7", 300, 150},
    };
    for (Case const& c : cases) {
        auto result = run_dialog([&](QDialog& dialog) {
            named_child<QComboBox>(dialog, "newDocumentUnitCombo")->setCurrentIndex(c.unit);
            auto* width = named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin");
            type_into(width, c.width);
            type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin"), c.height);
            // The limit must not rewrite the field while the user is typing: 40000 stays visible
            // although the request will say 30000.
            EXPECT_EQ(width->text(), QString(c.width)); // the spin shows what was typed until refreshed
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->width, c.expected_width) << c.width;
        EXPECT_EQ(result->height, c.expected_height) << c.height;
    }
}

TEST_F(NewDocumentDialog, ClipboardPresetLocksTheValueControlsAndTakesTheImageAtOk)
{
    QImage image(50, 40, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 200));
    // Set before the dialog opens, which is why the Clipboard item is enabled and already carries
    // the 50 x 40 size. The second image has another size so that the result tells which of the
    // two was taken.
    QGuiApplication::clipboard()->setImage(image);
    QImage later(8, 6, QImage::Format_RGBA8888);
    later.fill(Qt::red);

    auto result = run_dialog([&](QDialog& dialog) {
        auto* presets = named_child<QComboBox>(dialog, "newDocumentPresetCombo");
        auto* model = qobject_cast<QStandardItemModel*>(presets->model());
        EXPECT_TRUE(model->item(0)->isEnabled());
        EXPECT_EQ(presets->itemData(0, Qt::UserRole).toSize(), QSize(50, 40));
        presets->setCurrentIndex(0);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin")->value(), 50);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin")->value(), 40);
        EXPECT_EQ(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin")->value(), 72);
        // The image decides all of these values, so none of the fields may be edited while the
        // Clipboard preset is chosen.
        for (char const* name : {"newDocumentWidthSpin", "newDocumentHeightSpin", "newDocumentUnitCombo",
                 "newDocumentResolutionSpin", "newDocumentResolutionUnitCombo", "newDocumentBackgroundCombo"}) {
            EXPECT_FALSE(named_child<QWidget>(dialog, name)->isEnabled()) << name;
        }
        // Any other preset unlocks the fields again; then the clipboard is chosen once more for
        // the rest of the test.
        presets->setCurrentIndex(5);
        EXPECT_TRUE(named_child<QWidget>(dialog, "newDocumentWidthSpin")->isEnabled());
        presets->setCurrentIndex(0);
        // Another program replaces the clipboard before OK: the image at OK counts.
        QGuiApplication::clipboard()->setImage(later);
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->from_clipboard);
    // 8 x 6 and not 50 x 40: the dialog reads the clipboard again at OK instead of keeping the
    // image it saw on opening.
    EXPECT_EQ(result->clipboard_image.size(), QSize(8, 6));
    EXPECT_DOUBLE_EQ(result->resolution, 72);
}

} // namespace
