#pragma once

#include <QDockWidget>

#include <QScrollArea>

class QListWidget;
class QMainWindow;

namespace velmor::ui {

// The dock's property holding the least height its section asks for while
// open (0 for none); install_dock_title_bar records it.
inline constexpr char dock_open_minimum_property[] = "velmor.dockOpenMinimum";

// The height a closed section keeps beyond its title.
inline constexpr int dock_collapsed_extra_height = 8;

// The dock's property holding how many first rows of its list the section
// shows before it scrolls, when the column has room (2 unless set).
inline constexpr char dock_first_rows_property[] = "velmor.dockFirstRows";

// Shares the height of the window's dock columns among their open sections;
// the window keeps the height the person gave it. Each open section asks for
// its whole need: its own least height, and for a scrolling content the
// height of everything in it, a list the rows it has. When the column
// cannot hold that, the sections give way in steps: first down to their
// controls and first rows (which then scroll), then down to their controls
// and one row, a panel's controls giving way (compact_controls_property)
// while that helps it keep its first rows. Room left over goes to the first
// list. Only when even the floors do not fit does the section opened
// longest ago fold to its title, one at a time, so no section ever lies
// over another; a section the column folded opens again by itself once its
// floor fits.
void fit_dock_columns(QMainWindow* window);

// Fits the columns once more when the window is about to show for the first
// time, at the height it was given, so that laying itself out then does not
// make it taller than that; and again whenever the window's height changes.
void fit_dock_columns_before_first_show(QMainWindow* window);

// Records that the dock's section was opened now: when the column cannot
// hold every open section, the ones opened earlier fold first.
void note_section_opened(QDockWidget* dock);



// The scroll area of a section whose rows show whole: an empty strip below
// its viewport keeps a cut row out of sight.
class SectionScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // The widget inside whose rows show whole (see show_section_rows_whole).
    void show_rows_whole(QWidget* rows);
    // The texts inside show whole lines: the strip below ends the view on
    // the last line it shows whole, wherever it is scrolled to.
    void show_lines_whole();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keep_rows_whole();
    int cut_of_rows(int full) const;
    int cut_of_lines(int full) const;
    int nearest_line_top(int value) const;

    QWidget* rows_ = nullptr;
    bool lines_ = false;
};

// Marks the widget inside a scrolling section whose rows of `pitch` pixels
// (the last `gap` of each empty) the section shows whole: its height ends
// on a row, and its scroll moves a row at a time.
void show_section_rows_whole(SectionScrollArea* scroll, QWidget* rows, int pitch, int gap);

// Lets a section whose content is a scroll area ask for the height of all it
// shows (refitting the column when that changes) and scroll when the column
// gives it less; while open, the section may grow as tall as its content,
// never less than `least_largest_height`.
void fit_scroll_section_to_content(QDockWidget* dock, QScrollArea* scroll, int least_largest_height);

// Lets a section whose content is a list ask for the rows it holds: the
// column is fitted again, once the list has settled, when rows come or go.
void fit_list_section_to_rows(QDockWidget* dock, QListWidget* list);

// Holds a shown, normal window at its height for its lifetime, so that
// showing a section (which lays the window out at once) cannot make it
// taller before the column has shared the height out.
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
    // A double click on the title floats the dock open, at least as tall
    // as it was docked and as its content needs, in a place of its own; a
    // double click docks it again in front of its tabbed partners. A dock
    // dragged out lies where the pointer puts it, on its screen.
    bool event(QEvent* event) override;
    // Floating, the dock draws its own frame: with a title of its own, the
    // window manager gives it none, and it would not stand out from what
    // lies under it.
    void paintEvent(QPaintEvent* event) override;

private:
    bool dragged_out_ = false; // floated by a drag that has not ended yet
};

} // namespace velmor::ui
