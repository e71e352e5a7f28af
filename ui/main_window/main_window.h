#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/model/document.h"
#include "filters/engine/filter_registry.h"
#include "formats/export/image_save_options.h"
#include "ui/canvas/core/canvas_info.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/input/pen_input.h"
#include "ui/canvas/selection/selection_mode.h"
#include "ui/canvas/selection/selection_state.h"
#include "ui/main_window/commands/channels/channel_commands.h"
#include "ui/main_window/commands/document_commands.h"
#include "ui/main_window/commands/internal_clipboard.h"
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/files/file_commands.h"
#include "ui/main_window/filters/adjustment_workbench.h"
#include "ui/main_window/floating/floating_windows.h"
#include "ui/main_window/palette/palette_workbench.h"
#include "ui/main_window/preferences/show_preferences.h"
#include "ui/main_window/sessions/document_sessions.h"
#include "ui/main_window/smart_objects/smart_filter_commands.h"
#include "ui/main_window/smart_objects/smart_object_commands.h"
#include "ui/main_window/smart_objects/smart_object_content_tabs.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"
#include "ui/main_window/stress/stress_presets.h"
#include "ui/main_window/stress/stress_report.h"
#include "ui/main_window/stress/stress_scenario.h"
#include "ui/main_window/stress/stress_window_services.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/tools/tool_workbench.h"
#include "ui/main_window/frame/frame_state.h"
#include "ui/main_window/frame/view_settings_store.h"
#include "ui/main_window/setup_dialogs/setup_commands.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/plugins/plugin_host.h"
#include "ui/shell/scanner/scanner_import.h"
#include "ui/shell/startup/update_check.h"

#include <QByteArray>
#include <QColor>
#include <QMargins>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QTextEdit;
class QTimer;
class QWheelEvent;
class QDockWidget;
class QEvent;
class QDropEvent;
class QImage;
class QListWidget;
class QListWidgetItem;
class QPixmap;
class QMenu;
class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;

namespace velmor::psd {
struct MergedComposite;
}

namespace velmor::ui {

class BrushTipLibrary;
class CanvasWidget;
class DocumentFloatWindow;
class GradientLibrary;
class LayerListWidget;
class PatternLibrary;
class StyleLibrary;
class ToolWorkbench;
class AdjustmentWorkbench;
class PaletteWorkbench;
struct LayerPanelState;
class PalettePanel;
class ZoomPercentEdit;
class ZoomStatusBar;

// The editor's one top-level window. It owns the open document sessions (in
// tabs or floating windows), the registries and stores that live for the whole
// run, and is the parent of every panel, tool bar, dock and dialog. Its
// methods live in small files by family, one section of this class each.
class MainWindow : public QMainWindow, public WindowServices {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Re-applies every translated text after a language change.
    void retranslate_ui();
    // False until the destructor starts; handlers that could run during
    // teardown return at once while it is set.
    bool closing() const { return closing_; }
    QWidget* dialog_parent() override { return this; }
    void show_status(QString const& message) override;

    // ---------------------------------------------------------------------
    // Sessions, tabs and undo
    // ---------------------------------------------------------------------
    using HistorySnapshot = velmor::ui::HistorySnapshot;
    using SmartObjectParentLink = velmor::ui::SmartObjectParentLink;
    using DocumentSession = velmor::ui::DocumentSession;
    static constexpr std::size_t max_undo_entries = velmor::ui::max_undo_entries;

    void add_document_session(Document document, QString const& title, QString const& path,
        std::shared_ptr<psd::MergedComposite const> opened_picture = {})
    {
        document_sessions_->add_document_session(std::move(document), title, path, std::move(opened_picture));
    }
    // The opened file's own picture while the document is as it was opened
    // (undo can bring that state back); null once anything has changed.
    psd::MergedComposite const* opened_picture_while_unchanged(DocumentSession const& session) const
    {
        return document_sessions_->opened_picture_while_unchanged(session);
    }
    // The active session and its document; both throw std::logic_error when
    // no document is active.
    DocumentSession& session() override { return document_sessions_->session(); }
    DocumentSession const& session() const override { return document_sessions_->session(); }
    Document& document() override { return document_sessions_->document(); }
    Document const& document() const override { return document_sessions_->document(); }
    bool has_active_document() const override { return document_sessions_->has_active_document(); }
    DocumentSession* session_for_canvas(CanvasWidget const* canvas) override
    {
        return document_sessions_->session_for_canvas(canvas);
    }
    DocumentSession const* session_for_canvas(CanvasWidget const* canvas) const
    {
        return std::as_const(*document_sessions_).session_for_canvas(canvas);
    }
    DocumentSession* session_with_id(std::int64_t id) { return document_sessions_->session_with_id(id); }
    DocumentSession* session_for_float_window(QWidget const* float_window)
    {
        return document_sessions_->session_for_float_window(float_window);
    }
    std::vector<DocumentSession*> open_smart_object_child_sessions(std::int64_t parent_id)
    {
        return document_sessions_->open_smart_object_child_sessions(parent_id);
    }
    bool session_is_modified(DocumentSession const& session) const
    {
        return document_sessions_->session_is_modified(session);
    }
    void mark_session_modified(DocumentSession& session) override { document_sessions_->mark_session_modified(session); }
    void set_session_saved(DocumentSession& session) { document_sessions_->set_session_saved(session); }
    QString session_display_title(DocumentSession const& session) const
    {
        return document_sessions_->session_display_title(session);
    }
    void refresh_document_tab_titles() { document_sessions_->refresh_document_tab_titles(); }
    void refresh_document_window_title() { document_sessions_->refresh_document_window_title(); }
    void activate_document_canvas(CanvasWidget* canvas) { document_sessions_->activate_document_canvas(canvas); }
    void activate_document_tab(int index) { document_sessions_->activate_document_tab(index); }
    void activate_document_session(DocumentSession& session) { document_sessions_->activate_document_session(session); }
    CanvasWidget* fallback_active_canvas() const { return document_sessions_->fallback_active_canvas(); }
    bool close_document_tab(int index) { return document_sessions_->close_document_tab(index); }
    bool close_active_document() { return document_sessions_->close_active_document(); }
    bool close_document_session(DocumentSession& session) { return document_sessions_->close_document_session(session); }
    bool confirm_close_session(DocumentSession& session) { return document_sessions_->confirm_close_session(session); }
    bool maybe_save_session(DocumentSession& session) { return document_sessions_->maybe_save_session(session); }
    void close_other_document_tabs(int index) { document_sessions_->close_other_document_tabs(index); }
    void close_all_document_tabs() { document_sessions_->close_all_document_tabs(); }
    void show_document_tab_context_menu(QPoint const& pos) { document_sessions_->show_document_tab_context_menu(pos); }
    std::vector<std::unique_ptr<DocumentSession>> const& sessions() const { return document_sessions_->sessions(); }
    // The active session's canvas, or null.
    CanvasWidget* active_canvas() const override { return canvas_; }
    CanvasWidget* current_canvas() const { return canvas_; }
    QTabWidget* document_tabs() const { return document_sessions_->document_tabs(); }
    // The open documents, their tabs and their history.
    DocumentSessions& document_sessions() { return *document_sessions_; }

    // Builds a two-layer document (a position-locked "Background" of the
    // colour under a transparent "Paint Layer") and opens it as a new session
    // whose History holds only `label`.
    void reset_document(int width, int height, QColor const& background, QString const& label, double resolution)
    {
        document_sessions_->reset_document(width, height, background, label, resolution);
    }

    void push_undo_snapshot(QString const& label) override { document_sessions_->push_undo_snapshot(label); }
    void push_undo_snapshot(DocumentSession& session, QString const& label) override
    {
        document_sessions_->push_undo_snapshot(session, label);
    }
    void push_selection_history(
        DocumentSession& session, QString const& label, SelectionSnapshot const& before, bool coalescable)
    {
        document_sessions_->push_selection_history(session, label, before, coalescable);
    }
    void undo() { document_sessions_->undo(); }
    void redo() { document_sessions_->redo(); }
    // For a command that fails after its snapshot: puts the session back to
    // the snapshot and drops it, leaving nothing of the failed state to redo.
    // False when there is no snapshot to go back to.
    bool roll_back_undo_snapshot(DocumentSession& session) { return document_sessions_->roll_back_undo_snapshot(session); }
    void update_history(QString const& label) override { document_sessions_->update_history(label); }
    void update_undo_redo_actions() override { document_sessions_->update_undo_redo_actions(); }
    QListWidget* history_list() const { return document_sessions_->history_list(); }

