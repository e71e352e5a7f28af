// The Layers panel as the window wires it: a double click on a row and the
// New Adjustment Layer button, driven as a user would.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/adjust/adjustment_layer.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace velmor::test {
namespace {

// Shows the window at a fixed size, because these tests send real mouse and key events to its
// widgets. The window is shared by the whole suite, so each test opens its own document first.
class LayersPanelWiring : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        LayerCommandWindow::SetUpTestSuite();
        window->resize(1200, 800);
        window->show();
    }

    // Bottom to top: "Paint" (1), "Levels" (2), "Folder" (3) holding "Inside" (4).
    static void open_every_kind()
    {
        // An adjustment layer has no pixels to take its size from here, so its bounds are set to
        // the whole document.
        Layer adjustment(2, "Levels", LayerKind::adjustment);
        adjustment.set_bounds(Rect{0, 0, 64, 48});
        AdjustmentSettings levels;
        levels.kind = AdjustmentKind::levels;
        configure_adjustment_layer(adjustment, levels);
        Layer folder(3, "Folder", LayerKind::group);
        folder.add_child(pixel_layer(4, "Inside", Rect{0, 0, 8, 8}, 0, 0, 255));
        open(64, 48, {pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40), std::move(adjustment), std::move(folder)});
        document().set_active_layer(1);
        // Refreshed after the active layer is set, so that the panel's rows and the opacity fields
        // show layer 1.
        window->refresh_layer_list();
        window->refresh_layer_controls();
        QCoreApplication::processEvents();
    }

    // Double-clicks the row's child of that name (the row itself when null)
    // and names the dialog that opened, closing it; empty when none did.
    static QString dialog_of_double_click(std::uint64_t id, char const* child)
    {
        ui::LayerListWidget* list = window->layer_list();
        QWidget* row = list->itemWidget(list->item_for_layer_id(id));
        QWidget* target = child != nullptr ? row->findChild<QWidget*>(QLatin1String(child)) : row;
        if (target == nullptr) {
            ADD_FAILURE() << "no " << child;
            return {};
        }
        // Written by the timer's callback through a reference; it is declared before the timer and
        // so outlives it.
        QString opened;
        QTimer watcher;
        // The dialog may run its own event loop inside the double click, and code after the click
        // would then wait for ever. A timer still fires in that loop, finds the dialog and closes
        // it.
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (char const* name : {"velmorLayerStyleDialog", "velmorLevelsDialog"}) {
                if (QDialog* dialog = shown_dialog(QLatin1String(name))) {
                    opened = QLatin1String(name);
                    dialog->reject();
                }
            }
        });
        watcher.start();
        // A child at its centre; the bare row at its right end, clear of its
        // thumbnails, name and buttons.
        QPoint const at = child != nullptr ? target->rect().center() : QPoint(target->width() - 4, target->height() / 2);
        // When a blocking dialog opens, this returns only after the timer has rejected it. When
        // none is expected, the wait that follows runs its full 300 ms before the empty name is
        // returned.
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        // A dialog that does not block its caller still shows within this.
        static_cast<void>(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 300));
        return opened;
    }
};

