/*
 * Checks how placed-layer payloads, in the descriptor form and in the older binary form, are read
 * into a placement, a warp, a filter stack and a lock reason. Most tests start from the same small
 * descriptor, add or spoil one item, wrap it into a payload and parse that. Unreadable input gives
 * no block at all. Readable content that cannot be edited still gives a block, with a lock reason
 * or a count of unsupported filter parts.
 */
#include "formats/psd/smart_objects/placed_layer_block.h"

#include "tests/formats/psd/smart_objects/smart_object_test_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Four corners as x, y pairs, going round from the top left: (10,20), (110,20), (110,70), (10,70).
// That is 100 by 50, the same as the size stored by placed().
const std::vector<double> rectangle{10, 20, 110, 20, 110, 70, 10, 70};

// Holds no warp, filters, type or anti-alias item, so a test sees either the reader's default or
// exactly what it added itself.
Obj placed(std::vector<double> corners = rectangle)
{
    Obj o("null");
    o.set("Idnt", text_value("source-uuid"));
    o.set("placed", text_value("placed-uuid"));
    o.set("Trnf", doubles(corners));
    o.set("Sz  ", Obj("Pnt ").set("Wdth", double_value(100)).set("Hght", double_value(50)));
    o.set("Rslt", unit_value("#Rsl", 144));
    return o;
}

Obj warp(std::string style, double bend = 0)
{
    // The chained calls end in a reference to the temporary Obj, so std::move builds the result
    // from it before the temporary is destroyed.
    return std::move(Obj("warp")
                         .set("warpStyle", enum_value("warpStyle", std::move(style)))
                         .set("warpValue", double_value(bend))
                         .set("warpPerspective", double_value(0))
                         .set("warpPerspectiveOther", double_value(0))
                         .set("warpRotate", enum_value("Ornt", "Hrzn"))
                         .set("bounds", Obj("classFloatRect")
                                            .set("Top ", double_value(0))
                                            .set("Left", double_value(0))
                                            .set("Btom", double_value(100))
                                            .set("Rght", double_value(200))));
}

Obj gaussian_entry(double radius)
{
    Obj filter("GsnB");
    filter.set("Rds ", unit_value("#Pxl", radius));
    return std::move(Obj("filterFX")
                         .set("Nm  ", text_value("Gaussian Blur..."))
                         .set("blendOptions", Obj("blendOptions")
                                                  .set("Opct", unit_value("#Prc", 80))
                                                  .set("Md  ", enum_value("BlnM", "multiply")))
                         .set("enab", bool_value(true))
                         .set("hasoptions", bool_value(true))
                         .set("FrgC", rgb(1, 2, 3))
                         .set("BckC", rgb(250, 251, 252))
                         .set("Fltr", filter)
                         .set("filterID", long_value(1198747202)));
}

// The mask is unlinked by default because the reader counts a linked filter mask as unsupported,
// which would disturb tests about something else.
Obj filter_style(std::vector<DescriptorValue> entries, bool linked = false)
{
    return std::move(Obj("filterFXStyle")
                         .set("enab", bool_value(true))
                         .set("validAtPosition", bool_value(true))
                         .set("filterMaskEnable", bool_value(true))
                         .set("filterMaskLinked", bool_value(linked))
                         .set("filterMaskExtendWithWhite", bool_value(true))
                         .list("filterFXList", std::move(entries)));
}

// The key goes to the parser alone and the version into the payload alone, so a test can vary one
// without the other.
std::optional<PlacedLayerBlock> read(Obj const& descriptor, std::uint32_t version = 4, const char* key = "SoLd")
{
    return parse_placed_layer_block(key, sold_payload(descriptor.object(), version));
}

} // namespace

TEST(PlacedLayerBlock, ReadsThePlacementOfTheDescriptorForm)
{
    const auto block = read(placed(), 5, "SoLE");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->placement.source_uuid, "source-uuid");
    EXPECT_EQ(block->placed_uuid, "placed-uuid");
    EXPECT_EQ(block->placement.transform[2], 110);
    EXPECT_EQ(block->placement.width, 100);
    EXPECT_EQ(block->placement.height, 50);
    EXPECT_EQ(block->placement.resolution, 144);
    // The descriptor stores neither of these two, so 2 and 16 are the reader's defaults.
    EXPECT_EQ(block->placement.type, 2);
    EXPECT_EQ(block->placement.anti_alias, 16);
    EXPECT_EQ(block->lock_reason, "");
    EXPECT_FALSE(block->smart_filters);
    EXPECT_FALSE(block->warp);
}

