/*
 * Reads two older forms of layer style from bytes built by hand: the "lrFX" effects block, from
 * which drop shadows are taken, and the program's own "VMFX" block with its fixed sequence of
 * sections. Small builders write the fields in file order, and the tests then spoil single fields
 * or lengths to see what the parsers do. The "lrFX" parser keeps what it read when entries run out
 * but drops the whole block on a malformed shadow, while the "VMFX" parser gives either a full
 * style or none. One test also runs over the blocks found in the fixture files.
 */
#include "formats/psd/layer_styles/legacy_layer_style.h"

#include "tests/formats/psd/support/descriptor_bytes.h"
#include "tests/formats/psd/support/fixture_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velmor;
using namespace velmor::psd;
using velmor::psd::test::DescriptorBytes;

namespace {

// A "dsdw" body of the older effects block.
std::vector<std::uint8_t> dsdw_body(std::uint32_t blur, std::int32_t angle, std::uint32_t distance,
    std::array<std::uint16_t, 3> rgb, char const* blend, bool enabled, std::uint8_t opacity, std::uint16_t space = 0)
{
    // The body is 41 bytes long: five 32-bit values, five 16-bit ones, two four-character codes
    // and three single bytes. The cast keeps the bits of a negative angle.
    return DescriptorBytes().u32(2).u32(blur).u32(0).u32(std::uint32_t(angle)).u32(distance).u16(space)
        .u16(rgb[0]).u16(rgb[1]).u16(rgb[2]).u16(0).chars("8BIM").chars(blend).u8(enabled ? 1 : 0).u8(1).u8(opacity)
        .bytes();
}

// The count is written as given, not taken from the entries, so that a test can announce more
// entries than follow. Four bytes come before the first entry, and each entry has 12 bytes ahead
// of its body.
std::vector<std::uint8_t> lrfx(std::uint16_t count, std::vector<std::pair<char const*, std::vector<std::uint8_t>>> entries)
{
    DescriptorBytes b;
    b.u16(0).u16(count);
    for (auto const& [key, body] : entries) {
        b.chars("8BIM").chars(key).u32(std::uint32_t(body.size()));
        for (auto byte : body) {
            b.u8(byte);
        }
    }
    return b.bytes();
}

} // namespace

TEST(LegacyLayerStyle, OlderEffectsBlocksGiveTheirEnabledDropShadows)
{
    auto const on = dsdw_body(7, -45, 3, {65535, 32896, 0}, "mul ", true, 120);
    // Switched off, so it must be missing from the result, unlike in the program's own blocks,
    // which keep such shadows.
    auto const off = dsdw_body(1, 0, 1, {0, 0, 0}, "norm", false, 50);
    auto const common = std::vector<std::uint8_t>(7, 0);
    LayerStyle const style = parse_lrfx_layer_style(lrfx(3, {{"cmnS", common}, {"dsdw", on}, {"dsdw", off}}));
    EXPECT_TRUE(style.show_effects);
    ASSERT_EQ(style.drop_shadows.size(), 1u);
    DropShadowEffect const& s = style.drop_shadows[0];
    // Colour components have 16 bits and shrink by 257: 65535 gives 255 and 32896 gives 128.
    EXPECT_EQ(s.color, (RgbColor{255, 128, 0}));
    // The stored 120 is a percentage and is limited to 100.
    EXPECT_EQ(s.opacity, 1.0f);
    EXPECT_EQ(s.size, 7.0f);
    EXPECT_EQ(s.angle, -45.0f); // stored signed
    EXPECT_EQ(s.distance, 3.0f);
    EXPECT_EQ(s.blend_mode, BlendMode::multiply);
    // Stays false although the byte after the enabled flag is 1 in the body.
    EXPECT_FALSE(s.use_global_light);

    // HSB colours convert instead of reading as RGB.
    auto const hsb = dsdw_body(1, 0, 1, {0, 65535, 65535}, "norm", true, 100, 1);
    // Hue 0 with full saturation and brightness is red; read as RGB, the same numbers would give
    // cyan.
    EXPECT_EQ(parse_lrfx_layer_style(lrfx(1, {{"dsdw", hsb}})).drop_shadows.at(0).color, (RgbColor{255, 0, 0}));
}

