// Building the Layers panel into its dock and connecting its controls, the
// list's callbacks and the drop buttons to the window's commands.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/main_window/tools/options_bar_focus.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace velmor::ui {
namespace {

// Hands the drag events of the drop buttons to the layer commands first.
class LayerDropButtonFilter final : public QObject {
public:
    // The commands object is also the QObject parent, so the filter is deleted with it and the
    // plain pointer below does not outlive its target.
    explicit LayerDropButtonFilter(LayerCommands* commands)
        : QObject(commands)
        , commands_(commands)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true stops the event here; false lets the button handle it as usual.
        return commands_->handle_layer_action_button_drag_event(watched, event);
    }

private:
    LayerCommands* commands_;
};

// A double click on a row edits what the row's layer is made of: its
// adjustment's settings, or its style; a folder has neither. The click has
// made the row's layer active before this runs.
void edit_active_layer_on_double_click(
    LayerCommands& commands, WindowServices& services, std::function<void()> const& edit_adjustment)
{
    if (!services.has_active_document()) {
        return;
    }
    Document const& doc = std::as_const(services.document());
    // With no active layer this is null, which passes both kind tests and reaches the style
    // command.
    Layer const* active = doc.active_layer_id() ? doc.find_layer(*doc.active_layer_id()) : nullptr;
    if (active != nullptr && active->kind() == LayerKind::group) {
        return;
    }
    if (active != nullptr && active->kind() == LayerKind::adjustment) {
        edit_adjustment();
        return;
    }
    commands.edit_active_layer_style();
}

} // namespace

