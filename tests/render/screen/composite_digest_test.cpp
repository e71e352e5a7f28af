// The bytes of whole renders of seeded random documents against digests
// recorded from the compositor before its layer rows took integer roads:
// every blend mode, opacities, fill opacities, masks, clipping groups,
// knockout, pass-through and isolated groups, odd sizes and offsets, through
// the screen render (with and without alpha), the RGBA flattening and the
// RGB flattening with coverage. A change of the kernels or the walk that
// moves one byte of one of them shows here.
#include "render/flatten/compositor.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/screen/document_render.h"
#include "render/targets/qimage_render_target.h"
#include "render/walk/layer_tree_compositor.h"

#include "tests/render/layered_test_document.h"
#include "tests/render/render_digests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace velmor;
using test::digest_renders;
using test::digest_text;

namespace {

// A small deterministic generator, so the documents never depend on the
// standard library's distributions.
struct DigestDocumentDice {
    std::uint32_t state;
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
};

// Pixels whose alphas come in runs of transparent, opaque, nearly opaque and
// anything, so the rows meet every road of the kernels.
PixelBuffer digest_layer_pixels(DigestDocumentDice& dice, int width, int height)
{
    PixelBuffer pixels = test::noise_pixels(width, height, dice.next());
    int const style = dice.below(4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            int const run = (x / 11 + y / 3 + style) % 5;
            if (style == 0) {
                continue; // alpha anything
            }
            p[3] = run == 0 ? 0 : run == 1 ? 255 : run == 2 ? std::uint8_t(250 + p[3] % 6) : p[3];
        }
    }
    return pixels;
}

Layer digest_pixel_layer(DigestDocumentDice& dice, unsigned long long id, int width, int height)
{
    Rect const bounds{dice.below(9) - 4, dice.below(7) - 3, width - dice.below(6), height - dice.below(5)};
    Layer layer(id, "layer", digest_layer_pixels(dice, bounds.width, bounds.height));
    layer.set_bounds(bounds);
    layer.set_blend_mode(BlendMode(dice.below(blend_mode_count)));
    if (layer.blend_mode() == BlendMode::pass_through) {
        layer.set_blend_mode(BlendMode::normal);
    }
    float const opacities[] = {1.0f, 1.0f, 1.0f, 0.8f, 0.37f};
    layer.set_opacity(opacities[dice.below(5)]);
    if (dice.below(4) == 0) {
        layer.set_fill_opacity(dice.below(2) == 0 ? 0.6f : 0.0f);
    }
    if (dice.below(4) == 0) {
        layer.set_mask(test::ramp_mask(Rect{dice.below(5), dice.below(5), width - 6, height - 6}));
    }
    if (dice.below(7) == 0) {
        layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"knko", {1, 0, 0, 0}});
    }
    return layer;
}

