// The editor from process start to its first painted frame, as a user starts
// it a second time: offscreen, no single-instance server, the settings of an
// earlier run, no update check. The time is read from the program's own
// VELMOR_UI_PROFILE stage "startup.first_frame"; the child is ended by its pid
// once that line arrives.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <optional>

namespace {

struct StartupHome {
    QTemporaryDir home;

    StartupHome()
    {
        QSettings settings(home.filePath("Velmor/Velmor.ini"), QSettings::IniFormat);
        settings.setValue("updates/checkOnStartup", false);
        settings.setValue("window/normalGeometry", QRect(0, 0, 1280, 860));
        settings.setValue("window/maximized", false);
        settings.sync();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("VELMOR_NO_SINGLE_INSTANCE", "1");
        env.insert("VELMOR_UI_PROFILE", "1");
        return env;
    }
};

// The stage's milliseconds since main() began, or none when the child ended
// or stayed silent for 20 seconds.
std::optional<double> run_to_first_frame(
    QString const& program, QProcessEnvironment const& env, QStringList const& arguments, double& wall_ms)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer wall;
    wall.start();
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    QRegularExpression const line(R"(stage=startup\.first_frame elapsed_ms=([0-9.]+))");
    QByteArray seen;
    std::optional<double> stage;
    while (!stage && wall.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardError();
        QRegularExpressionMatch const match = line.match(QString::fromUtf8(seen));
        if (match.hasMatch()) {
            stage = match.captured(1).toDouble();
        }
    }
    wall_ms = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    if (process.processId() > 0) {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    }
    process.waitForFinished(5000);
    return stage;
}

void time_startup(benchmark::State& state, QStringList const& arguments, StartupHome const& home,
    QString const& program = QStringLiteral(VELMOR_EXECUTABLE))
{
    QProcessEnvironment const env = home.environment();
    double stage_total = 0.0;
    for (auto _ : state) {
        double wall_ms = 0.0;
        std::optional<double> const stage = run_to_first_frame(program, env, arguments, wall_ms);
        if (!stage) {
            state.SkipWithError("The editor did not report its first frame.");
            return;
        }
        state.SetIterationTime(wall_ms / 1000.0);
        stage_total += *stage;
    }
    state.counters["first_frame_stage_ms"] = benchmark::Counter(stage_total / static_cast<double>(state.iterations()));
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    StartupHome const home;
    time_startup(state, {}, home);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The peer, timed the same way in the same run: only the ratio holds.
void BM_PeerBareWindowWithDocksToFirstFrame(benchmark::State& state)
{
    StartupHome const home;
    time_startup(state, {}, home, QStringLiteral(VELMOR_BARE_WINDOW_PEER));
}
BENCHMARK(BM_PeerBareWindowWithDocksToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartupWithA4000x3000File(benchmark::State& state)
{
    StartupHome const home;
    QString const file = home.home.filePath("large.png");
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (!image.save(file)) {
        state.SkipWithError("The 4000 x 3000 picture could not be written.");
        return;
    }
    time_startup(state, {file}, home);
}
BENCHMARK(BM_StartupWithA4000x3000File)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
