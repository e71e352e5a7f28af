#include "ui/main_window/docks/dock_column.h"

#include "ui/main_window/docks/floated_section.h"
#include "ui/shell/helpers/window_frame_margins.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace velmor::ui {

namespace {

// The content's property holding the height a scrolling content asks for
// while open: all of what it shows.
constexpr char content_wanted_height_property[] = "velmor.dockContentWantedHeight";

// The properties keeping a widget's own least height while the column
// holds it lower, and a window's place before the column made it taller.
constexpr char kept_minimum_property[] = "velmor.dockKeptMinimumHeight";
constexpr char grown_from_property[] = "velmor.dockColumnGrownFrom";
constexpr char grown_to_property[] = "velmor.dockColumnGrownTo";
// The least height the window's open sections need, held as the window's
// own least height so the user can make it as short as that.
constexpr char least_height_property[] = "velmor.dockColumnLeastHeight";
// The grown height while the window is still to show at the one it needs.
constexpr int grown_at_show = -1;

// The least height a widget was given before the column first held it
// lower.
int kept_minimum_of(QWidget* widget)
{
    QVariant const kept = widget->property(kept_minimum_property);
    if (kept.isValid()) {
        return kept.toInt();
    }
    widget->setProperty(kept_minimum_property, widget->minimumHeight());
    return widget->minimumHeight();
}

// Gives the window back its least height: the one its sections need when
// the column has set one, else what its layout counts.
void apply_least_height(QWidget* window)
{
    window->setMinimumSize(0, 0);
    int const least = window->property(least_height_property).toInt();
    if (least > 0) {
        window->setMinimumHeight(least);
    }
}

// The part of a section that scrolls what it cannot show: the content
// itself when it scrolls, else the first list inside it; null for a content
// that only holds controls.
QAbstractScrollArea* scrolling_part_of(QWidget* content)
{
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(content)) {
        return scroll;
    }
    for (QAbstractScrollArea* scroll : content->findChildren<QAbstractScrollArea*>()) {
        // A combo box's list lies in a popup of its own.
        if (scroll->window() == content->window() && !scroll->isHidden()) {
            return scroll;
        }
    }
    return nullptr;
}

// The least height a list shows one whole row to scroll at.
int one_row_height_of(QAbstractScrollArea* scroll)
{
    auto* list = qobject_cast<QListWidget*>(scroll);
    if (list == nullptr) {
        return scroll->minimumSizeHint().height();
    }
    int row = 0;
    if (list->count() > 0) {
        QWidget const* shown = list->itemWidget(list->item(0));
        row = std::max({list->sizeHintForRow(0), list->visualItemRect(list->item(0)).height(),
            shown != nullptr ? shown->sizeHint().height() : 0});
    }
    if (row <= 0) {
        row = list->fontMetrics().height() + 8;
    }
    // A list squeezed to one row shows its vertical bar, which can bring
    // the horizontal one along: room for it whenever it shows.
    QScrollBar const* across = list->horizontalScrollBar();
    int const bar = across->isVisibleTo(list) ? across->sizeHint().height() : 0;
    QMargins const margins = list->contentsMargins();
    return row + 2 * list->spacing() + bar + margins.top() + margins.bottom();
}

// Holds the list at one row and every widget between it and the section's
// content at no least height of its own (`lower`), or gives them back the
// least heights they were built with.
void lower_to_one_row(QWidget* content, QAbstractScrollArea* list, bool lower, int list_height = -1)
{
    int const row = list_height > 0 ? list_height : one_row_height_of(list);
    for (QWidget* widget = list; widget != nullptr; widget = widget->parentWidget()) {
        int const kept = kept_minimum_of(widget);
        int minimum = kept;
        if (lower) {
            minimum = widget == list ? row : 0;
        }
        if (widget->minimumHeight() != minimum) {
            widget->setMinimumHeight(minimum);
        }
        if (widget->layout() != nullptr) {
            widget->layout()->invalidate();
        }
        if (widget == content) {
            break;
        }
    }
}

// The least height the content's layout lets it have.
int least_height_of(QWidget* content)
{
    QLayout* layout = content->layout();
    int laid_out = layout != nullptr ? layout->totalMinimumSize().height() : content->minimumSizeHint().height();
    // Wrapped texts need the height they take at the content's width.
    if (layout != nullptr && layout->hasHeightForWidth() && content->width() > 0) {
        laid_out = std::max(laid_out, layout->totalHeightForWidth(content->width()));
    }
    return std::max(content->minimumHeight(), laid_out);
}

