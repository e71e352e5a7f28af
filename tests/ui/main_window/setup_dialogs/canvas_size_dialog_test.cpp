/*
 * Opens the real canvas size dialog, operates its widgets by object name and checks both what they
 * show and the request that comes back. The dialog blocks its caller, so each test passes in a
 * function that runs while the dialog is up, after which the helper clicks OK or Cancel. The
 * colour picker is a second modal dialog inside the first and is answered by a queued timer in the
 * same way.
 */
#include "ui/main_window/setup_dialogs/canvas_size_dialog.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using velmor::CanvasAnchor;
using velmor::Document;
using velmor::PixelBuffer;
using velmor::PixelFormat;
using velmor::ui::CanvasSizeRequest;
using velmor::test::type_into;

Document canvas_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgb8());
    document.add_pixel_layer("Background", PixelBuffer(width, height, PixelFormat::rgb8()));
    return document;
}

using velmor::test::named_child;

std::optional<CanvasSizeRequest> run_canvas_size_dialog(Document const& document, std::function<void(QDialog&)> drive,
    char const* finish_button = "canvasSizeOkButton")
{
    bool driven = false;
    // Must be in place before request_canvas_size, which returns only when the dialog closes. The
    // click on the finishing button comes last, so drive sees the dialog still open.
    auto const driver = velmor::test::when_dialog_shown("velmorCanvasSizeDialog", [&](QDialog& dialog) {
        driven = true;
        drive(dialog);
        named_child<QPushButton>(dialog, finish_button)->click();
    });
    std::optional<CanvasSizeRequest> result = velmor::ui::request_canvas_size(nullptr, document);
    // Without this check the expectations inside drive could be skipped unnoticed if the dialog
    // was never shown.
    EXPECT_TRUE(driven);
    return result;
}

// Answers the standard colour dialog the swatch opens: a colour, or cancel
// for an invalid one.
void answer_color_dialog(QColor const& color)
{
    // Call this before clicking the swatch: the click does not return until the picker closes, so
    // the timer has to be waiting already.
    QTimer::singleShot(0, [color] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* picker = qobject_cast<QColorDialog*>(widget); picker != nullptr && picker->isVisible()) {
                EXPECT_EQ(picker->windowTitle(), "Canvas Extension Color");
                if (color.isValid()) {
                    picker->setCurrentColor(color);
                    picker->accept();
                } else {
                    picker->reject();
                }
                return;
            }
        }
        ADD_FAILURE() << "no colour dialog";
    });
}

TEST(CanvasSizeDialog, RelativeValuesShowTheChangeAndAddUpToTheNewSize)
{
    velmor::test::test_application();
    auto result = run_canvas_size_dialog(canvas_document(800, 600), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Canvas Size");
        // Three bytes per pixel: 800 x 600 x 3 is 1,440,000 bytes, or 1.4 when divided by
        // 1,048,576.
        EXPECT_EQ(named_child<QLabel>(dialog, "canvasSizeCurrentSizeLabel")->text(), "Current Size: 1.4M");
        auto* width = named_child<QSpinBox>(dialog, "canvasSizeWidthSpin");
        auto* height = named_child<QSpinBox>(dialog, "canvasSizeHeightSpin");
        EXPECT_EQ(width->value(), 800);
        EXPECT_EQ(width->minimum(), 1);
        EXPECT_EQ(width->maximum(), 30000);
        auto* relative = named_child<QCheckBox>(dialog, "canvasSizeRelativeCheck");
        relative->click();
        EXPECT_EQ(width->value(), 0);
        EXPECT_EQ(height->value(), 0);
        // Relative limits are the absolute ones less the current size: 1 - 800 = -799 and 30000 -
        // 800 = 29200 for the width, 1 - 600 = -599 and 30000 - 600 = 29400 for the height.
        EXPECT_EQ(width->minimum(), -799);
        EXPECT_EQ(width->maximum(), 29200);
        EXPECT_EQ(height->minimum(), -599);
        EXPECT_EQ(height->maximum(), 29400);
        type_into(width, "200");
        type_into(height, "100");
        // 1000 x 700 x 3 is 2,100,000 bytes. That is 2.0 in units of 1,048,576 but would be 2.1 in
        // millions, so this label pins the unit.
        EXPECT_EQ(named_child<QLabel>(dialog, "canvasSizeNewSizeLabel")->text(), "New Size: 2.0M");
        relative->click();
        EXPECT_EQ(width->value(), 1000);
        EXPECT_EQ(height->value(), 700);
        // Leaves the dialog in relative mode with 200 and 100 in the boxes, so the result below
        // proves that the request carries the full size and not the change.
        relative->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 1000);
    EXPECT_EQ(result->height, 700);
    EXPECT_EQ(result->anchor, CanvasAnchor::center);
    EXPECT_EQ(result->extension_color, QColor(Qt::white));

    // Cancel gives an empty optional, not a request with the old size.
    EXPECT_FALSE(run_canvas_size_dialog(canvas_document(800, 600), [](QDialog&) {}, "canvasSizeCancelButton"));
}

TEST(CanvasSizeDialog, AnchorButtonsAndTheExtensionColour)
{
    velmor::test::test_application();
    auto result = run_canvas_size_dialog(canvas_document(10, 10), [](QDialog& dialog) {
        // The nine buttons come in reading order, three to a row: 0 is top left, 4 the centre and
        // 8 bottom right.
        QList<QToolButton*> const anchors = dialog.findChildren<QToolButton*>("canvasSizeAnchorButton");
        ASSERT_EQ(anchors.size(), 9);
        EXPECT_TRUE(anchors[4]->isChecked());
        EXPECT_EQ(anchors[0]->toolTip(), "Anchor top left");
        EXPECT_EQ(anchors[8]->toolTip(), "Anchor bottom right");
        anchors[8]->click();
        EXPECT_FALSE(anchors[4]->isChecked());

        auto* colors = named_child<QComboBox>(dialog, "canvasSizeExtensionColorCombo");
        auto* swatch = named_child<QPushButton>(dialog, "canvasSizeExtensionColorSwatch");
        EXPECT_EQ(colors->currentText(), "Other...");
        EXPECT_TRUE(swatch->styleSheet().contains("rgb(255, 255, 255)"));
        colors->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it itself.
        emit colors->activated(2); // "Black", as a user's choice
        EXPECT_TRUE(swatch->styleSheet().contains("rgb(0, 0, 0)"));
        answer_color_dialog(QColor()); // cancelled: black stays
        swatch->click();
        EXPECT_TRUE(swatch->styleSheet().contains("rgb(0, 0, 0)"));
        EXPECT_EQ(colors->currentText(), "Black");
        answer_color_dialog(QColor(10, 200, 30));
        swatch->click();
        // A picked colour moves the combo to entry 0, "Other...", and is stored as that entry's
        // data.
        EXPECT_EQ(colors->currentIndex(), 0);
        EXPECT_EQ(colors->itemData(0).value<QColor>(), QColor(10, 200, 30));
        EXPECT_TRUE(swatch->styleSheet().contains("rgb(10, 200, 30)"));
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->anchor, CanvasAnchor::bottom_right);
    EXPECT_EQ(result->extension_color, QColor(10, 200, 30));
}

} // namespace
