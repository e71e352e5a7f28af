// Layer: create, mask, style, convert, merge, fill, flip and order layers,
// and the layer actions the layers panel's context menu uses.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/menus/menu_rows.h"

#include <QAction>
#include <QMenu>

namespace velmor::ui {

namespace {

using Icon = MenuIcon;

} // namespace

// Moves painting between a layer's pixels and a mask. Unticking goes back to the pixels; ticking
// picks the layer's own mask when it has one and otherwise the mask of its smart filters.
void MainWindow::toggle_layer_mask_editing(bool checked)
{
    // Handled before the document test, so leaving mask editing works even when no document or
    // layer is active.
    if (!checked) {
        set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
        return;
    }
    // The order matters: document() is asked only once a document is known to exist, and the id is
    // dereferenced below only once it is known to be set. If either is absent, the edit target
    // stays as it was.
    if (!has_active_document() || !document().active_layer_id()) {
        return;
    }
    std::uint64_t const id = *document().active_layer_id();
    Layer const* layer = document().find_layer(id);
    // A layer that cannot be found takes the same branch as one without a mask. That branch needs
    // the id rather than the pointer, so it copes with a null layer here.
    if (layer && layer->mask()) {
        set_layer_edit_target_ui(LayerEditTarget::LayerMask, true);
    } else {
        set_smart_filter_mask_edit_target_ui(id, MaskDisplayMode::Overlay, true);
    }
}

// Adds the visible rows, then a few actions that belong to no menu here, and registers the hotkeys
// last. The locals exist for that last block: an action whose result is dropped has no hotkey in
// this method. Some rows are built with a null menu and then placed by hand, or left for the
// layers panel to pick up.
void MainWindow::build_layer_menu(QMenu* menu)
{
    QColor const folder(245, 205, 105);
    QAction* add = add_menu_row(*this, menu,
        {QT_TR_NOOP("&New Layer"), "layerNewAction", nullptr, {}, true, false, false, true, Icon::of_code("new")},
        [this](bool) { add_layer(); });
    QAction* new_folder = add_menu_row(*this, menu,
        {QT_TR_NOOP("New &Folder"), "layerNewFolderAction", nullptr, {}, true, false, false, true,
            Icon::of_code("dir", folder)},
        [this](bool) { create_layer_folder(); });

    QMenu* adjustment
        = add_submenu(*this, menu, QT_TR_NOOP("New &Adjustment Layer"), "layerNewAdjustmentMenu", true, true);
    populate_new_adjustment_layer_menu(adjustment, QStringLiteral("layerNew"));

    QAction* via_copy = add_menu_row(*this, menu,
        {QT_TR_NOOP("Layer Via &Copy"), "layerViaCopyAction", nullptr, {}, true, false, false, true,
            Icon::of_code("copy")},
        [this](bool) { layer_via_copy(); });
    QAction* via_cut = add_menu_row(*this, menu,
        {QT_TR_NOOP("Layer Via Cu&t"), "layerViaCutAction", nullptr, {}, true, false, false, true,
            Icon::of_code("cut", QColor(255, 185, 120))},
        [this](bool) { layer_via_cut(); });
    QAction* add_mask = add_menu_row(*this, menu,
        {QT_TR_NOOP("Add Layer &Mask"), "layerAddMaskAction", nullptr, {}, true, false, false, true,
            Icon::of_code("mask", QColor(210, 220, 230))},
        [this](bool) { add_layer_mask(); });
    // The third flag is true for rows that keep a tick, and their handlers receive the new state.
    // Here a tick leads to a mask and its removal back to the layer's pixels.
    QAction* const edit_layer_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Edit Layer Mask"), "layerEditMaskAction", nullptr, {}, false, false, true, true,
            Icon::of_code("mask", QColor(150, 205, 255))},
        [this](bool checked) { toggle_layer_mask_editing(checked); });
    // Five rows share the icon code "mask" and are told apart by colour alone, so a new mask row
    // needs a tint of its own.
    QAction* const mask_overlay_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("Show Mask &Overlay"), "layerMaskOverlayAction", nullptr, {}, false, false, true, true,
            Icon::of_code("mask", QColor(255, 120, 120))},
        [this](bool checked) { set_mask_overlay_shown(checked); });
    QAction* const view_layer_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("View Layer Mask"), "layerViewMaskAction", nullptr, {}, false, false, true, true,
            Icon::of_code("mask", QColor(235, 235, 235))},
        [this](bool checked) { set_layer_mask_view_shown(checked); });
    QAction* const delete_layer_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("Delete Layer Mas&k"), "layerDeleteMaskAction", nullptr, {}, false, false, false, true,
            Icon::of_code("mask", QColor(255, 150, 150))},
        [this](bool) { delete_active_layer_mask(); });
    // The result is dropped, as it is for Disable Layer Mask below: neither has a hotkey
    // registered here, and later code has to find them by object name. Giving one a key means
    // keeping its action and adding a call to the block at the end.
    add_menu_row(*this, menu,
        {QT_TR_NOOP("&Link Layer Mask"), "layerLinkMaskAction", nullptr, {}, false, false, true, true,
            Icon::of_code("link", QColor(210, 220, 230))},
        [this](bool checked) { set_active_layer_mask_linked(checked); });
    add_menu_row(*this, menu,
        {QT_TR_NOOP("Disa&ble Layer Mask"), "layerDisableMaskAction", nullptr, {}, false, false, true, true,
            Icon::of_code("off", QColor(255, 190, 120))},
        [this](bool checked) { set_active_layer_mask_disabled(checked); });
    QAction* const invert_layer_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Invert Layer Mask"), "layerInvertMaskAction", nullptr, {}, false, false, false, true,
            Icon::of_code("inv", QColor(210, 220, 230))},
        [this](bool) { invert_active_layer_mask(); });
    QAction* const apply_layer_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("A&pply Layer Mask"), "layerApplyMaskAction", nullptr, {}, false, false, false, true,
            Icon::of_code("ok", QColor(160, 220, 165))},
        [this](bool) { apply_active_layer_mask(); });
    // Re-texted by the layer controls' refresh ("Release Clipping Mask").
    QAction* const clipping_mask_action = add_menu_row(*this, menu,
        {QT_TR_NOOP("Create Clipping Mask"), "layerClippingMaskAction", nullptr, {}, true, false, false, false,
            Icon::of_code("clip", QColor(150, 205, 255))},
        [this](bool) { toggle_active_layer_clipping(); });
    menu->addSeparator();
    QAction* edit_adjustment = add_menu_row(*this, menu,
        {QT_TR_NOOP("Edit Ad&justment..."), "layerEditAdjustmentAction", nullptr, {}, false, false, false, true,
            Icon::of_code("ADJ", QColor(190, 220, 255))},
        [this](bool) { edit_active_adjustment_layer(); });
    // A null menu creates the action without placing it; the addAction() call below then puts it
    // here. QMenu::addAction() does not take ownership of an existing action, so the same one can
    // be shown in other menus too.
    QAction* const layer_style_action = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Edit Layer &Styles..."), "layerBlendingOptionsAction", nullptr, {}, false, false, false, true,
            Icon::of_code("fx", QColor(170, 210, 255))},
        [this](bool) { edit_active_layer_style(); });
    menu->addAction(layer_style_action);

    QMenu* smart = add_submenu(*this, menu, QT_TR_NOOP("Smart Objects"), "layerSmartObjectsMenu", false, true);
    // One table row for each command that needs nothing but a text, a name and a method without
    // arguments. The loop gives them all the same document test, so a command that takes arguments
    // or must run without a document does not fit here.
    struct SmartRow {
        char const* text;
        char const* object_name;
        void (MainWindow::*command)();
    };
    SmartRow const smart_rows[] = {
        {QT_TR_NOOP("Convert to Smart Object"), "layerConvertSmartObjectAction", &MainWindow::convert_to_smart_object},
        {QT_TR_NOOP("Edit Smart Object Contents"), "layerSmartObjectEditAction",
            &MainWindow::open_smart_object_contents},
        {QT_TR_NOOP("Replace Smart Object Contents..."), "layerSmartObjectReplaceAction",
            &MainWindow::replace_smart_object_contents},
        {QT_TR_NOOP("Update Smart Object Content"), "layerSmartObjectUpdateAction",
            &MainWindow::update_smart_object_content},
        {QT_TR_NOOP("Relink to File..."), "layerSmartObjectRelinkAction", &MainWindow::relink_smart_object_contents},
        {QT_TR_NOOP("Embed Linked Smart Object"), "layerSmartObjectEmbedAction", &MainWindow::embed_linked_smart_object},
        {QT_TR_NOOP("Export Smart Object Contents..."), "layerSmartObjectExportAction",
            &MainWindow::export_smart_object_contents},
        {QT_TR_NOOP("New Smart Object via Copy"), "layerSmartObjectViaCopyAction",
            &MainWindow::new_smart_object_via_copy},
    };
    for (SmartRow const& row : smart_rows) {
        // Copied because the table lives on the stack and is gone when the user picks the row;
        // only the pointer and the window are captured.
        auto command = row.command;
        // With only text and object name given, these actions have no icon or hotkey id, and no
        // key is registered for them below either.
        smart->addAction(add_menu_row(*this, nullptr, {row.text, row.object_name},
            [this, command](bool) {
                // The test is made when the row is picked, not when the menu is built, so it
                // reflects the document open at that moment.
                if (has_active_document()) {
                    (this->*command)();
                }
            }));
    }
    smart->addSeparator();
    // Shares its command with the context menu's Rasterize action below, but has its own text,
    // object name and document test. A change to rasterize_active_layers() reaches both.
    QAction* const smart_object_to_normal_action = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Convert to Normal Layer (Rasterize)"), "layerSmartObjectToNormalAction", nullptr, {}, false, false,
            false, true, Icon::of_code("RA", QColor(220, 220, 160))},
        [this](bool) {
            if (has_active_document()) {
                rasterize_active_layers();
            }
        });
    smart->addAction(smart_object_to_normal_action);
    menu->addSeparator();

    QAction* duplicate = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Duplicate Layer"), "layerDuplicateAction", nullptr, {}, true, false, false, true,
            Icon::of_code("dup")},
        [this](bool) { duplicate_active_layer(); });
    QAction* merge_visible = add_menu_row(*this, menu,
        {QT_TR_NOOP("Merge &Visible to New Layer"), "layerMergeVisibleAction", nullptr, {}, true, false, false, true,
            Icon::of_code("merge")},
        [this](bool) { merge_visible_to_new_layer(); });
    QAction* merge = add_menu_row(*this, menu,
        {QT_TR_NOOP("Merge Do&wn"), "layerMergeDownAction", nullptr, {}, true, false, false, true,
            Icon::of_code("merge", QColor(160, 220, 255))},
        [this](bool) { merge_down(); });
    // Rename, the two flips and the two moves have no object name. They can be reached through the
    // hotkey ids given below, such as "layer.rename", but not by a name search.
    QAction* rename = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Rename Layer..."), nullptr, nullptr, {}, true, false, false, true, Icon::of_code("RN")},
        [this](bool) { rename_active_layer(); });
    QAction* remove = add_menu_row(*this, menu,
        {QT_TR_NOOP("Delete La&yer"), "layerDeleteAction", nullptr, {}, true, false, false, true,
            Icon::of_code("trash")},
        [this](bool) { delete_active_layer(); });
    menu->addSeparator();
    QAction* fill = add_menu_row(*this, menu,
        {QT_TR_NOOP("Fill Layer / Selection"), "layerFillForegroundAction", nullptr, {}, true, false, false, true,
            Icon::of_code("fill")},
        [this](bool) { fill_active_layer(); });
    QAction* fill_background = add_menu_row(*this, menu,
        {QT_TR_NOOP("Fill With Back&ground Color"), "layerFillBackgroundAction", nullptr, {}, true, false, false, true,
            Icon::of_code("fill", QColor(160, 190, 255))},
        [this](bool) {
            // The canvas pointer may be null, and then nothing is filled. The colour is read at
            // the moment of the pick, so the row follows the current secondary colour, and tr()
            // likewise uses the language in force then.
            if (canvas_ != nullptr) {
                fill_active_layer_with_color(canvas_->secondary_color(), tr("Fill background"));
            }
        });
    QAction* clear = add_menu_row(*this, menu,
        {QT_TR_NOOP("Clear Layer / Selection"), "layerClearAction", nullptr, {}, true, false, false, true,
            Icon::of_code("clear")},
        [this](bool) { clear_active_layer(); });
    menu->addSeparator();
    QAction* flip_h = add_menu_row(*this, menu,
        {QT_TR_NOOP("Flip Layer &Horizontal"), nullptr, nullptr, {}, true, false, false, true, Icon::of_code("FH")},
        [this](bool) { flip_active_layer_horizontal(); });
    QAction* flip_v = add_menu_row(*this, menu,
        {QT_TR_NOOP("Flip Layer Vertical"), nullptr, nullptr, {}, true, false, false, true, Icon::of_code("FV")},
        [this](bool) { flip_active_layer_vertical(); });
    menu->addSeparator();
    // Up and Down share one method and differ only in the sign: 1 moves the layer up and -1 moves
    // it down.
    QAction* up = add_menu_row(*this, menu,
        {QT_TR_NOOP("Move Layer &Up"), nullptr, nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_ArrowUp)},
        [this](bool) { move_active_layer(1); });
    QAction* down = add_menu_row(*this, menu,
        {QT_TR_NOOP("Move Layer Down"), nullptr, nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_ArrowDown)},
        [this](bool) { move_active_layer(-1); });

    // For the layers panel's context menu only.
    add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Copy Layer Style"), "layerCopyStyleAction", nullptr, {}, false, false, false, true,
            Icon::of_code("fx", QColor(170, 210, 255))},
        [this](bool) { copy_active_layer_style(); });
    // Like the other actions in this group, it is created without a menu and its result is not
    // kept. Its object name is the handle for code that wants to show it, so renaming it would
    // break a lookup by that name.
    add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Paste Layer Style"), "layerPasteStyleAction", nullptr, {}, false, false, false, true,
            Icon::of_code("fx", QColor(170, 210, 255))},
        [this](bool) { paste_layer_style_to_selected_layers(); });
    add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Delete Layer Style"), "layerDeleteStyleAction", nullptr, {}, false, false, false, true,
            Icon::of_code("fx", QColor(255, 150, 150))},
        [this](bool) { delete_selected_layer_styles(); });
    // Calls the command without the document test that the Smart Objects row makes first.
    add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Rasterize"), "layerRasterizeAction", nullptr, {}, false, false, false, true,
            Icon::of_code("RA", QColor(220, 220, 160))},
        [this](bool) { rasterize_active_layers(); });
    add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Rasterize (including layer style)"), "layerRasterizeLayerStyleAction", nullptr, {}, false, false,
            false, true, Icon::of_code("fx", QColor(170, 210, 255))},
        [this](bool) { rasterize_active_layer_styles(); });

    // Registration order of the layer commands.
    QList<QKeySequence> const none;
    // This sequence, not the order of the rows, is the order of registration. An earlier call
    // comes first when two commands claim one key, so a new default key should be checked against
    // the calls above it and against the other menus.
    register_hotkey(add, QStringLiteral("layer.new"), portable_keys({"Ctrl+Shift+N"}));
    register_hotkey(via_copy, QStringLiteral("layer.via_copy"), portable_keys({"Ctrl+J"}));
    register_hotkey(via_cut, QStringLiteral("layer.via_cut"), portable_keys({"Ctrl+Shift+J"}));
    register_hotkey(merge_visible, QStringLiteral("layer.merge_visible"), portable_keys({"Ctrl+Shift+E"}));
    register_hotkey(merge, QStringLiteral("layer.merge_down"), portable_keys({"Ctrl+E"}));
    // Edit and overlay share the backslash key and differ only by Ctrl. Both are built from key
    // codes, whereas the other defaults here are written as text.
    register_hotkey(edit_layer_mask_action, QStringLiteral("layer.edit_mask"),
        QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    register_hotkey(mask_overlay_action, QStringLiteral("layer.mask_overlay"), QKeySequence(Qt::Key_Backslash));
    // `none` is an empty list: the command gets an id that a key can be bound to, but claims
    // nothing itself.
    register_hotkey(view_layer_mask_action, QStringLiteral("layer.view_mask"), none);
    // Fill, background fill and clear all sit on Backspace: with Alt it fills, with Ctrl it fills
    // with the secondary colour, and alone it clears. Dropping a modifier from one of the first
    // two would make it collide with Clear.
    register_hotkey(fill, QStringLiteral("layer.fill"), portable_keys({"Alt+Backspace"}));
    register_hotkey(fill_background, QStringLiteral("layer.fill_background"), portable_keys({"Ctrl+Backspace"}));
    // Two separate default keys for one command; either of them clears.
    register_hotkey(clear, QStringLiteral("layer.clear"), portable_keys({"Backspace", "Del"}));
    register_hotkey(new_folder, QStringLiteral("layer.new_folder"), none);
    register_hotkey(add_mask, QStringLiteral("layer.add_mask"), none);
    register_hotkey(delete_layer_mask_action, QStringLiteral("layer.delete_mask"), none);
    register_hotkey(invert_layer_mask_action, QStringLiteral("layer.invert_mask"), none);
    register_hotkey(apply_layer_mask_action, QStringLiteral("layer.apply_mask"), none);
    // The id stays "toggle" although the row's text changes between creating and releasing, so one
    // key serves both directions.
    register_hotkey(clipping_mask_action, QStringLiteral("layer.toggle_clipping_mask"), portable_keys({"Ctrl+Alt+G"}));
    register_hotkey(edit_adjustment, QStringLiteral("layer.edit_adjustment"), none);
    register_hotkey(layer_style_action, QStringLiteral("layer.styles"), none);
    register_hotkey(duplicate, QStringLiteral("layer.duplicate"), none);
    register_hotkey(rename, QStringLiteral("layer.rename"), none);
    register_hotkey(remove, QStringLiteral("layer.delete"), none);
    register_hotkey(flip_h, QStringLiteral("layer.flip_horizontal"), none);
    register_hotkey(flip_v, QStringLiteral("layer.flip_vertical"), none);
    register_hotkey(up, QStringLiteral("layer.move_up"), none);
    // The local `none` ends with this method.
    register_hotkey(down, QStringLiteral("layer.move_down"), none);
}

} // namespace velmor::ui
