#pragma once

// The Type tool's on-canvas text editing: opening the inline editor on a new
// or the active text layer, committing it as one undo step or cancelling it,
// the styled live preview, the corner handles, the type options bar
// commands, and the Warp Text command. The edit's state lives in the
// editor's dynamic properties; this class holds none of its own beyond its
// services, so a canvas switch or a deleted editor leaves nothing stale.

#include "core/model/document.h"
#include "core/warp/text_warp.h"
#include "ui/text/text_layer_rendering.h"

#include <QColor>
#include <QDialog>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QDoubleSpinBox;
class QEvent;
class QSpinBox;
class QTextEdit;
class QWidget;

namespace velmor::ui {

class CanvasWidget;
class TransformedTextEditOverlay;
class WindowServices;

// What the text editing needs of the window beyond the window's services.
// Empty hooks do nothing.
struct TypeToolServices {
    // The window is being torn down: nothing may start or end.
    std::function<bool()> closing;
    std::function<void()> refresh_options_bar;
    std::function<void()> refresh_text_color_button;
    // The foreground and background swatches, and the text colour button.
    std::function<void()> refresh_color_buttons;
    // Opens the window's colour panel for the text colour, reporting each
    // colour picked while it is open.
    std::function<void(std::function<void(QColor)>)> show_text_color_panel;
    // Makes Type the current tool of the window and the canvas.
    std::function<void()> select_type_tool;
    std::function<void(bool)> set_swallow_next_canvas_press;
    // The Warp Text dialog; empty: the real one.
    std::function<std::optional<TextWarp>(QWidget*, TextWarp const&, std::function<void(TextWarp const&)> const&)>
        request_text_warp;
};

class TypeToolEditor : public QObject {
public:
    TypeToolEditor(QMainWindow& window, WindowServices& services, TypeToolServices hooks);
    ~TypeToolEditor() override;

    // The open, unfinished editor of the current canvas, or null.
    QTextEdit* active_editor() const;

    // Opening and ending.
    void add_text_at(QPoint point, QRect rect);
    bool commit_active_text_editor();
    bool cancel_active_text_editor();
    void finish_active_text_editor();
    void commit_text_editor(QTextEdit* editor, QPoint position, std::optional<std::uint64_t> layer_id);
    void cancel_text_editor(QTextEdit* editor, std::optional<std::uint64_t> layer_id);
    std::optional<std::uint64_t> take_provisional_text_layer(QTextEdit* editor);

    // The open edit's own undo and redo, which the window's Undo and Redo
    // run while an edit is open: false without an open edit. With nothing left
    // to take back the edit still takes the command, so the document's
    // history never moves under an open edit.
    bool step_text_edit_history(bool back);
    // Whether the open edit can undo and redo; nothing without an open edit.
    std::optional<std::pair<bool, bool>> text_edit_history_state() const;

    // Layout at the canvas zoom.
    void relayout_text_editor(QTextEdit* editor, bool allow_grow);
    void handle_canvas_view_changed(CanvasWidget* canvas);

    // Corner handles and the transformed-text overlay's events.
    void update_text_editor_handles(QTextEdit* editor);
    void remove_text_editor_handles(QTextEdit* editor);
    QWidget* text_editor_resize_handle_at(QPoint canvas_position) const;
    bool handle_text_editor_resize_event(QWidget* handle, QTextEdit* editor, QEvent* event);
    bool handle_text_editor_transform_overlay_event(QTextEdit* editor, QEvent* event);
    // Raises or refreshes the transformed-text overlay when the edited
    // layer's transform changes its shape and the preview paints the text;
    // removes it otherwise.
    void update_text_editor_transform_overlay(QTextEdit* editor);
    void remove_text_editor_transform_overlay(QTextEdit* editor);

    // Live preview.
    void schedule_text_editor_preview(QTextEdit* editor);
    void update_text_editor_preview(QTextEdit* editor);
    void remove_text_editor_preview(QTextEdit* editor);

    // Options bar.
    void sync_text_options_from_active_editor();
    void sync_text_alignment_buttons_from_editor();
    void mark_text_editor_changed(QTextEdit* editor);
    bool is_text_option_widget(QWidget* widget) const;
    void apply_text_alignment_to_active_editor(Qt::Alignment alignment);
    void apply_text_family_to_active_editor();
    void apply_text_size_to_active_editor();
    void apply_text_bold_to_active_editor();
    void apply_text_italic_to_active_editor();
    void apply_text_color_to_active_editor();
    void apply_text_smoothing_to_active_editor();
    void apply_primary_color_to_active_text_editor(QColor const& color);

    void choose_text_color();

    // The Character dialog: leading, tracking and glyph scales, applied live.
    void open_text_character_dialog();
    void sync_text_character_dialog_from_editor();
    void apply_text_character_leading_to_active_editor();
    void apply_text_character_tracking_to_active_editor();
    // Both scales, or with `only` the one of that axis, each run keeping
    // its own scale on the other.
    void apply_text_character_glyph_scales_to_active_editor(std::optional<Qt::Orientation> only = std::nullopt);
    QDialog* character_dialog() const { return character_dialog_; }

    // Warp Text.
    void request_warp_text_dialog();

    // The text-layer renders: the re-render after a Free Transform and the
    // warp of a text layer, on the document of the canvas that asks.
    TextLayerRendering& text_layer_rendering() { return text_layers_; }

    // What the window filled in for this family.
    TypeToolServices const& services() const { return services_; }

private:
    CanvasWidget* canvas() const;
    Document* document() const;
    void status(QString const& text) const;
    // Clears an Undo or Redo of the text once the person types on.
    void clear_stale_history_status() const;
    void refresh_layers() const;
    void refresh_options_bar() const;
    void refresh_text_color_button() const;
    // A control of the options bar (or anywhere in the window) by name.
    template <typename Widget>
    Widget* option(char const* name) const
    {
        return window_.template findChild<Widget*>(QLatin1String(name));
    }

    void tear_down_editor(QTextEdit* editor);
    void restore_after_ending(QTextEdit* editor, std::optional<std::uint64_t> editing_id, bool was_visible,
        std::optional<std::uint64_t> removed_provisional, QPoint position);
    void connect_editor(QTextEdit* editor);
    void install_edit_endings(QTextEdit* editor);
    void switch_preview_off(QTextEdit* editor);
    void finish_option_change(QTextEdit* editor);
    void repaint_layer(std::uint64_t layer_id) const;
    // The canvas's transformed-text overlay when it serves the editor and
    // is shown, else null.
    TransformedTextEditOverlay* shown_transform_overlay(QTextEdit* editor) const;
    // The overlay takes a press at this canvas point: on one of its handles
    // or, unless `handles_only`, on the text it maps.
    bool transform_overlay_takes_press(QTextEdit* editor, QPointF canvas_point, bool handles_only) const;

    QMainWindow& window_;
    WindowServices& window_services_;
    TypeToolServices services_;
    TextLayerRendering text_layers_;
    QPointer<QDialog> character_dialog_;
    // Each control clears itself as it goes, so a closed dialog's controls
    // never outlive it here and a newer dialog's are never cleared by an
    // older one's end.
    QPointer<QCheckBox> auto_leading_check_;
    QPointer<QDoubleSpinBox> leading_spin_;
    QPointer<QSpinBox> tracking_spin_;
    QPointer<QSpinBox> horizontal_scale_spin_;
    QPointer<QSpinBox> vertical_scale_spin_;
};

} // namespace velmor::ui
