#pragma once

// Finds the shown texts of a window that do not get the room they need: a
// label, button or check box narrower or lower than its text, a choice of a
// combo box cut off in the closed box once chosen or in its open list, a list
// or tree row or a table cell whose text the column cuts, a tab whose title
// is elided, and two texts of one row that lie over each other. Each finding
// is one readable line, so a failing test names every cut text at once.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace velmor::test {

namespace clipped_detail {

inline QString describe(QWidget const* widget, QString const& text)
{
    return QStringLiteral("%1 '%2' \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

inline QString size_text(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// A paint device that keeps the strings drawn on it: a delegate that elides
// a text draws the shortened string, which is what a person reads.
class DrawnTexts : public QPaintDevice {
public:
    explicit DrawnTexts(QSize size)
        : size_(size)
    {
        engine_.device_size = size;
    }
    ~DrawnTexts() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList const& texts() const { return engine_.texts; }
    // One drawn run with its left and right ends and the right edge of the
    // clip it was drawn under, in the painter's coordinates of that moment.
    struct Run {
        QString text;
        QFont font;
        qreal left;
        qreal right;
        qreal clip_right;
    };
    QList<Run> const& runs() const { return engine_.drawn; }
    // The lines drawn, top to bottom: the runs of one baseline (the toolkit
    // draws kana, kanji and Latin letters as runs of their own) joined.
    QStringList lines() const
    {
        QStringList lines;
        for (auto const& [baseline, runs] : engine_.runs) {
            QString line;
            for (auto const& [x, text] : runs) {
                line += text;
            }
            lines << line;
        }
        return lines;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(QPaintEngineState const&) override {}
        void drawPixmap(QRectF const&, QPixmap const&, QRectF const&) override {}
        void drawPath(QPainterPath const&) override {}
        void drawPolygon(QPointF const*, int, PolygonDrawMode) override {}
        void drawTextItem(QPointF const& at, QTextItem const& item) override
        {
            texts << item.text();
            QPointF const where = state->transform().map(at);
            runs[qRound(where.y())][where.x()] = item.text();
            QPainter* drawing = painter();
            qreal const clip_right = drawing->hasClipping() ? drawing->clipBoundingRect().right()
                                                            : state->transform().inverted().map(QPointF(device_size.width(), 0)).x();
            drawn << Run { item.text(), item.font(), at.x(), at.x() + item.width(), clip_right };
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        std::map<int, std::map<qreal, QString>> runs;
        QList<Run> drawn;
        QSize device_size;
    };
    QSize size_;
    mutable Engine engine_;
};

inline bool has_ellipsis(QString const& text)
{
    return text.contains(QChar(0x2026)) || text.contains(QLatin1String("..."));
}

// The shortened strings `widget` draws for texts of `sources` that hold no
// ellipsis of their own.
inline QStringList elided_drawings(QWidget* widget, QStringList const& sources)
{
    DrawnTexts device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QStringList elided;
    for (QString const& drawn : device.texts()) {
        bool const own = std::any_of(sources.begin(), sources.end(),
            [&](QString const& source) { return has_ellipsis(source) && source.contains(drawn); });
        if (has_ellipsis(drawn) && !own) {
            elided << drawn;
        }
    }
    return elided;
}

// Shown on screen, inside the window being checked (a combo box's list is a
// window of its own and is checked through its combo box).
inline bool shown_in(QWidget const* widget, QWidget const* root)
{
    return widget->isVisible() && widget->window() == root->window() && !widget->visibleRegion().isEmpty();
}

inline void check_label(QLabel* label, QStringList& found)
{
    if (label->text().isEmpty() || !label->pixmap().isNull()) {
        return;
    }
    if (label->wordWrap()) {
        int const needed = label->heightForWidth(label->width());
        if (label->height() < needed) {
            found << QStringLiteral("%1 is %2 px high, its wrapped text needs %3")
                         .arg(describe(label, label->text()))
                         .arg(label->height())
                         .arg(needed);
        }
        return;
    }
    QSize const needed = label->sizeHint();
    if (label->width() < needed.width() || label->height() < needed.height()) {
        found << QStringLiteral("%1 is %2, needs %3")
                     .arg(describe(label, label->text()), size_text(label->size()), size_text(needed));
    }
}

inline void check_button(QAbstractButton* button, QStringList& found)
{
    if (button->text().isEmpty()) {
        return;
    }
    if (auto* tool = qobject_cast<QToolButton*>(button); tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        // Without an icon the text shows in its place; a small symbol ("+",
        // an arrow's "v") reads whole in a button narrower than the hint's
        // padding, a word squeezed under its letters does not.
        int const text = tool->fontMetrics().horizontalAdvance(QString(tool->text()).remove(QLatin1Char('&')));
        if (tool->icon().isNull() && tool->width() < text + 4) {
            found << QStringLiteral("%1 is %2 px wide, its text needs %3")
                         .arg(describe(button, button->text()))
                         .arg(tool->width())
                         .arg(text + 4);
        }
        return;
    }
    QSize const needed = button->sizeHint();
    // Push buttons may be drawn lower than their hint and still show the
    // text; a check box or radio button lower than its hint cuts its text.
    bool const low = (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr)
        && button->height() < needed.height();
    if (button->width() < needed.width() || low) {
        found << QStringLiteral("%1 is %2, needs %3")
                     .arg(describe(button, button->text()), size_text(button->size()), size_text(needed));
    }
}

// What the closed box draws with `row` chosen, read off its drawing: the
// label's runs and the clip the style draws them under (the base style may
// place the label further in than the style sheet's edit field says).
// Chosen with the signals held back, so the dialog does not follow.
inline QList<DrawnTexts::Run> closed_label_runs(QComboBox* combo, int row)
{
    QSignalBlocker const quiet(combo);
    int const chosen = combo->currentIndex();
    combo->setCurrentIndex(row);
    DrawnTexts device(combo->size());
    combo->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    combo->setCurrentIndex(chosen);
    return device.runs();
}

// How many pixels of `row`'s text the closed box cuts off, as it draws it. A
// file type reads by its name: "Images (*.png *.jpg …)" may run past the box
// as long as "Images" shows.
inline int closed_room_shortfall(QComboBox* combo, int row)
{
    QList<DrawnTexts::Run> const runs = closed_label_runs(combo, row);
    if (runs.isEmpty()) {
        return 0;
    }
    QString const text = combo->itemText(row);
    int const patterns = text.indexOf(QLatin1String(" (*"));
    qreal start = runs.front().left;
    qreal end = runs.front().right;
    qreal room = runs.front().clip_right;
    QString drawn;
    for (DrawnTexts::Run const& run : runs) {
        start = std::min(start, run.left);
        end = std::max(end, run.right);
        room = std::min(room, run.clip_right);
        drawn += run.text;
    }
    if (patterns > 0) {
        end = start + QFontMetricsF(runs.front().font).horizontalAdvance(text.left(patterns));
    } else if (has_ellipsis(drawn) && !has_ellipsis(text)) {
        end = std::max(end, room + 1); // shortened before it was drawn
    } else if (!drawn.isEmpty()) {
        // Where the last letter's ink ends, not its advance: an "o" may end
        // on the field's edge and still read whole.
        auto const last = std::max_element(runs.begin(), runs.end(),
            [](DrawnTexts::Run const& a, DrawnTexts::Run const& b) { return a.right < b.right; });
        if (!last->text.isEmpty()) {
            end -= QFontMetricsF(last->font).rightBearing(last->text.back());
        }
    }
    // A sliver of the last letter's edge under the clip still reads whole.
    return static_cast<int>(std::floor(end - room));
}

// Every choice reads whole in the closed box once chosen, and in the open
// list, where a person reads them to choose: a choice cut there reads as
// another one ("Contras…" twice).
inline void check_combo(QComboBox* combo, QStringList& found)
{
    if (combo->isEditable() || qobject_cast<QFontComboBox*>(combo) != nullptr || combo->count() == 0) {
        return;
    }
    for (int row = 0; row < combo->count(); ++row) {
        QString const text = combo->itemText(row);
        bool const choosable = combo->model()->flags(combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()))
            .testFlag(Qt::ItemIsSelectable);
        if (text.isEmpty() || !choosable) {
            continue;
        }
        if (int const short_by = closed_room_shortfall(combo, row); short_by > 0) {
            found << QStringLiteral("%1 is %2 px wide closed, %3 px short of its text")
                         .arg(describe(combo, text))
                         .arg(combo->width())
                         .arg(short_by);
        }
    }
    combo->showPopup();
    QApplication::processEvents();
    QStringList choices;
    for (int row = 0; row < combo->count(); ++row) {
        choices << combo->itemText(row);
    }
    for (QString const& drawn : elided_drawings(combo->view()->viewport(), choices)) {
        found << QStringLiteral("%1 lists a choice as \"%2\" in %3 px")
                     .arg(describe(combo, combo->currentText()), drawn)
                     .arg(combo->view()->viewport()->width());
    }
    combo->hidePopup();
    QApplication::processEvents();
}

// Rows and cells whose column is narrower than the text the delegate draws.
inline void check_item_view(QAbstractItemView* view, QStringList& found)
{
    QAbstractItemModel const* model = view->model();
    if (model == nullptr) {
        return;
    }
    int const rows = qMin(model->rowCount(view->rootIndex()), 200);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            QModelIndex const index = model->index(row, column, view->rootIndex());
            QString const text = index.data(Qt::DisplayRole).toString();
            QRect const rect = view->visualRect(index);
            if (text.isEmpty() || rect.width() <= 0) {
                continue;
            }
            int const needed = view->sizeHintForIndex(index).width();
            // A list row reaching past the list's right edge is cut there; only
            // scrolling sideways would show its end.
            auto const* list = qobject_cast<QListView const*>(view);
            if (list != nullptr && rect.x() + needed > view->viewport()->width()) {
                found << QStringLiteral("%1 row %2 \"%3\" ends at %4 px, past the list's %5")
                             .arg(describe(view, QString()))
                             .arg(row)
                             .arg(text)
                             .arg(rect.x() + needed)
                             .arg(view->viewport()->width());
            } else if (rect.width() < needed) {
                found << QStringLiteral("%1 row %2 column %3 \"%4\" is %5 px wide, needs %6")
                             .arg(describe(view, QString()))
                             .arg(row)
                             .arg(column)
                             .arg(text)
                             .arg(rect.width())
                             .arg(needed);
            }
        }
    }
}

// A grid of pictures with names under them: the names the grid cuts.
inline void check_icon_grid(QListView* grid, QStringList& found)
{
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(grid->rootIndex()); ++row) {
        names << grid->model()->index(row, grid->modelColumn(), grid->rootIndex()).data().toString();
    }
    for (QString const& drawn : elided_drawings(grid->viewport(), names)) {
        found << QStringLiteral("%1 names an item \"%2\"").arg(describe(grid, QString()), drawn);
    }
}

inline void check_tab_bar(QTabBar* bar, QStringList& found)
{
    if (bar->elideMode() == Qt::ElideNone) {
        return;
    }
    int const space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int tab = 0; tab < bar->count(); ++tab) {
        int needed = bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(tab)).width() + space;
        if (!bar->tabIcon(tab).isNull()) {
            needed += bar->iconSize().width() + 4;
        }
        if (bar->isTabVisible(tab) && bar->tabRect(tab).width() < needed) {
            found << QStringLiteral("%1 tab \"%2\" is %3 px wide, needs %4")
                         .arg(describe(bar, QString()), bar->tabText(tab))
                         .arg(bar->tabRect(tab).width())
                         .arg(needed);
        }
    }
}

} // namespace clipped_detail