struct OpenSection {
    QDockWidget* dock = nullptr;
    QWidget* content = nullptr;
    QAbstractScrollArea* scrolling = nullptr; // the part that scrolls, or null
    int title = 0;
    int own_minimum = 0;  // the section's least height while open, or 0
    bool fits_content = false; // a scroll area asking for all it shows
    int wanted = 0;       // the height the section asks for
    int floor = 0;        // the least height it shows its title and controls at
    int row_floor = 0;    // the same with its list at one row, before the title alone is all it keeps
    int given = 0;
};

std::vector<OpenSection> open_sections(QMainWindow* window, Qt::DockWidgetArea area)
{
    std::vector<OpenSection> sections;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        QWidget* content = dock->widget();
        QVariant const own = dock->property(dock_open_minimum_property);
        if (window->dockWidgetArea(dock) != area || dock->isFloating() || dock->isHidden() || content == nullptr
            || content->isHidden() || !own.isValid()) {
            continue;
        }
        OpenSection section;
        section.dock = dock;
        section.content = content;
        section.scrolling = scrolling_part_of(content);
        section.title = dock->titleBarWidget() != nullptr ? dock->titleBarWidget()->sizeHint().height() : 0;
        section.own_minimum = std::max(own.toInt(), 0);
        QVariant const wanted_content = content->property(content_wanted_height_property);
        section.fits_content = wanted_content.isValid();
        // What the content needs with its own minimums, and with the part
        // that scrolls held to one row.
        int natural = 0;
        int floor = 0;
        if (section.fits_content) {
            natural = content->minimumSizeHint().height();
            floor = natural;
        } else if (section.scrolling != nullptr) {
            lower_to_one_row(content, section.scrolling, true);
            floor = least_height_of(content);
            lower_to_one_row(content, section.scrolling, false);
            natural = least_height_of(content);
        } else {
            natural = least_height_of(content);
            floor = natural;
        }
        int const content_wanted = section.fits_content ? std::max(wanted_content.toInt(), natural) : natural;
        section.wanted = std::max(section.own_minimum, content_wanted + section.title);
        section.floor = std::min(floor + section.title, section.wanted);
        section.row_floor = section.floor;
        sections.push_back(section);
    }
    return sections;
}

void give(OpenSection& section, int height)
{
    section.given = height;
    bool const squeezed = height < section.wanted;
    if (section.fits_content) {
        // Never 0, which would leave the scroll area's own least height.
        section.content->setMinimumHeight(std::max(height - section.title, 1));
    } else if (section.scrolling != nullptr) {
        // Held lower than their own minimums, the content and its list let
        // the section shrink to its controls while the list scrolls; a list
        // that is the whole content shrinks below its row when the column
        // has no more room.
        int const below_row = section.scrolling == section.content && height < section.row_floor
            ? std::max(height - section.title, 1)
            : -1;
        lower_to_one_row(section.content, section.scrolling, squeezed, below_row);
    }
    // Last, as the contents' new minimums can lay the dock out at once, and
    // each layout pass pins a dock without a least height of its own to
    // what its content then needs: without one, the content decides again.
    section.dock->setMinimumHeight(section.own_minimum > 0 ? height : 0);
}

// Docks tabbed together share one place of the column, as high as the
// highest of them.
std::vector<std::vector<OpenSection*>> places_of(std::vector<OpenSection>& sections, QMainWindow* window)
{
    std::vector<std::vector<OpenSection*>> places;
    for (OpenSection& section : sections) {
        QList<QDockWidget*> const tabbed = window->tabifiedDockWidgets(section.dock);
        auto const place = std::find_if(places.begin(), places.end(),
            [&](std::vector<OpenSection*> const& members) { return tabbed.contains(members.front()->dock); });
        if (place == places.end()) {
            places.push_back({&section});
        } else {
            place->push_back(&section);
        }
    }
    return places;
}

int most_of(std::vector<OpenSection*> const& place, int OpenSection::*field)
{
    int most = 0;
    for (OpenSection const* section : place) {
        most = std::max(most, section->*field);
    }
    return most;
}