    // ---------------------------------------------------------------------
    // Action state and edit lock
    // ---------------------------------------------------------------------
    using PreviewDialogEditLock = velmor::ui::PreviewDialogEditLock;

    PreviewDialogEditLock lock_preview_dialog_edits() override;
    void register_document_action(QAction* action);
    void register_document_widget(QWidget* widget);
    void update_document_action_state() override;
    bool document_action_enabled_during_preview_lock(QAction const* action) const;
    void begin_preview_dialog_edit_lock() override;
    void end_preview_dialog_edit_lock() override;
    bool preview_dialog_edit_locked() const override { return preview_edit_lock_.depth > 0; }
    void show_preview_dialog_edit_lock_message() override;
    void refresh_convert_for_smart_filters_action_state();
    void register_hotkey(QAction* action, QString const& id, QKeySequence const& key, QString const& category = {});
    void register_hotkey(
        QAction* action, QString const& id, QList<QKeySequence> const& keys, QString const& category = {});
    void show_about();
    HotkeyRegistry& hotkey_registry() { return hotkeys_; }
    // The built-in filters, registered once while the window is built.
    FilterRegistry const& filter_registry() const { return filters_; }
    std::vector<QAction*> const& document_actions() const { return document_actions_; }
    std::vector<QWidget*> const& document_widgets() const { return document_widgets_; }

    // ---------------------------------------------------------------------
    // Canvas wiring and events
    // ---------------------------------------------------------------------
    // The one place where a new canvas gets its name, lock state, view and
    // pen settings and the window's callbacks.
    void configure_canvas(CanvasWidget* canvas);
    // The window filters every event of the application (installed at the
    // end of construction).
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handle_spacebar_canvas_pan_event(QObject* watched, QEvent* event);
    void update_spacebar_canvas_pan_cursor(Qt::CursorShape shape);
    void clear_spacebar_canvas_pan_cursor();
    bool spacebar_canvas_pan_target_in_window(QWidget* target) const;
    bool spacebar_canvas_pan_target_is_canvas(QWidget* target) const;
    bool spacebar_canvas_pan_blocked_by_text_input(QWidget* target) const;
    void update_pen_cursor_override(QObject* watched, QEvent* event);
    void update_pen_hover_tooltip(QObject* watched, QEvent* event);
    void show_pen_hover_tooltip();
    // Runs `apply` now and again after every language change; an empty
    // function is ignored.
    void register_retranslation(std::function<void()> apply);
    void retranslate_bound_children();
    void retranslate_blend_combo();
    void retranslate_brush_preset_combo();
    void refresh_language_actions();
    // Set by the on-canvas text editor: the next left press on the canvas is
    // consumed.
    void set_swallow_next_canvas_press(bool on) { canvas_events_.swallow_next_canvas_press = on; }

    // ---------------------------------------------------------------------
    // Geometry and view settings
    // ---------------------------------------------------------------------
    void load_pen_input_settings();
    void save_pen_input_settings() const;
    void apply_pen_input_settings(CanvasWidget* canvas) const;
    void load_view_settings();
    void save_view_settings() const;
    void apply_canvas_aid_settings(CanvasWidget* canvas) const;
    void apply_canvas_aids_to_every_canvas() const;
    // The shared view aids and pen record; whoever changes them applies them
    // to the canvases and saves them.
    CanvasAidPreferences& canvas_aids() { return canvas_aids_; }
    PenInputPreferences& pen_input() { return pen_input_; }
    void handle_pen_button_action(PenButtonAction action);
    void set_ruler_unit_preference(MeasurementUnit unit);
    void new_guide_dialog();
    void new_guide_layout_dialog();
    // One undo step: optionally clears the guides, then splits the width into
    // `columns` and the height into `rows` equal parts with guides.
    void add_guide_layout(int columns, int rows, bool clear_existing);
    void clear_guides();
    void clear_selected_guides();
    // Grid spacing in 1/32 pixel that new documents with the model's default
    // grid take.
    std::int32_t grid_spacing_preference() const;
    void configure_window_chrome();
    // The normal geometry and maximized state of the last run; false when
    // none was stored (the caller then picks the default size).
    bool restore_window_geometry();
    void clamp_window_to_available_screen();
    void save_window_geometry() const;
    // Leaves the maximized state for a drag by the menu bar, the pointer
    // keeping its relative place across the window.
    void restore_maximized_under_cursor(QPoint global_position);
    void restore_window_from_maximize();
    // `size` in device pixels.
    void set_window_screen_size(QSize size);
    void set_right_dock_stack_width(int width);
    bool handle_right_dock_resize_event(QObject* watched, QEvent* event);
    // Hooks of a custom frameless chrome, which is off: the native frame,
    // title bar and edge resizing are the platform's.
    bool use_custom_window_chrome() const;
    void ensure_native_resizable_frame();
    void position_window_chrome_controls();
    void resync_native_frame_geometry();
    bool handle_window_resize_event(QObject* watched, QEvent* event);
    void clear_window_resize_cursor();
    // Saves a picture of the window, or of its first descendant named
    // `widget_name`, or of `rect` inside it when the rectangle is not
    // inverted; the format follows the file suffix.
    bool save_debug_screenshot(QString const& path, QString const& widget_name, QRect const& rect);
    void refresh_native_frame_after_overlay();
    // Posts the run and returns; the run ends the event loop with 0 on
    // success and 1 otherwise.
    void start_cli_stress_test(StressTestOptions options)
    {
        velmor::ui::start_cli_stress_test(*this, *this, stress_scenario_hooks(), std::move(options));
    }
    // One whole stress run on this window (documents closed first, the
    // window sized for it, reports written); its report also when it was
    // aborted, cancelled or failed.
    StressTestReport run_stress_test_scenario(StressTestOptions const& options)
    {
        return velmor::ui::run_stress_test_scenario(*this, *this, stress_scenario_hooks(), options);
    }
    // What the stress runner drives of this window.
    StressWindowServices stress_window_services();
    // What a stress run needs of the window beyond its services.
    StressScenarioHooks stress_scenario_hooks();

    // ---------------------------------------------------------------------
    // Docks
    // ---------------------------------------------------------------------
    void create_docks();
    // The container a dock's panel is built into, with its vertical box
    // layout: "layersDock" gives "layersPanel", "channelsDock" its content
    // widget, "propertiesDock" "propertiesPanel" (inside
    // "propertiesScrollArea"), "infoDock" its content widget. Null before
    // create_docks, for the History dock (its list is the undo code's) and for
    // an unknown name.
    QWidget* dock_content_container(QString const& dock_name) const;

