// Every control of a Layers panel row and of the panel's bar, clicked as a
// person clicks: at the control's place in the shown window, through the
// list's event filter, so a press the list eats or a button nothing answers
// shows here.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <span>

namespace velmor::test {
namespace {

// Opens small documents in one shared window, presses the controls of the Layers panel where they
// stand on screen, and checks the outcome in the document, the canvas and the status text. A test
// builds its layers, refreshes the list so the rows exist, and clicks through the helpers, which
// find a control by layer id and object name and then let queued work run. The window is set up
// for the suite and not for a test, so a test that opens further tabs has to put them away again.
// The derived fixture further down reuses the same helpers with a painted smart filter mask and
// real brush strokes.
class LayerRowClicks : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up comes first because the lines after it already use the window. Clicks
        // are aimed at positions in the shown window, so it needs a size that holds the panel and
        // must be exposed before a test runs.
        LayerCommandWindow::SetUpTestSuite();
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The runner set by the badge test captures that test's local variables by reference. Clearing
    // it here, even after a failed ASSERT has left the test early, keeps a later style dialog from
    // writing to variables that are gone.
    void TearDown() override { ui::set_layer_style_dialog_runner({}); }

    // Row actions run from zero-delay timers; rebuilds and repaints follow.
    static void settle()
    {
        // One round is not enough, because work run in one round can queue more for the next: a
        // click's timer runs the command, the command asks for a rebuild, and the rebuild causes a
        // repaint. Four rounds with a 2 ms wait in each give such a chain at least about 8 ms.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(2);
        }
    }
    static QWidget* row_of(std::uint64_t id)
    {
        // The lookup gives null for a layer that has no row, such as one inside a collapsed
        // folder. An existing row is scrolled into view and the list is left to settle before its
        // widget is handed out, since a click at a place outside the visible part of the list
        // would miss it.
        ui::LayerListWidget* list = window->layer_list();
        QListWidgetItem* item = list->item_for_layer_id(id);
        if (item == nullptr) {
            return nullptr;
        }
        list->scrollToItem(item);
        settle();
        return list->itemWidget(item);
    }
    static QWidget* control(std::uint64_t id, char const* name)
    {
        QWidget* row = row_of(id);
        // The search goes by object name through the row's nested widgets. Null means either no
        // row or no such control in it, and a test may take that as its answer, as the clipping
        // badge test does once the badge should be gone.
        return row != nullptr ? row->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    }
    // Clicks the row's control as a user; false when it is not there.
    [[nodiscard]] static bool click(std::uint64_t id, char const* name, Qt::KeyboardModifiers modifiers = {})
    {
        // The control is looked up again for each click, so two clicks in a row still hit the
        // current widget if the first one had the list rebuilt. True means that the press was
        // delivered, not that the command behind it was accepted; the tests of refused commands
        // rely on that difference.
        QWidget* target = control(id, name);
        if (target == nullptr || !click_as_user(target, Qt::LeftButton, modifiers)) {
            return false;
        }
        settle();
        return true;
    }
    // Layer `id` as a smart object with a Gaussian Blur smart filter, added
    // as a user adds one: the Filter menu's blur on a smart object. Returns
    // the smart object's id.
    static std::uint64_t blurred_smart_object(std::uint64_t id)
    {
        // The conversion works on the active layer, hence this order. The smart object is then the
        // active layer and may have another id than the one passed in, so callers must go on with
        // the returned id.
        document().set_active_layer(id);
        window->convert_to_smart_object();
        std::uint64_t const smart = *document().active_layer_id();
        // The answer to the filter dialog is set up before the filter is applied, so that it is
        // waiting when the dialog appears. The ASSERT inside leaves just the lambda, so the
        // function still returns an id when the dialog was not answered; two callers therefore
        // check first that the filter stack exists.
        auto driver = when_dialog_shown(QStringLiteral("velmorFilterDialog"), [](QDialog& dialog) {
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
        return smart;
    }
    static Layer styled(Layer layer)
    {
        // A default drop shadow is enough of a style to give the row its fx badge, which the badge
        // test clicks on both Paint and Folder.
        layer.layer_style().drop_shadows.push_back(DropShadowEffect{});
        return layer;
    }
    // Bottom to top: "Paint" (1, masked, styled), "Clipped" (2, clipped to
    // Paint), "Folder" (3, styled) holding "Inside" (4).
    static void open_rows()
    {
        // The ids are fixed because the tests address the rows by number. Clipped has to sit
        // directly above Paint, its clipping base, and the drag test later relies on Paint being
        // at index 0 and Folder at index 2 of the top-level layers.
        Layer clipped = pixel_layer(2, "Clipped", Rect{0, 0, 8, 8}, 0, 200, 0);
        clipped.set_clipped(true);
        Layer folder(3, "Folder", LayerKind::group);
        folder.add_child(pixel_layer(4, "Inside", Rect{0, 0, 8, 8}, 0, 0, 255));
        folder = styled(std::move(folder));
        open(64, 48,
            {styled(with_white_mask(pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40))), std::move(clipped),
                std::move(folder)});
        // The document was made behind the panel's back, so both the rows and the controls that
        // follow the active layer are brought up to date before anything is clicked.
        window->refresh_layer_list();
        window->refresh_layer_controls();
        settle();
    }
};

TEST_F(LayerRowClicks, TheFolderArrowClosesAndOpensItsFolderByMouseAndByKey)
{
    open_rows();
    ASSERT_NE(window->layer_list()->item_for_layer_id(4), nullptr);
    ASSERT_TRUE(click(3, "layerFolderDisclosureButton"));
    // Collapsing takes the child's row out of the list altogether, so the check is for a missing
    // item and not for a hidden one. The folder's id is kept in the session's set of collapsed
    // groups.
    EXPECT_EQ(window->layer_list()->item_for_layer_id(4), nullptr) << "the folder's layer is out of sight";
    EXPECT_TRUE(window->session().collapsed_group_ids.contains(3));
    EXPECT_EQ(status(), "Folder collapsed");
    ASSERT_TRUE(click(3, "layerFolderDisclosureButton"));
    EXPECT_NE(window->layer_list()->item_for_layer_id(4), nullptr) << "and back";
    EXPECT_EQ(status(), "Folder expanded");

    // Return on the focused arrow, as a keyboard user does after Tab (the
    // space bar pans the canvas wherever the focus is).
    ASSERT_TRUE(press_key_as_user(control(3, "layerFolderDisclosureButton"), Qt::Key_Return));
    settle();
    EXPECT_EQ(window->layer_list()->item_for_layer_id(4), nullptr);
    // The state alternates through the test: two clicks leave the folder open, Return closes it,
    // and this Enter opens it again. The keypad modifier goes with the key because the keypad's
    // Enter is a different key from Return and arrives with that modifier.
    ASSERT_TRUE(press_key_as_user(control(3, "layerFolderDisclosureButton"), Qt::Key_Enter, Qt::KeypadModifier));
    settle();
    EXPECT_NE(window->layer_list()->item_for_layer_id(4), nullptr);
}

TEST_F(LayerRowClicks, TheEyeHidesAndShowsItsOwnLayer)
{
    open_rows();
    ASSERT_TRUE(click(2, "layerVisibilityCheck"));
    EXPECT_FALSE(layer(2).visible());
    EXPECT_EQ(status(), "Layer hidden");
    ASSERT_TRUE(click(2, "layerVisibilityCheck"));
    EXPECT_TRUE(layer(2).visible());
    EXPECT_EQ(status(), "Layer shown");
    // Layer 2 lies between its clipping base and the folder, so these two are the neighbours that
    // a click resolved to the wrong row would most likely hit.
    EXPECT_TRUE(layer(1).visible() && layer(3).visible());
}

TEST_F(LayerRowClicks, TheFxBadgeEditsThatLayersStyleAndAFoldersDoesNothing)
{
    open_rows();
    document().set_active_layer(2);
    window->refresh_layer_list();
    std::uint64_t edited = 0;
    int opened = 0;
    // This stands in for the style dialog: it counts the openings, notes which layer was passed,
    // and returns an empty optional so that no settings come back. Layer 2 was made active
    // beforehand, so an edited id of 1 can come only from the clicked badge.
    ui::set_layer_style_dialog_runner([&](Layer const& shown, auto const&, auto const&) {
        ++opened;
        edited = shown.id();
        return std::optional<ui::LayerStyleSettings>();
    });
    ASSERT_TRUE(click(1, "layerFxBadgeButton"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edited, 1u) << "the badge's own layer, not the active one";
    EXPECT_EQ(document().active_layer_id(), 1u);
    EXPECT_EQ(window->selected_layer_ids(), std::vector<std::uint64_t>{1});

    ASSERT_TRUE(click(3, "layerFxBadgeButton"));
    EXPECT_EQ(opened, 1) << "a folder's style badge opens nothing";

    // The badge keeps the size it is made with, clear of the row's right
    // end, where a double click edits the row's layer.
    QWidget* badge = control(1, "layerFxBadgeButton");
    QWidget* row = row_of(1);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->size(), QSize(20, 20));
    // The last pixel of a 20 pixel badge is at x 19 in its own coordinates, which is then mapped
    // into the row. In a row 300 wide the badge may reach 292 at most, and the double click below
    // lands at 296, so it cannot hit the badge by accident.
    int const badge_right = badge->mapTo(row, QPoint(badge->width() - 1, 0)).x();
    EXPECT_LE(badge_right, row->width() - 8);
    ASSERT_TRUE(double_click_as_user(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2)));
    settle();
    EXPECT_EQ(opened, 2) << "a double click at the row's right end edits the layer's style";
}

