#pragma once

#include "core/pixels/rect.h"

#include <algorithm>
#include <climits>

namespace velmor {

// Grows to the smallest Rect holding every pixel added; the empty Rect
// (0, 0, 0, 0) when none was.
class ChangedPixelBounds {
public:
    void add(int x, int y)
    {
        left_ = std::min(left_, x);
        top_ = std::min(top_, y);
        right_ = std::max(right_, x);
        bottom_ = std::max(bottom_, y);
    }

    // The span [x_first, x_last] of one row.
    void add_run(int x_first, int x_last, int y)
    {
        add(x_first, y);
        add(x_last, y);
    }

    Rect rect() const
    {
        if (left_ > right_)
            return Rect{};
        return Rect{left_, top_, right_ - left_ + 1, bottom_ - top_ + 1};
    }

private:
    int left_ = INT_MAX;
    int top_ = INT_MAX;
    int right_ = INT_MIN;
    int bottom_ = INT_MIN;
};

} // namespace velmor
