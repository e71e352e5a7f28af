// Smart objects through the document reader and writer: the fixtures that
// carry them, edits that regenerate their blocks, smart objects made in this
// program, and damaged smart-object data that must survive a save.

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "formats/psd/document_io.h"
#include "formats/psd/smart_objects/filter_effects_block.h"
#include "formats/psd/smart_objects/linked_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_authoring.h"
#include "formats/psd/smart_objects/placed_layer_block.h"

#include "tests/formats/psd/psd_document_builders.h"
#include "tests/formats/psd/smart_objects/smart_object_test_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name;
}

// Visits children before the layer that holds them, so a group comes after its contents. The
// visitor gets a reference into the live vector, so it may edit a layer but must not add or remove
// layers during the walk.
void each_layer(std::vector<Layer>& layers, const std::function<void(Layer&)>& visit)
{
    for (Layer& layer : layers) {
        each_layer(layer.children(), visit);
        visit(layer);
    }
}

// Keeps overwriting the result as the walk goes on, so with duplicate names the layer visited last
// is returned, and a name that is absent gives null. The tests dereference the result directly and
// so rely on the name being there. The pointer leads into the document's own layer vectors and is
// good only until one of them is changed.
Layer* find_layer(Document& document, const std::string& name)
{
    Layer* found = nullptr;
    each_layer(document.layers(), [&](Layer& layer) {
        if (layer.name() == name) {
            found = &layer;
        }
    });
    return found;
}

// The names come out in walk order, so comparing the lists of two documents also compares the
// order of their smart objects and repeated names.
std::vector<std::string> smart_object_names(Document& document)
{
    std::vector<std::string> names;
    each_layer(document.layers(), [&](Layer& layer) {
        if (layer_is_smart_object(layer)) {
            names.push_back(layer.name());
        }
    });
    return names;
}

// Takes the optional warning list as a pointer that the reader fills while it works. The same kind
// of pointer goes into the writer below, which keeps load warnings and save warnings apart when a
// test passes two lists.
Document read(const Bytes& bytes, std::vector<std::string>* warnings = nullptr)
{
    ReadOptions options;
    options.warnings = warnings;
    return DocumentIo::read(bytes, options);
}

// Saves to memory, so a round trip is read(write(document)) with no temporary file. The
// large-document format has to be asked for through the last argument; otherwise the save is made
// with psb false.
Bytes write(const Document& document, std::vector<std::string>* warnings = nullptr, bool psb = false)
{
    WriteOptions options;
    options.psb = psb;
    options.warnings = warnings;
    return DocumentIo::write_layered_rgb8(document, options);
}

// Matches a substring of a single message, so a test can pin the telling part of a warning without
// its full wording. An empty list mentions nothing.
bool mentions(const std::vector<std::string>& warnings, const std::string& text)
{
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
}

// Turns both stores into bytes, link blocks first and filter-effects blocks after them. Comparing
// two results with == therefore checks the number of blocks, their order and their serialized
// contents at once.
std::vector<Bytes> store_payloads(const Document& document)
{
    std::vector<Bytes> payloads;
    for (const SmartObjectLinkBlock& block : document.metadata().smart_objects.blocks) {
        payloads.push_back(serialize_linked_layer_block(block));
    }
    for (const SmartFilterEffectsBlock& block : document.metadata().smart_filter_effects.blocks) {
        payloads.push_back(serialize_filter_effects_block(block));
    }
    return payloads;
}

// Returns the first block with the key, or null when the layer has none. The pointer refers to the
// layer's own list, so take a copy of the data if the layer is going to change.
const UnknownPsdBlock* kept_block(const Layer& layer, const std::string& key)
{
    for (const UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
        if (block.key == key) {
            return &block;
        }
    }
    return nullptr;
}

