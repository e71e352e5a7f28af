#pragma once

#include "core/model/layer.h"

#include <QPixmap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace velmor::ui {

// Fixed row heights of the Layers panel.
inline constexpr int layer_main_row_height = 44;
inline constexpr int layer_smart_filter_row_height = 26;

// Where a row sits and what it shows besides the layer itself.
struct LayerRowState {
    int depth = 0;
    bool parent_visible = true;
    bool expanded = true;
    unsigned int inherited_lock_flags = 0;
    bool content_target = false;
    bool mask_target = false;
    bool smart_filter_mask_target = false;
    bool smart_filter_mask_editing_supported = true;
    bool clip_badge = false;
    bool active = false;

    friend bool operator==(LayerRowState const&, LayerRowState const&) = default;
};

// What the row's controls call. Every action runs from a zero-delay timer on
// the list, never inside the button's own signal: the action usually
// rebuilds the list, which deletes the row that sent it. Each callback gets
// the row's layer id and looks the layer up again.
struct LayerRowCallbacks {
    std::function<QPixmap(Layer const&)> content_thumbnail; // empty: drawn uncached
    std::function<QPixmap(Layer const&)> mask_thumbnail;
    std::function<void(std::uint64_t)> on_toggle_folder;
    std::function<void(std::uint64_t, bool)> on_mask_link_toggled;
    std::function<void(std::uint64_t)> on_edit_layer_style;
    std::function<void(std::uint64_t)> on_open_smart_object;
    std::function<void(std::uint64_t)> on_toggle_clipping;
    std::function<void(std::uint64_t, bool)> on_smart_filters_enabled;
    std::function<void(std::uint64_t, std::size_t, bool)> on_smart_filter_enabled;
    std::function<void(std::uint64_t, std::size_t)> on_edit_smart_filter;
    std::function<void(std::uint64_t, std::size_t)> on_edit_smart_filter_blending;
    std::function<void(std::uint64_t, std::size_t)> on_duplicate_smart_filter;
    std::function<void(std::uint64_t, std::size_t, int)> on_move_smart_filter;
    std::function<void(std::uint64_t, std::size_t)> on_delete_smart_filter;
};

// The effective lock word: own flags or-ed with the enclosing folders'.
unsigned int effective_row_lock_flags(Layer const& layer, LayerRowState const& state);

// Writes the item's data, flags, tool tip and size for the layer: roles 256
// to 259, name, own visibility as check state, foreground, bold when active.
void configure_layer_list_item(QListWidgetItem* item, Layer const& layer, LayerRowState const& state);

// "%1\n%2% opacity…" as the item's tool tip.
QString layer_row_tooltip(Layer const& layer, LayerRowState const& state);
// "%1  %2%" with the blend mode and opacity, then "  mask" and "  clipped".
QString layer_row_details(Layer const& layer, LayerRowState const& state);

// 44 for a plain row; 70 + 26 n with a smart-filter stack of n entries.
int layer_row_height(Layer const& layer);

// The row widget "layerRowWidget", a child of the list's viewport; the
// caller sets it on the item. When the list is a LayerListWidget it filters the events of
// the row and its children.
QWidget* create_layer_row_widget(Layer const& layer, QListWidgetItem* item, QListWidget* list,
    LayerRowState const& state, LayerRowCallbacks const& callbacks);

// Applies the eye state (icon and tool tip) to a row's visibility button.
void apply_layer_eye_state(QWidget* button, bool visible);

// Adds the smart-filter sub-rows of the layer's stack below the main row.
void add_smart_filter_rows(QWidget* row, Layer const& layer, QListWidget* list, LayerRowState const& state,
    LayerRowCallbacks const& callbacks);

// The text of an entry row: the filter's name and its parameters.
QString smart_filter_entry_text(SmartFilterEntry const& entry);
// 22 x 22 grey of the stack's shared mask, red cross when disabled.
QPixmap render_smart_filter_mask_thumbnail(SmartFilterMask const& mask);

// A label that cuts its text at the right with "…", never wrapping.
QLabel* make_layer_row_eliding_label(QString const& text, QWidget* parent);

// Runs `action` from a zero-delay timer on the list (dropped with the list).
void post_row_action(QListWidget* list, std::function<void()> action);

// A button that shows a state (an eye, the mask link) shows its click before
// the command has run; the command may refuse and leave the layer as it was.
// A row so marked is built again by the next rebuild even when its layer did
// not change, so it then shows the model's state.
void mark_layer_row_unsynced(QWidget* row);
bool layer_row_unsynced(QWidget const* row);

} // namespace velmor::ui
