/*
 * Builds the options bar controls for the painting, gradient and clone tools and keeps them in
 * step with the active canvas. User changes travel from a control through its handler to whichever
 * canvas is active at that moment, and then to the save and info hooks. The two sync functions
 * carry values the other way, quietly, so that showing a canvas's settings does not write them
 * back. Starting values are set before the handlers are connected, for the same reason.
 */
#include "ui/main_window/tools/brush_controls.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_dynamics_button.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/libraries/brushes/brush_tip_picker.h"
#include "ui/main_window/tools/gradient_stops_dialog.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace velmor::ui {

// Writes the preset straight to the canvas. Build-up has no control among those made below, so
// this call is what carries it over.
void apply_brush_preset(CanvasWidget& canvas, BrushPreset const& preset)
{
    canvas.set_brush_build_up(preset.build_up);
    canvas.set_brush_size(preset.size);
    canvas.set_brush_opacity(preset.opacity);
    canvas.set_brush_softness(preset.softness);
}

// Creates the controls, connects them and returns pointers to them; the widgets created here
// directly have the builder's content as parent. The content is also the context object of the
// connections, so they end when it is destroyed.
BrushControls build_brush_controls(
    OptionsBarBuilder const& builder, BrushTipHooks const& tips, GradientHooks const& gradients)
{
    BrushControls controls;
    // Copied because the handlers capture the hooks by value and run long after this function has
    // returned.
    OptionsBarHooks const hooks = builder.hooks;
    // There may be no canvas yet. The controls then start from fixed values: size 12, opacity 100
    // and softness 20.
    CanvasWidget const* start = hooks.active_canvas();
    std::vector<CanvasTool> const painting = painting_tools();
    std::vector<CanvasTool> const preset_tools
        = {CanvasTool::Brush, CanvasTool::CloneStamp, CanvasTool::Smudge, CanvasTool::Eraser};
    std::vector<CanvasTool> const gradient = {CanvasTool::Gradient};

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Preset:"), preset_tools);
    auto* presets = new QComboBox(builder.content);
    presets->setObjectName(QStringLiteral("brushPresetCombo"));
    presets->setMinimumWidth(132);
    for (BrushPreset const& preset : builtin_brush_presets()) {
        presets->addItem(brush_preset_display_name(preset), preset.id);
    }
    // findData gives -1 if the startup preset is not in the list, and the combo then keeps its own
    // selection. The handler is connected further down, so this selection does not apply the
    // preset to the canvas.
    int const startup = presets->findData(QString::fromLatin1(default_startup_brush_preset_id()));
    if (startup >= 0) {
        presets->setCurrentIndex(startup);
    }
    builder.add(presets, preset_tools);
    controls.preset_combo = presets;

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Size:"), painting);
    controls.size_spin = builder.add_spin("brushSizeSpin", 1, 1024, 58, {}, painting);
    controls.size_spin->setValue(start != nullptr ? start->brush_size() : 12);
    controls.size_slider = builder.add_paired_slider(controls.size_spin, "brushSizeSlider", 150, painting);
    bind_tooltip(controls.size_slider,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush size — press [ or ], or Alt+Right-drag on the canvas"));
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opacity:"), painting);
    controls.opacity_spin = builder.add_spin("brushOpacitySpin", 1, 100, 52, QStringLiteral("%"), painting);
    controls.opacity_spin->setValue(start != nullptr ? start->brush_opacity() : 100);
    controls.opacity_slider = builder.add_paired_slider(controls.opacity_spin, "brushOpacitySlider", 120, painting);
    bind_tooltip(controls.opacity_slider,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush opacity — press number keys (5 = 50%, 0 = 100%)"));
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Soft:"), painting);
    controls.softness_spin = builder.add_spin("brushSoftnessSpin", 0, 100, 52, QStringLiteral("%"), painting);
    controls.softness_spin->setValue(start != nullptr ? start->brush_softness() : 20);
    controls.softness_slider = builder.add_paired_slider(controls.softness_spin, "brushSoftnessSlider", 110, painting);
    bind_tooltip(controls.softness_slider,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush edge softness — Alt+Right-drag up or down on the canvas"));

    // Makes one handler for any integer brush setting from a pointer to the setter. The canvas is
    // looked up on each change, so the controls follow a switch of document, and with no canvas
    // the change is dropped. Saving is scheduled rather than done at once because a dragged slider
    // sends many values in a row.
    auto brush_value = [hooks](void (CanvasWidget::*setter)(int)) {
        return [hooks, setter](int value) {
            if (CanvasWidget* canvas = hooks.active_canvas()) {
                (canvas->*setter)(value);
                hooks.schedule_save();
                hooks.document_info();
            }
        };
    };
    // Only the spin boxes get a canvas handler here. The sliders were created as their pairs and
    // have none of their own in this function.
    QObject::connect(controls.size_spin, &QSpinBox::valueChanged, builder.content, brush_value(&CanvasWidget::set_brush_size));
    QObject::connect(
        controls.opacity_spin, &QSpinBox::valueChanged, builder.content, brush_value(&CanvasWidget::set_brush_opacity));
    QObject::connect(
        controls.softness_spin, &QSpinBox::valueChanged, builder.content, brush_value(&CanvasWidget::set_brush_softness));
    // Controls is captured by value, so this copy holds only the pointers set so far. The spin
    // boxes must exist before this line, while the tip picker and gradient fields are not yet
    // filled in it. An index of -1 means that nothing is selected.
    QObject::connect(presets, &QComboBox::currentIndexChanged, builder.content, [hooks, presets, controls](int index) {
        CanvasWidget* canvas = hooks.active_canvas();
        if (canvas == nullptr || index < 0) {
            return;
        }
        BrushPreset const* preset = find_brush_preset(presets->itemData(index).toString());
        if (preset == nullptr) {
            return;
        }
        // The canvas is set directly as well as through the spin boxes, because a spin box emits
        // nothing when its value stays the same. If the box already shows 12 and the preset's size
        // is 12, only this call is sure to set the canvas.
        apply_brush_preset(*canvas, *preset);
        // Not blocked: the spins' own handlers run and the sliders follow.
        controls.size_spin->setValue(preset->size);
        controls.opacity_spin->setValue(preset->opacity);
        controls.softness_spin->setValue(preset->softness);
        // Picking a preset is a single change, so it is saved at once, in addition to the saves
        // the spin box handlers schedule.
        hooks.save();
        hooks.document_info();
        hooks.status(WindowTexts::tr("Brush preset: %1").arg(brush_preset_display_name(*preset)));
    });

    // Without a tip library no picker is created, and code that uses the returned tip_picker has
    // to allow for that.
    if (tips.library != nullptr) {
        builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Tip:"), {CanvasTool::Brush, CanvasTool::Eraser});
        auto* picker = new BrushTipPicker(*tips.library, builder.content);
        picker->set_current_tip_id(tips.active_tip_id ? tips.active_tip_id() : QString());
        builder.add(picker, {CanvasTool::Brush, CanvasTool::Eraser});
        controls.tip_picker = picker;
        // Wraps an optional hook so that an empty one is ignored; calling an empty std::function
        // would throw. The hook is copied when the wrapper is made, so one assigned to the
        // caller's struct later is not seen.
        auto forward = [](std::function<void()> const& hook) {
            return [hook] {
                if (hook) {
                    hook();
                }
            };
        };
        QObject::connect(picker, &BrushTipPicker::tip_selected, builder.content, [tips](QString const& id) {
            if (tips.tip_selected) {
                tips.tip_selected(id);
            }
        });
        QObject::connect(picker, &BrushTipPicker::import_requested, builder.content, forward(tips.import_requested));
        QObject::connect(picker, &BrushTipPicker::define_requested, builder.content, forward(tips.define_requested));
        QObject::connect(picker, &BrushTipPicker::manage_requested, builder.content, forward(tips.manage_requested));
        QObject::connect(tips.library, &BrushTipLibrary::changed, builder.content, forward(tips.library_changed));
        // The retranslation callback is given no context object that would end it with the picker,
        // so it checks a guarded pointer itself.
        QPointer<BrushTipPicker> guarded = picker;
        hooks.retranslation([guarded] {
            if (guarded) {
                guarded->refresh();
            }
        });
    }
    // Created whether or not there is a tip library, and shown for the brush only, while the
    // picker also serves the eraser.
    auto* dynamics = new BrushDynamicsButton(builder.content);
    if (tips.bind_dynamics_button) {
        tips.bind_dynamics_button(dynamics);
    }
    builder.add(dynamics, {CanvasTool::Brush});
    controls.dynamics_button = dynamics;
    QObject::connect(dynamics, &BrushDynamicsButton::dynamics_edited, builder.content,
        [tips](QString const& id, BrushDynamics const& values, double angle, double roundness) {
            if (tips.dynamics_edited) {
                tips.dynamics_edited(id, values, angle, roundness);
            }
        });
    QPointer<BrushDynamicsButton> guarded_dynamics = dynamics;
    hooks.retranslation([guarded_dynamics] {
        if (guarded_dynamics) {
            guarded_dynamics->retranslate();
        }
    });

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Method:"), gradient);
    auto* method = new QComboBox(builder.content);
    method->setObjectName(QStringLiteral("gradientMethodCombo"));
    // The item data must match the numeric values of GradientMethod, because
    // sync_gradient_controls finds the entry by casting the canvas's method to int. The handler
    // below reads 1 as radial and anything else as linear.
    method->addItem(WindowTexts::tr("Linear"), 0);
    method->addItem(WindowTexts::tr("Radial"), 1);
    method->setFixedWidth(86);
    builder.add(method, gradient);
    controls.gradient_method_combo = method;
    QPointer<QComboBox> guarded_method = method;
    hooks.retranslation([guarded_method] {
        if (guarded_method && guarded_method->count() > 1) {
            // Signals are blocked so that renaming the items cannot reach the handlers. The former
            // state is restored instead of plain false, so a block set by a caller stays in force.
            bool const was = guarded_method->blockSignals(true);
            guarded_method->setItemText(0, WindowTexts::tr("Linear"));
            guarded_method->setItemText(1, WindowTexts::tr("Radial"));
            guarded_method->blockSignals(was);
        }
    });
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opacity:"), gradient);
    controls.gradient_opacity_spin = builder.add_spin("gradientOpacitySpin", 0, 100, 52, QStringLiteral("%"), gradient);
    controls.gradient_opacity_spin->setValue(start != nullptr ? start->gradient_opacity() : 100);
    controls.gradient_opacity_slider
        = builder.add_paired_slider(controls.gradient_opacity_spin, "gradientOpacitySlider", 110, gradient);
    bind_tooltip(controls.gradient_opacity_slider, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Gradient opacity"));
    controls.gradient_reverse_check = builder.add_check(WindowTexts::tr("Reverse"), "gradientReverseCheck", gradient);
    controls.gradient_reverse_check->setChecked(start != nullptr && start->gradient_reverse());
    controls.gradient_preview_button = new QPushButton(builder.content);
    controls.gradient_preview_button->setObjectName(QStringLiteral("gradientPreviewButton"));
    bind_tooltip(controls.gradient_preview_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Gradient preview"));
    builder.add(controls.gradient_preview_button, gradient);
    controls.gradient_edit_stops_button = new QPushButton(WindowTexts::tr("Edit Stops..."), builder.content);
    controls.gradient_edit_stops_button->setObjectName(QStringLiteral("gradientEditStopsButton"));
    builder.add(controls.gradient_edit_stops_button, gradient);
    if (gradients.refresh_gradient_controls) {
        gradients.refresh_gradient_controls();
    }

    auto refresh_gradient = gradients.refresh_gradient_controls;
    // Unlike opacity and reverse, the method does not refresh the gradient preview: the button's
    // style is built from the stops, the opacity and the direction alone.
    QObject::connect(method, &QComboBox::currentIndexChanged, builder.content, [hooks, method](int index) {
        CanvasWidget* canvas = hooks.active_canvas();
        if (canvas == nullptr || index < 0) {
            return;
        }
        canvas->set_gradient_method(
            method->itemData(index).toInt() == 1 ? GradientMethod::radial : GradientMethod::linear);
        hooks.save();
        hooks.document_info();
    });
    // The canvas is set before the refresh, so the preview is drawn with the new opacity. As with
    // the brush values, a drag only schedules the save.
    QObject::connect(controls.gradient_opacity_spin, &QSpinBox::valueChanged, builder.content, [hooks, refresh_gradient](int value) {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_gradient_opacity(value);
            if (refresh_gradient) {
                refresh_gradient();
            }
            hooks.schedule_save();
            hooks.document_info();
        }
    });
    // A toggle is one finished change, so it is saved at once instead of being scheduled.
    QObject::connect(controls.gradient_reverse_check, &QCheckBox::toggled, builder.content, [hooks, refresh_gradient](bool on) {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_gradient_reverse(on);
            if (refresh_gradient) {
                refresh_gradient();
            }
            hooks.save();
            hooks.document_info();
        }
    });
    // The preview button and the Edit Stops button share this handler, and both do nothing if no
    // edit hook was given.
    auto edit_stops = [edit = gradients.edit_gradient_stops] {
        if (edit) {
            edit();
        }
    };
    QObject::connect(controls.gradient_preview_button, &QPushButton::clicked, builder.content, edit_stops);
    QObject::connect(controls.gradient_edit_stops_button, &QPushButton::clicked, builder.content, edit_stops);

    controls.clone_aligned_check
        = builder.add_check(WindowTexts::tr("Aligned"), "cloneAlignedCheck", {CanvasTool::CloneStamp});
    bind_tooltip(controls.clone_aligned_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Keep clone source offset aligned across strokes"));
    // Aligned starts on when there is no canvas, whereas Reverse above starts off. It is set
    // before the handler is connected, so the starting value causes no save.
    controls.clone_aligned_check->setChecked(start == nullptr || start->clone_aligned());
    QObject::connect(controls.clone_aligned_check, &QCheckBox::toggled, builder.content, [hooks](bool on) {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_clone_aligned(on);
            hooks.save();
        }
    });
    return controls;
}

// Shows the canvas's brush values without running the handlers, which would write them back and
// schedule a save. Spin box and slider are each set, since a quiet change to one does not reach
// the other. The preset combo is left alone and keeps its last choice. Without a canvas the old
// values stay.
void sync_brush_controls(BrushControls const& controls, CanvasWidget const* canvas)
{
    if (canvas == nullptr) {
        return;
    }
    set_value_quietly(controls.size_spin, canvas->brush_size());
    set_value_quietly(controls.size_slider, canvas->brush_size());
    set_value_quietly(controls.opacity_spin, canvas->brush_opacity());
    set_value_quietly(controls.opacity_slider, canvas->brush_opacity());
    set_value_quietly(controls.softness_spin, canvas->brush_softness());
    set_value_quietly(controls.softness_slider, canvas->brush_softness());
}

// Does the same for the gradient controls. The quiet setters also bypass the handlers that refresh
// the preview, so the button has to be restyled here.
void sync_gradient_controls(BrushControls const& controls, CanvasWidget const* canvas)
{
    if (canvas == nullptr) {
        return;
    }
    if (QComboBox* method = controls.gradient_method_combo) {
        // A method that is not in the list gives -1, and max(-1, 0) turns that into 0, the Linear
        // entry, so the combo is never left blank.
        int const index = method->findData(static_cast<int>(canvas->gradient_method()));
        bool const was = method->blockSignals(true);
        method->setCurrentIndex(std::max(index, 0));
        method->blockSignals(was);
    }
    set_value_quietly(controls.gradient_opacity_spin, canvas->gradient_opacity());
    set_value_quietly(controls.gradient_opacity_slider, canvas->gradient_opacity());
    set_checked_quietly(controls.gradient_reverse_check, canvas->gradient_reverse());
    // The preview shows the gradient the tool will draw: the custom stops, or
    // the foreground and background colours when none are set.
    if (controls.gradient_preview_button != nullptr) {
        // The style is taken from the canvas rather than from the controls, with the opacity and
        // direction just shown, so button and controls agree.
        controls.gradient_preview_button->setStyleSheet(gradient_preview_button_style(
            canvas->effective_gradient_stops(), canvas->gradient_opacity(), canvas->gradient_reverse()));
    }
}

} // namespace velmor::ui