// An 8 x 6 document with one smart object "Smart" placed over its pixels
// and the contents embedded in the store.
Document document_with_made_smart_object(const SmartFilterStack* stack = nullptr)
{
    Document document = small_layered_document();
    // The uuid is generated anew for each document, so tests can't name it as a literal. They read
    // it back from the layer, which shares it with the embedded source added next.
    const std::string uuid = generate_smart_object_uuid();
    // Four arbitrary bytes stand for the contents although the name says PNG. The tests compare
    // them byte for byte after a round trip and don't decode them.
    document.metadata().smart_objects.add_embedded(uuid, "contents.png", "png ",
                                                   std::make_shared<const Bytes>(Bytes{1, 2, 3, 4}));
    Layer layer(document.allocate_layer_id(), "Smart", gradient_pixels(4, 2, PixelFormat::rgba8(), 7));
    layer.set_bounds(Rect{1, 2, 4, 2});
    SmartObjectPlacement placement;
    placement.source_uuid = uuid;
    // The corners are x, y pairs running from top left to top right, bottom right and bottom left.
    // They cover the same area as the bounds: x from 1 to 1 + 4 = 5 and y from 2 to 2 + 2 = 4.
    placement.transform = {1, 2, 5, 2, 5, 4, 1, 4};
    placement.width = 4;
    placement.height = 2;
    // The placed id "placed-made-here" is repeated as a literal in the tests, once to check it
    // after reopening and once as the id of a filter-effects record, so the places must change
    // together.
    set_layer_smart_object_metadata(layer, placement, "placed-made-here", "SoLd", "", "velmor_raster");
    if (stack) {
        layer.set_smart_filter_stack(*stack);
    }
    document.add_layer(layer);
    return document;
}

// Each entry must hold at least one smart-object layer and at least one link block, and none of
// its link blocks may be opaque, or the round-trip test below fails. The file ending also decides
// the format used for saving it again.
const char* const smart_object_fixtures[] = {
    "placedLayer.psd", "placedLayer.psb", "smart-object-slice.psd", "smart-object-slice.psb",
    "layers/smartobject-layer.psd", "layers-minimal/smartobject-layer.psd", "blend-modes/rgb-blend-modes.psd",
    "blend-modes/cmyk-blend-modes.psd",
};

} // namespace

// Compares the document as first read with the same document after a save and a second read. The
// files' bytes are not compared as a whole, only the stores, the smart-object names, the layer
// metadata and the kept blocks.
TEST(SmartObjectDocuments, FixturesOpenWithTheirSmartObjectsAndSaveThemBackUnchanged)
{
    for (const char* name : smart_object_fixtures) {
        SCOPED_TRACE(name);
        // The save uses the same format as the fixture, so a .psb file is written back as .psb and
        // the other entries as .psd.
        const bool psb = std::string(name).ends_with(".psb");
        std::vector<std::string> warnings;
        ReadOptions options;
        options.warnings = &warnings;
        Document document = DocumentIo::read_file(fixture(name), options);
        EXPECT_FALSE(smart_object_names(document).empty());
        EXPECT_FALSE(document.metadata().smart_objects.blocks.empty());
        for (const SmartObjectLinkBlock& block : document.metadata().smart_objects.blocks) {
            EXPECT_FALSE(block.opaque) << block.key;
        }
        EXPECT_TRUE(mentions(warnings, "smart object layer"));

        Document reopened = read(write(document, nullptr, psb));
        EXPECT_EQ(store_payloads(reopened), store_payloads(document));
        EXPECT_EQ(smart_object_names(reopened), smart_object_names(document));
        // Layers are paired by name. If a name occurs twice, both lookups return the last layer
        // that has it, so the pair still matches but the earlier one is not compared.
        for (const std::string& layer_name : smart_object_names(document)) {
            const Layer& before = *find_layer(document, layer_name);
            const Layer& after = *find_layer(reopened, layer_name);
            EXPECT_EQ(after.metadata(), before.metadata()) << layer_name;
            for (const char* key : {"SoLd", "SoLE", "PlLd"}) {
                const UnknownPsdBlock* kept = kept_block(before, key);
                const UnknownPsdBlock* back = kept_block(after, key);
                // A layer need not carry all three keys, so being absent on both sides is fine. A
                // block that is lost or newly appears on one side stops the test here, before
                // either pointer is dereferenced.
                ASSERT_EQ(kept == nullptr, back == nullptr) << key;
                if (kept) {
                    EXPECT_EQ(back->data, kept->data) << key;
                }
            }
        }
    }
}

