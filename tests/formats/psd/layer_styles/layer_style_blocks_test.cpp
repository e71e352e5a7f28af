/*
 * Builds lists of raw PSD blocks in memory and checks which layer style they give, and which
 * blocks a style gives back. The helpers make descriptor blocks and hand-packed binary ones,
 * layer_style_from_psd_blocks reads them, and psd_blocks_with_layer_style writes a style into the
 * list it came from, whose result is mostly read once more. Reading and writing get the same
 * light, because reading turns a global-light flag into that light's angle. Shadow distances serve
 * as tags that tell which block a shadow came from.
 */
#include "formats/psd/layer_styles/layer_style_blocks.h"

#include "formats/psd/layer_styles/layer_style_reader.h"
#include "formats/psd/layer_styles/layer_style_writer.h"

#include "tests/formats/psd/support/descriptor_builder.h"
#include "tests/formats/psd/support/descriptor_bytes.h"
#include "tests/formats/psd/support/style_differences.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// The last two members are fixed, so two blocks built here can differ only in key and data.
UnknownPsdBlock block(std::string key, std::vector<std::uint8_t> data)
{
    return UnknownPsdBlock{std::move(key), std::move(data), false, -1};
}

// An id that starts with 'g', such as "global", makes its shadow follow the global light; "s" does
// not. The payload has the lfx2 form whatever the key, so lmfx and lfxs blocks differ from lfx2 in
// their key alone.
UnknownPsdBlock effects_block(std::string key, std::initializer_list<std::pair<char const*, double>> shadows)
{
    Obj effects("null");
    std::vector<DescriptorValue> list;
    for (auto [id, distance] : shadows) {
        list.push_back(Obj("DrSh").set("enab", bool_value(true)).set("uglg", bool_value(id[0] == 'g'))
            .set("Dstn", double_value(distance)).value());
    }
    effects.list("dropShadowMulti", list);
    return block(std::move(key), effects.lfx2_payload());
}

// The 41 is the number of bytes that follow it: five u32 (20), five u16 (10), two tags of four
// characters (8) and three single bytes. A field added or removed has to change it too.
UnknownPsdBlock legacy_block(std::uint32_t distance)
{
    return block("lrFX", DescriptorBytes().u16(0).u16(1).chars("8BIM").chars("dsdw").u32(41)
        .u32(2).u32(5).u32(0).u32(30).u32(distance).u16(0).u16(0).u16(0).u16(0).u16(0)
        .chars("8BIM").chars("norm").u8(1).u8(0).u8(75).bytes());
}

// The 2 written before the loop has to match the number of records the loop writes.
UnknownPsdBlock own_block_with_two_glows()
{
    DescriptorBytes b;
    b.chars("VMFX").u16(1).u8(1).u16(0).u16(2);
    for (int i = 0; i < 2; ++i) {
        b.u8(1).chars("scrn").u8(1).u8(2).u8(3).u32(0x3F800000).u32(0).u32(0x40A00000);
    }
    b.u16(0).u16(0).u16(0);
    return block("vmFX", b.bytes());
}

// Keeps the order, so a comparison also checks where each block stands.
std::vector<std::string> keys(std::vector<UnknownPsdBlock> const& blocks)
{
    std::vector<std::string> out;
    for (auto const& b : blocks) {
        out.push_back(b.key);
    }
    return out;
}

} // namespace

