#include "ui/main_window/docks/dock_column.h"

#include "ui/main_window/docks/floated_section.h"
#include "ui/shell/helpers/compact_controls.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QLabel>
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
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace velmor::ui {

namespace {

// The content's property holding the height a scrolling content asks for
// while open: all of what it shows.
constexpr char content_wanted_height_property[] = "velmor.dockContentWantedHeight";

// The property keeping a widget's own least height while the column holds
// it lower.
constexpr char kept_minimum_property[] = "velmor.dockKeptMinimumHeight";
// The least height the window's open sections need, held as the window's
// own least height so the user can make it as short as that.
constexpr char least_height_property[] = "velmor.dockColumnLeastHeight";
// A dock's place in the order the sections were opened in.
constexpr char opened_order_property[] = "velmor.dockOpenedOrder";
// The rows a scrolling section shows whole: their pitch and empty gap.
constexpr char rows_pitch_property[] = "velmor.dockRowsPitch";
constexpr char rows_gap_property[] = "velmor.dockRowsGap";

// Set on a section the column folded because the sections could not all
// show their floors, with the height it needs open: it opens again as soon
// as that fits, since the person never folded it.
constexpr char folded_by_column_property[] = "velmor.dockFoldedByColumn";

constexpr int default_first_rows = 2;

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

// The least height a list shows `rows` whole rows to scroll at.
int rows_height_of(QAbstractScrollArea* scroll, int rows)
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
    // A squeezed list shows its vertical bar, which can bring the
    // horizontal one along: room for it whenever it shows.
    QScrollBar const* across = list->horizontalScrollBar();
    int const bar = across->isVisibleTo(list) ? across->sizeHint().height() : 0;
    QMargins const margins = list->contentsMargins();
    return rows * (row + 2 * list->spacing()) + bar + margins.top() + margins.bottom();
}

// Holds the list at `rows` rows (or `list_height` when given) and every
// widget between it and the section's content at no least height of its
// own, or, with no rows, gives them back the least heights they were built
// with.
void lower_to_rows(QWidget* content, QAbstractScrollArea* list, int rows, int list_height = -1)
{
    bool const lower = rows > 0 || list_height > 0;
    int const held = list_height > 0 ? list_height : (lower ? rows_height_of(list, rows) : 0);
    for (QWidget* widget = list; widget != nullptr; widget = widget->parentWidget()) {
        int const kept = kept_minimum_of(widget);
        int minimum = kept;
        if (lower) {
            minimum = widget == list ? held : 0;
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
    // Every layout inside counts its items afresh.
    for (QLayout* inner : content->findChildren<QLayout*>()) {
        inner->invalidate();
    }
    QLayout* layout = content->layout();
    int laid_out = layout != nullptr ? layout->totalMinimumSize().height() : content->minimumSizeHint().height();
    // Wrapped texts need the height they take at the content's width.
    if (layout != nullptr && layout->hasHeightForWidth() && content->width() > 0) {
        laid_out = std::max(laid_out, layout->totalMinimumHeightForWidth(content->width()));
    }
    return std::max(content->minimumHeight(), laid_out);
}

// The widget of a scrolling content whose rows show whole, or null.
QWidget* rows_widget_of(QWidget* content)
{
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (child->property(rows_pitch_property).toInt() > 0) {
            return child;
        }
    }
    return nullptr;
}

// Where the rows start in a scroll area's content: below what its layout
// puts above them at their own heights, shown or not yet.
int rows_top_in(QWidget* inner, QWidget* rows)
{
    auto* layout = qobject_cast<QBoxLayout*>(inner->layout());
    int const at = layout != nullptr ? layout->indexOf(rows) : -1;
    if (at < 0) {
        return rows->mapTo(inner, QPoint()).y();
    }
    int top = layout->contentsMargins().top();
    for (int i = 0; i < at; ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item->isEmpty()) {
            top += item->sizeHint().height() + layout->spacing();
        }
    }
    return top;
}

// How far into a scroll area's content its first rows reach: the rows
// widget's top and `rows` of its rows, else `rows` lines of text and the
// content's top margin.
int first_rows_depth_of(QScrollArea* scroll, int rows)
{
    QWidget* inner = scroll->widget();
    if (inner == nullptr) {
        return 0;
    }
    if (QWidget* grid = rows_widget_of(inner)) {
        int const pitch = grid->property(rows_pitch_property).toInt();
        int const gap = grid->property(rows_gap_property).toInt();
        // With no more rows than these, all it has is its controls, texts
        // and those rows.
        if (grid->isHidden() || grid->sizeHint().height() <= rows * pitch - gap) {
            return QWIDGETSIZE_MAX;
        }
        return rows_top_in(inner, grid) + rows * pitch - gap + 2 * scroll->frameWidth();
    }
    int const margin = inner->layout() != nullptr ? inner->layout()->contentsMargins().top() : 0;
    return margin + rows * inner->fontMetrics().lineSpacing() + 2 * scroll->frameWidth();
}

struct OpenSection {
    QDockWidget* dock = nullptr;
    QWidget* content = nullptr;
    QAbstractScrollArea* scrolling = nullptr; // the part that scrolls, or null
    QWidget* rows = nullptr;  // the widget whose rows it shows whole, or null
    int title = 0;
    int own_minimum = 0;       // the section's least height while open, or 0
    bool fits_content = false; // a scroll area asking for all it shows
    int wanted = 0;            // the height the section asks for
    int first_rows = 0;        // its title, controls and first rows
    int one_row = 0;           // its title, controls and one row
    int opened = 0;            // when it was opened: later ones are higher
    int given = 0;
};

// The heights a section asks for, from the most it wants to the least it
// shows its controls and a row at.
constexpr int OpenSection::*section_steps[] = {&OpenSection::wanted, &OpenSection::first_rows, &OpenSection::one_row};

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
        section.rows = rows_widget_of(content);
        section.title = dock->titleBarWidget() != nullptr ? dock->titleBarWidget()->sizeHint().height() : 0;
        section.own_minimum = std::max(own.toInt(), 0);
        section.opened = dock->property(opened_order_property).toInt();
        int const rows = dock->property(dock_first_rows_property).isValid()
            ? dock->property(dock_first_rows_property).toInt()
            : default_first_rows;
        QVariant const wanted_content = content->property(content_wanted_height_property);
        section.fits_content = wanted_content.isValid();
        // What the content needs with its own minimums, and with the part
        // that scrolls held to its first rows and to one row.
        int natural = 0;
        int first_rows = 0;
        int one_row = 0;
        if (section.fits_content) {
            natural = content->minimumSizeHint().height();
            int const wanted = std::max(wanted_content.toInt(), natural);
            auto* scroll = static_cast<QScrollArea*>(content);
            first_rows = std::clamp(first_rows_depth_of(scroll, rows), natural, wanted);

            one_row = std::clamp(first_rows_depth_of(scroll, 1), natural, wanted);
        } else if (section.scrolling != nullptr) {
            // The list gives way inside box layouts, so the content needs
            // what it needs now less what the list takes now, and the
            // list's rows.
            // What it holds besides the list is its least height with the
            // list (and every widget between them) held at a pixel: the
            // least heights the content was built with would hide how
            // little its controls take.
            lower_to_rows(content, section.scrolling, 0, 1);
            int const others = std::max(least_height_of(content) - 1, 0);
            lower_to_rows(content, section.scrolling, 0);
            natural = least_height_of(content);
            QWidget const* list = section.scrolling;
            int const list_least = list->minimumHeight() > 0 ? list->minimumHeight() : list->minimumSizeHint().height();
            natural = std::max(natural, others + list_least);
            // A short list asks for no more first rows than it has.
            auto const* counted = qobject_cast<QListWidget*>(section.scrolling);
            int const held = counted != nullptr ? std::clamp(counted->count(), 1, std::max(rows, 1)) : rows;
            first_rows = others + rows_height_of(section.scrolling, held);
            one_row = others + rows_height_of(section.scrolling, 1);
        } else {
            natural = least_height_of(content);
            first_rows = natural;
            one_row = natural;
        }
        int const content_wanted = section.fits_content ? std::max(wanted_content.toInt(), natural) : natural;
        // A list asks for its first rows at least.
        section.wanted = std::max({section.own_minimum, content_wanted + section.title,
            section.fits_content ? 0 : first_rows + section.title});
        // A list that is the whole section (History) asks for the rows it
        // has, not for a block of empty ones under its few entries.
        // Nothing but its frame lies around its rows.
        if (auto* list = qobject_cast<QListWidget*>(section.scrolling); list != nullptr && list == content) {
            int const all_rows = rows_height_of(list, std::max(list->count(), 1));
            one_row = rows_height_of(list, 1);
            first_rows = std::clamp(rows_height_of(list, rows), one_row, all_rows);
            section.wanted = section.title + all_rows;
        }
        section.first_rows = std::min(first_rows + section.title, section.wanted);
        section.one_row = std::min(one_row + section.title, section.first_rows);
        sections.push_back(section);
    }
    return sections;
}

