#include "ui/canvas/selection/soft_selection_bands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::ui {

namespace {

constexpr int radius_limit = 250;

// out[i] is the extreme of in[i .. i + 2 radius] for every window that fits
// in the n values: the running extremes of blocks of one window's length,
// taken forwards and backwards, meet in each window (van Herk, Gil and
// Werman), so the cost does not grow with the radius.
template <bool Highest>
void sliding_extreme(std::uint8_t const* in, int n, int radius, std::uint8_t* out, std::vector<std::uint8_t>& forward,
    std::vector<std::uint8_t>& backward)
{
    auto const pick = [](std::uint8_t a, std::uint8_t b) { return Highest ? std::max(a, b) : std::min(a, b); };
    int const k = 2 * radius + 1;
    if (n < k) {
        return;
    }
    forward.resize(static_cast<std::size_t>(n));
    backward.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        forward[static_cast<std::size_t>(i)] = i % k == 0 ? in[i] : pick(forward[static_cast<std::size_t>(i) - 1], in[i]);
    }
    for (int i = n - 1; i >= 0; --i) {
        backward[static_cast<std::size_t>(i)]
            = i % k == k - 1 || i == n - 1 ? in[i] : pick(backward[static_cast<std::size_t>(i) + 1], in[i]);
    }
    for (int i = 0; i + k <= n; ++i) {
        out[i] = pick(backward[static_cast<std::size_t>(i)], forward[static_cast<std::size_t>(i + k - 1)]);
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
        sliding_extreme<Highest>(map.data() + static_cast<std::size_t>(y) * sw, static_cast<int>(sw), radius,
            wide.data() + static_cast<std::size_t>(y) * aw, forward, backward);
    }
    QImage result(area.size(), QImage::Format_Grayscale8);
    std::vector<std::uint8_t> column(static_cast<std::size_t>(sh));
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(area.height()));
    for (std::size_t x = 0; x < aw; ++x) {
        for (int y = 0; y < sh; ++y) {
            column[static_cast<std::size_t>(y)] = wide[static_cast<std::size_t>(y) * aw + x];
        }
        sliding_extreme<Highest>(column.data(), sh, radius, kept.data(), forward, backward);
        for (int y = 0; y < area.height(); ++y) {
            result.scanLine(y)[x] = kept[static_cast<std::size_t>(y)];
        }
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
