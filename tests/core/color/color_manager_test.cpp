/*
 * Checks that ColorManager stores and clears a document's ICC bytes, and that its preview hands
 * back RGB8 input unchanged and refuses RGBA8.
 */
#include "core/color/color_manager.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(ColorManager, AssignsProfileAndPassesPreviewThrough)
{
    Document document(8, 8, PixelFormat::rgba8());
    ColorManager const manager;
    manager.assign_icc_profile(document, {1, 2, 3});
    EXPECT_EQ(document.color_state().icc_profile, (std::vector<std::uint8_t>{1, 2, 3}));
    manager.assign_icc_profile(document, {});
    EXPECT_TRUE(document.color_state().icc_profile.empty());

    PixelBuffer rgb(4, 4, PixelFormat::rgb8());
    PixelBuffer preview = manager.preview_rgb8(document, rgb, ColorTransformSpec{});
    EXPECT_TRUE(preview.shares_bytes_with(rgb));
    // The preview starts out sharing the input's bytes; this write must split it off, so the input
    // still reads 0 afterwards.
    preview.pixel(0, 0)[0] = 9;
    EXPECT_EQ(std::as_const(rgb).pixel(0, 0)[0], 0);

    PixelBuffer const rgba(4, 4, PixelFormat::rgba8());
    try {
        manager.preview_rgb8(document, rgba, ColorTransformSpec{});
        // Reached only when the call returned without throwing.
        ADD_FAILURE() << "RGBA8 must be refused";
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Color preview placeholder currently accepts RGB8 buffers only");
    }
}

} // namespace
} // namespace velmor
