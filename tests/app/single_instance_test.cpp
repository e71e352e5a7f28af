/*
 * Runs the single-instance server inside the test process and talks to it over a real local
 * socket. The fixture owns a main window and a server acting on it; send() plays the second copy,
 * and wait_for_events() lets the server do its work. Each message therefore needs both calls, in
 * that order, before the window's sessions or the files on disk are checked.
 */
#include "app/single_instance.h"

#include "app/single_instance_message.h"
#include "app/velmor_application.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/main_window.h"

#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;

class SingleInstanceServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before the window, since widgets cannot be created
        // without one.
        test::test_application<app::VelmorApplication>();
        test::clear_test_settings();
        // The socket is named by the user id, which every test process
        // shares: a temporary folder of this test's own holds it, so parallel
        // runs never meet.
        ASSERT_TRUE(socket_folder.isValid());
        had_tmpdir = qEnvironmentVariableIsSet("TMPDIR");
        saved_tmpdir = qgetenv("TMPDIR");
        // Must be set before the server starts: a plain server name is resolved inside the
        // temporary folder, by the listening side and by send() alike.
        qputenv("TMPDIR", socket_folder.path().toUtf8());
        window = std::make_unique<ui::MainWindow>();
        server = std::make_unique<QLocalServer>();
        ASSERT_TRUE(app::start_single_instance_server(*server, *window));
    }

    // Connects as a second copy would, writes the bytes and hangs up.
    void send(QByteArray const& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(app::single_instance_server_name());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }

    // Server and test share one thread, so a plain sleep would leave the message unhandled;
    // qWait() runs the event loop. Twenty rounds of 10 ms give it about 200 ms.
    void wait_for_events()
    {
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
        }
    }

    void TearDown() override
    {
        server.reset(); // before the window, as at shut-down
        window.reset();
        had_tmpdir ? qputenv("TMPDIR", saved_tmpdir) : qunsetenv("TMPDIR");
    }

    QTemporaryDir socket_folder;
    QByteArray saved_tmpdir;
    bool had_tmpdir = false;

    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<QLocalServer> server;
};

TEST_F(SingleInstanceServer, ListensOnlyForTheSameUser)
{
    EXPECT_TRUE(server->socketOptions() & QLocalServer::UserAccessOption);
    EXPECT_FALSE(server->socketOptions() & QLocalServer::OtherAccessOption);
}

TEST_F(SingleInstanceServer, OpensForwardedFilesAndTakesTheScreenshot)
{
    QTemporaryDir folder;
    QString const image_path = folder.filePath("red.png");
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(image_path));
    QString const shot = folder.filePath("shot.png");

    send(app::encode_forwarding_list({image_path, app::screenshot_command(shot, QString(), QString())}));
    wait_for_events();
    // The window starts with one session, as the tests below show, so the forwarded image is the
    // second and stands last. Its width of 8 tells it apart.
    ASSERT_EQ(window->sessions().size(), 2u);
    EXPECT_EQ(window->sessions().back()->document.width(), 8);
    EXPECT_TRUE(QImage(shot).width() > 0);
}

TEST_F(SingleInstanceServer, AMalformedMessageOnlyRaisesTheWindow)
{
    QByteArray garbled = app::encode_forwarding_list({"/tmp/never-opened.png"});
    // Byte 3 is the low byte of the count, which turns from 1 into 127 while only one string
    // follows.
    garbled[3] = char(0x7F); // count far beyond the bytes
    send(garbled);
    send(QByteArray()); // connected and hung up without a word
    wait_for_events();
    EXPECT_EQ(window->sessions().size(), 1u);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SingleInstanceServer, AMissingWidgetFailsTheScreenshotQuietly)
{
    QTemporaryDir folder;
    QString const shot = folder.filePath("shot.png");
    // The message itself is well formed, so the failure comes from the widget lookup; no image of
    // the whole window may be written in its place.
    send(app::encode_forwarding_list({app::screenshot_command(shot, "noSuchWidget", "0,0,4,4")}));
    wait_for_events();
    EXPECT_FALSE(QFile::exists(shot));
    EXPECT_EQ(window->sessions().size(), 1u);
}

} // namespace
