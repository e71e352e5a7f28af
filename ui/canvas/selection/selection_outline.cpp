#include "ui/canvas/selection/selection_outline.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace velmor::ui {

namespace {

// A w x h cell grid with a one-cell empty border around it.
class CellGrid {
public:
    CellGrid(int width, int height)
        : width_(width), height_(height),
          cells_(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2), 0),
          visited_(static_cast<std::size_t>(height + 1) * static_cast<std::size_t>(width), false)
    {
    }
    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y) { cells_[index(x, y)] = 1; }
    // Sets the cells x..x + count - 1 of row y.
    void set_run(int x, int y, int count) { std::memset(cells_.data() + index(x, y), 1, static_cast<std::size_t>(count)); }
    // Row y's cells from x = 0 on, for scanning.
    std::uint8_t const* row(int y) const { return cells_.data() + index(0, y); }
    bool at(int x, int y) const { return cells_[index(x, y)] != 0; }
    bool visited(int x, int y) const { return visited_[static_cast<std::size_t>(y) * width_ + x]; }
    void visit(int x, int y) { visited_[static_cast<std::size_t>(y) * width_ + x] = true; }

private:
    // Cells outside 0..w-1 x 0..h-1 (the border) read as empty.
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(width_ + 2) + static_cast<std::size_t>(x + 1);
    }
    int width_;
    int height_;
    std::vector<std::uint8_t> cells_;
    std::vector<bool> visited_;
};

constexpr int dx[4] = {1, 0, -1, 0};
constexpr int dy[4] = {0, 1, 0, -1};

// Whether the edge leaving corner (x, y) in `direction` has a set cell on its
// right and an empty one on its left.
bool can_leave(CellGrid const& grid, int x, int y, int direction)
{
    switch (direction) {
    case 0: return grid.at(x, y) && !grid.at(x, y - 1);
    case 1: return grid.at(x - 1, y) && !grid.at(x, y);
    case 2: return grid.at(x - 1, y - 1) && !grid.at(x - 1, y);
    default: return grid.at(x, y - 1) && !grid.at(x - 1, y - 1);
    }
}

