/*
 * Runs the channel commands against a fake window that records undo labels and status messages,
 * with a real canvas, channel panel and chip. The fixture opens a document, ties the canvas to it
 * and then builds the commands and their panels. The tests call a command and compare what was
 * recorded with the document's channels, the canvas target, the panel's current row and the chip.
 * Refused commands and mere target changes must leave the undo list empty.
 */
#include "ui/main_window/commands/channels/channel_commands.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/canvas/canvas_widget.h"

#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using velmor::ui::CanvasWidget;
using velmor::ui::ChannelPanel;
using velmor::ui::ChannelWindowHooks;
using velmor::ui::FakeWindowServices;
using velmor::ui::LayerEditTarget;
using velmor::ui::MaskDisplayMode;

// A 16 x 12 white document of one layer with two saved alpha channels.
Document channel_document()
{
    Document document(16, 12, PixelFormat::rgb8());
    PixelBuffer white(16, 12, PixelFormat::rgba8());
    // Fills the alpha byte as well, which makes the layer opaque as well as white.
    white.clear(255);
    document.add_pixel_layer("Layer 1", white);
    for (char const* name : {"Alpha 1", "Alpha 2"}) {
        PixelBuffer pixels(16, 12, PixelFormat::gray8());
        // The names take up \"Alpha 1\" and \"Alpha 2\", so the next channel made by command is
        // expected to be \"Alpha 3\".
        pixels.clear(40);
        document.add_channel(DocumentChannel(document.allocate_channel_id(), name, DocumentChannelKind::alpha, pixels));
    }
    return document;
}

// The channel commands on a fake window with one open document and its
// canvas, the panels built without docks and the status-bar chip at hand.
struct ChannelFamily {
    // Must stay the first member: members are initialised in order of declaration, and the widgets
    // below need an application object before they are constructed. The comma expression makes the
    // call and then yields true.
    bool application = (test::test_application(), true);
    FakeWindowServices window;
    QToolButton chip;
    CanvasWidget* canvas = nullptr;
    velmor::ui::ChannelCommands* channels = nullptr;

    ChannelFamily()
    {
        // The canvas keeps a pointer to the document inside this session, so the session has to
        // outlive the canvas.
        ui::DocumentSession& session = window.open(channel_document());
        canvas = new CanvasWidget(&window.parent);
        canvas->set_document(&session.document);
        session.canvas = canvas;
        window.canvas = canvas;
        ChannelWindowHooks hooks;
        // The hook captures `this` to hand out the chip member, so the fixture must stay at one
        // address for as long as the commands live.
        hooks.edit_target_chip = [this] { return &chip; };
        channels = new velmor::ui::ChannelCommands(window.parent, window, hooks);
        channels->create_channel_and_info_panels();
    }
    // The canvas points at a session's document: it goes before the sessions.
    ~ChannelFamily()
    {
        // The commands go first, in reverse order of construction, while the canvas and the window
        // they were given still exist. Deleting the canvas by hand also takes it off its parent's
        // child list, so the parent does not delete it again.
        delete channels;
        delete canvas;
    }
    // A copy would delete the same commands and canvas twice, and its hook would still return the
    // first fixture's chip.
    ChannelFamily(ChannelFamily const&) = delete;
    ChannelFamily& operator=(ChannelFamily const&) = delete;

    // Returns 0 when no channel has the name, and the tests read 0 as absent. With duplicate names
    // the first in document order wins.
    std::uint64_t channel_id(std::string const& name) const
    {
        for (DocumentChannel const& channel : window.document().channels()) {
            if (channel.name() == name) {
                return channel.id();
            }
        }
        return 0;
    }
    // Finds the list by its object name, so renaming that widget breaks this helper. The row is -1
    // when nothing is current, and 0 is the composite row.
    int panel_row() const
    {
        return channels->channel_panel()->findChild<QListWidget*>(QStringLiteral("channelList"))->currentRow();
    }
    std::vector<std::string> channel_names() const
    {
        std::vector<std::string> names;
        for (DocumentChannel const& channel : window.document().channels()) {
            names.push_back(channel.name());
        }
        return names;
    }
};

