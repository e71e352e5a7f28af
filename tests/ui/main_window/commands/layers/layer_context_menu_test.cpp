// The Layers panel's right-click menu, driven through the real menu: each
// test picks an entry by its text while the menu runs, as a user would.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/smart_filter_stacks.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QMenu>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

namespace velmor::test {
namespace {

struct EntryState {
    bool enabled = false;
    bool checked = false;
};

// What the open menu held: each entry's state by its text and by its object
// name, and each menu's entries in order, an entry named by its object name
// (a submenu by its menu's) or else by its text, a separator as "-".
struct MenuSnapshot {
    // Entries with the same text in different menus share one key, and the last one recorded wins.
    // Reading a text that is not there with [] gives a state with both flags false, whereas at()
    // throws.
    std::map<QString, EntryState> by_text;
    std::map<QString, EntryState> by_name;
    std::map<QString, QStringList> entries; // by the menu's label, "" for the menu itself
    // True as soon as one entry in the menu or in a submenu would show its icon.
    bool icons_shown = false;
};

// Separators are tested first, then submenus, whose action is named by the menu it opens. For
// example, the submenu "New Adjustment Layer" has no object name and so goes by its text.
QString menu_entry_label(QAction const* action)
{
    if (action->isSeparator()) {
        return QStringLiteral("-");
    }
    if (QMenu const* submenu = action->menu()) {
        return submenu->objectName().isEmpty() ? action->text() : submenu->objectName();
    }
    return action->objectName().isEmpty() ? action->text() : action->objectName();
}

// Walks the menu depth first and files each submenu under the label by which its parent lists it.
// The reference to the list stays valid while the recursion adds other keys, because inserting
// into a std::map does not move its elements.
void record_menu(QMenu* menu, QString const& label, MenuSnapshot& snapshot)
{
    QStringList& listed = snapshot.entries[label];
    for (QAction* action : menu->actions()) {
        listed << menu_entry_label(action);
        // A separator keeps its place in the order but has no state to record.
        if (action->isSeparator()) {
            continue;
        }
        EntryState const state{action->isEnabled(), action->isChecked()};
        snapshot.by_text[action->text()] = state;
        if (!action->objectName().isEmpty()) {
            snapshot.by_name[action->objectName()] = state;
        }
        snapshot.icons_shown = snapshot.icons_shown || action->isIconVisibleInMenu();
        if (action->menu() != nullptr) {
            record_menu(action->menu(), menu_entry_label(action), snapshot);
        }
    }
}

class LayerContextMenuTest : public LayerCommandWindow {
protected:
    // A static function is not virtual: this one hides the base's, so the base setup has to be
    // called by name. The window is shown so that rows have a real geometry to click on.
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
    // The centre is in the list viewport's coordinates, the same ones the window's menu call is
    // given below. The id must have a row.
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

