/*
 * Compares two documents property by property, so that a failed round trip shows what differs
 * instead of a single yes or no. The document comparison covers the global settings, blocks and
 * channels, then hands each top-level layer to a comparison that calls itself for the children.
 * The first argument is the earlier document and the second the one read back from it: two channel
 * checks apply only when the first has a value, so swapping the arguments can change the result.
 */
#pragma once

// Field-by-field comparison of two documents, for round-trip tests.

#include <gtest/gtest.h>

#include "core/model/document.h"
#include "core/model/layer_locks.h"

namespace velmor::psd {

// Blocks the writer regenerates from the model rather than copying.
inline bool regenerated_block(const std::string& key)
{
    // A key missing from this list is compared byte for byte, so a block that the writer builds
    // itself belongs here, or a harmless change in its bytes would fail the round trip.
    return key == "luni" || key == "lspf" || key == "lmgm" || key == "iOpa" || key == "lsct" || key == "lsdk" ||
           key == "levl" || key == "curv" || key == "hue2" || key == "blnc" || key == "vmAD";
}

// Keeps the remaining blocks in their original order, which matters because the two lists are
// compared element by element.
inline std::vector<UnknownPsdBlock> kept_blocks(const Layer& layer)
{
    std::vector<UnknownPsdBlock> blocks;
    for (const UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
        if (!regenerated_block(block.key)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

inline void expect_same_layer(const Layer& a, const Layer& b, const std::string& path)
{
    // Grows with the depth, so a failure inside a group is reported as "/Group/Child".
    const std::string where = path + "/" + a.name();
    EXPECT_EQ(a.name(), b.name()) << where;
    EXPECT_EQ(a.kind(), b.kind()) << where;
    EXPECT_EQ(a.bounds(), b.bounds()) << where;
    EXPECT_EQ(a.blend_mode(), b.blend_mode()) << where;
    EXPECT_EQ(a.opacity(), b.opacity()) << where;
    EXPECT_EQ(a.fill_opacity(), b.fill_opacity()) << where;
    EXPECT_EQ(a.visible(), b.visible()) << where;
    EXPECT_EQ(a.clipped(), b.clipped()) << where;
    EXPECT_EQ(layer_lock_flags(a), layer_lock_flags(b)) << where;
    // The whole map is compared, so an entry that saving loses or adds fails here, including the
    // kept record details that have no field of their own.
    EXPECT_EQ(a.metadata(), b.metadata()) << where;
    EXPECT_EQ(a.raw_psd_blending_ranges(), b.raw_psd_blending_ranges()) << where;
    EXPECT_EQ(a.raw_psd_group_boundary_blending_ranges(), b.raw_psd_group_boundary_blending_ranges()) << where;
    EXPECT_EQ(a.mask().has_value(), b.mask().has_value()) << where;
    // A mask on one side only has already failed above; the guard keeps an empty optional from
    // being dereferenced.
    if (a.mask() && b.mask()) {
        EXPECT_EQ(a.mask()->bounds, b.mask()->bounds) << where;
        EXPECT_EQ(a.mask()->default_color, b.mask()->default_color) << where;
        EXPECT_EQ(a.mask()->disabled, b.mask()->disabled) << where;
        // std::ranges::equal also returns false for different lengths, so no size check is needed
        // first.
        EXPECT_TRUE(std::ranges::equal(a.mask()->pixels.data(), b.mask()->pixels.data())) << where;
    }
    EXPECT_EQ(kept_blocks(a), kept_blocks(b)) << where;
    EXPECT_EQ(a.pixels().format(), b.pixels().format()) << where;
    EXPECT_TRUE(std::ranges::equal(a.pixels().data(), b.pixels().data())) << where;
    // Stops before the second layer's children are indexed past their end. ASSERT_EQ returns from
    // this call only, so the caller still goes on to the next layer.
    ASSERT_EQ(a.children().size(), b.children().size()) << where;
    for (std::size_t i = 0; i < a.children().size(); ++i) {
        expect_same_layer(a.children()[i], b.children()[i], where);
    }
}

inline void expect_same_document(const Document& a, const Document& b)
{
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_EQ(a.guides(), b.guides());
    EXPECT_EQ(a.grid_settings().horizontal_cycle, b.grid_settings().horizontal_cycle);
    EXPECT_EQ(a.grid_settings().vertical_cycle, b.grid_settings().vertical_cycle);
    EXPECT_EQ(a.print_settings().horizontal_resolution, b.print_settings().horizontal_resolution);
    EXPECT_EQ(a.print_settings().vertical_resolution, b.print_settings().vertical_resolution);
    EXPECT_EQ(a.color_state().icc_profile, b.color_state().icc_profile);
    EXPECT_EQ(a.metadata().raw_global_layer_mask_info, b.metadata().raw_global_layer_mask_info);
    // The loop indexes both lists by the first one's size, so the counts must match before it
    // starts.
    ASSERT_EQ(a.metadata().global_psd_blocks.size(), b.metadata().global_psd_blocks.size());
    for (std::size_t i = 0; i < a.metadata().global_psd_blocks.size(); ++i) {
        const UnknownPsdBlock& x = a.metadata().global_psd_blocks[i];
        const UnknownPsdBlock& y = b.metadata().global_psd_blocks[i];
        EXPECT_EQ(x.key, y.key);
        EXPECT_EQ(x.data, y.data) << x.key;
        EXPECT_EQ(x.long_length, y.long_length) << x.key;
    }
    ASSERT_EQ(a.channels().size(), b.channels().size());
    for (std::size_t i = 0; i < a.channels().size(); ++i) {
        EXPECT_EQ(a.channels()[i].name(), b.channels()[i].name());
        EXPECT_EQ(a.channels()[i].kind(), b.channels()[i].kind());
        // A channel without an identifier or kept display bytes is given them on saving.
        if (a.channels()[i].photoshop_identifier()) {
            EXPECT_EQ(a.channels()[i].photoshop_identifier(), b.channels()[i].photoshop_identifier());
        }
        if (!a.channels()[i].raw_photoshop_display_info().empty()) {
            EXPECT_EQ(a.channels()[i].raw_photoshop_display_info(), b.channels()[i].raw_photoshop_display_info());
        }
        EXPECT_EQ(a.channels()[i].display_info(), b.channels()[i].display_info());
        EXPECT_TRUE(std::ranges::equal(a.channels()[i].pixels().data(), b.channels()[i].pixels().data()));
    }
    // Layers are paired by index, not by name, so a changed order fails too.
    ASSERT_EQ(a.layers().size(), b.layers().size());
    for (std::size_t i = 0; i < a.layers().size(); ++i) {
        expect_same_layer(a.layers()[i], b.layers()[i], "");
    }
}

} // namespace velmor::psd
