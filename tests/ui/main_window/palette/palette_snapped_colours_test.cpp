// After Image > Mode > Indexed the foreground and background colours are
// the palette's, however a colour arrives: the colour panels, Swap, the
// defaults, the eyedropper; they follow their entries when the palette
// changes, and the Palette panel marks the foreground's entry.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/palette/palette_command_support.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/shell/color/color_picker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::ui;

QColor const snapped_red(200, 40, 40);
QColor const snapped_green(40, 160, 40);
QColor const snapped_blue(40, 40, 180);

std::string argb_name(QColor color)
{
    return color.name(QColor::HexArgb).toStdString();
}

class PaletteSnappedColours : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::test_application();
        test::clear_test_settings();
        window = new MainWindow;
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWidget* named(char const* name) { return window->findChild<QWidget*>(QLatin1String(name)); }
    // A 16 x 16 document whose only layer is opaque red on its left half and
    // transparent on its right, with off-palette colours chosen while it was
    // still RGB, then made indexed on the three colours above through
    // Image > Mode > Indexed and its dialog's "Current palette".
    static void indexed_document(QColor primary, QColor secondary)
    {
        window->reset_document(16, 16, Qt::white, "Indexed colours", 72);
        Document& doc = window->document();
        doc.layers().erase(doc.layers().begin(), doc.layers().end() - 1);
        PixelBuffer pixels = test::filled_rgba8(16, 16, 0, 0, 0, 0);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = 200, p[1] = 40, p[2] = 40, p[3] = 255;
            }
        }
        doc.layers().back().set_pixels(std::move(pixels));
        canvas()->set_primary_color(primary);
        canvas()->set_secondary_color(secondary);
        doc.indexed_palette() = IndexedPalette{{RgbColor{200, 40, 40}, RgbColor{40, 160, 40}, RgbColor{40, 40, 180}}, 2};
        auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [](QDialog& dialog) {
            auto* source = dialog.findChild<QComboBox*>(QStringLiteral("paletteConvertSourceCombo"));
            source->setCurrentIndex(2);
            emit source->activated(2);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        window->findChild<QAction*>(QStringLiteral("imageModeIndexedAction"))->trigger();
        ASSERT_TRUE(window->document().palette_editing());
        QCoreApplication::processEvents();
    }
    // The colour panel the swatch opens, given a colour as its picker takes it.
    static void choose_in_panel(char const* swatch, QColor color)
    {
        ASSERT_TRUE(test::click_as_user(named(swatch)));
        VelmorColorPicker* picker = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && (picker = top->findChild<VelmorColorPicker*>()) != nullptr) {
                    return true;
                }
            }
            return false;
        }, 2000));
        picker->setCurrentColor(color);
        QCoreApplication::processEvents();
        picker->window()->close();
    }

    static inline MainWindow* window = nullptr;
};

TEST_F(PaletteSnappedColours, EveryWayAColourArrivesKeepsToThePalette)
{
    struct Case {
        char const* way;
        std::function<void()> act;
        std::optional<QColor> primary;   // none: left as it was
        std::optional<QColor> secondary;
    };
    QAction* const defaults = window->findChild<QAction*>(QStringLiteral("colorDefaultAction"));
    QAction* const swap = window->findChild<QAction*>(QStringLiteral("colorSwapAction"));
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(swap, nullptr);
    Case const cases[] = {
        {"Foreground Color panel", [] { choose_in_panel("foregroundColorButton", QColor(230, 20, 20)); }, snapped_red,
            std::nullopt},
        {"Background Color panel", [] { choose_in_panel("backgroundColorButton", QColor(20, 140, 60)); },
            std::nullopt, snapped_green},
        // (20, 20, 170) comes to the front; white, the nearest of which is
        // red, goes to the back.
        {"Swap Colors", [swap] { swap->trigger(); }, snapped_blue, snapped_red},
        // Black's nearest is green, white's red.
        {"Default Colors", [defaults] { defaults->trigger(); }, snapped_green, snapped_red},
        // The transparent half gives black.
        {"Eyedropper",
            [] {
                window->activate_tool(CanvasTool::Eyedropper);
                QPoint const at = canvas()->widget_position(QPoint(12, 8));
                ASSERT_TRUE(test::click_as_user(canvas(), Qt::LeftButton, {}, at));
                QCoreApplication::processEvents();
            },
            snapped_green, std::nullopt},
    };
    for (Case const& c : cases) {
        indexed_document(QColor(250, 250, 250), QColor(20, 20, 170));
        c.act();
        QColor const primary = canvas()->primary_color();
        QColor const secondary = canvas()->secondary_color();
        if (c.primary) {
            EXPECT_EQ(argb_name(primary), argb_name(*c.primary)) << c.way;
        }
        if (c.secondary) {
            EXPECT_EQ(argb_name(secondary), argb_name(*c.secondary)) << c.way;
        }
        // The swatch shows what the canvas holds.
        QColor const changed = c.primary ? primary : secondary;
        QWidget const* swatch = named(c.primary ? "foregroundColorButton" : "backgroundColorButton");
        EXPECT_TRUE(swatch->toolTip().endsWith(changed.name().toUpper())) << c.way << ": " << swatch->toolTip().toStdString();
    }
    EXPECT_EQ(window->statusBar()->currentMessage(), "Picked color 40, 160, 40 (#28A028)");
}

