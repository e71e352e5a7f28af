/*
 * Supplies the shell's icons, either from embedded SVG files or painted in code. simple_icon()
 * registers the resources, maps the short code to a file name and loads that file, and falls back
 * to draw_glyph() when there is none. The other painted icons follow one pattern: a transparent
 * pixmap, a painter with its pen and brush, then end() before the pixmap becomes an icon.
 * Coordinates are plain pixels of each pixmap's fixed size, so changing a size means redrawing its
 * shapes.
 */
#include "ui/shell/icons/app_icons.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <mutex>

// The resource initialiser must be named outside any namespace.
static void init_velmor_icon_resources()
{
    // Resources linked in from a static library are not registered unless something refers to
    // them; this macro does so.
    Q_INIT_RESOURCE(velmor_icons);
}

namespace velmor::ui {

namespace {

QPixmap transparent_pixmap(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap has undefined content, so without the fill stray pixels could show around the
    // shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen glyph_pen(QColor const& color, qreal width)
{
    QPen pen(color, width);
    // Square caps run half the pen's width past each end point: 1.1 pixels for the 2.2 pen of
    // simple_icon(). Leave that margin when placing lines near the edge.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

QPainterPath eye_path()
{
    QPainterPath path;
    path.moveTo(5.5, 16);
    // The lids mirror each other about y = 16. The curve only approaches its control points: the
    // upper lid peaks at about y = 11.1, just above the pupil's top at 12.2.
    path.cubicTo(9, 9.5, 23, 9.5, 26.5, 16);
    path.cubicTo(23, 22.5, 9, 22.5, 5.5, 16);
    path.closeSubpath();
    path.addEllipse(QRectF(12.2, 12.2, 7.6, 7.6));
    return path;
}

void draw_lock(QPainter& painter, bool open)
{
    painter.drawRoundedRect(QRectF(8, 14, 16, 11), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(11, 14);
    shackle.lineTo(11, 11.5);
    shackle.cubicTo(11, 6.5, 21, 6.5, 21, 11.5);
    // The open lock differs only in this leg, which slants out to the body's right corner at x =
    // 24 instead of dropping straight down.
    shackle.lineTo(open ? QPointF(24, 14) : QPointF(21, 14));
    painter.drawPath(shackle);
    painter.drawLine(QPointF(16, 18), QPointF(16, 22));
}

// Glyphs for the few codes that have no embedded SVG.
void draw_glyph(QPainter& painter, QString const& code, QColor const& color)
{
    if (code == QLatin1String("warp")) {
        // A thinner pen than the caller's keeps the six crossing lines of the mesh apart.
        painter.setPen(glyph_pen(color, 1.8));
        QPainterPath path;
        for (qreal y : {9.5, 17.5, 25.5}) {
            path.moveTo(6, y);
            // Control points 4 above the ends lift the middle of each row by 3, so the row at 17.5
            // peaks at 14.5.
            path.cubicTo(12, y - 4, 20, y - 4, 26, y);
        }
        for (qreal x : {6.0, 15.0, 24.0}) {
            path.moveTo(x, 8);
            path.cubicTo(x + 3, 13, x + 3, 19, x, 25);
        }
        painter.drawPath(path);
    } else if (code == QLatin1String("clip")) {
        QPainterPath path;
        path.moveTo(20, 6.5);
        path.lineTo(20, 13);
        path.quadTo(20, 17.5, 15.5, 17.5);
        path.lineTo(10.5, 17.5);
        painter.drawPath(path);
        // Both short lines start at the end of the bent path and form its arrowhead.
        painter.drawLine(QPointF(10.5, 17.5), QPointF(14, 14));
        painter.drawLine(QPointF(10.5, 17.5), QPointF(14, 21));
        painter.drawLine(QPointF(7, 24.5), QPointF(25, 24.5));
    } else if (code == QLatin1String("eye")) {
        painter.drawPath(eye_path());
    } else if (code == QLatin1String("eyeOff")) {
        painter.drawPath(eye_path());
        painter.drawLine(QPointF(7, 25), QPointF(25, 7));
    } else if (code == QLatin1String("lock") || code == QLatin1String("unlock")) {
        draw_lock(painter, code == QLatin1String("unlock"));
    } else if (code == QLatin1String("default")) {
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(QPointF(7, 7), QPointF(19, 19)));
        // The white square goes second so that it covers the black one where they overlap, from 13
        // to 19 on both axes.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(QPointF(13, 13), QPointF(25, 25)));
    } else {
        QFont font = painter.font();
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        // A code with neither a file nor a drawing still gets a readable mark: its first two
        // characters in capitals.
        painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, code.left(2).toUpper());
    }
}

} // namespace

QIcon velmor_app_icon()
{
    QPixmap pixmap = transparent_pixmap(64);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(QPointF(7, 7), QPointF(57, 57));
    gradient.setColorAt(0, QColor(0x58aaeb));
    gradient.setColorAt(0.55, QColor(0x84d6a9));
    gradient.setColorAt(1, QColor(0xf2b15c));
    painter.setBrush(gradient);
    // Inset by 4 on each side, the dark plate leaves the gradient visible as a 4-pixel rim.
    painter.drawRoundedRect(QRectF(7, 7, 50, 50), 13, 13);
    painter.setBrush(QColor(0x171e28));
    painter.drawRoundedRect(QRectF(11, 11, 42, 42), 10, 10);
    painter.setPen(glyph_pen(QColor(0xeef3f8), 2));
    painter.setBrush(QColor(0xf7f9fc));
    painter.drawRoundedRect(QRectF(19, 19, 26, 24), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x58aaeb));
    painter.drawRoundedRect(QRectF(24, 24, 13, 12), 3, 3);
    painter.setBrush(QColor(0x84d6a9));
    // Shifted by 3 both ways, so the blue square stays visible along its top and left edges. Later
    // shapes cover earlier ones, which makes the drawing order part of the picture.
    painter.drawRoundedRect(QRectF(27, 27, 13, 12), 3, 3);
    painter.setBrush(QColor(0xf2b15c));
    painter.drawPolygon(QPolygonF({QPointF(27, 35), QPointF(36, 28), QPointF(49, 36), QPointF(39, 41)}));
    painter.end();
    return QIcon(pixmap);
}

void ensure_icon_resources()
{
    static std::once_flag once;
    // A thread that arrives during the first call waits for it to finish, so no caller goes on to
    // look for an icon before the resources are there.
    std::call_once(once, [] { init_velmor_icon_resources(); });
}

QString icon_resource_name(QString const& code)
{
    // Lookup is case-sensitive, which is why "INV" and "inv" each have an entry. "CS" gives
    // "canvas-size", while "levels" has no entry and comes back unchanged.
    static QHash<QString, QString> const names = {
        {"D", "default-colors"}, {"X", "swap-colors"}, {"N", "selection-new"}, {"+", "selection-add"},
        {"-", "selection-subtract"}, {"CT", "cut"}, {"CP", "copy"}, {"CM", "copy-merged"}, {"TR", "transform"},
        {"SA", "select-all"}, {"DS", "deselect"}, {"RS", "reselect"}, {"GR", "grow"}, {"BD", "border"},
        {"AL", "alpha"}, {"fx", "effects"}, {"RN", "rename"}, {"swap", "swap-colors"}, {"zoomIn", "zoom-in"},
        {"zoomOut", "zoom-out"}, {"CB", "color-balance"}, {"IS", "image-size"}, {"CS", "canvas-size"},
        {"SE", "selection-edges"}, {"Ix", "selection-intersect"}, {"FH", "flip-h"}, {"FV", "flip-v"},
        {"1x", "zoom-reset"}, {"ok", "apply"}, {"INV", "invert"}, {"inv", "invert"}, {"SIM", "similar"},
        {"EXP", "expand"}, {"CTR", "contract"}, {"ADJ", "adjustment"}, {"LVL", "levels"}, {"CRV", "curves"},
        {"HSL", "hsl"}, {"8BF", "plugin"},
    };
    return names.value(code, code);
}

QIcon simple_icon(QString const& code, QColor const& color)
{
    // Must precede the exists() test below, which cannot find a file in resources that are not
    // registered yet.
    ensure_icon_resources();
    QString const resource = QStringLiteral(":/velmor/icons/%1.svg").arg(icon_resource_name(code));
    if (QFile::exists(resource)) {
        return QIcon(resource);
    }
    QPixmap pixmap = transparent_pixmap(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(glyph_pen(color, 2.2));
    painter.setBrush(Qt::NoBrush);
    // Gets the code itself, not the resource name, because the glyph branches and the two-letter
    // fallback work on the code.
    draw_glyph(painter, code, color);
    painter.end();
    return QIcon(pixmap);
}

QIcon window_chrome_icon(QString const& name)
{
    QPixmap pixmap = transparent_pixmap(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xebeef2), 2);
    pen.setCapStyle(Qt::SquareCap);
    // Mitred joins keep the corners of the maximize square sharp.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    if (name == QLatin1String("close")) {
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawLine(QPointF(22, 10), QPointF(10, 22));
    } else if (name == QLatin1String("minimize")) {
        painter.drawLine(QPointF(9, 21), QPointF(23, 21));
    } else if (name == QLatin1String("maximize")) {
        painter.drawRect(QRectF(9.5, 9.5, 13, 13));
    }
    // Unknown names reach this point with nothing drawn, which leaves the icon transparent.
    painter.end();
    return QIcon(pixmap);
}

