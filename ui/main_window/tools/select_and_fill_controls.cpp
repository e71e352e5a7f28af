/*
 * Builds the option controls of the Quick Select, Magnetic Lasso, Magic Wand, shape and Fill tools
 * and carries values between them and the active canvas. Edits travel from a control through its
 * handler to the canvas that is active at that moment, and for the shape options also into the
 * shared ToolOptionsMemory. The other direction is sync_select_and_fill_controls, which sets
 * controls without waking those handlers. The brush-size actions close the circle: they change a
 * spin box and leave it to that box's handler to reach the canvas. In the build function the start
 * values are set before the handlers are connected, and that order matters.
 */
#include "ui/main_window/tools/select_and_fill_controls.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace velmor::ui {

namespace {

// Maps the style combo's row to a style: 1 gives FixedRatio, 2 gives FixedSize, and everything
// else gives Normal, including the -1 of a combo with no current row. The rows must therefore stay
// in the order in which the build function adds them.
MarqueeStyle style_for_index(int index)
{
    return index == 1 ? MarqueeStyle::FixedRatio : index == 2 ? MarqueeStyle::FixedSize : MarqueeStyle::Normal;
}

// A canvas setter taking an int, then the save and info refresh of the row.
template <typename Setter>
auto canvas_int_handler(OptionsBarHooks const& hooks, Setter setter, bool schedule, bool info)
{
    // The hooks are captured by copy because the handler outlives the call that made it. The
    // canvas is asked for on each change and not stored, so one handler serves whichever document
    // is active. With no canvas the handler stops before the save and the info refresh.
    return [hooks, setter, schedule, info](int value) {
        CanvasWidget* canvas = hooks.active_canvas();
        if (canvas == nullptr) {
            return;
        }
        setter(*canvas, value);
        // Spin boxes pass true here and check boxes false: a spin box can report many values in a
        // row while it is dragged or typed into, a check box reports one per click.
        if (schedule) {
            hooks.schedule_save();
        } else {
            hooks.save();
        }
        if (info) {
            hooks.document_info();
        }
    };
}

} // namespace

