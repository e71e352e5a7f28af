#pragma once

#include <QMenuBar>

#include <functional>

namespace velmor::ui {

// The window's menu bar. Alt pressed and released on its own arms the menu
// bar for the keyboard (the first menu's title lights up and the arrows walk
// the menus); Alt held for something else must not. The toolkit already
// counts a click or a pointer move during the Alt as such a use, but not a
// turn of the wheel or a pen on the tablet, so Alt with the wheel zooming
// the canvas left the menu bar armed and the next arrow key opened File
// instead of nudging. Here those count as the pointer input they are.
//
// Alt tapped while a gesture holds the pointer (a button down on the canvas,
// a pen stroke, an open magnetic lasso) is the tools' modifier too: it never
// arms the menu bar, whose focus would end the stroke under the pointer.
//
// A menu opened with the pointer and closed with Escape closes the way a
// click beside it does: the keys go back to where they were (the canvas, an
// open text edit) instead of to the menu bar, whose lit title would take the
// next letters as the window's shortcuts. A menu reached with the keyboard
// (Alt, then the arrows) still steps back to the menu bar's titles.
class AltModifierMenuBar : public QMenuBar {
public:
    // `gesture_running` tells whether the work area holds a gesture beyond
    // the mouse buttons the toolkit knows of; it may be empty.
    explicit AltModifierMenuBar(QWidget* parent = nullptr, std::function<bool()> gesture_running = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    bool pointer_held() const;
    // Whether the filter took the key: Escape in a top menu the pointer opened.
    bool close_pointer_menu_on_escape(QObject* watched, QEvent* event);

    std::function<bool()> gesture_running_;
    // The open top menu was opened while the bar was not walked by the keys.
    bool menu_opened_by_pointer_ = false;
};

} // namespace velmor::ui
