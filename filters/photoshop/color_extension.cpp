/*
 * Finds for each pixel the nearest visible one, meaning alpha above 0, by exact squared distance
 * in integers, and stores its index as row x width + column. The row pass first stores the nearest
 * visible column within each row; the column pass then combines the rows and replaces those
 * columns with pixel indices in the same array, so it can start only when the row pass is
 * complete. Images that are empty, fully visible or without a visible pixel return early with no
 * indices.
 */
#include "filters/photoshop/color_extension.h"
#include "filters/photoshop/render_support.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velmor::photoshop_detail {
namespace {

// Marks a row without a visible pixel. It cannot clash with a real index: at most 4294967295
// pixels are accepted, so the largest index is one less.
constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
// Columns are copied out this many at a time, so each visit to a row reads neighbouring entries
// instead of one per stride.
constexpr int column_block = 16;

// Exact ceil of a / b for b > 0 (truncating division, one more when a positive
// remainder is left).
std::int64_t ceil_div(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // 7 / 2 truncates to 3 and becomes 4; -7 / 2 truncates to -3, which already is the ceiling.
    if (a % b > 0) {
        ++q;
    }
    return q;
}

// Parallel stacks: sites[i] is a row whose parabola is on the envelope, and bounds[i] the first
// row at which it wins. The bounds rise strictly, which the lookup in resolve_column relies on.
struct Envelope {
    std::vector<int> sites;
    std::vector<std::int64_t> bounds;
};

// Column pass for one column: `columns` holds the row pass's nearest column of
// every row (none for rows without a visible pixel); on return it holds the
// index of the nearest visible pixel.
void resolve_column(std::uint32_t* entries, int x, int width, int height, Envelope& env)
{
    env.sites.clear();
    env.bounds.clear();
    // Squared horizontal distance from this column to the row's nearest visible pixel. Valid only
    // for rows that are not none.
    auto f = [&](int row) {
        std::int64_t const d = std::int64_t(x) - std::int64_t(entries[row]);
        return d * d;
    };
    for (int q = 0; q < height; ++q) {
        if (entries[q] == none) {
            continue;
        }
        std::int64_t const fq = f(q) + std::int64_t(q) * q;
        while (!env.sites.empty()) {
            int const p = env.sites.back();
            std::int64_t const fp = f(p) + std::int64_t(p) * p;
            // The first row at which q is at least as close as p; the squares of that row cancel
            // out of the comparison. With p = 0 at distance 0 and q = 4 at squared distance 4, it
            // is ceil(20 / 8) = 3: row 2 still prefers p (4 against 8), row 3 prefers q (5 against
            // 9). Ties go to q, the later row.
            std::int64_t const s = ceil_div(fq - fp, 2 * (std::int64_t(q) - p));
            if (s > env.bounds.back()) {
                env.sites.push_back(q);
                env.bounds.push_back(s);
                break;
            }
            // q takes over no later than p would have started, so p wins nowhere and is dropped
            // before q is compared with the site below it.
            env.sites.pop_back();
            env.bounds.pop_back();
        }
        if (env.sites.empty()) {
            env.sites.push_back(q);
            // The first site wins from the lowest possible bound, so it covers the rows above it
            // too, and no later site can pop it.
            env.bounds.push_back(std::numeric_limits<std::int64_t>::min());
        }
    }
    // Not reached from extend_visible_colors, which returns early when nothing is visible: one
    // visible pixel gives its whole row an entry, and so every column a site.
    if (env.sites.empty()) {
        throw std::runtime_error("Filter color extension has no visible source");
    }
    // Resolve into a second pass so that the rows' column entries are read
    // before they are overwritten.
    std::vector<std::uint32_t> resolved(static_cast<std::size_t>(height));
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        // Rows are visited in rising order, so k only moves forward and the lookup stays linear in
        // the height.
        while (k + 1 < env.sites.size() && env.bounds[k + 1] <= y) {
            ++k;
        }
        int const site = env.sites[k];
        resolved[std::size_t(y)] = std::uint32_t(std::size_t(site) * std::size_t(width) + entries[site]);
    }
    std::copy(resolved.begin(), resolved.end(), entries);
}

} // namespace