// The height of the tab bar over a place of tabbed docks.
int dock_tab_bar_height(QMainWindow* window, QDockWidget* dock)
{
    int const middle = dock->geometry().center().x();
    for (QTabBar* bar : window->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->geometry().left() <= middle && bar->geometry().right() >= middle) {
            return bar->height();
        }
    }
    return 0;
}

// The separators between the places of a side column: the window lays one
// out between two places unless both are of a fixed height (closed
// sections). Also counts the tab bars of tabbed places and the heights of
// the closed sections: all the column holds besides its open sections.
int column_fixed_height(QMainWindow* window, Qt::DockWidgetArea area)
{
    std::vector<QDockWidget*> places; // the shown dock of each place; tabbed docks share one
    int fixed = 0;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (window->dockWidgetArea(dock) != area || dock->isFloating() || dock->isHidden()) {
            continue;
        }
        QList<QDockWidget*> const tabbed = window->tabifiedDockWidgets(dock);
        auto const place = std::find_if(
            places.begin(), places.end(), [&](QDockWidget* other) { return tabbed.contains(other); });
        if (place == places.end()) {
            places.push_back(dock);
            if (dock->minimumHeight() == dock->maximumHeight()) {
                fixed += dock->minimumHeight();
            }
        } else if (dock->y() > (*place)->y()) {
            *place = dock; // the tabs behind lie above the window
        }
    }
    for (QDockWidget* dock : places) {
        if (!window->tabifiedDockWidgets(dock).isEmpty()) {
            fixed += dock_tab_bar_height(window, dock);
        }
    }
    std::sort(places.begin(), places.end(), [](QDockWidget* a, QDockWidget* b) { return a->y() < b->y(); });
    auto const is_fixed = [](QDockWidget* dock) { return dock->minimumHeight() == dock->maximumHeight(); };
    int separators = 0;
    for (std::size_t i = 1; i < places.size(); ++i) {
        separators += is_fixed(places[i - 1]) && is_fixed(places[i]) ? 0 : 1;
    }
    return fixed + separators * window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
}

QRect available_area_of(QWidget const* window)
{
    QScreen const* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The tallest the window may be: its screen's available height less the
// frame, when the window has a screen.
int tallest_window_height(QWidget const* window)
{
    QRect const area = available_area_of(window);
    if (!area.isValid()) {
        return QWIDGETSIZE_MAX;
    }
    QMargins const frame = window_frame_margins(*window);
    return area.height() - frame.top() - frame.bottom();
}

// Sets the window's height, keeping its top where the screen lets it and
// moving it up only as far as its bottom needs to stay on the screen.
void set_window_height(QMainWindow* window, int height)
{
    QRect geometry = window->geometry();
    geometry.setHeight(height);
    QRect const area = available_area_of(window);
    if (area.isValid()) {
        QMargins const frame = window_frame_margins(*window);
        int const lowest_top = area.bottom() - frame.bottom() - height + 1;
        geometry.moveTop(std::max(std::min(geometry.top(), lowest_top), area.top() + frame.top()));
    }
    // A window that keeps its place is only resized: placing a window the
    // window manager has not framed yet would hand its place to the manager.
    if (geometry.topLeft() == window->geometry().topLeft()) {
        window->resize(geometry.size());
    } else {
        window->setGeometry(geometry);
    }
}

// The window's height the column can give back to the user: the height and
// place it had before the column made it taller, while nobody resized it
// since; an invalid rectangle otherwise.
QRect place_before_growth(QMainWindow* window)
{
    QRect const from = window->property(grown_from_property).toRect();
    if (!from.isValid()) {
        return {};
    }
    auto forget = [window] {
        window->setProperty(grown_from_property, QVariant());
        window->setProperty(grown_to_property, QVariant());
    };
    if (window->isMaximized() || window->isFullScreen()) {
        forget();
        return {};
    }
    // A height asked for may reach the window after the next fit; the
    // height the window showed at first is the one it grew to then.
    int const grown_to = window->property(grown_to_property).toInt();
    if (grown_to == grown_at_show && window->isVisible()) {
        // Placed by now, perhaps moved onto its screen: only its height is
        // the one asked for.
        QRect const placed(window->geometry().topLeft(), QSize(window->width(), from.height()));
        window->setProperty(grown_from_property, placed);
        window->setProperty(grown_to_property, window->height());
        return placed;
    }
    bool const ours = window->height() == grown_to || window->height() == from.height();
    if (!ours || window->width() != from.width()) {
        forget();
        return {};
    }
    return from;
}

// The window's least height with the sections' present minimums.
int least_window_height(QMainWindow* window)
{
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock->layout() != nullptr) {
            dock->layout()->invalidate();
        }
    }
    window->layout()->invalidate();
    return window->layout()->totalMinimumSize().height();
}

