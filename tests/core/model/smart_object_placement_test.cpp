/*
 * Checks how a smart object placement is written to layer metadata, read back and rescaled for new
 * contents. axis_aligned supplies the valid placement that the tests start from and vary. Reading
 * falls back key by key on damaged text, but a missing source key or an unreadable transform gives
 * no placement at all.
 */
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// The transform lists the corners as x, y pairs, clockwise from the top left with y pointing down.
// The quad is as large as the 100 by 50 content.
SmartObjectPlacement axis_aligned()
{
    SmartObjectPlacement p;
    p.source_uuid = "source-1";
    p.transform = {0, 0, 100, 0, 100, 50, 0, 50};
    p.width = 100;
    p.height = 50;
    return p;
}

TEST(SmartObjectPlacement, StoreAndReadBack)
{
    Layer layer(4, "Placed", LayerKind::smart_object);
    EXPECT_FALSE(smart_object_placement_from_layer(layer).has_value());
    SmartObjectPlacement p = axis_aligned();
    // 0.1 has no exact double, so the equality at the end also proves that the text form keeps
    // every digit needed.
    p.transform[1] = 0.1;
    p.resolution = 300.5;
    p.type = 3;
    p.anti_alias = -7;
    store_smart_object_placement(layer, p);
    auto const& m = layer.metadata();
    EXPECT_EQ(m.at(smart_object_key), "source-1");
    EXPECT_EQ(m.at(smart_object_size_key), "100 50");
    EXPECT_EQ(m.at(smart_object_resolution_key), "300.5");
    EXPECT_EQ(m.at(smart_object_type_key), "3");
    EXPECT_EQ(m.at(smart_object_anti_alias_key), "-7");
    EXPECT_EQ(smart_object_placement_from_layer(layer), p);
}

TEST(SmartObjectPlacement, ReadingFallsBackKeyByKey)
{
    Layer layer(4, "Placed", LayerKind::smart_object);
    store_smart_object_placement(layer, axis_aligned());
    auto& m = layer.metadata();

    m[smart_object_size_key] = "64";
    auto p = smart_object_placement_from_layer(layer);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->width, 64);
    EXPECT_EQ(p->height, 0);
    // Once "x" fails as the width, the 12 after it is not picked up as the height.
    m[smart_object_size_key] = "x 12";
    EXPECT_EQ(smart_object_placement_from_layer(layer)->height, 0);
    m.erase(smart_object_size_key);
    EXPECT_EQ(smart_object_placement_from_layer(layer)->width, 0);

    m[smart_object_resolution_key] = "dpi";
    EXPECT_EQ(smart_object_placement_from_layer(layer)->resolution, 72);
    m[smart_object_resolution_key] = "-3";
    EXPECT_EQ(smart_object_placement_from_layer(layer)->resolution, -3);

    // Text that is no number gives 0, but a missing type key gives 2. Leading spaces and trailing
    // letters are tolerated, and a value too large for 32 bits is held at the maximum.
    m[smart_object_type_key] = "abc";
    m[smart_object_anti_alias_key] = " 12px";
    p = smart_object_placement_from_layer(layer);
    EXPECT_EQ(p->type, 0);
    EXPECT_EQ(p->anti_alias, 12);
    m.erase(smart_object_type_key);
    m[smart_object_anti_alias_key] = "99999999999999";
    p = smart_object_placement_from_layer(layer);
    EXPECT_EQ(p->type, 2);
    EXPECT_EQ(p->anti_alias, INT32_MAX);

    m[smart_object_transform_key] = "1 2 3";
    EXPECT_FALSE(smart_object_placement_from_layer(layer).has_value());
    // Puts a valid transform back, so the next refusal can come only from the missing main key.
    store_smart_object_placement(layer, axis_aligned());
    m.erase(smart_object_key);
    EXPECT_FALSE(smart_object_placement_from_layer(layer).has_value());
}