ColorExtension extend_visible_colors(FilterRenderResult const& source, FilterProgress const* progress)
{
    PixelBuffer const& pixels = source.pixels;
    int const width = pixels.width();
    int const height = pixels.height();
    ColorExtension result;
    if (width <= 0 || height <= 0) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        result.no_visible_source = true;
        return result;
    }
    // One unit per row of the alpha scan, one per row of the row pass and one per column of the
    // column pass. An image 100 wide and 50 high has 200 units; the row pass starts at 50 and the
    // column pass at 100.
    std::int64_t const total = std::max<std::int64_t>(2 * std::int64_t(height) + width, 1);
    auto step = [&](std::int64_t done) {
        report(progress, scaled_progress(std::min(done, total), total), progress_units, FilterProgressStage::filtering);
    };
    auto finish = [&] { report(progress, progress_units, progress_units, FilterProgressStage::filtering); };

    std::uint8_t const* rgba = pixels.data().data();
    std::size_t const stride = std::size_t(width) * 4;
    bool any_visible = false;
    bool any_transparent = false;
    for (int y = 0; y < height; ++y) {
        step(y);
        // Once both kinds are found the answer is settled, but the loop goes on so that progress
        // still advances row by row.
        if (any_visible && any_transparent) {
            continue;
        }
        std::uint8_t const* row = rgba + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (row[std::size_t(x) * 4 + 3] > 0) {
                any_visible = true;
            } else {
                any_transparent = true;
            }
        }
    }
    if (!any_visible) {
        finish();
        result.no_visible_source = true;
        return result;
    }
    // With every pixel visible there is nothing to extend, so nearest stays empty.
    if (!any_transparent) {
        finish();
        return result;
    }
    std::uint64_t const count = std::uint64_t(width) * std::uint64_t(height);
    if (count > 4294967295ULL) {
        throw std::overflow_error("Filter color-extension buffer overflow");
    }
    result.nearest.assign(std::size_t(count), none);
    std::uint32_t* nearest = result.nearest.data();

    // Row pass: the nearest visible column in the pixel's own row.
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            for (int y = begin; y < end; ++y) {
                if (!ticker.next()) {
                    return;
                }
                std::uint8_t const* row = rgba + std::size_t(y) * stride;
                std::uint32_t* out = nearest + std::size_t(y) * std::size_t(width);
                // -1 means no visible pixel has been met yet in this direction.
                std::int64_t left = -1;
                for (int x = 0; x < width; ++x) {
                    if (row[std::size_t(x) * 4 + 3] > 0) {
                        left = x;
                    }
                    out[x] = left < 0 ? none : std::uint32_t(left);
                }
                std::int64_t right = -1;
                for (int x = width - 1; x >= 0; --x) {
                    if (row[std::size_t(x) * 4 + 3] > 0) {
                        right = x;
                    }
                    if (right < 0) {
                        continue;
                    }
                    // An equal distance goes to the right: with visible pixels at 3 and 7, column
                    // 5 takes 7. A visible pixel finds itself at distance 0 in both sweeps.
                    if (out[x] == none || std::int64_t(x) - std::int64_t(out[x]) >= right - x) {
                        out[x] = std::uint32_t(right);
                    }
                }
            }
        },
        [&](int done) { step(std::int64_t(height) + done); });

    // Column pass: the lower envelope of the rows' parabolas gives the nearest
    // visible pixel in two dimensions.
    run_line_bands(
        width,
        [&](int begin, int end, LineTicker& ticker) {
            // Scratch space of one band: workers share none of it, and its memory is reused from
            // column to column.
            Envelope env;
            std::vector<std::uint32_t> block(std::size_t(column_block) * std::size_t(height));
            for (int x0 = begin; x0 < end; x0 += column_block) {
                int const n = std::min(column_block, end - x0);
                for (int y = 0; y < height; ++y) {
                    std::uint32_t const* src = nearest + std::size_t(y) * std::size_t(width) + std::size_t(x0);
                    for (int i = 0; i < n; ++i) {
                        // Turns the block on its side, so each column lies in one contiguous run
                        // of height entries, as resolve_column expects.
                        block[std::size_t(i) * std::size_t(height) + std::size_t(y)] = src[i];
                    }
                }
                for (int i = 0; i < n; ++i) {
                    if (!ticker.next()) {
                        return;
                    }
                    resolve_column(block.data() + std::size_t(i) * std::size_t(height), x0 + i, width, height, env);
                }
                for (int y = 0; y < height; ++y) {
                    std::uint32_t* dst = nearest + std::size_t(y) * std::size_t(width) + std::size_t(x0);
                    for (int i = 0; i < n; ++i) {
                        dst[i] = block[std::size_t(i) * std::size_t(height) + std::size_t(y)];
                    }
                }
            }
        },
        [&](int done) { step(2 * std::int64_t(height) + done); });
    finish();
    return result;
}

} // namespace velmor::photoshop_detail
