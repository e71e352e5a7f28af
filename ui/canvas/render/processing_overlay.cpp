#include "ui/canvas/render/processing_overlay.h"

#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmor::ui {

void paint_processing_overlay(QPainter& painter, QSize widget_size, QFont const& widget_font, QString const& label,
    int spinner_phase, bool rulers_shown)
{
    int const w = widget_size.width();
    int const h = widget_size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = widget_font;
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    QFontMetrics const metrics(font);
    int const text_width = metrics.horizontalAdvance(label);
    int const available = std::max(w, 25) - 24;
    int const box_width = std::min(std::max(std::min(available, 168), text_width + 70), available);
    int const x = (w - box_width) / 2;
    int const y = std::min(std::max(h, 74) - 62, rulers_shown ? 36 : 12);
    painter.setBrush(QColor(31, 35, 41, 236));
    painter.setPen(QPen(QColor(78, 86, 96), 1));
    painter.drawRoundedRect(QRect(x, y, box_width, 50), 8, 8);

    QPointF const centre(x + 36, (2 * y + 49) / 2);
    for (int i = 0; i < 12; ++i) {
        double const angle = i / 12.0 * 2.0 * std::numbers::pi;
        QPointF const direction(std::cos(angle), std::sin(angle));
        QColor colour(238, 244, 250, 55 + 15 * ((i + spinner_phase) % 12));
        painter.setPen(QPen(colour, 2.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + 8 * direction, centre + 15 * direction);
    }
    painter.setPen(QColor(238, 242, 247));
    int const inner = std::max(box_width, 70);
    QString const elided = metrics.elidedText(label, Qt::ElideRight, inner - 70);
    painter.drawText(QRect(QPoint(x + 52, y), QPoint(x + inner - 19, y + 49)), Qt::AlignLeft | Qt::AlignVCenter, elided);
    painter.restore();
}

} // namespace velmor::ui
