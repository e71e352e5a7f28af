/*
 * Draws the picker's controls and turns mouse input and colour drops into calls on the shared
 * VelmorColorPickerPrivate. The plane, hue strip, wheel and sliders convert a position into
 * channel numbers on press, and do the same for moves with the left button held. Their painting
 * reads the picker's state back with the inverse mapping, so both directions must change together.
 * The palette grid keeps its own colour list, while the custom boxes and the preview ask the
 * picker when a drag starts. Those three remember the press position and begin a drag once the
 * pointer has travelled far enough.
 */
#include "ui/shell/color/color_picker_widgets.h"

#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_private.h"

#include <QApplication>
#include <QConicalGradient>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

QPen solid_pen(QColor const& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// For press and release events, where button() names the button that caused the event.
bool left_press(QMouseEvent const* event)
{
    return event->button() == Qt::LeftButton;
}

// For move events: button() is NoButton there, so the held state has to come from buttons().
bool left_held(QMouseEvent const* event)
{
    return event->buttons().testFlag(Qt::LeftButton);
}

// The distance is the sum of both axes: 6 right and 4 down count as 10.
bool drag_distance_reached(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() >= QApplication::startDragDistance();
}

// Halves round away from zero, so 127.5 becomes 128; the clamp then bounds the result.
int round_clamped(double number, int low, int high)
{
    return std::clamp(static_cast<int>(std::lround(number)), low, high);
}

void draw_frame(QPainter& painter, QSize size)
{
    painter.setPen(QPen(QColor(0x1a, 0x1a, 0x1a)));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size, hence the -1: at width
    // 188 the right edge falls on column 187, the last visible one.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

} // namespace

void start_color_drag(QWidget* source, QColor const& color)
{
    QPixmap picture(18, 18);
    picture.fill(normalized_picker_color(color));
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(0x14, 0x16, 0x1a)));
        painter.drawRect(0, 0, 16, 16);
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(color_mime_data(color));
    drag->setPixmap(picture);
    // Returns only when the drag has ended, and events are handled meanwhile. The grid and the
    // custom boxes therefore reset their press state before calling. Only copying is offered, so
    // the source keeps its colour.
    drag->exec(Qt::CopyAction);
}

// Saturation grows from left to right and value falls from top to bottom, so the top right pixel
// is the pure hue. The hue must lie in 0 to 359, or fromHsv gives an invalid colour.
QImage saturation_value_image(int hue, QSize size)
{
    if (size.width() < 1 || size.height() < 1) {
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    // The divisor is the last index, so the final row and column reach exactly 255; a side of one
    // pixel would make it zero, hence the 1. At width 188, dx is 187: x = 94 gives 128.18, so
    // saturation 128, and x = 187 gives 255.
    int const dy = size.height() < 3 ? 1 : size.height() - 1;
    int const dx = size.width() < 3 ? 1 : size.width() - 1;
    // Worked out once per column, since it is the same for each row.
    std::vector<int> saturations(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x) {
        saturations[static_cast<std::size_t>(x)] = round_clamped(x * 255.0 / dx, 0, 255);
    }
    for (int y = 0; y < size.height(); ++y) {
        int const v = round_clamped(y * 255.0 / dy, 0, 255);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = QColor::fromHsv(hue, saturations[static_cast<std::size_t>(x)], 255 - v, 255).rgb();
        }
    }
    return image;
}

// Rebuilds the image only for a new hue or size; moving the marker through saturation and value
// reuses it. The reference shows different content after the next call with another hue or size.
QImage const& SaturationValueCache::image(int hue, QSize size)
{
    if (hue != hue_ || size != size_) {
        image_ = saturation_value_image(hue, size);
        hue_ = hue;
        size_ = size;
    }
    return image_;
}

// Draws a wide dark cross and a thin light one over it, so the marker stands out on both bright
// and dark colours. Antialiasing stays switched on in the caller's painter.
void draw_crosshair_marker(QPainter& painter, double x, double y)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (auto const& [color, width] : {std::pair{QColor(0x0a, 0x0a, 0x0a), 3.0}, std::pair{QColor(0xf5, 0xf5, 0xf5), 1.0}}) {
        painter.setPen(solid_pen(color, width));
        painter.drawLine(QPointF(x - 8, y), QPointF(x + 8, y));
        painter.drawLine(QPointF(x, y - 8), QPointF(x, y + 8));
    }
}

