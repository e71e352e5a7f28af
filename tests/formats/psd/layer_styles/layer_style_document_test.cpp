/*
 * Opens a fixture with a stroke effect, saves it and opens the saved bytes again, first untouched
 * and then with the layer's style edited. The layer is found again by name, since a pointer into
 * one document is no use in the other, and its kept effects blocks show whether the save copied or
 * replaced them. The untouched round trip has to come first, because the edit changes the same
 * document in place.
 */
#include "formats/psd/document_io.h"

#include "tests/formats/psd/support/fixture_blocks.h"
#include "tests/formats/psd/support/style_differences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace velmor;
using namespace velmor::psd;

namespace {

// Searches a layer before its children and returns the first match, so of two layers with one name
// the later is never found. The pointer holds only while the layer lists are not resized.
Layer* find_layer(std::vector<Layer>& layers, std::string const& name)
{
    for (Layer& layer : layers) {
        if (layer.name() == name) {
            return &layer;
        }
        if (Layer* child = find_layer(layer.children(), name)) {
            return child;
        }
    }
    return nullptr;
}

// The key vmFX is not among the four, so the comparisons below do not cover that block.
std::vector<UnknownPsdBlock> effects_blocks(Layer const& layer)
{
    std::vector<UnknownPsdBlock> blocks;
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == "lfx2" || block.key == "lrFX" || block.key == "lmfx" || block.key == "lfxs") {
            blocks.push_back(block);
        }
    }
    return blocks;
}

std::vector<std::string> effects_keys(Layer const& layer)
{
    std::vector<std::string> keys;
    for (UnknownPsdBlock const& block : effects_blocks(layer)) {
        keys.push_back(block.key);
    }
    return keys;
}

} // namespace

TEST(LayerStyleDocument, EffectsOpenSaveUnchangedAndAnEditTakesEffectOnReopening)
{
    std::filesystem::path const path = test::psd_fixture_dir() / "effects" / "stroke-composite.psd";
    Document document = DocumentIo::read_file(path, ReadOptions{});
    Layer* styled = nullptr;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(std::vector<Layer>&)> visit = [&](std::vector<Layer>& layers) {
        for (Layer& layer : layers) {
            if (!styled && !layer.layer_style().strokes.empty()) {
                styled = &layer;
            }
            visit(layer.children());
        }
    };
    visit(document.layers());
    ASSERT_NE(styled, nullptr);
    std::string const name = styled->name();
    std::vector<std::string> const kept_keys = effects_keys(*styled);
    // Without a legacy block at the start, its absence after the edit would prove nothing.
    ASSERT_NE(std::find(kept_keys.begin(), kept_keys.end(), "lrFX"), kept_keys.end());

    // Without edits the effects blocks go back byte for byte.
    Document unchanged = DocumentIo::read(DocumentIo::write_layered_rgb8(document, WriteOptions{}), ReadOptions{});
    Layer* same = find_layer(unchanged.layers(), name);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(effects_blocks(*same) == effects_blocks(*styled));

    // An edit: a wider stroke, a switched-off drop shadow added. The kept
    // legacy copy must not bring the old style back.
    LayerStyle edited = styled->layer_style();
    edited.strokes[0].size += 3;
    DropShadowEffect off;
    off.enabled = false;
    // Replaces all drop shadows by one that is off, which must still be listed after reopening.
    edited.drop_shadows = {off};
    styled->layer_style() = edited;
    Document reopened = DocumentIo::read(DocumentIo::write_layered_rgb8(document, WriteOptions{}), ReadOptions{});
    Layer* again = find_layer(reopened.layers(), name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(test::style_differences(again->layer_style(), edited), "");
    EXPECT_EQ(effects_keys(*again), (std::vector<std::string>{"lfx2"}));
}
