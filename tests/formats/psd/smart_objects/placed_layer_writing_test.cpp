// Smart-filter descriptors, new placed-layer payloads and the regeneration
// of kept ones: what is written reads back through the placed-layer reader
// as the model it came from.

#include "formats/psd/smart_objects/placed_layer_authoring.h"
#include "formats/psd/smart_objects/placed_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_regeneration.h"
#include "formats/psd/smart_objects/smart_filter_descriptors.h"

#include "tests/formats/psd/smart_objects/smart_object_test_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Sets only the corners and the size, which agree at 100 by 50. The other fields keep the model's
// defaults, so tests that depend on the source id or the resolution set them on their copy.
SmartObjectPlacement rectangle_placement()
{
    SmartObjectPlacement placement;
    placement.transform = {10, 20, 110, 20, 110, 70, 10, 70};
    placement.width = 100;
    placement.height = 50;
    return placement;
}

// Kind and settings are passed separately and not compared, which lets a test build an entry whose
// settings belong to another filter.
SmartFilterEntry entry(SmartFilterKind kind, SmartFilterSettings settings)
{
    SmartFilterEntry e;
    e.kind = kind;
    e.settings = settings;
    return e;
}

SmartFilterStack stack_of(std::vector<SmartFilterEntry> entries)
{
    SmartFilterStack stack;
    stack.entries = std::move(entries);
    stack.mask.enabled = true;
    // An unlinked mask is needed for the round trips, because the reader counts a linked one as
    // unsupported.
    stack.mask.linked = false;
    return stack;
}

// Takes the names from key_order rather than from items, since the order of the keys in the
// payload is what the callers compare.
std::vector<std::string> key_order(DescriptorObject const& object)
{
    std::vector<std::string> keys;
    for (DescriptorKey const& key : object.key_order) {
        keys.push_back(key.key);
    }
    return keys;
}

// The edit keeps only a pointer to the stack, so the stack must outlive it. The indices, when
// given, name for each new entry the old entry it is based on, with nullopt for a new one. Left
// empty, they ask for no such mapping.
SmartFilterDescriptorEdit rewrite(SmartFilterStack const& stack, std::vector<std::optional<std::size_t>> indices = {})
{
    SmartFilterDescriptorEdit edit;
    edit.mode = SmartFilterDescriptorEdit::Mode::rewrite;
    edit.stack = &stack;
    edit.source_indices = std::move(indices);
    return edit;
}

} // namespace

