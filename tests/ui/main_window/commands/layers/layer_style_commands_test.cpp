/*
 * Runs the layer style commands of a real window: editing with live previews, copying, pasting and
 * deleting styles, and opening the preset libraries. Most tests replace the dialog with a runner,
 * a function that gets the preview callback and returns settings for OK or an empty optional for
 * Cancel. With an empty runner the real dialog opens and a driver answers it. The tests then
 * compare the layer, the undo steps and the status text with what they were before. The runner
 * outlives a single test, so the fixtures clear it afterwards.
 */
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "tests/support/user_input.h"
#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerStyleCommands : public LayerCommandWindow {
protected:
    // Layer 2 carries an undecodable Blend If payload and a pattern of the
    // document's own.
    void SetUp() override
    {
        Layer styled = pixel_layer(2, "Styled", Rect{2, 2, 6, 6}, 255, 0, 0);
        styled.set_blend_if_payload({1, 2, 3, 4, 5}, false);
        open(12, 12, {pixel_layer(1, "Background", Rect{0, 0, 12, 12}, 255, 255, 255), std::move(styled),
                         pixel_layer(3, "Other", Rect{0, 0, 2, 2}, 0, 0, 255)});
        // The edit and copy commands work on the active layer, so the styled one has to be active
        // before a test starts.
        document().set_active_layer(2);
        document().metadata().patterns.adopt({"p-own", "Own", PixelBuffer(2, 2, PixelFormat::rgba8()), 1});
    }
    // An empty runner brings back the real dialog; a runner left in place would answer for the
    // next test.
    void TearDown() override { ui::set_layer_style_dialog_runner({}); }

    // Settings as a dialog would return them, with opacities in whole percent: 70 becomes 0.7 on
    // the layer. The overlay names a pattern that the document does not have, so previews also
    // meet an id that cannot be found there.
    static ui::LayerStyleSettings shadowed(int opacity)
    {
        ui::LayerStyleSettings settings;
        settings.opacity = opacity;
        settings.fill_opacity = 40;
        settings.layer_style.drop_shadows.push_back(DropShadowEffect{});
        PatternOverlayEffect overlay;
        overlay.pattern_id = "p-missing";
        settings.layer_style.pattern_overlays.push_back(overlay);
        settings.blend_if = layer(2).blend_if(); // untouched
        return settings;
    }
};

TEST_F(LayerStyleCommands, CancelAfterPreviewsRestoresEverythingWithoutAStep)
{
    // A copy and not a reference, since the previews change the layer in the document while the
    // dialog runs.
    Layer const before = layer(2);
    auto const patterns_before = document().metadata().patterns.patterns;
    QString const history_before = last_undo_label();
    ui::set_layer_style_dialog_runner([](Layer const&, ui::LayerStylePreview const& preview, auto const&) {
        preview(shadowed(30));
        // The second preview replaces the first, and Cancel must go back past both to the state
        // before the dialog.
        preview(shadowed(70));
        EXPECT_FLOAT_EQ(layer(2).opacity(), 0.7f) << "the preview is live";
        // The empty optional stands for Cancel.
        return std::optional<ui::LayerStyleSettings>();
    });
    window->edit_active_layer_style();
    Layer const& after = layer(2);
    EXPECT_FLOAT_EQ(after.opacity(), before.opacity());
    EXPECT_FLOAT_EQ(after.fill_opacity(), before.fill_opacity());
    EXPECT_EQ(after.layer_style(), before.layer_style());
    EXPECT_EQ(after.raw_psd_blending_ranges(), before.raw_psd_blending_ranges());
    EXPECT_EQ(after.blend_if_rgb_compatible(), before.blend_if_rgb_compatible());
    // The previews referred to a missing pattern; cancelling must leave no extra entry in the
    // document's patterns.
    EXPECT_EQ(document().metadata().patterns.patterns.size(), patterns_before.size());
    EXPECT_EQ(undo_steps(), 0u);
    EXPECT_EQ(last_undo_label(), history_before);
    // Other edits are locked out while the dialog previews; a lock left behind would block the
    // window after it closes.
    EXPECT_FALSE(window->preview_dialog_edit_locked());
}

