/*
 * Paints brush dabs and segments into one layer and returns the canvas rectangle of the pixels
 * that changed. The public functions check the coordinates and the layer, then choose between a
 * sampled tip, a one-pixel line, a chain of elliptical dabs and a capsule drawn in one pass. Every
 * painter clips to the canvas first, prepares the layer next and only then creates a writer, which
 * relies on the layer's final bounds. Sampled tips also carry a stroke state from segment to
 * segment, holding the distance to the next dab, the direction, the dab index and the generator.
 */
#include "core/paint/brush_paint.h"

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/paint/dab_rows.h"
#include "core/paint/dab_rows_kernels.h"
#include "core/paint/paint_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmor {

namespace {

constexpr double tiny_length = 2.220446049250313e-16; // 2^-52
constexpr double pi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * pi / 180.0;
}

bool tip_usable(ScaledBrushTip const* tip)
{
    // The size of the coverage is checked against width times height because the sampler indexes
    // it without checking its length again.
    return tip && tip->usable() && tip->coverage.size() >= std::size_t(tip->width) * std::size_t(tip->height);
}

void unite_into(Rect& total, Rect part)
{
    total = unite_rect(total, part);
}

// Growth before painting keeps paint outside the layer's bounds; erasing needs
// an alpha channel to erase into.
void prepare_layer(Layer& layer, Rect area, EditOptions const& options, bool erase)
{
    if (erase) {
        ensure_layer_alpha(layer);
    } else if (!options.lock_transparent) {
        expand_layer_to_include_rect(layer, area);
    }
}

// The last steps of every brush pixel: the selection, the layer's buffer, the
// caller's filter and the write, and the Rect of what changed. The buffer is
// taken writable only for the first pixel actually written.
class BrushPixelSink {
public:
    // The bounds, size and channel count are copied here and not refreshed, so prepare_layer,
    // which may grow the layer or add alpha, has to run before a sink is made. Going through
    // as_const reads them without asking for the writable buffer.
    BrushPixelSink(Layer& layer, EditOptions const& options, bool erase)
        : layer_(layer), options_(options), erase_(erase), bounds_(layer.bounds()),
          buffer_width_(std::as_const(layer).pixels().width()),
          buffer_height_(std::as_const(layer).pixels().height()),
          channels_(std::as_const(layer).pixels().format().channels)
    {
    }

    void start_row()
    {
        if (options_.progress_tick) {
            options_.progress_tick();
        }
    }

    // Round brush and lines: strength = coverage * selection strength.
    void offer(int x, int y, float coverage)
    {
        // Written as a negated comparison so that a NaN coverage is dropped along with zero and
        // negative ones.
        if (!(coverage > 0.0f)) {
            return;
        }
        float const selected = selection_strength(options_, x, y);
        if (selected <= 0.0f) {
            return;
        }
        put(x, y, coverage * selected);
    }

    // Sampled tips: strength = opacity scale * selection strength * coverage.
    void offer_scaled(int x, int y, float coverage, float opacity_scale)
    {
        if (!(coverage > 0.0f)) {
            return;
        }
        float const selected = selection_strength(options_, x, y);
        if (selected <= 0.0f) {
            return;
        }
        put(x, y, opacity_scale * selected * coverage);
    }

    Rect changed() const
    {
        // Without this flag an untouched sink could not be told from one that changed pixel (0,
        // 0). The minimum and maximum are both inclusive, so columns 3 to 7 give a width of 5.
        if (!any_) {
            return {};
        }
        return Rect{min_x_, min_y_, max_x_ - min_x_ + 1, max_y_ - min_y_ + 1};
    }

private:
    void put(int x, int y, float strength)
    {
        if (!(strength > 0.0f)) {
            return;
        }
        // The subtraction is done in 64 bits because x minus a large negative layer origin may not
        // fit an int. Pixels outside the buffer are dropped below; they occur when the layer was
        // not grown, as with locked transparency or while erasing.
        std::int64_t const bx = std::int64_t{x} - bounds_.x;
        std::int64_t const by = std::int64_t{y} - bounds_.y;
        if (bx < 0 || by < 0 || bx >= buffer_width_ || by >= buffer_height_) {
            return;
        }
        // The filter is asked before the writable buffer is taken, so a dab whose pixels are all
        // refused leaves the layer untouched.
        if (options_.pixel_filter && !options_.pixel_filter(x, y)) {
            return;
        }
        if (!buffer_) {
            buffer_ = &layer_.pixels();
        }
        // The row pointer is looked up once per row. The starting value of -1 matches no row,
        // since negative rows have already returned.
        if (by != row_y_) {
            row_ = buffer_->row(int(by)).data();
            row_y_ = by;
        }
        std::uint8_t* pixel = row_ + std::size_t(bx) * channels_;
        // A caller's pixel_writer replaces the normal write entirely. Either way the returned flag
        // decides whether the pixel counts toward the changed rectangle.
        bool const changed = options_.pixel_writer ? options_.pixel_writer(x, y, pixel, channels_, strength)
                                                   : write_edit_pixel(*buffer_, pixel, options_, erase_, strength);
        if (!changed) {
            return;
        }
        if (!any_) {
            min_x_ = max_x_ = x;
            min_y_ = max_y_ = y;
            any_ = true;
            return;
        }
        min_x_ = std::min(min_x_, x);
        max_x_ = std::max(max_x_, x);
        min_y_ = std::min(min_y_, y);
        max_y_ = std::max(max_y_, y);
    }

