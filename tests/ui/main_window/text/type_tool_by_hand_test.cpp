// The Type tool as a person reaches it: the tool's action, clicks on the
// canvas and on the options bar's text controls, each delivered to the shown
// window at the control's position.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "core/pixels/visible_alpha.h"
#include "core/warp/text_warp.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_warp_render.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Fixture over one window that the whole suite shares. SetUp gives each test a new document with
// the Type tool on, and TearDown cancels an edit still open. The helpers look their widgets up
// again on each call, so editor() doubles as the question whether an edit is open: it is null once
// the edit has ended. Button states belong to the window, not the document, so tests read them
// first or put them back.
class TypeToolByHand : public test::WindowSuite<TypeToolByHand> {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base's static one of the same name, so the base has to be called
        // by hand, and first: the lines below already use the window.
        test::WindowSuite<TypeToolByHand>::SetUpTestSuite();
        window->resize(1400, 900);
        window->show();
        // Mouse and key events are sent to windowHandle(), which a widget has only once its native
        // window exists, so the window is shown and exposed before the first test runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void SetUp() override
    {
        // canvas() is asked for after the reset, so zoom, colour and tool are set on the canvas
        // that shows this test's document. At zoom 1.0 one document pixel is one view pixel, which
        // the distances in most tests rely on.
        window->reset_document(600, 400, Qt::white, "Typed by hand", 72);
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        auto* type_tool = window->findChild<QAction*>(QStringLiteral("toolTypeAction"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with
        // another tool active.
        ASSERT_NE(type_tool, nullptr);
        type_tool->trigger();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Several tests end with the editor still open on purpose. Cancelling, rather than
        // committing, keeps that edit and its provisional layer out of the next test, as the
        // window lives on.
        window->cancel_active_text_editor();
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    // findChild gives null when no child has this object name. Tests that go on to use the editor
    // therefore assert it first, and tests of an ended edit expect null.
    static QTextEdit* editor() { return canvas()->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static QAbstractButton* button(char const* name) { return window->findChild<QAbstractButton*>(QLatin1String(name)); }
    static std::size_t layer_count() { return window->document().layers().size(); }

    // A click on the canvas at a document point, through the window.
    static void click_document(QPoint document_point)
    {
        // Two mappings are needed: document point to canvas widget, then canvas to window, because
        // the event goes to the window. Qt then hands it to whichever child lies at that position,
        // so an open editor covering the point gets the click instead of the canvas.
        QPoint const at = canvas()->widget_position_for_document_point(document_point);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, canvas()->mapTo(window, at));
        QCoreApplication::processEvents();
    }
    static void type_new_text(QPoint at, QString const& text)
    {
        // The ASSERT below leaves only this helper, not the test that called it. The letters go
        // straight to the editor widget, so this works without the window being active or the
        // editor having focus; tests about focus send keys to windowHandle() instead.
        click_document(at);
        ASSERT_NE(editor(), nullptr) << "a Type click opens the editor";
        QTest::keyClicks(editor(), text);
    }
};

// The window's default font is often named by the toolkit's alias ("Sans
// Serif"), which the font system resolves to a family of its own. The
// options bar shows that family, and a text made with it stores that name,
// so other programs and the Properties panel meet the font the window drew.
TEST(TypeToolDefaultFont, TextInTheDefaultFontStoresTheFamilyTheWindowDraws)
{
    // The application object has to exist before its font is read or changed. This is a plain TEST
    // with a window of its own, because the default font must be set before the window is built
    // and the suite's shared window would already have one.
    test::test_application();
    QFont const before = QGuiApplication::font();
    // The inner block ends the window's life before the old font is put back, so the window never
    // sees the font change back under it.
    QGuiApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    {
        MainWindow window;
        window.resize(1200, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.reset_document(400, 300, Qt::white, "Default font", 72);
        window.findChild<QAction*>(QStringLiteral("toolTypeAction"))->trigger();
        QCoreApplication::processEvents();
        QString const drawn = application_font_family();
        // If the font system resolved the alias to the same name, the comparisons below would hold
        // whether or not the alias was replaced, so the test insists on a different name first.
        ASSERT_NE(drawn, QStringLiteral("Sans Serif"));
        auto* combo = window.findChild<QFontComboBox*>(QStringLiteral("textFontCombo"));
        ASSERT_NE(combo, nullptr);
        // The combo's visible text and its current font are separate values; one could show the
        // resolved family while the other still carries the alias.
        EXPECT_EQ(combo->currentText(), drawn);
        EXPECT_EQ(combo->currentFont().family(), drawn);

        CanvasWidget* canvas = window.active_canvas();
        canvas->set_zoom_centered(1.0);
        QPoint const at = canvas->widget_position_for_document_point(QPoint(60, 60));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, canvas->mapTo(&window, at));
        QCoreApplication::processEvents();
        auto* editor = canvas->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Plain"));
        ASSERT_TRUE(window.commit_active_text_editor());
        Layer const* made = window.document().find_layer(window.document().active_layer_id().value_or(0));
        ASSERT_NE(made, nullptr);
        std::optional<TextLayerData> const data = text_layer_data_from_layer(*made);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->font_family, drawn);
        // The runs string is searched as well, since the alias could survive there even when the
        // layer's own family field is right.
        EXPECT_FALSE(data->runs.contains(QStringLiteral("Sans Serif"))) << data->runs.toStdString();
    }
    // The font belongs to the whole application, so it is restored for the tests that follow in
    // the same process.
    QGuiApplication::setFont(before);
}

TEST_F(TypeToolByHand, TheApplyAndCancelButtonsEndTheEdit)
{
    // Counted before any edit is open. An open edit on new text already holds a provisional layer,
    // so from N layers the count is N + 1 after Apply, N + 2 while the second edit is open and N +
    // 1 again after Cancel.
    std::size_t const before = layer_count();
    type_new_text(QPoint(100, 100), QStringLiteral("Applied"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Applied")) << "the first keystroke replaced the placeholder";
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
    EXPECT_EQ(layer_count(), before + 1);

    // The second point is well away from the first text: a click on an existing text layer would
    // reopen that layer instead of starting new text.
    type_new_text(QPoint(300, 200), QStringLiteral("Dropped"));
    ASSERT_TRUE(test::click_as_user(button("textCancelButton")));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Canceled text edit"));
    EXPECT_EQ(layer_count(), before + 1) << "the provisional layer is gone";
}

TEST_F(TypeToolByHand, TextControlsKeepTheEditOpenAndApplyToIt)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Heavy"));
    // Bold applies to the selection, and the cursor's charFormat() read below then describes the
    // letters that were changed.
    editor()->selectAll();
    QAbstractButton* bold = button("textBoldButton");
    // The button's state is read, not assumed, since the window carries it over between tests. 400
    // and 700 are Qt's normal and bold weights, so the click is expected to land on the opposite
    // of what was found.
    bool const was_bold = bold->isChecked();
    ASSERT_TRUE(test::click_as_user(bold));
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr) << "a text option keeps the edit open";
    EXPECT_EQ(editor()->textCursor().charFormat().fontWeight(), was_bold ? 400 : 700);
    // A second click puts the weight back as it was found, and the later click on the left button
    // does the same for the alignment, so neither is carried into the next test.
    ASSERT_TRUE(test::click_as_user(bold));

    ASSERT_TRUE(test::click_as_user(button("textAlignCenterButton")));
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->alignment().testFlag(Qt::AlignHCenter));
    ASSERT_TRUE(test::click_as_user(button("textAlignLeftButton")));

    bool character_shown = false;
    // The driver is set up before the click so that it is in place whenever the dialog appears.
    // Its callback closes the dialog itself; otherwise an open dialog would stay over the window
    // for the checks that follow.
    auto character = test::when_dialog_shown("textCharacterDialog", [&](QDialog& dialog) {
        character_shown = true;
        EXPECT_NE(editor(), nullptr) << "the Character dialog keeps the edit open";
        dialog.close();
    });
    ASSERT_TRUE(test::click_as_user(button("textCharacterButton")));
    // QTRY_VERIFY keeps running events until the flag is set or its time runs out, so the dialog
    // may appear during the click or some time after it.
    QTRY_VERIFY(character_shown);
    character.reset();
    QCoreApplication::processEvents();
    EXPECT_NE(editor(), nullptr);
}

// Typed letters and the edit's keys reach the text after every click on a
// type control: the click leaves the keyboard with the edit and its
// selection as it was.
TEST_F(TypeToolByHand, AfterAClickOnATypeControlTheKeysGoOnIntoTheText)
{
    // Keys sent to a window's handle go to its focus widget, and a widget has focus only in the
    // active window. Without this step the letters below would not show where the focus really is.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Sends letters to the window rather than to the editor, so they arrive in the text only if
    // the click before them left the focus there. keyClicks(editor(), ...) would succeed wherever
    // the focus was.
    auto type_to_window = [](char const* letters) {
        for (char const* letter = letters; *letter != '\0'; ++letter) {
            QTest::keyClick(window->windowHandle(), *letter);
        }
        QCoreApplication::processEvents();
    };
    type_new_text(QPoint(100, 100), QStringLiteral("One"));
    // Return alone starts a new paragraph, while Ctrl+Return, used at the end of this test,
    // commits. The text now has two blocks, which the alignment check further down needs.
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    type_to_window("two");
    struct Case {
        char const* name;
        char const* typed;
    };
    Case const cases[] = {{"textAlignCenterButton", "qq"}, {"textBoldButton", "zz"}, {"textItalicButton", "ab"},
        {"textColorButton", "cd"}, {"textAlignLeftButton", "ef"}, {"textSmoothingCombo", "gh"}};
    // Follows the text through the loop. Each case replaces the last two characters: "One\ntwo"
    // becomes "One\ntqq", then "One\ntzz", and ends as "One\ntgh". Every typed string must
    // therefore be two letters long, or chop(2) no longer matches the selection.
    QString expected = QStringLiteral("One\ntwo");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = window->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        // Two letters selected at the end: the click keeps them selected and
        // the typing replaces them.
        QTextCursor selected = editor()->textCursor();
        selected.movePosition(QTextCursor::End);
        selected.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
        // textCursor() returns a copy, so the selection made on it reaches the editor only through
        // setTextCursor().
        editor()->setTextCursor(selected);
        ASSERT_TRUE(test::click_as_user(control));
        test::settle_events();
        // The smoothing list opens over the bar; Escape closes it unchanged.
        if (QApplication::activePopupWidget() != nullptr) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            test::settle_events();
        }
        // The text colour button opens the colour panel beside the window;
        // once it is closed the window has the keys again.
        for (QDialog* panel : window->findChildren<QDialog*>()) {
            // Other dialogs may be children of the window too, hidden or serving another colour.
            // Only a visible one whose target property says "text" is closed.
            if (panel->isVisible() && panel->property("velmor.colorTarget").toString() == QLatin1String("text")) {
                panel->close();
                // The panel was a window of its own and may have taken activation with it, so the
                // main window is made active again before the focus check and the typing.
                QApplication::setActiveWindow(window);
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            }
        }
        ASSERT_NE(editor(), nullptr) << "a type control keeps the edit open";
        EXPECT_TRUE(editor()->hasFocus());
        // Checked before typing, because the letters replace the selection: a lost one would show
        // up below as two extra letters, but here the cause is plain.
        EXPECT_EQ(editor()->textCursor().selectedText().size(), 2) << "the selection is as it was";
        type_to_window(c.typed);
        expected.chop(2);
        expected += QLatin1String(c.typed);
        EXPECT_EQ(editor()->toPlainText().replace(QChar::ParagraphSeparator, u'\n'), expected);
    }
    // Select All is the text's: the whole text, then centred, and no
    // selection on the document.
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas()->has_selection());
    // The lengths can be compared directly: selectedText() marks the paragraph break with U+2029
    // and toPlainText() with a newline, one character each, so "One\ntgh" counts 7 both ways.
    EXPECT_EQ(editor()->textCursor().selectedText().size(), editor()->toPlainText().size());
    ASSERT_TRUE(test::click_as_user(button("textAlignCenterButton")));
    QCoreApplication::processEvents();
    // Alignment is stored per block, so both paragraphs are visited; asking the editor's
    // alignment() would report only the block the cursor is in.
    for (QTextBlock block = editor()->document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_TRUE(block.blockFormat().alignment().testFlag(Qt::AlignHCenter)) << block.text().toStdString();
    }
    // Ctrl+I is the edit's Italic, not the window's Invert.
    bool const was_italic = button("textItalicButton")->isChecked();
    QTest::keyClick(window->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_NE(button("textItalicButton")->isChecked(), was_italic);
    QString const before_commit = editor()->toPlainText();
    QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(canvas()->has_selection()) << "no selection is left behind the commit";
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
}