TEST_F(LayerRowClicks, TheClipBadgeReleasesItsLayer)
{
    open_rows();
    // Another layer is active on purpose. The badge has to act on the layer of its own row and
    // make that layer active as well.
    document().set_active_layer(3);
    window->refresh_layer_list();
    ASSERT_TRUE(click(2, "layerClippingBadgeButton"));
    EXPECT_FALSE(layer(2).clipped());
    EXPECT_EQ(document().active_layer_id(), 2u);
    EXPECT_EQ(control(2, "layerClippingBadgeButton"), nullptr) << "no badge once released";
}

// Alt on the seam between two rows clips the upper layer to the lower one or
// releases it, but only where the two are neighbours in one list: the seam
// under a folder's bottom layer lies between that layer and one outside the
// folder, which it can never clip to.
TEST_F(LayerRowClicks, AltOnASeamTogglesClippingOnlyBetweenNeighboursOfOneList)
{
    // Bottom to top: "Base" (1), "Clipped" (2, clipped to Base), "Folder" (3)
    // holding "Inside" (4, clipped but with nothing under it in the folder).
    // Rows top to bottom: Folder, Inside, Clipped, Base.
    struct Case {
        char const* seam;
        std::uint64_t row; // the seam is at this row's top edge
        std::uint64_t upper;
        bool toggles;
    };
    // In the first case the two layers are siblings at the top level. In the second the upper
    // layer is inside the folder and the lower one outside it. In the third the upper layer is the
    // parent of the lower one. Only the first pair can form a clipping group.
    Case const cases[] = {
        {"Clipped over Base", 1, 2, true},
        {"Inside over Clipped, across the folder's bottom", 2, 4, false},
        {"Folder over its own Inside", 4, 3, false},
    };
    // The document is built anew for each case, because the first one releases Clipped and would
    // otherwise change the starting point of the next.
    for (Case const& c : cases) {
        Layer clipped = pixel_layer(2, "Clipped", Rect{0, 0, 8, 8}, 0, 200, 0);
        clipped.set_clipped(true);
        Layer inside = pixel_layer(4, "Inside", Rect{0, 0, 8, 8}, 0, 0, 255);
        inside.set_clipped(true);
        Layer folder(3, "Folder", LayerKind::group);
        folder.add_child(std::move(inside));
        open(64, 48, {pixel_layer(1, "Base", Rect{0, 0, 16, 16}, 200, 40, 40), std::move(clipped), std::move(folder)});
        window->refresh_layer_list();
        settle();
        bool const before = layer(c.upper).clipped();
        QWidget* row = row_of(c.row);
        ASSERT_NE(row, nullptr) << c.seam;
        // A point 2 pixels below the row's top edge belongs to the lower row, yet the layer to
        // change is the one above the seam. For the first case the press lands in Base's row and
        // Clipped goes from clipped to released.
        ASSERT_TRUE(click_as_user(row, Qt::LeftButton, Qt::AltModifier, QPoint(row->width() / 2, 2))) << c.seam;
        settle();
        // The comparison is with the state before the press and not with a fixed value, since
        // Clipped and Inside start out clipped and Folder does not. Clipped goes from true to
        // false, which counts as a toggle; Folder stays at false, which does not.
        EXPECT_EQ(layer(c.upper).clipped() != before, c.toggles) << c.seam;
        EXPECT_TRUE(layer(4).clipped()) << c.seam << ": the folder's bottom layer keeps its clip";
    }
}

