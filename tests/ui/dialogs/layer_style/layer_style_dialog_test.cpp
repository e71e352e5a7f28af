/*
 * Drives the layer style dialog from the outside, as a user would, and checks what it shows, what
 * it sends as previews and what it returns. Each test builds a layer, hands it to run_style_dialog
 * with a callback, and that callback finds controls by object name, acts on them and closes the
 * dialog with OK, Cancel or Return. The call blocks until the dialog is closed, so checks inside
 * the callback see the open dialog and the previews so far, while checks after it see the final
 * result. Callback and test share one StyleDialogRun. Pages are built lazily, so the way a control
 * is looked up decides whether its page has to exist already.
 */
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "tests/support/user_input.h"
#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"
#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"
#include "ui/shell/color/color_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Record of one dialog session, filled while the dialog is open and completed when it closes.
struct StyleDialogRun {
    // Empty after Cancel, so has_value() tells an accepted run from a cancelled one.
    std::optional<LayerStyleSettings> result;
    // Copies of the settings in the order the dialog sent them; back() is the latest state the
    // canvas would show. Empty until the first preview, so a test that has not yet caused one
    // checks empty() or size() before reading back().
    std::vector<LayerStyleSettings> previews;
};

// Runs the dialog on the layer; `act` drives it and must close it.
StyleDialogRun run_style_dialog(Layer const& layer, std::function<void(LayerStyleDialog&, StyleDialogRun&)> act,
    PatternStore* store = nullptr)
{
    // Qt needs its application object before any widget is created, so this comes before the
    // dialog request.
    test::test_application();
    StyleDialogRun run;
    // The handler has to be registered before the request below, because that call does not return
    // until the dialog is closed. It holds run by reference, which is valid as run lives in this
    // frame for the whole session. The cast relies on the object name belonging to a
    // LayerStyleDialog.
    test::when_adjustment_dialog_shown(QStringLiteral("velmorLayerStyleDialog"),
        [&run, act](QDialog& dialog) { act(static_cast<LayerStyleDialog&>(dialog), run); });
    // The result is assigned only when the dialog has closed. Inside the callback run.result is
    // therefore still empty, and only run.previews is meaningful there.
    run.result = request_layer_style_settings(nullptr, layer,
        [&run](LayerStyleSettings const& settings) { run.previews.push_back(settings); }, store, nullptr, nullptr,
        {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
    return run;
}

// Through the dialog's own lookup, which builds pages not shown yet.
template <class T>
T* style_child(QDialog& dialog, char const* name)
{
    // Plain findChild would see only widgets that exist already. Tests use it directly when the
    // point is that something is, or is not, there without being asked for.
    T* child = static_cast<LayerStyleDialog&>(dialog).control<T>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // void functions. The streamed name tells which control was missing.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QListWidget* category_list(QDialog& dialog)
{
    return style_child<QListWidget>(dialog, "layerStyleCategoryList");
}

int style_row_of(QDialog& dialog, LayerStyleEffectKind kind, int instance)
{
    // Rows are matched by the kind and instance number stored as item data, not by position or
    // text, so a test keeps working when added instances shift the rows below them. Instances
    // count from 0, and a kind without any effect still has a row with instance 0.
    QListWidget* list = category_list(dialog);
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole + 2).toInt() == static_cast<int>(kind)
            && list->item(row)->data(Qt::UserRole + 3).toInt() == instance) {
            return row;
        }
    }
    // No such row. QListWidget takes -1 as "no current row" and returns a null item for it, which
    // click_style_row checks for.
    return -1;
}

void select_style_row(QDialog& dialog, LayerStyleEffectKind kind, int instance)
{
    // Sets the current row from code, with no mouse event. Use click_style_row where the test
    // needs the page opened by a real click.
    category_list(dialog)->setCurrentRow(style_row_of(dialog, kind, instance));
}

void accept_style_dialog(QDialog& dialog)
{
    // Closes the dialog as OK does, by button role rather than by label, so the result of the run
    // gets a value.
    test::click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
}

// Gives the shadows distances of 10, 20, 30 and so on, so that a test can tell from the distance
// alone which instance it is looking at after rows were added or moved. With 0 the layer has no
// shadows.
Layer shadowed_layer(int shadows)
{
    Layer layer(7, "Shape", LayerKind::pixel);
    for (int i = 0; i < shadows; ++i) {
        DropShadowEffect shadow;
        shadow.distance = static_cast<float>(10 * (i + 1));
        layer.layer_style().drop_shadows.push_back(shadow);
    }
    return layer;
}

TEST(LayerStyleDialog, OpensOnBlendingOptionsWithoutAPreviewAndCancelReturnsNothing)
{
    Layer layer(1, "Plain", LayerKind::pixel);
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        EXPECT_EQ(dialog.size(), QSize(840, 680));
        // The stack holds one place per kind, 14 in all, and the indexes are fixed: the drop
        // shadow page sits at 9 and Blending Options at 0, which is the page shown first.
        QStackedWidget* stack = style_child<QStackedWidget>(dialog, "layerStyleOptionsStack");
        ASSERT_EQ(stack->count(), 14);
        EXPECT_EQ(stack->widget(9)->objectName(), "layerStyleDropShadowPage");
        EXPECT_EQ(stack->currentIndex(), 0);
        QListWidget* list = category_list(dialog);
        EXPECT_EQ(list->count(), 14) << "one unchecked row per kind";
        EXPECT_EQ(list->currentItem()->text(), "Blending Options");
        // Blending Options is not an effect instance, so there is nothing to remove while its row
        // is current.
        EXPECT_FALSE(style_child<QPushButton>(dialog, "layerStyleRemoveSelectedInstanceButton")->isEnabled());
        // Looked up with findChild on purpose: it builds nothing, so these two lines prove that
        // the opacity controls of the first page exist as soon as the dialog is open.
        EXPECT_NE(dialog.findChild<QSpinBox*>("layerStyleOpacitySpin"), nullptr);
        EXPECT_NE(dialog.findChild<QSlider*>("layerStyleOpacitySlider"), nullptr);
        EXPECT_TRUE(run.previews.empty());
        // A preview sent, then Cancel: still nothing comes back.
        style_child<QCheckBox>(dialog, "layerStyleShowEffectsCheck")->click();
        // A check box previews at once, so the count is already 1 with no wait for the event loop.
        EXPECT_EQ(run.previews.size(), 1u);
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(run.result.has_value());
    EXPECT_TRUE(layer.layer_style().show_effects) << "the dialog never changes the layer";
}

