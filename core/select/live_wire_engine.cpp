/*
 * Traces a path from an anchor pixel to a target pixel that prefers strong, opaque edges of an
 * RGBA image. When no solved window covers the target, path_to picks one, gives each of its pixels
 * a cost and solves the cheapest distances from the anchor; later targets in that window need only
 * a walk back over the stored steps. New pixels, new parameters or a different anchor mark the
 * field stale. A straight line stands in when the window cannot be built or the path meets no
 * edge. snap does not use the field: it scores the pixels around a point directly.
 */
#include "core/select/live_wire_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>

namespace velmor {

namespace {

// The three step tables share one order, the four straight steps first and then the four diagonal
// ones. Predecessor codes are indices into them, so they can only be reordered together.
constexpr int step_dx[8] = {0, -1, 1, 0, -1, 1, -1, 1};
constexpr int step_dy[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
// 7 to 5 approximates the length of a diagonal: across pixels of cost 100 a diagonal step adds
// 700, while two straight ones add 1000.
constexpr std::uint64_t step_weight[8] = {5, 5, 5, 5, 7, 7, 7, 7};
// Both marker codes lie outside 0 to 7, so they cannot be mistaken for a step.
constexpr std::uint8_t unreached_code = 255;
constexpr std::uint8_t anchor_code = 254;
constexpr std::uint64_t unreached = std::numeric_limits<std::uint64_t>::max();
// One more than seven times the dearest step (1400 + 255 + 1021): the
// distances waiting at any time span less than this, so never share a bucket.
constexpr std::size_t bucket_count = 18733;

// Opaque pixels cost nothing extra and fully transparent ones 1400; alpha 128 gives 127 * 1400 /
// 255 = 697.
int transparency_cost(int alpha) { return (255 - alpha) * 1400 / 255; }

} // namespace

void LiveWireEngine::set_image(std::uint8_t const* rgba, int width, int height, long stride)
{
    // Only the pointer is kept, so the pixels must outlive the later calls. Changing them in place
    // does not mark the field stale; another call here does.
    pixels_ = rgba;
    image_width_ = width;
    image_height_ = height;
    stride_ = stride;
    field_valid_ = false;
}

void LiveWireEngine::set_params(MagneticLassoParams const& params)
{
    params_.width = std::clamp(params.width, 1, 256);
    // The upper bound of 100 keeps the edge threshold at 255 or less, a strength that gradient_g8
    // can still reach.
    params_.edge_contrast = std::clamp(params.edge_contrast, 1, 100);
    params_.max_window_pixels = std::max(params.max_window_pixels, 1024);
    field_valid_ = false;
}

void LiveWireEngine::set_anchor(PointI32 point)
{
    PointI32 const clamped = clamp_to_image(point);
    // Setting the same anchor again keeps the solved field. The comparison uses the clamped point,
    // so two points off the image that clamp to one pixel count as the same.
    if (field_valid_ && clamped == anchor_)
        return;
    anchor_ = clamped;
    field_valid_ = false;
}

PointI32 LiveWireEngine::clamp_to_image(PointI32 point) const
{
    // The inner max keeps the upper bound at 0 or more when there is no image size yet, since
    // std::clamp needs its bounds in order.
    return PointI32{std::clamp(point.x, 0, std::max(image_width_, 1) - 1),
                    std::clamp(point.y, 0, std::max(image_height_, 1) - 1)};
}

int LiveWireEngine::edge_threshold() const { return std::max(params_.edge_contrast * 255 / 100, 1); }

std::uint8_t const* LiveWireEngine::pixel_at(int x, int y) const
{
    PointI32 const p = clamp_to_image(PointI32{x, y});
    // Coordinates off the image read the nearest border pixel. The offsets are computed in 64
    // bits, so a large image does not overflow int.
    return pixels_ + static_cast<std::int64_t>(p.y) * stride_ + static_cast<std::int64_t>(p.x) * 4;
}

int LiveWireEngine::luma(int x, int y) const
{
    if (!has_image())
        return 0;
    std::uint8_t const* p = pixel_at(x, y);
    // The weights add up to 1000, so the result stays within 0 to 255. Alpha plays no part.
    return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
}

int LiveWireEngine::gradient_g8(int x, int y) const
{
    if (!has_image())
        return 0;
    std::uint8_t const* nw;
    std::uint8_t const* n;
    std::uint8_t const* ne;
    std::uint8_t const* w;
    std::uint8_t const* e;
    std::uint8_t const* sw;
    std::uint8_t const* s;
    std::uint8_t const* se;
    if (x >= 1 && y >= 1 && x + 1 < image_width_ && y + 1 < image_height_) {
        // Inside the image no coordinate needs clamping.
        std::uint8_t const* centre = pixels_ + static_cast<std::int64_t>(y) * stride_ + static_cast<std::int64_t>(x) * 4;
        n = centre - stride_;
        s = centre + stride_;
        nw = n - 4;
        ne = n + 4;
        w = centre - 4;
        e = centre + 4;
        sw = s - 4;
        se = s + 4;
    } else {
        nw = pixel_at(x - 1, y - 1);
        n = pixel_at(x, y - 1);
        ne = pixel_at(x + 1, y - 1);
        w = pixel_at(x - 1, y);
        e = pixel_at(x + 1, y);
        sw = pixel_at(x - 1, y + 1);
        s = pixel_at(x, y + 1);
        se = pixel_at(x + 1, y + 1);
    }
    // Sobel sums are taken per channel and the strongest channel wins, alpha included, so the
    // outline of a transparent area counts as an edge even where the colours match. A vertical
    // step of 40 gives gx = 160 and gy = 0, hence strength 40.
    int strongest = 0;
    for (int c = 0; c < 4; ++c) {
        int const gx = ne[c] + 2 * e[c] + se[c] - nw[c] - 2 * w[c] - sw[c];
        int const gy = sw[c] + 2 * s[c] + se[c] - nw[c] - 2 * n[c] - ne[c];
        strongest = std::max(strongest, std::abs(gx) + std::abs(gy));
    }
    return std::min(strongest >> 2, 255);
}

PointI32 LiveWireEngine::snap(PointI32 point) const
{
    if (!has_image())
        return point;
    PointI32 const p0 = clamp_to_image(point);
    // The search covers a disc of this radius, not the whole square; the d2 test below drops the
    // corners.
    int const r = std::max(params_.width / 2, 1);
    int const threshold = edge_threshold();
    bool found = false;
    PointI32 best = p0;
    int best_score = 0;
    int best_distance = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            int const x = p0.x + dx;
            int const y = p0.y + dy;
            int const d2 = dx * dx + dy * dy;
            if (x < 0 || y < 0 || x >= image_width_ || y >= image_height_ || d2 > r * r)
                continue;
            int const strength = gradient_g8(x, y);
            if (strength < threshold)
                continue;
            // Lower is better. An opaque pixel of strength 200 scores 4 * 55 = 220 and beats one
            // of strength 255 at alpha 128, which scores 697. Equal scores go to the pixel nearer
            // the point, and after that to the first in row order.
            int const score = 4 * (255 - strength) + transparency_cost(pixel_at(x, y)[3]);
            if (!found || score < best_score || (score == best_score && d2 < best_distance)) {
                found = true;
                best = PointI32{x, y};
                best_score = score;
                best_distance = d2;
            }
        }
    }
    // If no pixel reaches the threshold, this is still the clamped input point.
    return best;
}

