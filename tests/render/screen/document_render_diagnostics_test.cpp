/*
 * Renders small documents in death-test child processes and matches what each child writes to
 * stderr against the trace and profile lines that environment variables turn on. The statement
 * inside EXPECT_EXIT sets its variables, renders and exits with 0, so the exit code and the
 * pattern together decide the result. The areas, rectangles and layer counts in the patterns
 * follow from the builder functions, so a builder and the patterns that use it have to change
 * together.
 */
#include "render/screen/document_render.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>
#include <string>

using namespace velmor;

// The switches are read once per process, so each case runs in a fresh child
// process that sets its variables before its first render.
namespace {

Document traced_document()
{
    // The tab in the name matters to the profile report: its path pattern takes lower-case letters
    // and spaces only, so a tab written as it is would fail whenever this layer is the slowest.
    Layer shown(1, "shown\tlayer", test::solid_row(2, {0, 0, 0, 255}));
    Layer hidden(2, "hidden", test::solid_row(2, {0, 0, 0, 255}));
    hidden.set_visible(false);
    Layer styled(3, "styled", test::solid_row(1, {0, 0, 0, 255}));
    styled.layer_style().color_overlays.push_back(ColorOverlayEffect{});
    // Three layers, one hidden and one with an effect, give layers=3, visible_layers=2 and
    // styled_layers=1. The width of 3 and the single row of document_of give rect=0,0,3,1 and
    // pixel_count=3.
    return test::document_of(3, {shown, hidden, styled});
}

} // namespace

TEST(DocumentRenderDiagnostics, TraceLineCountsLayersAndPixels)
{
    // The threadsafe style starts the test binary anew for the child. A plain fork would inherit
    // switches that an earlier render in this process had already read. GoogleTest restores its
    // flags after a test, so the tests here set this one themselves.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("VELMOR_RENDER_TRACE", "1");
            ui::qimage_from_document(traced_document(), true);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^VELMOR_RENDER_TRACE rect=0,0,3,1 preserve_alpha=1 layers=3 visible_layers=2 styled_layers=1 "
        "pixel_count=3 elapsed_ms=[0-9]+\n$");
}

TEST(DocumentRenderDiagnostics, ProfileReportListsTheSlowestSteps)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Which layer is slowest depends on timing, so its action, area and path stay open, while the
    // counters are exact: pixel_layers=2 and skipped_invisible=1 make up visited_layers=3. The
    // closing $ permits a single layer line, which is how the clamped top count is checked.
    EXPECT_EXIT(
        {
            qputenv("VELMOR_RENDER_PROFILE", "1");
            qputenv("VELMOR_RENDER_PROFILE_TOP", "0"); // clamped to one line
            ui::qimage_from_document(traced_document(), false);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^(VELMOR_RENDER_PROFILE_STEP [^\n]*\n)*"
        "VELMOR_RENDER_PROFILE rect=0,0,3,1 preserve_alpha=0 total_ms=[0-9.e+-]+ visited_layers=3 groups=0 "
        "pixel_layers=2 adjustment_layers=0 skipped_invisible=1 skipped_zero_opacity=0 skipped_empty_clip=0 "
        "skipped_unsupported=0 rendered_area=3\n"
        "VELMOR_RENDER_PROFILE_LAYER rank=1 ms=[0-9.e+-]+ action=[a-z_]+ kind=pixel area=[0-9]+ "
        "rect=[0-9],0,[0-9],1 path=\"[a-z ]+\"\n$");
}

