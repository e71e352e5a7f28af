/*
 * Tests the steps behind fill, clear, stroke and cut on small documents whose layers have fixed
 * ids, with no window involved. The commands share a pattern: a plan function sorts the named
 * layers into those to work on and those to refuse, and a second function changes the pixels and
 * returns the rectangle it touched. Clear puts a prediction between the two, which drops work that
 * would alter nothing. The selection reaches these functions through EditOptions, which
 * options_for builds and the last test examines.
 */
#include "ui/main_window/commands/clear_layers.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/cut_layers.h"
#include "ui/main_window/commands/edit_command_target.h"
#include "ui/main_window/commands/fill_layers.h"
#include "ui/main_window/commands/stroke_selection_band.h"

#include "core/model/layer_locks.h"
#include "tests/ui/main_window/commands/command_test_documents.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::pixel_layer;

// Leaves the paint settings at their defaults apart from the primary colour. Passing {} as the
// selection stands for no selection.
EditOptions options_for(CommandSelection const& selection, QColor primary = QColor(0, 0, 0))
{
    CommandPaintSettings settings;
    settings.primary = primary;
    return command_edit_options(settings, selection, {});
}

TEST(EditCommandTarget, FirstApplicableTargetWins)
{
    struct Case {
        EditTargetState state;
        EditCommandTarget expected;
    };
    auto state = [](bool quick, bool smart, LayerEditTarget target, bool editable, bool locked) {
        return EditTargetState{quick, smart, target, editable, locked};
    };
    using T = LayerEditTarget;
    using E = EditCommandTarget;
    // The rows go from the strongest target to the weakest. The first has everything set at once
    // and the second drops the quick mask. A colour component is read-only even when the editable
    // flag is true, while a document channel depends on that flag and ignores the lock. A lock
    // stops a layer mask here, but layer pixels pass through, because plan_layer_fill judges locks
    // layer by layer. A smart filter mask target without the smart flag falls back to layer
    // pixels.
    std::vector<Case> const cases = {
        {state(true, true, T::RedComponent, false, true), E::quick_mask},
        {state(false, true, T::RedComponent, false, true), E::smart_filter_mask},
        {state(false, false, T::GreenComponent, true, false), E::read_only_channel},
        {state(false, false, T::BlueComponent, true, false), E::read_only_channel},
        {state(false, false, T::DocumentChannel, false, false), E::read_only_channel},
        {state(false, false, T::DocumentChannel, true, true), E::document_channel},
        {state(false, false, T::LayerMask, false, true), E::locked_layer},
        {state(false, false, T::LayerMask, false, false), E::layer_mask},
        {state(false, false, T::LayerPixels, false, true), E::layer_pixels},
        {state(false, false, T::SmartFilterMask, false, false), E::layer_pixels},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(resolve_edit_command_target(cases[i].state), cases[i].expected) << "case " << i;
    }
}

TEST(FillSettings, OpacityRoundsHalfUpAndSoftnessIsClamped)
{
    // Half of 255 is 127.5, which rounds up to 128. The colour's own alpha counts as well: 100 at
    // 1 percent gives 1.
    EXPECT_EQ(fill_color_with_opacity(QColor(10, 20, 30), 50).a, 128);
    EXPECT_EQ(fill_color_with_opacity(QColor(10, 20, 30), 100).a, 255);
    EXPECT_EQ(fill_color_with_opacity(QColor(10, 20, 30, 100), 1).a, 1);
    EXPECT_EQ(fill_color_with_opacity(QColor(10, 20, 30), 50).r, 10);
    // The radius is half the softness, after softness has been limited to 0 to 100: 40 gives 20,
    // 250 counts as 100 and gives 50, and -3 gives 0.
    EXPECT_DOUBLE_EQ(fill_feather_radius(40), 20.0);
    EXPECT_DOUBLE_EQ(fill_feather_radius(100), 50.0);
    EXPECT_DOUBLE_EQ(fill_feather_radius(250), 50.0);
    EXPECT_DOUBLE_EQ(fill_feather_radius(-3), 0.0);
}

TEST(PlanLayerFill, SkipsLockedLayersAndNeverPaintsTextOrSmartObjects)
{
    Document document(20, 20, PixelFormat::rgba8());
    Layer locked_folder(10, "Locked", LayerKind::group);
    locked_folder.add_child(pixel_layer(11, "Inside", Rect{0, 0, 20, 20}, 1, 1, 1));
    set_layer_locks_image_pixels(locked_folder, true);
    document.add_layer(locked_folder);
    document.add_layer(pixel_layer(1, "Paint", Rect{0, 0, 20, 20}, 1, 1, 1));
    document.add_layer(test::text_layer(2, "Text", Rect{0, 0, 20, 20}));
    document.add_layer(test::smart_object_layer(3, "Smart", Rect{0, 0, 20, 20}));

    // Layer 11 has no lock of its own; it inherits the one on its folder.
    EXPECT_EQ(plan_layer_fill(document, {11}).refusal, LayerFillRefusal::all_locked);
    EXPECT_EQ(plan_layer_fill(document, {2, 3}).refusal, LayerFillRefusal::no_pixel_layer);
    EXPECT_EQ(plan_layer_fill(document, {10}).refusal, LayerFillRefusal::all_locked);
    document.add_layer(Layer(20, "Open folder", LayerKind::group));
    EXPECT_EQ(plan_layer_fill(document, {20}).refusal, LayerFillRefusal::no_pixel_layer);
    EXPECT_EQ(plan_layer_fill(document, {}).refusal, LayerFillRefusal::no_layers);
    // Layer 11 falls out for its lock and layer 2 for being text. One paintable layer is enough
    // for the fill to go ahead without a refusal.
    LayerFillPlan const mixed = plan_layer_fill(document, {11, 2, 1});
    EXPECT_EQ(mixed.refusal, LayerFillRefusal::none);
    EXPECT_EQ(mixed.targets, (std::vector<std::uint64_t>{1}));
}

