/*
 * Saves small documents and checks the resulting bytes against a table of rules about the layout
 * of the file. Each rule names a fixture or a function that builds a document; save() reads or
 * builds it, writes it, and parses the result into records, blocks and resources, and the rule's
 * check then inspects that pair. The one test at the end runs every rule in turn. Rules share no
 * state, so their order does not matter, and a failing rule does not keep the later ones from
 * running.
 */
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_metadata_flags.h"
#include "formats/psd/layers/channel_data.h"
#include "tests/formats/psd/psd_document_builders.h"
#include "tests/formats/psd/support/psd_layout.h"

using namespace velmor;
using namespace velmor::psd;
using velmor::psd::test::LayoutBlock;
using velmor::psd::test::LayoutChannel;
using velmor::psd::test::LayoutRecord;
using velmor::psd::test::PsdLayout;

namespace {

using ByteList = std::vector<std::uint8_t>;

// A file as another program finds it after a save: the layout of the file it
// came from (empty for a built document) and of the saved bytes.
struct SavedPair {
    std::optional<PsdLayout> original;
    PsdLayout saved;
    // Kept beside the parsed layout so that a check can also reopen the file through the document
    // reader.
    Bytes bytes;
};

// One byte-level rule of the writer, shown on one small file: a fixture
// that other programs wrote, or a document built here.
struct LayoutRule {
    // Also serves as the trace text printed with a failure, so it should read as a full statement
    // of the rule.
    const char* rule;
    const char* fixture; // below the psd fixtures; null for `build`
    // Called only when `fixture` is null, so a rule without a fixture must set it.
    std::function<Document()> build;
    std::function<void(const SavedPair&)> check;
};

// Produces the files a rule compares. A fixture is parsed for its layout and also read into a
// document, so both views come from the same bytes; a built document leaves `original` empty, and
// its check must not dereference it.
SavedPair save(const LayoutRule& rule)
{
    SavedPair pair;
    Document document;
    if (rule.fixture) {
        const ByteList original = test::read_fixture_bytes(rule.fixture);
        pair.original = test::parse_psd_layout(original);
        document = DocumentIo::read(Bytes(original.begin(), original.end()), ReadOptions{});
    } else {
        document = rule.build();
    }
    pair.bytes = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    pair.saved = test::parse_psd_layout(ByteList(pair.bytes.begin(), pair.bytes.end()));
    return pair;
}

// A missing resource is recorded as a failure and then stands in as an empty payload. Two files
// that both lack it therefore still fail, although the comparison of the two empty lists succeeds.
ByteList resource(const PsdLayout& layout, std::uint16_t id)
{
    const std::optional<ByteList> payload = layout.resource(id);
    EXPECT_TRUE(payload) << "resource " << id;
    return payload.value_or(ByteList{});
}

std::vector<std::int16_t> channel_ids(const LayoutRecord& record)
{
    std::vector<std::int16_t> ids;
    for (const LayoutChannel& channel : record.channels) {
        ids.push_back(channel.id);
    }
    return ids;
}

// Expects the transparency channel and three colour channels, each holding nothing but its
// two-byte compression code, which is 0 for raw data. The rectangle must have no height and no
// width.
void expect_no_pixels(const LayoutRecord& record)
{
    EXPECT_EQ(channel_ids(record), (std::vector<std::int16_t>{-1, 0, 1, 2})) << record.name;
    for (const LayoutChannel& channel : record.channels) {
        EXPECT_EQ(channel.length, 2u) << record.name << " channel " << channel.id;
        EXPECT_EQ(channel.compression, 0) << record.name << " channel " << channel.id;
    }
    EXPECT_EQ(record.bottom - record.top, 0) << record.name;
    EXPECT_EQ(record.right - record.left, 0) << record.name;
}

// A mask plane as readers decode it, at the size its rectangle gives.
ByteList mask_plane(const LayoutRecord& record, std::int16_t id, bool real_rect)
{
    const LayoutChannel* channel = record.channel(id);
    if (!channel) {
        ADD_FAILURE() << record.name << " has no channel " << id;
        return {};
    }
    BigEndianReader rect(record.mask_data);
    if (real_rect) {
        // The first rectangle takes 16 bytes and four single bytes follow it, so the rectangle of
        // the real user mask starts at byte 20.
        rect.skip(20);
    }
    const std::int32_t top = read_i32(rect);
    const std::int32_t left = read_i32(rect);
    const std::int32_t bottom = read_i32(rect);
    const std::int32_t right = read_i32(rect);
    BigEndianReader data(channel->data);
    // Comparing decoded planes rather than the stored channel bytes lets the writer compress a
    // mask differently from the file's own writer. The width and height come from the record's
    // mask data, so a wrong rectangle shows up here as well.
    const Bytes plane = read_channel_data(data, channel->compression, right - left, bottom - top, false);
    return ByteList(plane.begin(), plane.end());
}

// Every kind of adjustment layer that the program applies and rewrites, with
// names of odd and even lengths.
Document adjustment_layers_document()
{
    Document document(6, 4, PixelFormat::rgb8());
    document.add_layer(Layer(document.allocate_layer_id(), "Paper", gradient_pixels(6, 4, PixelFormat::rgb8(), 1)));
    // "Color Balance" has 13 letters and the other names have even lengths, which puts both cases
    // before the check that lengths are even.
    const std::pair<const char*, AdjustmentKind> kinds[] = {
        {"Levels", AdjustmentKind::levels},
        {"Curves 1", AdjustmentKind::curves},
        {"Hue/Saturation 1", AdjustmentKind::hue_saturation},
        {"Color Balance", AdjustmentKind::color_balance},
    };
    for (const auto& [name, kind] : kinds) {
        Layer layer(document.allocate_layer_id(), name, LayerKind::adjustment);
        AdjustmentSettings settings;
        settings.kind = kind;
        settings.levels.master.gamma_percent = 130;
        settings.cyan_red = 20;
        configure_adjustment_layer(layer, settings);
        // The layer covers the whole canvas in the model, so the empty rectangle expected in its
        // saved record has to come from the writer and not from empty bounds.
        layer.set_bounds(Rect::from_size(6, 4));
        document.add_layer(layer);
    }
    return document;
}

// One half-covered layer: the merged picture has transparency and no saved
// channel sits beside it.
Document transparent_document()
{
    Document document(4, 4, PixelFormat::rgb8());
    Layer layer(document.allocate_layer_id(), "Half", gradient_pixels(2, 4, PixelFormat::rgb8(), 2));
    // Only the two left columns of the 4 by 4 canvas are covered; the other two stay transparent
    // in the merged picture.
    layer.set_bounds(Rect{0, 0, 2, 4});
    document.add_layer(layer);
    return document;
}

// A collapsed pass-through group as read from a file whose writer adds the
// nested-folder copy of the divider beside it (open, in that file), both
// with a sub-type after the blend key.
Document nested_folder_document()
{
    Document document(4, 4, PixelFormat::rgb8());
    Layer group(document.allocate_layer_id(), "Inner", LayerKind::group);
    Layer paint(document.allocate_layer_id(), "Paint", gradient_pixels(4, 4, PixelFormat::rgb8(), 3));
    paint.set_bounds(Rect::from_size(4, 4));
    group.add_child(paint);
    group.set_blend_mode(BlendMode::pass_through);
    // The model now says collapsed while both kept blocks below still say open, so the check can
    // tell whether the writer follows the model or copies the old bytes.
    set_layer_group_expanded(group, false);
    // Four fields of four bytes each: the type (1, an open folder), the signature, the blend key
    // and the sub-type.
    const Bytes divider = {0, 0, 0, 1, '8', 'B', 'I', 'M', 'p', 'a', 's', 's', 0, 0, 0, 1};
    group.unknown_psd_blocks() = {UnknownPsdBlock{"lsct", divider}, UnknownPsdBlock{"lsdk", divider}};
    document.add_layer(group);
    return document;
}

// A file without layer records, read, and its one layer then changed the
// way `edit` does.
std::function<Document()> edited_background(std::function<void(Layer&)> edit)
{
    // The edit is captured by value because the returned function outlives this call. The fixture
    // is read when a rule is saved, not when the table is set up, so a read error is reported
    // under that rule.
    return [edit] {
        const ByteList bytes = test::read_fixture_bytes("0layers.psd");
        Document document = DocumentIo::read(Bytes(bytes.begin(), bytes.end()), ReadOptions{});
        edit(document.layers().front());
        return document;
    };
}

// A pixel layer with a new drop shadow, a position lock, the mask switch
// and a kept block, and a locked text layer: what each record carries beside
// its generated blocks.
Document generated_blocks_document()
{
    Document document(8, 6, PixelFormat::rgb8());
    Layer shadowed(document.allocate_layer_id(), "Shadowed", gradient_pixels(8, 6, PixelFormat::rgba8(), 1));
    shadowed.layer_style().drop_shadows.push_back(DropShadowEffect{});
    shadowed.layer_style().mask_hides_effects = true;
    set_layer_lock_flags(shadowed, 4);
    shadowed.unknown_psd_blocks().push_back(UnknownPsdBlock{"lyid", {0, 0, 0, 9}, false, -1});
    document.add_layer(shadowed);
    Layer words(document.allocate_layer_id(), "Words", gradient_pixels(4, 2, PixelFormat::rgba8(), 2));
    words.set_bounds(Rect{1, 1, 4, 2});
    // This metadata entry is what makes the pixel layer a text layer; its record is expected to
    // carry a TySh block because of it.
    words.metadata()[layer_text_key] = "Hello";
    set_layer_lock_flags(words, 4);
    document.add_layer(words);
    return document;
}

// Lists the keys in file order and keeps duplicates, so comparing the list checks the order, the
// number and the absence of other blocks at once.
std::vector<std::string> block_keys(const LayoutRecord& record)
{
    std::vector<std::string> keys;
    for (const LayoutBlock& block : record.blocks) {
        keys.push_back(block.key);
    }
    return keys;
}

// Each entry gives the rule, a fixture or null, a build function or null, and the check. Exactly
// one of the two sources is set. An ASSERT in a check leaves only that check, so code after it may
// rely on what it tested.
const LayoutRule rules[] = {
    {"generated blocks come in their order: the name, a new effects block, the text, the locks, the mask switch, then the kept blocks",
     nullptr, generated_blocks_document,
     [](const SavedPair& pair) {
         // A record carries only the blocks its layer calls for: this one has no text block, and
         // the text layer below has neither an effects block nor a mask switch.
         EXPECT_EQ(block_keys(pair.saved.record("Shadowed")),
             (std::vector<std::string>{"luni", "lfx2", "lspf", "lmgm", "lyid"}));
         EXPECT_EQ(block_keys(pair.saved.record("Words")), (std::vector<std::string>{"luni", "TySh", "lspf"}));
     }},
    {"a nested folder's divider block comes back beside the divider, saying what the divider says", nullptr,
     nested_folder_document,
     [](const SavedPair& pair) {
         const LayoutRecord& group = pair.saved.record("Inner");
         // Differs from the blocks the group was built with only in the type, which goes from 1
         // (open) to 2 (collapsed). The blend key and the sub-type must survive.
         const ByteList collapsed = {0, 0, 0, 2, '8', 'B', 'I', 'M', 'p', 'a', 's', 's', 0, 0, 0, 1};
         ASSERT_TRUE(group.block("lsct") && group.block("lsdk"));
         EXPECT_EQ(group.block("lsct")->payload, collapsed);
         EXPECT_EQ(group.block("lsdk")->payload, collapsed);
     }},
    {"a file without layer records stays without them", "0layers.psd", nullptr,
     [](const SavedPair& pair) {
         EXPECT_TRUE(pair.saved.records.empty());
         // The saved file has no records, yet reading it must still give one layer, made from the
         // merged picture.
         const Document reopened = DocumentIo::read(pair.bytes, ReadOptions{});
         ASSERT_EQ(reopened.layers().size(), 1u);
         EXPECT_EQ(reopened.layers().front().name(), "Background");
     }},
    {"its one layer, once it adds something to the picture, is saved as a record", nullptr,
     edited_background([](Layer& layer) { layer.set_opacity(0.5f); }),
     [](const SavedPair& pair) {
         ASSERT_EQ(pair.saved.records.size(), 1u);
         EXPECT_EQ(pair.saved.records.front().name, "Background");
     }},
    {"renamed, it is saved as a record under its new name", nullptr,
     edited_background([](Layer& layer) { layer.set_name("Paper"); }),
     [](const SavedPair& pair) {
         ASSERT_EQ(pair.saved.records.size(), 1u);
         EXPECT_EQ(pair.saved.records.front().name, "Paper");
     }},
    {"a CMYK file's curves come back as curves of red, green and blue, without the black ink's",
     "adjustments/curves_cmyk.psd", nullptr,
     [](const SavedPair& pair) {
         const LayoutBlock* before = pair.original->record("Curves 1").block("curv");
         const LayoutBlock* after = pair.saved.record("Curves 1").block("curv");
         ASSERT_TRUE(before && after);
         ASSERT_GE(after->payload.size(), 7u);
         // Byte 6 is the low byte of a bit mask of the curves present. 0x13 sets bits 0, 1 and 4:
         // the composite, the first ink and the fourth. Dropping the fourth leaves bits 0 and 1,
         // which is 0x03.
         EXPECT_EQ(before->payload[6], 0x13) << "all inks, cyan and black";
         EXPECT_EQ(after->payload[6], 0x03) << "all channels and red";
         const Document reopened = DocumentIo::read(pair.bytes, ReadOptions{});
         const Layer* curves = nullptr;
         for (const Layer& layer : reopened.layers()) {
             curves = layer.name() == "Curves 1" ? &layer : curves;
         }
         ASSERT_TRUE(curves);
         ASSERT_EQ(curves->kind(), LayerKind::adjustment);
         const std::optional<AdjustmentSettings> settings = adjustment_settings_from_layer(*curves);
         ASSERT_TRUE(settings);
         EXPECT_EQ(settings->kind, AdjustmentKind::curves);
         EXPECT_EQ(settings->curves.red, (CurvePoints{{0, 0}, {62, 29}, {188, 198}, {255, 255}})) << "the cyan curve";

         // save() reads the fixture without collecting warnings, so it is read a second time here
         // to see them.
         std::vector<std::string> notes;
         ReadOptions read;
         read.warnings = &notes;
         const ByteList original = test::read_fixture_bytes("adjustments/curves_cmyk.psd");
         DocumentIo::read(Bytes(original.begin(), original.end()), read);
         const std::string black = "Layer 'Curves 1' adjusts the black ink on its own; its levels or curves for the "
                                   "other inks now apply to red, green and blue, and the black ink's were left out.";
         // Exactly one, so the note may be neither missing nor repeated for the same layer.
         EXPECT_EQ(std::count(notes.begin(), notes.end(), black), 1) << "Curves 1 has a black-ink curve";
     }},

    {"alpha identifiers list the merged transparency as 0, so the resource is never empty", nullptr,
     transparent_document,
     [](const SavedPair& pair) {
         // Three colour channels and the merged transparency. The negative record count below is
         // how the format marks the first extra channel as that transparency.
         EXPECT_EQ(pair.saved.channels, 4);
         EXPECT_LT(pair.saved.record_count, 0);
         EXPECT_EQ(resource(pair.saved, 1053), (ByteList{0, 0, 0, 0}));
     }},
    {"channel resources of unchanged channels come back as the file had them",
     "effects/stroke-without-vector-mask.psd", nullptr,
     [](const SavedPair& pair) {
         for (const std::uint16_t id : {1006, 1045, 1053, 1077}) {
             EXPECT_EQ(resource(pair.saved, id), resource(*pair.original, id)) << "resource " << id;
         }
         const Document reopened = DocumentIo::read(pair.bytes, ReadOptions{});
         ASSERT_EQ(reopened.channels().size(), 1u);
         // The identifier list also has an entry for the merged transparency, so the saved channel
         // must not be given the first entry by mistake.
         EXPECT_EQ(reopened.channels()[0].photoshop_identifier(), 10u) << "not the transparency's 0";
     }},
    {"a merged transparency keeps the name the file gave it in its own language", "transparentbg-gimp.psb", nullptr,
     [](const SavedPair& pair) {
         for (const std::uint16_t id : {1006, 1045}) {
             EXPECT_EQ(resource(pair.saved, id), resource(*pair.original, id)) << "resource " << id;
         }
     }},
    {"a version resource that denied a merged picture now admits the one written",
     "layers-minimal/pixel-layer.psd", nullptr,
     [](const SavedPair& pair) {
         const ByteList before = resource(*pair.original, 1057);
         ByteList after = resource(pair.saved, 1057);
         ASSERT_GE(before.size(), 5u);
         ASSERT_EQ(after.size(), before.size());
         // Byte 4 follows the 32-bit version number and tells whether a real merged picture is
         // present. The fixture must have 0 here, or the rule would show nothing.
         EXPECT_EQ(before[4], 0);
         EXPECT_EQ(after[4], 1);
         // Puts the flag back in the copy so that all the other bytes can be compared in one step.
         after[4] = 0;
         EXPECT_EQ(after, before) << "only the flag changes";
     }},
    {"groups and their dividers list four empty channels and no rectangle", "group.psd", nullptr,
     [](const SavedPair& pair) {
         // A group is stored as two records: this one closes it and the one with the group's name
         // opens it. Neither may carry pixels.
         expect_no_pixels(pair.saved.record("</Layer group>"));
         expect_no_pixels(pair.saved.record("Group 1"));
     }},
    {"adjustment layers list four empty channels and no rectangle, and every block has an even length", nullptr,
     adjustment_layers_document,
     [](const SavedPair& pair) {
         for (const char* name : {"Levels", "Curves 1", "Hue/Saturation 1", "Color Balance"}) {
             const LayoutRecord& record = pair.saved.record(name);
             expect_no_pixels(record);
             EXPECT_EQ(record.extra_length % 2, 0u) << name;
             for (const LayoutBlock& block : record.blocks) {
                 EXPECT_EQ(block.length % 2, 0u) << name << " " << block.key;
             }
         }
     }},
    {"the divider that closes a group keeps every block byte for byte", "vector-mask3.psd", nullptr,
     [](const SavedPair& pair) {
         const LayoutRecord& before = pair.original->record("</Layer group>");
         // Makes sure the fixture really has these blocks; without them the comparison below could
         // pass on a record with little in it.
         ASSERT_TRUE(before.block("shmd") && before.block("lyid"));
         EXPECT_EQ(pair.saved.record("</Layer group>").blocks, before.blocks);
     }},
    {"a group's divider block keeps its sub-type", "vector-mask3.psd", nullptr,
     [](const SavedPair& pair) {
         const LayoutBlock* before = pair.original->record("Group 1").block("lsct");
         const LayoutBlock* after = pair.saved.record("Group 1").block("lsct");
         ASSERT_TRUE(before && after);
         // With 16 bytes the block reaches as far as the sub-type; one that ended after the blend
         // key would have 12.
         ASSERT_EQ(before->payload.size(), 16u);
         EXPECT_EQ(after->payload, before->payload);
     }},
    {"an all-white mask without pixels stays", "layers/curves.psd", nullptr,
     [](const SavedPair& pair) {
         const LayoutRecord& before = pair.original->record("Curves 1");
         const LayoutRecord& after = pair.saved.record("Curves 1");
         // A mask record of 20 bytes holds the rectangle, the default colour at byte 16, the flags
         // and two bytes of padding. The colour 255 means white, so the mask hides nothing, and a
         // writer could easily take it for no mask at all.
         ASSERT_EQ(before.mask_data.size(), 20u);
         EXPECT_EQ(before.mask_data[16], 255);
         EXPECT_EQ(after.mask_data, before.mask_data);
     }},
    {"the pixel copy of a vector mask stays with its density", "mask-density-vectormask.psd", nullptr,
     [](const SavedPair& pair) {
         for (const char* name : {"Layer 1", "Layer 1 copy 2", "Layer 1 copy 3"}) {
             const LayoutRecord& before = pair.original->record(name);
             const LayoutRecord& after = pair.saved.record(name);
             EXPECT_EQ(after.mask_data, before.mask_data) << name;
             EXPECT_EQ(mask_plane(after, -2, false), mask_plane(before, -2, false)) << name;
         }
     }},
    {"beside a vector mask's copy the user mask stays as the real user mask", "mask-density-layervectormask.psd",
     nullptr,
     [](const SavedPair& pair) {
         for (const char* name : {"Layer 1", "Layer 1 copy 3"}) {
             const LayoutRecord& before = pair.original->record(name);
             const LayoutRecord& after = pair.saved.record(name);
             EXPECT_EQ(after.mask_data, before.mask_data) << name;
             EXPECT_EQ(mask_plane(after, -2, false), mask_plane(before, -2, false)) << name;
             // Channel -3 holds the real user mask and is sized by the second rectangle, while
             // channel -2 above is sized by the first.
             EXPECT_EQ(mask_plane(after, -3, true), mask_plane(before, -3, true)) << name;
         }
     }},
};

} // namespace

TEST(PsdSavedLayout, EachByteLevelRuleHoldsOnItsFile)
{
    for (const LayoutRule& rule : rules) {
        SCOPED_TRACE(std::string(rule.rule) + (rule.fixture ? std::string(" (") + rule.fixture + ")" : ""));
        // An exception from reading, building, saving or checking counts as a failure of this rule
        // alone, and the loop goes on with the next.
        try {
            rule.check(save(rule));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}
