#pragma once

#include <QMenuBar>

namespace velmor::ui {

// The window's menu bar. Alt is the tools' modifier (the colour pick, the
// subtracting selection, zooming out), so Alt pressed and released on its
// own leaves the keys with the canvas: the menu bar never takes the keyboard
// from a bare tap of it, where the digits typed next for an opacity would be
// lost to its titles. Alt with a menu's access letter opens that menu.
//
// A menu opened with the pointer and closed with Escape closes the way a
// click beside it does: the keys go back to where they were (the canvas, an
// open text edit) instead of to the menu bar, whose lit title would take the
// next letters as the window's shortcuts. A menu reached with the keyboard
// still steps back to the menu bar's titles.
class AltModifierMenuBar : public QMenuBar {
public:
    explicit AltModifierMenuBar(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    // Whether the filter took the key: Escape in a top menu the pointer opened.
    bool close_pointer_menu_on_escape(QObject* watched, QEvent* event);

    // The open top menu was opened while the bar was not walked by the keys.
    bool menu_opened_by_pointer_ = false;
};

} // namespace velmor::ui