SelectAndFillControls build_select_and_fill_controls(
    OptionsBarBuilder const& builder, ToolOptionsMemory& memory, QSize document_size)
{
    SelectAndFillControls c;
    OptionsBarHooks const hooks = builder.hooks;
    CanvasWidget const* start = hooks.active_canvas();
    // Without a canvas the controls start at a fresh canvas's values.
    std::unique_ptr<CanvasWidget> const fresh = start != nullptr ? nullptr : std::make_unique<CanvasWidget>();
    // `fresh` lives only until this function returns, so `initial` may be read for start values
    // but must not be captured by a handler.
    CanvasWidget const& initial = start != nullptr ? *start : *fresh;
    std::vector<CanvasTool> const quick = {CanvasTool::QuickSelect};
    std::vector<CanvasTool> const lasso = {CanvasTool::MagneticLasso};
    std::vector<CanvasTool> const wand = {CanvasTool::MagicWand};
    std::vector<CanvasTool> const shapes = {CanvasTool::Rectangle, CanvasTool::Ellipse};
    std::vector<CanvasTool> const rectangle = {CanvasTool::Rectangle};
    std::vector<CanvasTool> const fill = {CanvasTool::Fill};

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Size:"), quick);
    // The limit of 512 appears again in brush_size_target; the two have to change together, or the
    // size keys stop short of the range or run against it.
    c.quick_select_size_spin = builder.add_spin("quickSelectSizeSpin", 1, 512, 46, {}, quick);
    // No handler of this function is connected yet, so setting the start value neither writes to
    // the canvas nor asks for a save. The same holds for each start value down to the connections.
    c.quick_select_size_spin->setValue(initial.quick_select_size());
    c.quick_select_size_slider = builder.add_paired_slider(c.quick_select_size_spin, "quickSelectSizeSlider", 150, quick);
    bind_tooltip(c.quick_select_size_slider, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Quick Select brush size — press [ or ]"));
    c.quick_select_sample_all_layers_check
        = builder.add_check(WindowTexts::tr("Sample All Layers"), "quickSelectSampleAllLayersCheck", quick);
    bind_tooltip(c.quick_select_sample_all_layers_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Sample the merged document instead of the active layer"));
    c.quick_select_sample_all_layers_check->setChecked(initial.quick_select_sample_all_layers());
    c.quick_select_enhance_edge_check
        = builder.add_check(WindowTexts::tr("Enhance Edge"), "quickSelectEnhanceEdgeCheck", quick);
    bind_tooltip(c.quick_select_enhance_edge_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Smooth the selection boundary after each stroke"));
    c.quick_select_enhance_edge_check->setChecked(initial.quick_select_enhance_edge());

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Width:"), lasso);
    // The limit of 256 is repeated in brush_size_target for the bracket keys.
    c.magnetic_lasso_width_spin = builder.add_spin("magneticLassoWidthSpin", 1, 256, 64, QStringLiteral(" px"), lasso);
    c.magnetic_lasso_width_spin->setValue(initial.magnetic_lasso_width());
    bind_tooltip(c.magnetic_lasso_width_spin,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Edge search width in document pixels — press [ or ]"));
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Contrast:"), lasso);
    c.magnetic_lasso_contrast_spin = builder.add_spin("magneticLassoContrastSpin", 1, 100, 56, QStringLiteral("%"), lasso);
    c.magnetic_lasso_contrast_spin->setValue(initial.magnetic_lasso_edge_contrast());
    bind_tooltip(c.magnetic_lasso_contrast_spin,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Minimum edge contrast the trace snaps to"));
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Frequency:"), lasso);
    // Unlike the width and contrast, the frequency may be 0.
    c.magnetic_lasso_frequency_spin = builder.add_spin("magneticLassoFrequencySpin", 0, 100, 46, {}, lasso);
    c.magnetic_lasso_frequency_spin->setValue(initial.magnetic_lasso_frequency());
    bind_tooltip(c.magnetic_lasso_frequency_spin,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "How often anchor points are placed while tracing"));

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Tol:"), wand);
    c.wand_tolerance_spin = builder.add_spin("wandToleranceSpin", 0, 255, 46, {}, wand);
    c.wand_tolerance_spin->setValue(initial.wand_tolerance());
    c.wand_contiguous_check = builder.add_check(WindowTexts::tr("Contiguous"), "wandContiguousCheck", wand);
    bind_tooltip(c.wand_contiguous_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Limit Magic Wand selection to connected pixels"));
    c.wand_contiguous_check->setChecked(initial.wand_contiguous());
    c.wand_sample_all_layers_check
        = builder.add_check(WindowTexts::tr("Sample All Layers"), "wandSampleAllLayersCheck", wand);
    bind_tooltip(c.wand_sample_all_layers_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Sample the merged document instead of the active layer"));
    c.wand_sample_all_layers_check->setChecked(initial.wand_sample_all_layers());

    c.shape_fill_check = builder.add_check(WindowTexts::tr("Fill"), "shapeFillCheck", shapes);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Radius:"), rectangle);
    // The radius is offered for the rectangle alone, while the fill, style and size controls
    // around it are shared with the ellipse.
    c.shape_corner_radius_spin = builder.add_spin("shapeCornerRadiusSpin", 0, 512, 64, QStringLiteral(" px"), rectangle);
    bind_tooltip(c.shape_corner_radius_spin,
        QT_TRANSLATE_NOOP(
            "velmor::ui::MainWindow", "Rounded-corner radius for the rectangle tool (0 = sharp corners)"));
    c.shape_corner_radius_spin->setValue(initial.shape_corner_radius());
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Style:"), shapes);
    c.shape_style_combo = new QComboBox(builder.content);
    c.shape_style_combo->setObjectName(QStringLiteral("shapeStyleCombo"));
    // The row order is what style_for_index decodes. These texts are looked up in the "QObject"
    // context, not in the main window's, and the retranslation callback below has to use the same
    // context and order.
    c.shape_style_combo->addItems({QCoreApplication::translate("QObject", "Normal"),
        QCoreApplication::translate("QObject", "Fixed Ratio"), QCoreApplication::translate("QObject", "Fixed Size")});
    c.shape_style_combo->setFixedWidth(92);
    keep_wide_enough_for_choices(c.shape_style_combo);
    builder.add(c.shape_style_combo, shapes);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Width:"), shapes);
    c.shape_fixed_width_spin = builder.add_spin("shapeFixedWidthSpin", 1, 30000, 78, QStringLiteral(" px"), shapes);
    // A spin box pulls a value into its range, so an unset QSize, which is -1 by -1, starts both
    // boxes at 1, and a document 40000 wide starts the width at 30000.
    c.shape_fixed_width_spin->setValue(document_size.width());
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Height:"), shapes);
    c.shape_fixed_height_spin = builder.add_spin("shapeFixedHeightSpin", 1, 30000, 78, QStringLiteral(" px"), shapes);
    c.shape_fixed_height_spin->setValue(document_size.height());
    // The retranslation callback may be run after the combo has been destroyed. The QPointer turns
    // null then, where a plain pointer would dangle.
    QPointer<QComboBox> guarded_style = c.shape_style_combo;
    hooks.retranslation([guarded_style] {
        if (guarded_style && guarded_style->count() > 2) {
            // Only the texts change, not the chosen row, so listeners are kept from hearing of it.
            // The earlier blocking state is put back instead of plain false, so a block set by a
            // caller stays in force.
            bool const was = guarded_style->blockSignals(true);
            guarded_style->setItemText(0, QCoreApplication::translate("QObject", "Normal"));
            guarded_style->setItemText(1, QCoreApplication::translate("QObject", "Fixed Ratio"));
            guarded_style->setItemText(2, QCoreApplication::translate("QObject", "Fixed Size"));
            guarded_style->blockSignals(was);
        }
    });

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opacity:"), fill);
    c.fill_opacity_spin = builder.add_spin("fillOpacitySpin", 1, 100, 52, QStringLiteral("%"), fill);
    c.fill_opacity_spin->setValue(initial.fill_opacity());
    c.fill_opacity_slider = builder.add_paired_slider(c.fill_opacity_spin, "fillOpacitySlider", 120, fill);
    bind_tooltip(c.fill_opacity_slider,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Fill opacity for the Fill tool and Fill shortcut"));
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Soft:"), fill);
    c.fill_softness_spin = builder.add_spin("fillSoftnessSpin", 0, 100, 52, QStringLiteral("%"), fill);
    c.fill_softness_spin->setValue(initial.fill_softness());
    c.fill_softness_slider = builder.add_paired_slider(c.fill_softness_spin, "fillSoftnessSlider", 110, fill);
    bind_tooltip(c.fill_softness_slider,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Soft edge feather for the Fill tool and Fill shortcut"));

    // The bar's content widget is the context of the connections below, so Qt drops them when it
    // is destroyed and no handler runs after that.
    QObject* const owner = builder.content;
    // The size is set before the cursor is refreshed, so the refresh meets the new value.
    QObject::connect(c.quick_select_size_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) {
            canvas.set_quick_select_size(v);
            canvas.refresh_tool_cursor();
        }, true, true));
    // The toggled signal's bool arrives in the handler's int parameter as 0 or 1, which the setter
    // call turns back with v != 0. That lets check boxes and spin boxes share canvas_int_handler.
    QObject::connect(c.quick_select_sample_all_layers_check, &QCheckBox::toggled, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_quick_select_sample_all_layers(v != 0); }, false, true));
    QObject::connect(c.quick_select_enhance_edge_check, &QCheckBox::toggled, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_quick_select_enhance_edge(v != 0); }, false, true));
    QObject::connect(c.magnetic_lasso_width_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_magnetic_lasso_width(v); }, true, true));
    QObject::connect(c.magnetic_lasso_contrast_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_magnetic_lasso_edge_contrast(v); }, true, true));
    QObject::connect(c.magnetic_lasso_frequency_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_magnetic_lasso_frequency(v); }, true, true));
    QObject::connect(c.wand_tolerance_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_wand_tolerance(v); }, true, true));
    QObject::connect(c.wand_contiguous_check, &QCheckBox::toggled, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_wand_contiguous(v != 0); }, false, true));
    QObject::connect(c.wand_sample_all_layers_check, &QCheckBox::toggled, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_wand_sample_all_layers(v != 0); }, false, true));
    // The memory is written first and without regard to a canvas, so a choice made with no
    // document open is kept. canvas_int_handler would drop it, which is why the shape options have
    // handlers of their own.
    QObject::connect(c.shape_fill_check, &QCheckBox::toggled, owner, [hooks, &memory](bool on) {
        memory.shape_fill_enabled = on;
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_fill_shapes(on);
        }
    });
    // The radius is remembered even with no canvas, but a save is scheduled only when there is
    // one.
    QObject::connect(c.shape_corner_radius_spin, &QSpinBox::valueChanged, owner, [hooks, &memory](int value) {
        memory.shape_corner_radius = value;
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_shape_corner_radius(value);
            hooks.schedule_save();
        }
    });
    // One handler serves the combo and both size boxes. It takes no argument and reads all three
    // controls on any change, so style and size reach the memory and the canvas as a matching set.
    // Row 1 with 4 and 3 in the boxes gives FixedRatio with 4 by 3. The widget pointers are copied
    // one by one because `c` is a local that ends with the function.
    auto shape_style = [hooks, &memory, combo = c.shape_style_combo, width = c.shape_fixed_width_spin,
                           height = c.shape_fixed_height_spin] {
        memory.shape_drag_style = style_for_index(combo->currentIndex());
        memory.shape_fixed_width = width->value();
        memory.shape_fixed_height = height->value();
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_shape_style(memory.shape_drag_style);
            // The size is passed on in every style, Normal included, so it is already in place
            // when the user switches to a fixed one.
            canvas->set_shape_fixed_size(memory.shape_fixed_width, memory.shape_fixed_height);
        }
    };
    QObject::connect(c.shape_style_combo, &QComboBox::currentIndexChanged, owner, shape_style);
    QObject::connect(c.shape_fixed_width_spin, &QSpinBox::valueChanged, owner, shape_style);
    QObject::connect(c.shape_fixed_height_spin, &QSpinBox::valueChanged, owner, shape_style);
    // The last argument is false for the two fill values: they are saved like the other spin boxes
    // but ask for no document info refresh.
    QObject::connect(c.fill_opacity_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_fill_opacity(v); }, true, false));
    QObject::connect(c.fill_softness_spin, &QSpinBox::valueChanged, owner,
        canvas_int_handler(hooks, [](CanvasWidget& canvas, int v) { canvas.set_fill_softness(v); }, true, false));
    return c;
}

