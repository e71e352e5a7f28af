// The Layers panel's right-click menu: the layer commands for the rows the
// click concerns, with enabling and check marks computed for them once.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/mask_command_target.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/layer_predicates.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace velmor::ui {
namespace {

// The facts every entry's state is read from, computed before the menu is
// built so each entry sees the same picture.
struct LayerMenuFacts {
    std::vector<std::uint64_t> targets;
    Layer const* active = nullptr;
    bool active_usable = false; // an active layer whose pixels are not locked
    bool rasterize_possible = false;
    bool style_rasterize_possible = false;
    bool filter_mask_present = false;
    bool editing_filter_mask = false;
    bool mask_commands_address_filter_mask = false;
    unsigned int common_lock_bits = 0; // the own lock bits every target has
    // Of the active layer when it is a smart object, else all false.
    bool smart_has_source_data = false;
    bool smart_linked = false;
    bool smart_editable_embedded = false;
    bool smart_convert_possible = false;
};

// The shared actions sit in the Layer menu too. This menu hides their icons
// and sets the smart-object actions' states for the layer it was opened on,
// which nothing else refreshes; once it has closed the Layer menu gets its
// icons and those states back.
class SharedActionRestorer {
public:
    SharedActionRestorer() = default;
    SharedActionRestorer(SharedActionRestorer const&) = delete;
    SharedActionRestorer& operator=(SharedActionRestorer const&) = delete;
    ~SharedActionRestorer()
    {
        for (Kept const& kept : kept_) {
            if (kept.action == nullptr) {
                continue;
            }
            kept.action->setIconVisibleInMenu(kept.icon_visible);
            if (kept.restore_enabled) {
                kept.action->setEnabled(kept.enabled);
            }
        }
    }

    void keep(QAction* action, bool restore_enabled)
    {
        kept_.push_back({action, action->isIconVisibleInMenu(), action->isEnabled(), restore_enabled});
    }

private:
    struct Kept {
        QPointer<QAction> action;
        bool icon_visible;
        bool enabled;
        bool restore_enabled;
    };
    std::vector<Kept> kept_;
};

// Builds the menu's own entries and remembers what each one runs, so the
// command runs only after the menu has closed.
class LayerMenuEntries {
public:
    QAction* add(QMenu* menu, QString const& text, bool enabled, std::function<void(bool)> command)
    {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, [this, action] { chosen_ = action; });
        commands_.emplace(action, std::move(command));
        return action;
    }

    QAction* add_checkable(
        QMenu* menu, QString const& text, bool enabled, bool checked, std::function<void(bool)> command)
    {
        QAction* action = add(menu, text, enabled, std::move(command));
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    }

    // The window's shared action under that name when the menus made it;
    // otherwise an entry of this menu with the same text and name that runs
    // the same command. `restore_enabled`: the shared action's state goes
    // back when the menu has closed.
    void add_shared(QMenu* menu, QWidget* window, char const* object_name, QString const& text, bool enabled,
        std::function<void(bool)> command, bool restore_enabled = false)
    {
        QString const name = QString::fromLatin1(object_name);
        if (QAction* shared = window->findChild<QAction*>(name)) {
            add_shared_action(menu, shared, restore_enabled);
            shared->setEnabled(enabled);
            return;
        }
        add(menu, text, enabled, std::move(command))->setObjectName(name);
    }

    void add_shared_action(QMenu* menu, QAction* shared, bool restore_enabled = false)
    {
        restorer_.keep(shared, restore_enabled);
        menu->addAction(shared);
    }

    void run_chosen() const
    {
        if (chosen_ == nullptr) {
            return;
        }
        auto const found = commands_.find(chosen_);
        if (found != commands_.end()) {
            // Check marks are read after the toggle, so the new state passes.
            found->second(chosen_->isChecked());
        }
    }

private:
    std::map<QAction const*, std::function<void(bool)>> commands_;
    QAction* chosen_ = nullptr;
    SharedActionRestorer restorer_;
};

} // namespace

