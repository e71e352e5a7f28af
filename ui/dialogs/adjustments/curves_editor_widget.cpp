/*
 * Draws tone curves with their histogram and turns mouse, keyboard and number input into edits of
 * a CurvesAdjustment. The graph holds a display copy and reports gestures through callbacks; the
 * editor owns the working curves, applies the edits and pushes the result back with set_state. An
 * edit takes one path: copy the active points, change the copy, normalize_and_store,
 * sync_children, then tell the owner whether the change is final. syncing_ and the signal blockers
 * keep that push from coming back as a new edit. A tonal sample lays a begin, update and cancel
 * sequence over the same path, with a snapshot to return to.
 */
#include "ui/dialogs/adjustments/curves_editor_widget.h"

#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct CurvesEditorText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// The order matters: paintEvent uses the channel's number as an index into tables_, which
// set_state fills in this order, and the editor's tabs are added in the same order.
constexpr std::array<CurvesChannel, 4> all_channels{
    CurvesChannel::rgb, CurvesChannel::red, CurvesChannel::green, CurvesChannel::blue};

// The default branch covers the composite curve as well as a value outside the enum, so a colour
// is returned in either case.
QColor channel_color(CurvesChannel channel)
{
    switch (channel) {
    case CurvesChannel::red: return {246, 92, 92};
    case CurvesChannel::green: return {82, 218, 126};
    case CurvesChannel::blue: return {94, 145, 255};
    default: return {238, 242, 248};
    }
}

// A valid index into `count` points: -1 for none, else clamped to the list.
int clamp_point_index(int index, std::size_t count)
{
    if (count == 0) {
        return -1;
    }
    return std::clamp(index, 0, int(count) - 1);
}

// Rebuilds the adjustment from a default one by passing each channel's points through the setter.
// Only the point lists are carried over; whatever else the type may hold comes out at its default.
CurvesAdjustment normalized_curves(CurvesAdjustment const& adjustment)
{
    CurvesAdjustment fresh;
    for (CurvesChannel channel : all_channels) {
        set_curve_points_for_channel(fresh, channel, curve_points_for_channel(adjustment, channel));
    }
    return fresh;
}

} // namespace

// ---- graph ----

CurvesGraphWidget::CurvesGraphWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("curvesGraph"));
    setMinimumSize(300, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(CurvesEditorText::tr("Curves graph"));
    setToolTip(CurvesEditorText::tr("Click to add a point. Drag points or use the arrow keys to adjust them."));
    // Fills the curve tables and the selection before the first paint, which reads both.
    set_state(CurvesAdjustment{}, CurvesHistograms{}, CurvesChannel::rgb, 0);
}

CurvesGraphWidget::~CurvesGraphWidget() = default;

QSize CurvesGraphWidget::sizeHint() const
{
    return {360, 360};
}

// Takes a complete snapshot from the editor. The lookup tables are built here, once for each
// state, so that repaints for hover, focus or marker changes only read them.
void CurvesGraphWidget::set_state(
    CurvesAdjustment const& adjustment, CurvesHistograms const& histograms, CurvesChannel channel, int selected_point)
{
    adjustment_ = normalized_curves(adjustment);
    histograms_ = histograms;
    channel_ = channel;
    for (std::size_t c = 0; c < all_channels.size(); ++c) {
        tables_[c] = build_curve_lut(curve_points_for_channel(adjustment_, all_channels[c]));
    }
    // Must come after adjustment_ and channel_ are stored, because active_points() reads both and
    // the index has to fit the new channel's list.
    selected_point_ = clamp_point_index(selected_point, active_points().size());
    update();
}

void CurvesGraphWidget::set_selected_point(int index)
{
    selected_point_ = clamp_point_index(index, active_points().size());
    update();
}

// Hiding the marker leaves the last input stored but unused; tonal_marker() reports it only while
// the marker is visible.
void CurvesGraphWidget::set_tonal_marker(std::optional<int> input)
{
    tonal_marker_visible_ = input.has_value();
    if (input) {
        tonal_marker_input_ = std::clamp(*input, 0, 255);
    }
    update();
}

