#include "core/paint/edit_options.h"

#include "core/paint/brush_paint.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using Px = std::array<int, 4>;

Px read(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    int const n = buffer.format().channels;
    return {p[0], p[1], p[2], n >= 4 ? p[3] : -1};
}

void fill(PixelBuffer& buffer, Px value)
{
    int const n = buffer.format().channels;
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            for (int c = 0; c < n; ++c) {
                p[c] = std::uint8_t(value[c]);
            }
        }
    }
}

TEST(EditableLayer, OnlyEightBitColourPixelLayersAnywhereInTheTree)
{
    Document document(8, 8, PixelFormat::rgba8());
    unsigned long long const rgb = document.add_pixel_layer("rgb", PixelBuffer(8, 8, PixelFormat::rgb8())).id();
    unsigned long long const rgba = document.add_pixel_layer("rgba", PixelBuffer(8, 8, PixelFormat::rgba8())).id();
    unsigned long long const deep = document.add_pixel_layer("16", PixelBuffer(8, 8, PixelFormat::rgb16())).id();
    unsigned long long const gray = document.add_pixel_layer("gray", PixelBuffer(8, 8, PixelFormat::gray8())).id();
    unsigned long long const adjustment_id = document.allocate_layer_id();
    document.add_layer(Layer(adjustment_id, "levels", LayerKind::adjustment));
    unsigned long long const group_id = document.allocate_layer_id();
    unsigned long long const nested_id = document.allocate_layer_id();
    Layer group(group_id, "group", LayerKind::group);
    group.add_child(Layer(nested_id, "nested", PixelBuffer(8, 8, PixelFormat::rgba8())));
    document.add_layer(std::move(group));

    struct Case {
        unsigned long long id;
        bool editable;
    };
    for (Case const& c : std::vector<Case>{{rgb, true}, {rgba, true}, {nested_id, true}, {deep, false}, {gray, false},
             {adjustment_id, false}, {group_id, false}, {999, false}}) {
        Document const& read_only = document;
        EXPECT_EQ(editable_layer(document, c.id) != nullptr, c.editable) << c.id;
        EXPECT_EQ(editable_layer(read_only, c.id) != nullptr, c.editable) << c.id;
    }
    EXPECT_EQ(editable_layer(document, nested_id)->name(), "nested");
}

