/*
 * Holds the window's tool state (current tool, brush and eraser slots, tool memory, active tip)
 * and carries it between the palette, the options bar, the active canvas and the stored settings.
 * A palette action leads to tool_triggered, which updates the canvas and then has
 * refresh_options_bar read the canvas back into the controls. The canvas is asked for anew at each
 * use, so the code follows whichever one is active and has to cope with none. The create methods
 * build their bar once; text smoothing is loaded and saved only when the options bar has made its
 * combo.
 */
#include "ui/main_window/tools/tool_workbench.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_dynamics_button.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/libraries/brushes/brush_tip_picker.h"
#include "ui/main_window/tools/options_bar_focus.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/tool_settings.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/settings/app_settings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace velmor::ui {

// The window is also the QObject parent, so it deletes the workbench and the reference kept to it
// stays valid for the workbench's working life.
ToolWorkbench::ToolWorkbench(QMainWindow& window, ToolWindowServices services)
    : QObject(&window)
    , window_(window)
    , services_(std::move(services))
{
    // Delays saving while a control is still changing; schedule_save_tool_settings starts it and
    // save_tool_settings stops it.
    save_timer_ = new QTimer(this);
    save_timer_->setSingleShot(true);
    save_timer_->setInterval(250);
    connect(save_timer_, &QTimer::timeout, this, [this] { save_tool_settings(); });
}

ToolWorkbench::~ToolWorkbench() = default;

CanvasWidget* ToolWorkbench::canvas() const
{
    // The service may be unset, and calling an empty std::function throws, so an unset one counts
    // as having no canvas.
    return services_.canvas ? services_.canvas() : nullptr;
}

void ToolWorkbench::status(QString const& text) const
{
    if (services_.show_status) {
        services_.show_status(text);
    }
}

void ToolWorkbench::guarded(std::function<void()> const& handler) const
{
    // An exception leaving a slot would end the program; the sentence goes
    // to the status bar instead.
    try {
        // Only exceptions derived from std::exception are turned into a status message, so a
        // handler passed here must throw nothing else.
        handler();
    } catch (std::exception const& error) {
        status(QString::fromUtf8(error.what()));
    }
}

void ToolWorkbench::document_info() const
{
    if (services_.refresh_document_info) {
        services_.refresh_document_info();
    }
}

// Tool settings on disk --------------------------------------------------

void ToolWorkbench::load_tool_settings()
{
    // The canvas supplies the defaults for keys that are not stored, so nothing can be loaded
    // without one.
    CanvasWidget* active = canvas();
    if (active == nullptr) {
        return;
    }
    QSettings settings = app_settings();
    // Size, opacity and softness of the brush come from the startup preset, not from the settings.
    // An unknown preset id falls back to the defaults of StoredBrushSettings.
    if (BrushPreset const* preset = find_brush_preset(QString::fromLatin1(default_startup_brush_preset_id()))) {
        brush_settings_ = {preset->size, preset->opacity, preset->softness};
    } else {
        brush_settings_ = {};
    }
    // The eraser begins as a copy of the brush slot, and only its size is then replaced by the
    // stored one. With a preset size of 20 and no stored key, the eraser is 20 as well.
    eraser_settings_ = brush_settings_;
    eraser_settings_.size = settings.value(QStringLiteral("tools/eraserSize"), brush_settings_.size).toInt();
    set_active_brush_tip(builtin_round_brush_tip_id(), false);
    // Whichever slot is active goes to the canvas, so loading while the eraser is chosen shows the
    // eraser's values.
    StoredBrushSettings const& slot = active_stored_brush_settings();
    active->set_brush_size(slot.size);
    active->set_brush_opacity(slot.opacity);
    active->set_brush_softness(slot.softness);
    apply_brush_tip_to_canvas(active);

    // Capturing leaves eraser_size at the struct's own default, hence the assignment that follows:
    // the default here has to match the one used for the eraser slot above.
    ToolSettings defaults = capture_tool_settings(*active);
    defaults.eraser_size = brush_settings_.size;
    ToolSettings const stored = read_tool_settings(settings, defaults, type_.smoothing_combo != nullptr);
    // Must come before the reads below. They take the values back from the canvas instead of from
    // `stored`, so the controls show what the canvas actually holds.
    apply_tool_settings(*active, stored);
    memory_.shape_corner_radius = active->shape_corner_radius();
    set_value_quietly(select_.shape_corner_radius_spin, memory_.shape_corner_radius);
    set_value_quietly(select_.fill_opacity_spin, active->fill_opacity());
    set_value_quietly(select_.fill_opacity_slider, active->fill_opacity());
    set_value_quietly(select_.fill_softness_spin, active->fill_softness());
    set_value_quietly(select_.fill_softness_slider, active->fill_softness());
    // text_smoothing was read only if the combo exists, and apply_tool_settings does not handle
    // it, so it is put into the combo here.
    if (type_.smoothing_combo != nullptr && stored.text_smoothing.has_value()) {
        set_text_smoothing_combo_value(type_.smoothing_combo, *stored.text_smoothing);
    }
}