    Layer& layer_;
    EditOptions const& options_;
    bool erase_;
    Rect bounds_;
    int buffer_width_;
    int buffer_height_;
    std::uint16_t channels_;
    PixelBuffer* buffer_ = nullptr;
    std::uint8_t* row_ = nullptr;
    std::int64_t row_y_ = -1;
    bool any_ = false;
    int min_x_ = 0;
    int min_y_ = 0;
    int max_x_ = 0;
    int max_y_ = 0;
};

// Half extents of the elliptical round brush.
void ellipse_extents(int r, EditOptions const& options, double& ex, double& ey)
{
    // These are the half sides of the box around a rotated ellipse with half axes r and b: r = 10,
    // roundness 50 and angle 90 give b = 5, ex = 5 and ey = 10. The lower limits on roundness and
    // b must match round_dab_coverage, or the box would cut off covered pixels.
    double const a = radians(options.angle);
    double const b = std::max(r * double(std::max(options.roundness, 1)) / 100.0, 0.5);
    ex = std::sqrt((r * std::cos(a)) * (r * std::cos(a)) + (b * std::sin(a)) * (b * std::sin(a)));
    ey = std::sqrt((r * std::sin(a)) * (r * std::sin(a)) + (b * std::cos(a)) * (b * std::cos(a)));
}

Rect paint_round_dab(Document& document, Layer& layer, double x, double y, EditOptions const& options, bool erase)
{
    // This is an integer division, so sizes 4 and 5 both have radius 2.
    int const r = std::max(options.size, 1) / 2;
    Rect area;
    if (options.size <= 1) {
        area = detail::clipped_pixel_span(std::floor(x), std::floor(y), std::floor(x), std::floor(y),
            canvas_rect(document));
    } else {
        double ex = r;
        double ey = r;
        // A roundness of 99 or more counts as a full circle. round_dab_coverage and
        // paint_brush_segment split at the same value, and the chord below is right only for the
        // circular case.
        if (options.roundness <= 98) {
            ellipse_extents(r, options, ex, ey);
        }
        area = detail::clipped_pixel_span(std::floor(x - ex), std::floor(y - ey), std::ceil(x + ex), std::ceil(y + ey),
            canvas_rect(document));
    }
    if (area.empty()) {
        return {};
    }
    prepare_layer(layer, area, options, erase);
    bool const circle = options.size > 1 && options.roundness > 98;
    // Pixels outside the circle's chord on a row have no coverage; one pixel
    // of slack keeps the exact test to the coverage itself.
    auto chord = [&](int py, int& from, int& to) {
        from = area.x;
        to = area.x + area.width;
        if (circle) {
            double const dy = py - y;
            // For radius 5 and a row 3 away from the centre the half chord is 4, plus 1 of slack.
            // The max with 0 keeps rows beyond the radius from taking the root of a negative
            // number.
            double const half = std::sqrt(std::max(double(r) * r - dy * dy, 0.0)) + 1.0;
            from = std::max(from, int(std::floor(x - half)));
            to = std::min(to, int(std::ceil(x + half)) + 1);
        }
    };
    // The row path works out the strengths of a whole row and writes them in one call; the sink
    // below handles pixels singly and asks the selection and the caller's callbacks for each. Both
    // cover the same pixels, so a change to the area or the chord reaches both.
    if (detail::dab_rows_usable(options)) {
        detail::DabRowWriter writer(layer, options, erase);
        std::vector<float> strength(std::size_t(area.width));
        for (int py = area.y; py < area.y + area.height; ++py) {
            if (options.progress_tick) {
                options.progress_tick();
            }
            int from = 0;
            int to = 0;
            chord(py, from, to);
            // A row that the chord misses has from at or past to, and to - from must not be passed
            // on as a length then.
            if (from >= to) {
                continue;
            }
            if (circle) {
                detail::round_dab_coverage_row(r, options.softness, x, py - y, from, to - from, strength.data());
            } else {
                for (int px = from; px < to; ++px) {
                    strength[std::size_t(px - from)] = round_dab_coverage(r, options, px - x, py - y);
                }
            }
            writer.write(py, from, to - from, strength.data());
        }
        return writer.changed();
    }
    BrushPixelSink sink(layer, options, erase);
    for (int py = area.y; py < area.y + area.height; ++py) {
        sink.start_row();
        int from = 0;
        int to = 0;
        chord(py, from, to);
        for (int px = from; px < to; ++px) {
            sink.offer(px, py, round_dab_coverage(r, options, px - x, py - y));
        }
    }
    return sink.changed();
}