TEST(FillLayers, PaintsTheSelectionShapeAtFillOpacity)
{
    Document document(20, 20, PixelFormat::rgba8());
    // The layer starts with alpha 0, so the alpha found afterwards is that of the fill alone.
    document.add_layer(pixel_layer(1, "Paint", Rect{0, 0, 20, 20}, 0, 0, 0, 0));
    EditOptions options = options_for(test::rect_selection(QRect(4, 4, 6, 6)));
    options.color = fill_color_with_opacity(QColor(255, 0, 0), 50);
    Rect const changed = fill_layers(document, {1}, options);
    EXPECT_EQ(changed, (Rect{4, 4, 6, 6}));
    std::uint8_t const* inside = test::layer_pixel(document, 1, 5, 5);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 128);
    // The selection starts at x 4, so this is the first column outside it.
    EXPECT_EQ(test::layer_pixel(document, 1, 3, 5)[3], 0);
}

TEST(PlanLayerClear, PredictsChangesCountsAreaAndChoosesRemovals)
{
    Document document(600, 600, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Empty", Rect{0, 0, 600, 600}, 0, 0, 0, 0));
    document.add_layer(pixel_layer(2, "Paint", Rect{0, 0, 600, 600}, 9, 9, 9));
    document.add_layer(test::text_layer(3, "Text", Rect{0, 0, 10, 10}));

    // An already transparent layer: nothing to clear, so no undo step.
    EditOptions const selected = options_for(test::rect_selection(QRect(0, 0, 500, 500)));
    // Planning looks at the kind and area of a layer but not at its pixels, so the transparent
    // layer still gets a job. predict_layer_clear edits the plan in place and takes that job out,
    // which lets the caller see that no undo step is due.
    LayerClearPlan empty = plan_layer_clear(document, {1}, selected, false);
    EXPECT_EQ(empty.jobs.size(), 1u);
    predict_layer_clear(document, empty, selected);
    EXPECT_TRUE(empty.jobs.empty());

    // The busy dialog starts at 500 x 500 affected pixels.
    EXPECT_EQ(plan_layer_clear(document, {2}, selected, false).affected_pixels, 250000);
    EXPECT_GE(plan_layer_clear(document, {2}, selected, false).affected_pixels, clear_progress_dialog_pixels);
    // 499 x 500 is 249,500, just under the limit.
    EditOptions const smaller = options_for(test::rect_selection(QRect(0, 0, 499, 500)));
    EXPECT_LT(plan_layer_clear(document, {2}, smaller, false).affected_pixels, clear_progress_dialog_pixels);

    // Text layers are removed only without a selection and while nobody types.
    EXPECT_EQ(plan_layer_clear(document, {3}, options_for({}), false).removals, (std::vector<std::uint64_t>{3}));
    EXPECT_TRUE(plan_layer_clear(document, {3}, selected, false).removals.empty());
    EXPECT_TRUE(plan_layer_clear(document, {3}, options_for({}), true).removals.empty());
    // A text layer that may not be removed is still reported in special_ids, so the caller can
    // explain the refusal.
    EXPECT_EQ(plan_layer_clear(document, {3}, selected, false).special_ids, (std::vector<std::uint64_t>{3}));

    // Without a selection, one plan holds both kinds of work: layer 2 loses its pixels and layer 3
    // is removed. Plan, prediction and clearing are given equal options, because the later steps
    // rely on the area that was planned.
    LayerClearPlan both = plan_layer_clear(document, {2, 3}, options_for({}), false);
    predict_layer_clear(document, both, options_for({}));
    Rect const cleared = apply_layer_clear(document, both, options_for({}));
    EXPECT_EQ(cleared, (Rect{0, 0, 600, 600}));
    EXPECT_EQ(test::layer_pixel(document, 2, 300, 300)[3], 0);
    EXPECT_EQ(document.find_layer(3), nullptr);
}

TEST(StrokeBand, IsCentredOnTheSelectionEdge)
{
    Document document(60, 60, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Paint", Rect{0, 0, 60, 60}, 0, 0, 0, 0));
    QRegion const selection(QRect(20, 20, 20, 20));
    // Width 9 puts four pixels outside the edge and five inside. On the left that is columns 16 to
    // 24, and the outer box measures 20 + 2 * 4 = 28. The middle stays empty, so the band is a
    // ring.
    QRegion const band = stroke_band(selection, 9, 60, 60);
    EXPECT_EQ(band.boundingRect(), QRect(16, 16, 28, 28));
    EXPECT_FALSE(band.contains(QPoint(30, 30)));
    EXPECT_TRUE(band.contains(QPoint(24, 30)));
    EXPECT_FALSE(band.contains(QPoint(25, 30)));

    // The options carry no selection, since the band itself limits where paint goes. The selection
    // would cut off the outer half.
    EditOptions options = options_for({}, QColor(0, 0, 255));
    Rect const changed = stroke_band_on_layer(document, 1, band, options);
    EXPECT_EQ(changed, (Rect{16, 16, 28, 28}));
    EXPECT_EQ(test::layer_pixel(document, 1, 16, 30)[2], 255);
    EXPECT_EQ(test::layer_pixel(document, 1, 16, 30)[3], 255);
    EXPECT_EQ(test::layer_pixel(document, 1, 15, 30)[3], 0);
    EXPECT_EQ(test::layer_pixel(document, 1, 30, 30)[3], 0);

    // At width 1 nothing lies outside: the band is the outermost ring of selected pixels, column
    // 20 on the left.
    QRegion const thin = stroke_band(selection, 1, 60, 60);
    EXPECT_TRUE(thin.contains(QPoint(20, 30)));
    EXPECT_FALSE(thin.contains(QPoint(19, 30)));
    EXPECT_FALSE(thin.contains(QPoint(21, 30)));
}

TEST(PlanCut, TakesVisibleUnlockedPixelLayersAtAnyDepth)
{
    Document document(20, 20, PixelFormat::rgba8());
    Layer folder(10, "Folder", LayerKind::group);
    folder.add_child(pixel_layer(11, "Inside", Rect{0, 0, 20, 20}, 1, 1, 1));
    document.add_layer(folder);
    Layer& hidden = document.add_layer(pixel_layer(1, "Hidden", Rect{0, 0, 20, 20}, 1, 1, 1));
    hidden.set_visible(false);
    Layer& locked = document.add_layer(pixel_layer(2, "Locked", Rect{0, 0, 20, 20}, 1, 1, 1));
    set_layer_locks_image_pixels(locked, true);
    document.add_layer(test::text_layer(3, "Text", Rect{0, 0, 20, 20}));

    // The hidden layer 1 and the locked layer 2 drop out, while 11 is found inside its folder. The
    // lock is also reported by a flag, and the text layer raises no flag here because it was not
    // named.
    CutPlan const plan = plan_cut(document, {11, 1, 2});
    EXPECT_EQ(plan.candidates, (std::vector<std::uint64_t>{11}));
    EXPECT_TRUE(plan.any_named_locked);
    EXPECT_FALSE(plan.has_text_or_smart);
    EXPECT_TRUE(plan_cut(document, {3}).has_text_or_smart);

    Rect const cleared = clear_cut_layers(document, plan.candidates, options_for(test::rect_selection(QRect(2, 2, 3, 3))));
    EXPECT_EQ(cleared, (Rect{2, 2, 3, 3}));
    Layer const* inside = document.find_layer(11);
    // The pointer is used right below, so a missing layer has to end the test here.
    ASSERT_NE(inside, nullptr);
    // This layer starts at the document's origin, so buffer and document coordinates agree. Point
    // (3, 3) lies in the cut square, which covers 2 to 4, and (6, 6) does not.
    EXPECT_EQ(inside->pixels().pixel(3, 3)[3], 0);
    EXPECT_EQ(inside->pixels().pixel(6, 6)[3], 255);
}

TEST(CommandEditOptions, GiveRectanglesOnlyForAHardSelection)
{
    EditOptions const hard = options_for(test::ellipse_selection(QRect(0, 0, 20, 10)));
    ASSERT_TRUE(hard.selection_bounds);
    EXPECT_FALSE(hard.selection_rects.empty());
    EXPECT_TRUE(hard.selection_contains(10, 5));
    // The corner is inside the bounding box but outside the ellipse, so the bounds alone cannot
    // answer whether a pixel is selected.
    EXPECT_FALSE(hard.selection_contains(0, 0));
    EXPECT_FLOAT_EQ(hard.selection_coverage(10, 5), 1.0f);

    // A mask value of 51 out of 255 is a coverage of 0.2. A list of rectangles can say just in or
    // out, so it stays empty for a soft selection and the coverage function has to be asked.
    EditOptions const soft = options_for(test::soft_selection(QRect(0, 0, 4, 4), 51));
    EXPECT_TRUE(soft.selection_rects.empty());
    EXPECT_FLOAT_EQ(soft.selection_coverage(1, 1), 0.2f);

    // Without a selection the bounds and both functions are unset, so code must check that they
    // are there before calling them. Unset means no limit, not an empty selection.
    EditOptions const none = options_for({});
    EXPECT_FALSE(none.selection_bounds);
    EXPECT_FALSE(none.selection_contains);
    EXPECT_FALSE(none.selection_coverage);
}

} // namespace
