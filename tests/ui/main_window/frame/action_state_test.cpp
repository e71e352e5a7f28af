/*
 * Checks which commands the main window enables as its state changes: under the preview edit lock,
 * in channel and quick mask views, for different kinds of layer and with no document open. The
 * suite builds one MainWindow and registers its own actions beside the real ones; each test
 * changes some state, lets the window recompute and compares isEnabled(). Window and actions are
 * static and shared, so a test that opens documents, adds layers or changes the view has to undo
 * that before it ends. The last test follows picked colours to the status bar instead.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"

#include <QMenu>

#include <QAction>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Compared whole with the status bar's text, so a change of wording in the window has to be made
// here too.
constexpr char lock_message[] = "Finish the open dialog before editing the document";

// One window for the suite: each test leaves it with one document and no lock.
class ActionState : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::test_application();
        window = new MainWindow;
        // Returns the window's action when the id is already registered, and then ignores name and
        // data. Otherwise it makes a new action and sets both before registering it, so the window
        // sees them from the start.
        auto add = [](char const* id, char const* name = nullptr, QVariant data = {}) -> QAction* {
            // The window's own command (the tool palette's tools) when it has one.
            if (HotkeyCommand const* own = window->hotkey_registry().find_command(QLatin1String(id))) {
                return own->action;
            }
            auto* action = new QAction(QString::fromLatin1(id), window);
            if (name != nullptr) {
                action->setObjectName(QLatin1String(name));
            }
            action->setData(data);
            window->register_hotkey(action, QLatin1String(id), QKeySequence());
            window->register_document_action(action);
            return action;
        };
        plain = add("test.plain");
        // What sets these two apart from plain is the object name of zoom_in and the data of
        // hand_tool. The lock test expects both to stay enabled while plain goes off.
        zoom_in = add("test.zoom_in", "viewZoomInAction");
        hand_tool = add("test.hand", nullptr, 18);
        cut = add("edit.cut");
        brush = add("tools.brush");
        marquee = add("tools.marquee");
        filter = add("velmor.filters.gaussian_blur");
        quick_mask_blocked = add("test.quick_mask_blocked");
        // Set after the registration, so it takes effect only if the window reads the property
        // when it updates the states.
        quick_mask_blocked->setProperty("velmor.quickMaskBlocked", true);
        // The menu bar's own Cut and filter entries hold those commands
        // (a command id goes to the first action registered under it).
        if (auto* real = window->findChild<QAction*>(QStringLiteral("editCutAction"))) {
            cut = real;
        }
        if (auto* real = window->findChild<QAction*>(QStringLiteral("filterAction_velmor_filters_gaussian_blur"))) {
            filter = real;
        }
        // NullRegistrationsAreIgnored looks for these two null pointers in the window's lists.
        window->register_document_action(nullptr);
        window->register_document_widget(nullptr);
        widget = new QWidget(window);
        window->register_document_widget(widget);
        window->update_document_action_state();
    }
    static void TearDownTestSuite()
    {
        // The actions made by add() and the widget are children of the window, so Qt deletes them
        // with it.
        delete window;
        window = nullptr;
    }

    static inline MainWindow* window = nullptr;
    static inline QAction* plain = nullptr;
    static inline QAction* zoom_in = nullptr;
    static inline QAction* hand_tool = nullptr;
    static inline QAction* cut = nullptr;
    static inline QAction* brush = nullptr;
    static inline QAction* marquee = nullptr;
    static inline QAction* filter = nullptr;
    static inline QAction* quick_mask_blocked = nullptr;
    static inline QWidget* widget = nullptr;
};

TEST_F(ActionState, NullRegistrationsAreIgnored)
{
    for (QAction* action : window->document_actions()) {
        EXPECT_NE(action, nullptr);
    }
    for (QWidget* registered : window->document_widgets()) {
        EXPECT_NE(registered, nullptr);
    }
}

TEST_F(ActionState, TheLockLeavesOnlyViewCommandsAndFreezesEveryCanvas)
{
    // Adds a document beside the existing one and makes it active, so the new canvas is second and
    // the old one, at index 0, is first.
    window->reset_document(64, 64, Qt::white, "New document", 72);
    ASSERT_EQ(window->sessions().size(), 2u);
    CanvasWidget* second = window->active_canvas();
    CanvasWidget* first = window->sessions()[0]->canvas;
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(widget->isEnabled());
    {
        // The block sets the lock's lifetime: the checks after the closing brace need every guard
        // to be gone.
        MainWindow::PreviewDialogEditLock outer = window->lock_preview_dialog_edits();
        EXPECT_TRUE(window->preview_dialog_edit_locked());
        EXPECT_FALSE(plain->isEnabled());
        EXPECT_FALSE(cut->isEnabled());
        EXPECT_FALSE(widget->isEnabled());
        EXPECT_TRUE(zoom_in->isEnabled());
        EXPECT_TRUE(hand_tool->isEnabled());
        EXPECT_TRUE(first->edit_locked());
        EXPECT_TRUE(second->edit_locked());
        EXPECT_FALSE(window->document_tabs()->tabBar()->isEnabled());
        EXPECT_FALSE(window->hotkey_registry().find_command("edit.undo")->action->isEnabled());

        // Switching and closing refuse and leave everything as it was.
        window->statusBar()->clearMessage();
        // The status bar is cleared before each attempt, so a message left by the previous refusal
        // cannot pass for this one.
        window->activate_document_canvas(first);
        EXPECT_EQ(window->active_canvas(), second);
        EXPECT_EQ(window->document_tabs()->currentWidget(), second);
        EXPECT_EQ(window->statusBar()->currentMessage(), lock_message);
        window->statusBar()->clearMessage();
        EXPECT_FALSE(window->close_active_document());
        EXPECT_EQ(window->statusBar()->currentMessage(), lock_message);
        window->statusBar()->clearMessage();
        EXPECT_FALSE(window->close());
        EXPECT_EQ(window->statusBar()->currentMessage(), lock_message);
        EXPECT_EQ(window->sessions().size(), 2u);

        // A canvas made under the lock starts locked.
        window->add_document_session(Document(8, 8, PixelFormat::rgba8()), "Locked", QString());
        EXPECT_TRUE(window->sessions().back()->canvas->edit_locked());

        // Nested and moved guards hold exactly the levels they took.
        MainWindow::PreviewDialogEditLock inner(window);
        // Traced as levels: outer makes 1 and inner 2, and the move hands inner's level to moved
        // without changing the count. The first moved.release() goes back to 1, the second finds
        // nothing to give back, and the window is still locked by outer.
        MainWindow::PreviewDialogEditLock moved(std::move(inner));
        EXPECT_FALSE(inner.holds());
        inner.release(); // holds nothing: gives nothing back
        moved.release();
        moved.release();
        EXPECT_TRUE(window->preview_dialog_edit_locked());
        MainWindow::PreviewDialogEditLock assigned;
        // The remaining level passes to assigned, so the count stays at 1. At the end of the block
        // assigned gives it back, and outer, now empty, must not release it a second time.
        assigned = std::move(outer);
        EXPECT_TRUE(window->preview_dialog_edit_locked());
    }
    EXPECT_FALSE(window->preview_dialog_edit_locked());
    // The count must stop at zero. At -1, the next lock would only bring it back to 0 and leave
    // editing open.
    window->end_preview_dialog_edit_lock(); // one release too many changes nothing
    EXPECT_FALSE(window->preview_dialog_edit_locked());
    for (auto const& session : window->sessions()) {
        EXPECT_FALSE(session->canvas->edit_locked());
    }
    EXPECT_TRUE(window->document_tabs()->tabBar()->isEnabled());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(widget->isEnabled());

    // Closes the newest documents first, here two of three, until the suite's one document is
    // left. The assertion also ends the loop when a close is refused, which would otherwise repeat
    // forever.
    while (window->sessions().size() > 1) {
        ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
    }
}

TEST_F(ActionState, ChannelViewsAndQuickMaskBlockTheirCommands)
{
    CanvasWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    struct Case {
        char const* mode;
        bool cut, brush, marquee, filter, quick_mask_blocked;
    };
    // Each row gives the expected isEnabled() of the five actions. With the red channel in view,
    // for example, only marquee and quick_mask_blocked stay on. The rows run in order on one
    // canvas, so each starts from the view the row before it left.
    Case const cases[] = {
        {"pixels", true, true, true, true, true},
        {"red", false, false, true, false, true},
        {"quick mask", false, true, false, false, false},
    };
    for (Case const& c : cases) {
        // A std::string makes the comparisons below compare text, where == on two char pointers
        // would compare addresses.
        std::string const mode = c.mode;
        if (mode == "red") {
            canvas->set_component_channel_preview(LayerEditTarget::RedComponent);
        } else if (mode == "quick mask") {
            // The canvas still shows the red channel from the row before, so the edit target goes
            // back to the layer's pixels before the quick mask is switched on.
            canvas->set_layer_edit_target(LayerEditTarget::LayerPixels);
            canvas->set_quick_mask_active(true);
        }
        window->update_document_action_state();
        EXPECT_EQ(cut->isEnabled(), c.cut) << c.mode;
        EXPECT_EQ(brush->isEnabled(), c.brush) << c.mode;
        EXPECT_EQ(marquee->isEnabled(), c.marquee) << c.mode;
        EXPECT_EQ(filter->isEnabled(), c.filter) << c.mode;
        EXPECT_EQ(quick_mask_blocked->isEnabled(), c.quick_mask_blocked) << c.mode;
        EXPECT_TRUE(plain->isEnabled()) << c.mode;
    }
    // The edit target was already put back in the last row, so ending the quick mask is enough to
    // restore the shared canvas.
    canvas->set_quick_mask_active(false);
    window->update_document_action_state();
    EXPECT_TRUE(cut->isEnabled());
}

TEST_F(ActionState, ConvertForSmartFiltersWantsAPlainEightBitPixelLayer)
{
    auto* filter_menu = window->findChild<QMenu*>(QStringLiteral("filterMenu"));
    QAction* convert = nullptr;
    // Without a filter menu the search covers every action under the window, and a missing entry
    // is caught by the assertion after the loop.
    for (QAction* entry : filter_menu != nullptr ? filter_menu->actions() : window->findChildren<QAction*>()) {
        if (entry->objectName() == QStringLiteral("filterConvertForSmartFiltersAction")) {
            convert = entry;
        }
    }
    ASSERT_NE(convert, nullptr);
    Document& document = window->document();
    int const w = document.width();
    int const h = document.height();
    // Ids are kept because the layers are activated, looked up and removed by id later on. The
    // reference smart is used only until the next layer is added.
    std::uint64_t const plain_layer = document.add_pixel_layer("Plain", PixelBuffer(w, h, PixelFormat::rgba8())).id();
    Layer& smart = document.add_pixel_layer("Placed", PixelBuffer(w, h, PixelFormat::rgba8()));
    // Apart from the name, this entry is the only difference from the Plain layer, so it alone
    // must turn the command off. The Deep layer differs in its pixel format instead.
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    std::uint64_t const smart_layer = smart.id();
    std::uint64_t const deep_layer = document.add_pixel_layer("Deep", PixelBuffer(w, h, PixelFormat::rgb16())).id();
    struct Case {
        std::uint64_t layer;
        bool enabled;
    };
    for (Case const c : {Case{plain_layer, true}, Case{smart_layer, false}, Case{deep_layer, false}}) {
        document.set_active_layer(c.layer);
        // The active layer was changed on the document directly, so the window is told to refresh
        // before the action's state is read.
        window->refresh_layer_controls();
        EXPECT_EQ(convert->isEnabled(), c.enabled) << document.find_layer(c.layer)->name();
    }
    // Disabled, the menu entry does nothing, not even a refusal.
    document.set_active_layer(smart_layer);
    window->refresh_layer_controls();
    window->statusBar()->clearMessage();
    std::size_t const layers = document.layers().size();
    convert->trigger();
    EXPECT_EQ(window->document().layers().size(), layers);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    for (std::uint64_t id : {plain_layer, smart_layer, deep_layer}) {
        // The document is shared with the other tests, so the three added layers are taken out
        // again.
        window->document().remove_layer(id);
    }
    window->refresh_layer_controls();
}

TEST_F(ActionState, WithoutADocumentEveryDocumentCommandIsOff)
{
    ASSERT_EQ(window->sessions().size(), 1u);
    // Equal revisions make the document count as unmodified, so the close goes through without
    // asking, whatever edits were made before.
    window->sessions()[0]->saved_revision = window->sessions()[0]->revision;
    ASSERT_TRUE(window->close_active_document());
    EXPECT_EQ(window->active_canvas(), nullptr);
    EXPECT_FALSE(window->has_active_document());
    // With no document active_canvas() returns null, but session(), document() and
    // push_undo_snapshot() throw, so callers have to check has_active_document() first.
    EXPECT_THROW(window->session(), std::logic_error);
    EXPECT_THROW(window->document(), std::logic_error);
    EXPECT_THROW(window->push_undo_snapshot("Fill"), std::logic_error);
    // Includes zoom_in and hand_tool: they stay on under the edit lock, but not without a
    // document.
    for (QAction* action : {plain, zoom_in, hand_tool, cut, brush}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_FALSE(window->hotkey_registry().find_command("edit.undo")->action->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Velmor");
    EXPECT_EQ(window->statusBar()->currentMessage(), "No document");

    // Gives the suite its one document back and shows that the commands return with it.
    window->reset_document(32, 32, Qt::white, "New document", 72);
    EXPECT_TRUE(plain->isEnabled());
}

TEST_F(ActionState, AnEyedropperPickOnAnyCanvasNamesTheColour)
{
    CanvasWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->set_picked_color(QColor(255, 0, 0));
    EXPECT_EQ(canvas->primary_color(), QColor(255, 0, 0));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Picked color 255, 0, 0 (#FF0000)");

    // A background document's canvas (a floating window, say) reports too.
    window->reset_document(8, 8, Qt::white, "New document", 72);
    // The new document is now the active one, which makes canvas a background canvas for the
    // second pick.
    ASSERT_NE(window->active_canvas(), canvas);
    canvas->set_picked_color(QColor(0, 128, 255));
    EXPECT_EQ(canvas->primary_color(), QColor(0, 128, 255));
    // Each component is written as two hex digits: 0 gives 00, 128 gives 80 and 255 gives FF.
    EXPECT_EQ(window->statusBar()->currentMessage(), "Picked color 0, 128, 255 (#0080FF)");
    ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
}

} // namespace