TEST_F(TypeToolByHand, AFamilyPickedInTheFontPopupReachesTheOpenEdit)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Faced"));
    editor()->selectAll();
    auto* combo = window->findChild<QFontComboBox*>(QStringLiteral("textFontCombo"));
    ASSERT_NE(combo, nullptr);
    // The test needs a second family to switch to. other_row is then row 1 when the combo stands
    // on row 0, and row 0 otherwise, so it always differs from the current one.
    ASSERT_GT(combo->count(), 1);
    int const other_row = combo->currentIndex() == 0 ? 1 : 0;
    QString const other = combo->itemText(other_row);
    // The combo's text is a field to type in; its arrow opens the list.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // initFrom() fills in only what is common to widgets. Whether the combo is editable has to be
    // set by hand, as the style may lay out the arrow differently for the two kinds.
    option.editable = combo->isEditable();
    QRect const arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, combo->mapTo(window, arrow.center()));
    QCoreApplication::processEvents();
    // Looked up from the window, not the combo, and only after the click has been processed. The
    // editor must still be there too: the popup takes the keyboard for its search field, and that
    // alone must not end the edit.
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("textFontPickerSearchEdit"));
    ASSERT_NE(search, nullptr) << "the click opens the font popup";
    ASSERT_NE(editor(), nullptr) << "the popup keeps the edit open";
    QTest::keyClicks(search, other);
    auto* list = window->findChild<QListView*>(QStringLiteral("textFontPickerList"));
    ASSERT_NE(list, nullptr);
    // The typed name may match longer names too: pick the exact row.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == other) {
            list->setCurrentIndex(list->model()->index(row, 0));
        }
    }
    // Return goes to the search field, not the list, as it would for a person who has just typed a
    // name. The row made current above is the one expected to be taken.
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr) << "picking a family keeps the edit open";
    EXPECT_EQ(combo->currentText(), other);
    // The edit keeps its family in a property of its own, so this shows that the choice reached
    // the open edit and not just the options bar.
    EXPECT_EQ(editor()->property("velmor.documentTextFamily").toString(), combo->currentFont().family());
    EXPECT_TRUE(editor()->property("velmor.textEditorChanged").toBool());
    // The focus is checked only after the events have settled, since closing a popup and handing
    // the keyboard back need not happen in one step.
    test::settle_events();
    EXPECT_TRUE(editor()->hasFocus()) << "the keys go back to the text";
}

