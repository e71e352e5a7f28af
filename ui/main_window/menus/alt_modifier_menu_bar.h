#pragma once

#include <QMenuBar>

namespace velmor::ui {

// The window's menu bar. Alt pressed and released on its own arms the menu
// bar for the keyboard (the first menu's title lights up and the arrows walk
// the menus); Alt held for something else must not. The toolkit already
// counts a click or a pointer move during the Alt as such a use, but not a
// turn of the wheel or a pen on the tablet, so Alt with the wheel zooming
// the canvas left the menu bar armed and the next arrow key opened File
// instead of nudging. Here those count as the pointer input they are.
class AltModifierMenuBar : public QMenuBar {
public:
    explicit AltModifierMenuBar(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmor::ui