DabTransform plain_tip_transform(EditOptions const& options)
{
    // The transform maps canvas offsets back into the tip, so it holds inverses: a roundness of 50
    // becomes 2.0. The scale and both flips stay neutral.
    double const a = radians(options.angle);
    return DabTransform{std::cos(a), std::sin(a), 100.0 / std::clamp(options.roundness, 1, 100), 1.0, 1.0, 1.0};
}

// Counts dab positions that were not painted because they lie too far from
// the canvas, so fading goes on as if they had been.
void skip_dab_positions(BrushDynamicsStrokeContext& context, double count)
{
    if (!(count > 0.0)) {
        return;
    }
    double const next = double(context.dab_index) + count;
    // The index stops at the largest 32-bit value, because converting a larger double would be
    // undefined and wrapping round would start the fade again.
    context.dab_index = next >= double(UINT32_MAX) ? UINT32_MAX : std::uint32_t(next);
}

// Extra room around the canvas inside which a dab position can still touch it.
double tip_reach(EditOptions const& options)
{
    // Half of width plus height is at least the half extent of the tip at any rotation. Scatter
    // can push a dab both across and along the stroke, each by up to scatter times size, hence the
    // factor of 2.
    double reach = (options.tip->width + options.tip->height) / 2.0 + 2.0;
    if (options.dynamics.active() && options.dynamics.scatter > 0.0) {
        reach += 2.0 * std::min(options.dynamics.scatter, 10.0) * std::max(options.size, 1);
    }
    return reach;
}

// The diagonal is the longest piece of a segment that can lie inside the box, and callers divide
// it by the spacing to limit how many dabs they lay.
struct CanvasBox {
    double left;
    double top;
    double right;
    double bottom;

    double diagonal() const { return std::hypot(right - left, bottom - top); }
};

CanvasBox canvas_box(Document const& document, double margin)
{
    return CanvasBox{-margin, -margin, document.width() + margin, document.height() + margin};
}

bool inside(CanvasBox const& box, double x0, double y0, double x1, double y1)
{
    return detail::segment_inside_box(x0, y0, x1, y1, box.left, box.top, box.right, box.bottom);
}

std::optional<detail::ClippedSegment> clip(CanvasBox const& box, double x0, double y0, double x1, double y1)
{
    return detail::clip_segment_points(x0, y0, x1, y1, box.left, box.top, box.right, box.bottom);
}

// Shortens a segment that leaves the box to its part inside; false when none
// is. A segment inside the box is left exactly as it is.
bool clip_in_place(CanvasBox const& box, double& x0, double& y0, double& x1, double& y1)
{
    if (inside(box, x0, y0, x1, y1)) {
        return true;
    }
    auto const part = clip(box, x0, y0, x1, y1);
    if (!part) {
        return false;
    }
    x0 = part->x0;
    y0 = part->y0;
    x1 = part->x1;
    y1 = part->y1;
    return true;
}

// The two numbers together never exceed the total asked for; what remains are the positions after
// the clipped part, which the caller has to account for.
struct PositionsOnPart {
    double before = 0.0;  // positions passed before the clipped part
    double painted = 0.0; // positions handed to the painter
};

// Of the `total` dab positions at distances m, m + s, m + 2s, ... from the
// segment's start, hands those on the clipped part to `paint`. They are laid
// from the part's entry point, keeping the spacing's phase, so the count of
// steps never depends on how far away the segment starts.
template <typename Skip, typename Paint>
PositionsOnPart positions_on_part(detail::ClippedSegment const& part, double length, double ux, double uy, double m,
    double spacing, double total, double most, Skip&& skip_before, Paint&& paint)
{
    PositionsOnPart result;
    double const entry = part.t0 * length;
    double offset = m - entry;
    // A negative offset means that positions lie before the entry point. With m = 2, a spacing of
    // 5 and an entry at 13 the offset is -11: three positions (2, 7 and 12) are passed, and fmod
    // gives -1, corrected to 4, so the next one is at 17.
    if (offset < 0.0) {
        result.before = std::min(total, std::ceil(-offset / spacing));
        offset = std::fmod(offset, spacing);
        if (offset < 0.0) {
            offset += spacing;
        }
    }
    // Reported before anything is painted, so that a fade already sees the advanced dab index at
    // the first visible position.
    skip_before(result.before);
    // The tiny allowance keeps a position that falls right on the exit point from being lost to
    // rounding.
    double const part_length = std::hypot(part.x1 - part.x0, part.y1 - part.y0) + spacing * 1e-9;
    // The loop also ends at `total` positions, however the rounding falls, and `most` limits it
    // should the spacing be very small against the part.
    for (double i = 0.0; offset + i * spacing <= part_length && result.before + result.painted < total && i <= most;
         i += 1.0) {
        double const at = offset + i * spacing;
        paint(part.x0 + at * ux, part.y0 + at * uy);
        result.painted += 1.0;
    }
    return result;
}

