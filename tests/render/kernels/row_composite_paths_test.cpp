// Whole layer trees composited through the row paths against the same trees
// composited pixel by pixel: a target that forwards every pixel operation to
// a real target but offers no row operations sends the walk down the
// per-pixel road, so both renders must agree to the byte.
#include "render/walk/layer_tree_compositor.h"
#include "render/targets/qimage_render_target.h"
#include "render/targets/rgba_buffer_target.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <random>

using namespace velmor;

namespace {

// The pixel operations of Inner and nothing else.
template <class Inner>
class PixelByPixel {
public:
    explicit PixelByPixel(Inner& inner)
        : inner_(inner)
    {
    }
    Rect rect() const { return inner_.rect(); }
    render_detail::TargetPixel read(int x, int y) const { return inner_.read(x, y); }
    void blend(int x, int y, Rgb8 source, BlendMode mode, float alpha) { inner_.blend(x, y, source, mode, alpha); }
    void special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity, float opacity)
    {
        inner_.special_fill(x, y, source, mode, coverage, fill_opacity, opacity);
    }
    void set_color(int x, int y, Rgb8 color) { inner_.set_color(x, y, color); }
    void mix_toward(int x, int y, render_detail::TargetPixel result, float weight)
    {
        inner_.mix_toward(x, y, result, weight);
    }

private:
    Inner& inner_;
};

// A scratch whose row operation is hidden: the per-layer composite then takes
// its per-pixel loop, with the scratch's own clipping-shape bookkeeping.
class PixelByPixelScratch : public render_detail::ScratchTarget {
public:
    using ScratchTarget::ScratchTarget;
    void blend_row(int, int, std::uint8_t const*, int, float const*, int, BlendMode) = delete;
    void read_row(int, int, int, std::uint8_t*, float*) const = delete;
    void mix_row(int, int, std::uint8_t const*, float const*, float const*, int) = delete;
};

static_assert(!render_detail::TargetWithRowKernels<PixelByPixel<render_detail::RgbaBufferTarget>>);
static_assert(!render_detail::TargetWithRowKernels<PixelByPixelScratch>);
static_assert(!render_detail::TargetWithRowMix<PixelByPixelScratch>);
static_assert(render_detail::TargetWithRowMix<render_detail::ScratchTarget>);
static_assert(render_detail::TargetWithRowMix<ui::QImageRenderTarget>);
static_assert(render_detail::TargetWithRowKernels<render_detail::RgbaBufferTarget>);

constexpr int width = 67;
constexpr int height = 23;

// Random colours; alphas in runs of transparent, opaque and anything between.
PixelBuffer random_pixels(std::mt19937& random, int w, int h, int channels)
{
    PixelBuffer buffer(w, h, channels == 4 ? PixelFormat::rgba8() : PixelFormat::rgb8());
    std::uniform_int_distribution<int> any(0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                p[c] = std::uint8_t(any(random));
            }
            if (channels == 4) {
                int const run = (x / 9 + y) % 4;
                p[3] = run == 0 ? 0 : run == 1 ? 255 : std::uint8_t(any(random));
            }
        }
    }
    return buffer;
}

LayerMask random_mask(std::mt19937& random, Rect bounds, std::uint8_t default_color)
{
    LayerMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    std::uniform_int_distribution<int> any(0, 255);
    for (auto& v : mask.pixels.data()) {
        v = std::uint8_t(any(random) < 40 ? 0 : any(random));
    }
    mask.default_color = default_color;
    return mask;
}

Layer random_layer(std::mt19937& random, unsigned long long id, BlendMode mode, int channels = 4)
{
    Layer layer(id, "layer", random_pixels(random, width + 6, height - 4, channels));
    layer.set_bounds(Rect{-3, 2, width + 6, height - 4});
    layer.set_blend_mode(mode);
    return layer;
}