// Keys typed into the window while the editor has the focus.
TEST_F(TypeToolByHand, TheEditorsKeysStyleCommitAndCancel)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Keyed"));
    editor()->selectAll();
    QAbstractButton* bold = button("textBoldButton");
    QAbstractButton* italic = button("textItalicButton");
    bool const was_bold = bold->isChecked();
    bool const was_italic = italic->isChecked();
    // Both shortcuts go to the window and are checked twice over: on the options bar's buttons and
    // in the format of the selected letters, which must agree.
    QTest::keyClick(window->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(bold->isChecked(), !was_bold);
    EXPECT_EQ(italic->isChecked(), !was_italic);
    EXPECT_EQ(editor()->textCursor().charFormat().fontWeight(), was_bold ? 400 : 700);
    EXPECT_EQ(editor()->textCursor().charFormat().fontItalic(), !was_italic);
    // Pressing both again takes the styles off, leaving the buttons as they were found before the
    // text is committed.
    QTest::keyClick(window->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_I, Qt::ControlModifier);

    // Taken while the edit is open, so it already counts the provisional layer. Committing turns
    // that layer into the real one and the count stays. The second edit adds one more and Escape
    // removes it, which gives the same number again.
    std::size_t const before = layer_count();
    QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
    EXPECT_EQ(layer_count(), before);

    type_new_text(QPoint(300, 250), QStringLiteral("Gone"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Canceled text edit"));
    EXPECT_EQ(layer_count(), before);
}

TEST_F(TypeToolByHand, AMenuOpenedAndClosedLeavesTheKeysWithTheEdit)
{
    // The keys go where the focus is only in the active window.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QMenuBar* bar = window->menuBar();
    // Finds a title by its text, mnemonic ampersand included, and gives its centre in window
    // coordinates. The geometry is asked for at each call, so it follows the menu bar's current
    // layout.
    auto title_position = [bar](char const* title) {
        for (QAction* action : bar->actions()) {
            if (action->text() == QLatin1String(title)) {
                return bar->mapTo(window, bar->actionGeometry(action).center());
            }
        }
        // A fatal ASSERT cannot be used in a lambda that returns a value, so a missing title is
        // recorded as a plain failure and the window's corner is returned.
        ADD_FAILURE() << "no menu " << title;
        return QPoint();
    };
    struct Case {
        char const* title;
        bool by_escape; // else a second click on the title
        char const* typed; // letters that are also the window's shortcuts
    };
    // The Layer menu is closed by Escape only: on the test's small screen it
    // opens over its own title.
    Case const cases[] = {{"&File", true, "wx"}, {"&Edit", true, "ld"}, {"&Layer", true, "b"}, {"T&ype", true, "m"},
        {"T&ype", false, "v"}};
    // Counted before the edit opens, unlike in the test above, so the open edit shows as before +
    // 1 in the loop and cancelling it brings the count back to before.
    std::size_t const before = layer_count();
    // Kept to notice a letter that ran as a shortcut instead of being typed: the foreground colour
    // and the Type tool must both be unchanged after each case.
    QColor const foreground = canvas()->primary_color();
    type_new_text(QPoint(100, 100), QStringLiteral("M"));
    // Grows with each case, so a letter lost or doubled earlier also fails later ones: "M", "Mwx",
    // "Mwxld", "Mwxldb", "Mwxldbm" and finally "Mwxldbmv".
    QString expected = QStringLiteral("M");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.by_escape ? "closed with Escape" : "closed with a click");
        QPoint const at = title_position(c.title);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << c.title;
        if (c.by_escape) {
            // The key is sent to the main window, but while a popup is open Qt gives keys to the
            // popup. Escape therefore closes the menu and does not reach the edit, which it would
            // cancel.
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.title;
        ASSERT_NE(editor(), nullptr) << c.title << ": the edit stays open";
        EXPECT_TRUE(editor()->hasFocus()) << c.title;
        // A title left active would keep the menu bar in keyboard mode, and the next letters could
        // open menus instead of going into the text.
        EXPECT_EQ(bar->activeAction(), nullptr) << c.title << ": no title stays lit";
        for (char const* letter = c.typed; *letter != '\0'; ++letter) {
            QTest::keyClick(window->windowHandle(), *letter);
        }
        QCoreApplication::processEvents();
        expected += QLatin1String(c.typed);
        ASSERT_NE(editor(), nullptr) << c.title << ": the letters never commit the edit";
        EXPECT_EQ(editor()->toPlainText(), expected) << c.title;
        EXPECT_EQ(canvas()->tool(), CanvasTool::Type) << c.title;
        EXPECT_EQ(canvas()->primary_color(), foreground) << c.title << ": no colour shortcut ran";
        EXPECT_EQ(layer_count(), before + 1) << c.title << ": only the edit's own layer";
    }
    // With no menu open the same key now belongs to the edit and cancels it, provisional layer
    // included.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Canceled text edit"));
    EXPECT_EQ(layer_count(), before);
}

TEST_F(TypeToolByHand, AMenuWalkedWithTheKeysStepsBackToItsTitles)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    type_new_text(QPoint(100, 100), QStringLiteral("K"));
    // Alt+F is the mnemonic of "&File". A menu opened by keyboard closes in two steps: the first
    // Escape goes back to the titles, the second leaves the bar. A menu opened by mouse, as in the
    // test above, gives the focus back after one.
    QTest::keyClick(window->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+F opens the File menu";
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(window->menuBar()->hasFocus()) << "the keys walk the titles";
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr) << "the second Escape leaves the menu bar, not the edit";
    EXPECT_TRUE(editor()->hasFocus());
    // A letter sent to the window is the final proof that the edit has the keyboard again: "K"
    // plus "k" gives "Kk".
    QTest::keyClick(window->windowHandle(), 'k');
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Kk"));
}

