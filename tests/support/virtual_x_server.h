#pragma once

// A test that needs the X11 platform runs in a child process of the test
// program on a virtual X server of its own; the parent starts the server and
// the child and reports the child's result. The child finds `marker` set in
// its environment, and skips without it.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace velmor::test {

// True in the child that runs under the virtual server.
inline bool inside_virtual_x_server(char const* marker)
{
    return !qEnvironmentVariableIsEmpty(marker);
}

// Runs the test named `gtest_name` ("Suite.Case") of this program on a fresh
// virtual X server (`screen` as Xvfb takes it) and expects it to pass; skips
// when Xvfb is not installed.
inline void run_on_virtual_x_server(char const* marker, char const* gtest_name, char const* screen = "640x480x24")
{
    QString const server = QStandardPaths::findExecutable("Xvfb");
    if (server.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    QProcess xvfb;
    xvfb.start(server, {"-displayfd", "1", "-screen", "0", QString::fromLatin1(screen), "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray display;
    while (!display.contains('\n') && xvfb.waitForReadyRead(5000)) {
        display += xvfb.readAllStandardOutput();
    }
    display = display.trimmed();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb named no display";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display));
    environment.insert(marker, "1");
    // A sharded run of this program would otherwise give the child a shard
    // that holds none of the one test it is asked for.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + QString::fromLatin1(gtest_name)});
    bool const finished = child.waitForFinished(30000);
    QByteArray const output = child.readAll();
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace velmor::test
