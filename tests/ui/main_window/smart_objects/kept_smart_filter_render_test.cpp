/*
 * Checks when a smart filter rendering may be used again instead of being computed. The first test
 * compares stacks pairwise with smart_filter_stacks_render_alike, changing one thing at a time.
 * The second calls render_smart_filter_stack_kept in sequence and tells a reused result by its
 * pixel storage being shared with the earlier one, with render_smart_filter_stack as the reference
 * for the bytes. One rendering is kept at a time, so the order of the calls in that test matters.
 */
#include "ui/main_window/smart_objects/kept_smart_filter_render.h"

#include "filters/smart/smart_filter_recipe.h"
#include "filters/smart/smart_filter_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Builds a new stack on every call, so two calls with one radius give stacks that are equal but
// separate.
SmartFilterStack kept_render_blur(double radius)
{
    SmartFilterEntry entry = smart_filter_entry_of_kind(SmartFilterKind::gaussian_blur);
    entry.settings = SmartFilterGaussianBlur{radius};
    SmartFilterStack stack;
    stack.entries.push_back(entry);
    return stack;
}

// Fills a gradient so that a blur changes the bytes. The largest values, 11 * 20 = 220 and 8 * 28
// = 224, still fit a byte. Two calls give equal bytes in separate buffers, which the second test
// relies on.
PixelBuffer kept_render_layer()
{
    PixelBuffer layer(12, 9, PixelFormat::rgba8());
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            std::uint8_t* p = layer.pixel(x, y);
            p[0] = std::uint8_t(x * 20);
            p[1] = std::uint8_t(y * 28);
            p[2] = 90;
            p[3] = 255;
        }
    }
    return layer;
}

// What the names and ids kept for writing back do not change, and what
// every other field does.
TEST(KeptSmartFilterRender, StacksRenderAlikeUnlessAFieldThatRendersDiffers)
{
    SmartFilterStack const base = kept_render_blur(2.0);
    // The edit is made on a copy of the base, and alike is the answer expected when the two are
    // compared.
    struct Case {
        char const* change;
        std::function<void(SmartFilterStack&)> edit;
        bool alike;
    };
    Case const cases[] = {
        {"nothing", [](SmartFilterStack&) {}, true},
        {"the stored name", [](SmartFilterStack& s) { s.entries[0].name = "Other"; }, true},
        {"the stored id", [](SmartFilterStack& s) { s.entries[0].filter_id = 7; }, true},
        {"the radius", [](SmartFilterStack& s) { s.entries[0].settings = SmartFilterGaussianBlur{2.5}; }, false},
        {"the kind", [](SmartFilterStack& s) { s.entries[0].settings = SmartFilterHighPass{2.0};
            s.entries[0].kind = SmartFilterKind::high_pass; }, false},
        {"the opacity", [](SmartFilterStack& s) { s.entries[0].opacity = 0.5; }, false},
        {"the mode", [](SmartFilterStack& s) { s.entries[0].blend_mode = BlendMode::multiply; }, false},
        {"an entry off", [](SmartFilterStack& s) { s.entries[0].enabled = false; }, false},
        {"the stack off", [](SmartFilterStack& s) { s.enabled = false; }, false},
        {"another entry", [](SmartFilterStack& s) { s.entries.push_back(s.entries[0]); }, false},
        {"the mask on", [](SmartFilterStack& s) { s.mask.enabled = true; }, false},
        {"a mask pixel", [](SmartFilterStack& s) {
            // The mask is still off here, yet its bounds and pixels alone make the stacks differ.
            s.mask.bounds = Rect{0, 0, 2, 1};
            s.mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
        }, false},
    };
    for (Case const& c : cases) {
        // A fresh copy for each case, so the edits do not add up.
        SmartFilterStack changed = base;
        c.edit(changed);
        EXPECT_EQ(smart_filter_stacks_render_alike(base, changed), c.alike) << c.change;
    }
    SmartFilterStack painted = base;
    painted.mask.bounds = Rect{0, 0, 2, 1};
    painted.mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    SmartFilterStack repainted = painted;
    // A new buffer with the same bytes: masks are compared by content, whereas the layer's pixels
    // in the next test are matched by shared storage.
    repainted.mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    EXPECT_TRUE(smart_filter_stacks_render_alike(painted, repainted)) << "equal mask bytes held apart";
    repainted.mask.pixels.pixel(1, 0)[0] = 9;
    EXPECT_FALSE(smart_filter_stacks_render_alike(painted, repainted));
}