TEST(SmartObjectPlacement, SettingAllKeys)
{
    Layer layer(4, "Placed", LayerKind::smart_object);
    auto& m = layer.metadata();
    m[smart_object_placed_key] = "placed-old";
    m[smart_object_lock_key] = "locked";
    m[smart_object_warp_key] = "warpArc Hrzn 0 0 0 0 0 0 0 4 4 0";
    m[smart_object_block_dirty_key] = "1";
    // An empty argument does not mean the same for each key: an empty placed id keeps the old one,
    // an empty lock erases the key, and an empty source block or raster status is stored as it is.
    set_layer_smart_object_metadata(layer, axis_aligned(), "", "SoLd", "", "velmor_raster");
    EXPECT_EQ(m.at(smart_object_placed_key), "placed-old");
    EXPECT_EQ(m.count(smart_object_lock_key), 0u);
    EXPECT_EQ(m.at(smart_object_source_block_key), "SoLd");
    EXPECT_EQ(m.at(smart_object_raster_status_key), "velmor_raster");
    EXPECT_EQ(m.at(smart_object_warp_key), "warpArc Hrzn 0 0 0 0 0 0 0 4 4 0");
    EXPECT_EQ(m.at(smart_object_block_dirty_key), "1");

    set_layer_smart_object_metadata(layer, axis_aligned(), "placed-new", "", "conflict", "");
    EXPECT_EQ(m.at(smart_object_placed_key), "placed-new");
    EXPECT_EQ(m.at(smart_object_lock_key), "conflict");
    EXPECT_EQ(m.at(smart_object_source_block_key), "");
    EXPECT_EQ(m.at(smart_object_raster_status_key), "");
}

TEST(SmartObjectPlacement, RescalingKeepsCentreAndPhysicalSize)
{
    SmartObjectPlacement const p = axis_aligned();
    // The scale is new over old size times old over new resolution: 200 / 100 * 72 / 144 = 1, so
    // the corners stay.
    SmartObjectPlacement const doubled = rescaled_smart_object_placement(p, 200, 100, 144);
    EXPECT_EQ(doubled.transform, p.transform);
    EXPECT_EQ(doubled.width, 200);
    EXPECT_EQ(doubled.resolution, 144);
    EXPECT_EQ(doubled.source_uuid, p.source_uuid);

    // Scale 2 about the centre (50, 25) moves the corner (0, 0) to 50 - 2 * 50 = -50 and 25 - 2 *
    // 25 = -25.
    SmartObjectPlacement const larger = rescaled_smart_object_placement(p, 200, 100, 72);
    EXPECT_EQ(larger.transform, (std::array<double, 8>{-50, -25, 150, -25, 150, 75, -50, 75}));

    // A rotated placement stays rotated about the same centre; a zero
    // resolution means 72 and a zero size counts as 1.
    SmartObjectPlacement rotated = p;
    rotated.transform = {50, 0, 50, 100, 0, 100, 0, 0}; // turned a quarter
    rotated.resolution = 0;
    // The stored 0 and the passed -1 both count as 72, so the scale is 50 / 100 = 0.5 about (25,
    // 50), and the corner (50, 0) moves to (37.5, 25).
    SmartObjectPlacement const turned = rescaled_smart_object_placement(rotated, 50, 25, -1);
    EXPECT_EQ(turned.resolution, 72);
    EXPECT_EQ(turned.transform, (std::array<double, 8>{37.5, 25, 37.5, 75, 12.5, 75, 12.5, 25}));
    SmartObjectPlacement empty = p;
    empty.width = 0;
    empty.height = 0;
    empty.transform = {0, 0, 1, 0, 1, 1, 0, 1};
    // Scale 4 by 2 about (0.5, 0.5): the first corner lands on 0.5 - 4 * 0.5 = -1.5 and 0.5 - 2 *
    // 0.5 = -0.5.
    EXPECT_EQ(rescaled_smart_object_placement(empty, 4, 2, 72).transform,
        (std::array<double, 8>{-1.5, -0.5, 2.5, -0.5, 2.5, 1.5, -1.5, 1.5}));
}

} // namespace
} // namespace velmor
