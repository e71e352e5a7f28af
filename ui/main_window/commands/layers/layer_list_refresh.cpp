// The Layers list from the model: the list widget and its selected rows,
// rebuilds, thumbnails in place, folders opened and closed, a layer brought
// into view, and the rows' eye buttons.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/helpers/ui_profile.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>

#include <chrono>

namespace velmor::ui {

LayerListWidget* LayerCommands::layer_list() const
{
    return layer_panel_ ? layer_panel_->widgets.list : nullptr;
}

std::vector<std::uint64_t> LayerCommands::selected_layer_ids() const
{
    LayerListWidget const* list = layer_list();
    return list != nullptr ? list->selected_layer_ids_top_to_bottom() : std::vector<std::uint64_t>{};
}

std::vector<std::uint64_t> LayerCommands::selected_or_active_layer_ids() const
{
    std::vector<std::uint64_t> ids = selected_layer_ids();
    if (ids.empty() && services_.has_active_document() && services_.document().active_layer_id()) {
        ids.push_back(*services_.document().active_layer_id());
    }
    return ids;
}

QPixmap LayerCommands::cached_layer_content_thumbnail(Layer const& layer)
{
    return layer_panel_ ? layer_panel_->thumbnails.content(layer) : render_layer_thumbnail(layer);
}

QPixmap LayerCommands::cached_layer_mask_thumbnail(Layer const& layer)
{
    if (!layer.mask()) {
        return {};
    }
    return layer_panel_ ? layer_panel_->thumbnails.mask(layer) : render_layer_mask_thumbnail(*layer.mask());
}

LayerRowCallbacks LayerCommands::layer_row_callbacks()
{
    LayerRowCallbacks callbacks;
    callbacks.content_thumbnail = [this](Layer const& layer) { return cached_layer_content_thumbnail(layer); };
    callbacks.mask_thumbnail = [this](Layer const& layer) { return cached_layer_mask_thumbnail(layer); };
    callbacks.on_toggle_folder = [this](std::uint64_t id) { toggle_layer_folder_expanded(id); };
    auto activate = [this](std::uint64_t id) {
        if (!services_.has_active_document() || services_.document().find_layer(id) == nullptr) {
            return false;
        }
        if (services_.document().active_layer_id() != id) {
            services_.document().set_active_layer(id);
        }
        return true;
    };
    callbacks.on_mask_link_toggled = [this, activate](std::uint64_t id, bool linked) {
        if (!services_.has_active_document()) {
            return;
        }
        Layer const* layer = services_.document().find_layer(id);
        if (layer == nullptr || !layer->mask()) {
            return;
        }
        activate(id);
        set_active_layer_mask_linked(linked);
    };
    callbacks.on_toggle_clipping = [this, activate](std::uint64_t id) {
        if (!services_.has_active_document() || services_.document().find_layer(id) == nullptr) {
            return;
        }
        reveal_layer_in_layer_list(id);
        activate(id);
        toggle_active_layer_clipping();
    };
    // A folder's badge shows its style but opens nothing: the style dialog
    // edits one layer's own effects.
    callbacks.on_edit_layer_style = [this, activate](std::uint64_t id) {
        if (!services_.has_active_document()) {
            return;
        }
        Layer const* layer = std::as_const(services_.document()).find_layer(id);
        if (layer == nullptr || layer->kind() == LayerKind::group) {
            return;
        }
        reveal_layer_in_layer_list(id);
        activate(id);
        edit_active_layer_style();
    };
    callbacks.on_open_smart_object = [this, activate](std::uint64_t id) {
        if (!services_.has_active_document() || services_.document().find_layer(id) == nullptr) {
            return;
        }
        reveal_layer_in_layer_list(id);
        activate(id);
        hooks_.open_smart_object_contents();
    };
    callbacks.on_smart_filters_enabled
        = [this](std::uint64_t id, bool on) { hooks_.set_smart_filter_stack_enabled(id, on); };
    callbacks.on_smart_filter_enabled
        = [this](std::uint64_t id, std::size_t index, bool on) { hooks_.set_smart_filter_enabled(id, index, on); };
    callbacks.on_edit_smart_filter
        = [this](std::uint64_t id, std::size_t index) { hooks_.edit_smart_filter(id, index); };
    callbacks.on_edit_smart_filter_blending
        = [this](std::uint64_t id, std::size_t index) { hooks_.edit_smart_filter_blending(id, index); };
    callbacks.on_duplicate_smart_filter
        = [this](std::uint64_t id, std::size_t index) { hooks_.duplicate_smart_filter(id, index); };
    callbacks.on_move_smart_filter
        = [this](std::uint64_t id, std::size_t index, int delta) { hooks_.move_smart_filter(id, index, delta); };
    callbacks.on_delete_smart_filter
        = [this](std::uint64_t id, std::size_t index) { hooks_.delete_smart_filter(id, index); };
    return callbacks;
}

void LayerCommands::refresh_layer_list()
{
    LayerListWidget* list = layer_list();
    if (list == nullptr) {
        return;
    }
    LayerPanelState& state = *layer_panel_;
    state.list_refreshing = true;
    LayerListRebuildInputs inputs;
    if (services_.has_active_document()) {
        inputs.document = &std::as_const(services_.document());
        inputs.collapsed_groups = &services_.session().collapsed_group_ids;
        inputs.edit_target = canvas() != nullptr ? static_cast<int>(canvas()->layer_edit_target()) : 0;
    }
    inputs.callbacks = layer_row_callbacks();
    // A list that showed its active layer keeps showing the active one, also
    // when an undo, a redo or a deletion rebuilds it around another row.
    QListWidgetItem const* shown = list->currentItem();
    bool const active_was_shown = shown != nullptr && list->viewport()->rect().intersects(list->visualItemRect(shown));
    int const current_row = rebuild_layer_list_rows(list, inputs);
    if (active_was_shown && current_row >= 0 && list->item(current_row) != nullptr) {
        list->scrollToItem(list->item(current_row), QAbstractItemView::EnsureVisible);
    }
    state.list_refreshing = false;
    if (canvas() != nullptr) {
        canvas()->set_selected_layer_ids(selected_layer_ids());
    }
    // Painted on the next cycle, not at once: a synchronous repaint flushes
    // the whole window, canvas included, and can wait for its render.
    list->viewport()->update();
}

void LayerCommands::refresh_layer_thumbnails()
{
    auto const started = std::chrono::steady_clock::now();
    LayerListWidget* list = layer_list();
    if (list == nullptr || !services_.has_active_document()) {
        return;
    }
    LayerThumbnailRefreshCounts const counts
        = refresh_layer_row_thumbnails(list, std::as_const(services_.document()), layer_panel_->thumbnails);
    double const elapsed
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log_ui_profile("refresh_layer_thumbnails", elapsed, layer_thumbnail_refresh_detail(counts).toStdString());
}

void LayerCommands::toggle_layer_folder_expanded(std::uint64_t layer_id)
{
    if (!services_.has_active_document()) {
        return;
    }
    Layer const* layer = std::as_const(services_.document()).find_layer(layer_id);
    if (layer == nullptr || layer->kind() != LayerKind::group || layer->children().empty()) {
        return;
    }
    std::set<unsigned long long>& collapsed = services_.session().collapsed_group_ids;
    QString message;
    if (collapsed.erase(layer_id) > 0) {
        message = tr("Folder expanded");
    } else {
        collapsed.insert(layer_id);
        message = tr("Folder collapsed");
    }
    refresh_layer_list();
    services_.show_status(message);
}

void LayerCommands::reveal_layer_in_layer_list(std::uint64_t layer_id)
{
    LayerListWidget* list = layer_list();
    if (list == nullptr || !services_.has_active_document()) {
        return;
    }
    std::vector<unsigned long long> groups;
    if (!collect_layer_ancestor_groups(std::as_const(services_.document()).layers(), layer_id, groups)) {
        return;
    }
    for (unsigned long long group : groups) {
        services_.session().collapsed_group_ids.erase(group);
    }
    refresh_layer_list();
    if (QListWidgetItem* item = list->item_for_layer_id(layer_id)) {
        list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        restyle_layer_rows(list);
    }
}

void LayerCommands::set_layer_visibility_from_item(QListWidgetItem* item)
{
    if (item == nullptr || !layer_panel_ || layer_panel_->list_refreshing || !services_.has_active_document()) {
        return;
    }
    std::uint64_t const id = item->data(layer_id_role).toULongLong();
    Layer* layer = services_.document().find_layer(id);
    if (layer == nullptr) {
        return;
    }
    bool const visible = item->checkState() == Qt::Checked;
    if (layer->visible() == visible) {
        return;
    }
    layer->set_visible(visible);
    // No undo step, but the document has changed: a save must not be skipped
    // and closing must ask.
    services_.mark_session_modified(services_.session());
    item->setForeground(visible ? QColor(0xe2, 0xe6, 0xed) : QColor(0x7e, 0x84, 0x8e));
    LayerListWidget* list = layer_list();
    if (QWidget* row = list->itemWidget(item)) {
        if (auto* eye = row->findChild<QToolButton*>(QStringLiteral("layerVisibilityCheck"))) {
            QSignalBlocker const blocker(eye);
            eye->setChecked(visible);
            apply_layer_eye_state(eye, visible);
        }
        for (char const* name : {"layerRowName", "layerRowDetails", "layerFxBadgeButton", "layerSmartObjectBadgeButton"}) {
            for (QWidget* child : row->findChildren<QWidget*>(QString::fromLatin1(name))) {
                child->setEnabled(visible);
            }
        }
    }
    bool const group = layer->kind() == LayerKind::group;
    if (canvas() != nullptr) {
        canvas()->document_changed_effect_bounds(to_qrect(layer_render_bounds(*layer)));
    }
    refresh_layer_controls();
    if (group) {
        refresh_layer_list();
    } else {
        restyle_layer_rows(list);
    }
    services_.show_status(visible ? tr("Layer shown") : tr("Layer hidden"));
}

} // namespace velmor::ui
