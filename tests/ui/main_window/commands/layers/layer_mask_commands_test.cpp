#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "ui/main_window/commands/layers/layer_mask_value.h"

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerMaskCommands : public LayerCommandWindow {
protected:
    // A 40 x 30 document: white "Background" (1) under "Paint" (2), opaque red
    // over (10, 10, 20, 10).
    void SetUp() override
    {
        open(40, 30, {pixel_layer(1, "Background", Rect{0, 0, 40, 30}, 255, 255, 255),
                         pixel_layer(2, "Paint", Rect{10, 10, 20, 10}, 255, 0, 0)});
    }
    static LayerMask gray_mask(Rect bounds, std::uint8_t value, std::uint8_t default_color)
    {
        LayerMask mask;
        mask.bounds = bounds;
        mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
        std::fill(mask.pixels.data().begin(), mask.pixels.data().end(), value);
        mask.default_color = default_color;
        return mask;
    }
};

TEST_F(LayerMaskCommands, AddWithoutSelectionMakesAWhiteDocumentMaskAndTargetsIt)
{
    open(400, 300, {pixel_layer(1, "Layer", Rect{0, 0, 400, 300}, 0, 0, 255)});
    window->add_layer_mask();
    std::optional<LayerMask> const& mask = layer(1).mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->bounds, (Rect{0, 0, 400, 300}));
    EXPECT_EQ(mask->default_color, 255);
    EXPECT_TRUE(std::all_of(mask->pixels.data().begin(), mask->pixels.data().end(), [](auto v) { return v == 255; }));
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerMask);
    EXPECT_EQ(status(), "Added layer mask. Paint with black to hide and white to reveal.");
    EXPECT_EQ(last_undo_label(), "Add layer mask");

    // A second plain add is refused; one from a selection replaces the mask.
    std::size_t const steps = undo_steps();
    window->add_layer_mask();
    EXPECT_EQ(status(), "Layer already has a mask");
    EXPECT_EQ(undo_steps(), steps);
    canvas()->set_selection_from_region(QRegion(QRect(350, 250, 100, 100)));
    window->add_layer_mask();
    EXPECT_EQ(status(), "Added layer mask from selection");
    EXPECT_EQ(layer(1).mask()->bounds, (Rect{350, 250, 50, 50})) << "clipped to the document";
    EXPECT_EQ(layer(1).mask()->default_color, 0);
    EXPECT_EQ(ui::layer_mask_value_at(layer(1), 10, 10), 0);
    EXPECT_EQ(ui::layer_mask_value_at(layer(1), 360, 260), 255);
}

TEST_F(LayerMaskCommands, RefusalsChangeNothing)
{
    Layer folder(3, "Folder", LayerKind::group);
    document().add_layer(std::move(folder));
    document().set_active_layer(3);
    window->add_layer_mask();
    EXPECT_EQ(status(), "Select a pixel or adjustment layer before adding a mask");

    document().set_active_layer(2);
    for (auto command : {&ui::MainWindow::delete_active_layer_mask, &ui::MainWindow::invert_active_layer_mask,
             &ui::MainWindow::apply_active_layer_mask}) {
        (window->*command)();
        EXPECT_EQ(status(), "Active layer has no mask");
    }
    set_layer_locks_image_pixels(layer(2), true);
    window->add_layer_mask();
    EXPECT_EQ(status(), "Layer pixels are locked.");
    EXPECT_FALSE(layer(2).mask());
    EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(LayerMaskCommands, ApplyMultipliesAlphaByTheMask)
{
    // Columns of mask values 128, 255, 1, 0 over opaque red.
    open(4, 1, {pixel_layer(1, "Layer", Rect{0, 0, 4, 1}, 255, 0, 0)});
    LayerMask mask = gray_mask(Rect{0, 0, 4, 1}, 0, 0);
    std::uint8_t const values[] = {128, 255, 1, 0};
    std::copy(std::begin(values), std::end(values), mask.pixels.data().begin());
    layer(1).set_mask(mask);
    set_layer_mask_linked(layer(1), false);
    window->apply_active_layer_mask();
    EXPECT_EQ(status(), "Applied layer mask");
    EXPECT_FALSE(layer(1).mask());
    EXPECT_FALSE(layer(1).metadata().contains(layer_mask_linked_key));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(layer(1).pixels().pixel(x, 0)[3], values[x]) << "column " << x;
    }
}

TEST_F(LayerMaskCommands, ApplyOnRgbLayerGainsAlphaAndDefaultOutsideTheMask)
{
    Layer rgb(1, "RGB", PixelBuffer(4, 2, PixelFormat::rgb8()));
    std::fill(rgb.pixels().data().begin(), rgb.pixels().data().end(), std::uint8_t{90});
    open(4, 2, {std::move(rgb)});
    layer(1).set_mask(gray_mask(Rect{0, 0, 2, 2}, 200, 30));
    window->apply_active_layer_mask();
    PixelBuffer const& pixels = layer(1).pixels();
    ASSERT_EQ(pixels.format(), PixelFormat::rgba8());
    EXPECT_EQ(pixels.pixel(0, 0)[0], 90);
    EXPECT_EQ(pixels.pixel(1, 1)[3], 200);
    EXPECT_EQ(pixels.pixel(3, 0)[3], 30);
}

TEST_F(LayerMaskCommands, DisabledMaskAppliesAsRemovalAndInvertTwiceRestores)
{
    layer(2).set_mask(gray_mask(Rect{12, 12, 4, 4}, 77, 10));
    LayerMask const before = *layer(2).mask();
    window->invert_active_layer_mask();
    EXPECT_EQ(layer(2).mask()->default_color, 245);
    EXPECT_EQ(layer(2).mask()->pixels.pixel(0, 0)[0], 178);
    window->invert_active_layer_mask();
    EXPECT_EQ(layer(2).mask()->default_color, before.default_color);
    EXPECT_TRUE(std::ranges::equal(layer(2).mask()->pixels.data(), before.pixels.data()));

    window->set_active_layer_mask_disabled(true);
    EXPECT_EQ(status(), "Layer mask disabled");
    EXPECT_EQ(ui::layer_mask_value_at(layer(2), 0, 0), 255);
    std::size_t const steps = undo_steps();
    window->set_active_layer_mask_disabled(true);
    EXPECT_EQ(undo_steps(), steps) << "the same value again is no step";
    window->apply_active_layer_mask();
    EXPECT_FALSE(layer(2).mask());
    EXPECT_EQ(layer(2).pixels().pixel(0, 0)[3], 255);
}

TEST_F(LayerMaskCommands, DeleteLinkAndViewKeepTheCanvasInStep)
{
    window->add_layer_mask();
    window->set_active_layer_mask_linked(false);
    EXPECT_EQ(status(), "Layer and mask unlinked");
    EXPECT_FALSE(layer_mask_linked(layer(2)));

    window->set_layer_mask_view_shown(true);
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::ChannelOnly);
    window->set_layer_mask_view_shown(false);
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::Off);
    EXPECT_EQ(status(), "Editing layer mask");
    window->set_mask_overlay_shown(true);
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::Overlay);

    window->delete_active_layer_mask();
    EXPECT_EQ(status(), "Deleted layer mask");
    EXPECT_FALSE(layer(2).mask());
    EXPECT_FALSE(layer(2).metadata().contains(layer_mask_linked_key));
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels);

    window->undo();
    EXPECT_TRUE(layer(2).mask()) << "one step brings the mask back";
}

} // namespace
