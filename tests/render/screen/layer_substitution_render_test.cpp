#include "render/screen/layer_substitution_render.h"

#include "render/screen/document_render.h"
#include "tests/render/layered_test_document.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::test;

// The layered test document without Blend If on underlying colour (which
// needs an alpha render and is never cut): masks, modes, a clipping group on
// a base with a source range, isolated and faded pass-through groups,
// adjustments and a text layer on top.
Document cut_document(int width, int height)
{
    Document document = layered_document(width, height);
    for (unsigned long long id : {6ull, 10ull, 15ull, 16ull}) {
        document.find_layer(id)->set_blend_if(LayerBlendIf{}, true);
    }
    return document;
}

QImage full_render(Document const& document, unsigned long long id, PixelBuffer const& pixels, Rect bounds)
{
    return ui::qimage_from_document_rect_with_layer_pixels(
        document, QRect(0, 0, document.width(), document.height()), false, id, pixels, bounds)
        .convertToFormat(QImage::Format_RGBA8888);
}

TEST(LayerSubstitutionRender, RendersFromTheCutGiveTheFullRendersBytes)
{
    struct Case {
        std::string name;
        int width;
        int height;
        unsigned long long layer;
        bool cut;
        std::function<void(Document&)> change = {};
    };
    std::vector<Case> const cases{
        {"under the text layer on top", 61, 83, 16, true},
        {"clipped onto a base that reads the colour beneath", 61, 83, 7, false},
        {"a clipping base, its clipped layers above", 61, 83, 6, true},
        {"base of a clipping group", 61, 83, 3, true},
        {"bottom", 61, 83, 1, true},
        {"clipped layer", 61, 83, 4, false},
        {"inside a group", 61, 83, 9, false},
        {"under the text layer of a large document, in strips and pieces", 613, 411, 16, true},
        {"inside a faded group", 61, 83, 11, false},
        {"an adjustment layer and more above, large", 613, 411, 2, true},
        {"a layer style above", 61, 83, 3, false,
            [](Document& d) { d.find_layer(16)->layer_style().color_overlays.emplace_back(); }},
        {"a layer style beneath", 61, 83, 16, true,
            [](Document& d) { d.find_layer(1)->layer_style().drop_shadows.emplace_back(); }},
        {"Blend If on underlying colour", 61, 83, 16, false,
            [](Document& d) { d.find_layer(2)->set_blend_if(underlying_red_range(), true); }},
        {"a layer above that knocks out to the empty backdrop", 61, 83, 3, false,
            [](Document& d) { d.find_layer(16)->unknown_psd_blocks().push_back(UnknownPsdBlock{"knko", {1, 0, 0, 0}}); }},
        {"a layer beneath that knocks out", 61, 83, 16, true,
            [](Document& d) { d.find_layer(2)->unknown_psd_blocks().push_back(UnknownPsdBlock{"knko", {1, 0, 0, 0}}); }},
    };
    for (Case const& c : cases) {
        Document document = cut_document(c.width, c.height);
        if (c.change) {
            c.change(document);
        }
        ui::LayerSubstitutionRender const split(document, c.layer);
        EXPECT_EQ(split.is_cut(), c.cut) << c.name;
        // Substitutes inside, across the edges and wholly outside the document.
        Rect const placements[] = {Rect{7, 4, 10, 8}, Rect{-5, -3, c.width + 9, c.height / 2 + 1},
            Rect{c.width + 2, 0, 4, 4}};
        std::uint32_t seed = 40;
        for (Rect const& bounds : placements) {
            PixelBuffer const pixels = noise_pixels(bounds.width, bounds.height, ++seed, 20);
            QImage const expected = full_render(document, c.layer, pixels, bounds);
            QImage const got = split.render(document, c.layer, pixels, bounds);
            ASSERT_EQ(got.format(), QImage::Format_RGBA8888) << c.name;
            EXPECT_EQ(got, expected) << c.name << " at " << bounds.x << "," << bounds.y;
            EXPECT_EQ(got.dotsPerMeterX(), expected.dotsPerMeterX());
        }
        EXPECT_EQ(split.render_with_layer_hidden(document),
            ui::qimage_from_document_rect_with_hidden_layers(
                document, QRect(0, 0, c.width, c.height), false, {c.layer}))
            << c.name;
        // Another layer than the prepared one gets the full render.
        PixelBuffer const other = noise_pixels(5, 5, 3);
        EXPECT_EQ(split.render(document, 1, other, Rect{2, 2, 5, 5}), full_render(document, 1, other, Rect{2, 2, 5, 5}))
            << c.name;
    }
}

// With alpha (a preview shown over the checkerboard) the renders are the
// full renders with alpha; the layers beneath are kept only where they are
// opaque everywhere, whose render over white is the one with alpha.
TEST(LayerSubstitutionRender, RendersWithAlphaGiveTheFullRendersWithAlpha)
{
    struct Case {
        char const* name;
        bool opaque_bottom;
        unsigned long long layer;
        bool cut;
    };
    for (Case const& c : {Case{"over translucent layers", false, 16, false},
             Case{"over an opaque layer", true, 16, true}, Case{"the bottom layer", false, 1, false}}) {
        Document document = cut_document(61, 83);
        if (c.opaque_bottom) {
            PixelBuffer opaque(61, 83, PixelFormat::rgba8());
            opaque.clear(255);
            document.layers().insert(document.layers().begin(), Layer(100, "opaque", std::move(opaque)));
        }
        QRect const whole(0, 0, 61, 83);
        ui::LayerSubstitutionRender const split(document, c.layer, true);
        EXPECT_EQ(split.is_cut(), c.cut) << c.name;
        PixelBuffer const pixels = noise_pixels(30, 50, 7, 20);
        Rect const bounds{-4, 9, 30, 50};
        QImage const expected
            = ui::qimage_from_document_rect_with_layer_pixels(document, whole, true, c.layer, pixels, bounds)
                  .convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(split.render(document, c.layer, pixels, bounds), expected) << c.name;
        QImage target;
        split.render_rgba8888_into(document, pixels, bounds, target);
        EXPECT_EQ(target, expected) << c.name;
        EXPECT_EQ(split.render_with_layer_hidden(document).convertToFormat(QImage::Format_RGBA8888),
            ui::qimage_from_document_rect_with_hidden_layers(document, whole, true, {c.layer})
                .convertToFormat(QImage::Format_RGBA8888))
            << c.name;
    }
}

} // namespace

