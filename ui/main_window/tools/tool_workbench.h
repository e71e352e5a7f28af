#pragma once

#include "core/paint/brush_dynamics.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/selection/selection_mode.h"
#include "ui/main_window/tools/brush_controls.h"
#include "ui/main_window/tools/options_bar_builder.h"
#include "ui/main_window/tools/select_and_fill_controls.h"
#include "ui/main_window/tools/selection_controls.h"
#include "ui/main_window/tools/tool_palette.h"
#include "ui/main_window/tools/transform_controls.h"
#include "ui/main_window/tools/type_controls.h"

#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QTimer;
class QToolBar;

namespace velmor {
class Document;
}

namespace velmor::ui {

class BrushTipLibrary;
class CanvasWidget;
class GradientLibrary;
class OptionsFlowContainer;

// What the tool palette, options bar and tool settings need of the window.
// Empty hooks do nothing (and give no canvas, no document, lock depth 0).
struct ToolWindowServices {
    std::function<CanvasWidget*()> canvas;
    std::function<bool()> has_active_document;
    std::function<int()> edit_lock_depth;
    std::function<void(QString const&)> show_status;
    std::function<void()> refresh_document_info;
    std::function<void(QAction*, QString const&, QKeySequence const&, QString const&)> register_hotkey;
    std::function<void(QAction*)> register_document_action;
    std::function<void(std::function<void()>)> register_retranslation;
    std::function<void()> finish_active_text_editor;
    std::function<void()> refresh_gradient_controls;
    // The window's gradient library, made on first use; the stops dialog's
    // presets come from it.
    std::function<GradientLibrary*()> gradient_library;
    // The foreground colour changed: text being typed takes it.
    std::function<void(QColor const&)> primary_color_changed;
    // The colour buttons show the foreground and background anew: whatever
    // else marks the foreground follows.
    std::function<void()> colors_shown;
    // The type controls' commands on the on-canvas text editor.
    TypeHooks type;
    // Where the brush tip library lives; empty: "brushes" beside the settings file.
    QString brush_tip_folder;
    // The palette's choice, for the window's own copy of the current tool.
    std::function<void(CanvasTool)> tool_changed;
};

// One brush slot: what the brush (or the eraser) paints with.
struct StoredBrushSettings {
    int size = 12;
    int opacity = 100;
    int softness = 20;
};

// The window's tool side: the palette, the options bar and its controls,
// the tool settings on disk, the brush slots, the colour swatches and panel,
// and the brush tip library with its commands. Owned by the main window and
// built in its construction order: load_tool_settings once the first canvas
// exists, then create_tool_palette and create_options_bar.
class ToolWorkbench : public QObject {
public:
    ToolWorkbench(QMainWindow& window, ToolWindowServices services);
    ~ToolWorkbench() override;

    // Tool settings on disk.
    void load_tool_settings();
    void save_tool_settings() const;
    void schedule_save_tool_settings();
    QTimer* tool_settings_save_timer() const { return save_timer_; }

    // Palette and activation.
    void create_tool_palette();
    void activate_tool(CanvasTool tool);
    CanvasTool current_tool() const { return current_tool_; }
    ToolPalette const& palette() const { return palette_; }
    QAction* move_tool_action() const { return palette_.action(CanvasTool::Move); }
    QAction* type_tool_action() const { return palette_.action(CanvasTool::Type); }

    // Options bar.
    void create_options_bar();
    void refresh_options_bar();
    void sync_transform_controls_from_canvas();
    void apply_transform_controls_from_ui();
    void sync_brush_controls_from_canvas();
    void refresh_gradient_controls_from_canvas();
    // "Edit Stops..." and the gradient preview button: the gradient stops
    // dialog on the active canvas's gradient; OK hands the canvas the stops
    // or the foreground-to-background pair, Cancel changes nothing.
    void edit_gradient_stops();
    void update_selection_mode_buttons(SelectionMode mode);
    // The preset names in the language in force, the choice kept, nothing sent.
    void retranslate_brush_preset_combo();
    QToolBar* options_bar() const { return options_bar_; }
    OptionsFlowContainer* options_content() const { return options_content_; }
    OptionsBarRegistry const& option_registry() const { return registry_; }

    // What a canvas that is added or becomes active receives.
    void apply_selection_modes_to_canvas(CanvasWidget* canvas) const;
    void apply_window_tool_state(CanvasWidget* canvas) const;
    // A later canvas starts with the active canvas's stored tool options.
    void inherit_tool_state(CanvasWidget const* from, CanvasWidget* to) const;

