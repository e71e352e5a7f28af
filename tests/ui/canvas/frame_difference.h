#pragma once

// Comparing what the canvas showed in two frames.
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace velmor::test {

// Mean difference of two frames' colour channels inside a widget rectangle.
inline double mean_difference(QImage const& a, QImage const& b, QRect area)
{
    QImage const x = a.convertToFormat(QImage::Format_RGB32);
    QImage const y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    qint64 count = 0;
    // Pixels of the area outside either frame count as equal, without asking
    // the image for them (which warns once per pixel).
    QRect const inside = area & x.rect() & y.rect();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column) {
            if (!inside.contains(column, row)) {
                count += 3;
                continue;
            }
            QRgb const p = x.pixel(column, row);
            QRgb const q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

} // namespace velmor::test