QIcon canvas_anchor_icon(CanvasAnchor anchor)
{
    QPixmap pixmap = transparent_pixmap(22);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor const ink(0xf4f4f4);
    QPen pen(ink, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(ink);
    // The number is used as a position in a 3 x 3 grid read row by row, with 4 in the middle. The
    // order of CanvasAnchor's values must match `tips`: 2 is the top right, at (16.5, 5.5).
    int const value = static_cast<int>(anchor);
    if (value == 4) {
        painter.drawEllipse(QRectF(8.7, 8.7, 4.6, 4.6));
    } else {
        static QPointF const tips[9] = {{5.5, 5.5}, {11, 4.8}, {16.5, 5.5}, {4.8, 11}, {11, 11}, {17.2, 11},
            {5.5, 16.5}, {11, 17.2}, {16.5, 16.5}};
        QPointF const centre(11, 11);
        // The range test keeps a value outside 0 to 8 from reading past the table.
        QPointF const tip = value >= 0 && value <= 8 ? tips[value] : centre;
        painter.drawLine(centre, tip);
        double const theta = std::atan2(tip.y() - centre.y(), tip.x() - centre.x());
        for (double side : {-0.72, 0.72}) {
            // Each barb runs 4 pixels back from the tip, turned 0.72 radians (about 41 degrees) to
            // one side of the shaft. For value 5 the tip is (17.2, 11) and theta is 0, so the
            // barbs end near (14.2, 13.6) and (14.2, 8.4).
            painter.drawLine(tip, tip - 4.0 * QPointF(std::cos(theta + side), std::sin(theta + side)));
        }
    }
    painter.end();
    return QIcon(pixmap);
}

QIcon picture_icon(QPixmap const& picture)
{
    QIcon icon;
    // A mode with its own pixmap is shown from that pixmap; one left out would be derived from
    // another, with the style's tint. Off and On are both filled so that checked items show the
    // same picture.
    for (QIcon::Mode const mode : {QIcon::Normal, QIcon::Selected, QIcon::Active}) {
        icon.addPixmap(picture, mode, QIcon::Off);
        icon.addPixmap(picture, mode, QIcon::On);
    }
    return icon;
}

} // namespace velmor::ui
