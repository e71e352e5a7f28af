#pragma once

#include "core/adjust/curves.h"
#include "ui/dialogs/adjustments/curves_histograms.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabBar;

namespace velmor::ui {

// The square graph of the curves editor: draws a copy of the editor's state
// and hands clicks, drags and keys back through its callbacks.
class CurvesGraphWidget : public QWidget {
public:
    explicit CurvesGraphWidget(QWidget* parent = nullptr);
    ~CurvesGraphWidget() override;
    QSize sizeHint() const override;

    std::function<void(int index)> on_point_selected;
    std::function<int(int input, int output)> on_add_point; // the new point's index or -1
    std::function<void(int index, int input, int output, bool final)> on_change_point;
    std::function<void(int index)> on_delete_point;
    std::function<void(int direction)> on_cycle_point;

    void set_state(CurvesAdjustment const& adjustment, CurvesHistograms const& histograms, CurvesChannel channel,
        int selected_point);
    void set_selected_point(int index);
    void set_tonal_marker(std::optional<int> input);

    CurvesAdjustment const& adjustment() const { return adjustment_; }
    int selected_point() const { return selected_point_; }
    std::optional<int> tonal_marker() const;

    // The plot square, and the conversions between curve values and pixels.
    QRect plot_rect() const;
    QPointF point_position(int input, int output) const;
    std::pair<int, int> curve_value_at(QPointF position) const;
    // The nearest point within 10 pixels, the first on a tie; -1 for none.
    int hit_test(QPointF position) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CurvePoints const& active_points() const;

    CurvesAdjustment adjustment_;
    CurvesHistograms histograms_;
    CurvesChannel channel_ = CurvesChannel::rgb;
    std::array<CurveLut, 4> tables_{};
    int selected_point_ = 0;
    int dragged_point_ = -1;
    int tonal_marker_input_ = 0;
    bool tonal_marker_visible_ = false;
};

// Channel tabs, the graph, the selected point's numbers and the Auto and
// Reset buttons over a working copy of the curves, which stays normalized.
// Every change the user or a command makes is told through
// `on_adjustment_changed` with `final` false while a gesture goes on and true
// when it ends. The tonal sample lets an on-image drag move one point up and
// down.
class CurvesEditorWidget : public QWidget {
    Q_OBJECT

public:
    explicit CurvesEditorWidget(QWidget* parent = nullptr);
    ~CurvesEditorWidget() override;
    QSize sizeHint() const override;

    std::function<void(CurvesAdjustment const&, bool final)> on_adjustment_changed;
    std::function<void(CurvesChannel)> on_active_channel_changed;

    void set_adjustment(CurvesAdjustment const& adjustment);
    void set_histograms(CurvesHistograms histograms);
    CurvesHistogram const& active_histogram() const;
    CurvesAdjustment const& adjustment() const { return adjustment_; }
    CurvesChannel active_channel() const { return active_channel_; }
    int selected_point() const { return selected_point_; }
    void set_active_channel(CurvesChannel channel);
    void set_selected_point(int index);

    void select_point(int index);
    int add_point(int input, int output);
    void change_point(int index, int input, int output, bool final);
    void delete_point(int index);
    void cycle_point(int direction);
    void reset_curves();
    void auto_curve();
    void propose_adjustment(CurvesAdjustment adjustment, bool final);
    void apply_external_adjustment(CurvesAdjustment const& adjustment, bool final);

    bool begin_tonal_sample(int input);
    void update_tonal_sample(int delta, bool final);
    void cancel_tonal_sample();

    CurvesGraphWidget* graph() const { return graph_; }

private:
    void normalize_and_store(CurvesAdjustment const& adjustment);
    void sync_children();
    void sync_numeric_controls();
    void switch_channel(int channel);
    void tell(bool final);
    CurvePoints const& active_points() const;

    CurvesAdjustment adjustment_;
    CurvesHistograms histograms_;
    CurvesChannel active_channel_ = CurvesChannel::rgb;
    int selected_point_ = 0;
    bool syncing_ = false;
    std::optional<CurvesAdjustment> tonal_base_;
    int tonal_point_ = -1;
    int tonal_input_ = 0;
    int tonal_output_ = 0;

    QTabBar* tabs_ = nullptr;
    CurvesGraphWidget* graph_ = nullptr;
    QSpinBox* input_spin_ = nullptr;
    QSpinBox* output_spin_ = nullptr;
    QPushButton* reset_button_ = nullptr;
    QPushButton* auto_button_ = nullptr;
};

} // namespace velmor::ui
