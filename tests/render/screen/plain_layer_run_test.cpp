// Consecutive plain Normal layers are blended in one pass; they must leave
// exactly the bytes of the layers blended one at a time. The kernel is held
// to the single-layer rows in every kernel build, over every kind of
// backdrop vector (empty, opaque, mixed), rows of an odd number of vectors in
// every build and enough pixels that lanes near a half reach the float road; the walk is held to the layer-by-layer node step
// on documents whose plain runs lie between layers that cannot join them,
// with odd sizes, offsets and partial cover, into RGBA8 and RGB8 images, and
// the banded render to the same on one thread and on several.
#include "render/kernels/row_blend_kernels.h"
#include "render/screen/document_render.h"
#include "render/screen/screen_compositor.h"
#include "render/walk/layer_tree_compositor.h"

#include "tests/render/kernels/row_kernel_builds.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace velmor;
using render_detail::RowKernels;

namespace {

struct Noise {
    std::uint32_t state;
    std::uint8_t next()
    {
        state = state * 1664525u + 1013904223u;
        return std::uint8_t(state >> 24);
    }
};

// An alpha byte that is often exactly 0 or 255, so that whole vectors of
// backdrop and source are empty or opaque as well as mixed.
std::uint8_t alpha_byte(Noise& noise, int i)
{
    int const kind = (i / 16) % 4;
    std::uint8_t const a = noise.next();
    return kind == 0 ? a : kind == 1 ? std::uint8_t(a < 128 ? 0 : 255) : kind == 2 ? std::uint8_t(a | 0xf0) : a;
}

std::vector<std::uint8_t> noise_pixels(int count, std::uint32_t seed)
{
    Noise noise{seed};
    std::vector<std::uint8_t> pixels(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            pixels[std::size_t(i) * 4 + std::size_t(c)] = noise.next();
        }
        pixels[std::size_t(i) * 4 + 3] = alpha_byte(noise, i + int(seed));
    }
    return pixels;
}

TEST(PlainLayerRunTest, KernelMatchesTheLayersOneAtATimeInEveryBuild)
{
    for (RowKernels const* kernels : test::row_kernel_builds()) {
        for (int layer_count : {1, 2, 3, 7, 20}) {
            for (int count : {1, 5, 8, 17, 2076, 4099}) {
                SCOPED_TRACE(std::string(kernels->name) + " layers " + std::to_string(layer_count) + " pixels "
                    + std::to_string(count));
                std::vector<std::vector<std::uint8_t>> layers;
                std::vector<std::uint8_t const*> rows;
                for (int k = 0; k < layer_count; ++k) {
                    layers.push_back(noise_pixels(count, std::uint32_t(101 + 7 * k + count)));
                }
                for (auto const& layer : layers) {
                    rows.push_back(layer.data());
                }
                std::vector<std::uint8_t> const backdrop = noise_pixels(count, std::uint32_t(count));
                std::vector<std::uint8_t> expected = backdrop;
                for (auto const& layer : layers) {
                    kernels->layer_into_rgba8(
                        expected.data(), layer.data(), nullptr, nullptr, 1.0f, 1.0f, count, BlendMode::normal);
                }
                std::vector<std::uint8_t> fused = backdrop;
                kernels->normal_layers_into_rgba8(fused.data(), rows.data(), layer_count, count);
                ASSERT_EQ(fused, expected);
            }
        }
    }
}

PixelBuffer noise_buffer(int width, int height, std::uint32_t seed)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    std::vector<std::uint8_t> const pixels = noise_pixels(width * height, seed);
    std::memcpy(buffer.data().data(), pixels.data(), pixels.size());
    return buffer;
}

Layer placed_layer(unsigned long long id, Rect bounds, std::uint32_t seed)
{
    Layer layer(id, "layer", noise_buffer(bounds.width, bounds.height, seed));
    layer.set_bounds(bounds);
    return layer;
}

