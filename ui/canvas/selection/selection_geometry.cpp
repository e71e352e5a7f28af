/*
 * Does the pixel arithmetic of selections: building regions from masks and byte maps, rendering
 * paths to masks, working out the marquee's rectangle, combining selections and growing them. The
 * functions keep no state and take all they need as arguments. Those that scan pixels turn each
 * row into inclusive runs and pass them through BandedRuns, top row first, which joins equal
 * neighbouring rows into one region. Soft selections are 8-bit greyscale masks placed by a
 * separate rectangle; 0 is unselected and 255 fully selected.
 */
#include "ui/canvas/selection/selection_geometry.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velmor::ui {

namespace {

int rounded(double value)
{
    return static_cast<int>(std::round(value));
}

// Collects row runs and sets them as a region in the toolkit's own banded
// form: consecutive rows with the same runs become one band, so equal pixel
// sets compare equal however they were built.
class BandedRuns {
public:
    // Rows must come from top to bottom, and the runs in a row from left to right without overlap,
    // because finish hands the rectangles to QRegion::setRects, which requires that order.
    void begin_row(int y)
    {
        row_y_ = y;
        current_.clear();
    }
    void add(int left, int right) { current_.push_back({left, right}); }
    // Holds the latest band back so that it can still grow. Rows 4, 5 and 6 with the same runs
    // become one band with top 4 and height 3. A row with other runs, or one that does not follow
    // directly, closes the band. An empty row closes it too and leaves a gap.
    void end_row(int height = 1)
    {
        if (!previous_.empty() && current_ == previous_ && row_y_ == previous_y_ + previous_height_) {
            previous_height_ += height;
            return;
        }
        flush();
        previous_ = current_;
        previous_y_ = row_y_;
        previous_height_ = height;
    }
    // The last band is still held back and has to be flushed first. The collected rectangles are
    // not cleared, so each region needs a new BandedRuns.
    QRegion finish()
    {
        flush();
        previous_.clear();
        QRegion region;
        region.setRects(rects_.constData(), static_cast<int>(rects_.size()));
        return region;
    }

private:
    void flush()
    {
        // Both ends of a run belong to it, hence the + 1: a run from 3 to 5 is 3 wide.
        for (auto const& [left, right] : previous_) {
            rects_.append(QRect(left, previous_y_, right - left + 1, previous_height_));
        }
    }
    std::vector<std::pair<int, int>> current_;
    // The band that can still grow, with its top and height below; it is not in rects_ yet.
    std::vector<std::pair<int, int>> previous_;
    int row_y_ = 0;
    int previous_y_ = 0;
    int previous_height_ = 0;
    QList<QRect> rects_;
};

// Row runs of non-zero bytes of a map laid at `origin`.
QRegion region_from_byte_runs(std::vector<std::uint8_t> const& map, int width, int height, QPoint origin)
{
    BandedRuns runs;
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* row = map.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        runs.begin_row(origin.y() + y);
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == 0) {
                ++x;
            }
            int const begin = x;
            while (x < width && row[x] != 0) {
                ++x;
            }
            // A row that ends in zeros leaves x at begin, and no run is added. At origin x 10 the
            // row 0 1 1 0 1 gives the runs 11 to 12 and 14 to 14.
            if (x > begin) {
                runs.add(origin.x() + begin, origin.x() + x - 1);
            }
        }
        runs.end_row();
    }
    return runs.finish();
}

// Marks every cell within `radius` of a marked cell along one line; `line`
// and `out` are read and written with `step` between cells.
void dilate_line(std::uint8_t const* line, std::uint8_t* out, int count, std::ptrdiff_t step, int radius,
    std::vector<int>& prefix)
{
    // prefix[i] counts the marked cells before i, so one subtraction tells whether a window holds
    // any, whatever the radius. With five cells, cell 2 marked and radius 1, prefix is 0 0 0 1 1
    // 1. Cell 1 sees prefix[3] - prefix[0] = 1 and is marked; cell 0 sees prefix[2] - prefix[0] =
    // 0 and is not. The caller passes the vector in so that its memory is reused from line to
    // line.
    prefix.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        prefix[static_cast<std::size_t>(i) + 1] = prefix[static_cast<std::size_t>(i)] + (line[i * step] != 0 ? 1 : 0);
    }
    for (int i = 0; i < count; ++i) {
        int const lo = std::max(0, i - radius);
        int const hi = std::min(count, i + radius + 1);
        out[i * step] = prefix[static_cast<std::size_t>(hi)] - prefix[static_cast<std::size_t>(lo)] > 0 ? 1 : 0;
    }
}

} // namespace