void give(OpenSection& section, int height)
{
    section.given = height;
    if (section.fits_content) {
        // Never 0, which would leave the scroll area's own least height.
        section.content->setMinimumHeight(std::max(height - section.title, 1));
    } else if (section.scrolling != nullptr) {
        // Held lower than their own minimums, the content and its list let
        // the section shrink to its controls while the list scrolls; a list
        // that is the whole content shrinks below its row when the column
        // has no more room.
        int const below_row = section.scrolling == section.content && height < section.one_row
            ? std::max(height - section.title, 1)
            : -1;
        lower_to_rows(section.content, section.scrolling, height < section.wanted ? 1 : 0, below_row);
    }
    // Last, as the contents' new minimums can lay the dock out at once, and
    // each layout pass pins a dock without a least height of its own to
    // what its content then needs: without one, the content decides again.
    // A section held below its floor is held there too, or its content's
    // least height would lay it over the next one.
    section.dock->setMinimumHeight(section.own_minimum > 0 || height < section.one_row ? height : 0);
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

int sum_of(std::vector<std::vector<OpenSection*>> const& places, int OpenSection::*field)
{
    int sum = 0;
    for (auto const& place : places) {
        sum += most_of(place, field);
    }
    return sum;
}

// A place that takes any height it is given: a section with a least height
// of its own and no rows to show whole.
bool takes_any_height(std::vector<OpenSection*> const& place)
{
    return std::all_of(place.begin(), place.end(), [](OpenSection const* section) {
        return section->own_minimum > 0 && section->rows == nullptr && section->dock->maximumHeight() >= QLAYOUTSIZE_MAX;
    });
}

// A section that shows rows whole ends on a row: what would show of a row
// cut by its bottom goes to a place that takes any height when one is open
// (else the section's scroll area leaves it empty).
void show_rows_whole(std::vector<std::vector<OpenSection*>> const& places, std::vector<int>& heights)
{
    auto const taker = std::find_if(places.begin(), places.end(), takes_any_height);
    for (std::size_t i = 0; i < places.size(); ++i) {
        OpenSection const* section = places[i].front();
        auto* scroll = qobject_cast<QScrollArea*>(section->content);
        if (places[i].size() != 1 || section->rows == nullptr || scroll == nullptr || scroll->widget() == nullptr) {
            continue;
        }
        int cut = 0;
        if (!section->rows->isHidden()) {
            int const pitch = section->rows->property(rows_pitch_property).toInt();
            int const gap = section->rows->property(rows_gap_property).toInt();
            int const top = section->title + 2 * scroll->frameWidth() + rows_top_in(scroll->widget(), section->rows);
            int const shown = heights[i] - top;
            if (shown > 0 && shown < section->rows->sizeHint().height()) {
                cut = shown - std::max((shown + gap) / pitch * pitch - gap, 0);
            }
        }
        if (cut > 0 && taker != places.end()) {
            heights[i] -= cut;
            heights[static_cast<std::size_t>(taker - places.begin())] += cut;
        }
    }
}

// Shares `room` among the places in steps: every place gets what it asks
// for when that fits; else, at the first step down whose heights fit, each
// place gets that height and a share of what is left above them: the first
// list that takes any height what it asks for above, the others in
// proportion to what they ask for above. When not even the last step
// fits, each gets the last step's height.
void share_room(std::vector<std::vector<OpenSection*>>& places, int room, bool shown)
{
    int const steps = static_cast<int>(std::size(section_steps));
    int step = 0;
    while (step < steps && sum_of(places, section_steps[step]) > room) {
        ++step;
    }
    std::vector<int> heights;
    for (auto& place : places) {
        heights.push_back(most_of(place, section_steps[std::min(step, steps - 1)]));
    }
    if (step == steps && places.size() == 1) {
        // The one section left open beside the titles makes do with the
        // room there is: cut at its bottom, it lies over no other.
        heights.front() = std::max(room, most_of(places.front(), &OpenSection::title) + 1);
    }
    auto const taker = std::find_if(places.begin(), places.end(), takes_any_height);
    if (step > 0 && step < steps) {
        long long above = std::max(room - sum_of(places, section_steps[step]), 0);
        // The first list that takes any height (Layers) reaches its step
        // above first: its rows are what the person works in.
        if (taker != places.end()) {
            auto const at = static_cast<std::size_t>(taker - places.begin());
            int const more = most_of(*taker, section_steps[step - 1]) - heights[at];
            int const taken = static_cast<int>(std::min<long long>(std::max(more, 0), above));
            heights[at] += taken;
            above -= taken;
        }
        long long asked = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            asked += std::max(most_of(places[i], section_steps[step - 1]) - heights[i], 0);
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            long long const more = std::max(most_of(places[i], section_steps[step - 1]) - heights[i], 0);
            heights[i] += asked > 0 ? static_cast<int>(std::min(more, more * above / asked)) : 0;
        }
    }
    if (step == 0 && shown) {
        // Every section has what its content needs: the room left goes to
        // the first list that takes any height (Layers when it is open), not
        // to empty space under sections that need no more. Only once shown:
        // before, the window's height is not yet the one it opens at, and a
        // list held taller would make it taller.
        int const left = room - std::accumulate(heights.begin(), heights.end(), 0);
        if (taker != places.end() && left > 0) {
            heights[static_cast<std::size_t>(taker - places.begin())] += left;
        }
    }
    show_rows_whole(places, heights);
    for (std::size_t i = 0; i < places.size(); ++i) {
        bool const any = takes_any_height(places[i]);
        for (OpenSection* section : places[i]) {
            give(*section, any ? heights[i] : std::min(heights[i], section->wanted));
        }
    }
}