// Without a canvas the controls keep what they show. With one, the quiet setters matter: a normal
// setValue would run the handlers from the build function, which would write the value straight
// back to the canvas and schedule a save.
void sync_select_and_fill_controls(SelectAndFillControls const& c, CanvasWidget const* canvas)
{
    if (canvas == nullptr) {
        return;
    }
    set_checked_quietly(c.wand_contiguous_check, canvas->wand_contiguous());
    set_checked_quietly(c.wand_sample_all_layers_check, canvas->wand_sample_all_layers());
    set_checked_quietly(c.quick_select_sample_all_layers_check, canvas->quick_select_sample_all_layers());
    set_checked_quietly(c.quick_select_enhance_edge_check, canvas->quick_select_enhance_edge());
    set_value_quietly(c.quick_select_size_spin, canvas->quick_select_size());
    // The slider is set by hand next to its spin box, because with signals blocked neither of the
    // pair can pass its value to the other.
    set_value_quietly(c.quick_select_size_slider, canvas->quick_select_size());
    set_value_quietly(c.magnetic_lasso_width_spin, canvas->magnetic_lasso_width());
    set_value_quietly(c.magnetic_lasso_contrast_spin, canvas->magnetic_lasso_edge_contrast());
    set_value_quietly(c.magnetic_lasso_frequency_spin, canvas->magnetic_lasso_frequency());
}

