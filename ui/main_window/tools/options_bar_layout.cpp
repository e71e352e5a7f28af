#include "ui/main_window/tools/options_bar_layout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace velmor::ui {

OptionsFlowContainer::OptionsFlowContainer(QWidget* parent)
    : QWidget(parent)
{
}

QSize OptionsFlowContainer::sizeHint() const
{
    int const w = width() >= 1 ? width() : 1200;
    return {w, height_for(w)};
}

QSize OptionsFlowContainer::minimumSizeHint() const
{
    QLayout const* flow = layout();
    if (flow == nullptr) {
        return {0, 0};
    }
    return {flow->minimumSize().width(), height_for(std::max(width(), 1))};
}

void OptionsFlowContainer::set_height_floor(std::function<int(int width)> floor)
{
    height_floor_ = std::move(floor);
    updateGeometry();
}

int OptionsFlowContainer::height_for(int width) const
{
    QLayout const* flow = layout();
    int const shown = flow != nullptr ? flow->heightForWidth(width) : 0;
    return height_floor_ ? std::max(shown, height_floor_(width)) : shown;
}

void OptionsFlowContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tool bar asks again for the height the new width needs.
    updateGeometry();
}

namespace {

// A hidden control's item reports no size; the control's own hint is the
// size it takes once shown.
QSize flow_item_size(QLayoutItem const* item)
{
    QWidget const* widget = item->widget();
    if (widget == nullptr || !widget->isHidden()) {
        return item->sizeHint();
    }
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

} // namespace

bool flow_item_visible(QLayoutItem const* item)
{
    QWidget const* widget = item != nullptr ? item->widget() : nullptr;
    if (widget == nullptr) {
        return true;
    }
    // A child of a window not shown yet is "hidden" too; only a hide the
    // caller asked for takes the control out of the flow.
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

FlowLayout::FlowLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (!items_.isEmpty()) {
        delete items_.takeFirst();
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    int width = -1;
    int height = -1;
    for (QLayoutItem const* item : items_) {
        if (!flow_item_visible(item)) {
            continue;
        }
        QSize const size = item->minimumSize();
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    QMargins const margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

int FlowLayout::walk(QRect const& area, bool place, std::function<bool(QLayoutItem const*)> const& counted) const
{
    QMargins const margins = contentsMargins();
    int const x0 = area.x() + margins.left();
    int const limit = area.x() + area.width() - margins.right();
    int x = x0;
    int y = area.y() + margins.top();
    int row_height = 0;
    // A row's items are placed once its height is known, each centred on the
    // row's line: a 24-pixel check box or a 22-pixel slider then sits level
    // with the 26-pixel fields and labels beside it.
    QList<QPair<QLayoutItem*, QRect>> row;
    auto place_row = [&] {
        for (auto const& [item, cell] : row) {
            item->setGeometry(cell.translated(0, (row_height - cell.height()) / 2));
        }
        row.clear();
    };
    for (QLayoutItem* item : items_) {
        if (!counted(item)) {
            continue;
        }
        QSize const hint = flow_item_size(item);
        if (x + hint.width() > limit && row_height >= 1) {
            if (place) {
                place_row();
            }
            y += row_height + vertical_spacing_;
            x = x0;
            row_height = 0;
        }
        if (place) {
            row.append({item, QRect(QPoint(x, y), hint)});
        }
        row_height = std::max(row_height, hint.height());
        x += hint.width() + horizontal_spacing_;
    }
    if (place) {
        place_row();
    }
    return y + row_height;
}

void FlowLayout::setGeometry(QRect const& rect)
{
    QLayout::setGeometry(rect);
    if (!items_.isEmpty()) {
        walk(rect, true, flow_item_visible);
    }
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return height_for_width_of(width, flow_item_visible);
}

int FlowLayout::height_for_width_of(int width, std::function<bool(QLayoutItem const*)> const& counted) const
{
    return walk(QRect(0, 0, width, 0), false, counted) + contentsMargins().bottom();
}

CheckGlyphBox::CheckGlyphBox(QString const& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

QSize CheckGlyphBox::sizeHint() const
{
    int const least = objectName() == QLatin1String("shapeFillCheck") ? 58 : 92;
    return {std::max(fontMetrics().horizontalAdvance(text()) + 34, least), 24};
}

QRect check_glyph_indicator_rect(int height)
{
    return {7, (height - 14) / 2, 14, 14};
}

QList<QPointF> check_glyph_mark_points(int height)
{
    int const top = (height - 14) / 2;
    int const middle = (2 * top + 13) / 2;
    return {QPointF(10, middle + 0.5), QPointF(13, top + 10), QPointF(18, top + 3)};
}

void CheckGlyphBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    int const w = width();
    int const h = height();
    QString const name = objectName();
    // The boxes that open a group of controls sit in a framed cell of their own.
    if (name == QLatin1String("moveAutoSelectCheck") || name == QLatin1String("selectionAntiAliasCheck")
        || name == QLatin1String("cloneAlignedCheck") || name == QLatin1String("shapeFillCheck")) {
        painter.fillRect(rect(), QColor(41, 41, 41));
        painter.setPen(QPen(QColor(23, 23, 23), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
        painter.setPen(QPen(QColor(93, 93, 93), 1));
        painter.drawLine(0, 0, w - 1, 0);
    }
    bool const checked = isChecked();
    QRect const indicator = check_glyph_indicator_rect(h);
    painter.fillRect(indicator, checked ? QColor(20, 115, 230) : QColor(31, 31, 31));
    painter.setPen(QPen(checked ? QColor(156, 207, 255) : QColor(120, 120, 120), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(indicator.adjusted(0, 0, -1, -1));
    if (checked) {
        QPen mark(Qt::white, 2);
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter.setPen(mark);
        QList<QPointF> const points = check_glyph_mark_points(h);
        painter.drawLine(points[0], points[1]);
        painter.drawLine(points[1], points[2]);
    }
    painter.setPen(isEnabled() ? QColor(240, 240, 240) : QColor(145, 145, 145));
    painter.drawText(QRect(27, 0, w - 30, h), Qt::AlignLeft | Qt::AlignVCenter, text());
}

MouseDoubleClickFilter::MouseDoubleClickFilter(std::function<void()> callback, QObject* watched)
    : QObject(watched)
    , callback_(std::move(callback))
{
}

bool MouseDoubleClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (callback_) {
            callback_();
        }
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmor::ui
