// The smart-filter stack commits and the contents tabs, built on a fake of
// the window's services: no main window, only the document sessions the
// fake holds and a canvas for the active one.
#include "ui/main_window/smart_objects/smart_filter_commands.h"

#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "tests/ui/main_window/support/smart_filter_stacks.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/smart_objects/smart_object_commands.h"
#include "ui/main_window/smart_objects/smart_object_content_tabs.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A 100 x 60 document with a plain paint layer and, above it, a 40 x 20
// picture placed as an embedded smart object, the active layer; the
// placement is the first undo step.
struct SmartObjectBench {
    // The fake holds a widget: the application comes first.
    QApplication& application = test::test_application();
    // Declared ahead of filters, which is built on it, because members are initialised in this
    // order.
    FakeWindowServices window;
    CanvasWidget* canvas = nullptr;
    SmartFilterCommands filters{window};
    // Made in the constructor body, once the session and the canvas its hooks reach are in place.
    SmartObjectCommands* commands = nullptr;
    // Layers are kept by id and looked up again on each use, so the tests hold no layer pointer
    // across an edit.
    std::uint64_t plain = 0;
    std::uint64_t smart = 0;

    SmartObjectBench()
    {
        Document document(100, 60, PixelFormat::rgba8());
        document.print_settings().horizontal_resolution = 72;
        document.print_settings().vertical_resolution = 72;
        plain = document.add_pixel_layer("Paint", make_solid_pixels(100, 60, Qt::white, PixelFormat::rgba8())).id();
        // The document is moved into the session, so from here on the canvas and the tests must
        // use session.document and not the local one.
        DocumentSession& session = window.open(std::move(document));
        canvas = new CanvasWidget(&window.parent);
        canvas->set_document(&session.document);
        // The session's own canvas and the window's active canvas are two fields. They agree here,
        // and a test below sets them apart.
        session.canvas = canvas;
        window.canvas = canvas;
        commands = new SmartObjectCommands(window.parent, smart_object_hooks());

        QImage picture(40, 20, QImage::Format_RGBA8888);
        picture.fill(QColor(230, 40, 20));
        // The folder and logo.png are deleted when the constructor returns, so later tests work on
        // the contents held in the document.
        QTemporaryDir dir;
        QString const path = dir.filePath("logo.png");
        EXPECT_TRUE(picture.save(path, "PNG"));
        commands->place_embedded_with_path(path);
        // Placing leaves the new layer active, which is how its id is learned.
        smart = window.document().active_layer_id().value_or(0);
        EXPECT_TRUE(layer_is_smart_object(*window.document().find_layer(smart)));
        EXPECT_EQ(window.undo_labels, QStringList{"Place Embedded"});
    }

    // The canvases show the sessions' documents, which the fake drops first.
    ~SmartObjectBench()
    {
        delete commands;
        // The canvas is a child of window.parent. Deleted here, while the parent lives, it leaves
        // the parent's children and is not deleted a second time.
        delete canvas;
    }

    // The hooks reach the fake through this when they are called, so they follow whichever session
    // is active then. Locks, choosers and the text editor are stubbed out, because no test here
    // works through them.
    SmartObjectWindowServices smart_object_hooks()
    {
        SmartObjectWindowServices hooks;
        hooks.has_active_document = [this] { return window.has_active_document(); };
        hooks.document = [this]() -> Document& { return window.document(); };
        hooks.document_folder = [] { return QString(); };
        hooks.canvas = [this] { return window.canvas; };
        hooks.push_undo_snapshot = [this](QString const& label) { window.push_undo_snapshot(label); };
        hooks.show_status = [this](QString const& text) { window.show_status(text); };
        // Critical messages land among the statuses, so a test finds them there and no message box
        // waits for a click.
        hooks.show_critical = [this](QString const&, QString const& text, QString const&) {
            window.show_status(text);
        };
        hooks.refresh_layers = [this] { window.refresh_layer_list(); };
        hooks.choose_embeddable_file = [](QString const&, QString const&) { return QString(); };
        hooks.choose_export_path = [](QString const&, QString const&) { return QString(); };
        hooks.refuse_while_preview_locked = [] { return false; };
        hooks.finish_active_text_editor = [] {};
        hooks.selected_or_active_layer_ids = [this] { return window.selected_or_active_layer_ids(); };
        // An empty pointer: no edit lock is taken in this bench.
        hooks.lock_edits = [] { return std::shared_ptr<void>(); };
        // Passes the stack to the bench's own SmartFilterCommands, so an edit made through either
        // object goes through the same commit.
        hooks.commit_smart_filter_stack = [this](std::uint64_t id, SmartFilterStack stack,
                                              std::vector<std::optional<std::size_t>> origins, QString const& label,
                                              QString const& status) {
            return filters.commit_stack_edit(
                id, std::move(stack), std::move(origins), label, status, SmartFilterCacheEdit::Keep);
        };
        return hooks;
    }

