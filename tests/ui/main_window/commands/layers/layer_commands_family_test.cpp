// The layer commands on a fake window: what they ask of the window's history
// and edit lock, and the state they keep themselves, without a main window.
#include "ui/main_window/commands/layers/layer_commands.h"

#include "core/model/document.h"
#include "core/model/layer_locks.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/commands/command_test_documents.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::test;

// A background under a smaller "Top" layer, which is active.
Document family_two_layer_document()
{
    Document document(8, 8, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Background", Rect{0, 0, 8, 8}, 255, 255, 255));
    document.add_layer(pixel_layer(2, "Top", Rect{2, 2, 4, 4}, 200, 0, 0));
    // Ids 1 and 2 are fixed here because the cases further down find the layers by them. Commands
    // on the active layer therefore act on 2, with 1 beneath it to merge or clip onto.
    document.set_active_layer(2);
    return document;
}

// What a refused command must leave as it was.
struct FamilyLayerFacts {
    // The vectors run in parallel, with index i being the same layer in each. A reorder shows up
    // as different ids and a removal as shorter vectors, so the defaulted comparison catches both.
    std::vector<unsigned long long> ids;
    std::vector<bool> visible;
    std::vector<unsigned int> locks;
    std::vector<bool> clipped;
    std::vector<bool> styled;
    bool operator==(FamilyLayerFacts const&) const = default;
};

// Reads the top level alone and does not go into children, which is enough for the flat two-layer
// document these tests start from.
FamilyLayerFacts family_facts_of(Document const& document)
{
    FamilyLayerFacts facts;
    for (Layer const& layer : document.layers()) {
        facts.ids.push_back(layer.id());
        facts.visible.push_back(layer.visible());
        facts.locks.push_back(layer_lock_flags(layer));
        facts.clipped.push_back(layer.clipped());
        facts.styled.push_back(!layer.layer_style().empty());
    }
    return facts;
}

class LayerCommandsFamily : public ::testing::Test {
protected:
    // Before the fake window, which holds a widget.
    static void SetUpTestSuite() { test_application(); }

    void SetUp() override
    {
        // Labels that arrive through this hook are kept apart from the fake window's undo_labels,
        // so a test can tell a history entry from a document step.
        hooks.update_history = [this](QString const& label) { history_labels.push_back(label); };
        // Searches every open session, not just the current one, so a document in the background
        // can still be reached by its id. An id that no open session has gives null.
        hooks.session_with_id = [this](std::int64_t id) -> ui::DocumentSession* {
            for (auto const& session : window.sessions) {
                if (session->id == id) {
                    return session.get();
                }
            }
            return nullptr;
        };
        window.open(family_two_layer_document());
        // Built last, once the hooks are filled in and a document is open, so the commands never
        // see an empty hook or a window without a session.
        commands = std::make_unique<ui::LayerCommands>(window.parent, window, hooks);
    }
    // The runner is set through a free function and so outlives the fixture. Clearing it here
    // keeps a lambda that holds a reference to a test's local variable from being called after
    // that test has ended.
    void TearDown() override { ui::set_layer_style_dialog_runner({}); }

    Document& document() { return window.document(); }
    // The two-layer document again, alone, with nothing recorded yet.
    void start_over()
    {
        // The commands object is kept, along with any state it carries from one case to the next.
        // The labels and the message count are cleared after the open, so the counts that follow
        // belong to the command alone.
        window.sessions.clear();
        window.open(family_two_layer_document());
        window.undo_labels.clear();
        window.lock_messages = 0;
    }

    // Members are destroyed in reverse order, so the commands go first, while the window and hooks
    // they were given still exist. Keep `commands` below both.
    ui::FakeWindowServices window;
    ui::LayerWindowHooks hooks;
    QStringList history_labels;
    std::unique_ptr<ui::LayerCommands> commands;
};

TEST_F(LayerCommandsFamily, EachCommandIsOneUndoStepUnderItsOwnLabel)
{
    struct Case {
        char const* label;
        std::function<void(ui::LayerCommands&)> run;
        std::function<bool(Document const&)> done;
    };
    // Layers are stored bottom first. Moving the active layer by -1 turns ids 1, 2 into 2, 1, so
    // front() is then 2; merging down leaves id 1, the lower layer. The lock check masks with 7
    // and so asks for all three low bits, whatever higher bits are set.
    Case const cases[] = {
        {"New layer", [](auto& c) { c.add_layer(); },
            [](Document const& d) { return d.layers().size() == 3 && d.active_layer_id() == d.layers().back().id(); }},
        {"New folder", [](auto& c) { c.create_layer_folder_from_layers({2}); },
            [](Document const& d) { return d.layers().back().kind() == LayerKind::group; }},
        {"Delete layer", [](auto& c) { c.delete_active_layer(); },
            [](Document const& d) { return d.layers().size() == 1 && d.find_layer(2) == nullptr; }},
        {"Move layer", [](auto& c) { c.move_active_layer(-1); },
            [](Document const& d) { return d.layers().front().id() == 2; }},
        {"Visibility", [](auto& c) { c.set_active_layer_visible(false); },
            [](Document const& d) { return !d.find_layer(2)->visible() && d.find_layer(1)->visible(); }},
        {"Lock layer", [](auto& c) { c.set_active_layer_lock_all(true); },
            [](Document const& d) { return (layer_lock_flags(*d.find_layer(2)) & 7U) == 7U; }},
        {"Create clipping mask", [](auto& c) { c.toggle_active_layer_clipping(); },
            [](Document const& d) { return d.find_layer(2)->clipped(); }},
        {"Merge down", [](auto& c) { c.merge_down(); },
            [](Document const& d) { return d.layers().size() == 1 && d.find_layer(1) != nullptr; }},
    };
    for (Case const& each : cases) {
        SCOPED_TRACE(each.label);
        start_over();
        each.run(*commands);
        // The whole list is compared, so a second step fails as surely as a wrong label does. The
        // stack size below confirms that the session really holds the step that was announced.
        EXPECT_EQ(window.undo_labels, QStringList{QString::fromLatin1(each.label)});
        EXPECT_EQ(window.session().undo_stack.size(), 1U);
        EXPECT_TRUE(each.done(document()));
        EXPECT_EQ(window.lock_messages, 0);
    }
}

TEST_F(LayerCommandsFamily, UnderThePreviewEditLockCommandsRefuseWithoutAStep)
{
    struct Case {
        char const* name;
        std::function<void(ui::LayerCommands&)> run;
    };
    Case const cases[] = {
        {"delete", [](auto& c) { c.delete_active_layer(); }},
        {"move", [](auto& c) { c.move_active_layer(1); }},
        {"hide", [](auto& c) { c.set_active_layer_visible(false); }},
        {"lock", [](auto& c) { c.set_active_layer_lock_all(true); }},
        {"lock one flag", [](auto& c) { c.set_layer_lock_flag_state(2, layer_lock_position, true); }},
        {"clip", [](auto& c) { c.toggle_active_layer_clipping(); }},
        {"edit style", [](auto& c) { c.edit_active_layer_style(); }},
    };
    bool dialog_opened = false;
    // Returns an empty optional, so the runner hands back no settings even if it is called. What
    // counts is the flag, which shows whether a refused command got as far as the dialog.
    ui::set_layer_style_dialog_runner([&dialog_opened](Layer const&, ui::LayerStylePreview const&, auto const&) {
        dialog_opened = true;
        return std::optional<ui::LayerStyleSettings>();
    });
    for (Case const& each : cases) {
        SCOPED_TRACE(each.name);
        start_over();
        FamilyLayerFacts const before = family_facts_of(document());
        // Lives for one pass of the loop and gives the lock back when the pass ends. The next
        // start_over() therefore runs unlocked, and the depth after the loop can be 0.
        ui::PreviewDialogEditLock const lock = window.lock_preview_dialog_edits();
        each.run(*commands);
        EXPECT_TRUE(window.undo_labels.isEmpty());
        EXPECT_TRUE(window.session().undo_stack.empty());
        // start_over() resets the count for each case, so 1 means this command alone: 0 would be a
        // silent refusal, 2 a repeated one.
        EXPECT_EQ(window.lock_messages, 1) << "the refusal says why once";
        EXPECT_EQ(family_facts_of(document()), before);
    }
    // The flag is not reset between cases, so one check after the loop covers them all.
    EXPECT_FALSE(dialog_opened);
    EXPECT_EQ(window.lock_depth, 0) << "every lock was given back";
}

TEST_F(LayerCommandsFamily, TheStyleClipboardCarriesStyleAndPatternsToAnotherDocument)
{
    Layer& source = *document().find_layer(2);
    source.layer_style().drop_shadows.push_back(DropShadowEffect{});
    PatternOverlayEffect overlay;
    overlay.pattern_id = "family-own-pattern";
    source.layer_style().pattern_overlays.push_back(overlay);
    document().metadata().patterns.adopt(
        {"family-own-pattern", "Own", PixelBuffer(2, 2, PixelFormat::rgba8()), 1});
    // A copy by value, so the sizes expected after the paste do not depend on what later happens
    // to the source layer.
    LayerStyle const copied = source.layer_style();

    commands->paste_layer_style_to_selected_layers();
    EXPECT_TRUE(window.undo_labels.isEmpty()) << "nothing to paste yet";

    commands->copy_active_layer_style();
    EXPECT_TRUE(commands->has_layer_style_clipboard());
    EXPECT_TRUE(window.undo_labels.isEmpty()) << "copying changes no document";
    EXPECT_EQ(history_labels, QStringList{"Copy layer style"});

    Document other(6, 6, PixelFormat::rgba8());
    other.add_layer(pixel_layer(7, "Plain", Rect{0, 0, 6, 6}, 0, 0, 255));
    other.set_active_layer(7);
    ui::DocumentSession& target = window.open(std::move(other), "Untitled-2");
    commands->paste_layer_style_to_selected_layers();

    EXPECT_EQ(window.undo_labels, QStringList{"Paste layer style"});
    EXPECT_EQ(target.undo_stack.size(), 1U);
    // Sessions stand in the order they were opened, so front() is the document the style was
    // copied from.
    EXPECT_TRUE(window.sessions.front()->undo_stack.empty()) << "the source document took no step";
    EXPECT_EQ(target.document.find_layer(7)->layer_style().drop_shadows.size(), copied.drop_shadows.size());
    EXPECT_EQ(target.document.find_layer(7)->layer_style().pattern_overlays.size(), 1U);
    EXPECT_NE(target.document.metadata().patterns.find("family-own-pattern"), nullptr)
        << "the pattern the style draws travels with it";

    commands->delete_selected_layer_styles();
    // The paste label is still in the list, so just the newest entry is compared.
    EXPECT_EQ(window.undo_labels.back(), "Delete layer style");
    EXPECT_TRUE(target.document.find_layer(7)->layer_style().empty());
    EXPECT_TRUE(commands->has_layer_style_clipboard()) << "the clipboard outlives what it was pasted on";
}

TEST_F(LayerCommandsFamily, AnOpacityDragIsOneStepOnTheDocumentItStartedIn)
{
    commands->create_layers_panel_controls();
    // Stays valid when the second document is opened: sessions are held by pointer, so a growing
    // list does not move them.
    ui::DocumentSession& first = window.session();
    commands->set_active_layer_opacity(40);
    commands->set_active_layer_opacity(55);
    EXPECT_EQ(window.undo_labels, QStringList{"Opacity"}) << "a drag coalesces into one step";

    Document second_document = family_two_layer_document();
    ui::DocumentSession& second = window.open(std::move(second_document), "Untitled-2");
    // The first document's drag is deliberately still unfinished here. The edit must be closed on
    // that document and a new one begun on this one, which is why a second "Opacity" label is
    // expected.
    commands->set_active_layer_opacity(70);
    // Ends the second drag too, so that both documents are settled before steps and values are
    // compared. Percentages become fractions: 55 is read back as 0.55 and 70 as 0.70.
    commands->finish_pending_layer_opacity_edit();

    EXPECT_EQ(window.undo_labels, (QStringList{"Opacity", "Opacity"}));
    EXPECT_EQ(first.undo_stack.size(), 1U);
    EXPECT_EQ(second.undo_stack.size(), 1U);
    EXPECT_FLOAT_EQ(first.document.find_layer(2)->opacity(), 0.55f) << "the pending value lands where it began";
    EXPECT_FLOAT_EQ(second.document.find_layer(2)->opacity(), 0.70f);
    EXPECT_FLOAT_EQ(first.document.find_layer(1)->opacity(), 1.0f);
}

} // namespace
