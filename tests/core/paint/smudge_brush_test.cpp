#include "core/paint/smudge_brush.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace velmor {
namespace {

using Px = std::array<int, 4>;

Px at(Layer const& layer, int x, int y)
{
    std::uint8_t const* p = layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y);
    return {p[0], p[1], p[2], layer.pixels().format().channels >= 4 ? p[3] : -1};
}

// Red on the left half, blue on the right, opaque.
struct SplitCanvas {
    Document document{40, 20, PixelFormat::rgba8()};
    unsigned long long id;

    SplitCanvas()
    {
        PixelBuffer pixels(40, 20, PixelFormat::rgba8());
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = x < 20 ? 255 : 0;
                p[2] = x < 20 ? 0 : 255;
                p[3] = 255;
            }
        }
        id = document.add_pixel_layer("Layer", pixels).id();
    }

    Layer const& layer() const { return *document.find_layer(id); }
};

TEST(PickUpSmudgeSample, ReadsOpaqueWithoutAlphaAndTransparentOutside)
{
    PixelBuffer rgb(3, 3, PixelFormat::rgb8());
    rgb.clear(7);
    Layer layer(1, "rgb", rgb);
    layer.set_bounds(Rect{10, 10, 3, 3});
    SmudgeState state;
    pick_up_smudge_sample(state, layer, 10, 10, 1);
    EXPECT_TRUE(state.valid);
    EXPECT_EQ(state.size, 3);
    std::uint32_t const inside = 7u | 7u << 8 | 7u << 16 | 255u << 24;
    EXPECT_EQ(state.samples, (std::vector<std::uint32_t>{0, 0, 0, 0, inside, inside, 0, inside, inside}));

    pick_up_smudge_sample(state, layer, 11, 11, 0);
    EXPECT_EQ(state.size, 1);
    EXPECT_EQ(state.samples, (std::vector<std::uint32_t>{inside}));
}

TEST(SmudgeBrushSegment, FullStrengthDragsThePickedUpColours)
{
    SplitCanvas canvas;
    EditOptions options;
    options.size = 5;
    SmudgeState state;
    EXPECT_TRUE(smudge_brush_segment(canvas.document, canvas.id, 5, 10, 5, 10, options, state).empty());
    Rect const changed = smudge_brush_segment(canvas.document, canvas.id, 5, 10, 35, 10, options, state);
    // Never picking up again, the red of the start is laid over the blue.
    for (int x = 20; x <= 35; ++x) {
        EXPECT_EQ(at(canvas.layer(), x, 10), (Px{255, 0, 0, 255})) << x;
        EXPECT_EQ(at(canvas.layer(), x, 8), (Px{255, 0, 0, 255})) << x;
    }
    EXPECT_EQ(at(canvas.layer(), 38, 10), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(canvas.layer(), 30, 7), (Px{0, 0, 255, 255}));
    EXPECT_EQ(changed, (Rect{20, 8, 18, 5}));
}

TEST(SmudgeBrushSegment, WeakStrokesTakeUpWhatTheyPassOver)
{
    SplitCanvas canvas;
    EditOptions options;
    options.size = 5;
    options.color.a = 64;
    SmudgeState state;
    smudge_brush_segment(canvas.document, canvas.id, 5, 10, 5, 10, options, state);
    smudge_brush_segment(canvas.document, canvas.id, 5, 10, 38, 10, options, state);
    Px const just_past = at(canvas.layer(), 21, 10);
    Px const far_past = at(canvas.layer(), 37, 10);
    EXPECT_GT(just_past[0], 0); // red carried over the edge
    EXPECT_GT(just_past[0], far_past[0]);
    EXPECT_LT(far_past[0], 8); // and soon replaced by the blue passed over
    EXPECT_GT(far_past[2], 240);

    SplitCanvas again;
    SmudgeState fresh;
    smudge_brush_segment(again.document, again.id, 5, 10, 5, 10, options, fresh);
    smudge_brush_segment(again.document, again.id, 5, 10, 38, 10, options, fresh);
    EXPECT_EQ(again.layer().pixels().const_bytes(), canvas.layer().pixels().const_bytes());
    EXPECT_EQ(fresh.samples, state.samples);
}

TEST(SmudgeBrushSegment, LockedTransparencyAndSelectionBounds)
{
    Document document(20, 10, PixelFormat::rgba8());
    PixelBuffer pixels(20, 10, PixelFormat::rgba8());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[1] = 200;
            p[3] = 100;
        }
    }
    unsigned long long const id = document.add_pixel_layer("Layer", pixels).id();
    EditOptions options;
    options.size = 3;
    options.lock_transparent = true;
    options.selection_bounds = Rect{0, 0, 15, 10};
    SmudgeState state;
    smudge_brush_segment(document, id, 2, 5, 2, 5, options, state);
    smudge_brush_segment(document, id, 2, 5, 18, 5, options, state);
    Layer const& layer = *document.find_layer(id);
    EXPECT_EQ(at(layer, 9, 5), (Px{0, 200, 0, 100}));
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(at(layer, x, 5), (Px{0, 0, 0, 0})) << x; // transparent stays transparent
    }

    options.lock_transparent = false;
    smudge_brush_segment(document, id, 2, 5, 18, 5, options, state);
    EXPECT_EQ(at(layer, 14, 5), (Px{0, 200, 0, 100}));
    EXPECT_EQ(at(layer, 15, 5), (Px{0, 0, 0, 0}));
}

TEST(SmudgeBrushSegment, FarEndpointsWorkOnlyNearTheCanvas)
{
    for (auto [x0, x1] : std::vector<std::pair<int, int>>{{INT_MIN, INT_MAX}, {-2000000000, 30}, {INT_MAX, 5}}) {
        SplitCanvas canvas;
        EditOptions options;
        options.size = 5;
        SmudgeState state;
        // The pick-up far outside the layer carries transparency in.
        Rect const changed = smudge_brush_segment(canvas.document, canvas.id, x0, 10, x1, 10, options, state);
        int const left = int(std::max<std::int64_t>(std::int64_t{std::min(x0, x1)} - 2, 0));
        int const right = int(std::min<std::int64_t>(std::int64_t{std::max(x0, x1)} + 2, 39));
        EXPECT_EQ(changed, (Rect{left, 8, right - left + 1, 5})) << x0 << " " << x1;
        for (int x = left; x <= right; ++x) {
            ASSERT_EQ(at(canvas.layer(), x, 10)[3], 0) << x0 << " " << x1 << " " << x;
        }
    }
}

TEST(SmudgeBrushSegment, NonEditableTargetsAreLeftAlone)
{
    Document document(10, 10, PixelFormat::gray8());
    unsigned long long const gray = document.add_pixel_layer("g", PixelBuffer(10, 10, PixelFormat::gray8())).id();
    SmudgeState state;
    EXPECT_TRUE(smudge_brush_segment(document, gray, 1, 1, 8, 8, EditOptions{}, state).empty());
    EXPECT_FALSE(state.valid);
    EXPECT_TRUE(smudge_brush_segment(document, 777, 1, 1, 8, 8, EditOptions{}).empty());
}

} // namespace
} // namespace velmor