TEST(ChannelCommandsFamily, EachChannelCommandTakesOneNamedStepAndMovesTheTarget)
{
    ChannelFamily family;
    family.channels->create_alpha_channel();
    std::uint64_t const made = family.channel_id("Alpha 3");
    ASSERT_NE(made, 0U);
    // Comparing the whole list, not just its last entry, proves that the command took exactly one
    // step.
    EXPECT_EQ(family.window.undo_labels, QStringList{QStringLiteral("New channel")});
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Created channel Alpha 3"));
    EXPECT_EQ(family.canvas->layer_edit_target(), LayerEditTarget::DocumentChannel);
    EXPECT_EQ(family.canvas->active_document_channel_id(), made);
    ASSERT_NE(family.channels->selected_panel_channel(), nullptr) << "the panel shows the new channel as current";
    EXPECT_EQ(family.channels->selected_panel_channel()->id(), made);
    EXPECT_FALSE(family.chip.isHidden());
    EXPECT_EQ(family.chip.text(), QStringLiteral("Editing channel: Alpha 3 (click to exit)"));

    // The new channel moves from last to first but stays the active one, which is why the delete
    // below removes \"Alpha 3\" and not the channel now in its old place.
    family.channels->reorder_channels_from_panel({made, family.channel_id("Alpha 1"), family.channel_id("Alpha 2")});
    EXPECT_EQ(family.channel_names(), (std::vector<std::string>{"Alpha 3", "Alpha 1", "Alpha 2"}));
    EXPECT_EQ(family.window.undo_labels.back(), QStringLiteral("Reorder channels"));

    family.channels->delete_active_channel();
    EXPECT_EQ(family.channel_id("Alpha 3"), 0U);
    EXPECT_EQ(family.window.undo_labels,
        (QStringList{QStringLiteral("New channel"), QStringLiteral("Reorder channels"),
            QStringLiteral("Delete channel")}));
    EXPECT_EQ(family.canvas->layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_EQ(family.panel_row(), 0) << "back on the composite row";
    EXPECT_TRUE(family.chip.isHidden()) << "nothing special is edited";
}

TEST(ChannelCommandsFamily, RefusalsTakeNoStepAndChangeNothing)
{
    struct Case {
        char const* what;
        std::function<void(ChannelFamily&)> prepare;
        std::function<void(velmor::ui::ChannelCommands&, ChannelFamily&)> command;
    };
    // Clears what the window reports as active but leaves the session and the fixture's own
    // `canvas` pointer alone, so the checks after the command can still read both.
    auto no_document = [](ChannelFamily& family) {
        family.window.active = nullptr;
        family.window.canvas = nullptr;
    };
    auto locked = [](ChannelFamily& family) { family.window.begin_preview_dialog_edit_lock(); };
    auto nothing = [](ChannelFamily&) {};
    std::vector<Case> const cases = {
        {"new channel without a document", no_document, [](auto& channels, auto&) { channels.create_alpha_channel(); }},
        {"saved selection without a document", no_document,
            [](auto& channels, auto&) { channels.save_selection_as_channel(); }},
        {"reorder without a document", no_document,
            [](auto& channels, auto&) {
                // Literal ids are used because `channel_id` reads the window's document, which
                // this case has just taken away.
                channels.reorder_channels_from_panel({2, 1});
            }},
        {"quick mask without a document", no_document,
            [](auto& channels, auto&) { channels.toggle_quick_mask_mode(); }},
        {"quick mask under the edit lock", locked, [](auto& channels, auto&) { channels.toggle_quick_mask_mode(); }},
        {"reorder into the same order", nothing,
            [](auto& channels, ChannelFamily& family) {
                channels.reorder_channels_from_panel({family.channel_id("Alpha 1"), family.channel_id("Alpha 2")});
            }},
        {"reorder naming an unknown channel", nothing,
            [](auto& channels, ChannelFamily& family) {
                // The list has the right length, so the refusal has to come from 999, which
                // belongs to no channel here.
                channels.reorder_channels_from_panel({family.channel_id("Alpha 1"), 999});
            }},
        {"invert with the composite row current", nothing,
            [](auto& channels, auto&) { channels.invert_active_channel(); }},
        {"delete with the composite row current", nothing,
            [](auto& channels, auto&) { channels.delete_active_channel(); }},
    };
    // A fresh fixture for each case keeps a lock, a cleared document or a recorded label from
    // leaking into the next one.
    for (Case const& each : cases) {
        ChannelFamily family;
        each.prepare(family);
        each.command(*family.channels, family);
        EXPECT_TRUE(family.window.undo_labels.isEmpty()) << each.what;
        EXPECT_FALSE(family.canvas->quick_mask_active()) << each.what;
        // Makes the document active again, since `channel_names` reads it through the window. The
        // fixture opened a single session, so the front one is the right one.
        family.window.active = family.window.sessions.front().get();
        EXPECT_EQ(family.channel_names(), (std::vector<std::string>{"Alpha 1", "Alpha 2"})) << each.what;
    }

    ChannelFamily family;
    // The table shows that the locked toggle does nothing; this part counts the message, which
    // must appear once.
    family.window.begin_preview_dialog_edit_lock();
    family.channels->toggle_quick_mask_mode();
    EXPECT_EQ(family.window.lock_messages, 1) << "the lock says why it refused";
}

TEST(ChannelCommandsFamily, TheChannelTargetSurvivesADocumentResetOnlyWhileItsChannelExists)
{
    struct Case {
        char const* what;
        bool remove_channel;
        LayerEditTarget expected;
    };
    for (Case const& each : {Case{"the channel is still there", false, LayerEditTarget::DocumentChannel},
             Case{"the channel went with the change", true, LayerEditTarget::LayerPixels}}) {
        ChannelFamily family;
        std::uint64_t const id = family.channel_id("Alpha 2");
        // The first flag asks for the overlay, as the Overlay mode asserted next shows; the call
        // near the end of this test passes false for it.
        family.channels->set_channel_edit_target(ChannelPanel::Alpha, id, true, true);
        ASSERT_EQ(family.canvas->mask_display_mode(), MaskDisplayMode::Overlay) << each.what;
        EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Showing channel overlay: Alpha 2")) << each.what;

        // What a whole-document change does: the canvas falls back to the
        // layer's pixels, then the target it had is asked back.
        family.canvas->set_layer_edit_target(LayerEditTarget::LayerPixels);
        if (each.remove_channel) {
            // Removes the channel straight from the document and not through a command, so no undo
            // label is recorded and the restore call has to notice that the id is gone.
            family.window.document().remove_channel(id);
        }
        family.channels->restore_channel_target_after_document_reset(
            LayerEditTarget::DocumentChannel, id, MaskDisplayMode::Overlay);
        EXPECT_EQ(family.canvas->layer_edit_target(), each.expected) << each.what;
        DocumentChannel const* current = family.channels->selected_panel_channel();
        // Covers both cases in one comparison: the panel must show this channel exactly when it
        // was not removed. The null check comes first because there may be no selected channel.
        EXPECT_EQ(current != nullptr && current->id() == id, !each.remove_channel) << each.what;
        EXPECT_TRUE(family.window.undo_labels.isEmpty()) << "changing the target is no edit: " << each.what;
    }

    // The way out of a channel: after layer pixels are chosen, the mask display, the status and
    // the chip must all drop the channel.
    ChannelFamily family;
    family.channels->set_channel_edit_target(ChannelPanel::Alpha, family.channel_id("Alpha 1"), false, false);
    family.channels->set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
    EXPECT_EQ(family.canvas->mask_display_mode(), MaskDisplayMode::Off) << "leaving a channel ends its grey view";
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Editing layer pixels"));
    EXPECT_TRUE(family.chip.isHidden());
}

} // namespace