TEST(PlacedLayerBlock, RefusesPayloadsItCannotRead)
{
    // Versions 4 and 5 are read elsewhere in these tests; 6 is refused although the descriptor
    // itself is the same.
    EXPECT_FALSE(read(placed(), 6));
    Bytes wrong_key = sold_payload(placed().object());
    // Only the case of one letter in the leading signature changes, so the comparison has to be
    // exact.
    wrong_key[1] = 'O';
    EXPECT_FALSE(parse_placed_layer_block("SoLd", wrong_key));
    Obj unit_corner = placed();
    std::vector<double> corners = rectangle;
    DescriptorValue list = doubles(corners);
    // The value still equals the right coordinate, 20, but carries a unit. Corners have to be
    // plain doubles, and one wrong item refuses the whole payload.
    list.list[3] = unit_value("#Pxl", 20);
    unit_corner.set("Trnf", list);
    EXPECT_FALSE(read(unit_corner));
    Bytes cut = sold_payload(placed().object());
    cut.resize(cut.size() - 10);
    EXPECT_FALSE(parse_placed_layer_block("SoLd", cut));
    // A key that is too short and a four-letter key of another kind are both refused, whatever the
    // payload holds.
    EXPECT_FALSE(parse_placed_layer_block("SoL", sold_payload(placed().object())));
    EXPECT_FALSE(parse_placed_layer_block("lfx2", sold_payload(placed().object())));
}

