// The Layers panel's right-click menu, driven through the real menu: each
// test picks an entry by its text while the menu runs, as a user would.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/model/layer_locks.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <map>

namespace velmor::test {
namespace {

struct EntryState {
    bool enabled = false;
    bool checked = false;
};

class LayerContextMenuTest : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        LayerCommandWindow::SetUpTestSuite();
        window->resize(1200, 800);
        window->show();
    }

    static void open_layers(std::vector<Layer> layers)
    {
        open(64, 48, std::move(layers));
        window->refresh_layer_list();
        window->refresh_layer_controls();
    }
    static ui::LayerListWidget* list() { return window->layer_list(); }
    static QPoint row_position(std::uint64_t id)
    {
        return list()->visualItemRect(list()->item_for_layer_id(id)).center();
    }
    static void select_rows(std::vector<std::uint64_t> const& ids)
    {
        list()->clearSelection();
        for (std::uint64_t id : ids) {
            list()->item_for_layer_id(id)->setSelected(true);
        }
    }

    // Opens the menu at pos, records every entry's state by its text, then
    // chooses the entry with that text (none when empty).
    static std::map<QString, EntryState> right_click(QPoint pos, QString const& choose = {})
    {
        std::map<QString, EntryState> states;
        QTimer::singleShot(0, [&] {
            QMenu* menu = window->findChild<QMenu*>("layerContextMenu");
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            QList<QMenu*> menus = menu->findChildren<QMenu*>();
            menus.prepend(menu);
            for (QMenu* each : menus) {
                for (QAction* action : each->actions()) {
                    states[action->text()] = {action->isEnabled(), action->isChecked()};
                    if (!choose.isEmpty() && action->text() == choose) {
                        chosen = action;
                    }
                }
            }
            if (!choose.isEmpty()) {
                EXPECT_NE(chosen, nullptr) << choose.toStdString();
                if (chosen != nullptr && chosen->isEnabled()) {
                    chosen->trigger();
                }
            }
            menu->close();
        });
        window->show_layer_context_menu(pos);
        return states;
    }
};

Layer plain(unsigned long long id, std::string name, unsigned int locks = 0)
{
    Layer layer = pixel_layer(id, std::move(name), Rect{0, 0, 16, 16}, 200, 40, 40);
    set_layer_lock_flags(layer, locks);
    return layer;
}

TEST_F(LayerContextMenuTest, ARightClickOnAnUnselectedRowActsOnThatRowAlone)
{
    open_layers({plain(1, "Bottom"), plain(2, "Middle"), plain(3, "Top")});
    select_rows({2, 3});
    right_click(row_position(1));
    EXPECT_EQ(window->selected_layer_ids(), std::vector<std::uint64_t>{1});
    EXPECT_EQ(document().active_layer_id(), 1U);

    // A selected row keeps the whole selection.
    select_rows({2, 3});
    right_click(row_position(3));
    EXPECT_EQ(window->selected_layer_ids().size(), 2U);
}

TEST_F(LayerContextMenuTest, LockChecksNeedTheBitOnEveryTargetsOwnFlags)
{
    open_layers({plain(1, "All locked", 7), plain(2, "Position only", 4)});
    select_rows({1, 2});
    std::map<QString, EntryState> states = right_click(row_position(2));
    EXPECT_TRUE(states["Lock Position"].checked);
    EXPECT_FALSE(states["Lock Image Pixels"].checked);
    EXPECT_FALSE(states["Lock All"].checked);
    EXPECT_FALSE(states["Rasterize"].enabled) << "a plain pixel layer has nothing to rasterize";
    EXPECT_TRUE(states["Create Clipping Mask"].enabled) << "a pixel layer lies below";
    list()->clearSelection();
    EXPECT_FALSE(right_click(row_position(1))["Create Clipping Mask"].enabled) << "the bottom layer has no base";
    select_rows({1, 2});

    right_click(row_position(2), "Lock All");
    EXPECT_EQ(layer_lock_flags(layer(1)) & 7U, 7U);
    EXPECT_EQ(layer_lock_flags(layer(2)) & 7U, 7U);
}

TEST_F(LayerContextMenuTest, EntriesRunTheirCommandsOnTheClickedLayer)
{
    open_layers({plain(1, "Bottom"), plain(2, "Top")});
    std::size_t const steps = undo_steps();

    right_click(row_position(2), "Duplicate Layer");
    EXPECT_EQ(document().layers().size(), 3U);
    EXPECT_EQ(undo_steps(), steps + 1);

    window->refresh_layer_list();
    right_click(row_position(1), "Visible");
    EXPECT_FALSE(layer(1).visible()) << "the checked entry passes its new state";
    std::map<QString, EntryState> states = right_click(row_position(1));
    EXPECT_FALSE(states["Visible"].checked);

    right_click(row_position(1), "Add Layer Mask");
    ASSERT_TRUE(layer(1).mask().has_value());
    states = right_click(row_position(1));
    EXPECT_TRUE(states["Delete Layer Mask"].enabled);
    EXPECT_TRUE(states["Apply Layer Mask"].enabled);
    right_click(row_position(1), "Delete Layer Mask");
    EXPECT_FALSE(layer(1).mask().has_value());

    std::size_t const before_delete = document().layers().size();
    right_click(row_position(1), "Delete Layer");
    EXPECT_EQ(document().layers().size(), before_delete - 1);
    EXPECT_EQ(document().find_layer(1), nullptr);
}

TEST_F(LayerContextMenuTest, ClickingBelowTheRowsActsOnTheActiveLayer)
{
    open_layers({plain(1, "Bottom"), plain(2, "Top")});
    list()->clearSelection();
    QPoint const below(10, list()->viewport()->height() - 2);
    ASSERT_EQ(list()->itemAt(below), nullptr);
    right_click(below, "Lock Position");
    EXPECT_EQ(layer_lock_flags(layer(2)) & 7U, 4U);
    EXPECT_EQ(layer_lock_flags(layer(1)) & 7U, 0U);
}

} // namespace
} // namespace velmor::test