// A name's own ampersand left single where the toolkit reads mnemonics: it
// vanishes and underlines the next letter ("Bevel _Emboss"). An ampersand
// before a space or at the end can only be a name's.
bool shows_a_names_ampersand_as_mnemonic(QString const& text)
{
    // Walks the text and judges each ampersand by the character after it. "Bevel & Emboss" gives
    // true, since a space follows; "Bevel && Emboss" gives false, as the pair is an escaped
    // ampersand; "&Open" gives false, as that is a real mnemonic.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            // Steps over the second half of the pair. Without this, the second ampersand of "Bevel
            // && Emboss" would be looked at by itself, found before a space and reported.
            ++i;
        } else if (i + 1 == text.size() || text[i + 1].isSpace()) {
            return true;
        }
    }
    return false;
}

// Every group title, button and tab of the dialog, the effect names among
// them, shows its ampersands.
TEST(LayerStyleDialog, EffectNamesShowTheirAmpersands)
{
    Layer layer = shadowed_layer(1);
    layer.layer_style().bevels.push_back(BevelEffect{});
    run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        // The lookup also builds the bevel page. That has to happen before the searches below,
        // since findChildren sees only widgets that already exist.
        auto* bevel_group = qobject_cast<QGroupBox*>(style_child<QComboBox>(dialog, "layerStyleBevelStyleCombo")->parentWidget());
        ASSERT_NE(bevel_group, nullptr);
        EXPECT_EQ(bevel_group->title(), "Bevel && Emboss");
        // Offending texts are collected into one string instead of failing one by one, so a single
        // failed comparison with "" lists them together.
        std::string found;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            if (shows_a_names_ampersand_as_mnemonic(group->title())) {
                found += "group \"" + group->title().toStdString() + "\"\n";
            }
        }
        // QAbstractButton covers push buttons, check boxes and radio buttons alike, so the check
        // boxes of the category rows are searched as well.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (shows_a_names_ampersand_as_mnemonic(button->text())) {
                found += "button \"" + button->text().toStdString() + "\"\n";
            }
        }
        for (QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (shows_a_names_ampersand_as_mnemonic(tabs->tabText(tab))) {
                    found += "tab \"" + tabs->tabText(tab).toStdString() + "\"\n";
                }
            }
        }
        EXPECT_EQ(found, "");
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
}