TEST(SmartFilterDescriptors, AcceptOnlyParametersInTheirRanges)
{
    using K = SmartFilterKind;
    struct Case {
        const char* what;
        SmartFilterEntry entry;
        bool writable;
    };
    // The values sit on both sides of the limits. Blur takes 0.1 to 1000 and median 1 to 500. Dust
    // refuses the radii 0 and 101 and the threshold 256, and a surface threshold must be at least
    // 2. Values outside are refused, not pulled into the range.
    const Case cases[] = {
        {"blur 0.1", entry(K::gaussian_blur, SmartFilterGaussianBlur{0.1}), true},
        {"blur 1000", entry(K::gaussian_blur, SmartFilterGaussianBlur{1000}), true},
        {"blur 0.09", entry(K::gaussian_blur, SmartFilterGaussianBlur{0.09}), false},
        {"blur 1000.5", entry(K::gaussian_blur, SmartFilterGaussianBlur{1000.5}), false},
        {"median 1", entry(K::median, SmartFilterMedian{1}), true},
        {"median 500", entry(K::median, SmartFilterMedian{500}), true},
        {"median 0.5", entry(K::median, SmartFilterMedian{0.5}), false},
        {"median holding blur settings", entry(K::median, SmartFilterGaussianBlur{4}), false},
        {"dust radius 0", entry(K::dust_and_scratches, SmartFilterDustAndScratches{0, 0}), false},
        {"dust radius 101", entry(K::dust_and_scratches, SmartFilterDustAndScratches{101, 0}), false},
        {"dust threshold 256", entry(K::dust_and_scratches, SmartFilterDustAndScratches{3, 256}), false},
        {"dust 3 and 0", entry(K::dust_and_scratches, SmartFilterDustAndScratches{3, 0}), true},
        {"surface threshold 1", entry(K::surface_blur, SmartFilterSurfaceBlur{5, 1}), false},
        {"surface threshold 2", entry(K::surface_blur, SmartFilterSurfaceBlur{5, 2}), true},
        {"not a kind", entry(K::unsupported, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(author_smart_filter_entry_descriptor(c.entry).has_value(), c.writable);
        // The entry is placed behind a valid high pass, so this shows that one entry that cannot
        // be written refuses the whole list instead of being left out.
        EXPECT_EQ(author_smart_filter_style_descriptor(stack_of({entry(K::high_pass, SmartFilterHighPass{2}), c.entry}))
                      .has_value(),
                  c.writable);
    }
    // A style without entries is not written at all; taking filters away from a payload is the job
    // of the remove mode.
    EXPECT_FALSE(author_smart_filter_style_descriptor(stack_of({})));
    SmartFilterStack refused = stack_of({entry(K::high_pass, SmartFilterHighPass{2})});
    // The remaining entry is valid, so the refusal comes from the count alone. Writing such a
    // stack would silently lose the part the model could not hold.
    refused.unsupported = 1;
    EXPECT_FALSE(author_smart_filter_style_descriptor(refused));
}

TEST(SmartFilterDescriptors, WriteTheNamesIdsAndOpacityOfEachKind)
{
    SmartFilterEntry dust = entry(SmartFilterKind::dust_and_scratches, SmartFilterDustAndScratches{3, 0});
    // Opacity, unlike the filter parameters, is clamped: 1.7 is written as 100 percent, and the
    // -0.2 further down as 0.
    dust.opacity = 1.7;
    const auto value = author_smart_filter_entry_descriptor(dust);
    ASSERT_TRUE(value);
    const DescriptorObject& object = *value->object;
    // The display name doubles the ampersand while the class name has a single one, so neither
    // string can be derived by copying the other.
    EXPECT_EQ(descriptor_value(object, "Nm  ")->text, "Dust && Scratches...");
    EXPECT_EQ(descriptor_value(object, "filterID")->long_value, 1148417107);
    const DescriptorObject* filter = descriptor_object(object, "Fltr");
    EXPECT_EQ(filter->class_name, "Dust & Scratches");
    // This filter stores its radius as a plain whole number, whereas the surface blur below stores
    // 7.5 with a pixel unit. The type is part of what is written, not just the value.
    EXPECT_EQ(descriptor_value(*filter, "Rds ")->kind, DescriptorValueKind::Long);
    EXPECT_EQ(descriptor_value(*filter, "Rds ")->long_value, 3);
    EXPECT_EQ(descriptor_value(*filter, "Thsh")->long_value, 0);
    EXPECT_EQ(descriptor_value(*descriptor_object(object, "blendOptions"), "Opct")->double_value, 100);

    SmartFilterEntry surface = entry(SmartFilterKind::surface_blur, SmartFilterSurfaceBlur{7.5, 2});
    surface.name = "Mine";
    surface.opacity = -0.2;
    const auto surface_value = author_smart_filter_entry_descriptor(surface);
    const DescriptorObject* surface_filter = descriptor_object(*surface_value->object, "Fltr");
    EXPECT_EQ(surface_filter->class_id, "surfaceBlur");
    // A descriptor id is either a four-character code or a string with its length. This one has
    // eleven characters, so it needs the long form.
    EXPECT_TRUE(surface_filter->class_id_long);
    EXPECT_EQ(descriptor_value(*surface_filter, "Rds ")->unit, "#Pxl");
    EXPECT_EQ(descriptor_value(*surface_value->object, "filterID")->long_value, 854);
    EXPECT_EQ(descriptor_value(*surface_value->object, "Nm  ")->text, "Mine");
    EXPECT_EQ(descriptor_value(*descriptor_object(*surface_value->object, "blendOptions"), "Opct")->double_value, 0);
}

TEST(PlacedLayerAuthoring, WritesAPayloadThatReadsBackAsTheSmartObject)
{
    const SmartObjectPlacement placement = rectangle_placement();
    const Bytes payload = author_placed_layer_sold_payload(placement, "placed-1", nullptr);
    // Equal input has to give equal bytes, so nothing like a fresh id or the current time may
    // enter the payload.
    EXPECT_EQ(payload, author_placed_layer_sold_payload(placement, "placed-1", nullptr));
    ASSERT_GE(payload.size(), 12u);
    // The payload opens with the signature and two big-endian 32-bit numbers, the first being the
    // version 4 that the reader accepts.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 12), (Bytes{'s', 'o', 'L', 'D', 0, 0, 0, 4, 0, 0, 0, 16}));
    EXPECT_EQ(payload.size() % 4, 0u);
    const DescriptorObject descriptor = read_sold_descriptor(payload);
    EXPECT_EQ(descriptor.items.size(), 18u);
    const auto warp_key = std::find_if(descriptor.key_order.begin(), descriptor.key_order.end(),
                                       [](const DescriptorKey& k) { return k.key == "warp"; });
    ASSERT_NE(warp_key, descriptor.key_order.end());
    // "warp" has four characters and would fit the short form, so its length does not show that it
    // must be written as a long id. The flag has to be set for the key and for the class.
    EXPECT_TRUE(warp_key->long_id);
    EXPECT_TRUE(descriptor_object(descriptor, "warp")->class_id_long);
    EXPECT_EQ(descriptor_value(descriptor, "Rslt")->unit, "#Rsl");

    const auto block = parse_placed_layer_block("SoLd", payload);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->placement, placement);
    EXPECT_EQ(block->placed_uuid, "placed-1");
    EXPECT_EQ(block->lock_reason, "");
    // The payload does contain a warp object, as checked above, but one without effect, which the
    // reader drops.
    EXPECT_FALSE(block->warp);

    const SmartFilterStack stack = stack_of({entry(SmartFilterKind::median, SmartFilterMedian{3})});
    const Bytes filtered = author_placed_layer_sold_payload(placement, "placed-1", &stack);
    const DescriptorObject with_filters = read_sold_descriptor(filtered);
    const std::vector<std::string> keys = key_order(with_filters);
    const auto at = std::find(keys.begin(), keys.end(), "filterFX");
    ASSERT_NE(at, keys.end());
    // The filters belong between the resolution and "comp", so the writer has to insert them there
    // and not append them at the end.
    EXPECT_EQ(*(at - 1), "Rslt");
    EXPECT_EQ(*(at + 1), "comp");
    const auto filtered_block = parse_placed_layer_block("SoLd", filtered);
    ASSERT_TRUE(filtered_block && filtered_block->smart_filters);
    EXPECT_EQ(filtered_block->smart_filters->unsupported, 0u);
    EXPECT_EQ(filtered_block->smart_filters->entries[0].kind, SmartFilterKind::median);

    // A radius of 600 is above the median's limit of 500. The function returns plain bytes and has
    // no empty result to report this with, so it throws, unlike the descriptor functions.
    const SmartFilterStack bad = stack_of({entry(SmartFilterKind::median, SmartFilterMedian{600})});
    EXPECT_THROW(author_placed_layer_sold_payload(placement, "p", &bad), std::runtime_error);
}

TEST(PlacedLayerRegeneration, MovesTheCornersAndKeepsEverythingElse)
{
    Obj descriptor("null");
    descriptor.set("Idnt", text_value("old-source"));
    descriptor.set("placed", text_value("old-placed"));
    descriptor.set("Trnf", doubles({10, 20, 110, 20, 110, 70, 10, 70}));
    // Each corner value is 1 more than in Trnf. The offset shows later whether these corners were
    // moved by the same amount or merely overwritten with the new ones.
    descriptor.set("nonAffineTransform", doubles({11, 21, 111, 21, 111, 71, 11, 71}));
    descriptor.set("Sz  ", Obj("Pnt ").set("Wdth", double_value(100)).set("Hght", double_value(50)));
    descriptor.set("Rslt", unit_value("#Rsl", 72));
    descriptor.set("warp", Obj("warp")
                               .set("warpStyle", enum_value("warpStyle", "warpNone"))
                               .set("bounds", Obj("classFloatRect")
                                                  .set("Top ", unit_value("#Pxl", 0))
                                                  .set("Left", unit_value("#Pxl", 0))
                                                  .set("Btom", unit_value("#Pxl", 50))
                                                  .set("Rght", unit_value("#Pxl", 100))));
    descriptor.set("comp", long_value(-1));
    descriptor.set("unknownItem", text_value("kept"));
    SmartObjectPlacement placement = rectangle_placement();
    placement.source_uuid = "new-source";
    for (std::size_t i = 0; i < 8; ++i) {
        // Even positions are x and odd ones y, so the rectangle moves by 10 across and 5 down.
        // Trnf[2] goes from 110 to 120, and in the non-affine list position 2 goes from 111 to 121
        // and position 3 from 21 to 26.
        placement.transform[i] += i % 2 == 0 ? 10 : 5;
    }
    placement.width = 200;
    placement.height = 80;
    placement.resolution = 144;
    // The null warp, the empty placed id and the default edit each mean "leave as it is", so the
    // old placed id has to survive while the source id changes.
    const auto regenerated = regenerate_placed_layer_payload("SoLd", sold_payload(descriptor.object()), placement,
                                                             nullptr, "", SmartFilterDescriptorEdit{});
    ASSERT_TRUE(regenerated);
    EXPECT_EQ(regenerated->size() % 4, 0u);
    const DescriptorObject out = read_sold_descriptor(*regenerated);
    // Changed values have to stay at their old positions, so the order of the keys is compared
    // with the original and not just their presence.
    EXPECT_EQ(key_order(out), key_order(descriptor.object()));
    EXPECT_EQ(descriptor_value(out, "Idnt")->text, "new-source");
    EXPECT_EQ(descriptor_value(out, "placed")->text, "old-placed");
    EXPECT_EQ(descriptor_value(out, "Trnf")->list[2].double_value, 120);
    EXPECT_EQ(descriptor_value(out, "nonAffineTransform")->list[2].double_value, 121);
    EXPECT_EQ(descriptor_value(out, "nonAffineTransform")->list[3].double_value, 26);
    EXPECT_EQ(descriptor_number(*descriptor_object(out, "Sz  "), "Wdth", 0), 200);
    EXPECT_EQ(descriptor_value(out, "Rslt")->double_value, 144);
    // Only the number is replaced; the unit stored with it stays.
    EXPECT_EQ(descriptor_value(out, "Rslt")->unit, "#Rsl");
    const DescriptorObject* bounds = descriptor_object(*descriptor_object(out, "warp"), "bounds");
    // The old bounds equal the old size, 100 by 50. With the new size of 200 by 80, the bottom
    // goes to 80 and the right edge to 200.
    EXPECT_EQ(descriptor_value(*bounds, "Btom")->double_value, 80) << "unit-float bounds follow the size too";
    EXPECT_EQ(descriptor_value(*bounds, "Rght")->double_value, 200);
    EXPECT_EQ(descriptor_value(*bounds, "Rght")->unit, "#Pxl");
    // Items the model has no field for are carried over, because the old descriptor is edited and
    // not built again from the placement.
    EXPECT_EQ(descriptor_value(out, "unknownItem")->text, "kept");

    Bytes cut = sold_payload(descriptor.object());
    // A payload that cannot be parsed gives no result rather than a partly rebuilt one, and
    // neither does a key that is not a placed-layer key.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(regenerate_placed_layer_payload("SoLd", cut, placement, nullptr, "", SmartFilterDescriptorEdit{}));
    EXPECT_FALSE(regenerate_placed_layer_payload("SoLx", sold_payload(descriptor.object()), placement, nullptr, "",
                                                 SmartFilterDescriptorEdit{}));
}

TEST(PlacedLayerRegeneration, WritesANewMeshIntoTheWarp)
{
    Obj descriptor("null");
    descriptor.set("Idnt", text_value("s"));
    descriptor.set("Trnf", doubles({0, 0, 10, 0, 10, 10, 0, 10}));
    // The old warp has orders but neither mesh points nor bounds, so the mesh has to be added and
    // not just replaced.
    descriptor.set("warp", Obj("warp")
                               .set("warpStyle", enum_value("warpStyle", "warpNone"))
                               .set("uOrder", long_value(4))
                               .set("vOrder", long_value(4)));
    SmartObjectWarp warp;
    warp.style = "warpCustom";
    warp.u_order = 4;
    warp.v_order = 4;
    for (int i = 0; i < 16; ++i) {
        // The points run row by row with a spacing of 3. For i = 6, x is 6 % 4 * 3 = 6 and y is 6
        // / 4 * 3 = 3, because the integer division comes first.
        warp.xs.push_back(i % 4 * 3.0);
        warp.ys.push_back(i / 4 * 3.0);
    }
    SmartObjectPlacement placement;
    // The corners equal those in the descriptor, so the warp is the only thing that changes.
    placement.transform = {0, 0, 10, 0, 10, 10, 0, 10};
    const auto regenerated = regenerate_placed_layer_payload("SoLd", sold_payload(descriptor.object()), placement,
                                                             &warp, "", SmartFilterDescriptorEdit{});
    ASSERT_TRUE(regenerated);
    const auto block = parse_placed_layer_block("SoLd", *regenerated);
    ASSERT_TRUE(block && block->warp);
    EXPECT_EQ(block->warp->style, "warpCustom");
    EXPECT_EQ(block->warp->xs, warp.xs);
    EXPECT_EQ(block->warp->ys, warp.ys);
    // A custom mesh of 4 x 4 is a form the reader accepts, so the regenerated object stays
    // editable.
    EXPECT_EQ(block->lock_reason, "");
}

TEST(PlacedLayerRegeneration, RewritesTheSmartFilterList)
{
    const SmartObjectPlacement placement = rectangle_placement();
    const SmartFilterStack two = stack_of({entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{2}),
                                           entry(SmartFilterKind::high_pass, SmartFilterHighPass{3})});
    const Bytes authored = author_placed_layer_sold_payload(placement, "p", &two);
    const Bytes plain = author_placed_layer_sold_payload(placement, "p", nullptr);

    SmartFilterStack three = stack_of({entry(SmartFilterKind::high_pass, SmartFilterHighPass{8}),
                                       entry(SmartFilterKind::median, SmartFilterMedian{4}),
                                       entry(SmartFilterKind::high_pass, SmartFilterHighPass{9})});
    three.entries[2].enabled = false;
    const auto rebuilt = regenerate_placed_layer_payload("SoLd", authored, placement, nullptr, "p",
                                                         rewrite(three, {1, std::nullopt, 1}));
    ASSERT_TRUE(rebuilt);
    const auto block = parse_placed_layer_block("SoLd", *rebuilt);
    ASSERT_TRUE(block && block->smart_filters);
    const auto& entries = block->smart_filters->entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::get<SmartFilterHighPass>(entries[0].settings).radius, 8);
    EXPECT_EQ(entries[1].kind, SmartFilterKind::median);
    EXPECT_EQ(std::get<SmartFilterHighPass>(entries[2].settings).radius, 9);
    EXPECT_TRUE(entries[0].enabled);
    // Both entries start from the same old descriptor. If they shared it, switching off the third
    // would switch off the first as well.
    EXPECT_FALSE(entries[2].enabled) << "copies of one old entry share nothing";

    // The plain payload has no list to update, so without indices the whole list is written new,
    // at the same position as in a fresh payload.
    const auto added = regenerate_placed_layer_payload("SoLd", plain, placement, nullptr, "p", rewrite(two));
    ASSERT_TRUE(added);
    const std::vector<std::string> keys = key_order(read_sold_descriptor(*added));
    const auto at = std::find(keys.begin(), keys.end(), "filterFX");
    ASSERT_NE(at, keys.end());
    EXPECT_EQ(*(at + 1), "comp");

    SmartFilterDescriptorEdit remove;
    remove.mode = SmartFilterDescriptorEdit::Mode::remove;
    const auto removed = regenerate_placed_layer_payload("SoLd", authored, placement, nullptr, "p", remove);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(parse_placed_layer_block("SoLd", *removed)->smart_filters);
    // Removing filters that are not there counts as success, so a caller need not look for them
    // first.
    EXPECT_TRUE(regenerate_placed_layer_payload("SoLd", plain, placement, nullptr, "p", remove));

    // The old list has two entries, so index 2 names none of them, and the whole edit is refused.
    EXPECT_FALSE(regenerate_placed_layer_payload("SoLd", authored, placement, nullptr, "p", rewrite(three, {2, 0, 1})));
    // Without indices the new entries are matched with the old ones by position, which needs lists
    // of equal length.
    EXPECT_FALSE(regenerate_placed_layer_payload("SoLd", authored, placement, nullptr, "p", rewrite(three)))
        << "three entries cannot update a list of two";
    // Indices refer to old entries, and this payload has no filter list that they could point
    // into.
    EXPECT_FALSE(regenerate_placed_layer_payload("SoLd", plain, placement, nullptr, "p", rewrite(three, {0, 0, 0})));
}