    // Looks in the active document and dereferences without a check, so the id must belong to a
    // layer there. Once another session is active, go through the wanted session's document
    // instead.
    Layer const& layer(std::uint64_t id) { return *window.document().find_layer(id); }
    // Adds a stack of one blur entry, with one origin to match it, and returns false when the
    // commit is refused.
    bool commit_blur(std::uint64_t id)
    {
        return filters.commit_stack_edit(
            id, test::gaussian_blur_stack(3.0), {std::nullopt}, "Gaussian Blur", "Added Gaussian Blur",
            SmartFilterCacheEdit::Keep);
    }
};

TEST(SmartFilterCommands, ARefusedCommitTakesNoStepAndChangesNothing)
{
    SmartObjectBench bench;
    // A copy, taken because a blur that was applied by mistake would widen the bounds.
    Rect const plain_bounds = bench.layer(bench.plain).bounds();
    // A plain pixel layer has no contents to filter.
    EXPECT_FALSE(bench.commit_blur(bench.plain));
    EXPECT_EQ(bench.layer(bench.plain).smart_filter_stack(), nullptr);
    EXPECT_EQ(bench.layer(bench.plain).bounds(), plain_bounds);
    // Nor is there a commit without a canvas to show it.
    bench.window.canvas = nullptr;
    EXPECT_FALSE(bench.commit_blur(bench.smart));
    // Put back so that the next refusal can come from the pixel lock alone.
    bench.window.canvas = bench.canvas;
    // A smart object whose pixels are locked keeps its stack as it is.
    set_layer_locks_image_pixels(*bench.window.document().find_layer(bench.smart), true);
    EXPECT_FALSE(bench.commit_blur(bench.smart));
    EXPECT_EQ(bench.layer(bench.smart).smart_filter_stack(), nullptr);

    // After three refusals the placement's label is still the only one, and no filter effect was
    // left in the document's metadata.
    EXPECT_EQ(bench.window.undo_labels, QStringList{"Place Embedded"});
    EXPECT_TRUE(bench.window.document().metadata().smart_filter_effects.empty());
}

TEST(SmartFilterCommands, ACommitIsOneStepWithItsLabelAndShowsItsStatus)
{
    SmartObjectBench bench;
    Rect const unfiltered = bench.layer(bench.smart).bounds();
    // Placing the picture may already have refreshed the list, so the commit is measured from
    // here.
    int const refreshes = bench.window.layer_list_refreshes;
    ASSERT_TRUE(bench.commit_blur(bench.smart));
    EXPECT_EQ(bench.window.undo_labels, (QStringList{"Place Embedded", "Gaussian Blur"}));
    EXPECT_EQ(bench.window.statuses.back(), "Added Gaussian Blur");
    EXPECT_EQ(bench.window.layer_list_refreshes, refreshes + 1);
    ASSERT_NE(bench.layer(bench.smart).smart_filter_stack(), nullptr);
    EXPECT_GT(bench.layer(bench.smart).bounds().width, unfiltered.width) << "the blur spreads past the contents";
    // The undo step holds the document as it was before the stack.
    Document const& before = bench.window.session().undo_stack.back().document;
    EXPECT_EQ(before.find_layer(bench.smart)->smart_filter_stack(), nullptr);
}

TEST(SmartFilterCommands, ACommitOnAnotherSessionsCanvasLeavesTheActivePanelsAlone)
{
    SmartObjectBench bench;
    // Still valid after the next open: the fake holds its sessions through pointers, so a growing
    // list does not move them.
    DocumentSession& placed = bench.window.session();
    bench.window.open(Document(20, 20, PixelFormat::rgba8()), "Other");
    auto* other_canvas = new CanvasWidget(&bench.window.parent);
    // The new document is the active one, so the window's canvas is switched along with it.
    bench.window.canvas = other_canvas;
    int const refreshes = bench.window.layer_list_refreshes;
    // Names the session and its canvas outright, where the shorter overload used by commit_blur
    // goes by the active ones.
    ASSERT_TRUE(bench.filters.commit_stack_edit(placed, bench.canvas, bench.smart, test::gaussian_blur_stack(2.0),
        {std::nullopt}, "Gaussian Blur", "Added Gaussian Blur", SmartFilterCacheEdit::Keep));
    EXPECT_EQ(bench.window.layer_list_refreshes, refreshes);
    // The placement and the blur, both on the first document. The active one has no step.
    EXPECT_EQ(placed.undo_stack.size(), 2u);
    EXPECT_TRUE(bench.window.session().undo_stack.empty());
    EXPECT_NE(placed.document.find_layer(bench.smart)->smart_filter_stack(), nullptr);
    delete other_canvas;
}

