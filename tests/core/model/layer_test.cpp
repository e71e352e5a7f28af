/*
 * Tests the layer itself: its revision numbers, the checks in its setters, copying, and the ids,
 * reference point and blend settings stored as raw blocks. Three revisions tell a caller how deep
 * a change went: render, content and pixel, each drawn from numbers that do not repeat, even
 * across threads. Non-const accessors count as changes because they hand out writable references,
 * so the tests read revisions before such calls and use const views to look without renewing. The
 * later tests check that stored bytes are read strictly and written in one fixed form.
 */
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

std::string numbered(char const* prefix, unsigned long long id)
{
    std::string name = prefix;
    name += std::to_string(id);
    return name;
}

struct Revisions {
    std::uint64_t render;
    std::uint64_t content;
    std::uint64_t pixel;
};

// Takes the layer by const reference, so taking a snapshot renews nothing.
Revisions revisions_of(Layer const& layer)
{
    return {layer.render_revision(), layer.content_revision(), layer.pixel_revision()};
}

// Width and height differ by default, so code that swapped them would give the wrong bounds.
Layer rgba_layer(unsigned long long id, int width = 4, int height = 3)
{
    return Layer(id, numbered("Layer ", id), PixelBuffer(width, height, PixelFormat::rgba8()));
}

UnknownPsdBlock block(std::string key, std::vector<std::uint8_t> data, std::int64_t source_index = -1)
{
    return UnknownPsdBlock{std::move(key), std::move(data), false, source_index};
}

