/*
 * Drives File > Print through the window's own menu action, saves a PDF from the print dialog and
 * checks which file appears in a temporary folder. The file name to choose and the click on the
 * PDF button are both arranged before the action is triggered, since the dialogs are answered
 * while the trigger is running.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/libraries/support/modal_answers.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class PrintCommands : public test::WindowSuite<PrintCommands> {
protected:
    // The entry of the File menu, as the menu bar offers it.
    static QAction* file_menu_entry(QString const& object_name)
    {
        QMenu* file = window->menuBar()->actions().value(0)->menu();
        EXPECT_NE(file, nullptr);
        // A missing menu gives an empty list, so the search ends in the failure below instead of
        // reading through null. Callers must still check the result for null.
        for (QAction* entry : file != nullptr ? file->actions() : QList<QAction*>()) {
            if (entry->objectName() == object_name) {
                return entry;
            }
        }
        ADD_FAILURE() << "no File menu entry " << object_name.toStdString();
        return nullptr;
    }
};

// File > Print, then Save PDF... with a name that carries another extension:
// the PDF keeps the whole name and gets its own extension after it.
TEST_F(PrintCommands, SavePdfFromTheFileMenuKeepsAnotherExtensionOfTheName)
{
    window->reset_document(40, 30, Qt::white, "Proof", 72);
    QTemporaryDir folder;
    test::ModalAnswers answers;
    answers.choose_file(folder.filePath("proof.png"));
    // The ASSERT inside leaves only this callback, not the test; a missed click shows again in the
    // checks after the trigger.
    auto const driver = test::when_dialog_shown(QStringLiteral("velmorPrintDialog"), [](QDialog& dialog) {
        ASSERT_TRUE(test::click_as_user(dialog.findChild<QPushButton*>(QStringLiteral("printDialogPdfButton"))));
    });
    QAction* print = file_menu_entry(QStringLiteral("filePrintAction"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    // Comparing the whole list also proves that no second file dialog was asked for.
    EXPECT_EQ(answers.names, std::vector<QString>{QStringLiteral("savePrintPdfFileDialog")});
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("proof.png.pdf")));
    // The extension is added to the chosen name, so nothing may be written under the name as
    // chosen.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("proof.png")));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Print output created"));
}

} // namespace
