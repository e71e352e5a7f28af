/*
 * Drives the dock column on the right of the main window and checks its state through geometry,
 * button text and visible regions. The tests find docks and arrow buttons by object name, act on
 * them with clicks, mouse events or direct window calls, let the event loop settle, and only then
 * measure, because layout changes arrive in later events. The window pointer is reached from
 * static members, so it does not belong to one fixture object. For that reason several tests end
 * by putting back the size or the open sections they changed.
 */
#include "ui/main_window/main_window.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"

#include "tests/support/user_input.h"
#include "tests/ui/main_window/shown_window_suite.h"

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Both lookups search the window's whole tree by object name and return null when nothing matches,
// so a renamed dock shows up here first. The arrow button's name is built from a short key:
// "layers" gives "layersDockCollapseButton".
class Docks : public test::ShownWindowSuite<Docks> {
protected:
    static QDockWidget* dock(char const* name) { return window->findChild<QDockWidget*>(name); }
    static QToolButton* collapse_button(char const* key)
    {
        return window->findChild<QToolButton*>(QString::fromLatin1(key) + "DockCollapseButton");
    }
};

TEST_F(Docks, LayersFrontsTheTabbedPairAndTheRestStartCollapsed)
{
    // The name is the dock's own object name. The key is the stem for the names of its parts:
    // "history" leads to historyDockCollapseButton and historyDockTitle.
    struct Case {
        char const* name;
        char const* key;
        bool expanded;
    };
    for (Case const c : {Case{"layersDock", "layers", true}, Case{"channelsDock", "channels", true},
             Case{"historyDock", "history", false}, Case{"propertiesDock", "properties", false},
             Case{"infoDock", "info", false}}) {
        QDockWidget* d = dock(c.name);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(window->dockWidgetArea(d), Qt::RightDockWidgetArea) << c.name;
        EXPECT_GE(d->minimumWidth(), 280) << c.name;
        EXPECT_GE(d->width(), 280) << c.name;
        QToolButton* button = collapse_button(c.key);
        ASSERT_NE(button, nullptr) << c.key;
        // The arrow is plain text, "v" for open and ">" for collapsed, so the start state can be
        // read from the button alone.
        EXPECT_EQ(button->text(), c.expanded ? "v" : ">") << c.key;
        EXPECT_EQ(d->titleBarWidget()->objectName(), QString::fromLatin1(c.key) + "DockTitle");
        if (!c.expanded) {
            // A collapsed section is as tall as its title bar's size hint plus 8 pixels: a hint of
            // 24 would give 32. The height must equal that maximum too, or the column would still
            // be squeezing the section.
            EXPECT_EQ(d->maximumHeight(), d->titleBarWidget()->sizeHint().height() + 8) << c.name;
            EXPECT_EQ(d->height(), d->maximumHeight()) << c.name;
        }
    }
    // Qt lists the other docks of the tab group and leaves out the one asked about, so a pair
    // gives a list of one.
    EXPECT_EQ(window->tabifiedDockWidgets(dock("layersDock")), QList<QDockWidget*>{dock("channelsDock")});
    EXPECT_FALSE(dock("layersDock")->visibleRegion().isEmpty()) << "Layers is in front";
    // Channels counts as open, yet it lies behind the Layers tab. Its visible region is empty
    // because nothing of it reaches the screen, which an open or closed check would not tell.
    EXPECT_TRUE(dock("channelsDock")->visibleRegion().isEmpty());
    EXPECT_EQ(window->findChild<QLabel*>("historyDockTitleLabel")->text(), "History");
    EXPECT_EQ(dock("historyDock")->widget(), window->history_list());
}

