#include "ui/main_window/docks/dock_column.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace velmor::ui {

namespace {

// The content's property holding the height a scrolling content asks for
// while open: all of what it shows.
constexpr char content_wanted_height_property[] = "velmor.dockContentWantedHeight";

// The least height the content shows its controls uncut at: what its layout
// needs, or more when it was given a larger minimum.
int least_height_of(QWidget const* content)
{
    return std::max(content->minimumHeight(), content->minimumSizeHint().height());
}

struct OpenSection {
    QDockWidget* dock = nullptr;
    QWidget* content = nullptr;
    int title = 0;
    int own_minimum = 0;  // the section's least height while open, or 0
    bool scrolls = false; // the content scrolls what does not fit
    int wanted = 0;       // the height the section asks for
    int floor = 0;        // the least height it shows its controls uncut at
    int given = 0;
};

std::vector<OpenSection> open_sections(QMainWindow* window)
{
    std::vector<OpenSection> sections;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        Qt::DockWidgetArea const area = window->dockWidgetArea(dock);
        QWidget* content = dock->widget();
        QVariant const own = dock->property(dock_open_minimum_property);
        if ((area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) || dock->isFloating()
            || dock->isHidden() || content == nullptr || content->isHidden() || !own.isValid()) {
            continue;
        }
        OpenSection section;
        section.dock = dock;
        section.content = content;
        section.title = dock->titleBarWidget() != nullptr ? dock->titleBarWidget()->sizeHint().height() : 0;
        section.own_minimum = std::max(own.toInt(), 0);
        QVariant const wanted_content = content->property(content_wanted_height_property);
        section.scrolls = wanted_content.isValid();
        int const content_floor = section.scrolls ? content->minimumSizeHint().height() : least_height_of(content);
        int const content_wanted = section.scrolls ? std::max(wanted_content.toInt(), content_floor) : content_floor;
        section.floor = content_floor + section.title;
        section.wanted = std::max(section.own_minimum, content_wanted + section.title);
        section.floor = std::min(section.floor, section.wanted);
        sections.push_back(section);
    }
    return sections;
}

void give(OpenSection& section, int height)
{
    section.given = height;
    // Each layout pass pins the dock's minimum to what its content then
    // needed; without a least height of its own, the content decides again.
    section.dock->setMinimumHeight(section.own_minimum > 0 ? std::min(section.own_minimum, height) : 0);
    if (section.scrolls) {
        section.content->setMinimumHeight(std::max(height - section.title, 0));
    }
}

// The separators between the places of the taller side column: the window
// lays one out between two places unless both are of a fixed height (closed
// sections), but leaves them out of its least height, so a column fitted to
// that height alone ends under its sections.
int column_separators_height(QMainWindow* window)
{
    int most = 0;
    for (Qt::DockWidgetArea const area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::vector<QDockWidget*> places; // the shown dock of each place; tabbed docks share one
        for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (window->dockWidgetArea(dock) != area || dock->isFloating() || dock->isHidden()) {
                continue;
            }
            QList<QDockWidget*> const tabbed = window->tabifiedDockWidgets(dock);
            auto const place = std::find_if(
                places.begin(), places.end(), [&](QDockWidget* other) { return tabbed.contains(other); });
            if (place == places.end()) {
                places.push_back(dock);
            } else if (dock->y() > (*place)->y()) {
                *place = dock; // the tabs behind lie above the window
            }
        }
        std::sort(places.begin(), places.end(), [](QDockWidget* a, QDockWidget* b) { return a->y() < b->y(); });
        auto const fixed = [](QDockWidget* dock) { return dock->minimumHeight() == dock->maximumHeight(); };
        int separators = 0;
        for (std::size_t i = 1; i < places.size(); ++i) {
            separators += fixed(places[i - 1]) && fixed(places[i]) ? 0 : 1;
        }
        most = std::max(most, separators);
    }
    return most * window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
}

// The window's least height with the sections' present minimums and the
// separators between them.
int least_window_height(QMainWindow* window)
{
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock->layout() != nullptr) {
            dock->layout()->invalidate();
        }
    }
    window->layout()->invalidate();
    return window->minimumSizeHint().height() + column_separators_height(window);
}

// The tallest the window may be: its screen's available height less the
// frame, when the window has a screen.
int tallest_window_height(QMainWindow const* window)
{
    QScreen const* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || !screen->availableGeometry().isValid()) {
        return QWIDGETSIZE_MAX;
    }
    return screen->availableGeometry().height() - (window->frameGeometry().height() - window->height());
}

// Takes `excess` pixels off the sections, each in proportion to what it has
// above its floor; false when they have nothing left to give.
bool take_from_sections(std::vector<OpenSection>& sections, int excess)
{
    long long spare = 0;
    for (OpenSection const& section : sections) {
        spare += section.given - section.floor;
    }
    if (spare <= 0) {
        return false;
    }
    long long const cut = std::min<long long>(excess, spare);
    for (OpenSection& section : sections) {
        long long const own_spare = section.given - section.floor;
        int const share = static_cast<int>(std::min(own_spare, (own_spare * cut + spare - 1) / spare));
        if (share > 0) {
            give(section, section.given - share);
        }
    }
    return true;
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

} // namespace

void fit_dock_columns(QMainWindow* window)
{
    // Giving a section its height lays the column out again, which can ask
    // a scrolling section for its height and so come back here.
    static bool fitting = false;
    if (window == nullptr || window->layout() == nullptr || fitting) {
        return;
    }
    QScopedValueRollback<bool> const guard(fitting, true);
    std::vector<OpenSection> sections = open_sections(window);
    for (OpenSection& section : sections) {
        give(section, section.wanted);
    }
    if (!window->isVisible() || sections.empty()) {
        return;
    }
    int limit = std::min(window->height(), tallest_window_height(window));
    // A maximized window is held to its normal height, so leaving that
    // state does not find the window taller than the user left it.
    QRect const normal = window->normalGeometry();
    if ((window->isMaximized() || window->isFullScreen()) && normal.isValid() && normal.height() > 0) {
        limit = std::min(limit, normal.height());
    }
    int excess = least_window_height(window) - limit;
    // A few rounds: in a tabbed place only the tallest tab's height counts,
    // so part of a round's cut may not shorten the column.
    for (int round = 0; excess > 0 && round < 8; ++round) {
        if (!take_from_sections(sections, excess)) {
            break;
        }
        int const left = least_window_height(window) - limit;
        if (left >= excess) {
            break; // something other than the column holds the window's height
        }
        excess = left;
    }
}

void ColumnDock::setVisible(bool visible)
{
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!visible || !isHidden() || window == nullptr || !window->isVisible() || isFloating()) {
        QDockWidget::setVisible(visible);
        return;
    }
    // Held at its size while the dock comes in, then left to its layout
    // again once the column has made room. A minimum equal to the one the
    // layout set would not count as the window's own, so it is cleared first.
    int const least_width = window->minimumWidth();
    window->setMinimumSize(0, 0);
    window->setMinimumSize(least_width, window->height());
    QDockWidget::setVisible(true);
    fit_dock_columns(window);
    window->setMinimumSize(0, 0);
}

void fit_scroll_section_to_content(QDockWidget* dock, QScrollArea* scroll, int least_largest_height)
{
    new ScrollSectionFitsContent(dock, scroll, least_largest_height);
}

} // namespace velmor::ui