TEST_F(LayerRowClicks, TheMaskLinkUnlinksAndLinks)
{
    open_rows();
    ASSERT_TRUE(click(1, "layerMaskLinkButton"));
    // The pixels of this layer are not locked, so the command goes through. The refusal on a
    // locked layer has a test of its own further down.
    EXPECT_FALSE(layer_mask_linked(layer(1)));
    EXPECT_EQ(document().active_layer_id(), 1u);
    ASSERT_TRUE(click(1, "layerMaskLinkButton"));
    EXPECT_TRUE(layer_mask_linked(layer(1)));
}

TEST_F(LayerRowClicks, TheThumbnailsChooseWhatThePaintToolsEdit)
{
    open_rows();
    // With the folder active, a click on Paint's mask has two things to do: make Paint the active
    // layer and aim the paint tools at its mask.
    document().set_active_layer(3);
    window->refresh_layer_list();
    ASSERT_TRUE(click(1, "layerMaskThumbnail"));
    EXPECT_EQ(document().active_layer_id(), 1u);
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerMask);
    EXPECT_TRUE(control(1, "layerMaskThumbnail")->property("layerTargetActive").toBool());
    ASSERT_TRUE(click(1, "layerContentThumbnail"));
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels);
    EXPECT_TRUE(control(1, "layerContentThumbnail")->property("layerTargetActive").toBool());
    EXPECT_FALSE(control(1, "layerMaskThumbnail")->property("layerTargetActive").toBool());
    // The target is the layer's pixels at this point, so the first of these two clicks enters the
    // mask and the second one leaves it again.
    ASSERT_TRUE(click(1, "layerMaskThumbnail"));
    ASSERT_TRUE(click(1, "layerMaskThumbnail"));
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels) << "a second click returns to the pixels";
}

TEST_F(LayerRowClicks, AltShiftAndControlOnTheThumbnailsDoWhatTheirTipsSay)
{
    open_rows();
    document().set_active_layer(3);
    window->refresh_layer_list();
    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::AltModifier));
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerMask);
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::ChannelOnly) << "Alt shows the mask alone";
    EXPECT_EQ(status(), "Showing the layer mask. Alt-click the mask thumbnail to return.");
    // A missing action reads as unchecked, so a check for false proves something only for an
    // action already seen checked. That holds for the view action, which is tested as checked
    // before it is tested as unchecked.
    auto checked = [](char const* action) {
        auto* found = window->findChild<QAction*>(QLatin1String(action));
        return found != nullptr && found->isChecked();
    };
    EXPECT_TRUE(checked("layerViewMaskAction")) << "the Layer menu follows";
    EXPECT_TRUE(checked("layerEditMaskAction"));
    // The second Alt click ends the mask-only display but not the mask edit. The edit target stays
    // on the mask, which is why the status text says so and the chip is still expected to be
    // showing.
    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::AltModifier));
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::Off) << "and back";
    EXPECT_EQ(status(), "Editing layer mask");
    EXPECT_FALSE(checked("layerViewMaskAction"));

    auto* chip = window->findChild<QWidget*>(QStringLiteral("maskEditModeChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->isHidden()) << "the status bar says the mask is being edited";
    layer(1).mask().reset(); // the mask went away (an undo, say): the next refresh repairs the target
    window->refresh_layer_controls();
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels);
    EXPECT_TRUE(chip->isHidden()) << "and the chip follows";
    // The mask was removed above, so a fresh document is needed before its thumbnail can be
    // clicked again.
    open_rows();
    document().set_active_layer(1);
    window->refresh_layer_list();

    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::ShiftModifier));
    EXPECT_TRUE(layer(1).mask()->disabled) << "Shift switches the mask off";
    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::ShiftModifier));
    EXPECT_FALSE(layer(1).mask()->disabled) << "and on";

    // The rows' selection is emptied first so that the later check can tell whether the Control
    // click selected a row. The canvas must have no selection either, or the region read
    // afterwards might not come from this click.
    window->layer_list()->clearSelection();
    ASSERT_FALSE(canvas()->has_selection());
    ASSERT_TRUE(click(1, "layerContentThumbnail", Qt::ControlModifier));
    EXPECT_EQ(canvas()->selection_region().boundingRect(), QRect(0, 0, 16, 16)) << "Control loads the layer's pixels";
    EXPECT_TRUE(window->selected_layer_ids().empty()) << "and leaves the rows' selection alone";
    // Without clearing, the region below could still hold pixels from the content thumbnail's
    // click. The two results differ clearly: 16 by 16 for Paint's pixels, the whole 64 by 48
    // document for the mask.
    canvas()->clear_selection();
    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::ControlModifier));
    EXPECT_EQ(canvas()->selection_region().boundingRect(), QRect(0, 0, 64, 48))
        << "and the mask, white beyond its bounds as well";
}