TEST(LegacyLayerStyle, OlderEffectsBlocksStopQuietlyOrFallBackToTheDefault)
{
    auto const on = dsdw_body(7, 0, 3, {0, 0, 0}, "norm", true, 50);
    // A count larger than the entries: the reading ends, keeping what was read.
    EXPECT_EQ(parse_lrfx_layer_style(lrfx(5, {{"dsdw", on}, {"dsdw", on}})).drop_shadows.size(), 2u);
    // A bad signature ends the reading.
    auto bad = lrfx(2, {{"dsdw", on}, {"dsdw", on}});
    // Skips the block's 4 bytes, then the first entry's 12 bytes and its body, which lands on the
    // first letter of the second signature.
    bad[4 + 12 + on.size()] = 'X';
    EXPECT_EQ(parse_lrfx_layer_style(bad).drop_shadows.size(), 1u);
    // A 40-byte shadow body makes the whole block unreadable.
    std::vector<std::uint8_t> short_body(on.begin(), on.end() - 1);
    // The good first shadow is lost too: the reading function gives no value, and the parsing one
    // turns that into a default style.
    EXPECT_FALSE(read_lrfx_layer_style(lrfx(2, {{"dsdw", on}, {"dsdw", short_body}})).has_value());
    EXPECT_EQ(parse_lrfx_layer_style(lrfx(2, {{"dsdw", on}, {"dsdw", short_body}})), LayerStyle{});
    EXPECT_EQ(parse_lrfx_layer_style(std::vector<std::uint8_t>{0, 0}), LayerStyle{});
}

TEST(LegacyLayerStyle, EveryFixtureOlderEffectsBlockReads)
{
    auto const blocks = test::fixture_blocks({"lrFX"});
    // Without this check an empty search would let the loop below pass with nothing tested.
    ASSERT_GT(blocks.size(), 20u);
    for (auto const& block : blocks) {
        EXPECT_TRUE(read_lrfx_layer_style(block.payload).has_value()) << block.file;
    }
}

namespace {

DescriptorBytes& f32(DescriptorBytes& b, float v)
{
    // Copies the float's bits into an integer so that they go out in the same byte order as other
    // 32-bit values.
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return b.u32(bits);
}

DescriptorBytes& gradient_part(DescriptorBytes& b, std::uint8_t type)
{
    b.u8(type);
    f32(b, 30.0f);
    f32(b, 1.5f);
    b.u8(1).u16(2);
    // The later stop comes first, so that a parser that sorts the stops would be noticed.
    f32(b, 0.75f).u8(1).u8(2).u8(3);
    f32(b, 0.25f).u8(4).u8(5).u8(6);
    b.u16(1);
    f32(b, 0.5f);
    return f32(b, 0.8f);
}

// A version-1 own block with one entry in each section; `overlays` adds the
// colour-overlay section, which older blocks lack.
std::vector<std::uint8_t> own_block(std::uint16_t version, bool overlays, std::uint16_t shadow_count = 1)
{
    DescriptorBytes b;
    b.chars("VMFX").u16(version).u8(0);
    b.u16(shadow_count);
    // Writes two shadows at most, however many the count announces, so 513 can be tried without
    // building them.
    for (int i = 0; i < shadow_count && i < 2; ++i) {
        b.u8(0).chars("mul ").u8(10).u8(20).u8(30);
        for (float v : {0.5f, 90.0f, 4.0f, 10.0f, 6.0f}) {
            f32(b, v);
        }
    }
    b.u16(1).u8(1).chars("scrn").u8(255).u8(255).u8(0);
    for (float v : {0.75f, 5.0f, 8.0f}) {
        f32(b, v);
    }
    b.u16(1).u8(1).chars("over");
    f32(b, 0.9f);
    gradient_part(b, 3);
    b.u16(1).u8(1).chars("norm").u8(0).u8(0).u8(255);
    f32(b, 1.0f);
    f32(b, 2.0f);
    // Neither position 7 nor the gradient type 9 below is a known value: the parser turns them
    // into outside and linear. The 1 after the position selects the gradient fill.
    b.u8(7).u8(1);
    gradient_part(b, 9);
    b.u16(1).u8(1).chars("scrn").u8(255).u8(255).u8(255);
    f32(b, 0.6f);
    b.chars("mul ").u8(0).u8(0).u8(0);
    for (float v : {0.4f, 120.0f, 30.0f, 1.5f, 7.0f}) {
        f32(b, v);
    }
    b.u8(0);
    if (overlays) {
        b.u16(1).u8(1).chars("diff").u8(9).u8(8).u8(7);
        f32(b, 0.3f);
    }
    return b.bytes();
}

} // namespace