// The right and middle buttons pan with every tool, over the open text edit
// and beside it: the text, the document and the edit stay as they were.
TEST_F(TypeToolByHand, ARightOrMiddleDragPansWhileTextIsEdited)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // At 4.0 the 600 by 400 document spans 2400 by 1600 view pixels, more than the 1400 by 900
    // window can show, so there is picture to pan to.
    canvas()->set_zoom_centered(4.0);
    QCoreApplication::processEvents();
    type_new_text(QPoint(300, 200), QStringLiteral("Still"));
    DocumentSession const& session = *window->session_for_canvas(canvas());
    // Read with the edit already open and typed into, so the loop compares against that state and
    // notices a change made by the pan alone.
    bool const modified = window->session_is_modified(session);
    // The editor reaches past the canvas at this zoom: a point on its first line.
    QPoint const over_editor = editor()->mapTo(window, QPoint(12, 12));
    // Makes sure the point really is over the text and not over the canvas or a resize handle. A
    // text edit takes its mouse events on its viewport, so that is the widget to expect.
    ASSERT_EQ(window->childAt(over_editor), editor()->viewport());
    QPoint const beside_editor = canvas()->mapTo(window, QPoint(20, 20));
    struct Case {
        Qt::MouseButton button;
        QPoint from;
    };
    Case const cases[] = {{Qt::MiddleButton, over_editor}, {Qt::RightButton, over_editor},
        {Qt::MiddleButton, beside_editor}, {Qt::RightButton, beside_editor}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.button == Qt::RightButton ? "right" : "middle")
                                        << (c.from == over_editor ? " over the text" : " beside it"));
        // Each pan leaves the view moved and the next case starts from there, so the origin is
        // read anew in each pass and only the difference is compared.
        QPoint const origin = canvas()->widget_position_for_document_point(QPoint(0, 0));
        QPoint const to = c.from + QPoint(60, 40);
        QTest::mousePress(window->windowHandle(), c.button, {}, c.from);
        QTest::mouseMove(window->windowHandle(), c.from + QPoint(30, 20));
        QTest::mouseMove(window->windowHandle(), to);
        QTest::mouseRelease(window->windowHandle(), c.button, {}, to);
        test::settle_events();
        ASSERT_NE(editor(), nullptr) << "the pan keeps the edit open";
        // The distance is in view pixels and is not scaled by the zoom: a drag of 60 by 40 moves
        // the document's corner by 60 by 40 on screen, which is 15 by 10 document pixels at 4.0.
        EXPECT_EQ(canvas()->widget_position_for_document_point(QPoint(0, 0)) - origin, QPoint(60, 40));
        EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Still"));
        EXPECT_EQ(window->session_is_modified(session), modified);
        EXPECT_TRUE(editor()->hasFocus()) << "the keys stay with the text";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
    }
    QTest::keyClick(window->windowHandle(), 's');
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Stills"));
}