// Every mode in a stack, with opacity, fill opacity (plain and special),
// masks, Blend If, RGB pixels, a clipping group and groups of every kind.
std::vector<Layer> every_kind_of_layer(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Layer> layers;
    unsigned long long id = 1;
    layers.push_back(random_layer(random, id++, BlendMode::normal));
    for (int m = 1; m < blend_mode_count; ++m) {
        Layer layer = random_layer(random, id++, BlendMode(m), m % 7 == 0 ? 3 : 4);
        if (m % 3 == 0) {
            layer.set_opacity(0.61f);
        }
        if (m % 4 == 1) {
            layer.set_fill_opacity(0.45f); // a factor, or the special fill for its five modes
        }
        if (m % 5 == 2) {
            layer.set_mask(random_mask(random, Rect{5, -1, 40, 15}, m % 2 == 0 ? 255 : 30));
        }
        if (m == 6 || m == 13) {
            LayerBlendIf blend_if;
            blend_if.gray_source = BlendIfThresholds{20, 60, 200, 240};
            if (m == 13) {
                blend_if.red_underlying = BlendIfThresholds{10, 90, 255, 255};
            }
            layer.set_blend_if(blend_if, true);
        }
        layers.push_back(std::move(layer));
    }

    // A clipping group: a base and three clipped layers, one of them masked.
    Layer base = random_layer(random, id++, BlendMode::multiply);
    layers.push_back(std::move(base));
    for (BlendMode mode : {BlendMode::normal, BlendMode::screen, BlendMode::color_burn}) {
        Layer clipped = random_layer(random, id++, mode);
        clipped.set_clipped(true);
        if (mode == BlendMode::screen) {
            clipped.set_mask(random_mask(random, Rect{0, 0, width, height}, 255));
        }
        layers.push_back(std::move(clipped));
    }
    // A base with fill opacity clips by its own coverage.
    Layer faded_base = random_layer(random, id++, BlendMode::normal);
    faded_base.set_fill_opacity(0.3f);
    layers.push_back(std::move(faded_base));
    Layer on_faded = random_layer(random, id++, BlendMode::overlay);
    on_faded.set_clipped(true);
    layers.push_back(std::move(on_faded));

    // An isolated group at partial opacity with a mask, and one in Multiply.
    Layer isolated = test::group_of(id++, {random_layer(random, id + 100, BlendMode::normal),
                                               random_layer(random, id + 101, BlendMode::lighten)});
    isolated.set_blend_mode(BlendMode::normal);
    isolated.set_opacity(0.6f);
    isolated.set_mask(random_mask(random, Rect{10, 3, 30, 12}, 128));
    layers.push_back(std::move(isolated));
    Layer multiplied = test::group_of(id++, {random_layer(random, id + 200, BlendMode::difference)});
    multiplied.set_blend_mode(BlendMode::linear_dodge);
    multiplied.set_fill_opacity(0.5f);
    layers.push_back(std::move(multiplied));
    // A faded pass-through group and a plain one.
    Layer faded = test::group_of(id++, {random_layer(random, id + 300, BlendMode::exclusion)});
    faded.set_opacity(0.4f);
    layers.push_back(std::move(faded));
    // A masked pass-through group, and a faded one inside an isolated group.
    Layer masked = test::group_of(id++, {random_layer(random, id + 500, BlendMode::screen)});
    masked.set_mask(random_mask(random, Rect{-2, 4, 50, 30}, 200));
    layers.push_back(std::move(masked));
    Layer nested_faded = test::group_of(id++, {random_layer(random, id + 600, BlendMode::color)});
    nested_faded.set_opacity(0.7f);
    Layer holder = test::group_of(id++, {random_layer(random, id + 700, BlendMode::normal), nested_faded});
    holder.set_blend_mode(BlendMode::normal);
    layers.push_back(std::move(holder));
    layers.push_back(test::group_of(id++, {random_layer(random, id + 400, BlendMode::hue)}));
    return layers;
}

TEST(RowCompositePaths, FlatteningGivesThePixelByPixelBytes)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::vector<Layer> const layers = every_kind_of_layer(seed);
        PixelBuffer rows(width, height, PixelFormat::rgba8());
        rows.clear(0);
        PixelBuffer pixels = rows;
        pixels.clear(0);
        render_detail::RgbaBufferTarget row_target(rows);
        render_detail::composite_layers(row_target, layers, Rect{0, 0, width, height}, nullptr, true, nullptr, nullptr);
        render_detail::RgbaBufferTarget inner(pixels);
        PixelByPixel<render_detail::RgbaBufferTarget> pixel_target(inner);
        render_detail::composite_layers(pixel_target, layers, Rect{0, 0, width, height}, nullptr, true, nullptr, nullptr);
        ASSERT_EQ(rows.data().size(), pixels.data().size());
        EXPECT_EQ(0, std::memcmp(rows.data().data(), pixels.data().data(), rows.data().size())) << "seed " << seed;
    }
}

TEST(RowCompositePaths, ScreenImagesGiveThePixelByPixelBytes)
{
    for (QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_RGB888}) {
        for (unsigned seed : {4u, 5u}) {
            std::vector<Layer> const layers = every_kind_of_layer(seed);
            // A clip smaller than the image, placed off the document origin.
            Rect const clip{2, 1, width - 5, height - 3};
            QImage rows(width, height, format);
            rows.fill(format == QImage::Format_RGB888 ? Qt::white : Qt::transparent);
            QImage pixels = rows.copy();
            ui::QImageRenderTarget row_target(&rows, 0, 0);
            render_detail::composite_layers(row_target, layers, clip, nullptr, false, nullptr, nullptr);
            ui::QImageRenderTarget inner(&pixels, 0, 0);
            PixelByPixel<ui::QImageRenderTarget> pixel_target(inner);
            render_detail::composite_layers(pixel_target, layers, clip, nullptr, false, nullptr, nullptr);
            for (int y = 0; y < height; ++y) {
                ASSERT_EQ(0, std::memcmp(rows.constScanLine(y), pixels.constScanLine(y), std::size_t(rows.bytesPerLine())))
                    << "format " << int(format) << " seed " << seed << " row " << y;
            }
        }
    }
}

