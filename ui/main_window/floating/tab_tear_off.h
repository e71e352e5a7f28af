#pragma once

#include <QObject>

#include <functional>

class QPoint;
class QTabBar;

namespace velmor::ui {

// Watches a tab bar for a tab dragged more than 24 px above or below it and
// hands that tab over to be torn off (the move that tears is consumed).
// Within the distance the tab bar's own drag only reorders tabs.
class TabTearOffFilter : public QObject {
public:
    using TearOff = std::function<void(int index, QPoint global_position)>;

    // Installs itself on `bar`, as its child.
    TabTearOffFilter(QTabBar* bar, TearOff tear_off);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* bar_ = nullptr;
    TearOff tear_off_;
    int pressed_index_ = -1;
};

} // namespace velmor::ui