TEST(SmartObjectDocuments, PlacedLayerFixtureTellsEditableFromExternalSmartObjects)
{
    std::vector<std::string> warnings;
    ReadOptions options;
    options.warnings = &warnings;
    Document document = DocumentIo::read_file(fixture("placedLayer.psd"), options);
    const Layer& embedded = *find_layer(document, "embedded-png");
    EXPECT_EQ(smart_object_lock_reason(embedded), "");
    EXPECT_EQ(embedded.metadata().at(smart_object_source_block_key), "SoLd");
    // The placement read from the layer carries the uuid that leads to the store entry. Following
    // it shows that the layer and its embedded contents are really connected.
    const auto placement = smart_object_placement_from_layer(embedded);
    ASSERT_TRUE(placement);
    // The corners form an upright square, 160 - 96 = 64 pixels on each side.
    EXPECT_EQ(placement->transform, (std::array<double, 8>{96, 96, 160, 96, 160, 160, 96, 160}));
    EXPECT_EQ(placement->resolution, 144);
    const SmartObjectSource* source = document.metadata().smart_objects.find(placement->source_uuid);
    ASSERT_TRUE(source && source->data);
    EXPECT_EQ(source->kind, SmartObjectSourceKind::embedded);
    EXPECT_EQ(source->data->size(), 17272u);
    EXPECT_EQ(smart_object_lock_reason(*find_layer(document, "linked-png")), "external");
    EXPECT_EQ(smart_object_lock_reason(*find_layer(document, "linked-psd")), "external");
    // The two messages count separately: one layer with embedded contents, and the two linked
    // layers checked above. The texts include singular and plural, so other counts would not
    // match.
    EXPECT_TRUE(mentions(warnings, "Imported 1 smart object layer; click"));
    EXPECT_TRUE(mentions(warnings, "2 smart object layers reference external files"));
}

TEST(SmartObjectDocuments, AMovedSmartObjectSavesItsNewPlacement)
{
    Document document = DocumentIo::read_file(fixture("placedLayer.psd"), ReadOptions{});
    Layer& layer = *find_layer(document, "embedded-png");
    SmartObjectPlacement placement = *smart_object_placement_from_layer(layer);
    for (std::size_t i = 0; i < 8; ++i) {
        // Even indexes are x and odd ones y, so each corner moves by (10, 5) and the shape stays
        // as it was. The first corner goes from (96, 96) to (106, 101).
        placement.transform[i] += i % 2 == 0 ? 10 : 5;
    }
    store_smart_object_placement(layer, placement);
    // The mark makes the writer try to regenerate the layer's block. The next test shows that it
    // has this effect even when the placement is unchanged.
    mark_layer_smart_object_block_dirty(layer);
    // Copied before the save, so the comparison at the end shows that regenerating one layer's
    // block leaves the block of another layer byte for byte the same.
    const Bytes untouched_neighbour = kept_block(*find_layer(document, "linked-png"), "SoLE")->data;

    std::vector<std::string> warnings;
    Document reopened = read(write(document, &warnings));
    EXPECT_FALSE(mentions(warnings, "could not be updated"));
    const Layer& moved = *find_layer(reopened, "embedded-png");
    EXPECT_EQ(smart_object_placement_from_layer(moved)->transform, placement.transform);
    EXPECT_EQ(smart_object_lock_reason(moved), "");
    EXPECT_EQ(smart_object_warp_from_layer(moved), smart_object_warp_from_layer(layer));
    // Parses the saved block itself, besides the placement taken from the layer's metadata above,
    // so the new corners are shown to be in the file's own descriptor data.
    const auto block = parse_placed_layer_block("SoLd", kept_block(moved, "SoLd")->data);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->placement.transform, placement.transform);
    EXPECT_EQ(kept_block(*find_layer(reopened, "linked-png"), "SoLE")->data, untouched_neighbour);
}