// The collapse button of a dock's title bar, or null.
QToolButton* collapse_button_of(QDockWidget* dock)
{
    QWidget* title = dock->titleBarWidget();
    for (auto* button : title != nullptr ? title->findChildren<QToolButton*>() : QList<QToolButton*>()) {
        if (button->property("dockCollapseButton").toBool()) {
            return button;
        }
    }
    return nullptr;
}

// Folds the place opened earliest of a column whose open sections cannot
// all show a row, never the one opened last; false when there is none.
bool fold_earliest(std::vector<std::vector<OpenSection*>> const& places, int room)
{
    if (places.size() < 2 || sum_of(places, &OpenSection::one_row) <= room) {
        return false;
    }
    auto const earliest = std::min_element(places.begin(), places.end(),
        [](auto const& a, auto const& b) { return most_of(a, &OpenSection::opened) < most_of(b, &OpenSection::opened); });
    int const floor = most_of(*earliest, &OpenSection::one_row);
    for (OpenSection* section : *earliest) {
        section->dock->setProperty(folded_by_column_property, floor);
        if (QToolButton* button = collapse_button_of(section->dock)) {
            button->setChecked(false);
        }
        // Its content gets back the least heights it was built with.
        if (section->scrolling != nullptr && !section->fits_content) {
            lower_to_rows(section->content, section->scrolling, 0);
        }
    }
    return true;
}

