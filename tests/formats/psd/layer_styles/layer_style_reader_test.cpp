/*
 * Checks how effect descriptors become a LayerStyle: units, limits, defaults, colours, gradients,
 * contours and the order of effects. Most tests build a descriptor in memory and pass it through
 * read_effects, while the fixture tests and the payload test go through the serialized bytes,
 * which adds the version check and the parsing. read_lfx2_layer_style reports bad bytes by an
 * empty optional, whereas parse_lfx2_layer_style gives a default style. The last test covers the
 * two steps that work on finished styles, merging and resolving the global light.
 */
#include "formats/psd/layer_styles/layer_style_reader.h"

#include "formats/psd/layer_styles/descriptor_color.h"
#include "formats/psd/layer_styles/layer_style_writer.h"

#include "tests/formats/psd/support/descriptor_builder.h"
#include "tests/formats/psd/support/fixture_blocks.h"
#include "tests/formats/psd/support/style_differences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Starts from the descriptor object, so the version and the byte layout of a payload play no part
// in the tests that use it.
LayerStyle read_effects(Obj const& effects)
{
    return layer_style_from_lefx_descriptor(effects.object(), CmykColorConverter{});
}

// Without "enab" an effect reads as switched off. The chained set gives a reference to the
// temporary, hence the move into the returned value.
Obj enabled(char const* class_id)
{
    return std::move(Obj(class_id).set("enab", bool_value(true)));
}

Obj effects_with(char const* key, Obj const& effect)
{
    return std::move(Obj("null").set("masterFXSwitch", bool_value(true)).set(key, effect));
}

} // namespace

TEST(LayerStyleReader, EveryFixtureEffectsBlockReadsAndSurvivesOurWriter)
{
    auto const blocks = fixture_blocks({"lfx2", "lmfx", "lfxs"});
    // Guards against a missing or empty fixture folder, with which the loop would pass without
    // checking anything.
    ASSERT_GT(blocks.size(), 40u);
    std::size_t records = 0;
    for (auto const& block : blocks) {
        SCOPED_TRACE(block.file + " " + block.key);
        std::optional<LayerStyle> const style = read_lfx2_layer_style(block.payload, CmykColorConverter{});
        ASSERT_TRUE(style.has_value());
        // If our own payload were unreadable, parse would return a default style, and the
        // comparison below would then show every lost effect.
        LayerStyle const again = parse_lfx2_layer_style(photoshop_lfx2_layer_style_payload(*style), CmykColorConverter{});
        // Stroke gradients keep their stop colours but are written as user colours.
        LayerStyle expected = *style;
        for (StrokeEffect& stroke : expected.strokes) {
            for (auto& stop : stroke.gradient.color_stops) {
                stop.kind = StyleGradientStopKind::user_color;
            }
        }
        EXPECT_EQ(style_differences(again, expected), "");
        records += style->drop_shadows.size() + style->strokes.size() + style->color_overlays.size()
            + style->gradient_overlays.size() + style->pattern_overlays.size() + style->bevels.size()
            + style->inner_shadows.size() + style->outer_glows.size() + style->inner_glows.size() + style->satins.size();
    }
    // Two empty styles also compare equal, so the total over all ten effect lists shows that real
    // effects were read.
    EXPECT_GT(records, 40u);
}

