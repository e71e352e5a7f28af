/*
 * Checks the functions that read, mark, clear and strip the smart object state of a layer, which
 * is spread over string metadata keys, kept PSD blocks and a smart filter stack. The main key
 * decides whether a layer counts as a smart object, and marking and clearing do nothing without
 * it; stripping also removes the placed-layer blocks, with or without that key. The form that
 * takes a document goes further and drops the cached effects record once no layer there uses its
 * placed id. Revision counters are compared to show that a call with nothing to do left the layer
 * alone.
 */
#include "core/model/smart_object_metadata.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

namespace velmor {
namespace {

using Revisions = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;

// Takes the three counters together, so a call that bumps any one of them shows up in a single
// comparison.
Revisions revisions_of(Layer const& layer)
{
    return {layer.render_revision(), layer.content_revision(), layer.pixel_revision()};
}

Layer plain_layer()
{
    return Layer(1, "layer", PixelBuffer(2, 2, PixelFormat::rgba8()));
}

// An empty uuid still writes the main key, while an empty placed leaves its key out altogether.
// The tests for mere presence and for a missing placed id depend on this difference.
Layer smart_layer(std::string uuid = "src", std::string placed = "placed-1")
{
    Layer layer = plain_layer();
    layer.metadata()[smart_object_key] = std::move(uuid);
    if (!placed.empty())
        layer.metadata()[smart_object_placed_key] = std::move(placed);
    return layer;
}

UnknownPsdBlock kept_block(std::string key)
{
    UnknownPsdBlock block;
    block.key = std::move(key);
    block.data = {1, 2};
    return block;
}

TEST(SmartObjectMetadata, AccessorsReadTheirKeys)
{
    // Absent keys read as empty strings, so these accessors cannot tell a missing key from an
    // empty value; for the main key, layer_is_smart_object can.
    Layer const plain = plain_layer();
    EXPECT_FALSE(layer_is_smart_object(plain));
    EXPECT_EQ(smart_object_source_uuid(plain), "");
    EXPECT_EQ(smart_object_placed_uuid(plain), "");
    EXPECT_EQ(smart_object_lock_reason(plain), "");
    EXPECT_FALSE(layer_smart_object_block_dirty(plain));

    Layer layer = smart_layer("", "");
    EXPECT_TRUE(layer_is_smart_object(layer)); // presence is what counts
    layer = smart_layer("u-1", "p-1");
    layer.metadata()[smart_object_lock_key] = "The linked file is missing.";
    EXPECT_EQ(smart_object_source_uuid(layer), "u-1");
    EXPECT_EQ(smart_object_placed_uuid(layer), "p-1");
    EXPECT_EQ(smart_object_lock_reason(layer), "The linked file is missing.");
}

TEST(SmartObjectMetadata, OnlyTheLinkedLockLeavesASmartObjectRenderable)
{
    struct Case {
        char const* lock; // null: no lock key
        bool preview_only;
        bool linked;
    };
    // An empty lock counts as no lock. Only "external" makes the layer linked, and the match is
    // exact: "External" falls in with the other reasons and leaves just the preview.
    Case const cases[] = {
        {nullptr, false, false},
        {"", false, false},
        {"external", false, true},
        {"filters", true, false},
        {"warp", true, false},
        {"non_affine", true, false},
        {"unparsed", true, false},
        {"External", true, false},
    };
    for (Case const& c : cases) {
        Layer layer = smart_layer();
        if (c.lock != nullptr) {
            layer.metadata()[smart_object_lock_key] = c.lock;
        }
        // Streaming a null char pointer is undefined behaviour, hence the fallback text in the
        // message.
        EXPECT_EQ(smart_object_is_preview_only(layer), c.preview_only) << (c.lock ? c.lock : "none");
        EXPECT_EQ(smart_object_is_linked(layer), c.linked) << (c.lock ? c.lock : "none");
    }
    // A plain layer is neither, whatever its keys say.
    Layer plain = plain_layer();
    plain.metadata()[smart_object_lock_key] = "warp";
    EXPECT_FALSE(smart_object_is_preview_only(plain));
    plain.metadata()[smart_object_lock_key] = "external";
    EXPECT_FALSE(smart_object_is_linked(plain));
}

TEST(SmartObjectMetadata, MarkingTheBlockDirty)
{
    // Not a smart object: nothing changes, revisions included.
    Layer plain = plain_layer();
    Revisions const plain_before = revisions_of(plain);
    mark_layer_smart_object_block_dirty(plain);
    EXPECT_FALSE(layer_smart_object_block_dirty(plain));
    EXPECT_EQ(revisions_of(plain), plain_before);

    Layer layer = smart_layer();
    Revisions const before = revisions_of(layer);
    mark_layer_smart_object_block_dirty(layer);
    EXPECT_EQ(layer.metadata().at(smart_object_block_dirty_key), "1");
    EXPECT_NE(revisions_of(layer), before);

    // Already marked, with any value: left as it is.
    Layer marked = smart_layer();
    // Deliberately not "1": if the call wrote its own value again, the text would change and the
    // check below would see it.
    marked.metadata()[smart_object_block_dirty_key] = "yes";
    Revisions const marked_before = revisions_of(marked);
    mark_layer_smart_object_block_dirty(marked);
    // std::as_const picks the const accessor, so this read does not ask for write access to the
    // layer before the revisions are compared.
    EXPECT_EQ(std::as_const(marked).metadata().at(smart_object_block_dirty_key), "yes");
    EXPECT_TRUE(layer_smart_object_block_dirty(marked));
    EXPECT_EQ(revisions_of(marked), marked_before);
}

TEST(SmartObjectMetadata, TransformTextForm)
{
    EXPECT_EQ(serialize_smart_object_transform({}), "0 0 0 0 0 0 0 0");
    // 17 significant digits are enough to read any double back unchanged, which is why 0.1 prints
    // in its long form while whole numbers such as 100 stay short.
    EXPECT_EQ(serialize_smart_object_transform({0.1, -2, 1e21, 3.5, 0, 0, 100, 50}),
              "0.10000000000000001 -2 1e+21 3.5 0 0 100 50");

    struct Case {
        char const* text;
        bool ok;
        std::array<double, 8> corners;
    };
    // Eight numbers are read with any white space between them, and whatever follows the eighth is
    // ignored. Hex, a leading plus and a bare point are accepted. A comma is neither decimal mark
    // nor separator: the last row fails although enough numbers follow it.
    Case const cases[] = {
        {"1 2 3 4 5 6 7 8", true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"  1\t2\n3 4 5 6 7 8 and more words", true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1 2 3 4 5 6 7 8 9", true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"0x10 -1e2 +3 .5 5. 6 7 8", true, {16, -100, 3, 0.5, 5, 6, 7, 8}},
        {"1 2 3 4 5 6 7", false, {}},
        {"1 2 3 x 5 6 7 8", false, {}},
        {"", false, {}},
        {"1,5 2 3 4 5 6 7 8", false, {}},
    };
    for (auto const& c : cases) {
        auto const parsed = parse_smart_object_transform(c.text);
        // Asserted, not just expected, so that a failed parse never reaches the dereference below.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.corners) << c.text;
        }
    }

    // Values that a shorter text form would lose: 1/3 needs the full digits, and 5e-324 is the
    // smallest positive double, so it leaves no room for rounding.
    std::array<double, 8> const corners{0.1, 1.0 / 3.0, -7.25e-5, 4096.5, 1e300, -0.0, 12, 5e-324};
    auto const back = parse_smart_object_transform(serialize_smart_object_transform(corners));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, corners);
}

TEST(SmartObjectMetadata, ClearingRemovesTheWholeKeyFamilyOnly)
{
    Layer layer = smart_layer();
    // The two literal names show that keys go by prefix, with no separator required:
    // "velmor.smart_objectish" is removed, while "velmor.smart_objec", one letter short, stays.
    for (char const* key : {smart_object_transform_key, smart_object_size_key, smart_object_warp_key,
                            smart_object_lock_key, smart_object_block_dirty_key, "velmor.smart_objectish",
                            "velmor.smart_object_x"})
        layer.metadata()[key] = "v";
    layer.metadata()["velmor.text"] = "kept";
    layer.metadata()["velmor.text.warp"] = "kept";
    layer.metadata()["velmor.smart"] = "kept";
    layer.metadata()["velmor.smart_objec"] = "kept";
    layer.metadata()["z"] = "kept";
    // An empty stack is still a stack: the pointer is not null until clearing resets it.
    layer.set_smart_filter_stack(SmartFilterStack{});

    clear_layer_smart_object_metadata(layer);
    LayerMetadata const expected{{"velmor.smart", "kept"}, {"velmor.smart_objec", "kept"},
                                 {"velmor.text", "kept"}, {"velmor.text.warp", "kept"}, {"z", "kept"}};
    EXPECT_EQ(layer.metadata(), expected);
    EXPECT_EQ(layer.smart_filter_stack(), nullptr);
    EXPECT_FALSE(layer_is_smart_object(layer));

    // Without the main key the layer is not a smart object and stays as it is.
    Layer leftover = plain_layer();
    leftover.metadata()[smart_object_placed_key] = "p";
    leftover.set_smart_filter_stack(SmartFilterStack{});
    Revisions const before = revisions_of(leftover);
    clear_layer_smart_object_metadata(leftover);
    EXPECT_EQ(std::as_const(leftover).metadata().size(), 1u);
    EXPECT_NE(leftover.smart_filter_stack(), nullptr);
    EXPECT_EQ(revisions_of(leftover), before);
}

TEST(SmartObjectMetadata, StrippingDropsThePlacedLayerBlocks)
{
    Layer layer = smart_layer();
    // Keys match by exact case: "SoLd", "PlLd", "SoLE" and "plLd" go, while "soLd" stays. The
    // comparison below also checks that the remaining blocks keep their order.
    for (char const* key : {"lyid", "SoLd", "fxrp", "PlLd", "SoLE", "plLd", "luni", "soLd"})
        layer.unknown_psd_blocks().push_back(kept_block(key));
    strip_layer_smart_object_data(layer);
    std::vector<std::string> keys;
    for (auto const& block : layer.unknown_psd_blocks())
        keys.push_back(block.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"lyid", "fxrp", "luni", "soLd"}));
    EXPECT_TRUE(layer.metadata().empty());

    // A plain layer without such blocks keeps its revisions.
    Layer plain = plain_layer();
    plain.unknown_psd_blocks().push_back(kept_block("lyid"));
    Revisions const before = revisions_of(plain);
    strip_layer_smart_object_data(plain);
    EXPECT_EQ(revisions_of(plain), before);
    EXPECT_EQ(std::as_const(plain).unknown_psd_blocks().size(), 1u);

    // The blocks go even when the metadata key is already gone.
    Layer orphan = plain_layer();
    orphan.unknown_psd_blocks().push_back(kept_block("SoLd"));
    strip_layer_smart_object_data(orphan);
    EXPECT_TRUE(orphan.unknown_psd_blocks().empty());
}