Rect paint_elliptical_segment(Document& document, Layer& layer, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase)
{
    double const dx = x1 - x0;
    double const dy = y1 - y0;
    double const length = std::hypot(dx, dy);
    if (length <= tiny_length) {
        return paint_round_dab(document, layer, x0, y0, options, erase);
    }
    // Dabs lie at most an eighth of the size apart, or one pixel for small brushes, and the count
    // is rounded up so that both ends get one. A size of 40 over a length of 12 gives a step of 5
    // and n = 3, so the dabs are at 0, 4, 8 and 12.
    double const step = std::max(options.size * 0.125, 1.0);
    double const n = std::max(1.0, std::ceil(length / step));
    Rect total;
    CanvasBox const box = canvas_box(document, std::max(options.size, 1) / 2 + 2.0);
    if (inside(box, x0, y0, x1, y1)) {
        for (double k = 0.0; k <= n; k += 1.0) {
            unite_into(total, paint_round_dab(document, layer, x0 + (k / n) * dx, y0 + (k / n) * dy, options, erase));
        }
        return total;
    }
    // Only the dabs near the canvas can paint anything.
    auto const part = clip(box, x0, y0, x1, y1);
    if (!part) {
        return {};
    }
    double const spacing = length / n;
    // There are n + 1 positions because both ends count. Round dabs depend on no stroke state, so
    // the skipped ones need no bookkeeping and the first callback is empty.
    positions_on_part(*part, length, dx / length, dy / length, 0.0, spacing, n + 1.0,
        std::ceil(box.diagonal() / spacing) + 2.0, [](double) {}, [&](double x, double y) {
            unite_into(total, paint_round_dab(document, layer, x, y, options, erase));
        });
    return total;
}

// The round brush along a segment in one pass, as a capsule, so every pixel is
// written once however long the segment is.
Rect paint_capsule_segment(Document& document, Layer& layer, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase)
{
    int const r = options.size / 2;
    CanvasBox const box = canvas_box(document, r + 2.0);
    // Parts of the segment farther than the radius from the canvas cannot
    // cover any canvas pixel.
    if (!clip_in_place(box, x0, y0, x1, y1)) {
        return {};
    }
    Rect const area = detail::clipped_pixel_span(std::floor(std::min(x0, x1) - r), std::floor(std::min(y0, y1) - r),
        std::ceil(std::max(x0, x1) + r), std::ceil(std::max(y0, y1) + r), canvas_rect(document));
    if (area.empty()) {
        return {};
    }
    prepare_layer(layer, area, options, erase);
    double const dx = x1 - x0;
    double const dy = y1 - y0;
    double const dd = dx * dx + dy * dy;
    BrushPixelSink sink(layer, options, erase);
    for (int py = area.y; py < area.y + area.height; ++py) {
        sink.start_row();
        for (int px = area.x; px < area.x + area.width; ++px) {
            double t = 0.0;
            // A segment of no length would divide by zero; t then stays 0 and the capsule becomes
            // a disc around the start.
            if (dd > tiny_length) {
                t = std::clamp(((px - x0) * dx + (py - y0) * dy) / dd, 0.0, 1.0);
            }
            // The offset is taken from the nearest point of the segment, which the clamp on t
            // keeps between the ends. For a segment from (0, 0) to (10, 0) and the pixel (13, 4),
            // t is 1 and the offset (3, 4), so the distance is 5 and the end is round.
            sink.offer(px, py, round_dab_coverage(r, options, px - (x0 + t * dx), py - (y0 + t * dy)));
        }
    }
    return sink.changed();
}