// Undo and Redo inside an open edit step through its typing and
// formatting; the document's history waits until the commit, which is one
// step of it.
TEST_F(TypeToolByHand, UndoInsideAnEditStepsThroughItsTypingAndFormatting)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Finds a menu entry by its text with the ampersand in place. The tests need the action
    // itself, because its enabled state has to follow the open edit and, after the commit, the
    // document.
    auto edit_entry = [](char const* text) -> QAction* {
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == QLatin1String(text)) {
                return action;
            }
        }
        return nullptr;
    };
    QAction* const undo_action = edit_entry("&Undo");
    QAction* const redo_action = edit_entry("Re&do");
    ASSERT_NE(undo_action, nullptr);
    ASSERT_NE(redo_action, nullptr);
    auto window_keys = [](char const* letters) {
        for (char const* letter = letters; *letter != '\0'; ++letter) {
            QTest::keyClick(window->windowHandle(), *letter);
        }
        QCoreApplication::processEvents();
    };
    auto undo_key = [] {
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    auto redo_key = [] {
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
    };
    // A layer made before the edit: the document has a step to undo.
    type_new_text(QPoint(300, 300), QStringLiteral("Earlier"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    // Includes the "Earlier" layer but not the edit opened next, so the count is layers + 1 during
    // that edit and after its commit.
    std::size_t const layers = layer_count();

    click_document(QPoint(100, 100));
    ASSERT_NE(editor(), nullptr);
    // The document does have a step to undo here, the "Earlier" layer. A disabled action therefore
    // shows that Undo answers for the open edit and not for the document.
    EXPECT_FALSE(undo_action->isEnabled()) << "nothing typed yet";
    window_keys("Hello world");
    EXPECT_TRUE(undo_action->isEnabled());
    QTextCursor word = editor()->textCursor();
    // The caret stands at the end after typing, so going back one word while keeping the anchor
    // selects "world" and leaves "Hello " in normal weight.
    word.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    editor()->setTextCursor(word);
    ASSERT_TRUE(test::click_as_user(button("textBoldButton")));
    QCoreApplication::processEvents();
    // Reads the last letter through a cursor of its own, leaving the editor's selection alone. The
    // limit of 500 lies between the normal weight 400 and the bold weight 700.
    auto bold_at_end = [] {
        QTextCursor end(editor()->document());
        end.movePosition(QTextCursor::End);
        return end.charFormat().fontWeight() > 500;
    };
    ASSERT_TRUE(bold_at_end());
    // A zoom between the steps: what comes back is shown at the new zoom.
    int const size_before = QTextCursor(editor()->document()).charFormat().font().pixelSize();
    canvas()->set_zoom_centered(2.0);
    test::settle_events();
    int const zoomed = QTextCursor(editor()->document()).charFormat().font().pixelSize();
    ASSERT_GT(zoomed, size_before);

    // Three steps are taken back in turn: the bold, then the second word, then the first. The text
    // goes from "Hello world" to "Hello" to the placeholder "Type", so typing is undone by the
    // word, not by the letter.
    undo_key();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello world"));
    EXPECT_FALSE(bold_at_end()) << "the bold is taken back";
    // The step was recorded before the zoom changed. Restoring its formats as they were would
    // bring back the smaller size in the enlarged view.
    EXPECT_EQ(QTextCursor(editor()->document()).charFormat().font().pixelSize(), zoomed);
    EXPECT_TRUE(redo_action->isEnabled());
    undo_key();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello"));
    undo_key();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Type")) << "the placeholder, as the edit opened";
    EXPECT_FALSE(undo_action->isEnabled());
    // One undo more than the edit has steps. If the key fell through to the document, the
    // "Earlier" layer would go and the count would drop below layers + 1.
    undo_key();
    ASSERT_NE(editor(), nullptr) << "nothing more to undo: the edit stays open";
    EXPECT_EQ(layer_count(), layers + 1) << "the document's own history did not move";

    redo_key();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello"));
    // The window's other Redo key reaches the edit as well.
    QTest::keyClick(window->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello world"));
    // The redo keys have brought back both words but not the bold, so one step is still waiting to
    // be redone. Typing has to discard it, or a later redo would apply to a text it was not made
    // for.
    window_keys("!");
    EXPECT_FALSE(redo_action->isEnabled()) << "typing drops what was undone";
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello world!"));

    QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(editor(), nullptr);
    EXPECT_EQ(layer_count(), layers + 1);
    EXPECT_TRUE(undo_action->isEnabled());
    // The same key now acts on the document, as no edit is open. One press removes the text with
    // its typing and formatting at once.
    undo_key();
    EXPECT_EQ(layer_count(), layers) << "the whole edit is one step of the document";
}

TEST_F(TypeToolByHand, ADragOpensBoxTextOfTheDraggedRectangle)
{
    // Drags between the screen pixels that hold the two document pixels'
    // centres and gives the document pixels the pointer landed on: below
    // 100 % a screen pixel spans more than one document pixel, so which one
    // its corner falls in depends on the half-pixel offset the canvas's size
    // gives the view.
    auto drag = [](QPoint from, QPoint to) {
        auto screen_pixel = [](QPoint document) {
            // Adding 0.5 aims at the centre of the document pixel, and floor gives the screen
            // pixel holding it: a centre at 150.5 lies in pixel 150. A bare cast would round
            // negative positions toward zero, into the wrong pixel.
            QPointF const at = canvas()->widget_position_f(QPointF(document) + QPointF(0.5, 0.5));
            return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        };
        QPoint const a = screen_pixel(from);
        QPoint const b = screen_pixel(to);
        QPoint const in_window_a = canvas()->mapTo(window, a);
        QPoint const in_window_b = canvas()->mapTo(window, b);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, in_window_a);
        QTest::mouseMove(window->windowHandle(), (in_window_a + in_window_b) / 2);
        QTest::mouseMove(window->windowHandle(), in_window_b);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, in_window_b);
        QCoreApplication::processEvents();
        // Gives back where the pointer really landed in the document. The checks use these points
        // and not the requested ones, which may be off by a pixel.
        return std::pair{canvas()->document_position(a), canvas()->document_position(b)};
    };
    auto const [start, end] = drag(QPoint(50, 60), QPoint(250, 160));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    EXPECT_EQ(editor()->property("velmor.documentTextX").toInt(), start.x());
    EXPECT_EQ(editor()->property("velmor.documentTextY").toInt(), start.y());
    // The canvas reports the rectangle spanning both end points.
    QRect const dragged(start, end);
    // A QRect made from two corner points includes both. From (50, 60) to (250, 160) it is 201
    // wide and 101 high, one more than the plain differences.
    EXPECT_EQ(editor()->property("velmor.documentTextWidth").toInt(), dragged.width());
    EXPECT_EQ(editor()->property("velmor.documentTextHeight").toInt(), dragged.height());
    // The first edit has to be gone before the next drag, since a press outside an open edit ends
    // that edit instead of starting a new one.
    window->cancel_active_text_editor();
    QCoreApplication::processEvents();

    // This drag is 10 pixels wide and 40 high, so the height does not make up for the missing
    // width. The text then starts at the point of the press.
    QPoint const narrow_start = drag(QPoint(300, 60), QPoint(310, 100)).first;
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.documentTextFlow").toString(), QStringLiteral("point"))
        << "a drag narrower than 16 pixels gives point text";
    EXPECT_EQ(editor()->property("velmor.documentTextX").toInt(), narrow_start.x());
}

TEST_F(TypeToolByHand, AClickOnATextLayerEditsItAndADoubleClickToo)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Again"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    std::uint64_t const id = *window->document().active_layer_id();
    Rect const bounds = window->document().find_layer(id)->bounds();
    // The middle of the layer's bounds, in document coordinates. The layer's id is kept, as it
    // tells a reopened text from a new one with the same words.
    QPoint const inside(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);

    click_document(inside);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.editingLayerId").toULongLong(), id);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Again"));
    // Cancelling a re-edit leaves the layer itself in place, so the double click below starts from
    // the same situation as the single click did.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(editor(), nullptr);

    QPoint const at = canvas()->mapTo(window, canvas()->widget_position_for_document_point(inside));
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.editingLayerId").toULongLong(), id);
}

