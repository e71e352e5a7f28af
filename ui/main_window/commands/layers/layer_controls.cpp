// The controls above the Layers list and the layer and mask actions of the
// Layer menu, brought into line with the active layer.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/pixels/pixel_buffers_identical.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/main_window/commands/layers/mask_command_target.h"
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_predicates.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace velmor::ui {
namespace {

char const* const lock_tips[] = {"Lock transparent pixels", "Lock image pixels", "Lock position", "Lock all"};

void set_lock_button_state(QWidget* widget, bool checked, bool mixed, QString const& text)
{
    auto* button = qobject_cast<QToolButton*>(widget);
    if (button == nullptr) {
        return;
    }
    QSignalBlocker const blocker(button);
    button->setChecked(checked);
    button->setProperty("mixed", mixed);
    button->setToolTip(mixed ? QCoreApplication::translate("QObject", "%1\nMixed selection").arg(text) : text);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

void set_percent(QSlider* slider, QSpinBox* spin, int value)
{
    if (slider != nullptr) {
        QSignalBlocker const blocker(slider);
        slider->setValue(value);
    }
    if (spin != nullptr) {
        QSignalBlocker const blocker(spin);
        spin->setValue(value);
    }
}

int percent_of(float value)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * 100.0));
}

// The canvas paints a copy of a smart filter's mask. The copy follows the
// stack as the document now holds it (after an undo, a commit, a filter
// added), and is let go when its layer is no longer the active one or its
// stack no longer renders (the last filter deleted, the layer gone), so the
// next stroke goes to the layer the panel shows.
void follow_smart_filter_mask_target(CanvasWidget& canvas, Document const& document, Layer const& active, QListWidget* list)
{
    if (canvas.layer_edit_target() != LayerEditTarget::SmartFilterMask) {
        return;
    }
    SmartFilterMaskTarget const& target = canvas.smart_filter_mask_target();
    SmartFilterStack const* stack = target.owner_id == active.id() ? active.smart_filter_stack() : nullptr;
    if (stack != nullptr && stack->unsupported == 0 && !stack->mask.pixels.empty()) {
        // A stroke still open hands its mask to the layer when it ends.
        if (target.pending_label) {
            return;
        }
        std::optional<PixelBuffer> mask
            = materialize_smart_filter_mask(stack->mask, document.width(), document.height());
        // The same pixels need no hand-over: the view of the mask stays as
        // it is drawn.
        if (mask && pixel_buffers_identical(*mask, target.mask)) {
            return;
        }
        if (mask && canvas.resync_smart_filter_mask_edit_target(active.id(), std::move(*mask))) {
            return;
        }
    }
    canvas.clear_smart_filter_mask_edit_target();
    update_layer_target_styles(list, active.id(), static_cast<int>(LayerEditTarget::LayerPixels));
}

} // namespace

QAction* LayerCommands::layer_menu_action(char const* object_name) const
{
    // The window's own actions, then the menu bar's: a search of the whole
    // window would walk every row of every panel on each refresh.
    QString const name = QString::fromLatin1(object_name);
    if (auto* action = window_.findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) {
        return action;
    }
    QMenuBar* bar = window_.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar != nullptr ? bar->findChild<QAction*>(name) : nullptr;
}

void LayerCommands::set_layer_action_state(char const* object_name, bool enabled, std::optional<bool> checked)
{
    if (QAction* action = layer_menu_action(object_name)) {
        QSignalBlocker const blocker(action);
        action->setEnabled(enabled);
        if (checked) {
            action->setChecked(*checked);
        }
    }
}