// Shares `room` among the places: every place gets what it asks for when
// that fits, else its floor and a share of what is left above the floors,
// in proportion to what it asks for above its floor.
void share_room(std::vector<std::vector<OpenSection*>>& places, int room)
{
    long long wanted = 0;
    long long floors = 0;
    for (auto const& place : places) {
        wanted += most_of(place, &OpenSection::wanted);
        floors += most_of(place, &OpenSection::floor);
    }
    long long const above_floors = std::max<long long>(room - floors, 0);
    for (auto& place : places) {
        int const place_wanted = most_of(place, &OpenSection::wanted);
        int const place_floor = most_of(place, &OpenSection::floor);
        int height = place_wanted;
        if (wanted > room && wanted > floors) {
            height = place_floor + static_cast<int>((place_wanted - place_floor) * above_floors / (wanted - floors));
        }
        for (OpenSection* section : place) {
            give(*section, std::min(height, section->wanted));
        }
    }
}

class ScrollSectionFitsContent : public QObject {
public:
    ScrollSectionFitsContent(QDockWidget* dock, QScrollArea* scroll, int least_largest_height)
        : QObject(scroll)
        , dock_(dock)
        , scroll_(scroll)
        , least_largest_height_(least_largest_height)
    {
        scroll->widget()->installEventFilter(this);
        scroll->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        if (scroll_->isHidden()) {
            return;
        }
        show_nested_scroll_areas_whole();
        QWidget const* content = scroll_->widget();
        int const width = scroll_->viewport()->width();
        int const for_width = content->hasHeightForWidth() && width > 0 ? content->heightForWidth(width) : -1;
        int const needed = std::max(for_width, content->sizeHint().height()) + 2 * scroll_->frameWidth();
        int const title = dock_->titleBarWidget() != nullptr ? dock_->titleBarWidget()->sizeHint().height() : 0;
        int const largest = std::max(least_largest_height_, needed + title);
        if (dock_->maximumHeight() < largest) {
            dock_->setMaximumHeight(largest);
        }
        if (scroll_->property(content_wanted_height_property).toInt() != needed) {
            scroll_->setProperty(content_wanted_height_property, needed);
            if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget())) {
                fit_dock_columns(window);
            }
        }
    }

    // A scroll area inside the section shows all of its content, so the
    // section scrolls as one instead of two bars side by side.
    void show_nested_scroll_areas_whole()
    {
        for (QScrollArea* inner : scroll_->widget()->findChildren<QScrollArea*>()) {
            QWidget* shown = inner->widget();
            if (shown == nullptr) {
                continue;
            }
            if (inner->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                shown->installEventFilter(this);
            }
            int const width = inner->viewport()->width();
            int const for_width = shown->hasHeightForWidth() && width > 0 ? shown->heightForWidth(width) : -1;
            int const needed = std::max(for_width, shown->sizeHint().height()) + 2 * inner->frameWidth();
            if (inner->minimumHeight() != needed) {
                inner->setMinimumHeight(needed);
            }
        }
    }

    QDockWidget* dock_;
    QScrollArea* scroll_;
    int least_largest_height_;
};

void fit_columns(QMainWindow* window, bool before_show);