// Rebuilds a region in the joined form, so that two regions with the same pixels compare equal.
// QRegion yields its rectangles by top and then by left, and those with one top share a height, so
// each group can go in as a single tall row. Bands at tops 0 and 4, both 4 high with equal runs,
// come out as one band 8 high.
QRegion banded_region(QRegion const& region)
{
    BandedRuns runs;
    bool open = false;
    int band_top = 0;
    int band_height = 0;
    for (QRect const& rect : region) {
        if (!open || rect.top() != band_top) {
            if (open) {
                runs.end_row(band_height);
            }
            band_top = rect.top();
            band_height = rect.height();
            runs.begin_row(band_top);
            open = true;
        }
        runs.add(rect.left(), rect.right());
    }
    if (open) {
        runs.end_row(band_height);
    }
    return runs.finish();
}

// The threshold itself counts as selected: at 128, a value of 128 is in and 127 is out. The
// rectangle gives the position and must have exactly the mask's size, otherwise the result is
// empty.
QRegion region_from_mask_threshold(QImage const& mask, QRect rect, int threshold)
{
    if (mask.isNull() || mask.format() != QImage::Format_Grayscale8 || !rect.isValid() || mask.size() != rect.size()) {
        return {};
    }
    BandedRuns runs;
    for (int y = 0; y < mask.height(); ++y) {
        uchar const* row = mask.constScanLine(y);
        runs.begin_row(rect.top() + y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] < threshold) {
                ++x;
            }
            int const begin = x;
            while (x < mask.width() && row[x] >= threshold) {
                ++x;
            }
            if (x > begin) {
                runs.add(rect.left() + begin, rect.left() + x - 1);
            }
        }
        runs.end_row();
    }
    return runs.finish();
}

int mask_value_at(QImage const& mask, QRect rect, QPoint point)
{
    if (mask.isNull() || mask.format() != QImage::Format_Grayscale8 || !rect.contains(point)) {
        return 0;
    }
    QPoint const local = point - rect.topLeft();
    // The rectangle may be larger than the mask here; points beyond the stored pixels count as
    // unselected.
    if (local.x() < 0 || local.y() < 0 || local.x() >= mask.width() || local.y() >= mask.height()) {
        return 0;
    }
    return mask.constScanLine(local.y())[local.x()];
}

// True means that a plain region could not hold this mask without losing soft edges. A null mask
// or one in another format gives false.
bool mask_has_partial_values(QImage const& mask)
{
    if (mask.isNull() || mask.format() != QImage::Format_Grayscale8) {
        return false;
    }
    for (int y = 0; y < mask.height(); ++y) {
        uchar const* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            if (row[x] != 0 && row[x] != 255) {
                return true;
            }
        }
    }
    return false;
}

// Paints the path in white on a transparent image and keeps the alpha as coverage. The path is in
// the same coordinates as `rect`, which the translation moves to the image's origin. The rectangle
// is not widened for the feather, so the caller has to include room for it.
QImage render_path_mask(QPainterPath const& path, QRect rect, int feather, bool antialias)
{
    rect = rect.normalized();
    if (rect.isEmpty()) {
        return {};
    }
    QImage coverage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, antialias);
        painter.translate(-rect.left(), -rect.top());
        painter.fillPath(path, QBrush(Qt::white));
    }
    QImage const straight = coverage.convertToFormat(QImage::Format_ARGB32);
    QImage mask(rect.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rect.height(); ++y) {
        QRgb const* source = reinterpret_cast<QRgb const*>(straight.constScanLine(y));
        uchar* target = mask.scanLine(y);
        for (int x = 0; x < rect.width(); ++x) {
            target[x] = static_cast<uchar>(qAlpha(source[x]));
        }
    }
    if (feather > 0) {
        mask = feather_blur_mask(mask, feather);
    }
    return mask;
}

