#pragma once

#include "ui/canvas/core/canvas_info.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/panels/channels/channel_panel.h"
#include "ui/panels/channels/channel_thumbnails.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QKeySequence;
class QLabel;
class QToolButton;

namespace velmor {
class DocumentChannel;
}

namespace velmor::ui {

class CanvasWidget;
class WindowServices;
struct DocumentSession;

// What the channel commands need of the window beyond WindowServices: the
// frame's docks, hotkeys, actions and status-bar chip, and the calls into the
// tool, text, palette and session sides. Empty hooks do nothing (and give no
// container, action or chip, an unmodified session and the Brush tool).
struct ChannelWindowHooks {
    // The container a dock's panel is built into, by the dock's object name.
    std::function<QWidget*(QString const&)> dock_content_container;
    // Action, command id, key and category.
    std::function<void(QAction*, QString const&, QKeySequence const&, QString const&)> register_hotkey;
    // Runs after every language change (not now).
    std::function<void(std::function<void()>)> on_retranslate;
    std::function<QAction*(QString const&)> action_for_command;
    // The status bar's edit-target chip, once the frame has built it.
    std::function<QToolButton*()> edit_target_chip;
    // Commits the on-canvas text editor; true when one was open.
    std::function<bool()> commit_active_text_editor;
    std::function<void()> refresh_options_bar;
    std::function<void()> refresh_color_buttons;
    std::function<void()> refresh_zoom_field;
    std::function<void()> refresh_palette_panel;
    std::function<void()> schedule_palette_compliance_check;
    std::function<bool(DocumentSession const&)> session_is_modified;
    std::function<CanvasTool()> current_tool;
};

// The Channels panel and its commands, the paint tools' edit target (layer
// pixels, mask, saved channel, component or quick mask) with the status-bar
// chip that shows it, and the Properties and Info read-outs. A child object
// of the window; the panels live in the window's docks.
class ChannelCommands : public QObject {
public:
    ChannelCommands(QWidget& window, WindowServices& services, ChannelWindowHooks hooks);

    // Builds the Channels panel with its six actions and the Properties and
    // Info contents into their docks; after the docks exist.
    void create_channel_and_info_panels();
    void refresh_channel_panel();
    void refresh_edit_target_chip();
    void refresh_document_info();
    void update_canvas_info(CanvasInfoState const& state);
    void refresh_quick_mask_ui();
    void set_channel_edit_target(ChannelPanel::RowKind kind, std::uint64_t channel_id, bool overlay, bool show_status);
    // The saved channel of the panel's current alpha or spot row, or null.
    DocumentChannel* selected_panel_channel();
    DocumentChannel const* selected_panel_channel() const;
    void create_alpha_channel();
    void save_selection_as_channel();
    void load_channel_as_selection();
    void load_channel_as_selection(ChannelPanel::RowKind kind, std::uint64_t channel_id);
    void rename_active_channel();
    void invert_active_channel();
    void delete_active_channel();
    void reorder_channels_from_panel(std::vector<std::uint64_t> order);
    // After a whole-document transform replaced the document: the saved
    // channel or component that was the target is the target again.
    void restore_channel_target_after_document_reset(
        LayerEditTarget target, std::optional<std::uint64_t> channel_id, MaskDisplayMode mode);
    void toggle_quick_mask_mode();
    QPixmap cached_channel_thumbnail(DocumentChannel const& channel);
    ChannelPanel* channel_panel() const { return channel_panel_; }
    // The Channels panel's set_document_available and
    // set_channel_creation_available.
    void set_channel_panel_availability(bool document_available, bool creation_available);
    void set_layer_edit_target_ui(LayerEditTarget target, bool show_status);

private:
    // New Channel and Save Selection as Channel: only the pixels differ.
    void add_saved_channel(bool from_selection);
    // The panel's current row when it is an alpha channel that exists.
    DocumentChannel* selected_alpha_channel();
    void commit_open_canvas_edits(CanvasWidget* canvas);

    QWidget& window_;
    WindowServices& services_;
    ChannelWindowHooks hooks_;
    ChannelPanel* channel_panel_ = nullptr;
    QWidget* properties_panel_ = nullptr;
    QLabel* canvas_info_label_ = nullptr;
    ChannelThumbnailCache channel_thumbnail_cache_;
    QuickMaskThumbnailSlot quick_mask_thumbnail_;
};

} // namespace velmor::ui
