/*
 * Draws the brush footprint at the pointer and runs the drag that changes size and softness on the
 * canvas. The hover part stores the pointer position and asks for repaints around the old and new
 * footprint; painting then draws a cached tip outline or plain rings there, once the longer side
 * reaches 156 pixels. The drag part goes through begin, update and end, works from the start
 * values kept in outline_, writes straight into brush_ and holds back the hover outline while it
 * is active. Both parts take their scale from zoom().
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/brush/brush_outline.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Tracking drops the hover state for a tool outside this list, and drawing returns early for it.
bool is_outline_tool(CanvasTool tool)
{
    return tool == CanvasTool::QuickSelect || tool == CanvasTool::Brush || tool == CanvasTool::Eraser;
}

// The floor of 3 pixels keeps a tiny brush or a low zoom from giving an empty size: 0 gives 3, and
// 4 stays 4.
int at_least_three(long value)
{
    return value < 4 ? 3 : static_cast<int>(value);
}

} // namespace

// Quick Select keeps a size of its own, so footprint code has to ask here instead of reading
// brush_.size.
int CanvasWidget::active_outline_brush_size() const
{
    return tool_ == CanvasTool::QuickSelect ? selection_tools_.quick_select_size : brush_.size;
}

// The result is in widget pixels. A tip need not be square, so its scaled width and height are
// zoomed separately: at zoom 2 a 50 x 30 tip gives 100 x 60. Without a usable tip the result is a
// square from the active size.
QSize CanvasWidget::brush_outline_display_size() const
{
    double const z = zoom();
    if (brush_.tip && tool_ != CanvasTool::QuickSelect) {
        if (std::shared_ptr<ScaledBrushTip const> const tip = scaled_brush_tip_for(brush_.size, brush_.softness);
            tip && tip->usable()) {
            return QSize(at_least_three(std::lround(z * tip->width)), at_least_three(std::lround(z * tip->height)));
        }
    }
    int const side = at_least_three(std::lround(z * active_outline_brush_size()));
    return QSize(side, side);
}

bool CanvasWidget::brush_outline_uses_overlay() const
{
    if (!is_outline_tool(tool_) || active_outline_brush_size() <= 1) {
        return false;
    }
    QSize const size = brush_outline_display_size();
    // The longer side decides, and 156 is the first value that counts: at zoom 2 a round brush of
    // 77 gives 154 and stays out, 78 gives 156. draw_brush_hover_outline repeats this limit as <
    // 156, so the two have to change together.
    return std::max(size.width(), size.height()) > 155;
}

QRect CanvasWidget::brush_hover_outline_rect() const
{
    QSize const size = brush_outline_display_size();
    QPoint const p = outline_.hover_position;
    // The extra 4 pixels cover the pen width and what integer halving drops. A 200 x 200 footprint
    // at (300, 300) gives the corners (196, 196) and (404, 404).
    return QRect(QPoint(p.x() - size.width() / 2 - 4, p.y() - size.height() / 2 - 4),
        QPoint(p.x() + size.width() / 2 + 4, p.y() + size.height() / 2 + 4));
}

// `rect` is the footprint from before a change, which the caller must take while the old size is
// still set. It is joined with the present one so that a shrinking brush leaves no old ring
// behind. If there is neither an old nor a present outline, nothing is repainted.
void CanvasWidget::invalidate_brush_hover_outline(QRect rect)
{
    if (outline_.hovering && brush_outline_uses_overlay()) {
        rect = rect.isEmpty() ? brush_hover_outline_rect() : rect.united(brush_hover_outline_rect());
    }
    if (!rect.isEmpty()) {
        update(rect.adjusted(-2, -2, 2, 2));
    }
}

void CanvasWidget::track_brush_hover_position(QPoint widget)
{
    if (!is_outline_tool(tool_)) {
        outline_.hovering = false;
        return;
    }
    bool const overlay = brush_outline_uses_overlay();
    // The old rect has to be read before hover_position is overwritten, because
    // brush_hover_outline_rect() works from that field. On the first move of a hover there is no
    // old rect, and the new one is updated alone.
    QRect const old = outline_.hovering && overlay ? brush_hover_outline_rect() : QRect();
    outline_.hover_position = widget;
    outline_.hovering = true;
    if (overlay) {
        QRect const now = brush_hover_outline_rect();
        update((old.isEmpty() ? now : old.united(now)).adjusted(-2, -2, 2, 2));
    }
}

void CanvasWidget::draw_brush_hover_outline(QPainter& painter)
{
    if (!outline_.hovering || !is_outline_tool(tool_) || active_outline_brush_size() <= 1 || outline_.adjust_active
        || spacebar_held_) {
        return;
    }
    QSize const size = brush_outline_display_size();
    if (std::max(size.width(), size.height()) < 156) {
        return;
    }
    double const x = outline_.hover_position.x();
    double const y = outline_.hover_position.y();
    double const z = zoom();
    painter.save();
    if (brush_.tip && tool_ != CanvasTool::QuickSelect) {
        // The cached image depends on the tip, the zoom (through the display size), the brush size
        // and the softness, so the key holds them all. Any new input to the outline needs a place
        // here too, or an outdated image stays on screen.
        QString const key = QStringLiteral("%1:%2x%3:%4:%5")
                                .arg(reinterpret_cast<quintptr>(brush_.tip.get()))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(brush_.size)
                                .arg(brush_.softness);
        if (key != outline_.outline_key) {
            QImage const stamp = brush_tip_stamp_image(brush_.size, brush_.softness);
            outline_.outline_image = stamp.isNull() ? QImage() : brush_tip_outline_image(stamp, size.width(), size.height());
            // The key is stored even when the stamp was null, so a failed build is not repeated on
            // each repaint but waits until one of the inputs changes.
            outline_.outline_key = key;
        }
        if (!outline_.outline_image.isNull()) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawImage(QPointF(x - outline_.outline_image.width() / 2, y - outline_.outline_image.height() / 2),
                outline_.outline_image);
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        bool const eraser = tool_ == CanvasTool::Eraser;
        QColor const dark(25, 25, 25);
        QColor const light(255, 255, 255);
        double const r = std::max(z * active_outline_brush_size() * 0.5, 2.0);
        // Two neighbouring rings of opposite tone stay visible over both light and dark pixels.
        // The Eraser swaps them and has the light one outside.
        painter.setPen(QPen(eraser ? light : dark, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(QPointF(x, y), r, r);
        painter.setPen(QPen(eraser ? dark : light, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(QPointF(x, y), std::max(r - 1.0, 1.0), std::max(r - 1.0, 1.0));
        if (brush_.softness > 0 && tool_ != CanvasTool::QuickSelect && !eraser) {
            // Inner edge of the soft zone: with r = 100 and a softness of 75 this ring has a
            // radius of 25. Both the zone's width and the radius are kept at 1 or more, so a
            // softness of 100 still draws a ring.
            double const core = std::max(r - std::max(r * std::min(brush_.softness, 100) / 100.0, 1.0), 1.0);
            painter.setPen(QPen(QColor(105, 150, 210, 175), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawEllipse(QPointF(x, y), core, core);
        }
    }
    // The centre cross follows both branches, and so appears even when the tip gave no outline
    // image.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(QPointF(x - 3, y), QPointF(x + 3, y));
    painter.drawLine(QPointF(x, y - 3), QPointF(x, y + 3));
    painter.restore();
}

// On false the cursor has not been touched and the caller has to choose another. With active
// dynamics and no tip the stamp comes from the default round chain, so true does not mean that a
// tip is held.
bool CanvasWidget::apply_brush_tip_cursor()
{
    QImage const stamp = brush_tip_stamp_image(brush_.size, brush_.softness);
    if (stamp.isNull()) {
        return false;
    }
    double const z = zoom();
    QPixmap const pixmap = brush_tip_cursor_pixmap(stamp, z * stamp.width(), z * stamp.height());
    if (pixmap.isNull()) {
        return false;
    }
    setCursor(QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2));
    return true;
}

// The stored start values are the base of each later update and what a cancelled drag returns to.
// The pointer is blanked because draw_brush_adjust_overlay shows the footprint in its place.
void CanvasWidget::begin_brush_adjust_drag(QPoint start, bool by_pen)
{
    outline_.adjust_active = true;
    outline_.adjust_start = outline_.adjust_current = start;
    outline_.adjust_by_pen = by_pen;
    outline_.adjust_start_size = brush_.size;
    outline_.adjust_start_softness = brush_.softness;
    clear_move_hover_outline();
    setCursor(Qt::BlankCursor);
    update();
}

void CanvasWidget::update_brush_adjust_drag(QPoint position)
{
    if (!outline_.adjust_active) {
        return;
    }
    outline_.adjust_current = position;
    pointer_.last_pointer = position;
    double const k = outline_.adjust_by_pen ? 4.0 : 2.0;
    // Size follows the horizontal distance divided by the zoom: at zoom 2 a mouse move of 50
    // pixels to the right adds 50 / 2 x 2 = 50. Working from the start values, not from the
    // previous event, keeps rounding from adding up. The lower bound on the zoom avoids a division
    // by zero.
    double const dx = (position.x() - outline_.adjust_start.x()) / std::max(zoom(), 1e-4) * k;
    int const size = std::clamp(outline_.adjust_start_size + static_cast<int>(std::lround(dx)), 1, 1024);
    // Moving down lowers the softness by 0.4 per pixel: from 75, a move of 50 pixels down gives
    // 55.
    int const softness = std::clamp(
        outline_.adjust_start_softness - static_cast<int>(std::lround((position.y() - outline_.adjust_start.y()) * 0.4)), 0, 100);
    bool const changed = size != brush_.size || softness != brush_.softness;
    brush_.size = size;
    brush_.softness = softness;
    // A pen's overlay is centred on the pen, so it needs a repaint even when neither value
    // changed.
    if (changed || outline_.adjust_by_pen) {
        update();
    }
}

void CanvasWidget::end_brush_adjust_drag(bool keep)
{
    if (!outline_.adjust_active) {
        return;
    }
    outline_.adjust_active = false;
    // Updates wrote into brush_ during the drag, so cancelling has to put both values back, and it
    // sends no settings notification.
    if (!keep) {
        brush_.size = outline_.adjust_start_size;
        brush_.softness = outline_.adjust_start_softness;
    }
    // The mouse overlay stayed at the start point while the hidden pointer travelled, so the
    // pointer and the stored positions return there. After a pen drag they are left as they are.
    if (!outline_.adjust_by_pen) {
        QCursor::setPos(mapToGlobal(outline_.adjust_start));
        pointer_.last_pointer = outline_.adjust_start;
        // The footprint goes back with the pointer.
        outline_.hover_position = outline_.adjust_start;
    }
    update_tool_cursor();
    if (keep) {
        notify_brush_settings_changed();
    }
    update();
}

void CanvasWidget::draw_brush_adjust_overlay(QPainter& painter) const
{
    if (!outline_.adjust_active) {
        return;
    }
    QPointF const centre = outline_.adjust_by_pen ? QPointF(outline_.adjust_current) : QPointF(outline_.adjust_start);
    double const z = zoom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QImage const stamp = (tool_ == CanvasTool::Brush || tool_ == CanvasTool::Eraser) && brush_.tip
        ? brush_tip_stamp_image(brush_.size, brush_.softness)
        : QImage();
    if (!stamp.isNull()) {
        QImage tinted(stamp.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < stamp.height(); ++y) {
            uchar const* in = stamp.constScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
            for (int x = 0; x < stamp.width(); ++x) {
                // Fixed-point tint: alpha is coverage x 190 / 255, and the colour channels are
                // that alpha x 232 / 255 and x 64 / 255, premultiplied as the image format
                // requires. Full coverage of 255 gives alpha 190, red 172, and green and blue 47.
                // The products fit in 32 bits.
                std::uint32_t const a = (static_cast<std::uint32_t>(in[x]) * 3125215u) >> 22;
                std::uint32_t const r = (a * 7632104u) >> 23;
                std::uint32_t const gb = (a * 2105408u) >> 23;
                out[x] = qRgba(static_cast<int>(r), static_cast<int>(gb), static_cast<int>(gb), static_cast<int>(a));
            }
        }
        int const w = at_least_three(std::lround(z * stamp.width()));
        int const h = at_least_three(std::lround(z * stamp.height()));
        QImage const scaled = tinted.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QPointF(centre.x() - w / 2.0, centre.y() - h / 2.0), scaled);
        draw_brush_adjust_readout(painter, centre, std::max(w, h) / 2.0);
    } else {
        double const r = std::max(z * brush_.size * 0.5, 1.5);
        painter.setPen(Qt::NoPen);
        // A hard brush needs its own case: in the gradient both stops would fall on 1.0, the
        // transparent one would replace the solid one, and the disc would fade from its centre.
        // With a softness of 75 the solid part reaches 0.25 of the radius.
        if (brush_.softness < 1) {
            painter.setBrush(QColor(232, 64, 64, 150));
        } else {
            QRadialGradient gradient(centre, r);
            gradient.setColorAt(0.0, QColor(232, 64, 64, 150));
            gradient.setColorAt(std::clamp(1.0 - brush_.softness / 100.0, 0.0, 1.0), QColor(232, 64, 64, 150));
            gradient.setColorAt(1.0, QColor(232, 64, 64, 0));
            painter.setBrush(gradient);
        }
        painter.drawEllipse(centre, r, r);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(20, 23, 28, 200), 2.4));
        painter.drawEllipse(centre, r, r);
        painter.setPen(QPen(QColor(245, 248, 252, 235), 1.2));
        painter.drawEllipse(centre, r, r);
        draw_brush_adjust_readout(painter, centre, r);
    }
    painter.restore();
}

void CanvasWidget::draw_brush_adjust_readout(QPainter& painter, QPointF centre, double radius) const
{
    QString const text = QCoreApplication::translate("velmor::ui::CanvasWidget", "Size: %1 px  Soft: %2%").arg(brush_.size).arg(brush_.softness);
    QFontMetrics const metrics = painter.fontMetrics();
    int const t = metrics.horizontalAdvance(text);
    double x = centre.x() - t / 2.0;
    if (x < 4) {
        x = 4;
    } else {
        // The text keeps 4 pixels from either side: in a canvas 400 wide, a text of 120 starts at
        // 276 at the latest. If it is too wide for both margins, the left one wins.
        x = width() - t <= 8 ? std::min(x, 4.0) : std::min(x, static_cast<double>(width() - t - 4));
    }
    double y = centre.y() + radius + metrics.ascent() + 8;
    if (y < metrics.ascent() + 4) {
        y = metrics.ascent() + 4;
    } else {
        // Near the bottom the text moves up over the footprint to stay in view. The inner max
        // keeps the first line visible in a canvas that is too low for it.
        y = std::min(y, static_cast<double>(std::max(height() - metrics.descent() - 4, metrics.ascent() + 4)));
    }
    draw_canvas_readout(painter, QPointF(x, y), text);
}

} // namespace velmor::ui