// Drawing from the centre is tested first, then the fixed styles, then the square, and a free
// rectangle comes last. A fixed style therefore wins over Shift. QRect corners are inclusive,
// hence the - 1 on right and bottom edges.
QRect marquee_rect(MarqueeRectInput const& input)
{
    QPoint s = input.start;
    QPoint const c = input.current;
    int dx = c.x() - s.x();
    int dy = c.y() - s.y();
    int ax = std::abs(dx);
    int ay = std::abs(dy);
    int const w = input.fixed_size.width();
    int const h = input.fixed_size.height();
    // The ratio of width to height; a zero side counts as 1, so neither this division nor the ones
    // by q can divide by zero.
    double const q = static_cast<double>(std::max(w, 1)) / static_cast<double>(std::max(h, 1));
    QRect r;
    if (input.from_centre) {
        if (input.style == MarqueeStyle::FixedSize) {
            int const left = s.x() - w / 2;
            int const top = s.y() - h / 2;
            r = QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1));
        } else {
            if (input.style == MarqueeStyle::FixedRatio) {
                // ax and ay are half sizes, and the side that is too short for the ratio is
                // enlarged. With q = 2, halves of 100 and 20 become 100 and 50, a rectangle of 200
                // by 100.
                if (q < static_cast<double>(ax) / std::max(ay, 1)) {
                    ay = std::max(rounded(ax / q), 0);
                } else {
                    ax = std::max(rounded(q * ay), 0);
                }
            } else if (input.square) {
                ax = ay = std::min(ax, ay);
            }
            r = QRect(QPoint(s.x() - ax, s.y() - ay), QPoint(s.x() + ax - 1, s.y() + ay - 1));
        }
    } else if (input.style == MarqueeStyle::FixedRatio) {
        int const rw = std::max(ax, 1);
        int const rh = std::max(ay, 1);
        int ex = 0;
        int ey = 0;
        // From a corner the side that is too long is shortened instead: with q = 2, a drag of 100
        // by 20 gives 40 by 20, and one of 30 by 40 gives 30 by 15.
        if (static_cast<double>(rw) / rh <= q) {
            ex = rw;
            ey = std::max(rounded(rw / q), 1);
        } else {
            ex = std::max(rounded(q * rh), 1);
            ey = rh;
        }
        QPoint const far(s.x() + (dx < 0 ? -ex : ex), s.y() + (dy < 0 ? -ey : ey));
        r = normalized_rect(s, far);
    } else if (input.style == MarqueeStyle::FixedSize) {
        // The start is the top left corner, whichever way the pointer was dragged.
        r = QRect(QPoint(s.x(), s.y()), QPoint(s.x() + w - 1, s.y() + h - 1));
    } else if (input.square) {
        // The upper limits are the width and height themselves, since the start is an edge between
        // pixels, not a pixel. The distances must be taken again after the clamp. From (50, 50) to
        // (20, 90) the side is min(30, 40) = 30, and going left the square covers x 20 to 49 and y
        // 50 to 79.
        s.setX(std::clamp(s.x(), 0, input.document_size.width()));
        s.setY(std::clamp(s.y(), 0, input.document_size.height()));
        dx = c.x() - s.x();
        dy = c.y() - s.y();
        int const side = std::max(std::min(std::abs(dx), std::abs(dy)), 1);
        int const left = dx < 0 ? s.x() - side : s.x();
        int const top = dy < 0 ? s.y() - side : s.y();
        r = QRect(QPoint(left, top), QPoint(left + side - 1, top + side - 1));
    } else {
        r = normalized_rect(s, c);
    }
    // A zero size gives a right edge one less than the left; the result is widened to at least one
    // pixel each way.
    if (r.right() < r.left()) {
        r.setRight(r.left());
    }
    if (r.bottom() < r.top()) {
        r.setBottom(r.top());
    }
    return r;
}

QRegion combine_regions(QRegion const& base, QRegion const& shape, SelectionMode mode)
{
    // An empty shape changes nothing in any mode, New and Intersect included, so clearing is left
    // to the caller.
    if (shape.isEmpty()) {
        return base;
    }
    // With nothing selected, Intersect gives the shape, just as Add and New do.
    if (base.isEmpty()) {
        return mode == SelectionMode::Subtract ? QRegion() : shape;
    }
    switch (mode) {
    case SelectionMode::Add: return base.united(shape);
    case SelectionMode::Subtract: return base.subtracted(shape);
    case SelectionMode::Intersect: return base.intersected(shape);
    case SelectionMode::New: break;
    }
    return shape;
}

