/*
 * Tests the lock bits of layers and groups, the flags stored as text in layer metadata, the
 * six-number affine transform, and the metadata that has to follow when a layer moves. Locks are
 * kept per layer, and the effective value is worked out by walking the tree, so the lock tests
 * build small nested trees. Text transforms are stored as strings, which is why parsing and
 * printing must not depend on the locale. The move tests at the end rely on all of this: the
 * linked flag decides whether masks move, and a stored transform is parsed, shifted and written
 * back.
 */
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <locale>
#include <string>
#include <vector>

namespace velmor {
namespace {

Layer locked_pixel_layer(unsigned long long id, unsigned int locks = 0)
{
    Layer layer(id, "L", PixelBuffer(2, 2, PixelFormat::rgba8()));
    layer.set_lock_flags(locks);
    return layer;
}

// The children arrive by value, so they can be moved into the group without touching the caller's
// layers.
Layer locked_group_of(unsigned long long id, unsigned int locks, std::vector<Layer> children)
{
    Layer group(id, "G", LayerKind::group);
    group.set_lock_flags(locks);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

// Bit 1 locks transparent pixels, bit 2 image pixels and bit 4 position, so position plus
// transparent pixels gives 5. A layer counts as locked only when all three bits are set.
TEST(LayerLocks, OwnBitsAndTheirSetters)
{
    Layer layer = locked_pixel_layer(1);
    set_layer_locks_position(layer, true);
    set_layer_locks_transparent_pixels(layer, true);
    EXPECT_EQ(layer_lock_flags(layer), 5u);
    EXPECT_TRUE(layer_locks_position(layer));
    EXPECT_FALSE(layer_locks_image_pixels(layer));
    EXPECT_FALSE(layer_is_locked(layer));
    // 5 | 2 = 7 completes the set. Clearing position afterwards takes off just the 4 and leaves 3.
    set_layer_lock_flag(layer, 2, true);
    EXPECT_TRUE(layer_locks_all(layer));
    set_layer_locks_position(layer, false);
    EXPECT_EQ(layer_lock_flags(layer), 3u);
    set_layer_locked(layer, true);
    EXPECT_EQ(layer_lock_flags(layer), 7u);
    // Clearing "all" removes every bit, not just the combined state.
    set_layer_locks_all(layer, false);
    EXPECT_EQ(layer_lock_flags(layer), 0u);
}

TEST(LayerLocks, EnclosingGroupsAddTheirLocks)
{
    // outer(1){ inner(2){ leaf(4) }, loose(0) } next to a pixel layer whose
    // own word does not pass on to a sibling.
    std::vector<Layer> tree;
    tree.push_back(locked_pixel_layer(10, 2));
    tree.push_back(locked_group_of(1, 1, {locked_group_of(2, 2, {locked_pixel_layer(3, 4)}), locked_pixel_layer(5)}));
    tree.push_back(locked_pixel_layer(6));
    tree.push_back(locked_group_of(7, 4, {locked_pixel_layer(8)}));

    struct Case {
        unsigned long long id;
        unsigned int effective;
        unsigned int ancestors;
    };
    // The effective word is the layer's own bits or-ed with those of each enclosing group. Leaf 3
    // has 4 of its own and 1 | 2 = 3 from its groups, giving 7. Group 2 adds its own 2 to the
    // outer 1, giving 3. Id 99 is not in the tree and gives 0 for both.
    std::vector<Case> const cases = {
        {3, 7, 3}, {5, 1, 1}, {2, 3, 1}, {1, 1, 0}, {6, 0, 0}, {8, 4, 4}, {10, 2, 0}, {99, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(layer_effective_lock_flags(tree, c.id), c.effective);
        EXPECT_EQ(layer_ancestor_lock_flags(tree, c.id), c.ancestors);
        // One bit in an enclosing group is enough for a locked ancestor, while being effectively
        // locked takes all three bits together.
        EXPECT_EQ(layer_has_locked_ancestor(tree, c.id), c.ancestors != 0);
        EXPECT_EQ(layer_is_effectively_locked(tree, c.id), c.effective == 7);
        EXPECT_EQ(layer_effectively_locks_transparent_pixels(tree, c.id), (c.effective & 1) != 0);
        EXPECT_EQ(layer_effectively_locks_image_pixels(tree, c.id), (c.effective & 2) != 0);
        EXPECT_EQ(layer_effectively_locks_position(tree, c.id), (c.effective & 4) != 0);
    }
    // Layer 8 is effectively position-locked through group 7, yet its own word stays clear. Group
    // locks are combined on lookup and not written into the children.
    EXPECT_FALSE(layer_locks_position(*find_if(tree.begin(), tree.end(), [](Layer const& l) { return l.id() == 7; })
                     ->children().begin()));
}

// Each flag has its own default and one exact, case-sensitive string that changes it. Mask linking
// and group expansion are on unless the value is "false", and document alpha is off unless it is
// "true". The text flag looks only at whether the key exists, so an empty string still marks a
// text layer.
TEST(LayerMetadataFlags, OnlyExactValuesCount)
{
    struct Case {
        char const* key;
        std::optional<std::string> value;
        bool (*query)(Layer const&);
        bool expected;
    };
    std::vector<Case> const cases = {
        {layer_mask_linked_key, std::nullopt, layer_mask_linked, true},
        {layer_mask_linked_key, "false", layer_mask_linked, false},
        {layer_mask_linked_key, "False", layer_mask_linked, true},
        {layer_mask_linked_key, "", layer_mask_linked, true},
        {layer_document_alpha_key, std::nullopt, layer_mask_is_document_alpha, false},
        {layer_document_alpha_key, "true", layer_mask_is_document_alpha, true},
        {layer_document_alpha_key, "1", layer_mask_is_document_alpha, false},
        {layer_group_expanded_key, "no", layer_group_expanded, true},
        {layer_group_expanded_key, "false", layer_group_expanded, false},
        {layer_text_key, std::nullopt, layer_is_text, false},
        {layer_text_key, "", layer_is_text, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.value_or("(absent)"));
        Layer layer = locked_pixel_layer(1);
        // An absent key and an empty value are different cases, so the key is written only when
        // the case has a value.
        if (c.value) {
            layer.metadata()[c.key] = *c.value;
        }
        EXPECT_EQ(c.query(layer), c.expected);
    }
}

TEST(LayerMetadataFlags, SettersWriteTheirValuesAndCountAsChanges)
{
    Layer layer = locked_pixel_layer(1);
    set_layer_mask_linked(layer, false);
    EXPECT_EQ(layer.metadata().at(layer_mask_linked_key), "false");
    std::uint64_t const before = layer.content_revision();
    // Linked is the default, so turning it on removes the key instead of storing "true".
    set_layer_mask_linked(layer, true);
    EXPECT_FALSE(layer.metadata().contains(layer_mask_linked_key));
    EXPECT_TRUE(layer_mask_linked(layer));
    set_layer_mask_linked(layer, true); // no change in value, still a change
    EXPECT_GT(layer.content_revision(), before);

    set_layer_mask_is_document_alpha(layer, true);
    EXPECT_EQ(layer.metadata().at(layer_document_alpha_key), "true");
    // Turning document alpha off also goes back to the default by removing the key.
    set_layer_mask_is_document_alpha(layer, false);
    EXPECT_FALSE(layer.metadata().contains(layer_document_alpha_key));
    // Group expansion stores both states as text, unlike the two flags above, which remove the key
    // for their default.
    set_layer_group_expanded(layer, true);
    EXPECT_EQ(layer.metadata().at(layer_group_expanded_key), "true");
    set_layer_group_expanded(layer, false);
    EXPECT_EQ(layer.metadata().at(layer_group_expanded_key), "false");
}

// Any whitespace separates the numbers, and text after the sixth is ignored. Infinity, NaN and a
// number too large for a double (1e999) make the whole parse fail, as do too few numbers or a word
// among them.
TEST(LayerAffineTransform, ParsingNeedsSixFiniteNumbers)
{
    struct Case {
        char const* text;
        std::optional<LayerAffineTransform> expected;
    };
    std::vector<Case> const cases = {
        {"1 0 0 1 10 20 extra", LayerAffineTransform{1, 0, 0, 1, 10, 20}},
        {"  0.5\t-2 3e2 1\n4 -0.25", LayerAffineTransform{0.5, -2, 300, 1, 4, -0.25}},
        {"1 0 0 1 10", std::nullopt},
        {"1 0 0 1 inf 3", std::nullopt},
        {"1 0 0 1 nan 3", std::nullopt},
        {"1 0 0 1 1e999 3", std::nullopt},
        {"1 0 x 1 2 3", std::nullopt},
        {"", std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_layer_affine_transform(c.text), c.expected);
    }
}

// Besides the decimal comma this groups digits in threes with a dot, so a stream using it would
// write 1234 as 1.234.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(LayerAffineTransform, PrintingAndReadingIgnoreTheProcessLocale)
{
    // A decimal comma in the global locale (as a German desktop gives the C
    // library, when the machine has that locale) must change nothing.
    std::locale const previous_global = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    char const* previous = std::setlocale(LC_ALL, nullptr);
    // Later setlocale calls may overwrite the string the pointer refers to, so the name is copied
    // before the loop.
    std::string const saved = previous ? previous : "C";
    for (char const* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // If the machine lacks the locale, setlocale returns null and changes nothing, and the
        // checks simply run under the current one.
        std::setlocale(LC_ALL, name);
        // 0.1 + 0.2 is 0.30000000000000004 as a double. The expected texts keep twelve significant
        // digits, which gives 0.3 here and 1.23456789012e+14 below.
        EXPECT_EQ(serialize_layer_affine_transform({1, 0, 0, 1, 0.1 + 0.2, -3}), "1 0 0 1 0.3 -3");
        EXPECT_EQ(serialize_layer_affine_transform({0.5, 1e20, -1.25e-7, 123456789012345.0, 2, 0}),
            "0.5 1e+20 -1.25e-07 1.23456789012e+14 2 0");
        EXPECT_EQ(parse_layer_affine_transform("1.5 0 0 1 2.25 3"), (LayerAffineTransform{1.5, 0, 0, 1, 2.25, 3}));
        // A comma is not accepted as a decimal point under any locale: "1,5" is refused, not read
        // as 1.5 or as 1.
        EXPECT_EQ(parse_layer_affine_transform("1,5 0 0 1 2 3"), std::nullopt);
    }
    std::setlocale(LC_ALL, saved.c_str());
    std::locale::global(previous_global);
}

// The second argument acts on the point first. Scaling (1, 1) gives (2, 2) and moving it by 5
// gives (7, 2); moving first gives (6, 1) and scaling that gives (12, 2).
TEST(LayerAffineTransform, ComposingAppliesInnerFirst)
{
    LayerAffineTransform const translate{1, 0, 0, 1, 5, 0};
    LayerAffineTransform const scale{2, 0, 0, 2, 0, 0};
    auto apply = [](LayerAffineTransform const& t, double x, double y) {
        // Elements 0 and 1 are the first column, 2 and 3 the second, and 4 and 5 the translation,
        // so x uses the even indices and y the odd ones.
        return std::pair{t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]};
    };
    EXPECT_EQ(apply(compose_layer_affine_transform(translate, scale), 1, 1), (std::pair{7.0, 2.0}));
    EXPECT_EQ(apply(compose_layer_affine_transform(scale, translate), 1, 1), (std::pair{12.0, 2.0}));
    // These factors are exact binary fractions, so the composed and the step-by-step result can be
    // compared for equality: both give (12.5, 13).
    LayerAffineTransform const shear{1, 0.5, 0.25, 1, 3, -4};
    auto const composed = compose_layer_affine_transform(shear, scale);
    auto const inner = apply(scale, 3, 7);
    EXPECT_EQ(apply(composed, 3, 7), apply(shear, inner.first, inner.second));
}

// Builds the bytes of a vector mask: 8 zero bytes of header, then for each knot a 2-byte selector
// and its 32-bit values, high byte first. Six values make a record of 2 + 6 * 4 = 26 bytes.
std::vector<std::uint8_t> vector_mask_block(std::vector<std::vector<std::int32_t>> knots, std::uint16_t selector = 1)
{
    std::vector<std::uint8_t> data(8, 0);
    for (auto const& knot : knots) {
        data.push_back(std::uint8_t(selector >> 8));
        data.push_back(std::uint8_t(selector));
        for (std::int32_t v : knot) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                // The cast to unsigned comes before the shift, so a negative value such as -5 is
                // written as its two's complement bits.
                data.push_back(std::uint8_t(std::uint32_t(v) >> shift));
            }
        }
    }
    return data;
}

TEST(TranslateMovedLayerMetadata, LinkedMasksAndVectorMasksMove)
{
    Layer layer = locked_pixel_layer(1);
    layer.set_mask(LayerMask{{2, 3, 2, 2}, PixelBuffer(2, 2, PixelFormat::gray8()), 255, false});
    // Only 47 below the largest 32-bit value, so the shift by 167772 would overflow. The result
    // must stop at 2147483647 and not wrap to a negative number.
    std::int32_t const near_top = 2147483600;
    layer.unknown_psd_blocks().push_back(
        UnknownPsdBlock{"vmsk", vector_mask_block({{0, 0, 100, 200, -5, near_top}}), false, -1});
    layer.unknown_psd_blocks().push_back(
        UnknownPsdBlock{"vmsk", vector_mask_block({{0, 7, 0, 0, 0, 0}}, 6), false, -1});
    layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"vsms", std::vector<std::uint8_t>(20, 1), false, -1});

    // The move is purely horizontal. Values are stored as vertical and horizontal pairs, so only
    // every second one changes.
    translate_moved_layer_metadata(layer, 10, 0, 1000, 500);
    EXPECT_EQ(layer.mask()->bounds, (Rect{12, 3, 2, 2}));
    // 10 / 1000 of the width in 8.24 fixed point: round(167772.16).
    EXPECT_EQ(std::as_const(layer).unknown_psd_blocks()[0].data,
        vector_mask_block({{0, 167772, 100, 200 + 167772, -5, 2147483647}}));
    // A record with selector 6 is not a knot and keeps its values.
    EXPECT_EQ(std::as_const(layer).unknown_psd_blocks()[1].data, vector_mask_block({{0, 7, 0, 0, 0, 0}}, 6));
    // Twenty bytes hold the header but not a whole 26-byte record, so the block comes back
    // unchanged.
    EXPECT_EQ(std::as_const(layer).unknown_psd_blocks()[2].data, std::vector<std::uint8_t>(20, 1));

    // Moves add up: the mask was at (12, 3), and (3, -2) takes it to (15, 1).
    translate_moved_layer_metadata(layer, 3, -2, 1000, 500);
    EXPECT_EQ(layer.mask()->bounds, (Rect{15, 1, 2, 2}));

    Layer unlinked = locked_pixel_layer(2);
    unlinked.set_mask(LayerMask{{2, 3, 2, 2}, PixelBuffer(2, 2, PixelFormat::gray8()), 255, false});
    // Clearing the linked flag holds back the pixel mask and the vector mask alike.
    set_layer_mask_linked(unlinked, false);
    auto const block = vector_mask_block({{0, 0, 0, 0, 0, 0}});
    unlinked.unknown_psd_blocks().push_back(UnknownPsdBlock{"vmsk", block, false, -1});
    translate_moved_layer_metadata(unlinked, 3, -2, 1000, 500);
    EXPECT_EQ(unlinked.mask()->bounds, (Rect{2, 3, 2, 2}));
    EXPECT_EQ(std::as_const(unlinked).unknown_psd_blocks()[0].data, block);
}

