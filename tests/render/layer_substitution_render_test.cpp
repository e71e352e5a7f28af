/*
 * Replaces the pixels and bounds of one layer and checks that a render prepared once for that
 * layer gives the same image as rendering the whole document anew. A table of cases picks the
 * layer, may alter the document, and says whether the preparation is expected to cut the layer
 * tree. The images must agree whether or not it was cut, so a refused cut may cost time but never
 * change a byte.
 */
#include "render/layer_substitution_render.h"

#include "render/document_render.h"
#include "tests/render/layered_test_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmor;
using namespace velmor::test;

// The walk's roads short of Blend If on underlying colour (which needs an
// alpha render and is never cut): masks, modes, a clipping group on a base
// with a source range, isolated and faded pass-through groups, adjustments.
Document cut_document(int width, int height)
{
    // Layers go in bottom first, and the cases below pick them by id: 1 is the bottom, 13 the top,
    // 4 and 5 are clipped to 3, 7 lies in group 8 and 9 in group 10. Renumbering or reordering
    // them changes what a case tests. The insets need a width above 7 and a height above 12 to
    // leave non-empty bounds.
    Document document(width, height, PixelFormat::rgba8());
    Rect const whole = Rect::from_size(width, height);
    document.add_layer(noise_layer(1, whole, 11, BlendMode::normal, 40));
    Layer multiply = noise_layer(2, Rect{-3, 5, width - 2, height - 9}, 12, BlendMode::multiply);
    multiply.set_opacity(0.8f);
    multiply.set_mask(ramp_mask(Rect{2, 1, width - 5, height - 3}));
    document.add_layer(std::move(multiply));
    Layer base = noise_layer(3, Rect{4, 3, width - 6, height - 10}, 13, BlendMode::normal);
    base.set_fill_opacity(0.6f);
    base.set_blend_if(source_gray_range(), true);
    Layer screen = noise_layer(4, whole, 14, BlendMode::screen, 100);
    screen.set_clipped(true);
    Layer clipped_levels = levels_layer(5, Rect{});
    clipped_levels.set_clipped(true);
    clipped_levels.set_opacity(0.7f);
    // The clipped layers must directly follow their base, as clipping ties a layer to the one
    // beneath.
    document.add_layer(std::move(base));
    document.add_layer(std::move(screen));
    document.add_layer(std::move(clipped_levels));
    Layer dodge = noise_layer(6, whole, 17, BlendMode::color_dodge);
    dodge.set_fill_opacity(0.5f);
    Layer darken = noise_layer(7, Rect{0, 0, width, height / 2 + 3}, 18, BlendMode::darken);
    Layer isolated = group_layer(8, BlendMode::normal, {dodge, darken});
    isolated.set_opacity(0.7f);
    document.add_layer(std::move(isolated));
    Layer difference = noise_layer(9, whole, 19, BlendMode::difference);
    Layer faded = group_layer(10, BlendMode::pass_through, {difference});
    faded.set_opacity(0.6f);
    faded.set_mask(ramp_mask(Rect{0, 4, width, height - 6}));
    document.add_layer(std::move(faded));
    Layer levels = levels_layer(11, Rect{2, 6, width - 7, height - 12});
    levels.set_opacity(0.9f);
    document.add_layer(std::move(levels));
    Layer hue = noise_layer(12, Rect{5, -4, width - 6, height}, 21, BlendMode::hue);
    hue.set_opacity(0.85f);
    document.add_layer(std::move(hue));
    Layer top = noise_layer(13, Rect{-7, 9, width / 2, height / 2}, 22, BlendMode::overlay);
    top.set_mask(ramp_mask(Rect{1, 2, width / 3, height / 3}));
    document.add_layer(std::move(top));
    return document;
}

QImage full_render(Document const& document, unsigned long long id, PixelBuffer const& pixels, Rect bounds)
{
    // The reference road. QImage's equality fails on differing formats, so the result is brought
    // to the one the split render must deliver by itself.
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
    // A clipped or grouped layer is not cut, while the base of a clipping group is. A layer style
    // prevents the cut only above the chosen layer; Blend If on underlying colour prevents it even
    // on layer 2, far beneath layer 13.
    std::vector<Case> const cases{
        {"topmost", 61, 83, 13, true},
        {"middle, adjustments and groups above", 61, 83, 12, true},
        {"base of a clipping group", 61, 83, 3, true},
        {"bottom", 61, 83, 1, true},
        {"clipped layer", 61, 83, 4, false},
        {"inside a group", 61, 83, 7, false},
        {"topmost of a large document, in strips and pieces", 613, 411, 13, true},
        {"inside a faded group", 613, 411, 9, false},
        {"middle of a large document", 613, 411, 11, true},
        {"a layer style above", 61, 83, 12, false,
            [](Document& d) { d.find_layer(13)->layer_style().color_overlays.emplace_back(); }},
        {"a layer style beneath", 61, 83, 13, true,
            [](Document& d) { d.find_layer(1)->layer_style().drop_shadows.emplace_back(); }},
        {"Blend If on underlying colour", 61, 83, 13, false,
            [](Document& d) { d.find_layer(2)->set_blend_if(underlying_red_range(), true); }},
    };
    for (Case const& c : cases) {
        Document document = cut_document(c.width, c.height);
        if (c.change) {
            c.change(document);
        }
        // Prepared after the case's change, so that the decision to cut sees the altered document,
        // and used for all the placements below.
        ui::LayerSubstitutionRender const split(document, c.layer);
        EXPECT_EQ(split.is_cut(), c.cut) << c.name;
        // Substitutes inside, across the edges and wholly outside the document.
        Rect const placements[] = {Rect{7, 4, 10, 8}, Rect{-5, -3, c.width + 9, c.height / 2 + 1},
            Rect{c.width + 2, 0, 4, 4}};
        std::uint32_t seed = 40;
        for (Rect const& bounds : placements) {
            // A new seed for each placement makes pixels kept from the one before show up as a
            // difference.
            PixelBuffer const pixels = noise_pixels(bounds.width, bounds.height, ++seed, 20);
            QImage const expected = full_render(document, c.layer, pixels, bounds);
            QImage const got = split.render(document, c.layer, pixels, bounds);
            ASSERT_EQ(got.format(), QImage::Format_RGBA8888) << c.name;
            EXPECT_EQ(got, expected) << c.name << " at " << bounds.x << "," << bounds.y;
            // QImage's equality leaves the resolution out, so it needs a check of its own.
            EXPECT_EQ(got.dotsPerMeterX(), expected.dotsPerMeterX());
        }
        // Where this holds, the picture kept beneath the cut must be the whole document with the
        // chosen layer hidden.
        if (split.cut_below_topmost_layer(document)) {
            EXPECT_EQ(split.below(),
                ui::qimage_from_document_rect_with_hidden_layers(
                    document, QRect(0, 0, c.width, c.height), false, {c.layer}))
                << c.name;
        }
        // Another layer than the prepared one gets the full render.
        PixelBuffer const other = noise_pixels(5, 5, 3);
        // In the case "bottom" layer 1 is itself the prepared one, so there this is just a fourth
        // placement.
        EXPECT_EQ(split.render(document, 1, other, Rect{2, 2, 5, 5}), full_render(document, 1, other, Rect{2, 2, 5, 5}))
            << c.name;
    }
}

} // namespace
