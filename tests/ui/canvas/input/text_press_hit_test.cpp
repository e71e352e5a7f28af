// Where a Type press opens a text layer: on its glyphs, or in the box of box
// text; never in the empty pixels around the ink of point text.
#include "ui/canvas/input/text_press_hit.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A text layer at (100, 100), 80 x 70, with two lines of ink: rows 10 to 20
// and 40 to 50, each from x 5 to 60, with a letter gap at x 20 to 24 and an
// i's dot in rows 6 and 7 of the first line; rows 51 to 69 hold no ink.
Layer two_line_text(bool box)
{
    PixelBuffer pixels(80, 70, PixelFormat::rgba8());
    std::memset(pixels.data().data(), 0, pixels.data().size());
    auto ink = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                std::uint8_t* pixel = pixels.pixel(x, y);
                pixel[3] = 255;
            }
        }
    };
    for (int top : {10, 40}) {
        ink(5, 19, top, top + 10);
        ink(25, 60, top, top + 10);
    }
    ink(8, 9, 6, 7);
    Layer layer(7, "Text", std::move(pixels));
    layer.set_bounds(Rect{100, 100, 80, 70});
    layer.metadata()[layer_text_key] = "Text";
    layer.metadata()[text_flow_key] = box ? "box" : "point";
    return layer;
}

TEST(TypePressHit, PointTextOpensOnItsGlyphsAndBoxTextAnywhereInItsBox)
{
    struct Case {
        QPoint at;
        bool point_text;
        bool box_text;
    };
    Case const cases[] = {
        {{110, 115}, true, true},  // on a glyph of the first line
        {{122, 115}, true, true},  // between two letters of it
        {{108, 106}, true, true},  // an i's dot above it
        {{162, 145}, true, true},  // just beyond the last glyph of the second line
        {{110, 131}, true, true},  // between the lines
        {{105, 104}, true, true},  // at the reach above the first ink
        {{110, 154}, false, true}, // below the last line, in the layer's empty rows
        {{175, 115}, false, true}, // beyond the right end of the ink
        {{110, 95}, false, false}, // outside the layer
    };
    Layer const point = two_line_text(false);
    Layer const box = two_line_text(true);
    std::vector<Layer> const tree{point};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        EXPECT_EQ(type_press_opens_text(point, c.at), c.point_text);
        EXPECT_EQ(type_press_opens_text(box, c.at), c.box_text);
        EXPECT_EQ(text_layer_opened_by_type_press(tree, c.at) != nullptr, c.point_text);
    }
}

} // namespace
