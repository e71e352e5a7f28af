// The program itself, started as a user starts it, each run with private
// configuration, runtime and temporary folders and its own user name, so the
// single-instance socket of one test never meets another's.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath("config");
        QDir(home.path()).mkpath("runtime");
        QDir(home.path()).mkpath("tmp");
        QDir(home.path()).mkpath("first");
        QDir(home.path()).mkpath("second");
        QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        user = "velmor-test-" + QUuid::createUuid().toString(QUuid::Id128);
    }

    QProcessEnvironment environment(bool single_instance = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("TMPDIR", home.filePath("tmp")); // where the toolkit puts local sockets
        env.remove("USERNAME");
        env.insert("USER", user);
        env.remove("QT_SCALE_FACTOR");
        env.remove("VELMOR_NO_SINGLE_INSTANCE");
        if (!single_instance) {
            env.insert("VELMOR_NO_SINGLE_INSTANCE", ""); // set, even empty
        }
        return env;
    }

    void start(QProcess& process, QStringList const& arguments, QString const& folder, bool single_instance = true)
    {
        process.setProcessEnvironment(environment(single_instance));
        process.setWorkingDirectory(home.filePath(folder));
        process.start(VELMOR_EXECUTABLE, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    QString socket_path() const { return home.filePath("tmp/Velmor-SingleInstance-" + user); }

    bool wait_for_file(QString const& path, int milliseconds) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path)) {
            if (timer.elapsed() > milliseconds) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    static void stop(QProcess& process)
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QTemporaryDir home;
    QString user;
};

TEST_F(ProgramProcess, UnknownStressPresetExitsWithTwoAndNoWindowOrSocket)
{
    QProcess process;
    start(process, {"--stress-test=fast"}, "first");
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).trimmed(),
        "Unknown stress test preset 'fast' (use quick, small, standard, or huge)");
    EXPECT_FALSE(QFile::exists(socket_path()));
}

TEST_F(ProgramProcess, ParserErrorsEndWithTheParsersOwnText)
{
    QProcess process;
    start(process, {"--no-such-option"}, "first");
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("no-such-option"));
}

TEST_F(ProgramProcess, BareStressTestRunsQuickWithoutListening)
{
    QProcess process;
    start(process, {"--stress-test", "--stress-report-dir", "reports"}, "first");
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains("preset quick"));
    EXPECT_TRUE(QFile::exists(home.filePath("first/reports/stress-quick.txt")));
    EXPECT_FALSE(QFile::exists(socket_path()));
}

TEST_F(ProgramProcess, ScreenshotInAFreshProcessSavesAndExits)
{
    // Both copies run at once (neither forwards: the second is told not to
    // look for the first), so the test waits for the 1.5 s delay only once.
    QProcess process;
    start(process, {"--screenshot", "shot.png"}, "first", false); // relative: lands in the caller's folder
    QProcess missing;
    start(missing, {"--screenshot", "none.png", "--screenshot-widget", "noSuchWidget"}, "second", false);
    ASSERT_TRUE(process.waitForFinished(15000));
    ASSERT_TRUE(missing.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(home.filePath("first/shot.png")).isNull());
    EXPECT_EQ(missing.exitCode(), 3);
    EXPECT_FALSE(QFile::exists(home.filePath("second/none.png")));
}

TEST_F(ProgramProcess, SecondCopyForwardsItsRequestAndEnds)
{
    QProcess running;
    start(running, {}, "first");
    ASSERT_TRUE(wait_for_file(socket_path(), 10000));

    QProcess second;
    start(second, {"--screenshot", "forwarded.png"}, "second");
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    // Written by the running copy, in the folder the second copy was started in.
    EXPECT_TRUE(wait_for_file(home.filePath("second/forwarded.png"), 5000));
    EXPECT_FALSE(QFile::exists(home.filePath("first/forwarded.png")));
    stop(running);
}

TEST_F(ProgramProcess, NoSingleInstanceMeansNoClientAndNoListening)
{
    QProcess running;
    start(running, {}, "first", false);
    QThread::msleep(700);
    EXPECT_FALSE(QFile::exists(socket_path()));

    // Not forwarded: this copy takes its own screenshot after start-up.
    QProcess second;
    start(second, {"--screenshot", "own.png"}, "second", false);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath("second/own.png")));
    EXPECT_EQ(running.state(), QProcess::Running);
    stop(running);
}

} // namespace