// A collapse sets minimum and maximum to the same height, which stops the dock layout from
// stretching the section. Expanding has to lift both bounds; if the maximum stayed, the section
// would open with no room for its content.
TEST_F(Docks, CollapsingPinsTheHeightToTheTitleAndExpandingRestoresIt)
{
    QDockWidget* layers = dock("layersDock");
    QToolButton* button = collapse_button("layers");
    int const collapsed = layers->titleBarWidget()->sizeHint().height() + 8;
    button->click();
    EXPECT_EQ(button->text(), ">");
    EXPECT_EQ(button->toolTip(), "Expand panel");
    // isVisibleTo asks whether the content would show if the dock itself did, so the answer does
    // not depend on which tab is in front.
    EXPECT_FALSE(window->dock_content_container("layersDock")->isVisibleTo(layers));
    EXPECT_EQ(layers->minimumHeight(), collapsed);
    EXPECT_EQ(layers->maximumHeight(), collapsed);
    button->click();
    // Open, it takes the column's share, no less than its title and
    // controls, and may grow with the window.
    EXPECT_GT(layers->minimumHeight(), collapsed + 100);
    // QLAYOUTSIZE_MAX is the bound Qt's layouts reckon with. The comparison is "at least", so a
    // widget's larger default maximum passes as well.
    EXPECT_GE(layers->maximumHeight(), QLAYOUTSIZE_MAX);
    EXPECT_TRUE(window->dock_content_container("layersDock")->isVisibleTo(layers));

    QDockWidget* properties = dock("propertiesDock");
    collapse_button("properties")->click();
    // Unlike Layers, an open Properties section keeps a ceiling of 230 pixels, while its minimum
    // drops to zero so that the column may shrink it.
    EXPECT_EQ(properties->maximumHeight(), 230);
    EXPECT_EQ(properties->minimumHeight(), 0) << "no minimum of its own";
    // Closes the section again, the state the first test expects of it.
    collapse_button("properties")->click();
}

// An undo or redo rebuilds the Layers list: the active layer the list
// showed stays in view.
TEST_F(Docks, UndoAndRedoKeepTheActiveLayerInView)
{
    window->reset_document(300, 200, Qt::white, "Many layers", 72);
    Document& document = *window->active_canvas()->document();
    // With sixteen layers added, index 8 exists whatever the reset left in the document, and there
    // are rows on both sides of it in the list.
    for (int i = 0; i < 16; ++i) {
        document.add_layer(Layer(document.allocate_layer_id(), "Layer " + std::to_string(i + 2),
            PixelBuffer(300, 200, PixelFormat::rgba8())));
    }
    std::uint64_t const middle = document.layers()[8].id();
    document.set_active_layer(middle);
    // The layers went straight into the document, so the list and its controls are refreshed by
    // hand before a row can be revealed.
    window->refresh_layer_list();
    window->refresh_layer_controls();
    window->reveal_layer_in_layer_list(middle);
    test::settle_events();
    LayerListWidget* list = window->layer_list();
    // Goes through the window on each call, so the answer does not hang on the document reference
    // taken above, whatever an undo does to it. No active layer reads as id 0.
    auto const document_active_id = [] {
        return window->active_canvas()->document()->active_layer_id().value_or(0);
    };
    // The whole row has to lie inside the viewport; a row scrolled half out of sight does not
    // count as in view.
    auto const active_in_view = [list, middle] {
        QListWidgetItem* item = list->item_for_layer_id(middle);
        return item != nullptr && list->viewport()->rect().contains(list->visualItemRect(item));
    };
    ASSERT_TRUE(active_in_view());
    std::function<void()> const edits[] = {
        [] {
            // The opacity edit stays pending until it is finished, so it is finished here, before
            // the loop below calls the first undo.
            window->set_active_layer_opacity(40);
            window->finish_pending_layer_opacity_edit();
        },
        [] { window->duplicate_active_layer(); },
        [] { window->delete_active_layer(); },
    };
    int turn = 0;
    for (auto const& edit : edits) {
        edit();
        test::settle_events();
        // Each edit is undone, redone and undone again. The turn ends undone, so the next edit
        // does not build on the result of the one before.
        for (bool const undo : {true, false, true}) {
            if (undo) {
                window->undo();
            } else {
                window->redo();
            }
            test::settle_events();
            // The active layer is asked for anew, since duplicating or deleting can make another
            // layer active than the one revealed at the start.
            std::uint64_t const active = document_active_id();
            QListWidgetItem* item = list->item_for_layer_id(active);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(item)))
                << "edit " << turn << (undo ? " undone" : " redone");
        }
        ++turn;
    }
}

// A History row holds one label: it is one line of text high.
TEST_F(Docks, HistoryRowsAreOneLineHigh)
{
    window->reset_document(64, 64, Qt::white, "History rows", 72);
    QListWidget* history = window->history_list();
    ASSERT_GT(history->count(), 0);
    int const line = history->fontMetrics().height();
    // The row may be up to 8 pixels taller than the font's line. With a line of 16 it may measure
    // 16 to 24, while a second line of text would need 32.
    EXPECT_LE(history->visualItemRect(history->item(0)).height(), line + 8);
    EXPECT_GE(history->visualItemRect(history->item(0)).height(), line);
}

