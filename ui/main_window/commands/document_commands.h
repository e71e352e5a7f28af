#pragma once

#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/main_window/commands/internal_clipboard.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QImage;

namespace velmor::ui {

class PalettePanel;
class WindowServices;

// What the document commands need of the window beyond WindowServices: the
// Palette panel's own Copy and Paste, the History row of a copy, the tools,
// the text editor, the layer deletion and the channel target. Empty hooks do
// nothing (and give no panel, no action and no open text editor).
struct DocumentCommandHooks {
    // Copy and Paste act on the Palette panel's entry while it has the focus.
    std::function<PalettePanel*()> palette_panel;
    std::function<void()> copy_selected_palette_color;
    std::function<void()> paste_clipboard_color_to_palette;
    // A History row for a command that takes no undo step (Copy).
    std::function<void(QString const&)> update_history;
    std::function<QAction*(QString const&)> action_for_command;
    // The window's current tool, when no palette action can be triggered.
    std::function<void(CanvasTool)> set_current_tool;
    std::function<void(std::vector<std::uint64_t>)> delete_layers;
    // Commits the on-canvas text editor; true when one was open.
    std::function<bool()> commit_active_text_editor;
    std::function<void()> refresh_options_bar;
    // After a whole-document change: the channel or component that was the
    // target is the target again when it survived.
    std::function<void(LayerEditTarget, std::optional<std::uint64_t>, MaskDisplayMode)> restore_channel_target;
};

// The Edit, Select, Layer and Image commands that change the active document
// as a whole: Cut, Copy, Copy Merged and Paste with the window's own
// clipboard, Fill, Clear and Stroke, Expand, Contract and Border, Flip, Crop
// and the quarter turns, and the entry points of Free Transform and Warp. A
// child object of the window.
class DocumentCommands : public QObject {
public:
    DocumentCommands(QWidget& window, WindowServices& services, DocumentCommandHooks hooks);

    // What the window copied that the system clipboard cannot carry: layers
    // with what they reference, or pixels with their document position.
    std::optional<InternalClipboard> const& internal_clipboard() const { return internal_clipboard_; }
    // The program's own writes to the system clipboard keep the fingerprint
    // of what the clipboard then holds; a change notice whose image differs
    // means another program took the clipboard, and the internal copy goes.
    void clear_system_clipboard();
    void set_system_clipboard_image(QImage const& image);
    void clear_internal_clipboard_on_external_change();
    void cut_selection();
    void copy_selection();
    void copy_merged();
    void paste_clipboard();

    bool layer_id_locks_image_pixels(std::uint64_t layer_id) const;
    bool layer_id_locks_position(std::uint64_t layer_id) const;
    std::vector<std::uint64_t> layer_ids_without_image_pixel_lock(std::vector<std::uint64_t> ids) const;
    // Shows "Layer pixels are locked." and says true when ids were named and none is unlocked.
    bool show_pixel_lock_message_if_all_locked(
        std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked);
    void fill_active_layer();
    void fill_active_layer_with_color(QColor color, QString label);
    void clear_active_layer();
    void stroke_selection();
    void transform_active_layer_dialog();
    void warp_transform_active_layer();

    void expand_selection_dialog();
    void contract_selection_dialog();
    void border_selection_dialog();
    void flip_active_layer_horizontal();
    void flip_active_layer_vertical();
    void crop_to_selection();
    void rotate_canvas_clockwise();
    void rotate_canvas_counterclockwise();

private:
    // Copy's work; true when this very call put a pixel copy on the clipboards.
    bool copy_selection_made_pixel_copy();
    void flip_selected_layers(bool horizontal);
    void rotate_canvas(bool clockwise);
    void rebind_canvas_after_geometry_change();
    // Free Transform's and Warp Transform's common guards: a canvas, a
    // finished text edit, and an active layer whose position is not locked.
    bool ready_to_transform(QString const& refusal);

    WindowServices& services_;
    DocumentCommandHooks hooks_;
    std::optional<InternalClipboard> internal_clipboard_;
    std::optional<QByteArray> clipboard_fingerprint_;
};

} // namespace velmor::ui
