/*
 * Paints a ramp with four triangular handles and turns presses, drags and keys on them into
 * threshold records. A gesture computes a candidate from `value_`, the last record accepted
 * through `set_thresholds`, and sends it out by `request_thresholds`; the handles move only when
 * the owner answers. A press stores the handle, its starting value and the pointer's x, and the
 * moves and the release measure from these. Painting and hit tests share `x_from_value` and
 * `handle_path`, so a handle is caught where it is drawn.
 */
#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui {

namespace {

// Returns a reference, so the caller writes into the record it passed in. A number other than the
// first three lands on `white_high`, which is why the callers test for 0 to 3 first.
std::uint8_t& threshold_byte(BlendIfThresholds& thresholds, int handle)
{
    switch (handle) {
    case BlendIfRangeEditorWidget::BlackLow:
        return thresholds.black_low;
    case BlendIfRangeEditorWidget::BlackHigh:
        return thresholds.black_high;
    case BlendIfRangeEditorWidget::WhiteLow:
        return thresholds.white_low;
    default:
        return thresholds.white_high;
    }
}

std::uint8_t to_byte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// The pass runs from left to right, so a raised byte can raise the ones after it: 10, 5, 200, 100
// becomes 10, 10, 200, 200.
BlendIfThresholds normalized_blend_if_thresholds(BlendIfThresholds thresholds)
{
    thresholds.black_high = std::max(thresholds.black_low, thresholds.black_high);
    thresholds.white_low = std::max(thresholds.black_high, thresholds.white_low);
    thresholds.white_high = std::max(thresholds.white_low, thresholds.white_high);
    return thresholds;
}

BlendIfRangeEditorWidget::BlendIfRangeEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(260, 56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a handle.
    setMouseTracking(true);
    drag_value_ = value_;
}

QSize BlendIfRangeEditorWidget::sizeHint() const
{
    return {360, 56};
}

void BlendIfRangeEditorWidget::set_thresholds(BlendIfThresholds thresholds)
{
    thresholds = normalized_blend_if_thresholds(thresholds);
    if (thresholds == value_) {
        return;
    }
    value_ = thresholds;
    // The owner may answer in the middle of a drag. `mouseMoveEvent` compares with `drag_value_`,
    // so it follows the accepted record, while the press position and starting value stay as they
    // were.
    drag_value_ = thresholds;
    update_cursor(mapFromGlobal(QCursor::pos()));
    update();
}

void BlendIfRangeEditorWidget::set_ramp_channel(BlendIfChannel channel)
{
    if (channel == ramp_channel_) {
        return;
    }
    ramp_channel_ = channel;
    update();
}

void BlendIfRangeEditorWidget::set_accessibility_text(QString const& name, QString const& description)
{
    setAccessibleName(name);
    setAccessibleDescription(description);
    setToolTip(description);
}

void BlendIfRangeEditorWidget::request_thresholds(BlendIfThresholds thresholds, bool commit)
{
    if (thresholds_requested) {
        thresholds_requested(normalized_blend_if_thresholds(thresholds), commit);
    }
}

QRect BlendIfRangeEditorWidget::ramp_rect() const
{
    return QRect(QPoint(12, 8), QPoint(std::max(width(), 25) - 14, 26));
}

// Maps 0 to x 12 and 255 to 14 pixels short of the width, the ends of `ramp_rect`. At width 360
// the span is 334, so 128 gives round(167.65) + 12 = 180. The floor of 27 keeps the span at 1 or
// more.
int BlendIfRangeEditorWidget::x_from_value(int value) const
{
    double const span = std::max(width(), 27) - 26;
    return static_cast<int>(std::lround(std::clamp(value, 0, 255) / 255.0 * span)) + 12;
}

// Each handle is half a triangle with its tip at the value: low handles reach 8 pixels to the
// left, high ones to the right, so a joined pair forms one full triangle. An unknown handle gives
// an empty path, which contains no point.
QPainterPath BlendIfRangeEditorWidget::handle_path(int handle) const
{
    QPainterPath path;
    if (handle < 0 || handle > 3) {
        return path;
    }
    qreal const x = x_from_value(handle_value(handle));
    qreal const top = 28;
    qreal const bottom = std::min(height() - 5, 45);
    path.moveTo(x, top);
    if (handle_is_left_half(handle)) {
        path.lineTo(x, bottom);
        path.lineTo(x - 8, bottom);
    } else {
        path.lineTo(x + 8, bottom);
        path.lineTo(x, bottom);
    }
    path.closeSubpath();
    return path;
}

int BlendIfRangeEditorWidget::handle_value(int handle) const
{
    if (handle < 0 || handle > 3) {
        return 0;
    }
    BlendIfThresholds copy = value_;
    return threshold_byte(copy, handle);
}

int BlendIfRangeEditorWidget::minimum_for_handle(int handle) const
{
    switch (handle) {
    case BlackHigh:
        return value_.black_low;
    case WhiteLow:
        return value_.black_high;
    case WhiteHigh:
        return value_.white_low;
    default:
        return 0;
    }
}

int BlendIfRangeEditorWidget::maximum_for_handle(int handle) const
{
    switch (handle) {
    case BlackLow:
        return value_.black_high;
    case BlackHigh:
        return value_.white_low;
    case WhiteLow:
        return value_.white_high;
    default:
        return 255;
    }
}

bool BlendIfRangeEditorWidget::pair_is_joined(int handle) const
{
    if (handle < 0 || handle > 3) {
        return false;
    }
    return handle_is_black(handle) ? value_.black_low == value_.black_high : value_.white_low == value_.white_high;
}

BlendIfThresholds BlendIfRangeEditorWidget::thresholds_with_handle_value(int handle, int value) const
{
    BlendIfThresholds result = value_;
    if (handle >= 0 && handle <= 3) {
        // The clamp stops the handle at its neighbours. With 10, 50, 200, 255, asking 220 for
        // black high gives 200; normalising alone would instead push white low up to 220.
        threshold_byte(result, handle) = to_byte(std::clamp(value, minimum_for_handle(handle), maximum_for_handle(handle)));
    }
    return normalized_blend_if_thresholds(result);
}

// Puts both halves on one value, bounded by the nearest handle of the other pair: with white low
// at 200, a black target of 230 sets both to 200. A handle outside 0 to 3 changes nothing.
BlendIfThresholds BlendIfRangeEditorWidget::thresholds_with_joined_pair_value(int handle, int value) const
{
    BlendIfThresholds result = value_;
    if (handle_is_black(handle)) {
        result.black_low = result.black_high = to_byte(std::clamp(value, 0, static_cast<int>(value_.white_low)));
    } else if (handle >= 0 && handle <= 3) {
        result.white_low = result.white_high = to_byte(std::clamp(value, static_cast<int>(value_.black_high), 255));
    }
    return normalized_blend_if_thresholds(result);
}

// Adds the pointer's travel since the press to the starting value, so a press beside the tip does
// not make the handle jump. At width 360, 33 pixels to the right of a press at 100 give 100 +
// round(25.19) = 125.
int BlendIfRangeEditorWidget::dragged_value_from_x(int x) const
{
    double const span = std::max(width(), 27) - 26;
    return std::clamp(drag_start_value_ + static_cast<int>(std::lround((x - press_x_) * 255.0 / span)), 0, 255);
}

BlendIfThresholds BlendIfRangeEditorWidget::dragged_record(int x) const
{
    int const target = dragged_value_from_x(x);
    return joined_drag_ ? thresholds_with_joined_pair_value(drag_handle_, target)
                        : thresholds_with_handle_value(drag_handle_, target);
}

int BlendIfRangeEditorWidget::hit_handle(QPoint point) const
{
    // Black high is examined first, so where the black pair is joined a press
    // takes the inner handle unless another is strictly nearer.
    static constexpr std::array<int, 4> order{BlackHigh, BlackLow, WhiteLow, WhiteHigh};
    // The first pass wants the point inside the drawn shape; only when no handle has it does the
    // second accept a bounding box widened by 4 pixels. In one pass, a near miss on one handle
    // could win over a true hit on another.
    auto pass = [&](bool tolerant) {
        int best = -1;
        int best_distance = 0;
        for (int handle : order) {
            QPainterPath const path = handle_path(handle);
            bool const inside = tolerant ? path.boundingRect().adjusted(-4, -4, 4, 4).contains(point)
                                         : path.contains(QPointF(point));
            if (!inside) {
                continue;
            }
            // The handle the keys selected wins a press in either pass.
            if (handle == selected_handle_) {
                return handle;
            }
            int const distance = std::abs(point.x() - x_from_value(handle_value(handle)));
            if (best < 0 || distance < best_distance) {
                best = handle;
                best_distance = distance;
            }
        }
        return best;
    };
    int const exact = pass(false);
    return exact >= 0 ? exact : pass(true);
}

void BlendIfRangeEditorWidget::select_relative_handle(int delta)
{
    int const base = selected_handle_ >= 1 && selected_handle_ <= 3 ? selected_handle_ : 0;
    // `%` keeps the sign in C++: from black low, a step of -1 gives -1, and adding 4 before the
    // second `%` wraps it to 3, white high.
    selected_handle_ = ((base + delta) % 4 + 4) % 4;
    update();
}

void BlendIfRangeEditorWidget::update_cursor(QPoint point)
{
    if (rect().contains(point) && (drag_handle_ >= 0 || hit_handle(point) >= 0)) {
        setCursor(Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
}

void BlendIfRangeEditorWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint const point = event->position().toPoint();
    int const hit = event->button() == Qt::LeftButton ? hit_handle(point) : -1;
    if (hit < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    bool const joined = pair_is_joined(hit);
    bool const split = joined && (event->modifiers() & Qt::AltModifier);
    // Alt takes the inner handle whichever half was hit. Its partner blocks the way outward, so
    // the pair opens towards the middle.
    int const dragged = split ? (handle_is_black(hit) ? BlackHigh : WhiteLow) : hit;
    selected_handle_ = dragged;
    drag_handle_ = dragged;
    drag_start_value_ = handle_value(dragged);
    press_x_ = point.x();
    // Settled at the press for the whole drag: a single handle that meets its partner on the way
    // still moves alone.
    joined_drag_ = joined && !split;
    moved_ = false;
    drag_value_ = value_;
    update_cursor(point);
    update();
    event->accept();
}

void BlendIfRangeEditorWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const point = event->position().toPoint();
    if (drag_handle_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        update_cursor(point);
        QWidget::mouseMoveEvent(event);
        return;
    }
    BlendIfThresholds const record = dragged_record(point.x());
    event->accept();
    // Moves that round or clamp to the record already held send nothing.
    if (record == drag_value_) {
        return;
    }
    moved_ = true;
    drag_value_ = record;
    request_thresholds(record, false);
}

void BlendIfRangeEditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || drag_handle_ < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QPoint const point = event->position().toPoint();
    // Has to come before the reset below, since `dragged_record` reads `drag_handle_` and
    // `joined_drag_`.
    BlendIfThresholds const record = dragged_record(point.x());
    drag_value_ = record;
    drag_handle_ = -1;
    joined_drag_ = false;
    // Covers a release at a new place with no move before it. A drag that has sent requests
    // commits even when it ends where it began; a plain click sends nothing.
    bool const moved_away = point.x() != press_x_ && record != value_;
    if (moved_ || moved_away) {
        request_thresholds(record, true);
    }
    moved_ = false;
    update_cursor(point);
    update();
    event->accept();
}

void BlendIfRangeEditorWidget::keyPressEvent(QKeyEvent* event)
{
    int const step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    int target = 0;
    switch (event->key()) {
    case Qt::Key_PageUp:
        select_relative_handle(-1);
        event->accept();
        return;
    case Qt::Key_PageDown:
        select_relative_handle(1);
        event->accept();
        return;
    case Qt::Key_Home:
        target = minimum_for_handle(selected_handle_);
        break;
    case Qt::Key_End:
        target = maximum_for_handle(selected_handle_);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        target = handle_value(selected_handle_) - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        target = handle_value(selected_handle_) + step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys move the selected handle alone, even in a joined pair. With the black pair at 100 and
    // black high selected, Left asks for 99, is held at 100 and sends nothing.
    BlendIfThresholds const record = thresholds_with_handle_value(selected_handle_, target);
    if (record != value_) {
        request_thresholds(record, true);
    }
    event->accept();
}

void BlendIfRangeEditorWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void BlendIfRangeEditorWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void BlendIfRangeEditorWidget::leaveEvent(QEvent* event)
{
    if (drag_handle_ < 0) {
        unsetCursor();
    }
    QWidget::leaveEvent(event);
}

void BlendIfRangeEditorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect const ramp = ramp_rect();
    QLinearGradient gradient(12, 8, ramp.right(), 8);
    gradient.setColorAt(0, Qt::black);
    static constexpr std::array<QRgb, 4> ends{0xffffffff, 0xffff0000, 0xff00ff00, 0xff0000ff};
    gradient.setColorAt(1, QColor::fromRgb(ends[static_cast<std::size_t>(std::clamp(ramp_channel_, 0, 3))]));
    painter.fillRect(ramp, gradient);
    painter.setPen(QPen(QColor(0x70, 0x77, 0x82), 1));
    painter.setBrush(Qt::NoBrush);
    // `drawRect` with a one-pixel pen reaches one pixel past the rectangle to the right and below,
    // so the smaller rectangle puts the frame on the ramp's outermost pixels.
    painter.drawRect(QRect(QPoint(12, 8), QPoint(ramp.right() - 1, 25)));

    painter.setRenderHint(QPainter::Antialiasing, true);
    auto draw_handle = [&](int handle) {
        bool const black = handle_is_black(handle);
        bool const selected = handle == selected_handle_;
        QColor const outline = selected ? QColor(0x4c, 0x9a, 0xff) : black ? QColor(0xe8, 0xeb, 0xf0) : QColor(0x20, 0x23, 0x28);
        painter.setPen(QPen(outline, selected ? 2.0 : 1.25));
        painter.setBrush(black ? QColor(0x14, 0x16, 0x1a) : QColor(0xf6, 0xf7, 0xf9));
        painter.drawPath(handle_path(handle));
    };
    // The selected handle waits until last, so its outline lies on top where handles overlap.
    for (int handle = 0; handle < 4; ++handle) {
        if (handle != selected_handle_) {
            draw_handle(handle);
        }
    }
    if (selected_handle_ >= 0 && selected_handle_ < 4) {
        draw_handle(selected_handle_);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(hasFocus() ? QPen(QColor(0x4c, 0x9a, 0xff), 2) : QPen(QColor(0x4e, 0x54, 0x5e), 1));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 3)));
}

} // namespace velmor::ui