TEST(LayerStyleDialog, PlusDuplicatesTheRowsInstanceBelowItAndMakesItCurrent)
{
    // The shadows start with distances 10, 20, 30. The second row's plus button copies instance 1,
    // so the order becomes 10, 20, 20, 30 and the copy is instance 2.
    StyleDialogRun const run = run_style_dialog(shadowed_layer(3), [](LayerStyleDialog& dialog, StyleDialogRun&) {
        style_child<QPushButton>(dialog, "layerStyleAddDropShadowInstanceButton2")->click();
        // Lets the event loop run for a moment, so that work the click left pending is finished
        // before the rows are looked up again.
        QTest::qWait(20);
        EXPECT_NE(dialog.findChild<QCheckBox*>("layerStyleDropShadowCategoryCheck4"), nullptr);
        // Numbers in the object names count from 1 and instances from 0: the check named 3 belongs
        // to instance 2, the new copy.
        EXPECT_EQ(category_list(dialog)->currentRow(), style_row_of(dialog, LayerStyleEffectKind::DropShadow, 2));
        EXPECT_TRUE(style_child<QCheckBox>(dialog, "layerStyleDropShadowCategoryCheck3")->isChecked());
        // Distance 20 shows that the page now holds the copy; the old instance 2, now pushed down
        // to 3, would show 30.
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowDistanceSpin")->value(), 20);
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    auto const& shadows = run.result->layer_style.drop_shadows;
    ASSERT_EQ(shadows.size(), 4u);
    // Whole effects are compared, so the copy must match in every field the comparison covers, not
    // just in its distance.
    EXPECT_EQ(shadows[2], shadows[1]);
    EXPECT_EQ(shadows[3].distance, 30.0f);
    EXPECT_TRUE(shadows[2].enabled);
}

TEST(LayerStyleDialog, RemovingTheOnlyInstanceLeavesOneUncheckedRow)
{
    // One default stroke, so that removing it takes the kind from one instance to none.
    Layer layer(2, "Stroked", LayerKind::pixel);
    layer.layer_style().strokes.push_back(StrokeEffect{});
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        select_style_row(dialog, LayerStyleEffectKind::Stroke, 0);
        auto* remove = style_child<QPushButton>(dialog, "layerStyleRemoveSelectedInstanceButton");
        EXPECT_TRUE(remove->isEnabled());
        remove->click();
        // The row itself stays, but it now stands for a kind without an instance, so there is
        // nothing left to remove and the button goes off.
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_FALSE(style_child<QCheckBox>(dialog, "layerStyleStrokeCategoryCheck")->isChecked());
        // The removal has already been previewed when click() returns, before OK is pressed.
        EXPECT_TRUE(run.previews.back().layer_style.strokes.empty());
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_TRUE(run.result->layer_style.strokes.empty());
}

TEST(LayerStyleDialog, CheckingContourOrTextureWithoutABevelMakesADisabledOne)
{
    // Contour and Texture have rows of their own but are parts of a bevel. Checking one on a layer
    // without a bevel has to create a bevel to hold the flag, and that bevel stays off so the
    // layer does not suddenly gain an emboss. Each name gets a dialog and layer of its own, so the
    // first run cannot influence the second.
    for (char const* name : {"layerStyleBevelContourCategoryCheck", "layerStyleBevelTextureCategoryCheck"}) {
        StyleDialogRun const run = run_style_dialog(Layer(3, "Flat", LayerKind::pixel),
            [name](LayerStyleDialog& dialog, StyleDialogRun&) {
                style_child<QCheckBox>(dialog, name)->click();
                accept_style_dialog(dialog);
            });
        ASSERT_TRUE(run.result.has_value());
        ASSERT_EQ(run.result->layer_style.bevels.size(), 1u) << name;
        BevelEffect const& bevel = run.result->layer_style.bevels.front();
        EXPECT_FALSE(bevel.enabled) << name;
        // The expected flags come from the name under test: for the contour check use_contour must
        // be true and use_texture false, and the other way round for the texture check.
        EXPECT_EQ(bevel.use_contour, std::string(name).find("Contour") != std::string::npos);
        EXPECT_EQ(bevel.use_texture, std::string(name).find("Texture") != std::string::npos);
    }
}

TEST(LayerStyleDialog, APageWithoutInstanceShowsTheKindsDefaultsAndAnEditTurnsItOn)
{
    StyleDialogRun const run = run_style_dialog(Layer(4, "Empty", LayerKind::pixel),
        [](LayerStyleDialog& dialog, StyleDialogRun&) {
            // The layer has no shadow, so instance 0 is the kind's placeholder row, and the values
            // on its page are defaults not yet stored anywhere.
            select_style_row(dialog, LayerStyleEffectKind::DropShadow, 0);
            EXPECT_EQ(style_child<QComboBox>(dialog, "layerStyleDropShadowBlendModeCombo")->currentData().toInt(),
                static_cast<int>(BlendMode::multiply));
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowOpacitySpin")->value(), 75);
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowAngleSpin")->value(), 120);
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowDistanceSpin")->value(), 5);
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowSpreadSpin")->value(), 0);
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowSizeSpin")->value(), 5);
            EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleDropShadowRedSpin")->value(), 0);
            // The first real edit creates the shadow, switched on. The next line leaves the page,
            // so the result also proves that 40 survives a change of page.
            style_child<QSpinBox>(dialog, "layerStyleDropShadowSizeSpin")->setValue(40);
            select_style_row(dialog, LayerStyleEffectKind::OuterGlow, 0);
            EXPECT_EQ(style_child<QComboBox>(dialog, "layerStyleOuterGlowBlendModeCombo")->currentData().toInt(),
                static_cast<int>(BlendMode::normal));
            // The edit turned Outer Glow on; its check turns it off again and
            // the page's values stay with it.
            style_child<QSpinBox>(dialog, "layerStyleOuterGlowSizeSpin")->setValue(12);
            style_child<QCheckBox>(dialog, "layerStyleOuterGlowCategoryCheck")->click();
            accept_style_dialog(dialog);
        });
    ASSERT_TRUE(run.result.has_value());
    // Exactly one shadow: the edit made an instance out of the placeholder and did not add a
    // second beside it.
    ASSERT_EQ(run.result->layer_style.drop_shadows.size(), 1u);
    EXPECT_EQ(run.result->layer_style.drop_shadows.front().size, 40.0f);
    EXPECT_TRUE(run.result->layer_style.drop_shadows.front().enabled);
    ASSERT_EQ(run.result->layer_style.outer_glows.size(), 1u);
    EXPECT_EQ(run.result->layer_style.outer_glows.front().size, 12.0f);
    // Unchecking switches the effect off but does not delete it, unlike the remove button, so its
    // size of 12 is still in the result.
    EXPECT_FALSE(run.result->layer_style.outer_glows.front().enabled);
}

TEST(LayerStyleDialog, ValuesAreShownRoundedAndClampedAndReadBackFromTheShownPage)
{
    // Both bevel values are ones the spin boxes cannot show exactly, and the satin angle is a
    // fraction on a page this test leaves alone.
    Layer layer(5, "Bevelled", LayerKind::pixel);
    BevelEffect bevel;
    bevel.depth = 12.5f;
    bevel.angle = 120.5f;
    layer.layer_style().bevels.push_back(bevel);
    SatinEffect satin;
    satin.angle = 33.25f;
    layer.layer_style().satins.push_back(satin);
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        select_style_row(dialog, LayerStyleEffectKind::BevelEmboss, 0);
        // Depth is shown in percent: 12.5 would be 1250, and the box stops at 1000. Reading the
        // page back turns that into 10.0, so merely showing this page and pressing OK changes the
        // depth.
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleBevelDepthSpin")->value(), 1000);
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleBevelAngleSpin")->value(), 121) << "halves away from zero";
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_FLOAT_EQ(run.result->layer_style.bevels.front().depth, 10.0f);
    EXPECT_FLOAT_EQ(run.result->layer_style.bevels.front().angle, 121.0f);
    // Its page was not opened, so the angle never passed through a whole-number spin box; it would
    // have come back as 33 otherwise.
    EXPECT_FLOAT_EQ(run.result->layer_style.satins.front().angle, 33.25f) << "a page never shown keeps exact values";
}

// Timers do not fire inside the driver's own timer callback: the checks
// after the delay run from a timer of their own.
TEST(LayerStyleDialog, SpinBoxesPreviewAfterTheDelayChoicesAtOnceAndPreviewOffSendsTheEntry)
{
    Layer layer(6, "Faded", LayerKind::pixel);
    // An opacity of 0.4 is 40 in the dialog's percent. It is the entry value that switching
    // Preview off has to bring back.
    layer.set_opacity(0.4f);
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        auto* opacity = style_child<QSpinBox>(dialog, "layerStyleOpacitySpin");
        // Three changes in a row with no event loop between them, as when a spin box arrow is held
        // down.
        for (int value : {50, 60, 70}) {
            opacity->setValue(value);
        }
        EXPECT_TRUE(run.previews.empty()) << "spin boxes wait";
        // The timer's lambda runs after this callback has returned, so it keeps pointers to
        // objects that live longer: the dialog is still open, and the record belongs to
        // run_style_dialog, which is waiting for it to close.
        QDialog* shown = &dialog;
        StyleDialogRun* record = &run;
        // 120 ms is longer than the preview delay, so the pending preview has gone out by then.
        // The dialog is the timer's context object, so Qt drops the call if the dialog is
        // destroyed first.
        QTimer::singleShot(120, shown, [shown, record] {
            EXPECT_EQ(record->previews.size(), 1u) << "a burst gives one preview";
            if (!record->previews.empty()) {
                // Only the last value of the burst is sent; 50 and 60 never reach the preview.
                EXPECT_EQ(record->previews.back().opacity, 70);
            }
            auto* blend = style_child<QComboBox>(*shown, "layerStyleBlendModeCombo");
            // The index is found through the stored mode value, so the test does not depend on the
            // order or wording of the entries.
            blend->setCurrentIndex(blend->findData(static_cast<int>(BlendMode::screen)));
            EXPECT_EQ(record->previews.size(), 2u) << "choices preview at once";
            EXPECT_EQ(record->previews.back().blend_mode, BlendMode::screen);
            // Unchecking Preview sends one more preview with the settings the dialog was opened
            // with: 40 and normal, not the 70 and screen the controls still show.
            style_child<QCheckBox>(*shown, "layerStylePreviewCheck")->click();
            EXPECT_EQ(record->previews.size(), 3u);
            EXPECT_EQ(record->previews.back().opacity, 40);
            EXPECT_EQ(record->previews.back().blend_mode, BlendMode::normal);
            test::click_dialog_button(*shown, QDialogButtonBox::RejectRole);
        });
    });
    EXPECT_FALSE(run.result.has_value());
}