bool LiveWireEngine::build_field(Window w)
{
    // The product is taken in 64 bits so that the limit test sees the true area. Every refusal
    // comes before the first member is written, so a failed call leaves the old field's data as it
    // was.
    std::int64_t const n = static_cast<std::int64_t>(w.width) * w.height;
    if (w.width <= 0 || w.height <= 0 || n > params_.max_window_pixels)
        return false;
    // A window off the image would read bytes that are not there, and one
    // without the anchor has no source to solve from.
    if (!has_image() || w.x < 0 || w.y < 0 || w.x + w.width > image_width_ || w.y + w.height > image_height_)
        return false;
    if (anchor_.x < w.x || anchor_.y < w.y || anchor_.x >= w.x + w.width || anchor_.y >= w.y + w.height)
        return false;

    window_ = w;
    auto const count = static_cast<std::size_t>(n);
    costs_.assign(count, 0);
    predecessors_.assign(count, unreached_code);
    distances_.assign(count, unreached);

    // Luma of the window with a one-pixel apron (clamped into the image), so
    // that every pixel's luma is computed once rather than five times.
    int const apron_width = w.width + 2;
    std::vector<std::int32_t> lumas(static_cast<std::size_t>(apron_width) * static_cast<std::size_t>(w.height + 2));
    for (int ay = 0; ay < w.height + 2; ++ay)
        for (int ax = 0; ax < apron_width; ++ax)
            lumas[static_cast<std::size_t>(ay) * apron_width + ax] = luma(w.x + ax - 1, w.y + ay - 1);
    std::vector<std::int32_t> laplacian(count);
    for (int ly = 0; ly < w.height; ++ly) {
        // Skips the apron's first row and column, so that lx - 1 and lx - apron_width stay inside
        // the buffer even for the window's first pixel.
        std::int32_t const* here = lumas.data() + static_cast<std::size_t>(ly + 1) * apron_width + 1;
        for (int lx = 0; lx < w.width; ++lx) {
            laplacian[static_cast<std::size_t>(ly) * w.width + lx] =
                4 * here[lx] - here[lx - apron_width] - here[lx + apron_width] - here[lx - 1] - here[lx + 1];
        }
    }
    lumas = {};

    int const threshold = edge_threshold();
    for (int ly = 0; ly < w.height; ++ly) {
        for (int lx = 0; lx < w.width; ++lx) {
            std::size_t const at = static_cast<std::size_t>(ly) * w.width + lx;
            int const l = laplacian[at];
            // Zero crossing: some 4-neighbour has the opposite sign and at least
            // the same magnitude, so the crossing lies on this pixel.
            int zero_crossing = 255;
            if (l == 0) {
                zero_crossing = 0;
            } else {
                // At the window's border a clamped index reads the pixel itself, which has its own
                // sign and so never counts as a crossing. With -30 beside 40, the -30 pixel is
                // marked and the 40 is not, which keeps the line thin.
                int const neighbours[4] = {
                    laplacian[static_cast<std::size_t>(std::max(ly - 1, 0)) * w.width + lx],
                    laplacian[static_cast<std::size_t>(ly) * w.width + std::max(lx - 1, 0)],
                    laplacian[static_cast<std::size_t>(ly) * w.width + std::min(lx + 1, w.width - 1)],
                    laplacian[static_cast<std::size_t>(std::min(ly + 1, w.height - 1)) * w.width + lx],
                };
                for (int other : neighbours) {
                    if (other != 0 && (other > 0) != (l > 0) && std::abs(other) >= std::abs(l)) {
                        zero_crossing = 0;
                        break;
                    }
                }
            }
            int const x = w.x + lx;
            int const y = w.y + ly;
            int const strength = gradient_g8(x, y);
            // Below the threshold all strengths cost the same, so weak texture does not steer the
            // path. With a threshold of 25, strength 24 costs 1021 and strength 25 costs 921.
            // Strength 255 still costs 1, so no step is free.
            int const gradient = strength < threshold ? 1021 : 1021 - 4 * strength;
            // The largest sum, 2676, fits the 16 bits.
            costs_[at] = static_cast<std::uint16_t>(transparency_cost(pixel_at(x, y)[3]) + zero_crossing + gradient);
        }
    }

    solve_dijkstra();
    field_valid_ = true;
    return true;
}