// Before the window first shows, it lays itself out at once at the least
// height its sections then ask for, growing past the height it was given:
// the column is fitted first, at that height.
class FitBeforeFirstShow : public QObject {
public:
    explicit FitBeforeFirstShow(QMainWindow* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Polish && !window_->isVisible()) {
            window_->removeEventFilter(this);
            fit_columns(window_, true);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMainWindow* window_;
};

// Makes the window `target` tall for its sections: back to the place and
// height it had before the column grew it, or taller inside its screen.
void give_window_height(QMainWindow* window, int target, QRect const& before_growth)
{
    // The window's least height follows the sections' new ones before it
    // changes height, so it can get shorter too.
    QRect const was = window->geometry();
    apply_least_height(window);
    window->layout()->invalidate();
    window->layout()->activate();
    if (before_growth.isValid() && target == before_growth.height()) {
        // Growing moved the window up at most: it goes back down as far.
        QRect back = window->geometry();
        back.setTop(std::max(back.top(), before_growth.top()));
        back.setHeight(before_growth.height());
        if (back.topLeft() == window->geometry().topLeft()) {
            window->resize(back.size());
        } else {
            window->setGeometry(back);
        }
        window->setProperty(grown_from_property, QVariant());
        window->setProperty(grown_to_property, QVariant());
    } else {
        if (!before_growth.isValid()) {
            window->setProperty(grown_from_property, was);
        }
        set_window_height(window, target);
        window->setProperty(grown_to_property, target);
    }
}

// A window the user makes shorter or taller shares its new height out.
class FitOnResize : public QObject {
public:
    explicit FitOnResize(QMainWindow* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible()) {
            auto const* resize = static_cast<QResizeEvent const*>(event);
            if (resize->oldSize().height() != resize->size().height()) {
                // After the window has laid itself out at its new size.
                QTimer::singleShot(0, window_, [window = window_] { fit_dock_columns(window); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMainWindow* window_;
};

void fit_columns(QMainWindow* window, bool before_show)
{
    // Giving a section its height lays the column out again, which can ask
    // a scrolling section for its height and so come back here.
    static bool fitting = false;
    if (window == nullptr || window->layout() == nullptr || fitting) {
        return;
    }
    QScopedValueRollback<bool> const guard(fitting, true);
    QWidget const* centre = window->centralWidget();
    bool const laid_out = (window->isVisible() || before_show) && centre != nullptr;
    // Until the window manager has shown the window, a change of its size
    // can cost it its place: the window then shows at the least height its
    // sections need, and the column makes it shorter again later.
    bool const showing = before_show || (window->windowHandle() != nullptr && !window->windowHandle()->isExposed());
    if (before_show && laid_out) {
        window->setProperty(grown_from_property, window->geometry());
        window->setProperty(grown_to_property, grown_at_show);
        // Laid out at the height it was given, so the central area's height
        // is known.
        int const least_width = window->minimumWidth();
        window->setMinimumSize(0, 0);
        window->setMinimumSize(least_width, window->height());
        window->layout()->activate();
        window->setMinimumSize(0, 0);
    }
    // The column spans the central area's height: the window less its menu,
    // tool bars and status bar.
    int const column = laid_out ? centre->height() : 0;
    int const chrome = window->height() - column;
    QRect const before_growth = laid_out ? place_before_growth(window) : QRect();
    bool const held = window->isMaximized() || window->isFullScreen();
    int needed_window = 0; // the least window height that holds every column's floors
    std::vector<std::pair<std::vector<OpenSection>, int>> columns;
    for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::vector<OpenSection> sections = open_sections(window, area);
        for (OpenSection& section : sections) {
            give(section, section.wanted);
        }
        if (!laid_out || sections.empty()) {
            continue;
        }
        int const fixed = column_fixed_height(window, area);
        long long floors = 0;
        for (auto const& place : places_of(sections, window)) {
            floors += most_of(place, &OpenSection::floor);
        }
        needed_window = std::max(needed_window, chrome + fixed + static_cast<int>(floors));
        columns.emplace_back(std::move(sections), fixed);
    }
    if (!laid_out) {
        return;
    }
    // Where even the floors cannot fit the screen, the window grows as far
    // as it can, and the sections that are a scroll area and nothing else
    // shrink further, as far as their titles, rather than lie over each
    // other.
    int const room_for_window
        = held || showing ? window->height() : std::max(tallest_window_height(window), window->height());
    if (needed_window > room_for_window) {
        for (auto& [sections, fixed] : columns) {
            for (OpenSection& section : sections) {
                if (section.scrolling != nullptr && section.scrolling == section.content) {
                    section.floor = section.title + 1;
                }
            }
        }
    }
    // A maximized window is held to its normal height, so leaving that
    // state does not find the window taller than the user left it; a normal
    // one grows only as far as its floors need and its screen allows, and
    // goes back to the height the user gave it once they need less.
    int height = window->height();
    QRect const normal = window->normalGeometry();
    int target = height;
    if (held && normal.isValid() && normal.height() > 0) {
        height = std::min(height, normal.height());
    } else if (!held && !showing) {
        int const user_height = before_growth.isValid() ? before_growth.height() : window->height();
        target = std::max(user_height, std::min(needed_window, tallest_window_height(window)));
        height = target;
    }
    // The window's own count of its least height has the last word: where
    // it holds more between the sections than counted here, the sections
    // give that up too.
    int cut = 0;
    for (int round = 0; round < 3; ++round) {
        for (auto& [sections, fixed] : columns) {
            auto places = places_of(sections, window);
            share_room(places, height - chrome - fixed - cut);
        }
        int const excess = least_window_height(window) - height;
        if (excess <= 0) {
            break;
        }
        cut += excess;
    }
    // As short as the user may make the window: the sections' floors, and
    // what the window holds between them beyond this count. A maximized or
    // showing window leaves that to its layout.
    int least = 0;
    if (!held && !showing) {
        int given = 0;
        for (auto& [sections, fixed] : columns) {
            int column_given = chrome + fixed;
            for (auto const& place : places_of(sections, window)) {
                column_given += most_of(place, &OpenSection::given);
            }
            given = std::max(given, column_given);
        }
        int const between = std::max(least_window_height(window) - given, 0);
        least = std::min(needed_window + between, std::max(tallest_window_height(window), height));
    }
    window->setProperty(least_height_property, least);
    if (target == window->height()) {
        apply_least_height(window);
        return;
    }
    give_window_height(window, target, before_growth);
}

} // namespace

void fit_dock_columns(QMainWindow* window)
{
    fit_columns(window, false);
}

QRect geometry_to_remember(QMainWindow const* window)
{
    QRect const normal = window->normalGeometry();
    QRect const from = window->property(grown_from_property).toRect();
    bool const grown = from.isValid() && !window->isMaximized() && !window->isFullScreen()
        && window->height() == window->property(grown_to_property).toInt() && window->width() == from.width();
    if (!grown || !normal.isValid()) {
        return normal;
    }
    // Growing moved the window up at most: it goes back down as far.
    return QRect(normal.left(), std::max(normal.top(), from.top()), normal.width(), from.height());
}

void fit_dock_columns_before_first_show(QMainWindow* window)
{
    new FitBeforeFirstShow(window);
    new FitOnResize(window);
}

HeldWindowHeight::HeldWindowHeight(QWidget* window)
{
    static int holds = 0;
    if (window == nullptr || !window->isVisible() || window->isMaximized() || window->isFullScreen() || holds > 0) {
        return;
    }
    window_ = window;
    ++holds;
    depth_ = &holds;
    // A minimum equal to the one the layout set would not count as the
    // window's own, so it is cleared first.
    int const least_width = window->minimumWidth();
    window->setMinimumSize(0, 0);
    window->setMinimumSize(least_width, window->height());
}

HeldWindowHeight::~HeldWindowHeight()
{
    if (window_ != nullptr) {
        apply_least_height(window_);
        --*depth_;
    }
}

bool ColumnDock::event(QEvent* event)
{
    bool const docked = !isFloating();
    bool const handled = QDockWidget::event(event);
    if (docked && isFloating() && event->type() == QEvent::MouseButtonDblClick) {
        // Once the dock has taken its floating geometry.
        QTimer::singleShot(0, this, [this] { place_floated_section(this); });
    } else if (isFloating() && event->type() == QEvent::MouseButtonRelease) {
        // The end of a drag by the title.
        QTimer::singleShot(0, this, [this] { keep_floated_section_on_screen(this); });
    }
    return handled;
}

void ColumnDock::paintEvent(QPaintEvent* event)
{
    QDockWidget::paintEvent(event);
    if (!isFloating()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColumnDock::setVisible(bool visible)
{
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!visible || !isHidden() || window == nullptr || !window->isVisible() || isFloating()) {
        QDockWidget::setVisible(visible);
        return;
    }
    // Held at its size while the dock comes in, then left to its layout
    // again once the column has made room.
    HeldWindowHeight const hold(window);
    QDockWidget::setVisible(true);
    fit_dock_columns(window);
}

void fit_scroll_section_to_content(QDockWidget* dock, QScrollArea* scroll, int least_largest_height)
{
    new ScrollSectionFitsContent(dock, scroll, least_largest_height);
}

} // namespace velmor::ui