TEST_F(LayerRowClicks, AnAltPressOnAMaskShowsItAndDragsNoRow)
{
    open_rows();
    QWidget* mask = control(1, "layerMaskThumbnail");
    QWidget* folder = control(3, "layerRowName");
    ASSERT_TRUE(mask != nullptr && folder != nullptr);
    // The press is sent by hand because the click helper would release the button at once, while a
    // drag needs it held down during the moves.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::AltModifier, window_position_of(*mask));
    settle();
    EXPECT_EQ(canvas()->mask_display_mode(), ui::MaskDisplayMode::ChannelOnly) << "the press shows the mask";
    // A drag would run its own loop from the next move on.
    ASSERT_FALSE(window->layer_list()->drag_selection_locked()) << "and arms no row drag";
    // The pointer covers the way to the folder's name in quarters, the last step ending on the
    // target. With a distance of 40 upwards the moves go to 10, 20, 30 and 40. Both positions are
    // read again in each step, so a list that shifts meanwhile does not bend the path.
    for (int step = 1; step <= 4; ++step) {
        QPoint const from = window_position_of(*mask);
        QTest::mouseMove(window->windowHandle(), from + (window_position_of(*folder) - from) * step / 4);
    }
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::AltModifier, window_position_of(*folder));
    settle();
    ASSERT_EQ(document().layers().size(), 3U);
    // A row drag that had gone through would show in the order of the top-level layers, in the
    // folder's number of children, or in Clipped having lost its base, so all three are checked.
    EXPECT_EQ(document().layers()[0].id(), 1U) << "Paint stays where it was";
    EXPECT_EQ(document().layers()[2].children().size(), 1U) << "and out of the folder";
    EXPECT_TRUE(layer(2).clipped()) << "the clipping group keeps its base";
}

TEST_F(LayerRowClicks, ALoadedThumbnailIsAStepThatCtrlZTakesBack)
{
    open_rows();
    auto menu_step = [](char const* name) {
        window->findChild<QAction*>(QLatin1String(name))->trigger();
        QCoreApplication::processEvents();
    };
    // The key goes to the window itself, so undo is reached through the shortcut as a user reaches
    // it and not by a direct call.
    auto undo = [] {
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    // Selecting everything first gives the undo a state it can be told by: 64 by 48 before the
    // click, 16 by 16 after it, and 64 by 48 again once undone. The second half of the test starts
    // from no selection instead.
    menu_step("editSelectAllAction");
    ASSERT_TRUE(click(1, "layerContentThumbnail", Qt::ControlModifier));
    ASSERT_EQ(canvas()->selection_region().boundingRect(), QRect(0, 0, 16, 16));
    EXPECT_EQ(last_undo_label(), "Selected layer opacity");
    undo();
    EXPECT_EQ(canvas()->selection_region(), QRegion(0, 0, 64, 48)) << "the selection made before";
    EXPECT_EQ(layer(1).mask()->pixels.pixel(0, 0)[0], 255) << "and nothing else undone";

    menu_step("editDeselectAction");
    ASSERT_TRUE(click(1, "layerMaskThumbnail", Qt::ControlModifier));
    ASSERT_TRUE(canvas()->has_selection());
    EXPECT_EQ(last_undo_label(), "Selected layer mask");
    undo();
    EXPECT_FALSE(canvas()->has_selection());
}

TEST_F(LayerRowClicks, TheSmartObjectBadgeOpensTheContents)
{
    open(64, 48, {pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40), pixel_layer(2, "Sky", Rect{0, 0, 8, 8}, 0, 0, 255)});
    document().set_active_layer(1);
    window->convert_to_smart_object();
    std::uint64_t const smart = *document().active_layer_id();
    // The other layer is made active so that the badge has to find the smart object from its own
    // row. The parent session is remembered by id, because opening the contents changes which
    // session the window calls its current one.
    document().set_active_layer(2);
    window->refresh_layer_list();
    std::int64_t const parent = window->session().id;
    std::size_t const tabs = window->sessions().size();

    ASSERT_TRUE(click(smart, "layerSmartObjectBadgeButton"));
    EXPECT_EQ(window->sessions().size(), tabs + 1);
    EXPECT_NE(window->session().id, parent);
    EXPECT_TRUE(window->session().title.contains("(embedded in")) << window->session().title.toStdString();
    EXPECT_EQ(window->session_with_id(parent)->document.active_layer_id(), smart);
    // The tab with the contents is closed and the parent activated again, since the window is
    // shared with the tests that follow.
    window->close_document_tab(window->document_tabs()->currentIndex());
    settle();
    window->activate_document_session(*window->session_with_id(parent));
}