    // ---------------------------------------------------------------------
    // Menus and actions
    // ---------------------------------------------------------------------
    void create_actions();
    // The Preferences dialog; OK applies every tab to the window, its canvases
    // and the settings, and the stress-test button runs the test after it.
    void show_preferences() { velmor::ui::show_preferences(*this, preferences_hooks()); }
    PreferencesWindowHooks preferences_hooks();
    // Legacy plug-ins: files are only classified, never loaded or run.
    void scan_legacy_plugins();
    bool register_legacy_plugin_path(QString const& path, QList<QString>* report);
    void add_legacy_plugin_action(PluginDescriptor const& descriptor);
    void run_legacy_plugin(QString id);
    QMenu* legacy_plugins_menu() const { return legacy_plugins_menu_; }
    PluginHost const& legacy_plugins() const { return legacy_plugins_; }
    // The Type menu, which holds only the Type tool's action.
    QMenu* type_menu() const { return type_menu_; }
    QMenu* window_menu() const { return window_menu_; }
    // The profiling stress test from Preferences: asks first, closes every
    // document, runs the test and reports in the status bar.
    void run_stress_test_interactive(StressPreset preset)
    {
        velmor::ui::run_stress_test_interactive(*this, *this, stress_scenario_hooks(), preset);
    }
    // Smart objects: linked files, export, place, convert, replace and copy
    // (the commands live in SmartObjectCommands). The _with_path forms run
    // without their file dialog.
    void place_embedded_file() { smart_object_commands().place_embedded(); }
    void place_embedded_file_with_path(QString const& path) { smart_object_commands().place_embedded_with_path(path); }
    void convert_to_smart_object() { smart_object_commands().convert_to_smart_object(); }
    void open_smart_object_contents() { smart_object_content_tabs().open_contents(); }
    void replace_smart_object_contents() { smart_object_commands().replace_contents(); }
    void replace_smart_object_contents_with_path(QString const& path)
    {
        smart_object_commands().replace_contents_with_path(path);
    }
    void update_smart_object_content() { smart_object_commands().update_content(); }
    void relink_smart_object_contents() { smart_object_commands().relink(); }
    void relink_smart_object_contents_with_path(QString const& path) { smart_object_commands().relink_with_path(path); }
    void embed_linked_smart_object() { smart_object_commands().embed_linked(); }
    void export_smart_object_contents() { smart_object_commands().export_contents(); }
    void export_smart_object_contents_with_path(QString const& path)
    {
        smart_object_commands().export_contents_with_path(path);
    }
    void new_smart_object_via_copy() { smart_object_commands().new_via_copy(); }
    // Renders every layer of `document` (a working copy the caller owns)
    // that shows the source again from `picture`; false when one that must
    // be rebound cannot be.
    bool refresh_smart_object_layers_for_source(Document& document, std::string const& source_uuid,
        QImage const& picture, double source_dpi, bool include_linked, bool renew_placed_ids,
        std::string_view new_source_uuid)
    {
        return velmor::ui::refresh_smart_object_layers_for_source(
            document, source_uuid, picture, source_dpi, include_linked, renew_placed_ids, new_source_uuid);
    }
    SmartObjectCommands& smart_object_commands();
    // The smart-filter commits and the contents tabs hold no state of their
    // own: each use gets them fresh on the window.
    SmartFilterCommands smart_filter_commands() { return SmartFilterCommands(*this); }
    SmartObjectContentTabs smart_object_content_tabs();
    using SmartFilterCacheEdit = velmor::ui::SmartFilterCacheEdit;
    // The one road for a change to a smart object's smart-filter stack (no
    // stack removes it): everything is prepared on copies, then one undo
    // step writes it all; false, with nothing changed, on any refusal.
    bool commit_smart_filter_stack_edit(std::uint64_t layer_id, std::optional<SmartFilterStack> stack,
        std::vector<std::optional<std::size_t>> origin_indices, QString const& undo_label,
        QString const& status_text, SmartFilterCacheEdit cache_edit)
    {
        return smart_filter_commands().commit_stack_edit(
            layer_id, std::move(stack), std::move(origin_indices), undo_label, status_text, cache_edit);
    }
    bool commit_smart_filter_stack_edit(DocumentSession& session, CanvasWidget* canvas, std::uint64_t layer_id,
        std::optional<SmartFilterStack> stack, std::vector<std::optional<std::size_t>> origin_indices,
        QString const& undo_label, QString const& status_text, SmartFilterCacheEdit cache_edit)
    {
        return smart_filter_commands().commit_stack_edit(session, canvas, layer_id, std::move(stack),
            std::move(origin_indices), undo_label, status_text, cache_edit);
    }
    // The smart-filter stack edits of the Layers panel's filter rows: each
    // commits a copy of the stack with one change.
    void set_smart_filter_stack_enabled(std::uint64_t layer_id, bool enabled)
    {
        smart_filter_commands().set_stack_enabled(layer_id, enabled);
    }
    void set_smart_filter_enabled(std::uint64_t layer_id, std::size_t index, bool enabled)
    {
        smart_filter_commands().set_filter_enabled(layer_id, index, enabled);
    }
    void set_smart_filter_mask_enabled(std::uint64_t layer_id, bool enabled)
    {
        smart_filter_commands().set_mask_enabled(layer_id, enabled);
    }
    void duplicate_smart_filter(std::uint64_t layer_id, std::size_t index)
    {
        smart_filter_commands().duplicate_filter(layer_id, index);
    }
    // A positive delta moves the entry towards the start of the stack.
    void move_smart_filter(std::uint64_t layer_id, std::size_t index, int delta)
    {
        smart_filter_commands().move_filter(layer_id, index, delta);
    }
    void delete_smart_filter(std::uint64_t layer_id, std::size_t index)
    {
        smart_filter_commands().delete_filter(layer_id, index);
    }
    // The editable smart filters' settings dialogs, previewed live on the
    // layer: without an index a new entry of the kind is added, with one
    // that entry is edited. edit_smart_filter opens the entry's own editor.
    void editable_smart_filter_dialog(std::uint64_t layer_id, SmartFilterKind kind, std::optional<std::size_t> index)
    {
        smart_object_commands().editable_smart_filter_dialog(layer_id, kind, index);
    }
    void gaussian_smart_filter_dialog(std::uint64_t layer_id, std::optional<std::size_t> index)
    {
        editable_smart_filter_dialog(layer_id, SmartFilterKind::gaussian_blur, index);
    }
    void high_pass_smart_filter_dialog(std::uint64_t layer_id, std::optional<std::size_t> index)
    {
        editable_smart_filter_dialog(layer_id, SmartFilterKind::high_pass, index);
    }
    void median_smart_filter_dialog(std::uint64_t layer_id, std::optional<std::size_t> index)
    {
        editable_smart_filter_dialog(layer_id, SmartFilterKind::median, index);
    }
    void dust_and_scratches_smart_filter_dialog(std::uint64_t layer_id, std::optional<std::size_t> index)
    {
        editable_smart_filter_dialog(layer_id, SmartFilterKind::dust_and_scratches, index);
    }
    void surface_blur_smart_filter_dialog(std::uint64_t layer_id, std::optional<std::size_t> index)
    {
        editable_smart_filter_dialog(layer_id, SmartFilterKind::surface_blur, index);
    }
    void edit_smart_filter(std::uint64_t layer_id, std::size_t index)
    {
        smart_object_commands().edit_smart_filter(layer_id, index);
    }
    // The blend mode and opacity of one entry, previewed live.
    void edit_smart_filter_blending(std::uint64_t layer_id, std::size_t index)
    {
        smart_object_commands().edit_smart_filter_blending(layer_id, index);
    }
    // File > Save of a tab that edits embedded contents: writes them back
    // into the parent's source; true when applied (or saved as a copy).
    bool commit_smart_object_child_session(DocumentSession& session)
    {
        return smart_object_content_tabs().commit_child_session(session);
    }
    // After a linked file's own tab was saved: the parent's layers that
    // show it are rendered again from it.
    void refresh_external_smart_object_after_save(DocumentSession& session)
    {
        smart_object_content_tabs().refresh_linked_parent_after_save(session);
    }
    // Convert for Smart Filters: a plain pixel layer becomes a smart object.
    void convert_for_smart_filters() { smart_object_commands().convert_for_smart_filters(); }
    // The adjustment workbench's commands: adjustment dialogs, adjustment
    // layers and filters.
    void edit_active_adjustment_layer() { adjustment_workbench().edit_active_adjustment_layer(); }
    void new_levels_adjustment_layer() { adjustment_workbench().new_levels_adjustment_layer(); }
    void new_curves_adjustment_layer() { adjustment_workbench().new_curves_adjustment_layer(); }
    void new_hue_saturation_adjustment_layer() { adjustment_workbench().new_hue_saturation_adjustment_layer(); }
    void new_color_balance_adjustment_layer() { adjustment_workbench().new_color_balance_adjustment_layer(); }
    // The four New Adjustment Layer entries, added to the menu; with a
    // prefix each is named prefix + kind + "Action" and needs an open
    // document, without one the entries are the menu's own.
    void populate_new_adjustment_layer_menu(QMenu* menu, QString const& prefix);
    void levels_dialog() { adjustment_workbench().levels_dialog(); }
    void curves_dialog() { adjustment_workbench().curves_dialog(); }
    void hue_saturation_dialog() { adjustment_workbench().hue_saturation_dialog(); }
    void color_balance_dialog() { adjustment_workbench().color_balance_dialog(); }
    // An adjustment layer of the settings on top, made active, as one undo step.
    void create_adjustment_layer(QString const& name, AdjustmentSettings const& settings)
    {
        adjustment_workbench().create_adjustment_layer(name, settings);
    }
    // The registered filter's settings dialog with a live preview on the
    // active layer, then the filter as one undo step ("Filter: <name>").
    void apply_filter(QString const& filter_id) { adjustment_workbench().apply_filter(filter_id); }
    void visual_filter_gallery_dialog() { adjustment_workbench().visual_filter_gallery(); }