// Both values run from 0 to 255. Subtract scales a by what b leaves free, so soft edges fade: a =
// 200 and b = 128 give 200 * 127 / 255 = 99, rounded down.
std::uint8_t combine_coverage(int a, int b, SelectionMode mode)
{
    switch (mode) {
    case SelectionMode::Add: return static_cast<std::uint8_t>(std::max(a, b));
    case SelectionMode::Subtract: return static_cast<std::uint8_t>(a * (255 - b) / 255);
    case SelectionMode::Intersect: return static_cast<std::uint8_t>(std::min(a, b));
    case SelectionMode::New: break;
    }
    return static_cast<std::uint8_t>(b);
}

// Without a selection the modifiers do not affect the mode, which leaves Shift and Alt free to
// shape the marquee. With one, they override the current mode: Shift adds even if the mode is
// Subtract.
SelectionMode selection_mode_for_modifiers(SelectionMode current, bool has_selection, bool shift, bool alt)
{
    if (!has_selection || (!shift && !alt)) {
        return current;
    }
    if (shift && alt) {
        return SelectionMode::Intersect;
    }
    return alt ? SelectionMode::Subtract : SelectionMode::Add;
}

// Grows the region by a square, first along rows and then along columns, which gives the same
// result as testing the whole square around each pixel at far less cost. With radius 2 a single
// pixel becomes 5 by 5. A radius below 1 just clips.
QRegion dilate_region_square(QRegion const& region, int radius, QRect clip)
{
    if (region.isEmpty() || clip.isEmpty()) {
        return {};
    }
    if (radius < 1) {
        return region.intersected(clip);
    }
    // Limits the margin, and with it the size of the maps below.
    radius = std::min(radius, 250);
    QRect const area = region.boundingRect().adjusted(-radius, -radius, radius, radius).intersected(clip);
    if (area.isEmpty()) {
        return {};
    }
    // The source cells within reach of the area, on a map one radius wider.
    QRect const source_area = area.adjusted(-radius, -radius, radius, radius);
    int const sw = source_area.width();
    int const sh = source_area.height();
    std::vector<std::uint8_t> source(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh), 0);
    for (QRect const& rect : region.intersected(source_area)) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            std::uint8_t* row = source.data() + static_cast<std::size_t>(y - source_area.top()) * sw;
            std::fill(row + (rect.left() - source_area.left()), row + (rect.right() - source_area.left() + 1), 1);
        }
    }
    std::vector<std::uint8_t> wide(source.size(), 0);
    std::vector<int> prefix;
    for (int y = 0; y < sh; ++y) {
        std::size_t const offset = static_cast<std::size_t>(y) * sw;
        dilate_line(source.data() + offset, wide.data() + offset, sw, 1, radius, prefix);
    }
    // Columns by running counts over whole rows, so memory is read in order:
    // the output row y of the area sees the wide rows y .. y + 2 radius.
    int const aw = area.width();
    int const ah = area.height();
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah));
    std::vector<int> count(static_cast<std::size_t>(aw), 0);
    // Skips the left margin, so that index x means column x of the area.
    auto wide_row = [&](int y) { return wide.data() + static_cast<std::size_t>(y) * sw + radius; };
    // Loads all but the last row of the first window. Each output row then adds the entering row,
    // tests the count and drops its top row. With radius 1, rows 0 and 1 are loaded, output row 0
    // adds row 2, and row 0 leaves afterwards.
    for (int y = 0; y < 2 * radius; ++y) {
        std::uint8_t const* row = wide_row(y);
        for (int x = 0; x < aw; ++x) {
            count[static_cast<std::size_t>(x)] += row[x];
        }
    }
    for (int y = 0; y < ah; ++y) {
        std::uint8_t const* entering = wide_row(y + 2 * radius);
        std::uint8_t* out = kept.data() + static_cast<std::size_t>(y) * aw;
        for (int x = 0; x < aw; ++x) {
            count[static_cast<std::size_t>(x)] += entering[x];
            out[x] = count[static_cast<std::size_t>(x)] > 0 ? 1 : 0;
        }
        std::uint8_t const* leaving = wide_row(y);
        for (int x = 0; x < aw; ++x) {
            count[static_cast<std::size_t>(x)] -= leaving[x];
        }
    }
    return region_from_byte_runs(kept, aw, ah, area.topLeft());
}

} // namespace velmor::ui