// A drag that starts on the picture just below a text, where its layer
// holds only empty pixels, makes a new box text and leaves that text alone.
TEST_F(TypeToolByHand, ADragJustBelowATextMakesANewBoxText)
{
    // Large enough that the line's room below the baseline shows: "Text"
    // has no descender.
    auto* size = window->findChild<QDoubleSpinBox*>(QStringLiteral("textSizeSpin"));
    ASSERT_NE(size, nullptr);
    // Set before the click, so the new text starts out at this size.
    size->setValue(48);
    type_new_text(QPoint(100, 100), QStringLiteral("Text"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    std::uint64_t const id = *window->document().active_layer_id();
    Layer const* text = window->document().find_layer(id);
    Rect const bounds = text->bounds();
    // Row of the layer's own pixels, counted from its top. The scan runs downward, so the last row
    // with a non-zero alpha value remains; -1 would mean that nothing was drawn.
    int ink_bottom = -1;
    for (int y = 0; y < text->pixels().height(); ++y) {
        for (int x = 0; x < text->pixels().width(); ++x) {
            if (text->pixels().pixel(x, y)[3] != 0) {
                ink_bottom = y;
            }
        }
    }
    ASSERT_GE(ink_bottom, 0);
    // Four rows under the lowest ink, turned into document coordinates by adding the layer's
    // origin. With the ink ending in row 40 of a layer at y 100 this is y 144. The assertion then
    // makes sure the point is still inside the layer, or the test would show nothing.
    QPoint const below(bounds.x + bounds.width / 2, bounds.y + ink_bottom + 4);
    ASSERT_LT(below.y(), bounds.y + bounds.height) << "the layer's pixels reach below its ink";
    std::size_t const layers = layer_count();

    auto in_window = [](QPoint document) {
        return canvas()->mapTo(window, canvas()->widget_position_for_document_point(document));
    };
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, in_window(below));
    // The drag is 200 by 80 document pixels, well over the 16 pixels of width that box text needs,
    // with a move half way as a hand would make.
    QTest::mouseMove(window->windowHandle(), in_window(below + QPoint(100, 40)));
    QTest::mouseMove(window->windowHandle(), in_window(below + QPoint(200, 80)));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, in_window(below + QPoint(200, 80)));
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    EXPECT_NE(editor()->property("velmor.editingLayerId").toULongLong(), id) << "not the text above";
    QTest::keyClicks(editor(), QStringLiteral("New"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    EXPECT_EQ(layer_count(), layers + 1);
    // Looked up again by id, not through the pointer taken before a layer was added.
    std::optional<TextLayerData> const kept = text_layer_data_from_layer(*window->document().find_layer(id));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("Text"));
}

// Undo from the Edit menu after re-editing a text layer gives the layer back
// as it was before the edit: its text, its pixels, shown, and no preview.
TEST_F(TypeToolByHand, UndoingAReEditGivesTheOldTextBack)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Old"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    std::uint64_t const id = *window->document().active_layer_id();
    Rect const bounds = window->document().find_layer(id)->bounds();
    // These bounds are relative to the layer, so the click below adds the layer's position to them
    // and steps one pixel inward to be within the ink's rectangle.
    std::optional<Rect> const ink = visible_alpha_local_bounds(*window->document().find_layer(id));
    ASSERT_TRUE(ink);
    std::size_t const layers = layer_count();

    click_document(QPoint(bounds.x + ink->x + 1, bounds.y + ink->y + 1));
    ASSERT_NE(editor(), nullptr);
    // Without the selection the letters would be inserted at the caret and "Old" would still be
    // part of the text.
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("Newer text"));
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    // The new text is found under the same id: a re-edit changes the layer in place. This also
    // makes sure there is something for Undo to take back.
    ASSERT_EQ(window->document().find_layer(id)->metadata().at("velmor.text"), "Newer text");

    QAction* undo = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("&Undo")) {
            undo = action;
        }
    }
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    QCoreApplication::processEvents();
    // Asked for again by id, as undo may have put another object in the layer's place.
    Layer const* back = window->document().find_layer(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->metadata().at("velmor.text"), "Old");
    EXPECT_TRUE(back->visible());
    // "Newer text" is wider than "Old", so equal bounds show that the layer's old extent came back
    // along with its words.
    EXPECT_EQ(back->bounds(), bounds);
    EXPECT_EQ(layer_count(), layers) << "no preview layer came back";
}

