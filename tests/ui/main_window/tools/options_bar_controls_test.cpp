/*
 * Builds the brush, select and fill controls into an off-screen options bar, drives them by object
 * name and checks what reaches the canvas, the tool memory and the save hooks. An edit travels
 * from widget to handler to canvas, and the handler then saves at once, schedules a save or does
 * neither. The hooks look up the canvas on demand, so a test can take it away halfway. The
 * opposite path, from canvas to widgets, runs through the sync functions and must not trigger a
 * save.
 */
#include "ui/main_window/tools/brush_controls.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/select_and_fill_controls.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_dynamics_button.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One options bar over one canvas, with the window's hooks counted.
struct Bar {
    std::unique_ptr<CanvasWidget> canvas = std::make_unique<CanvasWidget>();
    std::unique_ptr<OptionsFlowContainer> content = std::make_unique<OptionsFlowContainer>();
    OptionsBarRegistry registry;
    ToolOptionsMemory memory;
    int saves = 0;
    int scheduled = 0;
    int infos = 0;
    QString status;
    bool has_canvas = true;
    BrushControls brush;
    SelectAndFillControls select;

    // The hooks capture this, so a Bar has to stay where it was constructed; copying or moving it
    // would leave them pointing at the old object.
    Bar()
    {
        // The layout is created on the content widget, which owns it from then on, so nothing here
        // deletes it.
        auto* layout = new FlowLayout(content.get());
        OptionsBarBuilder builder{content.get(), layout, &registry, {}};
        // Evaluated on each call, so changing has_canvas after construction takes effect with the
        // next edit.
        builder.hooks.canvas = [this] { return has_canvas ? canvas.get() : nullptr; };
        builder.hooks.save_tool_settings = [this] { ++saves; };
        builder.hooks.schedule_save_tool_settings = [this] { ++scheduled; };
        builder.hooks.refresh_document_info = [this] { ++infos; };
        builder.hooks.show_status = [this](QString const& text) { status = text; };
        brush = build_brush_controls(builder, {}, {});
        // The size is the starting fixed size for shapes: choosing the FixedSize style without
        // touching the width and height fields gives 1024 x 768.
        select = build_select_and_fill_controls(builder, memory, QSize(1024, 768));
    }
    // A name that matches nothing is recorded as a failure under that name, and the result is then
    // null.
    template <typename T>
    T* find(char const* name) const
    {
        T* found = content->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void show_tool(CanvasTool tool, bool free_transform = false)
    {
        // The second flag decides whether the tool's controls are enabled, not whether they show;
        // the last test passes false there and finds them visible but locked.
        apply_options_bar_visibility(registry, {tool, true, free_transform, false, false}, brush.dynamics_button);
    }
};

TEST(BrushControls, APresetSetsTheThreeValuesEverywhereAndSavesAtOnce)
{
    velmor::test::test_application();
    Bar bar;
    auto* presets = bar.find<QComboBox>("brushPresetCombo");
    ASSERT_EQ(presets->count(), 6);
    EXPECT_EQ(presets->currentData().toString(), "round");
    EXPECT_EQ(bar.saves, 0); // the start-up selection came before the handler
    // One choice moves size, opacity and softness together, yet saves is 1 afterwards: the preset
    // saves as a unit, not once for each value.
    presets->setCurrentIndex(presets->findData("ink"));
    EXPECT_EQ(bar.canvas->brush_size(), 12);
    EXPECT_EQ(bar.canvas->brush_opacity(), 92);
    EXPECT_EQ(bar.canvas->brush_softness(), 20);
    EXPECT_EQ(bar.find<QSlider>("brushOpacitySlider")->value(), 92);
    EXPECT_EQ(bar.find<QSpinBox>("brushSoftnessSpin")->value(), 20);
    EXPECT_EQ(bar.saves, 1);
    EXPECT_EQ(bar.status, "Brush preset: Ink");

    bar.find<QSlider>("brushSizeSlider")->setValue(300);
    EXPECT_EQ(bar.find<QSpinBox>("brushSizeSpin")->value(), 300);
    EXPECT_EQ(bar.canvas->brush_size(), 300);
    // Out-of-range input is clamped, not refused: 2000 reaches the canvas as 1024, and the brush
    // opacity of 0 below as 1.
    bar.find<QSpinBox>("brushSizeSpin")->setValue(2000);
    EXPECT_EQ(bar.canvas->brush_size(), 1024);
    bar.find<QSpinBox>("brushOpacitySpin")->setValue(0);
    EXPECT_EQ(bar.canvas->brush_opacity(), 1);
    // Unlike the brush opacity, whose lowest value is 1, the gradient opacity accepts a real 0.
    bar.find<QSpinBox>("gradientOpacitySpin")->setValue(0);
    EXPECT_EQ(bar.canvas->gradient_opacity(), 0);
    EXPECT_EQ(presets->currentData().toString(), "ink"); // editing a value keeps the preset shown
    // Four edits were made since the preset: two sizes and two opacities. The check is a lower
    // bound, so an edit may schedule more than one save.
    EXPECT_GE(bar.scheduled, 4);
}

TEST(BrushControls, DiscreteChoicesSaveAtOnceAndContinuousOnesAreDebounced)
{
    velmor::test::test_application();
    Bar bar;
    struct Case {
        std::function<void()> change;
        int saves;
        int scheduled;
    };
    // The columns are the change, the immediate saves and the scheduled saves. Rows with 0, 0
    // still have an effect: the shape fill and style go to the canvas and the memory without
    // asking for a save.
    Case const cases[] = {
        {[&] { bar.find<QCheckBox>("gradientReverseCheck")->toggle(); }, 1, 0},
        {[&] { bar.find<QComboBox>("gradientMethodCombo")->setCurrentIndex(1); }, 1, 0},
        {[&] { bar.find<QCheckBox>("cloneAlignedCheck")->toggle(); }, 1, 0},
        {[&] { bar.find<QCheckBox>("wandSampleAllLayersCheck")->toggle(); }, 1, 0},
        {[&] { bar.find<QCheckBox>("quickSelectEnhanceEdgeCheck")->toggle(); }, 1, 0},
        {[&] { bar.find<QSlider>("quickSelectSizeSlider")->setValue(80); }, 0, 1},
        {[&] { bar.find<QSpinBox>("wandToleranceSpin")->setValue(60); }, 0, 1},
        {[&] { bar.find<QSpinBox>("magneticLassoFrequencySpin")->setValue(20); }, 0, 1},
        {[&] { bar.find<QSlider>("fillSoftnessSlider")->setValue(30); }, 0, 1},
        {[&] { bar.find<QSpinBox>("shapeCornerRadiusSpin")->setValue(6); }, 0, 1},
        {[&] { bar.find<QCheckBox>("shapeFillCheck")->toggle(); }, 0, 0},
        {[&] { bar.find<QComboBox>("shapeStyleCombo")->setCurrentIndex(2); }, 0, 0},
    };
    int index = 0;
    for (Case const& c : cases) {
        // All rows share one bar, so the counters restart for each row while the changed settings
        // pile up for the checks after the loop.
        bar.saves = bar.scheduled = 0;
        c.change();
        EXPECT_EQ(bar.saves, c.saves) << index;
        EXPECT_EQ(bar.scheduled, c.scheduled) << index;
        ++index;
    }
    // The toggles flip whatever was there, so these results also fix the starting states: gradient
    // reverse and shape fill begin off, clone aligned begins on.
    EXPECT_TRUE(bar.canvas->gradient_reverse());
    EXPECT_EQ(bar.canvas->gradient_method(), GradientMethod::radial);
    EXPECT_FALSE(bar.canvas->clone_aligned());
    EXPECT_EQ(bar.canvas->quick_select_size(), 80);
    EXPECT_EQ(bar.canvas->wand_tolerance(), 60);
    EXPECT_EQ(bar.canvas->fill_softness(), 30);
    EXPECT_TRUE(bar.canvas->fill_shapes());
    EXPECT_EQ(bar.canvas->shape_style(), MarqueeStyle::FixedSize);
    EXPECT_EQ(bar.canvas->shape_fixed_size(), QSize(1024, 768));
    EXPECT_TRUE(bar.memory.shape_fill_enabled);
    EXPECT_EQ(bar.memory.shape_corner_radius, 6);
}

TEST(SelectAndFillControls, ShapeChoicesAreRememberedWithoutACanvas)
{
    velmor::test::test_application();
    Bar bar;
    // The canvas object stays alive and only the hook returns null, which lets the test confirm
    // below that it was left alone.
    bar.has_canvas = false;
    bar.find<QSpinBox>("shapeFixedWidthSpin")->setValue(300);
    bar.find<QSpinBox>("shapeFixedHeightSpin")->setValue(200);
    bar.find<QComboBox>("shapeStyleCombo")->setCurrentIndex(1);
    bar.find<QSpinBox>("shapeCornerRadiusSpin")->setValue(9);
    // The wand tolerance has no canvas to go to, so 99 is not applied and the canvas still holds
    // 24.
    bar.find<QSpinBox>("wandToleranceSpin")->setValue(99);
    EXPECT_EQ(bar.memory.shape_drag_style, MarqueeStyle::FixedRatio);
    EXPECT_EQ(bar.memory.shape_fixed_width, 300);
    EXPECT_EQ(bar.memory.shape_corner_radius, 9);
    EXPECT_EQ(bar.scheduled, 0); // no canvas: the radius is not saved
    EXPECT_EQ(bar.canvas->wand_tolerance(), 24);
    // A canvas that appears later takes the remembered choices from the memory in one call,
    // without involving the widgets.
    CanvasWidget later;
    apply_tool_memory(bar.memory, &later);
    EXPECT_EQ(later.shape_style(), MarqueeStyle::FixedRatio);
    EXPECT_EQ(later.shape_fixed_size(), QSize(300, 200));
    EXPECT_EQ(later.shape_corner_radius(), 9);
}

TEST(SelectAndFillControls, BrushSizeKeysStepTheCurrentToolsSize)
{
    velmor::test::test_application();
    Bar bar;
    struct Case {
        CanvasTool tool;
        int start;
        int direction;
        bool large;
        int expected;
    };
    // A large step depends on the size and on the direction: from 10 it goes up by 3 but down by
    // 2. Steps stop at the limits of the target: 1 at the bottom, and 1024, 512 or 256 at the top
    // depending on the tool.
    Case const cases[] = {
        {CanvasTool::Brush, 20, 1, false, 22},
        {CanvasTool::Brush, 22, -1, false, 20},
        {CanvasTool::Brush, 10, 1, true, 13},
        {CanvasTool::Brush, 10, -1, true, 8},
        {CanvasTool::Brush, 1, -1, false, 1},
        {CanvasTool::Brush, 2, -1, true, 1},
        {CanvasTool::Move, 1000, 1, false, 1024},
        {CanvasTool::QuickSelect, 500, 1, false, 512},
        {CanvasTool::MagneticLasso, 250, 1, false, 256},
    };
    for (Case const& c : cases) {
        BrushSizeTarget const target = brush_size_target(c.tool, bar.select, bar.brush.size_spin);
        // Setting the start value first makes each row independent of where the previous one
        // ended.
        target.spin->setValue(c.start);
        step_brush_size(target, c.direction, c.large);
        EXPECT_EQ(target.spin->value(), c.expected) << static_cast<int>(c.tool) << " from " << c.start;
    }
    // The last Brush row ended at 1, so the 1024 here comes from the Move row: a tool without a
    // size of its own steps the brush size.
    EXPECT_EQ(bar.canvas->brush_size(), 1024);
    EXPECT_EQ(bar.canvas->quick_select_size(), 512);
    EXPECT_EQ(bar.canvas->magnetic_lasso_width(), 256);
}

TEST(OptionsBarVisibility, OnlyTheCurrentToolsControlsShowAndNoneDuringATransform)
{
    velmor::test::test_application();
    Bar bar;
    // The bar is never put on screen, so isVisible() would be false for everything; isHidden()
    // reports just the explicit hiding that the visibility pass does.
    auto shown = [&](char const* name) { return !bar.find<QWidget>(name)->isHidden(); };
    bar.show_tool(CanvasTool::Line);
    EXPECT_TRUE(shown("brushSizeSpin"));
    EXPECT_FALSE(shown("brushPresetCombo"));
    // The dynamics button is handed to the visibility pass separately, so it gets its own check;
    // isVisibleTo() asks whether it would show if the content did.
    EXPECT_FALSE(bar.brush.dynamics_button->isVisibleTo(bar.content.get()));
    bar.show_tool(CanvasTool::Brush);
    EXPECT_TRUE(shown("brushPresetCombo"));
    EXPECT_FALSE(shown("wandToleranceSpin"));
    EXPECT_FALSE(bar.brush.dynamics_button->isEnabled()); // it holds no tip
    bar.show_tool(CanvasTool::Rectangle);
    EXPECT_TRUE(shown("shapeCornerRadiusSpin"));
    EXPECT_TRUE(shown("shapeFillCheck"));
    bar.show_tool(CanvasTool::Ellipse);
    EXPECT_FALSE(shown("shapeCornerRadiusSpin"));
    EXPECT_TRUE(shown("shapeStyleCombo"));
    bar.show_tool(CanvasTool::Brush, true);
    // Walking the registry instead of a list of names means that a control registered later is
    // covered too.
    for (OptionWidgetBinding const& binding : bar.registry.option_widgets) {
        EXPECT_TRUE(binding.widget->isHidden()) << binding.widget->objectName().toStdString();
    }
    apply_options_bar_visibility(bar.registry, {CanvasTool::MagicWand, false, false, false, false}, nullptr);
    EXPECT_TRUE(shown("wandToleranceSpin"));
    EXPECT_FALSE(bar.find<QWidget>("wandToleranceSpin")->isEnabled()); // shown for its tool, locked

    // The bar reflows: with only the Magic Wand's five controls, one row.
    bar.content->resize(1200, 10);
    // Hidden controls take no room, so 24 is the height of a single row of controls; a second row
    // would make it larger.
    EXPECT_EQ(bar.content->sizeHint().height(), 24);
}

TEST(SelectAndFillControls, ControlsFollowTheCanvasWithoutCallingBack)
{
    velmor::test::test_application();
    Bar bar;
    // These setters go straight to the canvas, so the widgets hold stale values until the two sync
    // calls.
    bar.canvas->set_quick_select_size(77);
    bar.canvas->set_magnetic_lasso_edge_contrast(33);
    bar.canvas->set_wand_contiguous(false);
    bar.canvas->set_brush_size(41);
    sync_select_and_fill_controls(bar.select, bar.canvas.get());
    sync_brush_controls(bar.brush, bar.canvas.get());
    EXPECT_EQ(bar.find<QSlider>("quickSelectSizeSlider")->value(), 77);
    EXPECT_EQ(bar.find<QSpinBox>("magneticLassoContrastSpin")->value(), 33);
    EXPECT_FALSE(bar.find<QCheckBox>("wandContiguousCheck")->isChecked());
    EXPECT_EQ(bar.find<QSlider>("brushSizeSlider")->value(), 41);
    // Filling in the widgets changes their values, and a handler that ran in response would have
    // counted a save or scheduled one.
    EXPECT_EQ(bar.saves + bar.scheduled, 0);
}

} // namespace