TEST(LayerStyleReader, FixtureEffectsReadWithTheirValuesAndScale)
{
    // layer_effects.psd: the first layer's colour overlay at 129.0019 grey,
    // and its dialog-default effects ("present" false, off) left out; its
    // effects scale of 208.33 % is not applied: its stored picture is drawn
    // with the dialog's own sizes.
    auto const blocks = fixture_blocks({"lfx2"});
    // The loop further down relies on the blocks of one file standing next to each other, the
    // first layer's block first.
    auto it = std::find_if(blocks.begin(), blocks.end(), [](auto const& b) { return b.file == "layer_effects.psd"; });
    ASSERT_NE(it, blocks.end());
    LayerStyle const first = parse_lfx2_layer_style(it->payload, CmykColorConverter{});
    ASSERT_EQ(first.color_overlays.size(), 1u);
    // 129.0019 is rounded to 129 in each channel.
    EXPECT_EQ(first.color_overlays[0].color, (RgbColor{129, 129, 129}));
    EXPECT_TRUE(first.color_overlays[0].enabled);
    EXPECT_TRUE(first.drop_shadows.empty());
    EXPECT_TRUE(first.gradient_overlays.empty());

    bool shadow_seen = false;
    // Goes on from the same iterator, so the first layer's block is looked at again, and stops at
    // the first block of another file.
    for (; it != blocks.end() && it->file == "layer_effects.psd"; ++it) {
        LayerStyle const style = parse_lfx2_layer_style(it->payload, CmykColorConverter{});
        for (DropShadowEffect const& shadow : style.drop_shadows) {
            if (shadow.enabled) {
                // Compared exactly, so any scale factor applied to the stored sizes would fail
                // here.
                EXPECT_EQ(shadow.size, 41.0f);
                EXPECT_EQ(shadow.distance, 18.0f);
                shadow_seen = true;
            }
        }
    }
    // The checks above run only for enabled shadows; without this flag a file that yields none
    // would pass.
    EXPECT_TRUE(shadow_seen);
}