Rect paint_pixel_line(Document& document, Layer& layer, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase)
{
    CanvasBox const box = canvas_box(document, 2.0);
    // A line from far away is drawn from where it enters the canvas's
    // neighbourhood; its pixels on the canvas stay within one pixel of the
    // unclipped line.
    if (!clip_in_place(box, x0, y0, x1, y1)) {
        return {};
    }
    // Clipping has to come first: it brings the ends close to the canvas, which keeps these
    // conversions in range and the loop below in proportion to the canvas size.
    int x = int(std::floor(x0));
    int y = int(std::floor(y0));
    int const end_x = int(std::floor(x1));
    int const end_y = int(std::floor(y1));
    Rect const canvas = canvas_rect(document);
    Rect const area = intersect_rect(
        Rect{std::min(x, end_x), std::min(y, end_y), std::abs(end_x - x) + 1, std::abs(end_y - y) + 1}, canvas);
    if (area.empty()) {
        return {};
    }
    prepare_layer(layer, area, options, erase);
    BrushPixelSink sink(layer, options, erase);
    int const dx = std::abs(end_x - x);
    int const dy = std::abs(end_y - y);
    int const sx = x < end_x ? 1 : -1;
    int const sy = y < end_y ? 1 : -1;
    // The error term decides at each pixel whether to step in x, in y or in both. From (0, 0) to
    // (3, 1) it starts at 2 and the line visits (0, 0), (1, 0), (2, 1) and (3, 1).
    int e = dx - dy;
    // No canvas row equals INT_MIN, so the first visible pixel reports progress, and after it each
    // new row does so once.
    int ticked_row = INT_MIN;
    for (;;) {
        if (canvas.contains(x, y)) {
            if (y != ticked_row) {
                sink.start_row();
                ticked_row = y;
            }
            sink.offer(x, y, 1.0f);
        }
        if (x == end_x && y == end_y) {
            break;
        }
        // Both tests below use this one value, taken before either changes e; reading e again for
        // the second test would change which steps are diagonal.
        int const e2 = 2 * e;
        if (e2 >= -dy) {
            e -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            e += dx;
            y += sy;
        }
    }
    return sink.changed();
}

} // namespace

float round_dab_coverage(int radius, EditOptions const& options, double dx, double dy)
{
    // With radius 0 only an offset of exactly zero is covered. Returning here also keeps the
    // division by r * r below from meeting a zero.
    if (radius <= 0) {
        return dx == 0.0 && dy == 0.0 ? 1.0f : 0.0f;
    }
    double const r = radius;
    double q;
    if (options.roundness > 98) {
        q = dx * dx + dy * dy;
    } else {
        // The offset is turned into the ellipse's own axes and scaled so that its edge lies at q =
        // r * r, which lets circles and ellipses share one edge function. With r = 10 and b = 5, a
        // point 5 away along the short axis gives 25 / 25 * 100 = 100, right on the edge.
        double const a = radians(options.angle);
        double const u = std::cos(a) * dx + std::sin(a) * dy;
        double const v = -std::sin(a) * dx + std::cos(a) * dy;
        double const b = std::max(r * std::max(options.roundness, 1) / 100.0, 0.5);
        q = (u * u / (r * r) + v * v / (b * b)) * (r * r);
    }
    return detail::disc_edge_coverage(radius, options.softness, q);
}

float detail::disc_edge_coverage(int radius, int softness, double q)
{
    double const r = radius;
    // q is a squared distance, so it is compared with the squared radius; a NaN fails the
    // comparison and gives no coverage.
    if (!(q <= r * r)) {
        return 0.0f;
    }
    if (softness <= 0) {
        return hard_disc_covers(radius, q) ? 1.0f : 0.0f;
    }
    // Softness is the percentage of the radius over which the edge fades, at least one pixel.
    // Radius 10 and softness 50 fade from 5 to 10, and a distance of 7.5 gives t = 0.5 and a
    // coverage of 0.5.
    double const band = std::max(r * std::min(softness, 100) / 100.0, 1.0);
    double const inner = std::max(r - band, 0.0);
    double const g = std::sqrt(q);
    if (g <= inner) {
        return 1.0f;
    }
    double const t = std::clamp((g - inner) / band, 0.0, 1.0);
    // The quintic is flat at both ends, in slope and in curvature, so no ring shows where the fade
    // meets the full core or the outside.
    return float(1.0 - t * t * t * (t * (6.0 * t - 15.0) + 10.0));
}

