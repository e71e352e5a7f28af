// Visibility, locks, opacity, fill, blend mode and clipping of the selected
// layers, and the list's selection turned into the active layer.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/helpers/layer_row_styles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

namespace velmor::ui {

bool LayerCommands::layer_edit_guard_refuses()
{
    if (layer_panel_ && layer_panel_->controls_updating) {
        return true;
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_layer_controls();
        return true;
    }
    return false;
}

void LayerCommands::set_active_layer_visible(bool visible)
{
    if (layer_edit_guard_refuses() || !services_.has_active_document()) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    services_.push_undo_snapshot(tr("Visibility"));
    QRect changed;
    for (std::uint64_t id : ids) {
        if (Layer* layer = services_.document().find_layer(id)) {
            layer->set_visible(visible);
            changed = changed.united(to_qrect(layer_render_bounds(*layer)));
        }
    }
    if (canvas() != nullptr) {
        canvas()->document_changed(changed);
    }
    refresh_layer_list();
    refresh_layer_controls();
}

void LayerCommands::apply_lock_change(std::function<void(Layer&)> const& change, QString const& message)
{
    if (layer_edit_guard_refuses() || !services_.has_active_document()) {
        return;
    }
    if (hooks_.commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    services_.push_undo_snapshot(tr("Lock layer"));
    for (std::uint64_t id : ids) {
        if (Layer* layer = services_.document().find_layer(id)) {
            change(*layer);
        }
    }
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(message);
}

void LayerCommands::set_active_layer_lock_flag(unsigned int flag, bool on)
{
    apply_lock_change([flag, on](Layer& layer) { set_layer_lock_flag(layer, flag, on); },
        on ? tr("Layer lock enabled") : tr("Layer lock disabled"));
}

void LayerCommands::set_active_layer_lock_all(bool on)
{
    apply_lock_change(
        [on](Layer& layer) { set_layer_locks_all(layer, on); }, on ? tr("Layer locked") : tr("Layer unlocked"));
}

void LayerCommands::set_layer_lock_flag_state(std::uint64_t layer_id, unsigned int flag, bool on)
{
    if ((layer_panel_ && layer_panel_->controls_updating) || !services_.has_active_document()) {
        return;
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_layer_controls();
        return;
    }
    Layer* layer = services_.document().find_layer(layer_id);
    if (layer == nullptr || ((layer_lock_flags(*layer) & flag) == flag) == on) {
        refresh_layer_list();
        refresh_layer_controls();
        return;
    }
    services_.push_undo_snapshot(tr("Lock layer"));
    if ((layer = services_.document().find_layer(layer_id)) != nullptr) {
        set_layer_lock_flag(*layer, flag, on);
    }
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(on ? tr("Layer lock enabled") : tr("Layer lock disabled"));
}

unsigned int LayerCommands::layer_id_effective_lock_flags(std::uint64_t layer_id) const
{
    return services_.has_active_document()
        ? layer_effective_lock_flags(services_.document().layers(), layer_id) & 7U
        : 0U;
}

unsigned int LayerCommands::layer_id_ancestor_lock_flags(std::uint64_t layer_id) const
{
    return services_.has_active_document()
        ? layer_ancestor_lock_flags(services_.document().layers(), layer_id) & 7U
        : 0U;
}

void LayerCommands::apply_layer_value_edit(std::int64_t session_id, std::vector<std::uint64_t> const& ids, int value,
    bool fill)
{
    // The session the edit opened in, not whichever is current now.
    DocumentSession* target = hooks_.session_with_id(session_id);
    if (target == nullptr) {
        return;
    }
    float const opacity = static_cast<float>(value) / 100.0f;
    bool changed = false;
    for (std::uint64_t id : ids) {
        Layer* layer = target->document.find_layer(id);
        if (layer == nullptr || (fill && layer->kind() == LayerKind::group)) {
            continue;
        }
        if (fill) {
            layer->set_fill_opacity(opacity);
        } else {
            layer->set_opacity(opacity);
        }
        changed = true;
    }
    if (changed && target->canvas != nullptr) {
        target->canvas->document_changed_async_preview();
    }
}

void LayerCommands::feed_layer_value_edit(int percent, bool fill)
{
    if (layer_edit_guard_refuses() || !layer_panel_) {
        return;
    }
    CoalescedLayerEdit& edit = fill ? *layer_panel_->fill_edit : *layer_panel_->opacity_edit;
    if (edit.is_open() && !(services_.has_active_document() && services_.session().id == edit.session_id())) {
        // The document changed under an open edit: close it on its own
        // session before a new one opens here.
        edit.finish();
    }
    if (!edit.is_open()) {
        if (!services_.has_active_document()) {
            return;
        }
        std::vector<std::uint64_t> ids;
        for (std::uint64_t id : selected_or_active_layer_ids()) {
            Layer const* layer = std::as_const(services_.document()).find_layer(id);
            if (layer != nullptr && !(fill && layer->kind() == LayerKind::group)) {
                ids.push_back(id);
            }
        }
        if (ids.empty()) {
            return;
        }
        // Pushing finishes the other open edit first, so its value lands
        // before this snapshot.
        finish_pending_layer_opacity_edit();
        finish_pending_layer_fill_opacity_edit();
        services_.push_undo_snapshot(fill ? tr("Fill Opacity") : tr("Opacity"));
        edit.open(services_.session().id, std::move(ids));
    }
    edit.feed(percent);
}

void LayerCommands::set_active_layer_opacity(int percent)
{
    feed_layer_value_edit(percent, false);
}

void LayerCommands::apply_pending_layer_opacity()
{
    if (layer_panel_) {
        layer_panel_->opacity_edit->apply_pending();
    }
}

void LayerCommands::finish_pending_layer_opacity_edit()
{
    if (layer_panel_) {
        layer_panel_->opacity_edit->finish();
    }
}

void LayerCommands::reset_pending_layer_opacity_edit()
{
    if (layer_panel_) {
        layer_panel_->opacity_edit->reset();
    }
}

void LayerCommands::set_active_layer_fill_opacity(int percent)
{
    feed_layer_value_edit(percent, true);
}

void LayerCommands::apply_pending_layer_fill_opacity()
{
    if (layer_panel_) {
        layer_panel_->fill_edit->apply_pending();
    }
}

void LayerCommands::finish_pending_layer_fill_opacity_edit()
{
    if (layer_panel_) {
        layer_panel_->fill_edit->finish();
    }
}

void LayerCommands::reset_pending_layer_fill_opacity_edit()
{
    if (layer_panel_) {
        layer_panel_->fill_edit->reset();
    }
}

void LayerCommands::set_active_layer_blend(int index)
{
    if (index < 0 || layer_edit_guard_refuses() || !services_.has_active_document() || !layer_panel_) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    QComboBox* combo = layer_panel_->widgets.blend_combo;
    auto const mode = static_cast<BlendMode>(combo->itemData(index, Qt::UserRole).toInt());
    services_.push_undo_snapshot(tr("Blend mode"));
    QRect changed;
    for (std::uint64_t id : ids) {
        if (Layer* layer = services_.document().find_layer(id)) {
            // Pass Through is a folder's mode only; other selected layers keep theirs.
            if (mode == BlendMode::pass_through && layer->kind() != LayerKind::group) {
                continue;
            }
            layer->set_blend_mode(mode);
            changed = changed.united(to_qrect(layer_render_bounds(*layer)));
        }
    }
    if (canvas() != nullptr) {
        canvas()->document_changed(changed);
    }
    // The rows' details and tool tips name the blend mode: they follow it.
    refresh_layer_list();
}

void LayerCommands::toggle_active_layer_clipping()
{
    if (layer_panel_ && layer_panel_->controls_updating) {
        return;
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    if (hooks_.commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!services_.has_active_document() || !services_.document().active_layer_id()) {
        return;
    }
    std::uint64_t const id = *services_.document().active_layer_id();
    auto const location = find_layer_location(std::as_const(services_.document()).layers(), id);
    if (!location) {
        return;
    }
    Layer const& layer = (*location->first)[location->second];
    if (layer.kind() == LayerKind::group) {
        return;
    }
    bool const was_clipped = layer.clipped();
    if (!was_clipped && effective_clip_base(*location->first, location->second) == nullptr) {
        services_.show_status(tr("Create Clipping Mask needs a pixel layer below"));
        return;
    }
    services_.push_undo_snapshot(was_clipped ? tr("Release clipping mask") : tr("Create clipping mask"));
    auto const found = find_layer_location(services_.document().layers(), id);
    if (!found) {
        return;
    }
    std::vector<Layer>& siblings = *found->first;
    Layer& target = siblings[found->second];
    target.set_clipped(!was_clipped);
    QRect changed = to_qrect(layer_render_bounds(target));
    if (Layer const* base = effective_clip_base(siblings, found->second)) {
        auto const base_location = find_layer_location(services_.document().layers(), base->id());
        if (base_location) {
            Layer& writable_base = (*base_location->first)[base_location->second];
            writable_base.mark_render_changed();
            changed = changed.united(to_qrect(layer_render_bounds(writable_base)));
        }
    }
    if (canvas() != nullptr) {
        canvas()->document_changed(changed);
    }
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(was_clipped ? tr("Clipping mask released") : tr("Clipping mask created"));
}

void LayerCommands::set_active_layer_from_selection()
{
    if (!layer_panel_ || layer_panel_->controls_updating || layer_panel_->list_refreshing) {
        return;
    }
    LayerListWidget* list = layer_list();
    if (canvas() != nullptr && list != nullptr
        && canvas()->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) != nullptr) {
        std::optional<std::uint64_t> remembered;
        if (QListWidgetItem* current = list->currentItem()) {
            remembered = current->data(layer_id_role).toULongLong();
        }
        if (hooks_.commit_active_text_editor()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (remembered && services_.has_active_document() && services_.document().find_layer(*remembered) != nullptr) {
            if (QListWidgetItem* item = list->item_for_layer_id(*remembered)) {
                QSignalBlocker const blocker(list);
                list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            }
        }
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        QTimer::singleShot(0, this, [this] { refresh_layer_list(); });
        return;
    }
    if (canvas() != nullptr) {
        canvas()->set_selected_layer_ids(selected_layer_ids());
    }
    if (list == nullptr || list->currentItem() == nullptr || !services_.has_active_document()) {
        return;
    }
    std::uint64_t const id = list->currentItem()->data(layer_id_role).toULongLong();
    if (services_.document().find_layer(id) == nullptr) {
        return;
    }
    if (services_.document().active_layer_id() != id) {
        services_.document().set_active_layer(id);
        if (canvas() == nullptr) {
            refresh_layer_controls();
            restyle_layer_rows(list);
            return;
        }
        canvas()->set_layer_edit_target(LayerEditTarget::LayerPixels);
    }
    if (canvas() != nullptr) {
        update_layer_target_styles(list, id, static_cast<int>(canvas()->layer_edit_target()));
    }
    refresh_layer_controls();
    restyle_layer_rows(list);
}

} // namespace velmor::ui