// A dialog's last preview is its commit's rendering; other bytes, other
// settings or bytes written since render again, with the plain render's bytes.
TEST(KeptSmartFilterRender, TheLastRenderIsKeptOnlyForTheSameBytesAndStack)
{
    PixelBuffer layer = kept_render_layer();
    // The same 12 x 9 size as the layer, placed at (3, 2) so that it lies inside the 20 x 16
    // canvas.
    Rect const bounds{3, 2, 12, 9};
    Rect const canvas = Rect::from_size(20, 16);
    // Nothing matching has been kept yet, so this renders, and the plain call gives the bytes to
    // compare with.
    FilterRenderResult const first = render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(2.0));
    FilterRenderResult const plain = render_smart_filter_stack(layer, bounds, canvas, kept_render_blur(2.0), nullptr);
    EXPECT_EQ(first.bounds, plain.bounds);
    EXPECT_TRUE(std::ranges::equal(first.pixels.data(), plain.pixels.data()));

    // The stack is a new object with equal fields, so the match is made on its contents. Shared
    // bytes prove that nothing was rendered again.
    EXPECT_TRUE(render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(2.0))
                    .pixels.shares_bytes_with(first.pixels));
    PixelBuffer const shared = layer;
    EXPECT_TRUE(render_smart_filter_stack_kept(shared, bounds, canvas, kept_render_blur(2.0))
                    .pixels.shares_bytes_with(first.pixels))
        << "a copy sharing the bytes is the same rendering";

    // Equal bytes in a buffer of its own do not match. They are rendered again, and the result has
    // the same content.
    PixelBuffer const equal_apart = kept_render_layer();
    FilterRenderResult const again = render_smart_filter_stack_kept(equal_apart, bounds, canvas, kept_render_blur(2.0));
    EXPECT_FALSE(again.pixels.shares_bytes_with(first.pixels));
    EXPECT_TRUE(std::ranges::equal(again.pixels.data(), plain.pixels.data()));

    // The call above replaced the kept rendering, so this one puts the layer's own back before the
    // radius is changed.
    FilterRenderResult const kept = render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(2.0));
    FilterRenderResult const wider = render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(3.0));
    EXPECT_FALSE(wider.pixels.shares_bytes_with(kept.pixels));
    // Compared with the rendering just made at radius 3, so the bounds, moved by one pixel, are
    // the only difference.
    EXPECT_FALSE(render_smart_filter_stack_kept(layer, Rect{4, 2, 12, 9}, canvas, kept_render_blur(3.0))
                     .pixels.shares_bytes_with(wider.pixels));

    // Renders the original bounds again, since the moved ones were kept last. Only the write below
    // then separates before from after.
    FilterRenderResult const before = render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(3.0));
    // This byte was 5 * 20 = 100, so the write really changes the picture.
    layer.pixel(5, 5)[0] = 0;
    FilterRenderResult const after = render_smart_filter_stack_kept(layer, bounds, canvas, kept_render_blur(3.0));
    EXPECT_FALSE(after.pixels.shares_bytes_with(before.pixels)) << "pixels written since render again";
    FilterRenderResult const written_plain
        = render_smart_filter_stack(layer, bounds, canvas, kept_render_blur(3.0), nullptr);
    EXPECT_TRUE(std::ranges::equal(after.pixels.data(), written_plain.pixels.data()));
}

} // namespace