// Works backward from the canvas: each pixel in the dab's box is mapped into the tip and blended
// from the four nearest coverage values, so rotating or scaling leaves no holes. Vector lanes do
// what they can of a row when the row path is usable, and the plain code does the rest.
Rect paint_tip_dab(Document& document, unsigned long long layer_id, EditOptions const& options, bool erase,
    DabTransform const& transform, double x, double y, float opacity_scale)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return {};
    }
    Layer* layer = editable_layer(document, layer_id);
    if (!layer || !tip_usable(options.tip)) {
        return {};
    }
    ScaledBrushTip const& tip = *options.tip;
    double const c = transform.cos_angle;
    double const s = transform.sin_angle;
    // The transform holds inverse scales, so dividing by them gives the size on the canvas: a tip
    // 40 wide with an inverse scale of 2 has a half width of 10.
    double const hw = tip.width / 2.0 / transform.inverse_scale;
    double const hh = tip.height / 2.0 / (transform.inverse_scale * transform.inverse_roundness);
    double const ex = std::abs(c) * hw + std::abs(s) * hh;
    double const ey = std::abs(s) * hw + std::abs(c) * hh;
    Rect const area = detail::clipped_pixel_span(std::floor(x - ex) - 1.0, std::floor(y - ey) - 1.0,
        std::ceil(x + ex) + 1.0, std::ceil(y + ey) + 1.0, canvas_rect(document));
    if (area.empty()) {
        return {};
    }
    // Done only once the dab is known to touch the canvas, so a dab that misses it neither grows
    // the layer nor adds alpha.
    prepare_layer(*layer, area, options, erase);
    auto tap = [&tip](int i, int j) -> double {
        // Reading 0 outside the tip makes its border fade out over one tip pixel instead of ending
        // in a hard step.
        if (i < 0 || j < 0 || i >= tip.width || j >= tip.height) {
            return 0.0;
        }
        return tip.coverage[std::size_t(j) * std::size_t(tip.width) + std::size_t(i)];
    };
    // The tip's coverage of pixel px on a row dy from the centre; pixels
    // outside the resampled tip have none.
    auto coverage_at = [&](int px, double dy) -> float {
        double const dx = px - x;
        // The half is subtracted because coverage values sit at the centres of tip pixels. With
        // center_x = 8 the dab's centre maps to 7.5, halfway between columns 7 and 8.
        double const sx = transform.flip_x * transform.inverse_scale * (c * dx + s * dy) + tip.center_x - 0.5;
        double const sy = tip.center_y
            + transform.flip_y * transform.inverse_scale * transform.inverse_roundness * (-s * dx + c * dy) - 0.5;
        // Positions from -1 up to 0 are kept because their right or lower neighbour is still
        // inside the tip. The negated form also turns away NaN before the conversion to int.
        if (!(sx >= -1.0 && sx < tip.width && sy >= -1.0 && sy < tip.height)) {
            return 0.0f;
        }
        int const i = int(std::floor(sx));
        int const j = int(std::floor(sy));
        double const fx = sx - i;
        double const fy = sy - j;
        double p00, p10, p01, p11;
        if (i >= 0 && j >= 0 && i + 1 < tip.width && j + 1 < tip.height) {
            // Inside the tip, as most pixels are: read the four taps directly.
            std::uint8_t const* t = tip.coverage.data() + std::size_t(j) * std::size_t(tip.width) + std::size_t(i);
            p00 = t[0];
            p10 = t[1];
            p01 = t[tip.width];
            p11 = t[tip.width + 1];
        } else {
            p00 = tap(i, j);
            p10 = tap(i + 1, j);
            p01 = tap(i, j + 1);
            p11 = tap(i + 1, j + 1);
        }
        double const blended =
            (1.0 - fx) * (1.0 - fy) * p00 + fx * (1.0 - fy) * p10 + (1.0 - fx) * fy * p01 + fx * fy * p11;
        return float(blended / 255.0);
    };
    if (detail::dab_rows_usable(options)) {
        detail::DabRowWriter writer(*layer, options, erase);
        std::vector<float> strength(std::size_t(area.width));
        detail::TipSampling sampling;
        sampling.x = x;
        sampling.along = transform.flip_x * transform.inverse_scale;
        sampling.across = transform.flip_y * transform.inverse_scale * transform.inverse_roundness;
        sampling.cos_angle = c;
        sampling.sin_angle = s;
        sampling.center_x = tip.center_x;
        sampling.center_y = tip.center_y;
        sampling.width = tip.width;
        sampling.height = tip.height;
        sampling.coverage = tip.coverage.data();
        sampling.opacity_scale = opacity_scale;
        detail::DabLanes const lanes = detail::dab_lanes();
        bool const wide = lanes >= detail::DabLanes::avx2;
        // Kept per thread so that its memory is reused from dab to dab. The pointer put into
        // `sampling` holds only until the next call refills the buffer, so it must not outlive
        // this one.
        thread_local std::vector<std::uint8_t> padded;
        if (wide) {
            detail::pad_tip_coverage(tip.width, tip.height, tip.coverage.data(), padded);
            sampling.padded = padded.data();
            sampling.padded_width = tip.width + 2;
        }
        for (int py = area.y; py < area.y + area.height; ++py) {
            if (options.progress_tick) {
                options.progress_tick();
            }
            double const dy = py - y;
            // The pixels are handed down in order: the widest lanes report how many they did, the
            // next ones go on from there, and the loop below finishes the row. `done` must
            // therefore always count from the left edge without gaps.
            int done = lanes == detail::DabLanes::avx512
                ? detail::avx512::tip_strength_lanes(sampling, dy, area.x, area.width, strength.data())
                : 0;
            if (wide) {
                done += detail::avx2::tip_strength_lanes(
                    sampling, dy, area.x + done, area.width - done, strength.data() + done);
            }
            for (int px = area.x + done; px < area.x + area.width; ++px) {
                // With no selection callback the strength is the opacity scale
                // times the coverage, as the pixel path forms it.
                float const coverage = coverage_at(px, dy);
                strength[std::size_t(px - area.x)] = coverage > 0.0f ? opacity_scale * coverage : 0.0f;
            }
            writer.write(py, area.x, area.width, strength.data());
        }
        return writer.changed();
    }
    BrushPixelSink sink(*layer, options, erase);
    for (int py = area.y; py < area.y + area.height; ++py) {
        sink.start_row();
        double const dy = py - y;
        for (int px = area.x; px < area.x + area.width; ++px) {
            sink.offer_scaled(px, py, coverage_at(px, dy), opacity_scale);
        }
    }
    return sink.changed();
}