TEST(LayerStyleReader, ValuesAreConvertedClampedAndDefaulted)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // An ASSERT inside a check returns from that lambda only, so the remaining cases still run.
    struct Case {
        char const* key;
        Obj effect;
        std::function<void(LayerStyle const&)> check;
    };
    std::vector<Case> cases;
    // 150 percent is limited to an opacity of 1.0 and a spread of 250 to 100, while a negative
    // size or distance becomes 0. The distance is stored as an integer, which must read like a
    // double. Blend mode and angle are not given and show their defaults.
    cases.push_back({"DrSh", enabled("DrSh").set("Opct", unit_value("#Prc", 150)).set("Ckmt", unit_value("#Pxl", 250))
        .set("blur", unit_value("#Pxl", -3)).set("Dstn", long_value(-4)),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.drop_shadows.size(), 1u);
            EXPECT_EQ(s.drop_shadows[0].opacity, 1.0f);
            EXPECT_EQ(s.drop_shadows[0].spread, 100.0f);
            EXPECT_EQ(s.drop_shadows[0].size, 0.0f);
            EXPECT_EQ(s.drop_shadows[0].distance, 0.0f);
            EXPECT_EQ(s.drop_shadows[0].blend_mode, BlendMode::multiply);
            EXPECT_EQ(s.drop_shadows[0].angle, 120.0f);
        }});
    // "Ckmt" is the choke of an inner shadow but the spread of a drop shadow. It keeps its 0 to
    // 100 range, whereas opacity becomes a fraction of 1.
    cases.push_back({"IrSh", enabled("IrSh").set("Opct", double_value(-20)).set("Ckmt", double_value(40)),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.inner_shadows.size(), 1u);
            EXPECT_EQ(s.inner_shadows[0].opacity, 0.0f);
            EXPECT_EQ(s.inner_shadows[0].choke, 40.0f);
        }});
    // A NaN compares false with both limits, so a plain clamp would let it through; it has to come
    // out as an opacity of 1.0.
    cases.push_back({"OrGl", enabled("OrGl").set("Opct", double_value(nan)).set("Md  ", enum_value("BlnM", "linearDodge")),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.outer_glows.size(), 1u);
            EXPECT_EQ(s.outer_glows[0].opacity, 1.0f);
            EXPECT_EQ(s.outer_glows[0].blend_mode, BlendMode::linear_dodge);
            EXPECT_EQ(s.outer_glows[0].color, (RgbColor{255, 255, 190}));
        }});
    // With no mode stored a glow defaults to screen, where a drop shadow defaults to multiply.
    cases.push_back({"IrGl", enabled("IrGl").set("glwS", enum_value("IGSr", "SrcC")),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.inner_glows.size(), 1u);
            EXPECT_FALSE(s.inner_glows[0].source_edge);
            EXPECT_EQ(s.inner_glows[0].blend_mode, BlendMode::screen);
        }});
    // The smallest bevel size is 1, not 0 as for shadows. Depths are percentages: 0 is raised to
    // 0.01, and 2000, which would be 20.0, is limited to 10.0. The contour range of 250 percent
    // ends at 1.0.
    cases.push_back({"ebbl", enabled("ebbl").set("blur", double_value(-3)).set("srgR", double_value(0))
        .set("textureDepth", double_value(2000)).set("bvlS", enum_value("BESl", "strokeEmboss"))
        .set("bvlT", enum_value("bvlT", "Slmt")).set("bvlD", enum_value("BESs", "Out ")).set("Inpr", double_value(250)),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.bevels.size(), 1u);
            BevelEffect const& b = s.bevels[0];
            EXPECT_EQ(b.size, 1.0f);
            EXPECT_EQ(b.depth, 0.01f);
            EXPECT_EQ(b.texture_depth, 10.0f);
            EXPECT_EQ(b.bevel_style, BevelStyle::stroke_emboss);
            EXPECT_EQ(b.technique, BevelTechnique::chisel_soft);
            EXPECT_FALSE(b.direction_up);
            EXPECT_EQ(b.contour_range, 1.0f);
            EXPECT_EQ(b.gloss_contour.name, "Linear");
            EXPECT_TRUE(b.texture_pattern_name.empty());
        }});
    // A scale of 0 is raised to 0.01, so the scale cannot reach zero. The phase keeps its sign.
    cases.push_back({"patternFill", enabled("patternFill").set("Scl ", double_value(0))
        .set("Ptrn", Obj("Ptrn").set("Nm  ", text_value("Bubbles")).set("Idnt", text_value("b-1")))
        .set("phase", Obj("Pnt ").set("Hrzn", double_value(3)).set("Vrtc", double_value(-2))),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.pattern_overlays.size(), 1u);
            EXPECT_EQ(s.pattern_overlays[0].scale, 0.01f);
            EXPECT_EQ(s.pattern_overlays[0].pattern_name, "Bubbles");
            EXPECT_EQ(s.pattern_overlays[0].pattern_id, "b-1");
            EXPECT_EQ(s.pattern_overlays[0].phase_x, 3.0f);
            EXPECT_EQ(s.pattern_overlays[0].phase_y, -2.0f);
        }});
    // The stroke's own "Angl" ends up in its gradient. With a gradient fill but no "Grad" the stop
    // list is empty, so code that draws the stroke cannot count on a first stop.
    cases.push_back({"FrFX", enabled("FrFX").set("Sz  ", double_value(0)).set("Styl", enum_value("FStl", "CtrF"))
        .set("PntT", enum_value("FrFl", "GrFl")).set("Angl", double_value(30)),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.strokes.size(), 1u);
            StrokeEffect const& e = s.strokes[0];
            EXPECT_EQ(e.size, 1.0f);
            EXPECT_EQ(e.position, StrokePosition::center);
            EXPECT_EQ(e.fill_type, StrokeFillType::gradient);
            EXPECT_EQ(e.color, (RgbColor{0, 0, 0}));
            EXPECT_EQ(e.gradient.name, "Custom"); // no "Grad": the default gradient
            EXPECT_TRUE(e.gradient.color_stops.empty());
            EXPECT_EQ(e.gradient.angle, 30.0f);
        }});
    // Halves round up, 254.5 to 255; 300 and -4 are limited to 255 and 0.
    cases.push_back({"SoFi", enabled("SoFi").set("Clr ", rgb(254.5, 300, -4)),
        [](LayerStyle const& s) {
            ASSERT_EQ(s.color_overlays.size(), 1u);
            EXPECT_EQ(s.color_overlays[0].color, (RgbColor{255, 255, 0}));
        }});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        c.check(read_effects(effects_with(c.key, c.effect)));
    }
}