TEST_F(LayerRowClicks, TheSmartFilterRowsButtonsActOnTheirFilters)
{
    open(64, 48, {pixel_layer(2, "Other", Rect{0, 0, 8, 8}, 0, 0, 255), pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40)});
    std::uint64_t const other = 2;
    std::uint64_t const smart = blurred_smart_object(1);
    ASSERT_NE(document().find_layer(smart)->smart_filter_stack(), nullptr);
    window->refresh_layer_list();
    settle();
    // The stack is fetched again for each check and its pointer is not kept, because a command may
    // put a new stack in the old one's place, as this test itself does below through the setter.
    auto stack = [&] { return document().find_layer(smart)->smart_filter_stack(); };

    // Two object names here differ by a single letter: the singular
    // layerSmartFilterVisibilityButton belongs to one filter entry, the plural
    // layerSmartFiltersVisibilityButton to the whole stack. The checks after the clicks tell them
    // apart, by the entry's flag and by the stack's.
    ASSERT_TRUE(click(smart, "layerSmartFilterVisibilityButton"));
    EXPECT_FALSE(stack()->entries.at(0).enabled) << "the entry's eye";
    ASSERT_TRUE(click(smart, "layerSmartFilterVisibilityButton"));
    EXPECT_TRUE(stack()->entries.at(0).enabled);
    ASSERT_TRUE(click(smart, "layerSmartFiltersVisibilityButton"));
    EXPECT_FALSE(stack()->enabled) << "the stack's eye";
    ASSERT_TRUE(click(smart, "layerSmartFiltersVisibilityButton"));
    EXPECT_TRUE(stack()->enabled);

    // The shared mask's thumbnail: Shift switches it, Control selects it.
    {
        // The mask is put into a copy of the stack and the copy is set on the layer as a whole. It
        // is white inside 8 by 8 pixels and 0 elsewhere, so loading it as a selection gives a
        // region that is not empty.
        SmartFilterStack with_mask = *stack();
        with_mask.mask.bounds = Rect{0, 0, 8, 8};
        with_mask.mask.pixels = PixelBuffer(8, 8, PixelFormat::gray8());
        std::fill(with_mask.mask.pixels.data().begin(), with_mask.mask.pixels.data().end(), std::uint8_t{255});
        with_mask.mask.fill_value = 0;
        with_mask.mask.enabled = true;
        document().find_layer(smart)->set_smart_filter_stack(std::move(with_mask));
        window->refresh_layer_list();
        settle();
    }
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail", Qt::ShiftModifier));
    EXPECT_FALSE(stack()->mask.enabled) << "Shift switches the shared mask off";
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail", Qt::ShiftModifier));
    EXPECT_TRUE(stack()->mask.enabled);
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail", Qt::ControlModifier));
    EXPECT_EQ(status(), "Loaded the Smart Filter mask as a selection");
    EXPECT_TRUE(canvas()->has_selection());
    canvas()->clear_selection();
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail"));
    EXPECT_TRUE(canvas()->editing_smart_filter_mask()) << "a plain click edits the shared mask";
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail"));
    EXPECT_FALSE(canvas()->editing_smart_filter_mask()) << "a second returns to the pixels";
    // Another layer made active by its row leaves this layer's mask alone.
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail"));
    ASSERT_TRUE(canvas()->editing_smart_filter_mask());
    ASSERT_TRUE(click(other, "layerRowName"));
    EXPECT_EQ(document().active_layer_id(), other);
    EXPECT_FALSE(canvas()->editing_smart_filter_mask()) << "the tools no longer paint into another layer's mask";

    {
        // The dialog may come up during the click or shortly afterwards, so the test waits up to
        // two seconds for the flag. The flag is declared before the driver and so outlives it,
        // which matters because the lambda writes to it by reference.
        bool shown = false;
        auto driver = when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            shown = true;
            dialog.reject();
        });
        ASSERT_TRUE(click(smart, "layerSmartFilterEditButton"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 2000)) << "the edit button opens the filter's dialog";
    }
    settle();
    EXPECT_EQ(stack()->entries.size(), 1u) << "cancelled: nothing changed";
    {
        // A double click on the filter's name opens the same dialog, never
        // the layer's style.
        bool filter_shown = false;
        bool style_shown = false;
        auto filter_driver = when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            filter_shown = true;
            dialog.reject();
        });
        auto style_driver = when_dialog_shown(QStringLiteral("velmorLayerStyleDialog"), [&](QDialog& dialog) {
            style_shown = true;
            dialog.reject();
        });
        QWidget* label = control(smart, "layerSmartFilterEntryLabel");
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(double_click_as_user(label));
        EXPECT_TRUE(QTest::qWaitFor([&] { return filter_shown; }, 2000));
        // A style dialog would need a moment to appear, so the queue is run once more before the
        // test concludes that none did.
        settle();
        EXPECT_FALSE(style_shown);
    }
    settle();
    EXPECT_EQ(stack()->entries.size(), 1u);

    // The more button's menu, its entry chosen as a person does.
    bool chosen = false;
    // The menu is a popup that may hold up the click until it closes, so code placed after the
    // click could come too late to choose an entry. The timer is started before the click and
    // looks for the popup every 5 ms, which also works from inside the menu's own event loop.
    QTimer chooser;
    chooser.setInterval(5);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->objectName() == "layerSmartFilterDuplicateAction") {
                chosen = true;
                // The entry is highlighted and then confirmed with Return, so the menu itself
                // carries out the choice. The loop is left straight afterwards, because the menu
                // may already be closing and its actions should not be walked any further.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
    });
    chooser.start();
    ASSERT_TRUE(click(smart, "layerSmartFilterMoreButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen; }, 2000));
    chooser.stop();
    settle();
    EXPECT_EQ(stack()->entries.size(), 2u) << "Duplicate Smart Filter from the more button's menu";
}

// A filter that is hidden, by its own eye or the stack's, shows its name in
// grey; the stack's name stays as it is.
TEST_F(LayerRowClicks, HiddenSmartFiltersGreyTheirNames)
{
    open(64, 48, {pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40)});
    std::uint64_t const smart = blurred_smart_object(1);
    window->refresh_layer_list();
    settle();
    // The brightest grey the label's text is drawn with.
    auto text_grey = [&](char const* name) {
        // An ASSERT cannot be used in a lambda that returns a number, so a missing label is
        // reported by EXPECT and then read as 0. The text is light on a dark row, so the brightest
        // pixel of the grabbed label stands for the colour of the text.
        QWidget* label = control(smart, name);
        EXPECT_NE(label, nullptr) << name;
        if (label == nullptr) {
            return 0;
        }
        QImage const image = label->grab().toImage();
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
            }
        }
        return brightest;
    };
    int const shown = text_grey("layerSmartFilterEntryLabel");
    int const stack_shown = text_grey("layerSmartFiltersLabel");
    // This makes sure that bright text was really measured before anything is compared with it.
    // The margin of 60 leaves room for small differences in drawing: from 230, a hidden filter's
    // name has to fall below 170.
    EXPECT_GT(shown, 200);

    ASSERT_TRUE(click(smart, "layerSmartFilterVisibilityButton"));
    settle();
    EXPECT_LT(text_grey("layerSmartFilterEntryLabel"), shown - 60) << "the filter's eye";
    ASSERT_TRUE(click(smart, "layerSmartFilterVisibilityButton"));
    settle();
    EXPECT_EQ(text_grey("layerSmartFilterEntryLabel"), shown);

    ASSERT_TRUE(click(smart, "layerSmartFiltersVisibilityButton"));
    settle();
    EXPECT_LT(text_grey("layerSmartFilterEntryLabel"), shown - 60) << "the stack's eye";
    EXPECT_EQ(text_grey("layerSmartFiltersLabel"), stack_shown);
}