Rect paint_tip_stroke_position(Document& document, unsigned long long layer_id, EditOptions const& options, bool erase,
    BrushTipStrokeState& state, double x, double y)
{
    Rect total;
    if (!options.dynamics.active()) {
        total = paint_tip_dab(document, layer_id, options, erase, plain_tip_transform(options), x, y, 1.0f);
    } else {
        // The count is drawn before any variation, and all the variations come from the same
        // generator, so this order is part of what makes a stroke repeatable.
        int const count = sample_dab_count(options.dynamics, state.rng, state.context);
        for (int n = 0; n < count; ++n) {
            DabVariation const v = sample_dab_variation(options.dynamics, state.rng, state.context, options.size);
            double const a = radians(options.angle + v.angle);
            // The brush's own roundness and the dab's multiply: 50 percent and a scale of 0.5 give
            // 0.25, hence an inverse of 4. Both inverses below are capped at 100 so that a value
            // near zero cannot blow up the sampling.
            double const k = std::clamp(options.roundness, 1, 100) / 100.0 * std::clamp(v.roundness_scale, 0.01, 1.0);
            DabTransform transform;
            transform.cos_angle = std::cos(a);
            transform.sin_angle = std::sin(a);
            transform.inverse_roundness = k < 0.01 ? 100.0 : 1.0 / std::min(k, 1.0);
            transform.inverse_scale = v.size_scale < 0.01 ? 100.0 : 1.0 / v.size_scale;
            transform.flip_x = v.flip_x ? -1.0 : 1.0;
            transform.flip_y = v.flip_y ? -1.0 : 1.0;
            unite_into(total, paint_tip_dab(document, layer_id, options, erase, transform, x + v.offset_x,
                                  y + v.offset_y, float(v.opacity_scale)));
        }
    }
    // The index counts positions, not dabs: it goes up by one however many dabs were laid here,
    // and also when none of them changed a pixel.
    state.context.dab_index += 1;
    return total;
}