// Makes a floating section `height` tall, or as tall as its screen lets it.
void grow_floated_section(QDockWidget* dock, int height)
{
    QScreen const* screen = dock->screen() != nullptr ? dock->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        height = std::min(height, screen->availableGeometry().height() - (dock->frameGeometry().height() - dock->height()));
    }
    height = std::min(height, dock->maximumHeight());
    if (height > dock->height()) {
        dock->resize(dock->width(), height);
        keep_floated_section_on_screen(dock);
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
        // The scroll area never makes its content shorter than the least
        // its layout counts, which can exceed what its texts take wrapped.
        int const needed = std::max({for_width, content->sizeHint().height(), content->minimumSizeHint().height()})
            + 2 * scroll_->frameWidth();
        int const title = dock_->titleBarWidget() != nullptr ? dock_->titleBarWidget()->sizeHint().height() : 0;
        int const largest = std::max(least_largest_height_, needed + title);
        if (dock_->maximumHeight() < largest) {
            dock_->setMaximumHeight(largest);
        }
        if (scroll_->property(content_wanted_height_property).toInt() != needed) {
            scroll_->setProperty(content_wanted_height_property, needed);
            if (dock_->isFloating()) {
                // Floating, the section grows to what it shows, inside its
                // screen, as soon as its text wraps at its width.
                grow_floated_section(dock_, needed + title);
            } else if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget())) {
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

// `resized`: the person (or the window manager) gave the window a new
// height, and it has laid itself out at it.
void fit_columns(QMainWindow* window, bool before_show, bool resized = false);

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

// A window the user, the window manager or a command makes shorter or
// taller shares its new height out, as does one just shown.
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
        if (watched == window_ && event->type() == QEvent::Show) {
            QTimer::singleShot(0, window_, [window = window_] { fit_columns(window, false, true); });
        }
        if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible()) {
            auto const* resize = static_cast<QResizeEvent const*>(event);
            if (resize->oldSize().height() != resize->size().height()) {
                // After the window has laid itself out at its new size.
                QTimer::singleShot(0, window_, [window = window_] { fit_columns(window, false, true); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMainWindow* window_;
};

struct FittedColumn {
    std::vector<OpenSection> sections;
    int fixed = 0; // what the column holds besides its open sections
};

// The open sections of one column, after folding the ones opened earliest
// for as long as the rest cannot show a row each in `room`.
FittedColumn fold_to_fit(QMainWindow* window, Qt::DockWidgetArea area, int room)
{
    FittedColumn column;
    while (true) {
        column.sections = open_sections(window, area);
        for (OpenSection& section : column.sections) {
            give(section, section.wanted);
        }
        if (column.sections.empty()) {
            return column;
        }
        column.fixed = column_fixed_height(window, area);
        auto places = places_of(column.sections, window);
        if (!fold_earliest(places, room - column.fixed)) {
            return column;
        }
    }
}

// The least height of a window whose column folds every section to its
// title but the one opened last, which keeps its controls and one row.
// `chrome` is what the window holds above and below the columns: its menu,
// tool bars and status bar.
int least_height_with_one_open(QMainWindow* window, std::vector<FittedColumn>& columns, int chrome)
{
    int const laid_out = least_window_height(window);
    int least = 0;
    for (FittedColumn& column : columns) {
        int spared = 0;
        int kept = 0;
        int titles = 0;
        int latest = -1;
        for (auto const& place : places_of(column.sections, window)) {
            int const folded = most_of(place, &OpenSection::title) + dock_collapsed_extra_height;
            spared += most_of(place, &OpenSection::given) - folded;
            titles += folded;
            if (most_of(place, &OpenSection::opened) >= latest) {
                latest = most_of(place, &OpenSection::opened);
                kept = std::max(most_of(place, &OpenSection::one_row) - folded, 0);
            }
        }
        // The window's own count holds where something beside the column
        // needs more; the column's own count where the window's count of
        // the column is below what the folded titles and the one section
        // left open take, so that none lies over another.
        least = std::max({least, laid_out - spared + kept, chrome + column.fixed + titles + kept});
    }
    return least;
}

// The section the column folded by itself that it opens first: the one
// opened last, whose floor fits in `room` beside the floors of the
// sections open now; null when none fits.
QDockWidget* folded_section_that_fits(QMainWindow* window, Qt::DockWidgetArea area, int room)
{
    std::vector<OpenSection> sections = open_sections(window, area);
    auto places = places_of(sections, window);
    int const separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
    int const floors = sum_of(places, &OpenSection::one_row) + column_fixed_height(window, area);
    QDockWidget* latest = nullptr;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        QVariant const floor = dock->property(folded_by_column_property);
        if (!floor.isValid() || window->dockWidgetArea(dock) != area || dock->isFloating() || dock->isHidden()
            || dock->widget() == nullptr || !dock->widget()->isHidden()) {
            continue;
        }
        // Open, it gives up its folded height and may bring a separator on
        // either side.
        int const folded = dock->minimumHeight();
        if (floors - folded + floor.toInt() + 2 * separator > room) {
            continue;
        }
        if (latest == nullptr
            || dock->property(opened_order_property).toInt() > latest->property(opened_order_property).toInt()) {
            latest = dock;
        }
    }
    return latest;
}

// The widget of a section's content whose controls can give way, or null.
QWidget* compactable_part_of(QWidget* content)
{
    if (content->property(compact_controls_property).isValid()) {
        return content;
    }
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (child->property(compact_controls_property).isValid()) {
            return child;
        }
    }
    return nullptr;
}

// How much lower a compact section's controls are than as built, measured
// when it turns compact.
constexpr char compact_saving_property[] = "velmor.dockCompactSaving";

// Lets the controls of a section give way while the column cannot give it
// its controls as built and its first rows beside the floors of the other
// open sections, and stand as built again once it can.
void choose_compact_controls(QMainWindow* window, int room)
{
    for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::vector<OpenSection> sections = open_sections(window, area);
        auto places = places_of(sections, window);
        int const fixed = column_fixed_height(window, area);
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Tabbed sections share a place: the one whose controls give way
            // decides for it.
            auto const found = std::find_if(places[i].begin(), places[i].end(),
                [](OpenSection const* member) { return compactable_part_of(member->content) != nullptr; });
            if (found == places[i].end()) {
                continue;
            }
            OpenSection* section = *found;
            QWidget* part = compactable_part_of(section->content);
            bool const compact = part->property(compact_controls_property).toBool();
            int const saving = compact ? section->dock->property(compact_saving_property).toInt() : 0;
            int needed = fixed + most_of(places[i], &OpenSection::first_rows) + saving;
            for (std::size_t j = 0; j < places.size(); ++j) {
                needed += j == i ? 0 : most_of(places[j], &OpenSection::one_row);
            }
            bool const wanted = needed > room;
            if (wanted == compact) {
                continue;
            }
            // What the change saves is measured afresh, so turning back
            // knows the height the controls as built take.
            part->setProperty(compact_controls_property, wanted);
            if (wanted) {
                for (OpenSection const& after : open_sections(window, area)) {
                    if (after.dock == section->dock) {
                        section->dock->setProperty(
                            compact_saving_property, std::max(section->first_rows - after.first_rows, 0));
                    }
                }
            }
        }
    }
}