TEST_F(Docks, TheHandleDragWidensTheColumn)
{
    QDockWidget* layers = dock("layersDock");
    // The search stops at the dock's direct children, so the handle has to be parented to the
    // Layers dock itself.
    auto* handle = layers->findChild<QWidget*>("rightDockResizeHandle", Qt::FindDirectChildrenOnly);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->width(), 7);
    int const start = layers->width();
    QPoint const press = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, press);
    // The move is built by hand with no button as its cause and the left button as held, which is
    // how a move during a drag looks. Both the local and the global position lie 40 pixels left of
    // the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(press - QPoint(40, 0)), handle->mapToGlobal(QPointF(press - QPoint(40, 0))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, press - QPoint(40, 0));
    // The column sits at the right, so a drag to the left widens it. The wished width passes
    // through the window's own width rule: a start of 280 asks for 320 and gets what that function
    // allows. The Info dock must follow, as the sections share one width.
    EXPECT_EQ(layers->width(), right_dock_stack_width_for(window->width(), start + 40));
    EXPECT_EQ(dock("infoDock")->width(), layers->width());
}

// Every section of the column as the user opens and closes it by its arrow:
// the room a closed section gives up goes to the sections below it, and the
// column keeps its width, so nothing moves sideways under the pointer.
TEST_F(Docks, ClosingASectionGivesItsRoomAwayAndTheColumnKeepsItsWidth)
{
    // Channels is missing from the keys because it opens and closes together with Layers, which is
    // checked on its own below.
    char const* const keys[] = {"layers", "history", "properties", "info", "palette"};
    // One pass over the event queue may post further layout work, so this runs five rounds with a
    // short wait after each.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    };
    // Clicks only when the state differs, so asking for a state the section already has changes
    // nothing. A failed ASSERT leaves this lambda, not the test that called it.
    auto set_open = [&](char const* key, bool open) {
        QToolButton* button = collapse_button(key);
        ASSERT_NE(button, nullptr) << key;
        if (button->isChecked() != open) {
            ASSERT_TRUE(test::click_as_user(button)) << key;
        }
        settle();
        ASSERT_EQ(button->isChecked(), open) << key;
    };
    QDockWidget* layers = dock("layersDock");
    QDockWidget* history = dock("historyDock");
    int const width = layers->width();
    // History is opened first so that it is there to take the room when Layers closes.
    set_open("history", true);
    set_open("layers", false);
    int const title = layers->titleBarWidget()->sizeHint().height() + 8;
    EXPECT_LE(layers->height(), title) << "a closed Layers section is its title alone";
    // QRect::bottom() is top plus height minus 1, so two sections that touch are 1 apart, not 0.
    // The limit of 40 leaves room for the tab bar; the 10 below covers just the gap between docks.
    EXPECT_LE(history->geometry().top() - layers->geometry().bottom(), 40)
        << "History follows right under the closed Layers section (its tab bar between)";
    EXPECT_LE(dock("propertiesDock")->geometry().top() - history->geometry().bottom(), 10)
        << "History took the room Layers gave up, down to the next section";
    EXPECT_FALSE(collapse_button("channels")->isChecked()) << "the tabbed pair closes as one section";

    // Open and close each section in turn: the column's width never moves.
    for (char const* key : keys) {
        // The first step may find the section open already and do nothing. Ending on true leaves
        // every section in the keys open, the fullest column, before the next loop closes all but
        // Layers.
        for (bool open : {true, false, true}) {
            set_open(key, open);
            EXPECT_EQ(layers->width(), width) << key << (open ? " opened" : " closed");
            EXPECT_EQ(history->width(), width) << key << (open ? " opened" : " closed");
        }
    }
    for (char const* key : keys) {
        set_open(key, std::string_view(key) == "layers");
    }
    EXPECT_TRUE(collapse_button("channels")->isChecked()) << "opening Layers opens its tabbed pair";
    EXPECT_EQ(layers->width(), width);

    // A width the user drags the column to holds through the same toggles,
    // the Palette dock's included.
    window->set_right_dock_stack_width(300);
    for (char const* key : keys) {
        for (bool open : {true, false}) {
            set_open(key, open);
            // Each dock is measured after each toggle, not just the one toggled, because a
            // section's own minimum width could push the whole column wider.
            for (char const* name : {"layersDock", "historyDock", "propertiesDock", "infoDock", "paletteDock"}) {
                EXPECT_EQ(dock(name)->width(), 300) << name << " after " << key << (open ? " opened" : " closed");
            }
        }
    }
    // The loop above ends with every section closed, so Layers is opened again for whatever runs
    // next.
    set_open("layers", true);
}

