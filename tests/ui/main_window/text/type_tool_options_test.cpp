// The type options bar's text colour: its panel stays open and colours the
// text being typed with every pick.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/tools/tool_workbench.h"
#include "ui/main_window/palette/palette_workbench.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/shell/color/color_picker.h"

#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class TypeToolTextColor : public test::WindowSuite<TypeToolTextColor> {
protected:
    void SetUp() override
    {
        // A fresh document with a black foreground, so that each colour picked in a case is a real
        // change.
        window->reset_document(400, 300, Qt::white, "Text colour", 72);
        canvas()->set_primary_color(Qt::black);
    }
    void TearDown() override
    {
        // The panel may be gone already or never opened, hence the check. It is closed before the
        // edit is cancelled, so neither is left for the next case on the shared window.
        if (QWidget* panel = window->tool_workbench().color_panel()) {
            panel->close();
        }
        window->type_tool_editor().cancel_active_text_editor();
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    // Null while no text edit is open, so callers check it or open an edit first.
    static QTextEdit* editor() { return canvas()->findChild<QTextEdit*>("inlineTextEditor"); }
    static QWidget* panel() { return window->tool_workbench().color_panel(); }
    // Picks the colour in the open panel, as a click in its picker would.
    static void pick(QColor color)
    {
        // ASSERT in a helper returns from the helper alone: the case is marked as failed but runs
        // on after the call.
        ASSERT_NE(panel(), nullptr);
        auto* picker = panel()->findChild<VelmorColorPicker*>();
        ASSERT_NE(picker, nullptr);
        picker->setCurrentColor(color);
    }
    static QColor text_color_at(int position)
    {
        // A cursor without a selection reports the format of the character before it, so position
        // 3 in "Hello" reads the first l. The probe is separate from the editor's own cursor and
        // leaves its selection alone.
        QTextCursor probe(editor()->document());
        probe.setPosition(position);
        return probe.charFormat().foreground().color();
    }
};

TEST_F(TypeToolTextColor, EachPickColoursTheTextWhileThePanelIsOpen)
{
    window->add_text_at(QPoint(50, 50), QRect());
    editor()->setPlainText(QStringLiteral("Hello"));
    // The whole word is selected, so the character probed below lies inside the range a pick
    // colours.
    editor()->selectAll();
    window->findChild<QPushButton*>("textColorButton")->click();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->property("velmor.colorTarget").toString(), QStringLiteral("text"));
    EXPECT_TRUE(panel()->isVisible());

    // Two picks in a row show that the panel is still tied to the text after the first one.
    for (QColor const color : {QColor(10, 200, 30), QColor(240, 90, 0)}) {
        pick(color);
        EXPECT_TRUE(panel()->isVisible()) << "no OK is needed";
        EXPECT_EQ(text_color_at(3), color);
        EXPECT_EQ(editor()->property("velmor.documentTextColor").value<QColor>(), color);
        EXPECT_EQ(canvas()->primary_color(), color);
        EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Text color changed"));
        // The tooltip carries the colour as upper-case hex: 10, 200, 30 gives #0AC81E and 240, 90,
        // 0 gives #F05A00.
        EXPECT_EQ(window->findChild<QPushButton*>("textColorButton")->toolTip(),
            QStringLiteral("Text color %1").arg(color.name().toUpper()));
        EXPECT_EQ(window->findChild<QPushButton*>("foregroundColorButton")->toolTip(),
            QStringLiteral("Foreground color %1").arg(color.name().toUpper()))
            << "the foreground swatch shows the colour the text took";
    }
    EXPECT_NE(editor(), nullptr) << "the edit stays open";

    // Asking again brings the same panel forward; asking for the foreground
    // replaces it.
    QWidget* const open = panel();
    window->choose_text_color();
    // Compares the widgets themselves, so a second panel with the same target would fail here.
    EXPECT_EQ(panel(), open);
    window->tool_workbench().choose_primary_color();
    EXPECT_EQ(panel()->property("velmor.colorTarget").toString(), QStringLiteral("foreground"));
}

TEST_F(TypeToolTextColor, PicksAfterTheEditEndedOnlySetTheForeground)
{
    window->add_text_at(QPoint(50, 50), QRect());
    // A QPointer turns null once the editor is deleted, which the commit below may bring about; a
    // plain pointer would dangle.
    QPointer<QTextEdit> const typed = editor();
    typed->setPlainText(QStringLiteral("Kept"));
    window->choose_text_color();
    // Ends the edit but leaves the panel open, so the next pick comes from a panel whose text is
    // no longer being typed.
    window->type_tool_editor().commit_active_text_editor();
    QCoreApplication::processEvents();

    pick(QColor(0, 0, 255));
    EXPECT_EQ(canvas()->primary_color(), QColor(0, 0, 255));
    EXPECT_EQ(window->findChild<QPushButton*>("foregroundColorButton")->toolTip(),
        QStringLiteral("Foreground color #0000FF"));
    // If the editor object still exists after the commit, the late pick must not have reached it.
    if (typed) {
        EXPECT_NE(typed->property("velmor.documentTextColor").value<QColor>(), QColor(0, 0, 255));
    }
}

// A palette swatch clicked during a text edit colours the text, and the open
// Text Color panel shows the swatch's colour as an open Foreground panel does.
TEST_F(TypeToolTextColor, APaletteSwatchClickShowsInTheOpenTextColorPanel)
{
    // Fixes the palette, so that entries 1 and 2 exist and differ whatever palette the shared
    // window had before.
    window->findChild<PaletteWorkbench*>(QStringLiteral("paletteWorkbench"))->set_builtin_palette(QStringLiteral("pico8"));
    window->add_text_at(QPoint(50, 50), QRect());
    editor()->setPlainText(QStringLiteral("Hello"));
    editor()->selectAll();
    window->choose_text_color();
    ASSERT_NE(panel(), nullptr);
    auto* palette = window->findChild<PalettePanel*>(QStringLiteral("palettePanel"));
    ASSERT_NE(palette, nullptr);
    // Fetched once and used for both swatches: the panel already open has to follow, not a new
    // one.
    auto* picker = panel()->findChild<VelmorColorPicker*>();
    ASSERT_NE(picker, nullptr);
    for (int const swatch : {1, 2}) {
        QColor const before = canvas()->primary_color();
        // Emits the panel's signal directly, which takes the route of a click without needing the
        // swatch's position on screen.
        Q_EMIT palette->entry_clicked(swatch);
        QColor const chosen = canvas()->primary_color();
        // Without this check the comparisons below could pass on a swatch that changed nothing.
        // The expected colour is read from the canvas, so the case holds no palette values of its
        // own.
        ASSERT_NE(chosen, before) << "the swatch " << swatch << " sets a new colour";
        EXPECT_EQ(text_color_at(3), chosen);
        EXPECT_EQ(picker->currentColor(), chosen) << swatch;
        EXPECT_EQ(panel()->property("velmor.colorTarget").toString(), QStringLiteral("text"));
    }
}

} // namespace