// Opens again, one by one, the sections the column folded by itself while
// their floors fit, each keeping its place in the order the person opened
// the sections in.
void reopen_folded_sections(QMainWindow* window, int room)
{
    for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        while (QDockWidget* dock = folded_section_that_fits(window, area, room)) {
            QVariant const opened = dock->property(opened_order_property);
            QList<QDockWidget*> partners = window->tabifiedDockWidgets(dock);
            partners.prepend(dock);
            std::vector<QVariant> orders;
            for (QDockWidget* partner : partners) {
                orders.push_back(partner->property(opened_order_property));
            }
            QToolButton* button = collapse_button_of(dock);
            if (button == nullptr) {
                dock->setProperty(folded_by_column_property, QVariant());
                continue;
            }
            button->setChecked(true);
            for (std::size_t i = 0; i < orders.size(); ++i) {
                partners[static_cast<qsizetype>(i)]->setProperty(opened_order_property, orders[i]);
                partners[static_cast<qsizetype>(i)]->setProperty(folded_by_column_property, QVariant());
            }
        }
    }
}

void fit_columns(QMainWindow* window, bool before_show, bool resized)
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
    if (before_show && laid_out) {
        // Laid out at the height it was given, so the central area's height
        // is known.
        int const least_width = window->minimumWidth();
        window->setMinimumSize(0, 0);
        window->setMinimumSize(least_width, window->height());
        window->layout()->activate();
        window->setMinimumSize(0, 0);
    }
    // The column spans the central area's height: the window less its menu,
    // tool bars and status bar. The window keeps its height; the column
    // makes do with it.
    int const height = window->height();
    int const column = laid_out ? centre->height() : 0;
    if (!laid_out) {
        for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
            for (OpenSection& section : open_sections(window, area)) {
                give(section, section.wanted);
            }
        }
        return;
    }
    reopen_folded_sections(window, column);
    // Only a shown window knows the height its central area ends up with;
    // it is fitted once more as soon as it has laid itself out shown.
    if (window->isVisible() && !before_show) {
        choose_compact_controls(window, column);
    }
    // The window's own count of its least height has the last word: where
    // it holds more between the sections than counted here, the sections
    // give that up too, folding further when they must.
    std::vector<FittedColumn> columns;
    int cut = 0;
    for (int round = 0; round < 4; ++round) {
        columns.clear();
        for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
            FittedColumn fitted = fold_to_fit(window, area, column - cut);
            if (!fitted.sections.empty()) {
                columns.push_back(std::move(fitted));
            }
        }
        for (FittedColumn& fitted : columns) {
            auto places = places_of(fitted.sections, window);
            share_room(places, column - fitted.fixed - cut, window->isVisible() && !before_show);
        }
        int const excess = least_window_height(window) - height;
        if (excess <= 0) {
            break;
        }
        cut += excess;
    }
    // As short as the person may make the window: the sections fold as it
    // gets shorter. Never taller than it is, nor, maximized, than the
    // height it goes back to.
    // What the window holds besides the columns is known once it has laid
    // itself out at its new size; before, the central area can still have
    // the height of an earlier one.
    int least = columns.empty() ? 0 : least_height_with_one_open(window, columns, resized ? height - column : 0);
    QRect const normal = window->normalGeometry();
    int const highest = (window->isMaximized() || window->isFullScreen()) && normal.isValid() && normal.height() > 0
        ? std::min(height, normal.height())
        : height;
    least = std::min(least, highest);
    // Whatever width the person gives it, the window holds the columns'
    // titles: a window made narrower lays its tool bars out on more rows,
    // and below that height the titles would lie over each other. Counted
    // only once the window has laid itself out at its new size.
    if (resized && !window->isMaximized() && !window->isFullScreen()) {
        for (FittedColumn& fitted : columns) {
            int titles = 0;
            for (auto const& place : places_of(fitted.sections, window)) {
                titles += most_of(place, &OpenSection::title) + dock_collapsed_extra_height;
            }
            least = std::max(least, height - column + fitted.fixed + titles);
        }
    }
    window->setProperty(least_height_property, least);
    apply_least_height(window);
}