// A double click on a section's title floats it open, as tall as it was
// docked and as all it shows needs (on its screen); a double click docks
// it again, in front of its tabbed partner.
TEST_F(Docks, AFloatedSectionOpensWholeAndComesBackInFront)
{
    struct Case {
        char const* name;
        char const* key;
    };
    for (Case const c : {Case{"propertiesDock", "properties"}, Case{"layersDock", "layers"}, Case{"historyDock", "history"}}) {
        QDockWidget* section = dock(c.name);
        QWidget* title = section->titleBarWidget();
        int const docked_height = section->height();
        // Computed from the docked title and used for both double clicks, the second one on the
        // floating section.
        QPoint const on_title(title->width() / 2, title->height() / 2);
        ASSERT_TRUE(test::double_click_as_user(title, Qt::LeftButton, {}, on_title)) << c.name;
        test::settle_events();
        ASSERT_TRUE(section->isFloating()) << c.name;
        EXPECT_TRUE(collapse_button(c.key)->isChecked()) << c.name << " floats open";
        EXPECT_TRUE(section->widget()->isVisible()) << c.name;
        EXPECT_GE(section->height(), docked_height) << c.name;
        // The cast gives null for a section whose content is no scroll area, and the check is then
        // passed over. A maximum of 0 means there is nothing left to scroll to.
        if (auto* scroll = qobject_cast<QScrollArea*>(section->widget())) {
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << c.name << " shows all its text";
        }
        if (auto* list = section->widget()->findChild<QListWidget*>(QStringLiteral("layerList"))) {
            ASSERT_GT(list->count(), 0);
            // The first row's height serves as the measure: rows of 40 pixels ask for a viewport
            // of at least 120.
            EXPECT_GE(list->viewport()->height(), 3 * list->visualItemRect(list->item(0)).height())
                << "floated Layers shows three rows";
        }
        ASSERT_TRUE(test::double_click_as_user(title, Qt::LeftButton, {}, on_title)) << c.name;
        test::settle_events();
        EXPECT_FALSE(section->isFloating()) << c.name;
        EXPECT_FALSE(section->visibleRegion().isEmpty()) << c.name << " is the one shown";
        // Floating opened the section, so this closes it again unless it is Layers, which stays
        // open.
        collapse_button(c.key)->setChecked(std::string_view(c.key) == "layers");
        test::settle_events();
    }
    EXPECT_TRUE(dock("channelsDock")->visibleRegion().isEmpty()) << "Channels stays behind the re-docked Layers";
}

// A window made as narrow as a person can make it, and one 650 pixels
// wide, cut nothing: the menu bar's overflow button lies whole inside the
// window, and no dock lies over a Layers button.
TEST_F(Docks, ANarrowWindowCutsNothing)
{
    QSize const size = window->size();
    // Both widths are worked out before the first resize, so the size hint is that of the window
    // at its original size.
    for (int const width : {650, window->minimumSizeHint().width()}) {
        window->resize(width, size.height());
        test::settle_events();
        // A resize cannot go below the minimum width: asking for 650 with a minimum of 700 gives
        // 700.
        ASSERT_EQ(window->width(), std::max(width, window->minimumWidth()));
        // This is the name Qt gives the menu bar's extension button. The button exists even while
        // all menus fit, hence the separate visibility check.
        auto* overflow = window->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(overflow, nullptr);
        if (overflow->isVisible()) {
            QRect const at(overflow->mapTo(window, QPoint()), overflow->size());
            EXPECT_TRUE(window->rect().contains(at)) << width << ": the overflow button is cut";
            // Lying inside the window is not enough: the visible region also lacks whatever a
            // parent clips or an opaque sibling covers, so it equals the full rectangle only if
            // nothing is cut.
            EXPECT_EQ(overflow->visibleRegion(), QRegion(overflow->rect())) << width;
        }
        for (QWidget* button : window->findChildren<QWidget*>()) {
            // Layers buttons are known by a dynamic property instead of by name. On other widgets
            // the property is an invalid variant, which reads as false.
            if (button->property("layerActionButton").toBool() && button->isVisible()) {
                EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                    << width << ": " << button->objectName().toStdString() << " is cut";
            }
        }
    }
    window->resize(size);
    test::settle_events();
}

} // namespace
