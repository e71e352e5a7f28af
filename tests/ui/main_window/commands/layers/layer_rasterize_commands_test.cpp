#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerRasterizeCommands : public LayerCommandWindow {};

TEST_F(LayerRasterizeCommands, TextLayersLoseTheirTextDataAndThePrefix)
{
    struct Case {
        std::string name;
        std::string expected;
    };
    for (Case const& c : {Case{"Text: Title", "Title"}, Case{"  TEXT: Word ", "Word"}, Case{" Caption ", "Caption"},
             Case{"Text: ", "Text:"}}) {
        Layer text = text_layer(2, c.name, Rect{2, 2, 4, 4});
        text.metadata()["velmor.text.font"] = "Sans";
        text.metadata()["velmor.other"] = "kept";
        text.unknown_psd_blocks().push_back({"TySh", {1, 2}});
        text.unknown_psd_blocks().push_back({"luni", {3}});
        text.set_opacity(0.5f);
        open(10, 10, {pixel_layer(1, "Background", Rect{0, 0, 10, 10}, 255, 255, 255), std::move(text)});
        window->rasterize_active_layers();
        EXPECT_EQ(status(), "Rasterized layer") << c.name;
        Layer const& done = layer(2);
        EXPECT_EQ(done.name(), c.expected);
        EXPECT_FALSE(layer_is_text(done));
        EXPECT_FALSE(done.metadata().contains("velmor.text.font"));
        EXPECT_TRUE(done.metadata().contains("velmor.other"));
        ASSERT_EQ(done.unknown_psd_blocks().size(), 1u);
        EXPECT_EQ(done.unknown_psd_blocks().front().key, "luni");
        EXPECT_FLOAT_EQ(done.opacity(), 0.5f) << "the opacity still applies to the new pixels";
        EXPECT_EQ(done.pixels().pixel(0, 0)[3], 255) << "rendered at full opacity";
        EXPECT_EQ(last_undo_label(), "Rasterize layer");
    }
}

TEST_F(LayerRasterizeCommands, SmartObjectsKeepOnlyWhatIsInsideTheDocument)
{
    open(10, 10, {smart_object_layer(1, "Placed", Rect{-5, 5, 10, 10}), text_layer(2, "Text: B", Rect{0, 0, 2, 2})});
    canvas()->set_selected_layer_ids({2, 1});
    window->rasterize_active_layers();
    EXPECT_EQ(status(), "Rasterized layers");
    EXPECT_EQ(last_undo_label(), "Rasterize layers");
    EXPECT_FALSE(layer_is_smart_object(layer(1)));
    EXPECT_EQ(layer(1).bounds(), (Rect{0, 5, 5, 5}));
}

TEST_F(LayerRasterizeCommands, NothingToRasterizeIsReported)
{
    open(10, 10, {pixel_layer(1, "Plain", Rect{0, 0, 4, 4}, 255, 0, 0)});
    window->rasterize_active_layers();
    EXPECT_EQ(status(), "No rasterizable layers selected");
    window->rasterize_active_layer_styles();
    EXPECT_EQ(status(), "No layer styles to rasterize");

    Layer group(5, "Locked", LayerKind::group);
    group.add_child(text_layer(6, "Text: T", Rect{0, 0, 2, 2}));
    set_layer_locks_image_pixels(group, true);
    open(10, 10, {std::move(group)});
    document().set_active_layer(6);
    window->rasterize_active_layers();
    EXPECT_EQ(status(), "Layer pixels are locked.");
    EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(LayerRasterizeCommands, RasterizeLayerStyleBakesTheEffectsAndKeepsOpacityAndMask)
{
    Layer shadowed = pixel_layer(1, "Shadowed", Rect{10, 10, 10, 10}, 255, 0, 0);
    DropShadowEffect shadow;
    shadow.enabled = true;
    shadowed.layer_style().drop_shadows.push_back(shadow);
    shadowed.set_opacity(0.5f);
    shadowed.set_fill_opacity(0.8f);
    LayerMask mask;
    mask.bounds = Rect{0, 0, 1, 1};
    mask.pixels = PixelBuffer(1, 1, PixelFormat::gray8());
    shadowed.set_mask(mask);
    Rect const render = layer_render_bounds(shadowed);
    open(40, 40, {std::move(shadowed)});
    window->rasterize_active_layer_styles();
    EXPECT_EQ(status(), "Rasterized layer style");
    Layer const& done = layer(1);
    EXPECT_TRUE(done.layer_style().empty());
    EXPECT_FLOAT_EQ(done.fill_opacity(), 1.0f);
    EXPECT_FLOAT_EQ(done.opacity(), 0.5f);
    EXPECT_TRUE(done.mask());
    EXPECT_EQ(done.bounds(), intersect_rect(render, Rect{0, 0, 40, 40}));
}

} // namespace