// A section floated out opens, as tall as it was docked and at least as
// tall as its content needs, inside its screen.
void open_floated_section(QDockWidget* dock, int docked_height)
{
    if (!dock->isFloating() || dock->widget() == nullptr) {
        return;
    }
    if (QToolButton* button = collapse_button_of(dock); button != nullptr && !button->isChecked()) {
        button->setChecked(true);
    }
    QWidget* content = dock->widget();
    int const title = dock->titleBarWidget() != nullptr ? dock->titleBarWidget()->sizeHint().height() : 0;
    int need = 0;
    QVariant const wanted = content->property(content_wanted_height_property);
    if (wanted.isValid()) {
        content->setMinimumHeight(0);
        need = wanted.toInt();
        dock->setMaximumHeight(std::max(dock->maximumHeight(), need + title));
    } else {
        if (QAbstractScrollArea* scrolling = scrolling_part_of(content)) {
            lower_to_rows(content, scrolling, 0);
        }
        need = std::max(least_height_of(content), content->sizeHint().height());
    }
    dock->setMinimumHeight(std::max(dock->property(dock_open_minimum_property).toInt(), 0));
    grow_floated_section(dock, std::max({docked_height, need + title, dock->minimumHeight()}));
}

} // namespace

void fit_dock_columns(QMainWindow* window)
{
    fit_columns(window, false);
}