TEST(LayerStyleDialog, ResetChannelResetsOnlyTheShownChannel)
{
    Layer layer(8, "Ranged", LayerKind::pixel);
    LayerBlendIf ranges;
    // The four numbers run black low, black high, white low, white high. The two red ranges and
    // the gray one all differ from the defaults, so a reset that reaches too far or not far enough
    // shows up.
    ranges.red_source = {10, 20, 200, 230};
    ranges.red_underlying = {5, 5, 250, 250};
    ranges.gray_source = {30, 40, 220, 240};
    ASSERT_TRUE(layer.set_blend_if(ranges, false));
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        auto* channel = style_child<QComboBox>(dialog, "layerStyleBlendIfChannelCombo");
        // Entry 1 is the red channel, as the range expected below shows.
        channel->setCurrentIndex(1);
        auto* ramp = style_child<BlendIfRangeEditorWidget>(dialog, "layerStyleBlendIfThisEditor");
        EXPECT_EQ(ramp->value(), (BlendIfThresholds{10, 20, 200, 230}));
        // The chained boxes: black high lies between black low and white low.
        auto* black_high = style_child<QSpinBox>(dialog, "layerStyleBlendIfThisBlackHighSpin");
        // Each box is limited by its neighbours so that the four values stay in order: with 10,
        // 20, 200, 230 the second may move from 10 to 200.
        EXPECT_EQ(black_high->minimum(), 10);
        EXPECT_EQ(black_high->maximum(), 200);
        style_child<QPushButton>(dialog, "layerStyleBlendIfResetChannelButton")->click();
        EXPECT_EQ(ramp->value(), BlendIfThresholds{});
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_EQ(run.result->blend_if.red_source, BlendIfThresholds{});
    // The button resets both sides of the shown channel, this layer and the underlying one, though
    // only the first was looked at above. The gray range was not shown at that moment and keeps
    // its numbers.
    EXPECT_EQ(run.result->blend_if.red_underlying, BlendIfThresholds{});
    EXPECT_EQ(run.result->blend_if.gray_source, (BlendIfThresholds{30, 40, 220, 240}));
}

TEST(LayerStyleDialog, RowEditsStoreOnlyTheShownChannelAndSide)
{
    Layer layer(8, "Ranged", LayerKind::pixel);
    LayerBlendIf ranges;
    ranges.gray_underlying = {30, 40, 220, 240};
    ASSERT_TRUE(layer.set_blend_if(ranges, false));
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        // Changing the channel loads new numbers into the spin boxes. Those changes must not count
        // as edits, or just looking at a channel would send a preview and store values.
        style_child<QComboBox>(dialog, "layerStyleBlendIfChannelCombo")->setCurrentIndex(1);
        EXPECT_TRUE(run.previews.empty()) << "showing a channel is no edit";
        auto* ramp = style_child<BlendIfRangeEditorWidget>(dialog, "layerStyleBlendIfUnderlyingEditor");
        // Raises the request on the editor itself, without mouse input. The preview is there when
        // the call returns, and the gray range for the same side is untouched.
        ramp->thresholds_requested(BlendIfThresholds{0, 50, 255, 255}, true);
        ASSERT_EQ(run.previews.size(), 1u);
        EXPECT_EQ(run.previews.back().blend_if.red_underlying, (BlendIfThresholds{0, 50, 255, 255}));
        EXPECT_EQ(run.previews.back().blend_if.gray_underlying, (BlendIfThresholds{30, 40, 220, 240}));
        // A typed black high narrows its neighbours at once.
        style_child<QSpinBox>(dialog, "layerStyleBlendIfThisBlackHighSpin")->setValue(90);
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleBlendIfThisBlackLowSpin")->maximum(), 90);
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleBlendIfThisWhiteLowSpin")->minimum(), 90);
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    // OK follows the edit with no wait for the delayed preview, so the 90 can be in the result
    // only if accepting reads the controls again.
    EXPECT_EQ(run.result->blend_if.red_source, (BlendIfThresholds{0, 90, 255, 255}));
    EXPECT_EQ(run.result->blend_if.gray_source, BlendIfThresholds{});
}

