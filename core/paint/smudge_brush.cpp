/*
 * Smears colours along a stroke by carrying a square of sampled pixels in a SmudgeState. At each
 * step along a segment the carried colours are first blended into the layer, then the carried
 * square takes in some of what now lies under the brush. Passing the same state to successive
 * segments continues the stroke, and a segment with equal end points refills it. Positions are
 * kept in document coordinates and shifted by the layer's origin only when a pixel is addressed.
 */
#include "core/paint/smudge_brush.h"

#include "core/pixels/blend_mode.h"
#include "core/paint/brush_paint.h"
#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/paint/paint_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace velmor {

namespace {

// The shifts fix the layout with red in the low byte on any host byte order, and channel() reads
// it back.
std::uint32_t pack(std::uint8_t const* c)
{
    return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 | std::uint32_t(c[3]) << 24;
}

std::uint8_t channel(std::uint32_t packed, int c)
{
    return std::uint8_t(packed >> (8 * c));
}

// Coverage of the smudge disc at squared integer distance q: no roundness or
// angle, and a single pixel for the smallest brush.
float smudge_coverage(EditOptions const& options, int radius, std::int64_t q)
{
    if (options.size <= 1) {
        return q == 0 ? 1.0f : 0.0f;
    }
    return detail::disc_edge_coverage(radius, options.softness, double(q));
}

// A half-open square in 64-bit coordinates, so that a centre near the int limits plus the radius
// cannot wrap.
struct Square {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0; // exclusive
    std::int64_t bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// The part of the brush square around (cx, cy) that lies in area. With cx 10, r 2 and an area of
// columns 0 to 10, left is 8 and right is min(13, 11) = 11, leaving columns 8, 9 and 10.
Square clip_square(std::int64_t cx, std::int64_t cy, int r, Rect area)
{
    return Square{std::max<std::int64_t>(cx - r, area.x), std::max<std::int64_t>(cy - r, area.y),
        std::min<std::int64_t>(cx + r + 1, std::int64_t{area.x} + area.width),
        std::min<std::int64_t>(cy + r + 1, std::int64_t{area.y} + area.height)};
}

} // namespace

void pick_up_smudge_sample(SmudgeState& state, Layer const& layer, int x, int y, int radius)
{
    int const r = std::max(radius, 0);
    int const side = radius <= 0 ? 1 : 2 * radius + 1;
    std::size_t const count = std::size_t(side) * std::size_t(side);
    // The buffer is reallocated only when the brush size changes; the loops below overwrite each
    // cell either way.
    if (state.samples.size() != count) {
        state.samples.assign(count, 0);
    }
    state.size = side;
    PixelBuffer const& pixels = layer.pixels();
    PixelFormat const format = pixels.format();
    // A layer that is not 8-bit with at least three channels yields transparent black throughout,
    // and the state still counts as valid.
    bool const readable = format.bit_depth == BitDepth::bits_8 && format.channels >= 3;
    bool const has_alpha = format.channels >= 4;
    Rect const bounds = layer.bounds();
    for (int i = 0; i < side; ++i) {
        std::int64_t const by = std::int64_t{y} + i - r - bounds.y;
        for (int j = 0; j < side; ++j) {
            std::int64_t const bx = std::int64_t{x} + j - r - bounds.x;
            std::uint32_t sample = 0; // transparent black outside the layer
            if (readable && bx >= 0 && by >= 0 && bx < pixels.width() && by < pixels.height()) {
                std::uint8_t const* p = pixels.row(int(by)).data() + std::size_t(bx) * format.channels;
                std::uint8_t const rgba[4] = {p[0], p[1], p[2], has_alpha ? p[3] : std::uint8_t(255)};
                sample = pack(rgba);
            }
            state.samples[std::size_t(i) * std::size_t(side) + std::size_t(j)] = sample;
        }
    }
    state.valid = true;
}

Rect smudge_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options, SmudgeState& state)
{
    Layer* layer = editable_layer(document, layer_id);
    if (!layer) {
        return {};
    }
    // Sizes 4 and 5 both give radius 2 and a side of 5; size 1 gives radius 0 and a single pixel.
    int const r = std::max(options.size, 1) / 2;
    int const side = 2 * r + 1;
    // This comes before any clipping, so a stroke may start outside the canvas or selection and
    // still load its sample. No pixel changes, hence the empty Rect.
    if (x0 == x1 && y0 == y1) {
        pick_up_smudge_sample(state, *layer, x1, y1, r);
        return {};
    }

    // Stroke area, computed wide so that coordinates near the int limits
    // cannot wrap.
    Rect area = detail::clipped_pixel_span(double(std::min(x0, x1)) - r, double(std::min(y0, y1)) - r,
        double(std::max(x0, x1)) + r, double(std::max(y0, y1)) + r, canvas_rect(document));
    if (options.selection_bounds) {
        area = intersect_rect(area, *options.selection_bounds);
    }
    if (area.empty()) {
        return {};
    }
    // The layer grows before its bounds are read and before a sample is taken, so everything below
    // works on the final buffer.
    if (!options.lock_transparent) {
        expand_layer_to_include_rect(*layer, area);
    }
    Rect const bounds = layer->bounds();
    // Read through the const Layer here; the writable buffer is fetched only after the last early
    // return.
    PixelBuffer const& current = std::as_const(*layer).pixels();
    area = intersect_rect(area, intersect_rect(bounds, Rect{bounds.x, bounds.y, current.width(), current.height()}));
    if (area.empty()) {
        return {};
    }

    // An alpha of 0 counts as 1, so some colour is still deposited. Alpha 51 gives strength 0.2
    // and a pick-up rate of 0.8; alpha 255 gives 1 and 0, so the carried colours stay as they are
    // for the whole segment.
    float const strength = float(std::max<int>(options.color.a, 1)) / 255.0f;
    float const pick_up_rate = clamp_unit(1.0f - strength);
    // The sample must have the side used for indexing below, so a brush whose radius changed in
    // mid-stroke picks up afresh at the segment's start.
    if (!state.valid || state.size != side) {
        pick_up_smudge_sample(state, *layer, x0, y0, r);
    }

    double const dx = double(x1) - double(x0);
    double const dy = double(y1) - double(y0);
    double const length = std::hypot(dx, dy);
    // Stamps lie at most a fifth of the radius apart, but no closer than one pixel is asked for.
    // With r 20 the step is 4, and a length of 10 takes ceil(2.5) = 3 steps. The minimum of one
    // step keeps the divisions by steps valid.
    double const step = std::max(r * 0.2, 1.0);
    double const steps = std::max(1.0, std::ceil(length / step));

    // Only steps whose square meets the stroke area do anything; far outside
    // the canvas the others are passed over.
    double const margin = r + 1.0;
    // The box is one pixel wider than the radius because stamp centres are rounded and may land
    // slightly off the exact line.
    double const box_left = area.x - margin;
    double const box_top = area.y - margin;
    double const box_right = double(area.x) + area.width - 1.0 + margin;
    double const box_bottom = double(area.y) + area.height - 1.0 + margin;
    double first = 1.0;
    double last = steps;
    if (!detail::segment_inside_box(x0, y0, x1, y1, box_left, box_top, box_right, box_bottom)) {
        auto const part = detail::clip_segment_to_box(x0, y0, x1, y1, box_left, box_top, box_right, box_bottom);
        if (!part) {
            return {};
        }
        // The clipped range is widened by a step at both ends for the same rounding. With 100
        // steps and t from 0.25 to 0.5, steps 24 to 51 are walked.
        first = std::max(1.0, std::floor(part->t0 * steps) - 1.0);
        last = std::min(steps, std::ceil(part->t1 * steps) + 1.0);
    }
    auto centre = [&](double i, std::int64_t& cx, std::int64_t& cy) {
        cx = std::int64_t(std::round(x0 + dx * i / steps));
        cy = std::int64_t(std::round(y0 + dy * i / steps));
    };

    PixelBuffer& pixels = layer->pixels();
    int const channels = pixels.format().channels;
    bool const has_alpha = channels >= 4;
    PaletteSnapContext const* snap = options.palette_snap;

    std::int64_t previous_x = 0;
    std::int64_t previous_y = 0;
    bool has_previous = false;
    // When steps are skipped, the centre just before the first one is remembered so that the
    // duplicate test below acts as if the whole segment had been walked.
    if (first > 1.0) {
        centre(first - 1.0, previous_x, previous_y);
        has_previous = true;
    }
    Rect changed;
    // A straight run inside the box is no longer than its diagonal, so this bounds the work by the
    // box and not by the stroke's length; the 4 spare steps cover the widened ends.
    double const most = std::ceil(std::hypot(box_right - box_left, box_bottom - box_top) / step) + 4.0;
    for (double n = 0.0; first + n <= last && n <= most; n += 1.0) {
        std::int64_t cx = 0;
        std::int64_t cy = 0;
        centre(first + n, cx, cy);
        // Neighbouring steps can round to the same pixel. Stamping there again would deposit and
        // pick up twice in one place.
        if (has_previous && cx == previous_x && cy == previous_y) {
            continue;
        }
        previous_x = cx;
        previous_y = cy;
        has_previous = true;
        Square const square = clip_square(cx, cy, r, area);
        if (square.empty()) {
            continue;
        }

        // Deposit the carried colours.
        for (std::int64_t py = square.top; py < square.bottom; ++py) {
            if (options.progress_tick) {
                options.progress_tick();
            }
            std::uint8_t* row = pixels.row(int(py - bounds.y)).data();
            for (std::int64_t px = square.left; px < square.right; ++px) {
                std::int64_t const ox = px - cx;
                std::int64_t const oy = py - cy;
                float o = smudge_coverage(options, r, ox * ox + oy * oy);
                o = o * selection_strength(options, int(px), int(py));
                if (!(o > 0.0f)) {
                    continue;
                }
                // With a palette to snap to, partial coverage turns into all or nothing: below the
                // threshold the pixel is left alone, otherwise it counts as full. The stroke's
                // strength still applies.
                if (snap) {
                    if (!(o >= snap->coverage_threshold)) {
                        continue;
                    }
                    o = 1.0f;
                }
                if (options.pixel_filter && !options.pixel_filter(int(px), int(py))) {
                    continue;
                }
                std::uint8_t* p = row + std::size_t(px - bounds.x) * std::size_t(channels);
                if (options.lock_transparent && has_alpha && p[3] == 0) {
                    continue;
                }
                float const a = clamp_unit(strength * o);
                // Offsets from -r to r are shifted to 0 to 2r. With r 2, ox -1 and oy 0 read row
                // 2, column 1, which is sample 11.
                std::uint32_t const s = state.samples[std::size_t(oy + r) * std::size_t(side) + std::size_t(ox + r)];
                // The old bytes are kept so that a pixel that ends up the same after rounding and
                // snapping is not reported as changed.
                std::uint8_t before[4] = {};
                std::memcpy(before, p, std::size_t(std::min(channels, 4)));
                for (int c = 0; c < 3; ++c) {
                    // A carried 200 over a 100 with a weight of 0.25 gives 50 + 75 = 125.
                    p[c] = clamp_byte(float(channel(s, c)) * a + (1.0f - a) * float(p[c]));
                }
                if (has_alpha && !options.lock_transparent) {
                    p[3] = clamp_byte(float(channel(s, 3)) * a + (1.0f - a) * float(p[3]));
                }
                if (snap) {
                    snap_pixel_to_palette(p, std::uint16_t(channels), *snap);
                }
                if (std::memcmp(before, p, std::size_t(std::min(channels, 4))) != 0) {
                    changed = unite_rect(changed, Rect{int(px), int(py), 1, 1});
                }
            }
        }

        // Pick up what the brush now passes over: the weaker the smudge, the
        // faster the carried colours drift toward it.
        if (pick_up_rate > 0.0f) {
            for (std::int64_t py = square.top; py < square.bottom; ++py) {
                std::uint8_t const* row = pixels.row(int(py - bounds.y)).data();
                for (std::int64_t px = square.left; px < square.right; ++px) {
                    std::int64_t const ox = px - cx;
                    std::int64_t const oy = py - cy;
                    float const h = smudge_coverage(options, r, ox * ox + oy * oy);
                    if (!(h > 0.0f)) {
                        continue;
                    }
                    float const g = selection_strength(options, int(px), int(py));
                    if (!(h * g > 0.0f)) {
                        continue;
                    }
                    float const w = clamp_unit(pick_up_rate * h * g);
                    std::uint8_t const* p = row + std::size_t(px - bounds.x) * std::size_t(channels);
                    std::uint8_t const rgba[4] = {p[0], p[1], p[2], has_alpha ? p[3] : std::uint8_t(255)};
                    std::uint32_t& s = state.samples[std::size_t(oy + r) * std::size_t(side) + std::size_t(ox + r)];
                    std::uint8_t mixed[4];
                    for (int c = 0; c < 4; ++c) {
                        // At a weight of 0.8 a carried 0 over a layer value of 100 becomes 80.
                        // Without an alpha channel the layer counts as opaque, so the carried
                        // alpha drifts toward 255.
                        mixed[c] = clamp_byte(float(rgba[c]) * w + (1.0f - w) * float(channel(s, c)));
                    }
                    s = pack(mixed);
                }
            }
        }
    }
    return changed;
}

Rect smudge_brush_segment(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
    EditOptions const& options)
{
    // The state lives for this call only, so the colours come from the segment's start and equal
    // points leave no trace.
    SmudgeState fresh;
    return smudge_brush_segment(document, layer_id, x0, y0, x1, y1, options, fresh);
}

} // namespace velmor