TEST(TranslateMovedLayerMetadata, TextAndSmartObjectTransformsMoveAndZeroMovesNothing)
{
    Layer layer = locked_pixel_layer(1);
    layer.metadata()[layer_text_key] = "Hello";
    layer.metadata()[layer_text_transform_key] = "1 0 0 1 10.5 20";
    layer.set_mask(LayerMask{{2, 3, 2, 2}, PixelBuffer(2, 2, PixelFormat::gray8()), 255, false});
    // Taken after the setup, because metadata() and set_mask renew the revision themselves.
    std::uint64_t const before = layer.render_revision();
    translate_moved_layer_metadata(layer, 0, 0, 100, 100);
    // This has to be checked before the next line, since calling metadata() on a non-const layer
    // renews the render revision even for a read.
    EXPECT_EQ(layer.render_revision(), before);
    EXPECT_EQ(layer.metadata().at(layer_text_transform_key), "1 0 0 1 10.5 20");

    translate_moved_layer_metadata(layer, 4, -5, 100, 100);
    EXPECT_EQ(layer.metadata().at(layer_text_transform_key), "1 0 0 1 14.5 15");

    // Text that does not parse as a transform is left as it stands, not replaced by a default.
    layer.metadata()[layer_text_transform_key] = "not numbers";
    translate_moved_layer_metadata(layer, 4, -5, 100, 100);
    EXPECT_EQ(layer.metadata().at(layer_text_transform_key), "not numbers");

    Layer smart = locked_pixel_layer(2);
    smart.metadata()[smart_object_key] = "uuid-1";
    // The eight numbers are four corners as x, y pairs. Each corner moves by (2, 3), so (10, 5)
    // becomes (12, 8), and the layer's stored block is marked dirty.
    smart.metadata()[smart_object_transform_key] = serialize_smart_object_transform({0, 0, 10, 0, 10, 5, 0, 5});
    translate_moved_layer_metadata(smart, 2, 3, 100, 100);
    EXPECT_EQ(parse_smart_object_transform(smart.metadata().at(smart_object_transform_key)),
        (std::array<double, 8>{2, 3, 12, 3, 12, 8, 2, 8}));
    EXPECT_TRUE(layer_smart_object_block_dirty(smart));
}

} // namespace
} // namespace velmor