    // ---------------------------------------------------------------------
    // Palettes and indexed colour (the palette workbench's commands)
    // ---------------------------------------------------------------------
    static std::uint64_t next_palette_revision() { return PaletteWorkbench::next_palette_revision(); }
    // The palette-editing colours in palette mode, else the indexed
    // palette's, else none.
    std::vector<RgbColor> displayed_palette_colors() const
    {
        return palette_ != nullptr ? palette_->displayed_palette_colors() : std::vector<RgbColor>{};
    }
    void set_document_palette(std::vector<RgbColor> colors, QString const& undo_label, QString const& status_text)
    {
        palette_->set_document_palette(std::move(colors), undo_label, status_text);
    }
    // Before the Palette dock is built there is nothing to check or show.
    void schedule_palette_compliance_check()
    {
        if (palette_ != nullptr) {
            palette_->schedule_palette_compliance_check();
        }
    }
    void refresh_palette_panel()
    {
        if (palette_ != nullptr) {
            palette_->refresh_palette_panel();
        }
    }
    void edit_palette_entry(int index) { palette_->edit_palette_entry(index); }
    void apply_palette_entry_color(int index, RgbColor color, bool remap, QString const& undo_label)
    {
        palette_->apply_palette_entry_color(index, color, remap, undo_label);
    }
    void swap_palette_entries(int first, int second) { palette_->swap_palette_entries(first, second); }
    void copy_selected_palette_color() { palette_->copy_selected_palette_color(); }
    void paste_clipboard_color_to_palette() { palette_->paste_clipboard_color_to_palette(); }
    void add_palette_entry_from_foreground() { palette_->add_palette_entry_from_foreground(); }
    void remove_palette_entry(int index) { palette_->remove_palette_entry(index); }
    void extract_palette_from_image() { palette_->extract_palette_from_image(); }
    void load_palette_from_file() { palette_->load_palette_from_file(); }
    void save_palette_to_file() { palette_->save_palette_to_file(); }
    void convert_document_to_rgb() { palette_->convert_document_to_rgb(); }
    void convert_document_to_indexed() { palette_->convert_document_to_indexed(); }
    void snap_layers_to_palette(bool active_layer_only) { palette_->snap_layers_to_palette(active_layer_only); }
    void maybe_offer_indexed_palette_adoption() { palette_->maybe_offer_indexed_palette_adoption(); }
    void refresh_palette_mode_chip()
    {
        if (palette_ != nullptr) {
            palette_->refresh_palette_mode_chip();
        }
    }
    void run_palette_compliance_check() { palette_->run_palette_compliance_check(); }
    PalettePanel* palette_panel() const;

    // ---------------------------------------------------------------------
    // Tool palette, options bar and tool settings
    // ---------------------------------------------------------------------
    // "Edit Stops..." and the gradient preview button: the gradient stops
    // dialog on the active canvas's gradient; OK hands the canvas the stops
    // or the foreground-to-background pair, Cancel changes nothing.
    void edit_gradient_stops() { tool_workbench().edit_gradient_stops(); }
    void load_tool_settings() { tool_workbench().load_tool_settings(); }
    void save_tool_settings() { tool_workbench().save_tool_settings(); }
    // Before the workbench exists there are no controls to refresh.
    void refresh_options_bar()
    {
        if (tools_ != nullptr) {
            tools_->refresh_options_bar();
        }
        refresh_type_controls_from_editor();
    }
    void refresh_type_controls_from_editor();
    void refresh_color_buttons()
    {
        if (tools_ != nullptr) {
            tools_->refresh_color_buttons();
        }
    }
    void refresh_text_color_button()
    {
        if (tools_ != nullptr) {
            tools_->refresh_text_color_button();
        }
    }
    void update_selection_mode_buttons(SelectionMode mode)
    {
        if (tools_ != nullptr) {
            tools_->update_selection_mode_buttons(mode);
        }
    }
    void sync_brush_controls_from_canvas()
    {
        if (tools_ != nullptr) {
            tools_->sync_brush_controls_from_canvas();
        }
    }
    void refresh_gradient_controls_from_canvas()
    {
        if (tools_ != nullptr) {
            tools_->refresh_gradient_controls_from_canvas();
        }
    }
    void apply_selection_modes_to_canvas(CanvasWidget* canvas)
    {
        tool_workbench().apply_selection_modes_to_canvas(canvas);
    }
    // The marquee, feather, anti-aliasing and shape options, and the Move
    // and Clone boxes, that the window keeps for every canvas, handed to a
    // new or newly active canvas.
    void apply_remembered_tool_options(CanvasWidget* canvas) { tool_workbench().apply_window_tool_state(canvas); }
    void apply_active_brush_settings_to_canvas(CanvasWidget* canvas)
    {
        tool_workbench().apply_active_brush_settings_to_canvas(canvas);
    }
    void stash_active_brush_settings(CanvasWidget* canvas) { tool_workbench().stash_active_brush_settings(canvas); }
    // An eyedropper pick shown in the open colour panel when it edits the
    // foreground colour.
    void show_picked_color_in_color_panel(QColor const& color)
    {
        if (tools_ != nullptr) {
            tools_->show_picked_color_in_color_panel(color);
        }
    }
    // The tool the palette has checked; every new or activated canvas gets it.
    CanvasTool current_tool() const { return current_tool_; }
    void schedule_save_tool_settings() { tool_workbench().schedule_save_tool_settings(); }
    // Built once, after the menus (a second call does nothing); the Type
    // menu takes the Type tool itself.
    void create_tool_palette();
    void create_options_bar() { tool_workbench().create_options_bar(); }
    // Triggers the palette's action of the tool, as a click would.
    void activate_tool(CanvasTool tool) { tool_workbench().activate_tool(tool); }
    void choose_primary_color() { tool_workbench().choose_primary_color(); }
    void choose_secondary_color() { tool_workbench().choose_secondary_color(); }
    void swap_colors() { tool_workbench().swap_colors(); }
    void default_colors() { tool_workbench().default_colors(); }
    BrushTipLibrary* brush_tip_library() { return tool_workbench().brush_tip_library(); }
    void set_active_brush_tip(QString const& id, bool show_message)
    {
        tool_workbench().set_active_brush_tip(id, show_message);
    }
    void import_brush_tips_from_abr() { tool_workbench().import_brush_tips_from_abr(); }
    void open_brush_tip_manager() { tool_workbench().open_brush_tip_manager(); }
    void define_brush_tip_from_selection() { tool_workbench().define_brush_tip_from_selection(); }
    // The palette, the options bar and their state; made on first use.
    ToolWorkbench& tool_workbench();
    AdjustmentWorkbench& adjustment_workbench();