TEST(SmartObjectDocuments, ABlockThatCannotBeRegeneratedIsKeptWithAWarning)
{
    Document document = DocumentIo::read_file(fixture("placedLayer.psd"), ReadOptions{});
    Layer& layer = *find_layer(document, "embedded-png");
    for (UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
        if (block.key == "SoLd") {
            // A block starts with 12 bytes of signature and two version numbers, so 40 bytes leave
            // only 28 for the descriptor.
            block.data.resize(40); // cut inside the descriptor
        }
    }
    mark_layer_smart_object_block_dirty(layer);
    std::vector<std::string> warnings;
    Document reopened = read(write(document, &warnings));
    EXPECT_TRUE(mentions(warnings, "The smart-object data of layer 'embedded-png' could not be updated"));
    // The size is still 40, which shows that the writer fell back to the bytes it had. A failed
    // update costs a warning but neither the block nor the save.
    EXPECT_EQ(kept_block(*find_layer(reopened, "embedded-png"), "SoLd")->data.size(), 40u);
}

// Follows a smart object built in memory through a save and a read: placement, both ids, embedded
// bytes and filter stack must all come back. Finding "SoLd" on the reopened layer shows that the
// save gave it a placed-layer block.
TEST(SmartObjectDocuments, SmartObjectsMadeHereReopenAsSmartObjects)
{
    SmartFilterStack stack;
    SmartFilterEntry blur;
    blur.kind = SmartFilterKind::gaussian_blur;
    blur.settings = SmartFilterGaussianBlur{2.5};
    stack.entries.push_back(blur);
    Document document = document_with_made_smart_object(&stack);
    const Layer& made = *find_layer(document, "Smart");
    std::vector<std::string> warnings;
    Document reopened = read(write(document), &warnings);
    const Layer& layer = *find_layer(reopened, "Smart");
    ASSERT_TRUE(layer_is_smart_object(layer));
    EXPECT_EQ(smart_object_placement_from_layer(layer), smart_object_placement_from_layer(made));
    EXPECT_EQ(smart_object_placed_uuid(layer), "placed-made-here");
    ASSERT_TRUE(kept_block(layer, "SoLd"));
    // The source is looked up with the uuid from the reopened layer, so the check fails if either
    // the layer or the store comes back with a different id.
    const SmartObjectSource* source = reopened.metadata().smart_objects.find(smart_object_source_uuid(layer));
    ASSERT_TRUE(source && source->data);
    EXPECT_EQ(*source->data, (Bytes{1, 2, 3, 4}));
    ASSERT_TRUE(layer.smart_filter_stack());
    EXPECT_EQ(layer.smart_filter_stack()->entries.size(), 1u);
    // No cached filter result was stored, so the stack cannot be rendered and
    // the stored pixels are shown.
    EXPECT_EQ(layer.smart_filter_stack()->unsupported, 1u);
    EXPECT_EQ(smart_object_lock_reason(layer), "filters");
}

// Uses the same filter stack as the previous test and adds a filter-effects record. With it the
// count of unsupported entries drops from 1 to 0 and the lock reason changes from "filters" to
// empty.
TEST(SmartObjectDocuments, ACachedFilterResultUnlocksTheSmartFilters)
{
    SmartFilterStack stack;
    SmartFilterEntry blur;
    blur.kind = SmartFilterKind::gaussian_blur;
    blur.settings = SmartFilterGaussianBlur{2.5};
    stack.entries.push_back(blur);
    Document document = document_with_made_smart_object(&stack);
    PixelBuffer rendering(8, 6, PixelFormat::rgba8());
    SmartFilterMask mask;
    mask.bounds = Rect{0, 0, 8, 6};
    mask.pixels = PixelBuffer(8, 6, PixelFormat::gray8());
    // A middle value shows that the stored mask itself came back, since a mask filled with all 0
    // or all 255 would fail the pixel check below.
    mask.pixels.clear(128);
    // The record is tied to the layer by the placed id, not by the uuid of the source. Both
    // rectangles span the whole 8 x 6 document, and the result must be checked before it is
    // dereferenced.
    const auto record = author_filter_effects_record("placed-made-here", Rect{0, 0, 8, 6}, rendering,
                                                     Rect{0, 0, 8, 6}, mask);
    ASSERT_TRUE(record);
    ASSERT_TRUE(document.metadata().smart_filter_effects.upsert_authored(*record));

    Document reopened = read(write(document));
    const Layer& layer = *find_layer(reopened, "Smart");
    ASSERT_TRUE(layer.smart_filter_stack());
    EXPECT_EQ(layer.smart_filter_stack()->unsupported, 0u);
    EXPECT_EQ(layer.smart_filter_stack()->mask.bounds, (Rect{0, 0, 8, 6}));
    EXPECT_EQ(layer.smart_filter_stack()->mask.pixels.pixel(3, 3)[0], 128);
    EXPECT_EQ(smart_object_lock_reason(layer), "");
}

