// Drops inside the Layers list applied as tree moves, the toolkit's own row
// moves applied to the top level, and layers dropped on the panel's buttons.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/panels/layers/layer_id_payload.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QAbstractButton>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QToolTip>

#include <unordered_set>

namespace velmor::ui {
namespace {

void set_drop_active(QWidget* button, bool active)
{
    button->setProperty("layerDropActive", active);
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

} // namespace

void LayerCommands::finish_layer_reorder()
{
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed();
    }
    services_.show_status(tr("Reordered layers"));
}

void LayerCommands::handle_layer_drop()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_layer_list();
        return;
    }
    LayerListWidget* list = layer_list();
    std::optional<LayerDropRequest> request = list != nullptr ? list->take_drop_request() : std::nullopt;
    if (!request) {
        reorder_layers_from_list();
        return;
    }
    if (!services_.has_active_document()) {
        refresh_layer_list();
        return;
    }
    std::vector<Layer> const& current = std::as_const(services_.document()).layers();
    LayerTreeSignature const before = layer_tree_signature(current, 0);
    std::vector<Layer> moved = current;
    if (!move_layers_for_drop(moved, *request) || layer_tree_signature(moved, 0) == before) {
        refresh_layer_list();
        return;
    }
    services_.push_undo_snapshot(tr("Reorder layers"));
    services_.document().layers() = std::move(moved);
    if (request->position == LayerDropPosition::into && request->target_layer_id) {
        Layer const* target = std::as_const(services_.document()).find_layer(*request->target_layer_id);
        if (target != nullptr && target->kind() == LayerKind::group) {
            services_.session().collapsed_group_ids.erase(*request->target_layer_id);
        }
    }
    finish_layer_reorder();
}

void LayerCommands::reorder_layers_from_list()
{
    LayerListWidget* list = layer_list();
    if (list == nullptr || layer_panel_->list_refreshing) {
        return;
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_layer_list();
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    std::vector<Layer> const& top = std::as_const(services_.document()).layers();
    if (list->count() != static_cast<int>(top.size())) {
        refresh_layer_list();
        return;
    }
    std::vector<std::uint64_t> rows;
    std::unordered_set<std::uint64_t> seen;
    for (int index = 0; index < list->count(); ++index) {
        std::uint64_t const id = list->item(index)->data(layer_id_role).toULongLong();
        if (id == 0 || !seen.insert(id).second) {
            refresh_layer_list();
            return;
        }
        rows.push_back(id);
    }
    bool same = true;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        same = same && rows[n] == top[top.size() - 1 - n].id();
    }
    if (same) {
        return;
    }
    for (std::uint64_t id : rows) {
        if (std::none_of(top.begin(), top.end(), [id](Layer const& layer) { return layer.id() == id; })) {
            refresh_layer_list();
            return;
        }
    }
    services_.push_undo_snapshot(tr("Reorder layers"));
    std::vector<Layer> old = std::move(services_.document().layers());
    std::vector<Layer> reordered;
    reordered.reserve(old.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto const found = std::find_if(old.begin(), old.end(), [id = *it](Layer const& layer) { return layer.id() == id; });
        reordered.push_back(std::move(*found));
    }
    services_.document().layers() = std::move(reordered);
    finish_layer_reorder();
}

bool LayerCommands::handle_layer_action_button_drag_event(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QWidget*>(watched);
    if (button == nullptr || !button->property("layerDropAction").isValid()) {
        return false;
    }
    QEvent::Type const type = event->type();
    bool const drag = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
    if (services_.preview_dialog_edit_locked()) {
        if (drag) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() != nullptr && drop->mimeData()->hasColor()) {
                return false;
            }
            drop->ignore();
            return true;
        }
        return type == QEvent::DragLeave;
    }
    if (drag) {
        auto* drop = static_cast<QDropEvent*>(event);
        LayerListWidget const* list = layer_list();
        // Only rows dragged from this window's list name this document's
        // layers; anything else goes on to the button itself.
        bool const ours = list != nullptr && mime_data_from_layer_drag_source(drop->mimeData(), list->drag_source_token());
        std::vector<std::uint64_t> const ids = ours ? layer_ids_from_mime_data(drop->mimeData()) : std::vector<std::uint64_t>{};
        if (ids.empty()) {
            set_drop_active(button, false);
            QToolTip::showText(QPoint(), QString());
            return false;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        if (type == QEvent::Drop) {
            set_drop_active(button, false);
            QToolTip::showText(QPoint(), QString());
            QString const action = button->property("layerDropAction").toString();
            if (action == QLatin1String("delete")) {
                delete_layers(ids);
            } else if (action == QLatin1String("folder")) {
                create_layer_folder_from_layers(ids);
            } else {
                duplicate_layers(ids);
            }
            return true;
        }
        set_drop_active(button, true);
        if (!button->toolTip().isEmpty()) {
            QPoint const centre((button->width() - 1) / 2, (button->height() - 1) / 2);
            QToolTip::showText(button->mapToGlobal(centre), button->toolTip(), button);
        }
        return true;
    }
    if (type == QEvent::DragLeave) {
        set_drop_active(button, false);
        QToolTip::showText(QPoint(), QString());
        event->accept();
        return true;
    }
    return false;
}

} // namespace velmor::ui
