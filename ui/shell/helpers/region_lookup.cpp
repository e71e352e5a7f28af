#include "ui/shell/helpers/region_lookup.h"

#include <algorithm>

namespace velmor::ui {

RegionLookup::RegionLookup(QRegion const& region)
{
    // A QRegion keeps its rectangles y-x banded and without overlap: each
    // band's rectangles share their top and bottom and come left to right,
    // bands top to bottom.
    spans_.reserve(static_cast<std::size_t>(region.rectCount()));
    for (QRect const& rect : region) {
        if (bands_.empty() || bands_.back().top != rect.top() || bands_.back().bottom != rect.bottom()) {
            bands_.push_back(Band{rect.top(), rect.bottom(), spans_.size(), spans_.size()});
        }
        spans_.push_back(Span{rect.left(), rect.right()});
        bands_.back().end = spans_.size();
    }
}

bool RegionLookup::contains(int x, int y) const
{
    auto const band = std::partition_point(bands_.begin(), bands_.end(), [y](Band const& b) { return b.bottom < y; });
    if (band == bands_.end() || band->top > y) {
        return false;
    }
    auto const first = spans_.begin() + static_cast<std::ptrdiff_t>(band->first);
    auto const last = spans_.begin() + static_cast<std::ptrdiff_t>(band->end);
    auto const span = std::partition_point(first, last, [x](Span const& s) { return s.right < x; });
    return span != last && span->left <= x;
}

} // namespace velmor::ui
