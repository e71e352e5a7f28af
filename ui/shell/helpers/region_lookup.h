#pragma once

#include <QRegion>

#include <cstddef>
#include <vector>

namespace velmor::ui {

// Point tests against a region in logarithmic time. QRegion::contains walks
// the region's rectangles one by one, which a painting primitive asking for
// every pixel of an elliptical or lasso selection (thousands of rectangles)
// turns into seconds; this keeps the rectangles as bands of rows with their
// spans sorted, and searches both.
class RegionLookup {
public:
    explicit RegionLookup(QRegion const& region);
    bool contains(int x, int y) const;

private:
    struct Band {
        int top = 0;
        int bottom = 0; // inclusive
        std::size_t first = 0; // its spans: spans_[first, end)
        std::size_t end = 0;
    };
    struct Span {
        int left = 0;
        int right = 0; // inclusive
    };
    std::vector<Band> bands_;
    std::vector<Span> spans_;
};

} // namespace velmor::ui
