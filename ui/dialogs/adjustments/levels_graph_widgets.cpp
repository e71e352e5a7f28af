#include "ui/dialogs/adjustments/levels_graph_widgets.h"

#include "ui/shell/helpers/numeric_field_typing.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

constexpr int track_start = 8;

LevelsHistogram make_placeholder_histogram()
{
    LevelsHistogram bins{};
    auto bump = [](double x, double centre, double width) {
        double const d = (x - centre) / width;
        return std::exp(-(d * d));
    };
    for (int i = 0; i < 256; ++i) {
        double const x = i / 255.0;
        double const value = 2300.0 * bump(x, 0.82, 0.08) + (1450.0 * bump(x, 0.52, 0.28) + (1100.0 * bump(x, 0.18, 0.17) + 80.0));
        bins[std::size_t(i)] = std::int32_t(std::lround(value));
    }
    bins[188] += 2400;
    bins[239] += 3800;
    bins[254] += 4200;
    return bins;
}

int track_length(int width)
{
    return width - 17;
}

void draw_handle(QPainter& painter, double x, int apex_y, int base_y, QColor fill, bool active)
{
    QPainterPath triangle;
    triangle.moveTo(x, apex_y);
    triangle.lineTo(x - 5, base_y);
    triangle.lineTo(x + 5, base_y);
    triangle.closeSubpath();
    painter.setPen(QPen(active ? QColor(0x5c, 0xa4, 0xff) : QColor(0x76, 0x76, 0x76), 1));
    painter.setBrush(fill);
    painter.drawPath(triangle);
}

} // namespace

LevelsHistogram const& placeholder_levels_histogram()
{
    static LevelsHistogram const bins = make_placeholder_histogram();
    return bins;
}

double levels_track_x(int width, int level)
{
    return track_start + std::clamp(level, 0, 255) / 255.0 * track_length(width);
}

int levels_track_level(int width, double x)
{
    double const t = std::clamp((x - track_start) / std::max(1, track_length(width)), 0.0, 1.0);
    return int(std::lround(t * 255.0));
}

LevelsInputGraph::LevelsInputGraph(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(272, 116);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

LevelsInputGraph::~LevelsInputGraph() = default;

QSize LevelsInputGraph::sizeHint() const
{
    return {272, 116};
}

void LevelsInputGraph::mousePressEvent(QMouseEvent* event)
{
    double const x = event->position().x();
    int const w = width();
    double const black_x = levels_track_x(w, black_input);
    double const white_x = levels_track_x(w, white_input);
    double const g = std::clamp(gamma_percent / 100.0, 0.1, 9.99);
    double const gamma_x = black_x + std::pow(2.0, -g) * (white_x - black_x);
    double const d_black = std::abs(x - black_x);
    double const d_gamma = std::abs(x - gamma_x);
    double const d_white = std::abs(x - white_x);
    if (d_white < d_black && d_white < d_gamma) {
        active_handle = 3;
    } else if (d_gamma < d_black) {
        active_handle = 2;
    } else {
        active_handle = 1;
    }
    follow(x);
}

void LevelsInputGraph::mouseMoveEvent(QMouseEvent* event)
{
    if (active_handle != 0) {
        follow(event->position().x());
    }
}

void LevelsInputGraph::mouseReleaseEvent(QMouseEvent*)
{
    active_handle = 0;
    update();
}

void LevelsInputGraph::follow(double x)
{
    int const w = width();
    if (active_handle == 1) {
        black_input = std::min(levels_track_level(w, x), white_input - 1);
    } else if (active_handle == 3) {
        white_input = std::max(levels_track_level(w, x), black_input + 1);
    } else if (active_handle == 2) {
        double const black_x = levels_track_x(w, black_input);
        double const t = (x - black_x) / std::max(levels_track_x(w, white_input) - black_x, 1.0);
        double const g = t < 0.001 ? 9.965784284662087 : -std::log2(std::min(t, 0.999));
        if (std::isfinite(g)) {
            gamma_percent = std::clamp(int(std::lround(g * 100.0)), 10, 999);
        }
    }
    update();
    if (on_changed) {
        on_changed(black_input, white_input, gamma_percent);
    }
}

void LevelsInputGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int const w = width();
    int const h = height();
    painter.fillRect(rect(), QColor(0x49, 0x49, 0x49));
    painter.fillRect(QRect(QPoint(8, 8), QPoint(w - 9, h - 29)), QColor(0x37, 0x37, 0x37));
    painter.setPen(QPen(QColor(0x2e, 0x2e, 0x2e), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(8, 8), QPoint(w - 10, h - 30)));

    std::int64_t largest = 0;
    for (std::int32_t count : histogram) {
        largest = std::max<std::int64_t>(largest, count);
    }
    double const scale = std::log(1.0 + double(std::max<std::int64_t>(1, largest)));
    int const columns = w - 16;
    for (int j = 0; j < columns; ++j) {
        int const first = std::min(j * 256 / columns, 255);
        int const end = std::max(std::min((j + 1) * 256 / columns, 256), first + 1);
        std::int64_t most = 0;
        for (int bin = first; bin < end; ++bin) {
            most = std::max<std::int64_t>(most, histogram[std::size_t(bin)]);
        }
        double const value = 1.0 + double(most);
        int const bar = std::clamp(int(std::lround(std::log(value) / scale * (h - 44))), 1, std::max(h - 40, 1));
        painter.fillRect(QRect(8 + j, h - 30 - bar + 1, 1, bar), QColor(0xda, 0xda, 0xda));
    }

    double const black_x = levels_track_x(w, black_input);
    double const white_x = levels_track_x(w, white_input);
    double const g = std::clamp(gamma_percent / 100.0, 0.1, 9.99);
    double const gamma_x = black_x + std::pow(2.0, -g) * (white_x - black_x);
    painter.setPen(QPen(QColor(192, 192, 192, 160), 1));
    for (double x : {black_x, gamma_x, white_x}) {
        painter.drawLine(QPointF(x, 8), QPointF(x, h - 29));
    }
    draw_handle(painter, black_x, h - 25, h - 16, QColor(0x1c, 0x1c, 0x1c), active_handle == 1);
    draw_handle(painter, gamma_x, h - 25, h - 16, QColor(0x9a, 0x9a, 0x9a), active_handle == 2);
    draw_handle(painter, white_x, h - 25, h - 16, QColor(0xf2, 0xf2, 0xf2), active_handle == 3);
}

