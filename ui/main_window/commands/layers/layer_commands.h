#pragma once

#include "core/model/layer_style.h"
#include "core/model/pattern_store.h"
#include "core/pixels/blend_if.h"
#include "ui/canvas/core/edit_target.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QEvent;
class QListWidgetItem;
class QMenu;
class QWidget;

namespace velmor {
class Document;
class Layer;
}

namespace velmor::ui {

class CanvasWidget;
class GradientLibrary;
class LayerListWidget;
class PatternLibrary;
class StyleLibrary;
class WindowServices;
struct DocumentSession;
struct LayerRowCallbacks;
enum class LayerCtrlClickTarget;
struct LayerPanelState;

// What the layer commands need of the window beyond `WindowServices`: the
// frame's docks and document widgets, the other families' commands the
// Layers panel and its menu lead to, and the sessions' history. An empty
// hook does nothing (and gives null, false or nothing).
struct LayerWindowHooks {
    // The frame: a dock's content container by dock name, and a widget that
    // follows whether a document is open.
    std::function<QWidget*(QString const&)> dock_content_container;
    std::function<void(QWidget*)> register_document_widget;
    std::function<void()> refresh_convert_for_smart_filters_action_state;

    // Sessions and history.
    std::function<DocumentSession*(std::int64_t)> session_with_id;
    std::function<void()> undo;
    std::function<void(Document&&, QString const&)> add_document_session;
    std::function<void()> clear_history_list;
    std::function<void(QString const&)> update_history;
    std::function<void(QList<QString> const&)> open_document_paths;

    // The text editor, the edit targets, adjustments.
    std::function<bool()> commit_active_text_editor;
    std::function<void()> request_warp_text_dialog;
    std::function<void(LayerEditTarget, bool)> set_layer_edit_target_ui;
    std::function<void()> refresh_edit_target_chip;
    std::function<void()> edit_active_adjustment_layer;
    std::function<void(QMenu*, QString const&)> populate_new_adjustment_layer_menu;

    // Smart objects, as the Layer menu runs them.
    std::function<void()> convert_to_smart_object;
    std::function<void()> open_smart_object_contents;
    std::function<void()> replace_smart_object_contents;
    std::function<void()> update_smart_object_content;
    std::function<void()> relink_smart_object_contents;
    std::function<void()> embed_linked_smart_object;
    std::function<void()> export_smart_object_contents;
    std::function<void()> new_smart_object_via_copy;

    // The smart-filter rows of the Layers panel: layer id, entry index.
    std::function<void(std::uint64_t, bool)> set_smart_filter_stack_enabled;
    std::function<void(std::uint64_t, std::size_t, bool)> set_smart_filter_enabled;
    std::function<void(std::uint64_t, bool)> set_smart_filter_mask_enabled;
    std::function<void(std::uint64_t, std::size_t)> edit_smart_filter;
    std::function<void(std::uint64_t, std::size_t)> edit_smart_filter_blending;
    std::function<void(std::uint64_t, std::size_t)> duplicate_smart_filter;
    std::function<void(std::uint64_t, std::size_t, int)> move_smart_filter;
    std::function<void(std::uint64_t, std::size_t)> delete_smart_filter;
};

// The layer commands of the Layer menu and the Layers panel, the panel's
// wiring, thumbnails and right-click menu, the layer-style clipboard shared
// by every document, and the window's pattern, style and gradient
// libraries. The Layer menu's actions are the frame's: they are found by
// object name on the window.
class LayerCommands : public QObject {
    // The commands' texts keep the window's translation context.
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::MainWindow)

public:
    LayerCommands(QWidget& window, WindowServices& services, LayerWindowHooks hooks);
    ~LayerCommands() override;
    LayerCommands(LayerCommands const&) = delete;
    LayerCommands& operator=(LayerCommands const&) = delete;

    // Layer Via Copy and Via Cut: the selected pixels of the chosen
    // top-level pixel layers as a new layer on top, cleared from their
    // sources when `cut`; false when refused.
    void layer_via_copy();
    void layer_via_cut();
    bool add_layer_from_selected_pixels(bool cut);

    // The Layers panel.
    void create_layers_panel_controls();
    void refresh_layer_list();
    // What the rows' buttons call; every rebuild hands these to the rows.
    LayerRowCallbacks layer_row_callbacks();
    void refresh_layer_controls();
    void refresh_layer_thumbnails();
    void reveal_layer_in_layer_list(std::uint64_t layer_id);
    // A click on a row's thumbnail (the edit target, Alt and Shift as the
    // thumbnails' tool tips say) and a Control-click, which loads it as the
    // selection.
    void handle_layer_thumbnail_click(QListWidgetItem* item, LayerCtrlClickTarget target, Qt::KeyboardModifiers modifiers);
    void load_layer_thumbnail_as_selection(QListWidgetItem* item, LayerCtrlClickTarget target);
    // Pos is in the list viewport's coordinates.
    void show_layer_context_menu(QPoint const& pos);
    void refresh_layer_clipping_action_state();
    LayerListWidget* layer_list() const;
    // Top row first.
    std::vector<std::uint64_t> selected_layer_ids() const;
    // Or the active layer's alone when no row is selected.
    std::vector<std::uint64_t> selected_or_active_layer_ids() const;
    QPixmap cached_layer_content_thumbnail(Layer const& layer);
    QPixmap cached_layer_mask_thumbnail(Layer const& layer);
    void toggle_layer_folder_expanded(std::uint64_t layer_id);
    void set_layer_visibility_from_item(QListWidgetItem* item);
    void handle_layer_drop();
    void reorder_layers_from_list();
    bool handle_layer_action_button_drag_event(QObject* watched, QEvent* event);