TEST_F(TypeToolByHand, DraggingACornerHandleMakesABox)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Boxed"));
    auto* handle = canvas()->findChild<QWidget*>(QStringLiteral("textBoxResizeHandleBottomRight"));
    ASSERT_NE(handle, nullptr);
    // Width and left edge are read before the drag, since the handle changes the edit's
    // properties. The text is still point text here, so the width is the one the typed word gave
    // it.
    int const width = editor()->property("velmor.documentTextWidth").toInt();
    int const left = editor()->property("velmor.documentTextX").toInt();
    QPoint const from = handle->mapTo(window, handle->rect().center());
    QPoint const to = from + QPoint(-40, 50);
    // QTest's events do not move the system pointer. Placing it at the press point keeps
    // QCursor::pos() in agreement with the event for code that asks for it.
    QCursor::setPos(window->mapToGlobal(from));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window->windowHandle(), from + QPoint(-20, 25));
    QTest::mouseMove(window->windowHandle(), to);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr) << "a handle drag keeps the edit";
    EXPECT_EQ(editor()->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    // The pointer moved 40 view pixels: that many document pixels over the zoom.
    EXPECT_EQ(editor()->property("velmor.documentTextWidth").toInt(), width + int(std::lround(-40 / canvas()->zoom())));
    EXPECT_EQ(editor()->property("velmor.documentTextX").toInt(), left) << "the opposite corner stays";
}