// Writes the highest byte first, the order in which the stored ids are read.
std::vector<std::uint8_t> be32(std::uint32_t v)
{
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// A new layer takes its three numbers in one run: if render is n, content is n + 1 and pixel n +
// 2. The exact steps could break if another thread took numbers in between, so threads started by
// a test must be joined before it ends.
TEST(Layer, NewLayersTakeConsecutiveRevisionsInRenderContentPixelOrder)
{
    Layer const first = rgba_layer(1);
    Layer const second(2, "Group", LayerKind::group);
    EXPECT_EQ(first.content_revision(), first.render_revision() + 1);
    EXPECT_EQ(first.pixel_revision(), first.content_revision() + 1);
    EXPECT_GT(second.render_revision(), first.pixel_revision());
    EXPECT_EQ(second.kind(), LayerKind::group);
    EXPECT_EQ(second.bounds(), Rect{});
    EXPECT_EQ(first.bounds(), (Rect{0, 0, 4, 3}));
}

// The revisions are nested: a row that renews pixel also renews content, and one that renews
// content also renews render. Accessors such as pixels() and children() renew just by being
// called, written to or not.
TEST(Layer, EachMutatorRenewsExactlyItsRevisions)
{
    struct Case {
        char const* name;
        std::function<void(Layer&)> change;
        bool render;
        bool content;
        bool pixel;
    };
    // The exceptions matter to callers. clear_mask renews even without a mask, while
    // clear_smart_filter_stack without a stack does not. Visibility and writes to the raw blending
    // ranges renew nothing, and a blend payload counts only when it differs from the present one.
    std::vector<Case> const cases = {
        {"pixels", [](Layer& l) { l.pixels(); }, true, true, true},
        {"set_pixels", [](Layer& l) { l.set_pixels(PixelBuffer(2, 2, PixelFormat::rgba8())); }, true, true, true},
        {"children", [](Layer& l) { l.children(); }, true, true, false},
        {"metadata", [](Layer& l) { l.metadata(); }, true, true, false},
        {"mask", [](Layer& l) { l.mask(); }, true, true, false},
        {"unknown_psd_blocks", [](Layer& l) { l.unknown_psd_blocks(); }, true, true, false},
        {"layer_style", [](Layer& l) { l.layer_style(); }, true, true, false},
        {"set_opacity", [](Layer& l) { l.set_opacity(0.5f); }, true, true, false},
        {"set_fill_opacity", [](Layer& l) { l.set_fill_opacity(0.5f); }, true, true, false},
        {"set_blend_mode", [](Layer& l) { l.set_blend_mode(BlendMode::screen); }, true, true, false},
        {"set_lock_flags", [](Layer& l) { l.set_lock_flags(1); }, true, true, false},
        {"clear_mask without a mask", [](Layer& l) { l.clear_mask(); }, true, true, false},
        {"set_smart_filter_stack", [](Layer& l) { l.set_smart_filter_stack({}); }, true, true, false},
        {"clear_smart_filter_stack without one", [](Layer& l) { l.clear_smart_filter_stack(); }, false, false, false},
        {"add_child", [](Layer& l) { l.add_child(rgba_layer(9)); }, true, true, false},
        {"set_name", [](Layer& l) { l.set_name("x"); }, true, false, false},
        {"set_clipped", [](Layer& l) { l.set_clipped(true); }, true, false, false},
        {"set_bounds", [](Layer& l) { l.set_bounds({1, 1, 4, 3}); }, true, false, false},
        {"mark_render_changed", [](Layer& l) { l.mark_render_changed(); }, true, false, false},
        {"set_visible", [](Layer& l) { l.set_visible(false); }, false, false, false},
        {"set_blend_if_rgb_compatible", [](Layer& l) { l.set_blend_if_rgb_compatible(false); }, false, false, false},
        {"raw blending ranges", [](Layer& l) { l.raw_psd_blending_ranges().push_back(1); }, false, false, false},
        {"same blend if payload", [](Layer& l) { l.set_blend_if_payload({}, true); }, false, false, false},
        {"new blend if payload", [](Layer& l) { l.set_blend_if_payload({1, 2}, true); }, true, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Layer layer = rgba_layer(1);
        Revisions const before = revisions_of(layer);
        c.change(layer);
        Revisions const after = revisions_of(layer);
        EXPECT_EQ(after.render != before.render, c.render);
        EXPECT_EQ(after.content != before.content, c.content);
        EXPECT_EQ(after.pixel != before.pixel, c.pixel);
        // One change takes its numbers in the order render, content, pixel, so the deeper revision
        // is the larger one.
        if (c.render && c.content) {
            EXPECT_LT(after.render, after.content);
        }
        if (c.pixel) {
            EXPECT_LT(after.content, after.pixel);
        }
    }
}

TEST(Layer, ReadingThroughConstAccessorsRenewsNothing)
{
    Layer layer = rgba_layer(1);
    // The const reference selects the const overloads. The same calls on the layer itself would
    // renew its revisions.
    Layer const& view = layer;
    Revisions const before = revisions_of(layer);
    (void)view.pixels();
    (void)view.children();
    (void)view.metadata();
    (void)view.mask();
    (void)view.layer_style();
    (void)view.unknown_psd_blocks();
    (void)view.blend_if();
    Revisions const after = revisions_of(layer);
    EXPECT_EQ(after.render, before.render);
    EXPECT_EQ(after.content, before.content);
    EXPECT_EQ(after.pixel, before.pixel);
}

TEST(Layer, OpacitiesOutsideTheUnitIntervalOrNaNAreRefusedUnchanged)
{
    // NaN compares false with everything, so a test for "below 0 or above 1" would let it through.
    // The setters have to accept only values inside the range.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    for (float bad : {-0.1f, 1.0001f, nan, inf, -inf}) {
        Layer layer = rgba_layer(1);
        layer.set_opacity(0.25f);
        layer.set_fill_opacity(0.75f);
        Revisions const before = revisions_of(layer);
        try {
            layer.set_opacity(bad);
            ADD_FAILURE() << "opacity " << bad << " accepted";
        } catch (std::out_of_range const& e) {
            EXPECT_STREQ(e.what(), "Layer opacity must be in the inclusive range [0, 1]");
        }
        try {
            layer.set_fill_opacity(bad);
            ADD_FAILURE() << "fill opacity " << bad << " accepted";
        } catch (std::out_of_range const& e) {
            EXPECT_STREQ(e.what(), "Layer fill opacity must be in the inclusive range [0, 1]");
        }
        EXPECT_EQ(layer.opacity(), 0.25f);
        EXPECT_EQ(layer.fill_opacity(), 0.75f);
        // A refused value must be rejected before anything is stored, so the revision stays where
        // it was too.
        EXPECT_EQ(layer.render_revision(), before.render);
    }
    Layer layer = rgba_layer(1);
    // Both ends of the range are allowed.
    layer.set_opacity(0.0f);
    EXPECT_EQ(layer.opacity(), 0.0f);
    layer.set_fill_opacity(1.0f);
    EXPECT_EQ(layer.fill_opacity(), 1.0f);
}

TEST(Layer, MasksMustBeGray8OfTheirBoundsSize)
{
    // One layer serves all the cases, because each refused mask must leave it without any.
    Layer layer = rgba_layer(1);
    struct Case {
        LayerMask mask;
        char const* message;
    };
    std::vector<Case> const cases = {
        {LayerMask{{0, 0, 10, 10}, PixelBuffer(10, 10, PixelFormat::rgba8()), 255, false},
            "Layer masks must use 8-bit grayscale pixels"},
        {LayerMask{{0, 0, 10, 9}, PixelBuffer(10, 10, PixelFormat::gray8()), 255, false},
            "Layer mask bounds must match mask pixel dimensions"},
    };
    for (Case const& c : cases) {
        try {
            layer.set_mask(c.mask);
            ADD_FAILURE() << c.message;
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(layer.mask().has_value());
    }
    // The mask is larger than the 4 x 3 layer and offset from it. Only its bounds and its own
    // buffer have to agree, here 10 x 9.
    layer.set_mask(LayerMask{{5, 6, 10, 9}, PixelBuffer(10, 9, PixelFormat::gray8()), 0, true});
    ASSERT_TRUE(layer.mask().has_value());
    EXPECT_EQ(layer.mask()->bounds, (Rect{5, 6, 10, 9}));
    EXPECT_EQ(layer.mask()->default_color, 0);
}

// The word is masked with 7. 0x1A is binary 11010, and its low three bits are 010, so 2 remains.
TEST(Layer, LockFlagsKeepOnlyTheThreeLockBits)
{
    Layer layer = rgba_layer(1);
    layer.set_lock_flags(0xFF);
    EXPECT_EQ(layer.lock_flags(), 7u);
    layer.set_lock_flags(0x1A);
    EXPECT_EQ(layer.lock_flags(), 2u);
}

// The kind follows the last call, but the data does not follow the kind: set_pixels makes a pixel
// layer again and keeps both children. It also resets the bounds to the new buffer at the origin,
// which drops the position (7, 7).
TEST(Layer, AddChildMakesAGroupAndSetPixelsMakesAPixelLayerAgain)
{
    Layer layer = rgba_layer(1);
    layer.add_child(rgba_layer(2));
    layer.add_child(rgba_layer(3));
    EXPECT_EQ(layer.kind(), LayerKind::group);
    ASSERT_EQ(layer.children().size(), 2u);
    EXPECT_EQ(layer.children().back().id(), 3u); // appended on top
    layer.set_bounds({7, 7, 1, 1});
    layer.set_pixels(PixelBuffer(5, 6, PixelFormat::rgba8()));
    EXPECT_EQ(layer.kind(), LayerKind::pixel);
    EXPECT_EQ(layer.children().size(), 2u);
    EXPECT_EQ(layer.bounds(), (Rect{0, 0, 5, 6}));
}

TEST(Layer, CopiesAreDeepButSharePixelsAndFilterStackAndKeepRevisions)
{
    Layer group(1, "Group", LayerKind::group);
    Layer child = rgba_layer(2);
    child.set_mask(LayerMask{{0, 0, 4, 3}, PixelBuffer(4, 3, PixelFormat::gray8()), 255, false});
    child.metadata()["velmor.x"] = "1";
    // Even an empty stack counts as having one, so the pointer compared below is not null.
    child.set_smart_filter_stack({});
    group.add_child(child);

    // Only the top layer gets the new id; the child keeps 2. The copy also keeps all three
    // revisions, since its content is still the same.
    Layer copy = group.clone_with_id(42);
    EXPECT_EQ(copy.id(), 42u);
    EXPECT_EQ(copy.render_revision(), group.render_revision());
    EXPECT_EQ(copy.content_revision(), group.content_revision());
    EXPECT_EQ(copy.pixel_revision(), group.pixel_revision());
    // This is the non-const children(), which renews the group's render and content revisions, so
    // the comparisons with the copy have to come before it.
    Layer const& original_child = group.children().front();
    Layer const& copied_child = std::as_const(copy).children().front();
    EXPECT_EQ(copied_child.id(), 2u);
    EXPECT_EQ(copied_child.pixel_revision(), original_child.pixel_revision());
    EXPECT_TRUE(copied_child.pixels().shares_bytes_with(original_child.pixels()));
    EXPECT_TRUE(copied_child.mask()->pixels.shares_bytes_with(original_child.mask()->pixels));
    EXPECT_NE(copied_child.smart_filter_stack(), nullptr);
    EXPECT_EQ(copied_child.smart_filter_stack(), original_child.smart_filter_stack());

    // Writing the copy leaves the original alone.
    Layer& writable_child = copy.children().front();
    // The write separates the shared bytes first, so alpha 200 appears in the copy alone and the
    // original still reads 0. The non-const pixels() also gives the copy a pixel revision of its
    // own.
    writable_child.pixels().pixel(0, 0)[3] = 200;
    writable_child.metadata()["velmor.x"] = "2";
    EXPECT_EQ(group.children().front().pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(group.children().front().metadata().at("velmor.x"), "1");
    EXPECT_NE(writable_child.pixel_revision(), group.children().front().pixel_revision());
}

TEST(Layer, RevisionsNeverRepeatAcrossThreads)
{
    constexpr int thread_count = 4;
    constexpr int layers_per_thread = 2000;
    // The outer vector gets its full size before any thread starts, and each thread appends only
    // to its own entry, so no lock is needed.
    std::vector<std::vector<std::uint64_t>> taken(thread_count);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        // The index is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([&taken, t] {
            Layer layer(1, "L", LayerKind::pixel);
            for (int i = 0; i < layers_per_thread; ++i) {
                Layer fresh(1, "L", LayerKind::pixel);
                taken[t].push_back(fresh.render_revision());
                taken[t].push_back(fresh.content_revision());
                taken[t].push_back(fresh.pixel_revision());
                // Renewing an existing layer draws from the same numbers as creating one, so both
                // are mixed here.
                layer.pixels();
                taken[t].push_back(layer.pixel_revision());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::uint64_t> all;
    for (auto const& numbers : taken) {
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            EXPECT_LT(numbers[i - 1], numbers[i]) << "numbers of one thread increase in the order taken";
        }
        all.insert(numbers.begin(), numbers.end());
    }
    // Each round records four numbers, so 4 threads x 2000 rounds x 4 = 32000. A set drops
    // duplicates, so one repeated number would make it smaller.
    EXPECT_EQ(all.size(), std::size_t(thread_count) * layers_per_thread * 4);
}

// An id counts only if its block has exactly four bytes and is not zero, so the first two "lyid"
// blocks are skipped and 7 is found. A later valid block such as 9 is ignored.
TEST(Layer, PhotoshopLayerIdReadsTheFirstValidBlockAndSettingLeavesOne)
{
    Layer layer = rgba_layer(1);
    auto& blocks = layer.unknown_psd_blocks();
    blocks.push_back(block("luni", {1}));
    blocks.push_back(block("lyid", {0, 0, 7}));   // three bytes: not an id
    blocks.push_back(block("lyid", be32(0), 4));  // zero: not an id
    blocks.push_back(block("lyid", be32(7)));
    blocks.push_back(block("lsct", {2}));
    blocks.push_back(block("lyid", be32(9)));
    EXPECT_EQ(photoshop_layer_id(layer), 7u);

    set_photoshop_layer_id(layer, 12);
    auto const& after = std::as_const(layer).unknown_psd_blocks();
    // Six blocks become three: the first "lyid" is rewritten, though it held no valid id, and the
    // other three are removed. Blocks with other keys keep their order.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].key, "luni");
    EXPECT_EQ(after[1].key, "lyid"); // where the first "lyid" stood, keeping its fields
    EXPECT_EQ(after[1].data, be32(12));
    EXPECT_EQ(after[2].key, "lsct");
    EXPECT_EQ(photoshop_layer_id(layer), 12u);

    // Zero means no id when read, so it cannot be set either.
    EXPECT_THROW(set_photoshop_layer_id(layer, 0), std::invalid_argument);
    Layer fresh = rgba_layer(2);
    // The top bit is set here, so the id must be handled as unsigned. A layer without such a block
    // gets a new one.
    set_photoshop_layer_id(fresh, 0xA1B2C3D4u);
    ASSERT_EQ(fresh.unknown_psd_blocks().size(), 1u);
    EXPECT_EQ(std::as_const(fresh).unknown_psd_blocks()[0], (UnknownPsdBlock{"lyid", {0xA1, 0xB2, 0xC3, 0xD4}, false, -1}));
}

// The next id is the largest plus one, so {5, 9} gives 10 although 1 is free. When the largest is
// 4294967295 there is no number above it, and the smallest unused id from 1 upwards is taken: 1
// for {3, max} and 4 for {1, 2, 3, max}.
TEST(Layer, NextPhotoshopLayerIdAfterTheLargestOrTheFirstGap)
{
    struct Case {
        std::vector<std::uint32_t> ids;
        std::uint32_t expected;
    };
    std::vector<Case> const cases = {
        {{}, 1},
        {{5, 9}, 10},
        {{3, 4294967295u}, 1},
        {{1, 2, 3, 4294967295u}, 4},
    };
    for (Case const& c : cases) {
        std::vector<Layer> tree;
        Layer group(100, "Group", LayerKind::group);
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            Layer layer = rgba_layer(i + 1);
            set_photoshop_layer_id(layer, c.ids[i]);
            // Every other layer sits inside the group: the whole tree counts.
            if (i % 2 == 0) {
                tree.push_back(layer);
            } else {
                group.add_child(layer);
            }
        }
        // The group has no id of its own, and in the first case it is the only layer in the tree.
        tree.push_back(group);
        EXPECT_EQ(next_photoshop_layer_id(tree), c.expected);
    }
}

// The point is two 8-byte doubles, high byte first. Any other length reads as (0, 0), so the
// 8-byte block here is not taken as a lone x value.
TEST(Layer, EffectsReferencePointReadsOnlySixteenBytesAndWritingWidens)
{
    Layer layer = rgba_layer(1);
    layer.unknown_psd_blocks().push_back(block("fxrp", std::vector<std::uint8_t>(8, 0x40)));
    EXPECT_EQ(layer_effects_reference_point(layer), (std::pair<double, double>{0.0, 0.0}));
    set_layer_effects_reference_point(layer, 1.5, -2.0);
    // The short block is replaced in place by a 16-byte one. A second block beside it would leave
    // two points in the layer.
    ASSERT_EQ(layer.unknown_psd_blocks().size(), 1u);
    // 1.5 is 0x3FF8000000000000 and -2.0 is 0xC000000000000000 in IEEE 754.
    std::vector<std::uint8_t> const expected = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::as_const(layer).unknown_psd_blocks()[0].data, expected);
    EXPECT_EQ(layer_effects_reference_point(layer), (std::pair<double, double>{1.5, -2.0}));

    Layer fresh = rgba_layer(2);
    set_layer_effects_reference_point(fresh, 3.0, 4.0);
    EXPECT_EQ(layer_effects_reference_point(fresh), (std::pair<double, double>{3.0, 4.0}));
    EXPECT_EQ(std::as_const(fresh).unknown_psd_blocks()[0].source_index, -1);
}

// Settings can be changed freely only when the stored ranges were understood. Otherwise the call
// returns false and keeps the raw bytes, unless the caller forces it and gives them up.
TEST(Layer, BlendIfIsRefusedOnUnsupportedPayloadsUnlessForced)
{
    LayerBlendIf wanted;
    wanted.gray_source = BlendIfThresholds{10, 20, 200, 250};

    Layer layer = rgba_layer(1);
    std::vector<std::uint8_t> const unreadable = {1, 2, 3};
    layer.set_blend_if_payload(unreadable, true);
    EXPECT_EQ(layer.blend_if_payload_status(), BlendIfPayloadStatus::unsupported);
    // Taken after the payload is set, because a new payload renews the revision itself.
    std::uint64_t const before = layer.render_revision();
    EXPECT_FALSE(layer.set_blend_if(wanted, false));
    EXPECT_EQ(layer.raw_psd_blending_ranges(), unreadable);
    EXPECT_EQ(layer.render_revision(), before);

    EXPECT_TRUE(layer.set_blend_if(wanted, true));
    EXPECT_EQ(layer.blend_if(), wanted);
    // Forcing writes the ranges anew from the settings, so they can now be decoded.
    EXPECT_EQ(layer.blend_if_payload_status(), BlendIfPayloadStatus::decoded);
    EXPECT_NE(layer.render_revision(), before);

    // A decoded non-identity payload from a file of another colour mode.
    Layer foreign = rgba_layer(2);
    // These are the well-formed ranges just written, but the second argument marks them as not
    // fitting RGB, which alone makes them unsupported.
    foreign.set_blend_if_payload(layer.raw_psd_blending_ranges(), false);
    EXPECT_EQ(foreign.blend_if_payload_status(), BlendIfPayloadStatus::unsupported);
    // Even default settings are refused here, since storing them would also replace the foreign
    // ranges.
    EXPECT_FALSE(foreign.set_blend_if(LayerBlendIf{}, false));
    EXPECT_TRUE(foreign.set_blend_if(wanted, true));
    // Forcing also marks the ranges as RGB compatible, matching the settings that replaced them.
    EXPECT_TRUE(foreign.blend_if_rgb_compatible());

    // Setting the same settings again changes nothing.
    std::uint64_t const settled = layer.render_revision();
    // No force is needed any more, because the payload is decoded. The call reports success
    // although it has nothing to change.
    EXPECT_TRUE(layer.set_blend_if(wanted, false));
    EXPECT_EQ(layer.render_revision(), settled);
}

} // namespace
} // namespace velmor
