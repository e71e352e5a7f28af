/*
 * Builds the transform, selection and type controls into one off-screen options bar and checks
 * their visibility, their start values and how choices reach the canvas. Selection choices are
 * also kept in the tool memory, so they survive the lack of a canvas and can be applied to a later
 * one. The hooks read the fixture's current tool and canvas at the time of each call, which lets a
 * test switch either one between edits. Retranslation callbacks are collected so that a test can
 * replay them.
 */
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/selection_controls.h"
#include "ui/main_window/tools/transform_controls.h"
#include "ui/main_window/tools/type_controls.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/text/font_picker_combo.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

struct SelectionBar {
    std::unique_ptr<CanvasWidget> canvas = std::make_unique<CanvasWidget>();
    std::unique_ptr<OptionsFlowContainer> content = std::make_unique<OptionsFlowContainer>();
    OptionsBarRegistry registry;
    ToolOptionsMemory memory;
    CanvasTool tool = CanvasTool::Lasso;
    int refreshes = 0;
    int saves = 0;
    bool has_canvas = true;
    std::vector<std::function<void()>> retranslations;
    SelectionControls selection;
    TransformControls transform;
    TypeControls type;

    // The hooks and the tool callback capture this, so the fixture must not be copied or moved
    // once it is built.
    SelectionBar()
    {
        OptionsBarBuilder builder{content.get(), new FlowLayout(content.get()), &registry, {}};
        builder.hooks.canvas = [this] { return has_canvas ? canvas.get() : nullptr; };
        builder.hooks.refresh_options_bar = [this] { ++refreshes; };
        builder.hooks.save_tool_settings = [this] { ++saves; };
        // Each callback runs once at registration, which fills in the first texts, and is stored
        // so that a test can run it again as a language change would.
        builder.hooks.register_retranslation = [this](std::function<void()> f) {
            f();
            retranslations.push_back(std::move(f));
        };
        transform = build_transform_controls(builder);
        // The tool is passed as a function because the controls need the one in use when a mode is
        // chosen, not the one at build time.
        selection = build_selection_controls(builder, memory, [this] { return tool; }, QSize(1024, 768));
        // 9 is deliberately not a valid smoothing value; the type test checks what it falls back
        // to.
        type = build_type_controls(builder, {}, nullptr, 9);
    }
    template <typename T>
    T* find(char const* name) const
    {
        T* found = content->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    bool shown_for(CanvasTool shown, char const* name)
    {
        // The visibility pass runs first, so the answer is for the requested tool whatever was
        // shown before.
        apply_options_bar_visibility(registry, {shown, true, false, false, false}, nullptr);
        auto* widget = content->findChild<QWidget*>(name);
        if (widget == nullptr) {
            // Some names belong to actions, which are not widgets and are missed by the first
            // search. The content has no parent, so window() is the content itself.
            auto* action = content->window()->findChild<QAction*>(name);
            return action != nullptr && action->isVisible();
        }
        return !widget->isHidden();
    }
};

TEST(SelectionControls, EachSelectionToolRemembersItsOwnMode)
{
    velmor::test::test_application();
    SelectionBar bar;
    EXPECT_TRUE(bar.selection.mode_actions[0]->isChecked());
    // The canvas and the fixture each keep a current tool, and the test sets both: the mode
    // handler asks the fixture which tool to remember the mode for, while the canvas keeps its own
    // modes.
    bar.canvas->set_tool(CanvasTool::Lasso);
    // Index 2 is Subtract, and one trigger updates the remembered mode for Lasso, the canvas and
    // the bar, with a single refresh.
    bar.selection.mode_actions[2]->trigger();
    EXPECT_EQ(bar.memory.selection_mode_by_tool[2], SelectionMode::Subtract);
    EXPECT_EQ(bar.canvas->selection_mode(), SelectionMode::Subtract);
    EXPECT_EQ(bar.refreshes, 1);
    bar.tool = CanvasTool::Marquee;
    bar.canvas->set_tool(CanvasTool::Marquee);
    // Marquee has had no mode chosen, so it reports New; Lasso's Subtract does not carry over and
    // is back when Lasso returns.
    EXPECT_EQ(bar.canvas->selection_mode(), SelectionMode::New);
    bar.canvas->set_tool(CanvasTool::Lasso);
    EXPECT_EQ(bar.canvas->selection_mode(), SelectionMode::Subtract);
    // Shows a given mode in the buttons, checking its action and clearing the one before, so
    // exactly one of the two compared here is checked.
    update_selection_mode_buttons(bar.selection, SelectionMode::Intersect);
    EXPECT_TRUE(bar.selection.mode_actions[3]->isChecked());
    EXPECT_FALSE(bar.selection.mode_actions[2]->isChecked());
    update_selection_mode_buttons(bar.selection, SelectionMode::New);
    EXPECT_TRUE(bar.selection.mode_actions[0]->isChecked());
    EXPECT_FALSE(bar.selection.mode_actions[3]->isChecked());
}

TEST(SelectionControls, RowsShowForTheirToolsOnly)
{
    velmor::test::test_application();
    SelectionBar bar;
    struct Case {
        CanvasTool tool;
        char const* name;
        bool shown;
    };
    // The rows share one bar, so each also tests that the previous tool's controls are put away,
    // as when the corner radius shows for Marquee and then hides for EllipticalMarquee.
    Case const cases[] = {
        {CanvasTool::QuickSelect, "selectionIntersectModeAction", false},
        {CanvasTool::QuickSelect, "selectionSubtractModeAction", true},
        {CanvasTool::QuickSelect, "selectionAntiAliasCheck", false},
        {CanvasTool::QuickSelect, "selectionFeatherGroup", true},
        {CanvasTool::MagicWand, "selectionAntiAliasCheck", true},
        {CanvasTool::Marquee, "selectionCornerRadiusSpin", true},
        {CanvasTool::EllipticalMarquee, "selectionCornerRadiusSpin", false},
        {CanvasTool::EllipticalMarquee, "selectionStyleCombo", true},
        {CanvasTool::Lasso, "selectionStyleCombo", false},
        {CanvasTool::Move, "moveAutoSelectCheck", true},
        {CanvasTool::Move, "freeTransformXSpin", false},
        {CanvasTool::Type, "textSmoothingCombo", true},
        {CanvasTool::Brush, "textSmoothingCombo", false},
        {CanvasTool::Type, "textFontCombo", true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(bar.shown_for(c.tool, c.name), c.shown) << c.name << " for " << static_cast<int>(c.tool);
    }
    // The family is chosen in the searchable picker.
    EXPECT_NE(qobject_cast<FontPickerCombo*>(bar.find<QFontComboBox>("textFontCombo")), nullptr);
}

TEST(SelectionControls, ChoicesReachTheCanvasAndOutliveIt)
{
    velmor::test::test_application();
    SelectionBar bar;
    bar.has_canvas = false;
    bar.find<QSpinBox>("selectionFeatherSpin")->setValue(12);
    bar.find<QCheckBox>("selectionAntiAliasCheck")->setChecked(false);
    // The size is entered while the style is not yet a fixed one and must still be remembered;
    // once FixedRatio is chosen, 16 and 9 act as a ratio, not as pixels.
    bar.find<QSpinBox>("selectionFixedWidthSpin")->setValue(16);
    bar.find<QSpinBox>("selectionFixedHeightSpin")->setValue(9);
    bar.find<QComboBox>("selectionStyleCombo")->setCurrentIndex(1);
    CanvasWidget later;
    apply_tool_memory(bar.memory, &later);
    EXPECT_EQ(later.selection_feather_radius(), 12);
    EXPECT_FALSE(later.selection_antialias());
    EXPECT_EQ(later.marquee_style(), MarqueeStyle::FixedRatio);
    EXPECT_EQ(later.marquee_fixed_size(), QSize(16, 9));
    // With the canvas back, the next choice goes straight to it, with no need to rebuild the bar.
    bar.has_canvas = true;
    bar.find<QComboBox>("selectionStyleCombo")->setCurrentIndex(0);
    EXPECT_EQ(bar.canvas->marquee_style(), MarqueeStyle::Normal);
    // Going back to Normal leaves the numbers in the fields, ready for the next time a fixed style
    // is chosen.
    EXPECT_EQ(bar.find<QSpinBox>("selectionFixedWidthSpin")->value(), 16);
}

TEST(TransformControls, LinkedScalesAndCombosThatKeepTheirChoiceAcrossRetranslation)
{
    velmor::test::test_application();
    SelectionBar bar;
    auto* width = bar.find<QDoubleSpinBox>("freeTransformScaleXSpin");
    auto* height = bar.find<QDoubleSpinBox>("freeTransformScaleYSpin");
    auto* link = bar.find<QPushButton>("freeTransformLinkScaleButton");
    EXPECT_TRUE(link->isChecked());
    width->setValue(150);
    EXPECT_EQ(height->value(), 150);
    // Unlinked, the two scales move independently, so 120 and 80 can stand side by side.
    link->setChecked(false);
    width->setValue(120);
    height->setValue(80);
    EXPECT_EQ(width->value(), 120);
    // Linking again takes the width as the leading value: the height goes from 80 to 120, and the
    // width stays.
    link->setChecked(true);
    EXPECT_EQ(height->value(), 120);

    auto* interpolation = bar.find<QComboBox>("freeTransformInterpolationCombo");
    auto* reference = bar.find<QComboBox>("freeTransformReferenceCombo");
    auto* styles = bar.find<QComboBox>("warpStyleCombo");
    EXPECT_EQ(interpolation->currentData().toInt(), 2);
    EXPECT_EQ(reference->currentData().toInt(), 4);
    EXPECT_EQ(styles->count(), 16);
    EXPECT_EQ(styles->currentData().toString(), "warpCustom");
    interpolation->setCurrentIndex(0);
    EXPECT_EQ(bar.canvas->transform_interpolation(), TransformInterpolation::NearestNeighbor);
    // From here the choices change only the combos, so the canvas keeps NearestNeighbor and shows
    // at the end that nothing was written to it.
    bar.has_canvas = false;
    interpolation->setCurrentIndex(1);
    styles->setCurrentIndex(styles->findData("warpFlag"));
    // A retranslation renews the texts of the combos, and the current choice has to survive it;
    // the checks compare item data because that does not depend on the language.
    for (auto const& retranslate : bar.retranslations) {
        retranslate();
    }
    EXPECT_EQ(interpolation->currentData().toInt(), 1);
    EXPECT_EQ(styles->currentData().toString(), "warpFlag");
    EXPECT_EQ(bar.canvas->transform_interpolation(), TransformInterpolation::NearestNeighbor);

    // No transform state: the fields are off, the session buttons too.
    sync_transform_controls(bar.transform, bar.canvas.get());
    // Being enabled and being shown are settled separately: the sync call disables the fields
    // here, and the visibility pass below still shows them.
    EXPECT_FALSE(bar.find<QWidget>("freeTransformXSpin")->isEnabled());
    EXPECT_FALSE(bar.find<QWidget>("freeTransformApplyButton")->isEnabled());
    // The third flag marks a free transform. It brings up the transform fields and session buttons
    // even though the tool is Brush, while the warp style stays hidden.
    apply_options_bar_visibility(bar.registry, {CanvasTool::Brush, true, true, false, false}, nullptr);
    EXPECT_FALSE(bar.find<QWidget>("freeTransformXSpin")->isHidden());
    EXPECT_TRUE(bar.find<QWidget>("warpStyleCombo")->isHidden());
    EXPECT_FALSE(bar.find<QWidget>("freeTransformCancelButton")->isHidden());
}

TEST(TypeControls, StartValuesAndTheSmoothingSave)
{
    velmor::test::test_application();
    SelectionBar bar;
    EXPECT_EQ(bar.type.smoothing_combo->currentText(), "Smooth"); // stored 9 falls back to 3
    EXPECT_NEAR(bar.type.size_spin->value(), 11.52, 1e-9);
    EXPECT_TRUE(bar.type.align_left_button->isChecked());
    // Clicking the alignment that is already chosen must not clear it, or the text would be left
    // with no alignment selected.
    bar.type.align_left_button->click();
    EXPECT_TRUE(bar.type.align_left_button->isChecked());
    EXPECT_EQ(bar.saves, 0);
    // Picking a smoothing saves at once, whereas the build and the alignment click before it saved
    // nothing.
    bar.type.smoothing_combo->setCurrentIndex(0);
    EXPECT_EQ(bar.saves, 1);
    // The size is capped at 10000, so the half point above it is cut off.
    bar.type.size_spin->setValue(10000.5);
    EXPECT_EQ(bar.type.size_spin->value(), 10000);
}

} // namespace