TEST(SmartFilterCommands, RowEditsTakeOneStepEachAndAPixelLockRefusesThemAloud)
{
    SmartObjectBench bench;
    // The edits below need an existing entry, and each works on what the one before it left.
    ASSERT_TRUE(bench.commit_blur(bench.smart));
    struct Case {
        char const* label;
        std::function<void(SmartFilterCommands&, std::uint64_t)> edit;
        std::size_t entries;
    };
    // Traced as on or off for each entry: one on; duplicated, on on; index 1 hidden, on off;
    // reordered, off on; the stack hidden, entries unchanged; index 1 deleted, off. The order
    // cannot be changed without changing the counts and the check after the loop.
    std::vector<Case> const cases = {
        {"Duplicate Smart Filter", [](SmartFilterCommands& c, std::uint64_t id) { c.duplicate_filter(id, 0); }, 2},
        {"Hide Smart Filter", [](SmartFilterCommands& c, std::uint64_t id) { c.set_filter_enabled(id, 1, false); }, 2},
        {"Reorder Smart Filters", [](SmartFilterCommands& c, std::uint64_t id) { c.move_filter(id, 1, 1); }, 2},
        {"Hide Smart Filters", [](SmartFilterCommands& c, std::uint64_t id) { c.set_stack_enabled(id, false); }, 2},
        {"Delete Smart Filter", [](SmartFilterCommands& c, std::uint64_t id) { c.delete_filter(id, 1); }, 1},
    };
    for (Case const& each : cases) {
        qsizetype const steps = bench.window.undo_labels.size();
        each.edit(bench.filters, bench.smart);
        // Asserted because the later cases build on this one, so going on after a failure would
        // only report errors that follow from it.
        ASSERT_EQ(bench.window.undo_labels.size(), steps + 1) << each.label;
        EXPECT_EQ(bench.window.undo_labels.back(), each.label);
        ASSERT_NE(bench.layer(bench.smart).smart_filter_stack(), nullptr) << each.label;
        EXPECT_EQ(bench.layer(bench.smart).smart_filter_stack()->entries.size(), each.entries) << each.label;
    }
    EXPECT_FALSE(bench.layer(bench.smart).smart_filter_stack()->entries[0].enabled) << "the hidden entry moved up";

    // Locked pixels: the edit is refused with the lock's message and the
    // rows are shown again as they were.
    set_layer_locks_image_pixels(*bench.window.document().find_layer(bench.smart), true);
    // Covers both refusals below: neither the row edit nor the duplicate may add a label.
    qsizetype const steps = bench.window.undo_labels.size();
    int const refreshes = bench.window.layer_list_refreshes;
    // The stack was hidden by the fourth case, so switching it on would be a real change. That it
    // is still off at the end shows the refusal.
    bench.filters.set_stack_enabled(bench.smart, true);
    EXPECT_EQ(bench.window.statuses.back(), "Layer pixels are locked.");
    // The row has already shown the new state when the edit is refused, so the list is refreshed
    // once to bring the old one back.
    EXPECT_EQ(bench.window.layer_list_refreshes, refreshes + 1);
    // A duplicate leaves the lock to the commit, which refuses as unsafe.
    bench.filters.duplicate_filter(bench.smart, 0);
    EXPECT_EQ(bench.window.statuses.back(), "This Smart Filter descriptor cannot be edited safely");
    EXPECT_EQ(bench.window.undo_labels.size(), steps);
    EXPECT_FALSE(bench.layer(bench.smart).smart_filter_stack()->enabled);
}

// The contents tabs, with the fake's sessions standing in for the tabs.
struct ContentTabsBench : SmartObjectBench {
    // Ids in the order activate_session received them. Sessions opened through add_session are not
    // entered here.
    std::vector<std::int64_t> activated;
    int saves_as = 0;
    // Last, so that the base's window and the two records above exist before the tabs are built
    // with hooks that use them.
    SmartObjectContentTabs tabs{window, tab_hooks()};

