// Every fill, clear, gradient and shape primitive leaves a target alone that
// is not an editable 8-bit pixel layer.
#include "core/paint/clear_rect.h"
#include "core/paint/fill_rect.h"
#include "core/paint/flood_fill.h"
#include "core/paint/gradient_fill.h"
#include "core/paint/shape_drawing.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velmor {
namespace {

struct Target {
    std::string name;
    unsigned long long id;
};

// Layers 1..4: a group holding a gray layer, a 16-bit layer, an adjustment
// layer; id 9 does not exist.
Document document_of_uneditable_layers()
{
    Document document(8, 8, PixelFormat::rgba8());
    Layer group(1, "Group", LayerKind::group);
    group.add_child(Layer(2, "Gray", PixelBuffer(8, 8, PixelFormat::gray8())));
    document.add_layer(std::move(group));
    document.add_layer(Layer(3, "Deep", PixelBuffer(8, 8, PixelFormat::rgb16())));
    document.add_layer(Layer(4, "Adjustment", LayerKind::adjustment));
    return document;
}

TEST(FillAndShapeTargets, UneditableTargetsAreLeftAlone)
{
    using Primitive = std::function<Rect(Document&, unsigned long long, EditOptions const&)>;
    struct Case {
        char const* name;
        Primitive run;
    };
    Rect const everything{0, 0, 8, 8};
    Case const primitives[] = {
        {"flood fill", [](Document& d, unsigned long long id, EditOptions const& o) { return flood_fill(d, id, 1, 1, o); }},
        {"fill rect", [&](Document& d, unsigned long long id, EditOptions const& o) { return fill_rect(d, id, everything, o); }},
        {"clear rect", [&](Document& d, unsigned long long id, EditOptions const& o) { return clear_rect(d, id, everything, o); }},
        {"gradient", [](Document& d, unsigned long long id, EditOptions const& o) {
             return draw_gradient(d, id, 0, 0, 7, 7, o, GradientOptions{});
         }},
        {"line", [](Document& d, unsigned long long id, EditOptions const& o) { return draw_line(d, id, 0, 0, 7, 7, o, false); }},
        {"thin rectangle", [&](Document& d, unsigned long long id, EditOptions const& o) {
             return draw_rectangle(d, id, everything, o, false);
         }},
        {"filled ellipse", [&](Document& d, unsigned long long id, EditOptions const& o) {
             EditOptions filled = o;
             filled.fill = true;
             return draw_ellipse(d, id, everything, filled, true);
         }},
    };
    Target const targets[] = {{"group", 1}, {"gray", 2}, {"16-bit", 3}, {"adjustment", 4}, {"missing", 9}};
    EditOptions options;
    options.size = 1;
    for (auto const& primitive : primitives)
        for (auto const& target : targets) {
            Document document = document_of_uneditable_layers();
            Document const before = document;
            EXPECT_EQ(primitive.run(document, target.id, options), Rect{}) << primitive.name << " on " << target.name;
            for (unsigned long long id : {1ull, 2ull, 3ull, 4ull}) {
                Layer const* now = std::as_const(document).find_layer(id);
                Layer const* was = before.find_layer(id);
                EXPECT_EQ(now->pixels().const_bytes(), was->pixels().const_bytes()) << primitive.name << " on " << target.name;
                EXPECT_EQ(now->pixels().format(), was->pixels().format()) << primitive.name << " on " << target.name;
                EXPECT_EQ(now->bounds(), was->bounds()) << primitive.name << " on " << target.name;
                EXPECT_EQ(now->pixel_revision(), was->pixel_revision()) << primitive.name << " on " << target.name;
            }
        }
}

} // namespace
} // namespace velmor