void LayerCommands::reset_layer_controls()
{
    LayersPanelWidgets& w = layer_panel_->widgets;
    set_percent(w.opacity_slider, w.opacity_spin, 100);
    set_percent(w.fill_slider, w.fill_spin, 100);
    if (w.fill_slider != nullptr) {
        w.fill_slider->setEnabled(false);
        w.fill_spin->setEnabled(false);
    }
    if (w.blend_combo != nullptr) {
        QSignalBlocker const blocker(w.blend_combo);
        offer_pass_through_item(w.blend_combo, false);
        w.blend_combo->setCurrentIndex(0);
    }
    QList<QToolButton*> const locks = w.lock_buttons();
    for (int i = 0; i < locks.size(); ++i) {
        set_lock_button_state(locks[i], false, false, tr(lock_tips[i]));
    }
    set_layer_action_state("layerBlendingOptionsAction", false);
    for (char const* name : {"layerRasterizeAction", "layerRasterizeLayerStyleAction", "layerDeleteMaskAction",
             "layerInvertMaskAction", "layerApplyMaskAction"}) {
        set_layer_action_state(name, false);
    }
    set_layer_action_state("layerLinkMaskAction", false, true);
    for (char const* name : {"layerDisableMaskAction", "layerEditMaskAction", "layerMaskOverlayAction",
             "layerViewMaskAction"}) {
        set_layer_action_state(name, false, false);
    }
}

void LayerCommands::refresh_kind_dependent_states()
{
    bool const available = services_.has_active_document() && !services_.preview_dialog_edit_locked();
    set_layer_action_state("layerMergeDownAction", available && merge_down_possible());
    if (!layer_panel_ || !services_.has_active_document()) {
        return;
    }
    Document const& doc = std::as_const(services_.document());
    Layer const* layer = doc.active_layer_id() ? doc.find_layer(*doc.active_layer_id()) : nullptr;
    // A folder has no fill of its own; nor has a document without an active layer.
    if (layer == nullptr || layer->kind() == LayerKind::group) {
        LayersPanelWidgets& w = layer_panel_->widgets;
        w.fill_slider->setEnabled(false);
        w.fill_spin->setEnabled(false);
    }
}