void fit_dock_columns_before_first_show(QMainWindow* window)
{
    new FitBeforeFirstShow(window);
    new FitOnResize(window);
}

void note_section_opened(QDockWidget* dock)
{
    // Opened by the person, the section is no longer one the column folded.
    dock->setProperty(folded_by_column_property, QVariant());
    static int opened = 0;
    dock->setProperty(opened_order_property, ++opened);
}

void show_section_rows_whole(SectionScrollArea* scroll, QWidget* rows, int pitch, int gap)
{
    rows->setProperty(rows_pitch_property, pitch);
    rows->setProperty(rows_gap_property, gap);
    scroll->verticalScrollBar()->setSingleStep(pitch);
    scroll->show_rows_whole(rows);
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
    int const docked_height = height();
    bool const handled = QDockWidget::event(event);
    if (event->type() == QEvent::MouseButtonDblClick && docked != !isFloating()) {
        if (isFloating()) {
            // Once the dock has taken its floating geometry.
            QTimer::singleShot(0, this, [this, docked_height] {
                open_floated_section(this, docked_height);
                place_floated_section(this);
            });
        } else {
            // Docked again among tabbed partners, it is the one shown.
            note_section_opened(this);
            QTimer::singleShot(0, this, [this] { raise(); });
        }
    } else if (docked && isFloating()) {
        dragged_out_ = true;
    } else if (isFloating() && event->type() == QEvent::MouseButtonRelease) {
        // The end of a drag by the title.
        bool const opens = std::exchange(dragged_out_, false);
        QTimer::singleShot(0, this, [this, opens] {
            if (opens) {
                open_floated_section(this, height());
            }
            keep_floated_section_on_screen(this);
        });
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

void SectionScrollArea::show_rows_whole(QWidget* rows)
{
    rows_ = rows;
    rows->installEventFilter(this);
}

void SectionScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    keep_rows_whole();
}

bool SectionScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    bool const handled = QScrollArea::eventFilter(watched, event);
    bool const watched_part = watched == rows_ || (lines_ && watched == widget());
    if (watched_part && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        keep_rows_whole();
    }
    return handled;
}