TEST(EditRects, CanvasAndNormalizedRects)
{
    EXPECT_EQ(canvas_rect(Document(30, 20, PixelFormat::rgb8())), (Rect{0, 0, 30, 20}));
    EXPECT_EQ(normalized_rect(Rect{10, 10, -4, -6}), (Rect{6, 4, 4, 6}));
    EXPECT_EQ(normalized_rect(Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(normalized_rect(Rect{5, 5, -5, 3}), (Rect{0, 5, 5, 3}));
}

TEST(SelectionStrength, CoverageWinsOverContainsWhichWinsOverBounds)
{
    EditOptions none;
    EXPECT_EQ(selection_strength(none, -7, 3), 1.0f);

    EditOptions bounded;
    bounded.selection_bounds = Rect{0, 0, 2, 2};
    EXPECT_EQ(selection_strength(bounded, 1, 1), 1.0f);
    EXPECT_EQ(selection_strength(bounded, 2, 1), 0.0f);

    EditOptions contains = bounded;
    contains.selection_contains = [](int x, int) { return x >= 5; };
    EXPECT_EQ(selection_strength(contains, 1, 1), 0.0f);
    EXPECT_EQ(selection_strength(contains, 6, 1), 1.0f);

    for (auto const& [v, expected] : std::vector<std::pair<float, float>>{
             {0.25f, 0.25f}, {3.0f, 1.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        EditOptions covered = contains;
        float const value = v;
        covered.selection_coverage = [value](int, int) { return value; };
        EXPECT_EQ(selection_strength(covered, 6, 1), expected) << v;
    }
}

TEST(BlendEditPixel, PaintAndEraseArithmetic)
{
    struct Case {
        char const* name;
        int channels;
        Px before;
        EditColor color;
        float strength;
        bool erase;
        bool lock;
        Px after;
        bool changed;
    };
    EditColor const blue{0, 0, 255, 255};
    std::vector<Case> const cases{
        {"over half-transparent red", 4, {255, 0, 0, 128}, blue, 0.5f, false, false, {85, 0, 170, 192}, true},
        {"full strength is exact", 4, {10, 20, 30, 40}, {200, 100, 50, 255}, 1.0f, false, false, {200, 100, 50, 255},
            true},
        {"onto transparent", 4, {9, 9, 9, 0}, blue, 0.5f, false, false, {0, 0, 255, 128}, true},
        {"faint onto transparent keeps alpha 1", 4, {9, 9, 9, 0}, blue, 0.001f, false, false, {0, 0, 255, 1}, true},
        {"opacity from colour alpha", 3, {100, 100, 100, -1}, {200, 0, 0, 51}, 1.0f, false, false,
            {120, 80, 80, -1}, true},
        {"rgb mix", 3, {100, 100, 100, -1}, {200, 0, 0, 255}, 0.5f, false, false, {150, 50, 50, -1}, true},
        {"lock keeps alpha", 4, {255, 0, 0, 128}, blue, 0.5f, false, true, {128, 0, 128, 128}, true},
        {"lock skips transparent", 4, {1, 2, 3, 0}, blue, 1.0f, false, true, {1, 2, 3, 0}, false},
        {"no strength", 4, {1, 2, 3, 4}, blue, 0.0f, false, false, {1, 2, 3, 4}, false},
        {"same colour is no change", 4, {0, 0, 255, 255}, blue, 1.0f, false, false, {0, 0, 255, 255}, false},
        {"erase all alpha", 4, {10, 20, 30, 200}, blue, 1.0f, true, false, {10, 20, 30, 0}, true},
        {"erase a quarter", 4, {10, 20, 30, 200}, blue, 0.25f, true, false, {10, 20, 30, 150}, true},
        {"erase under lock", 4, {10, 20, 30, 200}, blue, 1.0f, true, true, {10, 20, 30, 200}, false},
        {"erase rgb toward secondary", 3, {100, 100, 100, -1}, blue, 0.5f, true, false, {178, 178, 178, -1}, true},
    };
    for (Case const& c : cases) {
        PixelBuffer buffer(1, 1, c.channels == 4 ? PixelFormat::rgba8() : PixelFormat::rgb8());
        fill(buffer, c.before);
        EditOptions options;
        options.color = c.color;
        options.lock_transparent = c.lock;
        bool const changed = blend_edit_pixel(buffer, buffer.pixel(0, 0), options, c.erase, c.strength);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(read(buffer, 0, 0), c.after) << c.name;
    }
}

TEST(WriteEditPixel, PaletteModeIsHardEdged)
{
    PaletteLut lut;
    std::vector<RgbColor> const palette{RgbColor{0, 0, 0}, RgbColor{255, 255, 255}};
    lut.build(palette);
    PaletteSnapContext context;
    context.lut = &lut;
    context.coverage_threshold = 0.5f;
    EditOptions options;
    options.color = EditColor{255, 255, 255, 255};
    options.palette_snap = &context;

    PixelBuffer buffer(1, 1, PixelFormat::rgba8());
    fill(buffer, {0, 0, 0, 255});
    EXPECT_FALSE(write_edit_pixel(buffer, buffer.pixel(0, 0), options, false, 0.4f));
    EXPECT_EQ(read(buffer, 0, 0), (Px{0, 0, 0, 255}));
    // At or above the threshold the pixel is painted fully, not mixed.
    EXPECT_TRUE(write_edit_pixel(buffer, buffer.pixel(0, 0), options, false, 0.5f));
    EXPECT_EQ(read(buffer, 0, 0), (Px{255, 255, 255, 255}));

    // A colour off the palette is painted, then snapped onto it.
    options.color = EditColor{200, 200, 200, 255};
    fill(buffer, {0, 0, 0, 255});
    EXPECT_TRUE(write_edit_pixel(buffer, buffer.pixel(0, 0), options, false, 0.9f));
    EXPECT_EQ(read(buffer, 0, 0), (Px{255, 255, 255, 255}));
    options.color = EditColor{255, 255, 255, 255};

    // Without palette colours the write is the plain blend.
    PaletteLut empty;
    context.lut = &empty;
    fill(buffer, {0, 0, 0, 255});
    EXPECT_TRUE(write_edit_pixel(buffer, buffer.pixel(0, 0), options, false, 0.4f));
    EXPECT_EQ(read(buffer, 0, 0), (Px{102, 102, 102, 255}));
}

TEST(EnsureLayerAlpha, RgbGainsOpaqueAlphaAndKeepsBounds)
{
    PixelBuffer rgb(2, 1, PixelFormat::rgb8());
    fill(rgb, {1, 2, 3, -1});
    Layer layer(1, "rgb", rgb);
    layer.set_bounds(Rect{5, 6, 2, 1});
    ensure_layer_alpha(layer);
    EXPECT_EQ(layer.pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(read(layer.pixels(), 1, 0), (Px{1, 2, 3, 255}));
    EXPECT_EQ(layer.bounds(), (Rect{5, 6, 2, 1}));

    PixelBuffer const before = layer.pixels();
    ensure_layer_alpha(layer);
    EXPECT_TRUE(layer.pixels().shares_bytes_with(before));
}

struct GrowthCase {
    char const* name;
    PixelFormat format;
    Px old_pixel;
    PixelFormat grown_format;
    Px new_pixel;
    Px kept_pixel;
};

TEST(ExpandLayer, GrowsToTheDabAndFillsBackgroundWithWhite)
{
    std::vector<GrowthCase> const cases{
        {"Layer", PixelFormat::rgba8(), {9, 8, 7, 200}, PixelFormat::rgba8(), {0, 0, 0, 0}, {9, 8, 7, 200}},
        {"Layer", PixelFormat::rgb8(), {9, 8, 7, -1}, PixelFormat::rgba8(), {0, 0, 0, 0}, {9, 8, 7, 255}},
        {"Background", PixelFormat::rgb8(), {9, 8, 7, -1}, PixelFormat::rgb8(), {255, 255, 255, -1}, {9, 8, 7, -1}},
        {"Background", PixelFormat::rgba8(), {9, 8, 7, 200}, PixelFormat::rgba8(), {255, 255, 255, 255},
            {9, 8, 7, 200}},
    };
    for (GrowthCase const& c : cases) {
        Document document(100, 100, PixelFormat::rgba8());
        unsigned long long const id = document.allocate_layer_id();
        PixelBuffer pixels(10, 10, c.format);
        fill(pixels, c.old_pixel);
        Layer layer(id, c.name, pixels);
        layer.set_bounds(Rect{10, 10, 10, 10});
        document.add_layer(std::move(layer));

        EditOptions options;
        options.size = 4;
        options.color = EditColor{1, 2, 3, 255};
        paint_brush_dab(document, id, 5.0, 5.0, options, false);
        Layer const& grown = *document.find_layer(id);
        std::string const what = std::string(c.name) + " " + std::to_string(c.format.channels);
        EXPECT_EQ(grown.bounds(), (Rect{3, 3, 17, 17})) << what;
        EXPECT_EQ(grown.pixels().format(), c.grown_format) << what;
        EXPECT_EQ(grown.pixels().width(), 17) << what;
        // Document (19, 19) is the old buffer's last pixel; (3, 19) is new area.
        EXPECT_EQ(read(grown.pixels(), 19 - 3, 19 - 3), c.kept_pixel) << what;
        EXPECT_EQ(read(grown.pixels(), 0, 16), c.new_pixel) << what;
        Px painted = {1, 2, 3, c.grown_format.channels == 4 ? 255 : -1};
        EXPECT_EQ(read(grown.pixels(), 5 - 3, 5 - 3), painted) << what;
    }
}

TEST(ExpandLayer, EmptyLayersAndRectsInside)
{
    Layer empty(1, "empty", PixelBuffer());
    expand_layer_to_include_rect(empty, Rect{8, 9, -3, -4});
    EXPECT_EQ(empty.bounds(), (Rect{5, 5, 3, 4}));
    EXPECT_EQ(empty.pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(read(empty.pixels(), 2, 3), (Px{0, 0, 0, 0}));

    PixelBuffer const before = empty.pixels();
    expand_layer_to_include_rect(empty, Rect{6, 6, 1, 1});
    expand_layer_to_include_rect(empty, Rect{0, 0, 0, 0});
    EXPECT_TRUE(empty.pixels().shares_bytes_with(before));
    EXPECT_EQ(empty.bounds(), (Rect{5, 5, 3, 4}));
}

TEST(ExpandLayer, NeverGrowsBeyondTheCanvas)
{
    Document document(20, 20, PixelFormat::rgba8());
    unsigned long long const id = document.allocate_layer_id();
    Layer layer(id, "Layer", PixelBuffer(10, 10, PixelFormat::rgba8()));
    layer.set_bounds(Rect{5, 5, 10, 10});
    document.add_layer(std::move(layer));
    EditOptions options;
    options.size = 30;
    paint_brush_dab(document, id, 0.0, 0.0, options, false);
    EXPECT_EQ(document.find_layer(id)->bounds(), (Rect{0, 0, 16, 16}));
    paint_brush_segment(document, id, -50.0, -50.0, 70.0, 70.0, options, false);
    EXPECT_EQ(document.find_layer(id)->bounds(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(document.find_layer(id)->pixels().width(), 20);
}

TEST(ResizedLayerFormat, BackgroundStaysRgbOnlyWithAnOpaqueFill)
{
    struct Case {
        char const* name;
        PixelFormat format;
        EditColor fill;
        PixelFormat expected;
    };
    EditColor const opaque{1, 2, 3, 255};
    EditColor const translucent{1, 2, 3, 128};
    for (Case const& c : std::vector<Case>{
             {"Background", PixelFormat::rgb8(), opaque, PixelFormat::rgb8()},
             {"Background", PixelFormat::rgb8(), translucent, PixelFormat::rgba8()},
             {"background", PixelFormat::rgb8(), opaque, PixelFormat::rgba8()},
             {"Layer", PixelFormat::rgba8(), opaque, PixelFormat::rgba8()},
             {"Background", PixelFormat::rgb16(), opaque, PixelFormat::rgb16()},
             {"Layer", PixelFormat::gray8(), opaque, PixelFormat::gray8()},
         }) {
        Layer layer(1, c.name, PixelBuffer(1, 1, c.format));
        EXPECT_EQ(canvas_resized_format_for_layer(layer, layer.pixels(), c.fill), c.expected)
            << c.name << " " << c.format.channels;
    }
}

TEST(ResizedLayerFill, OnlyBackgroundTakesTheColour)
{
    EditColor const fill_color{1, 2, 3, 4};
    PixelBuffer rgba(2, 2, PixelFormat::rgba8());
    rgba.clear(77);
    fill_resized_layer_background(rgba, Layer(1, "Background", PixelBuffer()), fill_color);
    EXPECT_EQ(read(rgba, 1, 1), (Px{1, 2, 3, 4}));

    PixelBuffer rgb(2, 2, PixelFormat::rgb8());
    fill_resized_layer_background(rgb, Layer(1, "Background", PixelBuffer()), fill_color);
    EXPECT_EQ(read(rgb, 0, 1), (Px{1, 2, 3, -1}));

    rgba.clear(77);
    fill_resized_layer_background(rgba, Layer(1, "Layer 1", PixelBuffer()), fill_color);
    EXPECT_EQ(read(rgba, 1, 0), (Px{0, 0, 0, 0}));

    PixelBuffer gray(2, 2, PixelFormat::gray8());
    gray.clear(77);
    fill_resized_layer_background(gray, Layer(1, "Background", PixelBuffer()), fill_color);
    EXPECT_EQ(gray.pixel(1, 1)[0], 0);
}

TEST(CopyResizedLayerPixel, ChannelsAndRange)
{
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    fill(rgb, {1, 2, 3, -1});
    PixelBuffer rgba(2, 1, PixelFormat::rgba8());
    copy_resized_layer_pixel(rgb, rgba, 0, 0, 1, 0);
    EXPECT_EQ(read(rgba, 1, 0), (Px{1, 2, 3, 255}));

    fill(rgba, {4, 5, 6, 7});
    copy_resized_layer_pixel(rgba, rgb, 1, 0, 0, 0);
    EXPECT_EQ(read(rgb, 0, 0), (Px{4, 5, 6, -1}));

    PixelBuffer deep(1, 1, PixelFormat::rgb16());
    PixelBuffer deep_target(1, 1, PixelFormat::rgb16());
    deep.pixel(0, 0)[5] = 99;
    copy_resized_layer_pixel(deep, deep_target, 0, 0, 0, 0);
    EXPECT_EQ(deep_target.pixel(0, 0)[5], 99);

    EXPECT_THROW(copy_resized_layer_pixel(rgb, rgba, 1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(copy_resized_layer_pixel(rgb, rgba, 0, 0, 2, 0), std::out_of_range);
}

} // namespace
} // namespace velmor
