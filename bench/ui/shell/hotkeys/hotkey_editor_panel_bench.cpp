// Every capture outcome rebuilds all rows, so building the page and
// refreshing it must stay quick for a full window's worth of commands.
#include "ui/shell/hotkeys/hotkey_editor_panel.h"

#include "bench/ui/support/bench_application.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace velmor::ui;

using velmor::bench::application;

// 400 commands: ten menus of 36 items (every fourth in a submenu) and 40
// tool commands, with some default shortcuts clashing.
struct Commands {
    QMenuBar menu_bar;
    HotkeyRegistry registry;

    Commands()
    {
        int made = 0;
        for (int m = 0; m < 10; ++m) {
            QMenu* menu = menu_bar.addMenu(QStringLiteral("Menu %1").arg(m));
            QMenu* sub = menu->addMenu(QStringLiteral("Sub %1").arg(m));
            for (int i = 0; i < 36; ++i, ++made) {
                QAction* action = (i % 4 == 0 ? sub : menu)->addAction(QStringLiteral("Command %1...").arg(made));
                registry.register_command(action, QStringLiteral("menu.command_%1").arg(made),
                    {QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + made % 26)), QKeySequence(Qt::Key_F1 + made % 12)});
            }
        }
        for (int i = 0; i < 40; ++i, ++made) {
            auto* action = new QAction(QStringLiteral("Tool %1").arg(i), &menu_bar);
            registry.register_command(action, QStringLiteral("tool.t%1").arg(i), {QKeySequence(Qt::Key_A + i % 26)},
                QStringLiteral("tools"));
        }
    }
};

void BM_HotkeyPageBuild(benchmark::State& state)
{
    application();
    Commands commands;
    for (auto _ : state) {
        HotkeyEditorPanel panel(commands.registry, &commands.menu_bar);
        benchmark::DoNotOptimize(panel.rows().size());
    }
}
BENCHMARK(BM_HotkeyPageBuild)->Unit(benchmark::kMillisecond);

void BM_HotkeyPageRefreshRows(benchmark::State& state)
{
    application();
    Commands commands;
    HotkeyEditorPanel panel(commands.registry, &commands.menu_bar);
    for (auto _ : state) {
        panel.refresh_rows();
        // The replaced chips are deleted by the event loop, as in the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_HotkeyPageRefreshRows)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// What the user waits for: the page built, laid out and painted once.
void BM_HotkeyPageBuildAndShow(benchmark::State& state)
{
    application();
    Commands commands;
    for (auto _ : state) {
        HotkeyEditorPanel panel(commands.registry, &commands.menu_bar);
        panel.resize(700, 600);
        panel.show();
        QImage target(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_HotkeyPageBuildAndShow)->Unit(benchmark::kMillisecond);

} // namespace