TEST(LayerStyleReader, SwitchedOffEffectsAreKeptButDialogDefaultsAreNot)
{
    Obj effects("null");
    effects.set("masterFXSwitch", bool_value(false));
    effects.set("DrSh", Obj("DrSh").set("enab", bool_value(false)).set("present", bool_value(true)));
    // An effect is left out only when it is off and "present" is explicitly false. The first
    // shadow here meets both conditions, the second is on and stays.
    effects.list("innerShadowMulti", {Obj("IrSh").set("enab", bool_value(false)).set("present", bool_value(false)).value(),
        Obj("IrSh").set("enab", bool_value(true)).set("present", bool_value(false)).value()});
    effects.set("ChFX", Obj("ChFX")); // no "enab": a satin that is off
    // A missing "present" counts as present, so this glow is kept, switched off.
    effects.set("OrGl", Obj("OrGl")); // no "enab" and no "present"
    LayerStyle const style = read_effects(effects);
    EXPECT_FALSE(style.show_effects);
    ASSERT_EQ(style.drop_shadows.size(), 1u);
    EXPECT_FALSE(style.drop_shadows[0].enabled);
    ASSERT_EQ(style.inner_shadows.size(), 1u); // the one that is on
    EXPECT_TRUE(style.inner_shadows[0].enabled);
    ASSERT_EQ(style.satins.size(), 1u);
    EXPECT_FALSE(style.satins[0].enabled);
    ASSERT_EQ(style.outer_glows.size(), 1u);
    EXPECT_FALSE(style.outer_glows[0].enabled);

    // Without a master switch the effects are shown.
    EXPECT_TRUE(read_effects(Obj("null")).show_effects);
}

TEST(LayerStyleReader, SingleKeysComeBeforeListElementsInEveryList)
{
    Obj effects("null");
    effects.set("DrSh", enabled("DrSh").set("Dstn", double_value(1)));
    // The number in the middle is no effect descriptor. It is skipped without ending the list or
    // leaving an empty shadow, which gives the distances 1, 2 and 4.
    effects.list("dropShadowMulti", {enabled("DrSh").set("Dstn", double_value(2)).value(),
        long_value(3), enabled("DrSh").set("Dstn", double_value(4)).value()});
    effects.set("IrSh", enabled("IrSh").set("Dstn", double_value(1)));
    // Inner shadows have two single keys, and both are read, "IrSh" first.
    effects.set("innerShadow", enabled("IrSh").set("Dstn", double_value(2)));
    LayerStyle const style = read_effects(effects);
    ASSERT_EQ(style.drop_shadows.size(), 3u);
    EXPECT_EQ(style.drop_shadows[0].distance, 1.0f);
    EXPECT_EQ(style.drop_shadows[1].distance, 2.0f);
    EXPECT_EQ(style.drop_shadows[2].distance, 4.0f);
    ASSERT_EQ(style.inner_shadows.size(), 2u);
    EXPECT_EQ(style.inner_shadows[1].distance, 2.0f);
}

