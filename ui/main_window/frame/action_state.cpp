// Which actions and document widgets are usable: with or without a document,
// in the channel, quick-mask and smart-filter-mask modes, and under the edit
// lock that a dialog with a live preview holds.

#include "ui/main_window/main_window.h"

#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/shell/startup/startup_splash.h"

#include <QAction>
#include <QListWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <array>
#include <utility>

namespace velmor::ui {

namespace {

// Commands that make no sense on a single channel or a mask.
constexpr std::array<char const*, 16> channel_view_blocked_ids{"edit.cut", "edit.copy", "edit.copy_merged",
    "edit.paste", "edit.free_transform", "edit.warp_transform", "layer.flip_horizontal", "layer.flip_vertical",
    "tools.move", "tools.clone", "tools.smudge", "tools.type", "image.levels", "image.curves",
    "image.hue_saturation", "image.color_balance"};

constexpr std::array<char const*, 10> painting_ids{"layer.fill", "layer.fill_background", "layer.clear",
    "tools.brush", "tools.eraser", "tools.gradient", "tools.line", "tools.rect", "tools.ellipse", "tools.fill"};

constexpr std::array<char const*, 16> selection_ids{"tools.move", "tools.marquee", "tools.elliptical_marquee",
    "tools.lasso", "tools.magnetic_lasso", "tools.magic_wand", "tools.quick_select", "select.deselect",
    "select.reselect", "select.grow", "select.similar", "select.expand", "select.contract", "select.border",
    "select.layer_transparency", "edit.stroke_selection"};

// View, zoom and snapping stay usable while a preview dialog is open.
constexpr std::array<char const*, 16> preview_lock_allowed_names{"viewSnapToMenu", "viewZoomInAction",
    "viewZoomOutAction", "viewToggleGridAction", "viewToggleSnapAction", "viewSnapToGridAction",
    "viewFitOnScreenAction", "viewActualPixelsAction", "viewToggleRulersAction", "viewToggleGuidesAction",
    "viewSnapToGuidesAction", "viewSnapToLayersAction", "viewSnapToDocumentAction", "windowForceRefreshAction",
    "viewSnapToSelectionAction", "viewToggleSelectionEdgesAction"};

constexpr int hand_tool_number = static_cast<int>(CanvasTool::Pan);
constexpr int zoom_tool_number = static_cast<int>(CanvasTool::Zoom);

bool is_channel_view(LayerEditTarget target)
{
    int const value = static_cast<int>(target);
    return value >= 2 && value <= 5;
}

// Only an 8-bit colour pixel layer can become a smart object for filters;
// one that already is a smart object takes its filters as it stands.
bool layer_converts_for_smart_filters(Layer const& layer)
{
    PixelFormat const format = layer.pixels().format();
    return layer.kind() == LayerKind::pixel && !layer_is_smart_object(layer) && format.bit_depth == BitDepth::bits_8
        && format.channels > 2;
}

} // namespace

void MainWindow::show_status(QString const& message)
{
    statusBar()->showMessage(message);
}

MainWindow::PreviewDialogEditLock MainWindow::lock_preview_dialog_edits()
{
    return PreviewDialogEditLock(this);
}

void MainWindow::register_document_action(QAction* action)
{
    if (action != nullptr) {
        document_actions_.push_back(action);
    }
}

void MainWindow::register_document_widget(QWidget* widget)
{
    if (widget != nullptr) {
        document_widgets_.push_back(widget);
    }
}

QAction* MainWindow::action_for_command(QString const& id) const
{
    HotkeyCommand const* command = const_cast<HotkeyRegistry&>(hotkeys_).find_command(id);
    return command != nullptr ? command->action.data() : nullptr;
}

bool MainWindow::document_action_enabled_during_preview_lock(QAction const* action) const
{
    if (action == nullptr) {
        return false;
    }
    QString const name = action->objectName();
    for (char const* allowed : preview_lock_allowed_names) {
        if (name == QLatin1String(allowed)) {
            return true;
        }
    }
    QVariant const data = action->data();
    if (!data.isValid()) {
        return false;
    }
    bool ok = false;
    int const tool = data.toInt(&ok);
    return ok && (tool == hand_tool_number || tool == zoom_tool_number);
}

void MainWindow::update_document_action_state()
{
    bool const document_open = has_active_document();
    bool const unlocked = preview_edit_lock_.depth < 1;
    for (QAction* action : document_actions_) {
        if (action == nullptr) {
            continue;
        }
        if (!document_open) {
            action->setEnabled(false);
        } else if (unlocked) {
            action->setEnabled(true);
        } else {
            action->setEnabled(document_action_enabled_during_preview_lock(action));
        }
    }
    bool const available = unlocked && document_open;
    for (QWidget* widget : document_widgets_) {
        if (widget != nullptr) {
            widget->setEnabled(available);
        }
    }
    for (char const* name : {"foregroundColorButton", "backgroundColorButton", "layerList"}) {
        if (auto* widget = findChild<QWidget*>(QLatin1String(name))) {
            widget->setEnabled(available);
        }
    }

    bool quick_mask = false;
    bool mask_mode = false;
    bool special = false;
    bool paintable = false;
    if (canvas_ != nullptr) {
        quick_mask = canvas_->quick_mask_active();
        mask_mode = quick_mask || canvas_->editing_smart_filter_mask();
        if (mask_mode) {
            special = true;
            paintable = true;
        } else if (is_channel_view(canvas_->layer_edit_target())) {
            special = true;
            paintable = canvas_->document_channel_is_editable();
        }
    }
    if (!special) {
        quick_mask = false;
    }
    auto disable_id = [this](char const* id) {
        if (QAction* action = action_for_command(QLatin1String(id))) {
            action->setEnabled(false);
        }
    };
    if (special) {
        disable_document_actions_marked("velmor.channelViewBlocked");
        for (char const* id : channel_view_blocked_ids) {
            disable_id(id);
        }
        for (HotkeyCommand const& command : hotkeys_.commands()) {
            if (command.id.startsWith(QLatin1String("velmor.filters.")) && command.action) {
                command.action->setEnabled(false);
            }
        }
        disable_id("filter.gallery");
        for (char const* id : painting_ids) {
            if (QAction* action = action_for_command(QLatin1String(id))) {
                action->setEnabled(unlocked && document_open && paintable);
            }
        }
        if (mask_mode) {
            if (quick_mask) {
                disable_document_actions_marked("velmor.quickMaskBlocked");
            }
            for (char const* id : selection_ids) {
                disable_id(id);
            }
        } else {
            quick_mask = false;
        }
    }

    DocumentSession const* active = session_for_canvas(canvas_);
    bool const floating = active != nullptr && active->float_window != nullptr;
    bool const any_floating = any_document_floated();
    bool const has_tabs = document_tabs() != nullptr && document_tabs()->count() > 0;
    struct Arrangement {
        char const* name;
        bool enabled;
    };
    for (Arrangement const& entry : {Arrangement{"windowFloatDocumentAction", available && !floating},
             Arrangement{"windowDockDocumentAction", available && floating},
             Arrangement{"windowConsolidateTabsAction", available && any_floating},
             Arrangement{"windowFloatAllAction", available && has_tabs},
             Arrangement{"windowTileAction", available}, Arrangement{"windowCascadeAction", available}}) {
        if (auto* action = findChild<QAction*>(QLatin1String(entry.name))) {
            action->setEnabled(entry.enabled);
        }
    }

    bool const room = document_open
        && document().channels().size() < document().maximum_saved_channel_count(false);
    set_channel_panel_availability(available, unlocked && room && !quick_mask);
    if (layers_) {
        layers_->refresh_kind_dependent_states();
    }
    refresh_convert_for_smart_filters_action_state();
    refresh_options_bar();
}

void MainWindow::disable_document_actions_marked(char const* property)
{
    for (QAction* action : document_actions_) {
        if (action != nullptr && action->property(property).toBool()) {
            action->setEnabled(false);
        }
    }
}

void MainWindow::refresh_convert_for_smart_filters_action_state()
{
    if (convert_for_smart_filters_action_ == nullptr) {
        return;
    }
    bool enabled = false;
    if (has_active_document() && !preview_dialog_edit_locked()) {
        Document const& doc = document();
        Layer const* layer = doc.active_layer_id() ? doc.find_layer(*doc.active_layer_id()) : nullptr;
        bool const canvas_allows = canvas_ == nullptr
            || (!canvas_->quick_mask_active() && !canvas_->editing_smart_filter_mask()
                && !is_channel_view(canvas_->layer_edit_target()));
        enabled = layer != nullptr && layer_converts_for_smart_filters(*layer) && canvas_allows;
    }
    convert_for_smart_filters_action_->setEnabled(enabled);
}

void MainWindow::begin_preview_dialog_edit_lock()
{
    if (preview_edit_lock_.depth++ > 0) {
        return;
    }
    preview_edit_lock_.canvas = canvas_;
    for (std::unique_ptr<DocumentSession> const& session : sessions()) {
        if (session->canvas != nullptr) {
            session->canvas->set_edit_locked(true);
        }
    }
    document_tabs()->tabBar()->setEnabled(false);
    update_document_action_state();
    update_undo_redo_actions();
}

void MainWindow::end_preview_dialog_edit_lock()
{
    if (preview_edit_lock_.depth < 1) {
        preview_edit_lock_.depth = 0;
        return;
    }
    if (--preview_edit_lock_.depth > 0) {
        return;
    }
    for (std::unique_ptr<DocumentSession> const& session : sessions()) {
        if (session->canvas != nullptr) {
            session->canvas->set_edit_locked(false);
        }
    }
    preview_edit_lock_.canvas.clear();
    document_tabs()->tabBar()->setEnabled(true);
    update_document_action_state();
    update_undo_redo_actions();
    refresh_layer_controls();
}

void MainWindow::show_preview_dialog_edit_lock_message()
{
    statusBar()->showMessage(tr("Finish the open dialog before editing the document"));
}

void MainWindow::register_hotkey(QAction* action, QString const& id, QKeySequence const& key, QString const& category)
{
    QList<QKeySequence> keys;
    if (!key.isEmpty()) {
        keys.append(key);
    }
    register_hotkey(action, id, keys, category);
}

void MainWindow::register_hotkey(
    QAction* action, QString const& id, QList<QKeySequence> const& keys, QString const& category)
{
    hotkeys_.register_command(action, id, keys, category);
}

void MainWindow::show_about()
{
    show_about_splash(this);
}

} // namespace velmor::ui
