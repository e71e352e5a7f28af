#include "ui/shell/icons/eyedropper_cursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmor::ui {

namespace {

QPixmap paint_eyedropper()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // The tube runs from the tip at the lower left up to the bulb at the
    // upper right; a dark outline keeps it visible on light and dark pixels.
    QPainterPath tube;
    tube.moveTo(5, 27);
    tube.lineTo(7, 21);
    tube.lineTo(19, 9);
    tube.lineTo(23, 13);
    tube.lineTo(11, 25);
    tube.closeSubpath();
    painter.setPen(QPen(QColor(20, 20, 20), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawPath(tube);

    painter.setBrush(QColor(40, 40, 40));
    painter.save();
    painter.translate(23.5, 8.5);
    painter.rotate(45);
    painter.drawRoundedRect(QRectF(-5.5, -3, 11, 6), 2.5, 2.5);
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(5.5, 26.5), 1.5, 1.5);
    return pixmap;
}

} // namespace

QCursor eyedropper_cursor()
{
    static QCursor const cursor(paint_eyedropper(), 5, 27);
    return cursor;
}

} // namespace velmor::ui
