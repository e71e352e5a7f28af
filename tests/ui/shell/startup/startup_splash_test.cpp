/*
 * Drives the startup splash and the About box as real widgets, with a local server in place of the
 * update site. The fixture points the manifest address at that server, and each test then chooses
 * whether the server answers at once or holds back, opens a dialog, and reads its labels by object
 * name. Holding the answer is what lets a test act while a check is still in flight. The startup
 * splash is not modal and is watched from outside, while the About box blocks its caller and is
 * inspected from a timer.
 */
#include "ui/shell/startup/startup_splash.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/shell/startup/manifest_server.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmor::test::manifest_for;

// Gives each test cleared settings, a fresh server and a visible parent of known geometry. The
// manifest address is set outside the fixture, so TearDown() has to reset it, or a later test
// would ask a server that is gone.
class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
        velmor::ui::set_update_manifest_url_for_tests(server.url());
        parent.setGeometry(50, 50, 800, 600);
        parent.show();
    }
    void TearDown() override { velmor::ui::set_update_manifest_url_for_tests({}); }

    QDialog* splash() const { return parent.findChild<QDialog*>("velmorSplashScreen"); }
    static QString status(QDialog* dialog) { return dialog->findChild<QLabel*>("splashStatus")->text(); }

    // Runs the About box; `inspect` gets it once it is open and must close it.
    void with_about_box(std::function<void(QDialog&)> inspect)
    {
        // Shows that the inspection took place: without it, a box that never ran an event loop
        // would let the test pass with no check made.
        bool ran = false;
        // Queued before the box opens, because show_about_splash() does not return until the box
        // is closed. The zero timer fires once the box's own event loop runs.
        QTimer::singleShot(0, [&] {
            // The modal lookup comes first because a startup splash may be open on the same parent
            // under the same object name; only the About box is modal.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                dialog = parent.findChild<QDialog*>("velmorSplashScreen");
            }
            // A failed ASSERT leaves just this lambda, not the test. The flag then stays false and
            // the check after the box reports it.
            ASSERT_NE(dialog, nullptr);
            ran = true;
            inspect(*dialog);
        });
        velmor::ui::show_about_splash(&parent);
        EXPECT_TRUE(ran);
    }

    QApplication& application = velmor::test::test_application(); // before the server and widgets
    velmor::test::ManifestServer server;
    QWidget parent;
};

TEST_F(Splash, ShowsOverTheParentAndReportsItsEnd)
{
    // With the answer withheld the status line stays at its first text, so it can be compared
    // without a race.
    server.hold();
    int closed = 0;
    velmor::ui::show_startup_splash(&parent, {}, [&closed] { ++closed; });
    QPointer<QDialog> shown = splash();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->size(), QSize(590, 330));
    EXPECT_EQ(status(shown), "Checking for updates...");
    EXPECT_EQ(shown->frameGeometry().center(), parent.frameGeometry().center());
    EXPECT_EQ(shown->findChild<QLabel*>("splashTitle")->text(), "Velmor");
    EXPECT_EQ(shown->findChild<QWidget*>("splashSettingsPath"), nullptr);
    // The home link is the site that publishes the manifest.
    QString const home = shown->findChild<QLabel*>("splashHome")->text();
    // Only scheme, host and port survive from the manifest address; the file name and the channel
    // query are dropped and the path becomes a plain slash.
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"http://127.0.0.1:%1/\"").arg(server.url().port())))
        << home.toStdString();

    // A click anywhere closes it; it deletes itself and says so once.
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(40, 100));
    // The dialog is deleted from the event loop after the click, so the test has to wait for the
    // pointer to clear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 1000));
    EXPECT_EQ(closed, 1);
}

// A window that closes while its splash is up takes the splash with it; the
// callback is for a splash the user saw close, never for a window being torn down.
TEST_F(Splash, AWindowTornDownUnderItsSplashIsNotCalledBack)
{
    server.hold();
    int closed = 0;
    auto* window = new QWidget;
    window->show();
    velmor::ui::show_startup_splash(window, {}, [&closed] { ++closed; });
    QPointer<QDialog> shown = window->findChild<QDialog*>();
    ASSERT_FALSE(shown.isNull());
    delete window;
    // Checked without turning the event loop: the splash is a child of the window and must be gone
    // as soon as the delete returns.
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(closed, 0);
}

TEST_F(Splash, DisabledChecksSendNothing)
{
    velmor::ui::app_settings().setValue("updates/checkOnStartup", false);
    int updates = 0;
    velmor::ui::show_startup_splash(&parent, [&updates](velmor::ui::UpdateInfo const&) { ++updates; });
    QPointer<QDialog> shown = splash();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(status(shown), "Update checks are disabled.");
    // Gives a request sent by mistake time to arrive before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(updates, 0);
    shown->close();
}

// The request belongs to the parent, so the window still learns of an update
// the splash did not live to show.
TEST_F(Splash, AnUpdateFoundAfterTheSplashClosedStillReachesTheWindow)
{
    server.hold();
    server.answer("200 OK", manifest_for("linux", "0.21", "https://example.com/v"));
    QList<QString> versions;
    velmor::ui::show_startup_splash(
        &parent, [&versions](velmor::ui::UpdateInfo const& info) { versions.append(info.version); });
    QPointer<QDialog> shown = splash();
    // The request must have reached the server before the splash closes, otherwise the test would
    // not cover a check that is already under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
    shown->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 1000));

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !versions.isEmpty(); }, 5000));
    // Leaves room for a second callback, which would add another entry and fail the comparison
    // below.
    QTest::qWait(50);
    EXPECT_EQ(versions, QList<QString>{"0.21"});
}