// A filter eye whose command is refused shows the stack as it still is once
// the list is rebuilt, although nothing of the layer changed.
TEST_F(LayerRowClicks, ARefusedSmartFilterEyeSnapsBackToTheStack)
{
    open(64, 48, {pixel_layer(1, "Paint", Rect{0, 0, 16, 16}, 200, 40, 40)});
    std::uint64_t const smart = blurred_smart_object(1);
    ASSERT_NE(document().find_layer(smart)->smart_filter_stack(), nullptr);
    // Without the stack's stored record the edit cannot be written back
    // safely, while the rows' controls stay enabled.
    document().metadata().smart_filter_effects.blocks.clear();
    window->refresh_layer_list();
    settle();

    // Both eyes go through the same steps, as both need the stored record that was just removed.
    // The click itself succeeds and flips the button; the refusal shows in the status text and in
    // the button being checked again.
    for (char const* eye : {"layerSmartFilterVisibilityButton", "layerSmartFiltersVisibilityButton"}) {
        ASSERT_TRUE(click(smart, eye)) << eye;
        EXPECT_EQ(status(), "This Smart Filter descriptor cannot be edited safely") << eye;
        auto* button = qobject_cast<QToolButton*>(control(smart, eye));
        ASSERT_NE(button, nullptr) << eye;
        EXPECT_TRUE(button->isChecked()) << eye << ": the filters are still shown";
        EXPECT_TRUE(button->toolTip().contains("visible")) << eye << ": " << button->toolTip().toStdString();
    }
    // The document is checked as well as the buttons, so a button that looks right over a changed
    // stack would still fail.
    SmartFilterStack const* stack = document().find_layer(smart)->smart_filter_stack();
    EXPECT_TRUE(stack->enabled);
    EXPECT_TRUE(stack->entries.at(0).enabled);
}

// A smart filter's mask being painted, and the panel's commands that take
// its layer or its stack away: the canvas lets the mask go, so the next
// stroke lands where the Layers panel says it will.
class SmartFilterMaskFollowsItsLayer : public LayerRowClicks {
protected:
    static bool row_marks_target(std::uint64_t id, char const* thumbnail)
    {
        // A control that is not there counts as not marked, so an expected false is meaningful
        // where the control is known to exist.
        QWidget* label = control(id, thumbnail);
        return label != nullptr && label->property("layerTargetActive").toBool();
    }
    // "Paint" (1) over the whole 64 x 48 document made a smart object with
    // a Gaussian Blur smart filter, its shared mask black on the left half
    // and white on the right, so its overlay shows. Returns its id.
    static std::uint64_t masked_smart_object()
    {
        open(64, 48, {pixel_layer(1, "Paint", Rect{0, 0, 64, 48}, 200, 40, 40)});
        std::uint64_t const smart = blurred_smart_object(1);
        SmartFilterStack stack = *layer(smart).smart_filter_stack();
        stack.mask.bounds = Rect{0, 0, 64, 48};
        stack.mask.pixels = PixelBuffer(64, 48, PixelFormat::gray8());
        // In each of the 48 rows the fill starts at x 32 and covers 32 bytes, that is columns 32
        // to 63. Columns 0 to 31 keep the value the new buffer started with.
        for (int y = 0; y < 48; ++y) {
            std::fill_n(stack.mask.pixels.pixel(32, y), 32, std::uint8_t{255});
        }
        stack.mask.fill_value = 0;
        stack.mask.enabled = true;
        layer(smart).set_smart_filter_stack(std::move(stack));
        window->refresh_layer_list();
        window->refresh_layer_controls();
        settle();
        return smart;
    }
    static std::vector<std::uint8_t> stored_mask(std::uint64_t smart)
    {
        // The const access matters, because the mutable one would mark the layer as changed merely
        // for being read. The bytes are copied out, so that a result taken before a stroke can be
        // compared with one taken after it; a layer without a stack gives an empty list.
        SmartFilterStack const* stack = std::as_const(document()).find_layer(smart)->smart_filter_stack();
        if (stack == nullptr) {
            return {};
        }
        std::span<std::uint8_t const> const bytes = stack->mask.pixels.data();
        return {bytes.begin(), bytes.end()};
    }
    // A brush stroke across the document's middle row, pressed, moved and
    // released at the window as a person drags.
    static void stroke_across()
    {
        // Half a pixel is added to aim at the centre of the document pixel, which keeps the press
        // inside it at other zoom levels. At four times the size and without an offset, column 10
        // gives 42, within its span of 40 to 43. Rounding down with floor also holds for negative
        // positions, where a plain cast would round towards zero.
        auto screen = [](QPoint document_point) {
            QPointF const at = canvas()->widget_position_f(QPointF(document_point) + QPointF(0.5, 0.5));
            return canvas()->mapTo(window, QPoint(int(std::floor(at.x())), int(std::floor(at.y()))));
        };
        // The stroke runs from column 10 to column 50 and so crosses from the mask's black half
        // into its white half. Black paint would leave the first half unchanged but show in the
        // second, so a stroke that went into the mask by mistake cannot go unnoticed.
        QPoint const from = screen(QPoint(10, 24));
        QPoint const to = screen(QPoint(50, 24));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window->windowHandle(), (from + to) / 2);
        QTest::mouseMove(window->windowHandle(), to);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
        settle();
    }
};