TEST(LayerStyleDialog, AnUnsupportedPayloadStaysLockedUntilReplaced)
{
    Layer layer(9, "Foreign", LayerKind::pixel);
    // Five bytes that the layer reports as unsupported, which the next line makes sure of. The
    // test would prove nothing if they were accepted.
    layer.set_blend_if_payload({1, 2, 3, 4, 5}, false);
    ASSERT_EQ(layer.blend_if_payload_status(), BlendIfPayloadStatus::unsupported);
    StyleDialogRun const kept = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        EXPECT_FALSE(style_child<QWidget>(dialog, "layerStyleBlendIfGroup")->isEnabled());
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(kept.result.has_value());
    // Pressing OK with the group locked must not ask for a replacement, so the caller can keep the
    // stored bytes.
    EXPECT_FALSE(kept.result->replace_unsupported_blend_if);

    // The same layer can be used again, as the first run returned its settings and left the layer
    // itself alone.
    StyleDialogRun const replaced = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        auto* button = style_child<QPushButton>(dialog, "layerStyleBlendIfReplaceButton");
        // One click unlocks the group, uses up the button, rewrites the warning to announce the
        // replacement and sends a preview. The payload itself is replaced only through the flag in
        // the accepted result.
        button->click();
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(style_child<QWidget>(dialog, "layerStyleBlendIfGroup")->isEnabled());
        EXPECT_EQ(style_child<QLabel>(dialog, "layerStyleBlendIfUnsupportedWarning")->text(),
            "The preserved Photoshop Blend If payload will be replaced with editable RGB defaults when you choose OK.");
        EXPECT_EQ(run.previews.size(), 1u);
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(replaced.result.has_value());
    EXPECT_TRUE(replaced.result->replace_unsupported_blend_if);
    // No range was edited after the unlock, so the replacement consists of the defaults.
    EXPECT_EQ(replaced.result->blend_if, LayerBlendIf{});
}

TEST(LayerStyleDialog, BannersAppearOnlyUnderTheirConditions)
{
    Layer group(10, "Folder", LayerKind::group);
    SatinEffect satin;
    satin.custom_contour_preserved = true;
    group.layer_style().satins.push_back(satin);
    // One overlay object is used for both entries. push_back stores a copy, so renaming it
    // afterwards does not change the first entry.
    PatternOverlayEffect overlay;
    overlay.pattern_id = "p-gone";
    overlay.pattern_name = "Gone";
    group.layer_style().pattern_overlays.push_back(overlay);
    overlay.pattern_name = "Lost";
    overlay.pattern_id = "p-lost";
    group.layer_style().pattern_overlays.push_back(overlay);
    // An empty store, so neither pattern id can be found and both names belong in the warning.
    PatternStore store;
    StyleDialogRun const run = run_style_dialog(group, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        // Found with findChild, which builds nothing: the warnings are there from the start,
        // without the satin or overlay page being opened first.
        EXPECT_NE(dialog.findChild<QLabel*>("layerStyleSatinContourWarning"), nullptr);
        EXPECT_NE(dialog.findChild<QLabel*>("layerStyleGroupEffectsWarning"), nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>("layerStyleBlendIfUnsupportedWarningRow"), nullptr);
        auto* missing = style_child<QLabel>(dialog, "layerStyleMissingPatternWarning");
        // One banner serves both missing patterns, with the names quoted and in the order of the
        // overlays.
        EXPECT_TRUE(missing->text().startsWith("Pattern \"Gone\", \"Lost\" is not embedded"));
        EXPECT_FALSE(style_child<QSpinBox>(dialog, "layerStyleFillOpacitySpin")->isEnabled());
        accept_style_dialog(dialog);
    }, &store);
    ASSERT_TRUE(run.result.has_value());
    // The flag went in as true. Accepting clears it for the satin, so the warning about a
    // preserved contour does not apply to the returned style.
    EXPECT_FALSE(run.result->layer_style.satins.front().custom_contour_preserved);

    run_style_dialog(Layer(11, "Plain", LayerKind::pixel), [](LayerStyleDialog& dialog, StyleDialogRun&) {
        QList<QLabel*> const labels = dialog.findChildren<QLabel*>();
        // Searches by the banner property instead of by known names, so a banner of another kind
        // would be noticed too.
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(),
            [](QLabel* label) { return label->property("warningBanner").toBool(); }));
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
}

// Showing a page is never an edit: a pattern the picker cannot list and a
// contour that is not built in come back unchanged.
TEST(LayerStyleDialog, ShowingAPageKeepsAnUnlistedPatternAndACustomContour)
{
    Layer layer(12, "Textured", LayerKind::pixel);
    PatternOverlayEffect overlay;
    overlay.pattern_id = "p-unknown";
    overlay.pattern_name = "Unknown";
    layer.layer_style().pattern_overlays.push_back(overlay);
    BevelEffect bevel;
    bevel.use_contour = true;
    bevel.contour.name = "Wavy";
    // A four-point curve under a name of its own, so the combo box has no built-in entry to match
    // it with.
    bevel.contour.points = {{0, 0}, {64, 200}, {128, 30}, {255, 255}};
    layer.layer_style().bevels.push_back(bevel);
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        select_style_row(dialog, LayerStyleEffectKind::PatternOverlay, 0);
        auto* picker = style_child<QComboBox>(dialog, "layerStylePatternOverlayPatternCombo");
        // The suffix belongs to the display only; the result must still carry the plain name
        // "Unknown".
        EXPECT_EQ(picker->currentText(), "Unknown (missing)");
        select_style_row(dialog, LayerStyleEffectKind::BevelContour, 0);
        // The "custom" entry stands for a curve that is not in the list. Were a built-in entry
        // selected instead, reading the page back would overwrite the points.
        EXPECT_EQ(style_child<QComboBox>(dialog, "layerStyleBevelContourCombo")->currentData().toString(), "custom");
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_EQ(run.result->layer_style.pattern_overlays.front().pattern_id, "p-unknown");
    EXPECT_EQ(run.result->layer_style.pattern_overlays.front().pattern_name, "Unknown");
    EXPECT_EQ(run.result->layer_style.bevels.front().contour, layer.layer_style().bevels.front().contour);
}

