#pragma once

#include "core/model/layer_style.h"
#include "core/paint/gradient_stops.h"
#include "filters/engine/filter_types.h"
#include "ui/main_window/stress/stress_presets.h"
#include "ui/main_window/stress/stress_report.h"
#include "ui/main_window/stress/stress_window_services.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QMainWindow;
class QProgressDialog;

namespace velmor {
class Layer;
}

namespace velmor::ui {

struct StressRectFill {
    QRect rect; // document pixels, inclusive corners
    QColor color;
};

using StressParameterMap = std::map<std::string, FilterValue>;

// Counts the paint events of the widget it watches; consumes nothing.
class PaintCounterFilter : public QObject {
public:
    int paint_count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Each layer counts one, plus its children.
int count_layers(std::vector<Layer> const& layers);

// The 42 timed steps of the profiling stress test, driving the live window
// through its commands and synthetic input. Built for one run; run() is
// called once and pumps the event loop itself.
class StressTestRunner {
public:
    StressTestRunner(QMainWindow& window, StressWindowServices services, StressTestOptions const& options,
        QString report_dir);

    StressTestReport run();
    StressTestReport& report() { return report_; }
    int step_number() const { return step_number_; }
    bool cancelled() const { return cancelled_; }
    // The step protocol around one step's work; the work ends with settle().
    // With `count_frames` the canvas's paint events during the step give its
    // frames and frames per second.
    void run_step(char const* id, std::function<void()> const& work, bool count_frames = false);
    void settle();
    void trim_history(int keep);

    // Scene-building operations the phases share.
    QPoint canvas_widget_point(QPoint document_point);
    void send_canvas_mouse(QEvent::Type type, QPoint widget_point, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers);
    void send_canvas_key(int key, Qt::KeyboardModifiers modifiers);
    void drag_path(std::vector<QPoint> const& points, int steps);
    void draw_filled_shape(CanvasTool tool, QPoint from, QPoint to, QColor const& color, int corner_radius);
    void configure_gradient_tool(std::vector<GradientStop> const& stops, int opacity, bool reverse);
    void configure_radial_gradient_tool(std::vector<GradientStop> const& stops, int opacity, bool reverse);
    std::uint64_t add_named_layer(QString const& name);
    void rename_active_layer(QString const& name);
    void apply_filter_to_active_layer(
        QString const& filter_id, StressParameterMap const& overrides, QString const& history_label);
    void fill_rects(std::uint64_t layer_id, std::vector<StressRectFill> const& fills, QString const& history_label);
    void trim_layer_to_content(std::uint64_t layer_id);
    void apply_layer_style(std::uint64_t layer_id, LayerStyle const& style, QString const& history_label);
    std::uint64_t place_text(QPoint point, QString const& text, int pixel_size, QColor const& color);
    void select_layer_rows(std::vector<std::uint64_t> const& ids);
    void select_layers(std::vector<std::uint64_t> const& ids);
    void choose_monospace_font();
    void select_blend_mode(int blend_mode);
    void set_layer_opacity(int percent);
    static void append_sprite_cells(std::vector<StressRectFill>& fills, char const* const* rows, int row_count,
        int column, int row, int cell, QPoint origin, bool mirrored);

    int input_count() const { return input_count_; }

private:
    CanvasWidget* canvas() const;
    Document* document() const;
    int s(double fraction, int floor = 1) const;
    QPoint p(double fx, double fy) const;

    void phase_setup();
    void phase_paint_hardware();
    void phase_text();
    void phase_atmosphere();
    void phase_filters();
    void phase_adjustments();
    void phase_move_matrix();
    void phase_interact();
    void phase_history();
    void phase_io();
    void phase_composite();
    void run_adjustment_step(char const* id, AdjustmentSettings const& settings, QString const& name);
    void run_move_drag_step(char const* id, std::vector<std::uint64_t> const& layers,
        std::vector<QPoint> const& path, int moves);
    LayerStyle scene_bevel_style(double depth, int size) const;
    BrushTipLibrary* brush_library() const;
    // The Brush tool with the tip, its settings, a fixed dynamics seed (every
    // run paints the same dabs) and the foreground colour.
    void set_up_brush(QString const& tip, int size, int opacity, int softness, std::uint32_t seed, QColor const& color);

    QMainWindow& window_;
    StressWindowServices services_;
    StressTestOptions options_;
    QString report_dir_;
    int canvas_size_ = 1024;
    StressTestReport report_;
    bool step_timed_out_ = false;
    int input_count_ = 0;
    int step_number_ = 0;
    bool cancelled_ = false;
    QProgressDialog* progress_ = nullptr;

    std::uint64_t wall_texture_layer_id_ = 0;
    std::uint64_t desk_layer_id_ = 0;
    std::uint64_t monitor_layer_id_ = 0;
    std::uint64_t screen_layer_id_ = 0;
    std::uint64_t keys_layer_id_ = 0;
    std::uint64_t mug_layer_id_ = 0;
    std::uint64_t steam_layer_id_ = 0;
    std::uint64_t modem_layer_id_ = 0;
    std::uint64_t floppies_layer_id_ = 0;
    std::uint64_t cafe_quest_layer_id_ = 0;
    std::vector<std::uint64_t> boot_text_layer_ids_;
    std::uint64_t load_line_layer_id_ = 0;
    QPoint load_line_anchor_;
    std::uint64_t sticky_note_layer_id_ = 0;
    std::uint64_t title_layer_id_ = 0;
    std::uint64_t bloom_layer_id_ = 0;
    QRect screen_rect_;
    QRect game_viewport_;
};

// runner.run() with what escapes it turned into the report's warning
// "Scenario failed: ..." and `success` false; the steps recorded so far stay.
void run_stress_runner_guarded(StressTestRunner& runner);

} // namespace velmor::ui