// Picks the spin box the size keys act on. The brush size serves as the default for the remaining
// tools, including ones without a brush, and its pointer is passed on unchecked since
// step_brush_size ignores a null target.
BrushSizeTarget brush_size_target(CanvasTool tool, SelectAndFillControls const& controls, QSpinBox* brush_size_spin)
{
    if (tool == CanvasTool::QuickSelect) {
        return {controls.quick_select_size_spin, 512};
    }
    if (tool == CanvasTool::MagneticLasso) {
        return {controls.magnetic_lasso_width_spin, 256};
    }
    return {brush_size_spin, 1024};
}

// Moves the target by a step derived from its present value and keeps the result between 1 and the
// target's maximum. If the step at 510 is 5, growing gives 515, which is cut to 512. At 1,
// shrinking stays at 1; the spin box then sees no change and emits nothing, so no save follows.
void step_brush_size(BrushSizeTarget const& target, int direction, bool large)
{
    if (target.spin == nullptr) {
        return;
    }
    int const value = target.spin->value();
    int const step = proportional_brush_step(value, direction, large);
    // Only a negative direction shrinks; 0 counts as growing. std::clamp needs a maximum of at
    // least 1.
    target.spin->setValue(std::clamp(direction < 0 ? value - step : value + step, 1, target.maximum));
}

