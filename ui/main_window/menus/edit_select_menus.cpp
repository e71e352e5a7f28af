// Edit and Select: undo and redo, the clipboard, transforms, the selection
// commands (five action objects shared by both menus), quick mask and the
// selection modifiers.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/menus/menu_rows.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>

namespace velmor::ui {

namespace {

using Icon = MenuIcon;

} // namespace

// Runs one argument-free canvas change as a named selection command. The label arrives as
// untranslated source text, marked with QT_TR_NOOP at the call so the translation tools find it,
// and is translated here on each run, so it follows the language in use at that moment. Without a
// canvas nothing happens.
void MainWindow::run_selection_step(char const* label, void (CanvasWidget::*change)())
{
    if (canvas_ == nullptr) {
        return;
    }
    // The lambda captures this local pointer instead of the window, so the change runs on the very
    // canvas whose run_selection_command was called, whatever canvas_ holds by then. The
    // parentheses around the member access are required, as a call binds tighter than ->*.
    CanvasWidget* canvas = canvas_;
    canvas->run_selection_command(tr(label), [canvas, change] { (canvas->*change)(); });
}

// Fills Edit first, then makes the rows that belong to Select alone, then lays out Select from
// both groups, and registers the hotkeys last. Access letters have to stay unique in both menus,
// because a shared row shows the same letter in each: Contract can use T although Cut has it,
// since the two never meet in one menu.
void MainWindow::build_edit_and_select_menus(QMenu* edit, QMenu* select)
{
    QAction* const undo_action = add_menu_row(*this, edit,
        {QT_TR_NOOP("&Undo"), nullptr, "edit.undo", portable_keys({"Ctrl+Z", "Ctrl+Alt+Z"}), false, false, false, true,
            Icon::of_style(QStyle::SP_ArrowBack)},
        [this](bool) { undo(); });
    // D is the access letter because Reselect, further down this menu, uses R. Either of the two
    // key sequences triggers the action.
    QAction* const redo_action = add_menu_row(*this, edit,
        {QT_TR_NOOP("Re&do"), nullptr, "edit.redo", portable_keys({"Ctrl+Shift+Z", "Ctrl+Y"}), false, false, false,
            true, Icon::of_style(QStyle::SP_ArrowForward)},
        [this](bool) { redo(); });
    // The sessions object gets both actions, so the two rows have to exist before this call, and
    // document_sessions_ has to be set before the menus are built.
    document_sessions_->set_undo_redo_actions(undo_action, redo_action);
    edit->addSeparator();
    add_menu_row(*this, edit,
        {QT_TR_NOOP("Cu&t"), "editCutAction", "edit.cut", portable_keys({"Ctrl+X"}), true, false, false, true,
            Icon::of_code("CT")},
        [this](bool) { cut_selection(); });
    add_menu_row(*this, edit,
        {QT_TR_NOOP("&Copy"), "editCopyAction", "edit.copy", portable_keys({"Ctrl+C"}), true, false, false, true,
            Icon::of_code("CP")},
        [this](bool) { copy_selection(); });
    add_menu_row(*this, edit,
        {QT_TR_NOOP("Copy Merged"), "editCopyMergedAction", "edit.copy_merged", portable_keys({"Ctrl+Shift+C"}), true,
            false, false, true, Icon::of_code("CM")},
        [this](bool) { copy_merged(); });
    add_menu_row(*this, edit,
        {QT_TR_NOOP("&Paste"), "editPasteAction", "edit.paste", portable_keys({"Ctrl+V"}), true, false, false, true,
            Icon::of_code("paste")},
        [this](bool) { paste_clipboard(); });
    add_menu_row(*this, edit,
        {QT_TR_NOOP("&Free Transform..."), "editFreeTransformAction", "edit.free_transform", portable_keys({"Ctrl+T"}),
            true, false, false, true, Icon::of_code("TR")},
        [this](bool) { transform_active_layer_dialog(); });
    add_menu_row(*this, edit,
        {QT_TR_NOOP("Warp Transform"), "editWarpTransformAction", "edit.warp_transform", {}, true, false, false, true,
            Icon::of_code("WP")},
        [this](bool) { warp_transform_active_layer(); });
    edit->addSeparator();

    // Made in Edit, registered in the selection order after it.
    QAction* select_all = add_menu_row(*this, edit,
        {QT_TR_NOOP("Select &All"), "editSelectAllAction", nullptr, {}, true, true, false, true, Icon::of_code("SA")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Select All"), &CanvasWidget::select_all); });
    // The row text and the step label are separate strings: the menu reads Clear Selection, while
    // the command runs as Deselect. Row texts carry an ampersand for the access letter, which has
    // no place in a step label.
    QAction* deselect = add_menu_row(*this, edit,
        {QT_TR_NOOP("Clear Selectio&n"), "editDeselectAction", nullptr, {}, true, true, false, true,
            Icon::of_code("DS")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Deselect"), &CanvasWidget::clear_selection); });
    QAction* reselect = add_menu_row(*this, edit,
        {QT_TR_NOOP("&Reselect"), "selectReselectAction", nullptr, {}, true, true, false, true, Icon::of_code("RS")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Reselect"), &CanvasWidget::reselect); });
    QAction* inverse = add_menu_row(*this, edit,
        {QT_TR_NOOP("&Inverse"), "selectInverseAction", nullptr, {}, true, false, false, true, Icon::of_code("INV")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Inverse Selection"), &CanvasWidget::invert_selection); });
    QAction* stroke = add_menu_row(*this, edit,
        {QT_TR_NOOP("&Stroke Selection"), "editStrokeSelectionAction", nullptr, {}, true, true, false, true,
            Icon::of_code("stroke")},
        [this](bool) { stroke_selection(); });
    QAction* define_tip = add_menu_row(*this, edit,
        {QT_TR_NOOP("Define Brush Tip from Selection"), "editDefineBrushTipAction", nullptr, {}, true, false, false,
            true},
        [this](bool) { define_brush_tip_from_selection(); });
    // Registered at once because this row sits in Edit alone. The empty list gives it an id but no
    // default key.
    register_hotkey(define_tip, QStringLiteral("edit.define_brush_tip"), QList<QKeySequence>{});

    // Actions of the window, placed only in Select.
    quick_mask_action_ = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Edit in &Quick Mask Mode"), "selectQuickMaskAction", nullptr, {}, true, false, true, true,
            Icon::of_code("QM", QColor(235, 95, 110))},
        [this](bool) {
            // The command re-syncs the check from the canvas, also when it
            // refuses, so a refused toggle leaves the check as it was.
            toggle_quick_mask_mode();
            // Runs before the signal blocker exists, so signals the action emits during this
            // refresh still reach their receivers.
            refresh_quick_mask_ui();
            // The toolkit flipped the check before the command ran; it shows
            // the canvas's state, whatever the command did.
            QSignalBlocker const blocker(quick_mask_action_);
            // With the mask off, a click first turns the check on; if the toggle then refuses,
            // quick_mask_active() is still false and the check goes back off. A missing canvas
            // also reads as off. The handler's bool is ignored because it holds only the flipped
            // check.
            quick_mask_action_->setChecked(canvas_ != nullptr && canvas_->quick_mask_active());
        });
    QAction* grow = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("&Grow"), "selectGrowAction", nullptr, {}, true, true, false, true, Icon::of_code("GR")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Grow Selection"), &CanvasWidget::grow_selection); });
    QAction* similar = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Simi&lar"), "selectSimilarAction", nullptr, {}, true, true, false, true, Icon::of_code("SIM")},
        [this](bool) { run_selection_step(QT_TR_NOOP("Select Similar"), &CanvasWidget::select_similar_to_selection); });
    // Expand, Contract and Border call window methods of their own, as run_selection_step can
    // carry only a change without arguments.
    QAction* expand = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("&Expand..."), "selectExpandAction", nullptr, {}, true, true, false, true, Icon::of_code("EXP")},
        [this](bool) { expand_selection_dialog(); });
    QAction* contract = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Con&tract..."), "selectContractAction", nullptr, {}, true, true, false, true,
            Icon::of_code("CTR")},
        [this](bool) { contract_selection_dialog(); });
    QAction* border = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("&Border..."), "selectBorderAction", nullptr, {}, true, true, false, true, Icon::of_code("BD")},
        [this](bool) { border_selection_dialog(); });
    QAction* transparency = add_menu_row(*this, nullptr,
        {QT_TR_NOOP("Load La&yer Transparency"), "selectLayerTransparencyAction", nullptr, {}, true, true, false, true,
            Icon::of_code("AL")},
        [this](bool) {
            run_selection_step(QT_TR_NOOP("Load Layer Transparency"), &CanvasWidget::select_active_layer_opaque_pixels);
        });

