// Keys typed into what is open in front of the window (a menu, a drop-down
// list, a dialog) as a person types them: each goes to that front window's
// own handle, and no command of the window behind runs.
#include "ui/main_window/main_window.h"

#include "tests/support/language_for_test.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/hotkeys/hotkey_registry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window serves the whole suite, and SetUp brings it back to a known document, tool and stroke
// before each test. The helpers send input to a QWindow rather than to a widget, so Qt itself
// picks the receiver and tries shortcuts as it does for real typing. Sent straight to a widget, a
// key could miss the very routing these tests are about.
class KeysInFrontByHand : public test::WindowSuite<KeysInFrontByHand> {
protected:
    static void SetUpTestSuite()
    {
        // This must run first, because the lines after it already use the window.
        test::WindowSuite<KeysInFrontByHand>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        // Shortcuts and keyboard focus depend on the active window, so the suite waits for
        // activation before a test types anything.
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        // A layer with a stroke on it and that stroke in History: a Clear or
        // an Undo behind a list would show in both.
        window->reset_document(600, 400, Qt::white, "Keys in front", 72);
        // The tool, zoom, colour and brush size may be left over from an earlier test, so they are
        // set again here. They have to come before the drag: it paints with them, and in_window()
        // maps its points through the current zoom.
        window->activate_tool(CanvasTool::Brush);
        window->activateWindow();
        canvas()->set_zoom_centered(1.0);
        canvas()->setFocus(Qt::MouseFocusReason);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(30);
        drag(QPoint(150, 150), QPoint(450, 250));
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    // Goes from document to canvas widget to window coordinates, because the mouse events are sent
    // to the window's handle. The result holds only for the zoom and scroll of the moment.
    static QPoint in_window(QPoint document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position(document_point));
    }
    static void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(from));
        // A stop halfway gives the stroke a real move between its ends: from (150, 150) to (450,
        // 250) it passes (300, 200).
        QTest::mouseMove(handle(), in_window((from + to) / 2));
        QTest::mouseMove(handle(), in_window(to));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(to));
        QCoreApplication::processEvents();
    }
    // Needs an active layer that has pixels, since neither lookup is checked. It returns a copy,
    // so a snapshot taken earlier is not altered by later edits to the layer.
    static std::vector<std::uint8_t> active_pixels()
    {
        Document const& document = window->document();
        std::span<std::uint8_t const> const bytes = document.find_layer(*document.active_layer_id())->pixels().data();
        return {bytes.begin(), bytes.end()};
    }
    // What a key behind the front window would have changed.
    struct Behind {
        std::vector<std::uint8_t> pixels;
        int history_rows = 0;
        CanvasTool tool = CanvasTool::Brush;
        bool quick_mask = false;
        // The defaulted comparison takes in every field, so a field added here is compared without
        // further work, provided behind() fills it.
        bool operator==(Behind const&) const = default;
    };
    static Behind behind()
    {
        return {active_pixels(), window->history_list()->count(), window->current_tool(), canvas()->quick_mask_active()};
    }
    // Backspace and Delete (Clear), Ctrl+Z (Undo), Q (the quick mask) and the
    // tool letters of "Letter".
    static void type_the_keys_behind_commands(QWindow* front)
    {
        QTest::keyClick(front, Qt::Key_Backspace);
        QTest::keyClick(front, Qt::Key_Delete);
        QTest::keyClick(front, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(front, Qt::Key_Q);
        // SetUp leaves the Brush chosen, and its key B is not among these letters. A letter that
        // got through to a tool would therefore move away from the Brush instead of choosing it
        // again.
        for (char const letter : {'L', 'e', 't', 't', 'e', 'r'}) {
            QTest::keyClick(front, letter);
        }
        // Lets anything the keys have queued run before the caller compares.
        QCoreApplication::processEvents();
    }
};