// Plain runs of several lengths, cut by layers that take the node step: a
// Multiply layer, one at half opacity, a masked one, a clipping pair and an
// isolated group. The layers are offset from the canvas, some reaching past
// its edges, so that rows are covered by changing sets of layers.
std::vector<Layer> mixed_layers(int width, int height, std::uint32_t seed)
{
    std::vector<Layer> layers;
    Noise noise{seed};
    unsigned long long id = 1;
    auto plain = [&] {
        int const x = int(noise.next() % 40) - 20;
        int const y = int(noise.next() % 30) - 10;
        int const w = 1 + int(noise.next()) % (width + 10);
        int const h = 1 + int(noise.next()) % (height + 10);
        layers.push_back(placed_layer(id, Rect{x, y, w, h}, seed + std::uint32_t(id)));
        ++id;
    };
    auto plains = [&](int count) {
        for (int k = 0; k < count; ++k) {
            plain();
        }
    };
    plains(3);
    plain();
    layers.back().set_blend_mode(BlendMode::multiply);
    plains(5);
    plain();
    layers.back().set_opacity(0.5f);
    plains(2);
    plain();
    LayerMask mask;
    mask.bounds = Rect{0, 0, width, height};
    mask.pixels = PixelBuffer(width, height, PixelFormat::gray8());
    for (auto& byte : mask.pixels.data()) {
        byte = noise.next();
    }
    layers.back().set_mask(mask);
    plain();
    plain();
    layers.back().set_clipped(true);
    plains(4);
    Layer group(900, "group", LayerKind::group);
    group.set_blend_mode(BlendMode::normal);
    group.add_child(placed_layer(901, Rect{3, 2, width / 2, height / 2}, seed + 901));
    group.add_child(placed_layer(902, Rect{5, 1, width / 2, height / 3}, seed + 902));
    layers.push_back(group);
    plains(9);
    return layers;
}

// The node step for each layer (a clipping pair through the range walk), so
// that no two plain layers are ever blended together.
void composite_one_by_one(QImage& image, std::vector<Layer> const& layers, Rect clip, int origin_x, int origin_y)
{
    ui::QImageRenderTarget target(&image, origin_x, origin_y);
    render_detail::ScreenWalk const walk{render_detail::WalkContext{clip, nullptr, false, nullptr, nullptr}, nullptr};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        std::size_t const end = render_detail::clipping_group_end(layers, i);
        if (end > i + 1) {
            render_detail::composite_screen_layer_range(target, layers, i, end, walk);
            i = end - 1;
        } else {
            render_detail::composite_screen_layer(target, layers[i], walk, {});
        }
    }
}

QImage backdrop_image(int width, int height, QImage::Format format, std::uint32_t seed)
{
    QImage image(width, height, format);
    Noise noise{seed};
    int const bytes = format == QImage::Format_RGBA8888 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < width * bytes; ++i) {
            row[i] = bytes == 4 && i % 4 == 3 ? alpha_byte(noise, i / 4 + y) : noise.next();
        }
    }
    return image;
}

TEST(PlainLayerRunTest, WalkMatchesTheNodeStepLayerByLayer)
{
    struct Case {
        int width;
        int height;
        int origin_x;
        int origin_y;
        Rect clip;
        QImage::Format format;
    };
    Case const cases[] = {
        {37, 29, 0, 0, Rect{0, 0, 37, 29}, QImage::Format_RGBA8888},
        {101, 13, 7, -3, Rect{9, 0, 60, 8}, QImage::Format_RGBA8888},
        {64, 40, -5, 4, Rect{-100, -100, 400, 400}, QImage::Format_RGBA8888},
        {37, 29, 0, 0, Rect{0, 0, 37, 29}, QImage::Format_RGB888},
        {101, 13, 7, -3, Rect{9, 0, 60, 8}, QImage::Format_RGB888},
    };
    std::uint32_t seed = 11;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height)
            + (c.format == QImage::Format_RGBA8888 ? " rgba8" : " rgb8"));
        std::vector<Layer> const layers = mixed_layers(c.width, c.height, seed);
        QImage expected = backdrop_image(c.width, c.height, c.format, seed);
        QImage fused = expected.copy();
        composite_one_by_one(expected, layers, c.clip, c.origin_x, c.origin_y);
        ui::QImageRenderTarget target(&fused, c.origin_x, c.origin_y);
        render_detail::composite_screen_layers(target, layers,
            render_detail::ScreenWalk{render_detail::WalkContext{c.clip, nullptr, false, nullptr, nullptr}, nullptr});
        ASSERT_TRUE(fused == expected);
        seed += 31;
    }
}

TEST(PlainLayerRunTest, BandedRenderMatchesTheLayersOneAtATimeOnOneThreadAndSeveral)
{
    int const width = 203;
    int const height = 517;
    Document document(width, height, PixelFormat::rgba8());
    for (Layer const& layer : mixed_layers(width, height, 77)) {
        document.add_layer(layer);
    }
    QImage expected(width, height, QImage::Format_RGBA8888);
    expected.fill(0);
    composite_one_by_one(expected, document.layers(), Rect{0, 0, width, height}, 0, 0);
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        QImage const rendered = render_detail::render_document_rect_with_workers(
            document, QRect(0, 0, width, height), true, nullptr, workers);
        ASSERT_TRUE(rendered.convertToFormat(QImage::Format_RGBA8888) == expected);
    }
}

} // namespace