TEST_F(LayersPanelWiring, ADoubleClickOnARowEditsWhatItsLayerIsMadeOf)
{
    struct Case {
        std::uint64_t id;
        char const* child;
        char const* dialog;
    };
    // A pixel layer opens its style, an adjustment layer its own settings, and a folder opens
    // nothing, which the empty name stands for.
    Case const cases[] = {
        {1, "layerRowName", "velmorLayerStyleDialog"},
        {1, "layerContentThumbnail", "velmorLayerStyleDialog"},
        {1, nullptr, "velmorLayerStyleDialog"},
        {2, "layerRowName", "velmorLevelsDialog"},
        {2, "layerContentThumbnail", "velmorLevelsDialog"},
        {3, "layerRowName", ""},
        {3, nullptr, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.id << " on " << (c.child != nullptr ? c.child : "the row"));
        // Reopened for each case, since the previous double click changed the active layer and the
        // selection. Layer 1 is active again, so the cases for 2 and 3 prove that the click itself
        // switches.
        open_every_kind();
        EXPECT_EQ(dialog_of_double_click(c.id, c.child), QString::fromLatin1(c.dialog));
        EXPECT_EQ(document().active_layer_id(), c.id) << "the clicked row's layer is the one edited";
        EXPECT_EQ(window->selected_layer_ids(), std::vector<std::uint64_t>{c.id});
    }

    // The row's own buttons keep their double clicks.
    open_every_kind();
    // Layer 2 would open the Levels dialog anywhere else on its row, so an empty name shows that
    // the button kept the click to itself.
    EXPECT_EQ(dialog_of_double_click(2, "layerVisibilityCheck"), QString());
}

TEST_F(LayersPanelWiring, TheNewAdjustmentButtonOffersTheFourAdjustmentLayers)
{
    open_every_kind();
    auto* button = window->findChild<QToolButton*>("layerNewAdjustmentButton");
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "layerNewAdjustmentButtonMenu");
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        EXPECT_TRUE(action->objectName().isEmpty()) << "the Layer menu's entries are the named commands";
        EXPECT_FALSE(action->isIconVisibleInMenu());
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(texts, (QStringList{"&Levels...", "&Curves...", "&Hue/Saturation...", "Color &Balance..."}));

    // An entry makes the layer after its dialog; Cancel makes none.
    std::size_t const layers = document().layers().size();
    {
        // The driver must be waiting before the entry is triggered. The block ends its life before
        // the checks below.
        auto cancel = when_dialog_shown("velmorColorBalanceDialog", [](QDialog& dialog) { dialog.reject(); });
        // Index 3 is Color Balance, the last of the texts compared above.
        menu->actions().at(3)->trigger();
    }
    EXPECT_EQ(document().layers().size(), layers);
    EXPECT_EQ(status(), "Cancelled Color Balance");
}

TEST_F(LayersPanelWiring, AValueTypedIntoOpacityOrFillHandsTheKeysBackOnReturn)
{
    struct Case {
        char const* field;
        // A pointer to the getter, so that one loop can check opacity for one field and fill
        // opacity for the other.
        float (Layer::*value)() const;
        Qt::Key tool_key;
        ui::CanvasTool tool;
    };
    for (Case const& c : {Case{"layerOpacitySpin", &Layer::opacity, Qt::Key_M, ui::CanvasTool::Marquee},
             Case{"layerFillOpacitySpin", &Layer::fill_opacity, Qt::Key_B, ui::CanvasTool::Brush}}) {
        open_every_kind();
        // Key events reach a field only in the active window; without this the focus check below
        // could fail.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Starts from a tool that neither case expects, so a letter that does nothing cannot pass.
        window->activate_tool(ui::CanvasTool::Move);
        auto* field = window->findChild<QSpinBox*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr);
        click_in_window(field);
        ASSERT_TRUE(field->hasFocus()) << c.field;
        // The typed digits replace the old value; without the selection they would be inserted
        // into the existing text.
        field->selectAll();
        for (Qt::Key key : {Qt::Key_5, Qt::Key_0, Qt::Key_Return}) {
            // Keys go to the window and not to the field, so Qt delivers them to whatever has the
            // focus. That is what shows whether Return has released the field.
            QTest::keyClick(window->windowHandle(), key);
        }
        QTest::keyClick(window->windowHandle(), c.tool_key);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->current_tool(), c.tool) << c.field << ": the letter chose the tool";
        EXPECT_EQ(field->value(), 50) << c.field << ": the letter stayed out of the field";
        // 50 percent in the field is 0.5 on the layer.
        EXPECT_FLOAT_EQ((document().find_layer(1)->*c.value)(), 0.5f) << c.field;
    }
}

} // namespace
} // namespace velmor::test