// Meets what upsert_authored asks of a record: an id and raw_id that are not empty, and a body
// that ends inside its 16 bytes. Block key and version can stay unset, since the store fills them
// in.
SmartFilterEffectsRecord effects_record(std::string id)
{
    SmartFilterEffectsRecord record;
    record.id = id;
    record.raw_id = id;
    record.raw = std::make_shared<std::vector<std::uint8_t> const>(16, std::uint8_t{0});
    record.body_length = 16;
    return record;
}

TEST(SmartObjectMetadata, StrippingInADocumentDropsTheCachedResultWithItsLastUser)
{
    Document document(4, 4, PixelFormat::rgba8());
    Layer first = smart_layer("src", "shared");
    Layer group(2, "group", LayerKind::group);
    Layer second = smart_layer("src", "shared");
    // Added before clone_with_id, since the clone and not this layer goes into the group. Layer 1
    // at the top and layer 4 inside group 2 then share one placed id.
    second.unknown_psd_blocks().push_back(kept_block("SoLd"));
    group.add_child(Layer(3, "filler", PixelBuffer(1, 1, PixelFormat::rgba8())));
    group.add_child(second.clone_with_id(4));
    document.add_layer(first);
    document.add_layer(group);
    // A reference into the document, so the checks below see what stripping does to its store.
    auto& effects = document.metadata().smart_filter_effects;
    ASSERT_TRUE(effects.upsert_authored(effects_record("shared")));
    ASSERT_TRUE(effects.upsert_authored(effects_record("other")));

    // A copy nested in a group still uses the id: the record stays.
    strip_layer_smart_object_data(document, *document.find_layer(1));
    EXPECT_FALSE(layer_is_smart_object(*std::as_const(document).find_layer(1)));
    EXPECT_NE(effects.find_unique("shared"), nullptr);

    // Layer 4 was the last user of "shared", so that record goes. "other" stays although no layer
    // uses it: only the id of the stripped layer is considered.
    strip_layer_smart_object_data(document, *document.find_layer(4));
    EXPECT_TRUE(std::as_const(document).find_layer(4)->unknown_psd_blocks().empty());
    EXPECT_EQ(effects.find_unique("shared"), nullptr);
    EXPECT_NE(effects.find_unique("other"), nullptr);

    // A layer that is not in the document, or has no placed id, removes nothing.
    Layer loose = smart_layer("src", "other");
    Layer unplaced = smart_layer("src", "");
    // Without a placed id there is no record to look for.
    strip_layer_smart_object_data(document, unplaced);
    EXPECT_NE(effects.find_unique("other"), nullptr);
    // loose was never added to the document but carries the placed id "other". No layer in the
    // document uses that id, so the record goes and the store ends up empty.
    strip_layer_smart_object_data(document, loose);
    EXPECT_EQ(effects.find_unique("other"), nullptr);
    EXPECT_TRUE(effects.empty());
}

} // namespace
} // namespace velmor
