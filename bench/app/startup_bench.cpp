// The program's own start-up before any window: the process is started with
// an unknown stress preset, which ends it right after the scale, application
// object, fonts, language and command line, the steps every launch pays for.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_StartupBeforeWindow(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(VELMOR_EXECUTABLE, {"--stress-test=none"});
        if (!process.waitForFinished(10000) || process.exitCode() != 2) {
            state.SkipWithError("The program did not stop at the preset check.");
            return;
        }
    }
}
BENCHMARK(BM_StartupBeforeWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
