// The document tabs as a person uses them: the tab's close button and the
// tab bar's context menu, each reached with the mouse through the window.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Shares one real MainWindow among all tests of the suite and gives each test the same three
// documents. Tests act through mouse events, so the window has to be on screen, and each should
// end without modified documents, since the next SetUp closes whatever is open.
class DocumentTabs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::test_application();
        // Cleared before the window is built, so that it does not start from settings an earlier
        // run stored.
        test::clear_test_settings();
        window = new MainWindow;
        window->resize(1000, 700);
        window->show();
        // Mouse events are sent to the native window, so the tests wait until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    // Three unmodified documents, titled A, B and C, with C active.
    void SetUp() override
    {
        // Closes what the previous test left behind, floating documents included. Nothing here
        // answers a save question, so the check below confirms that all sessions are gone.
        window->close_all_document_tabs();
        ASSERT_TRUE(window->sessions().empty());
        for (char const* title : {"A", "B", "C"}) {
            window->reset_document(16, 16, Qt::white, "New document", 72);
            window->session().title = title;
        }
        // The titles were written straight into the sessions, which does not update the tab bar.
        window->refresh_document_tab_titles();
    }

    static QTabBar* bar() { return window->document_tabs()->tabBar(); }
    static QStringList tab_texts()
    {
        QStringList texts;
        for (int index = 0; index < bar()->count(); ++index) {
            texts << bar()->tabText(index);
        }
        return texts;
    }
    // A right-click on the tab, then a click on the context menu's entry of
    // that object name; the entry's enabled state as the menu showed it.
    static bool choose_from_tab_menu(int tab, QString const& entry)
    {
        bool enabled = false;
        bool shown = false;
        // Queued before the right-click, because the click does not return while the menu is open;
        // the timer fires in the menu's own event loop. It captures locals by reference, so it has
        // to run before this function returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), "documentTabContextMenu");
            QAction* action = menu->findChild<QAction*>(entry);
            ASSERT_NE(action, nullptr) << entry.toStdString();
            // Set only after the menu and the entry were found. A failed ASSERT leaves just the
            // lambda, so the outer function needs this flag to notice.
            shown = true;
            enabled = action->isEnabled();
            // Clicking a disabled entry would not dismiss the menu, so it is closed here to let
            // the right-click return.
            if (!enabled) {
                menu->close();
                return;
            }
            // The popup is a window of its own, and actionGeometry is relative to it, so the point
            // needs no mapping. The tab's point below lies in the tab bar and does.
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        QPoint const at = bar()->mapTo(window, bar()->tabRect(tab).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        EXPECT_TRUE(shown) << "no context menu";
        return enabled;
    }

    // Null outside the suite's lifetime: set in SetUpTestSuite, reset in TearDownTestSuite.
    static inline MainWindow* window = nullptr;
};

TEST_F(DocumentTabs, TheCloseButtonAsksForAModifiedDocumentAndClosesItsTab)
{
    // C is the active document, so it is the one that becomes modified; its tab has index 2.
    window->push_undo_snapshot("Fill");
    QWidget* close = bar()->tabButton(2, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    // Arms the reply to the next save question. Call it before the click, which blocks while the
    // box is open. `button` is captured by value because the timer fires after this lambda has
    // returned.
    auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), "saveChangesMessageBox");
            box->button(button)->click();
        });
    };
    answer(QMessageBox::Cancel);
    ASSERT_TRUE(test::click_as_user(close));
    EXPECT_EQ(tab_texts(), (QStringList{"A", "B", "C*"}));

    answer(QMessageBox::No);
    ASSERT_TRUE(test::click_as_user(bar()->tabButton(2, QTabBar::RightSide)));
    EXPECT_EQ(tab_texts(), (QStringList{"A", "B"}));
    ASSERT_TRUE(window->has_active_document());
    // With the active C gone, its neighbour B becomes active.
    EXPECT_EQ(window->session().title, "B");
}

