#pragma once

// Tests that judge the window as a user sees it run on an offscreen screen of
// a given size (1920 x 1200 pixels unless told). The offscreen platform reads
// its screens from a configuration file named in its platform arguments,
// once, when the application object is made; a process that made its
// application already (the whole suite run in one process) or made it for
// another size runs the calling test again in a child process of its own.
#include "tests/support/qt_test_application.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

namespace velmor::test {

inline QSize wide_test_screen_size()
{
    return {1920, 1200};
}

// True when the caller runs its test here, on a screen of `size`; false when
// the test ran (and reported) in a child process, or the screen could not be
// set.
inline bool run_on_test_screen(QSize size)
{
    if (QCoreApplication::instance() == nullptr) {
        QByteArray const config = QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1,)"
                                                 R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .toUtf8();
        QString const path = private_test_home().path() + QStringLiteral("/test-screen.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config) != config.size()
            || !file.flush()) {
            ADD_FAILURE() << "cannot write the screen configuration " << path.toStdString();
            return false;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
        test_application();
    }
    QScreen const* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && screen->geometry().size() == size) {
        return true;
    }
    if (qEnvironmentVariableIsSet("VELMOR_TEST_SCREEN_CHILD")) {
        ADD_FAILURE() << "the offscreen platform did not take the " << size.width() << " x " << size.height()
                      << " screen";
        return false;
    }
    ::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString const filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    // A test that asks for several screens in turn runs once per screen; the
    // child runs only the turn of this one.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMOR_TEST_SCREEN_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VELMOR_TEST_SCREEN_SIZE"),
        QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    child.waitForFinished(-1);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    return false;
}

inline bool run_on_wide_test_screen()
{
    return run_on_test_screen(wide_test_screen_size());
}

// In a child run for one screen size, only that size's turn of a test that
// loops over sizes runs; everywhere else every size does.
inline bool test_screen_turn(QSize size)
{
    QByteArray const only = qgetenv("VELMOR_TEST_SCREEN_SIZE");
    return only.isEmpty() || only == QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8();
}

} // namespace velmor::test