OutlineLoop follow_loop(CellGrid& grid, int start_x, int start_y, int start_direction)
{
    std::vector<QPoint> corners;
    int x = start_x;
    int y = start_y;
    int direction = start_direction;
    do {
        if (direction == 0) {
            grid.visit(x, y);
        } else if (direction == 2) {
            grid.visit(x - 1, y);
        }
        x += dx[direction];
        y += dy[direction];
        int next = direction;
        for (int turn : {1, 0, 3}) {
            int const candidate = (direction + turn) % 4;
            if (can_leave(grid, x, y, candidate)) {
                next = candidate;
                break;
            }
        }
        if (next != direction) {
            corners.emplace_back(x, y);
        }
        direction = next;
    } while (x != start_x || y != start_y || direction != start_direction);

    auto const first = std::min_element(corners.begin(), corners.end(),
        [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    std::rotate(corners.begin(), first, corners.end());
    OutlineLoop loop;
    int min_x = corners.front().x();
    int max_x = min_x;
    int min_y = corners.front().y();
    int max_y = min_y;
    for (QPoint const& corner : corners) {
        loop.points.append(QPointF(corner));
        min_x = std::min(min_x, corner.x());
        max_x = std::max(max_x, corner.x());
        min_y = std::min(min_y, corner.y());
        max_y = std::max(max_y, corner.y());
    }
    loop.bounds = QRect(QPoint(min_x, min_y), QPoint(max_x - 1, max_y - 1));
    return loop;
}

std::vector<OutlineLoop> trace_grid(CellGrid& grid, QPoint origin)
{
    std::vector<OutlineLoop> loops;
    int const w = grid.width();
    for (int y = 0; y <= grid.height(); ++y) {
        // Most edges join two equal cells; eight of them are compared at once.
        std::uint8_t const* above_row = grid.row(y - 1);
        std::uint8_t const* below_row = grid.row(y);
        for (int x = 0; x < w; ++x) {
            if (x + 8 <= w) {
                std::uint64_t above_bytes;
                std::uint64_t below_bytes;
                std::memcpy(&above_bytes, above_row + x, 8);
                std::memcpy(&below_bytes, below_row + x, 8);
                if (above_bytes == below_bytes) {
                    x += 7;
                    continue;
                }
            }
            bool const above = above_row[x] != 0;
            bool const below = below_row[x] != 0;
            if (above == below || grid.visited(x, y)) {
                continue;
            }
            OutlineLoop loop = below ? follow_loop(grid, x, y, 0) : follow_loop(grid, x + 1, y, 2);
            loop.points.translate(QPointF(origin));
            loop.bounds.translate(origin);
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

} // namespace

std::vector<OutlineLoop> trace_selection_outlines(QRegion const& region)
{
    if (region.isEmpty()) {
        return {};
    }
    if (region.rectCount() == 1) {
        QRect const r = region.boundingRect();
        OutlineLoop loop;
        loop.points << QPointF(r.left(), r.top()) << QPointF(r.right() + 1, r.top())
                    << QPointF(r.right() + 1, r.bottom() + 1) << QPointF(r.left(), r.bottom() + 1);
        loop.bounds = r;
        return {loop};
    }
    QRect const bounds = region.boundingRect();
    CellGrid grid(bounds.width(), bounds.height());
    for (QRect const& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            grid.set_run(rect.left() - bounds.left(), y - bounds.top(), rect.width());
        }
    }
    return trace_grid(grid, bounds.topLeft());
}

namespace {

// Where a device trace lies. The offset is split into its floor and the
// remaining fraction, and the cells are computed relative to the floor, so
// two traces whose offsets differ by whole pixels compute the very same
// cells: a pan by whole pixels can reuse the loops instead of re-tracing.
struct DeviceTraceSetup {
    QRectF bounds; // the region's bounding rectangle in device pixels
    QRect area;    // the traced device cells
    QPoint whole;  // the floor of the offset
    QPointF fraction;
    QRect window() const { return area.translated(-whole); }
};

std::optional<DeviceTraceSetup> device_trace_setup(QRegion const& region, double zoom, QPointF offset, QRectF const& clip)
{
    if (region.isEmpty() || !(zoom > 0.0)) {
        return std::nullopt;
    }
    QRect const r = region.boundingRect();
    DeviceTraceSetup setup;
    setup.bounds = QRectF(r.left() * zoom + offset.x(), r.top() * zoom + offset.y(), r.width() * zoom, r.height() * zoom);
    QRectF const grown = clip.adjusted(-2, -2, 2, 2);
    setup.area = (setup.bounds & grown).toAlignedRect();
    if (setup.area.isEmpty()) {
        return std::nullopt;
    }
    double const whole_x = std::floor(offset.x());
    double const whole_y = std::floor(offset.y());
    setup.whole = QPoint(static_cast<int>(whole_x), static_cast<int>(whole_y));
    setup.fraction = QPointF(offset.x() - whole_x, offset.y() - whole_y);
    return setup;
}

// The loops of the cells of `window` (relative to the offset's floor), in
// that window's coordinates. A pure function of the region, the zoom, the
// fraction and the window.
std::vector<OutlineLoop> trace_device_window(QRegion const& region, double zoom, QPointF fraction, QRect window)
{
    // Each device pixel's covered area, summed rectangle by rectangle (the
    // region's rectangles never overlap): the same half-coverage test an
    // anti-aliased fill gives, at the cost of the rectangles' device area
    // instead of a path fill of every rectangle.
    int const aw = window.width();
    int const ah = window.height();
    std::vector<float> coverage(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah), 0.0f);
    QRectF const document_area(
        (window.left() - fraction.x()) / zoom, (window.top() - fraction.y()) / zoom, aw / zoom, ah / zoom);
    std::vector<float> wx;
    for (QRect const& rect : region.intersected(document_area.toAlignedRect().adjusted(-1, -1, 1, 1))) {
        double const x0 = (rect.left() * zoom + fraction.x()) - window.left();
        double const x1 = ((rect.right() + 1) * zoom + fraction.x()) - window.left();
        double const y0 = (rect.top() * zoom + fraction.y()) - window.top();
        double const y1 = ((rect.bottom() + 1) * zoom + fraction.y()) - window.top();
        int const cx0 = std::max(static_cast<int>(std::floor(x0)), 0);
        int const cx1 = std::min(static_cast<int>(std::ceil(x1)), aw);
        int const cy0 = std::max(static_cast<int>(std::floor(y0)), 0);
        int const cy1 = std::min(static_cast<int>(std::ceil(y1)), ah);
        if (cx0 >= cx1 || cy0 >= cy1) {
            continue;
        }
        wx.resize(static_cast<std::size_t>(cx1 - cx0));
        for (int x = cx0; x < cx1; ++x) {
            wx[static_cast<std::size_t>(x - cx0)] = static_cast<float>(std::min<double>(x + 1, x1) - std::max<double>(x, x0));
        }
        for (int y = cy0; y < cy1; ++y) {
            float const wy = static_cast<float>(std::min<double>(y + 1, y1) - std::max<double>(y, y0));
            float* row = coverage.data() + static_cast<std::size_t>(y) * aw;
            for (int x = cx0; x < cx1; ++x) {
                row[x] += wy * wx[static_cast<std::size_t>(x - cx0)];
            }
        }
    }
    CellGrid grid(aw, ah);
    for (int y = 0; y < ah; ++y) {
        float const* row = coverage.data() + static_cast<std::size_t>(y) * aw;
        for (int x = 0; x < aw; ++x) {
            if (row[x] >= 0.5f) {
                grid.set(x, y);
            }
        }
    }
    return trace_grid(grid, QPoint(0, 0));
}

// A selection thinner than half a device pixel everywhere still shows as one
// device pixel where it lies in view.
std::vector<OutlineLoop> thin_selection_loop(QRectF const& b, QRectF const& clip)
{
    if ((b & clip).isEmpty() && !clip.contains(b.center())) {
        return {};
    }
    QRect const cell(static_cast<int>(std::floor(b.x())), static_cast<int>(std::floor(b.y())),
        std::max(static_cast<int>(std::ceil(b.width())), 1), std::max(static_cast<int>(std::ceil(b.height())), 1));
    return trace_selection_outlines(QRegion(cell));
}

void translate_loops(std::vector<OutlineLoop>& loops, QPoint by)
{
    for (OutlineLoop& loop : loops) {
        loop.points.translate(QPointF(by));
        loop.bounds.translate(by);
    }
}

} // namespace

std::vector<OutlineLoop> trace_device_selection_outlines(
    QRegion const& region, double zoom, QPointF offset, QRectF const& clip)
{
    // A fresh trace is always traced anew, so its loops are not shifted.
    DeviceOutlineTrace trace;
    trace_device_selection_outlines_reusing(region, zoom, offset, clip, trace);
    return std::move(trace.loops);
}

QPoint trace_device_selection_outlines_reusing(
    QRegion const& region, double zoom, QPointF offset, QRectF const& clip, DeviceOutlineTrace& trace)
{
    std::optional<DeviceTraceSetup> const setup = device_trace_setup(region, zoom, offset, clip);
    std::uint64_t const serial = trace.serial + 1;
    if (!setup) {
        trace = DeviceOutlineTrace{};
        trace.serial = serial;
        return {};
    }
    QRect const window = setup->window();
    if (trace.valid && trace.zoom == zoom && trace.fraction == setup->fraction && trace.window == window) {
        return setup->area.topLeft() - trace.origin;
    }
    trace = DeviceOutlineTrace{};
    trace.serial = serial;
    trace.loops = trace_device_window(region, zoom, setup->fraction, window);
    if (trace.loops.empty()) {
        trace.loops = thin_selection_loop(setup->bounds, clip);
        return {}; // depends on the clip, not only on the window: not kept
    }
    translate_loops(trace.loops, setup->area.topLeft());
    trace.valid = true;
    trace.zoom = zoom;
    trace.fraction = setup->fraction;
    trace.window = window;
    trace.origin = setup->area.topLeft();
    for (OutlineLoop const& loop : trace.loops) {
        trace.bounds |= loop.bounds;
    }
    return {};
}

std::pair<QPainterPath, QPainterPath> build_selection_outline_screen_paths(
    std::vector<OutlineLoop> const& loops, double zoom, QPointF offset, QRectF const& clip)
{
    std::pair<QPainterPath, QPainterPath> paths;
    if (!(zoom > 0.0)) {
        return paths;
    }
    for (OutlineLoop const& loop : loops) {
        if (loop.points.size() <= 2) {
            continue;
        }
        QRectF const mapped(loop.bounds.left() * zoom + offset.x(), loop.bounds.top() * zoom + offset.y(),
            loop.bounds.width() * zoom, loop.bounds.height() * zoom);
        if (!mapped.intersects(clip)) {
            continue;
        }
        double perimeter = 0.0;
        for (qsizetype i = 0; i < loop.points.size(); ++i) {
            QPointF const a = loop.points[i];
            QPointF const b = loop.points[(i + 1) % loop.points.size()];
            perimeter += std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
        }
        QPainterPath& path = perimeter * zoom >= 8.0 ? paths.first : paths.second;
        path.moveTo(loop.points.front() * zoom + offset);
        for (qsizetype i = 1; i < loop.points.size(); ++i) {
            path.lineTo(loop.points[i] * zoom + offset);
        }
        path.closeSubpath();
    }
    return paths;
}

} // namespace velmor::ui
