// The program itself, started as a user starts it, each run with private
// configuration, runtime and temporary folders (the toolkit puts local sockets
// in the temporary folder), so the single-instance socket of one test never
// meets another's. USER starts unset: the socket must not depend on it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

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
    }

    QProcessEnvironment environment(bool single_instance = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("TMPDIR", home.filePath("tmp")); // where the toolkit puts local sockets
        env.remove("USERNAME");
        if (user.isEmpty()) {
            env.remove("USER");
        } else {
            env.insert("USER", user);
        }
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

    QString socket_path() const { return home.filePath("tmp/Velmor-SingleInstance-" + QString::number(::getuid())); }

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

// Help and version answer on a terminal with no display and no platform
// chosen, wherever they stand among the arguments.
TEST_F(ProgramProcess, HelpAndVersionAnswerWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        QString answer;
    };
    for (Case const& c : {Case{{"--help"}, "--stress-test <preset>"}, Case{{"-h"}, "Usage:"},
             Case{{"--version"}, "Velmor 0.20"}, Case{{"first.png", "-v"}, "Velmor 0.20"}}) {
        QProcess process;
        QProcessEnvironment env = environment();
        for (char const* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            env.remove(name);
        }
        process.setProcessEnvironment(env);
        process.start(VELMOR_EXECUTABLE, c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000)) << c.arguments.join(' ').toStdString();
        QString const said = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << c.arguments.join(' ').toStdString() << ": "
                                         << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_TRUE(said.contains(c.answer)) << c.arguments.join(' ').toStdString() << ": " << said.toStdString();
        EXPECT_FALSE(QFile::exists(socket_path()));
    }
}

// The Smoke preset end to end, as the command line runs it: two runs side by
// side, whose scenes must come out the same (every random value is seeded).
TEST_F(ProgramProcess, SmokeStressTestWritesItsReportsAndSceneAndExitsWithZero)
{
    QProcess first;
    QProcess second;
    start(first, {"--stress-test=smoke", "--stress-report-dir", "reports"}, "first");
    start(second, {"--stress-test=SMOKE", "--stress-report-dir", home.filePath("second/out")}, "second");
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(socket_path()));

    QDir const reports(home.filePath("first/reports"));
    QStringList const stamped = reports.entryList({"stress-2*.json"}, QDir::Files);
    ASSERT_EQ(stamped.size(), 1);
    EXPECT_TRUE(QRegularExpression("^stress-\\d{8}-\\d{6}\\.json$").match(stamped.front()).hasMatch());
    QString const stem = stamped.front().chopped(5);
    for (QString const& name : {stem + ".txt", QString("stress-latest.json"), QString("stress-latest.txt"),
             QString("stress-scene.psd")}) {
        EXPECT_TRUE(reports.exists(name)) << name.toStdString();
    }
    QImage const scene(reports.filePath("stress-scene.png"));
    EXPECT_EQ(scene.width(), 512);

    auto read_json = [](QString const& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    QJsonObject const report = read_json(reports.filePath("stress-latest.json"));
    EXPECT_EQ(report, read_json(reports.filePath(stamped.front())));
    EXPECT_EQ(report.value("schema_version").toInt(), 1);
    EXPECT_TRUE(report.value("success").toBool());
    EXPECT_FALSE(report.value("cancelled").toBool());
    EXPECT_EQ(report.value("warnings").toArray(), QJsonArray()) << QJsonDocument(report.value("warnings").toArray()).toJson().toStdString();
    QJsonObject const run = report.value("run").toObject();
    EXPECT_TRUE(run.value("offscreen").toBool());
    EXPECT_EQ(run.value("canvas_px").toInt(), 512);
    EXPECT_EQ(run.value("preset").toString(), "smoke");
    EXPECT_EQ(run.value("settle_timeout_ms").toInt(), 30000);
    EXPECT_EQ(report.value("categories").toArray().size(), 11);
    QJsonArray const steps = report.value("steps").toArray();
    ASSERT_EQ(steps.size(), 42);
    EXPECT_EQ(steps.first().toObject().value("id").toString(), "01_create_document");
    EXPECT_EQ(steps.last().toObject().value("id").toString(), "42_final_composite");
    // The synthetic input each step sends at the 512-pixel canvas.
    std::map<int, int> const inputs{{16, 12}, {20, 6}, {21, 6}, {22, 6}, {29, 16}, {32, 12}, {33, 24}, {36, 6}};
    for (auto const& [number, count] : inputs) {
        QJsonObject const step = steps[number - 1].toObject();
        EXPECT_EQ(step.value("inputs").toInt(), count) << step.value("id").toString().toStdString();
        EXPECT_FALSE(step.value("timed_out").toBool()) << step.value("id").toString().toStdString();
    }
    for (int number : {29, 30, 31, 32, 35}) {
        EXPECT_TRUE(steps[number - 1].toObject().contains("frames"));
    }
    QString const checksum
        = report.value("document").toObject().value("composite_checksum_fnv1a64").toString();
    EXPECT_TRUE(QRegularExpression("^0X[0-9A-F]{16}$").match(checksum).hasMatch()) << checksum.toStdString();
    EXPECT_NE(report.value("build_type").toString(), "");

    QJsonObject const again = read_json(home.filePath("second/out/stress-latest.json"));
    EXPECT_EQ(again.value("document").toObject().value("composite_checksum_fnv1a64").toString(), checksum);
    EXPECT_EQ(again.value("document").toObject().value("final_layer_count"),
        report.value("document").toObject().value("final_layer_count"));
}

// A report folder that cannot be made: the scene save fails without a box
// nobody would answer, the run goes on, and the process says it failed.
TEST_F(ProgramProcess, StressTestWithAnUnwritableReportFolderExitsWithOne)
{
    QFile blocker(home.filePath("first/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess process;
    start(process, {"--stress-test=smoke", "--stress-report-dir", "blocker/reports"}, "first");
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
}

TEST_F(ProgramProcess, MediumIsNoStressPreset)
{
    QProcess process;
    start(process, {"--stress-test=medium"}, "first");
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).trimmed(),
        "Unknown stress test preset 'medium' (use quick, small, standard, or huge)");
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

    // The same person in a shell that names them otherwise: still one window.
    user = "someone-else";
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