    // ---------------------------------------------------------------------
    // Document commands (clipboard, fill, selection modify, geometry)
    // ---------------------------------------------------------------------
    // What the window copied that the system clipboard cannot carry: layers
    // with what they reference, or pixels with their document position.
    using InternalClipboard = velmor::ui::InternalClipboard;
    std::optional<InternalClipboard> const& internal_clipboard() const { return documents_->internal_clipboard(); }
    // The program's own writes to the system clipboard keep the fingerprint
    // of what the clipboard then holds; a change notice whose image differs
    // means another program took the clipboard, and the internal copy goes.
    void clear_system_clipboard() { documents_->clear_system_clipboard(); }
    void set_system_clipboard_image(QImage const& image) { documents_->set_system_clipboard_image(image); }
    void clear_internal_clipboard_on_external_change() { documents_->clear_internal_clipboard_on_external_change(); }
    void cut_selection() { documents_->cut_selection(); }
    void copy_selection() { documents_->copy_selection(); }
    void copy_merged() { documents_->copy_merged(); }
    void paste_clipboard() { documents_->paste_clipboard(); }

    bool layer_id_locks_image_pixels(std::uint64_t layer_id) const
    {
        return documents_->layer_id_locks_image_pixels(layer_id);
    }
    bool layer_id_locks_position(std::uint64_t layer_id) const { return documents_->layer_id_locks_position(layer_id); }
    std::vector<std::uint64_t> layer_ids_without_image_pixel_lock(std::vector<std::uint64_t> ids) const
    {
        return documents_->layer_ids_without_image_pixel_lock(std::move(ids));
    }
    // Shows "Layer pixels are locked." and says true when ids were named and none is unlocked.
    bool show_pixel_lock_message_if_all_locked(
        std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked)
    {
        return documents_->show_pixel_lock_message_if_all_locked(ids, unlocked);
    }
    void fill_active_layer() { documents_->fill_active_layer(); }
    void fill_active_layer_with_color(QColor color, QString label)
    {
        documents_->fill_active_layer_with_color(color, std::move(label));
    }
    void clear_active_layer() { documents_->clear_active_layer(); }
    void stroke_selection() { documents_->stroke_selection(); }
    void transform_active_layer_dialog() { documents_->transform_active_layer_dialog(); }
    void warp_transform_active_layer() { documents_->warp_transform_active_layer(); }

    void expand_selection_dialog() { documents_->expand_selection_dialog(); }
    void contract_selection_dialog() { documents_->contract_selection_dialog(); }
    void border_selection_dialog() { documents_->border_selection_dialog(); }
    void flip_active_layer_horizontal() { documents_->flip_active_layer_horizontal(); }
    void flip_active_layer_vertical() { documents_->flip_active_layer_vertical(); }
    void crop_to_selection() { documents_->crop_to_selection(); }
    void rotate_canvas_clockwise() { documents_->rotate_canvas_clockwise(); }
    void rotate_canvas_counterclockwise() { documents_->rotate_canvas_counterclockwise(); }
    // Clipboard, fill, clear, stroke, selection modify and geometry (a child
    // object of the window).
    DocumentCommands& document_commands() { return *documents_; }

    // ---------------------------------------------------------------------
    // Setup dialogs and report
    // ---------------------------------------------------------------------
    // File > New: the New Document dialog, then a new session from its
    // values or from the clipboard's image; memory for the pixels that cannot
    // be had is said in the status bar and adds no session.
    void create_new_document() { setup_->create_new_document(); }
    // A one-layer session ("Clipboard Image") from the image, its History
    // holding only `label`; a null image is refused.
    void create_clipboard_document(QImage const& image, QString const& label)
    {
        setup_->create_clipboard_document(image, label);
    }
    // Opens the document as a new "Untitled-N" session whose History holds
    // only `label`: what every new document (reset or clipboard) ends with.
    void open_new_document_session(Document document, QString const& label)
    {
        setup_->open_new_document_session(std::move(document), label);
    }
    // Image > Image Size and Image > Canvas Size on the active document: the
    // change is made on a copy and swapped in as one undo step.
    void resize_image_dialog() { setup_->resize_image_dialog(); }
    void resize_canvas_dialog() { setup_->resize_canvas_dialog(); }
    // After a file has opened as the active session: the PSD compatibility
    // report for ".psd" and ".psb" files when "imports/showPsdWarningsAndInfo"
    // is on (off by default).
    void show_compatibility_report_after_open(QString const& path)
    {
        setup_->show_compatibility_report_after_open(path);
    }
    // New, Image Size and Canvas Size, and the documents made from the clipboard.
    SetupCommands& setup_commands() { return *setup_; }

    // ---------------------------------------------------------------------
    // File commands
    // ---------------------------------------------------------------------
    // File > Open, import, save, export, recent files and folders, drops,
    // print, sprite sheets, the scanner and the update notice.
    FileCommands& file_commands() { return *files_; }
    void open_document() { files_->open_document(); }
    void open_dialog_in_folder(QString const& folder) { files_->open_dialog_in_folder(folder); }
    bool open_document_path(QString const& path) { return files_->open_document_path(path); }
    void open_document_paths(QList<QString> const& paths) { files_->open_document_paths(paths); }
    void open_command_line_files(QList<QString> const& paths) { files_->open_command_line_files(paths); }
    void activate_for_second_instance(QList<QString> const& paths) { files_->activate_for_second_instance(paths); }
    bool accept_open_file_drag(QDropEvent* event) { return files_->accept_open_file_drag(event); }
    bool open_dropped_files(QDropEvent* event) { return files_->open_dropped_files(event); }
    void set_up_file_commands() { files_->set_up(); }
    bool save_document() { return files_->save_document(); }
    bool save_document_as() { return files_->save_document_as(); }
    bool save_document_to_path(QString const& path, std::optional<ImageSaveOptions> options, bool flatten_confirmed)
    {
        return files_->save_document_to_path(path, std::move(options), flatten_confirmed);
    }
    bool confirm_flatten_layers_for_save() { return files_->confirm_flatten_layers_for_save(); }
    ImageSaveOptions image_save_defaults_for_document() const { return files_->image_save_defaults_for_document(); }
    void persist_image_save_defaults(ImageSaveOptions const& options) { files_->persist_image_save_defaults(options); }
    void export_flat_image() { files_->export_flat_image(); }
    void import_sprite_sheet() { files_->import_sprite_sheet(); }
    void export_sprite_sheet() { files_->export_sprite_sheet(); }
    void set_tile_preview_visible(bool visible, QAction* action) { files_->set_tile_preview_visible(visible, action); }
    QWidget* tile_preview_window() const { return files_->tile_preview_window(); }
    void import_from_scanner() { files_->import_from_scanner(); }
    void finish_scanner_import(ScannerAcquireResult const& result, bool delete_file)
    {
        files_->finish_scanner_import(result, delete_file);
    }
    void show_update_available(UpdateInfo const& info) { files_->show_update_available(info); }
    void add_recent_file(QString const& path) { files_->add_recent_file(path); }
    void add_recent_folder(QString const& path) { files_->add_recent_folder(path); }
    void load_recent_files() { files_->load_recent_files(); }
    void load_recent_folders() { files_->load_recent_folders(); }
    void save_recent_files() { files_->save_recent_files(); }
    void save_recent_folders() { files_->save_recent_folders(); }
    void rebuild_recent_files_menu() { files_->rebuild_recent_files_menu(); }
    void rebuild_recent_folders_menu() { files_->rebuild_recent_folders_menu(); }
    void configure_recent_files_context_menu(QMenu* menu) { files_->configure_recent_files_context_menu(menu); }
    void show_recent_file_context_menu(QMenu* menu, QPoint const& position)
    {
        files_->show_recent_file_context_menu(menu, position);
    }
    void show_recent_file_context_menu(QPoint const& position) { files_->show_recent_file_context_menu(position); }
    void reveal_path_in_file_explorer(QString const& path, bool is_file)
    {
        files_->reveal_path_in_file_explorer(path, is_file);
    }
    void open_recent_document(QString const& path) { files_->open_recent_document(path); }
    QStringList const& recent_files() const { return files_->recent_files(); }
    QStringList const& recent_folders() const { return files_->recent_folders(); }
    QMenu* recent_files_menu() const { return files_->recent_files_menu(); }
    QMenu* recent_folders_menu() const { return files_->recent_folders_menu(); }
    void page_setup() { files_->page_setup(); }
    void print_document() { files_->print_document(); }
    // Registers the legacy plug-in files of the test folder beside the
    // program (Plugins menu); none is loaded or run.
    void load_bundled_legacy_plugins();

