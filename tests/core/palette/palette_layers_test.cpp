#include "core/palette/palette_layers.h"

#include "core/model/layer.h"
#include "core/model/smart_object_metadata.h"
#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace velmor {
namespace {

RgbColor const walk_red{255, 0, 0};
RgbColor const walk_blue{0, 0, 255};

PixelBuffer walk_buffer(int width, int height, RgbColor color, std::uint8_t alpha)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = alpha;
        }
    return buffer;
}

PaletteLut walk_lut(std::vector<RgbColor> const& colors)
{
    PaletteLut lut;
    lut.build(colors);
    return lut;
}

// A pixel layer, a group holding a pixel layer and a smart object, and an
// adjustment layer: each 2 x 3, all off the palette in a light red.
std::vector<Layer> walk_tree()
{
    std::vector<Layer> layers;
    layers.emplace_back(1, "Bottom", walk_buffer(2, 3, RgbColor{250, 10, 10}, 255));
    Layer group(2, "Group", LayerKind::group);
    group.add_child(Layer(3, "Inner", walk_buffer(2, 3, RgbColor{250, 10, 10}, 200)));
    Layer smart(4, "Smart", walk_buffer(2, 3, RgbColor{250, 10, 10}, 255));
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    group.add_child(smart);
    layers.push_back(group);
    Layer adjustment(5, "Levels", LayerKind::adjustment);
    adjustment.pixels() = walk_buffer(2, 3, RgbColor{250, 10, 10}, 255);
    layers.push_back(adjustment);
    return layers;
}

TEST(PaletteLayerWalks, CountAndMapSkipSmartObjectsAndAdjustments)
{
    std::vector<Layer> layers = walk_tree();
    EXPECT_EQ(palette_pixel_count(layers), 12u);
    PaletteLut const lut = walk_lut({walk_red, walk_blue});
    int visited = 0;
    map_layers_to_palette(layers, lut, PaletteDither::none, 128, [&] { ++visited; });
    EXPECT_EQ(visited, 2);
    std::uint8_t const* bottom = layers[0].pixels().pixel(1, 2);
    EXPECT_EQ((RgbColor{bottom[0], bottom[1], bottom[2]}), walk_red);
    std::uint8_t const* inner = layers[1].children()[0].pixels().pixel(0, 0);
    EXPECT_EQ(inner[3], 255); // 200 is above the threshold: opaque
    std::uint8_t const* smart = layers[1].children()[1].pixels().pixel(0, 0);
    EXPECT_EQ(smart[0], 250);
    // The smart object is still off the palette, so the tree is not clean;
    // adjustment layers never count.
    EXPECT_FALSE(layers_are_palette_clean(layers, lut));
    layers[1].children().pop_back();
    EXPECT_TRUE(layers_are_palette_clean(layers, lut));
}

// More layers than workers: every one is mapped, each reported once on the
// calling thread, clean ones included.
TEST(PaletteLayerWalks, ManyLayersAreAllMappedAndReportedOnce)
{
    std::vector<Layer> layers;
    for (int i = 0; i < 40; ++i) {
        layers.emplace_back(i + 1, "Layer", walk_buffer(16, 9, i % 4 == 0 ? walk_red : RgbColor{10, 10, 240}, 255));
    }
    std::thread::id const caller = std::this_thread::get_id();
    int reports = 0;
    bool all_on_caller = true;
    map_layers_to_palette(layers, walk_lut({walk_red, walk_blue}), PaletteDither::floyd_steinberg, 128, [&] {
        ++reports;
        all_on_caller = all_on_caller && std::this_thread::get_id() == caller;
    });
    EXPECT_EQ(reports, 40);
    EXPECT_TRUE(all_on_caller);
    EXPECT_TRUE(layers_are_palette_clean(layers, walk_lut({walk_red, walk_blue})));
    std::uint8_t const* p = layers[1].pixels().pixel(15, 8);
    EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), walk_blue);
}

TEST(PaletteLayerWalks, CleanCheckRejectsPartialAlphaAndForeignColours)
{
    PaletteLut const lut = walk_lut({walk_red});
    struct Case {
        RgbColor color;
        std::uint8_t alpha;
        bool clean;
    };
    for (Case const c : {Case{walk_red, 255, true}, Case{walk_blue, 0, true}, Case{walk_red, 254, false},
             Case{walk_blue, 255, false}}) {
        std::vector<Layer> layers;
        layers.emplace_back(1, "Layer", walk_buffer(3, 3, walk_red, 255));
        std::uint8_t* p = layers[0].pixels().pixel(2, 2);
        p[0] = c.color.r;
        p[1] = c.color.g;
        p[2] = c.color.b;
        p[3] = c.alpha;
        EXPECT_EQ(layers_are_palette_clean(layers, lut), c.clean) << int(c.alpha);
    }
}

TEST(PaletteLayerWalks, CleanLayersKeepSharingTheirBytes)
{
    std::vector<Layer> layers;
    layers.emplace_back(1, "Clean", walk_buffer(4, 4, walk_red, 255));
    PixelBuffer const before = layers[0].pixels();
    map_layers_to_palette(layers, walk_lut({walk_red}), PaletteDither::none, 128);
    EXPECT_TRUE(std::as_const(layers[0]).pixels().shares_bytes_with(before));
}

TEST(PaletteLayerWalk, DeepLayersAreNeitherCountedNorMapped)
{
    // Mapping treats channels as bytes: a 16-bit layer would be garbled.
    PixelBuffer deep(3, 2, PixelFormat::rgb16());
    deep.clear(77);
    std::vector<Layer> layers;
    layers.emplace_back(1, "Deep", deep);
    layers.emplace_back(2, "Plain", walk_buffer(2, 2, RgbColor{250, 10, 10}, 255));
    EXPECT_EQ(palette_pixel_count(layers), 4u);
    map_layers_to_palette(layers, walk_lut({walk_red, walk_blue}), PaletteDither::none, 128);
    for (int y = 0; y < 2; ++y)
        for (std::uint8_t value : layers[0].pixels().row(y))
            EXPECT_EQ(value, 77);
    EXPECT_EQ(layers[1].pixels().pixel(1, 1)[0], 255);
}

} // namespace
} // namespace velmor
