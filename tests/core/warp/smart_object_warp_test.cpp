/*
 * Checks the one-line text form of a smart object's warp, the scaling of its coordinates, and its
 * lookup in a layer's metadata. Serializing and parsing must be exact inverses, because the layer
 * lookup reads back what the serializer wrote. The parser returns an optional: broken numbers or a
 * wrong point count leave it empty, while unknown words after the points are tolerated.
 */
#include "core/model/smart_object_metadata.h"
#include "core/warp/smart_object_warp.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(SmartObjectWarp, TextForm)
{
    SmartObjectWarp custom;
    custom.style = "warpCustom";
    EXPECT_EQ(serialize_smart_object_warp(custom), "warpCustom Hrzn 0 0 0 0 0 0 0 4 4 0");
    EXPECT_EQ(parse_smart_object_warp("warpCustom Hrzn 0 0 0 0 0 0 0 4 4 0"), custom);

    // Distinct values show the field order: the edges are written top, left, bottom, right, then
    // come the two orders, the point count and the points as x, y pairs. Three points beside
    // orders 2 and 3 show that the count is stored on its own and not derived from the orders.
    SmartObjectWarp full;
    full.style = "warpCustom";
    full.orientation = "Vrtc";
    full.bend = 12.5;
    full.top = 1;
    full.left = 2;
    full.bottom = 30.25;
    full.right = 40;
    full.u_order = 2;
    full.v_order = 3;
    full.xs = {0.1, 5, -7};
    full.ys = {1, 2.5, 1e-9};
    full.generated = true;
    std::string const text = serialize_smart_object_warp(full);
    EXPECT_EQ(text, "warpCustom Vrtc 12.5 0 0 1 2 30.25 40 2 3 3 0.10000000000000001 1 5 2.5 -7 1.0000000000000001e-09 generated");
    EXPECT_EQ(parse_smart_object_warp(text), full);
}

TEST(SmartObjectWarp, RefusesBrokenText)
{
    struct Case {
        char const* text;
        bool readable;
        bool generated;
    };
    // The count must be a finite, non-negative whole number, with two readable numbers following
    // for each point. After the points only the exact word generated sets the flag; generatedX
    // leaves it false without making the text unreadable.
    Case const cases[] = {
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 2 1 2 3", false, false}, // two points, three numbers
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 2 1 2 3 4 generated", true, true},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 1 1 2 generatedX", true, false},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 1 1 2   generated trailing", true, true},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4", false, false},        // no count
        {"warpCustom Hrzn 0 0 x 0 0 0 0 4 4 0", false, false},      // a missing earlier number
        {"warpCustom", false, false},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 -1", false, false},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 1.5 1 2", false, false},
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 1e18 1 2", false, false}, // never reserved
        {"warpCustom Hrzn 0 0 0 0 0 0 0 4 4 1 nan 2", false, false},
    };
    for (auto const& c : cases) {
        auto const warp = parse_smart_object_warp(c.text);
        EXPECT_EQ(warp.has_value(), c.readable) << c.text;
        if (warp) {
            EXPECT_EQ(warp->generated, c.generated) << c.text;
        }
    }
    // Orders keep the integer part.
    auto const orders = parse_smart_object_warp("warpArc Hrzn 0 0 0 0 0 0 0 3.9 -2.5 0");
    ASSERT_TRUE(orders.has_value());
    // Truncation goes toward zero, so -2.5 becomes -2 and not -3. This leniency is for the orders
    // only; a fractional point count is refused.
    EXPECT_EQ(orders->u_order, 3);
    EXPECT_EQ(orders->v_order, -2);
}

TEST(SmartObjectWarp, ScalingAndLayerLookup)
{
    SmartObjectWarp warp;
    warp.top = 1;
    warp.left = 2;
    warp.bottom = 3;
    warp.right = 4;
    warp.bend = 10;
    warp.xs = {1, 2};
    warp.ys = {5, 6};
    // Horizontal values take the first factor and vertical ones the second: left 2 * 2 = 4, top 1
    // * 3 = 3. The bend is no length, so it stays at 10.
    SmartObjectWarp const scaled = scaled_smart_object_warp(warp, 2, 3);
    EXPECT_EQ(scaled.left, 4);
    EXPECT_EQ(scaled.right, 8);
    EXPECT_EQ(scaled.top, 3);
    EXPECT_EQ(scaled.bottom, 9);
    EXPECT_EQ(scaled.xs, (std::vector<double>{2, 4}));
    EXPECT_EQ(scaled.ys, (std::vector<double>{15, 18}));
    EXPECT_EQ(scaled.bend, 10);

    Layer layer(5, "Placed", LayerKind::smart_object);
    // A layer without the metadata key has no warp, which is a different answer from a default
    // warp.
    EXPECT_FALSE(smart_object_warp_from_layer(layer).has_value());
    layer.metadata()[smart_object_warp_key] = serialize_smart_object_warp(warp);
    EXPECT_EQ(smart_object_warp_from_layer(layer), warp);
}

} // namespace
} // namespace velmor