    // ---------------------------------------------------------------------
    // Layer commands and layers panel (the layer commands' own members)
    // ---------------------------------------------------------------------
    LayerCommands& layer_commands() { return *layers_; }
    // What the layer commands reach of the window and of the other families
    // (the commands fill what is left empty with nothing).
    LayerWindowHooks layer_window_hooks();
    // The same for the channel and info commands and the document commands.
    ChannelWindowHooks channel_window_hooks();
    DocumentCommandHooks document_command_hooks();
    void layer_via_copy() { layers_->layer_via_copy(); }
    void layer_via_cut() { layers_->layer_via_cut(); }
    bool add_layer_from_selected_pixels(bool cut) { return layers_->add_layer_from_selected_pixels(cut); }

    void refresh_layer_list() override { layers_->refresh_layer_list(); }
    void refresh_layer_controls() override { layers_->refresh_layer_controls(); }
    void refresh_layer_thumbnails() override { layers_->refresh_layer_thumbnails(); }
    void reveal_layer_in_layer_list(std::uint64_t layer_id) { layers_->reveal_layer_in_layer_list(layer_id); }
    void show_layer_context_menu(QPoint const& pos) { layers_->show_layer_context_menu(pos); }
    void refresh_layer_clipping_action_state() { layers_->refresh_layer_clipping_action_state(); }
    void create_layers_panel_controls() { layers_->create_layers_panel_controls(); }
    LayerListWidget* layer_list() const { return layers_->layer_list(); }
    std::vector<std::uint64_t> selected_layer_ids() const { return layers_->selected_layer_ids(); }
    std::vector<std::uint64_t> selected_or_active_layer_ids() const override
    {
        return layers_->selected_or_active_layer_ids();
    }
    QPixmap cached_layer_content_thumbnail(Layer const& layer) { return layers_->cached_layer_content_thumbnail(layer); }
    QPixmap cached_layer_mask_thumbnail(Layer const& layer) { return layers_->cached_layer_mask_thumbnail(layer); }
    void toggle_layer_folder_expanded(std::uint64_t layer_id) { layers_->toggle_layer_folder_expanded(layer_id); }
    void set_layer_visibility_from_item(QListWidgetItem* item) { layers_->set_layer_visibility_from_item(item); }
    void handle_layer_drop() { layers_->handle_layer_drop(); }
    void reorder_layers_from_list() { layers_->reorder_layers_from_list(); }
    bool handle_layer_action_button_drag_event(QObject* watched, QEvent* event)
    {
        return layers_->handle_layer_action_button_drag_event(watched, event);
    }
    void add_layer() { layers_->add_layer(); }
    void create_layer_folder() { layers_->create_layer_folder(); }
    void create_layer_folder_from_layers(std::vector<std::uint64_t> ids)
    {
        layers_->create_layer_folder_from_layers(std::move(ids));
    }
    void duplicate_active_layer() { layers_->duplicate_active_layer(); }
    void duplicate_layers(std::vector<std::uint64_t> ids) { layers_->duplicate_layers(std::move(ids)); }
    void rename_active_layer() { layers_->rename_active_layer(); }
    void delete_active_layer() { layers_->delete_active_layer(); }
    void delete_layers(std::vector<std::uint64_t> ids) { layers_->delete_layers(std::move(ids)); }
    void move_active_layer(int step) { layers_->move_active_layer(step); }
    void set_active_layer_visible(bool visible) { layers_->set_active_layer_visible(visible); }
    void set_active_layer_lock_flag(unsigned int flag, bool on) { layers_->set_active_layer_lock_flag(flag, on); }
    void set_active_layer_lock_all(bool on) { layers_->set_active_layer_lock_all(on); }
    void set_layer_lock_flag_state(std::uint64_t layer_id, unsigned int flag, bool on)
    {
        layers_->set_layer_lock_flag_state(layer_id, flag, on);
    }
    unsigned int layer_id_effective_lock_flags(std::uint64_t layer_id) const
    {
        return layers_->layer_id_effective_lock_flags(layer_id);
    }
    unsigned int layer_id_ancestor_lock_flags(std::uint64_t layer_id) const
    {
        return layers_->layer_id_ancestor_lock_flags(layer_id);
    }
    void set_active_layer_opacity(int percent) { layers_->set_active_layer_opacity(percent); }
    void apply_pending_layer_opacity() { layers_->apply_pending_layer_opacity(); }
    void finish_pending_layer_opacity_edit() { layers_->finish_pending_layer_opacity_edit(); }
    void reset_pending_layer_opacity_edit() { layers_->reset_pending_layer_opacity_edit(); }
    void set_active_layer_fill_opacity(int percent) { layers_->set_active_layer_fill_opacity(percent); }
    void apply_pending_layer_fill_opacity() { layers_->apply_pending_layer_fill_opacity(); }
    void finish_pending_layer_fill_opacity_edit() { layers_->finish_pending_layer_fill_opacity_edit(); }
    void reset_pending_layer_fill_opacity_edit() { layers_->reset_pending_layer_fill_opacity_edit(); }
    void set_active_layer_blend(int index) { layers_->set_active_layer_blend(index); }
    void toggle_active_layer_clipping() { layers_->toggle_active_layer_clipping(); }
    void set_active_layer_from_selection() { layers_->set_active_layer_from_selection(); }

    // Masks, merging, rasterizing, styles
    void add_layer_mask() { layers_->add_layer_mask(); }
    void delete_active_layer_mask() { layers_->delete_active_layer_mask(); }
    void set_active_layer_mask_linked(bool linked) { layers_->set_active_layer_mask_linked(linked); }
    void set_active_layer_mask_disabled(bool disabled) { layers_->set_active_layer_mask_disabled(disabled); }
    void invert_active_layer_mask() { layers_->invert_active_layer_mask(); }
    void apply_active_layer_mask() { layers_->apply_active_layer_mask(); }
    void set_mask_overlay_shown(bool shown) { layers_->set_mask_overlay_shown(shown); }
    void set_layer_mask_view_shown(bool shown) { layers_->set_layer_mask_view_shown(shown); }
    bool set_smart_filter_mask_edit_target_ui(std::uint64_t layer_id, MaskDisplayMode mode, bool show_status)
    {
        return layers_->set_smart_filter_mask_edit_target_ui(layer_id, mode, show_status);
    }
    void merge_down() { layers_->merge_down(); }
    void merge_visible_to_new_layer() { layers_->merge_visible_to_new_layer(); }
    void rasterize_active_layers() { layers_->rasterize_active_layers(); }
    void rasterize_active_layer_styles() { layers_->rasterize_active_layer_styles(); }
    void rasterize_selected_layers(bool with_style) { layers_->rasterize_selected_layers(with_style); }
    void edit_active_layer_style() { layers_->edit_active_layer_style(); }
    void copy_active_layer_style() { layers_->copy_active_layer_style(); }
    void paste_layer_style_to_selected_layers() { layers_->paste_layer_style_to_selected_layers(); }
    void delete_selected_layer_styles() { layers_->delete_selected_layer_styles(); }
    void refresh_layer_style_action_states() { layers_->refresh_layer_style_action_states(); }
    PatternLibrary* pattern_library() { return layers_->pattern_library(); }
    StyleLibrary* style_library() { return layers_->style_library(); }
    GradientLibrary* gradient_library() { return layers_->gradient_library(); }

public:

    // ---------------------------------------------------------------------
    // Channel commands, channels and info panels
    // ---------------------------------------------------------------------
    // Builds the Channels panel with its six actions and the Properties and
    // Info contents into their docks; after create_docks.
    void create_channel_and_info_panels() { channels_->create_channel_and_info_panels(); }
    void refresh_channel_panel() override { channels_->refresh_channel_panel(); }
    void refresh_edit_target_chip() { channels_->refresh_edit_target_chip(); }
    void refresh_document_info() override { channels_->refresh_document_info(); }
    void update_canvas_info(CanvasInfoState const& state) { channels_->update_canvas_info(state); }
    void refresh_quick_mask_ui() { channels_->refresh_quick_mask_ui(); }
    void set_channel_edit_target(ChannelPanel::RowKind kind, std::uint64_t channel_id, bool overlay, bool show_status)
    {
        channels_->set_channel_edit_target(kind, channel_id, overlay, show_status);
    }
    // The saved channel of the panel's current alpha or spot row, or null.
    DocumentChannel* selected_panel_channel() { return channels_->selected_panel_channel(); }
    DocumentChannel const* selected_panel_channel() const { return std::as_const(*channels_).selected_panel_channel(); }
    void create_alpha_channel() { channels_->create_alpha_channel(); }
    void save_selection_as_channel() { channels_->save_selection_as_channel(); }
    void load_channel_as_selection() { channels_->load_channel_as_selection(); }
    void load_channel_as_selection(ChannelPanel::RowKind kind, std::uint64_t channel_id)
    {
        channels_->load_channel_as_selection(kind, channel_id);
    }
    void rename_active_channel() { channels_->rename_active_channel(); }
    void invert_active_channel() { channels_->invert_active_channel(); }
    void delete_active_channel() { channels_->delete_active_channel(); }
    void reorder_channels_from_panel(std::vector<std::uint64_t> order)
    {
        channels_->reorder_channels_from_panel(std::move(order));
    }
    // After a whole-document transform replaced the document: the saved
    // channel or component that was the target is the target again.
    void restore_channel_target_after_document_reset(
        LayerEditTarget target, std::optional<std::uint64_t> channel_id, MaskDisplayMode mode)
    {
        channels_->restore_channel_target_after_document_reset(target, channel_id, mode);
    }
    void toggle_quick_mask_mode() { channels_->toggle_quick_mask_mode(); }
    QPixmap cached_channel_thumbnail(DocumentChannel const& channel)
    {
        return channels_->cached_channel_thumbnail(channel);
    }
    ChannelPanel* channel_panel() const { return channels_->channel_panel(); }
    // The Channels panel's set_document_available and
    // set_channel_creation_available.
    void set_channel_panel_availability(bool document_available, bool creation_available)
    {
        channels_->set_channel_panel_availability(document_available, creation_available);
    }
    void set_layer_edit_target_ui(LayerEditTarget target, bool show_status)
    {
        channels_->set_layer_edit_target_ui(target, show_status);
    }
    // The channel commands, the edit target and the Properties and Info
    // read-outs (a child object of the window).
    ChannelCommands& channel_commands() { return *channels_; }
    // Text and smart-object hooks the canvas calls through the window.
    bool commit_active_text_editor() { return type_tool_editor().commit_active_text_editor(); }
    void finish_active_text_editor() override { type_tool_editor().finish_active_text_editor(); }
    // Commits the text editor and any opacity or fill edit still waiting on
    // its timer, so whatever is written or printed holds what the user sees.
    void finish_pending_edits_before_output() { files_->finish_pending_edits_before_output(); }
    void add_text_at(QPoint point, QRect rect) { type_tool_editor().add_text_at(point, rect); }
    void commit_text_editor(QTextEdit* editor, QPoint document_origin, std::optional<std::uint64_t> layer_id)
    {
        type_tool_editor().commit_text_editor(editor, document_origin, layer_id);
    }
    void cancel_text_editor(QTextEdit* editor, std::optional<std::uint64_t> layer_id)
    {
        type_tool_editor().cancel_text_editor(editor, layer_id);
    }
    bool handle_text_editor_transform_overlay_event(QTextEdit* editor, QEvent* event)
    {
        return type_tool_editor().handle_text_editor_transform_overlay_event(editor, event);
    }
    // The editor's resize handle under a canvas point, or null.
    QWidget* text_editor_resize_handle_at(QTextEdit*, QPoint canvas_position)
    {
        return type_tool_editor().text_editor_resize_handle_at(canvas_position);
    }
    bool handle_text_editor_resize_event(QWidget* handle, QTextEdit* editor, QEvent* event)
    {
        return type_tool_editor().handle_text_editor_resize_event(handle, editor, event);
    }
    void handle_canvas_view_changed(CanvasWidget* canvas) { type_tool_editor().handle_canvas_view_changed(canvas); }
    // The rest of the Type tool's members, each handed to its editor.
    bool cancel_active_text_editor() { return type_tool_editor().cancel_active_text_editor(); }
    std::optional<std::uint64_t> take_provisional_text_layer(QTextEdit* editor)
    {
        return type_tool_editor().take_provisional_text_layer(editor);
    }
    void sync_text_options_from_active_editor() { type_tool_editor().sync_text_options_from_active_editor(); }
    void sync_text_alignment_buttons_from_editor() { type_tool_editor().sync_text_alignment_buttons_from_editor(); }
    void relayout_text_editor(QTextEdit* editor, bool allow_grow)
    {
        type_tool_editor().relayout_text_editor(editor, allow_grow);
    }
    void update_text_editor_handles(QTextEdit* editor) { type_tool_editor().update_text_editor_handles(editor); }
    void remove_text_editor_handles(QTextEdit* editor) { type_tool_editor().remove_text_editor_handles(editor); }
    void update_text_editor_transform_overlay(QTextEdit* editor)
    {
        type_tool_editor().update_text_editor_transform_overlay(editor);
    }
    void remove_text_editor_transform_overlay(QTextEdit* editor)
    {
        type_tool_editor().remove_text_editor_transform_overlay(editor);
    }
    void schedule_text_editor_preview(QTextEdit* editor) { type_tool_editor().schedule_text_editor_preview(editor); }
    void update_text_editor_preview(QTextEdit* editor) { type_tool_editor().update_text_editor_preview(editor); }
    void remove_text_editor_preview(QTextEdit* editor) { type_tool_editor().remove_text_editor_preview(editor); }
    void mark_text_editor_changed(QTextEdit* editor) { type_tool_editor().mark_text_editor_changed(editor); }
    bool is_text_option_widget(QWidget* widget) const
    {
        return const_cast<MainWindow*>(this)->type_tool_editor().is_text_option_widget(widget);
    }
    void apply_text_alignment_to_active_editor(Qt::Alignment alignment)
    {
        type_tool_editor().apply_text_alignment_to_active_editor(alignment);
    }
    void apply_text_family_to_active_editor() { type_tool_editor().apply_text_family_to_active_editor(); }
    void apply_text_size_to_active_editor() { type_tool_editor().apply_text_size_to_active_editor(); }
    void apply_text_bold_to_active_editor() { type_tool_editor().apply_text_bold_to_active_editor(); }
    void apply_text_italic_to_active_editor() { type_tool_editor().apply_text_italic_to_active_editor(); }
    void apply_text_color_to_active_editor() { type_tool_editor().apply_text_color_to_active_editor(); }
    void apply_text_smoothing_to_active_editor() { type_tool_editor().apply_text_smoothing_to_active_editor(); }
    void apply_primary_color_to_active_text_editor(QColor const& color)
    {
        type_tool_editor().apply_primary_color_to_active_text_editor(color);
    }
    void choose_text_color() { type_tool_editor().choose_text_color(); }
    void open_text_character_dialog() { type_tool_editor().open_text_character_dialog(); }
    void sync_text_character_dialog_from_editor() { type_tool_editor().sync_text_character_dialog_from_editor(); }
    void apply_text_character_leading_to_active_editor()
    {
        type_tool_editor().apply_text_character_leading_to_active_editor();
    }
    void apply_text_character_tracking_to_active_editor()
    {
        type_tool_editor().apply_text_character_tracking_to_active_editor();
    }
    void apply_text_character_glyph_scales_to_active_editor()
    {
        type_tool_editor().apply_text_character_glyph_scales_to_active_editor();
    }
    void request_warp_text_dialog() { type_tool_editor().request_warp_text_dialog(); }
    bool commit_smart_filter_mask_edit(CanvasWidget* canvas, std::uint64_t layer_id, QString const& label,
        PixelBuffer const& pixels)
    {
        return smart_filter_commands().commit_mask_edit(canvas, layer_id, label, pixels);
    }
    bool render_transformed_smart_object_layer(CanvasWidget* canvas, std::uint64_t layer_id)
    {
        return smart_filter_commands().render_transformed_layer(canvas, layer_id);
    }
    bool render_transformed_text_layer(CanvasWidget* canvas, std::uint64_t layer_id)
    {
        return text_layer_rendering().render_transformed_text_layer(canvas, layer_id);
    }
    // Re-renders a text layer through a warp (an identity warp removes it);
    // the caller takes the undo snapshot and refreshes the canvas.
    bool apply_text_warp_to_layer(Layer& layer, TextWarp const& warp)
    {
        return text_layer_rendering().apply_text_warp_to_layer(layer, warp);
    }
    // The text-layer renders, the type tool editor's.
    TextLayerRendering& text_layer_rendering() { return type_tool_editor().text_layer_rendering(); }
    // The on-canvas text editing, made on first use as the child
    // "typeToolEditor".
    TypeToolEditor& type_tool_editor();