// Makes the shared panel state and its two coalesced edits, then the widgets, and last the
// connections. The edits come before the connections because the handlers connected here work
// through that state.
void LayerCommands::create_layers_panel_controls()
{
    // A second call does nothing. Running the rest again would replace the state and connect the
    // signals once more.
    if (layer_panel_) {
        return;
    }
    layer_panel_ = std::make_shared<LayerPanelState>();
    LayerPanelState& state = *layer_panel_;
    // Opacity and fill share one apply method, and only its last argument tells them apart: false
    // for opacity, true for fill.
    state.opacity_edit = std::make_unique<CoalescedLayerEdit>(this,
        [this](std::int64_t session_id, std::vector<std::uint64_t> const& ids, int value) {
            apply_layer_value_edit(session_id, ids, value, false);
        });
    state.fill_edit = std::make_unique<CoalescedLayerEdit>(this,
        [this](std::int64_t session_id, std::vector<std::uint64_t> const& ids, int value) {
            apply_layer_value_edit(session_id, ids, value, true);
        });

    // The rows' details and tool tips show the new value once the edit closes.
    state.opacity_edit->set_closed_callback([this] { refresh_layer_list(); });
    state.fill_edit->set_closed_callback([this] { refresh_layer_list(); });

    // Without a dock container the panel becomes a hidden child of the window. Its widgets still
    // exist, so the connections below need no null checks.
    QWidget* container = hooks_.dock_content_container(QStringLiteral("layersDock"));
    state.widgets = create_layers_panel(container != nullptr ? container : &window_);
    if (container == nullptr) {
        state.widgets.panel->hide();
    }
    LayersPanelWidgets& w = state.widgets;
    LayerListWidget* list = w.list;

    list->set_drop_finished_callback([this] { handle_layer_drop(); });
    connect(list, &QWidget::customContextMenuRequested, this,
        [this](QPoint const& pos) { show_layer_context_menu(pos); });
    // The first callback tells the list whether the seam between two rows can be clicked, and the
    // second carries the click out. The first changes nothing in the document.
    list->set_clip_boundary_callbacks(
        [this](std::uint64_t upper, std::uint64_t lower) {
            if (!services_.has_active_document()) {
                return false;
            }
            auto const location = find_layer_location(std::as_const(services_.document()).layers(), upper);
            // A seam is only a clipping seam between neighbours of one list:
            // under a folder's bottom layer lies a layer outside the folder.
            if (!location || location->second == 0) {
                return false;
            }
            // Siblings run from bottom to top, so the layer below is at the index before. For A,
            // B, C with C as the upper layer at index 2, the lower id must be that of B at index
            // 1.
            std::vector<Layer> const& siblings = *location->first;
            Layer const& layer = siblings[location->second];
            if (layer.kind() == LayerKind::group || siblings[location->second - 1].id() != lower) {
                return false;
            }
            // A clipped layer qualifies so that it can be released, and an unclipped one only if
            // there is a base it could be clipped to.
            return layer.clipped() || effective_clip_base(siblings, location->second) != nullptr;
        },
        [this](std::uint64_t upper) {
            if (!services_.has_active_document() || services_.document().find_layer(upper) == nullptr) {
                return;
            }
            // The toggle below works on the active layer, so the clicked layer is revealed and
            // made active first. The document is changed only if another layer was active.
            reveal_layer_in_layer_list(upper);
            if (services_.document().active_layer_id() != upper) {
                services_.document().set_active_layer(upper);
            }
            toggle_active_layer_clipping();
        });
    list->set_thumbnail_click_callback(
        [this](QListWidgetItem* item, LayerCtrlClickTarget target, Qt::KeyboardModifiers modifiers) {
            handle_layer_thumbnail_click(item, target, modifiers);
        });
    list->set_ctrl_click_callback(
        [this](QListWidgetItem* item, LayerCtrlClickTarget target) { load_layer_thumbnail_as_selection(item, target); });
    // The item is not used, since the helper reads the active layer from the document.
    list->set_item_double_click_callback([this](QListWidgetItem*) {
        edit_active_layer_on_double_click(*this, services_, hooks_.edit_active_adjustment_layer);
    });
    list->set_file_drop_callback([this](QList<QUrl> const& urls) {
        QList<QString> files;
        for (QUrl const& url : urls) {
            files << url.toLocalFile();
        }
        hooks_.open_document_paths(files);
    });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { set_active_layer_from_selection(); });
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { set_layer_visibility_from_item(item); });
    // Rows also move while the list is being refilled and during a drop. The first is no user
    // edit, and a drop is handled by the drop-finished callback above, so both are skipped here.
    connect(list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        LayerListWidget* layers = layer_list();
        if (layer_panel_->list_refreshing || layers == nullptr || layers->drop_in_progress()) {
            return;
        }
        // Put off until control is back in the event loop, so the list's model has finished its
        // move before the layers are reordered. With this as context, the call is dropped if the
        // commands object is gone by then.
        QTimer::singleShot(0, this, [this] { reorder_layers_from_list(); });
    });

    connect(w.blend_combo, &QComboBox::currentIndexChanged, this, [this](int index) { set_active_layer_blend(index); });
    // Each change of value goes to the edit at once, while releasing the slider or finishing in
    // the field closes it. The fill controls below follow the same pattern.
    connect(w.opacity_spin, &QSpinBox::valueChanged, this, [this](int value) { set_active_layer_opacity(value); });
    connect(w.opacity_slider, &QSlider::sliderReleased, this, [this] { finish_pending_layer_opacity_edit(); });
    connect(w.opacity_spin, &QSpinBox::editingFinished, this, [this] { finish_pending_layer_opacity_edit(); });
    connect(w.fill_spin, &QSpinBox::valueChanged, this, [this](int value) { set_active_layer_fill_opacity(value); });
    connect(w.fill_slider, &QSlider::sliderReleased, this, [this] { finish_pending_layer_fill_opacity_edit(); });
    connect(w.fill_spin, &QSpinBox::editingFinished, this, [this] { finish_pending_layer_fill_opacity_edit(); });
    // A value typed and committed with Enter hands the keys back, so the next
    // letters choose tools, as after a field of the options bar.
    for (QSpinBox* field : {w.opacity_spin, w.fill_spin}) {
        return_keys_after_field_commit(field, [this] { give_keys_to_work_area(services_.active_canvas()); });
    }
    for (QToolButton* button : {w.lock_transparent, w.lock_pixels, w.lock_position}) {
        // The flag is read once from the button's property and captured by value, so one handler
        // serves the three locks. A button without the property would give 0.
        unsigned int const flag = button->property("layerLockFlag").toUInt();
        connect(button, &QToolButton::toggled, this, [this, flag](bool on) { set_active_layer_lock_flag(flag, on); });
    }
    connect(w.lock_all, &QToolButton::toggled, this, [this](bool on) { set_active_layer_lock_all(on); });
    // The button opens its menu on press and has no click of its own.
    hooks_.populate_new_adjustment_layer_menu(w.new_adjustment->menu(), QString());
    hide_menu_action_icons(w.new_adjustment->menu());
    connect(w.new_layer, &QPushButton::clicked, this, [this] { add_layer(); });
    connect(w.new_folder, &QPushButton::clicked, this, [this] { create_layer_folder(); });
    connect(w.duplicate, &QPushButton::clicked, this, [this] { duplicate_active_layer(); });
    connect(w.rename, &QPushButton::clicked, this, [this] { rename_active_layer(); });
    connect(w.delete_layer, &QPushButton::clicked, this, [this] { delete_active_layer(); });

    // One filter serves all the drop buttons. Installing it gives the buttons no ownership; it
    // belongs to the commands object passed as its parent.
    state.drop_button_filter = new LayerDropButtonFilter(this);
    for (QAbstractButton* button : w.drop_buttons()) {
        button->installEventFilter(state.drop_button_filter);
    }
    // The list itself is not registered here, only the controls around it.
    for (QWidget* widget : std::initializer_list<QWidget*>{w.blend_combo, w.opacity_slider, w.opacity_spin,
             w.fill_slider, w.fill_spin, w.lock_transparent, w.lock_pixels, w.lock_position, w.lock_all, w.new_layer,
             w.new_folder, w.new_adjustment, w.duplicate, w.rename, w.delete_layer}) {
        hooks_.register_document_widget(widget);
    }
}

} // namespace velmor::ui
