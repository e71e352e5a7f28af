// The shell's services at a full window's size: resolving 600 commands'
// shortcuts (every start and every shortcut-page refresh), building the page
// for them, and a language switch that retranslates 3,000 bound objects.
#include "ui/shell/hotkeys/hotkey_editor_panel.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_retranslation.h"

#include "bench/ui/support/bench_application.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace velmor::ui;
using velmor::bench::application;

// 600 commands: twelve menus of 40 (every fifth in a submenu), 120 tools;
// defaults clash so the resolution records conflicts too.
struct SixHundredCommands {
    QMenuBar menu_bar;
    HotkeyRegistry registry;

    SixHundredCommands()
    {
        int made = 0;
        for (int m = 0; m < 12; ++m) {
            QMenu* menu = menu_bar.addMenu(QStringLiteral("Menu %1").arg(m));
            QMenu* sub = menu->addMenu(QStringLiteral("Sub %1").arg(m));
            for (int i = 0; i < 40; ++i, ++made) {
                QAction* action = (i % 5 == 0 ? sub : menu)->addAction(QStringLiteral("Command %1...").arg(made));
                registry.register_command(action, QStringLiteral("menu.command_%1").arg(made),
                    {QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + made % 26)),
                        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key(Qt::Key_F1 + made % 12))});
            }
        }
        for (int i = 0; i < 120; ++i, ++made) {
            auto* action = new QAction(QStringLiteral("Tool %1").arg(i), &menu_bar);
            registry.register_command(action, QStringLiteral("tool.t%1").arg(i), {QKeySequence(Qt::Key_A + i % 26)},
                QStringLiteral("tools"));
        }
    }
};

void BM_ResolveHotkeys600(benchmark::State& state)
{
    application();
    SixHundredCommands commands;
    HotkeyOverrides overrides;
    for (int i = 0; i < 60; ++i) {
        overrides.insert(QStringLiteral("menu.command_%1").arg(i * 7), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_A + i % 26))});
    }
    for (auto _ : state) {
        HotkeyResolution const resolution = resolve_hotkey_assignments(commands.registry.commands(), overrides);
        benchmark::DoNotOptimize(resolution.conflicts.size());
    }
}
BENCHMARK(BM_ResolveHotkeys600)->Unit(benchmark::kMicrosecond);

void BM_HotkeyPageBuild600(benchmark::State& state)
{
    application();
    SixHundredCommands commands;
    for (auto _ : state) {
        auto panel = std::make_unique<HotkeyEditorPanel>(commands.registry, &commands.menu_bar);
        benchmark::DoNotOptimize(panel->rows().size());
        // Only the building is the user's wait; tearing the page down with
        // its layout requests still queued (no event loop runs here) is not.
        state.PauseTiming();
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HotkeyPageBuild600)->Unit(benchmark::kMillisecond);

// Answers every text, as a full translation would.
class EveryTextTranslator : public QTranslator {
public:
    QString translate(char const*, char const* source, char const*, int) const override
    {
        return QStringLiteral("\u8a33 ") + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

// 2,400 bound labels and 600 bound actions: installing a translator and
// retranslating the window once, then the same back to English.
void BM_LanguageSwitch3000(benchmark::State& state)
{
    application();
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    window.setCentralWidget(central);
    static char const* const sources[] = {"Opacity", "Fill", "Blend mode", "Size", "Hardness", "Spacing"};
    for (int i = 0; i < 2400; ++i) {
        auto* label = new QLabel(central);
        bind_widget_text(label, sources[i % 6]);
        layout->addWidget(label);
    }
    QMenu* menu = window.menuBar()->addMenu(QString());
    bind_action_text(menu->menuAction(), "Layer");
    for (int i = 0; i < 599; ++i) {
        bind_action_text(menu->addAction(QString()), sources[i % 6]);
    }
    EveryTextTranslator translator;
    for (auto _ : state) {
        QCoreApplication::installTranslator(&translator);
        retranslate_window(&window);
        QCoreApplication::removeTranslator(&translator);
        retranslate_window(&window);
    }
    state.counters["bound_objects"] = 3000;
}
BENCHMARK(BM_LanguageSwitch3000)->Unit(benchmark::kMillisecond);

} // namespace