// Closing a modified document in the background asks about it with that
// document brought forward, so the person sees what the question is about.
TEST_F(DocumentTabs, TheSaveQuestionBringsItsDocumentForward)
{
    // Makes A modified and then leaves it in the background, with C in front when the close button
    // of A is pressed.
    window->document_tabs()->setCurrentIndex(0);
    window->push_undo_snapshot("Fill");
    window->document_tabs()->setCurrentIndex(2);
    ASSERT_EQ(window->session().title, "C");
    QString shown_when_asked;
    QTimer::singleShot(0, [&shown_when_asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains("A")) << box->text().toStdString();
        // Read while the question is still open, since that is the moment the test is about.
        shown_when_asked = window->session().title;
        box->button(QMessageBox::Cancel)->click();
    });
    ASSERT_TRUE(test::click_as_user(bar()->tabButton(0, QTabBar::RightSide)));
    EXPECT_EQ(shown_when_asked, "A");
    EXPECT_EQ(tab_texts().first(), "A*");
    // Closed without saving, so the next test starts from unmodified tabs.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::No)->click();
        }
    });
    ASSERT_TRUE(test::click_as_user(bar()->tabButton(0, QTabBar::RightSide)));
    EXPECT_EQ(tab_texts(), (QStringList{"B", "C"}));
}

TEST_F(DocumentTabs, TheContextMenuClosesTheOthersLeavingTheChosenTabActive)
{
    // B is chosen while C is active, so the result shows that the clicked tab counts, not the
    // active one.
    EXPECT_TRUE(choose_from_tab_menu(1, "documentTabCloseOthersAction"));
    EXPECT_EQ(tab_texts(), QStringList{"B"});
    ASSERT_TRUE(window->has_active_document());
    EXPECT_EQ(window->session().title, "B");

    // The returned false is the entry's enabled state; the helper closed the menu without choosing
    // anything.
    EXPECT_FALSE(choose_from_tab_menu(0, "documentTabCloseOthersAction")) << "one document has no others";
    EXPECT_EQ(tab_texts(), QStringList{"B"});
}

TEST_F(DocumentTabs, TheContextMenuClosesOneTabOrAll)
{
    choose_from_tab_menu(0, "documentTabCloseAction");
    EXPECT_EQ(tab_texts(), (QStringList{"B", "C"}));

    // Index 0 is now B, but the entry acts on all tabs, whichever one was clicked.
    choose_from_tab_menu(0, "documentTabCloseAllAction");
    EXPECT_TRUE(window->sessions().empty());
    EXPECT_FALSE(window->has_active_document());
    EXPECT_EQ(window->windowTitle(), "Velmor");
    EXPECT_EQ(window->statusBar()->currentMessage(), "No document");
}

TEST_F(DocumentTabs, TheContextMenuFloatsTheChosenDocument)
{
    choose_from_tab_menu(0, "documentTabFloatAction");
    // Floating takes A out of the tab bar but not out of the sessions, so it is looked up there by
    // title.
    EXPECT_EQ(tab_texts(), (QStringList{"B", "C"}));
    MainWindow::DocumentSession* floated = nullptr;
    for (auto const& session : window->sessions()) {
        if (session->title == "A") {
            floated = session.get();
        }
    }
    ASSERT_NE(floated, nullptr);
    ASSERT_NE(floated->float_window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floated->float_window));

    // A click into the floating document makes it the active one; a click on
    // the tab that is still current brings the docked document back.
    ASSERT_TRUE(test::click_as_user(floated->canvas));
    EXPECT_EQ(window->active_canvas(), floated->canvas);
    // Activating the floating canvas leaves the tab bar's current index alone. Clicking that tab
    // therefore changes no index, and the docked document must come back even so.
    int const current = bar()->currentIndex();
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, {}, bar()->mapTo(window, bar()->tabRect(current).center()));
    EXPECT_EQ(window->active_canvas(), window->document_tabs()->widget(current));
}

} // namespace
