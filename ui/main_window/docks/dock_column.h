#pragma once

#include <QDockWidget>
#include <QRect>

class QMainWindow;
class QScrollArea;

namespace velmor::ui {

// The dock's property holding the least height its section asks for while
// open (0 for none); install_dock_title_bar records it.
inline constexpr char dock_open_minimum_property[] = "velmor.dockOpenMinimum";

// Shares the height of the window's dock columns among their open sections
// so that opening one does not make the window taller. Each open section
// first asks for its whole need: its own least height, and for a scrolling
// content the height of everything in it. When the column cannot hold that,
// the sections give way in proportion to what they can spare, down to their
// floors: a scrolling content to its scroll area's least height, a section
// with a list to its title, its controls and one row of the list (which
// then scrolls), the others to what their content needs to show uncut. Only
// when even the floors do not fit does the window grow, and only inside its
// screen's available area; once the sections need less again, it goes back
// to the place and height it had, unless the user resized it meanwhile.
void fit_dock_columns(QMainWindow* window);

// The window's normal geometry as the user gave it: the height and place it
// had before the column made it taller, while that growth lasts.
QRect geometry_to_remember(QMainWindow const* window);

// Fits the columns once more when the window is about to show for the first
// time, at the height it was given, so that laying itself out then does not
// make it taller than that.
void fit_dock_columns_before_first_show(QMainWindow* window);

// Lets a section whose content is a scroll area ask for the height of all it
// shows (refitting the column when that changes) and scroll when the column
// gives it less; while open, the section may grow as tall as its content,
// never less than `least_largest_height`.
void fit_scroll_section_to_content(QDockWidget* dock, QScrollArea* scroll, int least_largest_height);

// Holds a shown, normal window at its height for its lifetime, so that
// showing a section (which lays the window out at once) cannot make it
// taller before the column has shared the height out; the column itself may
// still make it taller inside its screen.
class HeldWindowHeight {
public:
    explicit HeldWindowHeight(QWidget* window);
    ~HeldWindowHeight();
    HeldWindowHeight(HeldWindowHeight const&) = delete;
    HeldWindowHeight& operator=(HeldWindowHeight const&) = delete;

private:
    QWidget* window_ = nullptr;
    int* depth_ = nullptr;
};

// A dock of the window's columns. Shown again after it was closed (its
// title's close button, the palette chip), it takes its share of the
// column's height from the other sections instead of growing the window:
// showing a widget lays its window out at once, before anything else can
// refit the column.
class ColumnDock : public QDockWidget {
public:
    using QDockWidget::QDockWidget;

    void setVisible(bool visible) override;

protected:
    // A double click on the title floats the dock where it was docked; it
    // moves to a place of its own. A dock dragged out lies where the
    // pointer puts it, on its screen.
    bool event(QEvent* event) override;
    // Floating, the dock draws its own frame: with a title of its own, the
    // window manager gives it none, and it would not stand out from what
    // lies under it.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmor::ui
