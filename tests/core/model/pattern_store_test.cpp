/*
 * Checks the store of pattern resources, the collection of the patterns that layer styles refer
 * to, and the making of new pattern ids. Builders create patterns whose width and fill tell apart
 * two with the same id, and styles that name chosen ids. The collection tests go from a single
 * style, which yields ids, to a layer tree, where those ids are looked up in a store to yield
 * resources. Throughout, the first entry for an id wins and the order of discovery is kept.
 */
#include "core/model/pattern_store.h"

#include "core/model/layer.h"
#include "core/model/layer_style.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace {

PatternResource pattern(std::string id, int width = 2, std::uint8_t fill = 0)
{
    PatternResource resource;
    resource.id = std::move(id);
    // Reads resource.id and not the parameter, which has already been moved from.
    resource.name = "P " + resource.id;
    resource.pixels = PixelBuffer(width, 1, PixelFormat::rgba8());
    resource.pixels.clear(fill);
    return resource;
}

// Bevels name their pattern through the texture field, overlays through their own id field. Other
// settings keep their defaults.
LayerStyle style_naming(std::vector<std::string> const& overlays, std::vector<std::string> const& bevels)
{
    LayerStyle style;
    for (auto const& id : overlays) {
        PatternOverlayEffect overlay;
        overlay.pattern_id = id;
        style.pattern_overlays.push_back(overlay);
    }
    for (auto const& id : bevels) {
        BevelEffect bevel;
        bevel.texture_pattern_id = id;
        style.bevels.push_back(bevel);
    }
    return style;
}

// Layers that later receive children are built from a pixel buffer in the same way.
Layer layer_with_style(unsigned long long id, LayerStyle style)
{
    Layer layer(id, std::to_string(id), PixelBuffer(1, 1, PixelFormat::rgba8()));
    layer.layer_style() = std::move(style);
    return layer;
}

std::vector<std::string> ids_of(std::vector<PatternResource> const& resources)
{
    std::vector<std::string> ids;
    for (auto const& resource : resources)
        ids.push_back(resource.id);
    return ids;
}

TEST(PatternStore, AdoptKeepsTheFirstOfEachIdAndRefusesEmptyIds)
{
    PatternStore store;
    EXPECT_TRUE(store.empty());
    // Kept in a variable so that its pixel bytes can be compared with the stored copy later on.
    PatternResource const first = pattern("a", 2, 10);
    store.adopt(first);
    store.adopt(pattern("a", 5, 99)); // different pixels: the stored ones win
    store.adopt(pattern(""));
    store.adopt(pattern("A"));        // ids are case-sensitive
    store.adopt(pattern("b"));
    EXPECT_EQ(ids_of(store.patterns), (std::vector<std::string>{"a", "A", "b"}));

    PatternResource const* found = store.find("a");
    ASSERT_NE(found, nullptr);
    // Width 2 and fill 10 belong to the first "a"; the refused one had width 5 and fill 99.
    EXPECT_EQ(found->pixels.width(), 2);
    EXPECT_EQ(found->pixels.pixel(0, 0)[0], 10);
    EXPECT_TRUE(found->pixels.shares_bytes_with(first.pixels)); // copies share bytes
    EXPECT_EQ(store.find(""), nullptr);
    // Lookup is exact, so a trailing space makes a different id.
    EXPECT_EQ(store.find("a "), nullptr);
    EXPECT_EQ(store.find("c"), nullptr);
    EXPECT_EQ(PatternResource{}.origin, 1u);
}

TEST(PatternStore, ReferencedIdsOfAStyle)
{
    struct Case {
        char const* what;
        std::vector<std::string> overlays, bevels, already, expected;
    };
    // Ids are appended in the order met, overlays first, and an id already in the list is skipped
    // wherever it came from. In the last case the list starts as k, o; the overlay o and the bevel
    // k add nothing, and only n is new.
    Case const cases[] = {
        {"overlays before bevels", {"o1", "o2"}, {"b1"}, {}, {"o1", "o2", "b1"}},
        {"one id named thrice", {"x", "x"}, {"x"}, {}, {"x"}},
        {"empty ids skipped", {"", "o"}, {""}, {}, {"o"}},
        {"entries already listed stay", {"o", "n"}, {"k"}, {"k", "o"}, {"k", "o", "n"}},
    };
    for (auto const& c : cases) {
        std::vector<std::string> ids = c.already;
        collect_referenced_pattern_ids(style_naming(c.overlays, c.bevels), ids);
        EXPECT_EQ(ids, c.expected) << c.what;
    }

    // Switched-off effects and untextured bevels keep their pattern too.
    LayerStyle style = style_naming({"o"}, {"b"});
    style.pattern_overlays[0].enabled = false;
    style.bevels[0].enabled = false;
    style.bevels[0].use_texture = false;
    std::vector<std::string> ids;
    collect_referenced_pattern_ids(style, ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"o", "b"}));
}

TEST(PatternStore, ReferencedResourcesOfALayerTree)
{
    PatternStore store;
    for (char const* id : {"a", "b", "c", "d"})
        store.adopt(pattern(id));

    // group (names c, missing) > [child1 (names a, c), child2 > [grandchild (names d, b)]]
    Layer group = layer_with_style(1, style_naming({"c"}, {"missing"}));
    group.add_child(layer_with_style(2, style_naming({"a"}, {"c"})));
    Layer child2 = layer_with_style(3, style_naming({}, {}));
    child2.add_child(layer_with_style(4, style_naming({"d"}, {"b"})));
    group.add_child(child2);

    std::vector<PatternResource> out;
    collect_referenced_pattern_resources(group, store, out);
    // A layer's own patterns come before those of its children, and each child is finished before
    // the next. The group gives c, child1 adds a but not c again, and the grandchild adds d and b.
    // The id "missing" is not in the store and is left out without stopping the walk.
    EXPECT_EQ(ids_of(out), (std::vector<std::string>{"c", "a", "d", "b"}));
    EXPECT_TRUE(out[0].pixels.shares_bytes_with(store.find("c")->pixels));

    // An incoming list is only added to, never given a second copy of an id.
    std::vector<PatternResource> seeded{pattern("d", 7)};
    collect_referenced_pattern_resources(group, store, seeded);
    EXPECT_EQ(ids_of(seeded), (std::vector<std::string>{"d", "c", "a", "b"}));
    EXPECT_EQ(seeded[0].pixels.width(), 7);

    // With an empty store no id can be resolved, and no placeholder entries are made.
    std::vector<PatternResource> none;
    collect_referenced_pattern_resources(group, PatternStore{}, none);
    EXPECT_TRUE(none.empty());
}

TEST(PatternStore, GeneratedIdsLookLikeUuids)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string const id = generate_pattern_uuid();
        // Checked first, as the dash positions below only make sense for the full length.
        ASSERT_EQ(id.size(), 36u) << id;
        for (std::size_t k = 0; k < id.size(); ++k) {
            // The dashes split the 36 characters into groups of 8, 4, 4, 4 and 12. All other
            // positions must be lowercase hex digits.
            bool const dash = k == 8 || k == 13 || k == 18 || k == 23;
            if (dash)
                EXPECT_EQ(id[k], '-') << id;
            else
                EXPECT_NE(std::string("0123456789abcdef").find(id[k]), std::string::npos) << id;
        }
        seen.insert(id);
    }
    // A set drops duplicates, so a repeated id would leave fewer than 200 entries.
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
} // namespace velmor