TEST(LayerStyleBlocks, EffectsBlocksCombineInTheirPrecedence)
{
    GlobalLight const light{75.0f, 40.0f};
    struct Case {
        char const* name;
        std::vector<UnknownPsdBlock> blocks;
        std::vector<float> distances; // of the drop shadows read
    };
    // In the lmfx case the shadows 1, 9 and 4 are all dropped, although one lfx2 stands before the
    // lmfx block and one after it. In the last case the own block holds no shadow, and the empty
    // result shows that it replaces the lfx2 style and is not merged with it.
    std::vector<Case> const cases = {
        {"lfx2 alone", {block("lyid", {0, 0, 0, 1}), effects_block("lfx2", {{"s", 1}, {"s", 2}})}, {1, 2}},
        {"the legacy copy fills only what lfx2 left, wherever it stands",
            {legacy_block(9), effects_block("lfx2", {{"s", 1}})}, {1}},
        {"the legacy copy alone", {legacy_block(9)}, {9}},
        {"lmfx silences lfx2 and lrFX", {effects_block("lfx2", {{"s", 1}}), effects_block("lmfx", {{"s", 3}}),
            legacy_block(9), effects_block("lfx2", {{"s", 4}})}, {3}},
        {"group effects read like layer effects", {effects_block("lfxs", {{"s", 6}})}, {6}},
        {"the own block replaces the whole style", {effects_block("lfx2", {{"s", 1}}), own_block_with_two_glows()}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LayerStyle> const style = layer_style_from_psd_blocks(c.blocks, CmykColorConverter{}, light, "L", nullptr);
        ASSERT_TRUE(style.has_value());
        std::vector<float> distances;
        for (auto const& s : style->drop_shadows) {
            distances.push_back(s.distance);
        }
        EXPECT_EQ(distances, c.distances);
    }
    // A list without effects blocks gives no value, which differs from an empty style.
    EXPECT_FALSE(layer_style_from_psd_blocks(std::vector<UnknownPsdBlock>{block("lyid", {0, 0, 0, 1})},
        CmykColorConverter{}, light, "L", nullptr).has_value());

    std::vector<UnknownPsdBlock> const global{effects_block("lfx2", {{"global", 1}})};
    LayerStyle const resolved = *layer_style_from_psd_blocks(global, CmykColorConverter{}, light, "L", nullptr);
    // The light's 75 degrees become the shadow's own angle and the flag is cleared, so nothing
    // later has to know the document's light.
    EXPECT_EQ(resolved.drop_shadows.at(0).angle, 75.0f);
    EXPECT_FALSE(resolved.drop_shadows.at(0).use_global_light);
}

TEST(LayerStyleBlocks, UnreadableBlocksChangeNothingAndLeaveAWarning)
{
    // The lfx2 data ends one byte into its descriptor and the lrFX data is a single byte. The lfxs
    // block between them still has to give its one shadow.
    std::vector<UnknownPsdBlock> const blocks{block("lfx2", {0, 0, 0, 0, 0, 0, 0, 16, 0xFF}),
        effects_block("lfxs", {{"s", 2}}), block("lrFX", {0}), block("vmFX", {'V'})};
    std::vector<std::string> warnings;
    std::optional<LayerStyle> const style
        = layer_style_from_psd_blocks(blocks, CmykColorConverter{}, GlobalLight{}, "Shape 1", &warnings);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->drop_shadows.size(), 1u);
    // The own block of another version is no problem of the file's: no word.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "The layer effects block \"lfx2\" of layer \"Shape 1\" could not be read; it is kept unchanged.");
    EXPECT_NE(warnings[1].find("\"lrFX\""), std::string::npos);
}