void ToolWorkbench::save_tool_settings() const
{
    CanvasWidget const* active = canvas();
    if (active == nullptr) {
        return;
    }
    // This write covers whatever a pending delayed save would have written, so the timer is
    // stopped.
    save_timer_->stop();
    ToolSettings values = capture_tool_settings(*active);
    // While the eraser is active, its newest size is on the canvas and the slot may lag until the
    // next stash. With 24 in the slot and 40 on the canvas, 40 is written. Otherwise the canvas
    // holds the brush's size and the slot is the one to use.
    values.eraser_size = eraser_settings_active_ ? active->brush_size() : eraser_settings_.size;
    if (type_.smoothing_combo != nullptr) {
        // An item without integer data, or no current item, fails the conversion and is saved as
        // 3, the same default create_options_bar uses. Without a combo the field stays absent and
        // the stored key is left as it is.
        bool converts = false;
        int const data = type_.smoothing_combo->currentData().toInt(&converts);
        values.text_smoothing = converts ? data : 3;
    }
    QSettings settings = app_settings();
    write_tool_settings(settings, values);
}

void ToolWorkbench::schedule_save_tool_settings()
{
    // Starting a running timer restarts it, so a burst of changes ends in one save: changes at 0,
    // 100 and 200 ms are written at about 450 ms.
    save_timer_->start();
}

// Palette and activation -------------------------------------------------