    // The layer stack.
    void add_layer();
    void create_layer_folder();
    void create_layer_folder_from_layers(std::vector<std::uint64_t> ids);
    void duplicate_active_layer();
    void duplicate_layers(std::vector<std::uint64_t> ids);
    void rename_active_layer();
    void delete_active_layer();
    void delete_layers(std::vector<std::uint64_t> ids);
    void move_active_layer(int step);

    // Properties of the selected layers.
    void set_active_layer_visible(bool visible);
    void set_active_layer_lock_flag(unsigned int flag, bool on);
    void set_active_layer_lock_all(bool on);
    void set_layer_lock_flag_state(std::uint64_t layer_id, unsigned int flag, bool on);
    unsigned int layer_id_effective_lock_flags(std::uint64_t layer_id) const;
    unsigned int layer_id_ancestor_lock_flags(std::uint64_t layer_id) const;
    // Opacity and fill edits coalesce a drag into one undo step, bound to
    // the session they opened in.
    void set_active_layer_opacity(int percent);
    void apply_pending_layer_opacity();
    void finish_pending_layer_opacity_edit();
    void reset_pending_layer_opacity_edit();
    void set_active_layer_fill_opacity(int percent);
    void apply_pending_layer_fill_opacity();
    void finish_pending_layer_fill_opacity_edit();
    void reset_pending_layer_fill_opacity_edit();
    void set_active_layer_blend(int index);
    void toggle_active_layer_clipping();
    void set_active_layer_from_selection();

    // Masks.
    void add_layer_mask();
    void delete_active_layer_mask();
    void set_active_layer_mask_linked(bool linked);
    void set_active_layer_mask_disabled(bool disabled);
    void invert_active_layer_mask();
    void apply_active_layer_mask();
    void set_mask_overlay_shown(bool shown);
    void set_layer_mask_view_shown(bool shown);
    // True when the layer's smart-filter mask became the canvas's target.
    bool set_smart_filter_mask_edit_target_ui(std::uint64_t layer_id, MaskDisplayMode mode, bool show_status);

    // Merging and rasterizing.
    void merge_down();
    // False where Merge Down would replace an adjustment layer by pixels.
    bool merge_down_possible() const;
    // What the active layers' kinds refuse although a document is open: Merge
    // Down onto an adjustment layer, and Fill on a folder. The window's
    // document-wide enabling calls it last, so it cannot undo the refusals.
    void refresh_kind_dependent_states();
    void merge_visible_to_new_layer();
    void rasterize_active_layers();
    void rasterize_active_layer_styles();
    // The layers alone, or with their styles baked in.
    void rasterize_selected_layers(bool with_style);

    // Layer styles and their clipboard.
    void edit_active_layer_style();
    void copy_active_layer_style();
    void paste_layer_style_to_selected_layers();
    void delete_selected_layer_styles();
    void refresh_layer_style_action_states();
    bool has_layer_style_clipboard() const { return layer_style_clipboard_.has_value(); }
    // Created on first use, with their default presets brought up to date
    // once; never null, children of the window.
    PatternLibrary* pattern_library();
    StyleLibrary* style_library();
    GradientLibrary* gradient_library();

private:
    // What Copy Layer Style took, for any document to paste.
    struct LayerStyleClipboard {
        LayerStyle style;
        LayerBlendIf blend_if;
        bool has_blend_if = false; // the source's Blend If could not be decoded otherwise
        std::vector<PatternResource> patterns;
    };

    CanvasWidget* canvas() const;
    void reset_layer_controls();
    QAction* layer_menu_action(char const* object_name) const;
    void set_layer_action_state(char const* object_name, bool enabled, std::optional<bool> checked = std::nullopt);
    // The common refusal of the property edits: silent while the controls
    // are being written, the edit-lock message while a preview holds it.
    bool layer_edit_guard_refuses();
    void apply_lock_change(std::function<void(Layer&)> const& change, QString const& message);
    void feed_layer_value_edit(int percent, bool fill);
    void apply_layer_value_edit(std::int64_t session_id, std::vector<std::uint64_t> const& ids, int value, bool fill);
    void finish_layer_reorder();

    QWidget& window_;
    WindowServices& services_;
    LayerWindowHooks hooks_;
    std::shared_ptr<LayerPanelState> layer_panel_;
    std::optional<LayerStyleClipboard> layer_style_clipboard_;
    PatternLibrary* pattern_library_ = nullptr;
    StyleLibrary* style_library_ = nullptr;
    GradientLibrary* gradient_library_ = nullptr;
};

} // namespace velmor::ui
