#include "render/screen/layer_substitution_render.h"

#include "render/screen/document_render.h"
#include "tests/render/layered_test_document.h"

#include <gtest/gtest.h>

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

} // namespace