    // Opens the menu at pos, records every entry, then chooses the entry
    // with that text (none when empty).
    static MenuSnapshot open_menu(QPoint pos, QString const& choose = {})
    {
        MenuSnapshot snapshot;
        // The menu runs its own event loop and blocks the call further down, so the work is queued
        // beforehand and runs once that loop starts. Capturing locals by reference holds because
        // that call returns only after the menu has closed.
        QTimer::singleShot(0, [&] {
            QMenu* menu = window->findChild<QMenu*>("layerContextMenu");
            // A failed assert leaves only this lambda, and the test itself goes on with an empty
            // snapshot.
            ASSERT_NE(menu, nullptr);
            // Recorded before anything is triggered, so the snapshot shows the state the menu
            // opened with and not the result of the choice.
            record_menu(menu, QString(), snapshot);
            QAction* chosen = nullptr;
            QList<QMenu*> menus = menu->findChildren<QMenu*>();
            // findChildren returns the submenus but not the menu itself, so it is added by hand.
            menus.prepend(menu);
            for (QMenu* each : menus) {
                for (QAction* action : each->actions()) {
                    if (!choose.isEmpty() && action->text() == choose) {
                        chosen = action;
                    }
                }
            }
            if (!choose.isEmpty()) {
                EXPECT_NE(chosen, nullptr) << choose.toStdString();
                // A disabled entry is left alone without a failure, as a click on it would do
                // nothing; a test sees this only in the missing effect.
                if (chosen != nullptr && chosen->isEnabled()) {
                    chosen->trigger();
                }
            }
            // Ends the menu's event loop. It is needed even when nothing was chosen, or the call
            // that opened the menu would not return.
            menu->close();
        });
        window->show_layer_context_menu(pos);
        return snapshot;
    }
    static std::map<QString, EntryState> right_click(QPoint pos, QString const& choose = {})
    {
        return open_menu(pos, choose).by_text;
    }
};

// A 16 x 16 opaque block at the origin. The lock bits are 1, 2 and 4, so 7 sets all three.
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
    // Nothing is chosen: opening the menu is enough to move the selection and the active layer to
    // the clicked row.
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
    // The checks need the bit on both layers: 7 and 4 share only bit 4, so Lock Position is
    // checked, while bit 2 is missing from the second layer and Lock Image Pixels is not.
    open_layers({plain(1, "All locked", 7), plain(2, "Position only", 4)});
    select_rows({1, 2});
    std::map<QString, EntryState> states = right_click(row_position(2));
    EXPECT_TRUE(states["Lock Position"].checked);
    EXPECT_FALSE(states["Lock Image Pixels"].checked);
    EXPECT_FALSE(states["Lock All"].checked);
    EXPECT_FALSE(states["Rasterize"].enabled) << "a plain pixel layer has nothing to rasterize";
    EXPECT_TRUE(states["Create Clipping Mask"].enabled) << "a pixel layer lies below";
    // Cleared so that the click below asks about the bottom layer alone; the pair is selected
    // again afterwards for the command.
    list()->clearSelection();
    EXPECT_FALSE(right_click(row_position(1))["Create Clipping Mask"].enabled) << "the bottom layer has no base";
    select_rows({1, 2});

    // The entry was unchecked for the mixed pair, so choosing it sets the bits on both layers and
    // does not clear those layer 1 already had.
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
    // The entry starts out checked, and triggering a checkable action flips it first, so the
    // command is handed false and hides the layer.
    right_click(row_position(1), "Visible");
    EXPECT_FALSE(layer(1).visible()) << "the checked entry passes its new state";
    std::map<QString, EntryState> states = right_click(row_position(1));
    EXPECT_FALSE(states["Visible"].checked);