TEST(LayerStyleReader, ColoursOfEveryModelBecomeRgb)
{
    struct Case {
        Obj color;
        RgbColor expected;
    };
    // Grey is an amount of ink, so 0 is white and 100 black. A brightness of 50 percent is 127.5,
    // rounded to 128. The second Lab case and the CMYK case take their expected value from the
    // conversion functions, so they check only that the components arrive in the right order and
    // scale.
    Case const cases[] = {
        {rgb(10.4, 10.5, 255), RgbColor{10, 11, 255}},
        {Obj("HSBC").set("H   ", unit_value("#Ang", 120)).set("Strt", double_value(100)).set("Brgh", double_value(100)),
            RgbColor{0, 255, 0}},
        {Obj("HSBC").set("H   ", unit_value("#Ang", 0)).set("Strt", double_value(0)).set("Brgh", double_value(50)),
            RgbColor{128, 128, 128}},
        {Obj("Grsc").set("Gry ", double_value(0)), RgbColor{255, 255, 255}},
        {Obj("Grsc").set("Gry ", double_value(100)), RgbColor{0, 0, 0}},
        {Obj("LbCl").set("Lmnc", double_value(100)).set("A   ", double_value(0)).set("B   ", double_value(0)),
            RgbColor{255, 255, 255}},
        {Obj("LbCl").set("Lmnc", double_value(53.24)).set("A   ", double_value(80.09)).set("B   ", double_value(67.2)),
            rgb_from_lab(53.24, 80.09, 67.2)},
        {Obj("CMYC").set("Cyn ", double_value(100)).set("Mgnt", double_value(0)).set("Ylw ", double_value(0))
                .set("Blck", double_value(0)),
            rgb_from_cmyk_ink_fractions(1, 0, 0, 0)},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(color_from_descriptor(c.color.object(), CmykColorConverter{}), c.expected) << c.color.object().class_id;
    }
    // A strongly red Lab colour is red, not black.
    RgbColor const red = rgb_from_lab(53.24, 80.09, 67.2);
    // Limits instead of exact values, because the table above compares the Lab conversion with
    // itself and would not notice a wrong result.
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 20);
    EXPECT_LT(red.b, 20);
}

TEST(LayerStyleReader, GradientsReadStopsInOrderAndTheirGeometry)
{
    // The grey value r marks a stop, so the order after sorting can be read from its red channel.
    auto stop = [](int location, double r) {
        return Obj("Clrt").set("Clr ", rgb(r, r, r)).set("Type", enum_value("Clry", "UsrS"))
            .set("Lctn", long_value(location)).set("Mdpn", long_value(50)).value();
    };
    Obj grad("Grdn");
    // The smoothness of 5000 is above the limit and is read as 4096.
    grad.set("Nm  ", text_value("Mine")).set("GrdF", enum_value("GrdF", "CstS")).set("Intr", double_value(5000));
    // Locations run from 0 to 4096, so 2048 becomes 0.5. Sorted, the five stops stand at 0, 1000,
    // 2048, 2048 and 4096, and the two equal ones need a stable sort to stay in order. The
    // background stop has no colour of its own and gets white.
    grad.list("Clrs", {stop(4096, 1), stop(0, 2), stop(2048, 3), stop(2048, 4),
        Obj("Clrt").set("Type", enum_value("Clry", "BckC")).set("Lctn", long_value(1000)).value()});
    // Location 8000 lies past the end and is limited to 4096, which gives 1.0.
    grad.list("Trns", {Obj("TrnS").set("Opct", double_value(50)).set("Lctn", long_value(8000)).value()});
    Obj overlay = enabled("GrFl");
    // The two interpolation keys contradict each other on purpose: "gs99" has to win, so the
    // result is linear and not perceptual.
    overlay.set("Grad", grad).set("gradientsInterpolationMethod", enum_value("gradientInterpolationMethodType", "perceptual"))
        .set("gs99", enum_value("gradientInterpolationMethodType", "linear")).set("Type", enum_value("GrdT", "Rflc"))
        .set("Ofst", Obj("Pnt ").set("Hrzn", unit_value("#Prc", 12)).set("Vrtc", unit_value("#Prc", -3)));
    LayerStyle const style = read_effects(effects_with("GrFl", overlay));
    ASSERT_EQ(style.gradient_overlays.size(), 1u);
    LayerStyleGradient const& g = style.gradient_overlays[0].gradient;
    EXPECT_EQ(g.name, "Mine");
    EXPECT_EQ(g.smoothness, 4096);
    ASSERT_EQ(g.color_stops.size(), 5u);
    EXPECT_EQ(g.color_stops[0].color.r, 2);
    EXPECT_EQ(g.color_stops[1].kind, StyleGradientStopKind::background);
    EXPECT_EQ(g.color_stops[1].color, (RgbColor{255, 255, 255}));
    EXPECT_EQ(g.color_stops[2].color.r, 3); // equal positions keep their file order
    EXPECT_EQ(g.color_stops[3].color.r, 4);
    EXPECT_EQ(g.color_stops[2].location, 0.5f);
    EXPECT_EQ(g.color_stops[4].location, 1.0f);
    ASSERT_EQ(g.opacity_stops.size(), 1u);
    EXPECT_EQ(g.opacity_stops[0].location, 1.0f);
    EXPECT_EQ(g.opacity_stops[0].opacity, 0.5f);
    EXPECT_EQ(g.interpolation, GradientInterpolation::linear);
    EXPECT_EQ(g.gradient_style, LayerStyleGradientStyle::reflected);
    EXPECT_EQ(g.offset_x, 12.0f);
    // Neither the overlay nor the gradient gives an angle, so the default of 90 applies.
    EXPECT_EQ(g.angle, 90.0f);

    Obj noise("Grdn");
    noise.set("GrdF", enum_value("GrdF", "ClNs")).set("RndS", double_value(-5)).set("ClrS", enum_value("ClrS", "LbCl"));
    // Only two of four minimum values are given: 150 is limited to 100 and the other two become 0.
    // The maximum is missing altogether and becomes 100 in all four places. The negative seed
    // above ends at 0.
    noise.list("Mnm ", {long_value(10), long_value(150)});
    LayerStyle const noisy = read_effects(effects_with("GrFl", enabled("GrFl").set("Grad", noise)));
    LayerStyleGradient const& n = noisy.gradient_overlays.at(0).gradient;
    EXPECT_EQ(n.form, LayerStyleGradientForm::noise);
    EXPECT_EQ(n.noise_seed, 0);
    EXPECT_EQ(n.noise_color_model, NoiseColorModel::lab);
    EXPECT_EQ(n.noise_minimum, (std::array<std::uint16_t, 4>{10, 100, 0, 0}));
    EXPECT_EQ(n.noise_maximum, (std::array<std::uint16_t, 4>{100, 100, 100, 100}));
}