namespace {

using namespace velmor;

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
Document patterned_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_layer(Layer(1, "bottom", patterned(width, height, 1)));
    Layer multiply(2, "multiply", patterned(width / 2, height / 2, 2));
    multiply.set_bounds(Rect{width / 4, height / 3, width / 2, height / 2});
    multiply.set_blend_mode(BlendMode::multiply);
    multiply.set_opacity(0.7f);
    document.add_layer(multiply);
    Layer clipped(3, "clipped", patterned(width, height, 3));
    clipped.set_clipped(true);
    clipped.set_blend_mode(BlendMode::screen);
    document.add_layer(clipped);
    Layer middle(10, "middle", patterned(width, height, 8));
    middle.set_blend_mode(BlendMode::overlay);
    middle.set_opacity(0.5f);
    document.add_layer(middle);
    Layer child(4, "child", patterned(width, height, 4));
    child.set_blend_mode(BlendMode::overlay);
    Layer faded = velmor::test::group_of(5, {child});
    faded.set_opacity(0.6f);
    document.add_layer(faded);
    Layer inner(6, "inner", patterned(width, height, 5));
    inner.set_fill_opacity(0.5f);
    Layer isolated = velmor::test::group_of(7, {inner});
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
    int const row = a.width() * (a.format() == QImage::Format_RGBA8888 ? 4 : 3);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(row)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

// The drag steps' road (the free transform's RGB888, the warp's RGBA8888):
// into a target whose memory each step uses again. Every kind of cut and
// substitute, in a document tall enough that the walk takes several pieces
// and strips.
TEST(LayerSubstitutionRender, RendersIntoAReusedTargetGiveTheWholeRendersBytes)
{
    int const width = 300;
    int const height = 1900;
    Document document = patterned_document(width, height);
    QRect const whole(0, 0, width, height);
    struct Substitute {
        char const* name;
        PixelBuffer pixels;
        Rect bounds;
    };
    Substitute const substitutes[] = {
        {"same place", patterned(width, height, 20), Rect{0, 0, width, height}},
        {"smaller and moved", patterned(120, 700, 21), Rect{33, 400, 120, 700}},
        {"hanging over every edge", patterned(width + 40, height + 30, 22), Rect{-20, -17, width + 40, height + 30}},
        {"outside", patterned(10, 10, 23), Rect{width + 5, 0, 10, 10}},
    };
    // Top-level layers, a clipping base and a group are cut; a clipped layer,
    // a layer inside a group and a missing one get the whole render.
    struct Cut {
        unsigned long long id;
        bool cut;
    };
    for (Cut const c : {Cut{1, true}, Cut{10, true}, Cut{8, true}, Cut{9, true}, Cut{11, true}, Cut{2, true},
             Cut{5, true}, Cut{3, false}, Cut{4, false}, Cut{99, false}}) {
        ui::LayerSubstitutionRender const split(document, c.id);
        EXPECT_EQ(split.is_cut(), c.cut) << c.id;
        QImage target;
        QImage wide_target; // RGBA8888, widened in its own rows
        for (Substitute const& s : substitutes) {
            QImage const expected
                = ui::qimage_from_document_rect_with_layer_pixels(document, whole, false, c.id, s.pixels, s.bounds);
            uchar const* const before = target.constBits();
            uchar const* const wide_before = wide_target.constBits();
            split.render_rgb888_into(document, s.pixels, s.bounds, target);
            split.render_rgba8888_into(document, s.pixels, s.bounds, wide_target);
            EXPECT_TRUE(same_bytes(target, expected)) << "layer " << c.id << ", " << s.name;
            EXPECT_TRUE(same_bytes(wide_target, expected.convertToFormat(QImage::Format_RGBA8888)))
                << "layer " << c.id << ", " << s.name;
            if (c.cut && before != nullptr) {
                EXPECT_EQ(target.constBits(), before) << "layer " << c.id << ", " << s.name;
                EXPECT_EQ(wide_target.constBits(), wide_before) << "layer " << c.id << ", " << s.name;
            }
        }
    }
    // A style beneath the cut leaves the cut as it is.
    document.find_layer(8)->layer_style().color_overlays.push_back(ColorOverlayEffect{});
    ui::LayerSubstitutionRender const split(document, 9);
    EXPECT_TRUE(split.is_cut());
    QImage target;
    split.render_rgb888_into(document, substitutes[1].pixels, substitutes[1].bounds, target);
    EXPECT_TRUE(same_bytes(target,
        ui::qimage_from_document_rect_with_layer_pixels(
            document, whole, false, 9, substitutes[1].pixels, substitutes[1].bounds)));
}