TEST_F(LayerStyleCommands, AnExceptionInsideTheDialogStillRestoresAndUnlocks)
{
    ui::set_layer_style_dialog_runner([](Layer const&, ui::LayerStylePreview const& preview, auto const&)
                                          -> std::optional<ui::LayerStyleSettings> {
        preview(shadowed(10));
        // Thrown after a preview has already changed the layer, so the restore has to happen while
        // the exception unwinds.
        throw std::runtime_error("dialog failed");
    });
    // The command does not swallow the exception: it restores, unlocks and lets the caller see it.
    EXPECT_THROW(window->edit_active_layer_style(), std::runtime_error);
    EXPECT_FLOAT_EQ(layer(2).opacity(), 1.0f);
    EXPECT_TRUE(layer(2).layer_style().drop_shadows.empty());
    EXPECT_FALSE(window->preview_dialog_edit_locked());
}

TEST_F(LayerStyleCommands, AcceptIsOneStepAndKeepsAnUntouchedPayloadByteForByte)
{
    ui::set_layer_style_dialog_runner([](Layer const&, ui::LayerStylePreview const& preview, auto const&) {
        preview(shadowed(20));
        // The returned settings differ from the last preview, so the checks can tell which of them
        // was kept: 50 gives 0.5, where the preview would have left 0.2.
        return std::optional<ui::LayerStyleSettings>(shadowed(50));
    });
    window->edit_active_layer_style();
    EXPECT_EQ(status(), "Updated layer style");
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_EQ(last_undo_label(), "Layer style");
    EXPECT_FLOAT_EQ(layer(2).opacity(), 0.5f);
    EXPECT_FLOAT_EQ(layer(2).fill_opacity(), 0.4f);
    EXPECT_EQ(layer(2).layer_style().drop_shadows.size(), 1u);
    EXPECT_EQ(layer(2).raw_psd_blending_ranges(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    window->undo();
    // Undo returns to 1.0, the value before the dialog, and not to the previewed 0.2; previews
    // must not become the undo state.
    EXPECT_FLOAT_EQ(layer(2).opacity(), 1.0f);
    EXPECT_TRUE(layer(2).layer_style().drop_shadows.empty());
}

TEST_F(LayerStyleCommands, OkWithNothingChangedLeavesNoStepAndKeepsTheLayer)
{
    // A styled layer at an opacity the dialog shows rounded, as files give it.
    layer(2).set_opacity(128.0f / 255.0f);
    layer(2).layer_style().drop_shadows.push_back(DropShadowEffect{});
    layer(2).layer_style().strokes.push_back(StrokeEffect{});
    Layer const before = layer(2);
    QString const status_before = status();
    // Set up before the action is triggered, because the checks right after the trigger expect the
    // dialog to be already answered.
    auto const driver = when_dialog_shown("velmorLayerStyleDialog", [](QDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    window->findChild<QAction*>("layerBlendingOptionsAction")->trigger();
    EXPECT_EQ(undo_steps(), 0u);
    EXPECT_EQ(status(), status_before);
    // 128 / 255 is about 0.502, which shows as 50 percent. Writing the shown value back would give
    // 0.5 and fail here, so an untouched field must keep the layer's exact opacity.
    EXPECT_FLOAT_EQ(layer(2).opacity(), before.opacity());
    EXPECT_EQ(layer(2).layer_style(), before.layer_style());
    EXPECT_EQ(layer(2).raw_psd_blending_ranges(), before.raw_psd_blending_ranges());
}

TEST_F(LayerStyleCommands, CopyPasteAndDeleteActOnTheListedLayers)
{
    layer(2).layer_style().drop_shadows.push_back(DropShadowEffect{});
    PatternOverlayEffect overlay;
    overlay.pattern_id = "p-own";
    layer(2).layer_style().pattern_overlays.push_back(overlay);
    window->copy_active_layer_style();
    EXPECT_EQ(status(), "Copied layer style");
    EXPECT_EQ(undo_steps(), 0u);

    // Into a second document: the pattern travels with the style; the
    // undecodable Blend If of the source is not pasted.
    open(12, 12, {pixel_layer(1, "A", Rect{0, 0, 2, 2}, 1, 1, 1), pixel_layer(2, "B", Rect{0, 0, 2, 2}, 1, 1, 1),
                     pixel_layer(3, "C", Rect{0, 0, 2, 2}, 1, 1, 1)});
    // Gives the target a payload of its own, so the test can see that the paste leaves it in
    // place.
    layer(3).set_blend_if_payload({9, 9}, true);
    select_layers({3, 2, 1});
    window->paste_layer_style_to_selected_layers();
    EXPECT_EQ(status(), "Pasted layer style to 3 layer(s)");
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_NE(document().metadata().patterns.find("p-own"), nullptr);
    EXPECT_EQ(layer(1).layer_style().drop_shadows.size(), 1u);
    EXPECT_EQ(layer(3).raw_psd_blending_ranges(), (std::vector<std::uint8_t>{9, 9}));

    // Both effects of layer 1 are switched off but still present. Deleting therefore counts only
    // layers 2 and 3, and layer 1 keeps its effects.
    layer(1).layer_style().drop_shadows.front().enabled = false;
    layer(1).layer_style().pattern_overlays.front().enabled = false;
    // The paste rebuilt the Layers panel, which selects only the active row.
    select_layers({3, 2, 1});
    window->delete_selected_layer_styles();
    EXPECT_EQ(status(), "Deleted layer style from 2 layer(s)") << "all-disabled effects are not a target";
    EXPECT_FALSE(layer(1).layer_style().drop_shadows.empty());
    EXPECT_TRUE(layer(2).layer_style().empty());
}

TEST_F(LayerStyleCommands, LibrariesAreMadeOnceAndRecordTheirPresetVersions)
{
    ui::PatternLibrary* patterns = window->pattern_library();
    EXPECT_EQ(window->pattern_library(), patterns);
    // Called for what opening a library leaves in the settings; the versions read below are
    // recorded by these calls.
    window->style_library();
    window->gradient_library();
    QSettings settings = ui::app_settings();
    EXPECT_EQ(settings.value("patterns/defaultPatternsVersion").toInt(), 2);
    EXPECT_EQ(settings.value("styles/defaultStylesVersion").toInt(), 2);
    EXPECT_EQ(settings.value("gradients/defaultGradientsVersion").toInt(), 1);
}

// The window shown, so that the dialog finds its canvas.
class LayerStyleOnTheCanvas : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        // The shared window is made by the base class, so this call must come before the resize
        // and show.
        LayerCommandWindow::SetUpTestSuite();
        window->resize(1200, 800);
        window->show();
    }
    void TearDown() override { ui::set_layer_style_dialog_runner({}); }
};

// While the gradient overlay's row is current, a drag on the window's canvas
// moves the gradient in percent of the layer instead of reaching the tool;
// OK makes it one step.
TEST_F(LayerStyleOnTheCanvas, ADragOnTheCanvasMovesTheCurrentGradient)
{
    ui::set_layer_style_dialog_runner({});
    Layer styled = pixel_layer(2, "Styled", Rect{2, 2, 6, 6}, 255, 0, 0);
    styled.layer_style().gradient_overlays.push_back(GradientOverlayEffect{});
    open(12, 12, {pixel_layer(1, "Background", Rect{0, 0, 12, 12}, 255, 255, 255), std::move(styled)});
    document().set_active_layer(2);
    // Lets the window settle around the new document before the zoom is set; the drag positions
    // below are computed from the resulting view.
    QCoreApplication::processEvents();
    canvas()->set_zoom_centered(20.0);
    QCoreApplication::processEvents();
    int shown_offset = 0;
    auto driver = when_dialog_shown(QStringLiteral("velmorLayerStyleDialog"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("layerStyleCategoryList"));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole + 2).toInt() == 7) {
                click_in_window(list->viewport(), list->visualItemRect(list->item(row)).center());
                break;
            }
        }
        // Turns a document point into window coordinates, because the mouse events are sent to the
        // native window and Qt picks the widget that receives them.
        auto at = [](int x, int y) {
            return canvas()->mapTo(window, canvas()->widget_position_for_document_point(QPoint(x, y)));
        };
        QWindow* handle = window->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, at(3, 3));
        QTest::mouseMove(handle, at(4, 3));
        QTest::mouseMove(handle, at(6, 3)); // three of the layer's six pixels
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at(6, 3));
        // A grab that outlasts the release would send later clicks, such as the one on OK, to the
        // wrong widget.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        auto* offset_x = dialog.findChild<QSpinBox*>(QStringLiteral("layerStyleGradientOffsetXSpin"));
        ASSERT_NE(offset_x, nullptr);
        // Read while the dialog is still open, as its widgets may not outlive it.
        shown_offset = offset_x->value();
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    QAction* action = window->findChild<QAction*>(QStringLiteral("layerBlendingOptionsAction"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    // The drag covers 6 - 3 = 3 document pixels of a layer 6 wide: 3 / 6 is 50 percent.
    EXPECT_EQ(shown_offset, 50);
    ASSERT_EQ(layer(2).layer_style().gradient_overlays.size(), 1u);
    EXPECT_FLOAT_EQ(layer(2).layer_style().gradient_overlays.front().gradient.offset_x, 50.0f);
    EXPECT_EQ(undo_steps(), 1u) << "the drag painted nothing";
}

} // namespace