TEST(PlacedLayerBlock, NamesWhatLocksTheSmartObject)
{
    std::vector<double> moved = rectangle;
    // Opposite corners of a parallelogram have equal sums. Here the x sums become 10 + 110.5 =
    // 120.5 and 110 + 10 = 120, so no affine transform fits.
    moved[4] += 0.5;
    // Opposite corners sum to (0, 20) both ways, so this turned square is still affine and does
    // not lock.
    std::vector<double> rotated{0, 0, 10, 10, 0, 20, -10, 10};
    std::vector<double> off = rectangle;
    off[0] += 0.01;
    std::vector<double> within = rectangle;
    // A stored non-affine transform may differ from Trnf by rounding. The tolerance is 1e-6, so
    // 1e-7 passes and the 0.01 above does not.
    within[0] += 1e-7;
    Obj mesh_warp = warp("warpCustom");
    std::vector<double> sixteen(16, 1.0);
    mesh_warp.set("uOrder", long_value(4)).set("vOrder", long_value(4));
    // The mesh is one object array with a column of x values and a column of y values, sixteen in
    // each to match the orders 4 x 4.
    mesh_warp.set("customEnvelopeWarp", Obj("customEnvelopeWarp").set("meshPoints", [&] {
        DescriptorValue points;
        points.kind = DescriptorValueKind::ObjectArray;
        points.object = std::make_shared<DescriptorObject>(
            Obj("rationalPoint").set("Hrzn", unit_floats(sixteen)).set("Vrtc", unit_floats(sixteen)).object());
        return points;
    }()));
    Obj short_mesh = mesh_warp;
    Obj odd_orders = mesh_warp;
    // The sixteen points stay, so only the orders differ from the mesh that is accepted.
    odd_orders.set("uOrder", long_value(5)).set("vOrder", long_value(3));
    Obj vertical_arc = warp("warpArc", 50);
    vertical_arc.set("warpRotate", enum_value("Ornt", "Vrtc"));
    Obj sideways_arc = warp("warpArc", 50);
    sideways_arc.set("warpRotate", enum_value("Ornt", "Sdws"));

    struct Case {
        const char* what;
        Obj descriptor;
        const char* lock;
    };
    // An empty lock means the object stays editable. Where a warp that locks and a non-affine
    // transform meet, the reason given is the warp. The plain arc does not lock, so with it the
    // non-affine transform alone brings that answer.
    const Case cases[] = {
        {"an axis-aligned rectangle", placed(), ""},
        {"one corner moved by half a pixel", placed(moved), "non_affine"},
        {"a rotated rectangle", placed(rotated), ""},
        {"a non-affine transform within 1e-6", Obj(placed()).set("nonAffineTransform", doubles(within)), ""},
        {"a non-affine transform off by 0.01", Obj(placed()).set("nonAffineTransform", doubles(off)), "non_affine"},
        {"the same with a warp", Obj(placed()).set("nonAffineTransform", doubles(off)).set("warp", warp("warpArc", 50)),
         "warp"},
        {"a generated arc", Obj(placed()).set("warp", warp("warpArc", 50)), ""},
        {"a vertical arc", Obj(placed()).set("warp", vertical_arc), ""},
        {"an arc turned another way", Obj(placed()).set("warp", sideways_arc), "warp"},
        {"a 4 x 4 custom mesh", Obj(placed()).set("warp", mesh_warp), ""},
        {"a mesh with orders 5 x 3", Obj(placed()).set("warp", odd_orders), "warp"},
        {"a quilt warp", Obj(placed()).set("quiltWarp", bool_value(true)), "warp"},
        {"smart filters", Obj(placed()).set("filterFX", filter_style({gaussian_entry(4).value()})), "filters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto block = read(c.descriptor);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->lock_reason, c.lock);
    }
    const auto arc = read(Obj(placed()).set("warp", warp("warpArc", 50)));
    ASSERT_TRUE(arc && arc->warp);
    EXPECT_TRUE(arc->warp->generated);
    // The descriptor of an arc holds no mesh points, so the reader computes them from style and
    // bend, and has to fill the whole grid of its orders.
    EXPECT_EQ(arc->warp->xs.size(), std::size_t(arc->warp->u_order * arc->warp->v_order));
    EXPECT_FALSE(read(Obj(placed()).set("warp", warp("warpNone")))->warp) << "a warp that says nothing is dropped";
}

TEST(PlacedLayerBlock, ReadsTheSmartFilterStack)
{
    const auto block = read(Obj(placed()).set("filterFX", filter_style({gaussian_entry(4).value()})));
    ASSERT_TRUE(block && block->smart_filters);
    const SmartFilterStack& stack = *block->smart_filters;
    EXPECT_EQ(stack.unsupported, 0u);
    ASSERT_EQ(stack.entries.size(), 1u);
    const SmartFilterEntry& entry = stack.entries[0];
    EXPECT_EQ(entry.kind, SmartFilterKind::gaussian_blur);
    EXPECT_EQ(entry.name, "Gaussian Blur...");
    EXPECT_EQ(entry.filter_class, "GsnB");
    // The descriptor stores a percentage and the model a fraction, so 80 becomes 0.8.
    EXPECT_DOUBLE_EQ(entry.opacity, 0.8);
    EXPECT_EQ(entry.blend_mode, BlendMode::multiply);
    EXPECT_EQ(entry.foreground, (RgbColor{1, 2, 3}));
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(entry.settings).radius, 4);

    Obj no_position = filter_style({gaussian_entry(4).value()});
    DescriptorObject without = no_position.object();
    // The flag is erased from a copy of the object, which then has to be wrapped into a descriptor
    // value by hand.
    without.items.erase("validAtPosition");
    DescriptorValue without_value;
    without_value.kind = DescriptorValueKind::Object;
    without_value.object = std::make_shared<DescriptorObject>(without);

    Obj bad_unit = gaussian_entry(4);
    bad_unit.set("blendOptions", Obj("blendOptions").set("Opct", unit_value("#Pxl", 80)).set("Md  ", enum_value("BlnM", "normal")));
    Obj bad_mode = gaussian_entry(4);
    bad_mode.set("blendOptions", Obj("blendOptions").set("Opct", unit_value("#Prc", 80)).set("Md  ", enum_value("BlnM", "dissolve")));
    struct Case {
        const char* what;
        DescriptorValue filters;
        bool kept_parameters;
    };
    // Each case spoils one thing. The last column tells whether the first entry still has its blur
    // settings: a bad opacity unit leaves the radius usable, while 0.09 lies below the smallest
    // radius of 0.1 and the settings are given up.
    const Case cases[] = {
        {"a linked filter mask", filter_style({gaussian_entry(4).value()}, true).value(), true},
        {"no valid-at-position flag", without_value, true},
        {"a radius of 0.09", filter_style({gaussian_entry(0.09).value()}).value(), false},
        {"an opacity in pixels", filter_style({bad_unit.value()}).value(), true},
        {"a blend mode outside the 21", filter_style({bad_mode.value()}).value(), true},
        {"a list instead of an object", doubles({1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj descriptor = placed();
        descriptor.set("filterFX", c.filters);
        const auto read_block = read(descriptor);
        ASSERT_TRUE(read_block && read_block->smart_filters);
        // A fault of the whole style, such as a linked mask, is counted in the same number as a
        // fault of one entry.
        EXPECT_EQ(read_block->smart_filters->unsupported, 1u);
        // The stack may come back without entries, and then there are no settings to look at.
        if (!read_block->smart_filters->entries.empty()) {
            EXPECT_EQ(std::holds_alternative<SmartFilterGaussianBlur>(read_block->smart_filters->entries[0].settings),
                      c.kept_parameters);
        }
    }
}

TEST(PlacedLayerBlock, ReadsTheLegacyForm)
{
    // The older form is a fixed sequence: signature, version, an id with a one-byte length, four
    // 32-bit numbers, eight doubles and a tail. Of the four numbers the third is the anti-alias
    // value and the fourth the type.
    BigEndianWriter w;
    w.write_bytes(Bytes{'p', 'l', 'c', 'L'});
    w.write_u32(3);
    w.write_u8(3);
    w.write_bytes(Bytes{'a', 'b', 'c'});
    w.write_u32(7);
    w.write_u32(9);
    w.write_u32(16);
    w.write_u32(2);
    for (double v : rectangle) {
        write_f64(w, v);
    }
    w.write_bytes(Bytes{1, 2, 3, 4});
    const auto block = parse_placed_layer_block("PlLd", w.bytes());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->placement.source_uuid, "abc");
    EXPECT_EQ(block->placement.transform[5], 70);
    // This form has no field for a resolution or a placed id, so the reader supplies 72 and an
    // empty string, and the lock reason is always "legacy" for it here.
    EXPECT_EQ(block->placement.resolution, 72);
    EXPECT_EQ(block->placed_uuid, "");
    EXPECT_EQ(block->lock_reason, "legacy");
    Bytes cut = w.bytes();
    // The corners start at byte 4 + 4 + 1 + 3 + 16 = 28, so a cut at 40 ends inside the second
    // double.
    cut.resize(40);
    EXPECT_FALSE(parse_placed_layer_block("plLd", cut));
}