void LiveWireEngine::solve_dijkstra()
{
    Window const w = window_;
    if (anchor_.x < w.x || anchor_.y < w.y || anchor_.x >= w.x + w.width || anchor_.y >= w.y + w.height)
        return;
    auto const start = static_cast<std::uint32_t>((anchor_.y - w.y) * w.width + (anchor_.x - w.x));
    distances_[start] = 0;
    predecessors_[start] = anchor_code;

    // The buckets keep their capacity from one solve to the next.
    buckets_.resize(bucket_count);
    buckets_[0].push_back(QueueEntry{0, start});
    std::size_t waiting = 1;
    auto const width = static_cast<std::uint32_t>(w.width);
    // Every entry of bucket b has a distance congruent to b, and a step adds
    // less than bucket_count, so the target bucket is found without a division.
    for (std::size_t b = 0; waiting != 0; b = b + 1 == bucket_count ? 0 : b + 1) {
        std::vector<QueueEntry>& bucket = buckets_[b];
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            QueueEntry const entry = bucket[i];
            --waiting;
            // A pixel is queued again whenever its distance drops, and the older entries stay
            // behind. Only the entry that matches the current distance is expanded; waiting has
            // already counted the stale one off.
            if (entry.distance != distances_[entry.index])
                continue;
            int const x = static_cast<int>(entry.index % width);
            int const y = static_cast<int>(entry.index / width);
            for (int k = 0; k < 8; ++k) {
                int const qx = x + step_dx[k];
                int const qy = y + step_dy[k];
                if (qx < 0 || qy < 0 || qx >= w.width || qy >= w.height)
                    continue;
                auto const q = static_cast<std::uint32_t>(qy) * width + static_cast<std::uint32_t>(qx);
                // A step pays for the pixel it enters, so the anchor's own cost never counts.
                std::uint64_t const step = step_weight[k] * costs_[q];
                std::uint64_t const d = entry.distance + step;
                if (d < distances_[q]) {
                    distances_[q] = d;
                    predecessors_[q] = static_cast<std::uint8_t>(k);
                    // From bucket 18000 a step of 1000 lands in 19000 - 18733 = 267. As a step is
                    // at least 5 and less than bucket_count, the target is never the bucket being
                    // read, so the push cannot invalidate the reference held to it.
                    std::size_t target = b + static_cast<std::size_t>(step);
                    if (target >= bucket_count)
                        target -= bucket_count;
                    buckets_[target].push_back(QueueEntry{d, q});
                    ++waiting;
                }
            }
        }
        bucket.clear();
    }
}

