// The on-canvas text editor's repeated work in the real window: the live
// preview after a keystroke in a 40-character, 72-pixel point text with a
// drop shadow on a 4000 x 3000 document (from the preview timer's render to
// the canvas repainting its rectangle), opening an imported box text whose
// stored lines make the metric fit try every scale, the editor's relayout
// after a zoom step, and the editor drawing a 240-word box text as its commit
// will after a keystroke at 47 %.
#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/main_window.h"
#include "core/model/text_layer_keys.h"
#include "ui/main_window/text/type_tool_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

namespace {

using namespace velmor;
using namespace velmor::ui;

MainWindow& type_bench_window()
{
    bench::application();
    static MainWindow* window = [] {
        auto* made = new MainWindow;
        made->resize(1400, 900);
        made->show();
        QApplication::processEvents();
        return made;
    }();
    return *window;
}

// A committed point text layer with a drop shadow, open in the editor again.
QTextEdit* open_styled_text(MainWindow& window)
{
    window.type_tool_editor().cancel_active_text_editor();
    window.reset_document(4000, 3000, Qt::white, "Type bench", 72);
    window.active_canvas()->set_zoom_centered(0.25);
    if (auto* size = window.findChild<QDoubleSpinBox*>("textSizeSpin")) {
        size->setValue(72);
    }
    QString const forty = QStringLiteral("The quick brown fox jumps over lazy dogs");
    window.add_text_at(QPoint(400, 400), QRect());
    auto* editor = window.active_canvas()->findChild<QTextEdit*>("inlineTextEditor");
    editor->setPlainText(forty);
    window.commit_active_text_editor();
    QApplication::processEvents();
    Document& document = window.document();
    Layer* layer = document.find_layer(*document.active_layer_id());
    layer->layer_style().drop_shadows.push_back(DropShadowEffect{});
    Rect const bounds = layer->bounds();
    window.add_text_at(QPoint(bounds.x + 2, bounds.y + 2), QRect());
    QApplication::processEvents();
    return window.active_canvas()->findChild<QTextEdit*>("inlineTextEditor");
}

// One keystroke at the end of the text: the last letter typed over.
void retype_last_character(QTextEdit& editor, int keystroke)
{
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
    cursor.insertText(QString(QChar(u'a' + (keystroke % 26))));
}

void BM_TextPreviewAfterAKeystroke(benchmark::State& state)
{
    MainWindow& window = type_bench_window();
    QTextEdit* editor = open_styled_text(window);
    if (editor == nullptr) {
        state.SkipWithError("No editor opened.");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        retype_last_character(*editor, next++);
        QApplication::processEvents();
        state.ResumeTiming();
        window.type_tool_editor().update_text_editor_preview(editor);
        window.active_canvas()->repaint();
    }
}
BENCHMARK(BM_TextPreviewAfterAKeystroke)->Unit(benchmark::kMillisecond);

// A box text laid out here in more lines than its stored pixels hold, as a
// file from another machine's fonts may be: opening it fits the metric
// scale over all 35 candidates.
std::uint64_t make_imported_box_text(MainWindow& window)
{
    window.type_tool_editor().cancel_active_text_editor();
    window.reset_document(2000, 1500, Qt::white, "Type bench", 72);
    window.active_canvas()->set_zoom_centered(0.5);
    if (auto* size = window.findChild<QDoubleSpinBox*>("textSizeSpin")) {
        size->setValue(24);
    }
    window.add_text_at(QPoint(200, 200), QRect(200, 200, 420, 300));
    auto* editor = window.active_canvas()->findChild<QTextEdit*>("inlineTextEditor");
    editor->setPlainText(QStringLiteral("Imported paragraph text that wraps over several lines of its box, "
                                        "set in a face this machine lays out a little wider than the one it "
                                        "was made with, so its lines fall differently."));
    window.commit_active_text_editor();
    QApplication::processEvents();
    Document& document = window.document();
    Layer* layer = document.find_layer(*document.active_layer_id());
    layer->metadata()[text_raster_status_key] = text_raster_velmor;
    layer->metadata()["velmor.text.line_aware_box_preview"] = "true";
    // Two stored lines of ink where this machine's layout makes more.
    PixelBuffer stored(layer->bounds().width, layer->bounds().height, PixelFormat::rgba8());
    stored.clear(0);
    for (int y : {4, 5, 6, 7, 8, 9, 10, 11, 40, 41, 42, 43, 44, 45, 46, 47}) {
        for (int x = 0; x < stored.width() * 2 / 3; ++x) {
            stored.pixel(x, y)[3] = 255;
        }
    }
    layer->set_pixels(stored);
    return layer->id();
}

void BM_OpeningImportedBoxTextWithItsMetricFit(benchmark::State& state)
{
    MainWindow& window = type_bench_window();
    std::uint64_t const id = make_imported_box_text(window);
    for (auto _ : state) {
        state.PauseTiming();
        window.type_tool_editor().cancel_active_text_editor();
        QApplication::processEvents();
        Layer const* layer = window.document().find_layer(id);
        QPoint const inside(layer->bounds().x + 2, layer->bounds().y + 2);
        state.ResumeTiming();
        window.add_text_at(inside, QRect());
    }
    // The fitted scale shows that the fit ran (1 when nothing was stored).
    auto* editor = window.active_canvas()->findChild<QTextEdit*>("inlineTextEditor");
    bool ok = false;
    double const scale = editor != nullptr ? editor->property("velmor.textMetricScale").toDouble(&ok) : 0.0;
    state.counters["fitted_scale"] = ok ? scale : 1.0;
    window.type_tool_editor().cancel_active_text_editor();
}
BENCHMARK(BM_OpeningImportedBoxTextWithItsMetricFit)->Unit(benchmark::kMillisecond);

void BM_TextEditorZoomRelayout(benchmark::State& state)
{
    MainWindow& window = type_bench_window();
    QTextEdit* editor = open_styled_text(window);
    if (editor == nullptr) {
        state.SkipWithError("No editor opened.");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool const in = next++ % 2 == 0;
        window.active_canvas()->set_zoom_centered(in ? 0.5 : 0.25);
        // The view change already laid the editor out; the stored zoom put
        // back makes the timed relayout rescale the document as a zoom step
        // does.
        editor->setProperty("velmor.editorZoom", in ? 0.25 : 0.5);
        state.ResumeTiming();
        window.type_tool_editor().relayout_text_editor(editor, false);
    }
}
BENCHMARK(BM_TextEditorZoomRelayout)->Unit(benchmark::kMillisecond);

void BM_BoxTextEditDrawnAfterAKeystroke(benchmark::State& state)
{
    MainWindow& window = type_bench_window();
    window.type_tool_editor().cancel_active_text_editor();
    window.reset_document(3000, 2000, Qt::white, "Type bench", 72);
    QApplication::processEvents();
    window.active_canvas()->set_zoom_centered(0.47);
    if (auto* size = window.findChild<QDoubleSpinBox*>("textSizeSpin")) {
        size->setValue(36);
    }
    window.add_text_at(QPoint(200, 200), QRect(200, 200, 1600, 1300));
    auto* editor = window.active_canvas()->findChild<QTextEdit*>("inlineTextEditor");
    if (editor == nullptr) {
        state.SkipWithError("No editor opened.");
        return;
    }
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
        QStringList words;
        for (int word = 0; word < 48; ++word) {
            words << QStringLiteral("typeset words of many widths").section(QLatin1Char(' '), word % 5, word % 5);
        }
        paragraphs << words.join(QLatin1Char(' '));
    }
    editor->setPlainText(paragraphs.join(QLatin1Char('\n')));
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        retype_last_character(*editor, next++);
        state.ResumeTiming();
        editor->viewport()->repaint();
    }
    window.type_tool_editor().cancel_active_text_editor();
}
BENCHMARK(BM_BoxTextEditDrawnAfterAKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
