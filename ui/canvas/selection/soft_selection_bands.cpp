#include "ui/canvas/selection/soft_selection_bands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::ui {

namespace {

constexpr int radius_limit = 250;

// Cell i of out is the extreme of cells i .. i + 2 radius of in, for every
// window that fits in the n cells; a cell is `lanes` bytes side by side (one
// pixel along a row, a whole row down a column), each lane on its own. The
// running extremes of blocks of one window's length, taken forwards and
// backwards, meet in each window (van Herk, Gil and Werman), so the cost
// does not grow with the radius.
template <bool Highest>
void sliding_extreme(std::uint8_t const* in, int n, std::size_t lanes, int radius, std::uint8_t* out,
    std::vector<std::uint8_t>& forward, std::vector<std::uint8_t>& backward)
{
    int const k = 2 * radius + 1;
    if (n < k) {
        return;
    }
    auto cell = [lanes](auto* base, int i) { return base + static_cast<std::size_t>(i) * lanes; };
    auto pick = [lanes](std::uint8_t* to, std::uint8_t const* a, std::uint8_t const* b) {
        for (std::size_t x = 0; x < lanes; ++x) {
            to[x] = Highest ? std::max(a[x], b[x]) : std::min(a[x], b[x]);
        }
    };
    forward.resize(static_cast<std::size_t>(n) * lanes);
    backward.resize(forward.size());
    for (int i = 0; i < n; ++i) {
        if (i % k == 0) {
            std::copy_n(cell(in, i), lanes, cell(forward.data(), i));
        } else {
            pick(cell(forward.data(), i), cell(forward.data(), i - 1), cell(in, i));
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        if (i % k == k - 1 || i == n - 1) {
            std::copy_n(cell(in, i), lanes, cell(backward.data(), i));
        } else {
            pick(cell(backward.data(), i), cell(backward.data(), i + 1), cell(in, i));
        }
    }
    for (int i = 0; i + k <= n; ++i) {
        pick(cell(out, i), cell(backward.data(), i), cell(forward.data(), i + k - 1));
    }
}

// The extreme coverage within the square of `radius` around every pixel of
// `area`, read from the mask, with 0 where the mask has nothing and `beyond`
// outside `bounds`.
template <bool Highest>
QImage square_extreme(CoverageMask const& mask, QRect area, int radius, QRect bounds, std::uint8_t beyond)
{
    QRect const source = area.adjusted(-radius, -radius, radius, radius);
    auto const sw = static_cast<std::size_t>(source.width());
    int const sh = source.height();
    std::vector<std::uint8_t> map(sw * static_cast<std::size_t>(sh), beyond);
    auto map_row = [&](int y) { return map.data() + static_cast<std::size_t>(y - source.top()) * sw; };
    QRect const inside = source.intersected(bounds);
    for (int y = inside.top(); y <= inside.bottom() && !inside.isEmpty(); ++y) {
        std::fill_n(map_row(y) + (inside.left() - source.left()), inside.width(), std::uint8_t{0});
    }
    QRect const covered = inside.intersected(mask.rect);
    for (int y = covered.top(); y <= covered.bottom() && !covered.isEmpty(); ++y) {
        std::uint8_t const* from = mask.image.constScanLine(y - mask.rect.top()) + (covered.left() - mask.rect.left());
        std::copy_n(from, covered.width(), map_row(y) + (covered.left() - source.left()));
    }

    auto const aw = static_cast<std::size_t>(area.width());
    std::vector<std::uint8_t> wide(aw * static_cast<std::size_t>(sh));
    std::vector<std::uint8_t> forward;
    std::vector<std::uint8_t> backward;
    for (int y = 0; y < sh; ++y) {
        sliding_extreme<Highest>(map.data() + static_cast<std::size_t>(y) * sw, static_cast<int>(sw), 1, radius,
            wide.data() + static_cast<std::size_t>(y) * aw, forward, backward);
    }
    std::vector<std::uint8_t>().swap(map);
    // Down the columns a whole row at a time, so memory is read in order.
    QImage result(area.size(), QImage::Format_Grayscale8);
    std::vector<std::uint8_t> tall(aw * static_cast<std::size_t>(area.height()));
    sliding_extreme<Highest>(wide.data(), sh, aw, radius, tall.data(), forward, backward);
    for (int y = 0; y < area.height(); ++y) {
        std::copy_n(tall.data() + static_cast<std::size_t>(y) * aw, aw, result.scanLine(y));
    }
    return result;
}

bool usable(CoverageMask const& mask)
{
    return !mask.image.isNull() && mask.image.format() == QImage::Format_Grayscale8 && mask.image.size() == mask.rect.size();
}

} // namespace

CoverageMask expanded_coverage(CoverageMask const& mask, int radius, QRect bounds)
{
    radius = std::clamp(radius, 0, radius_limit);
    QRect const area = mask.rect.adjusted(-radius, -radius, radius, radius).intersected(bounds);
    if (!usable(mask) || area.isEmpty()) {
        return {};
    }
    return {square_extreme<true>(mask, area, radius, bounds, 0), area};
}

CoverageMask contracted_coverage(CoverageMask const& mask, int radius, QRect bounds)
{
    radius = std::clamp(radius, 0, radius_limit);
    QRect const area = mask.rect.intersected(bounds);
    if (!usable(mask) || area.isEmpty()) {
        return {};
    }
    return {square_extreme<false>(mask, area, radius, bounds, 0), area};
}

CoverageMask border_coverage(CoverageMask const& mask, int radius, QRect bounds)
{
    CoverageMask band = expanded_coverage(mask, radius, bounds);
    QRect const inner_area = mask.rect.intersected(bounds);
    if (band.image.isNull() || inner_area.isEmpty()) {
        return {};
    }
    // The inner side counts beyond the bounds as selected, so no band runs
    // along an edge the selection shares with them.
    QImage const inner = square_extreme<false>(mask, inner_area, std::clamp(radius, 0, radius_limit), bounds, 255);
    for (int y = inner_area.top(); y <= inner_area.bottom(); ++y) {
        std::uint8_t const* from = inner.constScanLine(y - inner_area.top());
        std::uint8_t* to = band.image.scanLine(y - band.rect.top()) + (inner_area.left() - band.rect.left());
        for (int x = 0; x < inner_area.width(); ++x) {
            to[x] = std::min<std::uint8_t>(to[x], static_cast<std::uint8_t>(255 - from[x]));
        }
    }
    return band;
}

} // namespace velmor::ui