    // Select takes the same action objects that Edit shows, so text, enabled state and shortcut
    // stay equal in both. A second action with the same key would make the shortcut ambiguous, and
    // Qt then triggers neither. Adding an action to a menu does not transfer its ownership.
    select->addAction(select_all);
    select->addAction(deselect);
    select->addAction(reselect);
    select->addAction(inverse);
    select->addSeparator();
    select->addAction(quick_mask_action_);
    select->addSeparator();
    // The order of this list is the order of the rows in the menu.
    for (QAction* modifier : {grow, similar, expand, contract, border, transparency}) {
        select->addAction(modifier);
    }
    select->addSeparator();
    select->addAction(stroke);

    // These rows were built with a null hotkey id, so their ids and default keys are set here. A
    // new shared or Select row needs its own line in this block.
    register_hotkey(select_all, QStringLiteral("select.all"), portable_keys({"Ctrl+A"}));
    register_hotkey(deselect, QStringLiteral("select.deselect"), portable_keys({"Ctrl+D"}));
    register_hotkey(reselect, QStringLiteral("select.reselect"), portable_keys({"Ctrl+Shift+D"}));
    register_hotkey(inverse, QStringLiteral("select.inverse"), portable_keys({"Ctrl+Shift+I"}));
    // A bare letter works as a shortcut here because Qt's text fields claim printable keys before
    // shortcuts are matched, so typing a q into one still enters the letter.
    register_hotkey(quick_mask_action_, QStringLiteral("select.quick_mask"), portable_keys({"Q"}));
    // From here on the commands have no default key, yet each is still registered under its id.
    register_hotkey(grow, QStringLiteral("select.grow"), QList<QKeySequence>{});
    register_hotkey(similar, QStringLiteral("select.similar"), QList<QKeySequence>{});
    register_hotkey(expand, QStringLiteral("select.expand"), QList<QKeySequence>{});
    register_hotkey(contract, QStringLiteral("select.contract"), QList<QKeySequence>{});
    register_hotkey(border, QStringLiteral("select.border"), QList<QKeySequence>{});
    register_hotkey(transparency, QStringLiteral("select.layer_transparency"), QList<QKeySequence>{});
    // Stroke keeps an id with the edit prefix, although it is also the last row of Select.
    register_hotkey(stroke, QStringLiteral("edit.stroke_selection"), QList<QKeySequence>{});
}

} // namespace velmor::ui
