/*
 * Turns one brush stroke into a set of changed pixels by cutting a graph of image cells at least
 * cost. The stroke's seed pixels fix a region, which is averaged into a cell grid of at most a
 * chosen size where possible. Smoothed cell colours price the edges between neighbours, while
 * colour histograms and the distance to the seeds price each cell as foreground or background. The
 * steps run in a fixed order, since each reads what earlier ones left in a per-thread scratch, and
 * the solved graph goes to a refinement step that yields the result.
 */
#include "core/select/quick_select.h"

#include "core/select/grid_maxflow.h"
#include "core/select/quick_select_cells.h"
#include "core/select/select_row_bands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmor {

namespace {

using detail::CellGrid;
using detail::QuickSelectInput;
using detail::SeedBox;

// A grid larger than this is reduced to coarser cells.
constexpr long max_cells = 600000;
// Capacity that forces a cell to one side. The computed terminal costs stay below 31 and, at the
// default smoothness of 8, the eight neighbour edges of a cell carry under 55 together, so cutting
// a pinned edge does not pay.
constexpr float pinned = 1000000.0f;
// 16 levels for each of three channels: 16 x 16 x 16.
constexpr int bin_count = 4096;
// 2^29 - 1: larger than real grid distances, yet the chamfer passes can add 3 or 4 to it without
// overflowing 32 bits.
constexpr std::int32_t unreached_distance = 536870911;

// Rounds up for a positive `b` and a non-negative `a`: 10 pixels in cells of 4 give 13 / 4 = 3
// cells, the last one partial.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// Rounds to the nearest whole number: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0 gives 0,
// so the colour hidden under a transparent pixel has no influence.
int premultiply(int value, int alpha) { return (value * alpha + 127) / 255; }

int channel(std::uint32_t color, int c) { return static_cast<int>((color >> (8 * c)) & 0xFFu); }

// Keeps the top four bits of each channel, for bytes only: (200, 100, 50) gives 12 * 256 + 6 * 16
// + 3 = 3171, and white gives 4095, the last bin.
int color_bin(int r, int g, int b) { return (r >> 4) * 256 + (g >> 4) * 16 + (b >> 4); }

// The box is in image coordinates with both ends inclusive. It encloses the seeds but may hold
// other pixels too, so later loops over it test each pixel again. Without a seed, `box` is left as
// it was.
bool find_seed_box(QuickSelectInput const& in, bool subtract, SeedBox& box)
{
    bool found = false;
    for (int y = in.rect.y; y < in.rect.y + in.rect.height; ++y) {
        for (int x = in.rect.x; x < in.rect.x + in.rect.width; ++x) {
            if (!detail::is_seed_pixel(in, subtract, static_cast<long>(y) * in.width + x))
                continue;
            if (!found) {
                box = SeedBox{x, y, x, y};
                found = true;
            } else {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return found;
}

// Reduces the region to cells of 1, 2, 4 or 8 pixels a side. The vectors are reassigned in full,
// so nothing of an earlier stroke remains in a reused grid.
void build_cells(QuickSelectInput const& in, Rect region, bool subtract, CellGrid& grid)
{
    grid.region = region;
    grid.level = detail::quick_select_level(region);
    int const s = 1 << grid.level;
    // Rounding up keeps the pixels of a right or bottom remainder; those cells are clipped to the
    // region below.
    grid.width = ceil_div(region.width, s);
    grid.height = ceil_div(region.height, s);
    auto const n = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
    grid.colors.assign(n, 0);
    grid.selected.assign(n, 0);
    grid.seeded.assign(n, 0);
    long const full_cell = static_cast<long>(s) * s;

    // Every cell reads its own pixels and writes only itself.
    long const pixels_a_row = static_cast<long>(grid.width) * full_cell;
    detail::run_select_row_bands(grid.height, pixels_a_row, [&](int first_row, int end_row) {
        for (int cy = first_row; cy < end_row; ++cy) {
            int const y0 = region.y + cy * s;
            int const y1 = std::min(y0 + s, region.y + region.height);
            for (int cx = 0; cx < grid.width; ++cx) {
                int const x0 = region.x + cx * s;
                int const x1 = std::min(x0 + s, region.x + region.width);
                long sums[4] = {0, 0, 0, 0};
                int selected = 0;
                bool seeded = false;
                for (int y = y0; y < y1; ++y) {
                    std::uint8_t const* px = in.rgba + static_cast<long>(y) * in.stride + static_cast<long>(x0) * 4;
                    for (int x = x0; x < x1; ++x, px += 4) {
                        int const a = px[3];
                        // Summing premultiplied colour weights each pixel by its opacity, so
                        // transparent pixels do not tint the cell's mean.
                        sums[0] += premultiply(px[0], a);
                        sums[1] += premultiply(px[1], a);
                        sums[2] += premultiply(px[2], a);
                        sums[3] += a;
                        long const index = static_cast<long>(y) * in.width + x;
                        if (in.selection != nullptr && in.selection[index] != 0)
                            ++selected;
                        if (!seeded && detail::is_seed_pixel(in, subtract, index))
                            seeded = true;
                    }
                }
                long const count = static_cast<long>(x1 - x0) * (y1 - y0);
                std::uint32_t color = 0;
                // Whole cells hold a power of two pixels (one at full resolution),
                // and the sums are never negative, so a shift gives the quotient
                // without four divisions a cell.
                if (count == full_cell) {
                    // A cell of 4 x 4 pixels has level 2, so the shift by 4 divides by 16.
                    for (int c = 0; c < 4; ++c)
                        color |= static_cast<std::uint32_t>(sums[c] >> (2 * grid.level)) << (8 * c);
                } else {
                    // Cells clipped at the right or bottom divide by the pixels they really hold.
                    for (int c = 0; c < 4; ++c)
                        color |= static_cast<std::uint32_t>(sums[c] / count) << (8 * c);
                }
                std::size_t const cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid.width)
                                         + static_cast<std::size_t>(cx);
                grid.colors[cell] = color;
                // Half the pixels are enough to select a cell: 2 of 4 gives 4 >= 4. A seed needs
                // just one pixel, so a thin stroke survives the reduction to coarse cells.
                grid.selected[cell] = 2L * selected >= count ? 1 : 0;
                grid.seeded[cell] = seeded ? 1 : 0;
            }
        }
    });
}

// Two passes of a 3 x 3 box filter with clamped coordinates, per channel,
// into `current`; `next` is room for the passes. The nine integers of a
// channel are summed as three row sums of three, which is the same sum: the
// four channels ride in 16-bit lanes of one 64-bit number (at most 9 x 255).
void smooth_colors(CellGrid const& grid, std::vector<std::uint32_t>& current, std::vector<std::uint32_t>& next,
                   std::vector<std::uint64_t>& rows)
{
    // Works on a copy: `grid.colors` stays unsmoothed, because the terminal costs look up the
    // histogram bins with the sharper colours.
    current.assign(grid.colors.begin(), grid.colors.end());
    next.resize(current.size());
    int const w = grid.width;
    int const h = grid.height;
    rows.resize(current.size());
    auto widen = [](std::uint32_t c) {
        return static_cast<std::uint64_t>(c & 0xFFu) | (static_cast<std::uint64_t>((c >> 8) & 0xFFu) << 16)
               | (static_cast<std::uint64_t>((c >> 16) & 0xFFu) << 32) | (static_cast<std::uint64_t>(c >> 24) << 48);
    };
    for (int pass = 0; pass < 2; ++pass) {
        // Sums of three along each row, the ends clamped; then, once all
        // are there, the sums of three such sums down each column.
        detail::run_select_row_bands(h, w, [&](int first_row, int end_row) {
            for (int y = first_row; y < end_row; ++y) {
                std::uint32_t const* in = current.data() + static_cast<std::size_t>(y) * w;
                std::uint64_t* out = rows.data() + static_cast<std::size_t>(y) * w;
                for (int x = 0; x < w; ++x)
                    out[x] = widen(in[std::max(x - 1, 0)]) + widen(in[x]) + widen(in[std::min(x + 1, w - 1)]);
            }
        });
        detail::run_select_row_bands(h, w, [&](int first_row, int end_row) {
            for (int y = first_row; y < end_row; ++y) {
                std::uint64_t const* above = rows.data() + static_cast<std::size_t>(std::max(y - 1, 0)) * w;
                std::uint64_t const* row = rows.data() + static_cast<std::size_t>(y) * w;
                std::uint64_t const* below = rows.data() + static_cast<std::size_t>(std::min(y + 1, h - 1)) * w;
                std::uint32_t* out = next.data() + static_cast<std::size_t>(y) * w;
                for (int x = 0; x < w; ++x) {
                    std::uint64_t const sums = above[x] + row[x] + below[x];
                    std::uint32_t packed = 0;
                    // The division truncates, but a flat area keeps its value exactly, since 9v /
                    // 9 is v. Each lane is masked before dividing so that the lanes above it do
                    // not leak in.
                    for (int k = 0; k < 4; ++k)
                        packed |= static_cast<std::uint32_t>(((sums >> (16 * k)) & 0xFFFFu) / 9) << (8 * k);
                    out[x] = packed;
                }
            }
        });
        // The second pass reads the first pass's output, and after the last swap the result is in
        // `current`, where the caller expects it.
        current.swap(next);
    }
}

// The squares of byte differences and their sums are whole numbers far
// below 2^53, so summing them as integers gives exactly the double sum.
std::int32_t squared_difference(std::uint32_t a, std::uint32_t b)
{
    // At most 4 x 255 x 255 = 260100, far inside 32 bits. Alpha counts like a colour channel, so
    // an opacity step is also an edge.
    std::int32_t d = 0;
    for (int c = 0; c < 4; ++c) {
        std::int32_t const e = channel(a, c) - channel(b, c);
        d += e * e;
    }
    return d;
}

// Histograms of premultiplied colour, as raw counts. The totals are the sums of those counts and
// turn them into probabilities when the terminal costs are worked out.
struct ColorModels {
    std::array<float, bin_count> foreground{};
    std::array<float, bin_count> background{};
    double foreground_total = 0.0;
    double background_total = 0.0;
};

// The state must not be zero: every shift and xor of zero is zero again, so the generator would
// repeat zero forever. The same start gives the same samples, which keeps a stroke's result
// repeatable.
struct Xorshift32 {
    std::uint32_t state;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Premultiplies as the cells do, so that a pixel counted here and a cell looked up later land in
// comparable bins.
int pixel_bin(QuickSelectInput const& in, int x, int y)
{
    std::uint8_t const* px = in.rgba + static_cast<long>(y) * in.stride + static_cast<long>(x) * 4;
    int const a = px[3];
    return color_bin(premultiply(px[0], a), premultiply(px[1], a), premultiply(px[2], a));
}

// The foreground counts every seed pixel at full resolution, whatever the cell size. The
// background is drawn at random with replacement, so one pixel may count more than once.
ColorModels build_color_models(QuickSelectInput const& in, Rect region, SeedBox const& seeds,
                               QuickSelectParams const& params)
{
    ColorModels models;
    for (int y = seeds.y0; y <= seeds.y1; ++y) {
        for (int x = seeds.x0; x <= seeds.x1; ++x) {
            if (!detail::is_seed_pixel(in, params.subtract, static_cast<long>(y) * in.width + x))
                continue;
            models.foreground[static_cast<std::size_t>(pixel_bin(in, x, y))] += 1.0f;
            models.foreground_total += 1.0;
        }
    }

    // With no background total the models count as weak, and the terminal costs then leave colour
    // out.
    if (params.background_samples < 1)
        return models;
    // A background sample is a pixel the stroke did not paint that passes the
    // same selection test as a seed.
    auto sample = [&](int x, int y) {
        long const index = static_cast<long>(y) * in.width + x;
        if (in.stroke[index] != 0)
            return;
        bool const selected = in.selection != nullptr && in.selection[index] != 0;
        // When adding, only unselected pixels pass; when subtracting, only selected ones.
        if (params.subtract != selected)
            return;
        models.background[static_cast<std::size_t>(pixel_bin(in, x, y))] += 1.0f;
        models.background_total += 1.0;
    };
    Xorshift32 random{params.random_seed != 0 ? params.random_seed : 2654435769u};
    // Bounds the search when few pixels qualify: the default 1200 samples allow 19200 tries in
    // each of the two loops.
    long const attempts = 16L * params.background_samples;
    for (long i = 0; i < attempts && models.background_total < params.background_samples; ++i) {
        int const x = region.x + static_cast<int>(random.next() % static_cast<std::uint32_t>(region.width));
        int const y = region.y + static_cast<int>(random.next() % static_cast<std::uint32_t>(region.height));
        sample(x, y);
    }
    // Too few samples near the stroke: look over the whole image.
    for (long i = 0; i < attempts && models.background_total < 32.0; ++i) {
        // Samples from the first loop are kept; this one merely tops them up to 32, the least
        // total the terminal costs accept.
        int const x = static_cast<int>(random.next() % static_cast<std::uint32_t>(in.width));
        int const y = static_cast<int>(random.next() % static_cast<std::uint32_t>(in.height));
        sample(x, y);
    }
    return models;
}

// One row of a chamfer pass: each entry takes the least of itself, its three
// neighbours in the row already done (`done`, null for the first row) plus
// 4, 3 and 4, and its neighbour before it in this row plus 3, where `step`
// (+1 or -1) says which way the pass runs. The row already done is read
// first for the whole row, without the dependence of one entry on the next.
void chamfer_row(std::int32_t* row, std::int32_t const* done, int w, int step)
{
    if (done != nullptr) {
        auto from_done = [&](int x) {
            std::int32_t v = std::min(row[x], done[x] + 3);
            if (x > 0)
                v = std::min(v, done[x - 1] + 4);
            if (x + 1 < w)
                v = std::min(v, done[x + 1] + 4);
            return v;
        };
        // The two ends are handled apart so that the loop between them can read x - 1 and x + 1
        // without bounds checks. A row of one cell is finished here.
        row[0] = from_done(0);
        for (int x = 1; x + 1 < w; ++x)
            row[x] = std::min({row[x], done[x] + 3, done[x - 1] + 4, done[x + 1] + 4});
        if (w > 1)
            row[w - 1] = from_done(w - 1);
    }
    int const first = step > 0 ? 0 : w - 1;
    int const end = step > 0 ? w : -1;
    // The first entry has no neighbour before it in this direction, so it starts the running
    // minimum as it stands.
    std::int32_t before = row[first];
    for (int x = first + step; x != end; x += step) {
        before = std::min(row[x], before + 3);
        row[x] = before;
    }
}

// 3-4 chamfer distance from the seeded cells, 3 per cell step, into `d`.
void seed_distances(CellGrid const& grid, std::vector<std::int32_t>& d)
{
    // The downward pass carries distances down and to the right, the upward pass up and to the
    // left; both are needed to reach every cell. With a single seed, the cell two columns right
    // and one row down gets one diagonal and one straight step: 4 + 3 = 7.
    int const w = grid.width;
    int const h = grid.height;
    d.resize(grid.seeded.size());
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = grid.seeded[i] != 0 ? 0 : unreached_distance;
    auto row = [&](int y) { return d.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };
    for (int y = 0; y < h; ++y)
        chamfer_row(row(y), y > 0 ? row(y - 1) : nullptr, w, 1);
    for (int y = h - 1; y >= 0; --y)
        chamfer_row(row(y), y + 1 < h ? row(y + 1) : nullptr, w, -1);
}

// Mean squared colour difference over horizontal and vertical neighbour pairs, which makes the
// edge weights relative to the region's own contrast. The added 1e-6 keeps the result above zero
// for a flat region, since it is used as a divisor.
double contrast_scale(CellGrid const& grid, std::vector<std::uint32_t> const& smooth)
{
    int const w = grid.width;
    int const h = grid.height;
    std::int64_t sum = 0;
    long pairs = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t const c = smooth[static_cast<std::size_t>(y) * w + x];
            if (x + 1 < w) {
                sum += squared_difference(c, smooth[static_cast<std::size_t>(y) * w + x + 1]);
                ++pairs;
            }
            if (y + 1 < h) {
                sum += squared_difference(c, smooth[static_cast<std::size_t>(y + 1) * w + x]);
                ++pairs;
            }
        }
    }
    if (pairs == 0)
        return 1e-6;
    return static_cast<double>(sum) / static_cast<double>(pairs) + 1e-6;
}

// High weights hold similar neighbours together; low ones let the cut pass along colour edges. Up
// to d = 2 beta an edge has the full smoothness, from 6 beta on 15 percent of it, with a smooth
// curve between. At smoothness 8 and d = 4 beta, t is 0.5 and the weight 8 * (1 - 0.85 * 0.5) =
// 4.6.
void set_neighbor_edges(detail::GridMaxflow& graph, CellGrid const& grid, std::vector<std::uint32_t> const& smooth,
                        double beta, QuickSelectParams const& params)
{
    int const w = grid.width;
    int const h = grid.height;
    // A row sets the edges from its cells to the right and into the next
    // row, each edge's two capacities: no two rows write the same one.
    detail::run_select_row_bands(h, w, [&](int first_row, int end_row) {
        constexpr std::int32_t small_difference = 4096;
        // Left uninitialised; an entry is read only after its flag in `weight_known` is set. Both
        // arrays belong to one band, so bands share no cache.
        std::array<double, small_difference> weights;
        std::array<bool, small_difference> weight_known{};
        auto edge = [&](int a, int b, int dir, bool diagonal) {
            // A subtracting stroke can change only what is selected, so cells outside the
            // selection stay unconnected and cannot influence the cut.
            if (params.subtract && (grid.selected[static_cast<std::size_t>(a)] == 0
                                    || grid.selected[static_cast<std::size_t>(b)] == 0))
                return;
            std::int32_t const d =
                squared_difference(smooth[static_cast<std::size_t>(a)], smooth[static_cast<std::size_t>(b)]);
            // The weight depends on the whole number d alone; neighbouring
            // smoothed colours are close, so the small ones are kept per band.
            double w_edge;
            if (d < small_difference && weight_known[static_cast<std::size_t>(d)]) {
                w_edge = weights[static_cast<std::size_t>(d)];
            } else {
                double const t = std::clamp((static_cast<double>(d) / beta - 2.0) * 0.25, 0.0, 1.0);
                w_edge = params.smoothness * (1.0 - 0.85 * (t * t) * (3.0 - 2.0 * t));
                if (d < small_difference) {
                    weights[static_cast<std::size_t>(d)] = w_edge;
                    weight_known[static_cast<std::size_t>(d)] = true;
                }
            }
            // Applied after the cache, so straight and diagonal edges share one stored weight. The
            // factor is 1 / sqrt(2), for the longer step.
            if (diagonal)
                w_edge = w_edge * 0.7071067811865475;
            graph.set_neighbor_cap_towards(a, dir, static_cast<float>(w_edge));
        };
        // Looking only right and down visits each neighbouring pair once; the other four
        // directions are covered from the partner cell.
        for (int y = first_row; y < end_row; ++y) {
            for (int x = 0; x < w; ++x) {
                int const cell = y * w + x;
                // Directions 0, 3, 6 and 7: towards (+1, 0), (0, +1), (+1, +1), (-1, +1).
                if (x + 1 < w)
                    edge(cell, cell + 1, 0, false);
                if (y + 1 < h) {
                    edge(cell, cell + w, 3, false);
                    if (x + 1 < w)
                        edge(cell, cell + w + 1, 6, true);
                    if (x > 0)
                        edge(cell, cell + w - 1, 7, true);
                }
            }
        }
    });
}

// The first capacity is the price of making a cell background, the second that of making it
// foreground. The tests run by priority: seeds and kept selection first, then the region's border,
// then colour and distance.
void set_terminal_edges(detail::GridMaxflow& graph, QuickSelectInput const& in, CellGrid const& grid,
                        ColorModels const& models, std::vector<std::int32_t> const& distances, double margin,
                        QuickSelectParams const& params)
{
    Rect const g = grid.region;
    // A side is pinned to background only where the region stops short of the image. At the
    // image's own edge the cells stay free, so a selection can run right up to it.
    bool const pin_left = g.x > 0;
    bool const pin_right = g.x + g.width < in.width;
    bool const pin_top = g.y > 0;
    bool const pin_bottom = g.y + g.height < in.height;
    // With too little colour evidence, the remaining cells get no terminal capacity and the
    // neighbour edges alone decide between seeds and border.
    bool const weak = models.foreground_total < 1.0 || models.background_total < 32.0;
    std::array<double, bin_count> colour_cost_bg;
    std::array<double, bin_count> colour_cost_fg;
    // Guards the two uninitialised tables above. They are filled on demand and shared by all rows,
    // which ties these loops to one thread.
    std::array<bool, bin_count> colour_cost_known{};

    for (int cy = 0; cy < grid.height; ++cy) {
        for (int cx = 0; cx < grid.width; ++cx) {
            int const cell = cy * grid.width + cx;
            auto const i = static_cast<std::size_t>(cell);
            bool const selected = grid.selected[i] != 0;
            bool const seeded = grid.seeded[i] != 0;
            if (!params.subtract && (seeded || selected)) {
                graph.set_terminal_caps(cell, pinned, 0.0f);
                continue;
            }
            if (params.subtract) {
                if (!selected)
                    continue;  // no edges either: stays free, so background
                if (seeded) {
                    graph.set_terminal_caps(cell, pinned, 0.0f);
                    continue;
                }
            }
            bool const border = (pin_left && cx == 0) || (pin_right && cx == grid.width - 1)
                                || (pin_top && cy == 0) || (pin_bottom && cy == grid.height - 1);
            if (border) {
                graph.set_terminal_caps(cell, 0.0f, pinned);
                continue;
            }
            if (weak)
                continue;

            std::uint32_t const color = grid.colors[i];
            auto const bin = static_cast<std::size_t>(color_bin(channel(color, 0), channel(color, 1), channel(color, 2)));
            // The two colour costs depend on the bin alone; each bin's pair is
            // worked out the first time a cell of that bin asks.
            if (!colour_cost_known[bin]) {
                // The small constants keep unseen bins neutral: absent from both histograms, r is
                // 0.5 and both costs are about 0.69. With p_fg = 0.1 and p_bg = 0, r is about
                // 0.999, so background costs about 6.9 and foreground almost nothing.
                double const p_fg = models.foreground_total > 0.0 ? models.foreground[bin] / models.foreground_total : 0.0;
                double const p_bg = models.background_total > 0.0 ? models.background[bin] / models.background_total : 0.0;
                double const r = (p_fg + 1e-4) / (p_fg + p_bg + 2e-4);
                colour_cost_bg[bin] = std::min(-std::log(1.0 - r + 1e-9), 10.0);
                colour_cost_fg[bin] = std::min(-std::log(r + 1e-9), 10.0);
                colour_cost_known[bin] = true;
            }
            double const cost_bg = colour_cost_bg[bin];
            // Converts chamfer units to pixels: a distance of 7 at level 1 becomes 14 / 3, about
            // 4.7 pixels. The shift is done in 64 bits, so large distances do not overflow.
            double const dist = static_cast<double>(static_cast<std::int64_t>(distances[i]) << grid.level) / 3.0;
            double const u = dist / margin;
            double const near = std::min(u, 1.0);
            // Gentle inside the margin and steep beyond it: u = 0.5 adds 0.3, u = 1 adds 1.2, u =
            // 2 adds 9.2, and from about u = 2.5 the cap of 20 holds.
            double const penalty = std::min(1.2 * (near * near) + (u > 1.0 ? 8.0 * ((u - 1.0) * (u - 1.0)) : 0.0), 20.0);
            // The constant 0.35 tips cells with undecided colour towards background, even close to
            // the stroke.
            double const cost_fg = colour_cost_fg[bin] + 0.35 + penalty;
            graph.set_terminal_caps(cell, static_cast<float>(cost_bg), static_cast<float>(cost_fg));
        }
    }
}

} // namespace

namespace detail {

// One scratch per thread, so concurrent strokes on different threads do not collide and buffers
// keep their capacity between calls. The next call on the same thread overwrites the contents;
// starting another segmentation from inside `solve` would destroy the grid in use.
QuickSelectScratch& quick_select_scratch()
{
    thread_local QuickSelectScratch scratch;
    return scratch;
}

// Gives two measures: the scale of the distance penalty, at least 4 and so a valid divisor, and
// the pixels by which the region outgrows the seeds. Radius 20 at 50 percent gives 20 * 2.5 + 8 =
// 58 and a reach of 58 + 40 = 98; radius 1 gives 10.5 and the default least margin of 32.
QuickSelectMargin quick_select_margin(QuickSelectParams const& params)
{
    double const m =
        std::max((std::min(std::max(params.margin_percent, 0), 100) / 50.0 * params.radius) * 2.5 + 8.0, 4.0);
    std::int64_t const reach =
        std::max<std::int64_t>(std::llround(m) + 2 * static_cast<std::int64_t>(params.radius), params.min_margin);
    // At least one pixel, so that the region holds every seed pixel off its
    // border sides whatever the settings; more than any image is pointless.
    return QuickSelectMargin{m, static_cast<int>(std::clamp<std::int64_t>(reach, 1, 1 << 28))};
}

// Picks the finest level whose cell count fits. A region of 2000 x 1000 is too large at level 0,
// but level 1 makes 1000 x 500 = 500000 cells. Level 3 is the coarsest and is taken without a
// count.
int quick_select_level(Rect region)
{
    if (static_cast<long>(region.width) * region.height <= max_cells)
        return 0;
    for (int level = 1; level < 3; ++level) {
        int const s = 1 << level;
        // Rounds up as `build_cells` does, so the count includes the partial cells.
        if (static_cast<long>(ceil_div(region.width, s)) * ceil_div(region.height, s) <= max_cells)
            return level;
    }
    return 3;
}

} // namespace detail

QuickSelectResult quick_select_segment(std::uint8_t const* rgba, int width, int height, long stride,
                                       std::uint8_t const* selection, std::uint8_t const* stroke, Rect rect,
                                       QuickSelectParams const& params)
{
    return detail::quick_select_segment_solved_by(rgba, width, height, stride, selection, stroke, rect, params,
                                                  [](detail::GridMaxflow& graph) { graph.solve(); });
}

namespace detail {

// The solver is a parameter, while all preparation and refinement stay the same. `solve` is called
// once, after all capacities are set, and the refinement reads the graph it leaves.
QuickSelectResult quick_select_segment_solved_by(std::uint8_t const* rgba, int width, int height, long stride,
                                                 std::uint8_t const* selection, std::uint8_t const* stroke, Rect rect,
                                                 QuickSelectParams const& params, QuickSelectSolve const& solve)
{
    if (height < 1 || width < 1 || rgba == nullptr || stroke == nullptr)
        return {};
    // Clipping the rectangle to the image keeps every pixel index of the seed search within the
    // masks.
    QuickSelectInput in{rgba, width, height, stride, selection, stroke,
                        intersect_rect(rect, Rect::from_size(width, height))};
    if (in.rect.empty())
        return {};

    SeedBox seeds;
    // A stroke without seeds changes nothing, for instance an adding stroke that lies wholly on
    // selected pixels.
    if (!find_seed_box(in, params.subtract, seeds))
        return {};

    detail::QuickSelectMargin const margins = detail::quick_select_margin(params);
    double const margin = margins.cost_scale;
    int const reach = margins.pixels;
    // The seed box is inclusive, hence the + 1: seeds from 100 to 109 with a reach of 32 give x =
    // 68 and width 74. The limit on the reach keeps this arithmetic within an int, and the
    // intersection drops what lies outside the image.
    Rect const region = intersect_rect(
        Rect{seeds.x0 - reach, seeds.y0 - reach, seeds.x1 + 1 - seeds.x0 + 2 * reach, seeds.y1 + 1 - seeds.y0 + 2 * reach},
        Rect::from_size(width, height));

    detail::QuickSelectScratch& scratch = detail::quick_select_scratch();
    CellGrid& grid = scratch.grid;
    build_cells(in, region, params.subtract, grid);
    std::vector<std::uint32_t>& smooth = scratch.smooth;
    smooth_colors(grid, smooth, scratch.smooth_next, scratch.smooth_rows);
    ColorModels const models = build_color_models(in, region, seeds, params);
    std::vector<std::int32_t>& distances = scratch.distances;
    seed_distances(grid, distances);
    double const beta = contrast_scale(grid, smooth);

    detail::GridMaxflow& graph = scratch.graph;
    // Must come before the two setters: they skip some cells and edges and count on those having
    // no capacity left from an earlier stroke.
    graph.reset(grid.width, grid.height);
    set_neighbor_edges(graph, grid, smooth, beta, params);
    set_terminal_edges(graph, in, grid, models, distances, margin, params);
    solve(graph);

    return detail::refine_quick_select_cut(in, grid, graph, seeds, params);
}

} // namespace detail

} // namespace velmor