template <class Scratch>
void draw_into(Scratch& scratch, std::vector<Layer> const& layers, bool clip_after_first)
{
    render_detail::WalkContext const context{scratch.rect(), nullptr, true, nullptr, nullptr};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        render_detail::composite_layer(scratch, layers[i], context, nullptr);
        if (i == 0 && clip_after_first) {
            if (!scratch.separate_clip_alpha()) {
                scratch.copy_alpha_to_clip_alpha();
            }
            scratch.set_clip_to_alpha(true);
        }
    }
}

// Layers drawn into a scratch, with and without a separate clipping shape,
// and with the layers after the first clipped to it.
TEST(RowCompositePaths, ScratchesGiveThePixelByPixelAlphasAndBytes)
{
    for (unsigned seed : {6u, 7u, 8u}) {
        std::vector<Layer> const layers = every_kind_of_layer(seed);
        for (bool separate : {false, true}) {
            for (bool clipped : {false, true}) {
                Rect const rect{1, 0, width - 2, height};
                render_detail::ScratchTarget rows(rect, separate);
                PixelByPixelScratch pixels(rect, separate);
                draw_into(rows, layers, clipped);
                draw_into(pixels, layers, clipped);
                EXPECT_EQ(rows.rgb(), pixels.rgb()) << "seed " << seed << " separate " << separate << " clipped " << clipped;
                EXPECT_EQ(rows.alpha(), pixels.alpha()) << "seed " << seed << " separate " << separate << " clipped " << clipped;
                EXPECT_EQ(rows.clip_alpha(), pixels.clip_alpha()) << "seed " << seed << " separate " << separate;
            }
        }
    }
}

} // namespace

namespace {

// A mask row is the mask alpha of each of its pixels, with the mask's own
// bounds or a substituted placement, inside and outside the mask.
TEST(RowCompositePaths, MaskRowsAreTheMaskAlphaOfEachPixel)
{
    std::mt19937 random(9);
    Layer layer = random_layer(random, 1, BlendMode::normal);
    layer.set_mask(random_mask(random, Rect{4, 3, 37, 11}, 77));
    for (std::optional<Rect> placement : {std::optional<Rect>{}, std::optional<Rect>{Rect{-6, 5, 37, 11}}}) {
        for (bool disabled : {false, true}) {
            layer.mask()->disabled = disabled;
            for (int y = -2; y < 20; ++y) {
                for (int x0 : {-50, -3, 0, 7, 39}) {
                    float row[90];
                    render_detail::mask_alpha_row(layer, x0, y, 90, placement, row);
                    for (int i = 0; i < 90; ++i) {
                        ASSERT_EQ(row[i], render_detail::mask_alpha_with_placement(layer, x0 + i, y, placement))
                            << "x " << x0 + i << " y " << y << " disabled " << disabled;
                    }
                }
            }
        }
    }
}

// Where a layer's mask holds a byte for every pixel of a row piece the row
// hands those bytes out, and each is the mask alpha of its pixel as a byte;
// a piece that reaches past the mask's bytes gets none.
TEST(RowCompositePaths, MaskRowBytesAreGivenOnlyForPiecesTheMaskCovers)
{
    std::mt19937 random(10);
    Layer layer = random_layer(random, 1, BlendMode::normal);
    layer.set_mask(random_mask(random, Rect{4, 3, 37, 11}, 77));
    // A placement wider than the mask's pixels: their right edge ends the bytes.
    for (std::optional<Rect> placement : {std::optional<Rect>{}, std::optional<Rect>{Rect{-6, 5, 45, 11}}}) {
        Rect const bounds = placement ? *placement : layer.mask()->bounds;
        int const covered = std::min(bounds.width, layer.mask()->pixels.width());
        int const rows = std::min(bounds.height, layer.mask()->pixels.height());
        for (bool disabled : {false, true}) {
            layer.mask()->disabled = disabled;
            for (int y = -2; y < 20; ++y) {
                for (int x0 = -8; x0 < 45; ++x0) {
                    for (int count : {1, 5, 16, 37}) {
                        std::uint8_t const* bytes = render_detail::mask_row_bytes(layer, x0, y, count, placement);
                        bool const inside = !disabled && y >= bounds.y && y < bounds.y + rows && x0 >= bounds.x
                            && x0 + count <= bounds.x + covered;
                        ASSERT_EQ(bytes != nullptr, inside) << "x " << x0 << " count " << count << " y " << y;
                        for (int i = 0; inside && i < count; ++i) {
                            ASSERT_EQ(float(bytes[i]) / 255.0f,
                                render_detail::mask_alpha_with_placement(layer, x0 + i, y, placement))
                                << "x " << x0 + i << " y " << y;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
