/*
 * Holds renders made from a prepared cut at one layer to the bytes of the full render with the
 * same substitute pixels. The helpers build a deterministic document whose layers differ in blend
 * mode, opacity, clipping, grouping and masking, and the tests pick cut layers from it by id. One
 * test prepares a base per id, draws several substitutes from it and compares pixel bytes. The
 * other checks that make returns nothing for layers or documents it cannot cut.
 */
#include "render/screen/layer_preview_base.h"

#include "render/screen/document_render.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>

using namespace velmor;

namespace {

// The colour channels wrap at 256 with different steps for x, y and seed, so a shifted, swapped or
// stale pixel is likely to change bytes.
PixelBuffer patterned(int width, int height, int seed)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = std::uint8_t((x * 7 + y * 3 + seed * 31) & 255);
            p[1] = std::uint8_t((x * 13 + y * 5 + seed * 17) & 255);
            p[2] = std::uint8_t((x + y * 11 + seed * 7) & 255);
            // The remainder picks one of five alphas: 15, 75, 135, 195 or 255. Seed 1 at (0, 0)
            // gives 1 * 60 + 15 = 75. The largest just fits a byte, and no pixel is fully
            // transparent.
            p[3] = std::uint8_t(((x + y + seed) % 5) * 60 + 15);
        }
    }
    return buffer;
}

LayerMask ramp_mask(int width, int height)
{
    LayerMask mask;
    mask.bounds = Rect{0, 0, width, height};
    mask.pixels = PixelBuffer(width, height, PixelFormat::gray8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            *mask.pixels.pixel(x, y) = std::uint8_t((x * 9 + y * 4) & 255);
        }
    }
    return mask;
}

// Layers under and over every kind of cut: an offset multiply layer with a
// clipped screen layer, a faded pass-through group, an isolated masked
// group, a hidden layer and faded, masked darken layers at the top. Tall
// enough that the walk takes several bands and strips.
Document layered_document(int width, int height)
{
    // Layers are added bottom first, and the tests rely on both this order and the ids.
    Document document(width, height, PixelFormat::rgba8());
    document.add_layer(Layer(1, "bottom", patterned(width, height, 1)));
    Layer multiply(2, "multiply", patterned(width / 2, height / 2, 2));
    // The bounds repeat the buffer's size. At 300 by 1900 the layer covers 150 by 950 pixels from
    // (75, 633), so its edges fall inside the canvas.
    multiply.set_bounds(Rect{width / 4, height / 3, width / 2, height / 2});
    multiply.set_blend_mode(BlendMode::multiply);
    multiply.set_opacity(0.7f);
    document.add_layer(multiply);
    Layer clipped(3, "clipped", patterned(width, height, 3));
    // This must directly follow layer 2, which thereby becomes a clipping base, one of the refused
    // cases.
    clipped.set_clipped(true);
    clipped.set_blend_mode(BlendMode::screen);
    document.add_layer(clipped);
    Layer middle(10, "middle", patterned(width, height, 8));
    middle.set_blend_mode(BlendMode::overlay);
    middle.set_opacity(0.5f);
    document.add_layer(middle);
    Layer child(4, "child", patterned(width, height, 4));
    child.set_blend_mode(BlendMode::overlay);
    Layer faded = test::group_of(5, {child});
    faded.set_opacity(0.6f);
    document.add_layer(faded);
    Layer inner(6, "inner", patterned(width, height, 5));
    inner.set_fill_opacity(0.5f);
    Layer isolated = test::group_of(7, {inner});
    isolated.set_blend_mode(BlendMode::difference);
    isolated.set_mask(ramp_mask(width, height));
    document.add_layer(isolated);
    Layer hidden(11, "hidden", patterned(width, height, 9));
    hidden.set_visible(false);
    document.add_layer(hidden);
    Layer top(8, "top", patterned(width, height, 6));
    top.set_opacity(0.35f);
    document.add_layer(top);
    Layer darken(9, "darken", patterned(width, height, 7));
    darken.set_blend_mode(BlendMode::darken);
    darken.set_opacity(0.5f);
    darken.set_mask(ramp_mask(width, height));
    document.add_layer(darken);
    return document;
}

bool same_bytes(QImage const& a, QImage const& b)
{
    if (a.size() != b.size() || a.format() != b.format()) {
        return false;
    }
    // Only pixel bytes are compared, since QImage may pad its rows: 37 RGB888 pixels use 111 bytes
    // of a 112-byte row. Formats other than RGBA8888 are taken to have three bytes per pixel.
    int const row = a.width() * (a.format() == QImage::Format_RGBA8888 ? 4 : 3);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(row)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(LayerPreviewBase, ACutAtATopLevelLayerGivesTheWholeRendersBytes)
{
    int const width = 300;
    int const height = 1900;
    Document const document = layered_document(width, height);
    QRect const whole(0, 0, width, height);
    struct Substitute {
        char const* name;
        PixelBuffer pixels;
        Rect bounds;
    };
    // Each buffer has the size of its bounds. The third runs from (-20, -17) to (320, 1913), past
    // all four edges; the last starts at x = 305, beyond the width of 300.
    Substitute const substitutes[] = {
        {"same place", patterned(width, height, 20), Rect{0, 0, width, height}},
        {"smaller and moved", patterned(120, 700, 21), Rect{33, 400, 120, 700}},
        {"hanging over every edge", patterned(width + 40, height + 30, 22), Rect{-20, -17, width + 40, height + 30}},
        {"outside", patterned(10, 10, 23), Rect{width + 5, 0, 10, 10}},
    };
    // Layer 1 has nothing beneath it and layer 9 nothing above, so each side of the cut is empty
    // once.
    for (unsigned long long const id : {1ull, 10ull, 8ull, 9ull, 11ull}) {
        // One base serves all the substitutes, so anything a render left behind in it would show
        // in the next comparison.
        std::optional<ui::LayerPreviewBase> const base = ui::LayerPreviewBase::make(document, id);
        ASSERT_TRUE(base) << id;
        for (Substitute const& s : substitutes) {
            QImage const expected
                = ui::qimage_from_document_rect_with_layer_pixels(document, whole, false, id, s.pixels, s.bounds);
            EXPECT_TRUE(same_bytes(base->render_with_layer_pixels(document, s.pixels, s.bounds), expected))
                << "layer " << id << ", " << s.name;
        }
    }
}

TEST(LayerPreviewBase, RefusesCutsThatWouldNotGiveAWholeRender)
{
    Document document = layered_document(40, 30);
    // A clipping base, a clipped layer, a group and a layer inside one.
    for (unsigned long long const id : {2ull, 3ull, 5ull, 4ull, 99ull}) {
        EXPECT_FALSE(ui::LayerPreviewBase::make(document, id)) << id;
    }
    // Layer 9 can be cut in the unstyled document, as the test above shows, so a style on a layer
    // beneath the cut is enough for refusal.
    document.find_layer(8)->layer_style().color_overlays.push_back(ColorOverlayEffect{});
    EXPECT_FALSE(ui::LayerPreviewBase::make(document, 9));
}