// Whether a text partly scrolled out of its scroll area counts as cut: in a
// dialog's long page it is only scrolled away; in a dock at its default size
// the whole text is meant to show.
enum class ScrolledAway { allowed, cut };

// Every clipped text shown in `root`'s window at its present size.
inline QStringList clipped_texts(QWidget& root, ScrolledAway scrolled = ScrolledAway::allowed)
{
    using namespace clipped_detail;
    QApplication::processEvents();
    QStringList found;
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    QList<QWidget*> texts;
    for (QWidget* widget : all) {
        if (!shown_in(widget, &root)) {
            continue;
        }
        bool const is_text = qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (is_text && scrolled == ScrolledAway::cut && widget->visibleRegion() != QRegion(widget->rect())) {
            found << QStringLiteral("%1 shows only %2 of its %3")
                         .arg(describe(widget, widget->property("text").toString()),
                             size_text(widget->visibleRegion().boundingRect().size()), size_text(widget->size()));
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            check_label(label, found);
            texts << label;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            check_button(button, found);
            texts << button;
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            check_combo(combo, found);
        } else if (auto* grid = qobject_cast<QListView*>(widget); grid != nullptr && grid->viewMode() == QListView::IconMode) {
            check_icon_grid(grid, found);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            check_item_view(view, found);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            check_tab_bar(bar, found);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget); group != nullptr && !group->title().isEmpty()) {
            if (group->width() < group->minimumSizeHint().width()) {
                found << QStringLiteral("%1 is %2 px wide, needs %3")
                             .arg(describe(group, group->title()))
                             .arg(group->width())
                             .arg(group->minimumSizeHint().width());
            }
        }
    }
    // Nor do two shown texts of one row lie over each other, as they do when a
    // row needs more room than its window gives it.
    for (QWidget* a : texts) {
        for (QWidget* b : texts) {
            if (a < b && a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry())) {
                found << QStringLiteral("%1 lies over %2")
                             .arg(describe(a, a->property("text").toString()),
                                 describe(b, b->property("text").toString()));
            }
        }
    }
    return found;
}

} // namespace velmor::test
