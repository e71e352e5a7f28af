// Folders and adjustment layers keep their kind and mode through the layer
// commands a person reaches by key and through the Layers panel, in a shown
// window.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/adjust/adjustment_layer.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerKindsByHand : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        LayerCommandWindow::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // A dialog closed by an earlier case may have left no window active.
    void SetUp() override
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static Layer darkening(unsigned long long id)
    {
        Layer adjustment(id, "Darken", LayerKind::adjustment);
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::hue_saturation;
        settings.hue_saturation.lightness_delta = -100;
        configure_adjustment_layer(adjustment, settings);
        return adjustment;
    }
    static Layer pass_through_folder(unsigned long long id)
    {
        Layer folder(id, "Folder", LayerKind::group);
        folder.set_blend_mode(BlendMode::pass_through);
        folder.add_child(pixel_layer(id + 1, "Inside", Rect{0, 0, 4, 4}, 0, 255, 0));
        return folder;
    }
    static QComboBox* panel_blend_combo() { return window->findChild<QComboBox*>("layerBlendModeCombo"); }
    static QAction* merge_down_action() { return window->findChild<QAction*>("layerMergeDownAction"); }
    static void activate(unsigned long long id)
    {
        document().set_active_layer(id);
        window->refresh_layer_list();
        window->refresh_layer_controls();
    }
};

// Merging into an adjustment layer would turn it into pixels and take its
// correction from every layer under it: refused, by key and by command.
// The adjustment merged onto the pixels below still bakes in.
TEST_F(LayerKindsByHand, MergeDownNeverLandsOnAnAdjustmentLayer)
{
    open(8, 8, {pixel_layer(1, "Red", Rect{0, 0, 8, 8}, 255, 0, 0), darkening(2),
                   pixel_layer(3, "Top", Rect{0, 0, 2, 2}, 0, 0, 255)});
    activate(3);
    EXPECT_FALSE(merge_down_action()->isEnabled());
    press(Qt::Key_E);
    EXPECT_EQ(document().layers().size(), 3u);
    EXPECT_EQ(layer(2).kind(), LayerKind::adjustment);
    EXPECT_EQ(undo_steps(), 0u);
    window->merge_down();
    EXPECT_EQ(status(), "An adjustment layer cannot take a merge: its correction of the layers below it would be lost.");

    // Two selected layers whose lowest drawing one is the adjustment.
    select_layers({2, 3});
    window->refresh_layer_controls();
    EXPECT_FALSE(merge_down_action()->isEnabled());
    window->merge_down();
    EXPECT_EQ(document().layers().size(), 3u);
    EXPECT_EQ(undo_steps(), 0u);

    window->layer_list()->clearSelection();
    activate(2);
    EXPECT_TRUE(merge_down_action()->isEnabled());
    press(Qt::Key_E);
    ASSERT_EQ(document().layers().size(), 2u);
    Layer const& baked = layer(1);
    EXPECT_EQ(baked.kind(), LayerKind::pixel);
    EXPECT_EQ(baked.pixels().pixel(4, 4)[0], 0) << "the red is darkened to black";
    EXPECT_EQ(baked.pixels().pixel(4, 4)[3], 255);
}

// A folder's mode is Pass Through in both combos, and OK in Layer Style
// without a change keeps it.
TEST_F(LayerKindsByHand, APassThroughFolderKeepsItsModeThroughBothCombos)
{
    Layer folder = pass_through_folder(2);
    folder.set_opacity(0.7f);
    folder.set_fill_opacity(0.4f);
    open(8, 8, {pixel_layer(1, "Background", Rect{0, 0, 8, 8}, 255, 255, 255), std::move(folder)});
    activate(2);
    EXPECT_EQ(panel_blend_combo()->currentData().toInt(), static_cast<int>(BlendMode::pass_through));
    EXPECT_EQ(panel_blend_combo()->currentText(), "Pass Through");

    int shown_mode = -1;
    auto const driver = when_dialog_shown("velmorLayerStyleDialog", [&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("layerStyleBlendModeCombo");
        ASSERT_NE(combo, nullptr);
        shown_mode = combo->currentData().toInt();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    window->findChild<QAction*>("layerBlendingOptionsAction")->trigger();
    EXPECT_EQ(shown_mode, static_cast<int>(BlendMode::pass_through));
    EXPECT_EQ(layer(2).blend_mode(), BlendMode::pass_through);
    EXPECT_FLOAT_EQ(layer(2).opacity(), 0.7f);
    EXPECT_FLOAT_EQ(layer(2).fill_opacity(), 0.4f);

    // A pixel layer's combo has no Pass Through to offer.
    activate(1);
    EXPECT_EQ(panel_blend_combo()->findData(static_cast<int>(BlendMode::pass_through)), -1);
    EXPECT_EQ(panel_blend_combo()->currentData().toInt(), static_cast<int>(BlendMode::normal));
    activate(2);
    EXPECT_EQ(panel_blend_combo()->currentData().toInt(), static_cast<int>(BlendMode::pass_through));
}

// A folder has no fill of its own: the Fill controls stay off after an undo.
TEST_F(LayerKindsByHand, FillStaysOffForAFolderAfterUndo)
{
    open(8, 8, {pixel_layer(1, "Background", Rect{0, 0, 8, 8}, 255, 255, 255), pass_through_folder(2)});
    activate(2);
    auto* slider = window->findChild<QSlider*>("layerFillOpacitySlider");
    auto* spin = window->findChild<QSpinBox*>("layerFillOpacitySpin");
    ASSERT_TRUE(slider != nullptr && spin != nullptr);
    EXPECT_FALSE(slider->isEnabled());
    window->push_undo_snapshot("Step");
    layer(2).set_opacity(0.5f);
    press(Qt::Key_Z);
    EXPECT_FLOAT_EQ(layer(2).opacity(), 1.0f) << "the undo ran";
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(spin->isEnabled());
}

} // namespace