    right_click(row_position(1), "Add Layer Mask");
    ASSERT_TRUE(layer(1).mask().has_value());
    // The menu is opened again with no choice, only to read its states; the mask entries follow
    // the mask that was just added.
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

TEST_F(LayerContextMenuTest, LoadLayerTransparencyIsAStepThatUndoGivesBack)
{
    open_layers({plain(1, "Bottom"), plain(2, "Top")});
    QRegion const earlier(QRect(20, 20, 30, 10));
    // Run as a selection command, so that there is an earlier selection for the undo to bring
    // back. The inner lambda needs no capture because canvas() is static.
    canvas()->run_selection_command("Rectangular Marquee", [] { canvas()->set_selection_from_region(QRegion(20, 20, 30, 10)); });
    right_click(row_position(2), "Load Layer Transparency");
    // The layer is opaque all over its 16 x 16 bounds, so the loaded selection is exactly that
    // rectangle and replaces the earlier one.
    ASSERT_EQ(canvas()->selection_region(), QRegion(0, 0, 16, 16));
    EXPECT_EQ(last_undo_label(), "Selected layer opacity");
    window->undo();
    EXPECT_EQ(canvas()->selection_region(), earlier);
}

TEST_F(LayerContextMenuTest, ClickingBelowTheRowsActsOnTheActiveLayer)
{
    open_layers({plain(1, "Bottom"), plain(2, "Top")});
    list()->clearSelection();
    // Two pixels above the bottom edge of the viewport. The assert makes sure that no row reaches
    // down there, since otherwise the click would test a row instead.
    QPoint const below(10, list()->viewport()->height() - 2);
    ASSERT_EQ(list()->itemAt(below), nullptr);
    right_click(below, "Lock Position");
    // With no row hit and none selected, only the active layer gets the bit for position, 4.
    EXPECT_EQ(layer_lock_flags(layer(2)) & 7U, 4U);
    EXPECT_EQ(layer_lock_flags(layer(1)) & 7U, 0U);
}

// Its bounds cover the whole 64 x 48 document. Only the kind is set, and the other settings keep
// their defaults.
Layer levels_adjustment_layer(unsigned long long id)
{
    Layer layer(id, "Levels", LayerKind::adjustment);
    layer.set_bounds(Rect{0, 0, 64, 48});
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::levels;
    configure_adjustment_layer(layer, settings);
    return layer;
}

TEST_F(LayerContextMenuTest, TheEntriesComeInTheirOrderForEachKindOfLayer)
{
    struct Case {
        char const* kind;
        // Held by value and moved into the document when the case runs, so each case can be used
        // once and the loop takes it by non-const reference.
        Layer top;
        char const* own_entry; // shown only for this kind, after the style entry
    };
    Case cases[] = {
        {"pixel", plain(2, "Top"), nullptr},
        {"adjustment", levels_adjustment_layer(2), "Edit Adjustment..."},
        {"text", text_layer(2, "Title", Rect{0, 0, 16, 16}), "layerContextWarpTextAction"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        open_layers({plain(1, "Bottom"), std::move(c.top)});
        MenuSnapshot const menu = open_menu(row_position(2));
        // The list is built in three parts so that the kind's own entry lands in second place; the
        // rest must be the same for all three kinds, separators included.
        QStringList expected{"layerBlendingOptionsAction"};
        if (c.own_entry != nullptr) {
            expected << c.own_entry;
        }
        expected << QStringList{"layerClippingMaskAction", "layerContextStyleMenu", "-", "layerContextNewMenu",
            "Duplicate Layer", "Rename Layer...", "Delete Layer", "-", "Merge Down", "Merge Visible to New Layer",
            "layerRasterizeAction", "layerRasterizeLayerStyleAction", "layerContextSmartObjectsMenu", "-", "Visible",
            "Lock", "Load Layer Transparency", "layerContextMaskMenu"};
        EXPECT_EQ(menu.entries.at(QString()), expected);
        EXPECT_EQ(menu.entries.at("layerContextNewMenu"),
            (QStringList{"New Layer", "New Folder", "New Adjustment Layer"}));
        // The menu's own adjustment entries, unnamed so they are no window commands.
        EXPECT_EQ(menu.entries.at("New Adjustment Layer"),
            (QStringList{"&Levels...", "&Curves...", "&Hue/Saturation...", "Color &Balance..."}));
        EXPECT_TRUE(menu.by_text.at("Color &Balance...").enabled);
        EXPECT_EQ(menu.entries.at("layerContextSmartObjectsMenu"),
            (QStringList{"layerConvertSmartObjectAction", "layerSmartObjectEditAction", "layerSmartObjectReplaceAction",
                "layerSmartObjectUpdateAction", "layerSmartObjectRelinkAction", "layerSmartObjectEmbedAction",
                "layerSmartObjectExportAction", "layerSmartObjectViaCopyAction", "-",
                "layerSmartObjectToNormalAction"}));
        EXPECT_EQ(menu.entries.at("layerContextStyleMenu"),
            (QStringList{"layerCopyStyleAction", "layerPasteStyleAction", "layerDeleteStyleAction"}));
        EXPECT_FALSE(menu.icons_shown);
    }
    // The shared entries sit in the Layer menu too, which keeps its own look.
    QAction* shared = window->findChild<QAction*>("layerSmartObjectToNormalAction");
    bool const shown_before = shared->isIconVisibleInMenu();
    // The action is one object shown in two menus, so hiding its icon for this menu changes it for
    // both. Starting from true makes it visible if the menu fails to put the value back.
    shared->setIconVisibleInMenu(true);
    open_menu(row_position(2));
    EXPECT_TRUE(shared->isIconVisibleInMenu());
    // The window is shared by the suite, so the earlier value is restored for the tests that
    // follow.
    shared->setIconVisibleInMenu(shown_before);
}

TEST_F(LayerContextMenuTest, SmartObjectEntriesFollowWhatTheActiveLayerIs)
{
    std::string const embedded_uuid = "5b1e0c7a-0000-4000-8000-00000000e001";
    std::string const linked_uuid = "5b1e0c7a-0000-4000-8000-00000000e002";
    // What makes the layer a smart object here is only the id in its metadata; no lock text means
    // no lock key at all. The lock bits are a separate thing, the layer's ordinary lock flags.
    auto smart = [](unsigned long long id, std::string const& uuid, char const* lock, unsigned int lock_bits = 0) {
        Layer layer = plain(id, "Smart", lock_bits);
        layer.metadata()[smart_object_key] = uuid;
        if (lock != nullptr) {
            layer.metadata()[smart_object_lock_key] = lock;
        }
        return layer;
    };
    struct Case {
        char const* kind;
        Layer top;
        // Convert, Edit, Replace, Update, Relink, Embed, Export, Via Copy, To Normal.
        std::array<bool, 9> enabled;
    };
    Case cases[] = {
        {"plain pixels", plain(2, "Top"), {true, false, false, false, false, false, false, false, false}},
        {"embedded", smart(2, embedded_uuid, nullptr), {true, true, true, false, false, false, true, true, true}},
        {"linked", smart(2, linked_uuid, "external"), {true, true, false, true, true, true, false, false, true}},
        {"preview only", smart(2, embedded_uuid, "filters"), {true, false, false, false, false, false, true, false, true}},
        {"embedded, pixels locked", smart(2, embedded_uuid, nullptr, 2),
            {true, true, true, false, false, false, true, true, false}},
        {"embedded, source gone", smart(2, "5b1e0c7a-0000-4000-8000-00000000e003", nullptr),
            {true, false, false, false, false, false, false, false, true}},
    };
    // In the order of the flags in each case: entry i is checked against enabled[i].
    char const* const names[] = {"layerConvertSmartObjectAction", "layerSmartObjectEditAction",
        "layerSmartObjectReplaceAction", "layerSmartObjectUpdateAction", "layerSmartObjectRelinkAction",
        "layerSmartObjectEmbedAction", "layerSmartObjectExportAction", "layerSmartObjectViaCopyAction",
        "layerSmartObjectToNormalAction"};
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        open_layers({plain(1, "Bottom"), std::move(c.top)});
        // The sources belong to the document, so they are added after it is opened and before the
        // menu looks them up. The id ending in e003 is never added, which is what makes that
        // case's source gone.
        SmartObjectStore& store = document().metadata().smart_objects;
        store.add_embedded(embedded_uuid, "logo.png", "png ",
            std::make_shared<std::vector<std::uint8_t> const>(std::vector<std::uint8_t>{1, 2, 3}));
        // A linked source holds no bytes of its own.
        store.add_embedded(linked_uuid, "linked.png", "png ", nullptr).kind = SmartObjectSourceKind::external;
        MenuSnapshot const menu = open_menu(row_position(2));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(menu.by_name.at(names[i]).enabled, c.enabled[i]) << names[i];
            // The Layer menu's copy offers itself again once this menu has closed.
            EXPECT_TRUE(window->findChild<QAction*>(names[i])->isEnabled()) << names[i];
        }
    }
}

TEST_F(LayerContextMenuTest, TheAdjustmentEntriesOpenTheirDialogs)
{
    open_layers({plain(1, "Bottom"), levels_adjustment_layer(2)});
    {
        // The handler has to be in place before the entry is chosen, because the outcome is
        // checked as soon as right_click returns. The object it returns is kept for the length of
        // the block.
        auto cancel = when_dialog_shown("velmorLevelsDialog", [](QDialog& dialog) { dialog.reject(); });
        right_click(row_position(2), "Edit Adjustment...");
    }
    EXPECT_EQ(status(), "Cancelled adjustment edit");

    std::size_t const layers = document().layers().size();
    {
        auto accept = when_dialog_shown("velmorLevelsDialog", [](QDialog& dialog) {
            for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
                // Found by its role and not by its label, so the wording of the button does not
                // matter.
                if (dialog.findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no OK button";
            // Closes the dialog even after the failure, so that the test is not left waiting on
            // it.
            dialog.reject();
        });
        right_click(row_position(1), "&Levels...");
    }
    // One layer more than before, and on top, although the click was on the bottom row.
    EXPECT_EQ(document().layers().size(), layers + 1);
    EXPECT_EQ(document().layers().back().kind(), LayerKind::adjustment);
    EXPECT_EQ(status(), "Added Levels adjustment layer");
}

// Warp Text from a text layer's row opens the warp dialog on that layer.
TEST_F(LayerContextMenuTest, WarpTextOnATextRowOpensTheWarpDialog)
{
    open_layers({plain(1, "Bottom"), text_layer(2, "Title", Rect{0, 0, 16, 16})});
    // Cancelling changes nothing that could be checked, so the flag is the proof that the dialog
    // came up. It lives outside the block because it is read after the handler is gone.
    bool shown = false;
    {
        auto cancel = when_dialog_shown("warpTextDialog", [&](QDialog& dialog) {
            shown = true;
            dialog.reject();
        });
        right_click(row_position(2), "Warp Text...");
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(document().active_layer_id(), 2U);
}

// A layer's picture as the compositor gets it.
struct LayerLook {
    Rect bounds;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(LayerLook const&, LayerLook const&) = default;
};

LayerLook look_of(Layer const& layer)
{
    auto const bytes = layer.pixels().data();
    return {layer.bounds(), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// Without a level the stack keeps the mask it came with. With one, it gets an enabled gray mask of
// the given size, filled evenly: 0 hides the filter everywhere.
SmartFilterStack blur_stack_masked_by(std::optional<std::uint8_t> mask_level, int width, int height)
{
    SmartFilterStack stack = gaussian_blur_stack(3.0);
    if (mask_level) {
        stack.mask.bounds = Rect::from_size(width, height);
        stack.mask.pixels = PixelBuffer(width, height, PixelFormat::gray8());
        std::fill(stack.mask.pixels.data().begin(), stack.mask.pixels.data().end(), *mask_level);
        stack.mask.enabled = true;
    }
    return stack;
}

// Switching a smart-filter mask off shows the filters unmasked at once, from
// the Layer menu and from this menu, whether or not the mask is being painted.
TEST_F(LayerContextMenuTest, DisablingASmartFilterMaskRendersTheLayerAgain)
{
    QTemporaryDir dir;
    QString const picture = dir.filePath("block.png");
    // A block of one colour, smaller than the 64 x 48 document, so the blur has edges to soften
    // and the filtered picture differs from the plain one.
    QImage block(24, 12, QImage::Format_RGBA8888);
    block.fill(QColor(30, 120, 220));
    ASSERT_TRUE(block.save(picture));
    using Cache = ui::MainWindow::SmartFilterCacheEdit;
    struct Case {
        char const* path;
        bool from_layer_menu;
        bool painting_the_mask;
    };
    // The four cases pair both menus with both edit states, since each way must render the layer
    // anew.
    for (Case const c : {Case{"Layer menu", true, false}, Case{"Layer menu while painting", true, true},
             Case{"context menu", false, false}, Case{"context menu while painting", false, true}}) {
        SCOPED_TRACE(c.path);
        open_layers({plain(1, "Bottom")});
        window->place_embedded_file_with_path(picture);
        std::uint64_t const smart = *document().active_layer_id();
        // First without a mask level, to get the look that switching the mask off must give back
        // later.
        ASSERT_TRUE(window->commit_smart_filter_stack_edit(
            smart, blur_stack_masked_by(std::nullopt, 64, 48), {std::nullopt}, "Blur", "Blurred", Cache::Keep));
        LayerLook const filtered = look_of(layer(smart));
        // A black mask hides the filter everywhere.
        ASSERT_TRUE(window->commit_smart_filter_stack_edit(
            smart, blur_stack_masked_by(0, 64, 48), {0}, "Mask", "Masked", Cache::ReplaceMask));
        LayerLook const masked = look_of(layer(smart));
        // If both looks were equal, the comparisons after each switch would pass without any
        // rendering.
        ASSERT_NE(masked, filtered);
        window->refresh_layer_list();
        window->refresh_layer_controls();
        if (c.painting_the_mask) {
            ASSERT_TRUE(window->set_smart_filter_mask_edit_target_ui(smart, ui::MaskDisplayMode::Overlay, false));
        }
        // The entry is a toggle and keeps its text in both directions, with the check mark
        // standing for a disabled mask, so the same lambda switches the mask off and then on
        // again.
        auto switch_mask = [&] {
            if (c.from_layer_menu) {
                QAction* action = window->findChild<QAction*>("layerDisableMaskAction");
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
            } else {
                right_click(row_position(smart), "Disable Layer Mask");
            }
        };

        switch_mask();
        EXPECT_FALSE(layer(smart).smart_filter_stack()->mask.enabled);
        // Equal to the look before the mask was added, which shows that the pixels were rendered
        // again and not only the flag changed.
        EXPECT_EQ(look_of(layer(smart)), filtered);
        EXPECT_EQ(last_undo_label(), "Disable Smart Filter Mask");
        EXPECT_EQ(status(), "Smart Filter mask disabled");
        EXPECT_TRUE(window->findChild<QAction*>("layerDisableMaskAction")->isChecked());
        EXPECT_TRUE(right_click(row_position(smart))["Disable Layer Mask"].checked);

        switch_mask();
        EXPECT_TRUE(layer(smart).smart_filter_stack()->mask.enabled);
        // Switching back on must likewise give the masked picture again, byte for byte.
        EXPECT_EQ(look_of(layer(smart)), masked);
        EXPECT_EQ(last_undo_label(), "Enable Smart Filter Mask");
        EXPECT_FALSE(window->findChild<QAction*>("layerDisableMaskAction")->isChecked());

        // Locked pixels refuse the switch and keep the check where it was.
        set_layer_lock_flags(layer(smart), 2);
        window->refresh_layer_controls();
        std::size_t const steps = undo_steps();
        // Called directly, so that the refusal is tested in the command itself and does not depend
        // on a menu entry being disabled.
        window->set_active_layer_mask_disabled(true);
        EXPECT_TRUE(layer(smart).smart_filter_stack()->mask.enabled);
        EXPECT_EQ(undo_steps(), steps);
        EXPECT_FALSE(window->findChild<QAction*>("layerDisableMaskAction")->isChecked());
        // The next case uses the same window, so painting on the mask must not carry over into it.
        canvas()->set_layer_edit_target(ui::LayerEditTarget::LayerPixels);
    }
}

} // namespace
} // namespace velmor::test