TEST_F(SmartFilterMaskFollowsItsLayer, ANewLayerMadeWhileTheMaskIsPaintedTakesTheNextStroke)
{
    std::uint64_t const smart = masked_smart_object();
    // The mask is copied before the edit begins and compared after the stroke, which covers both
    // the switch to the new layer and the painting.
    std::vector<std::uint8_t> const mask_before = stored_mask(smart);
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail"));
    ASSERT_TRUE(canvas()->editing_smart_filter_mask());
    ASSERT_EQ(canvas()->mask_display_mode(), ui::CanvasWidget::MaskDisplayMode::Overlay);

    ASSERT_TRUE(click_as_user(window->findChild<QAbstractButton*>(QStringLiteral("layerNewButton"))));
    settle();
    std::uint64_t const added = *document().active_layer_id();
    ASSERT_NE(added, smart) << "New Layer";
    EXPECT_FALSE(canvas()->editing_smart_filter_mask()) << "the other layer's mask is let go";
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels);
    EXPECT_EQ(canvas()->mask_display_mode(), ui::CanvasWidget::MaskDisplayMode::Off) << "and its overlay";
    EXPECT_TRUE(row_marks_target(added, "layerContentThumbnail"));
    EXPECT_FALSE(row_marks_target(smart, "layerSmartFilterMaskThumbnail"));

    window->activate_tool(ui::CanvasTool::Brush);
    canvas()->set_primary_color(Qt::black);
    canvas()->set_brush_size(6);
    canvas()->set_brush_opacity(100);
    stroke_across();
    // Column 30 of row 24 is the middle of the stroke. The new layer starts out transparent, so an
    // alpha above 0 there comes from the brush.
    std::uint8_t const* painted = layer_pixel(document(), added, 30, 24);
    ASSERT_NE(painted, nullptr);
    EXPECT_GT(painted[3], 0) << "the stroke is in the new layer";
    EXPECT_EQ(stored_mask(smart), mask_before) << "and not in the smart filter's mask";
}

TEST_F(SmartFilterMaskFollowsItsLayer, DeletingTheLastSmartFilterEndsTheMaskEdit)
{
    std::uint64_t const smart = masked_smart_object();
    ASSERT_TRUE(click(smart, "layerSmartFilterMaskThumbnail"));
    ASSERT_TRUE(canvas()->editing_smart_filter_mask());
    // The canvas is captured while the overlay is still showing, to have something to compare with
    // once the filter is gone.
    QImage const with_overlay = canvas()->grab().toImage();

    // Delete Smart Filter, the entry of the filter row's more button.
    auto* more = qobject_cast<QToolButton*>(control(smart, "layerSmartFilterMoreButton"));
    // The menu's action is triggered directly, without opening the popup, so no timer is needed
    // here. The checks that button and action are enabled stand in for what a user would meet on
    // the way.
    ASSERT_TRUE(more != nullptr && more->menu() != nullptr && more->isEnabled());
    QAction* remove = nullptr;
    for (QAction* action : more->menu()->actions()) {
        remove = action->objectName() == "layerSmartFilterDeleteAction" ? action : remove;
    }
    ASSERT_TRUE(remove != nullptr && remove->isEnabled());
    remove->trigger();
    settle();
    ASSERT_EQ(layer(smart).smart_filter_stack(), nullptr) << "the last filter took the stack with it";

    EXPECT_FALSE(canvas()->editing_smart_filter_mask());
    EXPECT_EQ(canvas()->layer_edit_target(), ui::LayerEditTarget::LayerPixels) << "the edit target is the layer";
    EXPECT_EQ(canvas()->mask_display_mode(), ui::CanvasWidget::MaskDisplayMode::Off);
    EXPECT_TRUE(row_marks_target(smart, "layerContentThumbnail"));
    // The overlay is off the screen: the canvas shows the layer as it is.
    QImage const after = canvas()->grab().toImage();
    QPoint const middle = canvas()->widget_position(QPoint(16, 24)); // under the mask's black half
    // Two checks are needed: the pixel differs from the overlaid one, and it has exactly the
    // layer's own colour. The first shows that the overlay was really drawn there before, without
    // which the second would prove little.
    EXPECT_NE(after.pixelColor(middle), with_overlay.pixelColor(middle));
    EXPECT_EQ(after.pixelColor(middle).rgb(), QColor(200, 40, 40).rgb());
}