// --- palette grid -----------------------------------------------------------

PickerPaletteGrid::PickerPaletteGrid(VelmorColorPickerPrivate* picker, QWidget* parent)
    : QWidget(parent)
    , picker_(picker)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Hovering needs move events while no button is held.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setProperty("paletteSelectedIndex", -1);
    // Run here so that the layout properties exist before the first set_colors or resize.
    update_palette_grid_layout(*this);
}

// Leaves the selected and hovered indexes alone; refresh_palette_grid puts them right after
// calling this.
void PickerPaletteGrid::set_colors(std::vector<QColor> colors)
{
    colors_ = std::move(colors);
    update_palette_grid_layout(*this);
    update();
}

// -1 means no selection. The property mirrors selected_, so both are set together.
void PickerPaletteGrid::set_selected_swatch(int index)
{
    selected_ = index;
    setProperty("paletteSelectedIndex", index);
    update();
}

void PickerPaletteGrid::set_hovered_swatch(int index)
{
    // Moves within one swatch arrive often and need no repaint.
    if (hovered_ != index) {
        hovered_ = index;
        update();
    }
}

// Palettes of more than 64 colours get smaller cells. cell_gap switches at the same count, and the
// two must stay in step because their sum is the pitch used for drawing and hit testing.
int PickerPaletteGrid::cell_size() const
{
    return colors_.size() > 64 ? 16 : 24;
}

int PickerPaletteGrid::cell_gap() const
{
    return colors_.size() > 64 ? 3 : 5;
}

int PickerPaletteGrid::columns() const
{
    int const pitch = cell_size() + cell_gap();
    // The last column needs no gap after it, so one gap is added to the width first. With cells of
    // 24 and gaps of 5, width 227 gives 232 / 29 = 8 columns, and width 226 gives 7. The minimum
    // of 1 protects the divisions by this number.
    return std::max(1, (width() + cell_gap()) / pitch);
}

// The inverse of swatch_rect. Gives -1 outside the grid, in a gap, or past the last colour, so a
// result of 0 or more is a valid index into colors_.
int PickerPaletteGrid::swatch_at(QPoint point) const
{
    int const pitch = cell_size() + cell_gap();
    // Integer division rounds towards zero, so x = -5 would otherwise count as column 0.
    if (point.x() < 0 || point.y() < 0) {
        return -1;
    }
    int const column = point.x() / pitch;
    int const row = point.y() / pitch;
    int const count = columns();
    // Space to the right of the last column would otherwise hit the next row: with 8 columns,
    // column 8 of row 0 computes to index 8, the first swatch of row 1.
    if (column >= count) {
        return -1;
    }
    // Computed in 64 bits so that a far away row cannot overflow before the comparison.
    long long const index = column + static_cast<long long>(count) * row;
    if (index >= static_cast<long long>(colors_.size())) {
        return -1;
    }
    // The remainder is the position inside one pitch. With a pitch of 29, x = 25 leaves 25, which
    // is past the 24-pixel cell and so in the gap.
    if (point.x() % pitch >= cell_size() || point.y() % pitch >= cell_size()) {
        return -1;
    }
    return static_cast<int>(index);
}

QRect PickerPaletteGrid::swatch_rect(int index) const
{
    int const pitch = cell_size() + cell_gap();
    int const count = columns();
    // With 8 columns and a pitch of 29, index 10 is column 2 of row 1, at (58, 29).
    return {pitch * (index % count), pitch * (index / count), cell_size(), cell_size()};
}

void update_palette_grid_layout(PickerPaletteGrid& grid)
{
    int const n = static_cast<int>(grid.colors().size());
    int const columns = grid.columns();
    // Rounds up, so a part-filled row counts: 32 colours in 7 columns give 38 / 7 = 5 rows. The
    // height is then 5 * 29 - 5 = 140, without a gap below the last row.
    int const rows = (n + columns - 1) / columns;
    grid.setMinimumHeight(n == 0 ? 0 : rows * (grid.cell_size() + grid.cell_gap()) - grid.cell_gap());
    grid.setProperty("paletteCellSize", grid.cell_size());
    grid.setProperty("paletteCellGap", grid.cell_gap());
    grid.setProperty("paletteColumns", columns);
    grid.setProperty("paletteColorCount", n);
}

