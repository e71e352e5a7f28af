#pragma once

#include <QSpinBox>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace velmor::ui {

using LevelsHistogram = std::array<std::int32_t, 256>;

// A plausible photo's histogram, shown when there are no pixels to sample.
LevelsHistogram const& placeholder_levels_histogram();

// The channel histogram with draggable black, gamma and white input points.
// It only draws and reports drags; the dialog owns the values and sets them
// back after every change.
class LevelsInputGraph : public QWidget {
public:
    explicit LevelsInputGraph(QWidget* parent = nullptr);
    ~LevelsInputGraph() override;
    QSize sizeHint() const override;

    LevelsHistogram histogram = placeholder_levels_histogram();
    std::int32_t black_input = 0;
    std::int32_t white_input = 255;
    std::int32_t gamma_percent = 100;
    std::int32_t active_handle = 0; // 0 none, 1 black, 2 gamma, 3 white
    std::function<void(int black, int white, int gamma)> on_changed;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(double x);
};

// The output grey ramp with draggable black and white output points.
class LevelsOutputRange : public QWidget {
public:
    explicit LevelsOutputRange(QWidget* parent = nullptr);
    ~LevelsOutputRange() override;
    QSize sizeHint() const override;

    std::int32_t black_output = 0;
    std::int32_t white_output = 255;
    std::int32_t active_handle = 0; // 0 none, 1 black, 2 white
    std::function<void(int black, int white)> on_changed;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(double x);
};

// Edits the gamma as "1.00" while its value is the integer percent; a
// factor typed beyond 0.10 to 9.99 becomes the nearer end.
class LevelsGammaSpinBox : public QSpinBox {
public:
    explicit LevelsGammaSpinBox(QWidget* parent = nullptr);
    ~LevelsGammaSpinBox() override;

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    int valueFromText(QString const& text) const override;
    QString textFromValue(int value) const override;
};

// The track both graphs share: a level's x in a widget `width` wide, and the
// level under a pointer x.
double levels_track_x(int width, int level);
int levels_track_level(int width, double x);

} // namespace velmor::ui
