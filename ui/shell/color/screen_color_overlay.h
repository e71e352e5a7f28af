#pragma once

#include <QWidget>

#include <functional>

namespace velmor::ui {

// A see-through window over every screen that takes the next press: the
// callback gets the press's global position and whether it picks a colour
// (the left button or the pen tip); Escape ends it without one.
class ScreenColorOverlay : public QWidget {
public:
    explicit ScreenColorOverlay(std::function<void(QPoint, bool)> on_finish);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::function<void(QPoint, bool)> on_finish_;
};

} // namespace velmor::ui