TEST(DocumentRenderDiagnostics, NothingIsWrittenWhenTheSwitchesAreUnset)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child inherits the environment of the test run, so both switches are removed first;
    // otherwise a run started with one of them set would fail here.
    EXPECT_EXIT(
        {
            qunsetenv("VELMOR_RENDER_TRACE");
            qunsetenv("VELMOR_RENDER_PROFILE");
            ui::qimage_from_document(traced_document(), true);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

namespace {

// One layer whose style holds a disabled drop shadow and two satins that
// draw nothing (one disabled, one at opacity 0).
Document step_profiled_document()
{
    Layer layer(1, "steps", test::solid_row(2, {0, 0, 0, 255}));
    DropShadowEffect shadow;
    shadow.enabled = false;
    SatinEffect disabled;
    disabled.enabled = false;
    SatinEffect transparent;
    transparent.opacity = 0.0f;
    layer.layer_style().drop_shadows = {shadow};
    layer.layer_style().satins = {disabled, transparent};
    return test::document_of(2, {layer});
}

} // namespace

TEST(DocumentRenderDiagnostics, StyleStepsAreReportedDisabledRecordsIncluded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Text that is no number, a negative number and zero must all leave even the quickest step in
    // the report.
    for (char const* min_ms : {"abc", "-3", "0"}) {
        SCOPED_TRACE(min_ms);
        // The base_pixels line must follow the drop_shadow line directly, so the disabled shadow
        // is reported while neither satin gets a line. Without a closing $, the rest of the report
        // is free.
        EXPECT_EXIT(
            {
                qputenv("VELMOR_RENDER_PROFILE", "1");
                qputenv("VELMOR_RENDER_PROFILE_MIN_MS", min_ms);
                ui::qimage_from_document(step_profiled_document(), true);
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            "^VELMOR_RENDER_PROFILE_STEP ms=[0-9.e+-]+ step=drop_shadow area=2 rect=0,0,2,1 layer=\"[^\"]+\"\n"
            "VELMOR_RENDER_PROFILE_STEP ms=[0-9.e+-]+ step=base_pixels area=2 rect=0,0,2,1 layer=\"[^\"]+\"\n"
            "VELMOR_RENDER_PROFILE rect=");
    }
}

TEST(DocumentRenderDiagnostics, StyleStepsBelowTheMinimumAreNotReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Anchoring the summary at the very start proves that no step line came before it. The summary
    // itself is written whatever the minimum.
    EXPECT_EXIT(
        {
            qputenv("VELMOR_RENDER_PROFILE", "1");
            qputenv("VELMOR_RENDER_PROFILE_MIN_MS", "5000");
            ui::qimage_from_document(step_profiled_document(), true);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^VELMOR_RENDER_PROFILE rect=");
}

namespace {

// One layer with one record in every effect list.
Document every_effect_document()
{
    // Six by six pixels at (4, 4) in a 14 by 14 document keep the two kinds of area apart: 36 for
    // steps on the layer's own pixels, 196 for those expected to cover the whole document.
    PixelBuffer pixels(6, 6, PixelFormat::rgba8());
    pixels.clear(255);
    Layer layer(1, "every", pixels);
    layer.set_bounds(Rect{4, 4, 6, 6});
    layer.set_fill_opacity(0.5f); // the satin is then drawn on its own
    LayerStyle& style = layer.layer_style();
    style.drop_shadows = {DropShadowEffect{}};
    style.outer_glows = {OuterGlowEffect{}};
    style.satins = {SatinEffect{}};
    style.inner_shadows = {InnerShadowEffect{}};
    style.inner_glows = {InnerGlowEffect{}};
    style.pattern_overlays = {PatternOverlayEffect{}};
    style.gradient_overlays = {GradientOverlayEffect{}};
    style.color_overlays = {ColorOverlayEffect{}};
    BevelEffect stroke_emboss;
    stroke_emboss.bevel_style = BevelStyle::stroke_emboss;
    style.bevels = {stroke_emboss, BevelEffect{}}; // listed first, drawn last
    style.strokes = {StrokeEffect{}};
    Document document(14, 14, PixelFormat::rgba8());
    document.add_layer(layer);
    return document;
}

} // namespace

TEST(DocumentRenderDiagnostics, StyleStepsRunInTheirFixedOrder)
{
    // Cold style masks announce themselves between the step lines.
    std::string const masks = "(VELMOR_STYLE_MASK_[^\n]*\n)*";
    std::string expected = "^";
    // One record can appear under two names: the single stroke as stroke_under and stroke, the
    // single satin as satin and satin_effect. The two bevels give bevel_emboss and stroke_emboss.
    for (char const* step : {"drop_shadow", "outer_glow", "stroke_under", "satin", "base_pixels", "satin_effect", "inner_shadow",
             "inner_glow", "pattern_overlay", "gradient_fill", "color_overlay", "bevel_emboss", "stroke",
             "stroke_emboss"}) {
        // Made a std::string so that == below compares the text and not the addresses of two
        // literals.
        std::string const name = step;
        bool const on_pixels = name == "base_pixels" || name == "satin_effect";
        expected += masks + "VELMOR_RENDER_PROFILE_STEP ms=[^ ]+ step=" + name
            + (on_pixels ? " area=36 rect=4,4,6,6" : " area=196 rect=0,0,14,14") + " layer=\"every\"\n";
    }
    expected += masks + "VELMOR_RENDER_PROFILE rect=";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("VELMOR_RENDER_PROFILE", "1");
            ui::qimage_from_document(every_effect_document(), true);
            std::exit(0);
        },
        testing::ExitedWithCode(0), expected);
}