    SmartObjectTabServices tab_hooks()
    {
        SmartObjectTabServices hooks;
        // Gives null when no session has the id, which is what the tabs see when a parent has been
        // closed.
        hooks.session_with_id = [this](std::int64_t id) -> DocumentSession* {
            for (auto const& each : window.sessions) {
                if (each->id == id) {
                    return each.get();
                }
            }
            return nullptr;
        };
        // A child is known by the parent's id stored on its session. Sessions without such a link
        // are passed over.
        hooks.open_child_sessions = [this](std::int64_t parent) {
            std::vector<DocumentSession*> children;
            for (auto const& each : window.sessions) {
                if (each->smart_object_parent && each->smart_object_parent->parent_session_id == parent) {
                    children.push_back(each.get());
                }
            }
            return children;
        };
        hooks.activate_session = [this](DocumentSession& session) {
            // Makes the session active in the fake as well, so later calls to window.session()
            // return it.
            window.active = &session;
            activated.push_back(session.id);
        };
        // The fake makes the opened session the active one, which is how the tests get hold of the
        // child. The path is ignored.
        hooks.add_session = [this](Document document, QString const& title, QString const&) {
            window.open(std::move(document), title);
        };
        hooks.open_document_path = [](QString const&) { return false; };
        // Counts the request and reports success, which the caller passes on as its own result.
        hooks.save_document_as = [this] {
            ++saves_as;
            return true;
        };
        hooks.set_session_saved = [](DocumentSession&) {};
        hooks.refresh_tab_titles = [] {};
        return hooks;
    }
};

TEST(SmartObjectContentTabs, EmbeddedContentsOpenOnceAndSaveBackAsOneStepOfTheParent)
{
    ContentTabsBench bench;
    DocumentSession& parent = bench.window.session();
    // Read before the contents are opened, to be compared with the layer and the child after the
    // commit.
    std::string const old_source = smart_object_source_uuid(bench.layer(bench.smart));
    bench.tabs.open_contents();
    ASSERT_EQ(bench.window.sessions.size(), 2u);
    DocumentSession& child = bench.window.session();
    EXPECT_EQ(child.title, "logo.png (embedded in Untitled-1)");
    ASSERT_TRUE(child.smart_object_parent.has_value());
    EXPECT_EQ(child.smart_object_parent->parent_session_id, parent.id);
    // The child holds the picture itself, 40 pixels wide, and not the 100 pixel document it was
    // placed in.
    EXPECT_EQ(child.document.width(), 40);

    // Asked again from the parent, the open tab comes forward.
    bench.window.active = &parent;
    bench.tabs.open_contents();
    EXPECT_EQ(bench.window.sessions.size(), 2u);
    // One entry, from the second request: the first opened the tab through add_session, the second
    // found it and activated it.
    EXPECT_EQ(bench.activated, std::vector<std::int64_t>{child.id});

    // A copy, so the commit can be shown to add exactly one label to those already there.
    QStringList const labels = bench.window.undo_labels;
    ASSERT_TRUE(bench.tabs.commit_child_session(child));
    EXPECT_EQ(bench.window.undo_labels, labels + QStringList{"Edit Smart Object Contents"});
    // The placement and the contents edit. The child's own undo stack stays empty, so undoing the
    // edit belongs to the parent.
    EXPECT_EQ(parent.undo_stack.size(), 2u) << "the step is the parent's";
    EXPECT_TRUE(child.undo_stack.empty());
    EXPECT_EQ(bench.window.statuses.back(), "Applied smart object contents to Untitled-1");
    EXPECT_EQ(smart_object_source_uuid(*parent.document.find_layer(bench.smart)), old_source);
    // The child's link and the parent's layer still name the same source, so the tie between them
    // holds after the commit.
    EXPECT_EQ(child.smart_object_parent->source_uuid, old_source);
}

TEST(SmartObjectContentTabs, ContentsWhoseParentClosedSaveAsACopyWithoutAStep)
{
    ContentTabsBench bench;
    bench.tabs.open_contents();
    DocumentSession& child = bench.window.session();
    ASSERT_TRUE(child.smart_object_parent.has_value());
    // No session has this id, so the lookup returns null just as for a closed parent, without any
    // session being closed.
    child.smart_object_parent->parent_session_id = 999;
    QStringList const labels = bench.window.undo_labels;
    // True because the stubbed save reported success.
    EXPECT_TRUE(bench.tabs.commit_child_session(child));
    EXPECT_EQ(bench.saves_as, 1);
    // The link is dropped, so the tab is no longer treated as the contents of another document.
    EXPECT_FALSE(child.smart_object_parent.has_value());
    EXPECT_EQ(bench.window.statuses.back(), "The original document is closed; saving a copy instead");
    EXPECT_EQ(bench.window.undo_labels, labels);
}

} // namespace