// The mask link of a layer with locked pixels is refused; the next rebuild
// of the list shows the layer and mask still linked.
TEST_F(LayerRowClicks, ARefusedMaskLinkShowsTheLinkAgainAtTheNextRebuild)
{
    open_rows();
    set_layer_locks_image_pixels(*document().find_layer(1), true);
    // Already active, so the click changes nothing the row is built from.
    document().set_active_layer(1);
    window->refresh_layer_list();
    settle();
    // The click counts as delivered although the command behind it is refused. The button may have
    // flipped by then, so the list is refreshed explicitly further down before the button's state
    // is read.
    ASSERT_TRUE(click(1, "layerMaskLinkButton"));
    EXPECT_EQ(status(), "Layer pixels are locked.");
    // Read without the mutable accessor, which would mark the layer changed.
    EXPECT_TRUE(layer_mask_linked(*std::as_const(document()).find_layer(1)));
    window->refresh_layer_list();
    settle();
    auto* link = qobject_cast<QToolButton*>(control(1, "layerMaskLinkButton"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isChecked());
    EXPECT_EQ(link->toolTip(), "Layer and mask are linked. Click to unlink.");
}

TEST_F(LayerRowClicks, ThePanelBarsButtonsRunTheirCommands)
{
    auto button = [](char const* name) { return window->findChild<QAbstractButton*>(QLatin1String(name)); };
    open_rows();
    document().set_active_layer(1);
    window->refresh_layer_list();
    // The steps of this test build on one another, each acting on the layer the one before left
    // active. The count covers top-level layers, and layer 1 is itself at the top level, so a new
    // layer beside it raises the count from 3 to 4.
    std::size_t const top = document().layers().size();

    ASSERT_TRUE(click_as_user(button("layerNewButton")));
    settle();
    EXPECT_EQ(document().layers().size(), top + 1) << "New Layer";
    ASSERT_TRUE(click_as_user(button("layerNewFolderButton")));
    settle();
    EXPECT_EQ(document().find_layer(*document().active_layer_id())->kind(), LayerKind::group) << "New Folder";
    std::uint64_t const folder = *document().active_layer_id();
    ASSERT_TRUE(click_as_user(button("layerDuplicateButton")));
    settle();
    // The copy has to be a group with an id of its own. Its id is kept, so the delete button can
    // be shown to have removed the copy and not the folder it was made from.
    EXPECT_NE(*document().active_layer_id(), folder) << "Duplicate Layer";
    EXPECT_EQ(document().find_layer(*document().active_layer_id())->kind(), LayerKind::group);
    std::uint64_t const copy = *document().active_layer_id();
    ASSERT_TRUE(click_as_user(button("layerDeleteButton")));
    settle();
    EXPECT_EQ(document().find_layer(copy), nullptr) << "Delete Layer";

    {
        auto rename = when_dialog_shown(QStringLiteral("velmorRenameLayerDialog"), [](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            field->setText("Renamed");
            dialog.accept();
        });
        // Deleting the copy changed the active layer, so the one to rename is chosen afresh, and
        // the driver is ready before the button opens its dialog.
        document().set_active_layer(2);
        window->refresh_layer_list();
        ASSERT_TRUE(click_as_user(button("layerRenameButton")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return layer(2).name() == "Renamed"; }, 2000)) << "Rename Layer";
    }

    // New Adjustment Layer opens its menu on the press.
    bool listed = false;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The menu is closed on the first tick that finds it, or the click might never return.
        // Once it is closed no popup is found any more, so the flag keeps the value it was given
        // while the menu was open.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            listed = menu->objectName() == "layerNewAdjustmentButtonMenu" && !menu->actions().isEmpty();
            menu->close();
        }
    });
    closer.start();
    ASSERT_TRUE(click_as_user(button("layerNewAdjustmentButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed; }, 2000));
    closer.stop();
}

// The rows' colours as the window's style sheet lets them show: the selected
// row, a folder and a plain layer, read from the grabbed row (clear of its
// controls, at its right end) and its bottom line.
TEST_F(LayerRowClicks, TheSelectedRowAndFoldersShowTheirColours)
{
    open_rows();
    document().set_active_layer(2);
    window->refresh_layer_list();
    settle();
    struct Case {
        std::uint64_t id;
        char const* what;
        QRgb background;
        QRgb bottom_line;
    };
    for (Case const c : {Case{2, "selected", qRgb(0x3c, 0x46, 0x51), qRgb(0x4f, 0x91, 0xca)},
             Case{3, "folder", qRgb(0x29, 0x2d, 0x31), qRgb(0x30, 0x33, 0x38)},
             Case{1, "plain", qRgb(0x24, 0x26, 0x28), qRgb(0x30, 0x33, 0x38)}}) {
        QWidget* row = row_of(c.id);
        ASSERT_NE(row, nullptr) << c.what;
        QImage const shot = row->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        double const scale = shot.devicePixelRatio();
        // The grabbed image is larger than the row on a scaled display, so the row's coordinates
        // are multiplied first: at a ratio of 2, the point (297, 10) is read at (594, 20). The
        // mask drops the alpha byte, so 0xff3c4651 is compared as 0x3c4651.
        auto at = [&](int x, int y) { return shot.pixel(int(x * scale), int(y * scale)) & 0xffffff; };
        int const x = row->width() - 3;
        EXPECT_EQ(at(x, row->height() / 2), c.background & 0xffffff) << c.what << " row";
        // The background is read at two heights, so a row whose colour filled just its middle
        // would fail. The last pixel line is left to the check below, as it has a colour of its
        // own.
        EXPECT_EQ(at(x, 2), c.background & 0xffffff) << c.what << " row, near its top";
        EXPECT_EQ(at(x, row->height() - 1), c.bottom_line & 0xffffff) << c.what << " row's bottom line";
    }
}

} // namespace
} // namespace velmor::test