// Photoshop's own patterns carry localisation keys as names; the user reads
// the English text after the "=", or the last path element without one,
// while the effect keeps the stored name.
TEST(LayerStyleDialog, PatternNamesThatAreLocalisationKeysShowTheirText)
{
    Layer layer(13, "Watery", LayerKind::pixel);
    BevelEffect bevel;
    bevel.use_texture = true;
    bevel.texture_pattern_id = "p-water";
    // This key has text after the "=", so it is shown as "Water". The overlay's key below has
    // none, so its last path element, "Dots1", is used.
    bevel.texture_pattern_name = "$$$/Patterns/Defaults/Water=Water";
    layer.layer_style().bevels.push_back(bevel);
    PatternOverlayEffect overlay;
    overlay.pattern_id = "p-gone";
    overlay.pattern_name = "$$$/Patterns/Defaults/Dots1";
    layer.layer_style().pattern_overlays.push_back(overlay);
    PatternStore store;
    // Only this pattern is in the store. The texture therefore counts as present and p-gone as
    // missing, which is why the banner names Dots1 alone.
    store.adopt({"p-water", "$$$/Patterns/Defaults/Water=Water", PixelBuffer(2, 2, PixelFormat::rgba8()), 1});
    StyleDialogRun const run = run_style_dialog(
        layer,
        [](LayerStyleDialog& dialog, StyleDialogRun&) {
            auto* banner = dialog.findChild<QLabel*>("layerStyleMissingPatternWarning");
            ASSERT_NE(banner, nullptr);
            EXPECT_TRUE(banner->text().contains("Pattern \"Dots1\" is not embedded")) << banner->text().toStdString();

            QListWidget* list = category_list(dialog);
            QListWidgetItem* texture_row = list->item(style_row_of(dialog, LayerStyleEffectKind::BevelTexture, 0));
            ASSERT_NE(texture_row, nullptr);
            // The item's rectangle is in viewport coordinates, so the click has to go to the
            // viewport and not to the list, whose frame would shift it.
            test::click_in_window(list->viewport(), list->visualItemRect(texture_row).center());
            auto* texture = style_child<PatternPickerCombo>(dialog, "layerStyleBevelTexturePatternCombo");
            ASSERT_TRUE(texture->isVisible()) << "the click opened the Texture page";
            EXPECT_EQ(texture->currentText(), "Water");
            texture->showPopup();
            // Asked for only after showPopup(), while the popup is open. The tree's current item
            // shows that the picker found the stored pattern by its id and displays it under the
            // readable name.
            ASSERT_NE(texture->open_popup(), nullptr);
            auto* tree = texture->open_popup()->findChild<QTreeWidget*>();
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(tree->currentItem()->text(0), "Water");
            // An open popup takes the input of the application, so it is closed before the test
            // moves on to another row.
            texture->hidePopup();

            select_style_row(dialog, LayerStyleEffectKind::PatternOverlay, 0);
            EXPECT_EQ(style_child<QComboBox>(dialog, "layerStylePatternOverlayPatternCombo")->currentText(),
                "Dots1 (missing)");
            accept_style_dialog(dialog);
        },
        &store);
    ASSERT_TRUE(run.result.has_value());
    // The page was shown and read back, yet the full key returns, so the shortened text was not
    // written into the effect.
    EXPECT_EQ(run.result->layer_style.bevels.front().texture_pattern_name, "$$$/Patterns/Defaults/Water=Water");
    EXPECT_EQ(run.result->layer_style.pattern_overlays.front().pattern_name, "$$$/Patterns/Defaults/Dots1");
}

// Answers the colour chooser once it opens from inside the dialog's wait:
// `answer` sees its title and the colour it opened on, and closes it.
void when_color_chooser_opens(std::function<void(QDialog&, VelmorColorPicker&)> answer)
{
    // Call this before the click that opens the chooser. That click returns only after the chooser
    // has closed, so a handler registered later would come too late.
    test::when_adjustment_dialog_shown(QStringLiteral("velmorColorDialog"), [answer](QDialog& chooser) {
        auto* picker = chooser.findChild<VelmorColorPicker*>(QStringLiteral("velmorAdvancedColorPicker"));
        ASSERT_NE(picker, nullptr);
        answer(chooser, *picker);
    });
}

// Opens a page through a real mouse click on the row. The row must lie inside the visible part of
// the list for the click to land on it. The ASSERT leaves only this helper, not the test that
// called it.
void click_style_row(LayerStyleDialog& dialog, LayerStyleEffectKind kind, int instance)
{
    QListWidget* list = category_list(dialog);
    QListWidgetItem* item = list->item(style_row_of(dialog, kind, instance));
    ASSERT_NE(item, nullptr);
    test::click_in_window(list->viewport(), list->visualItemRect(item).center());
}