bool PickerPaletteGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int const index = swatch_at(help->pos());
        if (index >= 0) {
            QToolTip::showText(help->globalPos(), colors_[static_cast<std::size_t>(index)].name().toUpper(), this);
        } else {
            QToolTip::hideText();
        }
        // Handled in both cases, so the base class does not act on the tooltip request as well.
        return true;
    }
    return QWidget::event(event);
}

void PickerPaletteGrid::mousePressEvent(QMouseEvent* event)
{
    // Another button counts as a miss, so it reaches the base class just as a click in a gap does.
    int const index = left_press(event) ? swatch_at(event->position().toPoint()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    picker_->set_color(colors_[static_cast<std::size_t>(index)], true);
    if (index != selected_) {
        set_selected_swatch(index);
    }
    // A press may be the start of a drag; mouseMoveEvent measures from here and takes the colour
    // of drag_swatch_.
    press_position_ = event->position().toPoint();
    drag_swatch_ = index;
    event->accept();
}

void PickerPaletteGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (left_press(event)) {
        drag_swatch_ = -1;
    }
    QWidget::mouseReleaseEvent(event);
}

void PickerPaletteGrid::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const position = event->position().toPoint();
    // The palette may have been replaced by a shorter one since the press, so the remembered index
    // is checked again.
    if (left_held(event) && drag_swatch_ >= 0 && drag_swatch_ < static_cast<int>(colors_.size())
        && drag_distance_reached(press_position_, position)) {
        // A copy, because a drop on this same grid can replace colors_ while the drag is still
        // running.
        QColor const color = colors_[static_cast<std::size_t>(drag_swatch_)];
        // Cleared before the drag, which may swallow the release event; a later move would
        // otherwise start another one.
        drag_swatch_ = -1;
        start_color_drag(this, color);
        return;
    }
    set_hovered_swatch(swatch_at(position));
    QWidget::mouseMoveEvent(event);
}

void PickerPaletteGrid::leaveEvent(QEvent* event)
{
    set_hovered_swatch(-1);
    QWidget::leaveEvent(event);
}

void PickerPaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int const cell = cell_size();
    for (int i = 0; i < static_cast<int>(colors_.size()); ++i) {
        QRect const r = swatch_rect(i);
        painter.fillRect(r, colors_[static_cast<std::size_t>(i)]);
        painter.setBrush(Qt::NoBrush);
        if (i == selected_ || i == hovered_) {
            // A swatch that is both selected and hovered shows the selection colour.
            painter.setPen(solid_pen(i == selected_ ? QColor(0x2f, 0x75, 0xbd) : QColor(0x63, 0xa6, 0xff), 2));
            // Inset by one pixel so that the two-pixel stroke stays inside the cell and does not
            // spill into the gap.
            painter.drawRect(r.x() + 1, r.y() + 1, cell - 3, cell - 3);
        } else {
            painter.setPen(QPen(QColor(0x74, 0x7b, 0x86)));
            painter.drawRect(r.x(), r.y(), cell - 1, cell - 1);
        }
    }
}

void PickerPaletteGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides the number of columns, so a narrower grid needs more rows and a larger
    // minimum height.
    update_palette_grid_layout(*this);
}

void PickerPaletteGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt delivers no drop, so read-only palettes refuse colours. A drag
    // from this grid itself is welcome, which lets one swatch be copied onto another.
    if (picker_->palette_grid_accepts_color_drops() && color_from_mime_data(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void PickerPaletteGrid::dropEvent(QDropEvent* event)
{
    std::optional<QColor> const color = color_from_mime_data(event->mimeData());
    int const index = swatch_at(event->position().toPoint());
    if (!color || index < 0) {
        return;
    }
    // Written before selecting, because the write can refresh the grid and thereby clear a
    // selection. The picker checks again that the palette is editable.
    picker_->write_palette_entry(index, *color);
    if (index != selected_) {
        set_selected_swatch(index);
    }
    event->acceptProposedAction();
}

// --- custom colour boxes ----------------------------------------------------

ColorWellButton::ColorWellButton(VelmorColorPickerPrivate* picker, int index, QWidget* parent)
    : QPushButton(parent)
    , picker_(picker)
    , index_(index)
{
    setFixedSize(24, 24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

void ColorWellButton::mousePressEvent(QMouseEvent* event)
{
    if (left_press(event)) {
        // Only remembered; the base class still gets the press, so an ordinary click keeps
        // working.
        press_position_ = event->position().toPoint();
    }
    QPushButton::mousePressEvent(event);
}

void ColorWellButton::mouseMoveEvent(QMouseEvent* event)
{
    if (left_held(event) && drag_distance_reached(press_position_, event->position().toPoint())) {
        // The drag can take the release event, which would leave the button looking pressed;
        // releasing it here also keeps the drag from counting as a click.
        setDown(false);
        start_color_drag(this, picker_->custom_color(index_));
        return;
    }
    QPushButton::mouseMoveEvent(event);
}

void ColorWellButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Dropping a box's colour on itself would change nothing, so it is not offered as a target.
    if (event->source() == this) {
        return;
    }
    if (color_from_mime_data(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void ColorWellButton::dropEvent(QDropEvent* event)
{
    std::optional<QColor> const color = color_from_mime_data(event->mimeData());
    if (!color) {
        event->ignore();
        return;
    }
    // Only this box's slot is written, through the picker; the drop itself does not ask for a new
    // current colour.
    picker_->set_custom_slot_color(index_, *color);
    event->acceptProposedAction();
}

// --- saturation/value plane and hue strip ----------------------------------

ColorPlaneWidget::ColorPlaneWidget(VelmorColorPickerPrivate* picker, QWidget* parent)
    : QWidget(parent)
    , picker_(picker)
{
    setCursor(Qt::CrossCursor);
    setMinimumSize(188, 188);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
}

void ColorPlaneWidget::mousePressEvent(QMouseEvent* event)
{
    if (!left_press(event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    picker_->set_saturation_value_from_point(event->position().toPoint(), size());
    event->accept();
}

void ColorPlaneWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Tells a left drag from a move with another button held.
    if (!left_held(event)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // During a drag Qt keeps sending moves to the pressed widget, so the point may be negative or
    // beyond size(); it is passed on as it is.
    picker_->set_saturation_value_from_point(event->position().toPoint(), size());
    event->accept();
}

void ColorPlaneWidget::paintEvent(QPaintEvent*)
{
    if (width() < 1 || height() < 1) {
        return;
    }
    QPainter painter(this);
    // Only hue and size matter to the image, so changes of saturation or value redraw the marker
    // over the cached field.
    painter.drawImage(0, 0, field_.image(picker_->hue, size()));
    draw_frame(painter, size());
    // The inverse of the image's mapping. At height 188, value 255 sits at y = 0 and value 51 at
    // 204 / 255 * 187 = 149.6.
    draw_crosshair_marker(painter, picker_->saturation / 255.0 * std::max(width() - 1, 1),
        (255 - picker_->value) / 255.0 * std::max(height() - 1, 1));
}

HueSliderWidget::HueSliderWidget(VelmorColorPickerPrivate* picker, QWidget* parent)
    : QWidget(parent)
    , picker_(picker)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(16, 188);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
}

void HueSliderWidget::mousePressEvent(QMouseEvent* event)
{
    if (!left_press(event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    picker_->set_hue_from_point(event->position().toPoint(), size());
    event->accept();
}

void HueSliderWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!left_held(event)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    picker_->set_hue_from_point(event->position().toPoint(), size());
    event->accept();
}

void HueSliderWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The last row's index, at least 1 to avoid dividing by zero. It makes the top row hue 0 and
    // the bottom row 359: at height 188, y = 94 gives 180.46, so hue 180.
    int const a = std::max(height() - 1, 1);
    for (int y = 0; y < height(); ++y) {
        // fromHsv rejects a hue of 360, hence the limit of 359.
        painter.setPen(QPen(QColor::fromHsv(std::min(static_cast<int>(std::lround(y * 359.0 / a)), 359), 255, 255)));
        painter.drawLine(0, y, width() - 1, y);
    }
    draw_frame(painter, size());
    // Turns the same scale round: at height 188, hue 180 gives 93.76, so the marker is drawn on
    // row 94.
    int const ym = round_clamped(a * picker_->hue / 359.0, 0, a);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(solid_pen(QColor(0, 0, 0), 3));
    painter.drawLine(0, ym, width() - 1, ym);
    painter.setPen(solid_pen(QColor(0xf5, 0xf5, 0xf5), 1));
    painter.drawLine(0, ym, width() - 1, ym);
}

// --- wheel ------------------------------------------------------------------

ColorWheelGeometry color_wheel_geometry(QSize size)
{
    ColorWheelGeometry g;
    double const w = size.width();
    double const h = size.height();
    g.cx = w / 2;
    g.cy = h / 2;
    // Negative when a side is shorter than 4 pixels; paintEvent then draws nothing.
    g.outer_radius = std::min(w, h) / 2 - 2;
    g.inner_radius = std::max(g.outer_radius - 20, 0.0);
    // A square inscribed in the inner circle has a side of radius times the square root of 2; 2
    // less keeps its corners off the ring. A 200 by 200 widget has radii 98 and 78, a side of
    // 108.3 and so a 108-pixel square at (46, 46).
    double const s = std::max(g.inner_radius * std::sqrt(2.0) - 2, 8.0);
    double const x0 = w / 2 - s / 2;
    double const y0 = h / 2 - s / 2;
    int const left = static_cast<int>(std::lround(x0));
    int const top = static_cast<int>(std::lround(y0));
    g.square = QRect(left, top, static_cast<int>(std::lround(s + (x0 - left) / 2)),
        static_cast<int>(std::lround(s + (y0 - top) / 2)));
    return g;
}

ColorWheelWidget::ColorWheelWidget(VelmorColorPickerPrivate* picker, QWidget* parent)
    : QWidget(parent)
    , picker_(picker)
{
    setCursor(Qt::CrossCursor);
    setMinimumSize(150, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::ClickFocus);
}

// The press decides between ring and square, and the mode holds until release. A drag begun on the
// ring therefore keeps turning the hue even when the pointer crosses the square.
void ColorWheelWidget::mousePressEvent(QMouseEvent* event)
{
    if (!left_press(event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    ColorWheelGeometry const g = color_wheel_geometry(size());
    QPoint const p = event->position().toPoint();
    double const d = std::hypot(p.x() - g.cx, p.y() - g.cy);
    // The ring takes 2 pixels inside and 6 outside its edges, and is tested first because the
    // inner margin overlaps the square's zone. With radii 98 and 78, distances 76 to 104 mean the
    // ring, less means the square, and more means neither.
    if (d >= g.inner_radius - 2 && d <= g.outer_radius + 6) {
        drag_mode_ = ring;
    } else if (d < g.inner_radius) {
        drag_mode_ = square;
    } else {
        drag_mode_ = none;
    }
    apply_position(p);
    event->accept();
}

void ColorWheelWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!left_held(event) || drag_mode_ == none) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    apply_position(event->position().toPoint());
    event->accept();
}

void ColorWheelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    drag_mode_ = none;
    QWidget::mouseReleaseEvent(event);
}

void ColorWheelWidget::apply_position(QPoint p)
{
    ColorWheelGeometry const g = color_wheel_geometry(size());
    if (drag_mode_ == ring) {
        // Screen y grows downwards, so it is flipped: hue 0 lies to the right and hues run
        // anticlockwise. Directly above the centre gives 90; directly below gives -90, which
        // becomes 270.
        double degrees = std::atan2(g.cy - p.y(), p.x() - g.cx) * 180.0 / M_PI;
        if (degrees < 0) {
            degrees += 360;
        }
        // 359.6 rounds to 360, and the remainder brings it back to 0. The hue is written first,
        // because apply_hsv takes no arguments and works from the picker's fields.
        picker_->hue = static_cast<int>(std::lround(degrees)) % 360;
        picker_->apply_hsv();
    } else if (drag_mode_ == square) {
        // Made relative to the square's corner. The point can fall outside the square, since the
        // mode covers the whole inner circle.
        picker_->set_saturation_value_from_point(p - g.square.topLeft(), g.square.size());
    }
}

void ColorWheelWidget::paintEvent(QPaintEvent*)
{
    ColorWheelGeometry const g = color_wheel_geometry(size());
    if (g.outer_radius <= 0) {
        return;
    }
    QPointF const centre(g.cx, g.cy);
    if (ring_.size() != size()) {
        // The ring depends on the size alone; painting its gradient is most
        // of a repaint, so it is kept between moves.
        ring_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        ring_.fill(Qt::transparent);
        QPainter ring_painter(&ring_);
        ring_painter.setRenderHint(QPainter::Antialiasing, true);
        QConicalGradient gradient(centre, 0);
        // Seven stops for six hues: the last repeats hue 0, so the gradient closes without a seam.
        // It also starts at the right and runs anticlockwise, matching apply_position.
        for (int i = 0; i <= 6; ++i) {
            gradient.setColorAt(i / 6.0, QColor::fromHsv((i % 6) * 60, 255, 255));
        }
        QPainterPath ring_path;
        // With two nested circles this rule leaves the inner one unfilled, which makes the ring.
        ring_path.setFillRule(Qt::OddEvenFill);
        ring_path.addEllipse(centre, g.outer_radius, g.outer_radius);
        ring_path.addEllipse(centre, g.inner_radius, g.inner_radius);
        ring_painter.fillPath(ring_path, gradient);
        ring_painter.setPen(QPen(QColor(0x1a, 0x1a, 0x1a)));
        ring_painter.setBrush(Qt::NoBrush);
        ring_painter.drawEllipse(centre, g.outer_radius, g.outer_radius);
        ring_painter.drawEllipse(centre, g.inner_radius, g.inner_radius);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, ring_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x1a, 0x1a, 0x1a)));
    painter.setBrush(Qt::NoBrush);

    QRect const sq = g.square;
    painter.drawImage(sq.topLeft(), field_.image(picker_->hue, sq.size()));
    painter.drawRect(sq.left(), sq.top(), sq.width() - 1, sq.height() - 1);

    // The inverse of apply_position, on the middle of the ring. In a 200 by 200 widget the radius
    // is 88, so hue 90 puts the marker at (100, 12).
    double const angle = picker_->hue * M_PI / 180.0;
    double const m = (g.outer_radius + g.inner_radius) / 2;
    QPointF const marker(g.cx + m * std::cos(angle), g.cy - m * std::sin(angle));
    painter.setPen(solid_pen(QColor(0x14, 0x14, 0x14), 3));
    painter.drawEllipse(marker, 6.0, 6.0);
    painter.setPen(solid_pen(QColor(0xf5, 0xf5, 0xf5), 1.5));
    painter.drawEllipse(marker, 6.0, 6.0);

    // The same divisors as in saturation_value_image, so the cross lies on the pixel that shows
    // the current colour.
    int const dx = sq.width() < 3 ? 1 : sq.width() - 1;
    int const dy = sq.height() < 3 ? 1 : sq.height() - 1;
    draw_crosshair_marker(painter, sq.left() + picker_->saturation / 255.0 * dx,
        sq.top() + (255 - picker_->value) / 255.0 * dy);
}

// --- channel sliders --------------------------------------------------------

ColorChannelSlider::ColorChannelSlider(VelmorColorPickerPrivate* picker, Channel channel, QWidget* parent)
    : QWidget(parent)
    , picker_(picker)
    , channel_(channel)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(120, 20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
}

int ColorChannelSlider::current_number() const
{
    switch (channel_) {
    case red: return picker_->color.red();
    case green: return picker_->color.green();
    case blue: return picker_->color.blue();
    // Hue, saturation and value come from the picker's own fields and not from its colour, because
    // a grey colour has no hue to read back.
    case hue: return picker_->hue;
    case saturation: return picker_->saturation;
    case value: return picker_->value;
    }
    return 0;
}

void ColorChannelSlider::apply_x(int x)
{
    int const w = width();
    int const m = maximum();
    // Positions beyond the ends count as the ends. With width 121 and a maximum of 255, x = 60
    // gives 127.5 and so 128. A width of 1 or less gives 0 instead of dividing by zero.
    int const v = w > 1 ? round_clamped(m * std::clamp(x, 0, w - 1) / static_cast<double>(w - 1), 0, m) : 0;
    QColor color = picker_->color;
    switch (channel_) {
    // The RGB channels change a copy of the colour and go through set_color. The other three write
    // the picker's field and leave the switch for apply_hsv, which builds the colour from all
    // three.
    case red: color.setRed(v); picker_->set_color(color, true); return;
    case green: color.setGreen(v); picker_->set_color(color, true); return;
    case blue: color.setBlue(v); picker_->set_color(color, true); return;
    case hue: picker_->hue = v; break;
    case saturation: picker_->saturation = std::min(v, 255); break;
    case value: picker_->value = std::min(v, 255); break;
    }
    picker_->apply_hsv();
}

void ColorChannelSlider::mousePressEvent(QMouseEvent* event)
{
    if (!left_press(event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    apply_x(event->position().toPoint().x());
    event->accept();
}

void ColorChannelSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!left_held(event)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    apply_x(event->position().toPoint().x());
    event->accept();
}

void ColorChannelSlider::paintEvent(QPaintEvent*)
{
    int const w = width();
    int const m = maximum();
    // One pixel high, because the colour varies only along x; drawImage stretches it to the
    // widget's height.
    QImage strip(std::max(w, 1), 1, QImage::Format_RGB32);
    QColor const base = picker_->color;
    for (int i = 0; i < strip.width(); ++i) {
        // The same mapping as in apply_x, so a click gives the number whose colour is shown at
        // that column.
        int const vi = w > 1 ? round_clamped(m * i / static_cast<double>(w - 1), 0, m) : 0;
        QColor pixel;
        switch (channel_) {
        case red: pixel = QColor(vi, base.green(), base.blue()); break;
        case green: pixel = QColor(base.red(), vi, base.blue()); break;
        case blue: pixel = QColor(base.red(), base.green(), vi); break;
        case hue: pixel = QColor::fromHsv(vi, 255, 255); break;
        // Each strip varies its own channel and holds the others at their current numbers, so it
        // shows what a click would produce.
        case saturation: pixel = QColor::fromHsv(picker_->hue, vi, picker_->value); break;
        case value: pixel = QColor::fromHsv(picker_->hue, picker_->saturation, vi); break;
        }
        strip.setPixel(i, 0, pixel.rgb());
    }
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, w, height()), strip);
    draw_frame(painter, size());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    double const span = w <= 1 ? 0.0 : w - 1.0;
    // The handle is 8 wide, and the -4 centres it on the position; at number 0 it starts at -4 and
    // its left half is cut off.
    double const xh = current_number() / static_cast<double>(m) * span - 4;
    painter.setPen(solid_pen(QColor(0x14, 0x14, 0x14), 2));
    painter.drawRoundedRect(QRectF(xh, 0.5, 8, height() - 1), 2, 2);
    painter.setPen(solid_pen(QColor(0xf5, 0xf5, 0xf5), 1));
    painter.drawRoundedRect(QRectF(xh + 1, 1.5, 6, height() - 3), 1.5, 1.5);
}

// --- preview ----------------------------------------------------------------

ColorPreviewFrame::ColorPreviewFrame(VelmorColorPickerPrivate* picker, QWidget* parent)
    : QFrame(parent)
    , picker_(picker)
{
    setFixedSize(52, 116);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

void ColorPreviewFrame::mousePressEvent(QMouseEvent* event)
{
    if (!left_press(event)) {
        QFrame::mousePressEvent(event);
        return;
    }
    press_position_ = event->position().toPoint();
    event->accept();
}

void ColorPreviewFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (left_held(event) && drag_distance_reached(press_position_, event->position().toPoint())) {
        // Drags the colour held at this moment, not the one at the time of the press.
        start_color_drag(this, picker_->color);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void ColorPreviewFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // The preview's own colour is already the current one, so a drag from it is refused.
    if (event->source() == this) {
        return;
    }
    if (color_from_mime_data(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void ColorPreviewFrame::dropEvent(QDropEvent* event)
{
    std::optional<QColor> const color = color_from_mime_data(event->mimeData());
    if (!color) {
        return;
    }
    // Unlike a drop on a custom box, this changes the current colour and asks set_color to report
    // it.
    picker_->set_color(*color, true);
    event->acceptProposedAction();
}

} // namespace velmor::ui