std::vector<PointI32> LiveWireEngine::path_to(PointI32 target)
{
    if (!has_image())
        return {anchor_, target};
    PointI32 const t = clamp_to_image(target);
    if (t == anchor_)
        return {anchor_};

    auto inside = [](Window const& w, PointI32 p) {
        return p.x >= w.x && p.y >= w.y && p.x < w.x + w.width && p.y < w.y + w.height;
    };
    if (!field_valid_ || !inside(window_, t)) {
        // The radius shrinks until the square fits the pixel limit, but not below 16. With width
        // 256 and a limit of 1000000 it falls from 1024 to 499, since 999 * 999 = 998001.
        std::int64_t radius = std::max(4 * params_.width, 128);
        while (radius > 16 && (2 * radius + 1) * (2 * radius + 1) > params_.max_window_pixels)
            --radius;
        auto const r = static_cast<int>(radius);
        Window w;
        // A near target gets a window centred on the anchor, which also serves other targets
        // around it. A far one gets the box around both points plus a margin: anchor (100, 50),
        // target (400, 60) and width 10 give x 68 to 432 and y 18 to 92 in a large enough image.
        if (std::abs(t.x - anchor_.x) > r || std::abs(t.y - anchor_.y) > r) {
            int const m = std::max(params_.width, 32);
            int const x0 = std::max(std::min(t.x, anchor_.x) - m, 0);
            int const x1 = std::min(std::max(t.x, anchor_.x) + m + 1, image_width_);
            int const y0 = std::max(std::min(t.y, anchor_.y) - m, 0);
            int const y1 = std::min(std::max(t.y, anchor_.y) + m + 1, image_height_);
            w = Window{x0, y0, x1 - x0, y1 - y0};
        } else {
            int const x0 = std::max(anchor_.x - r, 0);
            int const x1 = std::min(anchor_.x + r + 1, image_width_);
            int const y0 = std::max(anchor_.y - r, 0);
            int const y1 = std::min(anchor_.y + r + 1, image_height_);
            w = Window{x0, y0, x1 - x0, y1 - y0};
        }
        if (!inside(w, t) || !inside(w, anchor_) || !build_field(w)) {
            // With the field left invalid, the next call tries to build a window again.
            field_valid_ = false;
            window_ = Window{};
            return straight_line_path(anchor_, t);
        }
    }

    std::size_t at = static_cast<std::size_t>(t.y - window_.y) * window_.width + (t.x - window_.x);
    // An unreached pixel holds code 255, which would index past the step tables in the walk below.
    if (distances_[at] == unreached)
        return straight_line_path(anchor_, t);

    std::vector<PointI32> path;
    PointI32 p = t;
    for (;;) {
        path.push_back(p);
        std::uint8_t const code = predecessors_[at];
        if (code == anchor_code)
            break;
        // The code is the step that led into this pixel, so subtracting it goes back one pixel
        // towards the anchor.
        p = PointI32{p.x - step_dx[code], p.y - step_dy[code]};
        at = static_cast<std::size_t>(p.y - window_.y) * window_.width + (p.x - window_.x);
    }
    std::reverse(path.begin(), path.end());

    int const threshold = edge_threshold();
    // A path through an area without a single edge pixel is no better than a
    // straight segment.
    for (PointI32 const& q : path) {
        if (gradient_g8(q.x, q.y) >= threshold)
            return path;
    }
    return straight_line_path(anchor_, t);
}

std::vector<PointI32> LiveWireEngine::straight_line_path(PointI32 a, PointI32 b)
{
    // Bresenham's line with both ends included, max(dx, dy) + 1 points in all; equal ends give one
    // point. From (0, 0) to (3, 1) it visits (1, 0) and (2, 1) on the way.
    int const dx = std::abs(b.x - a.x);
    int const dy = std::abs(b.y - a.y);
    int const sx = a.x < b.x ? 1 : -1;
    int const sy = a.y < b.y ? 1 : -1;
    int err = dx - dy;
    std::vector<PointI32> line;
    line.reserve(static_cast<std::size_t>(std::max(dx, dy)) + 1);
    PointI32 p = a;
    for (;;) {
        line.push_back(p);
        if (p == b)
            break;
        // Both tests must use the error from before either update, so that one turn can move in x
        // and y together.
        int const e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            p.x += sx;
        }
        if (e2 < dx) {
            err += dx;
            p.y += sy;
        }
    }
    return line;
}

} // namespace velmor
