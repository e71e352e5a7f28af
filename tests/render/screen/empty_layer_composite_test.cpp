// Adding an empty layer keeps the canvas's picture without a render, on the
// claim that such a layer changes no byte of the composite. The claim is held
// here to the renderer: an empty layer put at every top-level place the
// predicate accepts, in a document that reaches every road of the walk and in
// one of plain Normal layers that the blended runs take, leaves the render
// byte for byte, with and without alpha; and the places it refuses are those
// under a clipped layer.
#include "core/model/transparent_layer.h"
#include "render/screen/document_render.h"

#include "tests/render/layered_test_document.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

using namespace velmor;

namespace {

bool empty_layer_same_bytes(QImage const& a, QImage const& b)
{
    if (a.size() != b.size() || a.format() != b.format()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * (a.depth() / 8)) != 0) {
            return false;
        }
    }
    return true;
}

Document plain_normal_layers_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_layer(test::noise_layer(1, Rect::from_size(width, height), 31, BlendMode::normal));
    document.add_layer(test::noise_layer(2, Rect{-2, 3, width - 4, height}, 32, BlendMode::normal, 10));
    document.add_layer(test::noise_layer(3, Rect{5, -1, width / 2, height / 2}, 33, BlendMode::normal));
    return document;
}

Layer transparent_full_layer(unsigned long long id, int width, int height)
{
    Layer layer(id, "empty", PixelBuffer(width, height, PixelFormat::rgba8()));
    layer.set_bounds(Rect::from_size(width, height));
    return layer;
}

TEST(EmptyLayerComposite, AnAcceptedEmptyLayerLeavesEveryByteAndOnlyClippedLayersAboveRefuse)
{
    int const width = 37;
    int const height = 29;
    unsigned long long const empty_id = 99;
    for (Document const& original : {test::layered_document(width, height), plain_normal_layers_document(width, height)}) {
        QImage const with_alpha = ui::qimage_from_document(original, true);
        QImage const over_white = ui::qimage_from_document(original, false);
        std::size_t const count = original.layers().size();
        for (std::size_t place = 0; place <= count; ++place) {
            Document document = original;
            document.layers().insert(document.layers().begin() + std::ptrdiff_t(place), transparent_full_layer(empty_id, width, height));
            bool const under_clipped = place < count && original.layers()[place].clipped();
            bool const accepted = top_level_layer_leaves_composite_unchanged(document, empty_id);
            EXPECT_EQ(accepted, !under_clipped) << "place " << place;
            if (accepted) {
                EXPECT_TRUE(empty_layer_same_bytes(ui::qimage_from_document(document, true), with_alpha)) << "place " << place;
                EXPECT_TRUE(empty_layer_same_bytes(ui::qimage_from_document(document, false), over_white)) << "place " << place;
            }
        }
    }
}

TEST(EmptyLayerComposite, AnythingThatCouldDrawOrChangeAnotherLayerIsRefused)
{
    int const width = 12;
    int const height = 9;
    struct Case {
        char const* name;
        void (*change)(Layer&);
        bool accepted;
    };
    Case const cases[] = {
        {"an empty Normal layer", [](Layer&) {}, true},
        {"one visible pixel", [](Layer& l) { l.pixels().pixel(3, 4)[3] = 1; }, false},
        {"Multiply", [](Layer& l) { l.set_blend_mode(BlendMode::multiply); }, false},
        {"clipped", [](Layer& l) { l.set_clipped(true); }, false},
        {"a mask", [](Layer& l) { l.set_mask(test::ramp_mask(Rect{0, 0, 4, 4})); }, false},
        {"a style", [](Layer& l) { l.layer_style().drop_shadows.emplace_back(); }, false},
        {"Blend If", [](Layer& l) { l.set_blend_if(test::source_gray_range(), true); }, false},
        {"RGB without alpha", [](Layer& l) { l.pixels() = PixelBuffer(12, 9, PixelFormat::rgb8()); }, false},
    };
    for (Case const& c : cases) {
        Document document(width, height, PixelFormat::rgba8());
        document.add_layer(test::noise_layer(1, Rect::from_size(width, height), 5, BlendMode::normal));
        Layer layer = transparent_full_layer(2, width, height);
        c.change(layer);
        document.add_layer(std::move(layer));
        EXPECT_EQ(top_level_layer_leaves_composite_unchanged(document, 2), c.accepted) << c.name;
    }
    // Inside a folder, or not found, it is never claimed.
    Document nested(width, height, PixelFormat::rgba8());
    nested.add_layer(test::group_layer(1, BlendMode::pass_through, {transparent_full_layer(2, width, height)}));
    EXPECT_FALSE(top_level_layer_leaves_composite_unchanged(nested, 2));
    EXPECT_FALSE(top_level_layer_leaves_composite_unchanged(nested, 7));
}

} // namespace
