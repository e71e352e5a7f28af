/*
 * Tests the channel commands through a real main window, from the actions, the panel's list and
 * the chip down to the document and its undo stack. One window serves the whole suite, and each
 * test opens a document that becomes the active one and stays open afterwards. Tests therefore
 * compare undo counts with a number read beforehand and look channels up by name in the active
 * document. Mouse clicks and modal prompts go through the Qt event loop, so the window is shown
 * and prompts get their answer queued in advance.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A flat single-component buffer, so that reading one pixel tells the value of the whole channel.
PixelBuffer gray(int width, int height, std::uint8_t value)
{
    PixelBuffer pixels(width, height, PixelFormat::gray8());
    pixels.clear(value);
    return pixels;
}

// One window for the suite; every test opens its own document.
class ChannelCommands : public ::testing::Test {
protected:
    // The application object must exist before the window is built. The window is shown because a
    // widget counts as visible only when its ancestors are, and the chip checks depend on that.
    static void SetUpTestSuite()
    {
        test::test_application();
        window = new MainWindow;
        window->resize(1200, 800);
        window->show();
    }
    static void TearDownTestSuite()
    {
        // Deleted here and not left to static destruction, and then set to null so that no stale
        // pointer stays behind after the suite.
        delete window;
        window = nullptr;
    }

    // A 16 x 12 document of one opaque layer of `colour`, with saved
    // channels of the given names (alpha unless the name starts with "Spot").
    static Document& open(std::vector<std::string> const& channels, RgbColor colour = {255, 255, 255},
        PixelFormat format = PixelFormat::rgb8())
    {
        // `format` sets the document's colour model, while the layer is rgba8 in every case.
        Document document(16, 12, format);
        PixelBuffer pixels(16, 12, PixelFormat::rgba8());
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
                p[3] = 255;
            }
        }
        document.add_pixel_layer("Layer 1", pixels);
        for (std::string const& name : channels) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test: \"Spot 1\" becomes a spot channel and \"Alpha 1\" an alpha.
            DocumentChannelKind const kind =
                name.rfind("Spot", 0) == 0 ? DocumentChannelKind::spot : DocumentChannelKind::alpha;
            // The flat value 40 is what later tests count on: it loads as a selection of 40 and
            // inverts to 215.
            document.add_channel(DocumentChannel(document.allocate_channel_id(), name, kind, gray(16, 12, 40)));
        }
        // The document is moved into the session, so the local one must not be used afterwards.
        // The reference returned is to the window's active document, which is the one just added.
        window->add_document_session(std::move(document), "Channels", {});
        return window->document();
    }

    static ChannelPanel& panel() { return *window->channel_panel(); }
    static QListWidget* list() { return panel().findChild<QListWidget*>(QStringLiteral("channelList")); }
    // Asked for afresh on each call, because opening a document can change which canvas is active.
    // It dereferences without a check, so a document must be open.
    static CanvasWidget& canvas() { return *window->active_canvas(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_entries() { return window->session().undo_stack.size(); }
    // The newest history entry is expected in row 0, and the list must not be empty.
    static QString history_top() { return window->history_list()->item(0)->text(); }
    static QAction* action(char const* name) { return window->findChild<QAction*>(QLatin1String(name)); }
    static QToolButton* chip() { return window->findChild<QToolButton*>(QStringLiteral("maskEditModeChip")); }
    static QLabel* label(char const* name) { return window->findChild<QLabel*>(QLatin1String(name)); }

    // Both the kind and the id have to match. The composite, component and Quick Mask rows carry
    // id 0, so the default finds them, while a saved channel needs its own id. The result is -1
    // when there is no such row.
    static int row_of(ChannelPanel::RowKind kind, std::uint64_t id = 0)
    {
        for (int index = 0; index < list()->count(); ++index) {
            QListWidgetItem const* item = list()->item(index);
            if (item->data(ChannelPanel::kind_role).toInt() == kind
                && item->data(ChannelPanel::channel_id_role).toULongLong() == id) {
                return index;
            }
        }
        return -1;
    }

    // Searches the active document and returns 0 when the name is absent, which the tests use to
    // check that a channel was deleted or renamed.
    static std::uint64_t channel_id(char const* name)
    {
        for (DocumentChannel const& channel : window->document().channels()) {
            if (channel.name() == name) {
                return channel.id();
            }
        }
        return 0;
    }

    // Answers the next rename prompt with `text`, or cancels it.
    static void answer_rename(std::optional<QString> text)
    {
        // Must be queued before the rename is called: the prompt blocks its caller in a nested
        // event loop, and the zero timer fires inside that loop, once the dialog is the active
        // modal widget. An empty optional cancels the prompt.
        QTimer::singleShot(0, [text] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // A failed assertion leaves this lambda and not the test, so a missing dialog is
            // reported without a null dereference.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Channel"));
            if (text) {
                dialog->setTextValue(*text);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }

    static inline MainWindow* window = nullptr;
};

// The suite's window builds its docks once, so the first half needs no document. The second half
// opens one to check the rows and which actions are enabled.
TEST_F(ChannelCommands, PanelsSitInTheirDocksWithTheSixActionsBound)
{
    auto* channels = window->findChild<QDockWidget*>(QStringLiteral("channelsDock"));
    ASSERT_NE(channels, nullptr);
    EXPECT_NE(channels->findChild<ChannelPanel*>(QStringLiteral("channelPanel")), nullptr);
    EXPECT_NE(window->findChild<QDockWidget*>(QStringLiteral("propertiesDock"))->findChild<QWidget*>(
                  QStringLiteral("propertiesPanel")),
        nullptr);
    EXPECT_NE(window->findChild<QDockWidget*>(QStringLiteral("infoDock"))->findChild<QLabel*>(
                  QStringLiteral("canvasInfoLabel")),
        nullptr);
    for (char const* name : {"channelNewAction", "channelSaveSelectionAction", "channelLoadSelectionAction",
             "channelRenameAction", "channelInvertAction", "channelDeleteAction"}) {
        EXPECT_NE(action(name), nullptr) << name;
    }
    EXPECT_NE(window->hotkey_registry().find_command("channel.invert"), nullptr);

    open({"Alpha 1"});
    // Composite, Red, Green, Blue and the one saved channel make five rows.
    EXPECT_EQ(list()->count(), 5);
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Composite"));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(action("channelNewAction")->isEnabled());
    // The composite row is current, and it is not a saved channel that could be renamed.
    EXPECT_FALSE(action("channelRenameAction")->isEnabled());
}

TEST_F(ChannelCommands, TheChannelLimitFollowsTheColourModel)
{
    struct Case {
        PixelFormat format;
        std::size_t limit;
    };
    // Each limit leaves room for the colour model's own components within 56 channels: 53 + 3 for
    // RGB, 55 + 1 for grey and 52 + 4 for CMYK.
    Case const cases[] = {
        {PixelFormat::rgb8(), 53},
        {PixelFormat::gray8(), 55},
        {PixelFormat{ColorModel::cmyk, BitDepth::bits_8, 4}, 52},
    };
    for (Case const& c : cases) {
        std::vector<std::string> names;
        // Makes one name fewer than the limit, for example 52 for RGB, so the document opens with
        // a single place left and the command below fills it.
        for (std::size_t index = 0; index + 1 < c.limit; ++index) {
            names.push_back("Alpha " + std::to_string(index + 1));
        }
        Document& document = open(names, {255, 255, 255}, c.format);
        EXPECT_TRUE(action("channelNewAction")->isEnabled()) << c.limit;
        window->create_alpha_channel();
        ASSERT_EQ(document.channels().size(), c.limit);
        EXPECT_FALSE(action("channelNewAction")->isEnabled()) << c.limit;
        EXPECT_FALSE(action("channelSaveSelectionAction")->isEnabled()) << c.limit;
        std::size_t const entries = undo_entries();
        // The commands are called directly because their actions are now disabled, which shows
        // that they check the limit themselves and do not rely on the action state.
        window->create_alpha_channel();
        window->save_selection_as_channel();
        EXPECT_EQ(status(), QStringLiteral("This document has reached the Photoshop channel limit"));
        EXPECT_EQ(window->document().channels().size(), c.limit);
        EXPECT_EQ(undo_entries(), entries);
    }
}

TEST_F(ChannelCommands, NewChannelTakesTheFirstFreeNameAndBecomesTheGreyTarget)
{
    // The gap between the two names is deliberate: the new channel must become \"Alpha 2\", where
    // counting on from the last or from the number of channels would give another name.
    open({"Alpha 1", "Alpha 3"});
    window->create_alpha_channel();
    std::uint64_t const made = channel_id("Alpha 2");
    ASSERT_NE(made, 0U);
    EXPECT_EQ(status(), QStringLiteral("Created channel Alpha 2"));
    EXPECT_EQ(history_top(), QStringLiteral("New channel"));
    EXPECT_EQ(list()->currentRow(), row_of(ChannelPanel::Alpha, made));
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::DocumentChannel);
    EXPECT_EQ(canvas().active_document_channel_id(), made);
    EXPECT_EQ(canvas().mask_display_mode(), MaskDisplayMode::ChannelOnly);
    EXPECT_EQ(chip()->text(), QStringLiteral("Editing channel: Alpha 2 (click to exit)"));
    EXPECT_TRUE(chip()->isVisible());
    // This reference points into the channel, so it must not be read after the delete below. A new
    // channel starts as all zeros.
    PixelBuffer const& pixels = window->document().find_channel(made)->pixels();
    EXPECT_TRUE(std::all_of(pixels.data().begin(), pixels.data().end(), [](std::uint8_t v) { return v == 0; }));

    // Deletes the new channel because creating it made it the active one.
    window->delete_active_channel();
    EXPECT_EQ(channel_id("Alpha 2"), 0U);
    EXPECT_EQ(status(), QStringLiteral("Deleted channel Alpha 2"));
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_FALSE(chip()->isVisible()) << "nothing special is edited";
}

TEST_F(ChannelCommands, RowsLoadAsSelectionsAndCtrlClicksKeepTheCurrentRow)
{
    // A pure red layer tells the rows apart: Red loads as 255, Green as 0 and the saved channel as
    // its own 40.
    open({"Alpha 1"}, {255, 0, 0});
    struct Case {
        ChannelPanel::RowKind kind;
        std::uint8_t expected;
        char const* message;
    };
    Case const cases[] = {
        {ChannelPanel::Red, 255, "Loaded Red as selection"},
        {ChannelPanel::Green, 0, "Loaded Green as selection"},
        {ChannelPanel::Alpha, 40, "Loaded Alpha 1 as selection"},
    };
    for (Case const& c : cases) {
        // Component rows are stored with id 0, so just the alpha row needs a lookup.
        std::uint64_t const id = c.kind == ChannelPanel::Alpha ? channel_id("Alpha 1") : 0;
        QRect const rect = list()->visualItemRect(list()->item(row_of(c.kind, id)));
        // Item views take their mouse events on the viewport, and `visualItemRect` is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
        EXPECT_EQ(status(), QString::fromUtf8(c.message));
        EXPECT_EQ(list()->currentRow(), 0) << "the Composite row stays current";
        PixelBuffer const selection = canvas().selection_as_grayscale();
        // The layer and the channel are flat, so any pixel inside the 16 x 12 area would do.
        EXPECT_EQ(selection.pixel(7, 7)[0], c.expected) << c.message;
    }
    window->toggle_quick_mask_mode();
    // Read after the toggle, which writes a status message of its own; the load must leave that
    // message standing.
    QString const before = status();
    window->load_channel_as_selection(ChannelPanel::QuickMask, 0);
    EXPECT_EQ(status(), before) << "the Quick Mask row does not load";
    // Leaves Quick Mask mode again, so the shared window does not carry it past this test.
    window->toggle_quick_mask_mode();
}

TEST_F(ChannelCommands, RenameTrimsAndLeavesNoEntryForNothingChanged)
{
    open({"Alpha 1"});
    // Rename acts on the active channel, so one has to be the target first. The undo count is read
    // after this call.
    window->set_channel_edit_target(ChannelPanel::Alpha, channel_id("Alpha 1"), false, true);
    std::size_t const entries = undo_entries();
    // Four answers that must change nothing: the same name, blanks that trim to an empty name, the
    // same name inside blanks, and an empty optional, which cancels the prompt.
    for (std::optional<QString> unchanged : {std::optional<QString>("Alpha 1"), std::optional<QString>("   "),
             std::optional<QString>(" Alpha 1 "), std::optional<QString>()}) {
        answer_rename(unchanged);
        window->rename_active_channel();
        EXPECT_EQ(undo_entries(), entries);
    }
    // The blanks around the name go, but the one inside \"Sky mask\" stays.
    answer_rename(QStringLiteral("  Sky mask  "));
    window->rename_active_channel();
    EXPECT_NE(channel_id("Sky mask"), 0U);
    EXPECT_EQ(status(), QStringLiteral("Renamed channel to Sky mask"));
    EXPECT_EQ(undo_entries(), entries + 1);
    EXPECT_EQ(list()->item(row_of(ChannelPanel::Alpha, channel_id("Sky mask")))->text(), QStringLiteral("Sky mask"));
}

TEST_F(ChannelCommands, InvertIsOneStepAndTwiceRestores)
{
    open({"Alpha 1"});
    std::uint64_t const id = channel_id("Alpha 1");
    window->set_channel_edit_target(ChannelPanel::Alpha, id, false, true);
    std::size_t const entries = undo_entries();
    window->invert_active_channel();
    // 255 - 40 = 215 after the first inversion, and 40 again after the second.
    EXPECT_EQ(window->document().find_channel(id)->pixels().pixel(3, 3)[0], 215);
    EXPECT_EQ(history_top(), QStringLiteral("Invert channel"));
    EXPECT_EQ(undo_entries(), entries + 1);
    window->invert_active_channel();
    EXPECT_EQ(window->document().find_channel(id)->pixels().pixel(3, 3)[0], 40);
    EXPECT_EQ(undo_entries(), entries + 2);
    // Takes back the second inversion alone, so the value is 215 and not the 40 the test began
    // with. That shows the two inversions are separate steps.
    window->undo();
    EXPECT_EQ(window->document().find_channel(id)->pixels().pixel(3, 3)[0], 215);
}

TEST_F(ChannelCommands, ReorderingKeepsSpotChannelsInPlace)
{
    open({"Alpha 1", "Spot 1", "Alpha 2", "Alpha 3"});
    std::uint64_t const a1 = channel_id("Alpha 1");
    std::uint64_t const s1 = channel_id("Spot 1");
    std::uint64_t const a2 = channel_id("Alpha 2");
    std::uint64_t const a3 = channel_id("Alpha 3");
    std::size_t const entries = undo_entries();
    // Here the spot would move from index 1 to index 2, which is refused. The next call repeats
    // the present order. Neither may add an undo entry.
    window->reorder_channels_from_panel({a1, a2, s1, a3});
    window->reorder_channels_from_panel({a1, s1, a2, a3});
    EXPECT_EQ(undo_entries(), entries) << "a moved spot and an unchanged order change nothing";
    // The two outer alphas trade places while the spot keeps index 1, so this order is accepted as
    // one step.
    window->reorder_channels_from_panel({a3, s1, a2, a1});
    EXPECT_EQ(undo_entries(), entries + 1);
    EXPECT_EQ(status(), QStringLiteral("Reordered channels"));
    // Reads the order back from the panel's rows, which shows that the list was rebuilt and not
    // just the document changed.
    EXPECT_EQ(panel().saved_channel_order(), (std::vector<std::uint64_t>{a3, s1, a2, a1}));
}

TEST_F(ChannelCommands, TheQuickMaskTogglesAndPickingAComponentLeavesIt)
{
    open({});
    window->toggle_quick_mask_mode();
    ASSERT_TRUE(canvas().quick_mask_active());
    EXPECT_EQ(status(), QStringLiteral("Entered Quick Mask mode"));
    // The Quick Mask row exists only while the mode is on; further down the same lookup gives -1.
    EXPECT_EQ(list()->currentRow(), row_of(ChannelPanel::QuickMask));
    EXPECT_EQ(chip()->text(), QStringLiteral("Editing Quick Mask (click to exit)"));
    EXPECT_FALSE(action("channelNewAction")->isEnabled()) << "no new channels while the quick mask is on";
    EXPECT_FALSE(action("channelSaveSelectionAction")->isEnabled());

    // Changing the current row from code emits the same signal as a click on the row. Picking a
    // component has to end the Quick Mask before the preview starts.
    list()->setCurrentRow(row_of(ChannelPanel::Green));
    EXPECT_FALSE(canvas().quick_mask_active());
    EXPECT_EQ(status(), QStringLiteral("Previewing Green channel (read-only)"));
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::GreenComponent);
    EXPECT_EQ(row_of(ChannelPanel::QuickMask), -1);
    EXPECT_EQ(chip()->text(), QStringLiteral("Viewing channel: Green (click to exit)"));

    // A click on the chip leads back to layer pixels, after which the chip has nothing to show.
    chip()->click();
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_FALSE(chip()->isVisible());

    {
        // The lock lasts until the end of this block. The check after the closing brace relies on
        // its destructor to enable the action again.
        MainWindow::PreviewDialogEditLock const lock = window->lock_preview_dialog_edits();
        window->toggle_quick_mask_mode();
        EXPECT_FALSE(canvas().quick_mask_active()) << "refused under a preview dialog";
        EXPECT_EQ(status(), QStringLiteral("Finish the open dialog before editing the document"));
        EXPECT_FALSE(action("channelNewAction")->isEnabled());
    }
    EXPECT_TRUE(action("channelNewAction")->isEnabled());
}

TEST_F(ChannelCommands, ClickingAnOverlayBoxShowsTheChannelOverTheComposite)
{
    // The Channels dock shares its place with the Layers dock.
    window->findChild<QDockWidget*>(QStringLiteral("channelsDock"))->raise();
    // Lets the raised dock be laid out before positions are read; the rectangles of a list hidden
    // behind another tab may not be current.
    QApplication::processEvents();
    open({"Alpha 1"});
    std::uint64_t const id = channel_id("Alpha 1");
    QRect const rect = list()->visualItemRect(list()->item(row_of(ChannelPanel::Alpha, id)));
    // The check box leads the row; the click picks the row, then ticks the
    // box of the rebuilt row under the pointer.
    QStyleOptionViewItem option;
    // Must come before the assignments below, since `initFrom` sets the rectangle to that of the
    // whole viewport and would overwrite the row's.
    option.initFrom(list()->viewport());
    option.rect = rect;
    // The style places the check box according to the parts the row has, so the option must name
    // the same parts and icon size as the list, or the click could miss the box.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
        | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list()->iconSize();
    QPoint const box = list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list()).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(canvas().active_document_channel_id(), id);
    EXPECT_EQ(canvas().mask_display_mode(), MaskDisplayMode::Overlay);
    // The item is fetched again through the list, because the click rebuilds the rows and an item
    // pointer taken earlier would be stale.
    EXPECT_EQ(list()->currentItem()->checkState(), Qt::Checked);
    EXPECT_EQ(status(), QStringLiteral("Showing channel overlay: Alpha 1"));
}

TEST_F(ChannelCommands, AWholeDocumentResetBringsTheChannelTargetBack)
{
    open({"Alpha 1", "Alpha 2"});
    std::uint64_t const id = channel_id("Alpha 2");
    // Ticking the box in code takes the panel's own route to the overlay, without working out a
    // click position.
    list()->item(row_of(ChannelPanel::Alpha, id))->setCheckState(Qt::Checked);
    ASSERT_EQ(canvas().mask_display_mode(), MaskDisplayMode::Overlay);
    EXPECT_EQ(status(), QStringLiteral("Showing channel overlay: Alpha 2"));

    // What a canvas-size change or rotation does: reads the target, replaces
    // the document (the canvas falls back to layer pixels), restores.
    LayerEditTarget const target = canvas().layer_edit_target();
    // Target, channel and mode have to be read before the canvas is set to layer pixels, as the
    // fallback would lose them.
    std::optional<std::uint64_t> const channel = canvas().active_document_channel_id();
    MaskDisplayMode const mode = canvas().mask_display_mode();
    canvas().set_layer_edit_target(LayerEditTarget::LayerPixels);
    // Brings the panel in line with the fallback first, so the row and tick checked below must
    // come from the restore.
    window->refresh_channel_panel();
    window->restore_channel_target_after_document_reset(target, channel, mode);
    EXPECT_EQ(canvas().active_document_channel_id(), id);
    EXPECT_EQ(canvas().mask_display_mode(), MaskDisplayMode::Overlay);
    EXPECT_EQ(list()->currentRow(), row_of(ChannelPanel::Alpha, id));
    EXPECT_EQ(list()->currentItem()->checkState(), Qt::Checked);

    // A real quarter turn: the target, its row and a fresh thumbnail of the
    // turned channel (12 x 16 now, so narrower on the dark background).
    QImage const before = list()->currentItem()->icon().pixmap(42, 30).toImage();
    // The window's own command has to do the whole save and restore here, with no help from the
    // test.
    window->rotate_canvas_clockwise();
    EXPECT_EQ(canvas().active_document_channel_id(), id);
    EXPECT_EQ(canvas().mask_display_mode(), MaskDisplayMode::Overlay);
    EXPECT_EQ(list()->currentItem()->checkState(), Qt::Checked);
    EXPECT_NE(list()->currentItem()->icon().pixmap(42, 30).toImage(), before);

    // A component target is not tied to a saved channel, so its id is 0 here and the restore below
    // gets an empty optional.
    window->set_channel_edit_target(ChannelPanel::Blue, 0, false, true);
    window->rotate_canvas_counterclockwise();
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::BlueComponent);
    // Drops the target by hand once more, so the direct restore call is tested apart from the
    // rotation.
    canvas().set_layer_edit_target(LayerEditTarget::LayerPixels);
    window->restore_channel_target_after_document_reset(LayerEditTarget::BlueComponent, std::nullopt, MaskDisplayMode::ChannelOnly);
    EXPECT_EQ(canvas().layer_edit_target(), LayerEditTarget::BlueComponent);
    EXPECT_EQ(list()->currentRow(), row_of(ChannelPanel::Blue));
}

TEST_F(ChannelCommands, PropertiesAndInfoDescribeTheActiveDocument)
{
    // At 300 pixels per inch, 1024 / 300 gives 3.41 and 768 / 300 gives 2.56, the inches in the
    // line checked below.
    window->reset_document(1024, 768, Qt::white, "New document", 300.0);
    window->refresh_document_info();
    QString const line = label("documentInfoLabel")->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Document: 1024 x 768 px | 3.41 x 2.56 in | 300 ppi | 8-bit RGB, 3 channels | ")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("| Saved")));
    EXPECT_FALSE(label("activeToolInfoLabel")->isHidden());
    // An edit as a command makes it: the snapshot comes before the session is marked as modified.
    // The label must follow without an explicit refresh.
    window->push_undo_snapshot(QStringLiteral("Fill"));
    window->mark_session_modified(window->session());
    EXPECT_TRUE(label("documentInfoLabel")->text().endsWith(QStringLiteral("| Unsaved changes")));

    canvas().set_zoom_centered(2.0);
    EXPECT_TRUE(label("documentInfoLabel")->text().contains(QStringLiteral("| Zoom 200% |")))
        << "a view change refreshes the zoom part";

    // No rectangle is set in this state, so its line shows a dash. The colour 255, 128, 0 is FF,
    // 80 and 00 in hex.
    CanvasInfoState state;
    state.inside_document = true;
    state.document_point = QPoint(3, 4);
    state.color = QColor(255, 128, 0);
    window->update_canvas_info(state);
    EXPECT_EQ(label("canvasInfoLabel")->text(), QStringLiteral("X: 3\nY: 4\nRGB: 255, 128, 0  #FF8000\nRect: -"));
}

TEST_F(ChannelCommands, ClosingTheLastDocumentEmptiesThePanelsAndTheDocks)
{
    open({"Alpha 1"});
    window->set_channel_edit_target(ChannelPanel::Alpha, channel_id("Alpha 1"), false, true);
    // Gives the info label a position first, so the dashes checked at the end prove that closing
    // the document cleared it.
    CanvasInfoState state;
    state.inside_document = true;
    window->update_canvas_info(state);
    // The ids are collected first because closing a session changes the list that this loop walks.
    // It covers the documents left open by earlier tests too.
    std::vector<std::int64_t> ids;
    for (auto const& session : window->sessions()) {
        ids.push_back(session->id);
    }
    for (std::int64_t id : ids) {
        MainWindow::DocumentSession* session = window->session_with_id(id);
        // Marked as saved before closing, so there are no unsaved changes left for the close to
        // ask about.
        window->set_session_saved(*session);
        window->close_document_session(*session);
    }
    // Stops the test if a session is left, since the checks below hold only for a window without a
    // document.
    ASSERT_FALSE(window->has_active_document());
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(list()->isEnabled());
    for (char const* name : {"channelNewAction", "channelLoadSelectionAction", "channelDeleteAction"}) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(chip()->isVisible());
    EXPECT_EQ(label("documentInfoLabel")->text(), QStringLiteral("No document"));
    EXPECT_EQ(label("activeLayerInfoLabel")->text(), QStringLiteral("Layer: No active layer"));
    // `isHidden` tells whether the label itself was hidden. `isVisible` would also be false when
    // its dock merely sits behind another tab, and so would prove nothing.
    EXPECT_TRUE(label("activeToolInfoLabel")->isHidden());
    EXPECT_EQ(label("canvasInfoLabel")->text(), QStringLiteral("X: -\nY: -\nRGB: -\nRect: -"));
}

} // namespace