void LayerCommands::refresh_layer_controls()
{
    // The style actions live in menus, not the panel, so they follow the
    // active layer whether or not the panel is built.
    refresh_layer_style_action_states();
    refresh_layer_clipping_action_state();
    refresh_kind_dependent_states();
    if (!layer_panel_) {
        services_.refresh_document_info();
        return;
    }
    LayerPanelState& state = *layer_panel_;
    hooks_.refresh_convert_for_smart_filters_action_state();
    if (!state.controls_updating) {
        finish_pending_layer_opacity_edit();
        finish_pending_layer_fill_opacity_edit();
    }
    bool const was_updating = state.controls_updating;
    state.controls_updating = true;
    Layer const* layer = nullptr;
    if (services_.has_active_document() && services_.document().active_layer_id()) {
        layer = std::as_const(services_.document()).find_layer(*services_.document().active_layer_id());
    }
    if (layer == nullptr) {
        reset_layer_controls();
        state.controls_updating = was_updating;
        services_.refresh_document_info();
        return;
    }
    LayersPanelWidgets& w = state.widgets;
    Document const& doc = std::as_const(services_.document());
    bool const group = layer->kind() == LayerKind::group;
    set_percent(w.opacity_slider, w.opacity_spin, percent_of(layer->opacity()));
    set_percent(w.fill_slider, w.fill_spin, percent_of(layer->fill_opacity()));
    bool const fill_editable = !group && !services_.preview_dialog_edit_locked();
    w.fill_slider->setEnabled(fill_editable);
    w.fill_spin->setEnabled(fill_editable);
    {
        QSignalBlocker const blocker(w.blend_combo);
        offer_pass_through_item(w.blend_combo, group);
        int const index = w.blend_combo->findData(static_cast<int>(layer->blend_mode()), Qt::UserRole,
            Qt::MatchExactly | Qt::MatchCaseSensitive);
        w.blend_combo->setCurrentIndex(index < 0 ? 0 : index);
    }

    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    std::vector<unsigned int> flags;
    for (std::uint64_t id : ids) {
        Layer const* selected = doc.find_layer(id);
        flags.push_back(selected != nullptr ? layer_lock_flags(*selected) & 7U : 0U);
    }
    unsigned int const bits[] = {1, 2, 4, 7};
    QList<QToolButton*> const locks = w.lock_buttons();
    for (int i = 0; i < 4; ++i) {
        bool all = !flags.empty();
        bool any = false;
        for (unsigned int f : flags) {
            all = all && (f & bits[i]) == bits[i];
            any = any || (f & bits[i]) != 0;
        }
        set_lock_button_state(locks[i], all, any && !all, tr(lock_tips[i]));
    }

    set_layer_action_state("layerBlendingOptionsAction", !services_.preview_dialog_edit_locked());
    bool const has_mask = layer->mask().has_value();
    SmartFilterStack const* stack = layer->smart_filter_stack();
    bool const editable_filter_mask = smart_filter_mask_present(doc, *layer);
    bool const edit_locked = services_.preview_dialog_edit_locked();
    bool const blocked = edit_locked || (layer_id_effective_lock_flags(layer->id()) & 2U) != 0;
    CanvasWidget* const canvas = this->canvas();
    set_layer_action_state("layerRasterizeAction", !blocked && layer_can_rasterize(*layer));
    set_layer_action_state("layerRasterizeLayerStyleAction", !blocked && layer_can_rasterize_layer_style(*layer));
    set_layer_action_state("layerDeleteMaskAction", !blocked && has_mask);
    set_layer_action_state("layerLinkMaskAction", !blocked && has_mask, layer_mask_linked(*layer));
    // The check shows the mask the command would switch.
    bool const disable_switches_filter_mask = mask_commands_address_smart_filter_mask(doc, *layer, canvas);
    set_layer_action_state("layerDisableMaskAction", !blocked && (has_mask || editable_filter_mask),
        disable_switches_filter_mask ? (stack != nullptr && !stack->mask.enabled)
                                     : (has_mask && layer->mask()->disabled));
    set_layer_action_state("layerInvertMaskAction", !blocked && (has_mask || editable_filter_mask));
    set_layer_action_state("layerApplyMaskAction", !blocked && has_mask && layer->kind() == LayerKind::pixel);

    if (canvas != nullptr && canvas->layer_edit_target() == LayerEditTarget::LayerMask && !has_mask) {
        canvas->set_layer_edit_target(LayerEditTarget::LayerPixels);
    }
    if (canvas != nullptr) {
        follow_smart_filter_mask_target(*canvas, doc, *layer, w.list);
    }
    bool const editing_filter_mask = canvas != nullptr && canvas->editing_smart_filter_mask()
        && canvas->smart_filter_mask_target().owner_id == layer->id();
    bool const editing_mask
        = canvas != nullptr && ((has_mask && canvas->layer_edit_target() == LayerEditTarget::LayerMask) || editing_filter_mask);
    set_layer_action_state("layerEditMaskAction", !edit_locked && (has_mask || editable_filter_mask),
        editing_mask);
    // The two views of the mask show which one the canvas is in, however it
    // got there (the menu, Alt on a mask thumbnail, the Channels panel).
    MaskDisplayMode const display = canvas != nullptr ? canvas->mask_display_mode() : MaskDisplayMode::Off;
    set_layer_action_state("layerMaskOverlayAction", has_mask || editable_filter_mask,
        editing_mask && display == MaskDisplayMode::Overlay);
    set_layer_action_state("layerViewMaskAction", has_mask || editable_filter_mask,
        editing_mask && display == MaskDisplayMode::ChannelOnly);
    if (canvas != nullptr) {
        update_layer_target_styles(w.list, layer->id(), static_cast<int>(canvas->layer_edit_target()));
    }
    hooks_.refresh_edit_target_chip();
    state.controls_updating = was_updating;
    services_.refresh_document_info();
}

} // namespace velmor::ui
