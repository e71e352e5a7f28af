// Every colour request builds a picker, and a drag over the plane or the
// wheel repaints it on every move (one HSV conversion per pixel), so both
// must stay far below a frame.
#include "ui/shell/color/color_picker.h"

#include "bench/ui/support/bench_application.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/color/color_picker_widgets.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using velmor::bench::application;
using velmor::ui::VelmorColorPicker;

std::unique_ptr<VelmorColorPicker> shown_picker(int tab)
{
    auto picker = std::make_unique<VelmorColorPicker>(QColor(40, 120, 200));
    picker->resize(540, 400);
    picker->findChild<QTabWidget*>("velmorColorPickerTabs")->setCurrentIndex(tab);
    picker->show();
    QApplication::processEvents();
    return picker;
}

QPointF centre_of(QSize size)
{
    return {size.width() / 2.0, size.height() / 2.0};
}

// A left-button press at `start` (from the widget's size), then drag moves
// along a line through it, each with the synchronous repaint it asks for.
void drag_and_repaint(
    benchmark::State& state, char const* widget_name, int tab, QPointF (*start)(QSize), bool vertical)
{
    application();
    auto picker = shown_picker(tab);
    QWidget* widget = picker->findChild<QWidget*>(widget_name);
    QPointF const pressed = start(widget->size());
    QMouseEvent press(QEvent::MouseButtonPress, pressed, widget->mapToGlobal(pressed), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % widget->width();
        QPointF const at = vertical ? QPointF(pressed.x(), step) : QPointF(step, pressed.y());
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        widget->repaint();
    }
}

void BM_PlaneDragRepaint(benchmark::State& state)
{
    drag_and_repaint(state, "velmorColorPlane", 0, centre_of, false);
}
BENCHMARK(BM_PlaneDragRepaint)->Unit(benchmark::kMillisecond);

// Across the wheel's square: saturation and value change.
void BM_WheelSquareDragRepaint(benchmark::State& state)
{
    drag_and_repaint(state, "velmorColorWheel", 1, centre_of, false);
}
BENCHMARK(BM_WheelSquareDragRepaint)->Unit(benchmark::kMillisecond);

// Around the ring (pressed on its right side, moved up and down): the hue and so
// the square's field change on every move.
void BM_WheelRingDragRepaint(benchmark::State& state)
{
    auto on_ring = [](QSize size) {
        velmor::ui::ColorWheelGeometry const g = velmor::ui::color_wheel_geometry(size);
        return QPointF(g.cx + g.outer_radius - 10, g.cy);
    };
    drag_and_repaint(state, "velmorColorWheel", 1, on_ring, true);
}
BENCHMARK(BM_WheelRingDragRepaint)->Unit(benchmark::kMillisecond);

// A drag along the hue strip: the plane's field changes on every move.
void BM_PlaneRepaintWhileHueDrags(benchmark::State& state)
{
    application();
    auto picker = shown_picker(0);
    QWidget* strip = picker->findChild<QWidget*>("velmorHueSlider");
    QWidget* plane = picker->findChild<QWidget*>("velmorColorPlane");
    int y = 0;
    for (auto _ : state) {
        y = (y + 3) % strip->height();
        QPointF const at(8, y);
        QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        plane->repaint();
    }
}
BENCHMARK(BM_PlaneRepaintWhileHueDrags)->Unit(benchmark::kMillisecond);

void BM_BuildPicker(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        VelmorColorPicker picker(QColor(40, 120, 200));
        benchmark::DoNotOptimize(&picker);
    }
}
BENCHMARK(BM_BuildPicker)->Unit(benchmark::kMillisecond);

void BM_Refresh256SwatchGrid(benchmark::State& state)
{
    application();
    auto picker = shown_picker(0);
    auto* combo = picker->findChild<QComboBox*>("velmorColorPaletteCombo");
    combo->setCurrentIndex(combo->findData("vga256"));
    auto& d = picker->private_state();
    for (auto _ : state) {
        d.refresh_palette_grid();
        d.palette_grid->repaint();
    }
}
BENCHMARK(BM_Refresh256SwatchGrid)->Unit(benchmark::kMillisecond);

} // namespace