namespace {

// Where a text shown in a scroll area's content lies, and its lines: they
// start at `lines_top` and follow each other every `pitch` pixels.
struct TextLines {
    int top = 0;
    int bottom = 0; // below its box
    int lines_top = 0;
    int lines_bottom = 0; // below its last line
    int pitch = 1;
};

std::vector<TextLines> shown_text_lines(QWidget* content)
{
    std::vector<TextLines> shown;
    for (QLabel const* text : content->findChildren<QLabel*>()) {
        if (text->isHidden() || text->height() <= 0) {
            continue;
        }
        int const y = text->mapTo(content, QPoint()).y();
        QRect const lines = text->contentsRect();
        // Its text starts below its margin and, framed without an indent of
        // its own, half an "x" lower still, as the label lays it out.
        int indent = text->indent();
        if (indent < 0) {
            indent = text->frameWidth() > 0 ? text->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        }
        int const top = lines.top() + text->margin() + ((text->alignment() & Qt::AlignTop) != 0 ? indent : 0);
        shown.push_back({y, y + text->height(), y + top, y + lines.bottom() + 1,
            std::max(text->fontMetrics().lineSpacing(), 1)});
    }
    return shown;
}

} // namespace

void SectionScrollArea::show_lines_whole()
{
    lines_ = true;
    if (widget() != nullptr) {
        widget()->installEventFilter(this);
    }
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Scrolled, the view starts on a line's top too (at its end it
        // shows the last line whole instead).
        QScrollBar* bar = verticalScrollBar();
        int const top = value < bar->maximum() ? nearest_line_top(value) : value;
        if (top != value) {
            bar->setValue(top);
            return;
        }
        keep_rows_whole();
    });
}

int SectionScrollArea::nearest_line_top(int value) const
{
    int nearest = value;
    int distance = QWIDGETSIZE_MAX;
    for (TextLines const& text : shown_text_lines(widget())) {
        for (int start = text.lines_top; start < text.lines_bottom; start += text.pitch) {
            int const top = start == text.lines_top ? text.top : start;
            if (std::abs(top - value) < distance) {
                distance = std::abs(top - value);
                nearest = top;
            }
        }
    }
    return nearest;
}

int SectionScrollArea::cut_of_rows(int full) const
{
    if (rows_ == nullptr || rows_->isHidden()) {
        return 0;
    }
    int const pitch = rows_->property(rows_pitch_property).toInt();
    int const gap = rows_->property(rows_gap_property).toInt();
    // How much of the rows the viewport would show without the strip.
    int const shown = full - rows_->mapTo(widget(), QPoint()).y();
    if (pitch > 0 && shown > 0 && shown < rows_->height()) {
        return shown - std::max((shown + gap) / pitch * pitch - gap, 0);
    }
    return 0;
}

int SectionScrollArea::cut_of_lines(int full) const
{
    // The view's bottom in the content, and the lowest end of a whole line
    // of text above it: below each line of every text shown, and below each
    // text's box.
    // A view as tall as all its content needs cuts nothing.
    QWidget const* content = widget();
    int const width = viewport()->width();
    int const needed = content->hasHeightForWidth() && width > 0 ? content->heightForWidth(width)
                                                                  : content->sizeHint().height();
    if (needed <= full) {
        return 0;
    }
    int const top = verticalScrollBar()->value();
    int const bottom = top + full;
    int kept = -1;
    bool cuts_a_text = false;
    for (TextLines const& text : shown_text_lines(widget())) {
        if (text.bottom <= bottom) {
            kept = std::max(kept, text.bottom);
            continue;
        }
        cuts_a_text = cuts_a_text || text.top < bottom;
        for (int end = text.lines_top + text.pitch; end <= std::min(bottom, text.lines_bottom); end += text.pitch) {
            kept = std::max(kept, end);
        }
    }
    // A view that shows no whole line keeps what it shows.
    return cuts_a_text && kept > top ? bottom - kept : 0;
}

void SectionScrollArea::keep_rows_whole()
{
    int cut = 0;
    if (widget() != nullptr) {
        // The height the viewport would have without the empty strip.
        int const full = viewport()->height() + viewportMargins().bottom();
        cut = lines_ ? cut_of_lines(full) : cut_of_rows(full);
    }
    if (viewportMargins().bottom() != cut) {
        setViewportMargins(0, 0, 0, cut);
    }
}

void fit_list_section_to_rows(QDockWidget* dock, QListWidget* list)
{
    auto* refit = new QTimer(dock);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, dock, [dock] {
        if (auto* window = qobject_cast<QMainWindow*>(dock->parentWidget()); window != nullptr && !dock->isFloating()) {
            fit_dock_columns(window);
        }
    });
    auto start = [refit] { refit->start(); };
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, refit, start);
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, refit, start);
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, refit, start);
}

void fit_scroll_section_to_content(QDockWidget* dock, QScrollArea* scroll, int least_largest_height)
{
    new ScrollSectionFitsContent(dock, scroll, least_largest_height);
}

} // namespace velmor::ui