TEST(PlacedLayerRegeneration, RewritesTheLegacyFormInPlace)
{
    BigEndianWriter w;
    w.write_bytes(Bytes{'p', 'l', 'c', 'L'});
    w.write_u32(3);
    // The old id has 10 characters and the new one 36, so everything behind it moves by 26 bytes.
    // Writing the corners at their old offset would damage the payload.
    w.write_u8(10);
    w.write_bytes(Bytes(10, 'i'));
    for (std::uint32_t field : {1u, 2u, 16u, 3u}) {
        w.write_u32(field);
    }
    for (int i = 0; i < 8; ++i) {
        write_f64(w, 0);
    }
    // The bytes after the corners have no place in the model and must be copied through. They are
    // compared from the end backwards, since their offset changes with the length of the id.
    const Bytes tail{0, 0, 0, 16, 9, 9};
    w.write_bytes(tail);
    SmartObjectPlacement placement = rectangle_placement();
    placement.source_uuid = std::string(36, 'u');
    const auto regenerated = regenerate_placed_layer_payload("PlLd", w.bytes(), placement, nullptr, "",
                                                             SmartFilterDescriptorEdit{});
    ASSERT_TRUE(regenerated);
    const auto block = parse_placed_layer_block("PlLd", *regenerated);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->placement.source_uuid, placement.source_uuid);
    EXPECT_EQ(block->placement.transform, placement.transform);
    // Anti-alias and type come from the old payload, whose four numbers are 1, 2, 16 and 3; only
    // the id and the corners are replaced.
    EXPECT_EQ(block->placement.anti_alias, 16);
    EXPECT_EQ(block->placement.type, 3);
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), regenerated->rbegin()));
    placement.source_uuid = std::string(300, 'u');
    const auto cut = regenerate_placed_layer_payload("PlLd", w.bytes(), placement, nullptr, "", {});
    ASSERT_TRUE(cut);
    // Byte 8 follows the signature and the version and holds the length of the id. The 300
    // characters have to be cut to 255 first, since 300 stored in one byte would become 44 and
    // misplace all that follows.
    EXPECT_EQ((*cut)[8], 255);
}