// Creates the actions in the order of the table, and the returned array has that order too:
// smaller, larger, much smaller, much larger. The window is the parent and deletes them, so the
// caller gets pointers it must not delete.
std::array<QAction*, 4> add_brush_size_actions(QWidget& window, BrushSizeActionHooks const& hooks)
{
    struct Row {
        // The untranslated source text. It is translated once for the constructor and handed to
        // bind_action_text as it is.
        char const* text;
        char const* name;
        // The identifier given to register_hotkey; `name` is the Qt object name and plays no part
        // there.
        char const* id;
        char const* key;
        // -1 shrinks and 1 grows, as step_brush_size reads it.
        int direction;
        bool large;
    };
    static constexpr Row rows[] = {
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush Smaller"), "brushSmallerAction", "brush.smaller", "[", -1, false},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush Larger"), "brushLargerAction", "brush.larger", "]", 1, false},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush Much Smaller"), "brushMuchSmallerAction", "brush.much_smaller",
            "Shift+[", -1, true},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Brush Much Larger"), "brushMuchLargerAction", "brush.much_larger",
            "Shift+]", 1, true},
    };
    std::array<QAction*, 4> actions{};
    // The count is written out, so a new row in the table also needs this bound and the array size
    // in the return type changed.
    for (std::size_t i = 0; i < 4; ++i) {
        Row const& row = rows[i];
        auto* action = new QAction(WindowTexts::tr(row.text), &window);
        action->setObjectName(QLatin1String(row.name));
        bind_action_text(action, row.text);
        // Portable text reads "Shift+[" the same way in each interface language; native text would
        // depend on the translation of the key names.
        QKeySequence const key(QLatin1String(row.key), QKeySequence::PortableText);
        // With a hotkey hook the key goes to the hook and no shortcut is set here. Only without
        // one does the action receive its key directly.
        if (hooks.register_hotkey) {
            hooks.register_hotkey(action, QLatin1String(row.id), key, QStringLiteral("brush"));
        } else {
            action->setShortcut(key);
        }
        // A parent alone does not make a shortcut work: Qt matches it only once the action has
        // been added to a widget.
        window.addAction(action);
        if (hooks.register_document_action) {
            hooks.register_document_action(action);
        }
        // Direction, size flag and callback are copied into the handler, since `hooks` belongs to
        // the caller and may be gone when the key is pressed. An empty `step` makes the action do
        // nothing.
        QObject::connect(action, &QAction::triggered, &window, [step = hooks.step, direction = row.direction, large = row.large] {
            if (step) {
                step(direction, large);
            }
        });
        actions[i] = action;
    }
    return actions;
}

} // namespace velmor::ui
