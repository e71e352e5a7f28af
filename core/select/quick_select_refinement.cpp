#include "core/select/quick_select_cells.h"

#include "core/select/select_row_bands.h"
#include "core/select/selection_majority_filter.h"

#include <algorithm>
#include <cstddef>

namespace velmor::detail {

namespace {

// Marks the pixel (x, y) and puts it on the stack for flood, unless it is
// marked already or `open` refuses its index. The stack holds each pixel as
// its column and row, so that no pop divides.
template <typename Open>
inline void mark_and_push(std::vector<std::int32_t>& stack, std::uint8_t* marks, int width, int x, int y, Open& open)
{
    std::int32_t const index = y * width + x;
    if (marks[static_cast<std::size_t>(index)] == 0 && open(index)) {
        marks[static_cast<std::size_t>(index)] = 1;
        stack.push_back(x);
        stack.push_back(y);
    }
}

// Spreads `mark` from the pixels already on the stack (put there by
// mark_and_push) to 4-neighbours inside `bounds` that `open` allows, with an explicit stack
// so that large regions cannot exhaust the call stack; what ends up marked
// does not depend on the order. Each pixel taken off the stack grows into the
// whole run of open pixels around it on its row, and only the first pixel of
// each open run next to it above and below goes on the stack: the rest of
// such a run is reached when that pixel grows, so a region costs a stack
// entry a run instead of one a pixel.
template <typename Open>
void flood(std::vector<std::int32_t>& stack, std::vector<std::uint8_t>& mark, int width, Rect bounds, Open open)
{
    int const x_end = bounds.x + bounds.width;
    int const y_end = bounds.y + bounds.height;
    std::uint8_t* const marks = mark.data();
    auto free_at = [&](std::uint8_t const* row, std::int32_t row_start, int x) {
        return row[x] == 0 && open(row_start + x);
    };
    while (!stack.empty()) {
        int const y = stack.back();
        stack.pop_back();
        int const x = stack.back();
        stack.pop_back();
        std::int32_t const row_start = y * width;
        std::uint8_t* const row = marks + row_start;
        int left = x;
        while (left > bounds.x && free_at(row, row_start, left - 1))
            row[--left] = 1;
        int right = x;
        while (right + 1 < x_end && free_at(row, row_start, right + 1))
            row[++right] = 1;
        for (int const ny : {y - 1, y + 1}) {
            if (ny < bounds.y || ny >= y_end)
                continue;
            std::int32_t const next_start = ny * width;
            std::uint8_t* const next = marks + next_start;
            bool in_run = false;
            for (int i = left; i <= right; ++i) {
                if (!free_at(next, next_start, i)) {
                    in_run = false;
                } else if (!in_run) {
                    next[i] = 1;
                    stack.push_back(i);
                    stack.push_back(ny);
                    in_run = true;
                }
            }
        }
    }
}

} // namespace

QuickSelectResult refine_quick_select_cut(QuickSelectInput const& in, CellGrid const& grid, GridMaxflow const& cut,
                                          SeedBox const& seeds, QuickSelectParams const& params)
{
    Rect const g = grid.region;
    int const w = g.width;
    int const h = g.height;
    auto const n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    QuickSelectScratch& scratch = quick_select_scratch();
    std::vector<std::uint8_t>& label = scratch.label;
    std::vector<std::uint8_t>& locked = scratch.locked;
    std::vector<std::uint8_t>& kept = scratch.kept;
    std::vector<std::uint8_t>& changed = scratch.changed;
    std::vector<std::uint8_t>& reached = scratch.reached;
    for (std::vector<std::uint8_t>* marks : {&label, &locked, &kept, &changed, &reached}) {
        marks->assign(n, 0);
    }
    std::vector<std::int32_t>& stack = scratch.stack;
    stack.clear();
    stack.reserve(1024);

    bool const subtract = params.subtract;
    bool const has_selection = in.selection != nullptr;
    auto image_index = [&](int lx, int ly) { return static_cast<long>(g.y + ly) * in.width + (g.x + lx); };
    auto is_selected = [&](long index) { return has_selection && in.selection[index] != 0; };

    // Labels from the cut; seeds, the region's inner border sides and the
    // pixels the stroke cannot change are locked. Each pixel writes only its own marks.
    // Plain pointers, loaded once: byte stores may alias anything, so the
    // compiler would otherwise load every array's address again after each.
    std::uint8_t* const labels = label.data();
    std::uint8_t* const locks = locked.data();
    std::uint8_t const* const sides = cut.tree.data();
    int const level = grid.level;
    int const cells_width = grid.width;
    bool const border_left = g.x > 0;
    bool const border_right = g.x + w < in.width;
    run_select_row_bands(h, w, [&, labels, locks, sides](int first_row, int end_row) {
        for (int ly = first_row; ly < end_row; ++ly) {
            int const y = g.y + ly;
            bool const border_row = (g.y > 0 && y == g.y) || (g.y + h < in.height && y == g.y + h - 1);
            std::uint8_t const* const cells = sides + static_cast<std::size_t>((ly >> level) * cells_width);
            long const image_row = static_cast<long>(y) * in.width + g.x;
            std::uint8_t const* const strokes = in.stroke + image_row;
            std::uint8_t const* const selections = has_selection ? in.selection + image_row : nullptr;
            std::uint8_t* const row_labels = labels + static_cast<std::size_t>(ly) * static_cast<std::size_t>(w);
            std::uint8_t* const row_locks = locks + static_cast<std::size_t>(ly) * static_cast<std::size_t>(w);
            for (int lx = 0; lx < w; ++lx) {
                bool const selected = selections != nullptr && selections[lx] != 0;
                if (selected != subtract) {
                    row_labels[lx] = subtract ? 0 : 255;
                    row_locks[lx] = 1;
                    continue;
                }
                // Here the pixel passes the seed's selection test, so a
                // stroke on it makes it a seed.
                bool const seed = strokes[lx] != 0;
                bool const src = cells[lx >> level] == 1;
                bool const border = border_row || (border_left && lx == 0) || (border_right && lx == w - 1);
                row_labels[lx] = (src || seed) && !border ? 255 : 0;
                row_locks[lx] = seed || border ? 1 : 0;
            }
        }
    });

    // Coarse cells leave stair-stepped labels; the majority vote rounds them off.
    if (params.enhance_edge || grid.level > 0)
        selection_majority_filter(label.data(), w, h, Rect::from_size(w, h), locked.data());

    // Keep only what is 4-connected to the stroke.
    auto labelled = [&](std::int32_t i) { return label[static_cast<std::size_t>(i)] != 0; };
    for (int y = seeds.y0; y <= seeds.y1; ++y) {
        for (int x = seeds.x0; x <= seeds.x1; ++x) {
            if (!is_seed_pixel(in, subtract, static_cast<long>(y) * in.width + x))
                continue;
            mark_and_push(stack, kept.data(), w, x - g.x, y - g.y, labelled);
            flood(stack, kept, w, Rect::from_size(w, h), labelled);
        }
    }

    // The box around the changed pixels.
    int box_x0 = w, box_y0 = h, box_x1 = -1, box_y1 = -1;
    for (int ly = 0; ly < h; ++ly) {
        for (int lx = 0; lx < w; ++lx) {
            std::size_t const at = static_cast<std::size_t>(ly) * static_cast<std::size_t>(w) + static_cast<std::size_t>(lx);
            if (kept[at] == 0)
                continue;
            bool const selected = is_selected(image_index(lx, ly));
            bool const change = subtract ? selected : !selected;
            changed[at] = change ? 1 : 0;
            if (change) {
                box_x0 = std::min(box_x0, lx);
                box_x1 = std::max(box_x1, lx);
                box_y0 = std::min(box_y0, ly);
                box_y1 = std::max(box_y1, ly);
            }
        }
    }
    if (box_x1 < 0)
        return {};

    // Fill holes: whatever the unchanged pixels cannot reach from the outer
    // ring is enclosed by the new pixels. Outside the box every pixel is
    // unchanged and reaches the ring straight away from the box, so the
    // search need only spread inside the box and one pixel round it, from
    // the edge of that: each pixel of it lies outside the box or on the ring.
    Rect const box{box_x0, box_y0, box_x1 + 1 - box_x0, box_y1 + 1 - box_y0};
    Rect const around = intersect_rect(Rect{box.x - 1, box.y - 1, box.width + 2, box.height + 2}, Rect::from_size(w, h));
    int const around_x1 = around.x + around.width - 1;
    int const around_y1 = around.y + around.height - 1;
    auto unchanged = [&](std::int32_t i) { return changed[static_cast<std::size_t>(i)] == 0; };
    auto seed_ring = [&](int lx, int ly) { mark_and_push(stack, reached.data(), w, lx, ly, unchanged); };
    for (int lx = around.x; lx <= around_x1; ++lx) {
        seed_ring(lx, around.y);
        seed_ring(lx, around_y1);
    }
    for (int ly = around.y; ly <= around_y1; ++ly) {
        seed_ring(around.x, ly);
        seed_ring(around_x1, ly);
    }
    flood(stack, reached, w, around, unchanged);
    for (int ly = box.y; ly <= box_y1; ++ly) {
        for (int lx = box.x; lx <= box_x1; ++lx) {
            std::size_t const at = static_cast<std::size_t>(ly) * static_cast<std::size_t>(w) + static_cast<std::size_t>(lx);
            if (changed[at] != 0 || reached[at] != 0)
                continue;
            bool const selected = is_selected(image_index(lx, ly));
            if (subtract ? selected : !selected)
                changed[at] = 1;
        }
    }

    QuickSelectResult result;
    int x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    // Nothing outside the box changes.
    for (int ly = box.y; ly <= box_y1; ++ly) {
        std::uint8_t const* row = changed.data() + static_cast<std::size_t>(ly) * static_cast<std::size_t>(w);
        int lx = box.x;
        while (lx <= box_x1) {
            if (row[lx] == 0) {
                ++lx;
                continue;
            }
            int const start = lx;
            while (lx <= box_x1 && row[lx] != 0)
                ++lx;
            QuickSelectRun const run{g.y + ly, g.x + start, g.x + lx - 1};
            if (result.runs.empty()) {
                x_min = run.x0;
                x_max = run.x1;
                y_min = run.y;
            } else {
                x_min = std::min(x_min, run.x0);
                x_max = std::max(x_max, run.x1);
            }
            y_max = run.y;
            result.runs.push_back(run);
        }
    }
    if (result.runs.empty())
        return result;

    result.bounds = Rect{x_min, y_min, x_max - x_min + 1, y_max - y_min + 1};
    result.mask.assign(static_cast<std::size_t>(result.bounds.width) * static_cast<std::size_t>(result.bounds.height), 0);
    for (QuickSelectRun const& run : result.runs) {
        std::uint8_t* row = result.mask.data()
                            + static_cast<std::size_t>(run.y - y_min) * static_cast<std::size_t>(result.bounds.width);
        std::fill(row + (run.x0 - x_min), row + (run.x1 - x_min) + 1, std::uint8_t{255});
    }
    return result;
}

} // namespace velmor::detail
