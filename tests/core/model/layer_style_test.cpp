/*
 * Tests the layer style as a plain value: what counts as empty, the defaults of a new gradient
 * overlay, and copying and assignment. A table of adders lets the emptiness checks run the same
 * steps on each effect list, though each list holds a different type. The copy tests build a style
 * with nested gradients, contours and strings, change the copy at every depth, and compare the
 * source with a freshly built one.
 */
#include "core/model/layer_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velmor {
namespace {

// One way to add an instance to each of the ten lists.
struct ListAdder {
    char const* list;
    std::function<void(LayerStyle&, bool enabled)> add;
};

// The effect type is deduced from the member pointer. The lambda keeps that pointer and applies it
// to whichever style it is given, so one adder serves many styles.
template <typename Effect>
ListAdder adder(char const* name, std::vector<Effect> LayerStyle::*list)
{
    return {name, [list](LayerStyle& style, bool enabled) {
                Effect effect;
                // Everything but the enabled flag keeps its default, so enabled is the only
                // difference between the two kinds of instance.
                effect.enabled = enabled;
                (style.*list).push_back(effect);
            }};
}

// A list added to LayerStyle needs an entry here too, or the emptiness tests will not cover it.
std::vector<ListAdder> all_lists()
{
    return {
        adder("drop_shadows", &LayerStyle::drop_shadows),
        adder("inner_shadows", &LayerStyle::inner_shadows),
        adder("outer_glows", &LayerStyle::outer_glows),
        adder("inner_glows", &LayerStyle::inner_glows),
        adder("color_overlays", &LayerStyle::color_overlays),
        adder("gradient_overlays", &LayerStyle::gradient_overlays),
        adder("pattern_overlays", &LayerStyle::pattern_overlays),
        adder("strokes", &LayerStyle::strokes),
        adder("bevels", &LayerStyle::bevels),
        adder("satins", &LayerStyle::satins),
    };
}

TEST(LayerStyle, DefaultStyleIsEmptyWithEffectsShown)
{
    LayerStyle const style;
    EXPECT_TRUE(style.show_effects);
    EXPECT_FALSE(style.mask_hides_effects);
    EXPECT_TRUE(style.empty());
}

// The enabled instance is added after two disabled ones, so a check that looked at just the first
// entry of a list would fail.
TEST(LayerStyle, EmptyLooksOnlyAtEnabledInstances)
{
    for (ListAdder const& list : all_lists()) {
        LayerStyle style;
        list.add(style, false);
        list.add(style, false);
        EXPECT_TRUE(style.empty()) << list.list << ": disabled instances only";
        list.add(style, true);
        EXPECT_FALSE(style.empty()) << list.list << ": an enabled instance after disabled ones";
    }

    // Here every list holds an instance at once, all of them disabled, and the style must still
    // count as empty.
    LayerStyle all_disabled;
    for (ListAdder const& list : all_lists()) {
        list.add(all_disabled, false);
    }
    EXPECT_TRUE(all_disabled.empty());

    // The master switch hides the effects from the compositor, not from empty().
    LayerStyle hidden;
    hidden.show_effects = false;
    hidden.mask_hides_effects = true;
    // Relies on a new stroke being enabled by default; a disabled one would leave the style empty.
    hidden.strokes.push_back(StrokeEffect{});
    EXPECT_FALSE(hidden.empty());
}

TEST(LayerStyle, NewGradientOverlayRunsFromWhiteToDarkGray)
{
    // Binding a const reference to a member of the temporary keeps the whole effect alive until
    // the end of the test.
    LayerStyleGradient const& gradient = GradientOverlayEffect{}.gradient;
    ASSERT_EQ(gradient.color_stops.size(), 2u);
    EXPECT_EQ(gradient.color_stops[0], (StyleGradientColorStop{0.0f, {255, 255, 255}, 0.5f, {}}));
    EXPECT_EQ(gradient.color_stops[1], (StyleGradientColorStop{1.0f, {32, 32, 32}, 0.5f, {}}));
    ASSERT_EQ(gradient.opacity_stops.size(), 2u);
    EXPECT_EQ(gradient.opacity_stops[0], (GradientAlphaStop{0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(gradient.opacity_stops[1], (GradientAlphaStop{1.0f, 1.0f, 0.5f}));
    // Everything else is a plain gradient's default; a stroke's gradient has no stops.
    LayerStyleGradient without_stops = gradient;
    without_stops.color_stops.clear();
    without_stops.opacity_stops.clear();
    EXPECT_EQ(without_stops, LayerStyleGradient{});
    EXPECT_EQ(StrokeEffect{}.gradient, LayerStyleGradient{});
}

// Each call builds the same values anew, so two results compare equal and a fresh one can serve as
// the reference for a style that must not have changed.
LayerStyle rich_style()
{
    LayerStyle style;
    style.mask_hides_effects = true;
    style.drop_shadows.push_back(DropShadowEffect{});
    style.drop_shadows.push_back(DropShadowEffect{});
    // Only the second shadow gets a colour of its own, so a copy that lost or swapped the entries
    // would not compare equal.
    style.drop_shadows[1].color = RgbColor{10, 20, 30};
    style.gradient_overlays.push_back(GradientOverlayEffect{});
    PatternOverlayEffect missing_pattern;
    missing_pattern.pattern_id = "00000000-dead-beef-0000-000000000000";
    missing_pattern.pattern_name = "Not Embedded";
    style.pattern_overlays.push_back(missing_pattern);
    BevelEffect bevel;
    bevel.use_texture = true;
    bevel.texture_pattern_id = "c4a11e00-0004-4b1d-9c3e-7a7c9e55b004";
    bevel.texture_pattern_name = "Grid";
    bevel.gloss_contour = StyleContour{"Ring", {{0, 0, false}, {128, 255, false}, {255, 0, false}}};
    style.bevels.push_back(bevel);
    SatinEffect satin;
    satin.custom_contour_preserved = true;
    style.satins.push_back(satin);
    StrokeEffect stroke;
    stroke.fill_type = StrokeFillType::gradient;
    // A new stroke's gradient has no stops, so it is given the overlay's default. The copy test
    // clears these stops and expects the source to keep two.
    stroke.gradient = default_gradient_overlay_gradient();
    style.strokes.push_back(stroke);
    return style;
}

TEST(LayerStyle, CopiesAreDeep)
{
    LayerStyle const source = rich_style();
    LayerStyle copy = source;
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.pattern_overlays[0].pattern_id, "00000000-dead-beef-0000-000000000000");
    EXPECT_TRUE(copy.satins[0].custom_contour_preserved);
    EXPECT_EQ(copy.drop_shadows[1].color, (RgbColor{10, 20, 30}));

    // The writes go through lists inside effects, down to single stops and contour points, because
    // a copy that shared an inner list would show up only there.
    copy.gradient_overlays[0].gradient.color_stops[0].color = RgbColor{1, 2, 3};
    copy.gradient_overlays[0].gradient.opacity_stops[1].opacity = 0.25f;
    copy.strokes[0].gradient.color_stops.clear();
    copy.bevels[0].texture_pattern_id = "c4a11e00-0005-4b1d-9c3e-7a7c9e55b005";
    copy.bevels[0].gloss_contour.points[1].y = 10.0f;
    copy.pattern_overlays[0].pattern_name += " (copy)";

    // Comparing with a fresh style is not enough alone: if the default gradient were shared, a
    // write could change both sides alike. The literal values below rule that out.
    LayerStyle const untouched = rich_style();
    EXPECT_EQ(source, untouched);
    EXPECT_EQ(source.gradient_overlays[0].gradient.color_stops[0].color, (RgbColor{255, 255, 255}));
    EXPECT_EQ(source.bevels[0].texture_pattern_id, "c4a11e00-0004-4b1d-9c3e-7a7c9e55b004");
    EXPECT_EQ(source.bevels[0].gloss_contour.points[1].y, 255.0f);
    EXPECT_EQ(source.strokes[0].gradient.color_stops.size(), 2u);

    // Assigning over an existing style replaces every list.
    LayerStyle assigned = rich_style();
    assigned = LayerStyle{};
    EXPECT_EQ(assigned, LayerStyle{});
    EXPECT_TRUE(assigned.empty());
}

TEST(LayerStyle, SelfAssignmentChangesNothing)
{
    LayerStyle style = rich_style();
    LayerStyle& alias = style;
    // Both sides are the same object here. An assignment that cleared its target before reading
    // the source would lose every list.
    style = alias;
    EXPECT_EQ(style, rich_style());
}

} // namespace
} // namespace velmor