TEST_F(Splash, TheSplashShowsTheOutcome)
{
    server.answer("200 OK", manifest_for("linux", "0.21", "https://example.com/v"));
    velmor::ui::show_startup_splash(&parent);
    QPointer<QDialog> shown = splash();
    // Version 0.21 counts as an update here, while the About test finds 0.20 up to date. The
    // running version must therefore be at least 0.20 and below 0.21, and both manifests need new
    // numbers when it moves on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status(shown) == "Update available: Velmor 0.21."; }, 5000))
        << status(shown).toStdString();
    shown->close();
}

TEST_F(Splash, AboutBoxShowsTheSettingsFileAndChecksEvenWhenStartupChecksAreOff)
{
    velmor::ui::app_settings().setValue("updates/checkOnStartup", false);
    server.answer("200 OK", manifest_for("linux", "0.20", "https://example.com/v"));
    with_about_box([&](QDialog& about) {
        EXPECT_TRUE(about.isModal());
        EXPECT_EQ(about.size(), QSize(650, 410));
        EXPECT_FALSE(about.testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(about.findChild<QLabel*>("splashSettingsPath")->text(),
            QDir::toNativeSeparators(velmor::ui::app_settings().fileName()));
        EXPECT_EQ(about.findChild<QLabel*>("splashSettingsCaption")->text(), "Settings file:");
        EXPECT_NE(about.findChild<QPushButton*>("splashOpenSettingsFolderButton"), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status(&about) == "Velmor is up to date (0.20)."; }, 5000))
            << status(&about).toStdString();
        // Clicking a label does not close the About box; Close does.
        QTest::mouseClick(about.findChild<QLabel*>("splashTitle"), Qt::LeftButton);
        EXPECT_TRUE(about.isVisible());
        QTest::mouseClick(about.findChild<QPushButton*>("splashCloseButton"), Qt::LeftButton);
    });
    // Exactly one request proves that the box asked despite the setting, and that it asked once.
    EXPECT_EQ(server.requests().size(), 1);
}

// The build's placeholder address has no server behind it: neither the
// splash nor the About box asks, and both say why there is no answer.
TEST_F(Splash, APlaceholderAddressSendsNothingAndSaysChecksAreNotSetUp)
{
    velmor::ui::set_update_manifest_url_for_tests(QUrl("https://velmor.invalid/latest_version.json"));
    QString const not_set_up = QStringLiteral("Update checks are not set up in this build.");
    int updates = 0;
    velmor::ui::show_startup_splash(&parent, [&updates](velmor::ui::UpdateInfo const&) { ++updates; });
    QPointer<QDialog> shown = splash();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(status(shown), not_set_up);
    with_about_box([&](QDialog& about) {
        EXPECT_EQ(status(&about), not_set_up);
        // The text must also survive a turn of the event loop, where a late result could overwrite
        // it.
        QTest::qWait(100);
        EXPECT_EQ(status(&about), not_set_up);
        about.reject();
    });
    EXPECT_EQ(status(shown), not_set_up);
    // Nor does either link to the placeholder's site, which does not exist.
    EXPECT_EQ(shown->findChild<QLabel*>("splashHome"), nullptr);
    // Not even a network manager may be created, which is a stricter test than seeing no traffic.
    EXPECT_EQ(parent.findChildren<QNetworkAccessManager*>().size(), 0);
    EXPECT_EQ(updates, 0);
    shown->close();
}

// The system is asked to show the folder; a handler for file addresses
// stands in for the desktop here.
class FolderOpener : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(QUrl const& url) { opened.append(url); }
};

TEST_F(Splash, OpenSettingsFolderCreatesAndShowsIt)
{
    server.hold();
    QString const folder = QFileInfo(velmor::ui::app_settings().fileName()).absolutePath();
    // Removed first, so that finding the folder at the end cannot be due to one left over from
    // earlier.
    QDir(folder).removeRecursively();
    FolderOpener opener;
    // Qt calls the handler's slot by its name, so open() has to stay a slot of a Q_OBJECT class.
    // The handler is unset again before the opener goes out of scope.
    QDesktopServices::setUrlHandler("file", &opener, "open");
    with_about_box([&](QDialog& about) {
        QTest::mouseClick(about.findChild<QPushButton*>("splashOpenSettingsFolderButton"), Qt::LeftButton);
        about.reject();
    });
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

TEST_F(Splash, ClosingTheAboutBoxAbandonsItsCheck)
{
    server.hold();
    with_about_box([&](QDialog& about) {
        // Closing only after the request has arrived makes sure there is a running check to
        // abandon.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
        about.reject();
    });
    QTest::qWait(100); // nothing is left to answer, nothing crashes
}

TEST_F(Splash, WithoutAParentItCentresOnTheScreenAndOwnsItsRequest)
{
    server.hold();
    velmor::ui::show_startup_splash(nullptr);
    QPointer<QDialog> shown;
    // Without a parent there is no object to search from, so the splash is looked up by name among
    // the top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "velmorSplashScreen") {
            shown = qobject_cast<QDialog*>(widget);
        }
    }
    ASSERT_FALSE(shown.isNull());
    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The position is the screen centre less the centre of the dialog's own rectangle. For a 590
    // by 330 splash that rectangle centre is (294, 164), so a screen centre of (959, 539) gives a
    // position of (665, 375).
    EXPECT_EQ(shown->pos(), screen.center() - shown->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
    shown->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 1000));
}

} // namespace

#include "startup_splash_test.moc"
