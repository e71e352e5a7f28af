/*
 * Runs SetupCommands against FakeWindowServices, so a command's effect is read from the fake's
 * sessions, status texts and undo labels, with no main window built. Each test makes its own
 * SetupFamily, whose hooks turn a request for a new document into another session in the fake and
 * note the History label. Dialogs are worked by when_dialog_shown drivers, which have to be armed
 * before the command because the command returns only when its dialog is done. The cases cover a
 * clipboard image, a relative canvas resize and the refusals.
 */
#include "ui/main_window/setup_dialogs/setup_commands.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/fake_window_services.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace velmor;
using velmor::test::named_child;
using velmor::test::type_into;
using velmor::test::when_dialog_shown;

// The setup commands on a fake window holding one 80 x 60 document; the
// sessions they add are opened in the fake, and each History start is kept.
struct SetupFamily {
    // The comma expression starts the Qt application and stores true. Members are built in
    // declaration order, so this one has to stay above the window.
    bool application = (test::test_application(), true);
    ui::FakeWindowServices window;
    QStringList history_starts;
    // Optional because the hooks it needs are filled in by the constructor body. As the last
    // member it is destroyed first, ahead of the window it was built on.
    std::optional<velmor::ui::SetupCommands> commands;

    SetupFamily()
    {
        Document document(80, 60, PixelFormat::rgb8());
        document.add_pixel_layer("Background", test::filled_rgba8(80, 60, 255, 255, 255, 255));
        window.open(std::move(document));
        ui::SetupSessionHooks hooks;
        // Opens a further session instead of replacing the active one, and drops the colour and
        // the resolution, so neither can be checked through this fake.
        hooks.reset_document = [this](int width, int height, QColor const&, QString const& label, double) {
            window.open(Document(width, height, PixelFormat::rgb8()));
            history_starts.push_back(label);
        };
        hooks.add_document_session = [this](Document document, QString const& title) {
            window.open(std::move(document), title);
        };
        hooks.start_session_history = [this](QString const& label) { history_starts.push_back(label); };
        // Collected anew on each call, so the numbering sees the sessions open at that moment.
        hooks.session_titles = [this] {
            QStringList titles;
            for (auto const& session : window.sessions) {
                titles << session->title;
            }
            return titles;
        };
        commands.emplace(window, hooks);
    }
};

TEST(SetupCommandsFamily, AClipboardImageOpensAsTheNextUntitledSessionOrIsRefused)
{
    SetupFamily family;
    // A null image is refused before anything is opened: the count stays at the one session the
    // constructor made.
    family.commands->create_clipboard_document(QImage(), QStringLiteral("New document"));
    EXPECT_EQ(family.window.sessions.size(), 1U);
    EXPECT_TRUE(family.history_starts.isEmpty());
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Clipboard does not contain an image"));

    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    family.commands->create_clipboard_document(image, QStringLiteral("New document"));
    ASSERT_EQ(family.window.sessions.size(), 2U);
    EXPECT_EQ(family.window.session().title, QStringLiteral("Untitled-2")) << "numbered by the documents open now";
    EXPECT_EQ(family.window.document().width(), 5);
    EXPECT_EQ(family.window.document().height(), 4);
    ASSERT_EQ(family.window.document().layers().size(), 1U);
    EXPECT_EQ(family.window.document().layers().front().name(), "Clipboard Image");
    EXPECT_EQ(family.history_starts, QStringList{QStringLiteral("New document")});
    EXPECT_TRUE(family.window.undo_labels.isEmpty()) << "a new session starts its History, it takes no step";
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Created 5 x 4 document"));
}

TEST(SetupCommandsFamily, CanvasSizeIsOneStepOnTheActiveSession)
{
    SetupFamily family;
    // The returned timer is kept in a variable so that it is still alive while the command waits
    // in its dialog.
    auto const driver = when_dialog_shown(QStringLiteral("velmorCanvasSizeDialog"), [](QDialog& dialog) {
        // Relative goes on before the numbers are typed, so they count as additions: 80 + 20 = 100
        // and 60 + 10 = 70.
        named_child<QCheckBox>(dialog, "canvasSizeRelativeCheck")->click();
        type_into(named_child<QSpinBox>(dialog, "canvasSizeWidthSpin"), "20");
        type_into(named_child<QSpinBox>(dialog, "canvasSizeHeightSpin"), "10");
        named_child<QPushButton>(dialog, "canvasSizeOkButton")->click();
    });
    family.commands->resize_canvas_dialog();
    EXPECT_EQ(family.window.document().width(), 100);
    EXPECT_EQ(family.window.document().height(), 70);
    EXPECT_EQ(family.window.undo_labels, QStringList{QStringLiteral("Canvas size")});
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Canvas 100 x 70"));
    EXPECT_GE(family.window.channel_panel_refreshes, 1) << "the Channels panel shows the new size";
}

TEST(SetupCommandsFamily, TheCommandsRefuseUnderTheEditLockAndWithoutADocument)
{
    // create_new_document stays first, because the second loop below skips index 0.
    std::vector<std::function<void(velmor::ui::SetupCommands&)>> const commands = {
        [](auto& commands) { commands.create_new_document(); },
        [](auto& commands) { commands.resize_image_dialog(); },
        [](auto& commands) { commands.resize_canvas_dialog(); },
    };
    bool opened = false;
    // Armed for both loops. A dialog that did open would be rejected and noted, so the test fails
    // instead of waiting forever.
    std::unique_ptr<QTimer> const drivers[] = {
        when_dialog_shown(QStringLiteral("velmorNewDocumentDialog"), [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        }),
        when_dialog_shown(QStringLiteral("velmorImageSizeDialog"), [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        }),
        when_dialog_shown(QStringLiteral("velmorCanvasSizeDialog"), [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        }),
    };
    for (auto const& command : commands) {
        SetupFamily family;
        // Held until the end of the iteration and released before the family, which is declared
        // above it.
        auto const lock = family.window.lock_preview_dialog_edits();
        command(*family.commands);
        EXPECT_EQ(family.window.lock_messages, 1) << "the lock says why it refused";
        EXPECT_TRUE(family.window.undo_labels.isEmpty());
        EXPECT_EQ(family.window.sessions.size(), 1U);
    }
    // Starts at 1: the check without a document is made for the two resize commands, not for
    // create_new_document.
    for (std::size_t index = 1; index < commands.size(); ++index) {
        SetupFamily family;
        // The session stays in the list but none is active, and the refusal must not come with the
        // lock's message.
        family.window.active = nullptr;
        commands[index](*family.commands);
        EXPECT_TRUE(family.window.undo_labels.isEmpty());
        EXPECT_EQ(family.window.lock_messages, 0);
    }
    EXPECT_FALSE(opened) << "no dialog opens for a command that refuses";
}

} // namespace