LevelsOutputRange::LevelsOutputRange(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(272, 48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

LevelsOutputRange::~LevelsOutputRange() = default;

QSize LevelsOutputRange::sizeHint() const
{
    return {272, 48};
}

void LevelsOutputRange::mousePressEvent(QMouseEvent* event)
{
    double const x = event->position().x();
    double const d_black = std::abs(x - levels_track_x(width(), black_output));
    double const d_white = std::abs(x - levels_track_x(width(), white_output));
    active_handle = d_black <= d_white ? 1 : 2;
    follow(x);
}

void LevelsOutputRange::mouseMoveEvent(QMouseEvent* event)
{
    if (active_handle != 0) {
        follow(event->position().x());
    }
}

void LevelsOutputRange::mouseReleaseEvent(QMouseEvent*)
{
    active_handle = 0;
    update();
}

void LevelsOutputRange::follow(double x)
{
    int const level = levels_track_level(width(), x);
    if (active_handle == 1) {
        black_output = std::min(level, white_output);
    } else if (active_handle == 2) {
        white_output = std::max(level, black_output);
    }
    update();
    if (on_changed) {
        on_changed(black_output, white_output);
    }
}

void LevelsOutputRange::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int const w = width();
    int const h = height();
    painter.fillRect(rect(), QColor(0x49, 0x49, 0x49));
    QLinearGradient ramp(QPointF(8, 8), QPointF(w - 9, 8));
    for (int k = 0; k <= 8; ++k) {
        double const t = k / 8.0;
        int const grey = std::clamp(int(std::lround(black_output + t * (white_output - black_output))), 0, 255);
        ramp.setColorAt(t, QColor(grey, grey, grey));
    }
    painter.fillRect(QRect(QPoint(8, 8), QPoint(w - 9, h - 23)), ramp);
    painter.setPen(QPen(QColor(0x2e, 0x2e, 0x2e), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(8, 8), QPoint(w - 10, h - 24)));
    draw_handle(painter, levels_track_x(w, black_output), h - 19, h - 10, QColor(0x1c, 0x1c, 0x1c), active_handle == 1);
    draw_handle(painter, levels_track_x(w, white_output), h - 19, h - 10, QColor(0xf2, 0xf2, 0xf2), active_handle == 2);
}

LevelsGammaSpinBox::LevelsGammaSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    keep_own_range_handling(this);
}

LevelsGammaSpinBox::~LevelsGammaSpinBox() = default;

QString LevelsGammaSpinBox::textFromValue(int value) const
{
    return QString::number(value / 100.0, 'f', 2);
}

QValidator::State LevelsGammaSpinBox::validate(QString& text, int&) const
{
    QString const trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QValidator::Intermediate;
    }
    bool ok = false;
    double const number = trimmed.toDouble(&ok);
    if (!ok) {
        return QValidator::Invalid;
    }
    return number >= 0.1 && number <= 9.99 ? QValidator::Acceptable : QValidator::Intermediate;
}

void LevelsGammaSpinBox::fixup(QString& text) const
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    if (ok) {
        text = textFromValue(valueFromText(text));
    }
}

int LevelsGammaSpinBox::valueFromText(QString const& text) const
{
    bool ok = false;
    double const number = text.trimmed().toDouble(&ok);
    if (!ok) {
        return value();
    }
    return std::clamp(int(std::lround(number * 100.0)), minimum(), maximum());
}

} // namespace velmor::ui
