/*
 * Grabs scroll bars as Qt paints them and checks their pixels against a dark trough tone and three
 * handle tones. One helper compares two colours within a tolerance; another walks the visible bars
 * under a widget, returns a text line for a bar with a stray colour and adds to the caller's
 * count. The test takes one window through its docks, the brush tip popup, a pattern picker and
 * the Preferences pages, making each place overflow or open before it is scanned. An empty result
 * means something only together with a count of at least one, so the two are checked side by side.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/dialogs/layer_style/layer_style_controls.h"
#include "ui/libraries/brushes/brush_tip_picker.h"
#include "ui/main_window/tools/tool_table.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFrame>
#include <QIcon>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The tolerance is inclusive and holds for red, green and blue separately: with 3, a tone of 0x56
// (86) accepts 83 to 89 in each channel.
bool scroll_tone_near(QColor const& pixel, QColor const& tone, int tolerance)
{
    return std::abs(pixel.red() - tone.red()) <= tolerance && std::abs(pixel.green() - tone.green()) <= tolerance
        && std::abs(pixel.blue() - tone.blue()) <= tolerance;
}

// Every pixel of a shown scroll bar is the dithered trough or the handle: a
// framed icon, a seam or the platform's own bar shows as a colour of neither.
// Returns a line per bar that breaks it, and counts the bars it looked at.
std::string scroll_bars_off_the_look(QWidget const& top, int& bars_seen)
{
    QColor const trough(0x26, 0x26, 0x26);
    QColor const handles[] = {QColor(0x56, 0x56, 0x56), QColor(0x6e, 0x6e, 0x6e), QColor(0x64, 0x64, 0x64)};
    std::string found;
    for (QScrollBar* bar : top.findChildren<QScrollBar*>()) {
        if (!bar->isVisible() || bar->width() < 1 || bar->height() < 1) {
            // A hidden or zero-sized bar has no picture to judge, so it is left out of the count
            // as well.
            continue;
        }
        ++bars_seen;
        // The thickness is measured across the scrolling direction: the width of a vertical bar,
        // the height of a horizontal one.
        EXPECT_EQ(bar->orientation() == Qt::Vertical ? bar->width() : bar->height(), 16)
            << bar->parentWidget()->objectName().toStdString();
        QImage const picture = bar->grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                QColor const pixel = picture.pixelColor(x, y);
                // The handle tones are flat and get a tolerance of 3. The trough is dithered
                // around 0x26 (38) and gets 10, so 28 to 48 passes in each channel.
                bool const handle = std::any_of(std::begin(handles), std::end(handles),
                    [&](QColor const& tone) { return scroll_tone_near(pixel, tone, 3); });
                if (!handle && !scroll_tone_near(pixel, trough, 10)) {
                    // In a Qt scroll area the bar sits in a container widget, so the parent's
                    // parent is the scroll area, whose name tells which list is at fault.
                    found += bar->parentWidget()->parentWidget()->objectName().toStdString() + " at "
                        + std::to_string(x) + "," + std::to_string(y) + ": " + pixel.name().toStdString() + "\n";
                    // Ends the outer loop too, as the break leaves only the inner one. A bar is
                    // thus reported once, at its first stray pixel.
                    y = picture.height();
                    break;
                }
            }
        }
    }
    return found;
}

// History, Layers, the brush tip and pattern pickers and every Preferences
// page: each bar shows the same dithered trough.
TEST(ScrollBarLook, EveryScrollBarOfTheWindowShowsTheDitheredTrough)
{
    // On false the test ends here, before a window is made in this process.
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    test::clear_test_settings();
    MainWindow window;
    window.resize(1280, 860);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Enough rows to overflow the Layers list, since a list that fits its dock shows no bar to
    // look at.
    for (int count = 0; count < 16; ++count) {
        window.add_layer();
    }
    // Clicked only while unchecked, because a click on a checked button would toggle the section
    // the other way.
    if (auto* history = window.findChild<QToolButton*>(QStringLiteral("historyDockCollapseButton"));
        history != nullptr && !history->isChecked()) {
        history->click();
    }
    QTest::qWait(50);
    int window_bars = 0;
    EXPECT_EQ(scroll_bars_off_the_look(window, window_bars), "");
    EXPECT_GE(window_bars, 1) << "the Layers list of 18 layers scrolls";

    window.activate_tool(CanvasTool::Brush);
    auto* picker = window.findChild<BrushTipPicker*>(QStringLiteral("brushTipPicker"));
    ASSERT_NE(picker, nullptr);
    picker->show_popup();
    QTest::qWait(50);
    auto* popup = picker->findChild<QWidget*>(QStringLiteral("brushTipPickerPopup"));
    ASSERT_NE(popup, nullptr);
    int popup_bars = 0;
    EXPECT_EQ(scroll_bars_off_the_look(*popup, popup_bars), "");
    EXPECT_GE(popup_bars, 1) << "36 factory tips overflow the picker's list";
    popup->close();

    // The layer style dialog's pattern picker, as a child of the window.
    PatternPickerCombo patterns(&window);
    // The picker lives on the stack with the window as its parent. Being declared after the
    // window, it is destroyed first and leaves the window's child list, so the window does not
    // delete it again.
    patterns.setObjectName(QStringLiteral("scrollLookPatternPicker"));
    for (int index = 0; index < 40; ++index) {
        QString const name = QStringLiteral("Pattern %1").arg(index);
        patterns.add_pattern_item(QIcon(), name, name, QStringLiteral("id-%1").arg(index), name, QString());
    }
    patterns.showPopup();
    QTest::qWait(50);
    ASSERT_NE(patterns.open_popup(), nullptr);
    int pattern_bars = 0;
    EXPECT_EQ(scroll_bars_off_the_look(*patterns.open_popup(), pattern_bars), "");
    EXPECT_GE(pattern_bars, 1) << "40 patterns overflow the picker's tree";
    patterns.hidePopup();

    int preference_bars = 0;
    // The callback has to be registered before show_preferences opens the dialog. It captures the
    // counter by reference, so the bars of all pages add up in one number.
    auto const driver = test::when_dialog_shown(QStringLiteral("velmorPreferencesDialog"), [&](QDialog& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QTest::qWait(20);
            EXPECT_EQ(scroll_bars_off_the_look(dialog, preference_bars), "") << tabs->tabText(page).toStdString();
        }
        dialog.reject();
    });
    window.show_preferences();
    // The total over the pages is what counts, since a page whose content fits may show no bar at
    // all.
    EXPECT_GE(preference_bars, 1);
}

} // namespace