TEST(LegacyLayerStyle, OwnBlocksReadEverySection)
{
    std::optional<LayerStyle> const style = parse_velmor_layer_style(own_block(1, true));
    ASSERT_TRUE(style.has_value());
    EXPECT_FALSE(style->show_effects);
    ASSERT_EQ(style->drop_shadows.size(), 1u);
    EXPECT_FALSE(style->drop_shadows[0].enabled); // kept although off
    EXPECT_EQ(style->drop_shadows[0].spread, 10.0f);
    EXPECT_EQ(style->drop_shadows[0].color, (RgbColor{10, 20, 30}));
    ASSERT_EQ(style->outer_glows.size(), 1u);
    EXPECT_EQ(style->outer_glows[0].size, 8.0f);
    ASSERT_EQ(style->gradient_overlays.size(), 1u);
    LayerStyleGradient const& g = style->gradient_overlays[0].gradient;
    EXPECT_EQ(g.gradient_style, LayerStyleGradientStyle::reflected);
    EXPECT_EQ(g.scale, 1.5f);
    EXPECT_TRUE(g.reverse);
    ASSERT_EQ(g.color_stops.size(), 2u);
    EXPECT_EQ(g.color_stops[0].location, 0.75f); // file order, not sorted
    EXPECT_EQ(g.opacity_stops.at(0).opacity, 0.8f);
    ASSERT_EQ(style->strokes.size(), 1u);
    EXPECT_EQ(style->strokes[0].position, StrokePosition::outside); // byte 7
    EXPECT_EQ(style->strokes[0].fill_type, StrokeFillType::gradient);
    EXPECT_EQ(style->strokes[0].gradient.gradient_style, LayerStyleGradientStyle::linear); // byte 9
    ASSERT_EQ(style->bevels.size(), 1u);
    EXPECT_EQ(style->bevels[0].depth, 1.5f);
    EXPECT_FALSE(style->bevels[0].direction_up);
    // The bevel section stores no contour range, so this value comes from the parser's side.
    EXPECT_EQ(style->bevels[0].contour_range, 0.5f);
    ASSERT_EQ(style->color_overlays.size(), 1u);
    EXPECT_EQ(style->color_overlays[0].blend_mode, BlendMode::difference);

    // A block that ends after the bevels is complete and has no colour overlays.
    EXPECT_TRUE(parse_velmor_layer_style(own_block(1, false)).value().color_overlays.empty());
}

TEST(LegacyLayerStyle, OwnBlocksThatCannotBeReadGiveNoStyle)
{
    // One byte is too short for the colour overlay section's two-byte count, and it must not be
    // ignored either.
    auto one_more_byte = own_block(1, false);
    one_more_byte.push_back(0);
    auto wrong_magic = own_block(1, true);
    wrong_magic[0] = 'X';
    auto const whole = own_block(1, true);
    // Twenty bytes end inside the first shadow: 7 for the header, 2 for the count, 8 for its flag,
    // mode and colour, and 3 of its first float.
    std::vector<std::uint8_t> const cut(whole.begin(), whole.begin() + 20);
    for (auto const& payload : {own_block(2, true), own_block(1, true, 513), one_more_byte, wrong_magic, cut}) {
        EXPECT_FALSE(parse_velmor_layer_style(payload).has_value());
    }
}