// A double click on the colour overlay's swatch opens the chooser its button
// opens; a bevel colour the user moved through and then cancelled comes back
// as it was, and that is previewed.
TEST(LayerStyleDialog, SwatchesOpenTheirChoosersAndACancelledBevelColourComesBack)
{
    Layer layer(14, "Coloured", LayerKind::pixel);
    // Default effects: the overlay starts out red and the bevel highlight white, which the checks
    // below use as starting colours.
    layer.layer_style().color_overlays.push_back({});
    layer.layer_style().bevels.push_back({});
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        click_style_row(dialog, LayerStyleEffectKind::ColorOverlay, 0);
        auto* swatch = style_child<QLabel>(dialog, "layerStyleColorOverlayColorPreview");
        ASSERT_TRUE(swatch->isVisible());
        // The handler's own checks would pass silently if no chooser ever opened, so this flag
        // proves that it ran.
        bool asked = false;
        when_color_chooser_opens([&asked](QDialog& chooser, VelmorColorPicker& picker) {
            asked = true;
            EXPECT_TRUE(chooser.windowTitle().contains("Choose Color Overlay Color"))
                << chooser.windowTitle().toStdString();
            EXPECT_EQ(picker.currentColor(), QColor(255, 0, 0));
            picker.setCurrentColor(QColor(0, 64, 255));
            test::click_dialog_button(chooser, QDialogButtonBox::AcceptRole);
        });
        // Lets pending layout and paint events of the page just opened go through, so the swatch
        // is in its final place when the double click is aimed at it.
        QCoreApplication::processEvents();
        ASSERT_TRUE(test::double_click_as_user(swatch));
        ASSERT_TRUE(asked) << "the double click opened the chooser";
        // The accepted colour reaches the spin boxes as well as the preview, so the page and the
        // stored effect agree.
        EXPECT_EQ(style_child<QSpinBox>(dialog, "layerStyleColorOverlayBlueSpin")->value(), 255);
        ASSERT_FALSE(run.previews.empty());
        EXPECT_EQ(run.previews.back().layer_style.color_overlays.front().color, (RgbColor{0, 64, 255}));

        click_style_row(dialog, LayerStyleEffectKind::BevelEmboss, 0);
        auto* highlight = style_child<QPushButton>(dialog, "layerStyleBevelHighlightColorButton");
        bool moved_preview_seen = false;
        // Captures by reference, which works because the click further down returns only once the
        // chooser is closed, while these locals still exist.
        when_color_chooser_opens([&](QDialog& chooser, VelmorColorPicker& picker) {
            EXPECT_TRUE(chooser.windowTitle().contains("Choose Highlight Color")) << chooser.windowTitle().toStdString();
            picker.setCurrentColor(QColor(10, 20, 30));
            EXPECT_TRUE(highlight->styleSheet().contains("rgb(10, 20, 30)")) << "the button follows live";
            QTest::qWait(80); // the live change previews after the delay
            // Recorded in a flag here because the cancel that follows sends the old colour, and
            // back() then no longer shows the colour moved through.
            moved_preview_seen = !run.previews.empty()
                && run.previews.back().layer_style.bevels.front().highlight_color == RgbColor{10, 20, 30};
            test::click_dialog_button(chooser, QDialogButtonBox::RejectRole);
        });
        std::size_t const before = run.previews.size();
        test::click_in_window(highlight);
        EXPECT_TRUE(moved_preview_seen);
        // At least two previews since the click: one with 10, 20, 30 while the chooser was open
        // and one with the old colour after Cancel.
        ASSERT_GT(run.previews.size(), before + 1);
        EXPECT_EQ(run.previews.back().layer_style.bevels.front().highlight_color, (RgbColor{255, 255, 255}));
        EXPECT_TRUE(highlight->styleSheet().contains("rgb(255, 255, 255)"));
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_EQ(run.result->layer_style.color_overlays.front().color, (RgbColor{0, 64, 255}));
    EXPECT_EQ(run.result->layer_style.bevels.front().highlight_color, (RgbColor{255, 255, 255}));
}

// "Snap to Origin" zeroes the offsets of the shown pattern overlay only, and
// the texture button those of the bevel's texture.
TEST(LayerStyleDialog, SnapToOriginZeroesOnlyTheShownOffsets)
{
    Layer layer(15, "Patterned", LayerKind::pixel);
    // Gives the overlays offsets of 5, 6 and 7, 8. None of them is 0, so a snap that hits the
    // wrong overlay or misses an axis is visible.
    for (float phase : {5.0f, 7.0f}) {
        PatternOverlayEffect overlay;
        overlay.phase_x = phase;
        overlay.phase_y = phase + 1.0f;
        layer.layer_style().pattern_overlays.push_back(overlay);
    }
    BevelEffect bevel;
    bevel.use_texture = true;
    bevel.texture_phase_x = 3.0f;
    bevel.texture_phase_y = 4.0f;
    layer.layer_style().bevels.push_back(bevel);
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun& run) {
        click_style_row(dialog, LayerStyleEffectKind::PatternOverlay, 1);
        std::size_t const before = run.previews.size();
        test::click_in_window(style_child<QPushButton>(dialog, "layerStylePatternOverlaySnapOriginButton"));
        ASSERT_EQ(run.previews.size(), before + 1) << "at once";
        // A reference into the latest preview. The next preview may move the vector's storage, so
        // it is used only up to the next click, and later checks call back() again.
        auto const& overlays = run.previews.back().layer_style.pattern_overlays;
        EXPECT_EQ(overlays[0].phase_x, 5.0f);
        EXPECT_EQ(overlays[0].phase_y, 6.0f);
        EXPECT_EQ(overlays[1].phase_x, 0.0f);
        EXPECT_EQ(overlays[1].phase_y, 0.0f);
        EXPECT_EQ(run.previews.back().layer_style.bevels.front().texture_phase_x, 3.0f);

        click_style_row(dialog, LayerStyleEffectKind::BevelTexture, 0);
        test::click_in_window(style_child<QPushButton>(dialog, "layerStyleBevelTextureSnapOriginButton"));
        EXPECT_EQ(run.previews.back().layer_style.bevels.front().texture_phase_x, 0.0f);
        EXPECT_EQ(run.previews.back().layer_style.bevels.front().texture_phase_y, 0.0f);
        // The overlay not shown still has its 5 after both buttons, and the bevel's own button has
        // not touched the overlays.
        EXPECT_EQ(run.previews.back().layer_style.pattern_overlays[0].phase_x, 5.0f);
        accept_style_dialog(dialog);
    });
    ASSERT_TRUE(run.result.has_value());
    EXPECT_EQ(run.result->layer_style.pattern_overlays[0].phase_x, 5.0f);
    EXPECT_EQ(run.result->layer_style.pattern_overlays[1].phase_x, 0.0f);
    EXPECT_EQ(run.result->layer_style.bevels.front().texture_phase_y, 0.0f);
}

} // namespace