// Each change of the foreground, the background or the palette, against
// what the Palette panel and the colour swatches show afterwards.
TEST_F(PaletteSnappedColours, ThePanelAndTheSwatchesFollowTheColoursAndTheirEntries)
{
    auto* panel = window->findChild<PalettePanel*>(QStringLiteral("palettePanel"));
    ASSERT_NE(panel, nullptr);
    auto* label = panel->findChild<QLabel*>(QStringLiteral("paletteCountLabel"));
    ASSERT_NE(label, nullptr);
    struct Case {
        char const* change;
        std::function<void()> act;
        QColor primary;
        QColor secondary;
    };
    QColor const chosen_new(12, 34, 56);
    Case const cases[] = {
        {"the foreground panel", [] { choose_in_panel("foregroundColorButton", QColor(30, 30, 200)); }, snapped_blue,
            snapped_blue},
        {"the eyedropper",
            [] {
                window->activate_tool(CanvasTool::Eyedropper);
                QPoint const at = canvas()->widget_position(QPoint(2, 8));
                ASSERT_TRUE(test::click_as_user(canvas(), Qt::LeftButton, {}, at));
                QCoreApplication::processEvents();
            },
            snapped_red, snapped_blue},
        // The background's entry edited, pixels remapped: it keeps its entry.
        {"an edit of the background's entry",
            [] { window->apply_palette_entry_color(2, RgbColor{0, 90, 255}, true, "Edit"); }, snapped_green,
            QColor(0, 90, 255)},
        // A hex code pasted over the foreground's entry.
        {"a paste over the foreground's entry",
            [] {
                QApplication::clipboard()->setText(QStringLiteral("#ff8800"));
                window->paste_clipboard_color_to_palette();
            },
            QColor(255, 136, 0), snapped_blue},
        // The foreground's entry removed: the nearest colour left.
        {"the foreground's entry removed", [] { window->remove_palette_entry(1); }, snapped_blue, snapped_blue},
        {"the removal undone",
            [] {
                window->remove_palette_entry(1);
                window->undo();
            },
            snapped_blue, snapped_blue},
        // "+" adds the colour chosen in the panel, not its snapped neighbour,
        // and it becomes the foreground.
        {"a new colour chosen and added",
            [chosen_new] {
                choose_in_panel("foregroundColorButton", chosen_new);
                window->add_palette_entry_from_foreground();
            },
            chosen_new, snapped_blue},
        // Another tab and back: the label is the active document's (last:
        // the other tab stays open).
        {"a tab switch",
            [] {
                int const mine = window->document_tabs()->currentIndex();
                window->open_new_document_session(Document(8, 8, PixelFormat::rgb8()), QStringLiteral("Other"));
                ASSERT_NE(window->document_tabs()->currentIndex(), mine);
                window->activate_document_tab(mine);
            },
            snapped_green, snapped_blue},
    };
    for (Case const& c : cases) {
        indexed_document(snapped_green, snapped_blue);
        c.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(argb_name(canvas()->primary_color()), argb_name(c.primary)) << c.change;
        EXPECT_EQ(argb_name(canvas()->secondary_color()), argb_name(c.secondary)) << c.change;
        EXPECT_TRUE(named("backgroundColorButton")->toolTip().endsWith(c.secondary.name().toUpper())) << c.change;
        std::vector<RgbColor> const palette = window->document().palette_editing()->colors;
        RgbColor const foreground = palette_rgb_of(canvas()->primary_color());
        auto const entry = std::find(palette.begin(), palette.end(), foreground);
        ASSERT_NE(entry, palette.end()) << c.change;
        int const index = int(entry - palette.begin());
        EXPECT_EQ(panel->selected_index(), index) << c.change;
        EXPECT_EQ(label->text(), QStringLiteral("Index %1: %2").arg(index).arg(canvas()->primary_color().name()))
            << c.change;
    }
}

} // namespace