TEST(LayerStyleBlocks, KeptBlocksGoBackVerbatimUntilTheStyleIsEdited)
{
    GlobalLight const light{90.0f, 30.0f};
    std::vector<UnknownPsdBlock> const kept{block("luni", {1, 2}), effects_block("lfx2", {{"global", 1}}),
        legacy_block(9), effects_block("lfxs", {{"s", 5}}), block("lyid", {0, 0, 0, 7}), own_block_with_two_glows()};
    std::vector<UnknownPsdBlock> const without_own(kept.begin(), kept.end() - 1);
    // Read without the own block, which would replace the style by its two glows and leave no
    // shadow for at(0) below.
    LayerStyle const as_read = *layer_style_from_psd_blocks(without_own, CmykColorConverter{}, light, "", nullptr);

    // Unchanged (also with the mask switch of another block set): verbatim.
    LayerStyle masked = as_read;
    masked.mask_hides_effects = true;
    // The mask switch must not count as an edit, or setting it would regenerate all effects
    // blocks.
    EXPECT_EQ(psd_blocks_with_layer_style(without_own, masked, light), without_own);

    // Edited: one regenerated lfx2 where the first effects block stood.
    LayerStyle edited = as_read;
    edited.drop_shadows.at(0).distance = 12;
    std::vector<UnknownPsdBlock> const written = psd_blocks_with_layer_style(kept, edited, light);
    // Of six blocks, lfx2, lrFX, lfxs and vmFX go, and the new lfx2 takes index 1, between the two
    // blocks that carry no effects.
    EXPECT_EQ(keys(written), (std::vector<std::string>{"luni", "lfx2", "lyid"}));
    EXPECT_EQ(written[1].data.size() % 4, 0u);
    std::optional<LayerStyle> const reopened = layer_style_from_psd_blocks(written, CmykColorConverter{}, light, "", nullptr);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(style_differences(*reopened, edited), "");

    // Switching an effect off keeps it: the reopened style still lists it.
    LayerStyle off = as_read;
    // The kept list includes the own block here, so this also shows that it is dropped: left in,
    // its glows would replace the shadow on reading.
    off.drop_shadows.at(0).enabled = false;
    EXPECT_EQ(layer_style_from_psd_blocks(psd_blocks_with_layer_style(kept, off, light), CmykColorConverter{}, light,
        "", nullptr), off);
}

TEST(LayerStyleBlocks, StylesWithoutKeptBlocksAreAddedAndOwnBlocksGoBackAsRead)
{
    std::vector<UnknownPsdBlock> const plain{block("lyid", {0, 0, 0, 7})};
    // An empty style adds no block to a layer that had none.
    EXPECT_EQ(psd_blocks_with_layer_style(plain, LayerStyle{}, GlobalLight{}), plain);

    LayerStyle glow;
    glow.outer_glows.resize(1);
    std::vector<UnknownPsdBlock> const added = psd_blocks_with_layer_style(plain, glow, GlobalLight{});
    EXPECT_EQ(keys(added), (std::vector<std::string>{"lyid", "lfx2"}));

    // A style read from the own block keeps that block as read, and gains
    // an lfx2 other programs read; both give the style back.
    std::vector<UnknownPsdBlock> const own{own_block_with_two_glows()};
    LayerStyle const from_own = *layer_style_from_psd_blocks(own, CmykColorConverter{}, GlobalLight{}, "", nullptr);
    std::vector<UnknownPsdBlock> const saved = psd_blocks_with_layer_style(own, from_own, GlobalLight{});
    ASSERT_EQ(keys(saved), (std::vector<std::string>{"vmFX", "lfx2"}));
    EXPECT_EQ(saved[0], own[0]);
    EXPECT_EQ(layer_style_from_psd_blocks(saved, CmykColorConverter{}, GlobalLight{}, "", nullptr), from_own);
    // The own block wins when both are present, so only a list without it shows that the lfx2
    // carries the whole style.
    std::vector<UnknownPsdBlock> const standard_only(saved.begin() + 1, saved.end());
    EXPECT_EQ(layer_style_from_psd_blocks(standard_only, CmykColorConverter{}, GlobalLight{}, "", nullptr), from_own);

    // Once the style is edited the own block would undo the edit: it goes.
    LayerStyle edited = from_own;
    edited.outer_glows.pop_back();
    EXPECT_EQ(keys(psd_blocks_with_layer_style(own, edited, GlobalLight{})), (std::vector<std::string>{"lfx2"}));

    // One this version cannot read goes back as read beside the lfx2 it stood by.
    std::vector<UnknownPsdBlock> const later{effects_block("lfx2", {{"global", 1}}), block("vmFX", {'V', 'M'})};
    // The two-byte own block is unreadable, so the style comes from the lfx2 and counts as
    // unedited on writing.
    LayerStyle const as_read = *layer_style_from_psd_blocks(later, CmykColorConverter{}, GlobalLight{}, "", nullptr);
    EXPECT_EQ(psd_blocks_with_layer_style(later, as_read, GlobalLight{}), later);
}