namespace {

// Typed into the control through the dialog's window, as a person types.
void type_into(QWidget& control, QString const& text)
{
    // The control's window must already be shown, since windowHandle() is null before a native
    // window exists. Only Latin-1 text can be typed this way.
    control.setFocus(Qt::MouseFocusReason);
    QWindow* window = control.window()->windowHandle();
    // Selects the old content so that the typed text replaces it; without this, typing 33 into a
    // field holding 10 would add to the 10.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (QChar const c : text) {
        QTest::keyClick(window, c.toLatin1());
    }
    // Sent to the window, not to the control, so a Return the field does not use up travels on to
    // the dialog as it would for a user. That is what lets a test see whether the dialog closes.
    QTest::keyClick(window, Qt::Key_Return);
}

} // namespace

// Return in a field applies that field and keeps the dialog open, also in the
// gradient stop's hex colour field; Return where no field has the focus
// closes it, with what was typed.
TEST(LayerStyleDialog, ReturnInAFieldAppliesItAndKeepsTheDialogOpen)
{
    // The shadow starts at distance 10, so a 33 afterwards can only come from the typing.
    Layer layer = shadowed_layer(1);
    layer.layer_style().gradient_overlays.push_back(GradientOverlayEffect{});
    StyleDialogRun const run = run_style_dialog(layer, [](LayerStyleDialog& dialog, StyleDialogRun&) {
        select_style_row(dialog, LayerStyleEffectKind::DropShadow, 0);
        auto* distance = style_child<QSpinBox>(dialog, "layerStyleDropShadowDistanceSpin");
        type_into(*distance, QStringLiteral("33"));
        EXPECT_TRUE(dialog.isVisible()) << "Return in a value field closed the dialog";
        EXPECT_EQ(distance->value(), 33);

        select_style_row(dialog, LayerStyleEffectKind::GradientOverlay, 0);
        auto* hex = style_child<QLineEdit>(dialog, "layerStyleGradientStopHexEdit");
        type_into(*hex, QStringLiteral("#FF0000"));
        EXPECT_TRUE(dialog.isVisible()) << "Return in the stop's colour field closed the dialog";
        // Reads the settings from the page still open, for the row that is current, so the colour
        // can be checked before the dialog closes.
        LayerStyle const shown = dialog.read_back_settings(category_list(dialog)->currentRow()).layer_style;
        ASSERT_EQ(shown.gradient_overlays.size(), 1u);
        ASSERT_FALSE(shown.gradient_overlays[0].gradient.color_stops.empty());
        // With no stop picked by hand, the hex field edits the first stop of the default gradient.
        EXPECT_EQ(shown.gradient_overlays[0].gradient.color_stops[0].color, (RgbColor{255, 0, 0}));

        // Takes the focus out of the hex field. From the list, Return reaches the dialog and
        // closes it, so no button has to be clicked here.
        category_list(dialog)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << "Return where no field has the focus closes the dialog";
    });
    // Having a result shows that Return accepted the dialog and did not cancel it.
    ASSERT_TRUE(run.result.has_value());
    ASSERT_EQ(run.result->layer_style.drop_shadows.size(), 1u);
    EXPECT_EQ(run.result->layer_style.drop_shadows[0].distance, 33.0f);
}

// A value changed on the page of an effect that is off turns the effect on,
// so what was typed is kept at OK; showing the page alone changes nothing.
TEST(LayerStyleDialog, AValueChangedOnAnEffectsPageTurnsItOn)
{
    // One kind of effect: the row to open, the spin box to type into, the check that must follow,
    // and a test of the accepted style.
    struct Case {
        LayerStyleEffectKind kind;
        char const* field;
        char const* check;
        std::function<bool(LayerStyle const&)> kept; // on, with the typed 12
    };
    // Each predicate asks for exactly one instance, so an edit that adds a second effect, or
    // leaves the first one off, fails as well.
    Case const cases[] = {
        {LayerStyleEffectKind::DropShadow, "layerStyleDropShadowDistanceSpin", "layerStyleDropShadowCategoryCheck",
            [](LayerStyle const& s) { return s.drop_shadows.size() == 1 && s.drop_shadows[0].enabled && s.drop_shadows[0].distance == 12.0f; }},
        {LayerStyleEffectKind::Stroke, "layerStyleStrokeSizeSpin", "layerStyleStrokeCategoryCheck",
            [](LayerStyle const& s) { return s.strokes.size() == 1 && s.strokes[0].enabled && s.strokes[0].size == 12.0f; }},
        {LayerStyleEffectKind::BevelEmboss, "layerStyleBevelSizeSpin", "layerStyleBevelEmbossCategoryCheck",
            [](LayerStyle const& s) { return s.bevels.size() == 1 && s.bevels[0].enabled && s.bevels[0].size == 12.0f; }},
    };
    for (Case const& c : cases) {
        // Adds the field name to failures inside the loop, which would otherwise look the same for
        // the three cases.
        SCOPED_TRACE(c.field);
        StyleDialogRun const run = run_style_dialog(Layer(1, "Plain", LayerKind::pixel),
            [&c](LayerStyleDialog& dialog, StyleDialogRun&) {
                select_style_row(dialog, c.kind, 0);
                auto* check = style_child<QCheckBox>(dialog, c.check);
                // Checked before typing: opening the page fills its spin boxes with defaults, and
                // that must not be taken for an edit.
                EXPECT_FALSE(check->isChecked()) << "showing the page turned the effect on";
                // Goes through the keyboard and not through setValue(), so it also covers the step
                // where the typed text is applied on Return.
                type_into(*style_child<QSpinBox>(dialog, c.field), QStringLiteral("12"));
                EXPECT_TRUE(check->isChecked());
                accept_style_dialog(dialog);
            });
        ASSERT_TRUE(run.result.has_value());
        EXPECT_TRUE(c.kept(run.result->layer_style));
    }
}