TEST_F(KeysInFrontByHand, AnOpenListInADialogTakesItsKeysAndTheDialogStillAnswersEscape)
{
    // Object names: the action to trigger, the dialog it opens and a list inside that dialog. A
    // new row works only if its action is enabled for the plain painted document that SetUp makes.
    struct Case {
        char const* action;
        char const* dialog;
        char const* combo;
    };
    Case const cases[] = {
        {"filePrintAction", "velmorPrintDialog", "printUnitsCombo"},
        {"filePreferencesAction", "velmorPreferencesDialog", "preferencesGuiScaleCombo"},
        {"imageSizeAction", "velmorImageSizeDialog", "imageSizeWidthUnitCombo"},
        {"imageCanvasSizeAction", "velmorCanvasSizeDialog", "canvasSizeWidthUnitCombo"},
        {"fileNewAction", "velmorNewDocumentDialog", "newDocumentUnitCombo"},
        {"viewNewGuideAction", "newGuideDialog", "newGuideOrientationCombo"},
        {"fileSaveAsAction", "saveAsFileDialog", "fileTypeCombo"},
        {"layerBlendingOptionsAction", "velmorLayerStyleDialog", "layerStyleBlendModeCombo"},
        {"filterGalleryAction", "filterGalleryDialog", "filterGalleryCategoryCombo"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Taken anew for each case, so a change that one dialog lets through does not also fail
        // the cases after it.
        Behind const before = behind();
        auto* action = window->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        // Both flags start false, so a dialog that never shows, or one without its list, fails the
        // expectations below instead of passing unseen.
        bool listed = false;
        bool closed_by_escape = false;
        // The driver has to be in place before the action is triggered, because a modal dialog can
        // hold trigger() until it closes. It is kept in a named variable so that it lives through
        // that call.
        auto const driver = test::when_dialog_shown(QLatin1String(c.dialog), [&](QDialog& dialog) {
            QCoreApplication::processEvents();
            auto* combo = test::named_child<QComboBox>(dialog, c.combo);
            if (combo == nullptr || !combo->isVisible()) {
                ADD_FAILURE() << "no shown list " << c.combo;
                // Without this the dialog would stay open and the trigger below might not return.
                dialog.reject();
                return;
            }
            combo->setFocus();
            combo->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QWidget* popup = QApplication::activePopupWidget();
            type_the_keys_behind_commands(popup->windowHandle());
            // Compares with the same popup, so a list that closed and was replaced by another one
            // does not count as still open.
            listed = QApplication::activePopupWidget() == popup;
            // This first Escape is for the list alone; the dialog gets its own only after the list
            // has gone.
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
            // The dialog keeps the keyboard: Escape still closes it.
            QWidget* front = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : &dialog;
            QTest::keyClick(front->windowHandle(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            // Read before the fallback below, so a dialog that had to be rejected by the test does
            // not count as closed by Escape.
            closed_by_escape = !dialog.isVisible();
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(listed) << "the list stays open while it is typed in";
        EXPECT_TRUE(closed_by_escape);
        EXPECT_TRUE(behind() == before) << "the layer, History, the tool and the quick mask stay as they were";
    }
}

TEST_F(KeysInFrontByHand, TheLayersPanelBlendListFindsTheModeTyped)
{
    // SetUp leaves the Brush chosen, and a B reaching the window would then change nothing.
    // Starting from Move, both B and L would show as a change of tool.
    window->activate_tool(CanvasTool::Move);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("layerBlendModeCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    combo->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QWindow* popup = QApplication::activePopupWidget()->windowHandle();
    // No mode begins with B (the Brush's key): the list stays where it is.
    QTest::keyClick(popup, Qt::Key_B);
    // The row highlighted in the open list is compared with the combo's chosen index; they differ
    // once a typed letter has moved the highlight.
    EXPECT_EQ(combo->view()->currentIndex().row(), combo->currentIndex());
    // L (the Lasso's key), typed as a new search, finds the first mode
    // beginning with L.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(popup, Qt::Key_L);
    // Return takes the highlighted row and closes the list, so the combo's own text can be read
    // afterwards.
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    EXPECT_TRUE(combo->currentText().startsWith(QLatin1Char('L'))) << combo->currentText().toStdString();
    EXPECT_EQ(window->current_tool(), CanvasTool::Move);
}

// Closes whatever a menu entry opens as soon as it shows: only the tool counts.
class DialogCloser {
public:
    // The timer also fires inside a dialog's own event loop, so it can close a dialog that is
    // holding up the test's next line. It acts only while events are processed and the closer is
    // in scope.
    DialogCloser()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // A QMenu is not a QDialog, so the open menu under test is left alone.
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Opens the menu of the bar's title by a click, then, if named, its submenu
// as the keys reach it; returns the open menu's window.
QWindow* open_menu(MainWindow* window, QAction* title, char const* submenu = nullptr)
{
    QMenuBar* bar = window->menuBar();
    // actionGeometry() is in the bar's coordinates and the click goes to the window's handle,
    // hence the mapping.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, bar->mapTo(window, bar->actionGeometry(title).center()));
    // A menu that does not open gives null, which callers must check before typing.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) {
        return nullptr;
    }
    if (submenu != nullptr) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        auto* sub = window->findChild<QMenu*>(QLatin1String(submenu));
        if (menu == nullptr || sub == nullptr) {
            return nullptr;
        }
        QPoint const entry = menu->actionGeometry(sub->menuAction()).center();
        QTest::mouseMove(menu->windowHandle(), entry);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, entry);
        // Waits for this very submenu: the parent menu is already an active popup, so asking for
        // just any popup would succeed at once.
        if (!QTest::qWaitFor([sub] { return QApplication::activePopupWidget() == sub; })) {
            return nullptr;
        }
    }
    return QApplication::activePopupWidget()->windowHandle();
}

void close_menus()
{
    // Closing a submenu can leave its parent as the active popup, so this goes on until none is
    // left.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(KeysInFrontByHand, AnOpenMenuTakesItsAccessLettersAndTheToolStays)
{
    DialogCloser const closer;
    QAction* image_title = window->findChild<QMenu*>(QStringLiteral("imageAdjustmentsMenu"))->menuAction();
    for (QString const language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        test::LanguageForTest const chosen(language);
        ASSERT_TRUE(chosen.chosen());
        struct Opening {
            QAction* title;
            char const* submenu;
            QString letters;
        };
        std::vector<Opening> openings;
        // Every menu in English; in Japanese, whose entries keep the same
        // access letters, File and the adjustments.
        for (QAction* title : window->menuBar()->actions()) {
            if (title->menu() != nullptr && title->isVisible()) {
                if (language == QLatin1String("en") || title == window->menuBar()->actions().at(0)) {
                    openings.push_back({title, nullptr, QStringLiteral("EIHUTBRM")});
                }
                // Compares action pointers, so the menu that holds the adjustments is found
                // whatever its title reads in the current language.
                if (title->menu()->actions().contains(image_title)) {
                    openings.push_back({title, "imageAdjustmentsMenu", QStringLiteral("RT")});
                }
            }
        }
        for (Opening const& opening : openings) {
            for (QChar const letter : opening.letters) {
                SCOPED_TRACE(language.toStdString() + " " + clean_action_text(opening.title).toStdString() + " "
                    + (opening.submenu != nullptr ? opening.submenu : "") + " " + QString(letter).toStdString());
                // Chosen again for each letter, so a tool change caused by one letter is not
                // blamed on the next.
                window->activate_tool(CanvasTool::Move);
                window->activateWindow();
                // The menu is opened afresh each time, because a letter may choose an entry and
                // close it or lead into a submenu.
                QWindow* menu = open_menu(window, opening.title, opening.submenu);
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, letter.toLatin1());
                QCoreApplication::processEvents();
                EXPECT_EQ(window->current_tool(), CanvasTool::Move);
                // An open popup left here would catch the click that opens the next menu.
                close_menus();
            }
        }
    }
}

TEST_F(KeysInFrontByHand, AMenuAccessLetterThatIsAToolKeyChoosesTheEntry)
{
    QAction* place = window->findChild<QAction*>(QStringLiteral("filePlaceEmbeddedAction"));
    ASSERT_NE(place, nullptr);
    for (QString const language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        SCOPED_TRACE(language.toStdString());
        test::LanguageForTest const chosen(language);
        ASSERT_TRUE(chosen.chosen());
        // The dialog the entry opens keeps its own access keys: N goes to
        // the file name.
        QString focused;
        auto const driver = test::when_dialog_shown(QStringLiteral("placeEmbeddedFileDialog"), [&](QDialog& dialog) {
            QCoreApplication::processEvents();
            if (auto* types = dialog.findChild<QWidget*>(QStringLiteral("fileTypeCombo"))) {
                // Focus is first moved to the type list, so finding it on the file name afterwards
                // can only be the work of Alt+N.
                types->setFocus();
            }
            QTest::keyClick(dialog.windowHandle(), Qt::Key_N, Qt::AltModifier);
            // The name is stored as text, because the focused widget belongs to a dialog that is
            // about to close.
            focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString();
            dialog.reject();
        });
        QSignalSpy const chosen_entries(place, &QAction::triggered);
        QWindow* menu = open_menu(window, window->menuBar()->actions().at(0));
        ASSERT_NE(menu, nullptr);
        // One key must do two things: choose the entry, seen by the spy, and leave the Brush from
        // SetUp in place.
        QTest::keyClick(menu, Qt::Key_E);
        QCoreApplication::processEvents();
        EXPECT_EQ(chosen_entries.count(), 1) << "File, then E, is Place Embedded";
        EXPECT_EQ(window->current_tool(), CanvasTool::Brush) << "E is the Eraser's key";
        EXPECT_EQ(focused, QStringLiteral("fileNameEdit"));
        close_menus();
    }
}

} // namespace