TEST(SmartObjectDocuments, ADamagedSmartFilterBlockIsKeptWithAWarning)
{
    Document document = document_with_made_smart_object();
    SmartFilterEffectsBlock damaged;
    damaged.key = "FEid";
    // Two bytes can't even hold the four-byte version at the start of a filter-effects payload.
    // Marking the block opaque lets it be saved from these raw bytes.
    damaged.raw = std::make_shared<const Bytes>(Bytes{0, 0});
    damaged.opaque = true;
    document.metadata().smart_filter_effects.add_block(damaged);
    std::vector<std::string> warnings;
    Document reopened = read(write(document), &warnings);
    EXPECT_TRUE(mentions(warnings, "smart-filter block 'FEid' could not be read"));
    // Stops the test on a wrong count, because the following lines index the first block.
    ASSERT_EQ(reopened.metadata().smart_filter_effects.blocks.size(), 1u);
    EXPECT_TRUE(reopened.metadata().smart_filter_effects.blocks[0].opaque);
    EXPECT_EQ(*reopened.metadata().smart_filter_effects.blocks[0].raw, (Bytes{0, 0}));
    // Damage in the filter-effects store must not spread: the layer is still recognized as a smart
    // object.
    EXPECT_TRUE(layer_is_smart_object(*find_layer(reopened, "Smart")));
}

TEST(SmartObjectDocuments, AnUnreadableLinkedRecordLeavesItsSmartObjectAPreview)
{
    Document document = document_with_made_smart_object();
    LinkedRecord bad;
    bad.type = "liFD";
    bad.id = "broken-source";
    bad.declared_data = 1000; // more than the record holds
    Bytes payload;
    // The outer length added here is the record's true size. Only the data length inside the
    // record is wrong, so the damage stays within one record.
    append_linked_record(payload, linked_record_bytes(bad));
    SmartObjectLinkBlock block;
    block.key = "lnkD";
    block.raw = std::make_shared<const Bytes>(payload);
    block.opaque = true; // written back as bytes, as a block read from a file
    document.metadata().smart_objects.blocks.push_back(block);
    Layer broken(document.allocate_layer_id(), "Broken", gradient_pixels(2, 2, PixelFormat::rgba8(), 9));
    SmartObjectPlacement placement;
    // Equal to the id of the damaged record, so this layer depends on exactly the source that
    // can't be read, while "Smart" uses the other one.
    placement.source_uuid = "broken-source";
    placement.transform = {0, 0, 2, 0, 2, 2, 0, 2};
    placement.width = 2;
    placement.height = 2;
    set_layer_smart_object_metadata(broken, placement, "placed-broken", "SoLd", "", "velmor_raster");
    document.add_layer(broken);

    std::vector<std::string> warnings;
    const Bytes saved = write(document);
    Document reopened = read(saved, &warnings);
    EXPECT_TRUE(mentions(warnings, "1 linked-file record of the document's 'lnkD' block could not be read"));
    const Layer& preview = *find_layer(reopened, "Broken");
    EXPECT_TRUE(layer_is_smart_object(preview));
    EXPECT_EQ(smart_object_lock_reason(preview), "unparsed");
    EXPECT_EQ(smart_object_lock_reason(*find_layer(reopened, "Smart")), "") << "the other block's source still opens";
    // A second save and read must give the same stores again, so the unreadable record is not
    // altered or dropped by repeated saving.
    EXPECT_EQ(store_payloads(read(write(reopened))), store_payloads(reopened));
    const auto& blocks = reopened.metadata().smart_objects.blocks;
    // Searched by key, so the test doesn't depend on where the reader puts this block among the
    // others.
    const auto lnkd = std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.key == "lnkD"; });
    ASSERT_NE(lnkd, blocks.end());
    EXPECT_EQ(serialize_linked_layer_block(*lnkd), payload);
}
