// The Layer Style dialog's first open in a process, the wait a user has after
// every start: each run starts the open probe (the editor's window with one
// styled layer) as a child and takes the time it reports from the
// `edit_active_layer_style()` call to the dialog's first painted frame. The
// second open of the same process is the counter "second_open_ms".
//
// Two cases: settings and libraries made fresh for every run (the first start
// after installing, when the factory styles, patterns and gradients are
// written), and the libraries a previous run left (every later start).
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct OpenTimes {
    double first_ms = 0.0;
    double second_ms = 0.0;
};

std::optional<OpenTimes> run_probe(QString const& settings_home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", settings_home);
    env.insert("XDG_DATA_HOME", settings_home);
    env.insert("XDG_RUNTIME_DIR", settings_home);
    env.insert("VELMOR_NO_SINGLE_INSTANCE", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMOR_LAYER_STYLE_OPEN_PROBE), {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    QString const output = QString::fromUtf8(process.readAllStandardError());
    auto stage = [&](QString const& name) -> std::optional<double> {
        QRegularExpression const line(QStringLiteral(R"(stage=%1 elapsed_ms=([0-9.]+))").arg(name));
        QRegularExpressionMatch const match = line.match(output);
        return match.hasMatch() ? std::optional<double>(match.captured(1).toDouble()) : std::nullopt;
    };
    std::optional<double> const first = stage(QStringLiteral("layer_style\\.first_open"));
    std::optional<double> const second = stage(QStringLiteral("layer_style\\.second_open"));
    if (!first || !second) {
        return std::nullopt;
    }
    return OpenTimes{*first, *second};
}

// Times one probe run per iteration, in the settings folder `home` gives it.
void time_probe_runs(benchmark::State& state, std::function<QString()> const& home)
{
    double second_total = 0.0;
    for (auto _ : state) {
        std::optional<OpenTimes> const times = run_probe(home());
        if (!times) {
            state.SkipWithError("The probe did not report both opens of the dialog.");
            return;
        }
        state.SetIterationTime(times->first_ms / 1000.0);
        second_total += times->second_ms;
    }
    state.counters["second_open_ms"] = benchmark::Counter(
        second_total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

void BM_LayerStyleFirstOpenFreshSettings(benchmark::State& state)
{
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    time_probe_runs(state, [&homes] {
        homes.push_back(std::make_unique<QTemporaryDir>());
        return homes.back()->path();
    });
}
BENCHMARK(BM_LayerStyleFirstOpenFreshSettings)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LayerStyleFirstOpenSavedLibraries(benchmark::State& state)
{
    QTemporaryDir const home;
    if (!run_probe(home.path())) {
        state.SkipWithError("The probe did not write its libraries.");
        return;
    }
    time_probe_runs(state, [&home] { return home.path(); });
}
BENCHMARK(BM_LayerStyleFirstOpenSavedLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