void ToolWorkbench::create_tool_palette()
{
    // A second call would build another palette and connect the handlers twice.
    if (palette_.bar != nullptr) {
        return;
    }
    ToolPaletteHooks hooks;
    hooks.register_hotkey = services_.register_hotkey;
    hooks.register_document_action = services_.register_document_action;
    hooks.zoom_button_double_clicked = [this] { guarded([this] { actual_pixels(); }); };
    palette_ = build_tool_palette(window_, hooks);
    // triggered comes from a click, a shortcut or trigger(), not from setChecked, so code can move
    // the check mark without starting a tool change.
    connect(palette_.group, &QActionGroup::triggered, this,
        [this](QAction* action) { guarded([this, action] { tool_triggered(action); }); });
    // Lets eventFilter see key presses sent to the window, which it needs to explain refused tool
    // shortcuts in quick mask mode.
    window_.installEventFilter(this);
    connect(palette_.primary_color_button, &QPushButton::clicked, this, [this] { choose_primary_color(); });
    connect(palette_.secondary_color_button, &QPushButton::clicked, this, [this] { choose_secondary_color(); });
    connect(palette_.swap_colors_action, &QAction::triggered, this, [this] { swap_colors(); });
    connect(palette_.default_colors_action, &QAction::triggered, this, [this] { default_colors(); });
    // The quick mask toggle of the Select menu sits at the palette's foot.
    if (auto* quick_mask = window_.findChild<QAction*>(QStringLiteral("selectQuickMaskAction"))) {
        // The toolbar shares the menu's action, so both show the same checked state. The action
        // has to exist before the palette is created; if it is not found, the palette has no such
        // button.
        palette_.bar->addAction(quick_mask);
        if (auto* button = qobject_cast<QToolButton*>(palette_.bar->widgetForAction(quick_mask))) {
            button->setObjectName(QStringLiteral("quickMaskButton"));
            bind_tooltip(button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Edit in Quick Mask Mode (Q)"));
        }
    }
}

void ToolWorkbench::tool_triggered(QAction* action)
{
    CanvasWidget* active = canvas();
    if (active == nullptr || action == nullptr) {
        return;
    }
    // The action's data holds the tool's number, the same one that indexes the palette table.
    auto const tool = static_cast<CanvasTool>(action->data().toInt());
    // A stroke ends with the tool and settings it began with (a tool key
    // pressed mid-stroke would paint its rest with the other tool's size and
    // opacity); the tool chosen meanwhile takes over at the release.
    if (active->stroke_in_progress()) {
        defer_tool_until_release(tool);
        return;
    }
    // An open transform is finished first, while the tool it was begun with is still the current
    // one.
    if (active->free_transform_active()) {
        active->finish_free_transform();
    }
    if (active->warp_transform_active()) {
        active->finish_warp_transform();
    }
    if (tool == CanvasTool::Type) {
        // This branch does not call finish_active_text_editor, so choosing Type again during a
        // text edit leaves the editor open. Type uses the brush slot, not the eraser's.
        set_current_tool(tool);
        active->set_tool(tool);
        set_eraser_brush_settings_active(false);
        // An open on-canvas text edit keeps the keyboard.
        if (active->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) == nullptr) {
            active->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // The text edit is ended before the tool changes, so the editor does not stay open under
        // another tool.
        if (services_.finish_active_text_editor) {
            services_.finish_active_text_editor();
        }
        set_current_tool(tool);
        active->set_tool(tool);
        // Swaps the brush values only when entering or leaving the eraser. Going from Brush to
        // Smudge finds the flag unchanged and does nothing.
        set_eraser_brush_settings_active(tool == CanvasTool::Eraser);
        active->setFocus(Qt::OtherFocusReason);
    }
    // Comes last because it reads both current_tool_ and the canvas, which have to agree by now.
    refresh_options_bar();
    document_info();
    status(tool_name(tool));
}

// A disabled action does not react to its shortcut, so in quick mask mode the key would seem dead.
// This filter finds the refused tool that owns the key, shows the reason in the status bar and
// consumes the event. Other events go on as usual.
bool ToolWorkbench::eventFilter(QObject* watched, QEvent* event)
{
    CanvasWidget const* active = canvas();
    if (watched != &window_ || event->type() != QEvent::KeyPress || palette_.group == nullptr || active == nullptr
        || !active->quick_mask_active()) {
        return false;
    }
    auto const* key = static_cast<QKeyEvent const*>(event);
    // Contains the modifiers too, so Shift+W matches Quick Select and not Magic Wand under the
    // default keys.
    QKeySequence const pressed(key->keyCombination());
    for (QAction const* action : palette_.group->actions()) {
        auto const tool = static_cast<CanvasTool>(action->data().toInt());
        // An enabled action handles its own shortcut; only disabled tools that mask targets refuse
        // are answered here.
        if (!action->isEnabled() && tool_refused_on_mask_targets(tool) && action->shortcuts().contains(pressed)) {
            status(quick_mask_tool_refusal());
            return true;
        }
    }
    return false;
}

void ToolWorkbench::defer_tool_until_release(CanvasTool tool)
{
    // The last choice wins: pressing E and then B during one stroke leaves only B to be activated.
    deferred_tool_ = tool;
    // The palette goes on showing the tool that paints.
    for (QAction* action : palette_.group->actions()) {
        if (action->data().toInt() == static_cast<int>(current_tool_)) {
            // The action group has already checked the tool just chosen, so the mark is moved
            // back. setChecked does not emit triggered, so this does not enter tool_triggered
            // again.
            action->setChecked(true);
        }
    }
    // Made on first use and kept. It checks every 15 ms whether the stroke is over, and a missing
    // canvas counts as over.
    if (deferred_tool_timer_ == nullptr) {
        deferred_tool_timer_ = new QTimer(this);
        deferred_tool_timer_->setInterval(15);
        connect(deferred_tool_timer_, &QTimer::timeout, this, [this] {
            CanvasWidget* active = canvas();
            if (active != nullptr && active->stroke_in_progress()) {
                return;
            }
            // The timer is stopped and the stored choice cleared before the tool is activated. If
            // activation meets a new stroke, tool_triggered can then defer again without its timer
            // or choice being undone here.
            deferred_tool_timer_->stop();
            if (std::optional<CanvasTool> const chosen = std::exchange(deferred_tool_, std::nullopt)) {
                activate_tool(*chosen);
            }
        });
    }
    deferred_tool_timer_->start();
}

void ToolWorkbench::set_current_tool(CanvasTool tool)
{
    // Set before the hook is called, so a listener that asks for the current tool gets the new
    // one.
    current_tool_ = tool;
    if (services_.tool_changed) {
        services_.tool_changed(tool);
    }
}

void ToolWorkbench::activate_tool(CanvasTool tool)
{
    // Works through the palette's action group, so it has no effect until create_tool_palette has
    // run.
    if (palette_.group != nullptr) {
        trigger_tool_action(*palette_.group, tool);
    }
}

void ToolWorkbench::actual_pixels()
{
    CanvasWidget* active = canvas();
    if (active == nullptr) {
        return;
    }
    active->set_zoom_centered(1.0);
    document_info();
    status(WindowTexts::tr("Actual Pixels"));
}

// Options bar -------------------------------------------------------------

OptionsBarHooks ToolWorkbench::options_hooks()
{
    // The hooks capture the workbench and look up the canvas on each call. Controls therefore act
    // on the canvas active at that time, not on the one present when the bar was built.
    OptionsBarHooks hooks;
    hooks.canvas = [this] { return canvas(); };
    hooks.save_tool_settings = [this] { save_tool_settings(); };
    hooks.schedule_save_tool_settings = [this] { schedule_save_tool_settings(); };
    hooks.refresh_document_info = [this] { document_info(); };
    hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    hooks.show_status = [this](QString const& text) { status(text); };
    hooks.register_retranslation = services_.register_retranslation;
    return hooks;
}

void ToolWorkbench::create_options_bar()
{
    // The bar is built once; later changes go through refresh_options_bar.
    if (options_bar_ != nullptr) {
        return;
    }
    options_bar_ = new QToolBar(WindowTexts::tr("Options"), &window_);
    options_bar_->setObjectName(QStringLiteral("Options"));
    options_bar_->setMovable(false);
    options_bar_->setFloatable(false);
    options_bar_->setAllowedAreas(Qt::TopToolBarArea);
    options_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    options_bar_->setIconSize(QSize(18, 18));
    window_.addToolBar(Qt::TopToolBarArea, options_bar_);
    bind_widget_text(options_bar_, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Options"));
    options_content_ = new OptionsFlowContainer(options_bar_);
    options_content_->setObjectName(QStringLiteral("OptionsContent"));
    options_content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new FlowLayout(options_content_);
    layout->setContentsMargins(0, 3, 0, 3);
    options_bar_->addWidget(options_content_);
    // The builders below get a pointer to the registry, and the visibility and height code reads
    // it afterwards, so it has to start empty and outlive the bar's controls.
    registry_.clear();

    CanvasWidget* active = canvas();
    // Without a document the builders get 1024 x 768 in place of its size.
    QSize const document_size = active != nullptr && active->document() != nullptr
        ? QSize(active->document()->width(), active->document()->height())
        : QSize(1024, 768);
    OptionsBarBuilder builder{options_content_, layout, &registry_, options_hooks()};
    transform_ = build_transform_controls(builder);
    selection_ = build_selection_controls(builder, memory_, [this] { return current_tool_; }, document_size);

    BrushTipHooks tips;
    tips.library = brush_tip_library();
    tips.active_tip_id = [this] { return active_brush_tip_id_; };
    tips.tip_selected = [this](QString const& id) { set_active_brush_tip(id, true); };
    tips.import_requested = [this] { guarded([this] { import_brush_tips_from_abr(); }); };
    tips.define_requested = [this] { guarded([this] { define_brush_tip_from_selection(); }); };
    tips.manage_requested = [this] { guarded([this] { open_brush_tip_manager(); }); };
    // Setting the same id again passes the current tip through set_active_brush_tip once more
    // after the library has changed.
    tips.library_changed = [this] { set_active_brush_tip(active_brush_tip_id_, false); };
    tips.dynamics_edited = [this](QString const& id, BrushDynamics const& dynamics, double angle, double roundness) {
        round_tip_dynamics_edited(id, dynamics, angle, roundness);
    };
    tips.bind_dynamics_button = [this](BrushDynamicsButton* button) { bind_dynamics_button(button); };
    GradientHooks gradients{[this] { edit_gradient_stops(); }, services_.refresh_gradient_controls};
    brush_ = build_brush_controls(builder, tips, gradients);
    select_ = build_select_and_fill_controls(builder, memory_, document_size);
    // The type controls need a starting value now; load_tool_settings may set the combo again
    // later.
    int const smoothing = app_settings().value(QStringLiteral("tools/textSmoothing"), 3).toInt();
    type_ = build_type_controls(builder, services_.type, active != nullptr ? active->document() : nullptr, smoothing);
    return_keys_after_options_commit(options_content_, [this] { give_keys_to_work_area(canvas()); });

    // Texts that follow a language change, bound to their sources here (the
    // captions and mode buttons bind theirs where they are made).
    std::pair<QWidget*, char const*> const bound[] = {
        {transform_.auto_select_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Auto-Select")},
        {transform_.show_transform_controls_check,
            QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show Transform Controls")},
        {brush_.gradient_reverse_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Reverse")},
        {brush_.gradient_edit_stops_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Edit Stops...")},
        {brush_.clone_aligned_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Aligned")},
        {select_.quick_select_sample_all_layers_check,
            QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Sample All Layers")},
        {select_.quick_select_enhance_edge_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Enhance Edge")},
        {select_.wand_contiguous_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Contiguous")},
        {select_.wand_sample_all_layers_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Sample All Layers")},
        {select_.shape_fill_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Fill")},
        {selection_.antialias_check, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Anti-alias")},
        {type_.bold_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "B")},
        {type_.italic_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "I")},
        {type_.color_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "T")},
        {type_.align_left_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "L")},
        {type_.align_center_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "C")},
        {type_.align_right_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "R")},
    };
    for (auto const& [widget, source] : bound) {
        // A control that was not built leaves a null pointer in the table and is skipped.
        if (widget != nullptr) {
            bind_widget_text(widget, source);
        }
    }
    retranslate_brush_preset_combo();
    // The callback keeps a plain pointer to the layout, which is safe to use because the container
    // that calls it also owns the layout.
    options_content_->set_height_floor(
        [this, layout](int width) { return tallest_tool_options_height(*layout, registry_, width); });

    BrushSizeActionHooks size_hooks;
    size_hooks.register_hotkey = services_.register_hotkey;
    size_hooks.register_document_action = services_.register_document_action;
    size_hooks.step = [this](int direction, bool large) {
        // The target is worked out at each key press, because it depends on the tool that is
        // current then.
        step_brush_size(brush_size_target(current_tool_, select_, brush_.size_spin), direction, large);
    };
    add_brush_size_actions(window_, size_hooks);
    refresh_options_bar();
}

// Brings the whole bar in line with the canvas and the current tool. First it works out the state,
// then shows or hides the controls in one layout pass, and last copies the canvas's values into
// them. It runs after a tool change and whenever a control asks for it through the hooks.
void ToolWorkbench::refresh_options_bar()
{
    CanvasWidget* active = canvas();
    // If the service is unset, having a canvas counts as having a document.
    bool const has_document = services_.has_active_document ? services_.has_active_document() : active != nullptr;
    int const lock = services_.edit_lock_depth ? services_.edit_lock_depth() : 0;
    OptionsBarState state;
    state.tool = current_tool_;
    // The lock is a depth, so nested locks must all be released before editing is possible: depth
    // 2 falling to 1 still leaves the bar locked.
    state.editable = has_document && lock < 1;
    std::optional<TransformControlsState> const transform
        = active != nullptr ? active->transform_controls_state() : std::nullopt;
    // Both transform states also need `editable`, so under a lock the bar shows no transform
    // session even if the canvas has one open.
    state.free_transform = state.editable && transform.has_value() && transform->free_transform_active;
    state.warp = state.editable && active != nullptr && active->warp_transform_active();
    state.dynamics_has_tip = brush_.dynamics_button != nullptr && !brush_.dynamics_button->bound_tip_id().isNull();
    {
        // Each control shown lays out every visible ancestor again at once,
        // the docks included; with the layouts held off, a tool switch costs
        // one layout pass instead of one per control.
        std::vector<std::pair<QLayout*, bool>> held;
        for (QWidget* level : {static_cast<QWidget*>(options_content_), static_cast<QWidget*>(options_bar_),
                 static_cast<QWidget*>(&window_)}) {
            if (QLayout* layout = level != nullptr ? level->layout() : nullptr) {
                // The earlier state is remembered so that a layout somebody else had disabled
                // stays disabled afterwards.
                held.emplace_back(layout, layout->isEnabled());
                layout->setEnabled(false);
            }
        }
        apply_options_bar_visibility(registry_, state, brush_.dynamics_button);
        for (auto const& [layout, enabled] : held) {
            // Has to happen before the geometry update further down, because a disabled layout
            // does not arrange its widgets.
            layout->setEnabled(enabled);
        }
    }
    bool const session = state.free_transform || state.warp;
    set_checked_quietly(transform_.warp_mode_button, state.warp);

    auto* editor = active != nullptr ? active->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) : nullptr;
    // A finished editor can still be found as a child of the canvas, so its property is checked
    // too. During a transform session the text buttons stay hidden.
    bool const editing_text
        = editor != nullptr && !session && !editor->property("velmor.textEditorFinished").toBool();
    for (QPushButton* button : {type_.apply_button, type_.cancel_button}) {
        if (button != nullptr) {
            button->setVisible(editing_text);
            button->setEnabled(editing_text);
        }
    }
    // state.warp is true only with a canvas, so `active` can be used here without another test.
    if (state.warp && transform_.warp_style_combo != nullptr && transform_.warp_bend_spin != nullptr) {
        // With signals blocked, showing the canvas's values is not taken for an edit by the user.
        // blockSignals returns the previous state, which is put back below.
        bool const combo_was = transform_.warp_style_combo->blockSignals(true);
        bool const spin_was = transform_.warp_bend_spin->blockSignals(true);
        QString const style = active->warp_style_preset();
        int const index = transform_.warp_style_combo->findData(style);
        // A style the combo does not list gives -1 and leaves the selection alone; setting -1
        // would clear it.
        if (index >= 0) {
            transform_.warp_style_combo->setCurrentIndex(index);
        }
        // A custom warp leaves the bend spin at its last value.
        if (style != QLatin1String("warpCustom")) {
            transform_.warp_bend_spin->setValue(active->warp_style_preset_value());
        }
        transform_.warp_style_combo->blockSignals(combo_was);
        transform_.warp_bend_spin->blockSignals(spin_was);
    }
    if (options_content_ != nullptr) {
        // The set of visible controls has changed, so the cached sizes are dropped and the toolbar
        // is told to ask for the new height.
        options_content_->layout()->invalidate();
        options_content_->updateGeometry();
    }
    sync_transform_controls_from_canvas();
    if (active != nullptr) {
        set_checked_quietly(transform_.auto_select_check, active->auto_select_layer());
        set_checked_quietly(transform_.show_transform_controls_check, active->show_transform_controls());
        set_checked_quietly(brush_.clone_aligned_check, active->clone_aligned());
        sync_select_and_fill_controls(select_, active);
    }
    if (services_.refresh_gradient_controls) {
        services_.refresh_gradient_controls();
    }
    // Without a canvas the buttons show New.
    update_selection_mode_buttons(active != nullptr ? active->selection_mode() : SelectionMode::New);
}

void ToolWorkbench::sync_transform_controls_from_canvas()
{
    sync_transform_controls(transform_, canvas());
}

void ToolWorkbench::apply_transform_controls_from_ui()
{
    // The opposite direction of sync_transform_controls_from_canvas: here the controls are the
    // source and the canvas is the target.
    apply_transform_controls(transform_, canvas());
}

void ToolWorkbench::sync_brush_controls_from_canvas()
{
    sync_brush_controls(brush_, canvas());
}

void ToolWorkbench::refresh_gradient_controls_from_canvas()
{
    sync_gradient_controls(brush_, canvas());
}

void ToolWorkbench::update_selection_mode_buttons(SelectionMode mode)
{
    // The qualified name picks the free function. Unqualified, the member of the same name would
    // hide it and the call would not compile.
    velmor::ui::update_selection_mode_buttons(selection_, mode);
}

void ToolWorkbench::retranslate_brush_preset_combo()
{
    QComboBox* combo = brush_.preset_combo;
    if (combo == nullptr) {
        return;
    }
    // Only the texts change; the preset ids stay in the item data, which is how each preset is
    // found again. Items whose id matches no preset keep their text. Signals are blocked so the
    // new texts do not look like a new choice.
    bool const was = combo->blockSignals(true);
    for (int index = 0; index < combo->count(); ++index) {
        if (BrushPreset const* preset = find_brush_preset(combo->itemData(index).toString())) {
            combo->setItemText(index, brush_preset_display_name(*preset));
        }
    }
    combo->blockSignals(was);
}

void ToolWorkbench::apply_selection_modes_to_canvas(CanvasWidget* target) const
{
    if (target == nullptr) {
        return;
    }
    // The memory's slots 0 to 5 belong to tools 1 to 6, Marquee to Quick Select in the palette
    // table: slot 0 sets tool 1, slot 5 sets tool 6. A tool inserted among these would shift the
    // pairing.
    for (int index = 0; index < 6; ++index) {
        target->set_selection_mode_for_tool(
            static_cast<CanvasTool>(index + 1), memory_.selection_mode_by_tool[static_cast<std::size_t>(index)]);
    }
}

void ToolWorkbench::apply_window_tool_state(CanvasWidget* target) const
{
    if (target == nullptr) {
        return;
    }
    // Gives a canvas what the window itself keeps: the tool memory, the current tool and the state
    // of the checkboxes, as far as those have been built.
    apply_tool_memory(memory_, target);
    target->set_tool(current_tool_);
    if (transform_.auto_select_check != nullptr) {
        target->set_auto_select_layer(transform_.auto_select_check->isChecked());
        // Setting it again would drop the Move tool's transform box.
        bool const show = transform_.show_transform_controls_check->isChecked();
        if (target->show_transform_controls() != show) {
            target->set_show_transform_controls(show);
        }
    }
    if (brush_.clone_aligned_check != nullptr) {
        target->set_clone_aligned(brush_.clone_aligned_check->isChecked());
    }
}

void ToolWorkbench::inherit_tool_state(CanvasWidget const* from, CanvasWidget* to) const
{
    // The inherited options go first and the window's state second, so where both set a value,
    // such as clone alignment, the window's checkbox decides.
    if (from != nullptr && to != nullptr) {
        inherit_tool_settings(*from, *to);
    }
    apply_window_tool_state(to);
}

// Brush slots ---------------------------------------------------------------

StoredBrushSettings& ToolWorkbench::active_stored_brush_settings()
{
    // Returned by reference because stash_active_brush_settings writes through it. The flag alone
    // decides which slot is meant, so it must not change between reading the canvas and storing.
    return eraser_settings_active_ ? eraser_settings_ : brush_settings_;
}

void ToolWorkbench::stash_active_brush_settings(CanvasWidget const* from)
{
    if (from != nullptr) {
        active_stored_brush_settings() = {from->brush_size(), from->brush_opacity(), from->brush_softness()};
    }
}

void ToolWorkbench::apply_active_brush_settings_to_canvas(CanvasWidget* active)
{
    if (active == nullptr) {
        return;
    }
    // The slot holds no tip, so the tip is applied separately, after size, opacity and softness.
    StoredBrushSettings const& slot = active_stored_brush_settings();
    active->set_brush_size(slot.size);
    active->set_brush_opacity(slot.opacity);
    active->set_brush_softness(slot.softness);
    apply_brush_tip_to_canvas(active);
}

void ToolWorkbench::set_eraser_brush_settings_active(bool active_eraser)
{
    // Without a change there is nothing to swap, and the settings are not written again.
    if (active_eraser == eraser_settings_active_) {
        return;
    }
    if (CanvasWidget* active = canvas()) {
        // The order matters: the old slot takes the canvas's values, then the flag flips, then the
        // new slot goes to the canvas. With the brush at 30 and the eraser at 80, choosing the
        // eraser stores 30 and shows 80. Flipping first would store 30 as the eraser's size.
        stash_active_brush_settings(active);
        eraser_settings_active_ = active_eraser;
        apply_active_brush_settings_to_canvas(active);
    } else {
        // With no canvas there are no values to store or apply; the slot is picked up when brush
        // settings are next applied.
        eraser_settings_active_ = active_eraser;
    }
    sync_brush_controls_from_canvas();
    // Runs after the swap, so the flag and the canvas's brush size belong to the same slot when
    // the eraser size is chosen for saving.
    save_tool_settings();
}

} // namespace velmor::ui