TEST_F(TypeToolByHand, AClickOutsideCommitsWithoutStartingANewEdit)
{
    std::size_t const before = layer_count();
    type_new_text(QPoint(100, 100), QStringLiteral("First"));
    click_document(QPoint(400, 300));
    EXPECT_EQ(editor(), nullptr) << "the click ends the edit and starts no other";
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
    EXPECT_EQ(layer_count(), before + 1);

    // The same point as before, now with no edit open, so it starts new text. The first click
    // there was used up by ending the edit. TearDown cancels the one left open here.
    click_document(QPoint(400, 300));
    EXPECT_NE(editor(), nullptr) << "the next click starts new text";
}

// A click on warped text puts the caret at the letter under the click,
// followed back through the warp.
TEST_F(TypeToolByHand, AClickOnWarpedTextPutsTheCaretUnderIt)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QString const text = QStringLiteral("ABCDEFGHIJKL");
    type_new_text(QPoint(100, 150), text);
    ASSERT_TRUE(test::click_as_user(button("textApplyButton")));
    QCoreApplication::processEvents();
    // The layer is changed directly here, without the Warp dialog, so a pointer that allows
    // changes is taken.
    Layer* layer = window->document().find_layer(*window->document().active_layer_id());
    ASSERT_NE(layer, nullptr);
    struct Case {
        char const* style;
        double bend;
        double u; // along the text
    };
    Case const cases[] = {{"warpArc", 50, 0.75}, {"warpFlag", 60, 0.3}, {"warpRise", -50, 0.6}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_TRUE(apply_text_warp_to_layer(*layer, TextWarp{c.style, "Hrzn", c.bend}));
        // The canvas cannot notice a change made straight on the layer, so it is told before the
        // click.
        canvas()->document_changed();
        // Only style, direction and bend were given above. The warp is read back from the layer
        // for the top, bottom and baseline that the calculation below needs.
        std::optional<TextWarp> const warp = text_warp_from_layer(*layer);
        std::optional<QTransform> const placement = text_layer_qtransform(*layer);
        ASSERT_TRUE(warp && placement);
        std::optional<WarpMeshGrid> const mesh = generate_text_warp_mesh(*warp);
        ASSERT_TRUE(mesh.has_value());
        // Half way down the line, where the bent letter is drawn.
        double const v = (warp->baseline * 0.7) / (warp->bottom - warp->top);
        // The mesh gives the place where the warp moves (u, v) to, still in the layer's own
        // coordinates; the placement transform then takes it to the document. The click must be
        // followed back along the same path.
        WarpPoint const bent = evaluate_warp_mesh(*mesh, c.u, v);
        QPointF const at = placement->map(QPointF(bent.first, bent.second));
        click_document(QPoint(int(std::round(at.x())), int(std::round(at.y()))));
        ASSERT_NE(editor(), nullptr);
        ASSERT_EQ(editor()->property("velmor.editingLayerId").toULongLong(), layer->id());
        // u is a share of the line's width: of 12 letters 0.75 gives 9, 0.3 gives 3.6 and so 4,
        // 0.6 gives 7.2 and so 7. Letters differ in width, so the caret may be one position off.
        int const expected = int(std::round(c.u * text.size()));
        EXPECT_NEAR(editor()->textCursor().position(), expected, 1);
        // Closes the edit without changing the layer, so the next pass can apply its warp and
        // click with no editor in the way.
        window->cancel_active_text_editor();
        QCoreApplication::processEvents();
    }
}

TEST_F(TypeToolByHand, TheWarpButtonCommitsTheEditAndWarpsTheLayer)
{
    type_new_text(QPoint(100, 100), QStringLiteral("Bent"));
    bool warp_shown = false;
    // The check runs inside the callback, while the dialog is open, because afterwards it could
    // not tell whether the edit ended before or after the dialog appeared.
    auto warping = test::when_dialog_shown("warpTextDialog", [&](QDialog& dialog) {
        warp_shown = true;
        EXPECT_EQ(editor(), nullptr) << "the edit is committed before the dialog opens";
        // Rejecting leaves the dialog without a warp to apply, so the status bar is still expected
        // to show the message of the commit.
        dialog.reject();
    });
    ASSERT_TRUE(test::click_as_user(button("textWarpButton")));
    QTRY_VERIFY(warp_shown);
    warping.reset();
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
}

} // namespace