void LayerCommands::refresh_layer_clipping_action_state()
{
    QAction* action = window_.findChild<QAction*>(QStringLiteral("layerClippingMaskAction"));
    if (action == nullptr) {
        return;
    }
    LayerLocation<std::vector<Layer> const> location;
    if (canvas() != nullptr && services_.has_active_document() && services_.document().active_layer_id()) {
        Document const& doc = std::as_const(services_.document());
        location = find_layer_location(doc.layers(), *doc.active_layer_id());
    }
    if (!location) {
        action->setText(tr("Create Clipping Mask"));
        action->setEnabled(false);
        return;
    }
    Layer const& layer = (*location->first)[location->second];
    if (layer.kind() == LayerKind::group || layer.clipped()) {
        action->setText(layer.clipped() ? tr("Release Clipping Mask") : tr("Create Clipping Mask"));
        action->setEnabled(layer.kind() != LayerKind::group);
        return;
    }
    action->setText(tr("Create Clipping Mask"));
    action->setEnabled(effective_clip_base(*location->first, location->second) != nullptr);
}

void LayerCommands::show_layer_context_menu(QPoint const& pos)
{
    LayerListWidget* list = layer_list();
    if (list == nullptr || !services_.has_active_document()) {
        return;
    }
    // A right click on an unselected row acts on that row alone; on a
    // selected row or on empty space the selection stands.
    if (QListWidgetItem* item = list->itemAt(pos); item != nullptr && !item->isSelected()) {
        list->clearSelection();
        list->setCurrentItem(item);
        item->setSelected(true);
    }
    if (!services_.has_active_document()) {
        return;
    }

    Document const& doc = std::as_const(services_.document());
    LayerMenuFacts facts;
    facts.targets = selected_or_active_layer_ids();
    if (doc.active_layer_id()) {
        facts.active = doc.find_layer(*doc.active_layer_id());
    }
    bool first_target = true;
    for (std::uint64_t id : facts.targets) {
        Layer const* layer = doc.find_layer(id);
        unsigned int const own = layer != nullptr ? layer_lock_flags(*layer) & 7U : 0U;
        facts.common_lock_bits = first_target ? own : (facts.common_lock_bits & own);
        first_target = false;
        if (layer == nullptr || layer_effectively_locks_image_pixels(doc.layers(), id)) {
            continue;
        }
        facts.rasterize_possible = facts.rasterize_possible || layer_can_rasterize(*layer);
        facts.style_rasterize_possible = facts.style_rasterize_possible || layer_can_rasterize_layer_style(*layer);
    }
    bool const has_mask = facts.active != nullptr && facts.active->mask().has_value();
    if (facts.active != nullptr) {
        facts.active_usable = !layer_effectively_locks_image_pixels(doc.layers(), facts.active->id());
        facts.filter_mask_present = smart_filter_mask_present(doc, *facts.active);
        facts.editing_filter_mask = canvas() != nullptr && canvas()->editing_smart_filter_mask()
            && canvas()->smart_filter_mask_target().owner_id == facts.active->id();
    }
    facts.mask_commands_address_filter_mask
        = facts.active != nullptr && mask_commands_address_smart_filter_mask(doc, *facts.active, canvas());
    if (facts.active != nullptr && layer_is_smart_object(*facts.active)) {
        SmartObjectSource const* source = doc.metadata().smart_objects.find(smart_object_source_uuid(*facts.active));
        std::string const lock_reason = smart_object_lock_reason(*facts.active);
        facts.smart_has_source_data = source != nullptr && source->data != nullptr && !source->data->empty();
        facts.smart_linked = lock_reason == smart_object_linked_lock_reason;
        facts.smart_editable_embedded = lock_reason.empty() && facts.smart_has_source_data;
        facts.smart_convert_possible = facts.rasterize_possible;
    }
    bool const targets = !facts.targets.empty();
    bool const active = facts.active != nullptr;

    QMenu menu(services_.dialog_parent());
    menu.setObjectName(QStringLiteral("layerContextMenu"));
    LayerMenuEntries entries;

    entries.add_shared(&menu, &window_, "layerBlendingOptionsAction", tr("Edit Layer &Styles..."), active,
        [this](bool) { edit_active_layer_style(); });
    if (active && facts.active->kind() == LayerKind::adjustment) {
        entries.add(&menu, tr("Edit Adjustment..."), true, [this](bool) { hooks_.edit_active_adjustment_layer(); });
    }
    if (active && layer_is_text(*facts.active)) {
        entries.add(&menu, tr("Warp Text..."), true, [this](bool) { hooks_.request_warp_text_dialog(); })
            ->setObjectName(QStringLiteral("layerContextWarpTextAction"));
    }
    if (QAction* clipping = window_.findChild<QAction*>(QStringLiteral("layerClippingMaskAction"))) {
        refresh_layer_clipping_action_state();
        entries.add_shared_action(&menu, clipping);
    }
    QMenu* style_menu = menu.addMenu(tr("Layer Style"));
    style_menu->setObjectName(QStringLiteral("layerContextStyleMenu"));
    refresh_layer_style_action_states();
    auto shared_state = [this](char const* name) {
        QAction const* action = window_.findChild<QAction*>(QString::fromLatin1(name));
        return action != nullptr && action->isEnabled();
    };
    // When the menus have not made the style actions, their states are
    // worked out here the way the refresh would have set them.
    bool const style_copy = facts.targets.size() == 1 && active;
    bool const style_remove = [&] {
        for (std::uint64_t id : facts.targets) {
            Layer const* layer = doc.find_layer(id);
            if (layer != nullptr && !layer->layer_style().empty()) {
                return true;
            }
        }
        return false;
    }();
    bool const edit_locked = services_.preview_dialog_edit_locked();
    auto style_state = [&](char const* name, bool fallback) {
        return window_.findChild<QAction*>(QString::fromLatin1(name)) != nullptr ? shared_state(name)
                                                                                   : fallback && !edit_locked;
    };
    entries.add_shared(style_menu, &window_, "layerCopyStyleAction", tr("Copy Layer Style"),
        style_state("layerCopyStyleAction", style_copy), [this](bool) { copy_active_layer_style(); });
    entries.add_shared(style_menu, &window_, "layerPasteStyleAction", tr("Paste Layer Style"),
        style_state("layerPasteStyleAction", targets && layer_style_clipboard_.has_value()),
        [this](bool) { paste_layer_style_to_selected_layers(); });
    entries.add_shared(style_menu, &window_, "layerDeleteStyleAction", tr("Delete Layer Style"),
        style_state("layerDeleteStyleAction", style_remove), [this](bool) { delete_selected_layer_styles(); });
    menu.addSeparator();

    QMenu* new_menu = menu.addMenu(tr("New"));
    new_menu->setObjectName(QStringLiteral("layerContextNewMenu"));
    entries.add(new_menu, tr("New Layer"), true, [this](bool) { add_layer(); });
    entries.add(new_menu, tr("New Folder"), true, [this](bool) { create_layer_folder(); });
    // Its entries run their commands themselves, as in the Layer menu.
    hooks_.populate_new_adjustment_layer_menu(new_menu->addMenu(tr("New Adjustment Layer")), QString());
    entries.add(&menu, tr("Duplicate Layer"), targets, [this](bool) { duplicate_active_layer(); });
    entries.add(&menu, tr("Rename Layer..."), active, [this](bool) { rename_active_layer(); });
    entries.add(&menu, tr("Delete Layer"), targets, [this](bool) { delete_active_layer(); });
    menu.addSeparator();

    entries.add(&menu, tr("Merge Down"), targets && merge_down_possible(), [this](bool) { merge_down(); });
    entries.add(&menu, tr("Merge Visible to New Layer"), true, [this](bool) { merge_visible_to_new_layer(); });
    entries.add_shared(&menu, &window_, "layerRasterizeAction", tr("Rasterize"), facts.rasterize_possible,
        [this](bool) { rasterize_active_layers(); });
    entries.add_shared(&menu, &window_, "layerRasterizeLayerStyleAction", tr("Rasterize (including layer style)"),
        facts.style_rasterize_possible, [this](bool) { rasterize_active_layer_styles(); });

    QMenu* smart_menu = menu.addMenu(tr("Smart Objects"));
    smart_menu->setObjectName(QStringLiteral("layerContextSmartObjectsMenu"));
    struct SmartEntry {
        char const* object_name;
        char const* text;
        bool enabled;
        std::function<void()> command;
        bool separated = false; // a separator comes first
    };
    bool const linked = facts.smart_linked;
    bool const embedded = facts.smart_editable_embedded;
    SmartEntry const smart_entries[] = {
        {"layerConvertSmartObjectAction", QT_TR_NOOP("Convert to Smart Object"), targets,
            hooks_.convert_to_smart_object},
        {"layerSmartObjectEditAction", QT_TR_NOOP("Edit Smart Object Contents"), linked || embedded,
            hooks_.open_smart_object_contents},
        {"layerSmartObjectReplaceAction", QT_TR_NOOP("Replace Smart Object Contents..."), embedded,
            hooks_.replace_smart_object_contents},
        {"layerSmartObjectUpdateAction", QT_TR_NOOP("Update Smart Object Content"), linked,
            hooks_.update_smart_object_content},
        {"layerSmartObjectRelinkAction", QT_TR_NOOP("Relink to File..."), linked,
            hooks_.relink_smart_object_contents},
        {"layerSmartObjectEmbedAction", QT_TR_NOOP("Embed Linked Smart Object"), linked,
            hooks_.embed_linked_smart_object},
        {"layerSmartObjectExportAction", QT_TR_NOOP("Export Smart Object Contents..."), facts.smart_has_source_data,
            hooks_.export_smart_object_contents},
        {"layerSmartObjectViaCopyAction", QT_TR_NOOP("New Smart Object via Copy"), embedded,
            hooks_.new_smart_object_via_copy},
        {"layerSmartObjectToNormalAction", QT_TR_NOOP("Convert to Normal Layer (Rasterize)"),
            facts.smart_convert_possible, [this] { rasterize_active_layers(); }, true},
    };
    for (SmartEntry const& entry : smart_entries) {
        if (entry.separated) {
            smart_menu->addSeparator();
        }
        entries.add_shared(smart_menu, &window_, entry.object_name, tr(entry.text), entry.enabled,
            [command = entry.command](bool) { command(); }, true);
    }
    menu.addSeparator();

    entries.add_checkable(&menu, tr("Visible"), targets, !active || facts.active->visible(),
        [this](bool checked) { set_active_layer_visible(checked); });
    QMenu* lock_menu = menu.addMenu(tr("Lock"));
    lock_menu->setEnabled(targets);
    auto lock_entry = [&](QString const& text, unsigned int bit) {
        entries.add_checkable(lock_menu, text, true, targets && (facts.common_lock_bits & bit) == bit,
            [this, bit](bool checked) { set_active_layer_lock_flag(bit, checked); });
    };
    lock_entry(tr("Lock Transparent Pixels"), 1U);
    lock_entry(tr("Lock Image Pixels"), 2U);
    lock_entry(tr("Lock Position"), 4U);
    lock_menu->addSeparator();
    entries.add_checkable(lock_menu, tr("Lock All"), true, targets && facts.common_lock_bits == 7U,
        [this](bool checked) { set_active_layer_lock_all(checked); });
    entries.add(&menu, tr("Load Layer Transparency"), active && canvas() != nullptr,
        [this, id = active ? facts.active->id() : 0U](bool) {
            if (CanvasWidget* view = canvas()) {
                view->run_selection_command(
                    tr("Selected layer opacity"), [view, id] { view->select_layer_opaque_pixels(id); });
            }
        });

    QMenu* mask_menu = menu.addMenu(tr("Layer Mask"));
    mask_menu->setObjectName(QStringLiteral("layerContextMaskMenu"));
    bool const smart = facts.mask_commands_address_filter_mask;
    bool const mask_target_available = active && (has_mask || facts.filter_mask_present);
    bool const showing_mask_target = canvas() != nullptr
        && (facts.editing_filter_mask || (has_mask && canvas()->layer_edit_target() == LayerEditTarget::LayerMask));
    std::uint64_t const active_id = active ? facts.active->id() : 0U;
    bool const add_mask_possible = facts.active_usable
        && (facts.active->kind() == LayerKind::pixel || facts.active->kind() == LayerKind::adjustment)
        && canvas() != nullptr && (canvas()->has_selection() || !has_mask);
    entries.add(mask_menu, tr("Add Layer Mask"), add_mask_possible, [this](bool) { add_layer_mask(); });
    entries.add_checkable(mask_menu, tr("Edit Layer Mask"), mask_target_available, showing_mask_target,
        [this, smart, active_id](bool checked) {
            if (!checked) {
                hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
            } else if (smart) {
                set_smart_filter_mask_edit_target_ui(active_id, MaskDisplayMode::Overlay, true);
            } else {
                hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerMask, true);
            }
        });
    bool const any_mask_target_shown = canvas() != nullptr
        && (facts.editing_filter_mask || canvas()->layer_edit_target() == LayerEditTarget::LayerMask);
    entries.add_checkable(mask_menu, tr("Show Mask Overlay"), mask_target_available,
        any_mask_target_shown && canvas()->mask_display_mode() == MaskDisplayMode::Overlay,
        [this](bool checked) { set_mask_overlay_shown(checked); });
    entries.add_checkable(mask_menu, tr("View Layer Mask"), mask_target_available,
        any_mask_target_shown && canvas()->mask_display_mode() == MaskDisplayMode::ChannelOnly,
        [this](bool checked) { set_layer_mask_view_shown(checked); });
    mask_menu->addSeparator();
    entries.add_checkable(mask_menu, tr("Link Layer Mask"), facts.active_usable && has_mask,
        !active || layer_mask_linked(*facts.active), [this](bool checked) { set_active_layer_mask_linked(checked); });
    SmartFilterStack const* stack = active ? facts.active->smart_filter_stack() : nullptr;
    bool const disabled_now = smart ? (stack != nullptr && !stack->mask.enabled) : (has_mask && facts.active->mask()->disabled);
    // The smart-filter mask's commands act on the mask the canvas edits, so
    // that mask becomes the target first.
    auto address_filter_mask = [this, smart, active_id] {
        if (smart && canvas() != nullptr
            && !(canvas()->editing_smart_filter_mask() && canvas()->smart_filter_mask_target().owner_id == active_id)) {
            set_smart_filter_mask_edit_target_ui(active_id, MaskDisplayMode::Overlay, false);
        }
    };
    entries.add_checkable(mask_menu, tr("Disable Layer Mask"),
        facts.active_usable && (has_mask || facts.filter_mask_present), disabled_now,
        [this, smart, active_id](bool checked) {
            if (smart) {
                hooks_.set_smart_filter_mask_enabled(active_id, !checked);
            } else {
                set_active_layer_mask_disabled(checked);
            }
        });
    entries.add(mask_menu, tr("Invert Layer Mask"), facts.active_usable && (has_mask || facts.filter_mask_present),
        [this, address_filter_mask](bool) {
            address_filter_mask();
            invert_active_layer_mask();
        });
    mask_menu->addSeparator();
    entries.add(mask_menu, tr("Apply Layer Mask"),
        facts.active_usable && has_mask && facts.active->kind() == LayerKind::pixel,
        [this](bool) { apply_active_layer_mask(); });
    entries.add(mask_menu, tr("Delete Layer Mask"), facts.active_usable && has_mask,
        [this](bool) { delete_active_layer_mask(); });

    hide_menu_action_icons(&menu);
    menu.exec(list->viewport()->mapToGlobal(pos));
    entries.run_chosen();
}

} // namespace velmor::ui