std::optional<int> CurvesGraphWidget::tonal_marker() const
{
    return tonal_marker_visible_ ? std::optional<int>(tonal_marker_input_) : std::nullopt;
}

CurvePoints const& CurvesGraphWidget::active_points() const
{
    return curve_points_for_channel(adjustment_, channel_);
}

// Finds the largest square left after the margins: 31 pixels left, 10 right, 10 above and 28 below
// for the labels. Spare room is split evenly. A 360 by 360 widget gives a side of min(319, 322) =
// 319, placed at left 31 and top 11. The side never falls below 1, even in a tiny widget.
QRect CurvesGraphWidget::plot_rect() const
{
    int const w = width();
    int const h = height();
    int const side = std::max(1, std::min(w - 41, h - 38));
    int const left = 31 + (w - 41 - side) / 2;
    int const top = 10 + (h - 38 - side) / 2;
    return {left, top, side, side};
}

QPointF CurvesGraphWidget::point_position(int input, int output) const
{
    QRect const plot = plot_rect();
    // QRect's right and bottom edges lie at left + width - 1, so 255 steps are spread over width -
    // 1 pixels. With a side of 319, input 255 lands 318 pixels from the left, on plot.right().
    double const s = plot.width() - 1;
    return {plot.left() + std::clamp(input, 0, 255) * s / 255.0, plot.bottom() - std::clamp(output, 0, 255) * s / 255.0};
}

// Inverse of point_position. Positions outside the plot are clamped to its edge, so a drag may
// leave the square and still give values from 0 to 255. With the plot at left 31 and a side of
// 319, x = 190 gives 159 / 318 = 0.5, which rounds to input 128.
std::pair<int, int> CurvesGraphWidget::curve_value_at(QPointF position) const
{
    QRect const plot = plot_rect();
    // Kept at 1 or more because a plot of one pixel would otherwise divide by zero.
    double const d = std::max(1, plot.width() - 1);
    int const input = int(std::lround(std::clamp((position.x() - plot.left()) / d, 0.0, 1.0) * 255.0));
    int const output = int(std::lround(std::clamp((plot.bottom() - position.y()) / d, 0.0, 1.0) * 255.0));
    return {std::clamp(input, 0, 255), std::clamp(output, 0, 255)};
}

// Returns the nearest point within 10 pixels of the position, or -1. On equal distances the
// earlier point wins, as the comparison is strict.
int CurvesGraphWidget::hit_test(QPointF position) const
{
    CurvePoints const& points = active_points();
    int best = -1;
    double best_distance = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        QPointF const centre = point_position(points[i].input, points[i].output);
        double const dx = centre.x() - position.x();
        double const dy = centre.y() - position.y();
        double const distance = dx * dx + dy * dy;
        // Distances stay squared, so 100 stands for a radius of 10 pixels.
        if (distance <= 100.0 && (best < 0 || distance < best_distance)) {
            best = int(i);
            best_distance = distance;
        }
    }
    return best;
}

void CurvesGraphWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && plot_rect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        int index = hit_test(event->position());
        // A press near an existing point grabs it; elsewhere it asks the editor for a new one, so
        // one gesture can both add a point and drag it.
        if (index < 0 && on_add_point) {
            auto const [input, output] = curve_value_at(event->position());
            index = on_add_point(input, output);
        }
        // The editor pushes its new state into this widget before on_add_point returns, so
        // active_points() already counts the added point here. A refused add returns -1 and the
        // press goes on to the base class.
        if (index >= 0 && index < int(active_points().size())) {
            dragged_point_ = index;
            selected_point_ = index;
            if (on_point_selected) {
                on_point_selected(index);
            }
            update();
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CurvesGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The index stays right for the whole drag because the editor keeps a moved point strictly
    // between its neighbours, so points never change places.
    if (dragged_point_ >= 0 && (event->buttons() & Qt::LeftButton) && on_change_point) {
        auto const [input, output] = curve_value_at(event->position());
        on_change_point(dragged_point_, input, output, false);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void CurvesGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragged_point_ >= 0) {
        // The drag is ended before the callback runs, so code called from there finds no drag in
        // progress.
        int const index = dragged_point_;
        dragged_point_ = -1;
        if (on_change_point) {
            auto const [input, output] = curve_value_at(event->position());
            // Sent even if the mouse has not moved. Adding a point only reports an unfinished
            // change, and this call supplies the final one.
            on_change_point(index, input, output, true);
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CurvesGraphWidget::keyPressEvent(QKeyEvent* event)
{
    int const key = event->key();
    // Page Up steps to the previous point and Page Down to the next; the editor handles wrapping
    // at the ends.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (on_cycle_point) {
            on_cycle_point(key == Qt::Key_PageUp ? -1 : 1);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (on_delete_point) {
            on_delete_point(selected_point_);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        int const step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        int const dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        // Up raises the output although widget coordinates grow downwards, because these steps are
        // in curve values and not in pixels.
        int const dy = key == Qt::Key_Up ? step : key == Qt::Key_Down ? -step : 0;
        CurvePoints const& points = active_points();
        if (selected_point_ >= 0 && selected_point_ < int(points.size()) && on_change_point) {
            CurveControlPoint const point = points[std::size_t(selected_point_)];
            // The sums may leave the valid range, as the editor clamps them: Shift+Up on an output
            // of 250 asks for 260 and gets 255. Each key press counts as a finished change.
            on_change_point(selected_point_, point.input + dx, point.output + dy, true);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CurvesGraphWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The frame is drawn differently with focus, so gaining or losing it needs a repaint.
    update();
}

void CurvesGraphWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CurvesGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QRect const plot = plot_rect();
    int const left = plot.left();
    int const top = plot.top();
    int const right = plot.right();
    int const bottom = plot.bottom();
    int const side = plot.width();
    painter.fillRect(rect(), QColor(43, 46, 53));
    painter.fillRect(plot, QColor(23, 26, 32));

    // Antialiasing is off for the grid so that its one-pixel lines stay sharp. The middle line is
    // drawn stronger than the quarter lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int k = 1; k <= 3; ++k) {
        QColor line(157, 165, 178, k == 2 ? 86 : 50);
        painter.setPen(QPen(line, 1));
        int const x = left + (right - left) * k / 4;
        int const y = top + (bottom - top) * k / 4;
        painter.drawLine(x, top, x, bottom);
        painter.drawLine(left, y, right, y);
    }
    painter.setPen(QPen(QColor(210, 215, 224, 105), 1, Qt::DashLine));
    // The diagonal marks the identity curve, where output equals input.
    painter.drawLine(left, bottom, right, top);
    painter.setRenderHint(QPainter::Antialiasing, true);

    CurvesHistogram const& histogram = curves_histogram_for_channel(histograms_, channel_);
    std::uint32_t const largest = *std::max_element(histogram.begin(), histogram.end());
    // An empty histogram is skipped: its scale would be log(1) = 0, and the heights below are
    // divided by it.
    if (largest != 0) {
        QPainterPath area(QPointF(left, bottom));
        // Heights are logarithmic so that small counts stay visible beside a large peak. With a
        // peak of 999, a count of 9 reaches log(10) / log(1000), a third of the height, where a
        // linear scale would give under one percent.
        double const scale = std::log(double(largest) + 1.0);
        for (int i = 0; i < side; ++i) {
            // Maps a pixel column to the levels it covers. With a side of 128, column 10 covers
            // levels 20 and 21; with a side above 256, neighbouring columns can repeat a level.
            // The range holds at least one level and ends at 256 at the latest, so the index stays
            // inside the histogram.
            int const b0 = std::min(255, i * 256 / side);
            int const b1 = std::max(b0 + 1, std::min(256, (i * 256 + 256) / side));
            std::uint32_t v = 0;
            for (int b = b0; b < b1; ++b) {
                // The column takes the highest of its levels, not their average, so a narrow peak
                // survives in a small plot.
                v = std::max(v, histogram[std::size_t(b)]);
            }
            area.lineTo(left + i, bottom - std::log(double(v) + 1.0) / scale * (bottom - top));
        }
        area.lineTo(right, bottom);
        area.closeSubpath();
        QColor fill = channel_color(channel_);
        fill.setAlpha(channel_ == CurvesChannel::rgb ? 78 : 64);
        painter.fillPath(area, fill);
    }

    // Joins the table's 256 entries with straight segments, so the line shows the values of the
    // lookup table itself.
    auto curve_path = [&](std::size_t c) {
        QPainterPath path;
        for (int k = 0; k < 256; ++k) {
            QPointF const p = point_position(k, tables_[c][std::size_t(k)]);
            if (k == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        return path;
    };
    painter.setBrush(Qt::NoBrush);
    std::size_t const active = std::size_t(std::clamp(int(channel_), 0, 3));
    // The inactive channels are painted first and translucent, so the active curve lies on top of
    // them.
    for (std::size_t c = 0; c < 4; ++c) {
        if (c == active) {
            continue;
        }
        QColor color = channel_color(all_channels[c]);
        color.setAlpha(105);
        painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(curve_path(c));
    }
    QPainterPath const active_path = curve_path(active);
    // A wider dark stroke under the coloured one sets the active curve off from the histogram and
    // the other curves.
    painter.setPen(QPen(QColor(5, 8, 12, 180), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(active_path);
    painter.setPen(QPen(channel_color(channel_), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(active_path);

    CurvePoints const& points = active_points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        QPointF const centre = point_position(points[i].input, points[i].output);
        if (int(i) == selected_point_) {
            painter.setPen(QPen(QColor(91, 163, 255), 2.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(QColor(245, 248, 253));
            painter.drawEllipse(centre, 6.0, 6.0);
        } else {
            painter.setPen(QPen(channel_color(channel_), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(QColor(31, 35, 43));
            painter.drawEllipse(centre, 4.3, 4.3);
        }
    }

    if (tonal_marker_visible_) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(255, 198, 72, 205), 1, Qt::DashLine));
        double const x = point_position(tonal_marker_input_, 0).x();
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        painter.setRenderHint(QPainter::Antialiasing, true);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(91, 163, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    } else {
        painter.setPen(QPen(QColor(104, 111, 124), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    // A one-pixel pen draws a QRect's right and bottom lines one pixel beyond its edges, so the
    // rectangle is made one pixel smaller to put the frame on the plot's border.
    painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    painter.setPen(QColor(181, 186, 197));
    painter.drawText(QRect(QPoint(left, bottom + 5), QPoint(left + 39, bottom + 22)), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("0"));
    painter.drawText(QRect(QPoint(right - 40, bottom + 5), QPoint(right - 1, bottom + 22)),
        Qt::AlignRight | Qt::AlignTop, QStringLiteral("255"));
    painter.drawText(QRect(QPoint(left - 27, top - 2), QPoint(left - 4, top + 15)), Qt::AlignRight | Qt::AlignTop,
        QStringLiteral("255"));
}

// ---- editor ----

CurvesEditorWidget::CurvesEditorWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("curvesEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("curvesChannelTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(true);
    // The tab index is used as the channel number, so this order has to match the enum.
    // QT_TRANSLATE_NOOP marks the literals for extraction, since the tools can't read them from
    // tr(name).
    for (char const* name : {QT_TRANSLATE_NOOP("QObject", "RGB"), QT_TRANSLATE_NOOP("QObject", "Red"),
             QT_TRANSLATE_NOOP("QObject", "Green"), QT_TRANSLATE_NOOP("QObject", "Blue")}) {
        tabs_->addTab(CurvesEditorText::tr(name));
    }
    layout->addWidget(tabs_);

    graph_ = new CurvesGraphWidget(this);
    layout->addWidget(graph_, 1);

    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(6);
    auto* input_label = new QLabel(CurvesEditorText::tr("Input:"), this);
    input_spin_ = new QSpinBox(this);
    input_spin_->setObjectName(QStringLiteral("curvesInputSpin"));
    input_spin_->setRange(0, 255);
    configure_dialog_spinbox(input_spin_, 72);
    input_label->setBuddy(input_spin_);
    auto* output_label = new QLabel(CurvesEditorText::tr("Output:"), this);
    output_spin_ = new QSpinBox(this);
    output_spin_->setObjectName(QStringLiteral("curvesOutputSpin"));
    output_spin_->setRange(0, 255);
    configure_dialog_spinbox(output_spin_, 72);
    output_label->setBuddy(output_spin_);
    numbers->addWidget(input_label);
    numbers->addWidget(input_spin_);
    numbers->addSpacing(14);
    numbers->addWidget(output_label);
    numbers->addWidget(output_spin_);
    numbers->addStretch();
    layout->addLayout(numbers);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    auto_button_ = new QPushButton(CurvesEditorText::tr("Auto"), this);
    auto_button_->setObjectName(QStringLiteral("curvesAutoButton"));
    auto_button_->setToolTip(CurvesEditorText::tr("Set the active channel from its histogram"));
    reset_button_ = new QPushButton(CurvesEditorText::tr("Reset"), this);
    reset_button_->setObjectName(QStringLiteral("curvesResetButton"));
    reset_button_->setToolTip(CurvesEditorText::tr("Reset all channels"));
    commands->addWidget(auto_button_);
    commands->addWidget(reset_button_);
    layout->addLayout(commands);

    // The graph changes no curve itself. These callbacks send its gestures to the editor, whose
    // sync_children then returns the accepted state to the graph.
    graph_->on_point_selected = [this](int index) { select_point(index); };
    graph_->on_add_point = [this](int input, int output) { return add_point(input, output); };
    graph_->on_change_point = [this](int index, int input, int output, bool final) {
        change_point(index, input, output, final);
    };
    graph_->on_delete_point = [this](int index) { delete_point(index); };
    graph_->on_cycle_point = [this](int direction) { cycle_point(direction); };

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // Only a switch made by the user on the tab bar is reported to the owner;
        // set_active_channel changes the channel without this callback.
        if (syncing_) {
            return;
        }
        switch_channel(index);
        if (on_active_channel_changed) {
            on_active_channel_changed(active_channel_);
        }
    });
    // Each step or typed value is reported as a change in progress. The final report comes from
    // editingFinished below, on Enter or when the box loses focus.
    connect(input_spin_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!syncing_) {
            change_point(selected_point_, value, output_spin_->value(), false);
        }
    });
    connect(output_spin_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!syncing_) {
            change_point(selected_point_, input_spin_->value(), value, false);
        }
    });
    for (QSpinBox* spin : {input_spin_, output_spin_}) {
        connect(spin, &QSpinBox::editingFinished, this, [this] {
            normalize_and_store(CurvesAdjustment(adjustment_));
            sync_children();
            tell(true);
        });
    }
    connect(reset_button_, &QPushButton::clicked, this, [this] { reset_curves(); });
    connect(auto_button_, &QPushButton::clicked, this, [this] { auto_curve(); });

    // Starts with default curves and consistent controls. The owner isn't told, since nothing has
    // been edited.
    normalize_and_store(CurvesAdjustment{});
    sync_children();
}

CurvesEditorWidget::~CurvesEditorWidget() = default;

QSize CurvesEditorWidget::sizeHint() const
{
    return {410, 445};
}

CurvePoints const& CurvesEditorWidget::active_points() const
{
    return curve_points_for_channel(adjustment_, active_channel_);
}

void CurvesEditorWidget::tell(bool final)
{
    if (on_adjustment_changed) {
        on_adjustment_changed(adjustment_, final);
    }
}

// Stores the curves, then fits the selection to the new list, in that order because
// active_points() reads adjustment_. Callers that want a certain point selected set
// selected_point_ first and rely on this clamp if the list turns out shorter.
void CurvesEditorWidget::normalize_and_store(CurvesAdjustment const& adjustment)
{
    adjustment_ = normalized_curves(adjustment);
    std::size_t const count = active_points().size();
    selected_point_ = count == 0 ? -1 : std::clamp(selected_point_, 0, int(count) - 1);
}

void CurvesEditorWidget::sync_children()
{
    // Covers the whole push, so handlers that test syncing_ ignore whatever signals the controls
    // send meanwhile.
    syncing_ = true;
    {
        QSignalBlocker const quiet(tabs_);
        int const index = int(active_channel_);
        tabs_->setCurrentIndex(index >= 1 && index <= 3 ? index : 0);
    }
    graph_->set_state(adjustment_, histograms_, active_channel_, selected_point_);
    sync_numeric_controls();
    CurvesHistogram const& histogram = active_histogram();
    // Auto has nothing to work from without counts, so its button follows the active channel's
    // histogram.
    auto_button_->setEnabled(std::any_of(histogram.begin(), histogram.end(), [](std::uint32_t n) { return n != 0; }));
    syncing_ = false;
}

void CurvesEditorWidget::sync_numeric_controls()
{
    // Changing a spin box's range can change its value too. Unblocked, that would emit
    // valueChanged and feed a half-updated pair of numbers into change_point.
    QSignalBlocker const quiet_input(input_spin_);
    QSignalBlocker const quiet_output(output_spin_);
    CurvePoints const& points = active_points();
    if (selected_point_ >= 0 && selected_point_ < int(points.size())) {
        std::size_t const i = std::size_t(selected_point_);
        input_spin_->setEnabled(true);
        output_spin_->setEnabled(true);
        // The limits match those of change_point: between neighbours at 64 and 128 the box allows
        // 65 to 127. The range is set before the value, or the previous point's limits could cut
        // the new value off.
        input_spin_->setRange(i == 0 ? 0 : points[i - 1].input + 1, i + 1 == points.size() ? 255 : points[i + 1].input - 1);
        input_spin_->setValue(points[i].input);
        output_spin_->setRange(0, 255);
        output_spin_->setValue(points[i].output);
    } else {
        input_spin_->setEnabled(false);
        output_spin_->setEnabled(false);
        input_spin_->setRange(0, 255);
        input_spin_->setValue(0);
        output_spin_->setValue(0);
    }
}

void CurvesEditorWidget::set_adjustment(CurvesAdjustment const& adjustment)
{
    normalize_and_store(adjustment);
    sync_children();
}

// New histograms affect the drawing and the Auto button but leave the curves alone, so no change
// is reported.
void CurvesEditorWidget::set_histograms(CurvesHistograms histograms)
{
    histograms_ = histograms;
    graph_->set_state(adjustment_, histograms_, active_channel_, selected_point_);
    CurvesHistogram const& histogram = active_histogram();
    auto_button_->setEnabled(std::any_of(histogram.begin(), histogram.end(), [](std::uint32_t n) { return n != 0; }));
}

CurvesHistogram const& CurvesEditorWidget::active_histogram() const
{
    return curves_histogram_for_channel(histograms_, active_channel_);
}

// Carries the selection over by position, not by index. If the selected point had input 100 and
// the new channel has points at 0, 90 and 255, the distances are 100, 10 and 155, and the second
// point is selected. Equal distances go to the earlier point, and an empty list gives -1.
void CurvesEditorWidget::switch_channel(int channel)
{
    CurvePoints const& before = active_points();
    // Read before active_channel_ changes, as the old selection index has meaning only in the old
    // channel's list.
    int const remembered =
        selected_point_ >= 0 && selected_point_ < int(before.size()) ? before[std::size_t(selected_point_)].input : 0;
    active_channel_ = CurvesChannel(std::clamp(channel, 0, 3));
    CurvePoints const& after = active_points();
    int nearest = -1;
    int nearest_distance = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        int const distance = std::abs(after[i].input - remembered);
        if (nearest < 0 || distance < nearest_distance) {
            nearest = int(i);
            nearest_distance = distance;
        }
    }
    selected_point_ = nearest;
    sync_children();
}

void CurvesEditorWidget::set_active_channel(CurvesChannel channel)
{
    switch_channel(int(channel));
}

void CurvesEditorWidget::set_selected_point(int index)
{
    select_point(index);
}

// A selection changes no curve, so this updates only the marker and the number boxes, without
// rebuilding the tables or telling the owner.
void CurvesEditorWidget::select_point(int index)
{
    selected_point_ = clamp_point_index(index, active_points().size());
    graph_->set_selected_point(selected_point_);
    syncing_ = true;
    sync_numeric_controls();
    syncing_ = false;
}

// Returns the index of the point at this input, or -1 if the curve is full. An existing point
// there is only selected and the given output is ignored: with a point at 128/140, adding 128/30
// leaves 140 in place. This check comes before the limit, so a full curve still allows selection.
int CurvesEditorWidget::add_point(int input, int output)
{
    input = std::clamp(input, 0, 255);
    CurvePoints points = active_points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].input == input) {
            select_point(int(i));
            return int(i);
        }
    }
    if (points.size() >= max_curve_control_points) {
        return -1;
    }
    // Inserting before the first larger input keeps the list sorted, which the neighbour limits
    // depend on. The index is taken before the insert, which may invalidate the iterator.
    auto const at = std::find_if(points.begin(), points.end(), [input](CurveControlPoint p) { return p.input >= input; });
    int const index = int(at - points.begin());
    points.insert(at, CurveControlPoint{input, std::clamp(output, 0, 255)});
    selected_point_ = index;
    CurvesAdjustment changed = adjustment_;
    set_curve_points_for_channel(changed, active_channel_, points);
    normalize_and_store(changed);
    sync_children();
    tell(false);
    return selected_point_;
}

// Moves one point, held strictly between its neighbours. With inputs 0, 100 and 255, the middle
// point can reach 1 to 254, so a request for 300 gives 254. The first and last points may also
// move inwards. An index outside the list is ignored.
void CurvesEditorWidget::change_point(int index, int input, int output, bool final)
{
    CurvePoints points = active_points();
    if (index < 0 || index >= int(points.size())) {
        return;
    }
    std::size_t const i = std::size_t(index);
    // std::clamp needs lowest not to exceed highest, which holds while the inputs strictly
    // increase.
    int const lowest = i == 0 ? 0 : points[i - 1].input + 1;
    int const highest = i + 1 == points.size() ? 255 : points[i + 1].input - 1;
    points[i] = CurveControlPoint{std::clamp(input, lowest, highest), std::clamp(output, 0, 255)};
    selected_point_ = index;
    CurvesAdjustment changed = adjustment_;
    set_curve_points_for_channel(changed, active_channel_, points);
    normalize_and_store(changed);
    sync_children();
    tell(final);
}

void CurvesEditorWidget::delete_point(int index)
{
    CurvePoints points = active_points();
    // The end points can't be deleted, so a curve of two points loses none. An index of -1,
    // meaning no selection, is turned away here as well.
    if (index <= 0 || index >= int(points.size()) - 1) {
        return;
    }
    points.erase(points.begin() + index);
    selected_point_ = index - 1;
    CurvesAdjustment changed = adjustment_;
    set_curve_points_for_channel(changed, active_channel_, points);
    normalize_and_store(changed);
    sync_children();
    tell(true);
}

void CurvesEditorWidget::cycle_point(int direction)
{
    int const count = int(active_points().size());
    if (count == 0) {
        return;
    }
    int const step = direction < 0 ? -1 : 1;
    // Adding count keeps the remainder from going negative: from point 0 of 5, a step back gives
    // (0 - 1 + 5) % 5 = 4.
    select_point((selected_point_ + step + count) % count);
}

void CurvesEditorWidget::reset_curves()
{
    selected_point_ = 0;
    normalize_and_store(CurvesAdjustment{});
    sync_children();
    tell(true);
}

// Stretches the active channel between its darkest and brightest used levels, ignoring a small
// share of counts at each end. The curve stays unchanged if the histogram is empty or no two
// separate levels are found, for example when all counts lie on level 80.
void CurvesEditorWidget::auto_curve()
{
    CurvesHistogram const& h = active_histogram();
    std::uint64_t total = 0;
    for (std::uint32_t count : h) {
        total += count;
    }
    if (total == 0) {
        return;
    }
    // About 0.1 percent is ignored at each end, but at least one count. A total of 50000 gives 50,
    // so the low point is the first level at which the running sum exceeds 50.
    std::uint64_t clip = total / 1000;
    if (clip < 2) {
        clip = 1;
    }
    int low = -1;
    std::uint64_t sum = 0;
    // Stops at 254 so that a level above low is left for the high point.
    for (int i = 0; i <= 254; ++i) {
        sum += h[std::size_t(i)];
        if (sum > clip) {
            low = i;
            break;
        }
    }
    if (low < 0) {
        return;
    }
    int high = -1;
    sum = 0;
    // Ends just above low, so high is strictly greater and the two new points can't share an
    // input.
    for (int j = 255; j >= low + 1; --j) {
        sum += h[std::size_t(j)];
        if (sum > clip) {
            high = j;
            break;
        }
    }
    if (high < 0) {
        return;
    }
    CurvesAdjustment changed = adjustment_;
    // Replaces the channel's whole list, so points set by hand in this channel are lost; the other
    // channels are kept.
    set_curve_points_for_channel(changed, active_channel_, CurvePoints{{low, 0}, {high, 255}});
    selected_point_ = 0;
    normalize_and_store(changed);
    sync_children();
    tell(true);
}

void CurvesEditorWidget::propose_adjustment(CurvesAdjustment adjustment, bool final)
{
    normalize_and_store(adjustment);
    sync_children();
    tell(final);
}

// Ends a running tonal sample without restoring its snapshot, since the incoming curves replace
// everything. A later cancel_tonal_sample then can't bring the old curves back.
void CurvesEditorWidget::apply_external_adjustment(CurvesAdjustment const& adjustment, bool final)
{
    tonal_base_.reset();
    tonal_point_ = -1;
    graph_->set_tonal_marker(std::nullopt);
    normalize_and_store(adjustment);
    sync_children();
    tell(final);
}

// Starts an on-image adjustment at the given input level, first cancelling one still running.
// Returns false, with no sample open, if the curve has no room for another point.
bool CurvesEditorWidget::begin_tonal_sample(int input)
{
    if (tonal_base_) {
        cancel_tonal_sample();
    }
    // The snapshot has to precede add_point, which already changes adjustment_ and reports it.
    tonal_base_ = adjustment_;
    tonal_input_ = std::clamp(input, 0, 255);
    // The output is read from the current curve, so a new point starts on the curve at this level.
    tonal_output_ = build_curve_lut(active_points())[std::size_t(tonal_input_)];
    tonal_point_ = add_point(tonal_input_, tonal_output_);
    if (tonal_point_ < 0) {
        tonal_base_.reset();
        graph_->set_tonal_marker(std::nullopt);
        return false;
    }
    graph_->set_tonal_marker(tonal_input_);
    return true;
}

// delta counts from the output at the start of the sample, not from the last update: from 120,
// deltas of 10 and then 25 give 145, not 155. The input stays fixed, and change_point limits the
// output.
void CurvesEditorWidget::update_tonal_sample(int delta, bool final)
{
    if (!tonal_base_ || tonal_point_ < 0 || tonal_point_ >= int(active_points().size())) {
        return;
    }
    change_point(tonal_point_, tonal_input_, tonal_output_ + delta, final);
    // A final update accepts the result and drops the snapshot, so cancelling afterwards only
    // hides the marker.
    if (final) {
        tonal_base_.reset();
        tonal_point_ = -1;
        graph_->set_tonal_marker(std::nullopt);
    }
}

void CurvesEditorWidget::cancel_tonal_sample()
{
    if (!tonal_base_) {
        graph_->set_tonal_marker(std::nullopt);
        return;
    }
    // Copied out first, because the reset destroys the stored snapshot. The restored curves are
    // reported as final so that the owner drops the sample's changes too.
    CurvesAdjustment const base = *tonal_base_;
    tonal_base_.reset();
    tonal_point_ = -1;
    graph_->set_tonal_marker(std::nullopt);
    normalize_and_store(base);
    sync_children();
    tell(true);
}

} // namespace velmor::ui
