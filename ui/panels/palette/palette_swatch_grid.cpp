/*
 * Paints the palette as rows of swatches and turns mouse input into a selection and into signals
 * emitted on the owning panel. A press selects an entry and notes where it happened, a move
 * decides whether a drag has begun, and the release ends as either a click or a swap request. The
 * grid does not reorder its colors after a drop; a new order has to arrive through set_colors.
 * Painting and hit testing use the same geometry in swatch_rect and entry_at, so the two must
 * change together.
 */
#include "ui/panels/palette/palette_swatch_grid.h"

#include "ui/panels/palette/palette_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace velmor::ui {

namespace {

// Index 14 falls in column 2 of row 1, so its swatch starts at (40, 20).
QRect swatch_rect(int index)
{
    int const column = index % PaletteSwatchGrid::columns;
    int const row = index / PaletteSwatchGrid::columns;
    return QRect(column * PaletteSwatchGrid::pitch, row * PaletteSwatchGrid::pitch, PaletteSwatchGrid::swatch_size,
        PaletteSwatchGrid::swatch_size);
}

void draw_ring(QPainter& painter, QRect swatch, QColor color, Qt::PenStyle style)
{
    QPen pen(color, 2, style, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen straddles the outline it draws, so the rectangle is pulled inwards to keep the
    // ring within the swatch and off the gap.
    painter.drawRect(swatch.adjusted(1, 1, -2, -2));
}

} // namespace

PaletteSwatchGrid::PaletteSwatchGrid(PalettePanel* panel)
    : QWidget(panel)
    , panel_(panel)
{
    setObjectName(QStringLiteral("paletteSwatchGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QSize PaletteSwatchGrid::sizeHint() const
{
    // Rounds up to whole rows: 13 colors give (13 + 11) / 12 = 2 rows and a size of 238 x 38. The
    // 2 taken off is the gap after the last column and row; an empty palette has height 0.
    int const rows = (color_count() + columns - 1) / columns;
    return QSize(columns * pitch - 2, rows == 0 ? 0 : rows * pitch - 2);
}

QSize PaletteSwatchGrid::minimumSizeHint() const
{
    return sizeHint();
}

bool PaletteSwatchGrid::set_colors(std::vector<RgbColor> colors)
{
    colors_ = std::move(colors);
    int const before = selected_;
    // With entry 5 selected and only 4 new colors, the selection becomes 3. An empty list gives 0
    // - 1 = -1, which means no selection.
    if (selected_ >= color_count()) {
        selected_ = color_count() - 1;
    }
    if (!colors_.empty() && selected_ < 0) {
        selected_ = 0;
    }
    // The old target was an index into the previous list.
    drop_target_ = -1;
    updateGeometry();
    update();
    return selected_ != before;
}

void PaletteSwatchGrid::set_highlight_color(std::optional<RgbColor> color)
{
    highlight_ = color;
    update();
}

void PaletteSwatchGrid::select_color(std::optional<RgbColor> color, bool reset)
{
    // Matters when a color occurs twice: if entries 0 and 4 are both black and 4 is selected,
    // following black keeps 4 instead of jumping to 0.
    if (color && selected_ >= 0 && selected_ < color_count() && colors_[std::size_t(selected_)] == *color) {
        return;
    }
    // No color at all is treated like a color the palette lacks.
    auto const at = color ? std::find(colors_.begin(), colors_.end(), *color) : colors_.end();
    if (at != colors_.end()) {
        select(int(at - colors_.begin()));
    } else if (reset) {
        select(colors_.empty() ? -1 : 0);
    }
}

int PaletteSwatchGrid::entry_at(QPoint point) const
{
    // Negative coordinates would truncate onto the first row or column.
    if (point.x() < 0 || point.y() < 0) {
        return -1;
    }
    int const column = point.x() / pitch;
    int const row = point.y() / pitch;
    // The remainder finds the gaps: x = 19 leaves 19, which is not below 18, so it hits nothing,
    // while (45, 21) is column 2, row 1 and gives index 14.
    if (column >= columns || point.x() % pitch >= swatch_size || point.y() % pitch >= swatch_size) {
        return -1;
    }
    int const index = row * columns + column;
    // The last row may be only partly filled, so a valid cell can still lie past the last entry.
    return index < color_count() ? index : -1;
}

void PaletteSwatchGrid::select(int index)
{
    bool const changed = selected_ != index;
    // Stored before the callback runs, because the panel's callback reads selected_index.
    selected_ = index;
    update();
    if (changed && selection_changed_) {
        selection_changed_();
    }
}

void PaletteSwatchGrid::mousePressEvent(QMouseEvent* event)
{
    int const index = entry_at(event->position().toPoint());
    if (index < 0) {
        return;
    }
    // Only the left button prepares a click or drag, but a press with another button selects too,
    // so a right click also moves the selection.
    if (event->button() == Qt::LeftButton) {
        press_position_ = event->position().toPoint();
        dragging_ = false;
        drop_target_ = -1;
    }
    select(index);
}

void PaletteSwatchGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || selected_ < 0) {
        return;
    }
    QPoint const position = event->position().toPoint();
    if (!dragging_) {
        // Small movements still count as a click; the drag starts once the pointer has gone the
        // platform's drag distance from the press.
        if ((position - press_position_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
    }
    int const target = entry_at(position);
    if (target != drop_target_) {
        drop_target_ = target;
        update();
    }
}

void PaletteSwatchGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (!dragging_) {
        // A click picks the entry; a drag only reorders, so the pick waits
        // for a release that did not drag.
        int const index = entry_at(event->position().toPoint());
        // The press made its entry the selected one, so a release over a different entry or a gap
        // picks nothing.
        if (index >= 0 && index == selected_) {
            emit panel_->entry_clicked(index);
        }
        return;
    }
    // The drag state is cleared and the source saved first: select overwrites selected_, and a
    // slot that answers the swap request then finds no drag in progress.
    dragging_ = false;
    drop_target_ = -1;
    int const source = selected_;
    int const target = entry_at(event->position().toPoint());
    if (target >= 0 && target != source) {
        // The selection moves to the target before the request goes out, so it already rests where
        // the dragged color is to land.
        select(target);
        emit panel_->entry_swap_requested(source, target);
    } else {
        update();
    }
}

void PaletteSwatchGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    int const index = entry_at(event->position().toPoint());
    if (index < 0) {
        return;
    }
    // Qt sends a double-click in place of the second press, so the entry is selected here. The
    // first click's release has already emitted entry_clicked by then.
    select(index);
    emit panel_->entry_edit_requested(index);
}

void PaletteSwatchGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < color_count(); ++i) {
        QRect const swatch = swatch_rect(i);
        RgbColor const color = colors_[static_cast<std::size_t>(i)];
        QColor const fill(color.r, color.g, color.b);
        painter.fillRect(swatch, fill);
        painter.setPen(QPen(QColor(0x14, 0x16, 0x1a), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel outline covers one pixel more than the given width and height, hence the minus
        // 1.
        painter.drawRect(swatch.x(), swatch.y(), swatch_size - 1, swatch_size - 1);
        // The selection ring wins over the highlight ring, which can appear on several entries
        // when they share the color.
        if (i == selected_) {
            draw_ring(painter, swatch, QColor(0x2f, 0x75, 0xbd), Qt::SolidLine);
        } else if (highlight_ && *highlight_ == color) {
            draw_ring(painter, swatch, QColor(0xf5, 0xf8, 0xfc), Qt::SolidLine);
        }
        if (dragging_ && i == drop_target_ && i != selected_) {
            draw_ring(painter, swatch, QColor(0xf5, 0xf8, 0xfc), Qt::DashLine);
        }
    }
}

} // namespace velmor::ui