std::vector<Layer> digest_layer_list(DigestDocumentDice& dice, unsigned long long& id, int width, int height,
    int depth)
{
    std::vector<Layer> layers;
    int const count = 3 + dice.below(6);
    for (int i = 0; i < count; ++i) {
        if (depth < 2 && dice.below(5) == 0) {
            Layer group(id++, "group", LayerKind::group);
            BlendMode const modes[] = {BlendMode::pass_through, BlendMode::normal, BlendMode::multiply,
                BlendMode::screen};
            group.set_blend_mode(modes[dice.below(4)]);
            if (dice.below(2) == 0) {
                group.set_opacity(0.7f);
            }
            if (dice.below(3) == 0) {
                group.set_mask(test::ramp_mask(Rect{0, 2, width, height - 4}));
            }
            for (Layer& child : digest_layer_list(dice, id, width, height, depth + 1)) {
                group.add_child(std::move(child));
            }
            layers.push_back(std::move(group));
            continue;
        }
        Layer layer = digest_pixel_layer(dice, id++, width, height);
        // A clipped layer needs a base below it.
        if (i > 0 && dice.below(5) == 0) {
            layer.set_clipped(true);
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

Document digest_document(std::uint32_t seed)
{
    DigestDocumentDice dice{seed};
    int const width = 19 + dice.below(60);
    int const height = 7 + dice.below(30);
    Document document(width, height, PixelFormat::rgba8());
    unsigned long long id = 1;
    for (Layer& layer : digest_layer_list(dice, id, width, height, 0)) {
        document.add_layer(std::move(layer));
    }
    return document;
}

// Twenty plain Normal layers of alphas of every kind, wide enough for whole
// vectors: the stack whose backdrop turns opaque part of the way up.
Document digest_normal_stack()
{
    Document document(203, 24, PixelFormat::rgba8());
    for (int i = 0; i < 20; ++i) {
        document.add_layer(Layer(std::uint64_t(i + 1), "layer", test::noise_pixels(203, 24, 7u + 13u * std::uint32_t(i))));
    }
    return document;
}

} // namespace

TEST(CompositeDigests, RandomDocumentsRenderTheRecordedBytes)
{
    char const* const recorded[] = {
        "1a43a0b070808c53",
        "723a604c2e2363da",
        "63ac6166e72f5e4f",
        "d2b4b26e39e4e1a9",
        "f9374d77e8f0b20f",
        "a6da29d7c4342d66",
        "52488eae88a2e0f0",
        "df301309bf42b9ef",
        "14ec5e3e899406e7",
        "0e724d07f6f5b089",
        "024c66be38884825",
        "f7186461628f53e3",
        "daeb7352537265a2",
        "8ba08fb7eda093d9",
        "ec2f27fae6032dec",
        "512c7bcc319ad11e",
        "92646c9a2a3d4a2d",
        "6b095200cbb3e219",
        "e954154fb23e4d2a",
        "d2bca939cb67e9cd",
        "c837326fe6d8370e",
        "5990054388399104",
        "156af657dd92d368",
        "90fbd83b343d8da8",
        "17c0c5f4ff760844",
        "e6d1085ee7e4cb92",
        "d930ba420d7641f3",
        "021fae843f304511",
        "ce09e694381d8fa5",
        "126625de01928097",
        "1c9d4ba1dece67b1",
        "826a67b6b95aa6b0",
        "06db2a1c10f73a8c",
        "798b328dcf1c8e2c",
        "f0a1ff0b801c00a9",
        "b071a07f49eca449",
        "7e2bafb451ca6d5f",
        "af87723089e99920",
        "7da20e55bf399ee7",
        "3a40bbc75702291a",
        "83daa0a869f1dfb6",
        "d01735187aa9d75a",
    };
    std::vector<std::string> digests;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        digests.push_back(digest_text(digest_renders(digest_document(seed))));
    }
    digests.push_back(digest_text(digest_renders(digest_normal_stack())));
    digests.push_back(digest_text(digest_renders(test::layered_document(41, 29))));
    std::string all;
    for (std::string const& digest : digests) {
        all += "\"" + digest + "\",\n";
    }
    ASSERT_EQ(std::size(recorded), digests.size()) << all;
    for (std::size_t i = 0; i < digests.size(); ++i) {
        EXPECT_EQ(digests[i], recorded[i]) << "document " << i;
    }
}

// The same documents on the screen, with alpha and over white, give the
// bytes of the shared walk that the flatteners take (the RGBA flattening;
// over white, that walk on the screen's own target): one picture, knockout,
// clipping groups and all.
TEST(CompositeDigests, RandomDocumentsShowOnTheScreenTheBytesOfTheSharedWalk)
{
    auto differing_rows = [](QImage const& a, QImage const& b) {
        std::size_t const row = std::size_t(a.width()) * std::size_t(a.depth() / 8);
        int rows = 0;
        for (int y = 0; y < a.height(); ++y) {
            rows += std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0;
        }
        return rows;
    };
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Document const document = digest_document(seed);
        QRect const whole(0, 0, document.width(), document.height());
        QImage const with_alpha = render_detail::render_document_rect_with_workers(document, whole, true, nullptr, 1);
        ASSERT_EQ(with_alpha.format(), QImage::Format_RGBA8888);
        PixelBuffer const flat = flatten_document_rgba8(document);
        QImage const flattened(flat.data().data(), document.width(), document.height(),
            qsizetype(flat.stride_bytes()), QImage::Format_RGBA8888);
        EXPECT_EQ(differing_rows(with_alpha, flattened), 0) << "seed " << seed << " with alpha";

        QImage const over_white = render_detail::render_document_rect_with_workers(document, whole, false, nullptr, 1);
        ASSERT_EQ(over_white.format(), QImage::Format_RGB888);
        QImage walked(document.width(), document.height(), QImage::Format_RGB888);
        walked.fill(Qt::white);
        ui::QImageRenderTarget target(&walked, 0, 0);
        render_detail::composite_layers(target, document.layers(),
            render_detail::WalkContext{Rect::from_size(document.width(), document.height())});
        EXPECT_EQ(differing_rows(over_white, walked), 0) << "seed " << seed << " over white";
    }
}