    // Brush slots.
    StoredBrushSettings& active_stored_brush_settings();
    // The canvas's brush values into the active slot, and back.
    void stash_active_brush_settings(CanvasWidget const* from);
    void apply_active_brush_settings_to_canvas(CanvasWidget* to);
    void set_eraser_brush_settings_active(bool active);
    bool eraser_settings_active() const { return eraser_settings_active_; }
    StoredBrushSettings const& brush_settings() const { return brush_settings_; }
    StoredBrushSettings const& eraser_settings() const { return eraser_settings_; }

    // Colours.
    void choose_primary_color();
    void choose_secondary_color();
    void show_color_panel(bool foreground);
    // The panel for the text colour, opened on the current text colour and
    // reporting every change to `on_change` while it is open; an open text
    // panel is brought forward instead, any other is closed.
    void show_text_color_panel(std::function<void(QColor)> on_change);
    void primary_color_changed(QColor const& color);
    void swap_colors();
    void default_colors();
    void refresh_color_buttons();
    void refresh_text_color_button();
    // The colour the text controls show: the on-canvas editor's colour at
    // its cursor, else its document colour, else the foreground.
    QColor current_text_color() const;
    // An eyedropper pick shown in the open panel when it edits the foreground.
    void show_picked_color_in_color_panel(QColor const& color);
    // A palette swatch's colour shown in the open panel when it edits the
    // foreground or the text colour, which the swatch has set already: the
    // panel does not report it back.
    void show_palette_color_in_color_panel(QColor const& color);
    QWidget* color_panel() const { return color_panel_; }

    // Brush tips.
    BrushTipLibrary* brush_tip_library();
    void apply_brush_tip_to_canvas(CanvasWidget* canvas);
    void set_active_brush_tip(QString const& id, bool show_message);
    QString const& active_brush_tip_id() const { return active_brush_tip_id_; }
    void import_brush_tips_from_abr();
    void open_brush_tip_manager();
    QImage capture_brush_tip_define_source() const;
    void define_brush_tip_from_selection();

    BrushControls const& brush_controls() const { return brush_; }
    SelectAndFillControls const& select_controls() const { return select_; }
    SelectionControls const& selection_controls() const { return selection_; }
    TransformControls const& transform_controls() const { return transform_; }
    TypeControls const& type_controls() const { return type_; }
    ToolOptionsMemory const& tool_memory() const { return memory_; }

    // What the window filled in for this family.
    ToolWindowServices const& services() const { return services_; }

protected:
    // The key of a tool the quick mask keeps out: its action is off, so the
    // key reaches the window unanswered; it says why there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CanvasWidget* canvas() const;
    void status(QString const& text) const;
    void document_info() const;
    void guarded(std::function<void()> const& handler) const;
    void tool_triggered(QAction* action);
    // Holds a tool chosen during a stroke until the stroke's release.
    void defer_tool_until_release(CanvasTool tool);
    void set_current_tool(CanvasTool tool);
    void actual_pixels();
    void round_tip_dynamics_edited(QString const& id, BrushDynamics const& dynamics, double angle, double roundness);
    void bind_dynamics_button(BrushDynamicsButton* button);
    OptionsBarHooks options_hooks();

    QMainWindow& window_;
    ToolWindowServices services_;
    QTimer* save_timer_ = nullptr;
    CanvasTool current_tool_ = CanvasTool::Brush;
    std::optional<CanvasTool> deferred_tool_;
    QTimer* deferred_tool_timer_ = nullptr;
    ToolPalette palette_;
    QToolBar* options_bar_ = nullptr;
    OptionsFlowContainer* options_content_ = nullptr;
    OptionsBarRegistry registry_;
    ToolOptionsMemory memory_;
    TransformControls transform_;
    SelectionControls selection_;
    BrushControls brush_;
    SelectAndFillControls select_;
    TypeControls type_;
    StoredBrushSettings brush_settings_;
    StoredBrushSettings eraser_settings_;
    bool eraser_settings_active_ = false;
    QPointer<QWidget> color_panel_;
    BrushTipLibrary* brush_tips_ = nullptr;
    QString active_brush_tip_id_;
    BrushDynamics round_tip_dynamics_;
    double round_tip_base_angle_ = 0.0;
    double round_tip_base_roundness_ = 100.0;
};

} // namespace velmor::ui