TEST(LayerStyleReader, SatinContoursAreKeptAndFlagged)
{
    auto satin_with = [](std::vector<std::pair<double, double>> points, bool anti_aliased) {
        Obj contour("ShpC");
        contour.set("Nm  ", text_value("Ring"));
        std::vector<DescriptorValue> list;
        for (auto [x, y] : points) {
            // "Cnty" false makes a corner, so the stored flag is the reverse of the point's corner
            // member.
            list.push_back(Obj("CrPt").set("Hrzn", double_value(x)).set("Vrtc", double_value(y))
                .set("Cnty", bool_value(false)).value());
        }
        contour.list("Crv ", list);
        return read_effects(effects_with("ChFX", enabled("ChFX").set("MpgS", contour).set("AntA", bool_value(anti_aliased))))
            .satins.at(0);
    };
    SatinEffect const ring = satin_with({{0, 0}, {128, 255}, {255, 0}}, false);
    EXPECT_TRUE(ring.custom_contour_preserved);
    EXPECT_EQ(ring.contour.name, "Ring");
    ASSERT_EQ(ring.contour.points.size(), 3u);
    EXPECT_TRUE(ring.contour.points[1].corner);
    // Only the plain diagonal from 0,0 to 255,255 without anti-aliasing goes unflagged. The same
    // line with anti-aliasing is flagged, and so is a contour without points.
    EXPECT_FALSE(satin_with({{0, 0}, {255, 255}}, false).custom_contour_preserved);
    EXPECT_TRUE(satin_with({{0, 0}, {255, 255}}, true).custom_contour_preserved);
    EXPECT_TRUE(satin_with({}, false).custom_contour_preserved);
}

