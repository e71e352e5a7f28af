#pragma once

// Opens every page of a window as a person does, by a click on its tab or on
// its row of a list that turns the pages of a stack, and hands each page to a
// check while it shows. Pages inside pages are opened too.
#include <QAbstractItemView>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace velmor::test {

namespace dialog_pages_detail {

inline void click(QWidget& window, QWidget* target, QPoint at)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, at));
    QTest::qWait(30); // pages that fill themselves once shown
}

inline QList<int> stack_pages(QWidget& window)
{
    QList<int> pages;
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        pages << stack->currentIndex();
    }
    return pages;
}

inline bool shown_in(QWidget const* widget, QWidget const& window)
{
    return widget->isVisible() && widget->window() == &window && !widget->visibleRegion().isEmpty();
}

// The tab bars and page lists shown now that were not opened yet.
inline QList<QWidget*> unopened_switchers(QWidget& window, QSet<QWidget*> const& opened)
{
    QList<QWidget*> switchers;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        bool const kind = qobject_cast<QTabBar*>(widget) != nullptr || qobject_cast<QAbstractItemView*>(widget) != nullptr;
        if (kind && !opened.contains(widget) && shown_in(widget, window)) {
            switchers << widget;
        }
    }
    return switchers;
}

} // namespace dialog_pages_detail

// Calls `check` with a name for the page shown: first the window as it
// opened, then each page reached by a tab or a page list. A list is taken as
// one that turns pages when a click on a row other than the current one
// changes the page of a stack; other lists are left as they are. Each
// switcher is left on the page it showed.
inline void for_every_page(QWidget& window, std::function<void(QString const&)> const& check)
{
    using namespace dialog_pages_detail;
    QSet<QWidget*> opened;
    std::function<void(QString const&)> open_below = [&](QString const& where) {
        for (QWidget* switcher : unopened_switchers(window, opened)) {
            opened.insert(switcher);
            QPointer<QWidget> const alive(switcher);
            if (auto* bar = qobject_cast<QTabBar*>(switcher)) {
                int const first = bar->currentIndex();
                for (int tab = 0; alive && tab < bar->count(); ++tab) {
                    if (tab == first || !bar->isTabEnabled(tab) || !bar->isTabVisible(tab)) {
                        continue;
                    }
                    click(window, bar, bar->tabRect(tab).center());
                    QString const page = where + QStringLiteral(" > ") + bar->tabText(tab);
                    check(page);
                    open_below(page);
                }
                if (alive && bar->currentIndex() != first) {
                    click(window, bar, bar->tabRect(first).center());
                }
                continue;
            }
            auto* list = static_cast<QAbstractItemView*>(switcher);
            QAbstractItemModel* model = list->model();
            if (model == nullptr || model->rowCount(list->rootIndex()) < 2 || model->rowCount(list->rootIndex()) > 60) {
                continue;
            }
            QModelIndex const first = list->currentIndex();
            bool turns_pages = true;
            for (int row = 0; alive && turns_pages && row < model->rowCount(list->rootIndex()); ++row) {
                QModelIndex const index = model->index(row, 0, list->rootIndex());
                if (index == first || !index.flags().testFlag(Qt::ItemIsEnabled)) {
                    continue;
                }
                list->scrollTo(index);
                QRect const rect = list->visualRect(index);
                QList<int> const before = stack_pages(window);
                // The row's right end: a row's check box sits at its left.
                click(window, list->viewport(), QPoint(rect.right() - 4, rect.center().y()));
                if (stack_pages(window) == before) {
                    turns_pages = false;
                    continue;
                }
                QString const page = where + QStringLiteral(" > ") + index.data().toString();
                check(page);
                open_below(page);
            }
            if (alive && turns_pages && first.isValid() && list->currentIndex() != first) {
                QRect const rect = list->visualRect(first);
                click(window, list->viewport(), QPoint(rect.right() - 4, rect.center().y()));
            }
        }
    };
    check(QString());
    open_below(QString());
}

} // namespace velmor::test