    // ---------------------------------------------------------------------
    // Floating windows
    // ---------------------------------------------------------------------
    bool any_document_floated() const { return floating_windows_->any_document_floated(); }
    void float_document_session(DocumentSession& session) { floating_windows_->float_document_session(session); }
    void dock_document_session(DocumentSession& session) { floating_windows_->dock_document_session(session); }
    void tear_off_document_tab(int index, QPoint global_position)
    {
        floating_windows_->tear_off_document_tab(index, global_position);
    }
    void float_active_document() { floating_windows_->float_active_document(); }
    void dock_active_document() { floating_windows_->dock_active_document(); }
    void float_all_documents() { floating_windows_->float_all_documents(); }
    void consolidate_all_to_tabs() { floating_windows_->consolidate_all_to_tabs(); }
    void tile_float_windows() { floating_windows_->tile_float_windows(); }
    void cascade_float_windows() { floating_windows_->cascade_float_windows(); }
    QRect document_workspace_global() const { return floating_windows_->document_workspace_global(); }
    bool handle_float_window_close_request(DocumentFloatWindow* window)
    {
        return floating_windows_->handle_float_window_close_request(window);
    }
    void handle_float_window_activated(DocumentFloatWindow* window)
    {
        floating_windows_->handle_float_window_activated(window);
    }
    void handle_float_window_drag_moved(DocumentFloatWindow* window)
    {
        floating_windows_->handle_float_window_drag_moved(window);
    }
    QRect float_dock_zone_global() const { return floating_windows_->float_dock_zone_global(); }
    void set_float_dock_highlight_visible(bool visible) { floating_windows_->set_float_dock_highlight_visible(visible); }
    void update_float_dock_highlight(QPoint global_position)
    {
        floating_windows_->update_float_dock_highlight(global_position);
    }
    void maybe_dock_float_at(DocumentFloatWindow* window, QPoint global_position)
    {
        floating_windows_->maybe_dock_float_at(window, global_position);
    }
    FloatingWindows& floating_windows() { return *floating_windows_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A close that arrives while a canvas waits for long work (events run
    // during the wait) is deferred until the work ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_window_style_sheet();
    void refresh_zoom_field();
    QAction* action_for_command(QString const& id) const;
    void disable_document_actions_marked(char const* property);
    void make_right_dock_resize_host(QDockWidget* dock);
    void place_right_dock_resize_handle(QDockWidget* dock);
    bool handle_text_editor_key(QTextEdit* editor, QKeyEvent* key);
    bool handle_text_editor_canvas_event(QObject* watched, QEvent* event);
    bool handle_text_editor_pan_event(QEvent* event);
    QTextEdit* unfinished_text_editor() const;
    void handle_text_editor_wheel(QTextEdit* editor, QWheelEvent* wheel);
    bool handle_menu_bar_event(QEvent* event);
    bool handle_document_tab_bar_event(QEvent* event);
    QWidget* spacebar_pan_target(QObject* watched) const;
    void reset_spacebar_pan();

    bool closing_ = false;

    // Sessions, tabs and undo
    void build_sessions_and_floating_windows();
    DocumentSessions* document_sessions_ = nullptr; // a child object of the window
    // The active session's canvas; the sessions set it through their hook.
    CanvasWidget* canvas_ = nullptr;

    // Action state and edit lock
    FilterRegistry filters_;
    HotkeyRegistry hotkeys_;
    std::vector<QAction*> document_actions_;
    std::vector<QWidget*> document_widgets_;
    QAction* convert_for_smart_filters_action_ = nullptr;
    PreviewEditLockState preview_edit_lock_;

    // Status bar
    StatusBarWidgets status_bar_;

    // Retranslation callbacks run on every language change, in order.
    std::vector<std::function<void()>> retranslators_;

    // Canvas wiring and events
    CanvasEventRouting canvas_events_;

    // Geometry and view settings
    CanvasAidPreferences canvas_aids_;
    PenInputPreferences pen_input_;
    WindowResizeState window_resize_;

    // Docks
    QDockWidget* history_dock_ = nullptr;

    // Menus and actions
    void build_file_menu(QMenu* menu);
    void build_edit_and_select_menus(QMenu* edit, QMenu* select);
    void build_layer_menu(QMenu* menu);
    void build_image_menu(QMenu* menu);
    void build_filter_menu(QMenu* menu);
    void build_plugins_menu(QMenu* menu);
    void build_view_menu(QMenu* menu);
    void build_window_menu(QMenu* menu);
    void build_help_menu_and_languages(QMenu* menu);
    void bind_menu_texts();
    void add_filter_adjustment_action(
        QMenu* menu, char const* text, char const* object_name, QString const& filter_id, QKeySequence const& keys);
    void run_selection_step(char const* label, void (CanvasWidget::*change)());
    void set_view_aid(bool ViewAidSettings::*field, bool on);
    void toggle_layer_mask_editing(bool checked);
    QMenu* type_menu_ = nullptr;
    QMenu* window_menu_ = nullptr;
    QAction* quick_mask_action_ = nullptr;
    QAction* tile_preview_action_ = nullptr;
    ViewAidActions view_actions_;
    PaletteModeActions palette_actions_;
    PluginHost legacy_plugins_;
    QMenu* legacy_plugins_menu_ = nullptr;

    // Tool palette, options bar and tool settings
    CanvasTool current_tool_ = CanvasTool::Brush;

    // Layer commands and layers panel
    std::unique_ptr<LayerCommands> layers_;
    ToolWorkbench* tools_ = nullptr; // a child object of the window
    AdjustmentWorkbench* adjustments_ = nullptr; // a child object of the window
    SmartObjectCommands* smart_objects_ = nullptr; // a child object of the window
    // The Palette dock, its panel and the palette workbench, built together.
    void create_palette_dock();
    PaletteWorkbench* palette_ = nullptr; // a child object of the window
    QPointer<TypeToolEditor> type_tool_; // a child object of the window
    CanvasTool tool_before_eraser_ = CanvasTool::Brush;

    // Channel commands, channels and info panels
    ChannelCommands* channels_ = nullptr; // a child object of the window

    // Floating windows
    FloatingWindows* floating_windows_ = nullptr; // a child object of the window
    // Document commands
    DocumentCommands* documents_ = nullptr; // a child object of the window
    // Setup dialogs
    std::unique_ptr<SetupCommands> setup_;

    // File commands
    // A new session's canvas fitted and its history begun with one label.
    void begin_history_of_new_session(QString const& label)
    {
        document_sessions_->begin_history_of_new_session(label);
    }
    // The active session's undo and redo emptied and its History begun
    // with one label.
    void start_session_history(QString const& label) { document_sessions_->start_session_history(label); }
    FileCommands* files_ = nullptr; // a child object of the window
};

// The width the dock column takes for a requested width: at least 280, and
// at most the window's width less 260 once the window is wider than 540.
int right_dock_stack_width_for(int window_width, int requested);
// Where a window leaving the maximized state under the pointer starts, so the
// pointer keeps its relative place across the window's width.
int left_keeping_pointer_place(int maximized_left, int maximized_width, int pointer_x, int target_width);
// A size in device pixels as a window size at that device pixel ratio.
QSize logical_size_for_device_pixels(QSize device_pixels, double ratio);

} // namespace velmor::ui