TEST(LayerStyleReader, EffectsScaleLeavesSizesAndDistancesAsStored)
{
    Obj effects("null");
    // If the 200 percent were applied, the distance 3 would read as 6 and the stroke size 5 as 10.
    // The pattern's own scale of 50 is a percentage and still becomes 0.5.
    effects.set("Scl ", unit_value("#Prc", 200));
    effects.set("DrSh", enabled("DrSh").set("Dstn", double_value(3)).set("blur", double_value(4)).set("Ckmt", double_value(10)));
    effects.set("FrFX", enabled("FrFX").set("Sz  ", double_value(5)));
    effects.set("patternFill", enabled("patternFill").set("Scl ", double_value(50)));
    LayerStyle const style = read_effects(effects);
    EXPECT_EQ(style.drop_shadows.at(0).distance, 3.0f);
    EXPECT_EQ(style.drop_shadows.at(0).size, 4.0f);
    EXPECT_EQ(style.drop_shadows.at(0).spread, 10.0f);
    EXPECT_EQ(style.strokes.at(0).size, 5.0f);
    EXPECT_EQ(style.pattern_overlays.at(0).scale, 0.5f);
}

TEST(LayerStyleReader, UnreadablePayloadsGiveNoStyle)
{
    Obj const effects = effects_with("DrSh", enabled("DrSh"));
    std::vector<std::uint8_t> good = effects.lfx2_payload();
    // The unaltered payload has to read first, so that the failures below come from the changes
    // made to it.
    ASSERT_TRUE(read_lfx2_layer_style(good, CmykColorConverter{}).has_value());

    std::vector<std::uint8_t> version_15 = good;
    // Byte 7 is the low byte of the second big-endian 32-bit number, which must be 16 for the
    // payload to be accepted.
    version_15[7] = 15;
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
    for (auto const& payload : {version_15, cut, std::vector<std::uint8_t>{0, 0}}) {
        EXPECT_FALSE(read_lfx2_layer_style(payload, CmykColorConverter{}).has_value());
        // This default style looks the same as that of a layer without effects, so a caller that
        // must notice a failure needs read_lfx2_layer_style.
        EXPECT_EQ(parse_lfx2_layer_style(payload, CmykColorConverter{}), LayerStyle{});
    }
}

TEST(LayerStyleReader, MergingFillsOnlyEmptyListsAndGlobalLightResolves)
{
    LayerStyle target;
    target.outer_glows.resize(1);
    target.outer_glows[0].size = 9;
    LayerStyle source;
    source.show_effects = false;
    source.outer_glows.resize(2);
    source.drop_shadows.resize(1);
    // Merging goes by whole lists: the target's single glow of size 9 stays and neither of the
    // source's two is appended, while the empty shadow list is filled. The source's show_effects
    // is taken over as well.
    merge_missing_layer_style_effects(target, source);
    EXPECT_FALSE(target.show_effects);
    ASSERT_EQ(target.outer_glows.size(), 1u);
    EXPECT_EQ(target.outer_glows[0].size, 9.0f);
    EXPECT_EQ(target.drop_shadows.size(), 1u);

    LayerStyle light;
    light.drop_shadows.resize(2);
    light.drop_shadows[0].use_global_light = true;
    light.drop_shadows[0].angle = 30;
    light.drop_shadows[1].angle = 45;
    light.inner_shadows.resize(1);
    light.inner_shadows[0].use_global_light = true;
    light.bevels.resize(1);
    light.bevels[0].use_global_light = true;
    light.satins.resize(1);
    // Only effects that ask for the global light take its angle, so the second shadow keeps 45.
    // The bevel also takes the altitude, and the satin keeps its default angle of 19. The flag is
    // cleared on the first shadow, so a later call with another light would leave it alone.
    resolve_global_light(light, 90, 60);
    EXPECT_EQ(light.drop_shadows[0].angle, 90.0f);
    EXPECT_FALSE(light.drop_shadows[0].use_global_light);
    EXPECT_EQ(light.drop_shadows[1].angle, 45.0f);
    EXPECT_EQ(light.inner_shadows[0].angle, 90.0f);
    EXPECT_EQ(light.bevels[0].angle, 90.0f);
    EXPECT_EQ(light.bevels[0].altitude, 60.0f);
    EXPECT_EQ(light.satins[0].angle, 19.0f);
}
