/*
 * Checks the text that rendering a document writes to stderr when the trace and profile
 * environment variables are set. Each test starts a child process that sets or clears the
 * variables, renders a small one-row document and exits with 0; the parent then matches the
 * child's output against a pattern. Times vary from run to run, so the patterns fix the counts,
 * rects and order of lines but accept any number for milliseconds.
 */
#include "render/document_render.h"

#include "render_test_support.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>

using namespace velmor;

// The switches are read once per process, so each case runs in a fresh child
// process that sets its variables before its first render.
namespace {

Document traced_document()
{
    // The tab is deliberate: the profile test accepts only lower-case letters and spaces in a
    // path, so a raw tab in the report would fail it.
    Layer shown(1, "shown\tlayer", test::solid_row(2, {0, 0, 0, 255}));
    Layer hidden(2, "hidden", test::solid_row(2, {0, 0, 0, 255}));
    // Gives the patterns their layers=3 against visible_layers=2, and skipped_invisible=1 against
    // pixel_layers=2.
    hidden.set_visible(false);
    Layer styled(3, "styled", test::solid_row(1, {0, 0, 0, 255}));
    styled.layer_style().color_overlays.push_back(ColorOverlayEffect{});
    return test::document_of(3, {shown, hidden, styled});
}

} // namespace

TEST(DocumentRenderDiagnostics, TraceLineCountsLayersAndPixels)
{
    // This style runs the test binary again for the child instead of only forking, so nothing the
    // parent has already read or cached carries over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body must end in std::exit, since returning from it counts as a failure. The pattern is
    // anchored at both ends, so a second line of output would fail as well.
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
    // Two layers are drawn but just one LAYER line may follow, which shows the clamp at work. No
    // step minimum is set here, so the pattern allows any number of STEP lines first.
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
    // A child inherits the parent's environment, so switches set in the shell that runs the tests
    // have to be cleared.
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
    // Text that is not a number, a negative value and zero must all act as no minimum, so even
    // steps that take almost no time are listed.
    for (char const* min_ms : {"abc", "-3", "0"}) {
        SCOPED_TRACE(min_ms);
        // The disabled shadow still gets a line, while neither satin does: base_pixels is followed
        // directly by the report. Nothing after "rect=" is checked.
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
    // 5000 ms is far longer than this two-pixel render should take, so output must begin with the
    // report itself. The minimum drops step lines only.
    EXPECT_EXIT(
        {
            qputenv("VELMOR_RENDER_PROFILE", "1");
            qputenv("VELMOR_RENDER_PROFILE_MIN_MS", "5000");
            ui::qimage_from_document(step_profiled_document(), true);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^VELMOR_RENDER_PROFILE rect=");
}