Rect paint_tip_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase, BrushTipStrokeState& state)
{
    // These checks come before the state is touched, so a rejected segment leaves the stroke as it
    // was.
    if (!detail::segment_finite(x0, y0, x1, y1) || !editable_layer(document, layer_id) || !tip_usable(options.tip)) {
        return {};
    }
    // Spacing is a multiple of the size: 0.25 with size 20 puts dabs 5 pixels apart. The minimum
    // of one pixel makes sure that the loop below advances.
    double const spacing = std::max(std::clamp(options.spacing, 0.01, 10.0) * std::max(options.size, 1), 1.0);
    double const dx = x1 - x0;
    double const dy = y1 - y0;
    double const length = std::hypot(dx, dy);
    Rect total;
    auto position = [&](double x, double y) {
        unite_into(total, paint_tip_stroke_position(document, layer_id, options, erase, state, x, y));
    };
    // m is the distance from the segment's start to the next dab. With a spacing of 5, a first
    // segment of length 12 has dabs at 0, 5 and 10 and leaves a carry of 3, so the next segment
    // starts painting 3 pixels in.
    double m = 0.0;
    if (state.started) {
        // A repeated point in a running stroke paints nothing and keeps the carry, so a resting
        // pen does not pile up dabs.
        if (length <= tiny_length) {
            return {};
        }
        advance_stroke_direction(state.context, dx, dy);
        m = state.carry;
    } else {
        state.started = true;
        // Seeded once at the start of the stroke; seeding for each segment would repeat the same
        // jitter along it. A brush without active dynamics draws no numbers.
        if (options.dynamics.active()) {
            state.rng.seed(options.dynamics.seed);
        }
        if (length <= tiny_length) {
            position(x0, y0);
            state.carry = spacing;
            return total;
        }
        // The direction is set before the first dab, so a tip that follows the stroke is already
        // turned the right way there.
        advance_stroke_direction(state.context, dx, dy);
        position(x0, y0);
        m = spacing;
    }

    CanvasBox const box = canvas_box(document, tip_reach(options));
    if (inside(box, x0, y0, x1, y1)) {
        while (m <= length) {
            position(x0 + (m / length) * dx, y0 + (m / length) * dy);
            m += spacing;
        }
        state.carry = m - length;
        return total;
    }

    // Far from the canvas a dab cannot touch it: paint only the positions
    // near it, keeping the spacing and the count of positions passed.
    double const last = std::floor((length - m) / spacing); // index of the last position on the segment
    // A negative index means that the next dab lies beyond this segment, and only the carry
    // shrinks. For a length of 12, m = 5 and a spacing of 5 the index is 1, so there are two
    // positions, at 5 and 10.
    if (last >= 0.0) {
        double const total_positions = last + 1.0;
        if (auto const part = clip(box, x0, y0, x1, y1)) {
            PositionsOnPart const passed = positions_on_part(*part, length, dx / length, dy / length, m, spacing, total_positions,
                std::ceil(box.diagonal() / spacing) + 2.0,
                [&](double before) { skip_dab_positions(state.context, before); },
                [&](double x, double y) { position(x, y); });
            // Positions after the part near the canvas are counted too, so a stroke that leaves
            // and comes back has faded as far as if it had been painted throughout.
            skip_dab_positions(state.context, total_positions - passed.before - passed.painted);
        } else {
            skip_dab_positions(state.context, total_positions);
        }
        m += total_positions * spacing;
    }
    // The clamp absorbs rounding from the multiplication above, so the next segment never starts
    // with a negative distance or one longer than the spacing.
    state.carry = std::clamp(m - length, 0.0, spacing);
    return total;
}

Rect paint_brush_dab(Document& document, unsigned long long layer_id, double x, double y, EditOptions const& options,
    bool erase)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return {};
    }
    Layer* layer = editable_layer(document, layer_id);
    if (!layer) {
        return {};
    }
    if (options.tip) {
        return paint_tip_dab(document, layer_id, options, erase, plain_tip_transform(options), x, y, 1.0f);
    }
    return paint_round_dab(document, *layer, x, y, options, erase);
}

Rect paint_brush(Document& document, unsigned long long layer_id, int x, int y, EditOptions const& options, bool erase)
{
    return paint_brush_dab(document, layer_id, double(x), double(y), options, erase);
}

Rect paint_brush_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase)
{
    if (!detail::segment_finite(x0, y0, x1, y1)) {
        return {};
    }
    Layer* layer = editable_layer(document, layer_id);
    if (!layer) {
        return {};
    }
    if (tip_usable(options.tip)) {
        // Without a state from the caller the segment is a stroke of its own: it lays a dab at its
        // start and begins its random sequence from the seed.
        BrushTipStrokeState fresh;
        return paint_tip_segment(document, layer_id, x0, y0, x1, y1, options, erase, fresh);
    }
    // The size is tested first, so a one-pixel brush draws a plain line whatever its roundness.
    // Ellipses go dab by dab, and the circular brush takes the single pass.
    if (options.size <= 1) {
        return paint_pixel_line(document, *layer, x0, y0, x1, y1, options, erase);
    }
    if (options.roundness <= 98) {
        return paint_elliptical_segment(document, *layer, x0, y0, x1, y1, options, erase);
    }
    return paint_capsule_segment(document, *layer, x0, y0, x1, y1, options, erase);
}

Rect paint_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options, bool erase)
{
    // The casts pick the overload that takes doubles; without them this function would call
    // itself.
    return paint_brush_segment(document, layer_id, double(x0), double(y0), double(x1), double(y1), options, erase);
}

Rect paint_brush_segment(Document& document, unsigned long long layer_id, double x0, double y0, double x1, double y1,
    EditOptions const& options, bool erase, BrushTipStrokeState& state)
{
    // Only sampled tips use the stroke state. The other brushes lay each segment on its own and
    // leave the state as it is.
    if (tip_usable(options.tip)) {
        return paint_tip_segment(document, layer_id, x0, y0, x1, y1, options, erase, state);
    }
    return paint_brush_segment(document, layer_id, x0, y0, x1, y1, options, erase);
}

} // namespace velmor
