#pragma once

// Measures of a grabbed picture that say what a person sees in it.
#include <QImage>

#include <algorithm>

namespace velmor::test {

// The grey level (0 to 255) of the picture's lightest pixel: a control's
// text or handle on the dark panels, dimmed when the control is disabled.
inline int brightest_gray(QImage const& picture)
{
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            most = std::max(most, qGray(picture.pixel(x, y)));
        }
    }
    return most;
}

} // namespace velmor::test
