/*
 * Opens camera raw files in the main window and checks what each way through the develop dialog
 * leaves behind: a new session, nothing at all, or an error box. Opening blocks while a dialog is
 * up, so each test arranges its answer first, with a dialog driver or a timer, and only then opens
 * the file. The number of sessions before and after tells whether a document was opened.
 */
#include "ui/main_window/main_window.h"

#include "tests/ui/dialogs/raw_develop/raw_test_files.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class CameraRawOpen : public test::WindowSuite<CameraRawOpen> {
protected:
    void SetUp() override
    {
        // Back to the default before each test: one test below stores false under this key, and
        // the others need the dialog to appear.
        app_settings().remove(QStringLiteral("imports/showRawDevelopDialog"));
        dng = test::write_test_dng_file(folder, "street.DNG");
    }

    // A fresh fixture is made for each test, so each has its own folder and its own copy of the
    // file, removed when the fixture goes.
    QTemporaryDir folder;
    QString dng;
};

TEST_F(CameraRawOpen, TheDevelopDialogsDocumentBecomesASessionAndCancelOpensNothing)
{
    std::size_t const before = window->sessions().size();
    {
        // The block ends this driver's life before the second one, for the same dialog name, is
        // set up further down.
        auto driver = test::when_dialog_shown("rawDevelopDialog", [](QDialog& dialog) {
            EXPECT_EQ(dialog.parentWidget(), window);
            test::named_child<QPushButton>(dialog, "rawOpenButton")->click();
        });
        ASSERT_TRUE(window->open_document_path(dng));
    }
    ASSERT_EQ(window->sessions().size(), before + 1);
    EXPECT_EQ(window->session().title, "street.DNG");
    EXPECT_EQ(window->session().path, dng);
    EXPECT_EQ(window->document().width(), 64);
    EXPECT_EQ(window->document().layers().at(0).name(), "Background");
    ASSERT_EQ(window->history_list()->count(), 1);
    EXPECT_EQ(window->history_list()->item(0)->text(), "Open");

    // Files named on the command line take the same road.
    auto driver = test::when_dialog_shown("rawDevelopDialog", [](QDialog& dialog) {
        test::named_child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Cancel)->click();
    });
    window->open_command_line_files({dng});
    EXPECT_EQ(window->sessions().size(), before + 1) << "a cancel opens nothing";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "and says nothing";
}

// A raw file is never written, only developed: opened again while a tab
// holds a develop of it, it goes through the dialog once more, and the new
// develop is a session of its own beside the first.
TEST_F(CameraRawOpen, ARawFileAlreadyDevelopedInATabDevelopsAgainAsANewSession)
{
    std::size_t const before = window->sessions().size();
    int dialogs = 0;
    // Returns the driver, which the caller has to keep alive until the open call returns. The
    // shared counter then shows that the dialog came up both times.
    auto const develop = [&dialogs] {
        return test::when_dialog_shown("rawDevelopDialog", [&dialogs](QDialog& dialog) {
            ++dialogs;
            test::named_child<QPushButton>(dialog, "rawOpenButton")->click();
        });
    };
    {
        auto const driver = develop();
        ASSERT_TRUE(window->open_document_path(dng));
    }
    // The id is kept as a plain value, because session() refers to another session once the second
    // develop is open.
    std::int64_t const first = window->session().id;
    {
        auto const driver = develop();
        ASSERT_TRUE(window->open_document_path(dng));
    }
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(window->sessions().size(), before + 2);
    EXPECT_NE(window->session().id, first);
    EXPECT_EQ(window->session().path, dng);
    EXPECT_EQ(window->history_list()->count(), 1);
}

TEST_F(CameraRawOpen, ADecoderRefusalIsShownInTheOpenFailedBox)
{
    // The .cr2 suffix sends the file down the raw route, where the decoder meets plain text and
    // refuses it.
    QString const fake = test::write_raw_test_file(folder, "fake.cr2", "not a camera file at all");
    std::size_t const before = window->sessions().size();
    QStringList boxes;
    QString text;
    // The box runs its own event loop inside the open call, so this timer has to answer it from
    // there; without it the call would not return. It is declared after the strings its handler
    // writes, and so is destroyed before them.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Every box answered is recorded, so a second message would make the list differ from
            // the single name expected.
            boxes << box->objectName();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    EXPECT_FALSE(window->open_document_path(fake));
    EXPECT_EQ(window->sessions().size(), before);
    EXPECT_EQ(boxes, QStringList{"openFailedMessageBox"});
    EXPECT_TRUE(text.startsWith("Camera raw open failed: ")) << text.toStdString();
}

TEST_F(CameraRawOpen, WithTheDialogTurnedOffRawFilesOpenAtOnce)
{
    app_settings().setValue(QStringLiteral("imports/showRawDevelopDialog"), false);
    std::size_t const before = window->sessions().size();
    bool shown = false;
    // If the dialog did appear, this handler would note it and reject it, so the test would fail
    // instead of waiting for an answer.
    auto driver = test::when_dialog_shown("rawDevelopDialog", [&](QDialog& dialog) {
        shown = true;
        dialog.reject();
    });
    ASSERT_TRUE(window->open_document_path(dng));
    EXPECT_FALSE(shown);
    EXPECT_EQ(window->sessions().size(), before + 1);
    EXPECT_EQ(window->document().width(), 64);
}

} // namespace
