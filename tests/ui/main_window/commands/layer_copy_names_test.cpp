#include "ui/main_window/commands/layer_copy_names.h"

#include <gtest/gtest.h>

namespace {

using velmor::ui::unique_layer_copy_name;

TEST(UniqueLayerCopyName, NumbersOnFromTheBaseName)
{
    struct Case {
        std::string name;
        std::set<std::string> used;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"Sky", {}, "Sky copy"},
        {"Sky", {"Sky copy"}, "Sky copy 2"},
        {"Sky", {"Sky copy", "Sky copy 2"}, "Sky copy 3"},
        {"Sky Copy 7", {}, "Sky copy"},
        {"Sky copy 2", {"Sky copy", "Sky copy 2"}, "Sky copy 3"},
        {"Sky COPY", {"Sky copy"}, "Sky copy 2"},
        {"Sky copy", {"sky copy"}, "Sky copy"}, // the set is compared exactly
        {" copy", {}, " copy copy"},             // too short to be a suffix
        {"copy 3", {}, "copy 3 copy"},           // no space before its copy
        {"Sky copy 2x", {}, "Sky copy 2x copy"}, // not only digits
        {"Sky copy ", {}, "Sky copy  copy"},     // no digits at all
    };
    for (Case const& c : cases) {
        EXPECT_EQ(unique_layer_copy_name(c.name, c.used), c.expected) << c.name;
    }
}

TEST(UniqueLayerCopyName, LeavesBytesBeyondAsciiAlone)
{
    // "Ä" and "Ö" are two-byte sequences; folding their bytes as C would is
    // undefined, and a suffix of theirs must never be mistaken for " copy".
    std::string const umlaut = "\xC3\x84pfel COPY 3";
    EXPECT_EQ(unique_layer_copy_name(umlaut, {}), "\xC3\x84pfel copy");
    std::string const cyrillic = "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9"; // "Слой"
    EXPECT_EQ(unique_layer_copy_name(cyrillic, {cyrillic + " copy"}), cyrillic + " copy 2");
    std::string const high_bytes = "Sky \xC3\x87OPY";
    EXPECT_EQ(unique_layer_copy_name(high_bytes, {}), high_bytes + " copy");
}

TEST(CollectLayerNames, TakesEveryDepth)
{
    velmor::Layer group(1, "Folder", velmor::LayerKind::group);
    velmor::Layer inner(2, "Inner", velmor::LayerKind::group);
    inner.add_child(velmor::Layer(3, "Deep", velmor::LayerKind::pixel));
    group.add_child(inner);
    std::vector<velmor::Layer> const layers = {group, velmor::Layer(4, "Top", velmor::LayerKind::pixel)};
    std::set<std::string> names;
    velmor::ui::collect_layer_names(layers, names);
    EXPECT_EQ(names, (std::set<std::string>{"Folder", "Inner", "Deep", "Top"}));
}

} // namespace
